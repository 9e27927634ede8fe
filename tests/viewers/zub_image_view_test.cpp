// The drawing view base: defaults, links and marking, parameters, wheel zoom,
// the hint panel, loading through a private temporary file, the hosted viewer
// and the private messages.

#include "viewers/widgets/zub_doku_server_access.h"
#include "viewers/widgets/zub_host_browser.h"
#include "viewers/widgets/zub_image_view.h"

#include "foundation/archive/zub_crypt.h"
#include "foundation/core/zub_exception.h"
#include "platform/zub_local_channel.h"
#include "support/zub_test_support.h"

#include <QApplication>
#include <QBuffer>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <QWheelEvent>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace
{

// The smallest gear: stores its zoom, remembers what it loaded and answers
// LinkAtCursor with a chosen link.
class TTestGear : public TQKImageViewMouseWheel
{
public:
    using TQKImageViewMouseWheel::TQKImageViewMouseWheel;

    // Loads nothing and just keeps the text it was given, so a test can see whether the base class
    // passed on a path or a URL.
    void LoadFromFile(const QString &fileName) override { loaded = fileName; }
    void GetFileName(QString &fileName) override { fileName = loaded; }
    // Stores the value without limits and without a signal. Any clamping or ZoomChange seen in the
    // wheel tests therefore comes from the base class.
    void SetZoom(int zoom) override { m_zoom = zoom; }
    bool GetDetailWindowVisible() override { return false; }
    void SetDetailWindowVisible(bool) override { }
    bool HasDocument() override { return !loaded.isEmpty(); }
    TGearLink *LinkAtCursor() override { return linkAtCursor; }
    void ShowPanWindow(QWidget *) override { }
    void HidePanWindow() override { }
    void ExportImage(const QString &, int) override { }
    void CopyToClipboard() override { }
    void ReadHotspotSources(THotSpotLinksArray &) override { }

    // The value is cut to 16 bits before it is stored.
    void SetCapabilities(int capabilities) { m_capabilities = quint16(capabilities); }

    QString loaded;
    // Not owned. The tests point it at a link held by the view, or leave it null for a cursor that
    // is over no link.
    TGearLink *linkAtCursor = nullptr;
};

// The corners run from (10, 20) to (30, 40). The hint is passed as plain text, and colour and
// style are given for both the normal and the marked state, so none of the four stays at the
// view's default.
int AddPlainLink(TQKImageView &view, const QString &key, const QString &hint = u"hint"_s)
{
    return view.AddLink(10, 20, 30, 40, key, u"v"_s, hint, false, u"N"_s, u"x"_s, QColor(1, 2, 3),
        lsRect, QColor(4, 5, 6), lsEllipse);
}

QString DrawingFolder()
{
    return InstanceChannelFolder() + u"/drawings"_s;
}

// Tests take this list before and after a failed load; equal lists show that no temporary file was
// left behind.
QStringList DrawingFiles()
{
    return QDir(DrawingFolder()).entryList(QDir::Files);
}

// Returns 0 when stat fails, so a missing file can't be mistaken for one with mode 0600. The mask
// removes the file type and keeps the permission bits.
mode_t FileMode(const QString &path)
{
    struct stat info {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode & 07777;
}

// A document server that records what it was asked.
class TFakeDokuServer : public IDokuServerAccess
{
public:
    // Registers itself for the whole process and withdraws in the destructor. Declare it before
    // the view: locals are destroyed in reverse order, so the view can still unregister its file
    // while the server exists.
    TFakeDokuServer() { SetDokuServerAccess(this); }
    ~TFakeDokuServer() override { SetDokuServerAccess(nullptr); }

    void RegisterServedFile(const QString &path, const QString &password) override
    {
        served.insert(path, password);
    }
    void UnregisterServedFile(const QString &path) override { served.remove(path); }
    QString GetDokuServerUrl(const QString &path, const QString &, bool) override
    {
        // The URL is a fixed prefix plus the path, so a test can work out exactly what the view
        // should load.
        return u"http://127.0.0.1:4711"_s + path;
    }

    QHash<QString, QString> served;
};

} // namespace

TEST(ImageView, Defaults_NewView)
{
    TTestGear view;
    EXPECT_EQ(view.GetZoom(), 100);
    EXPECT_EQ(view.BackColor(), QColor(255, 255, 255));
    EXPECT_EQ(view.ColorLink(), QColor(0, 255, 0));
    EXPECT_EQ(view.ColorLinkMarkiert(), QColor(255, 128, 128));
    EXPECT_EQ(view.LinkStyle(), lsLine);
    EXPECT_EQ(view.LinkStyleMarkiert(), lsFull);
    EXPECT_EQ(view.HintAlign(), Qt::AlignHCenter);
    EXPECT_EQ(view.GetViewOptions(), 0x20);
    EXPECT_EQ(view.GetLinkCount(), 0);
    EXPECT_EQ(view.GetCapabilities(), 0);
    EXPECT_EQ(view.GetMaxZoom(), 6000);
    EXPECT_EQ(view.OverlayTop(), 2);
    EXPECT_TRUE(view.PaintEnabled());
    EXPECT_TRUE(view.AllowMouseRepos());
    EXPECT_FALSE(view.AsyncLoading());
    EXPECT_EQ(view.ImageFitMode(), ifmAlways);
    EXPECT_EQ(view.LinkSource(), TLinkSource());
    // The view is never shown, so isVisible would be false for any child. isVisibleTo tells
    // whether the panel would appear once the view does.
    EXPECT_FALSE(view.HintPanel()->isVisibleTo(&view));

    view.SetAsyncLoading(true); // only gears that can load in the background keep it
    EXPECT_FALSE(view.AsyncLoading());
    view.SetDetailLeft(-3);
    view.SetDetailWidth(2);
    // Both setters keep a lower limit instead of refusing the value: -3 is raised to 0, and a
    // width of 2 to 5.
    EXPECT_EQ(view.DetailLeft(), 0);
    EXPECT_EQ(view.DetailWidth(), 5);
}

TEST(ImageView, FitModeFromText_ExactNames)
{
    EXPECT_EQ(FitModeFromText(u"ifmAllways"_s), ifmAlways);
    EXPECT_EQ(FitModeFromText(u"ifmSet"_s), ifmSet);
    EXPECT_EQ(FitModeFromText(u"ifmNever"_s), ifmNever);
    // Names are matched with their letter case, and a text that matches none gives ifmAlways. The
    // accepted spelling of that mode has a double l.
    EXPECT_EQ(FitModeFromText(u"ifmnever"_s), ifmAlways);
}

TEST(ImageView, AddLink_EscapesPlainHintAndClearsDefaultFlags)
{
    TTestGear view;
    EXPECT_EQ(AddPlainLink(view, u"1"_s, u"a<b & ü"_s), 0);
    EXPECT_EQ(view.AddLink(0, 0, 5, 5, u"2"_s, {}, u"<html><b>x</b></html>"_s, true, u"G"_s, {},
                  Qt::red, lsLine, Qt::blue, lsFull),
        1);

    const TGearLink *link = view.GetLink(0);
    ASSERT_NE(link, nullptr);
    // A plain hint is wrapped in html tags and its special characters become numeric entities: <
    // is 60, & is 38 and ü is 252. A hint passed as HTML, like the second one, is stored
    // untouched.
    EXPECT_EQ(link->Hint, u"<html>a&#60;b &#38; &#252;</html>"_s);
    // The right and lower edges are exclusive: 30 - 10 and 40 - 20 give a size of 20 by 20.
    EXPECT_EQ(link->GetRect(), QRect(10, 20, 20, 20));
    EXPECT_FALSE(link->LinkColorDefault());
    EXPECT_FALSE(link->LinkStyleDefault());
    EXPECT_FALSE(link->MarkedColorDefault());
    EXPECT_FALSE(link->MarkedStyleDefault());
    // AddLink takes no hint colour, so this flag stays set while the other four are cleared.
    EXPECT_TRUE(link->HintColorDefault);
    EXPECT_EQ(view.GetLink(1)->Hint, u"<html><b>x</b></html>"_s);

    // The owner may replace the hint; a plain replacement is escaped too.
    view.SetOnLinkHintTextNeeded(
        [](TQKImageView *, TGearLink *, bool is3D, QString &hint, bool &isHtml) {
            EXPECT_FALSE(is3D);
            // The stored hint is already wrapped, so the callback is told it is HTML. It must set
            // the flag to false when it puts plain text in, or the text would not be escaped.
            EXPECT_TRUE(isHtml);
            hint = u"1 > 0"_s;
            isHtml = false;
        });
    QString text;
    view.GetHintText(view.GetLink(0), text);
    EXPECT_EQ(text, u"<html>1 &#62; 0</html>"_s);
    // A null link empties the text, so the hint of the previous link does not linger.
    view.GetHintText(nullptr, text);
    EXPECT_TRUE(text.isEmpty());

    view.ClearLinks();
    EXPECT_EQ(view.GetLinkCount(), 0);
}

TEST(ImageView, LinkDrawing_OwnValuesReplaceViewDefaults)
{
    TTestGear view;
    TGearLink link;
    EXPECT_EQ(view.LinkDrawColor(link), view.ColorLink());
    // Just the marked style is set. Once the link is marked, its style is its own while its colour
    // still falls back to the view's marked colour.
    link.SetMarkedStyle(lsEllipse);
    link.Marked = true;
    EXPECT_EQ(view.LinkDrawStyle(link), lsEllipse);
    EXPECT_EQ(view.LinkDrawColor(link), view.ColorLinkMarkiert());

    TGearLink copy;
    link.TextVer = u"7"_s;
    copy.CopyFrom(link);
    EXPECT_EQ(copy.MarkedStyle(), lsEllipse);
    EXPECT_FALSE(copy.MarkedStyleDefault());
    EXPECT_TRUE(copy.Marked);
    // CopyFrom takes over the marking and the own styles along with their default flags, but
    // leaves TextVer behind.
    EXPECT_TRUE(copy.TextVer.isEmpty());
}

TEST(ImageView, Marking_MissingKeyUnmarksAll)
{
    TTestGear view;
    AddPlainLink(view, u"10"_s);
    AddPlainLink(view, u"20"_s);
    AddPlainLink(view, u"10"_s);

    // Several links may share a key, and all of them are marked: here those at 0 and 2.
    view.MarkLinks(u"10"_s);
    EXPECT_TRUE(view.GetLink(0)->Marked);
    EXPECT_FALSE(view.GetLink(1)->Marked);
    EXPECT_TRUE(view.GetLink(2)->Marked);
    EXPECT_EQ(view.CountLinks(u"10"_s), 2);
    // The 1 passes over the match at index 0, so the link at index 2 is found.
    EXPECT_EQ(view.FindLink(u"10"_s, 1), view.GetLink(2));
    EXPECT_TRUE(view.MarkingMatches({ u"10"_s }));
    EXPECT_FALSE(view.MarkingMatches({ u"20"_s }));

    // A key without links still clears the previous marking instead of leaving it in place.
    view.MarkLinks(u"99"_s);
    for (int i = 0; i < view.GetLinkCount(); ++i)
        EXPECT_FALSE(view.GetLink(i)->Marked) << i;

    // Key 30 has no link and is ignored; it does not stop key 20 from being marked.
    view.MarkLinksInList({ u"20"_s, u"30"_s });
    EXPECT_FALSE(view.GetLink(0)->Marked);
    EXPECT_TRUE(view.GetLink(1)->Marked);
    // the counts follow the list when it is cleared and filled again
    EXPECT_EQ(view.CountLinks(u"20"_s), 1);
    EXPECT_EQ(view.CountLinks(u"99"_s), 0);
    view.ClearLinks();
    EXPECT_EQ(view.CountLinks(u"10"_s), 0);
    AddPlainLink(view, u"10"_s);
    EXPECT_EQ(view.CountLinks(u"10"_s), 1);
}

TEST(ImageView, Params_EmptyValueRemovesName)
{
    TTestGear view;
    view.SetParam(u"FilePassword"_s, u"geheim"_s);
    // The variable starts with other text, so the checks show that GetParam writes it on success
    // and empties it on a miss.
    QString value = u"stale"_s;
    EXPECT_TRUE(view.GetParam(u"FilePassword"_s, value));
    EXPECT_EQ(value, u"geheim"_s);

    // Setting an empty value deletes the entry, so Count drops to 0 and no nameless or blank
    // parameter stays behind.
    view.SetParam(u"FilePassword"_s, QString());
    EXPECT_EQ(view.Params().Count(), 0);
    value = u"stale"_s;
    EXPECT_FALSE(view.GetParam(u"FilePassword"_s, value));
    EXPECT_TRUE(value.isEmpty());
}

TEST(ImageView, SelectionParams_NameValueLines)
{
    // The first line ends in CR LF and the last in a lone CR. Neither may end up in a value, so
    // the results are exactly "/a/b" and "42".
    const QString selection = u"Path=/a/b\r\nValue=42\r"_s;
    QString value;
    EXPECT_TRUE(TQKImageView::SelectionPath(selection, value));
    EXPECT_EQ(value, u"/a/b"_s);
    EXPECT_TRUE(TQKImageView::SelectionValue(selection, value));
    EXPECT_EQ(value, u"42"_s);
    EXPECT_FALSE(TQKImageView::ParamFromSelection(selection, u"Name"_s, value));
}

struct WheelCase {
    const char *name;
    int zoom;
    // In eighths of a degree, as Qt counts it: 120 is one notch of a common wheel, and a negative
    // value turns it towards the user.
    int delta;
    int expected;
};

class ImageViewWheel : public ::testing::TestWithParam<WheelCase>
{
};

TEST_P(ImageViewWheel, ZoomStaysWithinRange)
{
    const WheelCase &row = GetParam();
    TTestGear view;
    view.resize(200, 150);
    view.show();
    view.SetZoom(row.zoom);
    QSignalSpy zoomChanged(&view, &TQKImageView::ZoomChange);

    const QPointF pos(50, 50);
    // The pixel delta is left null and the turn is given in the angle delta alone, as an ordinary
    // mouse wheel reports it.
    QWheelEvent wheel(pos, view.viewport()->mapToGlobal(pos), QPoint(), QPoint(0, row.delta),
        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &wheel);

    EXPECT_TRUE(wheel.isAccepted());
    EXPECT_EQ(view.GetZoom(), row.expected);
    // Exactly one signal is expected even where the zoom stays the same, as in the row that begins
    // and ends at 100.
    ASSERT_EQ(zoomChanged.count(), 1);
    EXPECT_EQ(zoomChanged.at(0).at(0).toInt(), row.expected);
}

// The rows fit a step of 1.2 per notch: 100 becomes 120, and 1000 / 1.2 is 833. Going up from 5900
// would give 7080 and is held at 6000; going down from 100 would give 83 and is held at 100.
INSTANTIATE_TEST_SUITE_P(Rows, ImageViewWheel,
    ::testing::Values(WheelCase { "DownFrom100", 100, -120, 100 },
        WheelCase { "UpFrom5900", 5900, 120, 6000 }, WheelCase { "UpFrom100", 100, 120, 120 },
        WheelCase { "DownFrom1000", 1000, -120, 833 }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ImageView, Wheel_DisabledKeepsZoomButConsumesEvent)
{
    TTestGear view;
    view.SetWheelEnabled(false);
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &wheel);
    // A wheel event left unaccepted travels on to the parent widget and could scroll it, so the
    // view takes the event even with the wheel switched off.
    EXPECT_TRUE(wheel.isAccepted());
    EXPECT_EQ(view.GetZoom(), 100);
}

class ImageViewHint : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view.resize(300, 200);
        view.show();
        // Global positions are reliable only once the window is really on screen. A failed
        // assertion in SetUp also skips the test body.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        view.SetHostControl(view.viewport());
        AddPlainLink(view, u"7"_s, u"Schraube M8"_s);
        view.linkAtCursor = view.GetLink(0);
    }

    // UpdateHint is given no position, so the real mouse pointer is moved first. The direct call
    // spares the test from waiting for a mouse move event.
    void HoverAt(const QPoint &viewportPos)
    {
        QCursor::setPos(view.viewport()->mapToGlobal(viewportPos));
        view.UpdateHint();
    }

    QRect PanelRect() const { return view.HintPanel()->geometry(); }

    TTestGear view;
};

