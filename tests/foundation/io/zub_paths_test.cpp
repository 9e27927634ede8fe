/*
 * Compares path functions with fixed expected strings, then looks names up in real folders built
 * under the scratch directory. The purely textual tests need no files, since they only examine
 * returned strings and flags. The lookup tests first lay out a small tree with Touch, because the
 * spelling of a name or the target of a link can only be found on disk. Stored names use
 * backslashes and native paths forward slashes, and a lookup has to cope with both at once.
 */
#include "foundation/io/zub_paths.h"

#include "support/zub_test_support.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace
{

// Makes an empty file and its parent folders. The path needs a slash: without one, lastIndexOf
// gives -1 and left(-1) returns the entire name, which would become a folder. A failed assertion
// leaves only this helper, so the calling test goes on.
void Touch(const QString &path)
{
    QDir().mkpath(path.left(path.lastIndexOf(u'/')));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

} // namespace

TEST(Paths, NormalizeAndNameParts)
{
    // Trailing separators of both kinds are removed, however many there are. A lone root therefore
    // ends up empty and can no longer be told from no path.
    EXPECT_EQ(NormalizePath(u"/data/dir//\\"_s), u"/data/dir"_s);
    EXPECT_EQ(NormalizePath(u"\\"_s), QString());
    EXPECT_EQ(NormalizePath(u"/"_s), QString());
    EXPECT_EQ(NormalizePath(u"rel/x"_s), u"rel/x"_s);

    EXPECT_EQ(IncludeTrailingBackslash(u"/a"_s), u"/a/"_s);
    EXPECT_EQ(IncludeTrailingBackslash(u"/a/"_s), u"/a/"_s);
    // An empty path gets no separator, because that would turn "no folder" into the root.
    EXPECT_EQ(IncludeTrailingBackslash(QString()), QString());

    EXPECT_EQ(ExtractPathUpTo(u"/a/b/c.txt"_s, u"/"_s), u"/a/b/"_s);
    EXPECT_EQ(ExtractPathUpTo(u"c.txt"_s, u"/"_s), QString());

    // Only the last extension goes, so "c.tar.gz" leaves "c.tar". The flag decides whether the
    // folder is dropped too. A dot in a folder name such as "a.d" must not count as the start of
    // an extension.
    EXPECT_EQ(ExtractFileBaseName(u"/a.d/b/c.tar.gz"_s, false), u"/a.d/b/c.tar"_s);
    EXPECT_EQ(ExtractFileBaseName(u"/a.d/b/c.tar.gz"_s, true), u"c.tar"_s);
    EXPECT_EQ(ExtractFileBaseName(u"/a.d/b"_s, true), u"b"_s);
    EXPECT_EQ(ReplaceFileExt(u"/a.d/b"_s, u".txt"_s), u"/a.d/b.txt"_s);
    // The second argument is returned only when the name has no extension. An extension that is
    // found keeps its letter case.
    EXPECT_EQ(GetFileExtNoDot(u"/x/y.PNG"_s, u"bmp"_s), u"PNG"_s);
    EXPECT_EQ(GetFileExtNoDot(u"/x.d/y"_s, u"bmp"_s), u"bmp"_s);

    EXPECT_TRUE(IsAbsolutePath(u"/x"_s));
    EXPECT_FALSE(IsAbsolutePath(u"x/y"_s));
    EXPECT_EQ(AddBaseFolder(u"x/y"_s, u"/base/"_s), u"/base/x/y"_s);
    EXPECT_EQ(AddBaseFolder(u"/abs"_s, u"/base"_s), u"/abs"_s);
    EXPECT_EQ(AddBaseFolder(u"x"_s, QString()), u"x"_s);
    EXPECT_EQ(AddBaseFolder(QString(), u"/base"_s), QString());
}

TEST(Paths, MakeRelativePath)
{
    struct Row {
        QString base;
        QString path;
        QString expected;
        bool below;
    };
    // The path is shortened even where the result is false: "/Data/" and "/Database/y.txt" share
    // only the root, which leaves "Database/y.txt". Callers must check the result before they join
    // the remainder to the base.
    const QList<Row> rows = {
        { u"/Data/"_s, u"/Data/x/y.txt"_s, u"x/y.txt"_s, true },
        { u"/Data"_s, u"/Data"_s, QString(), true },
        // Only whole folder names count.
        { u"/Data/"_s, u"/Database/y.txt"_s, u"Database/y.txt"_s, false },
        // Native file names keep their letter case.
        { u"/Data"_s, u"/data/y.txt"_s, u"data/y.txt"_s, false },
        { u"/"_s, u"/etc/x"_s, u"etc/x"_s, true },
        { QString(), u"/etc/x"_s, u"etc/x"_s, false },
    };
    for (const Row &row : rows) {
        // The function rewrites its argument in place, so it gets a copy and the row stays intact
        // for the messages.
        QString path = row.path;
        EXPECT_EQ(MakeRelativePath(row.base, path), row.below) << row.path.toStdString();
        EXPECT_EQ(path, row.expected) << row.path.toStdString();
    }
}

TEST(Paths, ResolveAndCollapseParentReferences)
{
    EXPECT_EQ(ResolveRelativePath(u"/a/b"_s, u"../../c"_s), u"/c"_s);
    EXPECT_EQ(ResolveRelativePath(u"/a/b/"_s, u"../c"_s), u"/a/c"_s);
    // Two levels can be climbed from "/a/b", the third would pass the root. The answer is then
    // empty rather than cut off at the root.
    EXPECT_EQ(ResolveRelativePath(u"/a/b"_s, u"../../../c"_s), QString());
    EXPECT_EQ(ResolveRelativePath(u"/a/b"_s, u"./c/d"_s), u"/a/b/c/d"_s);
    // Stored separators are accepted.
    EXPECT_EQ(ResolveRelativePath(u"/a/b"_s, u"..\\c\\d"_s), u"/a/c/d"_s);
    EXPECT_EQ(ResolveRelativePath(u"a/b"_s, u"../../c"_s), QString());

    EXPECT_EQ(CollapseParentRefs(u"/a/b/../c"_s), u"/a/c"_s);
    EXPECT_EQ(CollapseParentRefs(u"a/b/../c"_s), u"a/c"_s);
    EXPECT_EQ(CollapseParentRefs(u"a/../c"_s), u"c"_s);
    EXPECT_EQ(CollapseParentRefs(u"/a/b/c/../../d"_s), u"/a/d"_s);
    EXPECT_EQ(CollapsePathOrUrl(u"http://host/a/../b"_s), u"http://host/b"_s);
    EXPECT_TRUE(IsHttpUrl(u"HTTPS://x"_s));
    EXPECT_FALSE(IsHttpUrl(u"ftp://x"_s));
}

TEST(Paths, FileNameCharacters)
{
    // Each forbidden character becomes one underscore, so CR LF gives two and the length stays the
    // same. Square brackets are replaced here although IsValidFileName accepts them.
    EXPECT_EQ(
        MakeValidFileName(u"a\"b*c/d:e<f>g?h[i\\j]k|l\r\nm"_s), u"a_b_c_d_e_f_g_h_i_j_k_l__m"_s);
    EXPECT_TRUE(IsValidFileName(u"Teil [1].png"_s));
    EXPECT_FALSE(IsValidFileName(u"a|b"_s));
    EXPECT_FALSE(IsValidFileName(u"a\"b"_s));
}

TEST(Paths, ExpandEnvironmentVars_AnyCaseEveryOccurrence)
{
    qputenv("ZUBTEST_ONE", "1");
    qputenv("ZUBTEST_TWO", "two");
    // A name without a variable stays in the text, percent signs included. The variables set above
    // remain in the process after this test.
    EXPECT_EQ(ExpandEnvironmentVars(u"%ZUBTEST_ONE%/%zubtest_two%/%zubtest_two%/%ZUBTEST_X%"_s),
        u"1/two/two/%ZUBTEST_X%"_s);
    EXPECT_EQ(NormalizePath(u"%ZUBTEST_ONE%/"_s, true), u"1"_s);
    EXPECT_TRUE(GetEnvironmentList().contains(u"ZUBTEST_TWO=two"_s));
}

TEST(StoredPaths, ConvertedToNativeAndBack)
{
    EXPECT_EQ(StoredPathToNative(u"Bilder\\Sub\\Teil.png"_s), u"Bilder/Sub/Teil.png"_s);
    EXPECT_EQ(NativePathToStored(u"Bilder/Sub/Teil.png"_s), u"Bilder\\Sub\\Teil.png"_s);
}

TEST(StoredPaths, FoundWithoutRegardToLetterCase)
{
    const QString root = zubtest::ScratchDir() + u"/Katalog"_s;
    Touch(root + u"/Bilder/Sub/Teil.PNG"_s);
    Touch(root + u"/Docs/a.txt"_s);
    // The two names differ only in case, so the scratch folder must lie on a case-sensitive file
    // system.
    Touch(root + u"/Docs/A.txt"_s);

    EXPECT_EQ(FindPathNoCase(root + u"/bilder/SUB/teil.png"_s), root + u"/Bilder/Sub/Teil.PNG"_s);
    EXPECT_EQ(FindPathNoCase(root + u"/bilder"_s), root + u"/Bilder"_s);
    // An exact spelling wins over other matches.
    EXPECT_EQ(FindPathNoCase(root + u"/docs/A.txt"_s), root + u"/Docs/A.txt"_s);
    EXPECT_EQ(FindPathNoCase(root + u"/docs/a.txt"_s), root + u"/Docs/a.txt"_s);
    // Nothing matches: the path comes back as it was.
    EXPECT_EQ(FindPathNoCase(root + u"/bilder/fehlt.png"_s), root + u"/bilder/fehlt.png"_s);

    EXPECT_EQ(ResolveStoredPath(u"BILDER\\sub\\teil.png"_s, root + u"/"_s),
        root + u"/Bilder/Sub/Teil.PNG"_s);
    // The ".." is kept in the result. Only the spelling of the parts is adapted to the disk.
    EXPECT_EQ(ResolveStoredPath(u"Docs\\..\\Bilder\\Sub\\teil.png"_s, root),
        root + u"/Docs/../Bilder/Sub/Teil.PNG"_s);
}

TEST(ConfinedPaths, OutsideNamesStayInsideTheirFolder)
{
    const QString root = zubtest::ScratchDir() + u"/Paket"_s;
    Touch(root + u"/Daten/Teil.blob"_s);
    Touch(zubtest::ScratchDir() + u"/geheim.txt"_s);
    // The link leads to the parent of the root, so "Daten/raus/geheim.txt" names an existing file
    // that really lies outside. Its refusal can't be explained by a missing file.
    ASSERT_TRUE(QFile::link(zubtest::ScratchDir(), root + u"/Daten/raus"_s));

    EXPECT_EQ(ResolveInsideFolder(u"daten\\TEIL.blob"_s, root), root + u"/Daten/Teil.blob"_s);
    // A file that doesn't exist yet is accepted as long as its place is inside the folder, which
    // lets callers create new files.
    EXPECT_EQ(ResolveInsideFolder(u"./Daten/neu.xml"_s, root + u"/"_s), root + u"/Daten/neu.xml"_s);
    // climbing, absolute and drive names, the folder itself and a link that
    // leads out are refused
    for (const QString &name : { u"../geheim.txt"_s, u"Daten\\..\\..\\geheim.txt"_s,
             u"/etc/passwd"_s, u"C:\\x.txt"_s, QString(), u"."_s, u"Daten/raus/geheim.txt"_s })
        EXPECT_TRUE(ResolveInsideFolder(name, root).isEmpty()) << name.toStdString();

    QString relative;
    EXPECT_TRUE(SafeRelativeName(u"a\\.\\b//c"_s, relative));
    EXPECT_EQ(relative, u"a/b/c"_s);
    EXPECT_TRUE(IsInside(u"/a/b"_s, u"/a/b/c"_s));
    // "/a/bc" begins with the same characters as "/a/b", but a folder name has to match as a
    // whole.
    EXPECT_FALSE(IsInside(u"/a/b"_s, u"/a/bc"_s));
}

TEST(Paths, ProgramFolder)
{
    EXPECT_TRUE(QFileInfo(GetExeName()).isFile());
    EXPECT_EQ(GetProgramDir(), QFileInfo(GetExeName()).absolutePath());
}
