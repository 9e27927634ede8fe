/*
 * Loads drawings from files, memory, streams and web addresses and paints them with QSvgRenderer
 * in a child widget, Surface. A load passes through StartLoad, DocumentArrived and
 * CheckNewDocument to BindDocument, and StartLoad builds a new host first, so a drawing starts
 * with a new Surface. m_loadSerial names the current load; ReleaseHost and LoadFailed raise it,
 * and results that carry an older number are dropped. Events for the Surface pass through
 * eventFilter and AppMessage, which may forward them as the view's signals, before the Surface
 * hands them to the TSvgDom. Without asynchronous loading, StartLoad doesn't return until Loaded
 * has ended the wait.
 */
#include "viewers/svg/widgets/zub_svg_view_host.h"

#include "viewers/svg/widgets/viewers_svg_widgets_logging.h"
#include "viewers/svg/zub_svg_dom.h"
#include "viewers/svg/zub_svg_source.h"

#include "foundation/core/zub_exception.h"
#include "foundation/gui/zub_open_document.h"
#include "foundation/gui/zub_window_helpers.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/zub_translate.h"

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QSvgRenderer>
#include <QThread>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace
{

// Whether the renderer can render at all: it must make a drawing of a
// minimal document.
bool RendererAvailable()
{
    // The probe runs at the first call, and its result holds for the rest of the process.
    static const bool available = [] {
        const QSvgRenderer probe(
            QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='1' height='1'/>"));
        return probe.isValid();
    }();
    return available;
}

} // namespace

// --- the renderer's window ---------------------------------------------------------------

class TQKSvgIE::Surface : public QWidget
{
public:
    explicit Surface(TQKSvgIE *view)
        : QWidget(view)
        , m_view(view)
    {
        setObjectName(u"SvgRenderer"_s);
        // Without tracking, Qt sends moves only while a button is held, and the drawing would get
        // no hover events.
        setMouseTracking(true);
        // Promises Qt that paintEvent covers the whole widget. It does so with its white fill;
        // without that, old pixels would remain.
        setAttribute(Qt::WA_OpaquePaintEvent);
        // The program's popup opens from the right-button release that the
        // view forwards; the renderer's own from a press that reaches it.
        setContextMenuPolicy(Qt::PreventContextMenu);
    }
    // The drawing may outlive this widget, as the view shares it. Its change handler points here
    // and must be taken off.
    ~Surface() override { SetDom(nullptr); }

    const std::shared_ptr<TSvgDom> &Dom() const { return m_dom; }

    void SetDom(std::shared_ptr<TSvgDom> dom)
    {
        // The old drawing's handler would go on repainting this widget for changes that are no
        // longer shown.
        if (m_dom)
            m_dom->SetChangeHandler(nullptr);
        m_dom = std::move(dom);
        // A value that stands for "nothing parsed yet", so that the next paint loads the new
        // drawing. Parsing is left to paintEvent.
        m_generation = ~quint64(0);
        m_renderer.load(QByteArray());
        m_panning = false;
        if (m_dom) {
            SyncViewport();
            m_dom->SetChangeHandler([this] { update(); });
        }
        update();
    }

    // The drawing works out its mapping to the window from this size, so it must be told whenever
    // the widget or the drawing changes.
    void SyncViewport()
    {
        if (m_dom)
            m_dom->SetViewportSize(QSizeF(size()));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        if (!m_dom)
            return;
        // Parses the drawing again only when its generation has moved on; other repaints reuse the
        // parsed form.
        if (m_generation != m_dom->Generation()) {
            m_renderer.load(m_dom->ToData());
            m_generation = m_dom->Generation();
        }
        if (!m_renderer.isValid())
            return;
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The target rectangle carries zoom and translation: the view box is mapped to window
        // pixels and the renderer fills the result.
        m_renderer.render(&painter, m_dom->UserToClient().mapRect(m_renderer.viewBoxF()));
    }

    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        SyncViewport();
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        // A shared copy keeps the drawing alive during the call below. Its event handlers may
        // start another load, which clears m_dom. The other mouse handlers do the same.
        const std::shared_ptr<TSvgDom> dom = m_dom;
        if (event->button() == Qt::RightButton) {
            // Opens the renderer's menu even when there is no drawing. A right press reaches this
            // point unless AppMessage has marked it as handled.
            m_view->ShowRendererMenu(event->globalPosition().toPoint());
            return;
        }
        if (!dom)
            return;
        // Alt with the left button drags the drawing. The drawing isn't told of this press, and
        // the release that ends the drag is held back too.
        if (event->button() == Qt::LeftButton && event->modifiers().testFlag(Qt::AltModifier)) {
            m_panning = true;
            m_panStart = event->position();
            m_panFrom = dom->CurrentTranslate();
            return;
        }
        // The last argument is the click count. Qt sends a double-click event in place of the
        // second press, and mouseDoubleClickEvent passes 2.
        dom->MouseDown(event->position(), event->button(), event->modifiers(), 1);
    }

    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        if (const std::shared_ptr<TSvgDom> dom = m_dom; dom && event->button() != Qt::RightButton)
            dom->MouseDown(event->position(), event->button(), event->modifiers(), 2);
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        const std::shared_ptr<TSvgDom> dom = m_dom;
        if (!dom)
            return;
        if (m_panning) {
            // Measured from the start of the drag, not from the last move, so rounding doesn't add
            // up. From a translation of 10, a drag from x 100 to x 130 gives 40.
            dom->SetCurrentTranslate(m_panFrom + event->position() - m_panStart);
            return;
        }
        dom->MouseMove(event->position(), event->modifiers());
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        const std::shared_ptr<TSvgDom> dom = m_dom;
        if (!dom || event->button() == Qt::RightButton)
            return;
        if (m_panning && event->button() == Qt::LeftButton) {
            // Ends the drag without a MouseUp, since the drawing never saw the matching press.
            m_panning = false;
            return;
        }
        dom->MouseUp(event->position(), event->button(), event->modifiers());
    }

    void leaveEvent(QEvent *event) override
    {
        QWidget::leaveEvent(event);
        // A leave event carries no modifier keys, so the current ones are asked for.
        if (const std::shared_ptr<TSvgDom> dom = m_dom)
            dom->MouseLeave(QGuiApplication::keyboardModifiers());
    }

