#pragma once

// The raster gear: the everyday drawing view of the parts-list page for TIFF,
// GIF, PCX, JPEG, BMP and PNG drawings. The picture engine holds the picture
// and does every pixel operation; the gear computes scale and scroll
// positions, keeps a scaled copy of the visible part, draws the hotspot links
// over it and answers the gear contract.
//
// Coordinates. Drawing coordinates are picture pixels, y growing downwards;
// links are held in them. The view size (W, H) is the view area's size, bars
// included. The scale s fits the whole drawing into the view at zoom 100:
// s = min(H / height, W / width) * zoom / 100. A drawing smaller than the view
// is centred; otherwise the bar positions, in tenths of a view pixel, give the
// origin. Every conversion truncates towards zero.
//
// Without a window the gear is the picture tool of printing, the drawing
// converter and picture import: a gear created without a parent is never
// shown, and its picture operations work all the same.

#include "viewers/widgets/zub_image_view.h"
#include "viewers/zub_picture_engine.h"

#include <QImage>
#include <QPointer>

#include <vector>

class QIODevice;
class TfrmGearPanWindow;
class TQKScrollBar;
class TQKVirtualScrollBox;

// The colour a link is drawn with, given the device's nearest colour to the
// requested one: on a device without enough colours a requested colour can
// come out grey, and then becomes pure blue, green or red by which of its
// components is largest.
QColor LinkPenColor(const QColor &requested, const QColor &nearest);
// The nearest colour a device of that colour depth shows: the colour itself
// from 15 bits on, black or white for 1 bit, else the nearest of the sixteen
// standard colours.
QColor NearestDeviceColor(const QColor &requested, int depth);

class TQKGearDll : public TQKImageViewMouseWheel
{
    Q_OBJECT
public:
    explicit TQKGearDll(QWidget *parent = nullptr);
    ~TQKGearDll() override;

    // --- the gear contract ---------------------------------------------------
    // Loads an existing file (the name is kept whatever the result); an empty
    // or missing name unloads. Raises when an existing file cannot be opened.
    void LoadFromFile(const QString &fileName) override;
    void GetFileName(QString &fileName) override;
    // Keeps the drawing point in the middle of the view in the middle; the
    // current value changes nothing. No bounds: callers keep 100 .. max.
    void SetZoom(int zoom) override;
    int GetImageWidth() override;
    int GetImageHeight() override;
    void Refresh(bool repaint) override;
    bool GetDetailWindowVisible() override;
    void SetDetailWindowVisible(bool visible) override;
    void SaveToFile(const QString &fileName) override;
    // Bit $40 (preview) switches the wheel zoom off.
    void SetViewOptions(quint8 options) override;
    // True once a loaded picture has been painted, until it changes.
    bool HasDocument() override;
    TGearLink *LinkAtCursor() override;
    int ClientToImageX(int x) override;
    int ClientToImageY(int y) override;
    // The drawing point to the top left of the view, as far as the range
    // allows.
    void ScrollToImagePos(int x, int y) override;
    void ScrollBy(int dx, int dy) override;
    void CenterLink(TGearLink *link) override;
    void ShowPanWindow(QWidget *parent) override;
    void HidePanWindow() override;
    // Always TIFF: CCITT group 4 for 1 bit, PackBits else. sizeLimit is unused.
    void ExportImage(const QString &fileName, int sizeLimit) override;
    // Valid above zoom 100 with a picture: the view's corners in percent of
    // the drawing's width and height.
    void GetVisibleRect(TVisibleRect &rect) override;
    // Toggles a dotted inverting frame between the points: drawing the same
    // band twice removes it. The next repaint of the drawing removes them all.
    void DrawRubberBand(const QPoint &p1, const QPoint &p2) override;
    // The rectangle's corners are left(), top() and right(), bottom(), in view
    // pixels. Zooms so that the rectangle fills the view and centres on its
    // middle; returns the zoom before truncation. Without a picture nothing
    // happens and the current zoom comes back.
    double ZoomToRect(const QRect &rect) override;
    void CopyToClipboard() override;
    // 1 without picture.
    int GetBitsPerPixel() override;
    // The SEN file beside the drawing (its name with ".sen"), when there is one.
    void ReadHotspotSources(THotSpotLinksArray &table) override;
    // The format comes from the content; fileName is not used.
    bool LoadFromStream(QIODevice *stream, const QString &fileName) override;

