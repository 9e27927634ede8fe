/*
 * Finds documents, and the chapter entries they hang under, by a full-text query, by database
 * fields or by both, and reports them through OnDocuHit. The two public searches set only the
 * mode; RunSearch clears the state of the last search and picks the path. A query goes to the
 * index, whose callbacks read a batch of document rows, test a key against the scope and pass on a
 * hit; FieldSearch queries the database, for one such hit or for the whole catalogue. Both paths
 * end in ReportHit, which tests the document's scope, counts and raises progress. The batch rows,
 * the scope answers and the chapter cache are shared between these steps, so scope, language and
 * handlers have to be set before a search starts.
 */
#include "search/zub_docu_search.h"

#include "search/zub_lucene.h"

#include "catalogue/zub_dbs.h"
#include "catalogue/zub_sql_dbs_select.h"
#include "catalogue/zub_query_closer.h"
#include "config/zub_config.h"
#include "documents/zub_doku_queries.h"
#include "documents/zub_kapitel_scope_tree.h"
#include "foundation/core/zub_exception.h"
#include "foundation/gui/zub_wide_gui.h"
#include "foundation/text/zub_string_utils.h"
#include "ui/zub_translate.h"
#include "search/search_logging.h"
#include "foundation/core/zub_registry_fault.h"

#include <QCoreApplication>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace
{

const auto kDoku = u"DOKU"_s;
const auto kKapitel = u"KAPITEL"_s;
// The order counts: QueryDocuments pairs these names by index with the parts SplitDocumentKey
// returns, which are language, number and version.
const QStringList kDokuKeyNames { u"D_SPRACH"_s, u"D_NR"_s, u"D_VER"_s };
const QStringList kKapitelKeyNames { u"K_SPRACH"_s, u"K_KNOTEN"_s, u"K_KNVER"_s, u"K_LFDNR"_s };

// One check shared by all search objects. As a static inside the function it is constructed at the
// first call, so SetChapterEntryCheck also works while other globals are still being set up.
TZubDocuSearch::TChapterEntryCheck &ChapterEntryCheck()
{
    static TZubDocuSearch::TChapterEntryCheck check;
    return check;
}

// The three parts of "D_SPRACH<TAB>D_NR<TAB>D_VER"; missing parts are empty.
QStringList SplitDocumentKey(const QString &key)
{
    // A key holding only "de" and "4711" gives { "de", "4711", "" }; a fourth part is cut off.
    // Callers can therefore use the indexes 0 to 2 without checking the size, even for an empty
    // key.
    QStringList parts = key.split(u'\t');
    while (parts.size() < 3)
        parts.append(QString());
    return parts.mid(0, 3);
}

// Only the field name decides; the table of the entry is not looked at.
bool IsPseudoField(const TStuecklistenFeld &field)
{
    return field.GetFieldName() == FulltextFieldName;
}

} // namespace

TZubDocuSearch::TZubDocuSearch(QObject *owner)
    : TZubBaseSearch(owner)
{
}

TZubDocuSearch::~TZubDocuSearch() = default;

void TZubDocuSearch::SetChapterEntryCheck(TChapterEntryCheck check)
{
    ChapterEntryCheck() = std::move(check);
}

// The value is the mask and the word the text, not the other way round: the value "Motor" becomes
// "Motor*" and so covers the found word "Motoren", while the value "Motoren" does not cover the
// word "Motor". Case is ignored.
bool TZubDocuSearch::WordMatchesValue(const QString &word, const QString &value)
{
    return MatchesMask(word, value + u'*', mcIgnoreCase, true);
}

// The position is copied, so the caller's object may go away afterwards; null lifts the scope. The
// language is kept in both cases, because multilingual fields are searched and read in it even
// without a scope.
void TZubDocuSearch::SetScope(const TDokuKapitelPosition *position, const QString &language)
{
    if (position)
        m_scope = *position;
    else
        m_scope.reset();
    m_language = language;
}

// Null when no database is set or when it is not a TZubDbs. RunSearch tests this once before it
// starts either part, and the steps below it rely on that test.
TZubDbs *TZubDocuSearch::Catalogue() const
{
    return qobject_cast<TZubDbs *>(Database());
}

void TZubDocuSearch::SearchDocumentation(const QString &query,
    const TStuecklistenFelder &resultFields, const QStringList &values,
    const TStuecklistenFelder &searchFields)
{
    m_wordsMode = false;
    RunSearch(query, resultFields, values, searchFields);
}

