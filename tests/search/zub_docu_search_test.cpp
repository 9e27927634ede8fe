// The documentation search on the demo catalogue in a real H2 database with a
// real Lucene index of its documents: full-text hits per word inside the
// scope, the database search alone, the pseudo field kept out of the select,
// chapters outside the scope asked once.

#include "search/zub_docu_search.h"

#include "search/zub_lucene.h"

#include "catalogue/zub_dbs_exe.h"
#include "model/zub_record.h"
#include "catalogue/zub_sql_model.h"
#include "catalogue/zub_sql_trace.h"
#include "config/zub_config.h"
#include "documents/zub_doku_position.h"
#include "documents/zub_doku_queries.h"

#include "java_test_util.h"
#include "support/zub_test_files.h"
#include "zub_demo_h2.h"
#include "zub_fulltext_test_util.h"

#include <QDateTime>
#include <QDir>

#include <gtest/gtest.h>

#include <map>

using namespace Qt::StringLiterals;

namespace
{

struct TDoc {
    QString Language;
    QString Number;
    QString Title;
};

class DocuSearchTest : public zubtest::TDemoH2Test
{
protected:
    static void SetUpTestSuite()
    {
        fulltexttest::UseBuiltJar();
        // The jar is registered before the Java VM is asked for, because a VM takes its class path
        // when it is created.
        RegisterJavaJar(fulltexttest::BuiltJar());
        javatest::EnsureTestJavaVM();
    }

    void SetUp() override
    {
        fulltexttest::UseBuiltJar();
        ASSERT_NO_FATAL_FAILURE(TDemoH2Test::SetUp());

        TZubRecords rows;
        dbs.ReadRecords(rows, u"DOKU"_s, {}, {});
        for (int i = 0; i < rows.Count(); ++i) {
            const TZubRecord &row = *rows.GetRecord(i);
            docs.append({ row.ValueOrEmpty(u"D_SPRACH"_s), row.ValueOrEmpty(u"D_NR"_s),
                row.ValueOrEmpty(u"D_TITEL"_s) });
        }
        // The tests address the documents by fixed positions up to docs[2] and need scopes that
        // hold fewer documents than the whole catalogue.
        ASSERT_GE(docs.size(), 4);
        engine.SetDatabase(&dbs);
        // Hits are added to the list and not replaced, so a test that searches more than once has
        // to clear it in between.
        engine.OnDocuHit = [this](TZubDocuSearch &, int, const TDocuHit &hit) {
            hits.append(hit);
        };
    }

    // The key of a document in the index is language, number and version, separated by tabs. The
    // version is fixed at "1", the same one the tests use when they ask for a document's chapter
    // rows.
    static QString Key(const TDoc &doc) { return doc.Language + u'\t' + doc.Number + u"\t1"_s; }

    // Every document gets a text; the words "Ventil" and "Dichtung" only in
    // the German documents, each twice in the first one.
    void WriteIndex()
    {
        index = folder + u"/Lucene"_s;
        QDir().mkpath(index);
        TQKLucene writer;
        writer.SetIndexPath(index);
        // The true starts the index afresh: texts from an earlier write to the same folder are
        // gone afterwards. OpenForWrite and CloseWrite report success with 0.
        ASSERT_EQ(writer.OpenForWrite(true), 0);
        for (int i = 0; i < docs.size(); ++i) {
            // "Betrieb" stands in the text of every document in every language, so a search for it
            // is narrowed by nothing but the language and the scope.
            QString text = u"Betrieb "_s + docs[i].Title;
            if (docs[i].Language == u"DE"_s)
                text += u" Ventil und Dichtung pruefen"_s;
            ASSERT_TRUE(writer.AddText(Key(docs[i]), text, QDateTime::currentDateTime()));
        }
        // a key the catalogue does not know
        ASSERT_TRUE(writer.AddText(u"DE\tGIBTESNICHT\t1"_s, u"Ventil"_s, QDateTime::currentDateTime()));
        ASSERT_EQ(writer.CloseWrite(), 0);
        // The engine finds the index through this setting. It is written after CloseWrite, when
        // the index is complete.
        config.WriteString(u"DATABASE\\Doku\\Volltext\\IndexPath"_s, index);
    }

