// Start: the program opens the demo catalogue, the user opens every page of
// the main window (each catalogue page by its button, the search page and
// each of its tabs, the order page), and the program logs no fault on the
// way.

#include "zub_program_fixture.h"

#include "database/widgets/zub_login_prompt_dialog.h"

#include "app/widgets/zub_std_suche_und_pdf.h"

#include "controls/zub_tool_bar.h"

#include <QApplication>
#include <QSet>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>

using namespace zubtest;
using namespace Qt::StringLiterals;

class StartJourney : public TProgramTest
{
protected:
    void Click(QWidget *button)
    {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible()) << button->objectName().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        Settle();
    }
};

TEST_F(StartJourney, EveryPageAndTabOpens_WithoutAMissingRegistration)
{
    StartProgram();
    ASSERT_TRUE(window->isVisible());
    // a server catalogue that asks for a login asks the user in a dialogue
    EXPECT_NE(dynamic_cast<TZubLoginDialogPrompt *>(GetLoginPrompt()), nullptr);
    ASSERT_FALSE(window->Pages().empty()) << "the demo catalogue's structure made no page";

    // every page of the catalogue structure, by its tool button
    QSet<QString> kinds;
    for (int i = 0; i < int(window->Pages().size()); ++i) {
        const TUserWindowListType &page = *window->Pages()[size_t(i)];
        Click(page.ToolButton);
        EXPECT_EQ(window->CurrentTab(), int(TMainWindow::TabUserDefined));
        EXPECT_EQ(window->CurrentPage(), i);
        EXPECT_TRUE(page.Host->isVisible()) << page.Kind.toStdString();
        EXPECT_TRUE(page.ToolButton->isChecked()) << page.Kind.toStdString();
        kinds.insert(page.Kind);
    }
    // the demo has a catalogue, a documentation and a schematics page
    EXPECT_EQ(kinds, (QSet<QString> { QStringLiteral("K"), QStringLiteral("D"), QStringLiteral("E") }));

    // the search page and each of its tabs; a second click on its button
    // leaves it as it is
    Click(window->ButtonSearch());
    Click(window->ButtonSearch());
    ASSERT_EQ(window->CurrentTab(), int(TMainWindow::TabSearch));
    EXPECT_TRUE(window->ButtonSearch()->isChecked());
    auto *search = qobject_cast<TFormStdSucheUndPdf *>(window->SearchPage());
    ASSERT_NE(search, nullptr) << "the search page is a placeholder";
    QTabWidget *pages = search->PageControl();
    QTabBar *tabs = pages->tabBar();
    ASSERT_TRUE(tabs->isVisible()) << "the search page offers one search only";
    QStringList opened;
    for (int i = 0; i < tabs->count(); ++i) {
        if (!pages->isTabVisible(i) || !pages->isTabEnabled(i))
            continue;
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
        Settle();
        EXPECT_EQ(pages->currentIndex(), i) << tabs->tabText(i).toStdString();
        opened += tabs->tabText(i);
    }
    // parts, documentation, schematics and the combined search at least
    EXPECT_GE(opened.size(), 4) << opened.join(u", "_s).toStdString();

    // the order page
    Click(window->ButtonOrder());
    EXPECT_EQ(window->CurrentTab(), int(TMainWindow::TabOrder));

    // and back to the first page
    Click(window->Pages().front()->ToolButton);
    EXPECT_EQ(window->CurrentTab(), int(TMainWindow::TabUserDefined));

    // no modal dialogue is left open
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(TProgramLog::Instance().LinesWith(QStringLiteral("no handler registered")).isEmpty())
        << TProgramLog::Instance().LinesWith(QStringLiteral("no handler registered"))
               .join(QLatin1Char('\n'))
               .toStdString();
    SavePicture(QStringLiteral("start"));
}
