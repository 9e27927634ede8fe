// The system report: its line rules, the file-information lines (CRC-32
// checked against zlib), the installation listing, the helpers that read the
// system's files, the saved UTF-16 file and the support zip.

#include "app/zub_system_report.h"

#include "config/zub_config.h"
#include "config/zub_config_xml_fast.h"
#include "foundation/io/zub_files.h"

#include "config_test_util.h"
#include "support/zub_test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <langinfo.h>
#include <zlib.h>

using namespace Qt::StringLiterals;

namespace
{

QString Write(const QString &path, const QByteArray &bytes, const QDateTime &time = {})
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    if (time.isValid()) {
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        EXPECT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
    }
    return path;
}

QString ZlibCrc(const QByteArray &bytes)
{
    const uLong crc = crc32(crc32(0L, Z_NULL, 0),
        reinterpret_cast<const Bytef *>(bytes.constData()), uInt(bytes.size()));
    return QString::number(quint32(crc), 16);
}

TEST(SystemReport, LineRules)
{
    TSystemReport report;
    report.AddReportLine(0, u"Date/Time"_s, u"now"_s);
    report.AddSection(u"System"_s);
    report.AddReportLine(1, u"Computername"_s, u"host"_s);
    report.AddReportLine(2, u"Version Keldmar"_s, QString());
    report.AddReportLine(1, QString(), QString());
    report.AddSection(u"CPU"_s);
    report.AddReportLine(3, u"Name"_s, u"x"_s);
    EXPECT_EQ(report.Lines(),
        (QStringList { u"Date/Time: now"_s, u"System"_s, u"   Computername: host"_s,
            u"      Version Keldmar"_s, QString(), QString(), u"CPU"_s, u"         Name: x"_s }));
    EXPECT_EQ(TSystemReport::BoolText(true), u"True"_s);
    EXPECT_EQ(TSystemReport::BoolText(false), u"False"_s);
}

TEST(SystemReport, MonitorsMarkOnlyThePrimary)
{
    TSystemReport report;
    report.AddMonitors({ { QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040), false },
        { QRect(1920, -200, 1280, 1024), QRect(1920, -200, 1280, 1024), true } });
    EXPECT_EQ(report.Lines(),
        (QStringList { u"   Monitors"_s, u"      Monitor-No.: 0"_s, u"         Left = 0, Top = 0"_s,
            u"         Width = 1920, Height = 1080"_s, u"         Workarea=0,0,1920,1040"_s,
            u"      Monitor-No.: 1 (Primary)"_s, u"         Left = 1920, Top = -200"_s,
            u"         Width = 1280, Height = 1024"_s,
            u"         Workarea=1920,-200,3200,824"_s }));
}

// --- file information lines ---------------------------------------------------------------

struct FileInfoCase : zubtest::NamedRow {
    int flags;
    const char16_t *expected; // %T the time, %C the CRC
};

class FileInfoTest : public testing::TestWithParam<FileInfoCase>
{
};