private:
    TQKSvgIE *m_view;
    std::shared_ptr<TSvgDom> m_dom;
    QSvgRenderer m_renderer;
    // The generation that m_renderer holds in parsed form, compared with the drawing's in
    // paintEvent.
    quint64 m_generation = ~quint64(0);
    bool m_panning = false;
    QPointF m_panStart;
    QPointF m_panFrom;
};

// --- the view --------------------------------------------------------------------------------

TQKSvgIE::TQKSvgIE(QWidget *parent)
    : TQKSvg(parent)
    , m_loadTimer(new QTimer(this))
{
    m_loadTimer->setSingleShot(true);
    // Reads m_loadSerial when the timer fires, so it fails the load that is current then.
    // ReleaseHost stops the timer, which keeps it from running on into the next load.
    connect(m_loadTimer, &QTimer::timeout, this, [this] {
        LoadFailed(m_loadSerial, TranslateW(u"!!Datei/URL nicht gefunden!"_s) + u' ' + m_fileName);
    });
    // Comes after the timer has been made, because CreateHost begins with ReleaseHost, which stops
    // that timer.
    CreateHost();
}

TQKSvgIE::~TQKSvgIE()
{
    // Has to happen here, while the Surface pointer, the reply and the timer still exist; the base
    // destructor releases just the document.
    ReleaseHost();
}

void TQKSvgIE::CreateHost()
{
    m_hostReady = false;
    // Runs for each load as well, not just once. After it m_surface is null and stays so if the
    // renderer proves unusable, which StartLoad takes as the sign of failure.
    ReleaseHost();
    try {
        if (!RendererAvailable())
            throw QKException(u"The SVG renderer cannot render."_s);
        m_hostReady = true;
        // Done before LayoutHost, so that the new Surface gets the full client area.
        SetBarVisible(HorzBar(), false);
        SetBarVisible(VertBar(), false);
        auto *surface = new Surface(this);
        m_surface = surface;
        surface->installEventFilter(this);
        LayoutHost();
        // Puts the Surface below the view's other children, so that it doesn't cover the panels or
        // bars.
        surface->lower();
        surface->show();
    } catch (const std::exception &error) {
        qCWarning(lcViewersSvgWidgets) << "SVG renderer not available:" << error.what();
        setWindowTitle(u"Adobe SVG Viewer 3.0 not installed"_s);
        ShowViewerMissing();
    }
}

