#include "viewers/svg/widgets/zub_svg_gear.h"

#include "viewers/svg/widgets/viewers_svg_widgets_logging.h"
#include "viewers/svg/widgets/zub_svg_pan_window.h"
#include "viewers/svg/widgets/zub_svg_view_host.h"
#include "viewers/svg/zub_svg_convert.h"
#include "viewers/svg/zub_svg_dom.h"
#include "viewers/svg/zub_svg_events.h"
#include "viewers/svg/zub_svg_source.h"
#include "viewers/widgets/zub_gear_registry.h"
#include "viewers/zub_picture_engine.h"
#include "viewers/zub_svg_texts.h"

#include "foundation/core/zub_file_save.h"
#include "foundation/gui/zub_open_document.h"
#include "ui/widgets/zub_form_utils.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFileInfo>
#include <QImageWriter>
#include <QMetaMethod>
#include <QPainter>

#include <cmath>

using namespace Qt::StringLiterals;

// The rubber bands, over the drawing; the mouse passes through.
class TQKSvgGear::Overlay : public QWidget
{
public:
    explicit Overlay(TQKSvgGear *gear, QWidget *parent)
        : QWidget(parent)
        , m_gear(gear)
    {
        setObjectName(u"SvgRubberBands"_s);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_gear->m_rubberBands.empty())
            return;
        QPainter painter(this);
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        for (const QRect &band : m_gear->m_rubberBands)
            painter.drawRect(band.adjusted(0, 0, -1, -1));
    }

private:
    TQKSvgGear *m_gear;
};

QEvent::Type TQKSvgGear::LinkDblClickEventType()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

TQKSvgGear::TQKSvgGear(QWidget *parent)
    : TQKImageViewMouseWheel(parent)
    , m_svgView(new TQKSvgIE(viewport()))
    , m_overlay(new Overlay(this, viewport()))
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_capabilities = 0x2000;
    QPalette white = viewport()->palette();
    white.setColor(QPalette::Window, Qt::white);
    viewport()->setPalette(white);
    viewport()->setAutoFillBackground(true);

    m_svgView->setObjectName(u"SvgView"_s);
    m_svgView->SetAsyncLoading(m_asyncLoading);
    m_overlay->hide();
    LayoutView();
    // The hint and information panels stay above the view.
    m_svgView->lower();
    SetHostControl(m_svgView);

    connect(m_svgView, &TQKSvg::MouseDown, this,
        [this](TMouseButton button, TShiftState shift, int x, int y) {
            HostMouseDown(button, shift, x, y);
        });
    connect(m_svgView, &TQKSvg::MouseUp, this,
        [this](TMouseButton button, TShiftState shift, int x, int y) {
            Q_EMIT MouseUp(button, shift, x, y);
            if (button == TMouseButton::Right && contextMenuPolicy() == Qt::CustomContextMenu)
                Q_EMIT customContextMenuRequested(mapFromGlobal(QCursor::pos()));
        });
    connect(m_svgView, &TQKSvg::MouseMove, this, [this](TShiftState shift, int x, int y) {
        MouseMoved();
        Q_EMIT MouseMove(shift, x, y);
    });
    connect(m_svgView, &TQKSvg::Click, this, &TQKSvgGear::ViewClick);
    connect(m_svgView, &TQKSvg::DblClick, this, &TQKSvgGear::ViewDblClick);
    connect(m_svgView, &TQKSvg::Loaded, this, [this] {
        SetHostWindow(m_svgView->HostWindow());
        ClearRubberBands();
        Q_EMIT Loaded();
    });

    m_svgView->SetOnSvgClick(
        [this](QObject *, const std::shared_ptr<IMouseEvent> &mouse,
            const std::shared_ptr<ISvgElement> &target) { SvgClick(target, *mouse); });
    m_svgView->SetOnSvgDblClick([this](QObject *, const std::shared_ptr<IMouseEvent> &mouse,
                                    const std::shared_ptr<ISvgElement> &) { SvgDblClick(*mouse); });
    m_svgView->SetOnSvgMouseOver([this](QObject *, const std::shared_ptr<IMouseEvent> &mouse,
                                     const std::shared_ptr<ISvgElement> &) { SvgHover(*mouse); });
    m_svgView->SetOnSvgMouseMove([this](QObject *, const std::shared_ptr<IMouseEvent> &mouse,
                                     const std::shared_ptr<ISvgElement> &) { SvgHover(*mouse); });
    m_svgView->SetOnSvgMouseOut([this](QObject *, const std::shared_ptr<IMouseEvent> &,
                                    const std::shared_ptr<ISvgElement> &) { SvgMouseOut(); });
    m_svgView->SetOnSvgZoom([this](QObject *, const std::shared_ptr<IUIEvent> &,
                                const std::shared_ptr<ISvgElement> &) { SvgZoom(); });
    m_svgView->SetOnSvgScroll([this](QObject *, const std::shared_ptr<IUIEvent> &,
                                  const std::shared_ptr<ISvgElement> &) { SvgScroll(); });
}

