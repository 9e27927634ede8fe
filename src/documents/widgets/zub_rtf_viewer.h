#pragma once

// The RTF document view: reads the RTF file (deciphered in memory when
// documents are enciphered) into a text document, replaces fonts that are
// not installed, lays it out in pages for page anchors, follows hyperlinks
// and finds search words.

#include "documents/widgets/zub_doku_text_view.h"

#include <QList>
#include <QSizeF>

class QTextBrowser;
class QTextDocument;

class TFormRTFViewer : public TZubTextDokuForm
{
    Q_OBJECT

public:
    explicit TFormRTFViewer(QWidget *owner = nullptr);
    ~TFormRTFViewer() override;

    void ShowDocument() override;
    bool CanPrint() override { return !m_shownFile.isEmpty(); }
    void PrintDocument(bool withDialog, int option) override;
    bool GetCurrentPosition(QString &position) override;
    void CollectHitPositions(const QString &word, QStringList &positions) override;
    void GoToHitPosition(const QString &position) override;
    void GoToAnchor(const QString &anchor) override;

    // Every font of the document that is not installed gets the first
    // installed family among the ends of its name (words dropped from the
    // front), else the translation font. True when something changed.
    bool ReplaceMissingFonts();
    // The pages of the laid-out document (at least 1) and the character
    // position where a page (1-based) begins.
    int PageCount() const { return std::max<int>(1, int(m_pageStarts.size())); }
    int PageStart(int page) const;

    QTextBrowser *RichView() const { return m_richView; }
    const QStringList &Hyperlinks() const { return m_hyperlinks; }

    // The page size the document is laid out in (pixels).
    static QSizeF PageSize();

protected:
    // Hands a linked document to the view base; a seam for tests.
    virtual bool OpenLinked(const QString &target) { return OpenLinkedDocument(target); }

private:
    void LinkClicked(const QUrl &url) override;
    void Paginate();
    void CopyClick() override;
    void PrintClick() override;

    QTextBrowser *m_richView;
    QStringList m_hyperlinks;
    QString m_shownFile;
    QList<int> m_pageStarts;
};
