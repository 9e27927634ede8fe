#pragma once

// The viewer facade: the panel that windows place where a drawing is shown.
// It hides which viewer (gear) shows the drawing: every load picks a gear
// class by the file's extension, creates the gear as its child, copies its
// own stored settings into it, routes the gear's events to its own signals
// and forwards every call to the gear, answering with a stored value or a
// fixed fallback while no gear is loaded.
//
// Settings set before a load (zoom, link colours and styles, view options,
// link source, parameters, ...) are kept and reach every new gear. A replaced
// SVG gear is parked instead of freed, because its hosted viewer must not be
// destroyed during the load that replaces it; the next load that brings a
// file or a stream lets it go, and it is freed once the event loop is back
// (that load's drawing does not wait for it), as is every other replaced
// gear.
//
// The link events (LinkClick, LinkDblClick, the hint text handler) and
// ZoomChange reach the gear when it is connected: owners connect them before
// loading. A gear reports a click on a link as LinkClick only while someone
// listens, and as Click otherwise.

#include "viewers/widgets/zub_image_view.h"
#include "viewers/zub_viewer_kinds.h"

#include "foundation/containers/zub_maps.h"

#include <QFrame>
#include <QMargins>
#include <QMenu>
#include <QPointer>

class QFocusFrame;
class QIODevice;
class QPainter;

class TQKImgViewer : public QFrame
{
    Q_OBJECT

public:
    explicit TQKImgViewer(QWidget *parent = nullptr);
    ~TQKImgViewer() override;

    // --- loading and the gear --------------------------------------------------
    // Keeps the name; a non-empty name lets a parked gear go; the current gear
    // is released. A name that is neither an existing file nor an "http:" or
    // "https:" address leaves the facade without a gear. Otherwise a gear of
    // the extension's class is created, connected and asked to load the name;
    // its errors reach the caller.
    void LoadFromFile(const QString &fileName);
    // With a stream, a parked gear is let go and the current gear released;
    // a stream that is not empty is loaded by a gear of the class fileName (a
    // file name or a bare extension) chooses, and the file name becomes the
    // gear's. A missing or empty stream leaves the facade without a gear.
    // Always true.
    bool LoadFromStream(QIODevice *stream, const QString &fileName);
    void ReleaseGear();
    bool HasGear() const { return m_gear != nullptr; }
    TQKImageView *Gear() const { return m_gear; }
    // The room the gear leaves free at the facade's edges (the strip the
    // viewer's own tools sit in); none at first.
    QMargins GearMargins() const { return m_gearMargins; }
    void SetGearMargins(const QMargins &margins);
    // Where the gear lies inside the facade.
    QRect GearRect() const { return rect().marginsRemoved(m_gearMargins); }
    TGearClass GearClass() const { return m_gearClass; }
    TQKImageView *ParkedGear() const { return m_parkedGear; }
    // A raster gear made ahead, hidden, while another kind of drawing is
    // shown after a raster one: the next raster drawing takes it instead of
    // a gear made in the middle of its load.
    TQKImageView *SpareRasterGear() const { return m_spareRasterGear; }

    // --- stored settings, each copied into every new gear ----------------------
    bool DrawXOR() const;
    void SetDrawXOR(bool value);
    QColor ColorLink() const;
    void SetColorLink(const QColor &color);
    TLinkStyle LinkStyle() const;
    void SetLinkStyle(TLinkStyle style);
    // Kept here and given to a gear when it is connected.
    QColor ColorLinkMarkiert() const { return m_colorLinkMarkiert; }
    void SetColorLinkMarkiert(const QColor &color) { m_colorLinkMarkiert = color; }
    TLinkStyle LinkStyleMarkiert() const { return m_linkStyleMarkiert; }
    void SetLinkStyleMarkiert(TLinkStyle style) { m_linkStyleMarkiert = style; }
    Qt::Alignment HintAlign() const;
    void SetHintAlign(Qt::Alignment alignment);
    QColor BackColor() const { return m_backColor; }
    void SetBackColor(const QColor &color);
    // The stored value; after a gear was connected, what the gear accepted.
    bool AsyncLoading() const { return m_asyncLoading; }
    void SetAsyncLoading(bool value) { m_asyncLoading = value; }
    // ifmAlways without a gear.
    TImageFitMode ImageFitMode() const;
    void SetImageFitMode(TImageFitMode mode);
    QString CryptPassword() const { return m_cryptPassword; }
    void SetCryptPassword(const QString &password);
    bool AllowMouseRepos() const;
    void SetAllowMouseRepos(bool value);
    const TLinkSource &LinkSource() const { return m_linkSource; }
    void SetLinkSource(const TLinkSource &source);
    // Changes only the facade's map (an empty value removes the name); the
    // map reaches a gear when it is connected.
    void SetParam(const QString &name, const QString &value);
    const TMapStrToStr &Params() const { return m_params; }
    void SetOnLinkHintTextNeeded(TGearLinkHintTextNeeded handler);
    void SetOnHtmlImageNeeded(THtmlImageNeeded handler);
    // Gears that host their own viewer window take the menu themselves; for
    // the others the facade shows it on a right click.
    QMenu *PopupMenu() const { return m_popupMenu; }
    void SetPopupMenu(QMenu *menu);

