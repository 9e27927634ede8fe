// The SVG view with its renderer host, as real widgets offscreen: zoom,
// centring and scroll bars, loading files, streams and web addresses, the
// document's mouse events and the context-menu rule.

#include "svg_test_support.h"

#include "viewers/svg/widgets/zub_svg_view_host.h"
#include "viewers/svg/zub_svg_source.h"
#include "viewers/zub_hotspot_files.h"

#include "foundation/archive/zub_compression.h"
#include "foundation/archive/zub_crypt.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QNetworkProxy>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include "../zub_viewer_mouse.h"

using namespace Qt::StringLiterals;

namespace
{

// An upper limit, not a delay: the waits end as soon as their condition holds, so a long limit
// costs time only when a test fails.
constexpr int kWaitMs = 30000;

// The body is filled in last, so a percent sign in it is not taken for a place marker. The
// rectangle covers the whole drawing, which means that a click anywhere on it hits an element.
QByteArray Drawing(int width, int height, const QString &body = QString())
{
    return (u"<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
            u"width=\"%1\" height=\"%2\" viewBox=\"0 0 %1 %2\">"
            u"<rect width=\"%1\" height=\"%2\" fill=\"#eeeeee\"/>%3</svg>"_s)
        .arg(width)
        .arg(height)
        .arg(body)
        .toUtf8();
}

// QBuffer needs an array it may change, hence the copy. It writes directly into result, which is
// therefore complete on return.
QByteArray Gzipped(const QByteArray &plain)
{
    QByteArray source = plain;
    QBuffer in(&source);
    in.open(QIODevice::ReadOnly);
    QByteArray result;
    QBuffer out(&result);
    out.open(QIODevice::WriteOnly);
    CompressStream(&in, &out, ckGzip);
    return result;
}

using zubtest::SendMouse;

// On release the button is still named as the cause but no longer counts as held, as Qt reports a
// real click.
void ClickView(QWidget *widget, const QPoint &pos, Qt::MouseButton button = Qt::LeftButton)
{
    SendMouse(widget, QEvent::MouseButtonPress, pos, button, button);
    SendMouse(widget, QEvent::MouseButtonRelease, pos, button, Qt::NoButton);
}

// A 400 x 300 view in a window on the (offscreen) screen.
class SvgView : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        window.resize(400, 300);
        // The window owns the view and there is no layout, so the geometry is set by hand. The
        // window must be shown, because a widget's isVisible is false while its parent is hidden.
        view = new TQKSvgIE(&window);
        view->setGeometry(0, 0, 400, 300);
        window.show();
    }

    QString Write(const QString &name, const QByteArray &data)
    {
        // Different names let one test keep several drawings side by side. The file closes on
        // return, so the data is on disk before it is loaded.
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
        return path;
    }

    void Load(const QByteArray &data, const QString &name = u"drawing.svg"_s)
    {
        view->LoadFromFile(Write(name, data));
        // Needs a load that is finished on return, so it is not for use with asynchronous loading.
        // A failure here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(view->RootElement());
    }

    QPointF Translate() const
    {
        // Read from the renderer's root, not from the view, so it shows what was really applied.
        // There must be a drawing.
        const auto point = view->RootElement()->GetCurrentTranslate();
        return QPointF(point->GetX(), point->GetY());
    }

    QPointF CenterImagePoint() const
    {
        // Uses the client size, which shrinks when scroll bars appear, so the middle is that of
        // the area the drawing is shown in.
        return view->ClientToImage(QPointF(view->ClientWidth() / 2.0, view->ClientHeight() / 2.0));
    }

    // isHidden asks for the bar's own state and does not depend on whether the window is on
    // screen.
    bool BarsHidden() const { return view->HorzBar()->isHidden() && view->VertBar()->isHidden(); }

    QTemporaryDir dir;
    QWidget window;
    TQKSvgIE *view = nullptr;
};

// --- zoom, centring and bars -------------------------------------------------------