TQKSvgGear::~TQKSvgGear()
{
    SetHostControl(nullptr);
    SetHostWindow(nullptr);
    delete m_panWindow;
    m_linkShapes.clear();
    m_hoverLink = nullptr;
    // The view goes first, so that nothing it reports reaches a gear half
    // destroyed.
    m_svgView->disconnect(this);
    m_svgView->SetOnSvgClick(nullptr);
    m_svgView->SetOnSvgDblClick(nullptr);
    m_svgView->SetOnSvgMouseOver(nullptr);
    m_svgView->SetOnSvgMouseMove(nullptr);
    m_svgView->SetOnSvgMouseOut(nullptr);
    m_svgView->SetOnSvgZoom(nullptr);
    m_svgView->SetOnSvgScroll(nullptr);
    delete m_svgView;
}

// --- the gear contract -------------------------------------------------------------

void TQKSvgGear::LoadFromFile(const QString &fileName)
{
    m_clickedElement.reset();
    m_hoverLink = nullptr;
    m_svgView->LoadFromFile(fileName);
}

void TQKSvgGear::GetFileName(QString &fileName)
{
    fileName = m_svgView->FileName();
}

int TQKSvgGear::GetZoom()
{
    return m_svgView->GetZoom();
}

void TQKSvgGear::SetZoom(int zoom)
{
    const int wanted = std::min(zoom, GetMaxZoom());
    if (wanted <= 0 || wanted == GetZoom())
        return;
    m_svgView->SetZoom(wanted);
    ClearRubberBands();
    if (m_panWindow) {
        m_panWindow->SetZoom(wanted);
        m_panWindow->SetCenter(ViewCenter());
    }
}

int TQKSvgGear::GetImageWidth()
{
    return m_svgView->ImageWidth();
}

int TQKSvgGear::GetImageHeight()
{
    return m_svgView->ImageHeight();
}

bool TQKSvgGear::GetDetailWindowVisible()
{
    return false;
}

void TQKSvgGear::SetDetailWindowVisible(bool) { }

void TQKSvgGear::SetAsyncLoading(bool value)
{
    m_asyncLoading = value;
    m_svgView->SetAsyncLoading(value);
}

QWidget *TQKSvgGear::GetHostWindow()
{
    return m_svgView->HostWindow();
}

bool TQKSvgGear::HasDocument()
{
    return m_svgView->RootElement() != nullptr;
}

void TQKSvgGear::SetCryptPassword(const QString &password)
{
    TQKImageViewMouseWheel::SetCryptPassword(password);
    m_svgView->SetCryptPassword(password);
}

void TQKSvgGear::ClearLinks()
{
    m_linkShapes.clear();
    m_textCandidates.clear();
    m_freeTextCandidates.clear();
    m_hoverLink = nullptr;
    TQKImageViewMouseWheel::ClearLinks();
}