void TQKSvgIE::ReleaseHost()
{
    // Whatever the last load still has on its way is ignored from now on.
    ++m_loadSerial;
    m_loadTimer->stop();
    // abort makes the reply emit finished. The serial has been raised by then, so the slot
    // connected in StartLoad returns without treating it as a failed load.
    if (QNetworkReply *reply = m_reply.data()) {
        m_reply = nullptr;
        reply->abort();
        reply->deleteLater();
    }
    // The listeners come off before the Surface lets its drawing go.
    ReleaseDocument();
    if (Surface *surface = m_surface.data()) {
        // Cleared first, so that events which still arrive find no Surface: LayoutHost and
        // AppMessage test this pointer.
        m_surface = nullptr;
        surface->removeEventFilter(this);
        surface->SetDom(nullptr);
        surface->hide();
        // It may be inside one of its own handlers now.
        surface->deleteLater();
    }
    // A drawing kept for a stream load belongs to this view, and its memory is given back here, at
    // the next load or at the end of the view.
    if (!m_memoryName.isEmpty()) {
        ReleaseSvgInMemory(m_memoryName);
        m_memoryName.clear();
    }
    m_contextMenuPending = false;
    m_loading = false;
}

void TQKSvgIE::LayoutHost()
{
    TQKSvg::LayoutHost();
    if (m_surface) {
        // A hidden widget gets its resize event only when it is shown, and an unchanged size sends
        // none. The drawing is therefore told its size directly as well.
        m_surface->setGeometry(GetClientRect());
        m_surface->SyncViewport();
    }
}

QWidget *TQKSvgIE::HostControl()
{
    return m_surface;
}

QWidget *TQKSvgIE::HostWindow()
{
    return m_surface;
}

void TQKSvgIE::SetAsyncLoading(bool value)
{
    m_asyncLoading = value;
}

// --- loading ---------------------------------------------------------------------------------

void TQKSvgIE::LoadFromFile(const QString &fileName)
{
    QByteArray data;
    QString password;
    // Three sources are tried in order: web address, drawing kept in memory, file on disk. For an
    // address, data stays empty, as StartLoad fetches it.
    bool accepted = IsSvgAddress(fileName);
    if (!accepted) {
        if (FindSvgInMemory(fileName, data, password)) {
            // An empty drawing in memory is refused and isn't looked for on disk under the same
            // name.
            accepted = !data.isEmpty();
        } else if (QFileInfo(fileName).isFile()) {
            // Read whole, also from network mounts and removable media: no
            // copy of the drawing is made on disk.
            QFile file(fileName);
            if (file.open(QIODevice::ReadOnly)) {
                data = file.readAll();
                accepted = IsSvgFileContent(data);
            } else {
                qCDebug(lcViewersSvgWidgets) << "SVG file not readable:" << fileName;
            }
        }
    }
    // Nothing is started in this case: the old drawing is hidden, FileName keeps its value and
    // Loaded isn't emitted.
    if (!accepted) {
        if (m_surface)
            m_surface->hide();
        RepaintNow();
        return;
    }
    StartLoad(fileName, data, password, TranslateW(u"!!Laden..."_s), false);
}

bool TQKSvgIE::LoadFromStream(QIODevice *stream)
{
    QByteArray data;
    if (stream) {
        // A stream that can seek is read from its beginning, a sequential one from where it
        // stands.
        if (!stream->isSequential())
            stream->seek(0);
        data = stream->readAll();
    }
    const bool protectedStream = !m_cryptPassword.isEmpty();
    // With a password set, the content isn't checked for being SVG, just for being there; a plain
    // stream has to look like SVG.
    if (protectedStream ? data.isEmpty() : !IsSvgFileContent(data)) {
        if (m_surface)
            m_surface->hide();
        RepaintNow();
        return false;
    }
    const QString password = protectedStream ? m_cryptPassword : QString();
    const QString name = KeepSvgInMemory(data, password);
    // StartLoad may run an event loop, in which the view can be deleted. No member may be touched
    // after it until this pointer has been tested.
    const QPointer<TQKSvgIE> self(this);
    StartLoad(
        name, data, password, TranslateW(protectedStream ? u"!!Laden"_s : u"!!Laden..."_s), true);
    // A different name means that the host couldn't be made or that another load took over
    // meanwhile.
    if (!self || m_fileName != name)
        return false;
    // A protected stream counts when the renderer has its drawing (or will
    // have it, loading in the background).
    return !protectedStream || m_asyncLoading || m_loading || m_boundDocument != nullptr;
}

