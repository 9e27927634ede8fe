#pragma once

// The SVG gear: the drawing view that the viewer facade creates for SVG and
// SVGZ drawings. It renders nothing itself: it owns an SVG view (TQKSvgIE)
// and adapts it to the gear contract (zoom in percent, coordinates, links,
// marking and centring, the overview window, bitmap export and copy).
//
// Links are not painted over the drawing. Each link is attached to the text
// of the drawing that carries its key (the position number), and a shape (a
// rectangle, or an ellipse for the ellipse styles) is inserted into the
// drawing right before that text, so that it is painted beneath the number.
// Marking a link recolours its shape; a click on the text or on its shape is
// a click on the link.
//
// Coordinates: link rectangles and ClientToImageX/Y are in thousandths of
// the drawing's user units. Zoom is in percent, at most 4000.

#include "viewers/svg/widgets/zub_svg_pan_window.h"
#include "viewers/svg/zub_svg_objects.h"
#include "viewers/widgets/zub_image_view.h"

#include <QImage>
#include <QPointer>

#include <memory>
#include <vector>

class IMouseEvent;
class IUIEvent;
class TQKSvg;
class TQKSvgIE;

class TQKSvgGear : public TQKImageViewMouseWheel
{
    Q_OBJECT
public:
    // One link that got a shape.
    struct TLinkData {
        std::shared_ptr<ISvgTextContentElement> TextElement;
        std::shared_ptr<ISvgElement> Shape;
        TGearLink *Link = nullptr; // one of the base's links, not owned
    };
    using TTextList = std::vector<std::shared_ptr<ISvgTextContentElement>>;

    static constexpr int kMaxZoom = 4000;

    explicit TQKSvgGear(QWidget *parent = nullptr);
    ~TQKSvgGear() override;

    // --- the gear contract ---------------------------------------------------
    void LoadFromFile(const QString &fileName) override;
    void GetFileName(QString &fileName) override;
    int GetZoom() override;
    // At most 4000; 0 or less, or the current zoom, change nothing.
    void SetZoom(int zoom) override;
    // The drawing's size in pixels.
    int GetImageWidth() override;
    int GetImageHeight() override;
    // The gear has no detail window.
    bool GetDetailWindowVisible() override;
    void SetDetailWindowVisible(bool visible) override;
    void SetAsyncLoading(bool value) override;
    QWidget *GetHostWindow() override;
    bool HasDocument() override;
    void SetCryptPassword(const QString &password) override;
    // Shapes already in the drawing stay there until the next load.
    void ClearLinks() override;
    // The base's link, and a shape before the first free text whose trimmed
    // text equals the key (case-sensitive), when there is one. 0 without
    // adding anything while no drawing is bound.
    int AddLink(int left, int top, int right, int bottom, const QString &key,
        const QString &textVer, const QString &hintText, bool hintIsHtml, const QString &kind,
        const QString &extInfo, const QColor &linkColor, TLinkStyle linkStyle,
        const QColor &markedColor, TLinkStyle markedStyle) override;
    void MarkLinks(const QString &key) override;
    void MarkLinksInList(
        const QStringList &keys, Qt::CaseSensitivity cs = Qt::CaseInsensitive) override;
    // The link whose text or shape is under the mouse.
    TGearLink *LinkAtCursor() override;
    int ClientToImageX(int x) override;
    int ClientToImageY(int y) override;
    void ScrollBy(int dx, int dy) override;
    // Centres the first text whose text, untrimmed, equals the link's key;
    // nothing when there is none.
    void CenterLink(TGearLink *link) override;
    void ShowPanWindow(QWidget *parent) override;
    void HidePanWindow() override;
    // The drawing as a 24-bit bitmap file, at most 2000 pixels on its longer
    // side (its size × 100 otherwise), without the shapes; sizeLimit is not
    // used.
    void ExportImage(const QString &fileName, int sizeLimit) override;
    // Valid above zoom 100: the view's corners in percent of the drawing.
    void GetVisibleRect(TVisibleRect &rect) override;
    // Toggles a dotted frame between the points over the drawing: drawing the
    // same band twice removes it; zooming or scrolling removes them all.
    void DrawRubberBand(const QPoint &p1, const QPoint &p2) override;
    double ZoomToRect(const QRect &rect) override;
    void Redraw() override;
    // The view's drawing with its shapes and markings, 500 pixels wide and
    // in the drawing's proportions.
    void CopyToClipboard() override;
    int GetMaxZoom() override;
    void ReadHotspotSources(THotSpotLinksArray &table) override;
    void ShowHostContextMenu() override;
    bool LoadFromStream(QIODevice *stream, const QString &fileName) override;