int TQKSvgGear::AddLink(int left, int top, int right, int bottom, const QString &key,
    const QString &textVer, const QString &hintText, bool hintIsHtml, const QString &kind,
    const QString &extInfo, const QColor &linkColor, TLinkStyle linkStyle,
    const QColor &markedColor, TLinkStyle markedStyle)
{
    if (!RootElement())
        return 0;
    const int index = TQKImageViewMouseWheel::AddLink(left, top, right, bottom, key, textVer,
        hintText, hintIsHtml, kind, extInfo, linkColor, linkStyle, markedColor, markedStyle);
    if (m_textCandidates.empty())
        CollectTextCandidates();
    for (auto it = m_freeTextCandidates.begin(); it != m_freeTextCandidates.end(); ++it) {
        if ((*it)->GetText().trimmed() != key)
            continue;
        const std::shared_ptr<ISvgTextContentElement> text = *it;
        try {
            CreateShape(text, GetLink(index));
        } catch (const std::exception &error) {
            qCWarning(lcViewersSvgWidgets) << "no shape for the link" << key << error.what();
        }
        m_freeTextCandidates.erase(it);
        break;
    }
    return index;
}

void TQKSvgGear::CollectTextCandidates()
{
    const std::shared_ptr<ISvgSvgElement> root = RootElement();
    if (!root)
        return;
    const QString textTag = m_svgView->PlainSvg() ? u"text"_s : u"tspan"_s;
    for (const QString &tag : { textTag, u"textPath"_s }) {
        const std::shared_ptr<INodeList> list = root->GetElementsByTagName(tag);
        const int count = list ? list->GetLength() : 0;
        for (int i = 0; i < count; ++i) {
            const auto element = SvgQuery<ISvgTextContentElement>(list->Item(i));
            if (!element || element->GetText().isEmpty())
                continue;
            m_textCandidates.push_back(element);
            m_freeTextCandidates.push_back(element);
        }
    }
}

void TQKSvgGear::CreateShape(const std::shared_ptr<ISvgTextContentElement> &text, TGearLink *link)
{
    if (!link)
        return;
    const std::shared_ptr<ISvgDocument> document = m_svgView->Document();
    if (!document)
        return;
    const double left = link->Left / 1000.0;
    const double top = link->Top / 1000.0;
    const double w = (link->Right - link->Left) / 1000.0;
    const double h = (link->Bottom - link->Top) / 1000.0;
    const TLinkStyle marked = MarkedStyleOf(*link);
    std::shared_ptr<ISvgElement> shape;
    if (marked == lsEllipse || marked == lsEllipseFull) {
        shape = WrapSvgNode(document->CreateElement(u"ellipse"_s)->GetDispatch());
        shape->SetAttribute(u"cx"_s, FormatSvgNumber((link->Left + link->Right) / 2.0 / 1000.0));
        shape->SetAttribute(u"cy"_s, FormatSvgNumber((link->Top + link->Bottom) / 2.0 / 1000.0));
        shape->SetAttribute(u"rx"_s, FormatSvgNumber(0.8 * w));
        shape->SetAttribute(u"ry"_s, FormatSvgNumber(0.8 * h));
    } else {
        shape = WrapSvgNode(document->CreateElement(u"rect"_s)->GetDispatch());
        const double margin = 0.2 * std::min(w, h);
        shape->SetAttribute(u"x"_s, FormatSvgNumber(left - margin));
        shape->SetAttribute(u"y"_s, FormatSvgNumber(top - margin));
        shape->SetAttribute(u"width"_s, FormatSvgNumber(w + 2 * margin));
        shape->SetAttribute(u"height"_s, FormatSvgNumber(h + 2 * margin));
    }
    const QString color = ColorToSvgColor(NormalColor(*link));
    shape->SetAttribute(u"stroke"_s, color);
    shape->SetAttribute(u"fill"_s, color);
    if (NormalStyle(*link) == lsNone)
        shape->SetAttribute(u"opacity"_s, u"0.0"_s);
    for (const QString &name : { u"transform"_s, u"xlink:href"_s }) {
        const QString value = text->GetAttribute(name);
        if (!value.isEmpty())
            shape->SetAttribute(name, value);
    }

    // Painted under the text: before the text, before an enclosing text
    // element, before an enclosing switch.
    std::shared_ptr<INode> reference = text;
    if (std::shared_ptr<INode> parent = reference->GetParentNode();
        parent && parent->GetNodeName() == u"text")
        reference = parent;
    if (std::shared_ptr<INode> parent = reference->GetParentNode();
        parent && parent->GetNodeName() == u"switch")
        reference = parent;
    const std::shared_ptr<INode> parent = reference->GetParentNode();
    if (!parent)
        return;
    parent->InsertBefore(shape, reference);
    m_linkShapes.push_back({ text, shape, link });
}

