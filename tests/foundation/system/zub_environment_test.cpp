#include "foundation/system/zub_environment.h"

#include "support/zub_test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>

using namespace Qt::StringLiterals;

namespace
{

class AutomationSample : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int Quantity READ Quantity CONSTANT)
public:
    int Quantity() const { return 3; }
    Q_INVOKABLE void OpenCatalogue(const QString &) { }
};

// Sets an environment variable for the life of the object.
class ScopedVariable
{
public:
    ScopedVariable(const char *name, const QByteArray &value)
        : m_name(name)
        , m_had(qEnvironmentVariableIsSet(name))
        , m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedVariable()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

} // namespace

TEST(Environment, ExtensionClasses)
{
    using Probe = bool (*)(const QString &);
    struct Row {
        const char *name;
        Probe probe;
        QStringList yes;
        QStringList no;
    };
    const Row rows[] = {
        { "video", IsVideoExt, { u"avi"_s, u".MPEG"_s, u"Mp4"_s, u"qt"_s },
            { u"mp3"_s, u"mkv"_s } },
        { "audio", IsAudioExt, { u".wav"_s, u"MIDI"_s }, { u"avi"_s } },
        { "media", IsMediaExt, { u"wma"_s, u"wmv"_s }, { u"pdf"_s } },
        { "mp4", IsMp4Ext, { u".mp4"_s }, { u"mpg"_s } },
        { "executable", IsExecutableExt, { u"bat"_s, u".Exe"_s, u"COM"_s }, { u"sh"_s } },
        { "raster", IsRasterImageExt, { u"tif"_s, u".TIFF"_s, u"wmf"_s }, { u"gif"_s, u"svg"_s } },
        { "svg", IsSvgExt, { u"svgz"_s }, { u"svg.gz"_s } },
        { "xvl", IsXvlExt, { u"XV3"_s, u".xv2"_s }, { u"xvl"_s } },
        { "jt", IsJtExt, { u".jt"_s }, { u"jpg"_s } },
        { "cgm", IsCgmExt, { u"cgm"_s, u"iso"_s, u".isoz"_s }, { u"img"_s } },
        { "smg", IsSmgExt, { u"SMG"_s }, { u"sgm"_s } },
        { "drawing", IsViewerDrawingExt, { u"svg"_s, u"xv3"_s, u"jt"_s, u"cgm"_s, u"smg"_s },
            { u"png"_s } },
        { "vector or 3D", IsVectorOr3DExt, { u"svgz"_s, u"xv2"_s, u"jt"_s, u"smg"_s },
            { u"cgm"_s, u"isoz"_s } },
        { "browser text", IsBrowserTextExt, { u"txt"_s, u".gif"_s, u"htm"_s }, { u"xml"_s } },
        { "html or xml", IsHtmlOrXmlExt, { u"xml"_s, u"HTML"_s }, { u"txt"_s } },
        { "excel", IsExcelExt, { u"xls"_s, u".XLSX"_s, u"xlsm"_s, u"xlsb"_s }, { u"csv"_s } },
        { "word", IsWordExt, { u"doc"_s, u".DOCX"_s, u"docm"_s }, { u"odt"_s } },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        for (const QString &ext : row.yes)
            EXPECT_TRUE(row.probe(ext)) << ext.toStdString();
        for (const QString &ext : row.no)
            EXPECT_FALSE(row.probe(ext)) << ext.toStdString();
        EXPECT_FALSE(row.probe(QString()));
        EXPECT_FALSE(row.probe(u"."_s));
    }
}

TEST(Environment, BrowserProbesDescribeTheEmbeddedBrowser)
{
    EXPECT_EQ(GetIEVersion(false), GetIEVersion(true).left(4));
    EXPECT_TRUE(IsIEVersionAtLeast(u"5.0"_s));
    EXPECT_TRUE(IsIEVersionAtLeast(u"9.0"_s));
    EXPECT_FALSE(IsIEVersionAtLeast(u"99.1"_s));
    EXPECT_TRUE(CanShowInBrowser(u"/docs/manual.PDF"_s));
    EXPECT_TRUE(CanShowInBrowser(u"page.htm"_s));
    EXPECT_FALSE(CanShowInBrowser(u"letter.docx"_s));
    EXPECT_FALSE(CanShowInBrowser(u"no-extension"_s));
    EXPECT_EQ(GetComServerVersion(u"Excel.Application"_s), 0);
    CheckMinimumEnvironment(); // returns: the program runs here
}

