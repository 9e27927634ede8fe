/*
 * Shows an engine document on screen page by page, with zoom, rulers and buttons for printing.
 * m_device holds the zoom and converts page measures to pixels; m_currentPage is the page shown,
 * counted from 0. Buttons, scroll bar, wheel and clicks change one of these and end in UpdatePage,
 * which sizes the paint area, asks for repaints and refreshes the controls. The painting itself
 * follows in PaintPage and PaintRuler, and printing is left to the OnPrint handler.
 */
#include "print/widgets/zub_preview_form.h"

#include "print/zub_printer_backend.h"
#include "print/zub_vp_engine.h"
#include "ui/zub_pictures.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QApplication>
#include <QCursor>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace
{

// Shared by the corner, both rulers and PaintRuler, which works out its tick line from it.
constexpr int RulerThickness = 25;

// A widget painted by its owner.
class TPaintWidget : public QWidget
{
public:
    // The function runs inside the widget's paint event, so it may open a QPainter on the widget
    // it is given.
    TPaintWidget(QWidget *parent, std::function<void(QWidget &)> paint)
        : QWidget(parent)
        , m_paint(std::move(paint))
    {
    }

protected:
    void paintEvent(QPaintEvent *) override { m_paint(*this); }

private:
    std::function<void(QWidget &)> m_paint;
};

} // namespace