TEST_F(SvgView, AtOrBelowHundredTheDrawingIsCentredWithoutBars)
{
    Load(Drawing(400, 200));
    EXPECT_EQ(view->GetZoom(), 100);
    EXPECT_TRUE(BarsHidden());
    EXPECT_EQ(Translate(), QPointF(0, 0));
    EXPECT_EQ(view->ImageWidth(), 400);
    EXPECT_EQ(view->ImageHeight(), 200);
    // The drawing fills the width: the view's corner is the drawing's corner
    // less the margin above.
    EXPECT_EQ(view->ClientToImage(QPointF(0, 50)), QPointF(0, 0));
    // The view's middle is (200, 150); less the 50 pixels of margin above, that is (200, 100) in
    // the drawing.
    EXPECT_EQ(CenterImagePoint(), QPointF(200, 100));

    // The list ends at 100 so that the check after the loop can show that the translations used
    // for the smaller sizes are taken back to zero.
    for (const int zoom : { 50, 25, 100 }) {
        view->SetZoom(zoom);
        QCoreApplication::processEvents();
        EXPECT_EQ(view->GetZoom(), zoom);
        EXPECT_TRUE(BarsHidden()) << zoom;
        EXPECT_NEAR(CenterImagePoint().x(), 200, 1e-3) << zoom;
        EXPECT_NEAR(CenterImagePoint().y(), 100, 1e-3) << zoom;
    }
    EXPECT_EQ(Translate(), QPointF(0, 0));
}

TEST_F(SvgView, ZoomBelowOneDoesNothing)
{
    Load(Drawing(400, 300));
    view->SetZoom(150);
    view->SetZoom(0);
    view->SetZoom(-5);
    EXPECT_EQ(view->GetZoom(), 150);
    // The view counts in percent, the renderer as a factor, so 150 must be 1.5 there. Both keep
    // the last valid value after the calls with 0 and -5.
    EXPECT_FLOAT_EQ(view->RootElement()->GetCurrentScale(), 1.5f);
}

TEST_F(SvgView, ZoomAboveHundredShowsBarsAndKeepsTheCentre)
{
    Load(Drawing(400, 300));
    int zoomEvents = 0;
    view->SetOnSvgZoom([&](QObject *sender, const std::shared_ptr<IUIEvent> &event,
                           const std::shared_ptr<ISvgElement> &) {
        EXPECT_EQ(sender, view);
        EXPECT_EQ(event->GetType(), u"SVGZoom"_s);
        ++zoomEvents;
    });
    // At 100 % the drawing exactly fills the view and cannot be moved, so this request has no
    // effect on the later zoom: the middle stays at 200, not at 120.
    view->CenterOnImagePoint(QPointF(120, 100));
    view->SetZoom(300);
    QCoreApplication::processEvents();
    EXPECT_EQ(zoomEvents, 1); // told once, not again by the renderer's own event
    EXPECT_FALSE(view->HorzBar()->isHidden());
    EXPECT_FALSE(view->VertBar()->isHidden());
    // The client left by the bars is what the drawing is fitted into.
    EXPECT_EQ(view->HostControl()->size(), QSize(view->ClientWidth(), view->ClientHeight()));
    // The bars take space, and the drawing is fitted into what is left. The client no longer has
    // the proportions of 400 x 300, so there may be a margin even for this drawing.
    EXPECT_LT(view->ClientWidth(), 400);
    EXPECT_NEAR(CenterImagePoint().x(), 200, 1e-3); // zoomed about the view's centre

    // The bar tells how far the drawing is scrolled: the drawing's left edge
    // lies the margin right of the translation.
    const auto leftEdge = [&] {
        // The fit is computed afresh at each call from the current client size and scale, so the
        // result stays right after scrolling or when the bars change the client. The translation
        // alone would be off by the margin.
        const TSvgScaleInfo info = SvgScaleInfo(view->ImageWidth(), view->ImageHeight(),
            view->ClientWidth(), view->ClientHeight(), view->Scale());
        return Translate().x() + info.ox / info.p;
    };
    const QPointF t = Translate();
    EXPECT_GT(view->HorzBar()->maximum(), 0);
    // The bar holds whole numbers, so it may differ from the exact edge by up to a pixel.
    EXPECT_NEAR(view->HorzBar()->value(), -leftEdge(), 1);

    // Moving it scrolls the drawing and keeps the new centre.
    view->HorzBar()->setValue(view->HorzBar()->value() + 30);
    // Thirty steps on the bar are thirty view pixels, and the translation goes the other way:
    // scrolling right moves the drawing left.
    EXPECT_NEAR(Translate().x(), t.x() - 30, 1e-3);
    EXPECT_NEAR(view->CenterPoint().x(), CenterImagePoint().x(), 1);
    EXPECT_GT(view->CenterPoint().x(), 200);

    // The renderer pans by itself: the bars follow its scroll event.
    int scrollEvents = 0;
    view->SetOnSvgScroll([&](QObject *, const std::shared_ptr<IUIEvent> &,
                             const std::shared_ptr<ISvgElement> &) { ++scrollEvents; });
    // Changes the renderer's translation directly, past the view. The view can learn of it only
    // through the scroll event, which is why events are processed before the bar is checked.
    view->RootElement()->GetCurrentTranslate()->SetX(-400);
    QCoreApplication::processEvents();
    EXPECT_GE(scrollEvents, 1);
    EXPECT_NEAR(view->HorzBar()->value(), -leftEdge(), 1);
    EXPECT_GT(view->HorzBar()->value(), 300);
}

