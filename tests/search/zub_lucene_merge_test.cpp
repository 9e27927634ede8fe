// The merge of an update's full-text package into the documentation index:
// in place for a plain index, beside it and swapped in for an encrypted one;
// with the engine in the process and with the Java child.

#include "search/zub_lucene.h"
#include "search/zub_lucene_merge.h"

#include "zub_fulltext_test_util.h"

#include "database/java/zub_java_bridge.h"

#include "support/zub_test_files.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace fulltexttest;

namespace
{

// Index documents are written with kOld and package documents with kNew, so the time read back
// after a merge tells which side a document came from.
const QDateTime kOld = QDateTime::fromSecsSinceEpoch(1500000000).toLocalTime();
const QDateTime kNew = QDateTime::fromSecsSinceEpoch(1600000000).toLocalTime();

// Returns void because ASSERT_* needs it. A failed assertion leaves only this helper: the calling
// test runs on with an index that is incomplete.
void WriteIndex(const QString &folder, const QString &password,
    const QList<std::pair<QString, QString>> &docs, const QDateTime &modified)
{
    TQKLucene engine;
    engine.SetIndexPath(folder);
    engine.SetPassword(password);
    ASSERT_EQ(engine.OpenForWrite(true), kLuceneOk);
    for (const auto &[key, text] : docs)
        ASSERT_TRUE(engine.AddText(key, text, modified));
    ASSERT_EQ(engine.CloseWrite(), kLuceneOk);
}

// "key=content" for every document, sorted.
QStringList Contents(const QString &folder, const QString &password)
{
    TQKLucene engine;
    engine.SetIndexPath(folder);
    engine.SetPassword(password);
    QStringList keys;
    QStringList result;
    // A failed open gives one marker entry instead of an empty list, so a comparison shows the
    // difference between an unreadable index and one without documents.
    if (engine.OpenForRead() != kLuceneOk)
        return { u"<cannot open>"_s };
    engine.ListKeys(keys);
    for (const QString &key : std::as_const(keys))
        result << key + u'=' + engine.GetContent(key);
    engine.CloseRead();
    // Sorting makes the result independent of the order in which ListKeys returns the keys.
    result.sort();
    return result;
}

// One parameter row. An empty Password stands for a plain index, and External is handed to the
// worker's constructor to choose the engine.
struct MergeRow {
    const char *name;
    bool External;
    const char *Password;
};

class MergeLucene : public ::testing::TestWithParam<MergeRow>
{
protected:
    // Runs once per test suite, and through inheritance once more for MergeLuceneFailures. SetUp
    // repeats only UseBuiltJar before each test.
    static void SetUpTestSuite()
    {
        UseBuiltJar();
        RegisterJavaJar(BuiltJar());
    }
    void SetUp() override { UseBuiltJar(); }

    QString Password() const { return QString::fromUtf8(GetParam().Password); }

    // Each call replaces m_worker, so a second merge in one test starts with a new worker. The
    // returned reference is valid only until the next call.
    TZubMergeLuceneWorker &Worker()
    {
        m_worker = std::make_unique<TZubMergeLuceneWorker>(GetParam().External);
        m_worker->IndexPath = m_index;
        m_worker->PackagePath = m_package;
        m_worker->Password = Password();
        // Keeps messages as "level text", for example "0 2 Einträge zu aktualiseren", which the
        // tests compare or filter by level. Messages without text are dropped.
        m_worker->OnMessage = [this](bool &, int, int level, const QString &text, int) {
            if (!text.isEmpty())
                m_messages << u"%1 %2"_s.arg(level).arg(text);
        };
        return *m_worker;
    }

    // The declaration order counts: m_index and m_package are initialised from m_root. m_worker
    // comes last and is destroyed first, while the m_messages its callback writes to still exists.
    const QString m_root = zubtest::NewFolder();
    const QString m_index = m_root + u"/Volltext"_s;
    const QString m_package = m_root + u"/update/Lucene"_s;
    QStringList m_messages;
    std::unique_ptr<TZubMergeLuceneWorker> m_worker;
};

} // namespace

