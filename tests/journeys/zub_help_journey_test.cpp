// Hilfe > Inhalt on the demo catalogue: its help page opens in the help
// window with its picture, and a link of the page leads to the help's next
// page and back; a catalogue without help says so in a box.

#include "zub_journey_helpers.h"
#include "zub_user_stand_in.h"

#include "app/widgets/zub_help_window.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>

using namespace zubtest;
using namespace Qt::StringLiterals;

namespace
{

TFormHelpWindow *ShownHelpWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *help = qobject_cast<TFormHelpWindow *>(widget); help && help->isVisible())
            return help;
    }
    return nullptr;
}

// Clicks the link with the href in the browser's page, as a user would;
// false when the page has no such link.
bool ClickHelpLink(QTextBrowser *browser, const QString &href)
{
    QTextDocument *document = browser->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment part = fragment.fragment();
            if (part.charFormat().anchorHref() != href)
                continue;
            QTextCursor cursor(document);
            cursor.setPosition(part.position() + 1);
            browser->setTextCursor(cursor);
            browser->ensureCursorVisible();
            const QPoint at = browser->cursorRect(cursor).center() - QPoint(2, 0);
            QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, at);
            return true;
        }
    }
    return false;
}

bool HasPicture(const QTextDocument *document)
{
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            if (fragment.fragment().charFormat().isImageFormat()) {
                const QString name = fragment.fragment().charFormat().toImageFormat().name();
                const QVariant image = document->resource(
                    QTextDocument::ImageResource, QUrl(name));
                return !image.isNull();
            }
        }
    }
    return false;
}

class HelpJourney : public TProgramTest
{
};

} // namespace

// F1 in a dialog (the language dialog of the options menu) opens the
// catalogue's help page as Hilfe > Inhalt does.
TEST_F(HelpJourney, F1InADialogOpensTheHelp)
{
    StartProgram();
    SetNonInteractive(false);
    bool pressed = false;
    WhenModal<QDialog>([&](QDialog &dialog) {
        QTest::keyClick(&dialog, Qt::Key_F1);
        pressed = ShownHelpWindow() != nullptr;
        dialog.reject();
    });
    ChooseFromMenu(*window, u"Optionen1"_s, u"Sprache1"_s);
    ASSERT_TRUE(WaitUntil([] { return QApplication::activeModalWidget() == nullptr; }));
    SetNonInteractive(true);
    EXPECT_TRUE(pressed) << "F1 in the dialog showed no help window";
    TFormHelpWindow *help = ShownHelpWindow();
    ASSERT_NE(help, nullptr);
    help->close();
}

TEST_F(HelpJourney, ContentsOpenTheCataloguesHelpPage_ItsLinksLeadOnAndBack)
{
    StartProgram();
    ChooseFromMenu(*window, u"Menu_Hilfe"_s, u"Menu_Inhalt"_s);
    Settle();
    TFormHelpWindow *help = ShownHelpWindow();
    ASSERT_NE(help, nullptr) << "Hilfe > Inhalt showed no help";
    const QString catalogue = QFileInfo(project).absolutePath();
    EXPECT_EQ(QFileInfo(help->PageShown()).fileName(), u"ZUBDE.htm"_s);
    EXPECT_EQ(QFileInfo(help->PageShown()).absolutePath(), catalogue);
    QTextBrowser *browser = help->Browser();
    EXPECT_EQ(browser->documentTitle(), u"Hilfe zum Demo-Katalog"_s);
    EXPECT_TRUE(browser->toPlainText().contains(u"Schaltpläne"_s));
    EXPECT_TRUE(HasPicture(browser->document())) << "the page's picture is missing";
    help->resize(640, 480);
    Settle();
    const QString pictures = QString::fromUtf8(ZUB_JOURNEY_PICTURES);
    QDir().mkpath(pictures);
    EXPECT_TRUE(help->grab().toImage().save(pictures + u"/help_contents.png"_s, "PNG"));

    // the link to the search page; back to the contents with the window's
    // back button, forward again, and the page's own link to the contents
    auto *back = help->findChild<QToolButton *>(u"HelpBack"_s);
    auto *forward = help->findChild<QToolButton *>(u"HelpForward"_s);
    ASSERT_TRUE(back != nullptr && forward != nullptr);
    EXPECT_FALSE(back->isEnabled());
    // the buttons in a row above the page
    auto *home = help->findChild<QToolButton *>(u"HelpHome"_s);
    ASSERT_NE(home, nullptr);
    EXPECT_LT(back->geometry().right(), forward->geometry().left());
    EXPECT_LT(forward->geometry().right(), home->geometry().left());
    EXPECT_LT(home->geometry().bottom(), browser->geometry().top());
    ASSERT_TRUE(ClickHelpLink(browser, u"ZUBDE_Suche.htm"_s));
    Settle();
    EXPECT_EQ(QFileInfo(help->PageShown()).fileName(), u"ZUBDE_Suche.htm"_s);
    EXPECT_EQ(browser->documentTitle(), u"Suchen im Katalog"_s);
    ASSERT_TRUE(back->isEnabled());
    EXPECT_FALSE(forward->isEnabled());
    QTest::mouseClick(back, Qt::LeftButton);
    Settle();
    EXPECT_EQ(QFileInfo(help->PageShown()).fileName(), u"ZUBDE.htm"_s);
    ASSERT_TRUE(forward->isEnabled());
    QTest::mouseClick(forward, Qt::LeftButton);
    Settle();
    EXPECT_EQ(QFileInfo(help->PageShown()).fileName(), u"ZUBDE_Suche.htm"_s);
    ASSERT_TRUE(ClickHelpLink(browser, u"ZUBDE.htm"_s));
    Settle();
    EXPECT_EQ(QFileInfo(help->PageShown()).fileName(), u"ZUBDE.htm"_s);

    // asked for again: the same window, at the contents
    ChooseFromMenu(*window, u"Menu_Hilfe"_s, u"Menu_Inhalt"_s);
    Settle();
    EXPECT_EQ(ShownHelpWindow(), help);
    help->close();
}

TEST_F(HelpJourney, CatalogueWithoutHelp_SaysSoInABox)
{
    // a catalogue that ships no help: the demo's help pages taken away
    const QDir catalogue = QFileInfo(project).absoluteDir();
    for (const QString &name : catalogue.entryList({ u"ZUB*.htm"_s }, QDir::Files))
        ASSERT_TRUE(QFile::remove(catalogue.filePath(name))) << name.toStdString();
    StartProgram();
    SetNonInteractive(false);
    TUserStandIn user;
    ChooseFromMenu(*window, u"Menu_Hilfe"_s, u"Menu_Inhalt"_s);
    Settle();
    ASSERT_TRUE(WaitUntil([&] { return !user.SeenWith(u"box: "_s).isEmpty(); }));
    EXPECT_EQ(user.SeenWith(u"box: "_s),
        QStringList { u"box: Für diesen Katalog ist keine Hilfe vorhanden."_s });
    EXPECT_EQ(ShownHelpWindow(), nullptr);
    SetNonInteractive(true);
}