void TZubDocuSearch::SearchDocumentationWords(const QString &query,
    const TStuecklistenFelder &resultFields, const QStringList &values,
    const TStuecklistenFelder &searchFields)
{
    m_wordsMode = true;
    RunSearch(query, resultFields, values, searchFields);
}

// Both parts of a search work on the same members, so everything that depends on the scope, the
// database rows or the fields is cleared here first. Documents decided in the full-text part keep
// their answer for the database part that may follow.
void TZubDocuSearch::RunSearch(const QString &query, const TStuecklistenFelder &resultFields,
    const QStringList &values, const TStuecklistenFelder &searchFields)
{
    m_chapterCache.Clear();
    m_documents.clear();
    m_references.clear();
    m_inScope.clear();
    // This pointer only borrows the tree that m_tree owns, so clearing it frees nothing and
    // KeptChapterTree can hand out the same tree again.
    m_scopeTree = nullptr;
    m_treeDecided = false;
    m_usedTree = false;
    m_resultFields.Assign(&resultFields);
    // the pseudo field of the full-text query never becomes a database field
    m_searchFields.Clear();
    m_values.clear();
    // Keeps m_values parallel to m_searchFields, which the index-based lookups later depend on.
    // With the fields { full text, D_NR } and the values { "pump", "47*" } the first pair is left
    // out as a whole, leaving { D_NR } and { "47*" }. A field without a value gets an empty one.
    for (int i = 0; i < searchFields.Count(); ++i) {
        const TStuecklistenFeld *field = searchFields.GetFeld(i);
        if (IsPseudoField(*field))
            continue;
        m_searchFields.Add(field->Clone());
        m_values.append(i < values.size() ? values.at(i) : QString());
    }
    m_hitCount = 0;
    m_rowCount = 0;
    Cancelled = false;
    // Tested after the reset, so a search without a database ends with zero hits instead of the
    // counts of the previous one.
    if (!Catalogue())
        return;

    if (!query.isEmpty()) {
        FullTextSearch(query);
        // In words mode the words may also stand in database fields of documents the index did not
        // find, so the whole catalogue is queried as well, with no found word and no document key.
        // A cancel during the first part skips this.
        if (m_wordsMode && m_searchFields.Count() > 0 && !Cancelled)
            FieldSearch(QString(), QString(), true, nullptr, m_values);
    } else {
        FieldSearch(QString(), QString(), true, nullptr, m_values);
    }
    // the rows read serve this search only; the tree is kept for the next
    // search while its table stays unchanged
    m_usedTree = m_scopeTree != nullptr;
    m_scopeTree = nullptr;
}

// --- the full-text part ------------------------------------------------------------------

void TZubDocuSearch::FullTextSearch(const QString &query)
{
    TZubConfig &config = Database()->GetConfig();
    try {
        // the engine is made once (making it clears the temporary folder's
        // stale locks and binds the Java side); each search opens and closes
        // the index
        if (!m_lucene)
            m_lucene = std::make_unique<TQKLucene>();
        TQKLucene &lucene = *m_lucene;
        lucene.KeyBatchSize = FullTextBatchSize;
        lucene.KeyBatchMax = FullTextBatchMax;
        lucene.WithContexts = WithContexts;
        KeepIndexOpen(
            config.ReadFileName(u"DATABASE\\Doku\\Volltext\\IndexPath"_s, QString()),
            config.ReadEncrypted(u"DATABASE\\Doku\\Volltext\\Password"_s, QString()));
        // The three callbacks share m_documents and m_inScope: the batch read fills the first, the
        // accept test stores its answer in the second, and the hit reuses both. A key that was in
        // no batch is still answered, by single reads.
        lucene.OnKeysFound
            = [this](TQKLucene *, const QStringList &keys) { ReadDocumentsOfKeys(keys); };
        lucene.OnAcceptKey
            = [this](TQKLucene *, const QString &key) { return AcceptDocumentKey(key); };
        lucene.OnFound = [this](TQKLucene *, const QString &key, const QString &word, bool &stop,
                             const QStringList &, const QString &context) {
            FullTextHit(key, stop, context, word);
        };
        lucene.SearchIndex(query, nullptr);
    } catch (const std::exception &) {
        // A failure ends the full-text part only. Hits reported before it stand, and in words mode
        // RunSearch still goes on to the database part.
        WideMessageBox(nullptr, TranslateW(u"!!Suche nicht verfügbar"_s), QString(),
            MB_OK | MB_ICONERROR);
    }
}

