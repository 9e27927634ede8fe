// Finding one's way through the catalogue: the user picks an assembly of the
// machine in the structure tree, and its parts list shows beside its drawing
// with the hotspots on it; a click on a hotspot selects its rows, a click on
// a row marks its hotspot; a double click on an assembly row of the machine
// opens that assembly's parts list; Back and Forward return to what was
// shown before. A large scanned drawing (10,000 x 7,000 pixels) in place of
// the assembly's drawing opens fit to the view with its hotspots working.

#include "zub_journey_helpers.h"

#include "catalogue/zub_dbs_base.h"
#include "partslist/zub_stueck_rows.h"
#include "viewers/widgets/zub_img_viewer.h"
#include "viewers/widgets/zub_raster_gear.h"

#include <QImageReader>
#include <QPainter>
#include <QToolButton>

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

    // hotspot → its rows
    ASSERT_TRUE(ClickHotspot(gear, keys[0]));
    Settle();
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
    SavePicture(u"navigation"_s);

    // The assembly's drawing becomes a large scan: the same drawing at the
    // top left of 10,000 x 7,000 pixels, so its hotspots keep their places.
    QString drawingFile;
    ASSERT_TRUE(ClickAssemblyInTree(*page, opened->Material, opened->Assembly, opened->Version));
    ASSERT_TRUE(Shows(list, opened->Assembly, opened->Version));
    gear = RasterWithHotspots(list);
    ASSERT_NE(gear, nullptr);
    gear->GetFileName(drawingFile);
    const QImage original = QImageReader(drawingFile).read();
    ASSERT_FALSE(original.isNull()) << drawingFile.toStdString();
    QImage scan(10000, 7000, QImage::Format_Grayscale8);
    scan.fill(255);
    QPainter(&scan).drawImage(0, 0, original);
    ClickHistoryButton(u"SpeedButtonZurueck"_s);
    ASSERT_TRUE(Shows(list, other.Assembly, other.Version));
    // the format comes from the content, whatever the name says
    ASSERT_TRUE(scan.save(drawingFile, "JPG", 85));
    ClickHistoryButton(u"SpeedButtonVor"_s);
    ASSERT_TRUE(Shows(list, opened->Assembly, opened->Version));
    gear = RasterWithHotspots(list);
    ASSERT_NE(gear, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return gear->GetImageWidth() == 10000; }, 20000))
        << "the large drawing did not open";
    EXPECT_EQ(gear->GetImageHeight(), 7000);
    EXPECT_TRUE(gear->Engine().IsReduced());
    EXPECT_LE(gear->Engine().Picture().width(), 2 * gear->width());
    ASSERT_TRUE(ClickHotspot(gear, keys[0]));
    Settle();
    EXPECT_TRUE(SelectedPartsListRows(*page).contains(firstRow))
        << "the hotspot of the large drawing did not select its row";
    SavePicture(u"navigation-large-drawing"_s);
}
