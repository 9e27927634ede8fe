// The full-text engines on real Lucene indexes: the engine in the process
// (through the VM), the child engine (a real Java child process), encrypted
// indexes.

#include "search/zub_lucene.h"
#include "search/zub_lucene_ext_worker.h"

#include "zub_fulltext_test_util.h"

#include "database/java/zub_java_bridge.h"
#include "database/java/zub_java_runtime.h"
#include "foundation/core/zub_exception.h"

#include "support/zub_test_files.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace fulltexttest;

namespace
{

// Writes small indexes through one engine and reads them back through another, so that only what
// reached the disk counts. Write opens a session, adds the documents and closes it; the tests then
// open a reader, or call SearchIndex, GetContent and GetModified, which open and close a session
// themselves. The Java VM is shared by the whole process, so the jar is registered once before the
// first test. The last tests let a child process do the writing and check its lock file and exit
// code as well.
struct TLuceneDoc {
    QString Key;
    QString Text;
};

// The texts are chosen so that "pump" finds only DOC2, where it stands twice, "pump*" also finds
// "Pumpen" in DOC3, and "valve" finds only DOC1.
const QList<TLuceneDoc> kThreeDocs = {
    { u"DOC1"_s, u"The valve closes the line."_s },
    { u"DOC2"_s, u"Remove the cover, then the pump and its seal. The pump runs dry."_s },
    { u"DOC3"_s, u"Pumpen und Ventile"_s },
};

// A whole second, because stored times keep no milliseconds. Local time, so that its ISO text has
// no zone suffix and equals the text ListKeys delivers.
const QDateTime kModified = QDateTime::fromSecsSinceEpoch(1600000000).toLocalTime();

class FullTextJvm : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        UseBuiltJar();
        // The jar must be on the class path of the VM this process creates.
        RegisterJavaJar(BuiltJar());
    }
    void SetUp() override { UseBuiltJar(); }

    // With create the index is started anew, without it the documents are added to the existing
    // one. The ASSERT macros leave only this method on failure; the calling test goes on.
    static void Write(const QString &folder, const QList<TLuceneDoc> &docs,
        const QString &password = QString(), bool create = true)
    {
        TQKLucene engine;
        engine.SetIndexPath(folder);
        engine.SetPassword(password);
        ASSERT_EQ(engine.OpenForWrite(create), kLuceneOk);
        for (const TLuceneDoc &doc : docs)
            ASSERT_TRUE(engine.AddText(doc.Key, doc.Text, kModified));
        // Closing the last session ends the writing and releases the lock, so readers may open the
        // index as soon as this method has returned.
        ASSERT_EQ(engine.CloseWrite(), kLuceneOk);
    }

    // Has Lucene's own checker examine the folder in a separate Java process, independent of the
    // engine under test. It must run after Write has closed the index. EXPECT is used because
    // ASSERT cannot stand in a function that returns a value.
    static QString CheckIndex(const QString &folder)
    {
        QProcess check;
        check.start(GetJavaExePath(),
            { u"-cp"_s, QString::fromLocal8Bit(ZUB_LUCENE_CORE_JAR),
                u"org.apache.lucene.index.CheckIndex"_s, folder });
        EXPECT_TRUE(check.waitForFinished(120000));
        return QString::fromUtf8(check.readAllStandardOutput());
    }

    // Created anew for each test, as each test gets its own fixture object. It has to stand before
    // m_index, whose path is built from it.
    const QString m_folder = zubtest::NewFolder();
    const QString m_index = m_folder + u"/index"_s;
};

} // namespace