// Describes the state of the index as one text to compare, without opening it. A file "segments_5"
// of 300 bytes changed at millisecond 1000 gives "segments_5 300 1000"; several files are joined
// with "|" in name order, so an unchanged folder gives the same text again. No such file gives an
// empty text.
QString TZubDocuSearch::IndexCommit(const QString &indexPath)
{
    // a commit of the index writes a new "segments_N" file
    const QFileInfoList files
        = QDir(indexPath).entryInfoList({ u"segments*"_s }, QDir::Files, QDir::Name);
    QStringList commit;
    for (const QFileInfo &file : files)
        commit << file.fileName() + u' ' + QString::number(file.size()) + u' '
                + QString::number(file.lastModified().toMSecsSinceEpoch());
    return commit.join(u'|');
}

// Holds a read session across searches, so that a following search need not open the index again.
// It needs m_lucene to exist already.
void TZubDocuSearch::KeepIndexOpen(const QString &indexPath, const QString &password)
{
    TQKLucene &lucene = *m_lucene;
    const QString commit = IndexCommit(indexPath);
    // The held session is given up when path, password or commit differ from those it was opened
    // with. The comparison has to come before the setters below, which overwrite the old path and
    // password.
    if (m_indexHeld
        && (indexPath != lucene.IndexPath() || password != lucene.Password()
            || commit != m_heldCommit)) {
        lucene.CloseRead();
        m_indexHeld = false;
    }
    lucene.SetIndexPath(indexPath);
    lucene.SetPassword(password);
    // Without a path or a commit there is nothing to hold. If opening fails, m_indexHeld stays
    // false and the next search tries again.
    if (m_indexHeld || indexPath.isEmpty() || commit.isEmpty())
        return;
    // the search's own session then reuses this one
    m_indexHeld = lucene.OpenForRead() == kLuceneOk;
    m_heldCommit = commit;
}

// Reads in one go what the scope test of a batch will ask for, in place of separate queries per
// document. The results go to m_documents, m_references and m_chapterCache, where
// IsDocumentInScope finds them.
void TZubDocuSearch::ReadDocumentsOfKeys(const QStringList &keys)
{
    QList<QStringList> documents;
    for (const QString &key : keys)
        documents.append(SplitDocumentKey(key));
    // the chapter entries only decide a scope. With many hits the scope's
    // answers come from the chapter tree read whole once for the search (its
    // rows cost less than reading each batch's entries), and a batch reads
    // just its documents
    if (m_scope && !m_treeDecided) {
        // Set before the attempt, so the choice is made once per search, at its first batch; a
        // tree that could not be read is not tried again for each further batch.
        m_treeDecided = true;
        // The limit grows with the number of hits: if ChapterTreeRowsPerHit were 20, 500 hits
        // would allow a KAPITEL table of up to 10000 rows to be read whole, while 10 hits would
        // allow only 200. A setting of 0 turns the tree off.
        const qsizetype found = m_lucene ? m_lucene->FoundCount() : 0;
        if (ChapterTreeRowsPerHit > 0 && found > 0 && TKapitelScopeTree::CanRead(*Catalogue())
            && Catalogue()->GetRecordCount(kKapitel) <= found * ChapterTreeRowsPerHit)
            m_scopeTree = KeptChapterTree();
    }
    if (!m_scope || m_scopeTree) {
        ReadDokuScopeRows(*Catalogue(), documents, m_documents, false);
        return;
    }
    // else the entries above them on the way up are read for the batch as
    // well: where the database can, the documents, their entries and the
    // entries one level up in one statement
    if (!ReadDokuScopeRowsJoined(*Catalogue(), documents, m_documents, m_references))
        ReadDokuScopeRows(*Catalogue(), documents, m_documents, true);
    QList<QStringList> nodes;
    const auto addNode = [&nodes](const TZubRecord &entry) {
        nodes.append({ entry.ValueOrEmpty(u"K_SPRACH"_s), entry.ValueOrEmpty(u"K_KNOTEN"_s),
            entry.ValueOrEmpty(u"K_KNVER"_s) });
    };
    for (const QStringList &document : std::as_const(documents)) {
        const auto known = m_documents.find(document);
        if (known == m_documents.end() || !known->second.Exists)
            continue;
        const TZubRecords &entries = known->second.Entries;
        for (int i = 0; i < entries.Count(); ++i) {
            addNode(*entries.GetRecord(i));
            // the entries one level up that came with them lead further up
            const auto above = m_references.find(nodes.last());
            if (above == m_references.end())
                continue;
            for (int j = 0; j < above->second.Count(); ++j)
                addNode(*above->second.GetRecord(j));
        }
    }
    ReadKapitelReferences(*Catalogue(), nodes, &m_chapterCache, m_references);
}