TEST_F(ImageViewHint, Panel_LeftEdgeShowsRightOfCursor)
{
    // At x = 5 there is no room to the left, so the panel starts 20 right of the cursor, at 25.
    // Its top is 9 below the cursor, at 59.
    HoverAt(QPoint(5, 50));
    ASSERT_TRUE(view.HintPanel()->isVisible());
    EXPECT_EQ(PanelRect().left(), 25);
    EXPECT_EQ(PanelRect().top(), 59);
    EXPECT_TRUE(view.viewport()->rect().contains(PanelRect()));
    EXPECT_EQ(view.HintLabel()->Caption(), view.GetLink(0)->Hint);
}

TEST_F(ImageViewHint, Panel_LeftOfCursorAndClampedAtBottomRight)
{
    HoverAt(QPoint(200, 50));
    ASSERT_TRUE(view.HintPanel()->isVisible());
    // QRect::right() is the last pixel inside, so 1 is added to get the outer edge. With room on
    // the left, the panel ends 10 before the cursor, at 190.
    EXPECT_EQ(PanelRect().right() + 1, 200 - 10);

    // Near the lower corner the usual offset below the cursor would push the panel out, so it is
    // moved up until its lower edge meets that of the viewport.
    HoverAt(QPoint(298, 198));
    EXPECT_TRUE(view.viewport()->rect().contains(PanelRect()));
    EXPECT_EQ(PanelRect().bottom() + 1, view.viewport()->height());
}

