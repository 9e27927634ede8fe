#include "viewers/widgets/zub_image_view.h"

#include "viewers/widgets/viewers_widgets_logging.h"
#include "viewers/widgets/zub_doku_server_access.h"
#include "viewers/widgets/zub_host_browser.h"

#include "foundation/archive/zub_crypt.h"
#include "foundation/core/zub_exception.h"
#include "foundation/gui/zub_open_document.h"
#include "foundation/io/zub_files.h"
#include "foundation/text/zub_format.h"
#include "foundation/text/zub_html_snippets.h"
#include "platform/zub_local_channel.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QApplication>
#include <QBuffer>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTextBrowser>
#include <QThread>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace
{

bool IsSameOrInside(const QWidget *widget, const QWidget *container)
{
    return widget && container && (widget == container || container->isAncestorOf(widget));
}

QString EscapedHint(const QString &text)
{
    return HtmlWrap(TextToHtml(text, false, true));
}

// The private folder of the drawings handed to hosted viewers: below the
// program's own runtime folder, readable by this user only.
QString PrivateDrawingFolder()
{
    const QString folder = InstanceChannelFolder() + u"/drawings"_s;
    if (!QDir().mkpath(folder))
        throw QKException(u"Cannot write to temp-directory: "_s + folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

} // namespace

TGearGraphic CreateGraphicForFile(const QString &fileName)
{
    if (QFileInfo(fileName).suffix().compare(u"png"_s, Qt::CaseInsensitive) == 0)
        return { QByteArrayLiteral("PNG"), QImage::Format_ARGB32 };
    return { QByteArrayLiteral("BMP"), QImage::Format_RGB888 };
}

// Passes every application event to the view while a hosted viewer is shown.
class TQKImageView::HostMessageFilter : public QObject
{
public:
    explicit HostMessageFilter(TQKImageView *view)
        : QObject(view)
        , m_view(view)
    {
        qApp->installEventFilter(this);
    }
    ~HostMessageFilter() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        bool handled = false;
        m_view->HostMessage(watched, event, handled);
        return handled;
    }

private:
    TQKImageView *m_view;
};

QEvent::Type TQKImageView::DblClickEventType()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

TQKImageView::TQKImageView(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);

    // The hint panel: a thin framed panel in the hint colour holding the HTML
    // label; clicks on it count as clicks on the view.
    m_hintPanel = new QFrame(viewport());
    m_hintPanel->setObjectName(u"HintPanel"_s);
    m_hintPanel->setFrameShape(QFrame::Box);
    m_hintPanel->setLineWidth(1);
    m_hintPanel->setAutoFillBackground(true);
    m_hintPanel->setGeometry(5, 5, m_hintPanel->width(), 20);
    QFont hintFont = m_hintPanel->font();
    hintFont.setPointSize(8);
    m_hintPanel->setFont(hintFont);
    m_hintPanel->hide();
    m_hintPanel->installEventFilter(this);
    m_hintLabel = new TQKHtmlLabel(m_hintPanel);
    m_hintLabel->move(3, 3);
    m_hintLabel->SetAlignment(m_hintAlign);
    connect(m_hintLabel, &TQKHtmlLabel::Clicked, this, &TQKImageView::Click);
    connect(m_hintLabel, &TQKHtmlLabel::DoubleClicked, this, &TQKImageView::DblClick);
}

TQKImageView::~TQKImageView()
{
    DestroyHostBrowser();
    RemoveTempFile();
    ClearLinks();
}

void TQKImageView::SetOnLinkHintTextNeeded(TGearLinkHintTextNeeded handler)
{
    m_onLinkHintTextNeeded = std::move(handler);
}

void TQKImageView::SetOnHtmlImageNeeded(THtmlImageNeeded handler)
{
    m_onHtmlImageNeeded = handler;
    m_hintLabel->SetImageNeeded(std::move(handler));
}

void TQKImageView::SetDetailLeft(int value)
{
    m_detailLeft = std::max(0, value);
}

void TQKImageView::SetDetailTop(int value)
{
    m_detailTop = std::max(0, value);
}

void TQKImageView::SetDetailWidth(int value)
{
    m_detailWidth = std::max(5, value);
}

void TQKImageView::SetDetailHeight(int value)
{
    m_detailHeight = std::max(5, value);
}

void TQKImageView::SetParams(const TMapStrToStr &params)
{
    m_params.Assign(&params);
}