    // --- the picture tool ------------------------------------------------------
    PictureEngine &Engine() { return m_engine; }
    const PictureEngine &Engine() const { return m_engine; }
    void SetSaveFormat(int code) { m_engine.SetSaveFormat(code); }
    int GetSaveFormat() const { return m_engine.GetSaveFormat(); }
    int GetSaveOptions() const { return m_engine.GetSaveOptions(); }
    void GetFormatName(QString &name) const { name = m_engine.GetFormatName(); }
    void ReduceColors(int bits, int threshold) { m_engine.ReduceColors(bits, threshold); }
    void ReduceToBilevel(int value) { m_engine.ReduceToBilevel(value); }
    void Resize(int width, int height) { m_engine.Resize(width, height); }
    void CropToRect(const QRect &rect) { m_engine.CropToRect(rect); }
    void ConvertColorDepth(int kind) { m_engine.ConvertColorDepth(kind); }
    void Rotate(double degrees) { m_engine.Rotate(degrees); }
    int GetResolutionX() const { return m_engine.GetResolutionX(); }
    int GetResolutionY() const { return m_engine.GetResolutionY(); }
    void SetResolutionX(int dpi) { m_engine.SetResolutionX(dpi); }
    void SetResolutionY(int dpi) { m_engine.SetResolutionY(dpi); }
    void EnsureResolution() { m_engine.EnsureResolution(); }
    // A copy of the image replaces the picture; a null image frees it.
    void SetImage(const QImage &image) { m_engine.SetImage(image); }
    void DrawTo(QPainter &painter, int x, int y) const { m_engine.DrawTo(painter, x, y); }
    void GetLastErrorText(QString &text) const { text = m_engine.GetLastErrorText(); }
    // After every change of the picture: the scaled copy is dropped, the
    // overview gets the new picture and the view repaints.
    void UpdateImageInfo();

    // --- the view ----------------------------------------------------------------
    double GetScale() const;
    QPoint GetOrigin() const;
    int ImageToClientX(int x) const;
    int ImageToClientY(int y) const;
    QPoint ImageToClient(const QPoint &point) const;
    QPoint ClientToImage(const QPoint &point) const;
    // The link's four edges in view pixels.
    QRect ImageRectToClient(const TGearLink &link) const;
    // The drawing point in the middle of the view.
    QPoint GetViewCenter() const;
    // Centres the view on the drawing point, as far as the range allows.
    void CenterOn(int x, int y);
    // Shows, hides and sizes both bars for the current zoom and view size.
    void UpdateScrollBars();
    // The innermost link whose rectangle holds the view point converted to
    // drawing coordinates (edges inclusive; TInnermostLinkChoice).
    TGearLink *LinkAt(const QPoint &clientPos);

    // A sharper part of a drawing held reduced is decoded after the view was
    // painted with what it holds; DetailDecoded follows its repaint request.
    bool DetailPending() const { return m_detailPending; }

    TQKVirtualScrollBox *ViewArea() const { return m_viewArea; }
    QWidget *PaintBox() const { return m_paintBox; }
    TfrmGearPanWindow *PanWindow() const { return m_panWindow; }
    // The rubber bands drawn an odd number of times, normalised.
    const std::vector<QRect> &RubberBands() const { return m_rubberBands; }

Q_SIGNALS:
    void DetailDecoded();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    class PaintSurface;
    friend class PaintSurface;

    struct DisplayKey {
        int zoom = 0;
        QPoint origin;
        QSize viewSize;
        bool operator==(const DisplayKey &) const = default;
    };

    int ViewWidth() const;
    int ViewHeight() const;
    bool HasPictureSize() const;
    void UpdateBar(TQKScrollBar *bar, int imageSize, int viewSize, int origin);
    void SetBarShown(TQKScrollBar *bar, bool shown);
    void LayoutPaintBox();
    void ScrollBarScroll();
    void RepaintView();
    void UpdatePanWindow(bool withPicture);
    void PictureChanged();

    void PaintBoxPaint(QPainter &painter);
    void DrawImage(QPainter &painter);
    void UpdateDisplayCache();
    // The picture pixels the view shows and the view pixels they cover;
    // false when none.
    bool VisiblePart(QRect &source, QRect &target) const;
    void DecodeDetail();
    // The box a picture is fit into as it loads: the view at the zoom; none
    // for a gear without a window (the picture tool keeps whole pictures).
    QSize FitBox() const;
    void DrawLinks(QPainter &painter);
    void DrawLink(QPainter &painter, const TGearLink &link, TLinkStyle style, const QColor &color);
    void DrawRubberBands(QPainter &painter);

    void PaintBoxMousePress(QMouseEvent *event);
    void PaintBoxMouseMove(QMouseEvent *event);
    void PaintBoxMouseRelease(QMouseEvent *event);
    void PaintBoxDoubleClick(QMouseEvent *event);
    void GearClick();
    void GearDblClick();

    PictureEngine m_engine;
    QImage m_displayCopy;
    QPoint m_displayPos;
    DisplayKey m_displayKey;
    bool m_detailWindowVisible = false;
    TQKVirtualScrollBox *m_viewArea;
    QWidget *m_paintBox;
    QPointer<TfrmGearPanWindow> m_panWindow;
    std::vector<QRect> m_rubberBands;
    bool m_settingBars = false;
    bool m_inPaint = false;
    bool m_clickPending = false;
    bool m_detailPending = false;
};