TEST_F(SvgView, CentringIsKeptWithinTheDrawing)
{
    Load(Drawing(400, 300));
    view->SetZoom(400);
    view->CenterOnImagePoint(QPointF(150, 120));
    // At 400 % the view shows about 100 x 75 drawing pixels, so (150, 120) is far enough from the
    // edges to be reached exactly.
    EXPECT_NEAR(CenterImagePoint().x(), 150, 1e-3);
    EXPECT_NEAR(CenterImagePoint().y(), 120, 1e-3);
    EXPECT_EQ(view->CenterPoint(), QPointF(150, 120));
    // At the corner the drawing still covers the view.
    view->CenterOnImagePoint(QPointF(0, 0));
    // The wanted point cannot be in the middle without empty space beside the drawing. The clamp
    // stops where the drawing's corner meets the view's corner.
    EXPECT_NEAR(view->ClientToImage(QPointF(0, 0)).x(), 0, 1e-3);
    EXPECT_NEAR(view->ClientToImage(QPointF(0, 0)).y(), 0, 1e-3);
    // View-box units relative to the corner.
    view->CenterOnViewBoxPoint(QPointF(200, 150));
    EXPECT_NEAR(
        view->ClientToViewBox(QPointF(view->ClientWidth() / 2.0, view->ClientHeight() / 2.0)).x(),
        200, 1e-3);
    // A resize keeps the centre point in the middle.
    view->CenterOnImagePoint(QPointF(250, 140));
    view->resize(300, 250);
    // A new size changes the fit and with it the translation, which has to be worked out again
    // from the kept point; the old translation would show another part.
    EXPECT_NEAR(CenterImagePoint().x(), 250, 1e-3);
    EXPECT_NEAR(CenterImagePoint().y(), 140, 1e-3);
}

