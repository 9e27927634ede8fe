#include "zub_journey_places.h"

#include "app/widgets/zub_language_select.h"
#include "orders/widgets/zub_std_bestell.h"
#include "orders/widgets/zub_std_dlg_menge.h"
#include "quotation/widgets/zub_order_form.h"
#include "quotation/widgets/zub_order_wizard.h"
#include "quotation/widgets/zub_other_db_wizard.h"
#include "quotation/widgets/zub_quotation_page.h"
#include "quotation/widgets/zub_quote_wizard.h"
#include "ui/widgets/zub_task_dialog_form.h"
#include "app/widgets/zub_parts_list_page.h"
#include "partslist/widgets/zub_std_stueckliste.h"
#include "partslist/widgets/zub_zeichnung_stueckliste.h"
#include "print/runs/widgets/zub_catalog_print_run.h"
#include "relatedinfo/widgets/zub_form_related_info.h"
#include "app/widgets/zub_std_suche_und_pdf.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/zub_interaction.h"

#include <QApplication>
#include <QCommandLinkButton>
#include <QRadioButton>
#include <QToolButton>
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

// Each tab of a tab widget, clicked as the user does.
void VisitTabs(QTabWidget *tabs, QWidget &shown, const TPlaceVisit &visit)
{
    QTabBar *bar = tabs->tabBar();
    for (int i = 0; i < tabs->count(); ++i) {
        if (!tabs->isTabVisible(i) || !tabs->isTabEnabled(i))
            continue;
        bar->setCurrentIndex(i);
        SettleEvents();
        visit(shown);
    }
}