TEST_F(FullTextJvm, ThreeDocumentsMakeASoundIndex)
{
    Write(m_index, kThreeDocs);
    EXPECT_FALSE(QFileInfo::exists(m_index + u"/write.lock"_s));
    const QString report = CheckIndex(m_index);
    EXPECT_TRUE(report.contains(u"No problems were detected"_s)) << report.toStdString();

    TQKLucene reader;
    reader.SetIndexPath(m_index);
    QStringList keys;
    QStringList times;
    ASSERT_EQ(reader.OpenForRead(), kLuceneOk);
    reader.ListKeys(keys, &times);
    EXPECT_EQ(reader.CloseRead(), kLuceneOk);
    // The order of the keys is not part of the promise, so they are sorted. The times need no
    // sorting, since the three are equal.
    keys.sort();
    EXPECT_EQ(keys, (QStringList { u"DOC1"_s, u"DOC2"_s, u"DOC3"_s }));
    EXPECT_EQ(times, QStringList(3, kModified.toString(Qt::ISODate)));
    // The session was closed above, so GetContent opens one for itself. The count of 0 at the end
    // shows that it also closes it.
    EXPECT_EQ(reader.GetContent(u"DOC2"_s), kThreeDocs[1].Text);
    EXPECT_EQ(reader.GetModified(u"DOC2"_s), kModified);
    EXPECT_EQ(reader.GetContent(u"NONE"_s), QString());
    EXPECT_EQ(reader.ReadSessionCount(), 0);
}

TEST_F(FullTextJvm, SearchFindsKeysWordsAndMarkedContexts)
{
    Write(m_index, kThreeDocs);
    TQKLucene engine;
    engine.SetIndexPath(m_index);

    QStringList results;
    ASSERT_TRUE(engine.SearchIndex(u"pump"_s, &results));
    // A result is key, tab and word. The word stands twice in the document but gives one line.
    EXPECT_EQ(results, QStringList { u"DOC2\tpump"_s });

    results.clear();
    ASSERT_TRUE(engine.SearchIndex(u"pump*"_s, &results));
    results.sort();
    // The reported word is the one in the text, in its own spelling, not the pattern that was
    // searched for.
    EXPECT_EQ(results, (QStringList { u"DOC2\tpump"_s, u"DOC3\tPumpen"_s }));

    // Without a result list every word goes to OnFound with its context.
    QStringList found;
    engine.OnAcceptKey = [](TQKLucene *, const QString &key) { return key != u"DOC3"_s; };
    engine.OnFound = [&](TQKLucene *, const QString &key, const QString &word, bool &,
                         const QStringList &words, const QString &context) {
        found << key + u'|' + word + u'|' + words.join(u',') + u'|' + context;
    };
    ASSERT_TRUE(engine.SearchIndex(u"pump OR valve"_s, nullptr));
    found.sort();
    ASSERT_EQ(found.size(), 2);
    // Only four characters stand before the word, so the context begins at the start of the text.
    EXPECT_EQ(found[0], u"DOC1|valve|valve|The @SUCH@valve@/SUCH@ closes the line."_s);
    // Twenty characters before the word, up to fifty behind it.
    EXPECT_EQ(found[1],
        u"DOC2|pump|pump|the cover, then the @SUCH@pump@/SUCH@ and its seal. The pump runs dry."_s);

    // A stop request ends both loops.
    int calls = 0;
    engine.OnAcceptKey = nullptr;
    engine.OnFound = [&](TQKLucene *, const QString &, const QString &, bool &stop,
                         const QStringList &, const QString &) {
        ++calls;
        stop = true;
    };
    ASSERT_TRUE(engine.SearchIndex(u"pump* OR valve"_s, nullptr));
    // The query matches all three documents, so without the stop there would be three calls.
    EXPECT_EQ(calls, 1);
}

// A context shows each run of white space around the word as one blank.
TEST_F(FullTextJvm, ContextsShowRunsOfWhiteSpaceAsOneBlank)
{
    // Besides blanks, tabs and line ends, the text holds a vertical tab and a form feed, which
    // must count as white space too.
    Write(m_index,
        { { u"DOC1"_s, u"Den\r\n\r\n  Deckel \t l\u00f6sen,\u000b\fdann   den Filter.\n"_s } });
    TQKLucene engine;
    engine.SetIndexPath(m_index);
    QStringList contexts;
    engine.OnFound = [&](TQKLucene *, const QString &, const QString &, bool &,
                         const QStringList &, const QString &context) { contexts << context; };
    ASSERT_TRUE(engine.SearchIndex(u"deckel"_s, nullptr));
    // The line end after the last word also becomes a blank; the context is not trimmed.
    EXPECT_EQ(contexts,
        QStringList { u"Den @SUCH@Deckel@/SUCH@ l\u00f6sen, dann den Filter. "_s });
}

