/*
 * Checks the wide file functions against real files: splitting paths, making folders, searching by
 * mask, attributes, descriptors, shared libraries and copying with progress. The tests that work
 * on files begin with FreshDir, which empties a folder of their own below the scratch directory,
 * and fill it through WriteFile, so leftovers of an earlier run cannot change a result. The copy
 * tests hand in a RecordingProgress and compare the positions it gathered. Steps inside a test
 * build on each other: later checks use files, attributes or positions that earlier ones left.
 */
#include "foundation/io/zub_wide_files.h"

#include "foundation/core/zub_exception.h"

#include "support/zub_test_support.h"
#include "support/zub_test_user.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace
{

// Returns void because the ASSERT macros leave by a plain return. A failure therefore ends only
// this helper, and the calling test runs on. WriteOnly truncates, so writing the same path again
// leaves exactly the new size, and the file is closed before the caller looks at it.
void WriteFile(const QString &path, qint64 size, char fill = 'x')
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(QByteArray(size, fill)), size);
}

// Deletes the folder first, since mkpath would keep what is already in it. Each test needs a name
// of its own, or it would wipe another test's files.
QString FreshDir(const QString &name)
{
    const QString dir = zubtest::ScratchDir() + u'/' + name;
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    return dir;
}

// Keeps the positions in call order, repeats included, so a test can compare the whole course of a
// copy. Calling last() on them needs at least one recorded position.
class RecordingProgress : public TCopyProgress
{
public:
    explicit RecordingProgress(int tag)
        : m_tag(tag)
    {
    }
    void SetMinimum(int value) override { minimum = value; }
    void SetMaximum(int value) override { maximum = value; }
    void SetPosition(int value) override { positions << value; }
    int Tag() const override { return m_tag; }

    // Start at -1 so that a copy which never sets the range cannot pass for one that set 0.
    int minimum = -1;
    int maximum = -1;
    QList<int> positions;

private:
    int m_tag;
};

} // namespace

TEST(WideExtract, SplitsPathsAtTheLastSlash)
{
    // The extension is looked for only behind the last slash: "/a.b/file" has none, and "b.tar.gz"
    // yields just ".gz". The directory loses its closing slash except at the root and after a
    // double slash, where "a//" stays as it is.
    const struct {
        QString path, dir, filePath, name, ext;
    } cases[] = {
        { u"/dir/file.txt"_s, u"/dir"_s, u"/dir/"_s, u"file.txt"_s, u".txt"_s },
        { u"/file.txt"_s, u"/"_s, u"/"_s, u"file.txt"_s, u".txt"_s },
        { u"file"_s, u""_s, u""_s, u"file"_s, u""_s },
        { u"/a.b/file"_s, u"/a.b"_s, u"/a.b/"_s, u"file"_s, u""_s },
        { u"a//b.tar.gz"_s, u"a//"_s, u"a//"_s, u"b.tar.gz"_s, u".gz"_s },
        { u"/dir/"_s, u"/dir"_s, u"/dir/"_s, u""_s, u""_s },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(WideExtractFileDir(c.path), c.dir);
        EXPECT_EQ(WideExtractFilePath(c.path), c.filePath);
        EXPECT_EQ(WideExtractFileName(c.path), c.name);
        EXPECT_EQ(WideExtractFileExt(c.path), c.ext);
    }
}

TEST(WideForceDirectories, CreatesParentsAndRefusesAnEmptyPath)
{
    // Three levels are missing below the fresh folder, one with a non-ASCII name, so a single
    // mkdir would not do.
    const QString dir = FreshDir(u"force"_s) + u"/ä/b/c"_s;
    EXPECT_TRUE(WideForceDirectories(dir));
    EXPECT_TRUE(WideDirectoryExists(dir));
    // Takes away only the innermost folder, which is empty; its parents stay.
    EXPECT_TRUE(WideRemoveDir(dir));
    EXPECT_FALSE(WideDirectoryExists(dir));
    try {
        WideForceDirectories(QString());
        FAIL() << "no error raised";
    } catch (const QKException &e) {
        EXPECT_EQ(e.WideMessage(), u"Verzeichnis kann nicht erstellt werden"_s);
    }
}

