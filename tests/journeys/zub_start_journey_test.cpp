// Start: the program opens the demo catalogue, every page of the main window
// opens, and the program logs no fault on the way.

#include "zub_program_fixture.h"

#include <QApplication>

using namespace zubtest;

class StartJourney : public TProgramTest
{
};

TEST_F(StartJourney, EveryPageOpens_WithoutAMissingRegistration)
{
    StartProgram();
    ASSERT_TRUE(window->isVisible());
    ASSERT_FALSE(window->Pages().empty()) << "the demo catalogue's structure made no page";

    for (int i = 0; i < int(window->Pages().size()); ++i) {
        window->ShowPage(TMainWindow::TabUserDefined, i);
        Settle();
        EXPECT_EQ(window->CurrentPage(), i);
    }
    window->ShowPage(TMainWindow::TabSearch, 0);
    Settle();
    EXPECT_EQ(window->CurrentTab(), int(TMainWindow::TabSearch));
    window->ShowPage(TMainWindow::TabUserDefined, 0);
    Settle();

    // no modal dialogue is left open
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(TProgramLog::Instance().LinesWith(QStringLiteral("no handler registered")).isEmpty())
        << TProgramLog::Instance().LinesWith(QStringLiteral("no handler registered"))
               .join(QLatin1Char('\n'))
               .toStdString();
    SavePicture(QStringLiteral("start"));
}