// The engine is kept by reference and must outlive the dialog. The device is created and connected
// before any widget, since the paint functions and the page sizes depend on it.
TFormQKZubPreview::TFormQKZubPreview(TQKVPEngine &engine, QWidget *parent)
    : QDialog(parent)
    , m_engine(engine)
{
    setObjectName(u"FormQKZubPreview"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
        | Qt::WindowCloseButtonHint);
    resize(683, 554);
    m_defaultPaper = GetPrinterPaper(GetDefaultPrinterName());
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // Logical dots per inch, with 96 as the fallback when there is no screen.
    const int dpiX = screen ? int(std::lround(screen->logicalDotsPerInchX())) : 96;
    const int dpiY = screen ? int(std::lround(screen->logicalDotsPerInchY())) : 96;
    m_device = std::make_unique<TQKPrinterBasicPreview>(dpiX, dpiY);
    engine.ConnectDevice(*m_device);
    // A negative setting leaves the unit to the locale, where only the US system gives inches.
    // Otherwise 1 means inches and any other value centimetres.
    m_rulerInches = engine.PreviewRulerInches >= 0
        ? engine.PreviewRulerInches == 1
        : QLocale().measurementSystem() == QLocale::ImperialUSSystem;

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *toolBar = new QToolBar(this);
    toolBar->setObjectName(u"ToolBar"_s);
    toolBar->setFixedHeight(26 + 4);
    layout->addWidget(toolBar);
    const auto add = [&](const QString &name, const QString &hint, const QString &picture) {
        QToolButton *button = AddButton(name, hint, picture);
        toolBar->addWidget(button);
        return button;
    };
    m_btnPrint = add(u"btnPrint"_s, u"!!Drucken..."_s, u"ImgPrinter"_s);
    m_btnPdf = add(u"btnPDF"_s, u"!!PDF erzeugen"_s, u"ImgPDF"_s);
    toolBar->addSeparator();
    m_btnZoomOut = add(u"btnZoomOut"_s, u"!!Zoom-"_s, u"ImgZoomMinus"_s);
    m_btnZoomIn = add(u"btnZoomIn"_s, u"!!Zoom+"_s, u"ImgZoomPlus"_s);
    toolBar->addSeparator();
    m_btnFirst = add(u"btnFirst"_s, u"!!Erste Seite"_s, u"ImgBackModul"_s);
    m_btnPrevious = add(u"btnPrevious"_s, u"!!Vorherige Seite"_s, u"ImgBack"_s);
    m_btnNext = add(u"btnNext"_s, u"!!Nächste Seite"_s, u"ImgForward"_s);
    m_btnLast = add(u"btnLast"_s, u"!!Letzte Seite"_s, u"ImgForwardModul"_s);
    toolBar->addSeparator();
    m_btnClose = add(u"btnClose"_s, u"!!Schließen"_s, u"ImgCloseBtn"_s);
    SetCaptionTranslated(m_btnClose, u"!!Schließen"_s);
    m_btnClose->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    auto *grid = new QGridLayout;
    grid->setSpacing(0);
    layout->addLayout(grid, 1);
    m_corner = new TPaintWidget(this, [this](QWidget &corner) {
        QPainter painter(&corner);
        painter.fillRect(corner.rect(), palette().button());
        painter.drawText(corner.rect(), Qt::AlignCenter, m_rulerInches ? u"inch"_s : u"cm"_s);
    });
    m_corner->setFixedSize(RulerThickness, RulerThickness);
    m_topRuler = new TPaintWidget(this, [this](QWidget &ruler) { PaintRuler(ruler, false); });
    m_topRuler->setObjectName(u"pb_Top"_s);
    m_topRuler->setFixedHeight(RulerThickness);
    m_leftRuler = new TPaintWidget(this, [this](QWidget &ruler) { PaintRuler(ruler, true); });
    m_leftRuler->setObjectName(u"pb_Left"_s);
    m_leftRuler->setFixedWidth(RulerThickness);
    m_scrollBox = new QScrollArea(this);
    m_scrollBox->setObjectName(u"ScrollBox"_s);
    m_scrollBox->setBackgroundRole(QPalette::Dark);
    // Has no parent here because setWidget below hands it to the scroll area, which then owns it.
    // The area does not resize it by itself, so UpdatePage sets its size and thereby the scroll
    // ranges.
    m_panel = new QWidget;
    m_paintBox = new TPaintWidget(m_panel, [this](QWidget &box) { PaintPage(box); });
    m_paintBox->setObjectName(u"PaintBox"_s);
    m_paintBox->setMouseTracking(true);
    m_scrollBox->setWidget(m_panel);
    grid->addWidget(m_corner, 0, 0);
    grid->addWidget(m_topRuler, 0, 1);
    grid->addWidget(m_leftRuler, 1, 0);
    grid->addWidget(m_scrollBox, 1, 1);

    auto *status = new QStatusBar(this);
    status->setObjectName(u"stbMain"_s);
    status->setSizeGripEnabled(false);
    m_zoomPanel = new QLabel(status);
    m_zoomPanel->setFixedWidth(50);
    m_zoomPanel->setAlignment(Qt::AlignCenter);
    m_pagePanel = new QLabel(status);
    m_pagePanel->setFixedWidth(80);
    m_pagePanel->setAlignment(Qt::AlignCenter);
    // Picks the page, one step per page. Moving the view over a large page is done by the scroll
    // area's own bars.
    m_scrollBar = new QScrollBar(Qt::Horizontal, status);
    m_scrollBar->setObjectName(u"Scrollbar"_s);
    m_scrollBar->setFixedWidth(200);
    status->addWidget(m_zoomPanel);
    status->addWidget(m_pagePanel);
    status->addWidget(m_scrollBar);
    // An empty label with stretch takes up the rest of the bar, so the panels before it keep to
    // the left.
    status->addWidget(new QLabel(status), 1);
    layout->addWidget(status);

    // Mouse moves are reported only over the watched widgets. This check once a second clears the
    // ruler marker when the pointer has gone elsewhere.
    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &TFormQKZubPreview::UpdateMouse);
    m_timer->start();

    connect(m_btnPrint, &QToolButton::clicked, this, [this] {
        // The handler is optional; without one the button does nothing. The flag tells a PDF from
        // a printer.
        if (OnPrint)
            OnPrint(*this, false);
    });
    connect(m_btnPdf, &QToolButton::clicked, this, [this] {
        if (OnPrint)
            OnPrint(*this, true);
    });
    connect(m_btnZoomIn, &QToolButton::clicked, this, &TFormQKZubPreview::ZoomIn);
    connect(m_btnZoomOut, &QToolButton::clicked, this, &TFormQKZubPreview::ZoomOut);
    connect(m_btnFirst, &QToolButton::clicked, this, [this] { GoToPage(0); });
    // Without pages the count less one is -1, which is raised to 0.
    connect(m_btnLast, &QToolButton::clicked, this,
        [this] { GoToPage(std::max(0, m_device->GetPageCount() - 1)); });
    connect(m_btnPrevious, &QToolButton::clicked, this,
        [this] { GoToPage(std::max(0, m_currentPage - 1)); });
    connect(m_btnNext, &QToolButton::clicked, this, [this] {
        // On an empty document the minimum is -1; GoToPage raises it to 0.
        GoToPage(std::min(m_device->GetPageCount() - 1, m_currentPage + 1));
    });
    connect(m_btnClose, &QToolButton::clicked, this, &QDialog::close);
    connect(m_scrollBar, &QScrollBar::valueChanged, this, [this](int value) {
        // A value equal to the page already shown needs no new layout.
        if (value != m_currentPage)
            GoToPage(value);
    });
    // Ticks are drawn relative to the scroll position, so each ruler repaints when its direction
    // scrolls. qOverload picks the update without arguments from its overloads.
    connect(m_scrollBox->horizontalScrollBar(), &QScrollBar::valueChanged, m_topRuler,
        qOverload<>(&QWidget::update));
    connect(m_scrollBox->verticalScrollBar(), &QScrollBar::valueChanged, m_leftRuler,
        qOverload<>(&QWidget::update));
    // The filter sees the events of these widgets before they do. Tracking makes moves arrive with
    // no button pressed, which the ruler marker needs.
    for (QWidget *watched : { static_cast<QWidget *>(m_paintBox), m_topRuler, m_leftRuler,
             m_scrollBox->viewport() }) {
        watched->setMouseTracking(true);
        watched->installEventFilter(this);
    }
    setWindowTitle(engine.PreviewCaption());
    // Gives the device a zoom for sizes asked for before the first showing; showEvent sets it
    // again.
    m_device->Zoom = 75;
}