QColor TQKSvgGear::NormalColor(const TGearLink &link) const
{
    return link.LinkColorDefault() ? ColorLink() : link.LinkColor();
}

QColor TQKSvgGear::MarkedColorOf(const TGearLink &link) const
{
    return link.MarkedColorDefault() ? ColorLinkMarkiert() : link.MarkedColor();
}

TLinkStyle TQKSvgGear::NormalStyle(const TGearLink &link) const
{
    return link.LinkStyleDefault() ? LinkStyle() : link.LinkStyle();
}

TLinkStyle TQKSvgGear::MarkedStyleOf(const TGearLink &link) const
{
    return link.MarkedStyleDefault() ? LinkStyleMarkiert() : link.MarkedStyle();
}

void TQKSvgGear::ApplyColors(const QString &key)
{
    for (const TLinkData &data : m_linkShapes) {
        const TGearLink &link = *data.Link;
        QColor color;
        TLinkStyle style = lsNone;
        if (link.Key != key) {
            if (!key.isEmpty())
                continue;
            color = NormalColor(link);
            style = NormalStyle(link);
        } else {
            color = MarkedColorOf(link);
            style = MarkedStyleOf(link);
        }
        try {
            const QString text = ColorToSvgColor(color);
            data.Shape->SetAttribute(u"stroke"_s, text);
            data.Shape->SetAttribute(u"fill"_s, text);
            data.Shape->SetAttribute(u"opacity"_s, style == lsNone ? u"0.0"_s : u"1.0"_s);
        } catch (const std::exception &error) {
            qCDebug(lcViewersSvgWidgets) << "shape not recoloured:" << error.what();
        }
    }
}

void TQKSvgGear::MarkLinks(const QString &key)
{
    TQKImageViewMouseWheel::MarkLinks(key);
    ApplyColors(QString());
    // no key: every link has its normal colours already
    if (!key.isEmpty())
        ApplyColors(key);
}

void TQKSvgGear::MarkLinksInList(const QStringList &keys, Qt::CaseSensitivity cs)
{
    TQKImageViewMouseWheel::MarkLinksInList(keys, cs);
    ApplyColors(QString());
    for (const QString &key : keys)
        ApplyColors(key);
}

TGearLink *TQKSvgGear::LinkAtCursor()
{
    return m_hoverLink;
}

int TQKSvgGear::ClientToImageX(int x)
{
    const QPointF point = m_svgView->ClientToImage(QPointF(x, m_svgView->ClientHeight() / 2.0));
    return int(std::lround(point.x() * 1000));
}

int TQKSvgGear::ClientToImageY(int y)
{
    const QPointF point = m_svgView->ClientToImage(QPointF(m_svgView->ClientWidth() / 2.0, y));
    return int(std::lround(point.y() * 1000));
}

void TQKSvgGear::ScrollBy(int dx, int dy)
{
    if (GetImageWidth() <= 0 || GetImageHeight() <= 0)
        return;
    if (!m_svgView->HorzBar()->isHidden())
        m_svgView->HorzBar()->setValue(m_svgView->HorzBar()->value() + dx);
    if (!m_svgView->VertBar()->isHidden())
        m_svgView->VertBar()->setValue(m_svgView->VertBar()->value() + dy);
    m_svgView->update();
}