TEST_F(FullTextJvm, HitsComeTheSameInBatchesOfAnySize)
{
    // five documents with the word, one without; words of a document sorted
    QList<TLuceneDoc> docs;
    for (int i = 1; i <= 5; ++i)
        docs.append({ u"D%1"_s.arg(i), u"Zahnrad %1 und Achse, dann das Zahnrad"_s.arg(i) });
    docs.append({ u"D6"_s, u"Nur ein Deckel"_s });
    Write(m_index, docs);

    // Runs the same search on a new engine with the given batch settings and returns the hits
    // sorted, so that runs with different batches can be compared directly. A largest size of 0
    // leaves the batches at their first size.
    const auto run = [&](int batchSize, QList<QStringList> *batches, int batchMax = 0,
                         bool withContexts = true) {
        TQKLucene engine;
        engine.SetIndexPath(m_index);
        engine.KeyBatchSize = batchSize;
        engine.KeyBatchMax = batchMax;
        engine.WithContexts = withContexts;
        QStringList found;
        engine.OnKeysFound = [&](TQKLucene *, const QStringList &keys) {
            if (batches)
                batches->append(keys);
        };
        // D2 is refused only here, after its batch has been reported, which is why it appears
        // among the batch keys but not among the hits.
        engine.OnAcceptKey = [](TQKLucene *, const QString &key) { return key != u"D2"_s; };
        engine.OnFound = [&](TQKLucene *, const QString &key, const QString &word, bool &,
                             const QStringList &words, const QString &context) {
            found << key + u'|' + word + u'|' + words.join(u',') + u'|' + context;
        };
        EXPECT_TRUE(engine.SearchIndex(u"zahnrad OR achse"_s, nullptr));
        found.sort();
        return found;
    };
    QList<QStringList> batches;
    const QStringList byTwo = run(2, &batches);
    // Zahnrad stands twice in each text and still counts once, so 4 documents give 2 hits each, 8
    // in all.
    ASSERT_EQ(byTwo.size(), 8); // four accepted documents, two words each
    EXPECT_EQ(
        byTwo[0], u"D1|Achse|Achse,Zahnrad|Zahnrad 1 und @SUCH@Achse@/SUCH@, dann das Zahnrad"_s);
    EXPECT_EQ(
        byTwo[1], u"D1|Zahnrad|Achse,Zahnrad|@SUCH@Zahnrad@/SUCH@ 1 und Achse, dann das Zahnrad"_s);
    for (const QString &hit : byTwo)
        EXPECT_FALSE(hit.startsWith(u"D2|"_s) || hit.startsWith(u"D6|"_s)) << hit.toStdString();
    // every found key in exactly one batch of at most two
    QStringList keys;
    for (const QStringList &batch : std::as_const(batches)) {
        EXPECT_LE(batch.size(), 2);
        keys += batch;
    }
    // Five keys in twos make batches of 2, 2 and 1.
    EXPECT_EQ(batches.size(), 3);
    keys.sort();
    EXPECT_EQ(keys, (QStringList { u"D1"_s, u"D2"_s, u"D3"_s, u"D4"_s, u"D5"_s }));
    EXPECT_EQ(run(1, nullptr), byTwo);
    EXPECT_EQ(run(200, nullptr), byTwo);

    // batches that grow: each twice the one before, up to the largest (five
    // keys: 1, 2, then the two left); a largest of the first size keeps it
    const auto sizesOf = [&](int batchSize, int batchMax) {
        QList<QStringList> seen;
        EXPECT_EQ(run(batchSize, &seen, batchMax), byTwo);
        QList<int> sizes;
        for (const QStringList &batch : std::as_const(seen))
            sizes.append(int(batch.size()));
        return sizes;
    };
    EXPECT_EQ(sizesOf(1, 1600), (QList<int> { 1, 2, 2 }));
    EXPECT_EQ(sizesOf(2, 2), (QList<int> { 2, 2, 1 }));
    EXPECT_EQ(sizesOf(1, 0), (QList<int> { 1, 1, 1, 1, 1 }));

    // without contexts: the same words, each with an empty context
    QStringList plain;
    // Cuts behind the last bar, for example to "D1|Achse|Achse,Zahnrad|". This works because the
    // contexts contain no bar of their own.
    for (QString hit : byTwo)
        plain << hit.left(hit.lastIndexOf(u'|') + 1);
    EXPECT_EQ(run(2, nullptr, 0, false), plain);

    // a stop request in the first batch ends the later ones too
    TQKLucene engine;
    engine.SetIndexPath(m_index);
    engine.KeyBatchSize = 1;
    int batchesSeen = 0;
    engine.OnKeysFound = [&](TQKLucene *, const QStringList &) { ++batchesSeen; };
    engine.OnFound = [](TQKLucene *, const QString &, const QString &, bool &stop,
                         const QStringList &, const QString &) { stop = true; };
    ASSERT_TRUE(engine.SearchIndex(u"zahnrad"_s, nullptr));
    // With one key per batch the five documents would give five batches if the stop ended only the
    // current one.
    EXPECT_EQ(batchesSeen, 1);
}