TEST_F(ImageViewHint, Panel_HiddenWithoutLinkAndTracksMarkedLink)
{
    view.GetLink(0)->Marked = true;
    HoverAt(QPoint(100, 50));
    EXPECT_TRUE(view.HintPanel()->isVisible());
    EXPECT_TRUE(view.HintOnMarkedLink());

    // Without a link the panel hides, and HintOnMarkedLink must fall back to false with it, even
    // though the link itself is still marked.
    view.linkAtCursor = nullptr;
    HoverAt(QPoint(100, 50));
    EXPECT_FALSE(view.HintPanel()->isVisible());
    EXPECT_FALSE(view.HintOnMarkedLink());
}

TEST_F(ImageViewHint, Cursor_HandCursorsForPanningGears)
{
    // The cursor shape depends on this capability, the zoom and the link: at 200 it is an open
    // hand, or a pointing hand over a link. At zoom 100 and off a link the arrow comes back.
    view.SetCapabilities(TQKImageView::capHandCursors);
    view.SetZoom(200);
    view.linkAtCursor = nullptr;
    HoverAt(QPoint(100, 50));
    EXPECT_EQ(view.viewport()->cursor().shape(), Qt::OpenHandCursor);

    view.linkAtCursor = view.GetLink(0);
    HoverAt(QPoint(100, 50));
    EXPECT_EQ(view.viewport()->cursor().shape(), Qt::PointingHandCursor);

    view.SetZoom(100);
    view.linkAtCursor = nullptr;
    HoverAt(QPoint(100, 50));
    EXPECT_EQ(view.viewport()->cursor().shape(), Qt::ArrowCursor);
}

