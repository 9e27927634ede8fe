#include "foundation/io/zub_folders.h"

#include "support/zub_test_files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
using zubtest::WriteBytes;

namespace
{
// root/a.txt, root/B.TXT, root/notes.doc, root/Sub/b.txt, root/Sub/Deep/c.txt,
// root/Sub/Deep/d.doc, root/empty/
class FolderTree : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_root = m_dir.path();
        for (const char *name :
            { "a.txt", "B.TXT", "notes.doc", "Sub/b.txt", "Sub/Deep/c.txt", "Sub/Deep/d.doc" })
            WriteBytes(Path(QString::fromUtf8(name)), "x");
        QDir().mkpath(Path(u"empty"_s));
    }

    QString Path(const QString &relative) const { return m_root + u'/' + relative; }

    QTemporaryDir m_dir { zubtest::ScratchDir() + u"/folders-XXXXXX"_s };
    QString m_root;
};

struct ListCase : zubtest::NamedRow {
    int mode;
    QStringList expected; // relative to the root; full-path modes add it
    bool fullPaths;
};

class ListFilesModes : public FolderTree, public ::testing::WithParamInterface<ListCase>
{
};

TEST_P(ListFilesModes, ListsFilesInModeOrder_KeepingEarlierEntries)
{
    const ListCase &c = GetParam();
    QStringList list { u"earlier/entry.txt"_s };
    ListFilesEx(list, m_root, u"*.TXT"_s, c.mode);
    QStringList expected { u"earlier/entry.txt"_s };
    for (const QString &relative : c.expected)
        expected.append(c.fullPaths ? Path(relative) : relative);
    EXPECT_EQ(list, expected);
}

INSTANTIATE_TEST_SUITE_P(Folders, ListFilesModes,
    ::testing::Values(ListCase { "FullRecursive", lmFullRecursive,
                          { u"B.TXT"_s, u"a.txt"_s, u"Sub/b.txt"_s, u"Sub/Deep/c.txt"_s }, true },
        ListCase { "RelativeRecursive", lmRelativeRecursive,
            { u"B.TXT"_s, u"a.txt"_s, u"Sub/b.txt"_s, u"Sub/Deep/c.txt"_s }, false },
        ListCase { "RelativeFlat", lmRelativeFlat, { u"B.TXT"_s, u"a.txt"_s }, false },
        ListCase { "FullFlat", lmFullFlat, { u"B.TXT"_s, u"a.txt"_s }, true },
        ListCase { "UnknownMode", 7, {}, false }),
    zubtest::RowName);

TEST_F(FolderTree, CollectFiles_MaskWithFolderPartFoundWithoutCase)
{
    QStringList list;
    CollectFiles(list, m_root, u"sub/*.txt"_s, false, false, false);
    EXPECT_EQ(list, QStringList { u"Sub/b.txt"_s });

    // Recursion walks the start folder's tree, the mask's folder part below
    // every folder reached.
    list.clear();
    CollectFiles(list, m_root + u'/', u"DEEP/*.DOC"_s, true, true, false);
    EXPECT_EQ(list, QStringList { Path(u"Sub/Deep/d.doc"_s) });
}

TEST_F(FolderTree, CollectFiles_MissingFolderOrMaskYieldsNothing)
{
    QStringList list { u"kept"_s };
    CollectFiles(list, Path(u"missing"_s), QString(), true, true, false);
    CollectFiles(list, m_root, u"*.pdf"_s, true, true, false);
    CollectFiles(list, m_root, u"nowhere/*.txt"_s, true, false, false);
    EXPECT_EQ(list, QStringList { u"kept"_s });
}

TEST_F(FolderTree, CollectFiles_FolderLoopWalkedOnceAndPipesPassedOver)
{
    ASSERT_TRUE(QFile::link(m_root, Path(u"Sub/Deep/loop"_s)));
    // A copy that opened the pipe would wait for a writer forever.
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path(u"Sub/pipe.txt"_s)).constData(), 0600), 0);
    QStringList list;
    CollectFiles(list, m_root, u"*.txt"_s, false, true, false);
    EXPECT_EQ(list, (QStringList { u"B.TXT"_s, u"a.txt"_s, u"Sub/b.txt"_s, u"Sub/Deep/c.txt"_s }));
}

TEST_F(FolderTree, ListFiles_ClearsAndListsOwnFiles)
{
    QStringList list { u"old"_s };
    ListFiles(list, m_root, QString());
    EXPECT_EQ(list, (QStringList { Path(u"B.TXT"_s), Path(u"a.txt"_s), Path(u"notes.doc"_s) }));
}

TEST_F(FolderTree, ListFoldersEx_LevelsInOrderRelativeAndUpperCased)
{
    QStringList list { u"old"_s };
    ListFoldersEx(m_root, lmRelativeRecursive, list, true);
    EXPECT_EQ(list, (QStringList { u"SUB"_s, u"EMPTY"_s, u"SUB/DEEP"_s }));

    ListFoldersEx(m_root, lmFullFlat, list, false);
    EXPECT_EQ(list, (QStringList { Path(u"Sub"_s), Path(u"empty"_s) }));

    ListFoldersEx(Path(u"missing"_s), lmFullRecursive, list, false);
    EXPECT_TRUE(list.isEmpty());
}

TEST_F(FolderTree, FindFirstMatchingFile_OwnFilesFirstRealSpelling)
{
    WriteBytes(Path(u"Sub/AcroRd32.exe"_s), "x");
    EXPECT_EQ(FindFirstMatchingFile(m_root, u"acro*.EXE"_s, lmFullRecursive),
        Path(u"Sub/AcroRd32.exe"_s));
    EXPECT_EQ(FindFirstMatchingFile(m_root, u"acro*.EXE"_s, lmFullFlat), QString());
    EXPECT_EQ(FindFirstMatchingFile(m_root, u"*.doc"_s, lmRelativeRecursive), u"notes.doc"_s);
    EXPECT_EQ(FindFirstMatchingFile(m_root, u"*.txt"_s, 9), QString());
}