// --- virtual operations ------------------------------------------------------

int TQKImageView::GetZoom()
{
    return m_zoom;
}

void TQKImageView::SetZoom(int) { }

int TQKImageView::GetImageWidth()
{
    return 1000;
}

int TQKImageView::GetImageHeight()
{
    return 1000;
}

void TQKImageView::Refresh(bool repaint)
{
    if (repaint)
        Invalidate();
}

void TQKImageView::SaveToFile(const QString &) { }

void TQKImageView::SetBackColor(const QColor &color)
{
    m_backColor = color;
}

void TQKImageView::SetHintOnMarkedLink(bool value)
{
    m_hintOnMarkedLink = value;
}

void TQKImageView::SetViewOptions(quint8 options)
{
    m_viewOptions = options;
}

quint8 TQKImageView::GetViewOptions()
{
    return m_viewOptions;
}

void TQKImageView::SetAsyncLoading(bool) { }

bool TQKImageView::GetPartVisible(const QString &)
{
    return true;
}

void TQKImageView::SetPartVisible(const QString &, bool) { }

QWidget *TQKImageView::GetHostWindow()
{
    return m_hostWindow;
}

void TQKImageView::SetCryptPassword(const QString &password)
{
    m_cryptPassword = password;
}

bool TQKImageView::GetParam(const QString &name, QString &value)
{
    value.clear();
    return m_params.TryGetValue(name, value);
}

void TQKImageView::SetParam(const QString &name, const QString &value)
{
    if (value.isEmpty())
        m_params.Remove(name);
    else
        m_params.SetValue(name, value);
}

int TQKImageView::GetCapabilities()
{
    return m_capabilities;
}

int TQKImageView::GetToolbarHeight()
{
    return 26;
}

void TQKImageView::HostMouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    Q_EMIT MouseDown(button, shift, x, y);
}

void TQKImageView::InfoPanelLinkClick(const QString &href)
{
    // The desktop opens addresses; a file that could run as a program is
    // opened only when the user agrees.
    OpenDocument(href);
}

// The stream goes into a file of the program's private runtime folder,
// readable by this user only, and is removed with the view. A protected
// drawing with a password is written enciphered with the document stream
// cipher, and the hosted viewer fetches it from the local document server,
// which deciphers it; no plain copy of it lies on disk. Without the server a
// protected drawing cannot be shown and the load raises.
bool TQKImageView::LoadViaTempFile(QIODevice *stream, const QString &extension, bool protect)
{
    if (!stream)
        return false;
    if (!stream->isSequential())
        stream->seek(0);
    const QByteArray data = stream->readAll();
    if (data.isEmpty())
        return false;

    const bool encipher = protect && !m_cryptPassword.isEmpty();
    IDokuServerAccess *server = encipher ? GetDokuServerAccess() : nullptr;
    if (encipher && !server)
        throw QKException(TranslateW(
            u"!!Die geschützte Zeichnung kann nicht angezeigt werden: der lokale Dokumentserver ist nicht verfügbar."_s));

    RemoveTempFile();
    const QString fileName = MakeRandomFileName(PrivateDrawingFolder(), extension);
    QByteArray content = data;
    if (encipher) {
        QBuffer source(&content);
        source.open(QIODevice::ReadOnly);
        QByteArray cipher;
        QBuffer target(&cipher);
        target.open(QIODevice::WriteOnly);
        EncryptStream(&source, &target, m_cryptPassword);
        content = cipher;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner))
        throw QKException(
            WideFormat(TranslateW(u"!!Datei %s kann nicht geschrieben werden"_s), { fileName }));
    const bool written = file.write(content) == content.size() && file.flush();
    file.close();
    if (!written) {
        QFile::remove(fileName);
        throw QKException(
            WideFormat(TranslateW(u"!!Datei %s kann nicht geschrieben werden"_s), { fileName }));
    }
    m_tempFileName = fileName;

    if (encipher) {
        server->RegisterServedFile(fileName, m_cryptPassword);
        m_tempFileServed = true;
        LoadFromFile(server->GetDokuServerUrl(fileName, m_cryptPassword, false));
    } else {
        LoadFromFile(fileName);
    }
    return true;
}