TEST(ImageView, LoadViaTempFile_EmptyStreamWritesNothing)
{
    // Compared with the state before the load, not with an empty folder, because the folder may
    // already hold files.
    const QStringList before = DrawingFiles();
    TTestGear view;
    QBuffer empty;
    empty.open(QIODevice::ReadOnly);
    // A stream without bytes is answered with false before any file is made, and LoadFromFile is
    // not called.
    EXPECT_FALSE(view.LoadViaTempFile(&empty, u"xv3"_s, true));
    EXPECT_TRUE(view.TempFileName().isEmpty());
    EXPECT_TRUE(view.loaded.isEmpty());
    EXPECT_EQ(DrawingFiles(), before);
}

TEST(ImageView, LoadViaTempFile_PlainFileIsPrivateAndGoesWithView)
{
    QByteArray data("solid drawing");
    QBuffer stream(&data);
    stream.open(QIODevice::ReadOnly);
    QString fileName;
    {
        // The inner block ends the life of the view, and the temporary file has to disappear with
        // it.
        TTestGear view;
        // Protect without a password writes the stream unchanged.
        ASSERT_TRUE(view.LoadViaTempFile(&stream, u"jt"_s, true));
        fileName = view.TempFileName();
        EXPECT_EQ(view.loaded, fileName);
        EXPECT_TRUE(fileName.endsWith(u".jt"_s));
        EXPECT_EQ(QFileInfo(fileName).path(), DrawingFolder());
        // Readable and writable for the owner alone, so other users of the machine can't open the
        // drawing.
        EXPECT_EQ(FileMode(fileName), mode_t(0600));
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), data);
    }
    EXPECT_FALSE(QFile::exists(fileName));
}