void TQKSvgIE::StartLoad(const QString &name, const QByteArray &data, const QString &password,
    const QString &caption, bool ownMemoryName)
{
    const std::shared_ptr<TScreenCursorGuard> waitCursor = SetScreenCursor(Qt::WaitCursor);
    // Raises the serial through ReleaseHost, so the number for this load must be read afterwards,
    // as done below.
    CreateHost();
    if (!m_surface) {
        // The name hasn't been handed to m_memoryName yet, so nobody else would release it.
        if (ownMemoryName)
            ReleaseSvgInMemory(name);
        RepaintNow();
        return;
    }
    // Must follow CreateHost, which releases the drawing named by m_memoryName: set earlier, the
    // new drawing would be dropped before it was read.
    if (ownMemoryName)
        m_memoryName = name;
    HideInfoPanel();
    ShowLoadingPanel(caption);
    m_fileName = name;
    m_loadPassword = password;
    const quint64 serial = m_loadSerial;
    m_loading = true;
    if (m_loadTimeoutMs > 0)
        m_loadTimer->start(m_loadTimeoutMs);
    // Draws the loading panel now, since reading the drawing may keep the event loop busy.
    RepaintNow();

    if (IsSvgAddress(name)) {
        if (!m_network)
            m_network = new QNetworkAccessManager(this);
        QNetworkReply *reply = m_network->get(QNetworkRequest(QUrl(name)));
        m_reply = reply;
        connect(reply, &QNetworkReply::finished, this, [this, serial, reply] {
            // The reply is disposed of even when its load no longer counts; the serial decides
            // whether its result is used.
            reply->deleteLater();
            if (serial != m_loadSerial)
                return;
            m_reply = nullptr;
            if (reply->error() != QNetworkReply::NoError) {
                qCDebug(lcViewersSvgWidgets) << "SVG address failed:" << reply->errorString();
                LoadFailed(
                    serial, TranslateW(u"!!Datei/URL nicht gefunden!"_s) + u' ' + m_fileName);
                return;
            }
            DocumentArrived(serial, reply->readAll());
        });
    } else if (m_asyncLoading) {
        // Runs on the same thread, but after StartLoad has returned, so the caller gets Loaded
        // later from the event loop. With the view as context, Qt drops the call if the view is
        // deleted first.
        QMetaObject::invokeMethod(
            this, [this, serial, data] { DocumentArrived(serial, data); }, Qt::QueuedConnection);
    } else {
        // By the time this returns, the load has ended one way or the other, and the wait below
        // finds nothing to do.
        DocumentArrived(serial, data);
    }
    if (!m_asyncLoading) {
        const QPointer<TQKSvgIE> self(this);
        WaitForDocument(serial);
        if (!self)
            return; // closed while it waited
    }
    RepaintNow();
}

void TQKSvgIE::WaitForDocument(quint64 serial)
{
    // Returning is essential here: Loaded has already been sent for a finished load, and a loop
    // started now would miss it.
    if (!m_loading || serial != m_loadSerial)
        return;
    // The application goes on while the active window takes no input.
    QEventLoop loop;
    // Success and failure both send Loaded. The load timer leads there too, through LoadFailed,
    // when a timeout is set.
    connect(this, &TQKSvg::Loaded, &loop, &QEventLoop::quit);
    QPointer<QWidget> active = QApplication::activeWindow();
    // Only a window that was enabled is disabled and later enabled again, so a window that someone
    // else had locked stays locked.
    const bool disable = active && active->isEnabled();
    if (disable)
        active->setEnabled(false);
    loop.exec();
    if (disable && active)
        active->setEnabled(true);
}

