// The CGM gear over the model our reader makes of a CGM drawing: registered
// once the provider is, links bound to every object of their name, the
// drawing painted with a marked object in its own shape, clicks and the
// mouse over an object reported as its link, hiding, showing all and the
// detail window that isolates the marked objects. IsoView's own ISO files
// keep saying that their viewer is missing. The raster gear still draws CGM
// drawings (for pictures and printing) and lists their named objects as
// hotspot sources.

#include "viewers/3d/widgets/zub_3d_gears.h"
#include "viewers/3d/widgets/zub_3d_viewers.h"
#include "viewers/3d/widgets/zub_isoview_detail_window.h"
#include "viewers/3d/zub_3d_gear_texts.h"
#include "viewers/3d/zub_cgm_model.h"
#include "viewers/widgets/zub_gear_pan_window.h"
#include "viewers/widgets/zub_gear_registry.h"
#include "viewers/widgets/zub_image_viewer_block.h"
#include "viewers/widgets/zub_img_viewer.h"
#include "viewers/widgets/zub_raster_gear.h"
#include "viewers/zub_hotspot_files.h"
#include "viewers/zub_vector_drawings.h"

#include "support/zub_test_files.h"
#include "support/zub_test_support.h"
#include "zub_cgm_sample.h"
#include "zub_viewer_mouse.h"

#include <QBuffer>
#include <QWheelEvent>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

class CgmGear : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = zubtest::NewFolder();
        RegisterCgmModelProvider();
        Register3DViewers();
        viewer.resize(400, 300);
    }
    void TearDown() override
    {
        Register3DModelProvider(vkCgm, {});
        RegisterGearClass(TGearClass::Cgm, {});
    }

    QString Sample(const QString &name)
    {
        const QString file = folder + u'/' + name;
        zubtest::WriteBytes(file, zubtest::CgmSample(zubtest::TCgmWriter()));
        return file;
    }

    static QList<I3DNode *> Named(I3DModel &model, const QString &name)
    {
        QList<I3DNode *> found;
        const QList<I3DNode *> all = All3DNodes(model);
        for (I3DNode *node : all) {
            if (node->Name() == name)
                found.append(node);
        }
        return found;
    }

    // The sample in the CGM gear with a link for the bolts and one for the
    // nut. At this size one VDC unit is one view pixel, y growing downwards.
    TQKIsoViewGear *LoadSampleWithLinks()
    {
        viewer.LoadFromFile(Sample(u"d.cgm"_s));
        auto *gear = qobject_cast<TQKIsoViewGear *>(viewer.Gear());
        if (!gear || !gear->HasDocument())
            return nullptr;
        // laid out: the gear fills the viewer
        viewer.show();
        QCoreApplication::sendPostedEvents();
        viewer.AddLink(0, 0, 0, 0, u"B"_s, {}, u"Schraube"_s, false, u"N"_s,
            u"XVL1:\rPath=\rValue=Bolt"_s, {}, lsLine, markedColour, lsFull);
        viewer.AddLink(0, 0, 0, 0, u"N"_s, {}, {}, false, u"N"_s, u"XVL1:\rPath=\rValue=Nut"_s, {},
            lsLine, markedColour, lsFull);
        return gear;
    }

    static QColor PixelAt(TQKIsoViewGear &gear, int x, int y)
    {
        return gear.viewport()->grab().toImage().pixelColor(x, y);
    }

    static void Click(TQKIsoViewGear &gear, const QPoint &pos)
    {
        QWidget *view = gear.viewport();
        zubtest::SendMouse(view, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
        zubtest::SendMouse(view, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
    }

    static void Hover(TQKIsoViewGear &gear, const QPoint &pos)
    {
        zubtest::SendMouse(gear.viewport(), QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton);
    }

    // view points: inside the first bolt (red), inside the nut's hatched
    // rectangle, inside the nut's larger region but off its shape, and on
    // no object at all
    const QPoint boltPoint { 70, 60 };
    const QPoint nutPoint { 200, 60 };
    const QPoint nutRegionPoint { 145, 60 };
    const QPoint emptyPoint { 50, 250 };
    const QColor markedColour { 255, 160, 0 };

    QString folder;
    TQKImgViewer viewer;
};

} // namespace

