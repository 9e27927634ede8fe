#pragma once

// The SVG view with its renderer inside the program: the drawing is read
// into our document model (TSvgDom) and painted by Qt Svg, which runs no
// scripts, on a surface that fills the view's client area. The surface is
// the renderer's window: it fits the drawing's view box into itself,
// applies the root's currentScale and currentTranslate, hit-tests the mouse
// on the drawing and delivers DOM events, pans with Alt and a drag, and has
// its own context menu. Before the surface sees its mouse events the view
// turns them into its own mouse, click and double-click events and its
// popup menu.
//
// Nothing of a drawing is written to disk: files are read into memory
// (compressed ones inflated there), a stream is kept in memory under a name
// of its own (so that the overview can open it by that name), and a
// protected stream is deciphered in memory. Web addresses are fetched. A
// load is bounded by LoadTimeout; a drawing that does not arrive, cannot be
// deciphered or is no SVG leaves an error panel.

#include "viewers/svg/widgets/zub_svg_view.h"

#include <QPointer>

class QNetworkAccessManager;
class QNetworkReply;

class TQKSvgIE : public TQKSvg
{
    Q_OBJECT
public:
    explicit TQKSvgIE(QWidget *parent = nullptr);
    ~TQKSvgIE() override;

    void CreateHost() override;
    void AppMessage(QObject *receiver, QEvent *event, bool &handled) override;
    // Accepted: a web address, a drawing kept in memory, or an existing file
    // with SVG content (IsSvgFileContent). Anything else hides the renderer
    // and keeps FileName. Without AsyncLoading the call returns with the
    // drawing bound (or the error panel shown).
    void LoadFromFile(const QString &fileName) override;
    void ProcessMessages() override;
    QWidget *HostControl() override;
    // With AsyncLoading a load returns at once and binds its drawing from the
    // event loop; Loaded tells when.
    void SetAsyncLoading(bool value) override;
    QWidget *HostWindow() override;
    // The next right-button press opens the renderer's menu instead of the
    // program's popup menu.
    void ShowContextMenu() override;
    // The whole stream (from its start). Without CryptPassword it must be SVG
    // content as a file must; with it, it must not be empty and may be
    // enciphered with the file cipher under that password.
    bool LoadFromStream(QIODevice *stream) override;

    bool HostReady() const { return m_hostReady; }
    // The renderer's own context menu; null until first opened.
    QMenu *RendererMenu() const { return m_rendererMenu; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void LayoutHost() override;

private:
    class Surface;
    friend class Surface;

    void ReleaseHost();
    // Creates the host and starts loading the data (or the address).
    void StartLoad(const QString &name, const QByteArray &data, const QString &password,
        const QString &caption, bool ownMemoryName);
    void DocumentArrived(quint64 serial, const QByteArray &data);
    void LoadFailed(quint64 serial, const QString &message);
    // Binds the renderer's new document when it is not the bound one.
    void CheckNewDocument();
    void WaitForDocument(quint64 serial);
    void ShowRendererMenu(const QPoint &globalPos);
    void ZoomRenderer(double factor);

    QPointer<Surface> m_surface;
    QPointer<QMenu> m_rendererMenu;
    QNetworkAccessManager *m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
    QTimer *m_loadTimer;
    quint64 m_loadSerial = 0;
    QString m_loadPassword;
    QString m_memoryName;
};
