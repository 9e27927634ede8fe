// A CGM drawing in the catalogue: the first machine's first group is drawn
// as a CGM whose named objects are its parts. The user opens the group in
// the structure tree; the CGM gear shows the drawing beside its parts list.
// A click on a part's outline selects its row, a click on a row marks its
// part in the part's own shape, the mouse over a part shows its hint; the
// viewer's buttons hide the selected part, show all parts again and open the
// detail window with only the selected part's branch.

#include "zub_journey_helpers.h"

#include "partslist/zub_stueck_rows.h"
#include "viewers/3d/widgets/zub_isoview_gear.h"
#include "viewers/3d/zub_cgm_model.h"
#include "viewers/widgets/zub_img_viewer.h"

#include <QToolButton>

using namespace zubtest;
using namespace Qt::StringLiterals;

namespace
{

class CgmJourney : public TProgramTest
{
protected:
    // The CGM object of the name.
    static I3DNode *ObjectNamed(TQKIsoViewGear &gear, const QString &name)
    {
        const QList<I3DNode *> all = All3DNodes(*gear.Model());
        for (I3DNode *node : all) {
            if (node->Name() == name)
                return node;
        }
        return nullptr;
    }

    // A view point on the object's own outline (its first filled shape, the
    // part at the end of the leader line); null when it has none.
    static QPoint PointOnObject(TQKIsoViewGear &gear, I3DNode *node)
    {
        const TCgmModel *model = gear.CgmModel();
        const int object = model->ObjectOfNode(node);
        for (const TCgmShape &shape : model->Picture().Shapes) {
            if (shape.Object == object && shape.Type == TCgmShape::Path && shape.Filled) {
                const QRectF outline = shape.Outline.boundingRect();
                // beside the middle, off a part's bore
                const QPointF at(outline.center().x(), outline.top() + outline.height() * 0.2);
                return gear.ViewTransform().map(at).toPoint();
            }
        }
        return QPoint();
    }

    // The viewer form's tool button of that name.
    QToolButton *ViewerButton(const QString &name)
    {
        for (QToolButton *button : window->findChildren<QToolButton *>(name)) {
            if (button->isVisible())
                return button;
        }
        return nullptr;
    }
};

} // namespace