TEST_F(CgmGear, ModelOfTheObjectsNestedAsInTheFile)
{
    const std::unique_ptr<I3DModel> model = OpenCgmModel(Sample(u"d.cgm"_s));
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->RootGroups().size(), 1);
    I3DNode *layer = model->RootGroups().constFirst();
    EXPECT_EQ(layer->Id(), u"layer1"_s);
    ASSERT_EQ(layer->Children().size(), 3);
    I3DNode *bolt = layer->Children().at(2);
    EXPECT_EQ(bolt->Name(), u"Bolt"_s);
    EXPECT_EQ(bolt->Id(), u"obj3"_s);
    EXPECT_EQ(bolt->Parents(), QList<I3DNode *>({ layer }));
    EXPECT_EQ(bolt->CustomProperty(QString(), u"LinkURI"_s), u"parts.html\n\n_self"_s);
    EXPECT_EQ(OpenCgmModel(folder + u"/none.cgm"_s), nullptr);
    zubtest::WriteBytes(folder + u"/text.cgm"_s, "no drawing");
    EXPECT_EQ(OpenCgmModel(folder + u"/text.cgm"_s), nullptr);
}

TEST_F(CgmGear, CgmFilesHaveTheCgmGear_IsoViewsOwnFilesStayWithoutViewer)
{
    ASSERT_TRUE(IsGearClassRegistered(TGearClass::Cgm));
    viewer.LoadFromFile(Sample(u"d.iso"_s));
    EXPECT_NE(qobject_cast<TQKImageViewerBlock *>(viewer.Gear()), nullptr);
    EXPECT_FALSE(viewer.HasDocument());

    TQKIsoViewGear *gear = LoadSampleWithLinks();
    ASSERT_NE(gear, nullptr);
    const int caps = gear->GetCapabilities();
    EXPECT_NE(caps & TQKImageView::capHideParts, 0);
    EXPECT_NE(caps & TQKImageView::capDetailWindow, 0);
    // the viewer form's zoom tools serve the drawing
    EXPECT_EQ(caps & TQKImageView::capOwnToolbar, 0);
    EXPECT_EQ(PixelAt(*gear, boltPoint.x(), boltPoint.y()), QColor(200, 0, 0));

    // an object its model hid goes once the gear refreshes
    Named(*gear->Model(), u"Bolt"_s).constFirst()->SetVisible(false);
    gear->Refresh(false);
    EXPECT_EQ(PixelAt(*gear, boltPoint.x(), boltPoint.y()), QColor(Qt::white));

    // beside the picture the view's background colour
    viewer.resize(500, 300);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(PixelAt(*gear, 5, 150), QColor(Qt::white));
    gear->SetBackColor(QColor(10, 20, 30));
    EXPECT_EQ(PixelAt(*gear, 5, 150), QColor(10, 20, 30));
}

