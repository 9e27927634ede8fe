// The About box: the items it shows for the configuration, the standard and
// the custom layout, its ways of closing, the text-number switch, the links
// it opens and the library notices.

#include "app/widgets/zub_about_box.h"
#include "app/zub_maker_info.h"

#include "shell_dialogs_test_util.h"
#include "ui/zub_translate.h"

#include <QLabel>
#include <QLocale>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace shelltest;

namespace
{

// The hidden flag is read instead of isVisible(), because a child of a dialog that has not been
// shown yet is never visible, while its own hidden flag is already set. The text is compared as a
// substring, so markup or a caption around the value does not matter.
bool Shows(const QLabel *label, const QString &text)
{
    return !label->isHidden() && label->text().contains(text);
}

} // namespace

TEST(AboutBox, StandardLayoutWithoutSettings)
{
    Project project = NewProject();
    // All settings are written before the box is constructed, and the checks follow without a
    // further call, so the items must be filled in by the constructor.
    project.config->WriteString(QStringLiteral("DATABASE\\Version"), QStringLiteral("5.3"));
    project.config->WriteString(QStringLiteral("VIEWER\\Kennung"), QStringLiteral("CAT-42"));
    TProtoAboutBox box(nullptr, project.config.get());
    EXPECT_FALSE(box.Info().CustomLayoutEnabled);
    EXPECT_FALSE(box.PanelB.Panel->isHidden());
    EXPECT_TRUE(box.PanelU.Panel->isHidden());
    // Without a custom picture the main picture decides the size, so the label's pixmap and the
    // dialog must both measure 800 x 600.
    EXPECT_EQ(box.ImgMain->pixmap().size(), QSize(800, 600));
    EXPECT_EQ(box.size(), QSize(800, 600));
    EXPECT_TRUE(Shows(box.PanelB.Database, QStringLiteral("5.3")));
    EXPECT_TRUE(Shows(box.PanelB.DVersion, QStringLiteral("DB-Version:")));
    EXPECT_TRUE(Shows(box.PanelB.VVersion, QStringLiteral("Viewerversion:")));
    EXPECT_TRUE(Shows(box.PanelB.ZusatzLiz, QStringLiteral("Lizenzinformation")));
    EXPECT_TRUE(box.PanelB.HTMLInfo->text().contains(QStringLiteral("#1D447F")));
    EXPECT_TRUE(box.PanelB.Marke1->text().contains(QStringLiteral("<font color=\"#1D447F\">")));
    // The identifier only with VIEWER\MitKennung.
    EXPECT_TRUE(box.PanelB.kennung->text().isEmpty());
    // Neither VIEWER\MitUpdate nor VIEWER\ShowCatalogCreationDate is set in this project, so there
    // is nothing to show here.
    EXPECT_TRUE(box.PanelB.UpdateNo->isHidden());
    // The main panel appears when the box is shown.
    EXPECT_TRUE(box.PanelMain->isHidden());
    box.show();
    EXPECT_FALSE(box.PanelMain->isHidden());

    project.config->WriteBool(QStringLiteral("VIEWER\\MitKennung"), true);
    // The setting was changed after the first box had been filled in, so a second box is built to
    // pick it up.
    TProtoAboutBox withId(nullptr, project.config.get());
    EXPECT_TRUE(Shows(withId.PanelB.kennung, QStringLiteral("CAT-42")));
    EXPECT_TRUE(Shows(withId.PanelB.cdver, QStringLiteral("Katalogkennung:")));
}

// One configuration and what the box must show for it. The name becomes part of the test's name,
// so it must be unique in the table and consist of letters, digits and underscores.
struct UpdateRow {
    const char *name;
    bool mitUpdate;
    bool showLastUpdate;
    bool showCreationDate;
    QString createDate;
    QString caption; // empty: both update items hidden
    QString value;
};

class AboutUpdateInfo : public testing::TestWithParam<UpdateRow>
{
};