void TQKImageView::RemoveTempFile()
{
    if (m_tempFileName.isEmpty())
        return;
    if (m_tempFileServed) {
        if (IDokuServerAccess *server = GetDokuServerAccess())
            server->UnregisterServedFile(m_tempFileName);
        m_tempFileServed = false;
    }
    if (!QFile::remove(m_tempFileName) && QFile::exists(m_tempFileName))
        qCWarning(lcViewersWidgets) << "temporary drawing not removed:" << m_tempFileName;
    m_tempFileName.clear();
}

void TQKImageView::HostMessage(QObject *receiver, QEvent *event, bool &handled)
{
    if (!parentWidget() || !m_hostBrowser || !m_hostWindow)
        return;
    QWidget *browser = m_hostBrowser->Widget();
    if (!browser || !browser->isVisible())
        return;
    auto *widget = qobject_cast<QWidget *>(receiver);
    if (!IsSameOrInside(widget, browser) && !IsSameOrInside(widget, m_hostWindow))
        return;
    if (m_contextMenuRequest) {
        // The hosted viewer opens its own menu: its right button passes.
        const auto *mouse = dynamic_cast<const QMouseEvent *>(event);
        if (mouse && mouse->button() == Qt::RightButton) {
            if (event->type() == QEvent::MouseButtonRelease)
                m_contextMenuRequest = false;
            if (event->type() == QEvent::MouseButtonPress
                || event->type() == QEvent::MouseButtonRelease)
                return;
        }
    }
    TEmbeddedMouseHandlers handlers;
    handlers.mouseMove
        = [this](QObject *, TShiftState shift, int x, int y) { Q_EMIT MouseMove(shift, x, y); };
    handlers.mouseDown = [this](QObject *, TMouseButton button, TShiftState shift, int x, int y) {
        HostMouseDown(button, shift, x, y);
    };
    handlers.mouseUp = [this](QObject *, TMouseButton button, TShiftState shift, int x, int y) {
        Q_EMIT MouseUp(button, shift, x, y);
    };
    handlers.click = [this](QObject *) { Q_EMIT Click(); };
    handlers.dblClick = [this](QObject *) { PostDblClick(); };
    TPopupMenu popup;
    if (contextMenuPolicy() == Qt::CustomContextMenu)
        popup = [this](const QPoint &screenPos) {
            Q_EMIT customContextMenuRequested(mapFromGlobal(screenPos));
        };
    ForwardEmbeddedMouseMessage(this, receiver, event, handled, popup, handlers);
}

void TQKImageView::ClearLinks()
{
    m_links.clear();
    m_linkCounts.clear();
}

int TQKImageView::AddLink(int left, int top, int right, int bottom, const QString &key,
    const QString &textVer, const QString &hintText, bool hintIsHtml, const QString &kind,
    const QString &extInfo, const QColor &linkColor, TLinkStyle linkStyle,
    const QColor &markedColor, TLinkStyle markedStyle)
{
    auto link = std::make_unique<TGearLink>();
    link->Left = left;
    link->Top = top;
    link->Right = right;
    link->Bottom = bottom;
    link->Key = key;
    link->TextVer = textVer;
    link->Hint = hintIsHtml ? hintText : EscapedHint(hintText);
    link->Kind = kind;
    link->ExtInfo = extInfo;
    link->SetLinkStyle(linkStyle);
    link->SetMarkedStyle(markedStyle);
    link->SetLinkColor(linkColor);
    link->SetMarkedColor(markedColor);
    m_links.push_back(std::move(link));
    ++m_linkCounts[key];
    return int(m_links.size()) - 1;
}

void TQKImageView::MarkLinks(const QString &key)
{
    for (const auto &link : m_links)
        link->Marked = link->Key == key;
}

void TQKImageView::MarkLinksInList(const QStringList &keys, Qt::CaseSensitivity cs)
{
    for (const auto &link : m_links)
        link->Marked = keys.contains(link->Key, cs);
}

int TQKImageView::ClientToImageX(int)
{
    return 1;
}

int TQKImageView::ClientToImageY(int)
{
    return 1;
}

void TQKImageView::ScrollToImagePos(int, int) { }

void TQKImageView::ScrollBy(int, int) { }

void TQKImageView::CenterLink(TGearLink *) { }

void TQKImageView::UpdateHint()
{
    if (!m_hostWindow && !m_hostControl)
        return;
    const QPoint globalPos = QCursor::pos();
    UpdateHintAt(globalPos, QApplication::widgetAt(globalPos));
}