TEST_P(FileInfoTest, FlagsInTheirOrder)
{
    const QString folder = zubtest::NewFolder();
    QByteArray content(5000, 'x');
    content.append("the end");
    const QDateTime time(QDate(2024, 1, 31), QTime(13, 45, 7));
    const QString path = Write(folder + u"/sub/data.bin"_s, content, time);
    QString expected = QString::fromUtf16(GetParam().expected);
    expected.replace(u"%T"_s, u"2024-01-31 13:45:07"_s);
    expected.replace(u"%C"_s, ZlibCrc(content));
    EXPECT_EQ(FormatFileInfo(path, GetParam().flags, folder), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FileInfoTest,
    testing::Values(FileInfoCase { { "name_only" }, 0, u"sub/data.bin: " },
        FileInfoCase { { "time" }, fiDateTime, u"sub/data.bin:  %T" },
        FileInfoCase { { "size_truncated" }, fiSize, u"sub/data.bin: , 4kB" },
        // no version resource: nothing for the version
        FileInfoCase { { "all" }, fiAll, u"sub/data.bin:  %T, 4kB, CRC32=%C" },
        FileInfoCase { { "crc" }, fiCrc32, u"sub/data.bin: , CRC32=%C" }),
    zubtest::RowName);

TEST(FileInfo, CrcIsZlibsAlsoWithTheHighBitSet)
{
    const QString folder = zubtest::NewFolder();
    // Contents whose CRC-32 has the high bit set and one with leading zero
    // digits are printed as zlib gives them.
    for (const QByteArray &content :
        { QByteArray("a"), QByteArray("The quick brown fox"), QByteArray(100000, '\xA7') }) {
        const QString path = Write(folder + u"/f.dat"_s, content);
        EXPECT_EQ(FormatFileInfo(path, fiCrc32), u"f.dat: , CRC32="_s + ZlibCrc(content));
    }
}

TEST(FileInfo, MissingFileGivesEmptyAndNameWithoutBaseIsTheFileName)
{
    const QString folder = zubtest::NewFolder();
    EXPECT_EQ(FormatFileInfo(folder + u"/none.txt"_s, fiAll), QString());
    EXPECT_EQ(FormatFileInfo(folder, fiAll), QString());
    const QString path = Write(folder + u"/deep/x.txt"_s, "12");
    EXPECT_EQ(FormatFileInfo(path, fiSize), u"x.txt: , 0kB"_s);
}

// --- installation listing ---------------------------------------------------------------

TEST(InstallationSections, ListsTheSearchedFolderWithoutCrcWhenNotTicked)
{
    const QString folder = zubtest::NewFolder();
    Write(folder + u"/a.txt"_s, QByteArray(2048, 'a'));
    Write(folder + u"/lib/b.so"_s, "b");
    TSystemReport report;
    report.AddInstallationSections(folder + u"/"_s, false, false, nullptr);
    ASSERT_EQ(report.Lines().size(), 3);
    EXPECT_EQ(report.Lines().at(0), u"MOLVERANT"_s);
    EXPECT_EQ(report.Lines().at(1), u"   Searched directory: "_s + folder);
    EXPECT_TRUE(report.Lines().at(2).startsWith(u"      a.txt:  "_s));
    EXPECT_TRUE(report.Lines().at(2).endsWith(u", 2kB"_s));

    report.Clear();
    report.AddInstallationSections(folder, true, true, nullptr);
    ASSERT_EQ(report.Lines().size(), 4);
    EXPECT_TRUE(report.Lines().at(3).startsWith(u"      lib/b.so:  "_s));
    EXPECT_TRUE(report.Lines().at(3).contains(u", CRC32="_s));
}

TEST(InstallationSections, AuthoringInstallationListsEachProgramFolderApart)
{
    const QString folder = zubtest::NewFolder();
    Write(folder + u"/Keldmar/Keldmar.exe"_s, "k");
    Write(folder + u"/Tessory/Zub.exe"_s, "t");
    Write(folder + u"/Uninstall.log"_s, "log");
    TSystemReport report;
    report.AddInstallationSections(folder, false, false, nullptr);
    const QStringList lines = report.Lines();
    EXPECT_EQ(lines.at(1), u"   Installation-Directory MOLVERANT: "_s + folder);
    // Without a version resource the line shows the name alone.
    EXPECT_EQ(lines.at(2), u"   Version Keldmar"_s);
    const qsizetype keldmar = lines.indexOf(u"   Directory: "_s + folder + u"/Keldmar"_s);
    const qsizetype tessory = lines.indexOf(u"   Directory: "_s + folder + u"/Tessory"_s);
    ASSERT_GT(keldmar, 0);
    ASSERT_EQ(tessory, keldmar + 2);
    EXPECT_TRUE(lines.at(keldmar + 1).startsWith(u"      Keldmar.exe: "_s));
    EXPECT_TRUE(lines.at(tessory + 1).startsWith(u"      Zub.exe: "_s));
    EXPECT_EQ(tessory + 2, lines.size());
    EXPECT_TRUE(lines.contains(u"Directory Info"_s));
    EXPECT_TRUE(std::any_of(lines.cbegin(), lines.cend(), [](const QString &line) {
        return line.startsWith(u"      Uninstall.log: Uninstall.log:  "_s);
    }));
}

TEST(InstallationSections, MissingFolderAndCancelledListing)
{
    TSystemReport report;
    report.AddInstallationSections(u"/nonexistent/zub"_s, false, false, nullptr);
    EXPECT_EQ(report.Lines(), (QStringList { u"MOLVERANT"_s, u"   Installation not found"_s }));

    const QString folder = zubtest::NewFolder();
    for (int i = 0; i < 5; ++i)
        Write(folder + u"/f"_s + QString::number(i), "x");
    report.Clear();
    int asked = 0;
    report.Cancelled = [&] { return ++asked > 2; };
    report.ListDirectoryFiles(folder, false, fiSize);
    EXPECT_EQ(report.Lines().size(), 2);
}

TEST(SystemReport, WholeReportHasItsSectionsInOrder)
{
    TSystemReport report;
    report.Probes.Printers = [] { return QStringList { u"Office Laser"_s }; };
    report.Collect(zubtest::NewFolder(), false, false, nullptr);
    const QStringList lines = report.Lines();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.at(0).startsWith(u"Date/Time: "_s));
    EXPECT_EQ(lines.at(1), u"System"_s);
    qsizetype last = 0;
    for (const QString &title : { u"Localization Settings"_s, u"Windows Paths"_s,
             u"Proxy settings"_s, u"CPU"_s, u"RAM"_s, u"Loaded DLL's"_s, u"Harddisk"_s,
             u"Printer"_s, u"Java via JNI"_s, u"Runtimes"_s, u"MOLVERANT"_s }) {
        const qsizetype at = lines.indexOf(title);
        ASSERT_GT(at, last) << title.toStdString();
        EXPECT_TRUE(lines.at(at - 1).isEmpty());
        last = at;
    }
    EXPECT_EQ(lines.at(lines.indexOf(u"Printer"_s) + 1), u"   Office Laser"_s);
    EXPECT_TRUE(lines.contains(u"   JNI not loaded"_s));
    // the code page the program's texts are converted with, under the locale's section
    const qsizetype localization = lines.indexOf(u"Localization Settings"_s);
    const qsizetype codepage = lines.indexOf(
        u"   Actual Codepage: "_s + QString::fromLatin1(nl_langinfo(CODESET)));
    EXPECT_GT(codepage, localization);
    EXPECT_LT(codepage, lines.indexOf(u"Windows Paths"_s));
}