TEST_F(SvgView, ZoomSetBeforeTheDrawingTakesEffectOnceBound)
{
    // No drawing is there to scale yet, so the view has to remember the value and apply it later.
    view->SetZoom(200);
    EXPECT_EQ(view->GetZoom(), 200);
    Load(Drawing(400, 300));
    // Both sides are awaited, the renderer's scale and the view's own zoom, since one could be
    // right before the other while events are still pending.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return view->RootElement()->GetCurrentScale() == 2.0f && view->GetZoom() == 200; },
        kWaitMs));
    EXPECT_NEAR(CenterImagePoint().x(), 200, 1e-3);
    EXPECT_NEAR(CenterImagePoint().y(), 150, 1e-3);
    EXPECT_FALSE(view->HorzBar()->isHidden());

    // The same while a load runs in the background.
    view->SetAsyncLoading(true);
    // Created before the load starts, so the signal cannot be missed.
    QSignalSpy loaded(view, &TQKSvg::Loaded);
    view->LoadFromFile(Write(u"second.svg"_s, Drawing(300, 300)));
    view->SetZoom(300);
    // Runs the event loop until the load is reported. The zoom was set in between, with the load
    // already started and not yet bound.
    ASSERT_TRUE(loaded.wait(kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return view->RootElement()->GetCurrentScale() == 3.0f && view->GetZoom() == 300; },
        kWaitMs));
}

TEST_F(SvgView, RendererPaintsWhereTheViewPutsTheDrawing)
{
    // Left half red, right half blue; 400 x 200 in 400 x 300.
    Load(Drawing(400, 200,
        u"<rect width=\"200\" height=\"200\" fill=\"red\"/>"
        u"<rect x=\"200\" width=\"200\" height=\"200\" fill=\"blue\"/>"_s));
    // Renders the host widget itself into an image, so the checks see painted pixels rather than
    // computed positions. The coordinates are those of the host.
    const auto pixel
        = [&](int x, int y) { return QColor(view->HostControl()->grab().toImage().pixel(x, y)); };
    // The drawing is 200 high in a view of 300, so it lies between y = 50 and y = 250; the rows 20
    // and 280 are outside it.
    EXPECT_EQ(pixel(100, 20), QColor(Qt::white)); // the margin above
    EXPECT_EQ(pixel(100, 60), QColor(Qt::red));
    EXPECT_EQ(pixel(300, 240), QColor(Qt::blue));
    EXPECT_EQ(pixel(300, 280), QColor(Qt::white)); // and below

    view->SetZoom(400);
    // Taken after the zoom, since the bars have made the client smaller by then.
    const QPoint middle(view->ClientWidth() / 2, view->ClientHeight() / 2);
    view->CenterOnImagePoint(QPointF(190, 100));
    EXPECT_EQ(pixel(middle.x(), middle.y()), QColor(Qt::red));
    // 10 drawing pixels right of the middle lie 40 view pixels right.
    EXPECT_EQ(pixel(middle.x() + 36, middle.y()), QColor(Qt::red));
    // The border lies 40 pixels to the right at full width and slightly less with a bar beside the
    // view. The samples at 36 and 44 leave room for that.
    EXPECT_EQ(pixel(middle.x() + 44, middle.y()), QColor(Qt::blue));
    view->CenterOnImagePoint(QPointF(210, 100));
    EXPECT_EQ(pixel(middle.x(), middle.y()), QColor(Qt::blue));
}

// --- loading -------------------------------------------------------------------------

