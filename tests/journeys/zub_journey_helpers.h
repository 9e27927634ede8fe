#pragma once

// What several journeys do the same way with the running program: open a page
// by its tool button, find the page shown, click a picture link in a grid or
// tree, click a hotspot of a drawing, answer a modal dialogue the click opens.

#include "zub_program_fixture.h"

#include "app/widgets/zub_main_window.h"
#include "app/widgets/zub_parts_list_page.h"
#include "config/zub_config.h"
#include "controls/zub_html_delegate.h"
#include "controls/zub_tool_bar.h"
#include "demo/zub_demo_editions.h"
#include "model/zub_record.h"
#include "partslist/widgets/zub_std_stueckliste.h"
#include "partslist/widgets/zub_tree_view.h"
#include "partslist/widgets/zub_zeichnung_stueckliste.h"
#include "search/widgets/zub_std_suche.h"
#include "app/widgets/zub_std_suche_und_pdf.h"
#include "viewers/widgets/zub_gear_link.h"
#include "viewers/widgets/zub_gear_pan_window.h"
#include "viewers/widgets/zub_raster_gear.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QPointer>
#include <QTabBar>
#include <QTableView>
#include <QMenu>
#include <QMenuBar>
#include <QTreeView>

#include <algorithm>
#include <functional>

namespace zubtest
{

// Lets the window finish its queued work and its idle work.
inline void SettleEvents()
{
    SettleWindow();
}

// Opens the main window's menu (the object name of its entry in the menu
// bar) with the mouse and clicks its entry, which must be shown and enabled.
inline void ChooseFromMenu(TMainWindow &window, const QString &menuName, const QString &entry)
{
    auto *bar = window.findChild<QMenuBar *>();
    ASSERT_NE(bar, nullptr);
    QAction *menuAction = window.MenuItem(menuName);
    ASSERT_NE(menuAction, nullptr);
    ASSERT_TRUE(menuAction->isVisible()) << menuName.toStdString();
    QMenu *menu = menuAction->menu();
    ASSERT_NE(menu, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menuAction).center());
    SettleEvents();
    ASSERT_TRUE(menu->isVisible()) << menuName.toStdString();
    QAction *item = window.MenuItem(entry);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isVisible() && item->isEnabled()) << entry.toStdString();
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
}

// The index of the first page of the kind ("K", "D", "E"), -1 when none.
inline int PageIndexOf(const TMainWindow &window, const QString &kind)
{
    for (int i = 0; i < int(window.Pages().size()); ++i) {
        if (window.Pages()[size_t(i)]->Kind == kind)
            return i;
    }
    return -1;
}

// The first parts-list (catalogue) page of the window, null when it has none.
inline TMainPartsListPage *FirstPartsListPage(const TMainWindow &window)
{
    for (const auto &entry : window.Pages()) {
        if (auto *page = qobject_cast<TMainPartsListPage *>(entry->Form.data()))
            return page;
    }
    return nullptr;
}

// The form of the page the window shows, when it is of the type.
template <class TPage> TPage *ShownPageOf(const TMainWindow &window)
{
    if (window.CurrentTab() != TMainWindow::TabUserDefined || window.CurrentPage() < 0)
        return nullptr;
    return dynamic_cast<TPage *>(window.Pages()[size_t(window.CurrentPage())]->Form.data());
}

// Clicks the tool button of the first page of the kind; the form of the page,
// null (with a failure) when there is none or it did not show.
template <class TPage> TPage *OpenPageOfKind(TMainWindow &window, const QString &kind)
{
    const int index = PageIndexOf(window, kind);
    if (index < 0) {
        ADD_FAILURE() << "the window has no page of kind " << kind.toStdString();
        return nullptr;
    }
    QTest::mouseClick(window.Pages()[size_t(index)]->ToolButton.data(), Qt::LeftButton);
    SettleEvents();
    if (window.CurrentPage() != index) {
        ADD_FAILURE() << "the page of kind " << kind.toStdString() << " did not show";
        return nullptr;
    }
    return ShownPageOf<TPage>(window);
}

