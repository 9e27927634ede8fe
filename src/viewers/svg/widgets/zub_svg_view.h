#pragma once

// The SVG view: shows one SVG drawing and gives its owner the drawing's
// document object model (through the SVG object layer), its size and view
// box, zoom and scrolling in the view's own scroll bars, conversions between
// the view's pixels and the drawing, the drawing's mouse events and the
// hotspot sources found in its texts.
//
// The drawing is rendered by a renderer that a subclass hosts in the view
// (TQKSvgIE); this class does not know how. It drives the renderer only
// through the root element's currentScale and currentTranslate: the renderer
// fits the drawing's view box into the view, then scales it by currentScale
// and moves it by currentTranslate (view pixels), and reports both changes
// as "SVGZoom" and "SVGScroll" events.
//
// Coordinates: drawing pixels are the drawing's width and height units
// (W × H); view-box units are the view box's user units relative to its
// corner (MinX, MinY).

#include "viewers/svg/zub_svg_events.h"
#include "viewers/svg/zub_svg_view_geometry.h"
#include "viewers/widgets/zub_virtual_scroll_box.h"

#include "foundation/gui/zub_window_helpers.h"

#include <QMenu>
#include <QPointer>
#include <QPointF>

#include <memory>

class QLabel;
class QTextBrowser;
class QTimer;
class THotSpotLinksArray;
class TSvgDom;

class TQKSvg : public TQKVirtualScrollBox
{
    Q_OBJECT
public:
    explicit TQKSvg(QWidget *parent = nullptr);
    ~TQKSvg() override;

    // --- the drawing -----------------------------------------------------------
    const std::shared_ptr<ISvgDocument> &Document() const { return m_document; }
    // Null while no drawing is bound.
    const std::shared_ptr<ISvgSvgElement> &RootElement() const { return m_rootElement; }
    // The bound drawing's document model, as the renderer shows it; null
    // while none is bound.
    const std::shared_ptr<TSvgDom> &BoundDom() const { return m_boundDocument; }
    // The file name or address loaded last.
    QString FileName() const { return m_fileName; }
    int ImageWidth() const { return m_size.Width; }
    int ImageHeight() const { return m_size.Height; }
    double MinX() const { return m_size.MinX; }
    double MinY() const { return m_size.MinY; }
    double MaxX() const { return m_size.MaxX; }
    double MaxY() const { return m_size.MaxY; }
    const TSvgViewSize &ViewSize() const { return m_size; }
    // The zoom as a factor, 1.0 = 100 %.
    double Scale() const { return m_scale; }
    // The drawing point (pixels) last put into the middle of the view.
    QPointF CenterPoint() const { return m_centerPoint; }
    // False for drawings of our own SVG writer ("svgmaker:init" mark).
    bool PlainSvg() const { return m_plainSvg; }
    // The password of drawings loaded from protected streams.
    QString CryptPassword() const { return m_cryptPassword; }
    void SetCryptPassword(const QString &password) { m_cryptPassword = password; }
    bool AsyncLoading() const { return m_asyncLoading; }
    // Set while a load waits for its drawing.
    bool Loading() const { return m_loading; }
    // The longest wait for a drawing, in milliseconds; 30 seconds unless
    // set. 0 or less waits without limit.
    int LoadTimeout() const { return m_loadTimeoutMs; }
    void SetLoadTimeout(int milliseconds) { m_loadTimeoutMs = milliseconds; }

    // --- events ------------------------------------------------------------------
    void SetOnSvgClick(TSvgMouseEvent handler) { m_onSvgClick = std::move(handler); }
    void SetOnSvgDblClick(TSvgMouseEvent handler) { m_onSvgDblClick = std::move(handler); }
    void SetOnSvgMouseOver(TSvgMouseEvent handler) { m_onSvgMouseOver = std::move(handler); }
    void SetOnSvgMouseOut(TSvgMouseEvent handler) { m_onSvgMouseOut = std::move(handler); }
    void SetOnSvgMouseDown(TSvgMouseEvent handler) { m_onSvgMouseDown = std::move(handler); }
    void SetOnSvgMouseUp(TSvgMouseEvent handler) { m_onSvgMouseUp = std::move(handler); }
    void SetOnSvgMouseMove(TSvgMouseEvent handler) { m_onSvgMouseMove = std::move(handler); }
    void SetOnSvgZoom(TSvgUIEvent handler) { m_onSvgZoom = std::move(handler); }
    void SetOnSvgScroll(TSvgUIEvent handler) { m_onSvgScroll = std::move(handler); }
    // The program's popup menu for the view (none: the enclosing panel's).
    QMenu *PopupMenu() const { return m_popupMenu; }
    void SetPopupMenu(QMenu *menu) { m_popupMenu = menu; }
    // The address of the viewer's download page in the missing-viewer panel;
    // empty shows no link.
    void SetViewerDownloadUrl(const QString &url) { m_viewerDownloadUrl = url; }

