// The viewer facade: which gear a load creates, what reaches it, what the
// facade answers without one, the parking of SVG gears, events, the
// placeholder gear; the drawing pictures for printing; the link source from
// a real project file.

#include "viewers/widgets/zub_drawing_images.h"
#include "viewers/widgets/zub_gear_pan_window.h"
#include "viewers/widgets/zub_gear_registry.h"
#include "viewers/widgets/zub_image_viewer_block.h"
#include "viewers/widgets/zub_img_viewer.h"
#include "viewers/widgets/zub_raster_gear.h"
#include "viewers/widgets/zub_xvl_link_source.h"

#include "config/zub_config.h"

#include "support/zub_test_files.h"

#include <QBuffer>
#include <QContextMenuEvent>
#include <QCursor>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include "zub_viewer_mouse.h"

using namespace Qt::StringLiterals;
using zubtest::NamedRow;

namespace
{

// A gear that only records what it is asked; it stands in for the SVG and
// 3D gears, which register themselves the same way.
class RecordingGear : public TQKImageView
{
public:
    explicit RecordingGear(QWidget *parent)
        : TQKImageView(parent)
    {
        m_capabilities = 0x0401;
    }

    // Holds the names in call order, including the empty name that the facade passes to unload a
    // gear, so a test can tell an unload from a load.
    QStringList loads;
    QString fileName;
    // With the default false, a request for asynchronous loading is turned down, which is what the
    // asynchronous loading test relies on.
    bool asyncAccepted = false;

    // An empty name also clears fileName, so HasDocument answers false after an unload.
    void LoadFromFile(const QString &name) override
    {
        loads.append(name);
        fileName = name;
    }
    void GetFileName(QString &name) override { name = fileName; }
    bool GetDetailWindowVisible() override { return false; }
    void SetDetailWindowVisible(bool) override { }
    // Stores true only if the request is true and asyncAccepted is set; true with asyncAccepted
    // false leaves m_asyncLoading false.
    void SetAsyncLoading(bool value) override { m_asyncLoading = value && asyncAccepted; }
    bool HasDocument() override { return !fileName.isEmpty(); }
    TGearLink *LinkAtCursor() override { return nullptr; }
    void ShowPanWindow(QWidget *) override { }
    void HidePanWindow() override { }
    void ExportImage(const QString &, int) override { }
    void CopyToClipboard() override { }
    void ReadHotspotSources(THotSpotLinksArray &) override { }
    int GetMaxZoom() override { return 4000; }
};

// A failed save is reported but does not stop the test, and the path is returned either way.
QString WritePng(const QString &folder, const QString &name, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(Qt::white);
    const QString path = folder + u'/' + name;
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
}

// The file holds the text "model" whatever its extension, so it serves only where the extension
// picks the gear or renderer and nothing has to parse the content.
QString Touch(const QString &folder, const QString &name)
{
    const QString path = folder + u'/' + name;
    zubtest::WriteBytes(path, QByteArrayLiteral("model"));
    return path;
}

using zubtest::SendMouse;

// Gear classes, viewer versions and the JT history are registered outside the viewer, so they
// outlast a single test. SetUp and TearDown bring them back to a known state, which keeps the
// tests independent of their order.
class Facade : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = zubtest::NewFolder();
        // A JT gear remembered from an earlier test could otherwise turn a JT load into the
        // restart placeholder.
        ResetJtGearHistory();
        SetViewerVersion(vkXvl, 1);
        SetViewerVersion(vkJt, 1);
        // Gears are expected to fill viewer.rect(), so the size is fixed before a load happens.
        viewer.resize(400, 300);
        viewer.show();
    }
    // The factories made by RegisterRecording capture this fixture, so they have to be
    // unregistered before it is destroyed.
    void TearDown() override
    {
        for (TGearClass gearClass : { TGearClass::Svg, TGearClass::NewJT, TGearClass::XvlNew })
            RegisterGearClass(gearClass, {});
        ResetJtGearHistory();
    }

    // Registers the recording gear for the class; the gears it made.
    void RegisterRecording(TGearClass gearClass)
    {
        // The gear becomes a child of the owner passed in, so Qt's parent and child rules govern
        // its lifetime; the list only watches it.
        RegisterGearClass(gearClass, [this](QWidget *owner) {
            auto *gear = new RecordingGear(owner);
            made.append(gear);
            return gear;
        });
    }

    QString folder;
    // QPointer turns null when its gear is deleted, so the list never owns a gear nor keeps a
    // dangling pointer. The size still counts the gears ever made.
    QList<QPointer<RecordingGear>> made;
    // Declared last and therefore destroyed first, while the list that watches its gears still
    // exists.
    TQKImgViewer viewer;
};

} // namespace

