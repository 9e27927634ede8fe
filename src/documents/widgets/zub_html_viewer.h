#pragma once

// The HTML document view without a web browser: a text browser that shows
// plain HTML pages (no frames, no scripts), follows links to other pages
// itself, hands other documents to the view base and catalogue links to the
// main window.

#include "documents/widgets/zub_doku_text_view.h"

#include <QTextBrowser>

class QWidget;
class TFormHTMLViewer;

// The text browser inside the view: pictures and linked pages are read (and
// deciphered) by the view.
class TDokuTextBrowser : public QTextBrowser
{
    Q_OBJECT

public:
    TDokuTextBrowser(TFormHTMLViewer &view, QWidget *parent);
    QVariant loadResource(int type, const QUrl &name) override;

private:
    TFormHTMLViewer &m_view;
};

class TFormHTMLViewer : public TZubTextDokuForm
{
    Q_OBJECT

public:
    explicit TFormHTMLViewer(QWidget *owner = nullptr);
    ~TFormHTMLViewer() override;

    void ShowDocument() override;
    bool CanPrint() override { return true; }
    void PrintDocument(bool withDialog, int option) override;
    bool SetPrintEnabled(bool enabled) override;
    bool GetCurrentPosition(QString &position) override;
    void CollectHitPositions(const QString &word, QStringList &positions) override;
    void GoToHitPosition(const QString &position) override;
    void GoToAnchor(const QString &anchor) override;

    // A clicked link: true when handled here (the browser must not follow
    // it); otherwise the browser shows the target itself.
    bool HotSpotClick(const QString &url);
    // The file a local link names, relative to the page shown.
    QString ExpandLinkName(const QString &name) const;
    // The bytes of a local file (deciphered when documents are enciphered).
    bool ReadLocalFile(const QString &fileName, QByteArray &bytes);

    QTextBrowser *Browser() const { return FrameViewer; }

protected:
    // Hands a linked document to the view base; a seam for tests.
    virtual bool OpenLinked(const QString &target) { return OpenLinkedDocument(target); }
    // Opens a web or mail address on the desktop; a seam for tests.
    virtual bool OpenExternal(const QUrl &url);

private:
    void LinkClicked(const QUrl &url) override;
    void LoadPage(const QString &fileName, const QString &anchor);
    void CopyClick() override;
    void PrintClick() override;

    TDokuTextBrowser *FrameViewer;
    QString m_shownFile;
    QString m_pageFile;
    QString m_lastWord;
};
