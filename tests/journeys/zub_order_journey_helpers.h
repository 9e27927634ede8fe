#pragma once

// What the ordering journeys share: an assembly of the demo catalogue with a
// part that may be ordered and one that may not, opened from the catalogue
// page's root as a user opens it; clicks on a row, its icons and its context
// menu; the order window and its question before the first addition.

#include "zub_journey_helpers.h"

#include "app/widgets/zub_parts_list_page.h"
#include "catalogue/zub_dbs_base.h"
#include "foundation/text/zub_string_utils.h"
#include "model/zub_record.h"
#include "orders/widgets/zub_address_dialog.h"
#include "orders/widgets/zub_std_bestell.h"
#include "ui/widgets/zub_button_panel.h"
#include "partslist/widgets/zub_std_stueckliste.h"
#include "partslist/widgets/zub_zeichnung_stueckliste.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>

#include <map>

namespace zubtest
{

using namespace Qt::StringLiterals;

// An assembly that holds a part which may be ordered (the only orderable row
// at its position, so no chooser asks) and a part whose material forbids it;
// the rows to open on the way there from the catalogue page's root.
struct TOrderPlace {
    QString Assembly;
    QString Version;
    QString Orderable;
    QString Forbidden;
    QStringList Way;
};

class TOrderingJourney : public TProgramTest
{
protected:
    TMainPartsListPage *CatalogPage() const { return FirstPartsListPage(*window); }

    // Found in the catalogue the program opened, below the root of its
    // catalogue page, nearest first.
    bool FindPlace(TOrderPlace &place)
    {
        TZubDbsBase *dbs = window->Dbs();
        TZubRecords materials;
        dbs->ReadAllRecords(materials, u"MAT"_s);
        std::map<QString, bool> mayOrder;
        for (int i = 0; i < materials.Count(); ++i) {
            const TZubRecord &mat = *materials.GetRecord(i);
            mayOrder[mat.Value(u"M_MATNR"_s) + u'\t' + mat.ValueOrEmpty(u"M_VER"_s)]
                = TextToBool(mat.ValueOrEmpty(u"M_BESTFLAG"_s));
        }
        TOrderPlace next;
        if (!CatalogPage() || !CatalogPage()->GetRootModule(next.Assembly, next.Version))
            return false;
        QList<TOrderPlace> queue { next };
        while (!queue.isEmpty()) {
            TOrderPlace at = queue.takeFirst();
            TZubRecords rows;
            dbs->ReadRecords(
                rows, u"KATALOG"_s, { at.Assembly, at.Version }, { u"K_VARI"_s, u"K_VER"_s });
            QStringList orderable;
            QStringList positions;
            for (int i = 0; i < rows.Count(); ++i) {
                const TZubRecord &row = *rows.GetRecord(i);
                const QString sach = row.ValueOrEmpty(u"K_SACH"_s);
                if (!sach.isEmpty()) {
                    if (sach != at.Assembly) {
                        TOrderPlace below { sach, row.ValueOrEmpty(u"K_SVER"_s), {}, {}, at.Way };
                        below.Way += row.Value(u"K_LFDNR"_s);
                        queue += below;
                    }
                    continue;
                }
                const auto material = mayOrder.find(
                    row.ValueOrEmpty(u"K_MATNR"_s) + u'\t' + row.ValueOrEmpty(u"K_MVER"_s));
                if (material == mayOrder.end())
                    continue;
                if (!material->second) {
                    at.Forbidden = row.Value(u"K_LFDNR"_s);
                } else {
                    orderable += row.Value(u"K_LFDNR"_s);
                    positions += row.ValueOrEmpty(u"K_POS"_s);
                }
            }
            for (int i = 0; i < orderable.size() && at.Orderable.isEmpty(); ++i) {
                if (positions.count(positions[i]) == 1)
                    at.Orderable = orderable[i];
            }
            if (!at.Orderable.isEmpty() && !at.Forbidden.isEmpty()) {
                place = at;
                return true;
            }
        }
        return false;
    }

    // Opens the place from the catalogue page's root with double clicks on
    // the assembly rows on the way; the parts list with its rows and their
    // icons.
    TFormStdStueckListe *OpenPlace(const TOrderPlace &place)
    {
        TMainPartsListPage *page = CatalogPage();
        TFormStdStueckListe *list = page ? page->PartsList() : nullptr;
        if (!list)
            return nullptr;
        QString root;
        QString rootVersion;
        page->GetRootModule(root, rootVersion);
        const auto shows = [&](const QString &assembly, const QString &version) {
            QString shown;
            QString shownVersion;
            return page->GetCurrentModule(shown, shownVersion) && shown == assembly
                && shownVersion == version && list->Frame()->RowCount() > 0;
        };
        if (!WaitUntil([&] { return shows(root, rootVersion); }))
            return nullptr;
        for (const QString &entry : place.Way) {
            const int row = list->FindRowByLfdNr(entry);
            if (row < 0)
                return nullptr;
            const QString assembly = list->Frame()->GetRow(row)->Value(PartsColumn::KSach);
            const QString version = list->Frame()->GetRow(row)->Value(PartsColumn::KSver);
            QTableView *grid = list->Frame()->GridListe();
            grid->scrollTo(grid->model()->index(row, PartsColumn::FirstLayoutColumn));
            const QPoint at
                = grid->visualRect(grid->model()->index(row, PartsColumn::FirstLayoutColumn))
                      .center();
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
            if (!WaitUntil([&] { return shows(assembly, version); }))
                return nullptr;
        }
        const bool ready = WaitUntil([&] {
            for (int r = 0; r < list->Frame()->RowCount(); ++r) {
                if (list->Frame()->GetRow(r)->IconsPending)
                    return false;
            }
            return shows(place.Assembly, place.Version);
        });
        return ready ? list : nullptr;
    }

