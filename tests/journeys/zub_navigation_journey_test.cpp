// Finding one's way through the catalogue: the user picks an assembly of the
// machine in the structure tree, and its parts list shows beside its drawing
// with the hotspots on it; a click on a hotspot selects its rows, a click on
// a row marks its hotspot; a double click on an assembly row of the machine
// opens that assembly's parts list; Back and Forward return to what was
// shown before. A large scanned drawing (10,000 x 7,000 pixels) in place of
// the assembly's drawing opens fit to the view with its hotspots working.

#include "zub_journey_helpers.h"

#include "catalogue/zub_dbs.h"
#include "catalogue/zub_dbs_base.h"
#include "partslist/zub_stueck_rows.h"
#include "ui/widgets/zub_status_bar.h"
#include "viewers/widgets/zub_img_viewer.h"
#include "viewers/widgets/zub_raster_gear.h"

#include <QPainter>
#include <QToolButton>
#include <QWheelEvent>

using namespace zubtest;
using namespace Qt::StringLiterals;

namespace
{

class NavigationJourney : public TProgramTest
{
protected:
    struct TAssemblyRow {
        QString Row; // K_LFDNR in the machine's parts list
        QString Material;
        QString Assembly;
        QString Version;
    };

    // The rows of the machine's parts list that open an assembly.
    std::vector<TAssemblyRow> AssemblyRows(const QString &machine, const QString &version)
    {
        TZubRecords rows;
        window->Dbs()->ReadRecords(
            rows, u"KATALOG"_s, { machine, version }, { u"K_VARI"_s, u"K_VER"_s });
        std::vector<TAssemblyRow> found;
        for (int i = 0; i < rows.Count(); ++i) {
            const TZubRecord &row = *rows.GetRecord(i);
            if (row.Value(u"K_LFDNR"_s).toInt() == 0 || row.Value(u"K_SACH"_s).isEmpty())
                continue;
            found.push_back({ row.Value(u"K_LFDNR"_s), row.Value(u"K_MATNR"_s),
                row.Value(u"K_SACH"_s), row.Value(u"K_SVER"_s) });
        }
        return found;
    }

    // The raster drawing the parts list shows, once its hotspots are there.
    static TQKGearDll *RasterWithHotspots(TFormStdStueckListe &list)
    {
        TQKImgViewer *viewer = list.Frame()->Viewer();
        TQKGearDll *gear = nullptr;
        const bool ready = QTest::qWaitFor(
            [&] {
                gear = viewer ? dynamic_cast<TQKGearDll *>(viewer->Gear()) : nullptr;
                return gear != nullptr && viewer->GetLinkCount() > 0;
            },
            20000);
        return ready ? gear : nullptr;
    }

    // The keys of the hotspots shown marked.
    static QStringList MarkedHotspots(TFormStdStueckListe &list)
    {
        TQKImgViewer *viewer = list.Frame()->Viewer();
        QStringList keys;
        for (int i = 0; i < viewer->GetLinkCount(); ++i) {
            if (viewer->GetLink(i)->Marked)
                keys += viewer->GetLink(i)->Key;
        }
        keys.removeDuplicates();
        return keys;
    }

    // The pixels of the hotspot's rectangle drawn in the colour of marked
    // hotspots, as the user sees the drawing.
    static int MarkedPixels(TQKGearDll *gear, const QString &key)
    {
        TGearLink *link = gear->FindLink(key);
        if (link == nullptr)
            return 0;
        const QColor marked = gear->ColorLinkMarkiert();
        const QImage shown = gear->PaintBox()->grab().toImage();
        const QRect area = gear->ImageRectToClient(*link).intersected(shown.rect());
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor at = shown.pixelColor(x, y);
                if (std::abs(at.red() - marked.red()) < 40 && std::abs(at.green() - marked.green()) < 40
                    && std::abs(at.blue() - marked.blue()) < 40)
                    ++count;
            }
        }
        return count;
    }

    static bool Shows(TFormStdStueckListe &list, const QString &assembly, const QString &version)
    {
        return QTest::qWaitFor(
            [&] {
                return list.ModuleNumber == assembly && list.ModuleVersion == version
                    && list.Frame()->RowCount() > 0;
            },
            60000);
    }

    void ClickHistoryButton(const QString &name)
    {
        auto *button = window->findChild<QToolButton *>(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return button->isEnabled(); }, 20000))
            << name.toStdString() << " stays disabled";
        QTest::mouseClick(button, Qt::LeftButton);
        Settle();
    }
};

} // namespace