// Writes one row's settings into a fresh project, builds the box and compares the update caption
// and value. The two list entries are the same for each row; the last one, U-0007, is the one
// expected as the last update.
TEST_P(AboutUpdateInfo, UpdateOrCreationDate)
{
    const UpdateRow &row = GetParam();
    Project project = NewProject();
    TZubConfig &config = *project.config;
    config.WriteBool(QStringLiteral("VIEWER\\MitUpdate"), row.mitUpdate);
    config.WriteBool(QStringLiteral("BROVAN\\Update\\ShowLastUpdateInInfo"), row.showLastUpdate);
    config.WriteBool(QStringLiteral("VIEWER\\ShowCatalogCreationDate"), row.showCreationDate);
    config.WriteStrings(QStringLiteral("BROVAN\\Update\\UpdateList"),
        { QStringLiteral("U-0001"), QStringLiteral("U-0007") });
    // For the rows without a date an empty string is written, which must behave like having no
    // date to show.
    config.WriteString(QStringLiteral("Security\\CatalogCreateDate"), row.createDate);

    TProtoAboutBox box(nullptr, &config);
    // An empty caption stands for "nothing to show". Both labels must then be hidden, and the test
    // returns because there is no value left to compare.
    if (row.caption.isEmpty()) {
        EXPECT_TRUE(box.PanelB.UpdateT->isHidden());
        EXPECT_TRUE(box.PanelB.UpdateNo->isHidden());
        return;
    }
    EXPECT_TRUE(Shows(box.PanelB.UpdateT, row.caption));
    EXPECT_TRUE(Shows(box.PanelB.UpdateNo, row.value));
}

// The expected date is formatted with the default locale, so the table does not depend on the
// language of the machine. It is the day written as 20240309 and as 2024-03-09 in the rows below.
const QString ShortDate = QLocale().toString(QDate(2024, 3, 9), QLocale::ShortFormat);

// MitUpdate decides first: when it is on, the creation date stays hidden even if it is asked for
// (second row). When it is off, ShowLastUpdateInInfo has no effect (hyphens row). A date counts as
// eight digits or with hyphens; month 13, letters and 9.3.2024, which also has eight characters,
// leave both labels hidden.
INSTANTIATE_TEST_SUITE_P(Table, AboutUpdateInfo,
    testing::Values(UpdateRow { "last_update", true, true, false, QString(),
                        QStringLiteral("Update:"), QStringLiteral("U-0007") },
        UpdateRow { "update_without_show_hides_date_too", true, false, true,
            QStringLiteral("20240309"), QString(), QString() },
        UpdateRow { "creation_date_digits", false, false, true, QStringLiteral("20240309"),
            QStringLiteral("Erstellungsdatum:"), ShortDate },
        UpdateRow { "creation_date_hyphens", false, true, true, QStringLiteral("2024-03-09"),
            QStringLiteral("Erstellungsdatum:"), ShortDate },
        UpdateRow { "creation_date_empty", false, false, true, QString(), QString(), QString() },
        UpdateRow { "creation_date_invalid", false, false, true, QStringLiteral("20241399"),
            QString(), QString() },
        UpdateRow { "creation_date_no_number", false, false, true, QStringLiteral("2024-ab-09"),
            QString(), QString() },
        UpdateRow { "creation_date_other_length", false, false, true, QStringLiteral("9.3.2024"),
            QString(), QString() },
        UpdateRow { "nothing_asked", false, false, false, QStringLiteral("20240309"), QString(),
            QString() }),
    [](const testing::TestParamInfo<UpdateRow> &info) { return std::string(info.param.name); });

