// The XVL gear over an in-memory model: what the facade creates with and
// without a model provider, loading one model at a time with a time-out,
// binding, marking and picking links, visibility, hotspot sources, and the
// XVL conversion without a renderer.

#include "fake_3d_model.h"

#include "viewers/3d/widgets/zub_3d_viewers.h"
#include "viewers/3d/widgets/zub_xvl_gear.h"
#include "viewers/widgets/zub_gear_registry.h"
#include "viewers/widgets/zub_image_viewer_block.h"
#include "viewers/widgets/zub_img_viewer.h"
#include "viewers/zub_hotspot_files.h"

#include "support/zub_test_files.h"
#include "support/zub_test_support.h"

#include <QImageReader>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using zubtest::NamedRow;
using zubtest::TFakeModel;
using zubtest::TFakeNode;

namespace
{

// Exercises the XVL gear with models built in memory, partly through the facade viewer and partly
// on gears created directly. A registered provider records each opened file name and keeps a raw
// pointer to each model, so a test can steer the load state and see what the gear did to the
// nodes. Gears of one class share a static load queue, and provider, gear classes and time-out are
// global too, so the fixture resets them around each test. Tests without a provider check the
// placeholder and the blank picture instead.
QString TouchModel(const QString &folder, const QString &name)
{
    const QString path = folder + u'/' + name;
    zubtest::WriteBytes(path, QByteArrayLiteral("model"));
    return path;
}

// Root "Car" holding Body (with the part Panel) and Wheel (with Tyre).
std::unique_ptr<TFakeModel> CarModel()
{
    auto model = std::make_unique<TFakeModel>();
    TFakeNode *car = model->Add(nullptr, true, u"Car"_s);
    // The _%1 suffix makes name and link key differ: the node is found as Body_%1, its link as
    // Body.
    TFakeNode *body = model->Add(car, true, u"Body_%1"_s);
    TFakeNode *wheel = model->Add(car, true, u"Wheel"_s);
    model->Add(body, false, u"Panel"_s);
    model->Add(wheel, false, u"Tyre"_s);
    return model;
}

// Gives the first node with exactly this name, suffix included, or null; the model keeps
// ownership.
TFakeNode *Node(TFakeModel &model, const QString &name)
{
    for (const auto &node : model.nodes) {
        if (node->name == name)
            return node.get();
    }
    return nullptr;
}

class XvlGear : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = zubtest::NewFolder();
        SetViewerVersion(vkXvl, 1);
        // The queue outlives the gears, so a short time-out set by one test would otherwise carry
        // over into the next.
        TQKXvlGearBase::LoadQueue(TGearClass::XvlNew).SetTimeout(T3DLoadQueue::DefaultTimeout);
    }
    void TearDown() override
    {
        // The provider captures this fixture and must not be called once it is gone.
        Register3DModelProvider(vkXvl, {});
        RegisterGearClass(TGearClass::XvlNew, {});
        RegisterGearClass(TGearClass::XvlIE, {});
        TQKXvlGearBase::LoadQueue(TGearClass::XvlNew).SetTimeout(T3DLoadQueue::DefaultTimeout);
    }

    // Registers a provider that opens models made by the factory and keeps
    // the last one opened; then the program's registration of the gears.
    void RegisterProvider(std::function<std::unique_ptr<TFakeModel>()> factory = CarModel)
    {
        // The factory is captured by copy, since the provider is called long after this method has
        // returned.
        Register3DModelProvider(vkXvl, [this, factory](const QString &fileName) {
            opened.append(fileName);
            std::unique_ptr<TFakeModel> model = factory();
            models.append(model.get());
            return std::unique_ptr<I3DModel>(std::move(model));
        });
        Register3DViewers();
    }

    // Takes any image view, so that gears created without a facade viewer can get links too; key
    // and extra info are the only parts that vary.
    static void AddLink(TQKImageView &gear, const QString &key, const QString &extInfo)
    {
        gear.AddLink(0, 0, 0, 0, key, {}, {}, false, u"N"_s, extInfo, {}, lsLine, {}, lsFull);
    }

    QString folder;
    // File names in the order of opening; its length tells whether a queued load has started yet.
    QStringList opened;
    // Not owned: an entry is usable only as long as the gear holding that model keeps it.
    QList<TFakeModel *> models;
};