TFormQKZubPreview::~TFormQKZubPreview() = default;

QToolButton *TFormQKZubPreview::AddButton(
    const QString &name, const QString &hint, const QString &picture)
{
    auto *button = new QToolButton(this);
    button->setObjectName(name);
    button->setToolTip(TranslateW(hint));
    button->setIcon(GetNamedIcon(picture));
    button->setAutoRaise(true);
    return button;
}

void TFormQKZubPreview::SetRulerInches(bool value)
{
    // The unit affects just the scales and the label in the corner, so the page itself is not
    // repainted.
    m_rulerInches = value;
    m_topRuler->update();
    m_leftRuler->update();
    m_corner->update();
}

void TFormQKZubPreview::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    setWindowTitle(m_engine.PreviewCaption());
    m_scrollBox->setFocus();
    // Each showing begins on the first page at 75 percent, whatever was set before. Both values
    // are set directly, so that UpdatePage runs once for the two.
    m_device->Zoom = 75;
    m_currentPage = 0;
    UpdatePage();
}

QSize TFormQKZubPreview::PageSizeOnScreen() const
{
    // Depends on the page, the zoom and the screen resolution, so it is worked out on each use
    // instead of being stored. Fractions of a pixel are dropped.
    const QSize size = m_device->GetPageSize(m_currentPage, m_defaultPaper);
    return QSize(int(m_device->ConvertX(size.width())), int(m_device->ConvertY(size.height())));
}

QString TFormQKZubPreview::ZoomText() const
{
    return m_zoomPanel->text();
}

QString TFormQKZubPreview::PageText() const
{
    return m_pagePanel->text();
}

void TFormQKZubPreview::SetZoom(int zoom)
{
    // A value out of range is brought to the nearest limit, so callers may pass any number.
    m_device->Zoom = std::clamp(zoom, PreviewMinZoom, PreviewMaxZoom);
    UpdatePage();
}

void TFormQKZubPreview::ZoomIn()
{
    // At the limit nothing happens, not even a repaint.
    if (m_device->Zoom < PreviewMaxZoom)
        SetZoom(PreviewZoomIn(m_device->Zoom));
}