TEST(AboutBox, CatalogueLogoFitsItsPlace)
{
    Project project = NewProject();
    TZubConfig &config = *project.config;
    const QString key = QStringLiteral("VIEWER\\Logos\\LogoOben");
    {
        // Each box lives in its own block and is gone before the logo setting changes. Without a
        // configured logo the item is reported as not visible, yet the label itself is not hidden.
        TProtoAboutBox box(nullptr, &config);
        EXPECT_FALSE(box.Info()[aiSmallLogo].Visible);
        EXPECT_FALSE(box.ImageLogo->isHidden());
    }
    // Wider than its place: stretched to the width, the height in proportion.
    WritePicture(project.folder + QStringLiteral("/wide.png"), QSize(258, 40), qRgb(1, 2, 3));
    // The setting holds the bare file name; the picture lies in the project folder, so the name is
    // resolved against that folder.
    config.WriteString(key, QStringLiteral("wide.png"));
    {
        TProtoAboutBox box(nullptr, &config);
        EXPECT_TRUE(box.Info()[aiSmallLogo].Visible);
        // The picture of 258 x 40 is halved to the width of 129, which gives a height of 40 * 129
        // / 258 = 20. The top edge stays at 520.
        EXPECT_EQ(box.ImageLogo->geometry(), QRect(664, 520, 129, 20));
    }
    // Taller: moved up by half the difference.
    WritePicture(project.folder + QStringLiteral("/tall.png"), QSize(100, 121), qRgb(1, 2, 3));
    config.WriteString(key, QStringLiteral("tall.png"));
    TProtoAboutBox box(nullptr, &config);
    // The picture is narrower than 129, so it is not scaled: the label keeps its width and takes
    // the picture's height of 121. Its top is 500 instead of 520, so the extra height spreads both
    // upwards and downwards.
    EXPECT_EQ(box.ImageLogo->geometry(), QRect(664, 500, 129, 121));
}

TEST(AboutBox, CustomLayoutNeedsItsPicture)
{
    Project project = NewProject();
    TZubConfig &config = *project.config;
    config.WriteBool(QStringLiteral("Custom\\ViewerEnabled"), true);
    {
        // The switch alone is not enough. The box reports the custom layout as enabled but the
        // picture as missing, and falls back to the standard panel.
        TProtoAboutBox box(nullptr, &config);
        EXPECT_TRUE(box.Info().CustomLayoutEnabled);
        EXPECT_FALSE(box.Info().CustomPicturePresent);
        EXPECT_FALSE(box.PanelB.Panel->isHidden());
        EXPECT_TRUE(box.PanelU.Panel->isHidden());
    }
    WritePicture(project.folder + QStringLiteral("/about.png"), QSize(700, 500), qRgb(200, 0, 0));
    config.WriteString(QStringLiteral("Custom\\ImageAbout"), QStringLiteral("about.png"));
    // The attributes would put the panel outside the picture: it is pulled in.
    config.WriteAttributeInteger(QStringLiteral("Custom\\InfoPos"), QStringLiteral("Left"), 600);
    config.WriteAttributeInteger(QStringLiteral("Custom\\InfoPos"), QStringLiteral("Top"), 450);
    TProtoAboutBox box(nullptr, &config);
    EXPECT_TRUE(box.Info().CustomPicturePresent);
    EXPECT_TRUE(box.PanelB.Panel->isHidden());
    EXPECT_FALSE(box.PanelU.Panel->isHidden());
    // The custom picture takes over the role of the standard one and sets the size of the dialog.
    EXPECT_EQ(box.size(), QSize(700, 500));
    // The panel measures 424 x 178. From the configured 600, 450 it would reach to 1024, 628,
    // beyond the 700 x 500 picture, so its corner moves to 276, 322.
    EXPECT_EQ(box.PanelU.Panel->geometry(), QRect(700 - 424, 500 - 178, 424, 178));
    EXPECT_TRUE(box.PanelU.Panel->autoFillBackground());
    EXPECT_FALSE(box.ImageQkLogoSmallU->isHidden());
    EXPECT_TRUE(box.PanelU.Database->text().contains(QStringLiteral("#1D447F")));
}