TEST_F(CgmJourney, PartsOfTheCgmDrawingAndRowsSelectEachOther_HideShowAllDetailWindow)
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

    // the drawing in the CGM gear, its parts tied to the rows' hotspots
    TQKImgViewer *viewer = list.Frame()->Viewer();
    ASSERT_NE(viewer, nullptr);
    TQKIsoViewGear *gear = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        gear = qobject_cast<TQKIsoViewGear *>(viewer->Gear());
        return gear != nullptr && viewer->GetLinkCount() > 0 && gear->HasDocument();
    })) << "the CGM drawing is not shown by the CGM gear";
    Settle();
    QStringList keys;
    for (int i = 0; i < viewer->GetLinkCount(); ++i) {
        const QString key = viewer->GetLink(i)->Key;
        if (list.Frame()->FindRowByLinkKey(key) != nullptr && ObjectNamed(*gear, key) != nullptr
            && !PointOnObject(*gear, ObjectNamed(*gear, key)).isNull() && !keys.contains(key))
            keys += key;
    }
    ASSERT_GE(keys.size(), 2) << "the drawing has too few parts of parts-list rows";
    I3DNode *first = ObjectNamed(*gear, keys[0]);
    I3DNode *second = ObjectNamed(*gear, keys[1]);
    const QPoint firstPoint = PointOnObject(*gear, first);
    const QPoint secondPoint = PointOnObject(*gear, second);
    ASSERT_EQ(gear->ObjectAt(firstPoint), first);
    ASSERT_EQ(gear->ObjectAt(secondPoint), second);
    QWidget *drawing = gear->viewport();

    // the mouse over a part: its link is the one under the cursor
    QCursor::setPos(drawing->mapToGlobal(firstPoint));
    QTest::mouseMove(drawing, firstPoint);
    EXPECT_EQ(gear->LinkAtCursor(), gear->FindLink(keys[0]));

    // a click on the part's outline → its row
    QTest::mouseClick(drawing, Qt::LeftButton, {}, firstPoint);
    Settle();
    const QString firstRow = list.Frame()->FindRowByLinkKey(keys[0])->Value(PartsColumn::KLfdnr);
    EXPECT_EQ(SelectedPartsListRows(*page), QStringList { firstRow })
        << "the part " << keys[0].toStdString() << " did not select its row";
    EXPECT_EQ(gear->HighlightedObjects(), QList<I3DNode *> { first });

    // the row → its part marked in the part's own shape
    const QString secondRow = list.Frame()->FindRowByLinkKey(keys[1])->Value(PartsColumn::KLfdnr);
    const QColor before = drawing->grab().toImage().pixelColor(secondPoint);
    ClickPartsListRow(list, list.FindRowByLfdNr(secondRow));
    Settle();
    EXPECT_EQ(SelectedPartsListRows(*page), QStringList { secondRow });
    EXPECT_TRUE(gear->HighlightedObjects().contains(second));
    EXPECT_FALSE(gear->HighlightedObjects().contains(first));
    const TGearLink *link = gear->FindLink(keys[1]);
    ASSERT_NE(link, nullptr);
    const QColor marked
        = link->MarkedColorDefault() ? gear->ColorLinkMarkiert() : link->MarkedColor();
    const QColor after = drawing->grab().toImage().pixelColor(secondPoint);
    EXPECT_NE(after, before);
    EXPECT_EQ(after, marked);
    SavePicture(u"cgm-drawing-row-marks-its-part"_s);

    // hide the selected part, then show all parts again
    QToolButton *hide = ViewerButton(u"SpeedButtonHideSelected"_s);
    QToolButton *showAll = ViewerButton(u"SpeedButtonShowAll"_s);
    ASSERT_NE(hide, nullptr) << "the viewer offers no hiding";
    ASSERT_NE(showAll, nullptr);
    QTest::mouseClick(hide, Qt::LeftButton);
    Settle();
    EXPECT_FALSE(second->Visible());
    EXPECT_FALSE(gear->GetPartVisible(keys[1]));
    EXPECT_NE(gear->ObjectAt(secondPoint), second);
    EXPECT_TRUE(hide->isChecked());
    SavePicture(u"cgm-drawing-part-hidden"_s);
    QTest::mouseClick(showAll, Qt::LeftButton);
    Settle();
    EXPECT_TRUE(second->Visible());
    EXPECT_TRUE(gear->HiddenObjects().isEmpty());
    EXPECT_EQ(gear->ObjectAt(secondPoint), second);
    EXPECT_FALSE(hide->isChecked());

    // the detail window: only the selected part's branch
    QToolButton *detail = ViewerButton(u"SpeedButtonDetailWindow"_s);
    ASSERT_NE(detail, nullptr) << "the viewer offers no detail window";
    QTest::mouseClick(detail, Qt::LeftButton);
    Settle();
    TfrmIsoViewDetailWindow *detailWindow = gear->DetailWindow();
    ASSERT_NE(detailWindow, nullptr);
    EXPECT_TRUE(detailWindow->isVisible());
    ASSERT_TRUE(detailWindow->IsLoaded());
    TQKIsoViewGear &detailGear = *detailWindow->Gear();
    EXPECT_TRUE(ObjectNamed(detailGear, keys[1])->Visible());
    EXPECT_FALSE(ObjectNamed(detailGear, keys[0])->Visible());
    EXPECT_EQ(detailWindow->windowTitle(), u"Detailansicht"_s);
    // beside the viewer's zoom tools, not over them
    QToolButton *zoomIn = ViewerButton(u"SpeedButtonZoomPlus"_s);
    ASSERT_NE(zoomIn, nullptr);
    QWidget *zoomBar = zoomIn->parentWidget();
    const QRect zoomBarOnScreen(zoomBar->mapToGlobal(QPoint(0, 0)), zoomBar->size());
    EXPECT_FALSE(detailWindow->frameGeometry().intersects(zoomBarOnScreen))
        << "the detail window " << detailWindow->frameGeometry().x() << ','
        << detailWindow->frameGeometry().y() << ' ' << detailWindow->frameGeometry().width() << 'x'
        << detailWindow->frameGeometry().height() << " covers the zoom tools "
        << zoomBarOnScreen.x() << ',' << zoomBarOnScreen.y() << ' ' << zoomBarOnScreen.width()
        << 'x' << zoomBarOnScreen.height();
    // the part alone, whole: nothing of the sheet around it is cut off at
    // the window's edges
    {
        const QImage detailPicture = detailGear.viewport()->grab().toImage();
        const QRgb background = detailPicture.pixel(0, 0);
        int inked = 0;
        for (int x = 0; x < detailPicture.width(); ++x) {
            for (const int y : { 0, 1, detailPicture.height() - 2, detailPicture.height() - 1 })
                inked += detailPicture.pixel(x, y) != background ? 1 : 0;
        }
        for (int y = 0; y < detailPicture.height(); ++y) {
            for (const int x : { 0, 1, detailPicture.width() - 2, detailPicture.width() - 1 })
                inked += detailPicture.pixel(x, y) != background ? 1 : 0;
        }
        EXPECT_EQ(inked, 0) << "the detail view is cut at its edges";
    }
    const QString pictures = QString::fromUtf8(ZUB_JOURNEY_PICTURES);
    EXPECT_TRUE(detailWindow->grab().toImage().save(pictures + u"/cgm-detail-window.png"_s, "PNG"));
    SavePicture(u"cgm-drawing-detail-window"_s);

    // closed again with the same button
    QTest::mouseClick(detail, Qt::LeftButton);
    Settle();
    EXPECT_EQ(gear->DetailWindow(), nullptr);
}
