// A CGM drawing in the catalogue: the first machine's first group is drawn
// as a CGM whose named objects are its hotspots. The user opens the group
// in the structure tree; the drawing shows beside its parts list, a click on
// a hotspot selects its row, a click on a row marks its hotspot.

#include "zub_journey_helpers.h"

#include "catalogue/zub_dbs_base.h"
#include "partslist/zub_stueck_rows.h"
#include "viewers/widgets/zub_img_viewer.h"

using namespace zubtest;
using namespace Qt::StringLiterals;

namespace
{

class CgmJourney : public TProgramTest
{
protected:
    // The keys of the hotspots shown marked.
    static QStringList MarkedHotspots(TQKImgViewer &viewer)
    {
        QStringList keys;
        for (int i = 0; i < viewer.GetLinkCount(); ++i) {
            if (viewer.GetLink(i)->Marked)
                keys += viewer.GetLink(i)->Key;
        }
        keys.removeDuplicates();
        return keys;
    }
};

} // namespace

TEST_F(CgmJourney, GroupDrawnAsCgm_HotspotsAndRowsSelectEachOther)
{
    StartProgram();
    auto *page = OpenPageOfKind<TMainPartsListPage>(*window, u"K"_s);
    ASSERT_NE(page, nullptr);
    TFormStdStueckListe &list = *page->PartsList();
    ASSERT_TRUE(WaitUntil([&] { return list.RowCountOfList() > 0; }));
    Settle();

    // the row of the machine's parts list that opens the group
    TZubRecords rows;
    window->Dbs()->ReadRecords(
        rows, u"KATALOG"_s, { u"310010"_s, u"1"_s }, { u"K_VARI"_s, u"K_VER"_s });
    QString material;
    for (int i = 0; i < rows.Count(); ++i) {
        if (rows.GetRecord(i)->Value(u"K_SACH"_s) == u"310020"_s)
            material = rows.GetRecord(i)->Value(u"K_MATNR"_s);
    }
    ASSERT_FALSE(material.isEmpty()) << "the machine lists no group 310020";
    ASSERT_TRUE(ClickAssemblyInTree(*page, material, u"310020"_s, u"1"_s));

    // the CGM drawing in the raster view, with its objects as hotspots
    TQKImgViewer *viewer = list.Frame()->Viewer();
    ASSERT_NE(viewer, nullptr);
    TQKGearDll *gear = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        gear = dynamic_cast<TQKGearDll *>(viewer->Gear());
        return gear != nullptr && viewer->GetLinkCount() > 0 && gear->HasDocument();
    })) << "the CGM drawing is not shown with its hotspots";
    EXPECT_EQ(gear->GetImageWidth(), 1200);
    EXPECT_EQ(gear->GetImageHeight(), 850);
    QStringList keys;
    for (int i = 0; i < viewer->GetLinkCount(); ++i) {
        const QString key = viewer->GetLink(i)->Key;
        if (list.Frame()->FindRowByLinkKey(key) != nullptr && !keys.contains(key))
            keys += key;
    }
    ASSERT_GE(keys.size(), 2) << "the drawing has too few hotspots of parts-list rows";

    // hotspot → its row
    ASSERT_TRUE(ClickHotspot(gear, keys[0]));
    Settle();
    const QString firstRow = list.Frame()->FindRowByLinkKey(keys[0])->Value(PartsColumn::KLfdnr);
    EXPECT_TRUE(SelectedPartsListRows(*page).contains(firstRow))
        << "the hotspot " << keys[0].toStdString() << " did not select its row";

    // row → its hotspot
    const QString secondRow = list.Frame()->FindRowByLinkKey(keys[1])->Value(PartsColumn::KLfdnr);
    ClickPartsListRow(list, list.FindRowByLfdNr(secondRow));
    EXPECT_EQ(SelectedPartsListRows(*page), QStringList { secondRow });
    EXPECT_TRUE(MarkedHotspots(*viewer).contains(keys[1]));
    EXPECT_FALSE(MarkedHotspots(*viewer).contains(keys[0]));
    SavePicture(u"cgm-drawing"_s);
}