    static std::unique_ptr<TStuecklistenFeld> Field(const QString &name)
    {
        auto field = std::make_unique<TStuecklistenFeld>();
        field->SetName(name);
        return field;
    }

    int GermanDocs() const
    {
        return int(std::count_if(
            docs.begin(), docs.end(), [](const TDoc &d) { return d.Language == u"DE"_s; }));
    }

    QString index;
    // Holds a pointer to the database of the base class. As a member of the derived class it is
    // destroyed before that database.
    TZubDocuSearch engine;
    QList<TDoc> docs;
    QList<TDocuHit> hits;
};

TEST_F(DocuSearchTest, QueryAloneReportsEachFoundWordOfEachDocumentInTheScope)
{
    WriteIndex();
    TStuecklistenFelder none;
    // No scope position means the whole tree of the given language. With empty field lists below,
    // the full-text query is the sole source of hits.
    engine.SetScope(nullptr, u"DE"_s);
    engine.SearchDocumentation(u"ventil OR dichtung"_s, none, {}, none);

    // two words in every German document; the unknown key is not reported
    std::map<QString, QStringList> wordsPerDoc;
    for (const TDocuHit &hit : hits) {
        EXPECT_EQ(hit.DSprach, u"DE"_s);
        // The chapter parts stay empty because no KAPITEL field was asked for among the results.
        EXPECT_TRUE(hit.KSprach.isEmpty() && hit.KKnoten.isEmpty() && hit.KLfdNr.isEmpty());
        EXPECT_FALSE(hit.Title.isEmpty());
        EXPECT_FALSE(hit.Context.isEmpty());
        wordsPerDoc[hit.DNr].append(hit.Word.toLower());
    }
    EXPECT_EQ(int(wordsPerDoc.size()), GermanDocs());
    EXPECT_EQ(wordsPerDoc.count(u"GIBTESNICHT"_s), 0u);
    for (auto &[number, words] : wordsPerDoc) {
        words.sort();
        // The word list is compared as a whole, so a document must bring each of the two words
        // exactly once. They are put into lower case first because the text holds them with a
        // capital.
        EXPECT_EQ(words, (QStringList { u"dichtung"_s, u"ventil"_s })) << number.toStdString();
    }
    EXPECT_EQ(engine.HitCount(), hits.size());

    // without contexts: the same hits, none with a context
    const QList<TDocuHit> withContexts = hits;
    hits.clear();
    engine.WithContexts = false;
    engine.SearchDocumentation(u"ventil OR dichtung"_s, none, {}, none);
    // Has to hold before the loop, which reads both lists at the same index. Comparing by position
    // also checks that leaving out the contexts does not change the order.
    ASSERT_EQ(hits.size(), withContexts.size());
    for (qsizetype i = 0; i < hits.size(); ++i) {
        EXPECT_EQ(hits[i].DNr, withContexts[i].DNr);
        EXPECT_EQ(hits[i].Word, withContexts[i].Word);
        EXPECT_EQ(hits[i].Title, withContexts[i].Title);
        EXPECT_TRUE(hits[i].Context.isEmpty());
    }
}

TEST_F(DocuSearchTest, ScopeOfOneChapterKeepsOnlyItsDocuments)
{
    WriteIndex();
    // the chapter node of the first document's machine
    TZubRecords entries;
    dbs.ReadKapitelDocRows(entries, docs[0].Language, docs[0].Number, u"1"_s);
    ASSERT_GT(entries.Count(), 0);
    const TZubRecord &entry = *entries.GetRecord(0);
    TDokuKapitelPosition scope;
    // SetNode takes in everything below the chapter node. A single entry of it would need K_LFDNR
    // as well, through SetEntry.
    scope.SetNode(entry.ValueOrEmpty(u"K_SPRACH"_s), entry.ValueOrEmpty(u"K_KNOTEN"_s),
        entry.ValueOrEmpty(u"K_KNVER"_s));

    TStuecklistenFelder none;
    engine.SetScope(nullptr, u"DE"_s);
    engine.SearchDocumentation(u"betrieb"_s, none, {}, none);
    // The count over the whole language is taken first as the measure. The scoped search must find
    // something, but less than this, or the scope would have had no effect.
    const int inRoot = int(hits.size());
    hits.clear();
    engine.SetScope(&scope, u"DE"_s);
    engine.SearchDocumentation(u"betrieb"_s, none, {}, none);
    ASSERT_GT(hits.size(), 0);
    EXPECT_LT(int(hits.size()), inRoot);
    for (const TDocuHit &hit : hits) {
        EXPECT_EQ(hit.DNr, docs[0].Number);
        EXPECT_EQ(hit.DSprach, docs[0].Language);
    }
}

TEST_F(DocuSearchTest, HitsOfAScopeAreTheSameInBatchesOfAnySize)
{
    WriteIndex();
    // the node above the first document's node holds some documents, not all
    TZubRecords entries;
    dbs.ReadKapitelDocRows(entries, docs[0].Language, docs[0].Number, u"1"_s);
    ASSERT_GT(entries.Count(), 0);
    const TZubRecord &entry = *entries.GetRecord(0);
    TZubRecords above;
    // Despite the name of the call, the rows used here are the entries that lead to the given
    // node: their K_KNOTEN is the chapter above it. This is the step upwards that gives a larger
    // scope.
    dbs.ReadKapitelChildren(above, entry.ValueOrEmpty(u"K_SPRACH"_s),
        entry.ValueOrEmpty(u"K_KNOTEN"_s), entry.ValueOrEmpty(u"K_KNVER"_s));
    ASSERT_GT(above.Count(), 0);
    const TZubRecord &parent = *above.GetRecord(0);
    TDokuKapitelPosition scope;
    scope.SetNode(parent.ValueOrEmpty(u"K_SPRACH"_s), parent.ValueOrEmpty(u"K_KNOTEN"_s),
        parent.ValueOrEmpty(u"K_KNVER"_s));
    // what the scope holds, asked document by document
    QStringList expected;
    // The expectation comes from asking for each document on its own, a way that knows no batches,
    // so it does not depend on the sizes tried below.
    for (const TDoc &doc : std::as_const(docs)) {
        if (doc.Language == u"DE"_s
            && IsDokuUnderPosition(dbs, doc.Language, doc.Number, u"1"_s, nullptr, scope, true))
            expected << doc.Number + u'|' + doc.Title;
    }
    expected.sort();
    // The scope must hold more than one document and fewer than all German ones. Otherwise wrongly
    // cut batches or an ignored scope could pass unnoticed.
    ASSERT_GT(expected.size(), 1);
    ASSERT_LT(expected.size(), GermanDocs());

    TStuecklistenFelder none;
    // batches of one size, and batches that grow from the first size up to
    // the largest
    for (const auto &[batchSize, batchMax] :
        { std::pair { 1, 1 }, { 2, 2 }, { 3, 3 }, { 500, 500 }, { 1, 1600 }, { 3, 7 } }) {
        hits.clear();
        // The first number of a pair is the starting size, the second the limit for growth. { 1, 1
        // } handles each hit alone, { 500, 500 } begins with a large batch, and { 3, 7 } has a
        // limit that is not a multiple of its start.
        engine.FullTextBatchSize = batchSize;
        engine.FullTextBatchMax = batchMax;
        engine.SetScope(&scope, u"DE"_s);
        engine.SearchDocumentation(u"ventil"_s, none, {}, none);
        QStringList found;
        for (const TDocuHit &hit : std::as_const(hits)) {
            found << hit.DNr + u'|' + hit.Title;
            // the hit carries the document's own row
            EXPECT_EQ(hit.Doku.ValueOrEmpty(u"D_NR"_s), hit.DNr);
            EXPECT_EQ(hit.Doku.ValueOrEmpty(u"D_TITEL"_s), hit.Title);
        }
        // Sorted like the expected list, so this test compares which documents are found and not
        // their order.
        found.sort();
        found.removeDuplicates(); // a title may bring the word a second time
        EXPECT_EQ(found, expected) << "batches of " << batchSize << " up to " << batchMax;
    }
}

TEST_F(DocuSearchTest, ANextSearchSeesTheChapterTreeAsItIsThen)
{
    WriteIndex();
    // the scope is the chapter above the first document's own chapter node
    TZubRecords entries;
    dbs.ReadKapitelDocRows(entries, docs[0].Language, docs[0].Number, u"1"_s);
    ASSERT_GT(entries.Count(), 0);
    const TZubRecord &entry = *entries.GetRecord(0);
    TZubRecords above;
    dbs.ReadKapitelChildren(above, entry.ValueOrEmpty(u"K_SPRACH"_s),
        entry.ValueOrEmpty(u"K_KNOTEN"_s), entry.ValueOrEmpty(u"K_KNVER"_s));
    // Exactly one entry may lead to the chapter. With a second one the document would still be
    // under the scope after the deletion below.
    ASSERT_EQ(above.Count(), 1);
    const TZubRecord parent = *above.GetRecord(0);
    TDokuKapitelPosition scope;
    scope.SetNode(parent.ValueOrEmpty(u"K_SPRACH"_s), parent.ValueOrEmpty(u"K_KNOTEN"_s),
        parent.ValueOrEmpty(u"K_KNVER"_s));
    // Uses the same engine each time and sets nothing but the scope, so whatever the engine might
    // keep from the first search would show in the second.
    const auto found = [&] {
        hits.clear();
        engine.SetScope(&scope, u"DE"_s);
        TStuecklistenFelder none;
        engine.SearchDocumentation(u"betrieb"_s, none, {}, none);
        return std::any_of(hits.begin(), hits.end(),
            [&](const TDocuHit &hit) { return hit.DNr == docs[0].Number; });
    };
    ASSERT_TRUE(found());

    // the entry that holds the document's chapter goes
    const QStringList keyNames { u"K_SPRACH"_s, u"K_KNOTEN"_s, u"K_KNVER"_s, u"K_LFDNR"_s };
    QStringList key;
    parent.GetValuesOrEmpty(keyNames, key, true);
    // The four key columns pick out one entry. The document's own row stays as it is; just the
    // link from the scope down to its chapter is cut.
    InOneTransaction([&] { dbs.DeleteWhereByLists(u"KAPITEL"_s, keyNames, key); });
    EXPECT_FALSE(found());
}

// With many hits the scope is answered from the chapter tree read whole:
// the same hits, titles, words and DOKU rows in the same order as from the
// reads of each batch, for a node scope, an entry scope and the root; and a
// tree changed between two searches is read as it is then.
TEST_F(DocuSearchTest, ScopeFromTheWholeChapterTreeGivesTheSameHits)
{
    WriteIndex();
    TZubRecords entries;
    dbs.ReadKapitelDocRows(entries, docs[0].Language, docs[0].Number, u"1"_s);
    ASSERT_GT(entries.Count(), 0);
    const TZubRecord &entry = *entries.GetRecord(0);
    TZubRecords above;
    dbs.ReadKapitelChildren(above, entry.ValueOrEmpty(u"K_SPRACH"_s),
        entry.ValueOrEmpty(u"K_KNOTEN"_s), entry.ValueOrEmpty(u"K_KNVER"_s));
    ASSERT_EQ(above.Count(), 1);
    const TZubRecord parent = *above.GetRecord(0);
    TDokuKapitelPosition node;
    node.SetNode(parent.ValueOrEmpty(u"K_SPRACH"_s), parent.ValueOrEmpty(u"K_KNOTEN"_s),
        parent.ValueOrEmpty(u"K_KNVER"_s));
    TDokuKapitelPosition entryScope;
    entryScope.SetEntry(parent.ValueOrEmpty(u"K_SPRACH"_s), parent.ValueOrEmpty(u"K_KNOTEN"_s),
        parent.ValueOrEmpty(u"K_KNVER"_s), parent.ValueOrEmpty(u"K_LFDNR"_s));
    TDokuKapitelPosition root;
    root.SetRoot(u"DE"_s);

    TStuecklistenFelder none;
    // with a chapter field among the results each hit's chapter entries are
    // asked of the scope as well
    TStuecklistenFelder chapterResult;
    chapterResult.Add(Field(u"KAPITEL.K_TEXT"_s));
    // The lambda reads the result fields through this pointer, so the loops below can switch
    // between the two lists without a second lambda.
    const TStuecklistenFelder *result = &none;
    const auto run = [&](const TDokuKapitelPosition &scope, bool wholeTree) {
        hits.clear();
        // Steers which way the engine takes: 0 makes it read for each batch, and the very large
        // number makes it read the whole chapter tree even for the few hits of the demo data.
        engine.ChapterTreeRowsPerHit = wholeTree ? 1000000 : 0;
        // Small batches, so that even the demo catalogue needs more than one of them and their
        // joins are part of the comparison.
        engine.FullTextBatchSize = 2;
        engine.FullTextBatchMax = 4;
        engine.SetScope(&scope, u"DE"_s);
        engine.SearchDocumentation(u"ventil OR betrieb"_s, *result, {}, none);
        // Makes sure the intended way was really taken. Without it both runs could use the same
        // one, and the comparison would prove nothing.
        EXPECT_EQ(engine.UsedChapterTree(), wholeTree);
        QStringList found;
        for (const TDocuHit &hit : std::as_const(hits)) {
            QStringList doku;
            for (int i = 0; i < hit.Doku.FieldCount(); ++i)
                doku << hit.Doku.GetField(i)->Name() + u'=' + hit.Doku.GetField(i)->Value();
            // Puts everything a hit carries into one line, so that a single differing part fails
            // the comparison. The number is the second part, and holdsFirst below relies on that
            // place.
            found << QStringList { hit.DSprach, hit.DNr, hit.DVer, hit.Word, hit.Title,
                         hit.Context, doku.join(u','), hit.KSprach, hit.KKnoten, hit.KKnVer,
                         hit.KLfdNr }
                         .join(u'|');
        }
        return found;
    };
    for (const TStuecklistenFelder *fields : { &none, &chapterResult }) {
        result = fields;
        for (const TDokuKapitelPosition &scope : { node, entryScope, root }) {
            const QStringList byBatch = run(scope, false);
            const QStringList byTree = run(scope, true);
            // Compared without sorting, for two field lists and three scopes: the hits must also
            // come in the same order.
            EXPECT_EQ(byTree, byBatch) << scope.GetKnoten().toStdString();
            EXPECT_FALSE(byTree.isEmpty()) << scope.GetKnoten().toStdString();
        }
    }
    result = &none;
    const auto holdsFirst = [&](const QStringList &found) {
        return std::any_of(found.begin(), found.end(), [&](const QString &hit) {
            // Section 1 is the part after the first bar: "DE|4711|1|..." gives "4711".
            return hit.section(u'|', 1, 1) == docs[0].Number;
        });
    };
    // the tree read once serves the next searches while its table stays
    const auto readsTree = [&](const TDokuKapitelPosition &scope) {
        // The trace is cleared first, so that just the statements of the following search are
        // looked at. ZUB_ROW in a statement is the sign by which this test knows the read of the
        // whole tree.
        ClearSqlTrace();
        run(scope, true);
        const QList<TSqlTraceRow> trace = GetSqlTrace();
        return std::any_of(trace.begin(), trace.end(), [](const TSqlTraceRow &row) {
            return row.Statement.contains(u"ZUB_ROW"_s, Qt::CaseInsensitive);
        });
    };
    ASSERT_TRUE(holdsFirst(run(node, true)));
    // The tree kept by the engine does not belong to one scope: after a search in the node, the
    // root is answered from it too without another read.
    EXPECT_FALSE(readsTree(root));
    EXPECT_FALSE(readsTree(node));

    // the entry that holds the document's chapter goes
    const QStringList keyNames { u"K_SPRACH"_s, u"K_KNOTEN"_s, u"K_KNVER"_s, u"K_LFDNR"_s };
    QStringList key;
    parent.GetValuesOrEmpty(keyNames, key, true);
    InOneTransaction([&] { dbs.DeleteWhereByLists(u"KAPITEL"_s, keyNames, key); });
    // Deleting from KAPITEL makes the kept tree out of date, so this search must read it again.
    // The check itself runs that search, and the following ones then work on the new tree.
    EXPECT_TRUE(readsTree(node));
    EXPECT_FALSE(holdsFirst(run(node, true)));
    // After the change both ways must still agree, not merely both lose the first document.
    EXPECT_EQ(run(node, true), run(node, false));
}

// A hit's document in a second chapter below the scope: the walk up from
// the document stops at its first chapter, and the second chapter's own
// question answers from the whole tree as from the reads of each batch.
TEST_F(DocuSearchTest, AHitsSecondChapterBelowTheScopeCountsAsInsideFromTheWholeTree)
{
    WriteIndex();
    TZubRecords entries;
    dbs.ReadKapitelDocRows(entries, docs[0].Language, docs[0].Number, u"1"_s);
    ASSERT_GT(entries.Count(), 0);
    const TZubRecord entry = *entries.GetRecord(0);
    TZubRecords above;
    dbs.ReadKapitelChildren(above, entry.ValueOrEmpty(u"K_SPRACH"_s),
        entry.ValueOrEmpty(u"K_KNOTEN"_s), entry.ValueOrEmpty(u"K_KNVER"_s));
    ASSERT_EQ(above.Count(), 1);
    const TZubRecord parent = *above.GetRecord(0);
    // a second chapter in the scope's node, holding the same document
    TZubRecord toSecond = parent;
    // The copy stays in the scope's node and needs its own running number there, as K_LFDNR is
    // part of the key that tells the entries of a node apart.
    toSecond.SetValue(u"K_LFDNR"_s, u"9999"_s);
    toSecond.SetValue(u"K_VKNOTEN"_s, u"ZWEITES"_s);
    // Without the document columns the entry does nothing but lead to the new chapter. The
    // document itself hangs one level deeper, in the second record.
    for (const QString &name : { u"K_DSPRACH"_s, u"K_NR"_s, u"K_NRVER"_s })
        toSecond.SetValue(name, QString());
    TZubRecord inSecond = entry;
    inSecond.SetValue(u"K_KNOTEN"_s, u"ZWEITES"_s);
    // The version must equal the K_VKNVER that the new upper entry took over from the parent. With
    // another version the entry would point to a node that does not exist, and the second chapter
    // would not be under the scope.
    inSecond.SetValue(u"K_KNVER"_s, parent.ValueOrEmpty(u"K_VKNVER"_s));
    InOneTransaction([&] {
        dbs.InsertRecord(u"KAPITEL"_s, toSecond);
        dbs.InsertRecord(u"KAPITEL"_s, inSecond);
    });
    TDokuKapitelPosition scope;
    scope.SetNode(parent.ValueOrEmpty(u"K_SPRACH"_s), parent.ValueOrEmpty(u"K_KNOTEN"_s),
        parent.ValueOrEmpty(u"K_KNVER"_s));
    TStuecklistenFelder none;
    TStuecklistenFelder chapterResult;
    // The chapter field makes the search report the chapters of a hit. Without it KKnoten would be
    // empty and there would be nothing to compare.
    chapterResult.Add(Field(u"KAPITEL.K_TEXT"_s));
    const auto chapters = [&](bool wholeTree) {
        hits.clear();
        engine.ChapterTreeRowsPerHit = wholeTree ? 1000000 : 0;
        engine.SetScope(&scope, u"DE"_s);
        engine.SearchDocumentation(u"ventil"_s, chapterResult, {}, none);
        EXPECT_EQ(engine.UsedChapterTree(), wholeTree);
        QStringList found;
        for (const TDocuHit &hit : std::as_const(hits)) {
            // Other documents in the scope are left out, because just the first one was given a
            // second chapter.
            if (hit.DNr == docs[0].Number)
                found << hit.KKnoten;
        }
        found.sort();
        return found;
    };
    const QStringList byTree = chapters(true);
    EXPECT_TRUE(byTree.contains(u"ZWEITES"_s)) << byTree.join(u',').toStdString();
    // Being found by the tree is not enough: the reads by batch must give the same chapters,
    // including how often each one appears.
    EXPECT_EQ(byTree, chapters(false));
}

TEST_F(DocuSearchTest, ANextSearchSeesTheIndexAsItIsThen)
{
    WriteIndex();
    TStuecklistenFelder none;
    const auto numbers = [&](const QString &query) {
        hits.clear();
        engine.SetScope(nullptr, u"DE"_s);
        engine.SearchDocumentation(query, none, {}, none);
        QStringList found;
        for (const TDocuHit &hit : std::as_const(hits))
            found << hit.DNr;
        // A document may bring several hits, so the numbers are made unique before they are
        // compared with document counts.
        found.removeDuplicates();
        found.sort();
        return found;
    };
    ASSERT_EQ(numbers(u"ventil"_s).size(), GermanDocs());
    // Shows that the word is unknown before the index is written again, so that the later hit can
    // come from the new index alone.
    EXPECT_TRUE(numbers(u"schieber"_s).isEmpty());

    // the index written again: one document holds another word
    TQKLucene writer;
    writer.SetIndexPath(index);
    ASSERT_EQ(writer.OpenForWrite(true), 0);
    ASSERT_TRUE(writer.AddText(Key(docs[1]), u"Schieber"_s, QDateTime::currentDateTime()));
    ASSERT_EQ(writer.CloseWrite(), 0);
    EXPECT_EQ(numbers(u"schieber"_s), QStringList { docs[1].Number });
    // The new index holds one text, and the old ones went when it was opened for writing. A hit
    // here would mean that the engine still searched the index as it was.
    EXPECT_TRUE(numbers(u"ventil"_s).isEmpty());

    // another index folder
    const QString other = folder + u"/Lucene2"_s;
    QDir().mkpath(other);
    TQKLucene second;
    second.SetIndexPath(other);
    ASSERT_EQ(second.OpenForWrite(true), 0);
    ASSERT_TRUE(second.AddText(Key(docs[2]), u"Ventil"_s, QDateTime::currentDateTime()));
    ASSERT_EQ(second.CloseWrite(), 0);
    // The setting is all that changes; the engine is not told. It must therefore look up the path
    // again for the next search and leave the first index.
    config.WriteString(u"DATABASE\\Doku\\Volltext\\IndexPath"_s, other);
    EXPECT_EQ(numbers(u"ventil"_s), QStringList { docs[2].Number });
    EXPECT_TRUE(numbers(u"schieber"_s).isEmpty());
}

TEST_F(DocuSearchTest, EmptyQueryRunsOnlyTheDatabaseSearchWithoutThePseudoField)
{
    // no index at all: the database search alone must still find the titles
    config.WriteString(u"DATABASE\\Doku\\Volltext\\IndexPath"_s, folder + u"/nothing"_s);
    TStuecklistenFelder search;
    // The pseudo field stands first and has the value "ignored" at the same position. If it were
    // dropped without its value, "ignored" would slide to D_TITEL and the titles would not be
    // found.
    search.Add(Field(u"DOKU."_s + FulltextFieldName.toString()));
    search.Add(Field(u"DOKU.D_TITEL"_s));
    TStuecklistenFelder result;
    result.Add(Field(u"KAPITEL.K_TEXT"_s));
    QStringList selects;
    // Collects the names of the value fields as well as those of the selected fields, so the
    // pseudo field would be noticed in either place.
    engine.OnSelect = [&selects](const TSqlSelect &select) {
        QStringList names;
        select.GetValueFields(names);
        for (int i = 0; i < select.Fields.Count(); ++i)
            names.append(select.Fields.GetField(i)->Field);
        selects.append(names.join(u','));
    };
    engine.SetScope(nullptr, u"DE"_s);
    engine.SearchDocumentation(QString(), result, { u"ignored"_s, u"Datenblatt*"_s }, search);

    // An empty query must lead to one select and no more. The word of each hit is empty for the
    // same reason: no full-text search took part.
    ASSERT_EQ(selects.size(), 1);
    EXPECT_FALSE(selects[0].contains(FulltextFieldName)) << selects[0].toStdString();
    EXPECT_TRUE(selects[0].contains(u"D_TITEL"_s));
    ASSERT_GT(hits.size(), 0);
    for (const TDocuHit &hit : hits) {
        EXPECT_TRUE(hit.DNr.startsWith(u"DB-"_s)) << hit.DNr.toStdString();
        EXPECT_TRUE(hit.Word.isEmpty());
        EXPECT_FALSE(hit.KKnoten.isEmpty()); // the KAPITEL result field brings the chapter
    }
}

TEST_F(DocuSearchTest, AChapterOutsideTheScopeIsAskedOncePerSearch)
{
    TZubRecords entries;
    dbs.ReadKapitelDocRows(entries, docs[0].Language, docs[0].Number, u"1"_s);
    ASSERT_GT(entries.Count(), 0);
    const TZubRecord &entry = *entries.GetRecord(0);
    // the scope is the document's own entry: every other chapter is outside
    TDokuKapitelPosition scope;
    // With K_LFDNR the scope is one single entry, not the node with everything in it. That leaves
    // as many chapters as possible outside.
    scope.SetEntry(entry.ValueOrEmpty(u"K_SPRACH"_s), entry.ValueOrEmpty(u"K_KNOTEN"_s),
        entry.ValueOrEmpty(u"K_KNVER"_s), entry.ValueOrEmpty(u"K_LFDNR"_s));
    std::map<QString, int> asked;
    // Counts the questions for each chapter by language, node and version. Several documents can
    // share a chapter, and a count above 1 would mean that its answer was not remembered within
    // the search.
    engine.OnChapterAsked = [&asked](const QString &l, const QString &n, const QString &v) {
        ++asked[l + u'|' + n + u'|' + v];
    };
    TStuecklistenFelder search;
    search.Add(Field(u"DOKU.D_TITEL"_s));
    TStuecklistenFelder result;
    result.Add(Field(u"KAPITEL.K_TEXT"_s));
    // The second run must ask again, as the check for an empty map shows: what was learnt about a
    // chapter holds for one search and is not carried into the next.
    for (int run = 0; run < 2; ++run) {
        asked.clear();
        hits.clear();
        engine.SetScope(&scope, u"DE"_s);
        // The mask "*" fits any title, so the scope alone brings the result down to one hit.
        engine.SearchDocumentation(QString(), result, { u"*"_s }, search);
        ASSERT_FALSE(asked.empty());
        for (const auto &[key, count] : asked)
            EXPECT_EQ(count, 1) << key.toStdString();
        ASSERT_EQ(hits.size(), 1);
        EXPECT_EQ(hits[0].DNr, docs[0].Number);
    }
}

TEST_F(DocuSearchTest, WordsModeNeedsEveryWordInSomeField)
{
    TStuecklistenFelder search;
    search.Add(Field(u"DOKU.D_TITEL"_s));
    search.Add(Field(u"DOKU.D_NR"_s));
    TStuecklistenFelder none;
    engine.SetScope(nullptr, u"DE"_s);
    engine.WildcardFlags = GetWildcardSettings(config);
    // Here the values do not belong to the fields by position. Each word may be found in any of
    // the fields: "Datenblatt*" fits the title and "DB-*" the number of the same document.
    engine.SearchDocumentationWords(QString(), none, { u"Datenblatt*"_s, u"DB-*"_s }, search);
    ASSERT_GT(hits.size(), 0);
    for (const TDocuHit &hit : hits)
        EXPECT_TRUE(hit.DNr.startsWith(u"DB-"_s));
    hits.clear();
    // Each word may well fit some document, but no document has a title for the first and a number
    // for the second. One word without a match is enough to drop the document.
    engine.SearchDocumentationWords(QString(), none, { u"Datenblatt*"_s, u"BA-*"_s }, search);
    EXPECT_EQ(hits.size(), 0);
}

} // namespace