// Returns the tree for the current scope, or null when it cannot be read; the caller then falls
// back to reading entries batch by batch.
TKapitelScopeTree *TZubDocuSearch::KeptChapterTree()
{
    // the stamp taken before the rows: a change while they are read gives
    // the next search another stamp
    const QString stamp = Catalogue()->GetDriver().TableChangeStamp(kKapitel);
    // An empty stamp means that a change could not be noticed, so the tree is then read anew for
    // each search. The old stamp is cleared first, so a failed read leaves neither tree nor stamp
    // behind.
    if (!m_tree || stamp.isEmpty() || stamp != m_treeStamp) {
        m_treeStamp.clear();
        m_tree = std::make_unique<TKapitelScopeTree>();
        if (!m_tree->Read(*Catalogue())) {
            m_tree.reset();
            return nullptr;
        }
        m_treeStamp = stamp;
    }
    // Needed for a kept tree too, since the scope may have changed since the search that read it.
    m_tree->SetPosition(*m_scope);
    return m_tree.get();
}

bool TZubDocuSearch::AcceptDocumentKey(const QString &key)
{
    const QStringList parts = SplitDocumentKey(key);
    return IsDocumentInScope(parts.at(0), parts.at(1), parts.at(2));
}

void TZubDocuSearch::FullTextHit(
    const QString &key, bool &stop, const QString &context, const QString &word)
{
    const QStringList parts = SplitDocumentKey(key);
    // without search fields every document matches
    bool matches = true;
    if (m_searchFields.Count() > 0) {
        ResetWorkingValues();
        TZubRecord row;
        row.SetValue(u"D_NR"_s, parts.at(1));
        row.SetValue(u"D_VER"_s, parts.at(2));
        row.SetValue(u"D_SPRACH"_s, parts.at(0));
        matches = FieldConditionsMatch(row, word);
    }
    if (matches) {
        if (HasFieldConditions()) {
            FieldSearch(word, context, false, &parts, m_values);
        } else {
            m_rowCount = m_hitCount + 1;
            TDocuHit hit;
            hit.DSprach = parts.at(0);
            hit.DNr = parts.at(1);
            hit.DVer = parts.at(2);
            hit.Context = context;
            hit.Word = word;
            ReportHit(m_hitCount, hit);
        }
    }
    LetWindowWork();
    stop = Cancelled;
}

bool TZubDocuSearch::HasFieldConditions() const
{
    return m_searchFields.Count() > 0 || m_resultFields.ContainsTable(kKapitel);
}

// --- the scope ------------------------------------------------------------------------

bool TZubDocuSearch::IsDocumentInScope(
    const QString &language, const QString &number, const QString &version)
{
    TZubDbs *database = Catalogue();
    if (!database)
        return false;
    // The same part order as in SplitDocumentKey, because m_documents is looked up with this key
    // as well.
    QStringList key { language, number, version };
    // The accept test and the report ask for the same document, and a document can come up again
    // with each of its chapter rows; the stored answer spares the walk up the chapters. It holds
    // for one search, as RunSearch clears it.
    const auto asked = m_inScope.find(key);
    if (asked != m_inScope.end())
        return asked->second;
    bool inside = false;
    const auto known = m_documents.find(key);
    // Whichever source answers, a document counts as inside only if its DOKU row exists, even
    // without a scope; an index entry whose document is gone from the database is therefore
    // refused. Where a single query is needed for that, it comes last and is skipped once the
    // scope has said no.
    if (m_scopeTree) {
        // a document without its DOKU row has no entries to walk
        if (known != m_documents.end())
            inside
                = known->second.Exists && m_scopeTree->IsDocumentUnder(language, number, version);
        else
            inside = m_scopeTree->IsDocumentUnder(language, number, version)
                && database->DokuExists(language, number, version);
    } else if (known != m_documents.end()) {
        inside = (!m_scope
                     || IsDokuRowsUnderPosition(*database, known->second, &m_chapterCache,
                         *m_scope, true, &m_references))
            && known->second.Exists;
    } else {
        inside = (!m_scope
                     || IsDokuUnderPosition(
                         *database, language, number, version, &m_chapterCache, *m_scope, true))
            && database->DokuExists(language, number, version);
    }
    m_inScope.emplace(std::move(key), inside);
    return inside;
}