TEST_F(FolderTree, ForEachFile_SeesFilesAndFoldersAndStops)
{
    QStringList seen;
    ForEachFile(m_root, QString(), [&](const QString &folder, const TWideSearchRec &entry) {
        EXPECT_EQ(folder, m_root + u'/');
        seen.append(entry.Name + ((entry.Attr & faDirectory) ? u"/"_s : QString()));
        return true;
    });
    EXPECT_EQ(
        seen, (QStringList { u"B.TXT"_s, u"Sub/"_s, u"a.txt"_s, u"empty/"_s, u"notes.doc"_s }));

    int calls = 0;
    ForEachFile(m_root, u"*.TXT"_s, [&](const QString &, const TWideSearchRec &) {
        ++calls;
        return false;
    });
    EXPECT_EQ(calls, 1);
}

TEST_F(FolderTree, DeleteFiles_RemovesMatchesAndEmptiedFolders)
{
    EXPECT_TRUE(DeleteFiles(Path(u"Sub"_s), u"*.TXT"_s, true, true));
    EXPECT_FALSE(QFileInfo::exists(Path(u"Sub/b.txt"_s)));
    EXPECT_FALSE(QFileInfo::exists(Path(u"Sub/Deep/c.txt"_s)));
    EXPECT_TRUE(QFileInfo::exists(Path(u"Sub/Deep/d.doc"_s)));

    // The last file empties Deep, and with it the start folder.
    EXPECT_TRUE(DeleteFiles(Path(u"Sub"_s), u"*.doc"_s, true, true));
    EXPECT_FALSE(QFileInfo::exists(Path(u"Sub"_s)));
    EXPECT_TRUE(QFileInfo::exists(Path(u"a.txt"_s)));
}

TEST_F(FolderTree, DeleteDirectory_RemovesTreeOrEmptiesFolder)
{
    QStringList errors;
    EXPECT_TRUE(DeleteDirectory(Path(u"Sub"_s), false, false, &errors));
    EXPECT_TRUE(QDir(Path(u"Sub"_s)).isEmpty());

    EXPECT_TRUE(DeleteDirectory(m_root, true, false, &errors));
    EXPECT_FALSE(QFileInfo::exists(m_root));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();

    // Nothing there: nothing left to delete.
    EXPECT_TRUE(DeleteDirectory(m_root, true, false, &errors));
    EXPECT_FALSE(DeleteDirectory(QString(), true, false, &errors));
}

TEST_F(FolderTree, DeleteDirectory_KeepFilesLeavesFilesAndReportsFoldersThatStay)
{
    QStringList errors;
    EXPECT_FALSE(DeleteDirectory(m_root, true, true, &errors));
    EXPECT_TRUE(QFileInfo::exists(Path(u"a.txt"_s)));
    EXPECT_TRUE(QFileInfo::exists(Path(u"Sub/Deep/c.txt"_s)));
    EXPECT_FALSE(QFileInfo::exists(Path(u"empty"_s)));
    ASSERT_EQ(errors.size(), 3) << errors.join(u'\n').toStdString();
    EXPECT_TRUE(errors.at(0).startsWith(Path(u"Sub/Deep: "_s))) << errors.at(0).toStdString();
    EXPECT_TRUE(errors.at(2).startsWith(m_root + u": "_s)) << errors.at(2).toStdString();
    EXPECT_TRUE(errors.at(2).endsWith(u"ErrorCode: 00000027"_s)) // ENOTEMPTY
        << errors.at(2).toStdString();
}

TEST_F(FolderTree, DeleteDirectory_LinkRemovedWithoutTouchingItsTarget)
{
    QTemporaryDir outside(zubtest::ScratchDir() + u"/outside-XXXXXX"_s);
    WriteBytes(outside.path() + u"/precious.txt"_s, "x");
    ASSERT_TRUE(QFile::link(outside.path(), Path(u"Sub/link"_s)));
    EXPECT_TRUE(DeleteDirectory(m_root, true, false, nullptr));
    EXPECT_FALSE(QFileInfo::exists(m_root));
    EXPECT_TRUE(QFileInfo::exists(outside.path() + u"/precious.txt"_s));
}

TEST_F(FolderTree, SortFilesByDate_OldestFirstMissingFirst)
{
    const QDateTime base = QDateTime::currentDateTime().addDays(-1);
    const struct {
        const char *name;
        int offset;
    } times[] = { { "a.txt", 60 }, { "B.TXT", 0 }, { "notes.doc", 0 }, { "Sub/b.txt", 30 } };
    for (const auto &t : times) {
        QFile file(Path(QString::fromUtf8(t.name)));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(base.addSecs(t.offset), QFileDevice::FileModificationTime));
    }
    QStringList list { Path(u"a.txt"_s), Path(u"notes.doc"_s), Path(u"gone.txt"_s),
        Path(u"Sub/b.txt"_s), Path(u"B.TXT"_s) };
    SortFilesByDate(list, false);
    EXPECT_EQ(list,
        (QStringList { Path(u"gone.txt"_s), Path(u"B.TXT"_s), Path(u"notes.doc"_s),
            Path(u"Sub/b.txt"_s), Path(u"a.txt"_s) }));
    SortFilesByDate(list, true);
    EXPECT_EQ(list.first(), Path(u"a.txt"_s));
    EXPECT_EQ(list.last(), Path(u"gone.txt"_s));
}

} // namespace
