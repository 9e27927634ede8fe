// The JT, 3D composer and CGM gears over in-memory models through the
// facade, and the JT and SMG pictures without and with a renderer.

#include "fake_3d_model.h"

#include "viewers/3d/widgets/zub_3d_gears.h"
#include "viewers/3d/widgets/zub_3d_viewers.h"
#include "viewers/widgets/zub_gear_registry.h"
#include "viewers/widgets/zub_img_viewer.h"

#include "support/zub_test_files.h"

#include <QImageReader>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using zubtest::TFakeModel;
using zubtest::TFakeNode;

namespace
{

// Runs the JT, composer and CGM gears against an in-memory Engine model instead of real model
// files. A provider registered per viewer kind builds a fresh model for each load and leaves a raw
// pointer to it in the fixture, so a test acts through the viewer or gear and then reads
// selection, alpha and visibility straight from the nodes. The files on disk hold only the word
// "model", because the provider ignores the name it is given. Registrations outlive a single test,
// so the fixture clears its own, and the picture test, which has no fixture, removes its renderer
// itself.
QString TouchGearFile(const QString &folder, const QString &name)
{
    const QString path = folder + u'/' + name;
    zubtest::WriteBytes(path, QByteArrayLiteral("model"));
    return path;
}

// Engine holding Block (with Piston~1 and Ring) and Head; Ring twice named
// "Bolt" below Block and Head.
std::unique_ptr<TFakeModel> EngineModel()
{
    auto model = std::make_unique<TFakeModel>();
    TFakeNode *engine = model->Add(nullptr, true, u"Engine"_s);
    TFakeNode *block = model->Add(engine, true, u"Block"_s);
    TFakeNode *head = model->Add(engine, true, u"Head"_s);
    // Only Piston~1 and the Bolt below Block get an alpha; the other nodes keep the default, which
    // the transparency test expects to be left alone.
    model->Add(block, true, u"Piston~1"_s)->alpha = 255;
    model->Add(block, true, u"Bolt"_s)->alpha = 100;
    model->Add(head, true, u"Bolt"_s);
    return model;
}

// Returns the first match in the order of adding, so "Bolt" means the one below Block with alpha
// 100, not the one below Head. An unknown name gives null, which the callers dereference
// unchecked.
TFakeNode *GearNode(TFakeModel &model, const QString &name)
{
    for (const auto &node : model.nodes) {
        if (node->name == name)
            return node.get();
    }
    return nullptr;
}

class ModelGears : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = zubtest::NewFolder();
        ResetJtGearHistory();
        SetViewerVersion(vkJt, 1);
        for (int kind : { vkJt, vkCgm, vk3DVia }) {
            Register3DModelProvider(kind, [this](const QString &) {
                std::unique_ptr<TFakeModel> model = EngineModel();
                // Read at each opening, so a test has to set the version before it calls
                // LoadFromFile.
                model->version = version;
                // The pointer is taken before the move, after which the gear's side owns the
                // model; the list never deletes anything.
                models.append(model.get());
                return std::unique_ptr<I3DModel>(std::move(model));
            });
        }
        Register3DViewers();
        viewer.resize(400, 300);
    }
    void TearDown() override
    {
        // The provider lambdas capture this fixture, so they must be gone before it is destroyed.
        for (int kind : { vkJt, vkCgm, vk3DVia })
            Register3DModelProvider(kind, {});
        for (TGearClass gearClass :
            { TGearClass::NewJT, TGearClass::JT, TGearClass::Via3D, TGearClass::Cgm })
            RegisterGearClass(gearClass, {});
        ResetJtGearHistory();
    }

    static void AddLink(TQKImgViewer &viewer, const QString &key, const QString &extInfo)
    {
        viewer.AddLink(0, 0, 0, 0, key, {}, {}, false, u"N"_s, extInfo, {}, lsLine, {}, lsFull);
    }

    QString folder;
    QString version;
    QList<TFakeModel *> models;
    TQKImgViewer viewer;
};

} // namespace