// Answers the reverse of the scope test: true means leave out. Without a scope no chapter is out.
bool TZubDocuSearch::IsChapterOutOfScope(
    const QString &language, const QString &node, const QString &version)
{
    if (!m_scope)
        return false;
    const bool isScopeNode = m_scope->GetSprache() == language && m_scope->GetKnoten() == node
        && m_scope->GetKnVer() == version;
    if (m_scopeTree) {
        // Asking for a stored answer first means that OnChapterAsked is raised only for a chapter
        // that still has to be decided.
        if (const std::optional<bool> known = m_scopeTree->KnownChapter(language, node, version))
            return !*known;
        if (OnChapterAsked)
            OnChapterAsked(language, node, version);
        const bool inside = isScopeNode || m_scopeTree->IsChapterUnder(language, node, version);
        m_scopeTree->KeepChapter(language, node, version, inside);
        return !inside;
    }
    // The same scheme without the tree: white holds chapters inside the scope, black those
    // outside, and a new answer is added below so that the next row with this chapter needs no
    // walk.
    if (m_chapterCache.IsBlack(language, node, version))
        return true;
    if (m_chapterCache.IsWhite(language, node, version))
        return false;
    if (OnChapterAsked)
        OnChapterAsked(language, node, version);
    // the scope's own node counts as inside; else the walk up decides
    const bool inside = isScopeNode
        || IsChapterUnderPosition(
            *Catalogue(), language, node, version, m_chapterCache, *m_scope, true);
    if (inside)
        m_chapterCache.AddWhite(language, node, version);
    else
        m_chapterCache.AddBlack(language, node, version);
    return !inside;
}

// --- the database part -------------------------------------------------------------------

void TZubDocuSearch::FieldSearch(const QString &word, const QString &context, bool resetPerRow,
    const QStringList *documentKey, const QStringList &words)
{
    TZubRecords rows;
    QueryDocuments(rows, word, words, documentKey);
    for (int i = 0; i < rows.Count() && !Cancelled; ++i) {
        const TZubRecord &row = *rows.GetRecord(i);
        if (resetPerRow)
            ResetWorkingValues();
        if (FieldConditionsMatch(row, word)) {
            // Counts rows that meet the field conditions, including those the chapter tests below
            // then drop, so it can exceed the number of hits.
            ++m_rowCount;
            TDocuHit hit;
            hit.DSprach = row.ValueOrEmpty(u"D_SPRACH"_s);
            hit.DNr = row.ValueOrEmpty(u"D_NR"_s);
            hit.DVer = row.ValueOrEmpty(u"D_VER"_s);
            hit.Context = context;
            hit.Word = word;
            // The key columns of KAPITEL are selected only when a search or result field needs
            // that table. Without them K_SPRACH reads empty here and the row is treated as a plain
            // document.
            const bool hasChapter = !row.ValueOrEmpty(u"K_SPRACH"_s).isEmpty();
            if (hasChapter) {
                hit.KSprach = row.ValueOrEmpty(u"K_SPRACH"_s);
                hit.KKnoten = row.ValueOrEmpty(u"K_KNOTEN"_s);
                hit.KKnVer = row.ValueOrEmpty(u"K_KNVER"_s);
                hit.KLfdNr = row.ValueOrEmpty(u"K_LFDNR"_s);
            }
            if (!hasChapter || !IsChapterOutOfScope(hit.KSprach, hit.KKnoten, hit.KKnVer)) {
                const bool canShow = !hasChapter
                    || !IsRegistered(ChapterEntryCheck(), lcSearch,
                        "the documentation search's chapter check")
                    || ChapterEntryCheck()(hit.KSprach, hit.KKnoten, hit.KKnVer, hit.KLfdNr);
                if (canShow)
                    ReportHit(i, hit);
            }
        }
        // Also reached for rows that were dropped, so a long run without hits can still be
        // cancelled; the loop tests Cancelled before the next row.
        LetWindowWork();
    }
}

