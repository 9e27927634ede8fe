#include "catalogue/zub_edit_multi_sprache.h"

#include "model/zub_data_dictionary.h"
#include "catalogue/zub_dbs_base.h"
#include "config/zub_config.h"

using namespace Qt::StringLiterals;

namespace
{

// Copies a slot; empty slots stay empty.
std::unique_ptr<TZubMultiSprache> CopyText(const TZubMultiSprache *text)
{
    if (!text)
        return nullptr;
    auto copy = std::make_unique<TEditMultiSprache>();
    copy->Assign(text);
    return copy;
}

bool TextsEqualIgnoringMissing(const TZubMultiSprache *first, const TZubMultiSprache *second)
{
    if (!first || !second)
        return !first && !second;
    return first->IsEqualIgnoringMissing(*second);
}

} // namespace

TEditMultiSprachListe::TEditMultiSprachListe(const TEditMultiSprachListe &other)
{
    Assign(other);
}

TEditMultiSprachListe &TEditMultiSprachListe::operator=(const TEditMultiSprachListe &other)
{
    if (this != &other)
        Assign(other);
    return *this;
}

TEditMultiSprachListe::~TEditMultiSprachListe() = default;

void TEditMultiSprachListe::Init(
    TZubDbsBase *database, const QString &tableName, const TZubRecord &record)
{
    Clear();
    m_values = record;
    m_database = database;
    m_tableName = tableName;
    m_loaded = false;
}

void TEditMultiSprachListe::Clear()
{
    m_texts.clear();
    m_values.Clear();
    m_loaded = true;
    m_database = nullptr;
    m_tableName.clear();
}

bool TEditMultiSprachListe::IsMultiLanguage(const QString &field) const
{
    if (!m_database)
        return false;
    const IRefZubDataBaseDescription ref = m_database->GetConfig().GetDataBaseDescriptionRef();
    return ref->GetDescription()->IsMultiLanguage(m_tableName, field);
}

void TEditMultiSprachListe::EnsureLoaded() const
{
    if (m_loaded)
        return;
    // Built aside, so that a failed read leaves the list unloaded and the
    // next access tries again.
    std::vector<std::unique_ptr<TZubMultiSprache>> texts;
    if (m_database) {
        const QStringList languages = m_database->GetConfig().GetDataBaseLanguages();
        for (int i = 0; i < m_values.FieldCount(); ++i) {
            const TZubField *field = m_values.GetField(i);
            if (!IsMultiLanguage(field->Name())) {
                texts.push_back(nullptr);
                continue;
            }
            auto text = std::make_unique<TEditMultiSprache>();
            // A field without text number has no texts to read.
            if (!field->Value().isEmpty())
                m_database->ReadMultiLangText(
                    *text, m_tableName + u'.' + field->Name(), nullptr, field->Value());
            text->AddMissingLanguages(languages);
            texts.push_back(std::move(text));
        }
    } else {
        texts.resize(size_t(m_values.FieldCount()));
    }
    m_texts = std::move(texts);
    m_loaded = true;
}

int TEditMultiSprachListe::Count() const
{
    EnsureLoaded();
    return int(m_texts.size());
}

TZubMultiSprache *TEditMultiSprachListe::GetText(int index) const
{
    EnsureLoaded();
    if (index < 0 || index >= int(m_texts.size()))
        return nullptr;
    return m_texts[size_t(index)].get();
}

bool TEditMultiSprachListe::IsMultiLanguageField(int index) const
{
    if (index < 0 || index >= m_values.FieldCount())
        return false;
    return IsMultiLanguage(m_values.GetField(index)->Name());
}

void TEditMultiSprachListe::SetText(int index, const TZubMultiSprache &text)
{
    EnsureLoaded();
    if (index < 0 || index >= int(m_texts.size()))
        return;
    m_texts[size_t(index)] = CopyText(&text);
}

void TEditMultiSprachListe::SetFieldValue(
    const QString &table, const QString &field, const QString &value)
{
    if (table != m_tableName)
        return;
    EnsureLoaded();
    m_values.SetValue(field, value);
    // A field the values did not have gets its slot too.
    while (int(m_texts.size()) < m_values.FieldCount())
        m_texts.push_back(nullptr);
}

void TEditMultiSprachListe::Assign(const TEditMultiSprachListe &other)
{
    if (this == &other)
        return;
    Clear();
    m_database = other.m_database;
    m_tableName = other.m_tableName;
    m_values = other.m_values;
    m_loaded = other.m_loaded;
    if (m_loaded) {
        for (const auto &text : other.m_texts)
            m_texts.push_back(CopyText(text.get()));
    }
}

int TEditMultiSprachListe::IndexOfField(const QString &field) const
{
    const TZubField *found = m_values.FieldByName(field);
    if (!found)
        return -1;
    for (int i = 0; i < m_values.FieldCount(); ++i) {
        if (m_values.GetField(i) == found)
            return i;
    }
    return -1;
}

// Once texts were read on either side, both sides are read and compared slot
// by slot, a language that one side lacks counting as an empty text. While
// neither side read its texts, equal text numbers mean equal texts; with
// compareTexts, different text numbers are followed to their texts.
bool TEditMultiSprachListe::Differs(const TEditMultiSprachListe &other, bool compareTexts) const
{
    if (m_loaded || other.m_loaded) {
        EnsureLoaded();
        other.EnsureLoaded();
        if (m_texts.size() != other.m_texts.size())
            return true;
        for (size_t i = 0; i < m_texts.size(); ++i) {
            if (!TextsEqualIgnoringMissing(m_texts[i].get(), other.m_texts[i].get()))
                return true;
        }
        return false;
    }

    if (m_values.FieldCount() != other.m_values.FieldCount())
        return true;
    for (int i = 0; i < m_values.FieldCount(); ++i) {
        if (!IsMultiLanguageField(i))
            continue;
        const TZubField *mine = m_values.GetField(i);
        const TZubField *theirs = other.m_values.GetField(i);
        if (mine->Name() != theirs->Name())
            return true;
        if (mine->Value() == theirs->Value())
            continue;
        if (!compareTexts)
            return true;
        if (!TextsEqualIgnoringMissing(GetText(i), other.GetText(i)))
            return true;
    }
    return false;
}

bool TEditMultiSprachListe::SameTexts(const TEditMultiSprachListe &other) const
{
    for (int i = 0; i < m_values.FieldCount(); ++i) {
        const bool multi = IsMultiLanguageField(i);
        if (multi != other.IsMultiLanguageField(i))
            return false;
        if (!multi)
            continue;
        const TZubMultiSprache *mine = GetText(i);
        const TZubMultiSprache *theirs = other.GetText(i);
        if (!mine || !theirs) {
            if (mine || theirs)
                return false;
            continue;
        }
        if (!mine->IsEqual(*theirs))
            return false;
    }
    return true;
}