TEST_F(CgmGear, WheelZoomsAndScrollMovesAboveTheWholePicture)
{
    TQKIsoViewGear *gear = LoadSampleWithLinks();
    ASSERT_NE(gear, nullptr);
    const auto middle = [gear] {
        return gear->ViewTransform().inverted().map(
            QPointF(gear->viewport()->width() / 2.0, gear->viewport()->height() / 2.0));
    };
    const auto wheel = [gear](int delta) {
        QWheelEvent event(QPointF(200, 150), QPointF(200, 150), QPoint(), QPoint(0, delta),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(gear->viewport(), &event);
    };
    const QColor red(200, 0, 0);
    // the whole picture cannot be moved
    gear->ScrollBy(40, 0);
    EXPECT_NEAR(middle().x(), 200, 0.01);
    EXPECT_EQ(PixelAt(*gear, 15, 60), QColor(Qt::white));
    EXPECT_EQ(PixelAt(*gear, 100, 60), red);
    // zoomed about the middle: the bolt reaches further left
    wheel(120);
    EXPECT_EQ(gear->GetZoom(), 120);
    EXPECT_NEAR(middle().x(), 200, 0.01);
    EXPECT_EQ(PixelAt(*gear, 15, 60), red);
    // moved right: the bolt leaves that place
    gear->ScrollBy(60, 0);
    EXPECT_NEAR(middle().x(), 250, 0.01);
    EXPECT_NE(PixelAt(*gear, 100, 60), red);
    wheel(-120);
    wheel(-120);
    EXPECT_EQ(gear->GetZoom(), 100);
    EXPECT_NEAR(middle().x(), 200, 0.01);
}

TEST_F(CgmGear, MarkedLink_HighlightsEveryObjectOfItsNameInItsOwnShape)
{
    TQKIsoViewGear *gear = LoadSampleWithLinks();
    ASSERT_NE(gear, nullptr);
    I3DModel &model = *gear->Model();
    const QList<I3DNode *> bolts = Named(model, u"Bolt"_s);
    ASSERT_EQ(bolts.size(), 2);
    const QColor marked = markedColour;
    ASSERT_NE(PixelAt(*gear, nutPoint.x(), nutPoint.y()), marked);

    viewer.MarkLinks(u"B"_s);
    EXPECT_EQ(gear->HighlightedObjects(), bolts);
    EXPECT_EQ(PixelAt(*gear, boltPoint.x(), boltPoint.y()), marked);

    viewer.MarkLinks(u"N"_s);
    EXPECT_EQ(gear->HighlightedObjects(), Named(model, u"Nut"_s));
    EXPECT_EQ(PixelAt(*gear, nutPoint.x(), nutPoint.y()), marked);
    // the nut's shape, not the rectangle of its region; the bolt as drawn
    EXPECT_EQ(PixelAt(*gear, nutRegionPoint.x(), nutRegionPoint.y()), QColor(Qt::white));
    EXPECT_EQ(PixelAt(*gear, boltPoint.x(), boltPoint.y()), QColor(200, 0, 0));

    // a link without a marked colour of its own marks in the view's
    viewer.ClearLinks();
    viewer.AddLink(0, 0, 0, 0, u"N"_s, {}, {}, false, u"N"_s, u"XVL1:\rPath=\rValue=Nut"_s, {},
        lsLine, {}, lsFull);
    viewer.MarkLinks(u"N"_s);
    EXPECT_EQ(PixelAt(*gear, nutPoint.x(), nutPoint.y()), gear->ColorLinkMarkiert());
}

TEST_F(CgmGear, ClickAndHover_ReportTheObjectsLink)
{
    TQKIsoViewGear *gear = LoadSampleWithLinks();
    ASSERT_NE(gear, nullptr);
    I3DModel &model = *gear->Model();
    QSignalSpy clicks(gear, &TQKImageView::LinkClick);

    // the mouse over an object makes its link the one under the cursor,
    // with its hint and the hand
    Hover(*gear, boltPoint);
    EXPECT_EQ(gear->LinkAtCursor(), gear->FindLink(u"B"_s));
    EXPECT_TRUE(gear->HintPanel()->isVisible());
    EXPECT_EQ(gear->viewport()->cursor().shape(), Qt::PointingHandCursor);
    Hover(*gear, emptyPoint);
    EXPECT_EQ(gear->LinkAtCursor(), nullptr);
    EXPECT_FALSE(gear->HintPanel()->isVisible());

    // a click inside the nut's region picks it and highlights only it
    Click(*gear, nutRegionPoint);
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0][0].value<TGearLink *>(), gear->FindLink(u"N"_s));
    EXPECT_EQ(gear->HighlightedObjects(), Named(model, u"Nut"_s));

    // of two objects of one name the one clicked is highlighted
    Click(*gear, boltPoint);
    ASSERT_EQ(clicks.size(), 2);
    EXPECT_EQ(clicks[1][0].value<TGearLink *>(), gear->FindLink(u"B"_s));
    EXPECT_EQ(gear->HighlightedObjects(), QList<I3DNode *> { Named(model, u"Bolt"_s).first() });

    // a row chosen again after a pick marks its objects again
    viewer.MarkLinks(u"N"_s);
    EXPECT_EQ(gear->HighlightedObjects(), Named(model, u"Nut"_s));
    Click(*gear, boltPoint);
    viewer.MarkLinks(u"N"_s);
    EXPECT_EQ(gear->HighlightedObjects(), Named(model, u"Nut"_s));
    clicks.clear();

    // a click beside every object reports no link and clears the highlight
    Click(*gear, emptyPoint);
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0][0].value<TGearLink *>(), nullptr);
    EXPECT_TRUE(gear->HighlightedObjects().isEmpty());

    // a press dragged away pans instead of picking
    QWidget *view = gear->viewport();
    zubtest::SendMouse(view, QEvent::MouseButtonPress, boltPoint, Qt::LeftButton, Qt::LeftButton);
    zubtest::SendMouse(
        view, QEvent::MouseMove, boltPoint + QPoint(30, 0), Qt::NoButton, Qt::LeftButton);
    zubtest::SendMouse(
        view, QEvent::MouseButtonRelease, boltPoint + QPoint(30, 0), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(clicks.size(), 1);
}