TEST_F(SvgView, SmallFilesMustBeXmlOrInflateToXml)
{
    // A compressed drawing of a few hundred bytes.
    QByteArray plain = Drawing(200, 100, u"<!-- %1 -->"_s.arg(QString(300, u'x')));
    const QByteArray svgz = Gzipped(plain);
    // The content check applies to small files, so the packed drawing must stay under 1000 bytes
    // for this test to reach it.
    ASSERT_LT(svgz.size(), 1000);
    Load(svgz, u"small.svgz"_s);
    // The name of the last accepted drawing. Both refused loads below must leave it as it is, the
    // text file as well as the missing one.
    const QString loaded = view->FileName();
    EXPECT_EQ(view->ImageWidth(), 200);

    // 500 bytes of text: refused, the renderer hidden, the name kept.
    view->LoadFromFile(Write(u"text.svg"_s, QByteArray(500, 'a')));
    EXPECT_EQ(view->FileName(), loaded);
    EXPECT_TRUE(view->HostControl()->isHidden());
    view->LoadFromFile(dir.filePath(u"missing.svg"_s));
    EXPECT_EQ(view->FileName(), loaded);

    // A large file that is no drawing: taken, then the error panel.
    QSignalSpy done(view, &TQKSvg::Loaded);
    view->LoadFromFile(Write(u"large.svg"_s, QByteArray(2000, 'a')));
    // Loaded is sent for a failed load too. It tells that loading has ended, and only RootElement
    // tells whether there is a drawing.
    EXPECT_EQ(done.count(), 1);
    EXPECT_FALSE(view->RootElement());
    EXPECT_EQ(view->ImageWidth(), 0); // nothing of the drawing before
    ASSERT_TRUE(view->InfoPanel());
    EXPECT_TRUE(view->InfoPanel()->isVisible());
    EXPECT_TRUE(view->InfoPanel()->toPlainText().contains(u"large.svg"_s));
    EXPECT_FALSE(view->Loading());

    // The next drawing takes the panel away.
    Load(Drawing(50, 50));
    EXPECT_FALSE(view->InfoPanel()->isVisible());
    EXPECT_FALSE(view->HostControl()->isHidden());
}

TEST_F(SvgView, AsyncLoadingBindsFromTheEventLoop)
{
    view->SetAsyncLoading(true);
    QSignalSpy loaded(view, &TQKSvg::Loaded);
    view->LoadFromFile(Write(u"drawing.svg"_s, Drawing(300, 200)));
    // Checked before control goes back to the event loop: until then nothing can be bound, so the
    // view has to be in its loading state whatever the speed of the load.
    EXPECT_TRUE(view->Loading());
    EXPECT_FALSE(view->RootElement());
    EXPECT_TRUE(view->LoadingPanel()->isVisible());
    EXPECT_TRUE(view->LoadingPanel()->font().bold()) << "its caption stands out in bold";
    // Binding happens while this wait runs events. Without running them, the view would stay in
    // its loading state.
    ASSERT_TRUE(loaded.wait(kWaitMs));
    EXPECT_TRUE(view->RootElement());
    EXPECT_FALSE(view->Loading());
    EXPECT_FALSE(view->LoadingPanel()->isVisible());
    EXPECT_EQ(view->ImageWidth(), 300);
}

TEST_F(SvgView, ProtectedStreamIsDecipheredInMemoryOnly)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QByteArray oldTemp = qgetenv("TMPDIR");
    // Qt and the C library look here for the place of temporary files. Pointing it at an empty
    // directory makes a file left behind during loading show up at the end.
    qputenv("TMPDIR", QFile::encodeName(temp.path()));

    const QByteArray plain = Drawing(320, 240);
    QByteArray source = plain;
    QBuffer in(&source);
    in.open(QIODevice::ReadOnly);
    QByteArray cipher;
    QBuffer out(&cipher);
    out.open(QIODevice::WriteOnly);
    EncryptStream(&in, &out, u"geheim"_s);

    // Stays set for the loads that follow, so the plain stream further down is read with a
    // password present and must still load.
    view->SetCryptPassword(u"geheim"_s);
    QBuffer stream(&cipher);
    stream.open(QIODevice::ReadOnly);
    stream.seek(cipher.size()); // read from the start all the same
    EXPECT_TRUE(view->LoadFromStream(&stream));
    ASSERT_TRUE(view->RootElement());
    EXPECT_EQ(view->ImageWidth(), 320);
    EXPECT_TRUE(view->FileName().startsWith(u"svgmem:"_s));
    // A second view (the overview) opens it by that name.
    TQKSvgIE second(&window);
    // This view was never given the password: the name alone leads to both the data and its
    // password.
    second.LoadFromFile(view->FileName());
    ASSERT_TRUE(second.RootElement());
    EXPECT_EQ(second.ImageWidth(), 320);

    // A plain stream loads as well; the name of the first is let go.
    const QString first = view->FileName();
    // Kept before the next load, which gives the view another name and must free the drawing held
    // under this one.
    QByteArray plainCopy = plain;
    QBuffer plainStream(&plainCopy);
    plainStream.open(QIODevice::ReadOnly);
    EXPECT_TRUE(view->LoadFromStream(&plainStream));
    QByteArray data;
    QString password;
    EXPECT_FALSE(FindSvgInMemory(first, data, password));

    // Under the wrong password: no drawing, the error panel.
    view->SetCryptPassword(u"falsch"_s);
    QBuffer again(&cipher);
    again.open(QIODevice::ReadOnly);
    EXPECT_FALSE(view->LoadFromStream(&again));
    // A failed stream also removes the drawing that was shown before; the old one must not stay
    // visible beside the error.
    EXPECT_FALSE(view->RootElement());
    EXPECT_TRUE(view->InfoPanel()->isVisible());
    // An empty stream is refused.
    QByteArray empty;
    QBuffer none(&empty);
    none.open(QIODevice::ReadOnly);
    EXPECT_FALSE(view->LoadFromStream(&none));

    // Looked at after all loads, the failed ones included, with hidden files counted so that one
    // with a leading dot is not overlooked.
    EXPECT_TRUE(QDir(temp.path())
                    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                    .isEmpty());
    // An unset variable and an empty one differ: a null array means it was not set, so it is
    // removed again. Later tests in this process see the same environment.
    if (oldTemp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", oldTemp);
}