void TQKImageView::HideHint()
{
    m_hintPanel->hide();
    m_hintOnMarkedLink = false;
    if ((QApplication::mouseButtons() & Qt::LeftButton) && (GetCapabilities() & capHandCursors)
        && GetZoom() > 100 && m_hostControl)
        m_hostControl->setCursor(Qt::ClosedHandCursor);
}

void TQKImageView::UpdateHintAt(const QPoint &globalPos, QWidget *widgetUnder)
{
    QWidget *target = m_hostWindow ? m_hostWindow.data() : m_hostControl.data();
    if (!target)
        return;
    if (!IsSameOrInside(widgetUnder, target) && !IsSameOrInside(widgetUnder, m_hintPanel)) {
        HideHint();
        UpdateMouseCursor(false);
        return;
    }
    TGearLink *link = LinkAtCursor();
    QString hint;
    GetHintText(link, hint);
    if (!link || hint.isEmpty()) {
        HideHint();
        UpdateMouseCursor(true);
        return;
    }

    QPalette panelPalette = m_hintPanel->palette();
    panelPalette.setColor(QPalette::Window,
        link->HintColorDefault ? QToolTip::palette().color(QPalette::ToolTipBase)
                               : link->HintColor);
    m_hintPanel->setPalette(panelPalette);
    m_hintLabel->SetTextColor(link->HintFontColorDefault ? QColor(Qt::black) : link->HintFontColor);
    QFont labelFont = m_hintLabel->font();
    labelFont.setFamily(font().family());
    m_hintLabel->setFont(labelFont);
    m_hintLabel->SetAlignment(m_hintAlign);
    m_hintLabel->SetCaption(hint);

    // The panel's frame is one pixel; its client area leaves two pixels
    // around the label.
    QWidget *parent = m_hintPanel->parentWidget();
    const int frame = m_hintPanel->frameWidth();
    const int clientHeight = std::min(m_hintLabel->height() + 4, parent->height() - 5);
    const int clientWidth = std::min(m_hintLabel->width() + 4, parent->width() - 5);
    const int panelWidth = std::max(0, clientWidth) + 2 * frame;
    const int panelHeight = std::max(0, clientHeight) + 2 * frame;
    m_hintPanel->resize(panelWidth, panelHeight);

    // Left of the cursor, or right of it at the left edge; always inside the
    // parent's client area.
    const QPoint cursor = parent->mapFromGlobal(globalPos);
    int left = cursor.x() - panelWidth - 10;
    if (left < 0)
        left = cursor.x() + 20;
    int top = cursor.y() + 9;
    left = std::max(0, std::min(left, parent->width() - panelWidth));
    top = std::max(0, std::min(top, parent->height() - panelHeight));
    m_hintPanel->move(left, top);
    m_hintPanel->show();
    m_hintPanel->raise();
    m_hintOnMarkedLink = m_hintPanel->isVisible() && link->Marked;
    if (GetCapabilities() & capHandCursors) {
        if (m_hostControl)
            m_hostControl->setCursor(Qt::PointingHandCursor);
        m_hintPanel->setCursor(Qt::PointingHandCursor);
        return;
    }
    UpdateMouseCursor(true);
}

void TQKImageView::UpdateMouseCursor(bool overDrawing)
{
    if (!(GetCapabilities() & capHandCursors))
        return;
    if (overDrawing && m_allowMouseRepos && GetZoom() > 100) {
        if (m_hostControl)
            m_hostControl->setCursor(Qt::OpenHandCursor);
        m_handCursorSet = true;
    } else if (overDrawing || m_handCursorSet) {
        if (m_hostControl)
            m_hostControl->unsetCursor();
        m_handCursorSet = false;
    }
}

void TQKImageView::FocusSelected(bool) { }

void TQKImageView::GetVisibleRect(TVisibleRect &rect)
{
    rect.Valid = false;
}

void TQKImageView::DrawRubberBand(const QPoint &, const QPoint &) { }

double TQKImageView::ZoomToRect(const QRect &)
{
    return 1.0;
}

void TQKImageView::Redraw() { }

int TQKImageView::GetMaxZoom()
{
    return 6000;
}

int TQKImageView::GetBitsPerPixel()
{
    return 1;
}

