#pragma once

// What every search engine of the catalogue shares: the engine base with its
// database, cancel flag and progress event; the wildcard settings that turn
// typed text into a search mask; the search-field entry that remembers its
// own name after a select renamed it to a joined text column; the where
// clause of a word search (each word in any of several fields); the default
// search and result fields and the constant tables of the search kinds and
// pages.
//
// Values reach SQL only through the select object model, which passes them
// as parameters; "*" and "?" are the wildcards the model turns into the
// database's, and a literal "%" or "_" in a value matches only itself.

#include "catalogue/zub_dbs_base.h"
#include "model/zub_parts_list_layout.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TSqlDbsSelect;
class TVisObject;
class TZubConfig;
class TZubDbsBase;

// The text holds a letter that has an upper and a lower case.
bool HasLetters(const QString &text);

// --- wildcard settings ------------------------------------------------------------------

enum TWildcardFlag : quint8 {
    WildCardStart = 1, // a "*" before the text
    WildCardEnd = 2, // a "*" after the text
    NoAutoWildCard = 4, // no stars added to a text that holds "*" or "?"
    SpaceToWildCard = 8, // every blank becomes "*"
};

// DATABASE\Suche\SucheSchnell when present (true: 6, false: 15), else the
// booleans below DATABASE\Suche\WildcardSettings\.
quint8 GetWildcardSettings(TZubConfig &config);
QString ApplyWildcardSettings(const QString &text, quint8 flags);

// --- default fields and constant tables ------------------------------------------------

struct TDefFieldDef {
    QString Kind;
    bool ResultField; // false: a default search field, true: a default result field
    QString Table;
    QString Field;
    bool UsageField;
};
const std::vector<TDefFieldDef> &DefFieldDefs();

struct TSearchResultType {
    QString Icon; // also the result type the result grid stores per row
    QString Kind;
    QString FoundText; // a "!!" text
    QString CombinedSearchKey;
    QString ResultFieldKey; // empty: none
};
const std::vector<TSearchResultType> &SearchResultTypes();

struct TAvailSearchPageItem {
    double MinVersion;
    QString SwitchKey; // empty: none
    bool ShownByDefault;
    QString PageId;
    QString Name; // "!!" texts
    QString TabCaption;
};
const std::vector<TAvailSearchPageItem> &AvailSearchPages();
// The database version reaches the page's minimum, and its switch key reads
// true (default false) or, without one, it is shown by default.
bool IsSearchPageOffered(TZubConfig &config, const TAvailSearchPageItem &page);

// Clears the layout and appends the default fields of the kind, as the data
// dictionary describes them; rows whose table or field is missing are
// skipped.
void AddDefaultSearchFields(
    TZubConfig &config, TStuecklistenFelder &layout, const QString &kind, bool resultFields);

// --- search fields --------------------------------------------------------------------

class TSearchStuecklistenFeld : public TStuecklistenFeld
{
public:
    // The "TABLE.FIELD" the entry had before a select gave it the name of a
    // joined text column; empty while it keeps its own. Setting the name
    // clears it.
    QString SourceName;

    void SetName(const QString &name) override;
    std::unique_ptr<TStuecklistenFeld> Clone() const override;
    // The table and field part of SourceName, else of the name.
    QString GetSourceTableName() const;
    QString GetSourceFieldName() const;
};

class TSearchStuecklistenFelder : public TStuecklistenFelder
{
public:
    // Replaces the entries by search-field copies of the layout's.
    void CopyFrom(const TStuecklistenFelder &layout);
    TSearchStuecklistenFeld *GetSearchFeld(int index) const;
};

// --- the engine base ------------------------------------------------------------------

class TZubBaseSearch : public QObject
{
    Q_OBJECT

public:
    // (sender, text, a, b); -1, -1 when there are no numbers.
    using TProgressEvent
        = std::function<void(TZubBaseSearch &sender, const QString &text, int a, int b)>;

    explicit TZubBaseSearch(QObject *owner = nullptr);
    ~TZubBaseSearch() override;

    // A form sets it to stop a running search; each search clears it first.
    bool Cancelled = false;
    TProgressEvent OnProgress;
    // Raised just before the window gets its turn in a search, so that a form
    // that holds back what it shows of each hit brings it up to date first.
    std::function<void(TZubBaseSearch &sender)> OnWindowWork;