TEST_F(Facade, WithoutGear_AnswersItsFallbacks)
{
    EXPECT_FALSE(viewer.HasGear());
    EXPECT_EQ(viewer.GetMaxZoom(), 6000);
    EXPECT_EQ(viewer.GetToolbarHeight(), 26);
    EXPECT_EQ(viewer.GetCapabilities(), 0);
    EXPECT_EQ(viewer.GetOverlayTop(), 2);
    EXPECT_EQ(viewer.ZoomToRect(QRect(0, 0, 50, 50)), 100.0);
    EXPECT_FALSE(viewer.ShowPanWindow(&viewer));
    EXPECT_TRUE(viewer.GetPartVisible(u"A"_s));
    EXPECT_FALSE(viewer.HideSelectedParts());
    EXPECT_FALSE(viewer.HasDocument());
    EXPECT_EQ(viewer.ImageFitMode(), ifmAlways);
    // Without a gear the getter keeps answering ifmAlways, even after a set. The value is not
    // lost, though: SettingsSetBeforeALoad_ReachTheNextGear sets ifmSet the same way and finds it
    // in the gear.
    viewer.SetImageFitMode(ifmNever);
    EXPECT_EQ(viewer.ImageFitMode(), ifmAlways);
    // The result 0 alone does not show that nothing was added, since the first link added to a
    // real gear also gives 0. The link count and the failed search settle it.
    EXPECT_EQ(
        viewer.AddLink(0, 0, 5, 5, u"A"_s, {}, {}, true, u"N"_s, {}, {}, lsLine, {}, lsFull), 0);
    EXPECT_EQ(viewer.GetLinkCount(), 0);
    EXPECT_EQ(viewer.FindLink(u"A"_s), nullptr);
    TVisibleRect rect;
    // Preset to true so that the check below proves the call writes false, rather than leaving the
    // field untouched.
    rect.Valid = true;
    viewer.GetVisibleRect(rect);
    EXPECT_FALSE(rect.Valid);
    // Stored values come back.
    viewer.SetZoom(180);
    viewer.SetViewOptions(0x24);
    EXPECT_EQ(viewer.GetZoom(), 180);
    EXPECT_EQ(viewer.GetViewOptions(), 0x24);
}

TEST_F(Facade, SettingsSetBeforeALoad_ReachTheNextGear)
{
    viewer.SetZoom(250);
    viewer.SetColorLink(Qt::blue);
    viewer.SetLinkStyle(lsRect);
    viewer.SetColorLinkMarkiert(Qt::yellow);
    viewer.SetLinkStyleMarkiert(lsEllipse);
    viewer.SetCryptPassword(u"key"_s);
    viewer.SetAllowMouseRepos(false);
    viewer.SetImageFitMode(ifmSet);
    TLinkSource source;
    source.Key = u"PosNr"_s;
    source.ImportLevel = 2;
    viewer.SetLinkSource(source);
    viewer.SetParam(u"BGColorTop"_s, u"255"_s);
    viewer.SetParam(u"Gone"_s, u"x"_s);
    // Setting an empty value removes the parameter: "Gone" is first stored as "x", then dropped,
    // and the gear must not know the name at all.
    viewer.SetParam(u"Gone"_s, QString());

    viewer.LoadFromFile(WritePng(folder, u"a.png"_s, 200, 100));
    auto *gear = qobject_cast<TQKGearDll *>(viewer.Gear());
    // The pointer is dereferenced from here on, so the test has to stop if the gear is not a
    // raster gear.
    ASSERT_NE(gear, nullptr);
    EXPECT_EQ(viewer.GearClass(), TGearClass::Raster);
    EXPECT_EQ(gear->parentWidget(), &viewer);
    EXPECT_EQ(gear->geometry(), viewer.rect());
    EXPECT_EQ(gear->GetZoom(), 250);
    EXPECT_EQ(gear->ColorLink(), QColor(Qt::blue));
    EXPECT_EQ(gear->LinkStyle(), lsRect);
    EXPECT_EQ(gear->ColorLinkMarkiert(), QColor(Qt::yellow));
    EXPECT_EQ(gear->LinkStyleMarkiert(), lsEllipse);
    EXPECT_EQ(gear->CryptPassword(), u"key"_s);
    EXPECT_FALSE(gear->AllowMouseRepos());
    EXPECT_EQ(gear->ImageFitMode(), ifmSet);
    EXPECT_EQ(gear->LinkSource(), source);
    QString value;
    EXPECT_TRUE(gear->GetParam(u"BGColorTop"_s, value));
    EXPECT_EQ(value, u"255"_s);
    EXPECT_FALSE(gear->GetParam(u"Gone"_s, value));
    EXPECT_EQ(viewer.GetImageWidth(), 200);
    EXPECT_EQ(viewer.FileName(), folder + u"/a.png"_s);

    // Calls with a gear go to it; the zoom read from the gear is stored.
    gear->SetZoom(400);
    EXPECT_EQ(viewer.GetZoom(), 400);
    // Here 0 is the index of the first link, which is why GetLink(0) below has to be the link
    // found by its key.
    EXPECT_EQ(
        viewer.AddLink(1, 1, 9, 9, u"K"_s, {}, {}, true, u"N"_s, {}, {}, lsLine, {}, lsFull), 0);
    EXPECT_EQ(viewer.CountLinks(u"K"_s), 1);
    EXPECT_EQ(viewer.FindLink(u"K"_s), gear->GetLink(0));
}