TEST_F(FullTextJvm, HitsInSeveralSegmentsKeepTheirOrderKeysAndTexts)
{
    // three writes, a segment each; the word stands in each document from
    // one to five times, so that the best hits are not the first documents
    for (int part = 0; part < 3; ++part) {
        QList<TLuceneDoc> docs;
        for (int i = 0; i < 4; ++i) {
            const int n = part * 4 + i;
            // The count is 1 + (n * 3) % 5: documents 0 to 4 hold the word 1, 4, 2, 5 and 3 times,
            // so the order by rank differs from the order of writing.
            docs.append({ u"K%1"_s.arg(n),
                u"Nummer%1 "_s.arg(n) + u"zahnrad "_s.repeated(1 + (n * 3) % 5) });
        }
        // Only the first part creates the index. If the others did too, each would wipe out the
        // one before and 4 documents would be left instead of 12.
        Write(m_index, docs, QString(), part == 0);
    }
    TQKLucene engine;
    engine.SetIndexPath(m_index);
    // Batches of five do not line up with the four documents of a write, so the keys of one batch
    // have to come from more than one segment.
    engine.KeyBatchSize = 5;
    ASSERT_EQ(engine.OpenForRead(), kLuceneOk);
    // the keys read one id at a time, best first
    QStringList expected;
    for (const qint32 id : engine.FindDocumentIds(u"zahnrad"_s, u"content"_s))
        expected << engine.GetDocumentKeyWithId(id);
    ASSERT_EQ(expected.size(), 12);
    QStringList inIdOrder;
    for (int n = 0; n < 12; ++n)
        inIdOrder << u"K%1"_s.arg(n);
    // Guards the test itself: if the best hits were also in the order of writing, a search that
    // ignores the rank would pass unnoticed.
    ASSERT_NE(expected, inIdOrder);
    QStringList keys;
    engine.OnFound = [&](TQKLucene *, const QString &key, const QString &word, bool &,
                         const QStringList &, const QString &context) {
        keys << key;
        EXPECT_EQ(word, u"zahnrad"_s);
        // the context is the key's own text
        EXPECT_TRUE(context.startsWith(u"Nummer"_s + key.mid(1) + u" @SUCH@"_s))
            << key.toStdString() << ": " << context.toStdString();
    };
    // Uses the session opened above, the same one the expected order was read from, so both see
    // the same state of the index.
    engine.SearchDocuments(u"zahnrad"_s, nullptr);
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(engine.FoundCount(), 12);
    engine.CloseRead();
}

