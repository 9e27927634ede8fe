/*
 * Remembers searched values per context, table and field and finds completions among them. Load
 * fills m_fields from the configuration, AddValue changes them in memory only, GetCompletions
 * reads them, and Save writes them back. FindField and FindOrCreate are the common way to a field,
 * which is identified by all three parts together.
 */
#include "search/zub_auto_completion.h"

#include "config/zub_config.h"
#include "foundation/text/zub_string_utils.h"

#include <array>

using namespace Qt::StringLiterals;

namespace SearchHistory
{

namespace
{

// The position is the context number and the text is part of the configuration key, so the order
// must stay that of TSearchHistoryContext. Renaming an entry would make Load file the values
// stored under the old name as SearchUnknown.
constexpr std::array<QStringView, 7> ContextNames = {
    u"SearchUnknown",
    u"SearchParts",
    u"SearchDocu",
    u"SearchCombi",
    u"SearchSubst",
    u"SearchEDocu",
    u"SearchUser",
};

// Ends the configuration update also when a write throws.
class TConfigUpdate
{
public:
    explicit TConfigUpdate(TZubConfig &config) : m_config(config) { m_config.BeginUpdate(); }
    ~TConfigUpdate() { m_config.EndUpdate(); }

private:
    TZubConfig &m_config;
};

} // namespace

QString SearchContextName(quint8 context)
{
    // A number outside the table, such as 9, is treated as context 0 instead of reading past the
    // end.
    if (context >= ContextNames.size())
        context = SearchUnknown;
    return ContextNames[context].toString();
}

quint8 SearchContextFromName(const QString &name)
{
    for (size_t i = 0; i < ContextNames.size(); ++i)
        if (ContextNames[i] == name)
            return quint8(i);
    return SearchUnknown;
}

bool IsAutoCompletionOn(TZubConfig &config)
{
    return config.ReadBool(u"DATABASE\\Suche\\AutoCompletion"_s, false);
}

// --- one field --------------------------------------------------------------------------

THistoryField::THistoryField(quint8 context, const QString &tableName, const QString &fieldName)
    : Context(context), TableName(tableName), FieldName(fieldName)
{
}

void THistoryField::AddValue(const QString &value)
{
    // A repeated value keeps its old position, so searching for it again does not move it forward
    // in GetMatches. The comparison is case-sensitive: "Bolt" and "bolt" are two values.
    if (value.isEmpty() || Contains(value))
        return;
    // The test runs before the append: with 100 values nothing is removed and the list grows to
    // 101; from then on each new value pushes out the first, and the size stays 101.
    if (Values.size() > MaxValues)
        Values.removeFirst();
    Values.append(value);
}

bool THistoryField::Contains(const QString &value) const
{
    return Values.contains(value);
}

bool THistoryField::GetMatches(QStringList &list, const QString &text) const
{
    list.clear();
    if (text.isEmpty())
        return false;
    const QString mask = u'*' + text + u'*';
    for (qsizetype i = Values.size() - 1; i >= 0; --i) {
        if (MatchesMask(Values.at(i), mask, mcIgnoreCase, true)) {
            list.append(Values.at(i));
            // The test follows the append, so the loop ends once the seventh match is in the list.
            if (list.size() > MaxMatches)
                break;
        }
    }
    return !list.isEmpty();
}

QString THistoryField::FullName() const
{
    return TableName + u'.' + FieldName;
}

// --- the history ------------------------------------------------------------------------

TQKAutoCompletion::TQKAutoCompletion() = default;
TQKAutoCompletion::~TQKAutoCompletion() = default;

THistoryField *TQKAutoCompletion::FindField(
    quint8 context, const QString &table, const QString &field) const
{
    for (const auto &entry : m_fields)
        if (entry->Context == context && entry->TableName == table && entry->FieldName == field)
            return entry.get();
    return nullptr;
}

THistoryField *TQKAutoCompletion::FindOrCreate(
    quint8 context, const QString &table, const QString &field)
{
    if (THistoryField *found = FindField(context, table, field))
        return found;
    // The fields are held by unique_ptr, so pointers handed out by FindField or GetContextFields
    // stay valid when the vector grows.
    m_fields.push_back(std::make_unique<THistoryField>(context, table, field));
    return m_fields.back().get();
}

void TQKAutoCompletion::Load(TZubConfig *config)
{
    // m_loaded is set only after a complete read, so a call made while the feature is off does not
    // prevent a later one from loading.
    if (!config || m_loaded || !IsAutoCompletionOn(*config))
        return;
    const QString base = RootKey + u"\\AutoCompletion"_s;
    for (const QString &contextName : config->ReadSubKeys(base)) {
        const quint8 context = SearchContextFromName(contextName);
        const QString contextKey = base + u'\\' + contextName;
        for (const QString &fieldKey : config->ReadSubKeys(contextKey)) {
            const QString key = contextKey + u'\\' + fieldKey;
            const QString name = config->ReadString(key + u"\\Name"_s, QString());
            // The name is split at its first point: "MAT.M_TEXTNR" gives table MAT and field
            // M_TEXTNR. Without a point the whole name is the table and the field stays empty.
            const qsizetype point = name.indexOf(u'.');
            const QString table = point < 0 ? name : name.left(point);
            const QString field = point < 0 ? QString() : name.mid(point + 1);
            // The stored list replaces whatever the field held, so Load belongs before the first
            // AddValue.
            FindOrCreate(context, table, field)->Values = config->ReadStrings(key + u"\\Values"_s);
        }
    }
    m_loaded = true;
}

void TQKAutoCompletion::Save(TZubConfig *config)
{
    if (!config || !IsAutoCompletionOn(*config))
        return;
    TConfigUpdate update(*config);
    const QString base = RootKey + u"\\AutoCompletion"_s;
    for (size_t context = 0; context < ContextNames.size(); ++context) {
        THistoryFieldList fields;
        GetContextFields(fields, quint8(context));
        for (size_t n = 0; n < fields.size(); ++n) {
            // The number counts within its context, so the first SearchParts field goes to
            // USER\AutoCompletion\SearchParts\Feld0. It does not identify the field; Load takes
            // the identity from the Name value.
            const QString key = base + u'\\' + ContextNames[context].toString() + u"\\Feld"_s
                + QString::number(n);
            config->WriteString(key + u"\\Name"_s, fields[n]->FullName());
            config->WriteStrings(key + u"\\Values"_s, fields[n]->Values);
        }
    }
}

bool TQKAutoCompletion::AddValue(
    quint8 context, const QString &table, const QString &field, const QString &value)
{
    // The field is created even when the value is then ignored as empty or already held, and the
    // result is true in that case too.
    THistoryField *entry = FindOrCreate(context, table, field);
    entry->AddValue(value);
    return entry != nullptr;
}

bool TQKAutoCompletion::GetCompletions(QStringList &list, quint8 context, const QString &table,
    const QString &field, const QString &text) const
{
    list.clear();
    const THistoryField *entry = FindField(context, table, field);
    return entry && entry->GetMatches(list, text);
}

void TQKAutoCompletion::GetContextFields(THistoryFieldList &list, quint8 context) const
{
    list.clear();
    for (const auto &entry : m_fields)
        if (entry->Context == context)
            list.push_back(entry.get());
}

} // namespace SearchHistory