TEST_F(Facade, MissingFile_LeavesNoGearAndRaisesNothing)
{
    // A gear has to exist first, otherwise the failed load would have nothing to release.
    viewer.LoadFromFile(WritePng(folder, u"a.png"_s, 20, 20));
    QPointer<TQKImageView> first = viewer.Gear();
    ASSERT_TRUE(first);
    EXPECT_NO_THROW(viewer.LoadFromFile(folder + u"/missing.png"_s));
    EXPECT_FALSE(viewer.HasGear());
    EXPECT_EQ(viewer.FileName(), folder + u"/missing.png"_s);
    // The released gear goes once the event loop is back.
    EXPECT_TRUE(first);
    EXPECT_TRUE(first->isHidden());
    // Asking for this event type by name makes Qt carry out the pending deleteLater calls without
    // a running event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
}

TEST_F(Facade, Streams_EmptyGivesNoGear_AnotherTheGearOfTheNamedFormat)
{
    QBuffer empty;
    empty.open(QIODevice::ReadOnly);
    // An empty stream counts as a successful load that shows nothing, so true does not imply that
    // a gear exists; a null stream is treated alike.
    EXPECT_TRUE(viewer.LoadFromStream(&empty, u"png"_s));
    EXPECT_FALSE(viewer.HasGear());
    EXPECT_TRUE(viewer.LoadFromStream(nullptr, u"png"_s));
    EXPECT_FALSE(viewer.HasGear());

    QByteArray bytes = zubtest::ReadBytes(WritePng(folder, u"b.png"_s, 30, 20));
    // QBuffer works on the byte array itself and makes no copy, so bytes has to outlive the
    // stream.
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    EXPECT_TRUE(viewer.LoadFromStream(&stream, u".png"_s));
    ASSERT_TRUE(viewer.HasGear());
    EXPECT_EQ(viewer.GetImageHeight(), 20);
    // The name passed with a stream only gives the format. The facade reports some other,
    // non-empty file name afterwards.
    EXPECT_FALSE(viewer.FileName().isEmpty());
    EXPECT_NE(viewer.FileName(), u".png"_s);

    // A stream named as an SVG goes to the SVG gear.
    RegisterRecording(TGearClass::Svg);
    // The raster load read from this same buffer, so it is rewound to offer its content from the
    // first byte again.
    stream.seek(0);
    // The format may come as ".png", "png" or a whole file name, and the upper case extension here
    // still selects the SVG gear.
    viewer.LoadFromStream(&stream, u"x.SVG"_s);
    EXPECT_EQ(viewer.GearClass(), TGearClass::Svg);
}