void TZubDocuSearch::QueryDocuments(TZubRecords &rows, const QString &word,
    const QStringList &words, const QStringList *documentKey)
{
    TZubDbs &database = *Catalogue();
    const bool withKapitel
        = m_searchFields.ContainsTable(kKapitel) || m_resultFields.ContainsTable(kKapitel);

    TSqlDbsSelect select;
    select.JoinKapitelToDoku();
    // the key fields select each row's document and chapter; in field mode
    // every search field with its value is a condition
    QStringList keyValues = documentKey ? *documentKey : QStringList { {}, {}, {} };
    for (int i = 0; i < kDokuKeyNames.size(); ++i) {
        select.Fields.AddField(kDoku, kDokuKeyNames.at(i));
        // With a document key all three parts are compared, even an empty version, so that exactly
        // this document is selected. Without one the three values are empty and no key condition
        // is added.
        if (!keyValues.at(i).isEmpty() || documentKey)
            select.Where.AddValueComparison(
                select.Where.Count() > 0 ? u"and"_s : QString(), kDoku, kDokuKeyNames.at(i), u"="_s,
                keyValues.at(i));
    }
    if (withKapitel) {
        for (const QString &name : kKapitelKeyNames)
            select.Fields.AddField(kKapitel, name);
    }

    if (!m_wordsMode) {
        for (int i = 0; i < m_searchFields.Count(); ++i) {
            const TStuecklistenFeld &field = *m_searchFields.GetFeld(i);
            const QString table = field.GetTableName();
            // Fields of other tables are passed over here and in ReadFieldText alike. The index
            // still advances, so the remaining fields keep their own values.
            if (table != kDoku && table != kKapitel)
                continue;
            auto copy = field.Clone();
            copy->Language = m_language;
            const QString value = i < words.size() ? words.at(i) : QString();
            QString alias;
            QString name;
            select.AddField(database, table, *copy, value, alias, name);
        }
    } else {
        // the word list's values without those the word itself matches; the
        // conditions apply the wildcard settings to the rest
        QStringList remaining;
        // For the found word "Motoren" the values { "Motor", "Welle" } leave only "Welle" to look
        // for in the fields. In the pure database part the word is empty, and each value that is
        // not empty stays.
        for (const QString &value : words) {
            if (!value.isEmpty() && (word.isEmpty() || !WordMatchesValue(word, value)))
                remaining.append(value);
        }
        TSearchStuecklistenFelder fields;
        fields.CopyFrom(m_searchFields);
        // Works on a copy, so m_searchFields keeps its entries, and runs from the end because
        // deleting an entry shifts the ones after it.
        for (int i = fields.Count() - 1; i >= 0; --i) {
            const QString table = fields.GetFeld(i)->GetTableName();
            if (table != kDoku && table != kKapitel)
                fields.Delete(i);
        }
        if (!remaining.isEmpty() && fields.Count() > 0)
            AddAnyFieldConditions(select, database, VisObject(), fields, remaining, m_language);
    }
    if (OnSelect)
        OnSelect(select);

    const TZubQueryHandle query = database.CreateAbfrageSql(select);
    const TZubQueryCloser closer(database, query);
    // The rows are gathered completely before FieldSearch looks at the first one, so record reads
    // and hit handlers do not run in the middle of this loop. Deleted records are left out, but
    // the step to the next one is taken for them too.
    while (!database.AbfrageEof(query)) {
        TZubRecord row;
        database.AbfrageGetRecord(query, row);
        if (!row.IsDeleted())
            rows.Add(row);
        database.AbfrageNext(query);
    }
}

// --- matching a row against the search fields ----------------------------------------------

void TZubDocuSearch::ResetWorkingValues()
{
    m_workingValues = m_values;
    m_dokuRead = false;
    m_kapitelRead = false;
    m_dokuRecord.Clear();
    m_kapitelRecord.Clear();
}