TEST_F(SvgView, PlainStreamMustBeSvgContent)
{
    QByteArray text(500, 'x');
    QBuffer stream(&text);
    stream.open(QIODevice::ReadOnly);
    EXPECT_FALSE(view->LoadFromStream(&stream));
    // A refused stream must not be kept in memory under a name. No stream at all is refused in the
    // same way, without an exception.
    EXPECT_FALSE(view->FileName().startsWith(u"svgmem:"_s));
    EXPECT_FALSE(view->LoadFromStream(nullptr));
}

// A web server on the loopback that answers every request with one reply,
// or never.
class OneReplyServer : public QTcpServer
{
public:
    // Runs in the test's own thread. It can answer only while events are processed, so a
    // synchronous load must keep the event loop running while it waits.
    explicit OneReplyServer(QByteArray reply)
        : m_reply(std::move(reply))
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            // One signal can stand for several connections, so all that are pending are taken.
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    socket->readAll();
                    // An empty reply means silence: the connection stays open, and the caller has
                    // to end its wait by its own time limit.
                    if (m_reply.isEmpty())
                        return;
                    socket->write(m_reply);
                    // Closes only after the pending bytes are written, so the reply is not cut
                    // off.
                    socket->disconnectFromHost();
                });
            }
        });
        // No port is given, so the system picks a free one. Url has a usable port only once this
        // has succeeded.
        listen(QHostAddress::LocalHost);
    }
    QString Url() const { return u"http://127.0.0.1:%1/drawing.svg"_s.arg(serverPort()); }

private:
    QByteArray m_reply;
};