TEST(WideFindFirst, FindsByMaskAndAttributes)
{
    const QString dir = FreshDir(u"find"_s);
    WriteFile(dir + u"/a.txt"_s, 3);
    WriteFile(dir + u"/B.TXT"_s, 5);
    WriteFile(dir + u"/.hidden.txt"_s, 1);
    WriteFile(dir + u"/c.doc"_s, 1);
    QDir().mkpath(dir + u"/sub.txt"_s);

    // Gathers the names of one search. They are sorted because a directory has no fixed order, and
    // folders get a closing slash to tell them from files. Sorting goes by character code, which
    // puts ".hidden.txt" before "B.TXT" and that before "a.txt".
    const auto collect = [](const QString &mask, int filter) {
        QStringList names;
        TWideSearchRec rec;
        for (int rc = WideFindFirst(mask, filter, rec); rc == 0; rc = WideFindNext(rec))
            names << rec.Name + (rec.Attr & faDirectory ? u"/"_s : QString());
        WideFindClose(rec);
        names.sort();
        return names;
    };
    // With filter 0 the hidden file and the folder are left out, while "*.txt" still finds
    // "B.TXT": the mask ignores case.
    EXPECT_EQ(collect(dir + u"/*.txt"_s, 0), (QStringList { u"B.TXT"_s, u"a.txt"_s }));
    EXPECT_EQ(collect(dir + u"/*.txt"_s, faHidden | faDirectory),
        (QStringList { u".hidden.txt"_s, u"B.TXT"_s, u"a.txt"_s, u"sub.txt/"_s }));
    EXPECT_EQ(collect(dir + u"/*.*"_s, 0), (QStringList { u"B.TXT"_s, u"a.txt"_s, u"c.doc"_s }));

    TWideSearchRec rec;
    // A name without wildcards is matched without regard to case too; the size of 5 shows that
    // "B.TXT" was found.
    ASSERT_EQ(WideFindFirst(dir + u"/b.txt"_s, 0, rec), 0);
    EXPECT_EQ(rec.Size, 5);
    EXPECT_TRUE(rec.Time.isValid());
    EXPECT_EQ(WideFindNext(rec), ERROR_NO_MORE_FILES);
    // An existing folder without a match and a missing folder give different codes.
    EXPECT_EQ(WideFindFirst(dir + u"/*.pdf"_s, 0, rec), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(WideFindFirst(dir + u"/missing/*"_s, 0, rec), ERROR_PATH_NOT_FOUND);
}

TEST(WideFileAttributes, ReportAndChangeReadOnly)
{
    const QString dir = FreshDir(u"attr"_s);
    const QString file = dir + u"/f.bin"_s;
    WriteFile(file, 10);
    // Test for -1 before masking: it has all bits set, so a missing file would otherwise look like
    // a folder.
    EXPECT_EQ(WideFileGetAttr(dir + u"/none"_s), -1);
    EXPECT_TRUE(WideFileGetAttr(dir) & faDirectory);
    EXPECT_FALSE(WideFileGetAttr(file) & faDirectory);
    EXPECT_TRUE(WideFileSetAttr(file, faReadOnly));
    EXPECT_FALSE(QFile::permissions(file) & QFileDevice::WriteOwner);
    EXPECT_TRUE(WideFileSetAttr(file, 0));
    EXPECT_TRUE(QFile::permissions(file) & QFileDevice::WriteOwner);
    EXPECT_TRUE(FileHasAttributes(dir, faDirectory));
    // Asking for no attribute at all still answers false when the file does not exist.
    EXPECT_FALSE(FileHasAttributes(dir + u"/none"_s, 0));

    EXPECT_EQ(FileSizeByName(file), 10);
    // Folders and missing files give -1, which leaves 0 free for an empty file.
    EXPECT_EQ(FileSizeByName(dir), -1);
    EXPECT_EQ(FileSizeByName(dir + u"/none"_s), -1);
    EXPECT_TRUE(FileAgeAsDateTime(file).isValid());
    EXPECT_FALSE(FileAgeAsDateTime(dir + u"/none"_s).isValid());
    EXPECT_TRUE(TempDirectory().endsWith(u'/'));
}

TEST(WideFileHandles, OpenCreateAndFileOperations)
{
    const QString dir = FreshDir(u"handles"_s);
    const QString file = dir + u"/ü.dat"_s;
    // The handle is a plain POSIX descriptor, as the direct write and read below show. Failure is
    // negative, so 0 counts as valid.
    const int created = WideFileCreate(file);
    ASSERT_GE(created, 0);
    EXPECT_EQ(::write(created, "abc", 3), 3);
    WideFileClose(created);
    const int opened = WideFileOpen(file, fmOpenRead | fmShareDenyWrite);
    ASSERT_GE(opened, 0);
    char buffer[8] = {};
    EXPECT_EQ(::read(opened, buffer, sizeof buffer), 3);
    WideFileClose(opened);
    EXPECT_LT(WideFileOpen(dir + u"/none"_s, fmOpenRead), 0);

    // True as the last argument refuses an existing target: the first copy creates it, the second
    // fails, and the third, with false, replaces it.
    EXPECT_TRUE(WideCopyFile(file, dir + u"/copy.dat"_s, true));
    EXPECT_FALSE(WideCopyFile(file, dir + u"/copy.dat"_s, true));
    EXPECT_TRUE(WideCopyFile(file, dir + u"/copy.dat"_s, false));
    EXPECT_TRUE(WideRenameFile(dir + u"/copy.dat"_s, dir + u"/moved.dat"_s));
    EXPECT_TRUE(WideDeleteFile(dir + u"/moved.dat"_s));
    EXPECT_FALSE(WideDeleteFile(dir + u"/moved.dat"_s));
    EXPECT_FALSE(WideDeleteFile(dir));

    // The working directory belongs to the whole process, so it is put back before later tests
    // run.
    const QString here = WideGetCurrentDir();
    EXPECT_TRUE(WideSetCurrentDir(dir));
    // Canonical paths are compared because the system may report the folder with its symbolic
    // links resolved.
    EXPECT_EQ(QDir(WideGetCurrentDir()).canonicalPath(), QDir(dir).canonicalPath());
    EXPECT_TRUE(WideSetCurrentDir(here));
    EXPECT_FALSE(WideSetCurrentDir(dir + u"/none"_s));

    // A quote character inside the text is doubled, and an empty text still gets its pair of
    // quotes.
    EXPECT_EQ(WideQuotedStr(u"it's"_s, u'\''), u"'it''s'"_s);
    EXPECT_EQ(WideQuotedStr(QString(), u'"'), u"\"\""_s);
}

TEST(WideLoadLibrary, LoadsASharedLibrary)
{
    // Needs zlib's shared library on the machine that runs the test.
    void *module = WideLoadLibrary(u"libz.so.1"_s);
    ASSERT_NE(module, nullptr);
    WideFreeLibrary(module);
    EXPECT_EQ(WideLoadLibraryEx(u"/no/such/lib.so"_s, 0), nullptr);
}

TEST(CopyFileWithProgress, BufferSizeFollowsTheFileSize)
{
    const QString dir = FreshDir(u"copy"_s);
    // Positions count thousands of bytes, rounded down, after a leading 0. The 999,999 bytes fill
    // the 64,000-byte buffer 15 times, up to 960, and the remaining 39,999 bytes lead to 999. With
    // 256,000 bytes, three full reads reach 768 and a short one ends at 1000.
    const struct {
        qint64 size;
        QList<int> positions;
    } cases[] = {
        // 64,000-byte buffer: the 64,000-byte file takes a second, empty read
        { 64000, { 0, 64, 64 } },
        { 999999,
            { 0, 64, 128, 192, 256, 320, 384, 448, 512, 576, 640, 704, 768, 832, 896, 960, 999 } },
        // 256,000-byte buffer from 1,000,000 bytes on
        { 1000000, { 0, 256, 512, 768, 1000 } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.size);
        const QString source = dir + u"/src.bin"_s;
        WriteFile(source, c.size, 'q');
        RecordingProgress progress(1);
        // Nobody made "out" beforehand: the first copy has to create it, and later rounds replace
        // the file in it.
        CopyFileWithProgress(source, dir + u"/out/target.bin"_s, &progress);
        EXPECT_EQ(progress.positions, c.positions);
        EXPECT_EQ(progress.maximum, int(c.size / 1000));
        EXPECT_EQ(progress.minimum, 0);
        EXPECT_EQ(FileSizeByName(dir + u"/out/target.bin"_s), c.size);
    }
}

TEST(CopyFileWithProgress, ResetsProgressUnlessTaggedAndCopiesIntoFolders)
{
    const QString dir = FreshDir(u"copy2"_s);
    const QString source = dir + u"/Teile liste.csv"_s;
    WriteFile(source, 5000);
    {
        QFile file(source);
        // ReadWrite keeps the 5000 bytes, which WriteOnly would cut off; setting the time needs an
        // open file.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(
            QDateTime(QDate(2020, 5, 17), QTime(8, 30)), QFileDevice::FileModificationTime));
    }

    RecordingProgress untagged(0);
    QDir().mkpath(dir + u"/target"_s);
    // The target is an existing folder, so the copy goes into it under the source's own name.
    CopyFileWithProgressEx(source, dir + u"/target"_s, false, &untagged);
    // With tag 0 the position returns to 0 after the copy; with tag 1, further down, it stays at
    // the end, 5000 / 1000 = 5.
    EXPECT_EQ(untagged.positions.last(), 0);
    const QString copied = dir + u"/target/Teile liste.csv"_s;
    EXPECT_EQ(FileSizeByName(copied), 5000);
    EXPECT_EQ(FileAgeAsDateTime(copied), QDateTime(QDate(2020, 5, 17), QTime(8, 30)));

    RecordingProgress tagged(1);
    CopyFileWithProgressEx(source, copied, true, &tagged);
    EXPECT_EQ(tagged.positions.last(), 5);

    CopyFileWithProgress(source, dir + u"/plain.csv"_s, nullptr);
    EXPECT_EQ(FileSizeByName(dir + u"/plain.csv"_s), 5000);
}