struct MissingRow : NamedRow {
    const char *fileName;
    // Passed to SetViewerVersion for XVL: 1 leads to the Lattice Player text, 0 to the XVL Player
    // text. The rows of other kinds just repeat the fixture's 1.
    int xvlVersion;
    const char *viewer;
};

// Built on the gear fixture so that the version and the gear classes changed per row are reset
// afterwards.
class MissingViewer : public XvlGear, public ::testing::WithParamInterface<MissingRow>
{
};

} // namespace

TEST_P(MissingViewer, FacadeShowsThePlaceholderWithoutDocument)
{
    // Replaces the version from SetUp before the gears are registered. No provider is registered
    // here, which is what leads to the placeholder.
    SetViewerVersion(vkXvl, GetParam().xvlVersion);
    Register3DViewers();
    TQKImgViewer viewer;
    viewer.resize(400, 300);
    viewer.LoadFromFile(TouchModel(folder, QString::fromUtf8(GetParam().fileName)));
    auto *block = qobject_cast<TQKImageViewerBlock *>(viewer.Gear());
    ASSERT_NE(block, nullptr);
    ASSERT_NE(block->InfoPanel(), nullptr);
    const QString text = block->InfoPanel()->toPlainText();
    EXPECT_TRUE(text.contains(QString::fromUtf8(GetParam().viewer))) << text.toStdString();
    EXPECT_TRUE(text.contains(u"installieren"_s)) << text.toStdString();
    EXPECT_FALSE(viewer.HasDocument());
    // nothing to zoom or turn: the viewer form shows no tools for it
    EXPECT_EQ(block->GetCapabilities(), TQKImageView::capOwnToolbar);
}

INSTANTIATE_TEST_SUITE_P(Kinds, MissingViewer,
    testing::Values(MissingRow { { "XvlNewer" }, "m.xv3", 1, "Lattice Player" },
        MissingRow { { "XvlLegacy" }, "m.XV2", 0, "XVL Player" },
        MissingRow { { "Jt" }, "p.jt", 1, "JT-Viewer" },
        MissingRow { { "Composer" }, "s.smg", 1, "SolidWorks Composer Player" },
        MissingRow { { "Cgm" }, "c.iso", 1, "IsoView" }),
    zubtest::RowName);

TEST_F(XvlGear, ConvertWithoutRenderer_FailsAndWritesTheBlankPicture)
{
    const QString source = TouchModel(folder, u"m.xv3"_s);
    for (const QString &target : { folder + u"/t.png"_s, folder + u"/t.bmp"_s }) {
        // False does not mean that no file was written: a white square of the requested size
        // exists, in the format named by the ending.
        EXPECT_FALSE(ConvertXvlFile(source, target, 64));
        QImageReader reader(target);
        EXPECT_EQ(reader.format(), target.endsWith(u"png"_s) ? "png" : "bmp");
        const QImage image = reader.read();
        EXPECT_EQ(image.size(), QSize(64, 64));
        EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::white));
    }
    QImage graphic;
    EXPECT_FALSE(RenderXvlToBitmap(source, graphic, QSize(10, 10)));

    // a renderer that draws: other graphics than bitmap and PNG are refused
    TDrawingRenderer renderer;
    renderer.toBitmap = [](const QString &, QImage &bitmap, int) {
        bitmap.fill(Qt::red);
        return true;
    };
    RegisterDrawingRenderer(TDrawingRenderKind::Xvl, renderer);
    // Refused because of the format alone, as the renderer registered above would report success.
    EXPECT_FALSE(RenderXvlToGraphic(source, graphic, QByteArrayLiteral("JPEG"), QSize(8, 8)));
    EXPECT_TRUE(RenderXvlToGraphic(source, graphic, QByteArrayLiteral("PNG"), QSize(8, 6)));
    EXPECT_EQ(graphic.size(), QSize(8, 6));
    EXPECT_TRUE(ConvertXvlFile(source, folder + u"/r.png"_s, 16));
    // Red instead of white shows that the renderer's picture was written and not the blank one.
    EXPECT_EQ(QImage(folder + u"/r.png"_s).pixelColor(3, 3), QColor(Qt::red));
    // The fixture does not reset renderers, so a leftover one would reach later tests that count
    // on having none.
    RegisterDrawingRenderer(TDrawingRenderKind::Xvl, {});
}