TEST(ImageView, LoadViaTempFile_ProtectedIsEncipheredAndServed)
{
    TFakeDokuServer server;
    QByteArray data("protected XVL drawing with some length to it");
    QBuffer stream(&data);
    stream.open(QIODevice::ReadOnly);
    QString fileName;
    {
        TTestGear view;
        // The password has to be set before loading, since it decides whether the file is
        // enciphered and served or written as it is.
        view.SetCryptPassword(u"Kennwort"_s);
        ASSERT_TRUE(view.LoadViaTempFile(&stream, u"xv3"_s, true));
        fileName = view.TempFileName();
        EXPECT_EQ(FileMode(fileName), mode_t(0600));
        // The file on disk is enciphered, so the viewer gets the server's URL instead of the path,
        // and the server is told the password for that path.
        EXPECT_EQ(view.loaded, u"http://127.0.0.1:4711"_s + fileName);
        EXPECT_EQ(server.served.value(fileName), u"Kennwort"_s);

        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray stored = file.readAll();
        EXPECT_NE(stored, data);
        EXPECT_FALSE(stored.contains("XVL"));
        // readAll left the position at the end; without going back, DecryptStream would find
        // nothing to read.
        file.seek(0);
        QByteArray plain;
        QBuffer target(&plain);
        target.open(QIODevice::WriteOnly);
        EXPECT_TRUE(DecryptStream(&file, &target, u"Kennwort"_s));
        EXPECT_EQ(plain, data);
    }
    EXPECT_FALSE(QFile::exists(fileName));
    // Destroying the view takes the registration back as well as the file.
    EXPECT_TRUE(server.served.isEmpty());
}

