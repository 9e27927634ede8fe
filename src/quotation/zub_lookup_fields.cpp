/*
 * Holds named choice lists and moves them between the quotation configuration, the built-in tables
 * and the callers. A list keeps its keys and texts in two parallel containers, so adding, deleting
 * and clearing must change both together or the indexes drift apart. The outer class owns the
 * lists and looks them up by exact name on each named query. LoadOrBuiltIn chooses between stored
 * and built-in lists, and both paths clear what was held before.
 */
#include "quotation/zub_lookup_fields.h"

#include "config/zub_config_routines.h"

#include "quotation/zub_quotation_config_batch.h"

#include "foundation/containers/zub_maps.h"
#include "orders/zub_order_database.h"
#include "ui/zub_translate.h"

using namespace Qt::StringLiterals;

// --- one list ------------------------------------------------------------------------------

void TLookupField::CheckIndex(int index) const
{
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
}

QString TLookupField::KeyAt(int index) const
{
    CheckIndex(index);
    return m_keys.at(index);
}

void TLookupField::SetKey(int index, const QString &key)
{
    CheckIndex(index);
    m_keys[index] = key;
}

// The texts are held by pointer, so even a const list hands out an object that can be changed. The
// reference ends with its value, on DeleteValue, Clear or Load.
TZubMultiSprache &TLookupField::TextsAt(int index) const
{
    CheckIndex(index);
    return *m_texts[size_t(index)];
}

void TLookupField::SetTexts(int index, const TZubMultiSprache &texts)
{
    TextsAt(index).Assign(&texts);
}

void TLookupField::AddValue(const QString &key, std::unique_ptr<TZubMultiSprache> texts)
{
    m_keys.append(key);
    // A null pointer is replaced by an empty text object, so m_texts holds no null and TextsAt and
    // Save can dereference without a test.
    m_texts.push_back(texts ? std::move(texts) : std::make_unique<TZubMultiSprache>());
}

int TLookupField::IndexOfKey(const QString &key) const
{
    return int(m_keys.indexOf(key));
}

void TLookupField::DeleteValue(int index)
{
    // The check must come first, because erasing at an iterator outside the vector is undefined.
    CheckIndex(index);
    m_keys.removeAt(index);
    m_texts.erase(m_texts.begin() + index);
}

void TLookupField::Clear()
{
    m_keys.clear();
    m_texts.clear();
}

void TLookupField::InitFromDefinition(const TDefLookupField &definition)
{
    // Only the list's head is taken over; values already present stay as they are.
    Name = definition.Name;
    Caption = definition.Caption;
    IsRef = definition.IsRef;
}

void TLookupField::Load(TZubConfig &config, const QString &key)
{
    Clear();
    Caption = config.ReadAttribute(key, u"Caption"_s).toUtf8();
    Name = config.ReadAttribute(key, u"Name"_s);
    IsRef = config.ReadAttributeBool(key, u"IsRef"_s, false);
    // A missing Count reads as 0 and gives a list without values. With Count 2, LookupValues0 and
    // LookupValues1 are read.
    const int count = config.ReadAttributeInteger(key, u"Count"_s, 0);
    for (int j = 0; j < count; ++j) {
        const QString valueKey = ConfigSubKey(key, u"LookupValues"_s + QString::number(j));
        auto texts = std::make_unique<TZubMultiSprache>();
        config.ReadMultiSprache(valueKey, *texts);
        // The value's key is stored as the attribute "Name" of its subkey, not to be confused with
        // the list's own Name one level up.
        AddValue(config.ReadAttribute(valueKey, u"Name"_s), std::move(texts));
    }
}

void TLookupField::Save(TZubConfig &config, const QString &key) const
{
    config.WriteAttribute(key, u"Caption"_s, QString::fromUtf8(Caption));
    config.WriteAttribute(key, u"Name"_s, Name);
    config.WriteAttributeBool(key, u"IsRef"_s, IsRef);
    // Load reads only this many values, so leftover subkeys with higher numbers are ignored.
    config.WriteAttributeInteger(key, u"Count"_s, Count());
    for (int j = 0; j < Count(); ++j) {
        const QString valueKey = ConfigSubKey(key, u"LookupValues"_s + QString::number(j));
        config.WriteAttribute(valueKey, u"Name"_s, m_keys.at(j));
        config.WriteMultiSprache(valueKey, *m_texts[size_t(j)]);
    }
}

// --- the lists -----------------------------------------------------------------------------