void VisitOrderPage(TMainWindow &window, const TPlaceVisit &visit)
{
    Click(window.ButtonOrder());
    // the standard order window with each of its tabs
    if (auto *orders = qobject_cast<TFormStdBestell *>(window.OrderPage()))
        VisitTabs(orders->BestPages(), window, visit);
    else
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

// A part of the parts list ordered with its basket icon: the question
// before the first addition answered with a new list or basket, the order
// quantities dialog looked at and confirmed, then the order page with the
// part in its grid.
void VisitOrderedPart(TMainWindow &window, const TPlaceVisit &visit)
{
    TFormStdStueckListe *list = nullptr;
    if (ChooseMaterialRow(window, list) < 0)
        return;
    int row = -1;
    QPoint at;
    QTableView *grid = list->Frame()->GridListe();
    for (int r = 0; r < list->Frame()->RowCount() && row < 0; ++r) {
        const QRect cell = grid->visualRect(grid->model()->index(r, PartsColumn::Icons));
        for (const TImagePosRec &icon : list->Frame()->GetRow(r)->Icons) {
            if (QString::fromLatin1(icon.Name) == u"ImgShopBasket"_s) {
                row = r;
                at = QPoint(grid->columnViewportPosition(PartsColumn::Icons) + 6 + icon.Position
                        + icon.Picture.width() / 2,
                    cell.center().y());
            }
        }
    }
    if (row < 0) {
        ADD_FAILURE() << "no row of the parts list has a basket icon";
        return;
    }
    SetNonInteractive(false);
    bool asked = false;
    const TModalAnswer<TQKCustomTaskDialog> basket([](TQKCustomTaskDialog &box) {
        const QList<QCommandLinkButton *> links = box.findChildren<QCommandLinkButton *>();
        if (!links.isEmpty())
            QTest::mouseClick(links.first(), Qt::LeftButton);
        else
            box.reject();
    });
    const TModalAnswer<TFormNeueBestellliste> orderList([](TFormNeueBestellliste &dialog) {
        QTest::mouseClick(dialog.findChild<QPushButton *>(u"Button_Neu"_s), Qt::LeftButton);
    });
    const TModalAnswer<TFormStdDlgMengeNeu> quantity([&](TFormStdDlgMengeNeu &dialog) {
        asked = true;
        SettleEvents();
        visit(dialog);
        QTest::mouseClick(dialog.ButtonOk(), Qt::LeftButton);
    });
    grid->scrollTo(grid->model()->index(row, PartsColumn::Icons));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    WaitUntil([&] { return window.CurrentTab() == TMainWindow::TabOrder; });
    SettleEvents();
    SetNonInteractive(true);
    if (!asked)
        ADD_FAILURE() << "the order quantities dialog did not show";
    VisitOrderPage(window, visit);
}

// The quotation system's wizards from its buttons: the quote and the order
// of the selected basket with each of their tabs, left with "Abbruch"; then
// the database wizard of "Datenbank verbinden" after "Datenbank trennen",
// which connects again. Nothing for the standard order window.
void VisitQuotationWizards(TMainWindow &window, const TPlaceVisit &visit)
{
    auto *host = qobject_cast<TFormStdQuotation *>(window.OrderPage());
    if (host == nullptr)
        return;
    TFormQuotation *page = host->Quotation();
    Click(window.ButtonOrder());
    SetNonInteractive(false);
    const auto wizard = [&](QAction *entry, auto *kind) {
        using TWizard = std::remove_pointer_t<decltype(kind)>;
        bool shown = false;
        const TModalAnswer<QMenu> menu([entry](QMenu &shownMenu) {
            QTest::mouseClick(
                &shownMenu, Qt::LeftButton, {}, shownMenu.actionGeometry(entry).center());
        });
        const TModalAnswer<TWizard> answer([&](TWizard &dialog) {
            shown = true;
            SettleEvents();
            VisitTabs(dialog.Pages, dialog, visit);
            QTest::mouseClick(dialog.ButtonPanel->GetButton(btEnde), Qt::LeftButton);
        });
        if (!page->btnCreate->isEnabled() || !entry->isEnabled()) {
            ADD_FAILURE() << "the basket offers no " << entry->objectName().toStdString();
            return;
        }
        QTest::mouseClick(page->btnCreate, Qt::LeftButton);
        WaitUntil([&] { return shown && QApplication::activeModalWidget() == nullptr; });
        SettleEvents();
        if (!shown)
            ADD_FAILURE() << "no wizard from " << entry->objectName().toStdString();
    };
    wizard(page->menuCreateQuote, static_cast<TFormQuote *>(nullptr));
    wizard(page->menuCreateOrder, static_cast<TFormOrder *>(nullptr));
    visit(window);

    // disconnected, the page says why its buttons cannot act
    ClickMenuEntry(window, u"MenuQuotationConnect"_s);
    WaitUntil([&] { return !page->QuotationDbs()->IsConnected(); });
    SettleEvents();
    visit(window);
    bool offered = false;
    const TModalAnswer<TFormOtherDBOptionenWizard> connect(
        [&](TFormOtherDBOptionenWizard &dialog) {
            SettleEvents();
            visit(dialog);
            // the database just left is offered again and connects
            offered = dialog.Mode() == TFormOtherDBOptionenWizard::ModeConnect
                && !dialog.edtConfigFile->text().isEmpty();
            if (!dialog.Buttons->GetButton(btEnde)->isEnabled())
                ADD_FAILURE() << "the database wizard cannot be left";
            QTest::mouseClick(dialog.Buttons->GetButton(btWeiter), Qt::LeftButton);
            SettleEvents();
            visit(dialog);
            QTest::mouseClick(dialog.Buttons->GetButton(btStarten), Qt::LeftButton);
        });
    // the question whether to take the catalogue's suppliers over: no
    const TModalAnswer<TQKCustomTaskDialog> suppliers(
        [](TQKCustomTaskDialog &box) { box.reject(); });
    ClickMenuEntry(window, u"MenuQuotationConnect"_s);
    WaitUntil([&] { return QApplication::activeModalWidget() == nullptr; });
    SettleEvents();
    SetNonInteractive(true);
    EXPECT_TRUE(offered) << "the database wizard did not offer the database left";
    EXPECT_TRUE(page->QuotationDbs()->IsConnected()) << "the quotation database did not connect";
    Click(window.Pages().front()->ToolButton.data());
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
        { u"order page"_s, &VisitOrderPage, true },
        { u"a part ordered, the order quantities dialog, the order page"_s, &VisitOrderedPart,
            true },
        { u"quote and order wizards, the database wizard"_s, &VisitQuotationWizards, true },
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