void TQKSvgGear::CenterLink(TGearLink *link)
{
    if (!link)
        return;
    for (const std::shared_ptr<ISvgTextContentElement> &text : m_textCandidates) {
        if (text->GetText() != link->Key)
            continue;
        try {
            TSvgBounds box = text->GetTextBounds();
            if (const auto locatable = SvgQuery<ISvgLocatable>(text)) {
                if (const std::shared_ptr<ISvgMatrix> ctm = locatable->GetCTM())
                    box = TransformSvgBounds(box, ctm);
            }
            const QPointF center((box.Left + box.Right) / 2 - m_svgView->MinX(),
                (box.Top + box.Bottom) / 2 - m_svgView->MinY());
            m_svgView->CenterOnViewBoxPoint(center);
            ClearRubberBands();
        } catch (const std::exception &error) {
            qCDebug(lcViewersSvgWidgets) << "link not centred:" << error.what();
        }
        return;
    }
}

QPointF TQKSvgGear::ViewCenter() const
{
    return m_svgView->ClientToViewBox(
        QPointF(m_svgView->ClientWidth() / 2.0, m_svgView->ClientHeight() / 2.0));
}

void TQKSvgGear::ShowPanWindow(QWidget *parent)
{
    HidePanWindow();
    auto *pan = new TQKSvgPanWindow(parent);
    m_panWindow = pan;
    pan->SetPanHandler([this](TQKSvgPanWindow *sender) {
        m_svgView->CenterOnViewBoxPoint(sender->GetCenter());
        ClearRubberBands();
    });
    pan->SetZoom(GetZoom());
    pan->SetViewWidth(m_svgView->ClientWidth());
    pan->SetViewHeight(m_svgView->ClientHeight());
    QString fileName;
    GetFileName(fileName);
    pan->LoadFile(fileName);
    pan->SetCenter(ViewCenter());
    pan->show();
}

void TQKSvgGear::HidePanWindow()
{
    delete m_panWindow;
    m_panWindow = nullptr;
}

void TQKSvgGear::ExportImage(const QString &fileName, int)
{
    const double w0 = m_svgView->ImageWidth() * 100.0;
    const double h0 = m_svgView->ImageHeight() * 100.0;
    if (!(w0 > 0) || !(h0 > 0))
        return;
    const double factor = std::min({ 2000 / w0, 2000 / h0, 1.0 });
    QSize size(int(std::lround(w0 * factor)), int(std::lround(h0 * factor)));
    QString source;
    GetFileName(source);
    QByteArray data;
    QString password;
    if (!FindSvgInMemory(source, data, password)) {
        SvgToBitmapFile(source, fileName, size, true);
        return;
    }
    // A drawing that came as a stream is only in memory.
    QImage bitmap;
    bool rendered = false;
    RenderSvgData(data, bitmap, size, true, &rendered, password);
    if (rendered) {
        SaveFileOrRaise(fileName, [&bitmap](QIODevice &target) {
            QImageWriter writer(&target, "BMP");
            return writer.write(bitmap);
        });
    }
}

void TQKSvgGear::GetVisibleRect(TVisibleRect &rect)
{
    rect.Valid = GetZoom() > 100;
    if (!rect.Valid || GetImageWidth() <= 0 || GetImageHeight() <= 0)
        return;
    const QPointF topLeft = m_svgView->ClientToImage(QPointF(0, 0));
    const QPointF bottomRight
        = m_svgView->ClientToImage(QPointF(m_svgView->ClientWidth(), m_svgView->ClientHeight()));
    rect.Left = topLeft.x() * 100 / GetImageWidth();
    rect.Top = topLeft.y() * 100 / GetImageHeight();
    rect.Right = bottomRight.x() * 100 / GetImageWidth();
    rect.Bottom = bottomRight.y() * 100 / GetImageHeight();
}