TEST(Environment, JavaHomeComesFromTheInstallation)
{
    const QString home = zubtest::ScratchDir() + u"/jdk-test"_s;
    QDir().mkpath(home + u"/bin"_s);
    QFile java(home + u"/bin/java"_s);
    ASSERT_TRUE(java.open(QIODevice::WriteOnly));
    java.write("#!/bin/sh\n");
    java.close();
    java.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile release(home + u"/release"_s);
    ASSERT_TRUE(release.open(QIODevice::WriteOnly));
    release.write("IMPLEMENTOR=\"Test\"\nJAVA_VERSION=\"17.0.42\"\nOS_NAME=\"Linux\"\n");
    release.close();

    const ScopedVariable javaHome("JAVA_HOME", QFile::encodeName(home));
    EXPECT_EQ(GetJavaCurrentVersion(), u"17.0.42"_s);
    EXPECT_EQ(GetJavaHome(u"CurrentVersion"_s), home);
    EXPECT_EQ(GetJavaHome(u"Java6FamilyVersion"_s), QString());
    EXPECT_EQ(GetJavaHome(u"NoSuchValue"_s), QString());
}

TEST(Environment, MemoryFiguresAreThoseOfThisMachine)
{
    QFile meminfo(u"/proc/meminfo"_s);
    ASSERT_TRUE(meminfo.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString total = QString::fromLatin1(meminfo.readLine()).simplified();
    ASSERT_TRUE(total.startsWith(u"MemTotal:"_s));
    EXPECT_EQ(GetTotalPhysicalMemory(), total.section(u' ', 1, 1).toULongLong() * 1024);

    // A 64-bit address space always has room for the largest request; more
    // than that is never asked for.
    EXPECT_EQ(GetMaxAllocatableMemory(4000), 2047);
    EXPECT_EQ(GetMaxAllocatableMemory(256), 256);
}

TEST(Environment, MaxAllocatableMemory_SearchesForTheLargestBlock)
{
    constexpr qint64 mb = 1024 * 1024;
    const qint64 pageSize = 4096;
    struct Row {
        const char *name;
        int requestedMB;
        qint64 limitBytes; // the largest block that can be reserved
        int expectedMB;
    };
    const Row rows[] = {
        { "everything fits", 256, 4096 * mb, 256 },
        { "over the cap", 4000, 8192 * mb, 2047 },
        { "the reserve does not fit the request", 1000, 1000 * mb, 936 },
        { "room for part of the request", 500, 64 * mb + 300 * mb + mb / 2, 300 },
        { "not even the reserve", 100, 10 * mb, 0 },
        { "nothing asked", 0, 4096 * mb, 0 },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        qint64 largestAsked = 0;
        const int result = MaxAllocatableMemoryWith(row.requestedMB, pageSize, [&](qint64 bytes) {
            largestAsked = qMax(largestAsked, bytes);
            return bytes <= row.limitBytes;
        });
        EXPECT_EQ(result, row.expectedMB);
        EXPECT_LE(largestAsked, 2047 * mb + 64 * mb);
    }
}

TEST(Environment, Fonts)
{
    QStringList families { u"stale entry"_s };
    GetInstalledFonts(families);
    EXPECT_FALSE(families.contains(u"stale entry"_s));
    EXPECT_TRUE(families.contains(u"DejaVu Sans"_s)) << "needs fonts-dejavu-core";

    for (int index = 0; index <= 4; ++index) {
        EXPECT_FALSE(GetSystemFontName(index).isEmpty()) << index;
        EXPECT_GT(GetSystemFontSize(index), 0) << index;
    }
    QFont font(u"DejaVu Serif"_s, 31);
    GetSystemFont(5, font);
    EXPECT_EQ(font.family(), u"DejaVu Serif"_s);
    EXPECT_EQ(font.pointSize(), 31);
    EXPECT_EQ(GetSystemFontName(-1), QString());
}

TEST(Environment, AutomationMembersComeFromTheMetaObject)
{
    AutomationSample sample;
    EXPECT_TRUE(HasAutomationMethod(&sample, u"OpenCatalogue"_s));
    EXPECT_FALSE(HasAutomationMethod(&sample, u"opencatalogue"_s));
    EXPECT_FALSE(HasAutomationMethod(&sample, u"deleteLater"_s));
    EXPECT_FALSE(HasAutomationMethod(nullptr, u"OpenCatalogue"_s));

    QStringList members;
    ListAutomationMembers(&sample, members, true, false);
    EXPECT_EQ(members, QStringList { u"OpenCatalogue"_s });
    members.clear();
    ListAutomationMembers(&sample, members, false, true);
    ASSERT_EQ(members.size(), 1);
    EXPECT_TRUE(members.first().endsWith(u" Quantity"_s));
    EXPECT_GT(members.first().section(u' ', 0, 0).toInt(), 0);
}

TEST(Environment, ServerListIsEmptyHere)
{
    QStringList servers { u"old"_s };
    EXPECT_EQ(LoadAvailableServerList(4, &servers), kNoBrowserServersFound);
    EXPECT_TRUE(servers.isEmpty());
    EXPECT_EQ(LoadAvailableServerList(4, nullptr), kNoBrowserServersFound);
}

#include "zub_environment_test.moc"
