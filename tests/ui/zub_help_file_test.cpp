// The help file of the interface language, its copy from a medium that is no
// local disk, the registration paths and the navigation history item.

#include "ui/zub_help_file.h"
#include "ui/zub_history_object.h"

#include "support/zub_test_files.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

class HelpFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        folder = zubtest::NewFolder();
        ResetHelpFile();
        SetHtmlHelpProbe([this] { return viewer; });
    }
    void TearDown() override
    {
        SetHtmlHelpProbe({});
        ResetHelpFile();
    }
    void Touch(const QString &name) { zubtest::WriteBytes(folder + u'/' + name, "help"); }

    QString folder;
    bool viewer = true;
};

TEST_F(HelpFileTest, French_FallsBackToEnglishThenGerman)
{
    Touch(u"ZubEN.chm"_s);
    Touch(u"ZubDE.chm"_s);
    SelectHelpFile(u"Zub"_s, u"FR"_s, true, folder);
    EXPECT_EQ(HelpFileInUse(), folder + u"/ZubEN.chm"_s);
    EXPECT_TRUE(HelpIsHtml());
    EXPECT_TRUE(IsChmHelpFile());
    EXPECT_TRUE(ApplicationHelpFile().isEmpty());

    // Only German present, language first in the name.
    ResetHelpFile();
    Touch(u"DEZub.chm"_s);
    SelectHelpFile(u"Zub"_s, u"FR"_s, false, folder);
    EXPECT_EQ(HelpFileInUse(), folder + u"/DEZub.chm"_s);
}

TEST_F(HelpFileTest, NoViewer_TakesTheOldStyleFile_NothingPresentGivesGermanHlp)
{
    viewer = false;
    Touch(u"ZubFR.chm"_s);
    Touch(u"ZubEN.hlp"_s);
    SelectHelpFile(u"Zub"_s, u"FR"_s, true, folder);
    EXPECT_EQ(HelpFileInUse(), folder + u"/ZubEN.hlp"_s);
    EXPECT_FALSE(HelpIsHtml());
    EXPECT_EQ(ApplicationHelpFile(), folder + u"/ZubEN.hlp"_s);

    ResetHelpFile();
    const QString empty = zubtest::NewFolder();
    SelectHelpFile(u"Zub"_s, u"FR"_s, true, empty);
    EXPECT_EQ(RequestedHelpFile(), empty + u"/ZubDE.hlp"_s);
    EXPECT_EQ(ApplicationHelpFile(), empty + u"/ZubDE.hlp"_s);
    EXPECT_FALSE(IsChmHelpFile());
    EXPECT_FALSE(ShowHelpFile()); // no file to open
}

TEST_F(HelpFileTest, HtmlPage_BeforeTheOldStyleFile_FirstFolderHoldingOneWins)
{
    // the program's folder holds none, the catalogue's an HTML page
    const QString catalogue = zubtest::NewFolder();
    zubtest::WriteBytes(catalogue + u"/ZubEN.htm"_s, "<html></html>");
    zubtest::WriteBytes(catalogue + u"/ZubDE.hlp"_s, "help");
    SelectHelpFile(u"Zub"_s, u"FR"_s, true, QStringList { folder, catalogue });
    EXPECT_EQ(HelpFileInUse(), catalogue + u"/ZubEN.htm"_s);
    EXPECT_TRUE(IsHelpPage());
    EXPECT_FALSE(HelpIsHtml());
    EXPECT_FALSE(IsChmHelpFile());

    // help beside the program comes first, a compiled one before a page
    Touch(u"ZubDE.hlp"_s);
    SelectHelpFile(u"Zub"_s, u"FR"_s, true, QStringList { folder, catalogue });
    EXPECT_EQ(HelpFileInUse(), folder + u"/ZubDE.hlp"_s);
    EXPECT_FALSE(IsHelpPage());
    zubtest::WriteBytes(catalogue + u"/ZubFR.chm"_s, "help");
    zubtest::WriteBytes(catalogue + u"/ZubFR.html"_s, "<html></html>");
    SelectHelpFile(u"Zub"_s, u"FR"_s, true, QStringList { catalogue });
    EXPECT_EQ(HelpFileInUse(), catalogue + u"/ZubFR.chm"_s);
    viewer = false;
    SelectHelpFile(u"Zub"_s, u"FR"_s, true, QStringList { catalogue });
    EXPECT_EQ(HelpFileInUse(), catalogue + u"/ZubFR.html"_s);
    EXPECT_TRUE(IsHelpPage());

    // none anywhere: the German old-style name in the first folder
    const QString empty = zubtest::NewFolder();
    SelectHelpFile(u"Zub"_s, u"FR"_s, true, QStringList { empty, zubtest::NewFolder() });
    EXPECT_EQ(RequestedHelpFile(), empty + u"/ZubDE.hlp"_s);
    EXPECT_FALSE(IsHelpPage());
}