void TQKImageView::ShowHostContextMenu()
{
    if (!m_hostBrowser || !m_hostWindow)
        return;
    // The hosted viewer opens its own menu on a right click.
    m_contextMenuRequest = true;
    const QPointF local = m_hostWindow->mapFromGlobal(QCursor::pos());
    const QPointF global = QCursor::pos();
    QCoreApplication::postEvent(m_hostWindow,
        new QMouseEvent(QEvent::MouseButtonPress, local, global, Qt::RightButton, Qt::RightButton,
            Qt::NoModifier));
    QCoreApplication::postEvent(m_hostWindow,
        new QMouseEvent(QEvent::MouseButtonRelease, local, global, Qt::RightButton, Qt::NoButton,
            Qt::NoModifier));
}

bool TQKImageView::HideSelectedParts()
{
    return false;
}

void TQKImageView::UnhideSelectedParts() { }

void TQKImageView::ShowAllParts() { }

void TQKImageView::AnimationCommand(quint8) { }

bool TQKImageView::GetAnimationNames(QStringList &)
{
    return true;
}

void TQKImageView::SetAnimationIndex(int) { }

bool TQKImageView::GetDetailWindowActive()
{
    return false;
}

bool TQKImageView::LoadFromStream(QIODevice *, const QString &)
{
    return false;
}

void TQKImageView::RenderToBitmap(QImage &, int) { }

void TQKImageView::Invalidate()
{
    viewport()->update();
    UpdateMouseCursor(false);
}

// --- links -----------------------------------------------------------------

TGearLink *TQKImageView::GetLink(int index) const
{
    if (index < 0 || index >= GetLinkCount())
        return nullptr;
    return m_links[size_t(index)].get();
}

TGearLink *TQKImageView::FindLink(const QString &key, int startIndex) const
{
    for (int i = std::max(0, startIndex); i < GetLinkCount(); ++i)
        if (m_links[size_t(i)]->Key == key)
            return m_links[size_t(i)].get();
    return nullptr;
}

int TQKImageView::CountLinks(const QString &key) const
{
    return m_linkCounts.value(key);
}

void TQKImageView::UnmarkAllLinks()
{
    for (const auto &link : m_links)
        link->Marked = false;
}

bool TQKImageView::MarkingMatches(const QStringList &keys, Qt::CaseSensitivity cs) const
{
    return std::all_of(m_links.begin(), m_links.end(),
        [&](const auto &link) { return keys.contains(link->Key, cs) == link->Marked; });
}

QColor TQKImageView::LinkDrawColor(const TGearLink &link) const
{
    if (link.Marked)
        return link.MarkedColorDefault() ? m_colorLinkMarkiert : link.MarkedColor();
    return link.LinkColorDefault() ? m_colorLink : link.LinkColor();
}

TLinkStyle TQKImageView::LinkDrawStyle(const TGearLink &link) const
{
    if (link.Marked)
        return link.MarkedStyleDefault() ? m_linkStyleMarkiert : link.MarkedStyle();
    return link.LinkStyleDefault() ? m_linkStyle : link.LinkStyle();
}

void TQKImageView::GetHintText(TGearLink *link, QString &text)
{
    text.clear();
    if (!link)
        return;
    text = link->Hint;
    if (m_onLinkHintTextNeeded) {
        QString hint = link->Hint;
        bool isHtml = true;
        m_onLinkHintTextNeeded(this, link, (GetCapabilities() & cap3D) != 0, hint, isHtml);
        text = isHtml ? hint : EscapedHint(hint);
    }
}

void TQKImageView::DoZoomChange()
{
    Q_EMIT ZoomChange(GetZoom());
}

// --- panels ----------------------------------------------------------------

QWidget *TQKImageView::PanelParent() const
{
    return viewport();
}

QWidget *TQKImageView::LoadingBanner() const
{
    return m_bannerPanel;
}