    // --- the renderer's host, supplied by a subclass ----------------------------
    // Called when the last live SVG view is destroyed.
    virtual void LastViewGone();
    // (Re)creates the host in which the renderer runs.
    virtual void CreateHost() = 0;
    // Sees the events of the host's windows before they do.
    virtual void AppMessage(QObject *receiver, QEvent *event, bool &handled) = 0;
    // A file, a web address or a drawing kept in memory (KeepSvgInMemory).
    virtual void LoadFromFile(const QString &fileName) = 0;
    // Lets pending events of the renderers through.
    virtual void ProcessMessages() = 0;
    // The control the renderer runs in; null when none.
    virtual QWidget *HostControl() = 0;
    virtual void SetAsyncLoading(bool value) = 0;
    // The renderer's own window; null when none.
    virtual QWidget *HostWindow() = 0;
    // Opens the renderer's own context menu at the mouse position.
    virtual void ShowContextMenu() = 0;
    // Whether a drawing was requested from the stream.
    virtual bool LoadFromStream(QIODevice *stream) = 0;

    // --- zoom and coordinates ------------------------------------------------------
    // The scale in percent, rounded.
    int GetZoom() const;
    // Nothing below 1. Before a drawing is bound the zoom waits for it.
    void SetZoom(int percent);
    // View pixels to drawing pixels; (0, 0) without a drawing.
    QPointF ClientToImage(const QPointF &point) const;
    // View pixels to view-box units relative to (MinX, MinY).
    QPointF ClientToViewBox(const QPointF &point) const;
    void CenterOnImagePoint(const QPointF &point);
    void CenterOnViewBoxPoint(const QPointF &point);
    // Empties the table and adds the position texts of the drawing.
    void ReadHotspotSources(THotSpotLinksArray &table);

    // --- state shown in the view ------------------------------------------------
    void ShowViewerMissing();
    // The information panel with an error text (HTML).
    void ShowErrorText(const QString &html);
    QTextBrowser *InfoPanel() const { return m_infoPanel; }
    QLabel *LoadingPanel() const { return m_loadingPanel; }
    void RepaintNow();
    // Binds the renderer's new document (a DOM document object).
    void BindDocument(const TSvgDispatch &documentObject);

    // The handler of the drawing's "SVGZoom" and "SVGScroll" events.
    void OnSvgDomEvent(const std::shared_ptr<IEvent> &event);

    // The live SVG views, oldest first.
    static QList<TQKSvg *> LiveViews();

    // The client size the renderer fills (the area the shown bars leave).
    int ClientWidth() const;
    int ClientHeight() const;

Q_SIGNALS:
    // A load has finished, with or without a drawing.
    void Loaded();
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void MouseMove(TShiftState shift, int x, int y);
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    void Click();
    void DblClick();

protected:
    void resizeEvent(QResizeEvent *event) override;

    // Places the host's windows and panels in the client area and tells
    // the renderer its size.
    virtual void LayoutHost();
    // Lets the document, root, listeners and scale go (the host's release).
    void ReleaseDocument();
    void ShowLoadingPanel(const QString &caption);
    void HideLoadingPanel();
    void HideInfoPanel();

    QString m_fileName;
    QString m_cryptPassword;
    bool m_asyncLoading = false;
    bool m_loading = false;
    bool m_hostReady = false;
    bool m_contextMenuPending = false;
    int m_loadTimeoutMs = 30000;
    // The renderer's documents: the one bound, and the one it reports now.
    std::shared_ptr<TSvgDom> m_boundDocument;
    std::shared_ptr<TSvgDom> m_newDocument;
    QLabel *m_loadingPanel = nullptr;

private:
    double CurrentScale() const;
    QPointF CurrentTranslate() const;
    void SetCurrentTranslate(const QPointF &translation);
    // Sets the renderer's scale and handles its zoom at once, as the
    // renderer reports it.
    void SetCurrentScale(double scale);
    TSvgScaleInfo ScaleInfo() const;
    QPointF Clamped(const QPointF &translation) const;
    void ClampCurrentTranslate();
    void UpdateScrollBars();
    void SetBarShown(TQKScrollBar *bar, bool shown);
    void ScrollBarMoved(Qt::Orientation orientation);
    void ZoomCheck();
    void PendingZoomTick();
    void MouseListenerEvent(
        const std::shared_ptr<IEvent> &event, const std::shared_ptr<ISvgElement> &target);
    void EnsureInfoPanel();

    std::shared_ptr<ISvgDocument> m_document;
    std::shared_ptr<ISvgSvgElement> m_rootElement;
    TSvgViewSize m_size;
    double m_scale = 1.0;
    QPointF m_centerPoint;
    bool m_plainSvg = true;
    bool m_updatingScrollBars = false;
    int m_pendingZoomTries = 0;
    QTimer *m_zoomCheckTimer;
    QTimer *m_pendingZoomTimer;
    std::shared_ptr<TEventListener> m_mouseListener;
    std::shared_ptr<TEventListener> m_zoomListener;
    QTextBrowser *m_infoPanel = nullptr;
    QString m_viewerDownloadUrl;
    QPointer<QMenu> m_popupMenu;

    TSvgMouseEvent m_onSvgClick;
    TSvgMouseEvent m_onSvgDblClick;
    TSvgMouseEvent m_onSvgMouseOver;
    TSvgMouseEvent m_onSvgMouseOut;
    TSvgMouseEvent m_onSvgMouseDown;
    TSvgMouseEvent m_onSvgMouseUp;
    TSvgMouseEvent m_onSvgMouseMove;
    TSvgUIEvent m_onSvgZoom;
    TSvgUIEvent m_onSvgScroll;
};