void TQKSvgIE::DocumentArrived(quint64 serial, const QByteArray &data)
{
    if (serial != m_loadSerial || !m_surface)
        return;
    std::shared_ptr<TSvgDom> dom;
    try {
        // A drawing that can't be read or decrypted ends the load with the reader's message in the
        // information panel.
        dom = ReadSvgDocument(data, m_loadPassword, m_fileName);
    } catch (const QKException &error) {
        LoadFailed(serial, error.WideMessage());
        return;
    }
    // The drawing has arrived. Binding may wait several seconds more for the root element and
    // handles events meanwhile, and the timer must not fail the load then.
    m_loadTimer->stop();
    // Set before the Surface is shown, because events for it pass through AppMessage, which may
    // call CheckNewDocument itself.
    m_newDocument = dom;
    m_surface->SetDom(dom);
    m_surface->show();
    LayoutHost();
    CheckNewDocument();
}

void TQKSvgIE::CheckNewDocument()
{
    if (m_loading && m_newDocument && m_newDocument != m_boundDocument) {
        // Marked as bound before BindDocument runs. Its waiting loop delivers events that can lead
        // back here through AppMessage, and the test above then stops a second binding.
        m_boundDocument = m_newDocument;
        BindDocument(m_boundDocument->DocumentObject());
    }
}

void TQKSvgIE::LoadFailed(quint64 serial, const QString &message)
{
    if (serial != m_loadSerial)
        return;
    // Nothing more of this load counts.
    ++m_loadSerial;
    m_loadTimer->stop();
    // Null when the reply itself reported the error; after a timeout the request is still running
    // and is aborted. The serial has been raised, so the finished signal that follows changes
    // nothing.
    if (QNetworkReply *reply = m_reply.data()) {
        m_reply = nullptr;
        reply->abort();
        reply->deleteLater();
    }
    m_loading = false;
    HideLoadingPanel();
    if (m_surface)
        m_surface->hide();
    // The message can contain a file name or address, so it is escaped before it goes into the
    // HTML.
    ShowErrorText(u"<html><p align=\"center\">%1</p></html>"_s.arg(message.toHtmlEscaped()));
    Q_EMIT Loaded();
}

void TQKSvgIE::ProcessMessages()
{
    QThread::yieldCurrentThread();
    try {
        // Delivering events may delete views, so the list holds guarded pointers, and one that has
        // become null is skipped. The newest view comes first.
        QList<QPointer<TQKSvg>> views;
        for (TQKSvg *view : LiveViews())
            views.append(view);
        for (qsizetype i = views.size() - 1; i >= 0; --i) {
            if (TQKSvg *view = views[i].data()) {
                if (QWidget *host = view->HostControl())
                    ProcessWindowMessages(host, true);
            }
        }
        // For a web address all events of the program are handled, not just those of the
        // renderers' windows. The active window is disabled meanwhile, to keep the user from
        // working in it.
        if (IsSvgAddress(m_fileName)) {
            QPointer<QWidget> active = QApplication::activeWindow();
            const bool disable = active && active->isEnabled();
            if (disable)
                active->setEnabled(false);
            QCoreApplication::processEvents();
            if (disable && active)
                active->setEnabled(true);
        }
    } catch (const std::exception &error) {
        qCDebug(lcViewersSvgWidgets)
            << "error while delivering renderer events ignored:" << error.what();
    }
}

// --- the renderer's events -------------------------------------------------------------

bool TQKSvgIE::eventFilter(QObject *watched, QEvent *event)
{
    if (m_surface && watched == m_surface) {
        bool handled = false;
        AppMessage(watched, event, handled);
        // Stops the event here, so the Surface doesn't see it. Unhandled events go on to its own
        // handlers.
        if (handled)
            return true;
    }
    return TQKSvg::eventFilter(watched, event);
}