// Needs a process without registered server access, the state that the destructor of
// TFakeDokuServer restores.
TEST(ImageView, LoadViaTempFile_ProtectedWithoutServerFails)
{
    const QStringList before = DrawingFiles();
    TTestGear view;
    view.SetCryptPassword(u"Kennwort"_s);
    QByteArray data("secret");
    QBuffer stream(&data);
    stream.open(QIODevice::ReadOnly);
    // With a password but no server the load throws rather than handing over an unprotected file.
    // LoadFromFile is not reached, and no temporary file stays behind.
    EXPECT_THROW(view.LoadViaTempFile(&stream, u"cgm"_s, true), QKException);
    EXPECT_TRUE(view.loaded.isEmpty());
    EXPECT_EQ(DrawingFiles(), before);
}

TEST(ImageView, HostBrowser_MissingViewerShowsInstallInfo)
{
    TTestGear view;
    view.resize(300, 200);
    EXPECT_FALSE(view.CreateHostBrowser(
        u"XVLPlayer"_s, u"XVL Player"_s, u"https://example.com/xvl"_s, u"example.com"_s, {}));
    ASSERT_NE(view.InfoPanel(), nullptr);
    // The view itself is not shown, so isVisible would be false here. isHidden asks just whether
    // the panel has been hidden.
    EXPECT_FALSE(view.InfoPanel()->isHidden());
    EXPECT_EQ(view.HostBrowser(), nullptr);
    EXPECT_EQ(view.HostControl(), nullptr);
    const QString text = view.InfoPanel()->toPlainText();
    EXPECT_TRUE(text.contains(u"XVL Player"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Download unter"_s)) << text.toStdString();
    EXPECT_TRUE(view.InfoPanel()->toHtml().contains(u"https://example.com/xvl"_s));
    EXPECT_EQ(view.InfoPanel()->toolTip(), u"https://example.com/xvl"_s);
    EXPECT_EQ(view.InfoPanel()->geometry(), view.viewport()->rect());

    // While the information is shown no browser is tried again.
    EXPECT_FALSE(view.CreateHostBrowser(u"XVLPlayer"_s, u"XVL Player"_s, {}, {}, {}));
}

namespace
{
class TPlainHostBrowser : public IHostBrowser
{
public:
    explicit TPlainHostBrowser(QWidget *parent)
        : m_widget(new QWidget(parent))
    {
    }
    // The parent may have deleted the widget already. The QPointer is null then, and deleting null
    // does nothing.
    ~TPlainHostBrowser() override { delete m_widget; }
    QWidget *Widget() override { return m_widget; }
    void Navigate(const QString &) override { }
    void ClearToBlank() override { }

private:
    QPointer<QWidget> m_widget;
};
} // namespace

TEST(ImageView, HostBrowser_DoubleClickIsPostedToView)
{
    // The factory is global to the process. It is removed again as soon as the browser exists, so
    // that later tests don't receive this plain widget.
    SetHostBrowserFactory([](const QString &, QWidget *parent, std::function<void()>) {
        return std::make_unique<TPlainHostBrowser>(parent);
    });
    QWidget form;
    form.resize(320, 240);
    // The form is the parent and deletes the view, so the test must not.
    auto *view = new TTestGear(&form);
    view->resize(300, 200);
    form.show();
    ASSERT_TRUE(view->CreateHostBrowser(u"Viewer"_s, u"Viewer"_s, {}, {}, {}));
    SetHostBrowserFactory({});
    QWidget *browser = view->HostBrowser()->Widget();
    EXPECT_EQ(view->HostControl(), browser);
    view->SetHostWindow(browser);

    QSignalSpy dblClicks(view, &TQKImageView::DblClick);
    QSignalSpy mouseDowns(view, &TQKImageView::MouseDown);
    // A single press is reported at once, unlike the double click further down.
    QTest::mousePress(browser, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(mouseDowns.count(), 1);
    // the button goes up again: a button left down would stay down for the
    // application and the tests after this one
    QTest::mouseRelease(browser, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseDClick(browser, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(browser, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(dblClicks.count(), 0); // posted, not sent
    // Posting lets the browser's own mouse handling return before the signal goes out. The count
    // is therefore 0 until the view's posted events are delivered here.
    QCoreApplication::sendPostedEvents(view);
    EXPECT_EQ(dblClicks.count(), 1);

    view->DestroyHostBrowser();
    // The host control was the browser's widget, so it has to be reset too or it would point at a
    // deleted object.
    EXPECT_EQ(view->HostControl(), nullptr);
}

TEST(ImageView, DblClickMessage_LinkUnderMouse)
{
    TTestGear view;
    AddPlainLink(view, u"3"_s);
    view.linkAtCursor = view.GetLink(0);
    QSignalSpy linkDblClicks(&view, &TQKImageView::LinkDblClick);
    // postEvent takes ownership of the event, so it must come from the heap.
    QCoreApplication::postEvent(&view, new QEvent(TQKImageView::DblClickEventType()));
    QCoreApplication::sendPostedEvents(&view);
    ASSERT_EQ(linkDblClicks.count(), 1);
    // The signal carries the very link that LinkAtCursor returned, not a copy.
    EXPECT_EQ(linkDblClicks.at(0).at(0).value<TGearLink *>(), view.GetLink(0));
}

TEST(ImageView, ReleaseLater_FreesOnceEventsRun)
{
    QPointer<TTestGear> view = new TTestGear;
    view->ReleaseLater();
    // The view must survive the call itself, so that code still running inside it can finish.
    EXPECT_FALSE(view.isNull());
    // Without a running event loop, deferred deletions are carried out only when this event type
    // is asked for by name. The null receiver stands for all objects.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(view.isNull());
}

TEST(ImageView, Panels_BannerCentredAndStatusOnTop)
{
    TTestGear view;
    view.resize(400, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.ShowLoadingBanner();
    QWidget *banner = view.LoadingBanner();
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->isVisible());
    EXPECT_EQ(banner->size(), QSize(150, 32));
    EXPECT_EQ(banner->geometry().center(), view.viewport()->rect().center());
    EXPECT_EQ(qobject_cast<QLabel *>(banner)->text(), u"Laden..."_s);
    view.HideLoadingBanner();
    EXPECT_FALSE(banner->isVisible());

    view.ShowStatusText(u"<b>Lade Modell</b>"_s);
    ASSERT_NE(view.StatusPanel(), nullptr);
    // The status strip lies at the top edge, over the full width of the viewport and 30 high.
    EXPECT_EQ(view.StatusPanel()->geometry(), QRect(0, 0, view.viewport()->width(), 30));
    view.HideStatusText();
    EXPECT_FALSE(view.StatusPanel()->isVisible());
}

TEST(ImageView, Panels_BannerOnOwnFormWhileViewHidden)
{
    TTestGear view;
    view.ShowLoadingBanner();
    QWidget *banner = view.LoadingBanner();
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->isVisible());
    // A child of a hidden view would not be seen, so the banner sits in a separate window that
    // stays on top.
    EXPECT_TRUE(banner->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    view.HideLoadingBanner();
    EXPECT_FALSE(banner->isVisible());
    // Hiding hands the banner back to the viewport, which then owns it again and destroys it
    // together with the view.
    EXPECT_EQ(banner->parentWidget(), view.viewport());
}