TEST(AboutBox, CustomProgramNameInTheInterfaceLanguage)
{
    Project project = NewProject();
    TZubConfig &config = *project.config;
    // No custom picture is configured here, so the name must appear even though the custom panel
    // cannot be used.
    config.WriteBool(QStringLiteral("Custom\\ViewerEnabled"), true);
    TZubMultiSprache name;
    name.SetText(QStringLiteral("DE"), QStringLiteral("<b>Mein</b> Katalog"));
    config.WriteMultiSprache(QStringLiteral("Custom\\PrgName"), name);
    // Left and Top are attributes of the same key that holds the name's text, and they are taken
    // as the label's position unchanged.
    config.WriteAttributeInteger(QStringLiteral("Custom\\PrgName"), QStringLiteral("Left"), 30);
    config.WriteAttributeInteger(QStringLiteral("Custom\\PrgName"), QStringLiteral("Top"), 40);
    TProtoAboutBox box(nullptr, &config);
    EXPECT_FALSE(box.lb_Custom->isHidden());
    EXPECT_EQ(box.lb_Custom->text(), QStringLiteral("<b>Mein</b> Katalog"));
    // The markup reaches the label untouched and makes just the marked word bold. A bold label
    // font would make the whole name bold.
    EXPECT_FALSE(box.lb_Custom->font().bold());
    EXPECT_EQ(box.lb_Custom->pos(), QPoint(30, 40));
}

TEST(AboutBox, ClosingAndTheTextNumberSwitch)
{
    Project project = NewProject();
    // The text-number switch outlives each box, and the loop below expects it to start switched
    // off, so the test stops at once if it is on.
    ASSERT_FALSE(GetTextNumbersShown());
    {
        TProtoAboutBox box(nullptr, project.config.get());
        box.show();
        // A plain click on the picture closes with OK and must leave the switch alone.
        QTest::mouseClick(box.ImgMain, Qt::LeftButton, {}, QPoint(100, 100));
        EXPECT_EQ(box.result(), QDialog::Accepted);
        EXPECT_FALSE(GetTextNumbersShown());
    }
    const Qt::KeyboardModifiers all = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    // With all three modifiers held the click also flips the switch. The first round turns it on,
    // the second turns it off again, which leaves the state as the test found it.
    for (bool expected : { true, false }) {
        TProtoAboutBox box(nullptr, project.config.get());
        box.show();
        QTest::mouseClick(box.ImgMain, Qt::LeftButton, all, QPoint(100, 100));
        EXPECT_EQ(box.result(), QDialog::Accepted);
        EXPECT_EQ(GetTextNumbersShown(), expected);
    }
    {
        // A label closes without OK.
        TProtoAboutBox box(nullptr, project.config.get());
        box.show();
        // The same button on a label takes another path than on the picture, which shows in the
        // dialog's result.
        QTest::mouseClick(box.PanelB.version, Qt::LeftButton);
        EXPECT_FALSE(box.isVisible());
        EXPECT_EQ(box.result(), QDialog::Rejected);
    }
    // Shown at closing: the timer ends it with OK.
    TProtoAboutBox box(nullptr, project.config.get());
    EXPECT_EQ(box.Timer1->interval(), 2000);
    // The timer is started by hand before the box is shown, standing in for the closing program.
    box.Timer1->start();
    box.show();
    // The wait processes events, so the timer can fire, and it ends as soon as the box is hidden.
    // The 60 seconds are just an upper limit for slow machines against the interval of 2 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !box.isVisible(); }, 60000));
    EXPECT_EQ(box.result(), QDialog::Accepted);
}

// A link target and whether it may be opened. The name follows the same rule as in the update
// table.
struct LinkRow {
    const char *name;
    QString target;
    bool opens;
};

class AboutLinks : public testing::TestWithParam<LinkRow>
{
};