TEST_F(XvlGear, ProviderRemoved_NoModelOpens)
{
    RegisterProvider();
    const QString file = TouchModel(folder, u"m.xv3"_s);
    EXPECT_TRUE(Has3DModelProvider(vkXvl));
    EXPECT_NE(Open3DModel(vkXvl, file), nullptr);
    Register3DModelProvider(vkXvl, {});
    EXPECT_FALSE(Has3DModelProvider(vkXvl));
    EXPECT_EQ(Open3DModel(vkXvl, file), nullptr);
    // Still one entry: the second attempt never reached the removed provider.
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(XvlGear, WithProvider_FacadeCreatesTheGearThatBindsAndMarksLinks)
{
    RegisterProvider();
    TQKImgViewer viewer;
    viewer.resize(400, 300);
    viewer.LoadFromFile(TouchModel(folder, u"m.xv3"_s));
    auto *gear = qobject_cast<TQKXvlGearBase *>(viewer.Gear());
    ASSERT_NE(gear, nullptr);
    ASSERT_TRUE(gear->HasDocument());
    ASSERT_EQ(models.size(), 1);
    TFakeModel &model = *models[0];

    // hotspot sources: every group of the newer player with its selection string
    THotSpotLinksArray table;
    gear->ReadHotspotSources(table);
    // Car, Body and Wheel in tree order; the parts Panel and Tyre get no row.
    ASSERT_EQ(table.GetRowCount(), 3);
    EXPECT_EQ(table.GetText(1), u"Body"_s);
    // The path keeps the full name Body_%1, while the value and the text column hold the shortened
    // key.
    EXPECT_EQ(table.GetExtInfo(1), u"XVL1:\rPath=Car\nBody_%1\rValue=Body"_s);
    EXPECT_EQ(table.GetArt(1), u"N"_s);
    // The position is stored as text in the coordinate columns: Wheel, the third group, has 2.
    EXPECT_EQ(table.GetLeft(2), u"2"_s);
    EXPECT_EQ(table.GetBottom(2), u"2"_s);

    // links from those rows bind their groups; marking selects them
    for (int row = 0; row < table.GetRowCount(); ++row)
        AddLink(*gear, table.GetText(row), table.GetExtInfo(row));
    // Three links were added, but the path of Car is a single name, which leaves Body and Wheel.
    ASSERT_EQ(gear->Binder().Bindings().size(), 2u); // a single name binds nothing
    viewer.MarkLinks(u"Wheel"_s);
    EXPECT_EQ(model.selection, QList<I3DNode *>({ Node(model, u"Wheel"_s) }));
    EXPECT_TRUE(gear->FindLink(u"Wheel"_s)->Marked);
    EXPECT_FALSE(gear->FindLink(u"Body"_s)->Marked);
    // marking what is marked already changes nothing
    model.selection.clear();
    viewer.MarkLinks(u"Wheel"_s);
    EXPECT_TRUE(model.selection.isEmpty());

    // visibility by key
    gear->SetPartVisible(u"Body"_s, false);
    EXPECT_FALSE(Node(model, u"Body_%1"_s)->visible);
    EXPECT_FALSE(gear->GetPartVisible(u"Body"_s));
    EXPECT_TRUE(gear->GetPartVisible(u"Nothing"_s));
    gear->ShowAllParts();
    EXPECT_TRUE(gear->GetPartVisible(u"Body"_s));
}

TEST_F(XvlGear, PickOnAnUnboundPart_ReportsTheBoundGroupsLink)
{
    SetViewerVersion(vkXvl, 0);
    RegisterProvider();
    // Created directly as the legacy class, without the facade, so that the shell events can be
    // called on it by hand.
    TQKXvlGearBase gear(nullptr, TGearClass::XvlIE);
    gear.LoadFromFile(TouchModel(folder, u"m.xv3"_s));
    ASSERT_TRUE(gear.HasDocument());
    TFakeModel &model = *models[0];
    const TLinkSource source;
    AddLink(gear, u"Wheel"_s, MakeSelectionString(source, u"Car\nWheel"_s, u"Wheel"_s));
    ASSERT_EQ(gear.Binder().Bindings().size(), 1u);

    QSignalSpy clicks(&gear, &TQKImageView::LinkClick);
    TFakeNode *tyre = Node(model, u"Tyre"_s);
    // The path the model reports for the current pick, from the root down to the part. It has to
    // be set before the pick, because the gear shortens it step by step while looking for a bound
    // group.
    model.selectionPath = u"Car\nWheel\nTyre"_s;
    gear.ShellPicked(tyre);
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0][0].value<TGearLink *>(), gear.FindLink(u"Wheel"_s));
    // without select-complete the part itself is selected with its path
    EXPECT_EQ(model.selection, QList<I3DNode *>({ tyre }));
    EXPECT_EQ(model.selectedPaths.last(), u"Car\nWheel\nTyre"_s);

    // with select-complete the bound group is selected
    gear.SetViewOptions(TQKImageView::voSelectAssemblies);
    // The first pick has already added a path; without clearing, the exact comparison below would
    // see that one as well.
    model.selectedPaths.clear();
    gear.ShellPicked(tyre);
    EXPECT_EQ(model.selection, QList<I3DNode *>({ Node(model, u"Wheel"_s) }));
    // The path is cut along with the walk: Tyre drops off and the path of Wheel remains.
    EXPECT_EQ(model.selectedPaths, QStringList({ u"Car\nWheel"_s }));
    EXPECT_EQ(gear.CurrentObject(), Node(model, u"Wheel"_s));

    // hovering: the bound group's link is the one at the cursor
    gear.ShellOver(tyre);
    EXPECT_EQ(gear.LinkAtCursor(), gear.FindLink(u"Wheel"_s));
    // Panel lies below Body, which has no link in this test, so moving there also removes the link
    // left from Tyre.
    gear.ShellOver(Node(model, u"Panel"_s));
    EXPECT_EQ(gear.LinkAtCursor(), nullptr);
    gear.ShellOver(tyre);
    gear.ShellOut();
    EXPECT_EQ(gear.LinkAtCursor(), nullptr);

    // a pick on a part of an unbound group reports no link
    gear.ShellPicked(Node(model, u"Panel"_s));
    // Two picks on Tyre and this one make three, so the hovering in between sent no click.
    ASSERT_EQ(clicks.size(), 3);
    EXPECT_EQ(clicks[2][0].value<TGearLink *>(), nullptr);
    // a pick on nothing is no pick
    gear.ShellPicked(nullptr);
    EXPECT_EQ(clicks.size(), 3);
}