void TQKImageView::ShowLoadingBanner()
{
    if (!m_bannerPanel) {
        auto *banner = Translated(new QLabel, u"!!Laden..."_s);
        banner->setObjectName(u"LoadingBanner"_s);
        banner->setAlignment(Qt::AlignCenter);
        banner->setFrameShape(QFrame::NoFrame);
        QFont bold = banner->font();
        bold.setBold(true);
        banner->setFont(bold);
        const QColor workSpace = palette().color(QPalette::Mid);
        banner->setStyleSheet(
            u"QLabel#LoadingBanner { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
            "stop:0 #ffffff, stop:1 %1); color: black; }"_s.arg(workSpace.name()));
        m_bannerPanel = banner;
        m_bannerTimer = new QTimer(this);
        m_bannerTimer->setInterval(100);
        connect(m_bannerTimer, &QTimer::timeout, this, [this] {
            if (m_bannerPanel && m_bannerPanel->isVisible())
                m_bannerPanel->repaint();
        });
    }
    m_bannerPanel->resize(std::min(150, viewport()->width()), 32);
    if (IsControlShowing(this)) {
        if (m_bannerForm) {
            m_bannerPanel->setParent(nullptr);
            delete m_bannerForm;
        }
        m_bannerPanel->setParent(PanelParent());
        LayoutPanels();
        m_bannerPanel->show();
        m_bannerPanel->raise();
    } else {
        // The view is not on the screen: the banner gets a small form of its
        // own, centred over the active window.
        m_bannerPanel->resize(150, 32);
        if (!m_bannerForm) {
            auto *form = new QWidget(
                nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
            form->setAttribute(Qt::WA_DeleteOnClose);
            m_bannerForm = form;
            connect(this, &QObject::destroyed, form, &QWidget::close);
        }
        m_bannerPanel->setParent(m_bannerForm);
        m_bannerPanel->move(0, 0);
        m_bannerPanel->show();
        m_bannerForm->resize(m_bannerPanel->size());
        CenterOnActiveForm(m_bannerForm);
        m_bannerForm->show();
    }
    m_bannerTimer->start();
    QCoreApplication::processEvents();
}

void TQKImageView::HideLoadingBanner()
{
    if (m_bannerTimer)
        m_bannerTimer->stop();
    if (m_bannerForm) {
        // The panel stays with the view for the next time.
        m_bannerPanel->hide();
        m_bannerPanel->setParent(PanelParent());
        m_bannerForm->close();
        m_bannerForm = nullptr;
    } else if (m_bannerPanel) {
        m_bannerPanel->hide();
    }
}

void TQKImageView::EnsureInfoPanel()
{
    if (m_infoPanel)
        return;
    m_infoPanel = new QTextBrowser(PanelParent());
    m_infoPanel->setObjectName(u"InfoPanel"_s);
    m_infoPanel->setFrameShape(QFrame::NoFrame);
    m_infoPanel->setOpenLinks(false);
    m_infoPanel->setOpenExternalLinks(false);
    m_infoPanel->viewport()->installEventFilter(this);
    connect(m_infoPanel, &QTextBrowser::anchorClicked, this,
        [this](const QUrl &url) { InfoPanelLinkClick(url.toString()); });
    LayoutPanels();
}

QString MissingViewerHtml(
    const QString &viewerName, const QString &url, bool withDownloadText, const QString &linkText)
{
    const QString message = WideFormat(
        TranslateW(u"!!Zum Anzeigen der Zeichnung installieren<br>Sie bitte den %s."_s),
        { TranslateW(viewerName) });
    if (url.isEmpty())
        return WideFormat(u"<html><p align=\"center\">%s<br></p></html>"_s, { message });
    const QString download = withDownloadText ? TranslateW(u"!!Download unter"_s) : QString();
    return WideFormat(u"<html><p align=\"center\">%s<br> %s <a href=\"%s\">%s</a></p></html>"_s,
        { message, download, url.toHtmlEscaped(), linkText.toHtmlEscaped() });
}

void TQKImageView::ShowMissingViewerInfo(
    const QString &viewerName, const QString &url, bool withDownloadText, const QString &linkText)
{
    EnsureInfoPanel();
    m_infoPanel->setToolTip(url);
    m_infoPanel->setHtml(MissingViewerHtml(viewerName, url, withDownloadText, linkText));
    m_infoPanel->show();
    m_infoPanel->raise();
}

void TQKImageView::ShowInfoText(const QString &html)
{
    EnsureInfoPanel();
    m_infoPanel->setToolTip(QString());
    m_infoPanel->setHtml(html);
    m_infoPanel->show();
    m_infoPanel->raise();
}

void TQKImageView::ShowStatusText(const QString &html)
{
    if (!m_statusPanel) {
        m_statusPanel = new QLabel(PanelParent());
        m_statusPanel->setObjectName(u"StatusPanel"_s);
        m_statusPanel->setTextFormat(Qt::RichText);
        m_statusPanel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_statusPanel->setAutoFillBackground(true);
        QPalette statusPalette = m_statusPanel->palette();
        statusPalette.setColor(QPalette::Window, QToolTip::palette().color(QPalette::ToolTipBase));
        statusPalette.setColor(
            QPalette::WindowText, QToolTip::palette().color(QPalette::ToolTipText));
        m_statusPanel->setPalette(statusPalette);
        QFont bold = m_statusPanel->font();
        bold.setBold(true);
        m_statusPanel->setFont(bold);
        LayoutPanels();
    }
    m_statusPanel->setText(html);
    m_statusPanel->show();
    m_statusPanel->raise();
    m_statusPanel->repaint();
}

void TQKImageView::HideStatusText()
{
    if (m_statusPanel)
        m_statusPanel->hide();
}

void TQKImageView::LayoutPanels()
{
    const QRect client = PanelParent()->rect();
    if (m_infoPanel)
        m_infoPanel->setGeometry(client);
    if (m_statusPanel)
        m_statusPanel->setGeometry(0, 0, client.width(), 30);
    if (m_hostBrowser && m_hostBrowser->Widget())
        m_hostBrowser->Widget()->setGeometry(client);
    if (m_bannerPanel && !m_bannerForm) {
        m_bannerPanel->resize(std::min(150, client.width()), 32);
        m_bannerPanel->move((client.width() - m_bannerPanel->width()) / 2,
            (client.height() - m_bannerPanel->height()) / 2);
    }
}

void TQKImageView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    LayoutPanels();
}