TEST_P(MergeLucene, PackageDocumentsReplaceThoseOfTheirKeys)
{
    // A is in both indexes, B only in the old one and C only in the package, which covers
    // replacing, keeping and adding in a single merge.
    WriteIndex(m_index, Password(), { { u"A"_s, u"old a"_s }, { u"B"_s, u"old b"_s } }, kOld);
    WriteIndex(m_package, Password(), { { u"A"_s, u"new a"_s }, { u"C"_s, u"new c"_s } }, kNew);

    EXPECT_TRUE(Worker().UpdateFullTextIndex()) << m_messages.join(u'\n').toStdString();
    EXPECT_EQ(Contents(m_index, Password()),
        (QStringList{ u"A=new a"_s, u"B=old b"_s, u"C=new c"_s }));
    EXPECT_FALSE(QFileInfo::exists(m_index + u"_Merge"_s));
    EXPECT_FALSE(QFileInfo::exists(m_index + u"_Old"_s));
    EXPECT_FALSE(QFileInfo::exists(m_index + u"/write.lock"_s));
    // The count is that of the package documents, A and C, not of the three documents in the
    // merged index.
    EXPECT_TRUE(m_messages.contains(u"0 2 Einträge zu aktualiseren"_s)) << m_messages.join(u'\n').toStdString();

    TQKLucene check;
    check.SetIndexPath(m_index);
    check.SetPassword(Password());
    // B was not in the package, so it must keep its old time even where the merge had to copy it
    // into a new index.
    EXPECT_EQ(check.GetModified(u"B"_s), kOld);
    EXPECT_EQ(check.GetModified(u"C"_s), kNew);
}

TEST_P(MergeLucene, PackageIntoAMissingIndexCreatesIt)
{
    WriteIndex(m_package, Password(), { { u"C"_s, u"new c"_s } }, kNew);
    EXPECT_TRUE(Worker().UpdateFullTextIndex()) << m_messages.join(u'\n').toStdString();
    EXPECT_EQ(Contents(m_index, Password()), QStringList{ u"C=new c"_s });
}

INSTANTIATE_TEST_SUITE_P(Engines, MergeLucene,
    ::testing::Values(MergeRow{ "InProcessPlain", false, "" },
        MergeRow{ "InProcessEncrypted", false, "secret" }, MergeRow{ "ChildPlain", true, "" },
        MergeRow{ "ChildEncrypted", true, "secret" }),
    zubtest::RowName);

// A suite of its own, because an instantiation applies to every TEST_P of its fixture: these tests
// need rows with a password.
class MergeLuceneFailures : public MergeLucene
{
};

TEST_P(MergeLuceneFailures, FailedMergeKeepsTheOldIndexAndTheMergeFolder)
{
    // The index was encrypted under another password: its documents cannot
    // be copied into the new index.
    WriteIndex(m_index, u"other"_s, { { u"A"_s, u"old a"_s } }, kOld);
    WriteIndex(m_package, Password(), { { u"C"_s, u"new c"_s } }, kNew);
    // Maps file name to bytes, so the comparison fails for an added or missing file as well as for
    // changed content.
    QMap<QString, QByteArray> before;
    for (const QString &file : IndexFiles(m_index))
        before[file] = zubtest::ReadBytes(m_index + u'/' + file);

    EXPECT_FALSE(Worker().UpdateFullTextIndex());
    QMap<QString, QByteArray> after;
    for (const QString &file : IndexFiles(m_index))
        after[file] = zubtest::ReadBytes(m_index + u'/' + file);
    EXPECT_EQ(after, before);
    EXPECT_TRUE(QFileInfo(m_index + u"_Merge"_s).isDir());
    EXPECT_EQ(Contents(m_index, u"other"_s), QStringList{ u"A=old a"_s });
    EXPECT_TRUE(m_messages.filter(QRegularExpression(u"^1 "_s)).size() > 0)
        << m_messages.join(u'\n').toStdString();

    // The next merge with the right index deletes the stale merge folder.
    QDir(m_index).removeRecursively();
    // Only the index is written anew. The package and the stale merge folder remain from the
    // failed run, which is why C arrives in this merge.
    WriteIndex(m_index, Password(), { { u"A"_s, u"old a"_s } }, kOld);
    m_messages.clear();
    EXPECT_TRUE(Worker().UpdateFullTextIndex()) << m_messages.join(u'\n').toStdString();
    EXPECT_EQ(Contents(m_index, Password()), (QStringList{ u"A=old a"_s, u"C=new c"_s }));
    EXPECT_FALSE(QFileInfo::exists(m_index + u"_Merge"_s));
}

TEST_P(MergeLuceneFailures, UnreadablePackageStopsBeforeTheIndexIsTouched)
{
    WriteIndex(m_index, Password(), { { u"A"_s, u"old a"_s } }, kOld);
    // Here the package has the wrong password and the index the right one. The merge folder must
    // not even appear, unlike after a failure while copying the index.
    WriteIndex(m_package, u"other"_s, { { u"C"_s, u"new c"_s } }, kNew);
    EXPECT_FALSE(Worker().UpdateFullTextIndex());
    EXPECT_EQ(Contents(m_index, Password()), QStringList{ u"A=old a"_s });
    EXPECT_FALSE(QFileInfo::exists(m_index + u"_Merge"_s));
}

INSTANTIATE_TEST_SUITE_P(Engines, MergeLuceneFailures,
    ::testing::Values(MergeRow{ "InProcess", false, "secret" }, MergeRow{ "Child", true, "secret" }),
    zubtest::RowName);