TEST_F(ModelGears, Jt_PickedPartsReportTheLinkedAssembly)
{
    viewer.SetLinkSource([] {
        TLinkSource source;
        source.ImportLevel = 2;
        return source;
    }());
    viewer.LoadFromFile(TouchGearFile(folder, u"e.jt"_s));
    auto *gear = qobject_cast<TQKJTGear *>(viewer.Gear());
    ASSERT_NE(gear, nullptr);
    ASSERT_TRUE(gear->HasDocument());
    TFakeModel &model = *models[0];
    AddLink(viewer, u"Block"_s, u"XVL1:\rPath=Engine\nBlock\rValue=Block"_s);
    ASSERT_EQ(gear->Binder().Bindings().size(), 1u);

    QSignalSpy clicks(gear, &TQKImageView::LinkClick);
    // The part name contains the same ~ that separates the fields, so the gear has to arrive at
    // Piston~1 and not at Piston. The second pick below leaves out the End_SelectedObjs field and
    // is understood as well.
    gear->PartsPicked(u"0~2~Piston~1~End_SelectedObjs~|"_s);
    ASSERT_EQ(clicks.size(), 1);
    // without select-complete the part itself has no link
    EXPECT_EQ(clicks[0][0].value<TGearLink *>(), nullptr);
    EXPECT_EQ(model.selection, QList<I3DNode *>({ GearNode(model, u"Piston~1"_s) }));

    // With this option the same pick climbs from Piston~1 to Block, the ancestor that has a link,
    // and both the reported link and the selection change to it.
    viewer.SetViewOptions(TQKImageView::voSelectAssemblies);
    gear->PartsPicked(u"0~2~Piston~1~|"_s);
    ASSERT_EQ(clicks.size(), 2);
    EXPECT_EQ(clicks[1][0].value<TGearLink *>(), gear->FindLink(u"Block"_s));
    EXPECT_EQ(model.selection, QList<I3DNode *>({ GearNode(model, u"Block"_s) }));

    // marking the same keys twice selects only once
    viewer.MarkLinks(u"Block"_s);
    EXPECT_EQ(model.selection, QList<I3DNode *>({ GearNode(model, u"Block"_s) }));
    // Emptying the model's list leaves the gear's own marks alone, so a list that stays empty
    // proves that the second call sent no selection.
    model.selection.clear();
    viewer.MarkLinks(u"Block"_s);
    EXPECT_TRUE(model.selection.isEmpty());
}

TEST_F(ModelGears, Composer_SemiTransparencyScalesAlpha)
{
    viewer.LoadFromFile(TouchGearFile(folder, u"s.SMG"_s));
    auto *gear = qobject_cast<TQK3DViaGear *>(viewer.Gear());
    ASSERT_NE(gear, nullptr);
    TFakeModel &model = *models[0];
    gear->SetViewOptions(TQKImageView::voSemiTransparency);
    // A third of the alpha in whole numbers: 255 becomes 85 and 100 becomes 33. Switching the
    // option off triples it again, giving 255 but only 99 for the Bolt, as the remainder is lost.
    EXPECT_EQ(GearNode(model, u"Piston~1"_s)->alpha, 85);
    EXPECT_EQ(GearNode(model, u"Bolt"_s)->alpha, 33);
    // applying the same option again changes nothing
    gear->SetViewOptions(TQKImageView::voSemiTransparency);
    EXPECT_EQ(GearNode(model, u"Piston~1"_s)->alpha, 85);
    gear->SetViewOptions(0);
    EXPECT_EQ(GearNode(model, u"Piston~1"_s)->alpha, 255);
    EXPECT_EQ(GearNode(model, u"Bolt"_s)->alpha, 99);
    // The Engine node was added first and never got an alpha; its -1 must not be scaled.
    EXPECT_EQ(model.nodes[0]->alpha, -1);
}