// Clicks the search button and the tab of the parts search, as the user
// opens it; the parts search form, null when the window has none.
inline TFormStdSuche *OpenPartsSearch(TMainWindow &window)
{
    QTest::mouseClick(window.ButtonSearch(), Qt::LeftButton);
    SettleEvents();
    auto *search = qobject_cast<TFormStdSucheUndPdf *>(window.SearchPage());
    if (search == nullptr)
        return nullptr;
    QTabBar *tabs = search->PageControl()->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {},
        tabs->tabRect(
                search->PageControl()->indexOf(search->TabSheet(TFormStdSucheUndPdf::TabParts)))
            .center());
    SettleEvents();
    return search->PartsForm();
}

// Opens the assembly below the page's shown root by a click on it in the
// page's structure tree, where it shows under its material number; false
// (with a failure naming what the tree shows) when the tree has no such node
// or the parts list did not follow.
inline bool ClickAssemblyInTree(TMainPartsListPage &page, const QString &material,
    const QString &assembly, const QString &version)
{
    QTreeView *tree = page.Tree()->TreeView();
    QAbstractItemModel *model = tree->model();
    const QModelIndex top = model->index(0, 0);
    tree->expand(top);
    SettleEvents();
    QStringList texts;
    for (int i = 0; i < model->rowCount(top); ++i) {
        const QModelIndex child = model->index(i, 0, top);
        texts += child.data().toString();
        if (!child.data().toString().startsWith(material))
            continue;
        tree->scrollTo(child);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(child).center());
        // the parts list follows the tree
        TFormStdStueckListe *list = page.PartsList();
        const bool followed = QTest::qWaitFor(
            [&] { return list->ModuleNumber == assembly && list->ModuleVersion == version; },
            60000);
        SettleEvents();
        if (!followed)
            ADD_FAILURE() << "the parts list did not follow the tree to " << assembly.toStdString();
        return followed;
    }
    ADD_FAILURE() << "the tree does not show " << material.toStdString() << " but "
                  << texts.join(QStringLiteral(" | ")).toStdString();
    return false;
}

// A click (and a double click when asked) on a row of the parts grid, in its
// first layout column, as the user chooses or opens a row.
inline void ClickPartsListRow(TFormStdStueckListe &list, int row, bool doubleClick = false)
{
    QTableView *grid = list.Frame()->GridListe();
    const QModelIndex cell = grid->model()->index(row, PartsColumn::FirstLayoutColumn);
    grid->scrollTo(cell);
    const QPoint at = grid->visualRect(cell).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    if (doubleClick)
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    SettleEvents();
}

// The K_LFDNR of the parts list's selected rows.
inline QStringList SelectedPartsListRows(TMainPartsListPage &page)
{
    TZubRecords records;
    page.PartsList()->GetSelectedRecords(records);
    QStringList rows;
    for (int i = 0; i < records.Count(); ++i)
        rows.append(records.GetRecord(i)->ValueOrEmpty(QStringLiteral("K_LFDNR")));
    return rows;
}

// Clicks the picture link with the href inside the item of a view whose
// delegate draws HTML; false when the item shows no such link.
inline bool ClickAnchor(QAbstractItemView *view, const QModelIndex &index, const QString &href)
{
    auto *delegate = qobject_cast<TZubHtmlDelegate *>(view->itemDelegateForIndex(index));
    if (delegate == nullptr)
        return false;
    view->scrollTo(index);
    const QRect rect = view->visualRect(index);
    for (int y = rect.top(); y <= rect.bottom(); y += 2) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            if (delegate->AnchorAt(view, index, QPoint(x, y)) == href) {
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(x, y));
                return true;
            }
        }
    }
    return false;
}

// Clicks the middle of a hotspot of a drawing in a raster view, the mouse
// moved there first as a user's would be.
inline bool ClickHotspot(TQKGearDll *gear, const QString &key)
{
    TGearLink *link = gear->FindLink(key);
    if (link == nullptr)
        return false;
    gear->CenterLink(link);
    QWidget *box = gear->PaintBox();
    const QPoint at = gear->ImageRectToClient(*link).center();
    QCursor::setPos(box->mapToGlobal(at));
    QTest::mouseMove(box, at);
    QTest::mouseClick(box, Qt::LeftButton, {}, at);
    return true;
}