TEST_P(AboutLinks, OnlyWebAndMailAddressesOpen)
{
    QList<QUrl> opened;
    // The opener is replaced by a recorder, so no browser or mail program starts. It refers to the
    // local list and must therefore be removed before the test returns.
    SetAboutLinkOpener([&](const QUrl &url) {
        opened.append(url);
        return true;
    });
    EXPECT_EQ(OpenAboutLinkTarget(GetParam().target), GetParam().opens);
    // Counting the calls shows that a refused target never reaches the opener, which the return
    // value alone would not prove.
    EXPECT_EQ(opened.size(), GetParam().opens ? 1 : 0);
    SetAboutLinkOpener(nullptr);
}

// The scheme decides, in upper or lower case: http, https and mailto pass, while other schemes and
// plain paths do not. An http address also needs a host; http:/etc/passwd has a single slash, so
// its host is empty.
INSTANTIATE_TEST_SUITE_P(Table, AboutLinks,
    testing::Values(LinkRow { "https", QStringLiteral("https://www.vandrel.example/"), true },
        LinkRow { "http_upper_case", QStringLiteral("HTTP://vandrel.example/a?b=c"), true },
        LinkRow { "mailto", QStringLiteral("mailto:info@vandrel.example"), true },
        LinkRow { "empty", QString(), false },
        LinkRow { "absolute_path", QStringLiteral("/usr/bin/xterm"), false },
        LinkRow { "file_url", QStringLiteral("file:///etc/passwd"), false },
        LinkRow { "relative_program", QStringLiteral("run.sh"), false },
        LinkRow { "javascript", QStringLiteral("javascript:alert(1)"), false },
        LinkRow { "ftp", QStringLiteral("ftp://vandrel.example/"), false },
        LinkRow { "http_without_host", QStringLiteral("http:/etc/passwd"), false }),
    [](const testing::TestParamInfo<LinkRow> &info) { return std::string(info.param.name); });

TEST(AboutBox, ContactLinkOpensWithoutClosing)
{
    Project project = NewProject();
    QList<QUrl> opened;
    SetAboutLinkOpener([&](const QUrl &url) {
        opened.append(url);
        return true;
    });
    TProtoAboutBox box(nullptr, project.config.get());
    box.show();
    // The signal is emitted directly, since the position of the link inside the label depends on
    // fonts and layout.
    Q_EMIT box.PanelB.HTMLInfo->linkActivated(QStringLiteral("mailto:info@vandrel.example"));
    Q_EMIT box.PanelB.HTMLInfo->linkActivated(QStringLiteral("file:///bin/sh"));
    // Comparing the whole list checks two things at once: the mail address arrived unchanged, and
    // the file address added no second entry.
    EXPECT_EQ(opened, (QList<QUrl> { QUrl(QStringLiteral("mailto:info@vandrel.example")) }));
    EXPECT_TRUE(box.isVisible());
    SetAboutLinkOpener(nullptr);
}

TEST(AboutBox, LibraryNoticesPageGrowsWithItsText)
{
    TfrmAboutLizenz page(nullptr);
    EXPECT_TRUE(page.lb_zusatz->text().contains(QStringLiteral("Independent JPEG Group")));
    EXPECT_TRUE(page.lb_zusatz->text().contains(QStringLiteral("libTIFF")));
    EXPECT_TRUE(page.lb_zusatz->text().contains(
        QStringLiteral("Lizenzinformationen zu verwendeten Bibliotheken")));
    // The width is fixed and the height has a lower limit, so longer notices can make the page
    // grow downwards only.
    EXPECT_EQ(page.width(), 427);
    EXPECT_GE(page.height(), 179);
    // The back button lies below the notices and inside the page.
    EXPECT_GT(page.ImageBack->y(), page.lb_zusatz->geometry().bottom());
    EXPECT_LE(page.ImageBack->geometry().bottom(), page.height());
    page.show();
    // The page has to be shown first, otherwise the check that the click hid it would hold from
    // the start.
    QTest::mouseClick(page.ImageBack, Qt::LeftButton);
    EXPECT_FALSE(page.isVisible());
}