TEST_F(FullTextJvm, SearchDocumentsNeedsAnOpenSessionOfAnIndex)
{
    Write(m_index, kThreeDocs);
    QStringList results;
    TQKLucene engine;
    engine.SetIndexPath(m_index);
    // Unlike SearchIndex, this method does not open a session itself; without one it leaves the
    // list empty and raises nothing.
    engine.SearchDocuments(u"pump"_s, &results); // no session open
    EXPECT_TRUE(results.isEmpty());
    ASSERT_EQ(engine.OpenForRead(), kLuceneOk);
    engine.SearchDocuments(u"pump"_s, &results);
    EXPECT_EQ(results, QStringList { u"DOC2\tpump"_s });
    engine.CloseRead();

    // without an index path a session finds nothing
    TQKLucene pathless;
    results.clear();
    pathless.OpenForRead();
    EXPECT_NO_THROW(pathless.SearchDocuments(u"pump"_s, &results));
    EXPECT_TRUE(results.isEmpty());
    pathless.CloseRead();
}

TEST_F(FullTextJvm, EmptyIndexPathMakesEveryOperationASuccessfulNoOp)
{
    TQKLucene engine;
    EXPECT_EQ(engine.OpenForWrite(true), kLuceneOk);
    EXPECT_TRUE(engine.AddText(u"k"_s, u"text"_s, kModified));
    // The file does not exist, and the call succeeds all the same because nothing is read without
    // an index path.
    EXPECT_TRUE(engine.AddFile(u"k"_s, u"/nonexistent"_s));
    EXPECT_EQ(engine.CloseWrite(), kLuceneOk);
    EXPECT_EQ(engine.OpenForRead(), kLuceneOk);
    EXPECT_TRUE(engine.DeleteDocument(u"k"_s));
    EXPECT_EQ(engine.CloseRead(), kLuceneOk);
    QStringList results;
    EXPECT_TRUE(engine.SearchIndex(u"text"_s, &results));
    EXPECT_TRUE(results.isEmpty());
    // Opening reported success above, but without a path no session is counted, so there is none
    // left to close.
    EXPECT_EQ(engine.WriteSessionCount(), 0);
    EXPECT_EQ(engine.ReadSessionCount(), 0);
}

TEST_F(FullTextJvm, NestedSessionsOpenTheIndexOnce)
{
    TQKLucene engine;
    engine.SetIndexPath(m_index);
    // A close without a session succeeds and must not push the count below zero, or the next open
    // would start from a wrong number.
    EXPECT_EQ(engine.CloseWrite(), kLuceneOk); // no session
    EXPECT_EQ(engine.CloseRead(), kLuceneOk);
    ASSERT_EQ(engine.OpenForWrite(true), kLuceneOk);
    ASSERT_EQ(engine.OpenForWrite(false), kLuceneOk); // a second init would fail in the jar
    EXPECT_EQ(engine.WriteSessionCount(), 2);
    EXPECT_TRUE(engine.AddText(u"A"_s, u"first text"_s, kModified));
    EXPECT_EQ(engine.CloseWrite(), kLuceneOk);
    // The first close only lowers the count from 2 to 1: the index stays locked and still takes
    // text. The second one closes it and removes the lock.
    EXPECT_TRUE(QFileInfo::exists(m_index + u"/write.lock"_s));
    EXPECT_TRUE(engine.AddText(u"B"_s, u"second text"_s, kModified));
    EXPECT_EQ(engine.CloseWrite(), kLuceneOk);
    EXPECT_FALSE(QFileInfo::exists(m_index + u"/write.lock"_s));
    EXPECT_EQ(engine.CloseWrite(), kLuceneOk);

    ASSERT_EQ(engine.OpenForRead(), kLuceneOk);
    ASSERT_EQ(engine.OpenForRead(), kLuceneOk);
    EXPECT_EQ(engine.CloseRead(), kLuceneOk);
    // One read session is still open after a single close, so both documents are found; after the
    // second close the same call finds none.
    EXPECT_EQ(engine.FindDocumentIds(u"text"_s, u"content"_s).size(), 2);
    EXPECT_EQ(engine.CloseRead(), kLuceneOk);
    EXPECT_EQ(engine.FindDocumentIds(u"text"_s, u"content"_s).size(), 0); // closed
}