TEST_F(CgmGear, HideMarked_ShowAll_AndHidingALinksObjects)
{
    TQKIsoViewGear *gear = LoadSampleWithLinks();
    ASSERT_NE(gear, nullptr);
    I3DModel &model = *gear->Model();
    const QList<I3DNode *> bolts = Named(model, u"Bolt"_s);

    viewer.MarkLinks(u"B"_s);
    EXPECT_TRUE(gear->HideSelectedParts());
    EXPECT_FALSE(gear->GetPartVisible(u"B"_s));
    EXPECT_FALSE(bolts[0]->Visible());
    EXPECT_FALSE(bolts[1]->Visible());
    // a hidden object is neither drawn nor hit
    EXPECT_EQ(PixelAt(*gear, boltPoint.x(), boltPoint.y()), QColor(Qt::white));
    EXPECT_EQ(gear->ObjectAt(boltPoint), nullptr);

    // the viewer form hides a row's objects by its key; show all brings
    // back what either way hid
    viewer.SetPartVisible(u"N"_s, false);
    EXPECT_FALSE(gear->GetPartVisible(u"N"_s));
    EXPECT_EQ(gear->ObjectAt(nutPoint), nullptr);
    gear->ShowAllParts();
    EXPECT_TRUE(gear->HiddenObjects().isEmpty());
    EXPECT_TRUE(gear->GetPartVisible(u"B"_s));
    EXPECT_TRUE(gear->GetPartVisible(u"N"_s));
    EXPECT_TRUE(bolts[0]->Visible() && bolts[1]->Visible());
    EXPECT_EQ(gear->ObjectAt(nutPoint), Named(model, u"Nut"_s).first());
    // drawn again, still marked
    EXPECT_EQ(PixelAt(*gear, boltPoint.x(), boltPoint.y()), markedColour);
}

TEST_F(CgmGear, DetailWindow_IsolatesTheMarkedThenThePickedObject)
{
    // the parts list hands the drawing over as a stream
    QByteArray data = zubtest::CgmSample(zubtest::TCgmWriter());
    QBuffer stream(&data);
    stream.open(QIODevice::ReadOnly);
    viewer.LoadFromStream(&stream, u"sheet.cgm"_s);
    auto *gear = qobject_cast<TQKIsoViewGear *>(viewer.Gear());
    ASSERT_NE(gear, nullptr);
    ASSERT_TRUE(gear->HasDocument());
    viewer.AddLink(0, 0, 0, 0, u"N"_s, {}, {}, false, u"N"_s, u"XVL1:\rPath=\rValue=Nut"_s, {},
        lsLine, {}, lsFull);
    viewer.MarkLinks(u"N"_s);

    gear->SetDetailWindowVisible(true);
    TfrmIsoViewDetailWindow *window = gear->DetailWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(gear->GetDetailWindowVisible());
    ASSERT_TRUE(window->IsLoaded());
    I3DModel &detail = *window->Gear()->Model();
    const auto shown = [&detail](const QString &name) {
        QStringList visible;
        for (I3DNode *node : Named(detail, name))
            visible.append(node->Visible() ? u"shown"_s : u"hidden"_s);
        return visible.join(u' ');
    };
    // the nut's siblings in the layer are hidden, the layer stays
    EXPECT_EQ(shown(u"Nut"_s), u"shown"_s);
    EXPECT_EQ(shown(u"Bolt"_s), u"hidden hidden"_s);
    EXPECT_TRUE(detail.RootGroups().constFirst()->Visible());
    // zoomed to the nut: the middle of the window shows the nut's middle
    TQKIsoViewGear &detailGear = *window->Gear();
    EXPECT_GT(detailGear.GetZoom(), 100);
    const QPointF middle = detailGear.ViewTransform().inverted().map(
        QPointF(detailGear.viewport()->width() / 2.0, detailGear.viewport()->height() / 2.0));
    EXPECT_NEAR(middle.x(), 200, 1);
    EXPECT_NEAR(middle.y(), 240, 1);
    // the main drawing keeps everything
    EXPECT_TRUE(gear->HiddenObjects().isEmpty());

    // a pick in the drawing isolates the picked object instead
    gear->ShellPicked(Named(*gear->Model(), u"Bolt"_s).constFirst());
    EXPECT_EQ(shown(u"Nut"_s), u"hidden"_s);
    EXPECT_EQ(shown(u"Bolt"_s), u"shown hidden"_s);

    gear->SetDetailWindowVisible(false);
    EXPECT_EQ(gear->DetailWindow(), nullptr);
    EXPECT_FALSE(gear->GetDetailWindowVisible());
}