// Returns false when the field cannot be judged from this row: another table, no chapter in the
// row, or no such record or field. The text is then left as it was.
bool TZubDocuSearch::ReadFieldText(
    const TZubRecord &row, const TStuecklistenFeld &field, QString &text)
{
    TZubDbs *database = Catalogue();
    const QString table = field.GetTableName();
    const QString name = field.GetFieldName();
    TZubRecord *record = nullptr;
    if (table == kDoku) {
        if (!m_dokuRead) {
            // Set before the read, so a record that is not found is not asked for again for the
            // next field; its empty field list then makes the result false.
            m_dokuRead = true;
            database->ReadDokuRecord(m_dokuRecord, row.ValueOrEmpty(u"D_SPRACH"_s),
                row.ValueOrEmpty(u"D_NR"_s), row.ValueOrEmpty(u"D_VER"_s));
        }
        record = &m_dokuRecord;
    } else if (table == kKapitel) {
        // The row FullTextHit builds carries only the document key, so chapter fields stay
        // undecided there and are judged on the rows FieldSearch reads afterwards.
        if (row.ValueOrEmpty(u"K_KNOTEN"_s).isEmpty())
            return false;
        if (!m_kapitelRead) {
            m_kapitelRead = true;
            database->ReadKapitelRecord(m_kapitelRecord, row.ValueOrEmpty(u"K_SPRACH"_s),
                row.ValueOrEmpty(u"K_KNOTEN"_s), row.ValueOrEmpty(u"K_KNVER"_s),
                row.ValueOrEmpty(u"K_LFDNR"_s));
        }
        record = &m_kapitelRecord;
    } else {
        return false;
    }
    if (record->FieldCount() == 0 || !record->HasField(name))
        return false;
    text = record->ValueOrEmpty(name);
    if (field.MultiLanguage) {
        // A multilingual field stores the number of its text. The number is copied first because
        // the same variable is handed over for the text in the search language.
        const QString number = text;
        database->GetText(u"S_BENENN"_s, m_language, text, true, number);
    }
    return true;
}

bool TZubDocuSearch::FieldConditionsMatch(const TZubRecord &row, const QString &word)
{
    if (!m_wordsMode) {
        for (int i = 0; i < m_searchFields.Count(); ++i) {
            const TStuecklistenFeld &field = *m_searchFields.GetFeld(i);
            QString text;
            // A field that could not be read does not refuse the row; each field that could be
            // read has to match.
            if (!ReadFieldText(row, field, text))
                continue;
            if (!FieldMatches(field, text.trimmed(), i, &m_values, &m_searchFields))
                return false;
        }
        return true;
    }
    // Starts from the full list for each row and drops the values the found word already covers,
    // as in QueryDocuments.
    m_workingValues.clear();
    for (const QString &value : m_values) {
        if (!WordMatchesValue(word, value))
            m_workingValues.append(value);
    }
    int f = 0;
    // Looks for the first open value in field after field. A match removes it and starts again at
    // field 0 for the next value, so one field may satisfy several; the loop ends when no value is
    // left or when one is found in no field. Each turn either shortens the list or moves to the
    // next field.
    while (!m_workingValues.isEmpty() && f < m_searchFields.Count()) {
        QString text;
        if (ReadFieldText(row, *m_searchFields.GetFeld(f), text)
            && MatchesMask(text, ApplyWildcardSettings(m_workingValues.first(), WildcardFlags)
                    + u'*', mcIgnoreCase, true)) {
            m_workingValues.removeFirst();
            f = 0;
            continue;
        }
        ++f;
    }
    if (!m_dokuRead)
        return true;
    if (m_kapitelRead)
        return m_workingValues.isEmpty();
    return true;
}

// --- hits ----------------------------------------------------------------------------

void TZubDocuSearch::ReportHit(int index, const TDocuHit &found)
{
    // The database part has not tested the document before this point; for a full-text hit the
    // answer is usually stored already.
    if (IsDocumentInScope(found.DSprach, found.DNr, found.DVer)) {
        ++m_hitCount;
        if (OnDocuHit) {
            TDocuHit hit = found;
            hit.HitIndex = index;
            // The DOKU record that came with the batch is used when there is one; documents found
            // by the database part alone are read singly.
            const auto known = m_documents.find({ found.DSprach, found.DNr, found.DVer });
            if (known != m_documents.end())
                hit.Doku = known->second.Doku;
            else
                Catalogue()->ReadDokuRecord(hit.Doku, found.DSprach, found.DNr, found.DVer);
            hit.Title = hit.Doku.ValueOrEmpty(u"D_TITEL"_s);
            OnDocuHit(*this, m_rowCount, hit);
        }
    }
    // Raised for a refused hit as well, with the count unchanged, so the display keeps moving. The
    // text uses the singular for exactly one hit and the plural otherwise, including zero.
    if (OnProgress)
        DoProgress(QString::number(m_hitCount) + u' '
                + TranslateW(
                    m_hitCount == 1 ? u"!!Textstelle gefunden"_s : u"!!Textstellen gefunden"_s),
            index, m_rowCount);
}