    static QStringList IconNames(TFormStdStueckListe *list, int row)
    {
        QStringList names;
        for (const TImagePosRec &icon : list->Frame()->GetRow(row)->Icons)
            names += QString::fromLatin1(icon.Name);
        return names;
    }

    // A left click on the row's cell of the column; in the icon column on
    // the named icon.
    static void ClickRow(TFormStdStueckListe *list, int row, const QString &icon = QString())
    {
        QTableView *grid = list->Frame()->GridListe();
        grid->scrollTo(grid->model()->index(row, PartsColumn::Icons));
        QPoint at;
        if (icon.isEmpty()) {
            at = grid->visualRect(grid->model()->index(row, PartsColumn::FirstLayoutColumn))
                     .center();
        } else {
            const QRect cell = grid->visualRect(grid->model()->index(row, PartsColumn::Icons));
            for (const TImagePosRec &each : list->Frame()->GetRow(row)->Icons) {
                if (QString::fromLatin1(each.Name) == icon)
                    at = QPoint(grid->columnViewportPosition(PartsColumn::Icons) + 6 + each.Position
                            + each.Picture.width() / 2,
                        cell.center().y());
            }
        }
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        Settle();
    }

    // The context menu the right mouse button opens at the point.
    static QMenu *OpenContextMenu(QAbstractScrollArea *area, const QPoint &at)
    {
        QContextMenuEvent event(
            QContextMenuEvent::Mouse, at, area->viewport()->mapToGlobal(at), Qt::NoModifier);
        QCoreApplication::sendEvent(area->viewport(), &event);
        Settle();
        return qobject_cast<QMenu *>(QApplication::activePopupWidget());
    }

    static QMenu *OpenGridMenu(TFormStdStueckListe *list, int row)
    {
        QTableView *grid = list->Frame()->GridListe();
        return OpenContextMenu(grid,
            grid->visualRect(grid->model()->index(row, PartsColumn::FirstLayoutColumn)).center());
    }

    static QAction *Entry(QMenu *menu, const QString &name)
    {
        return menu ? menu->findChild<QAction *>(name) : nullptr;
    }

    static void Close(QMenu *menu)
    {
        if (menu)
            QTest::keyClick(menu, Qt::Key_Escape);
        Settle();
    }

    static QString Keys(const TOrderPlace &place, const QString &entry)
    {
        return place.Assembly + u'/' + place.Version + u'/' + entry;
    }
};

// The main window's order page as the standard order window; null when it
// is another page.
inline TFormStdBestell *OrderWindowOf(const TMainWindow &window)
{
    return qobject_cast<TFormStdBestell *>(window.OrderPage());
}

// Answers the question before the first addition, once it shows, with the
// button the user clicks ("Button_Neu", "Button_Anhang", "Button_Cancel").
inline void WhenOrderListQuestion(const QString &button, bool *appendEnabled = nullptr)
{
    WhenModal<TFormNeueBestellliste>([button, appendEnabled](TFormNeueBestellliste &dialog) {
        if (appendEnabled != nullptr)
            *appendEnabled = dialog.Button_Anhang->isEnabled();
        QTest::mouseClick(dialog.findChild<QPushButton *>(button), Qt::LeftButton);
    });
}

// Types an address into the address dialog and confirms it.
inline void TypeAddress(TFormBestAdress &dialog, const QString &company)
{
    QTest::keyClicks(dialog.Edit_E_KndID, u"K-4711"_s);
    QTest::keyClicks(dialog.Edit_E_Firma1, company);
    QTest::keyClicks(dialog.Edit_E_Firma2, u"Erika Muster"_s);
    QTest::keyClicks(dialog.Edit_E_Strasse, u"Werkstrasse 5"_s);
    QTest::keyClicks(dialog.Edit_E_PLZ, u"50667"_s);
    QTest::keyClicks(dialog.Edit_E_Ort, u"Koeln"_s);
    QTest::keyClicks(dialog.Edit_E_EMAIL, u"einkauf@vandrel.example"_s);
    QTest::mouseClick(dialog.Buttons->GetButton(btOK), Qt::LeftButton);
}

// A click on the tab of the page.
inline void ClickTab(QTabWidget *tabs, QWidget *page)
{
    QTabBar *bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tabs->indexOf(page)).center());
    SettleEvents();
}

} // namespace zubtest