// --- hosted viewer -------------------------------------------------------------

bool TQKImageView::CreateHostBrowser(const QString &testClass, const QString &viewerName,
    const QString &url, const QString &linkText, std::function<void()> onDocumentComplete)
{
    if (m_infoPanel && !m_infoPanel->isHidden())
        return false;
    try {
        m_hostBrowser
            = CreateHostBrowserControl(testClass, PanelParent(), std::move(onDocumentComplete));
        if (!m_hostBrowser || !m_hostBrowser->Widget())
            throw QKException(
                WideFormat(TranslateW(u"!!Der Viewer %s ist nicht installiert."_s), { testClass }));
        m_hostControl = m_hostBrowser->Widget();
        LayoutPanels();
        m_hostControl->show();
        if (!m_hostFilter)
            m_hostFilter = new HostMessageFilter(this);
        return true;
    } catch (const std::exception &error) {
        qCDebug(lcViewersWidgets) << "hosted viewer not available:" << error.what();
        DestroyHostBrowser();
        ShowMissingViewerInfo(viewerName, url, true, linkText);
        return false;
    }
}

void TQKImageView::ClearHostBrowser()
{
    if (m_hostBrowser)
        m_hostBrowser->ClearToBlank();
}

void TQKImageView::DestroyHostBrowser()
{
    m_hostControl = nullptr;
    delete m_hostFilter;
    m_hostFilter = nullptr;
    try {
        m_hostBrowser.reset();
    } catch (...) {
        qCDebug(lcViewersWidgets) << "hosted viewer not freed cleanly";
    }
}

void TQKImageView::ProcessHostMessages(const QList<TQKImageView *> &controls, bool flag)
{
    QThread::yieldCurrentThread();
    try {
        QList<QPointer<TQKImageView>> views;
        for (TQKImageView *view : controls)
            views.append(view);
        for (qsizetype i = views.size() - 1; i >= 0; --i) {
            TQKImageView *view = views[i];
            if (!view)
                continue;
            ProcessWindowMessages(view, true);
            if (view && view->m_hostBrowser && view->m_hostBrowser->Widget())
                ProcessViewerHelperMessages(view->m_hostBrowser->Widget(), flag);
            if (!view)
                continue;
            QString fileName;
            view->GetFileName(fileName);
            if (fileName.startsWith(u"http:"_s, Qt::CaseInsensitive)
                || fileName.startsWith(u"https:"_s, Qt::CaseInsensitive)) {
                QPointer<QWidget> active = QApplication::activeWindow();
                if (active)
                    active->setEnabled(false);
                QCoreApplication::processEvents();
                if (active)
                    active->setEnabled(true);
            }
        }
    } catch (...) {
        qCDebug(lcViewersWidgets) << "error while delivering viewer events ignored";
    }
}

void TQKImageView::ReleaseLater()
{
    deleteLater();
}

void TQKImageView::PostDblClick()
{
    QCoreApplication::postEvent(this, new QEvent(DblClickEventType()));
}