// --- helpers over the system's files -----------------------------------------------------------

TEST(SystemReportHelpers, MaxFreeBlockBetweenModulesInListOrder)
{
    const TFreeBlock block
        = FindMaxFreeBlock({ { 0x10000, 0x1000 }, { 0x20000, 0x8000 }, { 0x400000, 0x1000 } });
    EXPECT_EQ(block.Start, 0x28000u);
    EXPECT_EQ(block.End, 0x400000u);
    EXPECT_EQ(FindMaxFreeBlock({}).Size(), 0u);
}

TEST(SystemReportHelpers, CpuInfoOfTheFirstProcessor)
{
    const QByteArray cpuinfo = "processor\t: 0\nvendor_id\t: GenuineIntel\ncpu family\t: 6\n"
                               "model\t\t: 142\nmodel name\t: Intel(R) Core(TM)  i7 CPU\n"
                               "stepping\t: 10\ncpu MHz\t\t: 1992.004\ncpu cores\t: 4\n\n"
                               "processor\t: 1\nvendor_id\t: Other\ncpu family\t: 9\n\n";
    const TCpuInfo cpu = ParseCpuInfo(cpuinfo);
    EXPECT_EQ(cpu.LogicalCores, 2);
    EXPECT_EQ(cpu.PhysicalCores, 4);
    EXPECT_EQ(cpu.Family, 6);
    EXPECT_EQ(cpu.Model, 142);
    EXPECT_EQ(cpu.Stepping, 10);
    EXPECT_EQ(cpu.SpeedMHz, 1992);
    EXPECT_EQ(cpu.Name, u"Intel(R) Core(TM) i7 CPU"_s);
    EXPECT_EQ(CpuManufacturer(cpu.VendorId), u"Intel"_s);
}

TEST(SystemReportHelpers, ProxyLines)
{
    EXPECT_EQ(ProxyLineFor(QString()), u"No Proxy"_s);
    EXPECT_EQ(
        ProxyLineFor(u"http://proxy.example:3128/"_s), u"Server: proxy.example, Port: 3128"_s);
    EXPECT_EQ(ProxyLineFor(u"proxy.example:8080"_s), u"Server: proxy.example, Port: 8080"_s);
    EXPECT_EQ(ProxyLineFor(u"http://user:secret@proxy.example:1/"_s),
        u"Server: proxy.example, Port: 1"_s);
}