TEST_F(XvlGear, TwoLoads_TheSecondWaitsForTheFirst)
{
    RegisterProvider([] {
        auto model = CarModel();
        // The model stays in this state until the test changes it, which puts the end of each load
        // in the test's hands.
        model->state = T3DLoadState::Loading;
        return model;
    });
    TQKXvlGearBase first(nullptr, TGearClass::XvlNew);
    TQKXvlGearBase second(nullptr, TGearClass::XvlNew);
    // Without this, LoadFromFile would return only once the load has ended, and the second gear
    // could never be seen waiting.
    first.SetAsyncLoading(true);
    second.SetAsyncLoading(true);
    QSignalSpy firstLoaded(&first, &TQKImageView::Loaded);
    QSignalSpy secondLoaded(&second, &TQKImageView::Loaded);
    first.LoadFromFile(TouchModel(folder, u"a.xv3"_s));
    second.LoadFromFile(TouchModel(folder, u"b.xv3"_s));
    // The second file is not even opened while the first load runs; the waiting gear does not
    // count as loading either.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(first.IsLoading());
    EXPECT_FALSE(second.IsLoading());

    // Nothing notifies the gear; it notices the new state while the spy's wait runs the event
    // loop. The 30000 ms are an upper limit, not a delay.
    models[0]->state = T3DLoadState::Loaded;
    ASSERT_TRUE(firstLoaded.wait(30000));
    EXPECT_TRUE(first.HasDocument());
    // Checked with ASSERT because models[1] exists only after the end of the first load has
    // started the second.
    ASSERT_EQ(opened.size(), 2);
    EXPECT_TRUE(opened[1].endsWith(u"b.xv3"_s));
    EXPECT_TRUE(second.IsLoading());

    models[1]->state = T3DLoadState::Failed;
    // Setting the error after the state is fine, as no event runs before the wait below.
    models[1]->error = 7;
    // Loaded is sent for a failed load too, so it announces the end of loading and not its
    // success.
    ASSERT_TRUE(secondLoaded.wait(30000));
    EXPECT_EQ(second.LoadErrorCode(), 7);
    EXPECT_FALSE(second.HasDocument());
    EXPECT_EQ(second.GetCapabilities(), TQKImageView::capOwnToolbar);
    ASSERT_NE(second.InfoPanel(), nullptr);
    EXPECT_TRUE(second.InfoPanel()->toPlainText().contains(u"7"_s));
    // A failed load must leave the queue as well, or later gears of this class would wait behind
    // it.
    EXPECT_TRUE(TQKXvlGearBase::LoadQueue(TGearClass::XvlNew).IsEmpty());
}