TEST(CopyFileWithProgress, RaisesOnMissingSourceAndReadOnlyTarget)
{
    const QString dir = FreshDir(u"copy3"_s);
    RecordingProgress progress(0);
    try {
        CopyFileWithProgress(dir + u"/none.bin"_s, dir + u"/t.bin"_s, &progress);
        FAIL() << "no error raised";
    } catch (const QKException &e) {
        EXPECT_EQ(e.WideMessage(), u"Datei "_s + dir + u"/none.bin kann nicht geöffnet werden"_s);
    }
    // The reset for tag 0 happens even when the copy fails.
    EXPECT_EQ(progress.positions.last(), 0);

    const QString source = dir + u"/s.bin"_s;
    const QString target = dir + u"/t.bin"_s;
    WriteFile(source, 10);
    WriteFile(target, 3);
    WideFileSetAttr(target, faReadOnly);
    // Root writes read-only files anyway: this runs as an ordinary user.
    zubtest::RunAsOrdinaryUser({ dir }, [&] {
        try {
            CopyFileWithProgressEx(source, target, false, nullptr);
            FAIL() << "no error raised";
        } catch (const QKException &e) {
            EXPECT_EQ(e.WideMessage(), u"Datei "_s + target + u" kann nicht erstellt werden"_s);
        }
    });
    // With true the read-only target is replaced: its 3 bytes become the source's 10, and the
    // attribute is gone afterwards.
    CopyFileWithProgressEx(source, target, true, nullptr);
    EXPECT_EQ(FileSizeByName(target), 10);
    EXPECT_FALSE(WideFileGetAttr(target) & faReadOnly);
}
