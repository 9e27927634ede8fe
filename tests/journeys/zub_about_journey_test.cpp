// The About box: the help menu's "Info über..." opens it over the main
// window with the program's and the catalogue's versions; the user closes it.

#include "zub_program_fixture.h"
#include "zub_user_stand_in.h"

#include "app/widgets/zub_about_box.h"
#include "ui/zub_interaction.h"

#include <QDir>
#include <QLabel>
#include <QTextDocumentFragment>
#include <QMenu>
#include <QMenuBar>

using namespace zubtest;
using namespace Qt::StringLiterals;

namespace
{

class AboutJourney : public TProgramTest
{
};

TEST_F(AboutJourney, HelpMenuInfo_ShowsTheAboutBoxWithTheVersions)
{
    StartProgram();
    auto *help = window->findChild<QMenu *>(u"Menu_Hilfe"_s);
    ASSERT_NE(help, nullptr);
    auto *info = window->findChild<QAction *>(u"Menu_Infober"_s);
    ASSERT_NE(info, nullptr);
    auto *bar = window->findChild<QMenuBar *>();
    ASSERT_NE(bar, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(help->menuAction()).center());
    Settle();
    ASSERT_TRUE(help->isVisible());
    ASSERT_TRUE(info->isVisible() && info->isEnabled());

    // the user looks at the box and closes it
    SetNonInteractive(false);
    QString title;
    QString shown;
    QString version;
    QString identifier;
    TUserStandIn::TChoices choices;
    choices.beforeBox = [&](const QString &text) {
        if (auto *box = qobject_cast<TProtoAboutBox *>(QApplication::activeModalWidget())) {
            title = box->windowTitle();
            shown = text;
            const auto plain = [box](const QString &name) {
                auto *label = box->findChild<QLabel *>(name);
                return label == nullptr || !label->isVisible()
                    ? QString()
                    : QTextDocumentFragment::fromHtml(label->text()).toPlainText().trimmed();
            };
            version = plain(u"lb_versionB"_s);
            identifier = plain(u"lb_cdverB"_s) + u' ' + plain(u"lb_kennungB"_s);
            const QString pictures = QString::fromUtf8(ZUB_JOURNEY_PICTURES);
            QDir().mkpath(pictures);
            box->grab().save(pictures + u"/about-box.png"_s, "PNG");
        }
    };
    TUserStandIn user(choices);
    QTest::mouseClick(help, Qt::LeftButton, {}, help->actionGeometry(info).center());
    ASSERT_TRUE(WaitUntil([&] { return !title.isEmpty() && QApplication::activeModalWidget() == nullptr; }));
    SetNonInteractive(true);
    EXPECT_EQ(title, u"Info über..."_s);
    // the catalogue's database version stands in the box
    EXPECT_TRUE(shown.contains(u"6.1"_s)) << shown.toStdString();
    // and the program's version beside "Viewerversion:"
    EXPECT_FALSE(QCoreApplication::applicationVersion().isEmpty());
    EXPECT_EQ(version, QCoreApplication::applicationVersion());
    // the demo names its catalogue in the box
    EXPECT_EQ(identifier, u"Katalogkennung: XLV"_s);
    EXPECT_TRUE(window->isVisible()) << "the box closes, the program goes on";
}

} // namespace