TLookupField &TLookupFields::Field(int index) const
{
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    return *m_fields[size_t(index)];
}

void TLookupFields::Delete(int index)
{
    // Called for its range check alone; the returned list is not needed.
    Field(index);
    m_fields.erase(m_fields.begin() + index);
}

TLookupField *TLookupFields::FindByName(const QString &name) const
{
    for (const auto &field : m_fields) {
        if (field->Name == name)
            return field.get();
    }
    return nullptr;
}

void TLookupFields::Load(TZubConfig &config, const QString &key)
{
    Clear();
    // The default of -1 never enters the loop, so a missing Count leaves no lists.
    const int count = config.ReadAttributeInteger(key, u"Count"_s, -1);
    for (int i = 0; i < count; ++i) {
        auto field = std::make_unique<TLookupField>();
        field->Load(config, ConfigSubKey(key, u"LookupField"_s + QString::number(i)));
        m_fields.push_back(std::move(field));
    }
}

void TLookupFields::Save(TZubConfig &config, const QString &key) const
{
    // The batch is a named local so that it lasts until the function returns and spans the count
    // and the lists alike.
    TQuotationConfigBatch batch(config);
    config.WriteAttributeInteger(key, u"Count"_s, Count());
    for (int i = 0; i < Count(); ++i)
        m_fields[size_t(i)]->Save(config, ConfigSubKey(key, u"LookupField"_s + QString::number(i)));
}

void TLookupFields::SetDefinitions(std::span<const TDefLookupField> definitions)
{
    Clear();
    for (const TDefLookupField &definition : definitions) {
        auto field = std::make_unique<TLookupField>();
        field->InitFromDefinition(definition);
        m_fields.push_back(std::move(field));
    }
}

void TLookupFields::FillValues(const QString &listName, std::span<const TOrderLookupValue> values,
    const QStringList &languages)
{
    TLookupField *field = FindByName(listName);
    if (!field)
        return;
    // Clear drops only the values; name, caption and IsRef of the list survive the refill.
    field->Clear();
    for (const TOrderLookupValue &value : values) {
        auto texts = std::make_unique<TZubMultiSprache>();
        const QString source = QString::fromUtf16(value.Text);
        for (const QString &language : languages)
            texts->SetText(language, TranslateW(source, language));
        field->AddValue(QString::fromUtf16(value.Code), std::move(texts));
    }
}

void TLookupFields::SetBuiltIn(const QStringList &languages)
{
    // The definitions must exist first: FillValues finds its list by name and returns without a
    // word when there is none.
    SetDefinitions(DefaultLookupDefinitions());
    for (const TOrderLookupField &builtIn : DefaultLookupFields)
        FillValues(QString::fromUtf16(builtIn.Name), builtIn.Values, languages);
}

void TLookupFields::LoadOrBuiltIn(TZubConfig &config, const QStringList &languages)
{
    // The key's existence decides, not its content: a stored key with Count 0 gives no lists
    // rather than the built-in ones.
    if (config.KeyExists(LookupFieldsKey.toString()))
        Load(config, LookupFieldsKey.toString());
    else
        SetBuiltIn(languages);
}

QStringList TLookupFields::ComboTexts(const QString &listName, const QString &language) const
{
    // An empty text still takes its place, so a position in this result is also the index that
    // KeyAt expects.
    QStringList texts;
    if (const TLookupField *field = FindByName(listName)) {
        for (int i = 0; i < field->Count(); ++i)
            texts.append(field->TextsAt(i).GetText(language));
    }
    return texts;
}

int TLookupFields::IndexOfKey(const QString &listName, const QString &key) const
{
    const TLookupField *field = FindByName(listName);
    // The result -1 covers both a missing list and a missing key.
    return field ? field->IndexOfKey(key) : -1;
}

QString TLookupFields::KeyAt(const QString &listName, int index) const
{
    const TLookupField *field = FindByName(listName);
    // The range is tested here because the list's own KeyAt would raise an error instead of giving
    // an empty string.
    if (!field || index < 0 || index >= field->Count())
        return QString();
    return field->KeyAt(index);
}

std::vector<TDefLookupField> DefaultLookupDefinitions()
{
    std::vector<TDefLookupField> definitions;
    for (const TOrderLookupField &builtIn : DefaultLookupFields)
        definitions.push_back({ QString::fromUtf16(builtIn.Name),
            QString::fromUtf16(builtIn.Caption).toUtf8(), builtIn.IsRef });
    return definitions;
}