    // --- for the conversion routines and the tests ------------------------------
    TQKSvgIE *SvgView() const { return m_svgView; }
    // Null while no drawing is bound.
    std::shared_ptr<ISvgSvgElement> RootElement() const;
    // Whether the view could create its renderer.
    bool HostAvailable() const;
    const std::vector<TLinkData> &LinkShapes() const { return m_linkShapes; }
    const TTextList &TextCandidates() const { return m_textCandidates; }
    const TTextList &FreeTextCandidates() const { return m_freeTextCandidates; }
    const std::shared_ptr<ISvgElement> &ClickedElement() const { return m_clickedElement; }
    TQKSvgPanWindow *PanWindow() const { return m_panWindow; }
    const std::vector<QRect> &RubberBands() const { return m_rubberBands; }
    // The link whose text or shape the element is (a tspan of a plain
    // drawing stands for its text); null for none.
    TGearLink *LinkOfElement(const std::shared_ptr<ISvgElement> &element) const;
    // The innermost link whose text or shape is drawn at the view point
    // (TInnermostLinkChoice); null for none.
    TGearLink *LinkAtClient(const QPointF &client) const;
    // The bitmap CopyToClipboard puts on the clipboard.
    QImage ClipboardImage();

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    class Overlay;

    static QEvent::Type LinkDblClickEventType();

    void CollectTextCandidates();
    void CreateShape(const std::shared_ptr<ISvgTextContentElement> &text, TGearLink *link);
    void ApplyColors(const QString &key);
    QColor NormalColor(const TGearLink &link) const;
    QColor MarkedColorOf(const TGearLink &link) const;
    TLinkStyle NormalStyle(const TGearLink &link) const;
    TLinkStyle MarkedStyleOf(const TGearLink &link) const;
    // The view-box point under the middle of the view.
    QPointF ViewCenter() const;
    void LayoutView();
    void ClearRubberBands();

    void ViewClick();
    void ViewDblClick();
    void SvgClick(const std::shared_ptr<ISvgElement> &target, const IMouseEvent &mouse);
    void SvgDblClick(const IMouseEvent &mouse);
    // Over and moving: the link under the mouse, and its hint.
    void SvgHover(const IMouseEvent &mouse);
    TGearLink *LinkAtMouse(const IMouseEvent &mouse) const;
    void SvgMouseOut();
    void SvgZoom();
    void SvgScroll();

    TQKSvgIE *m_svgView;
    Overlay *m_overlay;
    std::vector<TLinkData> m_linkShapes;
    TTextList m_textCandidates;
    TTextList m_freeTextCandidates;
    TGearLink *m_hoverLink = nullptr;
    std::shared_ptr<ISvgElement> m_clickedElement;
    QPointer<TQKSvgPanWindow> m_panWindow;
    std::vector<QRect> m_rubberBands;
};

// The view's drawing as it stands (shapes and markings included), whole, in
// a 24-bit bitmap on white that is width pixels wide and has the drawing's
// proportions; the bitmap is left alone when the view has no drawing.
void RenderSvgViewToBitmap(TQKSvg *view, QImage &bitmap, int width);

// Registers the SVG gear with the viewer facade and the SVG renderer of the
// drawing pictures (bitmaps and picture files of SVG drawings).
void RegisterSvgViewer();
