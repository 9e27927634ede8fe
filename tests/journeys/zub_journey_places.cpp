#include "zub_journey_places.h"

#include "app/widgets/zub_language_select.h"
#include "app/widgets/zub_parts_list_page.h"
#include "partslist/widgets/zub_std_stueckliste.h"
#include "partslist/widgets/zub_zeichnung_stueckliste.h"
#include "print/runs/widgets/zub_catalog_print_run.h"
#include "relatedinfo/widgets/zub_form_related_info.h"
#include "app/widgets/zub_std_suche_und_pdf.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/zub_interaction.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace zubtest
{

namespace
{

// The menus from the menu bar down to the one that holds the action (other
// menus may show the same action too); false when the bar does not reach it.
bool MenuPath(const QList<QAction *> &actions, QAction *action, QList<QMenu *> &path)
{
    for (QAction *item : actions) {
        QMenu *menu = item->menu();
        if (menu == nullptr)
            continue;
        path.append(menu);
        if (menu->actions().contains(action) || MenuPath(menu->actions(), action, path))
            return true;
        path.removeLast();
    }
    return false;
}

void Click(QWidget *button)
{
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible()) << button->objectName().toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
    SettleEvents();
}

// Each page of the catalogue structure (catalogue, documentation,
// schematics), by its tool button.
void VisitStructurePages(TMainWindow &window, const TPlaceVisit &visit)
{
    for (const auto &page : window.Pages()) {
        Click(page->ToolButton.data());
        visit(window);
    }
}

// The search page and each of its tabs.
void VisitSearchTabs(TMainWindow &window, const TPlaceVisit &visit)
{
    Click(window.ButtonSearch());
    auto *search = qobject_cast<TFormStdSucheUndPdf *>(window.SearchPage());
    if (search == nullptr) {
        ADD_FAILURE() << "the search page is a placeholder";
        return;
    }
    QTabWidget *pages = search->PageControl();
    QTabBar *tabs = pages->tabBar();
    for (int i = 0; i < tabs->count(); ++i) {
        if (!pages->isTabVisible(i) || !pages->isTabEnabled(i))
            continue;
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
        SettleEvents();
        visit(window);
    }
}

void VisitOrderPage(TMainWindow &window, const TPlaceVisit &visit)
{
    Click(window.ButtonOrder());
    visit(window);
    Click(window.Pages().front()->ToolButton.data());
}

// The parts list of the catalogue page, with its first row that names a
// material chosen; the row, -1 when there is none.
int ChooseMaterialRow(TMainWindow &window, TFormStdStueckListe *&list)
{
    Click(window.Pages().front()->ToolButton.data());
    TMainPartsListPage *page = FirstPartsListPage(window);
    list = page != nullptr ? page->PartsList() : nullptr;
    if (list == nullptr || !WaitUntil([&] { return list->Frame()->RowCount() > 0; })) {
        ADD_FAILURE() << "the catalogue page shows no parts list";
        return -1;
    }
    int row = 0;
    while (row < list->Frame()->RowCount()
        && list->Frame()->GetRow(row)->Value(PartsColumn::KMatnr).isEmpty())
        ++row;
    if (row >= list->Frame()->RowCount()) {
        ADD_FAILURE() << "no row of the parts list names a material";
        return -1;
    }
    QTableView *grid = list->Frame()->GridListe();
    const QModelIndex cell = grid->model()->index(row, PartsColumn::FirstLayoutColumn);
    grid->scrollTo(cell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    SettleEvents();
    return row;
}

// Opens the context menu of the chosen row of the parts grid.
QMenu *OpenRowMenu(TFormStdStueckListe &list, int row)
{
    QTableView *grid = list.Frame()->GridListe();
    const QPoint at
        = grid->visualRect(grid->model()->index(row, PartsColumn::FirstLayoutColumn)).center();
    QContextMenuEvent event(
        QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at), Qt::NoModifier);
    QCoreApplication::sendEvent(grid->viewport(), &event);
    SettleEvents();
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}

// The context menu of a parts-list row, and the related-information window
// it opens.
void VisitRowMenuAndRelatedInfo(TMainWindow &window, const TPlaceVisit &visit)
{
    TFormStdStueckListe *list = nullptr;
    const int row = ChooseMaterialRow(window, list);
    if (row < 0)
        return;
    QMenu *menu = OpenRowMenu(*list, row);
    if (menu == nullptr) {
        ADD_FAILURE() << "the parts list's row has no context menu";
        return;
    }
    visit(*menu);
    QAction *entry = menu->findChild<QAction *>(u"MenuRelatedInfo"_s);
    auto *related = window.findChild<TFormRelatedInfo *>();
    if (entry == nullptr || related == nullptr) {
        ADD_FAILURE() << "no related-information window from the row's menu";
        menu->close();
        return;
    }
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    if (!WaitUntil([&] { return related->isVisible(); })) {
        ADD_FAILURE() << "the related-information window did not open";
        return;
    }
    SettleEvents();
    visit(*related);
    QTest::mouseClick(related->CloseButton(), Qt::LeftButton);
    WaitUntil([&] { return !related->isVisible(); });
    SettleEvents();
}

// Answers the next dialog of the type that shows, inside its own loop, for
// as long as it lives: a place that fails before its dialog shows leaves no
// answer behind for a later one.
template <class TDialog> class TModalAnswer : public QObject
{
public:
    explicit TModalAnswer(std::function<void(TDialog &)> answer)
        : m_answer(std::move(answer))
    {
        qApp->installEventFilter(this);
    }
    ~TModalAnswer() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *dialog = qobject_cast<TDialog *>(watched);
        if (dialog == nullptr || event->type() != QEvent::Show || !dialog->isWindow())
            return false;
        qApp->removeEventFilter(this);
        QMetaObject::invokeMethod(
            this,
            [this, shown = QPointer<TDialog>(dialog)] {
                if (shown)
                    m_answer(*shown);
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    std::function<void(TDialog &)> m_answer;
};

// A dialog the menu entry opens: answer sees it inside its own loop and
// closes it.
template <class TDialog>
void VisitMenuDialog(TMainWindow &window, const QString &entry,
    std::function<void(TDialog &)> look, std::function<void(TDialog &)> close)
{
    bool shown = false;
    const TModalAnswer<TDialog> answer([&](TDialog &dialog) {
        shown = true;
        SettleEvents();
        look(dialog);
        close(dialog);
    });
    ClickMenuEntry(window, entry);
    SettleEvents();
    if (!shown)
        ADD_FAILURE() << "no dialog opened from " << entry.toStdString();
    WaitUntil([] { return QApplication::activeModalWidget() == nullptr; });
}

void VisitLanguageDialog(TMainWindow &window, const TPlaceVisit &visit)
{
    VisitMenuDialog<TFormStdSpracheSelect>(
        window, u"Sprache1"_s, [&](TFormStdSpracheSelect &dialog) { visit(dialog); },
        [](TFormStdSpracheSelect &dialog) {
            QTest::mouseClick(dialog.ButtonPanel->GetButton(btAbbrechen), Qt::LeftButton);
        });
}

void VisitCataloguePrintDialog(TMainWindow &window, const TPlaceVisit &visit)
{
    Click(window.Pages().front()->ToolButton.data());
    SetNonInteractive(false);
    VisitMenuDialog<TFormCatalogPrint>(
        window, u"MenuItemPrintCatalogue"_s, [&](TFormCatalogPrint &dialog) { visit(dialog); },
        [](TFormCatalogPrint &dialog) {
            QTest::mouseClick(
                dialog.Buttons()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        });
    SetNonInteractive(true);
}

// A dialog of the main menu: the user looks at it and leaves it with Escape.
void VisitMenuEntryDialog(TMainWindow &window, const QString &entry, const TPlaceVisit &visit)
{
    Click(window.Pages().front()->ToolButton.data());
    SetNonInteractive(false);
    VisitMenuDialog<QDialog>(
        window, entry, [&](QDialog &dialog) { visit(dialog); },
        [](QDialog &dialog) {
            QTest::keyClick(&dialog, Qt::Key_Escape);
            // a dialog that keeps Escape for its fields is closed by its
            // window's close button
            if (dialog.isVisible())
                dialog.close();
        });
    SetNonInteractive(true);
}

// The main menu bar with every menu's entries (they are looked at closed).
void VisitMainMenu(TMainWindow &window, const TPlaceVisit &visit)
{
    if (QMenuBar *bar = window.findChild<QMenuBar *>())
        visit(*bar);
}

} // namespace

void ClickMenuEntry(TMainWindow &window, const QString &entryName)
{
    auto *bar = window.findChild<QMenuBar *>();
    ASSERT_NE(bar, nullptr);
    // what the last place left open (a popup, a closing window) is gone first
    ASSERT_TRUE(WaitUntil([] {
        return QApplication::activePopupWidget() == nullptr
            && QApplication::activeModalWidget() == nullptr;
    }));
    window.activateWindow();
    SettleEvents();
    QAction *entry = window.MenuItem(entryName);
    ASSERT_NE(entry, nullptr) << entryName.toStdString();
    // the chain of menus from the bar down to the entry
    QList<QMenu *> chain;
    ASSERT_TRUE(MenuPath(bar->actions(), entry, chain))
        << entryName.toStdString() << " is in no menu of the bar";
    // the bar lays its entries out anew (their captions may have changed
    // with the language) before the click aims at one
    QResizeEvent relayout(bar->size(), bar->size());
    QCoreApplication::sendEvent(bar, &relayout);
    QTest::mouseClick(
        bar, Qt::LeftButton, {}, bar->actionGeometry(chain.first()->menuAction()).center());
    SettleEvents();
    for (int i = 1; i < chain.size(); ++i) {
        QMenu *above = chain.at(i - 1);
        QTest::mouseClick(
            above, Qt::LeftButton, {}, above->actionGeometry(chain.at(i)->menuAction()).center());
        SettleEvents();
    }
    QMenu *menu = chain.last();
    ASSERT_TRUE(WaitUntil([menu] { return menu->isVisible(); })) << entryName.toStdString();
    ASSERT_TRUE(entry->isVisible() && entry->isEnabled()) << entryName.toStdString();
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
}

const std::vector<TJourneyPlace> &JourneyPlaces()
{
    static const std::vector<TJourneyPlace> places = {
        { u"main menu"_s, &VisitMainMenu },
        { u"pages of the catalogue structure"_s, &VisitStructurePages },
        { u"search page"_s, &VisitSearchTabs },
        { u"order page"_s, &VisitOrderPage },
        { u"language dialog"_s, &VisitLanguageDialog },
        { u"catalogue print dialog"_s, &VisitCataloguePrintDialog },
        { u"parts-list row menu, related information"_s, &VisitRowMenuAndRelatedInfo },
    };
    // the dialogs of the main menu
    static const std::vector<TJourneyPlace> all = [] {
        std::vector<TJourneyPlace> list = places;
        for (const QString &entry : { u"miSystemInfo"_s, u"MenuItemOverviewNotes"_s,
                 u"mnu_PrintLayouts"_s, u"Menu_AktuelleStckliste"_s }) {
            list.push_back({ u"dialog of "_s + entry,
                [entry](TMainWindow &window, const TPlaceVisit &visit) {
                    VisitMenuEntryDialog(window, entry, visit);
                } });
        }
        return list;
    }();
    return all;
}

} // namespace zubtest