TEST_F(FullTextJvm, ReadingAFolderWithoutIndexIsAnEmptySuccess)
{
    TQKLucene engine;
    engine.SetIndexPath(m_folder + u"/nothing"_s);
    // The code passes as success but opens no session, so no CloseRead is due. SearchIndex
    // accordingly answers true with an empty list.
    EXPECT_EQ(engine.OpenForRead(), kLuceneNoIndex);
    EXPECT_EQ(engine.ReadSessionCount(), 0);
    QStringList results;
    EXPECT_TRUE(engine.SearchIndex(u"pump"_s, &results));
    EXPECT_TRUE(results.isEmpty());
}

TEST_F(FullTextJvm, DeleteDocumentRemovesItsKey)
{
    Write(m_index, kThreeDocs);
    TQKLucene engine;
    engine.SetIndexPath(m_index);
    ASSERT_EQ(engine.OpenForRead(), kLuceneOk);
    // Deleting works within a read session, and the same session no longer lists the key. A key
    // that does not exist is no error either.
    EXPECT_TRUE(engine.DeleteDocument(u"DOC2"_s));
    EXPECT_TRUE(engine.DeleteDocument(u"NONE"_s));
    QStringList keys;
    engine.ListKeys(keys);
    EXPECT_EQ(engine.CloseRead(), kLuceneOk);
    keys.sort();
    EXPECT_EQ(keys, (QStringList { u"DOC1"_s, u"DOC3"_s }));
    // Deleting changes the index, so this makes sure that no lock is left behind to block the next
    // writer.
    EXPECT_FALSE(QFileInfo::exists(m_index + u"/write.lock"_s));
}

TEST_F(FullTextJvm, AddTextReplacesTheDocumentOfTheSameKey)
{
    Write(m_index, kThreeDocs);
    Write(m_index, { { u"DOC1"_s, u"new text"_s } }, QString(), false);
    TQKLucene engine;
    engine.SetIndexPath(m_index);
    QStringList keys;
    ASSERT_EQ(engine.OpenForRead(), kLuceneOk);
    engine.ListKeys(keys);
    EXPECT_EQ(engine.CloseRead(), kLuceneOk);
    // Three and not four: the key identifies the document, so adding text under a known key
    // replaces the old one even when the index is only appended to.
    EXPECT_EQ(keys.size(), 3);
    EXPECT_EQ(engine.GetContent(u"DOC1"_s), u"new text"_s);
}