void TQKSvgIE::AppMessage(QObject *receiver, QEvent *event, bool &handled)
{
    if (!parentWidget() || !m_surface)
        return;
    try {
        // A drawing that has been reported but not yet bound is bound first, so that the event
        // meets a view that knows its document.
        if (m_loading)
            CheckNewDocument();
        // Tested again because binding sends Loaded, and a slot may have started another load or
        // released the host.
        if (!m_surface || !IsControlShowing(m_surface))
            return;
        if (m_contextMenuPending && event->type() == QEvent::MouseButtonPress
            && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
            // This press opens the renderer's own menu.
            m_contextMenuPending = false;
            return;
        }
        if (receiver != m_surface)
            return;
        // Stays empty when the view has no menu of its own. Otherwise it guards the menu, which
        // the program may delete before the popup is asked for.
        TPopupMenu popup;
        if (QMenu *menu = PopupMenu())
            popup = [menu = QPointer<QMenu>(menu)](const QPoint &at) {
                if (menu)
                    menu->popup(at);
            };
        TEmbeddedMouseHandlers handlers;
        handlers.mouseMove
            = [this](QObject *, TShiftState shift, int x, int y) { Q_EMIT MouseMove(shift, x, y); };
        handlers.mouseDown = [this](QObject *, TMouseButton button, TShiftState shift, int x,
                                 int y) { Q_EMIT MouseDown(button, shift, x, y); };
        handlers.mouseUp = [this](QObject *, TMouseButton button, TShiftState shift, int x, int y) {
            Q_EMIT MouseUp(button, shift, x, y);
        };
        handlers.click = [this](QObject *) { Q_EMIT Click(); };
        handlers.dblClick = [this](QObject *) { Q_EMIT DblClick(); };
        ForwardEmbeddedMouseMessage(this, m_surface, event, handled, popup, handlers);
    } catch (const std::exception &error) {
        // Caught here because Qt doesn't support exceptions that pass through its event delivery.
        qCDebug(lcViewersSvgWidgets) << "renderer event not forwarded:" << error.what();
    }
}

void TQKSvgIE::ShowContextMenu()
{
    if (!m_surface)
        return;
    // Tells AppMessage to let the posted press through instead of forwarding it for the program's
    // popup. The press is delivered later by the event loop, which then owns the event.
    m_contextMenuPending = true;
    const QPoint global = QCursor::pos();
    QCoreApplication::postEvent(m_surface,
        new QMouseEvent(QEvent::MouseButtonPress, QPointF(m_surface->mapFromGlobal(global)),
            QPointF(global), Qt::RightButton, Qt::RightButton, Qt::NoModifier));
}

void TQKSvgIE::ShowRendererMenu(const QPoint &globalPos)
{
    if (!m_rendererMenu) {
        // Belongs to the view and not to the Surface, which is replaced at a load. The actions
        // call ZoomRenderer, which looks up the current drawing when they run.
        m_rendererMenu = new QMenu(this);
        m_rendererMenu->setObjectName(u"SvgRendererMenu"_s);
        m_rendererMenu->addAction(
            TranslateW(u"!!Zeichnung vergrößern"_s), this, [this] { ZoomRenderer(2); });
        m_rendererMenu->addAction(
            TranslateW(u"!!Zeichnung verkleinern"_s), this, [this] { ZoomRenderer(0.5); });
        m_rendererMenu->addAction(TranslateW(u"!!Zeichnung an Fensterbreite anpassen"_s), this,
            [this] { ZoomRenderer(0); });
    }
    m_rendererMenu->popup(globalPos);
}

void TQKSvgIE::ZoomRenderer(double factor)
{
    const std::shared_ptr<TSvgDom> dom = m_surface ? m_surface->Dom() : nullptr;
    if (!dom)
        return;
    // A factor of 0 stands for going back to the start: scale 1 and no translation.
    if (factor <= 0) {
        // The whole drawing, as loaded.
        dom->SetCurrentScale(1);
        dom->SetCurrentTranslate(QPointF());
        return;
    }
    // Zooms about the middle of the window.
    const QPointF middle = QRectF(m_surface->rect()).center();
    // Read before the scale changes, because the view follows a zoom by clamping the translation.
    const QPointF from = dom->CurrentTranslate();
    dom->SetCurrentScale(dom->CurrentScale() * factor);
    // Keeps the point in the middle where it is. In a window 400 wide, with a translation of 50
    // and a factor of 2, the new one is 200 - (200 - 50) * 2 = -100.
    dom->SetCurrentTranslate(middle - (middle - from) * factor);
}

#include "moc_zub_svg_view_host.cpp"