// Answers the next dialogue of the type once it shows: the user's part in a
// dialogue that a click opens, run inside the dialogue's own loop.
template <class TDialog> void WhenModal(std::function<void(TDialog &)> answer)
{
    class TWatch : public QObject
    {
    public:
        explicit TWatch(std::function<void(TDialog &)> answer)
            : QObject(qApp)
            , m_answer(std::move(answer))
        {
            qApp->installEventFilter(this);
        }

    protected:
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            auto *dialog = qobject_cast<TDialog *>(watched);
            // a form shown inside another window first is not yet the dialogue
            if (dialog == nullptr || event->type() != QEvent::Show || !dialog->isWindow())
                return false;
            qApp->removeEventFilter(this);
            QMetaObject::invokeMethod(
                qApp,
                [this, shown = QPointer<TDialog>(dialog)] {
                    if (shown)
                        m_answer(*shown);
                    deleteLater();
                },
                Qt::QueuedConnection);
            return false;
        }

    private:
        std::function<void(TDialog &)> m_answer;
    };
    new TWatch(std::move(answer));
}

// Whether the widget shows anything dark (text, lines): a view that draws
// on a thread of its own (the PDF view's pages) has drawn its content.
inline bool ShowsInk(QWidget &widget)
{
    const QImage picture = widget.grab().toImage();
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (qGray(picture.pixel(x, y)) < 96)
                return true;
        }
    }
    return false;
}

// Whether a shown PDF view of the window has drawn its page.
inline bool ShowsPdfPage(QWidget &window)
{
    for (QWidget *view : window.findChildren<QWidget *>()) {
        if (view->isVisible() && view->inherits("QPdfView")
            && ShowsInk(*static_cast<QAbstractScrollArea *>(view)->viewport()))
            return true;
    }
    return false;
}

// The picture of one window (a dialog, a tool window), build/journeys/<name>.png.
inline void SaveWindowPicture(QWidget &widget, const QString &name)
{
    const QString pictures = QString::fromUtf8(ZUB_JOURNEY_PICTURES);
    QDir().mkpath(pictures);
    EXPECT_TRUE(widget.grab().toImage().save(pictures + u'/' + name + QStringLiteral(".png"), "PNG"))
        << name.toStdString();
}

// Opens the assembly on the first catalogue page from the catalogue's root
// with double clicks on the rows on the way (found in the catalogue), as the
// user walks down to it; the parts list once it shows the assembly with its
// rows' icons, null (with a failure) when there is no way or it did not show.
inline TFormStdStueckListe *WalkToAssembly(
    TMainWindow &window, const QString &assembly, const QString &version)
{
    TMainPartsListPage *page = FirstPartsListPage(window);
    if (page == nullptr) {
        ADD_FAILURE() << "the window has no catalogue page";
        return nullptr;
    }
    TFormStdStueckListe *list = page->PartsList();
    const auto shows = [&](const QString &module, const QString &moduleVersion) {
        QString shown;
        QString shownVersion;
        if (!page->GetCurrentModule(shown, shownVersion) || shown != module
            || shownVersion != moduleVersion || list->Frame()->RowCount() == 0)
            return false;
        for (int r = 0; r < list->Frame()->RowCount(); ++r) {
            if (list->Frame()->GetRow(r)->IconsPending)
                return false;
        }
        return true;
    };
    QString root;
    QString rootVersion;
    page->GetRootModule(root, rootVersion);
    // the way: the running numbers of the rows to open, breadth first
    QList<std::pair<QString, QStringList>> queue { { root + u'\t' + rootVersion, {} } };
    QStringList way;
    bool found = false;
    QStringList seen;
    while (!queue.isEmpty() && !found) {
        const auto [at, steps] = queue.takeFirst();
        if (at == assembly + u'\t' + version) {
            way = steps;
            found = true;
            break;
        }
        if (seen.contains(at))
            continue;
        seen += at;
        TZubRecords rows;
        window.Dbs()->ReadRecords(rows, QStringLiteral("KATALOG"), at.split(u'\t'),
            { QStringLiteral("K_VARI"), QStringLiteral("K_VER") });
        for (int i = 0; i < rows.Count(); ++i) {
            const TZubRecord &row = *rows.GetRecord(i);
            const QString next = row.ValueOrEmpty(QStringLiteral("K_SACH")) + u'\t'
                + row.ValueOrEmpty(QStringLiteral("K_SVER"));
            if (!row.ValueOrEmpty(QStringLiteral("K_SACH")).isEmpty() && next != at)
                queue.append({ next, steps + QStringList { row.Value(QStringLiteral("K_LFDNR")) } });
        }
    }
    if (!found) {
        ADD_FAILURE() << "no way to " << assembly.toStdString();
        return nullptr;
    }
    if (!WaitUntil([&] { return shows(root, rootVersion); })) {
        ADD_FAILURE() << "the catalogue page does not show its root";
        return nullptr;
    }
    for (const QString &entry : std::as_const(way)) {
        const int row = list->FindRowByLfdNr(entry);
        if (row < 0) {
            ADD_FAILURE() << "the parts list has no row " << entry.toStdString();
            return nullptr;
        }
        const QString next = list->Frame()->GetRow(row)->Value(PartsColumn::KSach);
        const QString nextVersion = list->Frame()->GetRow(row)->Value(PartsColumn::KSver);
        ClickPartsListRow(*list, row, true);
        if (!WaitUntil([&] { return shows(next, nextVersion); })) {
            ADD_FAILURE() << "the parts list did not open " << next.toStdString();
            return nullptr;
        }
    }
    return list;
}

