// No dead command: after the user has opened every page of the demo
// catalogue, every enabled command of the main window (its menus and tool
// bars, the context menus of the parts list, the drawing and the search
// grids, the pages' own bars) reaches a handler when it is triggered: a
// connection to the command itself, to its action group, or to the menu or
// bar that hands its commands on.

#include "zub_journey_helpers.h"

#include "app/widgets/zub_parts_list_page.h"
#include "partslist/widgets/zub_zeichnung_stueckliste.h"
#include "viewers/widgets/zub_img_viewer.h"
#include "search/widgets/zub_search_result_grid.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/widgets/zub_string_grid.h"
#include "search/widgets/zub_std_suche.h"
#include "app/widgets/zub_std_suche_und_pdf.h"

#include "controls/zub_edit_control.h"
#include "controls/zub_tool_bar.h"

#include <QAction>
#include <QActionGroup>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include <functional>

using namespace zubtest;
using namespace Qt::StringLiterals;

namespace
{

// QObject::receivers is protected; its member pointer is not.
struct TSignalProbe : QObject {
    static int Receivers(const QObject *object, const char *signal)
    {
        const auto receivers = &TSignalProbe::receivers;
        return (object->*receivers)(signal);
    }
};

int Triggered(const QObject *action)
{
    return TSignalProbe::Receivers(action, SIGNAL(triggered(bool)));
}

int TriggeredAction(const QObject *holder)
{
    return TSignalProbe::Receivers(holder, SIGNAL(triggered(QAction *)));
}

// Qt connects the widgets that show a command to it (a menu to its items, a
// tool button to its action, an action group to its members) for its own
// bookkeeping: those connections are no handlers. How many each kind of
// holder makes is measured on fresh objects of the same kinds.
struct TQtConnections {
    int InMenu = 0;
    int InMenuBar = 0;
    int InToolButton = 0;
    int InToolBar = 0;
    int InWidget = 0;
    int InGroup = 0;
    // the connections to a menu's triggered(QAction*) that its menu bar or
    // parent menu makes, and to a tool button's that its tool bar makes
    int MenuInMenuBar = 0;
    int MenuInMenu = 0;
    int ButtonInToolBar = 0;

    TQtConnections()
    {
        QMenu menu;
        QAction inMenu;
        menu.addAction(&inMenu);
        InMenu = Triggered(&inMenu);
        QMenuBar bar;
        QAction inBar;
        bar.addAction(&inBar);
        InMenuBar = Triggered(&inBar);
        QToolButton button;
        QAction inButton;
        button.setDefaultAction(&inButton);
        InToolButton = Triggered(&inButton);
        QToolBar toolBar;
        QAction inToolBar;
        toolBar.addAction(&inToolBar);
        InToolBar = Triggered(&inToolBar) - InToolButton;
        ButtonInToolBar = TriggeredAction(toolBar.widgetForAction(&inToolBar));
        QWidget widget;
        QAction inWidget;
        widget.addAction(&inWidget);
        InWidget = Triggered(&inWidget);
        QActionGroup group(nullptr);
        QAction inGroup;
        group.addAction(&inGroup);
        InGroup = Triggered(&inGroup);
        MenuInMenuBar = TriggeredAction(bar.addMenu(u"m"_s));
        MenuInMenu = TriggeredAction(menu.addMenu(u"m"_s));
    }

    // Qt's own connections to the command's triggered signal.
    int OnCommand(const QAction *action) const
    {
        int count = action->actionGroup() != nullptr ? InGroup : 0;
        for (const QObject *holder : action->associatedObjects()) {
            if (holder->inherits("QMenu"))
                count += InMenu;
            else if (holder->inherits("QMenuBar"))
                count += InMenuBar;
            else if (holder->inherits("QToolButton"))
                count += InToolButton;
            else if (holder->inherits("QToolBar"))
                count += InToolBar;
            else
                count += InWidget;
        }
        return count;
    }

