#pragma once

// The CGM gear: CGM drawings over the object tree of our own reader
// (TCgmModel), drawn by the CGM renderer. The drawing's hotspot links are
// tied to its application structures by name; a link marks its objects in
// their own shapes (not as rectangles), a click on an object reports the link
// of the object or of its nearest linked ancestor, the mouse over an object
// makes that link the one under the cursor (its hint shows), objects are
// hidden and shown through their visibility, and the detail window shows the
// same drawing with only the marked or picked objects' branches.
//
// Zoom 100 fits the whole picture into the view; above it the view is
// moved by ScrollBy (the viewer form pans with the left button). The gear
// serves any model; only a CGM model is drawn.

#include "viewers/3d/widgets/zub_isoview_detail_window.h"
#include "viewers/3d/widgets/zub_xvl_gear.h"

#include <QImage>
#include <QPointer>
#include <QSet>
#include <QTransform>

#include <vector>

class TCgmModel;

// One CGM object bound to a link: the object and the link's index.
using TIsoLinkData = T3DLinkBinding;

class TQKIsoViewGear : public TQKXvlGearBase
{
    Q_OBJECT
public:
    explicit TQKIsoViewGear(QWidget *parent);
    ~TQKIsoViewGear() override;

    // --- the gear contract ---------------------------------------------------
    int GetCapabilities() override;
    int GetZoom() override;
    void SetZoom(int zoom) override;
    int GetMaxZoom() override;
    void ScrollBy(int dx, int dy) override;
    void Refresh(bool repaint) override;
    bool GetDetailWindowVisible() override;
    // Shows the detail window at the view's detail bounds with the marked
    // objects (or the current one) isolated; false closes it.
    void SetDetailWindowVisible(bool visible) override;
    void SetBackColor(const QColor &color) override;
    bool HideSelectedParts() override;
    void UnhideSelectedParts() override;
    void ShowAllParts() override;
    bool GetPartVisible(const QString &key) override;
    void SetPartVisible(const QString &key, bool visible) override;
    void MarkLinksInList(
        const QStringList &keys, Qt::CaseSensitivity cs = Qt::CaseInsensitive) override;
    // The drawing's data is read from the stream; fileName names the format
    // and becomes the gear's file name.
    bool LoadFromStream(QIODevice *stream, const QString &fileName) override;
    // The view as shown, as a picture file or on the clipboard.
    void ExportImage(const QString &fileName, int sizeLimit) override;
    void CopyToClipboard() override;

    // --- the viewer's events ---------------------------------------------------
    // A click on an object (null: on no object): the highlight moves to it,
    // the link of the object or of its nearest linked ancestor is reported
    // (none when there is none) and the detail window isolates it.
    void ShellPicked(I3DNode *node) override;

    // --- the drawing -------------------------------------------------------------
    // The model as a CGM model; null without one, or for a model of
    // another reader.
    TCgmModel *CgmModel() const;
    // The shown object under the view point; null for none.
    I3DNode *ObjectAt(const QPoint &viewPos) const;
    // VDC to view pixels at the current zoom and position.
    QTransform ViewTransform() const;
    // Zooms so that the objects (with everything inside them) fill most of
    // the view, at zoom 100 at least; the whole picture without objects.
    void ZoomToObjects(const QList<I3DNode *> &objects);
    // Only these objects and what lies inside them are painted, not the
    // sheet around them (frame, title, the assemblies' own lines): the detail
    // window's view of its parts. An empty list paints the whole drawing.
    void SetPaintedObjects(const QList<I3DNode *> &objects);
    // The objects drawn highlighted, in order.
    QList<I3DNode *> HighlightedObjects() const;
    // The objects this gear hid.
    QSet<I3DNode *> HiddenObjects() const { return m_hidden; }
    TfrmIsoViewDetailWindow *DetailWindow() const { return m_detailWindow; }
    // The data of a drawing loaded from a stream (empty for a file).
    QByteArray StreamData() const { return m_streamData; }

protected:
    std::unique_ptr<I3DModel> OpenModel(int viewerKind, const QString &fileName) override;
    void ModelLoaded() override;
    void ModelReleased() override;

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    // the wheel zooms in and out by a fifth, down to the whole picture
    void wheelEvent(QWheelEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    // The object's visibility; the hidden list follows.
    void SetObjectVisible(I3DNode *node, bool visible);
    void DrawingChanged();
    void RenderCache();
    void ShowInDetailWindow(const QList<I3DNode *> &objects);
    // The link a pick or hover on the object means: its own, else its
    // nearest linked ancestor's.
    void HoverAt(const QPoint &viewPos);

    QSet<I3DNode *> m_hidden;
    QByteArray m_streamData;
    bool m_loadingStream = false;
    int m_viewZoom = 100;
    // the VDC point in the middle of the view (above zoom 100)
    QPointF m_centre;
    bool m_centreSet = false;
    // the objects painted alone (SetPaintedObjects); empty: all
    std::vector<bool> m_paintedObjects;
    QImage m_cache;
    bool m_cacheValid = false;
    QPoint m_pressPos;
    bool m_clickPending = false;
    QPointer<TfrmIsoViewDetailWindow> m_detailWindow;
};
