// The CGM gear over the model our reader makes of a CGM drawing: registered
// once the provider is, links bound to every object of their name, picks
// reported as link clicks, hiding, showing all and isolating on the
// drawing's objects. The raster gear shows CGM drawings and lists their
// named objects as hotspot sources.

#include "viewers/3d/widgets/zub_3d_gears.h"
#include "viewers/3d/widgets/zub_3d_viewers.h"
#include "viewers/3d/zub_3d_gear_texts.h"
#include "viewers/3d/zub_cgm_model.h"
#include "viewers/widgets/zub_gear_pan_window.h"
#include "viewers/widgets/zub_gear_registry.h"
#include "viewers/widgets/zub_img_viewer.h"
#include "viewers/widgets/zub_raster_gear.h"
#include "viewers/zub_hotspot_files.h"
#include "viewers/zub_vector_drawings.h"

#include "support/zub_test_files.h"
#include "support/zub_test_support.h"
#include "zub_cgm_sample.h"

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
        RegisterGearClass(TGearClass::IsoView, {});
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

TEST_F(CgmGear, LinkHighlightsAllObjectsOfItsNameHidesShowsAllAndIsolates)
{
    ASSERT_TRUE(IsGearClassRegistered(TGearClass::IsoView));
    // the CGM gear is the one of the viewer's own formats
    viewer.LoadFromFile(Sample(u"d.iso"_s));
    auto *gear = qobject_cast<TQKIsoViewGear *>(viewer.Gear());
    ASSERT_NE(gear, nullptr);
    ASSERT_TRUE(gear->HasDocument());
    EXPECT_NE(gear->GetCapabilities() & TQKImageView::capHideParts, 0);
    I3DModel &model = *gear->Model();
    viewer.AddLink(0, 0, 0, 0, u"B"_s, {}, {}, false, u"N"_s, u"XVL1:\rPath=\rValue=Bolt"_s, {},
        lsLine, {}, lsFull);
    viewer.AddLink(0, 0, 0, 0, u"N"_s, {}, {}, false, u"N"_s, u"XVL1:\rPath=\rValue=Nut"_s, {},
        lsLine, {}, lsFull);
    const QList<I3DNode *> bolts = Named(model, u"Bolt"_s);
    ASSERT_EQ(bolts.size(), 2);

    viewer.MarkLinks(u"B"_s);
    EXPECT_EQ(model.Selection(), bolts);

    // a pick on an object reports its link
    QSignalSpy clicks(gear, &TQKImageView::LinkClick);
    gear->ShellPicked(Named(model, u"Nut"_s).constFirst());
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0][0].value<TGearLink *>(), gear->FindLink(u"N"_s));

    // hiding the marked objects, then showing all
    viewer.MarkLinks(u"B"_s);
    EXPECT_TRUE(gear->HideSelectedParts());
    EXPECT_FALSE(gear->GetPartVisible(u"B"_s));
    EXPECT_FALSE(bolts[0]->Visible());
    EXPECT_FALSE(bolts[1]->Visible());
    gear->ShowAllParts();
    EXPECT_TRUE(bolts[0]->Visible());
    EXPECT_TRUE(bolts[1]->Visible());
    EXPECT_TRUE(gear->GetPartVisible(u"B"_s));

    // isolating the nut hides its siblings in the layer, not the layer
    IsolateObjects(Named(model, u"Nut"_s));
    EXPECT_TRUE(Named(model, u"Nut"_s).constFirst()->Visible());
    EXPECT_FALSE(bolts[0]->Visible());
    EXPECT_FALSE(bolts[1]->Visible());
    EXPECT_TRUE(model.RootGroups().constFirst()->Visible());
}

TEST_F(CgmGear, RasterGearShowsTheDrawingAndListsItsObjectsAsHotspots)
{
    SetVectorDrawingResolution(100);
    viewer.LoadFromFile(Sample(u"d.cgm"_s));
    auto *raster = qobject_cast<TQKGearDll *>(viewer.Gear());
    ASSERT_NE(raster, nullptr);
    EXPECT_EQ(raster->GetImageWidth(), 400);
    EXPECT_EQ(raster->GetImageHeight(), 300);
    THotSpotLinksArray table;
    raster->ReadHotspotSources(table);
    ASSERT_EQ(table.GetRowCount(), 3);
    EXPECT_EQ(table.GetText(0), u"Bolt"_s);
    EXPECT_EQ(table.GetLeft(0), u"20"_s);
    EXPECT_EQ(table.GetTop(0), u"20"_s);
    SetVectorDrawingResolution(300);
}