    // Qt's own connections to the holder's triggered(QAction*) signal.
    int OnHolder(const QObject *holder) const
    {
        int count = 0;
        if (const auto *menu = qobject_cast<const QMenu *>(holder)) {
            for (const QObject *parent : menu->menuAction()->associatedObjects())
                count += parent->inherits("QMenuBar") ? MenuInMenuBar
                    : parent->inherits("QMenu")      ? MenuInMenu
                                                     : 0;
        } else if (holder->inherits("QToolButton") && holder->parent() != nullptr
            && holder->parent()->inherits("QToolBar")) {
            count = ButtonInToolBar;
        }
        return count;
    }
};

// Whoever hands the command on: a menu, a tool bar or a tool button that
// shows it and has a triggered connection of its own.
bool HandedOnByHolder(const QAction *action, const TQtConnections &qt)
{
    for (const QObject *holder : action->associatedObjects()) {
        if ((holder->inherits("QMenu") || holder->inherits("QToolButton"))
            && TriggeredAction(holder) > qt.OnHolder(holder))
            return true;
        if (holder->inherits("QToolBar")
            && TSignalProbe::Receivers(holder, SIGNAL(actionTriggered(QAction *))) > 0)
            return true;
    }
    return false;
}

bool ReachesAHandler(const QAction *action, const TQtConnections &qt)
{
    if (Triggered(action) > qt.OnCommand(action))
        return true;
    if (action->isCheckable() && TSignalProbe::Receivers(action, SIGNAL(toggled(bool))) > 0)
        return true;
    if (const QActionGroup *group = action->actionGroup();
        group != nullptr && TriggeredAction(group) > 0)
        return true;
    return HandedOnByHolder(action, qt);
}

// What the user sees of the command: its text, its name, where it shows.
QString Describe(const QAction *action)
{
    QString where;
    for (const QObject *holder : action->associatedObjects()) {
        where += holder->objectName().isEmpty() ? QString::fromLatin1(holder->metaObject()->className())
                                                : holder->objectName();
        where += u' ';
    }
    return u"\"%1\" (%2) in %3"_s.arg(action->text(), action->objectName(), where.trimmed());
}

} // namespace

class Commands : public TProgramTest
{
protected:
    void Click(QWidget *button)
    {
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        Settle();
    }

    // Every page, every search tab, the order page: what they build is built.
    void OpenEverything()
    {
        for (const auto &page : window->Pages())
            Click(page->ToolButton);
        Click(window->ButtonSearch());
        if (auto *search = qobject_cast<TFormStdSucheUndPdf *>(window->SearchPage())) {
            QTabBar *tabs = search->PageControl()->tabBar();
            for (int i = 0; i < tabs->count(); ++i) {
                if (!search->PageControl()->isTabVisible(i))
                    continue;
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
                Settle();
            }
        }
        Click(window->ButtonOrder());
        Click(window->Pages().front()->ToolButton);
    }

    // A right click into the widget at the point, as the user opens its
    // context menu; the menu that opens, or null.
    static QMenu *RightClick(QWidget *widget, const QPoint &at)
    {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
        QApplication::sendEvent(widget, &event);
        Settle();
        return qobject_cast<QMenu *>(QApplication::activePopupWidget());
    }

    // The user searches the parts by a wildcard term on the search page; the
    // result grid's rows, once it has hits.
    QWidget *SearchForParts()
    {
        TFormStdSuche *parts = OpenPartsSearch(*window);
        if (parts == nullptr)
            return nullptr;
        QLineEdit *term = nullptr;
        for (const TSearchEditor &entry : parts->Editors()) {
            if (auto *edit = entry.Editor ? qobject_cast<QLineEdit *>(entry.Editor->Control()) : nullptr;
                edit != nullptr && edit->isVisible() && edit->isEnabled()) {
                term = edit;
                break;
            }
        }
        if (term == nullptr) {
            ADD_FAILURE() << "the parts search has no text field";
            return nullptr;
        }
        QTest::mouseClick(term, Qt::LeftButton);
        QTest::keyClicks(term, u"S*"_s);
        Settle();
        QTest::mouseClick(parts->OKBtn, Qt::LeftButton);
        if (!WaitUntil([parts] { return parts->GetRowCount() > 0; })) {
            ADD_FAILURE() << "the parts search found nothing: " << parts->InfoText().toStdString();
            return nullptr;
        }
        Settle();
        QAbstractItemView *grid = parts->ResultGrid()->Grid();
        return grid->viewport();
    }