TEST_F(CgmGear, RasterGearShowsTheDrawingAndListsItsObjectsAsHotspots)
{
    SetVectorDrawingResolution(100);
    TQKGearDll raster;
    raster.LoadFromFile(Sample(u"d.cgm"_s));
    EXPECT_EQ(raster.GetImageWidth(), 400);
    EXPECT_EQ(raster.GetImageHeight(), 300);
    THotSpotLinksArray table;
    raster.ReadHotspotSources(table);
    ASSERT_EQ(table.GetRowCount(), 3);
    EXPECT_EQ(table.GetText(0), u"Bolt"_s);
    EXPECT_EQ(table.GetLeft(0), u"20"_s);
    EXPECT_EQ(table.GetTop(0), u"20"_s);
    SetVectorDrawingResolution(300);
}

// Which points a shape covers when the CGM gear looks for the object under
// the mouse: a text's box by its alignment (the string "ABCD" at (100,100),
// 10 units high, about 24 wide), a line within the tolerance, a cell
// array's parallelogram.
namespace
{

struct HitRow : zubtest::NamedRow {
    TCgmShape::Kind kind;
    int hAlign;
    int vAlign;
    QPointF point;
    bool hit;
};

TCgmShape HitShape(const HitRow &row)
{
    TCgmShape shape;
    shape.Type = row.kind;
    switch (row.kind) {
    case TCgmShape::Text:
        shape.String = u"ABCD"_s;
        shape.At = QPointF(100, 100);
        shape.Height = 10;
        shape.HAlign = row.hAlign;
        shape.VAlign = row.vAlign;
        break;
    case TCgmShape::Path:
        shape.Outline.moveTo(0, 0);
        shape.Outline.lineTo(100, 0);
        shape.Stroked = true;
        break;
    case TCgmShape::Cells:
        shape.P = QPointF(0, 10);
        shape.R = QPointF(20, 10);
        shape.Q = QPointF(20, 0);
        break;
    }
    return shape;
}

class CgmShapeHits : public ::testing::TestWithParam<HitRow>
{
};

} // namespace

TEST_P(CgmShapeHits, CoversItsOwnArea)
{
    const HitRow &row = GetParam();
    EXPECT_EQ(CgmShapeHit(HitShape(row), row.point, 1), row.hit);
}

INSTANTIATE_TEST_SUITE_P(Rows, CgmShapeHits,
    testing::Values(
        HitRow { { "TextAboveItsBaseline" }, TCgmShape::Text, 0, 0, { 110, 105 }, true },
        HitRow { { "TextNotBelowItsBaseline" }, TCgmShape::Text, 0, 0, { 110, 95 }, false },
        HitRow { { "TextNotPastItsEnd" }, TCgmShape::Text, 0, 0, { 130, 105 }, false },
        HitRow { { "CentredTextLeftOfItsPoint" }, TCgmShape::Text, 2, 0, { 90, 105 }, true },
        HitRow { { "RightTextLeftOfItsPoint" }, TCgmShape::Text, 3, 0, { 80, 105 }, true },
        HitRow { { "RightTextNotRightOfItsPoint" }, TCgmShape::Text, 3, 0, { 110, 105 }, false },
        HitRow { { "TopTextBelowItsPoint" }, TCgmShape::Text, 0, 1, { 110, 95 }, true },
        HitRow { { "TopTextNotAboveItsPoint" }, TCgmShape::Text, 0, 1, { 110, 105 }, false },
        HitRow { { "HalfTextAroundItsPoint" }, TCgmShape::Text, 0, 3, { 110, 97 }, true },
        HitRow { { "HalfTextNotHigh" }, TCgmShape::Text, 0, 3, { 110, 108 }, false },
        HitRow { { "LineWithinTolerance" }, TCgmShape::Path, 0, 0, { 50, 0.8 }, true },
        HitRow { { "LineNotBeyondTolerance" }, TCgmShape::Path, 0, 0, { 50, 2 }, false },
        HitRow { { "CellsInside" }, TCgmShape::Cells, 0, 0, { 10, 5 }, true },
        HitRow { { "CellsNotOutside" }, TCgmShape::Cells, 0, 0, { 25, 5 }, false }),
    zubtest::RowName);
