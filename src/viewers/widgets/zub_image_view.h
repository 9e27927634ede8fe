#pragma once

// The base of every drawing viewer (gear). The viewer facade creates one gear
// per loaded drawing and drives it only through the virtual operations below;
// a gear that does not override one inherits the behaviour given here.
// Besides the contract the base keeps the hotspot links and the machinery all
// gears share: the hint panel that shows a link's HTML hint under the mouse,
// the loading banner, the HTML information and status panels, the hosted
// viewer of the 3D gears, loading a stream through a temporary file and the
// parameters by name.
//
// A gear draws on the viewport. The private messages of the view are events:
// a double click that a hosted viewer reports is posted as a
// DblClickEventType event, and ReleaseLater is deleteLater.

#include "foundation/containers/zub_maps.h"
#include "foundation/gui/zub_window_helpers.h"
#include "viewers/widgets/zub_gear_link.h"
#include "viewers/widgets/zub_html_label.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class IHostBrowser;
class QFrame;
class QIODevice;
class QLabel;
class QPainter;
class QTextBrowser;
class QTimer;
class THotSpotLinksArray;

// The visible part of a drawing (the raster gear gives it in percent of the
// drawing's width and height).
struct TVisibleRect {
    bool Valid = false;
    double Left = 0;
    double Top = 0;
    double Right = 0;
    double Bottom = 0;
};

// An empty picture for a gear's image writer: PNG for ".png" (any case),
// otherwise a 24-bit bitmap.
struct TGearGraphic {
    QByteArray Format; // "PNG" or "BMP"
    QImage::Format PixelFormat = QImage::Format_RGB888;
};
TGearGraphic CreateGraphicForFile(const QString &fileName);

// The missing-viewer text of the information panels: install the named
// viewer (translated), with a link to its download page when there is one.
QString MissingViewerHtml(
    const QString &viewerName, const QString &url, bool withDownloadText, const QString &linkText);

class TQKImageView;

// Lets the owner replace a link's hint; hintIsHtml arrives set.
using TGearLinkHintTextNeeded = std::function<void(
    TQKImageView *sender, TGearLink *link, bool is3D, QString &hintText, bool &hintIsHtml)>;