    // --- forwarded to the gear (stored: kept for the next gear) -----------------
    TGearLink *GetLink(int index) const;
    TGearLink *LinkAtCursor() const;
    TGearLink *FindLink(const QString &key) const;
    int GetLinkCount() const;
    int CountLinks(const QString &key) const;
    int AddLink(int left, int top, int right, int bottom, const QString &key,
        const QString &textVer, const QString &hintText, bool hintIsHtml, const QString &kind,
        const QString &extInfo, const QColor &linkColor, TLinkStyle linkStyle,
        const QColor &markedColor, TLinkStyle markedStyle);
    int ClientToImageX(int x) const;
    int ClientToImageY(int y) const;
    int GetCapabilities() const;

    void ClearLinks();
    void MarkLinks(const QString &key);
    void MarkLinksInList(const QStringList &keys);
    void UpdateHint();
    void ScrollToImagePos(int x, int y);
    void ScrollBy(int dx, int dy);
    void DrawRubberBand(const QPoint &p1, const QPoint &p2);
    void CopyToClipboard();
    void CenterLink(TGearLink *link);
    void ShowHostContextMenu();
    void SetPartVisible(const QString &key, bool visible);
    void ShowAllParts();
    void UnhideSelectedParts();
    void AnimationCommand(quint8 command);
    void SetAnimationIndex(int index);
    void HidePanWindow();
    void FocusSelected(bool value);
    void Redraw();
    void ExportImage(const QString &fileName, int sizeLimit);

    void SetZoom(int zoom);
    void Refresh(bool repaint);
    void SetDetailWindowVisible(bool visible);
    void SetDetailLeft(int value);
    void SetDetailTop(int value);
    void SetDetailWidth(int value);
    void SetDetailHeight(int value);
    void SetViewOptions(quint8 options);

    int GetZoom();
    int GetImageWidth();
    int GetImageHeight();
    int GetBitsPerPixel();
    bool GetDetailWindowVisible();
    void GetFileName(QString &fileName);
    QString FileName() const { return m_fileName; }
    quint8 GetViewOptions();

    bool GetPartVisible(const QString &key);
    bool HideSelectedParts();
    bool HasDocument();
    bool GetAnimationNames(QStringList &names);
    bool GetDetailWindowActive();
    bool GetHintOnMarkedLink() const;
    // False without a gear, true after forwarding.
    bool ShowPanWindow(QWidget *parent);
    // 100 without a gear.
    double ZoomToRect(const QRect &rect);
    int GetMaxZoom();
    int GetToolbarHeight();
    int GetOverlayTop() const;
    void GetVisibleRect(TVisibleRect &rect);

    // The current gear's painting (a new gear always starts with it on).
    void SetPaintEnabled(bool value);
    // Capabilities bit $800.
    bool MustUnloadWhenHidden() const;
    // Repaints the facade and the gear.
    void Invalidate();
    // Focuses the facade, then the gear.
    void SetFocus();

Q_SIGNALS:
    // Straight from the gear: the sender is the gear.
    void LinkClick(TQKImageView *sender, TGearLink *link);
    void LinkDblClick(TQKImageView *sender, TGearLink *link);
    void ZoomChange(TQKImageView *sender, int newZoom);
    // Raised by the facade for the gear.
    void Click();
    void DblClick();
    void Loaded();
    void ScrollPage(int offset);
    // The gear's arguments unchanged (gear and facade share their origin).
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void MouseMove(TShiftState shift, int x, int y);
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    void QKPaint(QPainter *painter);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void CreateAndConnect(TGearClass gearClass);
    void ConnectGear(TQKImageView *gear);
    void DisconnectGear(TQKImageView *gear);
    void PushSettings(TQKImageView *gear);
    void ParkSvgGear();
    void FreeParkedGear();
    void QueueSpareRasterGear();
    template <typename Signal> bool Listened(Signal signal) const;

    QPointer<TQKImageView> m_gear;
    QMargins m_gearMargins;
    // the keyboard's place shown around the drawing while it has the focus
    QPointer<QFocusFrame> m_focusFrame;
    TGearClass m_gearClass = TGearClass::None;
    QPointer<TQKImageView> m_parkedGear;
    QPointer<TQKImageView> m_spareRasterGear;
    bool m_shownRaster = false;
    QString m_fileName;

    int m_zoom = 100;
    bool m_drawXOR = false;
    QColor m_colorLink = QColor(0, 255, 0);
    TLinkStyle m_linkStyle = lsLine;
    QColor m_colorLinkMarkiert = QColor(255, 128, 128);
    TLinkStyle m_linkStyleMarkiert = lsFull;
    Qt::Alignment m_hintAlign = Qt::AlignHCenter;
    QColor m_backColor = QColor(255, 255, 255);
    quint8 m_viewOptions = TQKImageView::voDefault;
    bool m_refresh = false;
    bool m_detailWindowVisible = false;
    int m_detailLeft = 0;
    int m_detailTop = 0;
    int m_detailWidth = 0;
    int m_detailHeight = 0;
    TLinkSource m_linkSource;
    bool m_asyncLoading = false;
    TImageFitMode m_imageFitMode = ifmAlways;
    QString m_cryptPassword;
    bool m_allowMouseRepos = true;
    TMapStrToStr m_params;
    TGearLinkHintTextNeeded m_onLinkHintTextNeeded;
    THtmlImageNeeded m_onHtmlImageNeeded;
    QPointer<QMenu> m_popupMenu;

    int m_imageWidth = 0;
    int m_imageHeight = 0;
    int m_bitsPerPixel = 0;
};