void TFormQKZubPreview::ZoomOut()
{
    if (m_device->Zoom > PreviewMinZoom)
        SetZoom(PreviewZoomOut(m_device->Zoom));
}

void TFormQKZubPreview::GoToPage(int page)
{
    // Only the lower end is held here; the callers in this form keep to the last page themselves.
    m_currentPage = std::max(0, page);
    UpdatePage();
}

void TFormQKZubPreview::UpdatePage()
{
    const int count = m_device->GetPageCount();
    // Lowering the maximum can move the bar's value, and its signal would then call GoToPage in
    // the middle of this update.
    m_scrollBar->blockSignals(true);
    m_scrollBar->setMaximum(std::max(0, count - 1));
    m_scrollBar->blockSignals(false);
    const QSize page = PageSizeOnScreen();
    // The panel leaves a rim beside the page, and the paint box has room for the 3 pixel shadow: a
    // page of 500 by 700 gives a box of 503 by 703 and a panel of 510 by 710.
    m_panel->resize(page.width() + 10, page.height() + 10);
    m_paintBox->setGeometry(0, 0, page.width() + 3, page.height() + 3);
    // update only queues a repaint, so the painting finds the new sizes in place.
    m_paintBox->update();
    m_topRuler->update();
    m_leftRuler->update();
    UpdateControls();
}

void TFormQKZubPreview::UpdateControls()
{
    const int count = m_device->GetPageCount();
    m_btnFirst->setEnabled(m_currentPage > 0);
    m_btnPrevious->setEnabled(m_currentPage > 0);
    // With five pages the last one has index 4, where 4 < 4 turns off next and last. Without pages
    // the count less one is -1, so at page 0 all four page buttons are off.
    m_btnNext->setEnabled(m_currentPage < count - 1);
    m_btnLast->setEnabled(m_currentPage < count - 1);
    // Here the bar follows the page and not the other way round, so its signal is held back.
    m_scrollBar->blockSignals(true);
    m_scrollBar->setValue(m_currentPage);
    m_scrollBar->blockSignals(false);
    // These two states are also read by eventFilter, which zooms by click only while the button is
    // enabled.
    m_btnZoomIn->setEnabled(m_device->Zoom < PreviewMaxZoom);
    m_btnZoomOut->setEnabled(m_device->Zoom > PreviewMinZoom);
    // Only %1 is replaced and the single percent sign stays, as in 75 %.
    m_zoomPanel->setText(u"%1 %"_s.arg(m_device->Zoom));
    // Pages count from 0 inside and from 1 for the user.
    m_pagePanel->setText(u"%1 / %2"_s.arg(m_currentPage + 1).arg(count));
}

void TFormQKZubPreview::PaintPage(QWidget &box)
{
    QPainter painter(&box);
    const QSize page = PageSizeOnScreen();
    painter.fillRect(QRect(QPoint(0, 0), page), Qt::white);
    // The shadow: two bars, each shifted by 3 pixels along the right and the lower edge of the
    // sheet.
    painter.fillRect(QRect(page.width(), 3, 3, page.height()), Qt::black);
    painter.fillRect(QRect(3, page.height(), page.width(), 3), Qt::black);
    // Set after the shadow, which lies outside the sheet. From here on nothing the engine draws
    // can spill over the page's edge.
    painter.setClipRect(QRect(QPoint(0, 0), page));
    m_engine.DrawPage(*m_device, m_currentPage, painter);
}