class TQKImageView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    // ViewOptions bits.
    static constexpr quint8 voSemiTransparency = 0x01;
    static constexpr quint8 voFocusSelected = 0x02;
    static constexpr quint8 voMeasuring = 0x04;
    static constexpr quint8 voComments = 0x08;
    static constexpr quint8 voSelectAssemblies = 0x10;
    static constexpr quint8 voDefault = 0x20;
    static constexpr quint8 voPreview = 0x40;
    static constexpr quint8 voHideToolbars = 0x80;
    // Capabilities bits that the base and the facade read.
    static constexpr int capOwnToolbar = 0x0001;
    static constexpr int capContextMenu = 0x0002;
    static constexpr int capSemiTransparency = 0x0004;
    static constexpr int capFocusSelected = 0x0008;
    static constexpr int capHideParts = 0x0010;
    static constexpr int capAnimations = 0x0020;
    static constexpr int capProcessAnimations = 0x0040;
    static constexpr int capDetailWindow = 0x0400;
    static constexpr int capUnloadWhenHidden = 0x0800;
    static constexpr int cap3D = 0x4000;
    static constexpr int capHandCursors = 0x8000;

    // The double click a hosted viewer reports, handled by DblClickMessage.
    static QEvent::Type DblClickEventType();

    explicit TQKImageView(QWidget *parent = nullptr);
    ~TQKImageView() override;

    // --- published properties (the facade copies the same names) -----------
    bool DrawXOR() const { return m_drawXOR; }
    void SetDrawXOR(bool value) { m_drawXOR = value; }
    QColor ColorLink() const { return m_colorLink; }
    void SetColorLink(const QColor &color) { m_colorLink = color; }
    TLinkStyle LinkStyle() const { return m_linkStyle; }
    void SetLinkStyle(TLinkStyle style) { m_linkStyle = style; }
    Qt::Alignment HintAlign() const { return m_hintAlign; }
    void SetHintAlign(Qt::Alignment alignment) { m_hintAlign = alignment; }
    QColor ColorLinkMarkiert() const { return m_colorLinkMarkiert; }
    void SetColorLinkMarkiert(const QColor &color) { m_colorLinkMarkiert = color; }
    TLinkStyle LinkStyleMarkiert() const { return m_linkStyleMarkiert; }
    void SetLinkStyleMarkiert(TLinkStyle style) { m_linkStyleMarkiert = style; }
    QColor BackColor() const { return m_backColor; }
    const TLinkSource &LinkSource() const { return m_linkSource; }
    void SetLinkSource(const TLinkSource &source) { m_linkSource = source; }
    bool AsyncLoading() const { return m_asyncLoading; }
    TImageFitMode ImageFitMode() const { return m_imageFitMode; }
    void SetImageFitMode(TImageFitMode mode) { m_imageFitMode = mode; }
    QString CryptPassword() const { return m_cryptPassword; }
    bool AllowMouseRepos() const { return m_allowMouseRepos; }
    void SetAllowMouseRepos(bool value) { m_allowMouseRepos = value; }
    void SetOnLinkHintTextNeeded(TGearLinkHintTextNeeded handler);
    // Pictures named by HTML hints and panels.
    void SetOnHtmlImageNeeded(THtmlImageNeeded handler);

    // --- state --------------------------------------------------------------
    int Zoom() const { return m_zoom; }
    bool PaintEnabled() const { return m_paintEnabled; }
    void SetPaintEnabled(bool value) { m_paintEnabled = value; }
    bool HintOnMarkedLink() const { return m_hintOnMarkedLink; }
    int OverlayTop() const { return m_overlayTop; }
    void SetOverlayTop(int value) { m_overlayTop = value; }
    int DetailLeft() const { return m_detailLeft; }
    int DetailTop() const { return m_detailTop; }
    int DetailWidth() const { return m_detailWidth; }
    int DetailHeight() const { return m_detailHeight; }
    void SetDetailLeft(int value); // at least 0
    void SetDetailTop(int value); // at least 0
    void SetDetailWidth(int value); // at least 5
    void SetDetailHeight(int value); // at least 5
    QString TempFileName() const { return m_tempFileName; }
    QWidget *HostControl() const { return m_hostControl; }
    void SetHostControl(QWidget *control) { m_hostControl = control; }
    void SetHostWindow(QWidget *window) { m_hostWindow = window; }
    const TMapStrToStr &Params() const { return m_params; }
    // Replaces the parameters by a copy of the map.
    void SetParams(const TMapStrToStr &params);

    // --- virtual operations, in the order of the gear contract -------------
    // An empty name unloads.
    virtual void LoadFromFile(const QString &fileName) = 0;
    virtual void GetFileName(QString &fileName) = 0;
    virtual int GetZoom();
    virtual void SetZoom(int zoom);
    virtual int GetImageWidth();
    virtual int GetImageHeight();
    virtual void Refresh(bool repaint);
    virtual bool GetDetailWindowVisible() = 0;
    virtual void SetDetailWindowVisible(bool visible) = 0;
    virtual void SaveToFile(const QString &fileName);
    virtual void SetBackColor(const QColor &color);
    virtual void SetHintOnMarkedLink(bool value);
    virtual void SetViewOptions(quint8 options);
    virtual quint8 GetViewOptions();
    // AsyncLoading stays false unless a gear can load in the background.
    virtual void SetAsyncLoading(bool value);
    virtual bool GetPartVisible(const QString &key);
    virtual void SetPartVisible(const QString &key, bool visible);
    virtual QWidget *GetHostWindow();
    virtual bool HasDocument() = 0;
    virtual void SetCryptPassword(const QString &password);
    // Value is cleared, then looked up; false when the name is absent.
    virtual bool GetParam(const QString &name, QString &value);
    // An empty value removes the name.
    virtual void SetParam(const QString &name, const QString &value);
    virtual int GetCapabilities();
    virtual int GetToolbarHeight();
    // The view's own mouse-down handling (MouseDown).
    virtual void HostMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    // Opens the address with the desktop.
    virtual void InfoPanelLinkClick(const QString &href);
    // Writes the stream to a private temporary file and loads that; see the
    // source for the protected form. False for an empty stream.
    virtual bool LoadViaTempFile(QIODevice *stream, const QString &extension, bool protect);
    // Every application event passes here while a hosted viewer is shown.
    virtual void HostMessage(QObject *receiver, QEvent *event, bool &handled);
    virtual void ClearLinks();
    virtual int AddLink(int left, int top, int right, int bottom, const QString &key,
        const QString &textVer, const QString &hintText, bool hintIsHtml, const QString &kind,
        const QString &extInfo, const QColor &linkColor, TLinkStyle linkStyle,
        const QColor &markedColor, TLinkStyle markedStyle);
    // Marks the links with exactly this key and unmarks every other.
    virtual void MarkLinks(const QString &key);
    // Marks the links whose key is in the list (compared as the list
    // compares, case-insensitively by default) and unmarks every other.
    virtual void MarkLinksInList(
        const QStringList &keys, Qt::CaseSensitivity cs = Qt::CaseInsensitive);
    virtual TGearLink *LinkAtCursor() = 0;
    virtual int ClientToImageX(int x);
    virtual int ClientToImageY(int y);
    virtual void ScrollToImagePos(int x, int y);
    virtual void ScrollBy(int dx, int dy);
    virtual void CenterLink(TGearLink *link);
    // Shows or hides the hint panel for the link under the mouse.
    virtual void UpdateHint();
    virtual void FocusSelected(bool value);
    virtual void ShowPanWindow(QWidget *parent) = 0;
    virtual void HidePanWindow() = 0;
    virtual void ExportImage(const QString &fileName, int sizeLimit) = 0;
    virtual void GetVisibleRect(TVisibleRect &rect);
    virtual void DrawRubberBand(const QPoint &p1, const QPoint &p2);
    virtual double ZoomToRect(const QRect &rect);
    virtual void Redraw();
    virtual void CopyToClipboard() = 0;
    virtual int GetMaxZoom();
    virtual int GetBitsPerPixel();
    virtual void ReadHotspotSources(THotSpotLinksArray &table) = 0;
    virtual void ShowHostContextMenu();
    virtual bool HideSelectedParts();
    virtual void UnhideSelectedParts();
    virtual void ShowAllParts();
    // 0 play backwards, 1 stop, 2 pause, 3 play.
    virtual void AnimationCommand(quint8 command);
    // False: not available yet, ask again.
    virtual bool GetAnimationNames(QStringList &names);
    virtual void SetAnimationIndex(int index);
    virtual bool GetDetailWindowActive();
    // fileName is a name or a bare extension that tells the format.
    virtual bool LoadFromStream(QIODevice *stream, const QString &fileName);
    virtual void RenderToBitmap(QImage &bitmap, int size);

    // Repaints and resets the cursor as for a mouse outside any link.
    void Invalidate();

    // --- links ---------------------------------------------------------------
    TGearLink *GetLink(int index) const;
    int GetLinkCount() const { return int(m_links.size()); }
    // The first link at or after startIndex with exactly this key, or none.
    TGearLink *FindLink(const QString &key, int startIndex = 0) const;
    int CountLinks(const QString &key) const;
    void UnmarkAllLinks();
    // True when every link is marked exactly when its key is in the list.
    bool MarkingMatches(
        const QStringList &keys, Qt::CaseSensitivity cs = Qt::CaseInsensitive) const;
    // The colour and style a gear draws the link with: the view's, replaced by
    // the link's own where its default flag is clear.
    QColor LinkDrawColor(const TGearLink &link) const;
    TLinkStyle LinkDrawStyle(const TGearLink &link) const;
    // The link's hint, as the owner may replace it; empty for no link.
    void GetHintText(TGearLink *link, QString &text);

    void DoZoomChange();

    // --- panels --------------------------------------------------------------
    void ShowLoadingBanner();
    void HideLoadingBanner();
    void ShowMissingViewerInfo(const QString &viewerName, const QString &url, bool withDownloadText,
        const QString &linkText);
    void ShowInfoText(const QString &html);
    void ShowStatusText(const QString &html);
    void HideStatusText();
    // The hint panel (created with the view) and the optional panels, none
    // until first used.
    QFrame *HintPanel() const { return m_hintPanel; }
    TQKHtmlLabel *HintLabel() const { return m_hintLabel; }
    QWidget *LoadingBanner() const;
    QTextBrowser *InfoPanel() const { return m_infoPanel; }
    QLabel *StatusPanel() const { return m_statusPanel; }

    // --- hosted viewer -------------------------------------------------------
    // False when the information panel is already shown; otherwise creates the
    // hosted browser as HostControl, or shows which viewer to install and
    // returns false when that fails.
    bool CreateHostBrowser(const QString &testClass, const QString &viewerName, const QString &url,
        const QString &linkText, std::function<void()> onDocumentComplete);
    void ClearHostBrowser();
    void DestroyHostBrowser();
    IHostBrowser *HostBrowser() const { return m_hostBrowser.get(); }
    // Delivers the pending events of the views' windows and hosted viewers.
    static void ProcessHostMessages(const QList<TQKImageView *> &controls, bool flag);

    // Frees the view once the event loop is back, never inside one of its own
    // handlers.
    void ReleaseLater();

    // The value of the line "name=value" of a selection text (lines split at
    // carriage returns).
    static bool ParamFromSelection(const QString &text, const QString &name, QString &value);
    static bool SelectionPath(const QString &text, QString &value);
    static bool SelectionValue(const QString &text, QString &value);