// The length is taken from the body, and an empty line separates it from the headers, so the
// client knows when the reply is complete.
QByteArray HttpReply(const QByteArray &status, const QByteArray &body)
{
    return "HTTP/1.0 " + status + "\r\nContent-Type: image/svg+xml\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

TEST_F(SvgView, WebAddressesAreFetchedWithinTheTimeLimit)
{
    // Applies to the whole application. A proxy set on the machine would otherwise get the
    // requests meant for the local server.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    OneReplyServer good(HttpReply("200 OK", Drawing(220, 110)));
    ASSERT_TRUE(good.isListening());
    view->LoadFromFile(good.Url());
    ASSERT_TRUE(view->RootElement());
    EXPECT_EQ(view->ImageWidth(), 220);
    EXPECT_EQ(view->FileName(), good.Url());

    OneReplyServer missing(HttpReply("404 Not Found", "no"));
    // An odd number on purpose: the loop below recognises the load's timer by this interval among
    // all the timers of the view.
    view->SetLoadTimeout(43210);
    view->LoadFromFile(missing.Url());
    EXPECT_FALSE(view->RootElement());
    EXPECT_TRUE(view->InfoPanel()->isVisible());
    // the failed load's time limit no longer runs, to report it once more later
    for (const QTimer *timer : view->findChildren<QTimer *>())
        EXPECT_FALSE(timer->isActive() && timer->interval() == 43210);

    // A server that never answers: the wait ends at the limit.
    OneReplyServer silent { QByteArray() };
    view->SetLoadTimeout(100);
    QSignalSpy loaded(view, &TQKSvg::Loaded);
    view->LoadFromFile(silent.Url());
    // The load is synchronous, so the signal is already there without waiting; one signal shows
    // that the time limit reported the failure just once.
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_FALSE(view->RootElement());
    EXPECT_FALSE(view->Loading());
    EXPECT_TRUE(view->InfoPanel()->isVisible());
    EXPECT_TRUE(view->InfoPanel()->toPlainText().contains(silent.Url()));
    // A synchronous load may block input to the window while it waits; after a timeout the window
    // must be usable again.
    EXPECT_TRUE(window.isEnabled());
}

// --- the drawing's events ------------------------------------------------------------

TEST_F(SvgView, DrawingMouseEventsReachTheOwner)
{
    Load(Drawing(400, 300, u"<rect id=\"box\" x=\"100\" y=\"100\" width=\"50\" height=\"50\"/>"_s));
    QStringList svgEvents;
    const auto record = [&](const QString &what) {
        // The text is captured by value, because the argument of record is gone by the time the
        // handler runs. The list is captured by reference, so all handlers write into the same one
        // and their order can be checked.
        return [&svgEvents, what](QObject *, const std::shared_ptr<IMouseEvent> &,
                   const std::shared_ptr<ISvgElement> &target) {
            svgEvents.append(what + u' ' + target->GetAttribute(u"id"_s));
        };
    };
    view->SetOnSvgClick(record(u"click"_s));
    view->SetOnSvgDblClick(record(u"dblclick"_s));
    view->SetOnSvgMouseDown(record(u"down"_s));
    view->SetOnSvgMouseUp(record(u"up"_s));
    QSignalSpy clicks(view, &TQKSvg::Click);
    QSignalSpy downs(view, &TQKSvg::MouseDown);
    QSignalSpy doubles(view, &TQKSvg::DblClick);

    QWidget *host = view->HostControl();
    ClickView(host, QPoint(120, 120));
    // The box spans 100 to 150 both ways and the drawing is shown at its own size, so (120, 120)
    // hits it. The click comes last, after press and release.
    EXPECT_EQ(svgEvents, (QStringList { u"down box"_s, u"up box"_s, u"click box"_s }));
    EXPECT_EQ(clicks.count(), 1);
    ASSERT_EQ(downs.count(), 1);
    // The third argument of the signal is the x position, here in the same pixels as the click.
    EXPECT_EQ(downs.at(0).at(2).toInt(), 120);

    svgEvents.clear();
    // Qt sends a double click as press, release, double click, release. The events are sent by
    // hand, so the whole sequence has to be spelled out.
    SendMouse(host, QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton, Qt::LeftButton);
    SendMouse(host, QEvent::MouseButtonRelease, QPoint(10, 10), Qt::LeftButton, Qt::NoButton);
    SendMouse(host, QEvent::MouseButtonDblClick, QPoint(10, 10), Qt::LeftButton, Qt::LeftButton);
    SendMouse(host, QEvent::MouseButtonRelease, QPoint(10, 10), Qt::LeftButton, Qt::NoButton);
    // At (10, 10) only the background rectangle is hit. It has no id, so the entry ends after the
    // blank.
    EXPECT_EQ(svgEvents.last(), u"dblclick "_s);
    EXPECT_EQ(doubles.count(), 1);
}

TEST_F(SvgView, ContextMenuRule)
{
    Load(Drawing(400, 300));
    QMenu programMenu;
    programMenu.addAction(u"own"_s);
    view->SetPopupMenu(&programMenu);
    QWidget *host = view->HostControl();

    // A right click opens the program's menu, not the renderer's.
    ClickView(host, QPoint(50, 50), Qt::RightButton);
    EXPECT_TRUE(programMenu.isVisible());
    // The renderer's menu may not exist before it is first asked for, so null is accepted here as
    // well.
    EXPECT_TRUE(!view->RendererMenu() || !view->RendererMenu()->isVisible());
    programMenu.hide();

    // Asked for, the renderer's own menu opens at the mouse.
    view->ShowContextMenu();
    // The request is only posted to the host. Delivering it here opens the menu without running
    // the rest of the event loop.
    QCoreApplication::sendPostedEvents(host);
    ASSERT_TRUE(view->RendererMenu());
    EXPECT_TRUE(view->RendererMenu()->isVisible());
    EXPECT_FALSE(programMenu.isVisible());
    view->RendererMenu()->hide();

    // Only once.
    ClickView(host, QPoint(50, 50), Qt::RightButton);
    EXPECT_TRUE(programMenu.isVisible());
    EXPECT_FALSE(view->RendererMenu()->isVisible());
    programMenu.hide();

    // Its zoom is the renderer's: the view follows from its zoom event.
    view->RendererMenu()->actions().at(0)->trigger();
    QCoreApplication::processEvents();
    // The first entry zooms inside the renderer, without a call to SetZoom. The view takes over
    // the 200 % when the event reaches it and shows its bars accordingly.
    EXPECT_EQ(view->GetZoom(), 200);
    EXPECT_FALSE(view->HorzBar()->isHidden());
}

TEST_F(SvgView, HotspotSourcesOfTheBoundDrawing)
{
    QFile file(zubtest::DataFile(u"hotspots_svgmaker.svg"_s));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    Load(file.readAll());
    EXPECT_FALSE(view->PlainSvg());
    THotSpotLinksArray table;
    view->ReadHotspotSources(table);
    // The count and the first text belong to this data file and change with it. The table is read
    // from the bound drawing, so the load has to come first.
    EXPECT_EQ(table.GetRowCount(), 7);
    EXPECT_EQ(table.GetText(0), u"1"_s);
}

TEST_F(SvgView, ViewerMissingPanel)
{
    view->SetViewerDownloadUrl(u"https://example.org/svg"_s);
    view->ShowViewerMissing();
    ASSERT_TRUE(view->InfoPanel());
    EXPECT_TRUE(view->InfoPanel()->isVisible());
    EXPECT_TRUE(view->InfoPanel()->toPlainText().contains(u"Adobe SVG Viewer"_s));
    // The link's target is part of the markup and need not appear in the visible text, so the HTML
    // is searched for it.
    EXPECT_TRUE(view->InfoPanel()->toHtml().contains(u"https://example.org/svg"_s));
}

TEST_F(SvgView, LiveViewsAreListed)
{
    // The fixture's own view is already in the list, so the checks count from here and not from
    // zero.
    const int before = int(TQKSvg::LiveViews().size());
    {
        // A view without a parent is listed too, at the end. Leaving the block destroys it, and
        // its entry must go with it, or the list would hold a dangling pointer.
        TQKSvgIE other;
        EXPECT_EQ(TQKSvg::LiveViews().size(), before + 1);
        EXPECT_EQ(TQKSvg::LiveViews().last(), &other);
    }
    EXPECT_EQ(TQKSvg::LiveViews().size(), before);
    EXPECT_TRUE(TQKSvg::LiveViews().contains(view));
}

} // namespace
