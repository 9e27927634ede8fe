#pragma once

// The browser document view: HTML pages, text and XML files and web
// addresses in the embedded web browser. Enciphered documents come through
// the local document server. Catalogue links inside a page become link
// commands; links to other web sites open in the system web browser; copy
// and print keys are blocked when the document may not be printed.

#include "documents/widgets/zub_doku_form.h"
#include "documents/widgets/zub_doku_view_parts.h"

#include <QStringList>
#include <QUrl>
#include <QWebEnginePage>

class QPrinter;
class QWebEngineProfile;
class QWebEngineView;
class TFormIEViewer;

// The page of the view: every navigation asks the view first; new windows
// are caught and their address handled like a link.
class TIEViewerPage : public QWebEnginePage
{
    Q_OBJECT

public:
    TIEViewerPage(QWebEngineProfile *profile, TFormIEViewer &view, bool newWindow);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;

private:
    TFormIEViewer &m_view;
    bool m_newWindow;
};

class TFormIEViewer : public TZubDokuForm
{
    Q_OBJECT

public:
    explicit TFormIEViewer(QWidget *owner = nullptr);
    ~TFormIEViewer() override;

    void EmbedInto(QWidget *parent) override;
    bool LoadFile(const QString &fileName) override;
    void ShowDocument() override;
    bool CanPrint() override { return IsPrintAllowed(); }
    bool SupportsHitPositions() override { return true; }
    void PrintDocument(bool withDialog, int option) override;
    void HideView() override;
    void ShowView() override;
    void SetToolBarVisible(bool visible) override;
    bool GetCurrentPosition(QString &position) override;
    bool SetPrintEnabled(bool enabled) override;
    void CollectHitPositions(const QString &word, QStringList &positions) override;
    void GoToHitPosition(const QString &position) override;
    void GoToAnchor(const QString &anchor) override;

    // The word's places in one document of the page (frame -1: the page
    // itself, else the frame with that number) as bookmarks "offset,length"
    // (character offset in the document's text).
    QStringList CollectWordBookmarks(int frame, const QString &word);
    // Selects a bookmark's range; false when it cannot be found.
    bool SelectBookmark(int frame, const QString &bookmark);

    // Whether a navigation to the address may proceed (handles it otherwise).
    // A frame loading its own page (no link clicked) always proceeds.
    bool BeforeNavigate(const QString &target, bool isMainFrame, bool linkClicked);
    // An address a page wants to open in a new window.
    void NewWindowRequest(const QString &target);

    QWebEngineView *Browser() const { return WebBrowser; }
    QString Address() const { return m_address; }
    QString LastUrl() const { return m_lastUrl; }
    bool IsDocumentComplete() const { return m_documentComplete; }
    const QStringList &FrameNames() const { return m_frameNames; }
    QAction *PrintButton() const { return m_bar.btnPrint; }
    QAction *PreviewButton() const { return m_bar.btnPreview; }
    QAction *CopyButton() const { return m_bar.btnCopy; }
    // Waits (pumping events) until the document is complete; false when the
    // browser did not finish within the bound.
    bool WaitDocumentComplete();

Q_SIGNALS:
    // The page is complete and its links are rewritten.
    void DocumentCompleted();

protected:
    // Hands a linked document to the view base; a seam for tests.
    virtual bool OpenLinked(const QString &target) { return OpenLinkedDocument(target); }
    // Opens a web or mail address on the desktop; a seam for tests.
    virtual bool OpenExternal(const QUrl &url);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Navigate(const QString &url);
    void LoadFinished(bool ok);
    void UpdateShortcutHook();
    bool IsBrowserPart(QObject *object) const;
    QVariant RunScript(const QString &script);
    void PrintTo(QPrinter &printer);

    QWidget *PanelMain;
    QWebEngineProfile *m_profile;
    QWebEngineView *WebBrowser;
    TDokuToolBar m_bar;
    QStringList m_frameNames;
    bool m_documentComplete = false;
    bool m_navigatedBefore = false;
    bool m_hookInstalled = false;
    int m_loadGeneration = 0;
    QString m_address;
    QString m_lastUrl;
    QUrl m_ownNavigation;
};