TEST_F(HelpFileTest, NotOnALocalDisk_CopiedOnceIntoTheUsersFolder)
{
    const QString data = zubtest::NewFolder();
    qputenv("XDG_DATA_HOME", data.toLocal8Bit());
    Touch(u"ZubDE.chm"_s);
    // A relative path names no local disk for sure.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder);
    const QString copy = LocalizeHelpFile(u"ZubDE.chm"_s);
    EXPECT_TRUE(copy.startsWith(data + u"/Vandrel/"_s)) << copy.toStdString();
    EXPECT_TRUE(copy.endsWith(u"/ZubDE.chm"_s));
    EXPECT_TRUE(QFile::exists(copy));
    // Unchanged source: the copy is used as it is.
    zubtest::WriteBytes(copy, "mine");
    EXPECT_EQ(LocalizeHelpFile(u"ZubDE.chm"_s), copy);
    EXPECT_EQ(zubtest::ReadBytes(copy), QByteArray("mine"));
    QDir::setCurrent(previous);
    qunsetenv("XDG_DATA_HOME");

    // A file on the local disk stays where it is.
    EXPECT_EQ(LocalizeHelpFile(folder + u"/ZubDE.chm"_s), folder + u"/ZubDE.chm"_s);
}

TEST(HtmlHelpVersion, Above472)
{
    EXPECT_FALSE(IsHtmlHelpVersionAvailable(4, 72));
    EXPECT_TRUE(IsHtmlHelpVersionAvailable(4, 73));
    EXPECT_TRUE(IsHtmlHelpVersionAvailable(5, 0));
    EXPECT_FALSE(IsHtmlHelpVersionAvailable(3, 99));
}

TEST(ServerPath, QuotesAndTrailingSeparatorsGo)
{
    const QString quoted = u"\"C:\\Program Files\\Adobe\\Reader\\AcroRd32.exe\""_s;
    EXPECT_EQ(ServerPathDir(quoted), u"C:/Program Files/Adobe/Reader"_s);
    EXPECT_EQ(ServerPathFileName(quoted), u"AcroRd32.exe"_s);
    EXPECT_EQ(ServerPathFileName(u"/opt/acro/acroread"_s), u"acroread"_s);
    EXPECT_EQ(ServerPathDir(u"acroread"_s), QString());
    // Nothing of Adobe's is installed here: every answer is empty.
    if (GetAcrobatDir().isEmpty()) {
        EXPECT_TRUE(GetAcrobatPluginDir().isEmpty());
        EXPECT_TRUE(GetAcrobatVersion().isEmpty());
    }
}

struct CountedPayload : THistoryPayload {
    explicit CountedPayload(int &alive)
        : alive(alive)
    {
        ++alive;
    }
    ~CountedPayload() override { --alive; }
    int &alive;
};

TEST(HistoryObject, OwnsItsPayload)
{
    int alive = 0;
    {
        THistoryObject item;
        EXPECT_FALSE(item.Recorded);
        EXPECT_EQ(item.Payload(), nullptr);
        item.SetPayload(std::make_unique<CountedPayload>(alive));
        item.SetPayload(std::make_unique<CountedPayload>(alive));
        EXPECT_EQ(alive, 1); // the replaced one is freed
        item.SetPayload(nullptr);
        EXPECT_EQ(alive, 0);
        item.SetPayload(std::make_unique<CountedPayload>(alive));
    }
    EXPECT_EQ(alive, 0);
}

} // namespace