void TQKSvgGear::DrawRubberBand(const QPoint &p1, const QPoint &p2)
{
    const QRect band(QPoint(std::min(p1.x(), p2.x()), std::min(p1.y(), p2.y())),
        QPoint(std::max(p1.x(), p2.x()), std::max(p1.y(), p2.y())));
    const auto found = std::find(m_rubberBands.begin(), m_rubberBands.end(), band);
    if (found != m_rubberBands.end())
        m_rubberBands.erase(found);
    else
        m_rubberBands.push_back(band);
    m_overlay->setVisible(!m_rubberBands.empty());
    m_overlay->raise();
    m_overlay->update();
}

void TQKSvgGear::ClearRubberBands()
{
    if (m_rubberBands.empty())
        return;
    m_rubberBands.clear();
    m_overlay->hide();
}

double TQKSvgGear::ZoomToRect(const QRect &rect)
{
    const int w = rect.right() - rect.left();
    const int h = rect.bottom() - rect.top();
    if (w <= 0 || h <= 0)
        return GetZoom();
    const double zx = double(GetZoom()) * viewport()->width() / w;
    const double zy = double(GetZoom()) * viewport()->height() / h;
    const double zoom = std::min(zx, zy);
    const QPointF center
        = m_svgView->ClientToImage(QPointF(rect.left() + w / 2, rect.top() + h / 2));
    SetZoom(int(std::lround(std::min(zoom, double(GetMaxZoom())))));
    m_svgView->CenterOnImagePoint(center);
    return zoom;
}

void TQKSvgGear::Redraw()
{
    if (m_svgView->isVisible()) {
        m_svgView->hide();
        m_svgView->show();
    }
}

QImage TQKSvgGear::ClipboardImage()
{
    QImage bitmap;
    RenderSvgViewToBitmap(m_svgView, bitmap, 500);
    return bitmap;
}

void TQKSvgGear::CopyToClipboard()
{
    const std::shared_ptr<TScreenCursorGuard> waitCursor = SetScreenCursor(Qt::WaitCursor);
    const QImage bitmap = ClipboardImage();
    if (!bitmap.isNull())
        CopyDibToClipboard(bitmap);
}

int TQKSvgGear::GetMaxZoom()
{
    return kMaxZoom;
}

void TQKSvgGear::ReadHotspotSources(THotSpotLinksArray &table)
{
    m_svgView->ReadHotspotSources(table);
}

void TQKSvgGear::ShowHostContextMenu()
{
    m_svgView->ShowContextMenu();
}

bool TQKSvgGear::LoadFromStream(QIODevice *stream, const QString &)
{
    m_clickedElement.reset();
    m_hoverLink = nullptr;
    return m_svgView->LoadFromStream(stream);
}

// --- further operations -------------------------------------------------------------

std::shared_ptr<ISvgSvgElement> TQKSvgGear::RootElement() const
{
    return m_svgView->RootElement();
}

bool TQKSvgGear::HostAvailable() const
{
    return m_svgView->HostReady();
}

TGearLink *TQKSvgGear::LinkOfElement(const std::shared_ptr<ISvgElement> &element) const
{
    if (!element)
        return nullptr;
    std::shared_ptr<INode> node = element;
    if (m_svgView->PlainSvg() && node->GetNodeName() == u"tspan") {
        if (std::shared_ptr<INode> parent = node->GetParentNode())
            node = parent;
    }
    for (const TLinkData &data : m_linkShapes) {
        if (data.TextElement->IsSame(node) || data.Shape->IsSame(node))
            return data.Link;
    }
    return nullptr;
}

// --- events ----------------------------------------------------------------------------

// Clicks on the drawing come from the document (SvgClick), which knows the
// element clicked; the view reports the others.
void TQKSvgGear::ViewClick()
{
    if (!HasDocument())
        Q_EMIT Click();
}

void TQKSvgGear::ViewDblClick()
{
    Q_EMIT DblClick();
}

TGearLink *TQKSvgGear::LinkAtClient(const QPointF &client) const
{
    const std::shared_ptr<TSvgDom> &dom = m_svgView->BoundDom();
    if (!dom || m_linkShapes.empty())
        return nullptr;
    // Every element under the pointer, not only the topmost: a link drawn
    // inside a larger one wins wherever the pointer is on it.
    const QList<QDomElement> hits = dom->HitTestAll(dom->ClientToUser(client));
    TInnermostLinkChoice choice;
    for (auto hit = hits.rbegin(); hit != hits.rend(); ++hit)
        choice.Offer(LinkOfElement(WrapSvgNode(dom->NodeObject(*hit))));
    return choice.Chosen();
}