void TFormQKZubPreview::PaintRuler(QWidget &ruler, bool vertical)
{
    QPainter painter(&ruler);
    painter.fillRect(ruler.rect(), palette().button());
    // 25 - 3 = 22 is the line on which the ticks start; they run outward from it, and the pixels
    // beyond it are left for the edge lines.
    const int inner = RulerThickness - 3;
    const int length = vertical ? ruler.height() : ruler.width();
    const int scroll = vertical ? m_scrollBox->verticalScrollBar()->value()
                                : m_scrollBox->horizontalScrollBar()->value();
    painter.setPen(Qt::black);
    for (const TRulerTick &tick :
        PreviewRulerTicks(*m_device, vertical, m_rulerInches, length, scroll, logicalDpiX())) {
        const int e = tick.Position;
        if (vertical) {
            painter.drawLine(inner, e, inner - tick.Length, e);
            // A negative number marks a tick without a label.
            if (tick.Number >= 0)
                painter.drawText(QRect(0, e, inner - 8, 40), Qt::AlignRight | Qt::AlignTop,
                    QString::number(tick.Number));
        } else {
            painter.drawLine(e, inner, e, inner - tick.Length);
            if (tick.Number >= 0)
                painter.drawText(QRect(e + 3, inner - 40, 37, 31), Qt::AlignLeft | Qt::AlignBottom,
                    QString::number(tick.Number));
        }
    }
    // the inner edge: a black line with a grey one beside it
    if (vertical) {
        painter.drawLine(ruler.width() - 1, 0, ruler.width() - 1, ruler.height());
        painter.setPen(Qt::gray);
        painter.drawLine(ruler.width() - 2, 0, ruler.width() - 2, ruler.height());
    } else {
        painter.drawLine(0, ruler.height() - 1, ruler.width(), ruler.height() - 1);
        painter.setPen(Qt::gray);
        painter.drawLine(0, ruler.height() - 2, ruler.width(), ruler.height() - 2);
    }
    // the mouse marker
    const int at = vertical ? m_mouse.y() : m_mouse.x();
    // -1 stands for no pointer over the view and fails this test, as does a position past the
    // ruler's end. The marker is drawn last so that it lies over ticks and numbers.
    if (at >= 0 && at < length) {
        painter.setPen(Qt::white);
        if (vertical)
            painter.drawLine(inner - 20, at, inner - 2, at);
        else
            painter.drawLine(at, ruler.height() - 20, at, ruler.height() - 2);
    }
}

void TFormQKZubPreview::UpdateMouse()
{
    QWidget *viewport = m_scrollBox->viewport();
    const QPoint global = QCursor::pos();
    // Gives the topmost widget at that point, so another window of the program lying over the
    // preview counts as outside and the position stays (-1, -1).
    QWidget *under = QApplication::widgetAt(global);
    QPoint position(-1, -1);
    if (under && (under == viewport || viewport->isAncestorOf(under)))
        position = viewport->mapFromGlobal(global);
    // The timer calls this every second; while the pointer rests, the rulers need no repaint.
    if (position == m_mouse)
        return;
    m_mouse = position;
    m_topRuler->update();
    m_leftRuler->update();
}

bool TFormQKZubPreview::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
        UpdateMouse();
        break;
    case QEvent::MouseButtonPress:
        if (watched == m_paintBox) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // A plain click zooms in with the left button and out with the right one. buttons() is
            // compared for equality, so holding a second button at the same time does neither.
            if (mouse->modifiers() == Qt::NoModifier) {
                if (mouse->buttons() == Qt::LeftButton && m_btnZoomIn->isEnabled())
                    ZoomIn();
                else if (mouse->buttons() == Qt::RightButton && m_btnZoomOut->isEnabled())
                    ZoomOut();
            }
        }
        break;
    case QEvent::Wheel:
        // The wheel turns pages instead of scrolling the view. The paint box lies inside the
        // viewport, and either of them can receive the event.
        if (watched == m_scrollBox->viewport() || watched == m_paintBox) {
            const auto *wheel = static_cast<QWheelEvent *>(event);
            const int old = m_currentPage;
            // Turning towards the user goes forward. The bar's maximum is the index of the last
            // page, as UpdatePage has set it.
            if (wheel->angleDelta().y() < 0)
                m_currentPage = std::min(m_scrollBar->maximum(), m_currentPage + 1);
            else
                m_currentPage = std::max(0, m_currentPage - 1);
            // On the first or last page nothing may have changed, and then no repaint is asked
            // for.
            if (m_currentPage != old)
                UpdatePage();
            // Taken even at the ends of the document, so that the scroll area does not scroll as
            // well.
            return true;
        }
        break;
    default:
        break;
    }
    // Everything else, handled clicks and moves included, still reaches its widget.
    return QDialog::eventFilter(watched, event);
}