// The standard order window is the customer edition's order page (the
// dealer edition's is the quotation system): a journey of the order window
// opens the customer edition of its copy, beside the dealer edition.
inline void UseCustomerEdition(QString &project)
{
    project = QFileInfo(project).absolutePath() + u'/' + ZubDemo::CustomerEditionFileName();
    ASSERT_TRUE(QFileInfo::exists(project)) << project.toStdString();
}

// A point of the hotspot, in drawing coordinates, where a click means it
// even when other hotspots lie inside it: inside its rectangle and inside no
// other hotspot of the same or a smaller size, as near its middle as such a
// point lies. False when smaller ones cover it whole.
inline bool OwnPointOfHotspot(TQKGearDll *gear, const TGearLink &link, QPoint &point)
{
    const auto area = [](const TGearLink &l) {
        return qint64(l.Right - l.Left) * qint64(l.Bottom - l.Top);
    };
    const auto free = [&](const QPoint &p) {
        for (int i = 0; i < gear->GetLinkCount(); ++i) {
            const TGearLink *other = gear->GetLink(i);
            if (other != &link && area(*other) <= area(link) && other->Left <= p.x()
                && p.x() <= other->Right && other->Top <= p.y() && p.y() <= other->Bottom)
                return false;
        }
        return true;
    };
    const QPoint middle((link.Left + link.Right) / 2, (link.Top + link.Bottom) / 2);
    const int stepX = std::max(1, (link.Right - link.Left) / 40);
    const int stepY = std::max(1, (link.Bottom - link.Top) / 40);
    bool found = false;
    qint64 best = 0;
    for (int y = link.Top + stepY; y < link.Bottom; y += stepY) {
        for (int x = link.Left + stepX; x < link.Right; x += stepX) {
            const QPoint p(x, y);
            const qint64 distance = qint64(x - middle.x()) * (x - middle.x())
                + qint64(y - middle.y()) * (y - middle.y());
            if ((!found || distance < best) && free(p)) {
                point = p;
                best = distance;
                found = true;
            }
        }
    }
    return found;
}

// Moves the mouse onto the hotspot of a raster view at its own point
// (OwnPointOfHotspot) and clicks there, as a user clicks an item drawn around
// others; false when the hotspot has no such point.
inline bool ClickHotspotAtItsOwnPoint(TQKGearDll *gear, const TGearLink &link)
{
    QPoint point;
    if (!OwnPointOfHotspot(gear, link, point))
        return false;
    gear->CenterOn(point.x(), point.y());
    QWidget *box = gear->PaintBox();
    const QPoint at = gear->ImageToClient(point);
    QCursor::setPos(box->mapToGlobal(at));
    QTest::mouseMove(box, at);
    QTest::mouseClick(box, Qt::LeftButton, {}, at);
    return true;
}

// --- related information beside the parts list (relinfo) ---------------------------

// The demo shows the schematic items of the selected part in a flyer over
// the parts list. A journey that points at the rows under it switches the
// flyer off in the catalogue's project before the program starts (the
// off-switch: the page's place attribute FlyerVisible).
inline void SwitchOffRelInfoFlyer(const QString &project)
{
    TZubConfigExe config;
    ASSERT_TRUE(config.OpenConfigFile(project, true));
    config.WriteAttributeBool(
        QStringLiteral("DATABASE\\RelatedInfo\\Stueckliste\\EDocu"),
        QStringLiteral("FlyerVisible"), false);
}

} // namespace zubtest