    // Opens the context menus of the parts list, its drawing and the search
    // grid in turn, the first row under the mouse, and runs the check while
    // each is open.
    bool ForEachContextMenu(const std::function<void()> &check)
    {
        Click(window->Pages().front()->ToolButton);
        auto *catalog = qobject_cast<TMainPartsListPage *>(window->Pages().front()->Form);
        if (catalog == nullptr || catalog->PartsList() == nullptr)
            return false;
        TFormZeichnungStueckliste *frame = catalog->PartsList()->Frame();
        QTableView *grid = frame->GridListe();
        const QRect row = grid->visualRect(grid->model()->index(0, 2));
        QWidget *drawing = frame->Viewer();
        QWidget *hits = SearchForParts();
        if (hits == nullptr)
            return false;
        const QList<std::pair<QWidget *, QPoint>> places = {
            { grid->viewport(), row.center() },
            { drawing, drawing->rect().center() },
            { hits, QPoint(hits->width() / 2, 5) },
        };
        int opened = 0;
        for (const auto &[widget, at] : places) {
            QMenu *menu = RightClick(widget, at);
            if (menu == nullptr) {
                ADD_FAILURE() << "no context menu on " << widget->objectName().toStdString();
                continue;
            }
            ++opened;
            check();
            menu->close();
            Settle();
        }
        return opened == int(places.size());
    }

    // The commands of the window and of everything in it, also those a
    // widget shows without owning them.
    QList<QAction *> AllCommands()
    {
        QSet<QAction *> found;
        for (QAction *action : window->findChildren<QAction *>())
            found.insert(action);
        for (QWidget *widget : window->findChildren<QWidget *>()) {
            for (QAction *action : widget->actions())
                found.insert(action);
        }
        return QList<QAction *>(found.begin(), found.end());
    }
};

TEST_F(Commands, EveryEnabledCommandReachesAHandler)
{
    StartProgram();
    OpenEverything();
    const TQtConnections qt;
    QSet<QString> dead;
    QSet<const QAction *> checked;
    // the commands as they are now, and as each context menu prepares them
    // when the user opens it
    const auto check = [&] {
        for (QAction *action : AllCommands()) {
            if (action->isSeparator() || action->menu() != nullptr
                || qobject_cast<QWidgetAction *>(action) != nullptr)
                continue; // a separator, a sub-menu, a control of its own
            if (!action->isEnabled())
                continue;
            checked.insert(action);
            if (!ReachesAHandler(action, qt))
                dead.insert(Describe(action));
        }
    };
    check();
    ASSERT_TRUE(ForEachContextMenu(check));

    QStringList deadList(dead.begin(), dead.end());
    deadList.sort();
    EXPECT_GT(checked.size(), 60) << "the window has far fewer commands than it shows";
    EXPECT_TRUE(deadList.isEmpty()) << deadList.size() << " commands do nothing:\n"
                                    << deadList.join(u'\n').toStdString();
    // the search and the menus found every service they asked for
    const QStringList faults = TProgramLog::Instance().LinesWith(u"no handler registered"_s);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// Every command of the main menu is built: none is marked as missing from
// this version (the e-mail settings were the last).
TEST_F(Commands, NoMainMenuCommandIsMarkedNotBuilt)
{
    StartProgram();
    auto *bar = window->findChild<QMenuBar *>();
    ASSERT_NE(bar, nullptr);
    QStringList notBuilt;
    for (QAction *item : bar->findChildren<QAction *>()) {
        if (IsCommandNotBuilt(item))
            notBuilt += item->objectName();
    }
    EXPECT_TRUE(notBuilt.isEmpty()) << notBuilt.join(u", "_s).toStdString();
    QAction *email = window->MenuItem(u"EmailOptionen1"_s);
    ASSERT_NE(email, nullptr);
    EXPECT_TRUE(email->isEnabled());
}
