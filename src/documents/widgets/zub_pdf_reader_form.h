#pragma once

// The document view for PDF files. It shows the document with Qt Pdf, fed
// from memory: enciphered documents are deciphered into a buffer and never
// reach the disk. The text layer (words with boxes, link annotations) comes
// from a small interface of its own. Catalogue links clicked inside the
// document become link commands; search hits are marked on the page.

#include "documents/widgets/zub_doku_form.h"
#include "documents/widgets/zub_pdf_text_layer.h"

#include <QBuffer>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>

class QLabel;
class QPdfDocument;
class QPrinter;
class QProgressBar;
class QPushButton;
class QTimer;
class TPdfPageView;

class TFormPdfReaderHttp : public TZubDokuForm
{
    Q_OBJECT

public:
    enum class TState {
        Idle, // nothing shown yet
        Loading, // bytes handed over, the document is being read
        Loaded, // the document is on screen
        Error // the file could not be read or shown
    };

    explicit TFormPdfReaderHttp(QWidget *owner = nullptr);
    ~TFormPdfReaderHttp() override;

    // Prepares the printer of a print without dialog (the default printer
    // by default).
    using TPrinterSetup = std::function<void(QPrinter &printer)>;
    static void SetPrinterSetup(TPrinterSetup setup);

    void EmbedInto(QWidget *host) override;
    bool LoadFile(const QString &fileName) override;
    QString GetFileName() override { return m_file; }
    void ShowDocument() override;
    bool CanPrint() override { return !m_lastShown.isEmpty(); }
    bool SupportsHitPositions() override { return true; }
    void PrintDocument(bool withDialog, int option) override;
    void HideView() override;
    void ShowView() override;
    void SetToolBarVisible(bool /*visible*/) override { }
    bool GetCurrentPosition(QString &position) override;
    void CollectHitPositions(const QString &word, QStringList &positions) override;
    void GoToHitPosition(const QString &position) override;
    // The page text is 0-based.
    void GoToAnchor(const QString &page) override;

    // Qt Pdf is part of the program: the view can always show documents.
    bool IsViewable() const { return true; }
    // Forgets the file last shown and shows it again.
    void Reload();
    // Frees the form now, or once the current load has ended.
    void Release();
    // What a click on a link address does; true when the view handled it
    // (the document stays where it is), false when it is not followed.
    bool LinkClicked(const QString &url);
    // The file behind an address of the local document server, else empty.
    QString ServerUrlToFile(const QString &url) const;
    // Prints every page of the document on the printer; false when there is
    // no document or the printer cannot be started.
    bool PrintTo(QPrinter &printer);

    TState State() const { return m_state; }
    QString StateText() const;
    QString LastShown() const { return m_lastShown; }
    // How often a document was handed to the viewer.
    int LoadCount() const { return m_loadCount; }
    int PageCount() const;
    // The page on screen (0-based), -1 without a document.
    int CurrentPage() const;
    bool IsPageJumpPending() const;
    // The marked places: page and boxes in PDF points.
    int HighlightPage() const { return m_highlightPage; }
    QList<QRectF> HighlightBoxes() const { return m_highlightBoxes; }
    const IZubPdfTextLayer &TextLayer() const { return *m_textLayer; }
    QPdfDocument *Document() const { return m_document; }

Q_SIGNALS:
    // The document has been read and is shown.
    void DocumentLoaded(TFormPdfReaderHttp *sender);

private:
    void BuildPanels();
    bool ReadDocumentBytes(QByteArray &bytes, QString &error);
    void StartLoading(const QByteArray &bytes);
    void OnLoadingTimer();
    void TryPageJump();
    void ShowError(const QString &text);
    void SetHighlight(int page, const QList<QRectF> &boxes);
    void HighlightWords(int page, int index, int length);
    void SearchText(const QString &text);
    void OnPageClicked(int page, const QPointF &point);

    QWidget *m_panelMain = nullptr;
    QWidget *m_panelLoading = nullptr;
    QLabel *m_loadingLabel = nullptr;
    QProgressBar *m_loadingBar = nullptr;
    QWidget *m_panelError = nullptr;
    QLabel *m_errorLabel = nullptr;
    QPushButton *m_reloadButton = nullptr;
    TPdfPageView *m_view = nullptr;
    QPdfDocument *m_document = nullptr;
    QTimer *m_timerNextPos = nullptr;
    QTimer *m_timerLoading = nullptr;
    std::unique_ptr<IZubPdfTextLayer> m_textLayer;
    QByteArray m_bytes;
    QBuffer m_buffer;

    TState m_state = TState::Idle;
    QString m_file;
    QString m_lastShown;
    QString m_nextPage;
    int m_loadCount = 0;
    bool m_navigating = false;
    bool m_releasePending = false;
    int m_highlightPage = -1;
    QList<QRectF> m_highlightBoxes;
};