TEST_F(XvlGear, LoadThatNeverFinishes_EndsByTimeOut)
{
    RegisterProvider([] {
        auto model = CarModel();
        model->state = T3DLoadState::Loading;
        return model;
    });
    // Set before loading and kept short, since the synchronous load below blocks for the whole
    // time; TearDown restores the default.
    TQKXvlGearBase::LoadQueue(TGearClass::XvlNew).SetTimeout(100ms);
    TQKXvlGearBase gear(nullptr, TGearClass::XvlNew);
    gear.LoadFromFile(TouchModel(folder, u"a.xv3"_s));
    EXPECT_FALSE(gear.IsLoading());
    // The code for a time-out, in contrast to the 7 above, which came from the model itself.
    EXPECT_EQ(gear.LoadErrorCode(), -1);
    EXPECT_FALSE(gear.HasDocument());
    ASSERT_NE(gear.InfoPanel(), nullptr);
    EXPECT_TRUE(gear.InfoPanel()->toPlainText().contains(u"Fehler beim Laden"_s));
    EXPECT_TRUE(TQKXvlGearBase::LoadQueue(TGearClass::XvlNew).IsEmpty());
    // no links bind to a model that did not load
    AddLink(gear, u"Wheel"_s, u"XVL1:\rPath=Car\nWheel\rValue=Wheel"_s);
    EXPECT_EQ(gear.GetLinkCount(), 0);

    // loading in the background ends the same way, announced as loaded
    TQKXvlGearBase async(nullptr, TGearClass::XvlNew);
    async.SetAsyncLoading(true);
    QSignalSpy loaded(&async, &TQKImageView::Loaded);
    async.LoadFromFile(TouchModel(folder, u"b.xv3"_s));
    ASSERT_TRUE(loaded.wait(30000));
    EXPECT_FALSE(async.IsLoading());
    EXPECT_EQ(async.LoadErrorCode(), -1);
    EXPECT_FALSE(async.HasDocument());
    ASSERT_NE(async.InfoPanel(), nullptr);
    // Both ways report -1, but this check looks for the words that name the time-out, the earlier
    // one for the general loading error.
    EXPECT_TRUE(async.InfoPanel()->toPlainText().contains(u"Zeitüberschreitung"_s));
    EXPECT_TRUE(TQKXvlGearBase::LoadQueue(TGearClass::XvlNew).IsEmpty());
}

TEST(SelectionString, RoundTripThroughTheViewsAccessors)
{
    TLinkSource source;
    // Section and key together switch the string to its XVL2 form, so the accessors are tested on
    // that prefix. The line break inside the path must survive, because the fields are separated
    // by \r and the path names by \n.
    source.Section = u"S"_s;
    source.Key = u"K"_s;
    const QString text = MakeSelectionString(source, u"Body\nWheel"_s, u"4711"_s);
    QString path;
    QString value;
    EXPECT_TRUE(TQKImageView::SelectionPath(text, path));
    EXPECT_TRUE(TQKImageView::SelectionValue(text, value));
    EXPECT_EQ(path, u"Body\nWheel"_s);
    EXPECT_EQ(value, u"4711"_s);
}