TEST_F(FullTextJvm, EncryptedIndexNeedsItsPassword)
{
    Write(m_index, kThreeDocs, u"secret"_s);
    const QStringList files = IndexFiles(m_index);
    ASSERT_FALSE(files.isEmpty());
    for (const QString &file : files) {
        const QByteArray bytes = zubtest::ReadBytes(m_index + u'/' + file);
        // Checks each file of the folder, so that not a single one is written without the
        // encrypted header. The search for a word from the texts shows that none of them holds it
        // in plain form.
        EXPECT_TRUE(bytes.startsWith("ZQE1")) << file.toStdString();
        EXPECT_FALSE(bytes.contains("pump")) << file.toStdString();
    }

    TQKLucene right;
    right.SetIndexPath(m_index);
    right.SetPassword(u"secret"_s);
    QStringList results;
    ASSERT_TRUE(right.SearchIndex(u"pump"_s, &results));
    EXPECT_EQ(results, QStringList { u"DOC2\tpump"_s });

    // The empty string stands for no password at all, which has to fail just like a wrong one
    // instead of passing as an index without content.
    for (const QString &password : { u"wrong"_s, QString() }) {
        TQKLucene wrong;
        wrong.SetIndexPath(m_index);
        wrong.SetPassword(password);
        EXPECT_FALSE(IsResultOk(wrong.OpenForRead())) << password.toStdString();
        // A refused open counts no session, and the reason is then available as text from
        // GetLastError.
        EXPECT_EQ(wrong.ReadSessionCount(), 0);
        QString error;
        wrong.GetLastError(error);
        EXPECT_FALSE(error.isEmpty());
    }

    // Appending keeps the encrypted documents and adds the new one.
    Write(m_index, { { u"DOC4"_s, u"pump housing"_s } }, u"secret"_s, false);
    results.clear();
    // The engine from the first search is used again. SearchIndex opens a new session each time,
    // so it also sees the document added in between.
    ASSERT_TRUE(right.SearchIndex(u"pump"_s, &results));
    results.sort();
    EXPECT_EQ(results, (QStringList { u"DOC2\tpump"_s, u"DOC4\tpump"_s }));
}

TEST_F(FullTextJvm, ChildWritesTheIndexAndLocksItWhileOpen)
{
    // Holds CR LF, a single LF, an umlaut, an emoji and a final LF, because the text travels to
    // the child inside a command whose fields are themselves separated by LF.
    const QString text = u"Zeile 1\r\nZeile 2 mit Pumpe\nü😀 Ende\n"_s;
    {
        TQKLuceneExtWorker child;
        child.SetIndexPath(m_index);
        ASSERT_EQ(child.OpenForWrite(true), kLuceneOk);
        // OpenForWrite returns success only once the child has locked the index, so the file must
        // already be there.
        EXPECT_TRUE(QFileInfo::exists(m_index + u"/write.lock"_s));
        EXPECT_EQ(child.ExitCode(), kProcessStillActive);
        ASSERT_EQ(child.OpenForWrite(false), kLuceneOk); // nested: counted only
        EXPECT_TRUE(child.AddText(u"LINES"_s, text, kModified));
        EXPECT_TRUE(child.AddText(u"OTHER"_s, u"pump"_s, kModified));
        EXPECT_EQ(child.CloseWrite(), kLuceneOk);
        // The inner close only lowers the count. The child has to keep running until the last
        // close, which ends it and waits for its exit code.
        EXPECT_TRUE(child.Process().IsProcessRunning());
        EXPECT_EQ(child.CloseWrite(), kLuceneOk);
        EXPECT_FALSE(QFileInfo::exists(m_index + u"/write.lock"_s));
        EXPECT_FALSE(child.Process().IsProcessRunning());
        EXPECT_EQ(child.ExitCode(), 0);
    }
    TQKLucene reader;
    reader.SetIndexPath(m_index);
    // The text must come back character for character, line ends included.
    EXPECT_EQ(reader.GetContent(u"LINES"_s), text);
    EXPECT_EQ(reader.GetModified(u"LINES"_s), kModified);
    EXPECT_EQ(reader.GetContent(u"OTHER"_s), u"pump"_s);
}

TEST_F(FullTextJvm, ChildWithAWrongPasswordEndsWithItsErrorCode)
{
    Write(m_index, kThreeDocs, u"secret"_s);
    TQKLuceneExtWorker child;
    child.SetIndexPath(m_index);
    child.SetPassword(u"wrong"_s);
    // Opening waits for the lock of the child. A child that ends without setting it makes the open
    // fail, and its exit code tells the reason.
    EXPECT_EQ(child.OpenForWrite(false), kLuceneChildFailed);
    EXPECT_EQ(child.ExitCode(), 13);
    EXPECT_FALSE(QFileInfo::exists(m_index + u"/write.lock"_s));
}