Q_SIGNALS:
    void LinkClick(TGearLink *link);
    void LinkDblClick(TGearLink *link);
    void ZoomChange(int newZoom);
    void Loaded();
    // Asks the owner to turn to another page or sheet by offset.
    void ScrollPage(int offset);
    // After a gear painted its drawing, for overlays.
    void QKPaint(QPainter *painter);
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void MouseMove(TShiftState shift, int x, int y);
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    void Click();
    void DblClick();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    // The double click of the view: LinkDblClick for the link under the mouse,
    // else DblClick.
    virtual void DblClickMessage();
    // The cursor over the drawing: the open hand while panning is possible.
    void UpdateMouseCursor(bool overDrawing);
    // The hint logic for a cursor position and the widget under it.
    void UpdateHintAt(const QPoint &globalPos, QWidget *widgetUnder);
    void PostDblClick();

    int m_zoom = 100;
    quint8 m_viewOptions = voDefault;
    quint16 m_capabilities = 0;
    QColor m_backColor = QColor(255, 255, 255);
    bool m_asyncLoading = false;
    bool m_hintOnMarkedLink = false;
    QString m_cryptPassword;

private:
    class HostMessageFilter;

    void HideHint();
    void LayoutPanels();
    void RemoveTempFile();
    QWidget *PanelParent() const;
    void EnsureInfoPanel();

    bool m_drawXOR = false;
    QColor m_colorLink = QColor(0, 255, 0);
    TLinkStyle m_linkStyle = lsLine;
    Qt::Alignment m_hintAlign = Qt::AlignHCenter;
    QColor m_colorLinkMarkiert = QColor(255, 128, 128);
    TLinkStyle m_linkStyleMarkiert = lsFull;
    TLinkSource m_linkSource;
    TImageFitMode m_imageFitMode = ifmAlways;
    bool m_allowMouseRepos = true;
    TGearLinkHintTextNeeded m_onLinkHintTextNeeded;
    THtmlImageNeeded m_onHtmlImageNeeded;

    bool m_paintEnabled = true;
    int m_overlayTop = 2;
    int m_detailLeft = 0;
    int m_detailTop = 0;
    int m_detailWidth = 5;
    int m_detailHeight = 5;
    QString m_tempFileName;
    bool m_tempFileServed = false;
    QPointer<QWidget> m_hostControl;
    QPointer<QWidget> m_hostWindow;
    TMapStrToStr m_params;
    std::vector<std::unique_ptr<TGearLink>> m_links;
    // The links per key, kept with the list: a parts list asks for every row.
    QHash<QString, int> m_linkCounts;
    bool m_handCursorSet = false;

    QFrame *m_hintPanel = nullptr;
    TQKHtmlLabel *m_hintLabel = nullptr;
    QFrame *m_bannerPanel = nullptr;
    QPointer<QWidget> m_bannerForm;
    QTimer *m_bannerTimer = nullptr;
    QTextBrowser *m_infoPanel = nullptr;
    QLabel *m_statusPanel = nullptr;

    std::unique_ptr<IHostBrowser> m_hostBrowser;
    HostMessageFilter *m_hostFilter = nullptr;
    bool m_contextMenuRequest = false;
};

// The base of the raster and SVG gears: wheel zoom, and the keyboard focus
// follows the mouse into the view and back out of it.
class TQKImageViewMouseWheel : public TQKImageView
{
    Q_OBJECT
public:
    explicit TQKImageViewMouseWheel(QWidget *parent = nullptr);

    bool WheelEnabled() const { return m_wheelEnabled; }
    void SetWheelEnabled(bool value) { m_wheelEnabled = value; }

    // Zoom × 1.2 for a positive delta, / 1.2 otherwise, rounded to nearest
    // (halves to even) and kept within 100 .. GetMaxZoom.
    int WheelZoom(int zoom, int delta);

protected:
    void wheelEvent(QWheelEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;

    void MouseMoved();
    void MouseLeft();

private:
    QTimer *m_timer;
    bool m_wheelEnabled = true;
    QPoint m_createPos;
    QPointer<QWidget> m_rememberedControl;
};