TEST_F(Facade, SvgGear_IsParkedUntilTheNextLoadThatBringsAFile)
{
    RegisterRecording(TGearClass::Svg);
    const QString svg = Touch(folder, u"a.svg"_s);
    const QString png = WritePng(folder, u"b.png"_s, 20, 20);

    viewer.LoadFromFile(svg);
    // Stops the test before made[0] is read if no gear was created.
    ASSERT_EQ(made.size(), 1);
    QPointer<RecordingGear> first = made[0];
    EXPECT_EQ(viewer.Gear(), first);
    EXPECT_EQ(first->loads, QStringList { svg });

    // A TIFF (here a PNG) after an SVG parks the SVG gear, unloaded.
    viewer.LoadFromFile(png);
    EXPECT_EQ(viewer.ParkedGear(), first);
    // The recorded calls are now the SVG path followed by an empty name: parking unloads the
    // document but keeps the gear object.
    EXPECT_EQ(first->loads.last(), QString());
    EXPECT_TRUE(first->isHidden());
    // Runs any pending deletion, so that the gear surviving it proves it was parked and not merely
    // waiting to be freed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first);

    // The next load that brings a file lets it go, freed once the event
    // loop is back: here a second SVG, whose gear is parked in turn by the
    // next PNG and let go by the one after.
    viewer.LoadFromFile(svg);
    EXPECT_EQ(viewer.ParkedGear(), nullptr);
    // No longer parked but still alive, because its deletion is only queued at this point.
    EXPECT_TRUE(first);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
    ASSERT_EQ(made.size(), 2);
    QPointer<RecordingGear> second = made[1];
    viewer.LoadFromFile(png);
    EXPECT_EQ(viewer.ParkedGear(), second);
    // Raster after raster parks nothing new, yet it still lets the parked SVG gear go.
    viewer.LoadFromFile(png);
    EXPECT_EQ(viewer.ParkedGear(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(second);
}

TEST_F(Facade, RasterAfterAnotherKind_TakesTheGearMadeAheadWithTheSettings)
{
    RegisterRecording(TGearClass::Svg);
    const QString svg = Touch(folder, u"a.svg"_s);
    const QString png = WritePng(folder, u"b.png"_s, 30, 20);

    // Only a raster drawing shown before makes a gear ahead.
    viewer.LoadFromFile(svg);
    // Lets queued work run first; without this the null check could pass merely because the spare
    // gear had not been made yet.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(viewer.SpareRasterGear(), nullptr);
    viewer.LoadFromFile(png);
    QPointer<TQKImageView> first = viewer.Gear();
    viewer.LoadFromFile(png);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(viewer.SpareRasterGear(), nullptr) << "raster after raster";

    // Another kind after it: the gear is made once the event loop is back,
    // hidden, and made once however often the other kind loads.
    QPointer<TQKImageView> shown = viewer.Gear();
    viewer.LoadFromFile(svg);
    EXPECT_EQ(viewer.SpareRasterGear(), nullptr);
    // A second load before the queue runs, so two occasions to make a spare gear must still end in
    // one.
    viewer.LoadFromFile(svg);
    QCoreApplication::sendPostedEvents();
    QPointer<TQKImageView> spare = viewer.SpareRasterGear();
    ASSERT_TRUE(spare);
    EXPECT_NE(spare, shown);
    EXPECT_TRUE(qobject_cast<TQKGearDll *>(spare));
    EXPECT_TRUE(spare->isHidden());
    EXPECT_EQ(spare->parentWidget(), &viewer);
    // With a spare already waiting, another load of the other kind must keep that same gear
    // instead of replacing it.
    viewer.LoadFromFile(svg);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(viewer.SpareRasterGear(), spare);

    // The next raster drawing takes it, with the settings of that moment.
    viewer.SetZoom(300);
    viewer.SetColorLink(Qt::blue);
    viewer.SetParam(u"BGColorTop"_s, u"7"_s);
    QByteArray bytes = zubtest::ReadBytes(png);
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    // Loading from a stream here shows that this path takes the spare gear too, not only
    // LoadFromFile.
    viewer.LoadFromStream(&stream, u"png"_s);
    EXPECT_EQ(viewer.Gear(), spare);
    EXPECT_EQ(viewer.GearClass(), TGearClass::Raster);
    EXPECT_EQ(viewer.SpareRasterGear(), nullptr);
    EXPECT_FALSE(spare->isHidden());
    EXPECT_EQ(spare->geometry(), viewer.rect());
    EXPECT_EQ(spare->GetZoom(), 300);
    EXPECT_EQ(spare->ColorLink(), QColor(Qt::blue));
    QString value;
    EXPECT_TRUE(spare->GetParam(u"BGColorTop"_s, value));
    EXPECT_EQ(viewer.GetImageWidth(), 30);
    // Taking the spare must not queue another one while a raster drawing is on show.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(viewer.SpareRasterGear(), nullptr);

    // The gears replaced before are freed as always.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
    EXPECT_FALSE(shown);
}

TEST_F(Facade, UninstalledViewer_ShowsThePlaceholderSayingSo)
{
    // No factory is registered for this kind of file in this test, which is what brings up the
    // placeholder.
    viewer.LoadFromFile(Touch(folder, u"m.xv3"_s));
    auto *block = qobject_cast<TQKImageViewerBlock *>(viewer.Gear());
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(viewer.GearClass(), TGearClass::Block);
    ASSERT_NE(block->InfoPanel(), nullptr);
    EXPECT_FALSE(block->InfoPanel()->isHidden());
    EXPECT_TRUE(block->InfoPanel()->toPlainText().contains(u"Lattice Player"_s))
        << block->InfoPanel()->toPlainText().toStdString();
    EXPECT_TRUE(block->Panel()->isHidden());
    // The placeholder is a gear, but it does not count as a document, so Gear() being set and
    // HasDocument() answer different questions.
    EXPECT_FALSE(viewer.HasDocument());
    // The placeholder keeps the facade's file name.
    QString name;
    viewer.GetFileName(name);
    EXPECT_EQ(name, folder + u"/m.xv3"_s);
}

TEST_F(Facade, JtAfterAJtGearOfTheOtherVersion_ShowsTheRestartPlaceholder)
{
    RegisterRecording(TGearClass::NewJT);
    const QString jt = Touch(folder, u"p.jt"_s);
    viewer.LoadFromFile(jt);
    EXPECT_EQ(viewer.GearClass(), TGearClass::NewJT);

    // Changes the JT version from the 1 of SetUp to 0 after a JT gear of version 1 has been made.
    // That order triggers the placeholder; the factory itself is still registered.
    SetViewerVersion(vkJt, 0);
    viewer.LoadFromFile(jt);
    auto *block = qobject_cast<TQKImageViewerBlock *>(viewer.Gear());
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->Panel()->text(), TQKImageViewerBlock::RestartText());
    // Still one recording gear: the second load did not reach the factory.
    EXPECT_EQ(made.size(), 1);
}

TEST_F(Facade, AsyncLoading_KeepsWhatTheGearAccepted)
{
    RegisterRecording(TGearClass::XvlNew);
    // Asked for before the load, then passed to a gear whose asyncAccepted is false. The gear
    // keeps false, and the facade reports that instead of the true it was given.
    viewer.SetAsyncLoading(true);
    viewer.LoadFromFile(Touch(folder, u"m.xv3"_s));
    EXPECT_FALSE(viewer.AsyncLoading());
}

TEST_F(Facade, LinkClick_ComesFromTheGearOnlyWhenListenedTo)
{
    const QString png = WritePng(folder, u"a.png"_s, 200, 100);
    // This spy listens to Click only. Nothing is connected to LinkClick yet, and that is the
    // condition the first half tests.
    QSignalSpy clicks(&viewer, &TQKImgViewer::Click);

    // Nobody listens for link clicks: a click on a link is a plain click.
    viewer.LoadFromFile(png);
    auto *gear = qobject_cast<TQKGearDll *>(viewer.Gear());
    ASSERT_NE(gear, nullptr);
    viewer.AddLink(10, 10, 60, 60, u"A"_s, {}, {}, true, u"N"_s, {}, {}, lsLine, {}, lsFull);
    QWidget *box = gear->PaintBox();
    // The link covers (10, 10) to (60, 60) in image coordinates, so (30, 30) lies inside it. The
    // mouse events need widget coordinates, hence the conversion by the gear.
    QPoint onLink = gear->ImageToClient(QPoint(30, 30));
    // The events carry their own position, but the real cursor is put there too, for code that
    // asks where the cursor is.
    QCursor::setPos(box->mapToGlobal(onLink));
    SendMouse(box, QEvent::MouseButtonPress, onLink, Qt::LeftButton, Qt::LeftButton);
    // On a release Qt reports the released button as the cause and no longer among the buttons
    // held, hence NoButton at the end.
    SendMouse(box, QEvent::MouseButtonRelease, onLink, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(clicks.count(), 1);

    // Connected before the load: the link click, with the gear as sender.
    QList<QPair<TQKImageView *, QString>> linkClicks;
    QObject::connect(
        &viewer, &TQKImgViewer::LinkClick, &viewer, [&](TQKImageView *sender, TGearLink *link) {
            linkClicks.append({ sender, link->Key });
        });
    // Created after the first click, so it counts only the press sent to the second gear.
    QSignalSpy downs(&viewer, &TQKImgViewer::MouseDown);
    // The reload brings a new gear without the earlier link, so the gear, link, paint box and
    // position are all fetched or made again.
    viewer.LoadFromFile(png);
    gear = qobject_cast<TQKGearDll *>(viewer.Gear());
    viewer.AddLink(10, 10, 60, 60, u"A"_s, {}, {}, true, u"N"_s, {}, {}, lsLine, {}, lsFull);
    box = gear->PaintBox();
    onLink = gear->ImageToClient(QPoint(30, 30));
    QCursor::setPos(box->mapToGlobal(onLink));
    SendMouse(box, QEvent::MouseButtonPress, onLink, Qt::LeftButton, Qt::LeftButton);
    SendMouse(box, QEvent::MouseButtonRelease, onLink, Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(linkClicks.size(), 1);
    EXPECT_EQ(linkClicks[0].first, gear);
    EXPECT_EQ(linkClicks[0].second, u"A"_s);
    // Still the one click from the first half: the link click takes the place of the plain click
    // and does not come on top of it.
    EXPECT_EQ(clicks.count(), 1);
    ASSERT_EQ(downs.count(), 1);
    // The third signal argument is the horizontal position, in the paint box's own coordinates.
    EXPECT_EQ(downs[0][2].toInt(), onLink.x());
}

TEST_F(Facade, PopupMenu_GearsWithTheirOwnViewerTakeIt)
{
    QMenu menu;
    viewer.SetPopupMenu(&menu);
    RegisterRecording(TGearClass::XvlNew);
    viewer.LoadFromFile(Touch(folder, u"m.xv3"_s));
    // With this policy Qt emits customContextMenuRequested on the gear instead of handling the
    // right click in its event handler. The raster gear below keeps the default policy.
    EXPECT_EQ(viewer.Gear()->contextMenuPolicy(), Qt::CustomContextMenu);
    viewer.LoadFromFile(WritePng(folder, u"a.png"_s, 20, 20));
    EXPECT_EQ(viewer.Gear()->contextMenuPolicy(), Qt::DefaultContextMenu);
    EXPECT_EQ(viewer.PopupMenu(), &menu);

    // A right click on the raster gear's drawing reaches the facade's menu.
    auto *gear = qobject_cast<TQKGearDll *>(viewer.Gear());
    ASSERT_NE(gear, nullptr);
    QWidget *box = gear->PaintBox();
    // Built by hand because a synthetic mouse press does not make Qt send a context menu event; it
    // needs both the local and the global position.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), box->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(box, &event);
    // Reached while the menu is open, so the facade has to show it without blocking; a menu run in
    // its own event loop would hold up the test here.
    EXPECT_TRUE(menu.isVisible());
    menu.hide();
}

// --- drawing pictures ----------------------------------------------------------------

TEST(DrawingImages, CgmForPrinting_GivesTheNoPrintPictureOnlyForKnownTargets)
{
    const QString folder = zubtest::NewFolder();
    const QString cgm = Touch(folder, u"sheet.cgm"_s);

    const QString png = folder + u"/out.png"_s;
    // The source holds no CGM data, and the result is 1000 by 1000 although 800 is asked for: the
    // picture is a fixed one and not a rendering of the drawing.
    EXPECT_TRUE(ConvertDrawingToImageFile(cgm, png, 800));
    QImageReader reader(png);
    EXPECT_EQ(reader.format(), QByteArrayLiteral("png"));
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(1000, 1000));
    // Text from (250, 250) on, nothing above it.
    bool inkBelow = false;
    // Both loops end at the first pixel that is not white, so the search stops as soon as some
    // text is found.
    for (int y = 250; y < 400 && !inkBelow; ++y)
        for (int x = 250; x < 750 && !inkBelow; ++x)
            inkBelow = image.pixelColor(x, y) != QColor(Qt::white);
    EXPECT_TRUE(inkBelow);
    // Samples every seventh pixel of a row 50 pixels above the text, 143 in all. ASSERT ends at
    // the first stray pixel instead of reporting many.
    for (int x = 0; x < 1000; x += 7)
        ASSERT_EQ(image.pixelColor(x, 200), QColor(Qt::white)) << x;

    // The upper case extension shows that the target format is recognised whatever its case.
    const QString bmp = folder + u"/out.BMP"_s;
    EXPECT_TRUE(ConvertDrawingToImageFile(cgm, bmp, 800));
    // A 24-bit bitmap: the bit count in the info header.
    const QByteArray bmpBytes = zubtest::ReadBytes(bmp);
    // Guards the reads below, the furthest of which is byte 28: the file header takes 14 bytes and
    // the bit count sits 14 bytes into the info header.
    ASSERT_GT(bmpBytes.size(), 30);
    EXPECT_EQ(bmpBytes.left(2), QByteArrayLiteral("BM"));
    EXPECT_EQ(quint8(bmpBytes[28]), 24);
    const QString gif = folder + u"/out.gif"_s;
    // A refused target must also leave no file behind, which the next check confirms.
    EXPECT_FALSE(ConvertDrawingToImageFile(cgm, gif, 800));
    EXPECT_FALSE(QFile::exists(gif));
    // Other extensions and missing sources are left alone.
    EXPECT_FALSE(ConvertDrawingToImageFile(Touch(folder, u"a.tif"_s), folder + u"/t.png"_s, 9));
    EXPECT_FALSE(ConvertDrawingToImageFile(folder + u"/none.cgm"_s, folder + u"/n.png"_s, 9));
    EXPECT_FALSE(QFile::exists(folder + u"/n.png"_s));
}

TEST(DrawingImages, NoPrintText_AtLeastFiveHundredPixelsWide)
{
    const QImage image = MakeNoPrintImage(u"CGM"_s);
    // Ends as the rightmost column holding any ink. Measured from the left edge of the text at
    // 250, the check passes from column 700 on.
    int right = 0;
    for (int y = 250; y < 600; ++y)
        for (int x = 250; x < 1000; ++x)
            if (image.pixelColor(x, y) != QColor(Qt::white))
                right = std::max(right, x);
    EXPECT_GE(right - 250, 450);
}

TEST(DrawingImages, Renderers_AreAskedForTheirKinds)
{
    const QString folder = zubtest::NewFolder();
    const QString svg = Touch(folder, u"a.svgz"_s);
    QImage bitmap;
    // With no renderer registered the answer is false, yet the null image passed in has become a
    // 4000 by 4000 bitmap. The size is therefore no sign of success.
    EXPECT_FALSE(RenderDrawingToBitmap(u".svg"_s, svg, bitmap));
    EXPECT_EQ(bitmap.size(), QSize(4000, 4000));

    QStringList calls;
    TDrawingRenderer renderer;
    // The target arrives already allocated, so the renderer can paint straight into it. The red
    // pixel shows that the caller gets that same picture back.
    renderer.toBitmap = [&](const QString &file, QImage &target, int size) {
        calls.append(u"bitmap "_s + file + u' ' + QString::number(size));
        target.setPixelColor(5, 5, Qt::red);
        return true;
    };
    renderer.toImageFile = [&](const QString &source, const QString &target, int size) {
        calls.append(u"file "_s + source + u' ' + target + u' ' + QString::number(size));
        return true;
    };
    // The renderer refers to the local list calls, so it has to be unregistered again before this
    // test returns.
    RegisterDrawingRenderer(TDrawingRenderKind::Svg, renderer);
    EXPECT_TRUE(RenderDrawingToBitmap(u"svgz"_s, svg, bitmap));
    EXPECT_EQ(bitmap.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_TRUE(ConvertDrawingToImageFile(svg, folder + u"/o.png"_s, 640));
    // Neither this absent file nor the JT file below may reach the SVG renderer; the list of calls
    // at the end holds only the two successful ones.
    EXPECT_FALSE(RenderDrawingToBitmap(u"svg"_s, folder + u"/none.svg"_s, bitmap));
    EXPECT_FALSE(RenderDrawingToBitmap(u"jt"_s, Touch(folder, u"p.jt"_s), bitmap));
    RegisterDrawingRenderer(TDrawingRenderKind::Svg, {});
    EXPECT_EQ(calls,
        QStringList({ u"bitmap "_s + svg + u" 4000"_s,
            u"file "_s + svg + u' ' + folder + u"/o.png 640"_s }));
}

TEST(ViewerResources, Release_RunsEveryRegisteredRoutineOnce)
{
    QStringList calls;
    RegisterViewerResourceRelease(u"jt"_s, [&calls] { calls.append(u"jt"_s); });
    RegisterViewerResourceRelease(u"xvl"_s, [&calls] { calls.append(u"xvl"_s); });
    // Registering under a name already in use replaces the routine, so "jt2" is recorded and "jt"
    // never is. The new routine still runs before "xvl".
    RegisterViewerResourceRelease(u"jt"_s, [&calls] { calls.append(u"jt2"_s); });
    ReleaseViewerResources();
    // An empty routine removes the registration. The second release then adds nothing to the list,
    // and no routine is left that refers to it.
    RegisterViewerResourceRelease(u"jt"_s, {});
    RegisterViewerResourceRelease(u"xvl"_s, {});
    ReleaseViewerResources();
    EXPECT_EQ(calls, QStringList({ u"jt2"_s, u"xvl"_s }));
}

// --- link source from the project file ----------------------------------------------

namespace
{

// Reads the link source out of a fixture project, starting from a struct that already holds
// values, so that leftovers would show up in the tests.
TLinkSource LinkSourceOf(const QString &fixture)
{
    // A copy, so that nothing the configuration writes reaches the fixture.
    const QString copy = zubtest::NewFolder() + u"/project.qkk"_s;
    zubtest::WriteBytes(copy, zubtest::ReadBytes(zubtest::DataFile(u"xvl_link/"_s + fixture)));
    TZubConfigExe config;
    EXPECT_TRUE(config.OpenConfigFile(copy, true));
    TLinkSource source;
    // ReadLinkSource has to overwrite these even when the project has nothing to put there;
    // otherwise "stale" or 9 would turn up in the result.
    source.Section = u"stale"_s;
    source.RegExValue = u"stale"_s;
    source.RegExGroup = 9;
    ReadLinkSource(config, source);
    return source;
}

} // namespace

TEST(LinkSource, CustomPropInExactCase_TakesSectionAndKey)
{
    const TLinkSource source = LinkSourceOf(u"custom_prop.qkk"_s);
    // QString treats null and empty as equal, so this checks that "stale" was cleared, not which
    // kind of empty string came back.
    EXPECT_EQ(source.Section, QString());
    EXPECT_EQ(source.Key, u"PosNr"_s);
    // For a value such as "12-ab" group 1 is "12" and group 2 is "ab", so the group number 2 picks
    // the part after the hyphen.
    EXPECT_EQ(source.RegExValue, u"^(\\d+)-(\\w+)$"_s);
    EXPECT_EQ(source.RegExGroup, 2);
    EXPECT_EQ(source.ImportLevel, 3);
    EXPECT_TRUE(source.LinkTopLevel);
}

TEST(LinkSource, OtherCaseAndInactiveRegEx_GiveEmptyValues)
{
    const TLinkSource source = LinkSourceOf(u"other_case.qkk"_s);
    EXPECT_EQ(source.Section, QString());
    EXPECT_EQ(source.Key, QString());
    EXPECT_EQ(source.RegExValue, QString());
    // Zero instead of the preset 9: when the expression is not active, its group number is reset
    // along with its text.
    EXPECT_EQ(source.RegExGroup, 0);
}

TEST(LinkSource, NoXvlKeys_ImportLevelOne)
{
    const TLinkSource source = LinkSourceOf(u"no_xvl_keys.qkk"_s);
    // Without a stored value the import level comes out as 1, not 0, while the switch for the top
    // level stays off.
    EXPECT_EQ(source.ImportLevel, 1);
    EXPECT_FALSE(source.LinkTopLevel);
    EXPECT_EQ(source.Key, QString());
    EXPECT_EQ(source.RegExGroup, 0);
}