TEST_F(NavigationJourney, TreeDrawingAndRows_SelectEachOther_BackAndForwardReturn)
{
    StartProgram();
    auto *page = OpenPageOfKind<TMainPartsListPage>(*window, u"K"_s);
    ASSERT_NE(page, nullptr);
    TFormStdStueckListe &list = *page->PartsList();
    QString machine;
    QString machineVersion;
    ASSERT_TRUE(page->GetRootModule(machine, machineVersion));
    ASSERT_TRUE(Shows(list, machine, machineVersion)) << "the machine's parts list";

    // an assembly of the machine chosen in the tree, one drawn as a picture
    // with hotspots that name rows of its list
    const std::vector<TAssemblyRow> assemblies = AssemblyRows(machine, machineVersion);
    ASSERT_GE(assemblies.size(), 2u) << "the machine has too few assemblies";
    TQKGearDll *gear = nullptr;
    const TAssemblyRow *opened = nullptr;
    QStringList keys;
    for (const TAssemblyRow &assembly : assemblies) {
        ASSERT_TRUE(
            ClickAssemblyInTree(*page, assembly.Material, assembly.Assembly, assembly.Version));
        ASSERT_TRUE(Shows(list, assembly.Assembly, assembly.Version));
        gear = RasterWithHotspots(list);
        if (gear == nullptr)
            continue;
        keys.clear();
        TQKImgViewer *viewer = list.Frame()->Viewer();
        for (int i = 0; i < viewer->GetLinkCount(); ++i) {
            const QString key = viewer->GetLink(i)->Key;
            if (list.Frame()->FindRowByLinkKey(key) != nullptr && !keys.contains(key))
                keys += key;
        }
        if (keys.size() >= 2) {
            opened = &assembly;
            break;
        }
    }
    ASSERT_NE(opened, nullptr) << "no assembly of the machine shows a picture with two hotspots";

    // hotspot → its rows, and the hotspot shows marked
    const int unmarked = MarkedPixels(gear, keys[0]);
    ASSERT_TRUE(ClickHotspot(gear, keys[0]));
    Settle();
    EXPECT_GT(MarkedPixels(gear, keys[0]), unmarked) << "the clicked hotspot shows no mark";
    const QString firstRow = list.Frame()->FindRowByLinkKey(keys[0])->Value(PartsColumn::KLfdnr);
    EXPECT_TRUE(SelectedPartsListRows(*page).contains(firstRow))
        << "the hotspot " << keys[0].toStdString() << " did not select its row";
    EXPECT_TRUE(MarkedHotspots(list).contains(keys[0]));

    // row → its hotspot
    const QString secondRow = list.Frame()->FindRowByLinkKey(keys[1])->Value(PartsColumn::KLfdnr);
    ClickPartsListRow(list, list.FindRowByLfdNr(secondRow));
    EXPECT_EQ(SelectedPartsListRows(*page), QStringList { secondRow });
    EXPECT_TRUE(MarkedHotspots(list).contains(keys[1]));
    EXPECT_FALSE(MarkedHotspots(list).contains(keys[0])) << "the former hotspot stays marked";
    EXPECT_GT(MarkedPixels(gear, keys[1]), 0) << "the row's hotspot shows no mark";
    SavePicture(u"navigation-hotspot"_s);

    // Back: what was shown before (an assembly tried before, else the
    // machine), back to the machine; a double click on another assembly row
    // of it opens that assembly
    for (auto tried = opened; tried != &assemblies.front(); --tried) {
        ClickHistoryButton(u"SpeedButtonZurueck"_s);
        const TAssemblyRow &before = *(tried - 1);
        ASSERT_TRUE(Shows(list, before.Assembly, before.Version)) << "Back skipped an assembly";
    }
    ClickHistoryButton(u"SpeedButtonZurueck"_s);
    ASSERT_TRUE(Shows(list, machine, machineVersion)) << "Back did not return to the machine";
    const TAssemblyRow &other = opened == &assemblies.front() ? assemblies[1] : assemblies.front();
    ClickPartsListRow(list, list.FindRowByLfdNr(other.Row), true);
    ASSERT_TRUE(Shows(list, other.Assembly, other.Version)) << "the double click opened nothing";

    // Back and Forward step through what was shown
    ClickHistoryButton(u"SpeedButtonZurueck"_s);
    EXPECT_TRUE(Shows(list, machine, machineVersion)) << "Back did not return to the machine";
    ClickHistoryButton(u"SpeedButtonVor"_s);
    EXPECT_TRUE(Shows(list, other.Assembly, other.Version)) << "Forward did not return";
    // a single drawing has no sheets to count
    ASSERT_EQ(list.SheetCount(), 1);
    for (int panel = 0; panel < window->StatusBar()->PanelCount(); ++panel)
        EXPECT_FALSE(window->StatusBar()->PanelText(panel).contains(u"Blatt"_s))
            << window->StatusBar()->PanelText(panel).toStdString();
    SavePicture(u"navigation"_s);

    // The catalogue's author replaced the assembly's drawing by a large scan:
    // the same drawing at the top left of 10,000 x 7,000 pixels, so its
    // hotspots keep their places.
    ASSERT_TRUE(ClickAssemblyInTree(*page, opened->Material, opened->Assembly, opened->Version));
    ASSERT_TRUE(Shows(list, opened->Assembly, opened->Version));
    gear = RasterWithHotspots(list);
    ASSERT_NE(gear, nullptr);
    QImage scan(10000, 7000, QImage::Format_Grayscale8);
    scan.fill(255);
    QPainter(&scan).drawImage(0, 0, gear->Engine().Picture());
    const QString scanFile = folder + u"/scan.jpg"_s;
    ASSERT_TRUE(scan.save(scanFile, "JPG", 85));
    auto *dbs = dynamic_cast<TZubDbs *>(window->Dbs());
    ASSERT_NE(dbs, nullptr);
    TZubRecords sheets;
    dbs->ReadRecords(sheets, u"IMAGES"_s, { opened->Assembly, opened->Version },
        { u"I_TIFFNAME"_s, u"I_VER"_s });
    ASSERT_GT(sheets.Count(), 0);
    int replaced = 0;
    for (int i = 0; i < sheets.Count(); ++i) {
        const TZubRecord &sheet = *sheets.GetRecord(i);
        TZubRecords pool;
        dbs->ReadRecords(pool, u"POOL"_s,
            { sheet.ValueOrEmpty(u"I_IMAGES"_s), sheet.ValueOrEmpty(u"I_PVER"_s) },
            { u"P_IMAGES"_s, u"P_VER"_s });
        for (int j = 0; j < pool.Count(); ++j) {
            const TZubRecord &row = *pool.GetRecord(j);
            dbs->WriteDrawingData(row.ValueOrEmpty(u"P_IMAGES"_s), row.ValueOrEmpty(u"P_VER"_s),
                nullptr, scanFile, row.ValueOrEmpty(u"P_USAGE"_s), row.ValueOrEmpty(u"P_SPRACH"_s));
            ++replaced;
        }
    }
    ASSERT_GT(replaced, 0);

    // the user comes back to the assembly: the scan opens fit to the view,
    // held near the view's size, and its hotspots select their rows
    ClickHistoryButton(u"SpeedButtonZurueck"_s);
    ASSERT_TRUE(Shows(list, other.Assembly, other.Version));
    ClickHistoryButton(u"SpeedButtonVor"_s);
    ASSERT_TRUE(Shows(list, opened->Assembly, opened->Version));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            gear = RasterWithHotspots(list);
            return gear != nullptr && gear->GetImageWidth() == 10000;
        },
        20000))
        << "the large drawing did not open";
    EXPECT_EQ(gear->GetImageHeight(), 7000);
    EXPECT_TRUE(gear->Engine().IsReduced());
    EXPECT_LE(gear->Engine().Picture().width(), 2 * gear->width());
    // hotspots of the size of a pixel at the fit: the user turns the wheel
    // over the drawing until they can be told apart, and the view sharpens
    QWidget *box = gear->PaintBox();
    const QPoint middle = box->rect().center();
    while (gear->GetZoom() < 1500) {
        QWheelEvent wheel(QPointF(middle), QPointF(box->mapToGlobal(middle)), QPoint(),
            QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(box, &wheel);
    }
    ASSERT_TRUE(ClickHotspot(gear, keys[0]));
    EXPECT_GE(gear->ImageRectToClient(*gear->FindLink(keys[0])).width(), 10);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        box->repaint();
        return !gear->DetailPending();
    })) << "the zoomed view was not sharpened";
    Settle();
    EXPECT_TRUE(SelectedPartsListRows(*page).contains(firstRow))
        << "the hotspot of the large drawing did not select its row";
    SavePicture(u"navigation-large-drawing"_s);
}
