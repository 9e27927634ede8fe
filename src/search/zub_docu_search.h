#pragma once

// The documentation search: text passages of the documents (DOKU) and the
// chapter tree (KAPITEL), found in the full-text index of the documentation
// and by the values of search fields, restricted to a chapter position (the
// scope). Two modes: the field mode of the documentation page (each value
// belongs to its search field) and the words mode of the combined search
// (each word must be found in some search field).

#include "search/zub_base_search.h"

#include "model/zub_parts_list_layout.h"
#include "model/zub_record.h"
#include "documents/zub_doku_position.h"
#include "documents/zub_doku_queries.h"
#include "foundation/containers/zub_bin_tree.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

class TKapitelScopeTree;
class TQKLucene;
class TSqlSelect;
class TZubDbs;

// Name of the pseudo search field whose value is the full-text query.
inline constexpr QStringView FulltextFieldName = u"$$FulltextField$$";

// One found text passage.
struct TDocuHit {
    QString KLfdNr;
    QString KKnVer;
    QString KKnoten;
    QString KSprach;
    QString DSprach;
    QString DVer;
    QString DNr;
    QString Title;
    QString Context;
    QString Word;
    int HitIndex = 0;
    // The document's DOKU row when the search read it; else empty.
    TZubRecord Doku;
};

class TZubDocuSearch : public TZubBaseSearch
{
    Q_OBJECT

public:
    using TDocuHitEvent
        = std::function<void(TZubDocuSearch &sender, int rowCount, const TDocuHit &hit)>;
    // Whether the main window can show the chapter entry (a check only).
    using TChapterEntryCheck = std::function<bool(const QString &language, const QString &node,
        const QString &version, const QString &lfdNr)>;

    explicit TZubDocuSearch(QObject *owner = nullptr);
    ~TZubDocuSearch() override;

    // No position: the whole documentation.
    void SetScope(const TDokuKapitelPosition *position, const QString &language);
    const std::optional<TDokuKapitelPosition> &Scope() const { return m_scope; }

    void SearchDocumentation(const QString &query, const TStuecklistenFelder &resultFields,
        const QStringList &values, const TStuecklistenFelder &searchFields);
    void SearchDocumentationWords(const QString &query, const TStuecklistenFelder &resultFields,
        const QStringList &values, const TStuecklistenFelder &searchFields);

    int HitCount() const { return m_hitCount; }
    // Whether the last search answered its scope from the chapter tree read
    // whole.
    bool UsedChapterTree() const { return m_usedTree; }
    quint8 WildcardFlags = 0;
    // The full-text hits are checked against the catalogue this many
    // documents at a time.
    int FullTextBatchSize = 100;
    // ... growing up to this many (see TQKLucene::KeyBatchMax).
    int FullTextBatchMax = 1600;
    // Whether a full-text hit carries its word's context (TDocuHit::Context).
    bool WithContexts = true;
    // With a scope, the chapter tree is read whole for the search (rather
    // than the entries of each batch of hits and the entries above them)
    // when it has at most this many rows per full-text hit; 0: never.
    int ChapterTreeRowsPerHit = 16;
    TDocuHitEvent OnDocuHit;
    // Sees every select before it runs (the SQL trace of the search).
    std::function<void(const TSqlSelect &select)> OnSelect;
    // Raised for each chapter whose scope answer the cache did not know.
    std::function<void(const QString &language, const QString &node, const QString &version)>
        OnChapterAsked;

    // The main window's check whether it can show a chapter entry; without
    // one every entry can be shown.
    static void SetChapterEntryCheck(TChapterEntryCheck check);

    // The word matches the value as a pattern (case-insensitive, "*"
    // appended).
    static bool WordMatchesValue(const QString &word, const QString &value);

private:
    void RunSearch(const QString &query, const TStuecklistenFelder &resultFields,
        const QStringList &values, const TStuecklistenFelder &searchFields);
    void FullTextSearch(const QString &query);
    // Holds a read session of the index open between searches (opening it
    // takes long) while the index path, its password and its last commit
    // stay the same; a changed index is opened again.
    void KeepIndexOpen(const QString &indexPath, const QString &password);
    static QString IndexCommit(const QString &indexPath);
    void ReadDocumentsOfKeys(const QStringList &keys);
    // The chapter tree, read again where its table may have changed, set to
    // the search's scope; null where it cannot be read.
    TKapitelScopeTree *KeptChapterTree();
    bool AcceptDocumentKey(const QString &key);
    void FullTextHit(const QString &key, bool &stop, const QString &context, const QString &word);
    bool IsDocumentInScope(const QString &language, const QString &number, const QString &version);
    bool IsChapterOutOfScope(const QString &language, const QString &node, const QString &version);
    void FieldSearch(const QString &word, const QString &context, bool resetPerRow,
        const QStringList *documentKey, const QStringList &words);
    void QueryDocuments(TZubRecords &rows, const QString &word, const QStringList &words,
        const QStringList *documentKey);
    bool HasFieldConditions() const;
    void ResetWorkingValues();
    bool FieldConditionsMatch(const TZubRecord &row, const QString &word);
    bool ReadFieldText(const TZubRecord &row, const TStuecklistenFeld &field, QString &text);
    void ReportHit(int index, const TDocuHit &hit);
    TZubDbs *Catalogue() const;

    std::unique_ptr<TQKLucene> m_lucene;
    // The chapter tree read whole, kept between searches with the change
    // stamp of its table (none: read again for each search), and the tree
    // this search asks its scope of, if any.
    std::unique_ptr<TKapitelScopeTree> m_tree;
    QString m_treeStamp;
    TKapitelScopeTree *m_scopeTree = nullptr;
    bool m_treeDecided = false;
    bool m_usedTree = false;
    bool m_indexHeld = false;
    QString m_heldCommit;
    bool m_wordsMode = false;
    int m_hitCount = 0;
    int m_rowCount = 0;
    std::optional<TDokuKapitelPosition> m_scope;
    QString m_language;
    TBlackWhiteCache3Strings m_chapterCache;
    // The scope rows of the full-text hits, read a batch at a time.
    TDokuScopeMap m_documents;
    // The entries that refer to the chapter nodes of the full-text hits'
    // entries, read a batch at a time for the walk up to the scope.
    TKapitelReferenceMap m_references;
    // Whether a document is in the scope, once asked in this search.
    std::unordered_map<QStringList, bool, TDokuKeyHash> m_inScope;
    TStuecklistenFelder m_resultFields;
    TStuecklistenFelder m_searchFields;
    QStringList m_values;
    QStringList m_workingValues;
    bool m_dokuRead = false;
    bool m_kapitelRead = false;
    TZubRecord m_dokuRecord;
    TZubRecord m_kapitelRecord;
};