TEST(SystemReportHelpers, DefaultPdfApplicationFromMimeappsLists)
{
    const QString first = zubtest::NewFolder();
    const QString second = zubtest::NewFolder();
    Write(second + u"/mimeapps.list"_s,
        "[Added Associations]\napplication/pdf=wrong.desktop;\n"
        "[Default Applications]\napplication/pdf=okular.desktop;evince.desktop;\n");
    EXPECT_EQ(DefaultApplicationFor(u"application/pdf"_s, { first, second }), u"okular.desktop"_s);
    Write(first + u"/applications/mimeapps.list"_s,
        "[Default Applications]\napplication/pdf=a.desktop\n");
    EXPECT_EQ(DefaultApplicationFor(u"application/pdf"_s, { first, second }), u"a.desktop"_s);
    EXPECT_EQ(DefaultApplicationFor(u"text/plain"_s, { first, second }), QString());
}

TEST(SystemReportHelpers, TruncateVersion)
{
    EXPECT_EQ(TruncateVersion(u"2.0.50727"_s, 2), u"2.0"_s);
    EXPECT_EQ(TruncateVersion(u"3.5"_s, 2), u"3.5"_s);
    EXPECT_EQ(TruncateVersion(u"4"_s, 2), u"4"_s);
}

// --- saving and the support zip ---------------------------------------------------------------

TEST(SupportFiles, SavedReportIsUtf16WithByteOrderMark)
{
    const QString path = zubtest::NewFolder() + u"/report.txt"_s;
    SaveReportUtf16({ u"System"_s, u"   Name: Zürich €"_s }, path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_GE(bytes.size(), 2);
    EXPECT_EQ(bytes.left(2), QByteArray("\xFF\xFE", 2));
    const QString text = QString::fromUtf16(
        reinterpret_cast<const char16_t *>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    EXPECT_EQ(text, u"System\r\n   Name: Zürich €\r\n"_s);
}

TEST(SupportFiles, ZipHoldsTheLogsWithoutPaths)
{
    const QString install = zubtest::NewFolder();
    const QString personal = zubtest::NewFolder();
    Write(install + u"/Uninstall.log"_s, "uninstall");
    Write(personal + u"/XLVFail.log"_s, "fail");
    // QKJNIFail.log does not exist and is left out.
    const QString zip = zubtest::NewFolder() + u"/support.zip"_s;
    ASSERT_TRUE(PackSupportFiles(SupportLogFiles(install, personal), zip));
    QProcess unzip;
    unzip.start(u"unzip"_s, { u"-Z1"_s, zip });
    ASSERT_TRUE(unzip.waitForFinished(-1));
    QStringList names
        = QString::fromUtf8(unzip.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    names.sort();
    EXPECT_EQ(names, (QStringList { u"Uninstall.log"_s, u"XLVFail.log"_s }));

    const QString none = zubtest::NewFolder() + u"/none.zip"_s;
    EXPECT_FALSE(PackSupportFiles(SupportLogFiles(u"/nonexistent"_s, u"/nonexistent"_s), none));
    EXPECT_FALSE(QFileInfo::exists(none));
}

TEST(SupportFiles, RecipientFromTheConfiguration)
{
    configtest::RecordingHooks hooks;
    const QString folder = zubtest::NewFolder();
    hooks.personalDir = folder + u"/personal"_s;
    const QString project = folder + u"/katalog.qkk"_s;
    EXPECT_EQ(SupportRecipient(nullptr), QString::fromUtf16(kDefaultSupportEmail));
    configtest::ChangeInBatch<TZubConfigXMLFast>(project, [](TZubConfigXMLFast &file) {
        file.WriteString(u"VIEWER\\SupportEmail"_s, u"help@dealer.example"_s);
        file.WriteString(u"INSTALL\\ExtSupport\\SupportLink"_s, u"ext@partner.example"_s);
    });
    TZubConfigExe config;
    ASSERT_TRUE(config.OpenConfigFile(project, true));
    EXPECT_EQ(SupportRecipient(&config), u"help@dealer.example"_s);
    config.WriteBool(u"INSTALL\\ExtSupport\\Active"_s, true);
    EXPECT_EQ(SupportRecipient(&config), u"ext@partner.example"_s);
}

} // namespace
