#pragma once

// The search-field history: per kind of search and per search field the
// values the user searched for, kept in the user configuration below
// USER\AutoCompletion\<context>\Feld<n> and offered as completions while the
// user types. Everything here is inert unless DATABASE\Suche\AutoCompletion
// is true.

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TZubConfig;

// A namespace of its own: the edits' completion list (controls/) has a
// class of the same name.
namespace SearchHistory
{

// The search contexts: an index into this fixed table of names.
enum TSearchHistoryContext : quint8 {
    SearchUnknown = 0,
    SearchParts = 1,
    SearchDocu = 2,
    SearchCombi = 3,
    SearchSubst = 4,
    SearchEDocu = 5,
    SearchUser = 6,
};
QString SearchContextName(quint8 context);
// 0 ("SearchUnknown") for a name that is not in the table.
quint8 SearchContextFromName(const QString &name);

class THistoryField
{
public:
    // A field keeps at most this many values plus the one just added.
    static constexpr int MaxValues = 100;
    // At most this many completions plus one are offered.
    static constexpr int MaxMatches = 6;

    THistoryField(quint8 context, const QString &tableName, const QString &fieldName);

    quint8 Context;
    QString TableName;
    QString FieldName;
    QStringList Values; // oldest first

    // Nothing for an empty value or one already held; beyond MaxValues the
    // oldest value goes first.
    void AddValue(const QString &value);
    bool Contains(const QString &value) const;
    // The values holding the text in any case, newest first, at most seven;
    // false when none.
    bool GetMatches(QStringList &list, const QString &text) const;
    QString FullName() const;
};

// An owning list in the history object; as a selection its entries point
// into the history.
using THistoryFieldList = std::vector<THistoryField *>;

class TQKAutoCompletion
{
public:
    TQKAutoCompletion();
    ~TQKAutoCompletion();
    TQKAutoCompletion(const TQKAutoCompletion &) = delete;
    TQKAutoCompletion &operator=(const TQKAutoCompletion &) = delete;

    // The configuration key the history lives under; "USER" at creation.
    QString RootKey = QStringLiteral("USER");

    // Both do nothing without a configuration or while the feature is off;
    // Load reads only once.
    void Load(TZubConfig *config);
    void Save(TZubConfig *config);
    bool Loaded() const { return m_loaded; }

    bool AddValue(
        quint8 context, const QString &table, const QString &field, const QString &value);
    bool GetCompletions(QStringList &list, quint8 context, const QString &table,
        const QString &field, const QString &text) const;
    void GetContextFields(THistoryFieldList &list, quint8 context) const;

    int FieldCount() const { return int(m_fields.size()); }
    // The field with those names, or null.
    THistoryField *FindField(quint8 context, const QString &table, const QString &field) const;

private:
    THistoryField *FindOrCreate(quint8 context, const QString &table, const QString &field);

    std::vector<std::unique_ptr<THistoryField>> m_fields;
    bool m_loaded = false;
};

// DATABASE\Suche\AutoCompletion (default false).
bool IsAutoCompletionOn(TZubConfig &config);

} // namespace SearchHistory