void TQKImageView::DblClickMessage()
{
    if (TGearLink *link = LinkAtCursor())
        Q_EMIT LinkDblClick(link);
    else
        Q_EMIT DblClick();
}

bool TQKImageView::event(QEvent *event)
{
    if (event->type() == DblClickEventType()) {
        DblClickMessage();
        return true;
    }
    return QAbstractScrollArea::event(event);
}

bool TQKImageView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_hintPanel) {
        const auto *mouse = dynamic_cast<const QMouseEvent *>(event);
        if (mouse && mouse->button() == Qt::LeftButton) {
            if (event->type() == QEvent::MouseButtonRelease)
                Q_EMIT Click();
            else if (event->type() == QEvent::MouseButtonDblClick)
                Q_EMIT DblClick();
        }
    } else if (m_infoPanel && watched == m_infoPanel->viewport()
        && event->type() == QEvent::MouseButtonDblClick) {
        PostDblClick();
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

// --- selection texts -----------------------------------------------------------

bool TQKImageView::ParamFromSelection(const QString &text, const QString &name, QString &value)
{
    value.clear();
    const QString prefix = name + u'=';
    // Lines end with a carriage return (and maybe a line feed); a path keeps
    // the line feeds between its names.
    const QStringList lines = text.split(u'\r');
    for (QString line : lines) {
        if (line.startsWith(u'\n'))
            line.remove(0, 1);
        if (line.startsWith(prefix, Qt::CaseInsensitive)) {
            value = line.mid(prefix.size());
            return true;
        }
    }
    return false;
}

bool TQKImageView::SelectionPath(const QString &text, QString &value)
{
    return ParamFromSelection(text, u"Path"_s, value);
}

bool TQKImageView::SelectionValue(const QString &text, QString &value)
{
    return ParamFromSelection(text, u"Value"_s, value);
}

// --- wheel zoom and focus ------------------------------------------------------

TQKImageViewMouseWheel::TQKImageViewMouseWheel(QWidget *parent)
    : TQKImageView(parent)
    , m_timer(new QTimer(this))
    , m_createPos(QCursor::pos())
{
    m_timer->setInterval(50);
    viewport()->setMouseTracking(true);
    connect(m_timer, &QTimer::timeout, this, [this] {
        if (m_rememberedControl && !rect().contains(mapFromGlobal(QCursor::pos())))
            MouseLeft();
    });
}

int TQKImageViewMouseWheel::WheelZoom(int zoom, int delta)
{
    const double next = delta > 0 ? zoom * 1.2 : zoom / 1.2;
    // nearbyint rounds halves to even in the default rounding mode.
    const int rounded = int(std::nearbyint(next));
    return std::max(100, std::min(rounded, GetMaxZoom()));
}

void TQKImageViewMouseWheel::wheelEvent(QWheelEvent *event)
{
    if (m_wheelEnabled) {
        SetZoom(WheelZoom(GetZoom(), event->angleDelta().y()));
        DoZoomChange();
    }
    event->accept();
}

void TQKImageViewMouseWheel::mouseMoveEvent(QMouseEvent *event)
{
    TQKImageView::mouseMoveEvent(event);
    MouseMoved();
}

void TQKImageViewMouseWheel::MouseMoved()
{
    const QPoint pos = QCursor::pos();
    if (std::abs(pos.x() - m_createPos.x()) <= 5 && std::abs(pos.y() - m_createPos.y()) <= 5)
        return;
    QWidget *active = QApplication::focusWidget();
    if (active == this)
        return;
    m_rememberedControl = active;
    m_timer->start();
    if (IsControlShowing(this))
        setFocus(Qt::MouseFocusReason);
}

void TQKImageViewMouseWheel::MouseLeft()
{
    m_timer->stop();
    QWidget *remembered = m_rememberedControl;
    m_rememberedControl = nullptr;
    if (remembered && remembered != this && remembered->window())
        remembered->setFocus(Qt::OtherFocusReason);
}

void TQKImageViewMouseWheel::leaveEvent(QEvent *event)
{
    MouseLeft();
    TQKImageView::leaveEvent(event);
}

bool TQKImageViewMouseWheel::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::Leave && !rect().contains(mapFromGlobal(QCursor::pos())))
        MouseLeft();
    return TQKImageView::viewportEvent(event);
}

#include "moc_zub_image_view.cpp"