    virtual void SetDatabase(TZubDbsBase *database);
    TZubDbsBase *Database() const { return m_database; }
    void SetVisObject(TVisObject *visObject) { m_visObject = visObject; }
    TVisObject *VisObject() const { return m_visObject; }

    void DoProgress(const QString &text, int a, int b);

    // Whether the found value of the field matches the search value at the
    // index: any value of a disjunctive field; for an exact enumeration-list
    // field the set of all its values; else by mask, without case, as a
    // prefix.
    bool FieldMatches(const TStuecklistenFeld &field, const QString &foundValue, int index,
        const QStringList *values, const TStuecklistenFelder *fields);

    // The time slice between two turns of the window's events in a search.
    static constexpr qint64 EventSliceMs = 50;

protected:
    // Lets the window process its events (a stop button sets Cancelled
    // there), at most once a time slice: a search that reports thousands of
    // hits does not repaint the window after each one.
    void LetWindowWork();

private:
    QPointer<TZubDbsBase> m_database;
    QElapsedTimer m_sinceEvents;
    TVisObject *m_visObject = nullptr;
};

// --- reading search values from field editors -------------------------------------------

// What the search forms read of a field editor: its value, the values chosen
// in an enumeration editor (each formatted with the pattern), and writing a
// value back. The widgets side makes one for each generated editor.
struct TSearchValueEditor {
    std::function<QString()> GetValue;
    std::function<void(const QString &)> SetValue;
    std::function<QStringList(const QString &pattern)> GetValueList;
};

// The plug-ins' search-value hook: (table, field, updateEditor, editorText,
// value); true when it changed the value; with updateEditor set the editor
// shows editorText afterwards.
using TSearchValueHook = std::function<bool(const QString &table, const QString &field,
    bool &updateEditor, QString &editorText, QString &value)>;

// The typed text of a field (table, field) in the stored form of its type
// (TVisObject::ToStoredText of the form's value display).
using TSearchValueConverter
    = std::function<QString(const QString &table, const QString &field, const QString &text)>;

// Reads one field editor and appends its criteria (a copy of the field and a
// value each) to the two lists: nothing for an empty text; the text turned
// into the stored form of the field's type when a converter is given;
// wildcards applied unless the field is Boolean, Integer, an enumeration or
// an enumeration list (fieldType; -1 unknown: no wildcards) or marked for
// exact search; one criterion per chosen value of an enumeration list
// (pattern "*%s*") or of a disjunctive enumeration (unless single values are
// kept), else one.
void CollectSearchValue(TStuecklistenFelder *searchFields, QStringList *values,
    const TStuecklistenFeld *field, const TSearchValueConverter &toStored,
    const TSearchValueHook &hook, bool keepSingleValues, quint8 wildcardFlags, int fieldType,
    const TSearchValueEditor *editor);

// --- select building --------------------------------------------------------------------

// Selects each row field (a multilingual one through its own SPRACHE join in
// its language, with fallback). Where the column selected is not the field
// itself, the first search field of that name (for a usage field, the first
// usage field of that name) takes the column's name, keeps its former one as
// SourceName and is no longer multilingual.
void AddRowFields(TSqlDbsSelect &select, TZubDbsBase &database,
    const TStuecklistenFelder &rowFields, TSearchStuecklistenFelder *searchFields);

// Each word must be found in at least one of the search fields: one OR group
// per word, AND-ed to the where clause.
void AddAnyFieldConditions(TSqlDbsSelect &select, TZubDbsBase &database, TVisObject *visObject,
    TSearchStuecklistenFelder &searchFields, const QStringList &words, const QString &language);

// --- schematic hits -------------------------------------------------------------------

class TEDocuSearchResultRecord
{
public:
    QString Schema;
    QString SchemaVersion;
    QString ItemType;
    QString ItemId;
    QString PartNumber;
    QString PartVersion;

    void Assign(const TEDocuSearchResultRecord &other) { *this = other; }
    // "ImgBMK" without a part, else "ImgArtikelImSchaltplan".
    QString GetIconName() const;
};

class TEDocuSearchResultRecords
{
public:
    void Add(std::unique_ptr<TEDocuSearchResultRecord> record)
    {
        m_records.push_back(std::move(record));
    }
    int Count() const { return int(m_records.size()); }
    TEDocuSearchResultRecord *GetRecord(int index) const
    {
        return m_records.at(size_t(index)).get();
    }
    void Clear() { m_records.clear(); }

private:
    std::vector<std::unique_ptr<TEDocuSearchResultRecord>> m_records;
};