TEST_F(ModelGears, Cgm_LinkHighlightsAllNamedObjectsAndHidingNeedsVersion71)
{
    version = u"7.0"_s;
    viewer.LoadFromFile(TouchGearFile(folder, u"d.cgm"_s));
    auto *gear = qobject_cast<TQKIsoViewGear *>(viewer.Gear());
    ASSERT_NE(gear, nullptr);
    EXPECT_EQ(gear->GetCapabilities() & TQKImageView::capHideParts, 0);
    EXPECT_EQ(gear->GetCapabilities() & TQKImageView::cap3D, 0);

    version = u"7.1"_s;
    viewer.LoadFromFile(TouchGearFile(folder, u"d.cgm"_s));
    // Fetched again after the second load instead of reusing the earlier pointer; for the same
    // reason the model is taken from the end of the list.
    gear = qobject_cast<TQKIsoViewGear *>(viewer.Gear());
    ASSERT_NE(gear, nullptr);
    EXPECT_NE(gear->GetCapabilities() & TQKImageView::capHideParts, 0);
    TFakeModel &model = *models.last();
    // With an empty path the value alone decides, so this one link reaches both Bolts, below Block
    // and below Head.
    AddLink(viewer, u"B"_s, u"XVL1:\rPath=\rValue=Bolt"_s);
    viewer.MarkLinks(u"B"_s);
    ASSERT_EQ(model.selection.size(), 2);

    EXPECT_TRUE(gear->HideSelectedParts());
    EXPECT_FALSE(gear->GetPartVisible(u"B"_s));
    GearNode(model, u"Head"_s)->visible = false; // hidden by the drawing itself
    // Brings back just what was hidden through the gear: both Bolts return, while Head stays
    // hidden.
    gear->ShowAllParts();
    EXPECT_TRUE(gear->GetPartVisible(u"B"_s));
    EXPECT_TRUE(model.selection[0]->Visible());
    EXPECT_TRUE(model.selection[1]->Visible());
    EXPECT_FALSE(GearNode(model, u"Head"_s)->visible);
}

TEST(ModelPictures, JtAndSmgWithoutAndWithRenderer)
{
    const QString folder = zubtest::NewFolder();
    const QString jt = TouchGearFile(folder, u"p.jt"_s);
    EXPECT_FALSE(WarmUpJTViewer());
    // A false result still leaves a picture of the requested size on disk.
    EXPECT_FALSE(RenderJTToFile(jt, folder + u"/p.png"_s, 32));
    EXPECT_EQ(QImage(folder + u"/p.png"_s).size(), QSize(32, 32));
    QImage bitmap;
    EXPECT_FALSE(RenderJTToBitmap(jt, bitmap, QSize(8, 8)));

    // the composer renders at most 1000 × 1000
    QList<QSize> asked;
    TDrawingRenderer renderer;
    renderer.toBitmap = [&asked](const QString &, QImage &target, int) {
        // The target arrives already sized, so its size here shows the limit applied before
        // drawing: 4000 has become 1000.
        asked.append(target.size());
        return true;
    };
    RegisterDrawingRenderer(TDrawingRenderKind::Smg, renderer);
    EXPECT_TRUE(Render3DViaToBitmap(TouchGearFile(folder, u"s.smg"_s), bitmap, QSize(4000, 4000)));
    EXPECT_EQ(bitmap.size(), QSize(1000, 1000));
    // Uses the s.smg written by the call above.
    EXPECT_TRUE(Render3DViaToFile(folder + u"/s.smg"_s, folder + u"/s.bmp"_s, 4000));
    EXPECT_EQ(asked, QList<QSize>({ QSize(1000, 1000), QSize(1000, 1000) }));
    EXPECT_EQ(QImageReader(folder + u"/s.bmp"_s).size(), QSize(1000, 1000));
    // The lambda refers to the local list of sizes, so it must be unregistered before the test
    // returns. With EXPECT used throughout, a failed check does not skip this line.
    RegisterDrawingRenderer(TDrawingRenderKind::Smg, {});
}