TGearLink *TQKSvgGear::LinkAtMouse(const IMouseEvent &mouse) const
{
    return LinkAtClient(QPointF(mouse.GetClientX(), mouse.GetClientY()));
}

void TQKSvgGear::SvgClick(const std::shared_ptr<ISvgElement> &target, const IMouseEvent &mouse)
{
    m_clickedElement = target;
    if (isSignalConnected(QMetaMethod::fromSignal(&TQKImageView::LinkClick))) {
        if (TGearLink *link = LinkAtMouse(mouse)) {
            Q_EMIT LinkClick(link);
            return;
        }
    }
    Q_EMIT Click();
}

void TQKSvgGear::SvgDblClick(const IMouseEvent &mouse)
{
    if (!isSignalConnected(QMetaMethod::fromSignal(&TQKImageView::LinkDblClick)))
        return;
    m_hoverLink = LinkAtMouse(mouse);
    // Fired once the document's handler has returned.
    if (m_hoverLink)
        QCoreApplication::postEvent(this, new QEvent(LinkDblClickEventType()));
}

void TQKSvgGear::SvgHover(const IMouseEvent &mouse)
{
    TGearLink *link = LinkAtMouse(mouse);
    if (link == m_hoverLink)
        return;
    m_hoverLink = link;
    UpdateHint();
}

void TQKSvgGear::SvgMouseOut()
{
    m_hoverLink = nullptr;
    UpdateHint();
}

void TQKSvgGear::SvgZoom()
{
    ClearRubberBands();
    Q_EMIT ZoomChange(GetZoom());
}

void TQKSvgGear::SvgScroll()
{
    ClearRubberBands();
    if (m_panWindow)
        m_panWindow->SetCenter(ViewCenter());
}

bool TQKSvgGear::event(QEvent *event)
{
    if (event->type() == LinkDblClickEventType()) {
        if (m_hoverLink)
            Q_EMIT LinkDblClick(m_hoverLink);
        return true;
    }
    return TQKImageViewMouseWheel::event(event);
}

void TQKSvgGear::resizeEvent(QResizeEvent *event)
{
    TQKImageViewMouseWheel::resizeEvent(event);
    LayoutView();
}

void TQKSvgGear::LayoutView()
{
    m_svgView->setGeometry(viewport()->rect());
    m_overlay->setGeometry(viewport()->rect());
}

// --- the view as a bitmap ----------------------------------------------------------------

void RenderSvgViewToBitmap(TQKSvg *view, QImage &bitmap, int width)
{
    if (!view || !view->BoundDom() || width <= 0 || view->ImageWidth() <= 0
        || view->ImageHeight() <= 0)
        return;
    const int height = MulDiv(width, view->ImageHeight(), view->ImageWidth());
    const QImage image
        = RenderSvgDom(*view->BoundDom(), view->ViewSize(), QSize(width, height), false);
    if (!image.isNull())
        bitmap = image;
}

// --- registration -------------------------------------------------------------------------

void RegisterSvgViewer()
{
    RegisterGearClass(TGearClass::Svg, [](QWidget *owner) { return new TQKSvgGear(owner); });
    TDrawingRenderer renderer;
    renderer.toBitmap = [](const QString &fileName, QImage &bitmap, int size) {
        QSize wanted(size, size);
        return SvgToBitmap(fileName, bitmap, wanted, false);
    };
    renderer.toImageFile = [](const QString &source, const QString &target, int size) {
        QSize wanted(size, size);
        return ConvertSvgToPng(source, target, wanted, true);
    };
    RegisterDrawingRenderer(TDrawingRenderKind::Svg, renderer);
}

#include "moc_zub_svg_gear.cpp"
