/*
 * Shows PDF documents in Qt's PDF view, from bytes held in memory. LoadFile only notes the file;
 * ShowDocument reads and, with a key, deciphers it, and StartLoading gives the bytes to the PDF
 * document and to the text layer, which supplies words, search hits and links. OnLoadingTimer then
 * moves the state from Loading to Loaded or Error, and page jumps asked for earlier wait on a
 * second timer until that happens. Marks and clicks pass between form and page view in PDF points
 * with pages counted from 0, and the page view converts them to and from pixels.
 */
#include "documents/widgets/zub_pdf_reader_form.h"

#include "documents/widgets/zub_doku_view_parts.h"

#include "documents/documents_logging.h"
#include "documents/zub_doku_http_server.h"
#include "documents/zub_doku_link_target.h"
#include "documents/zub_doku_words.h"

#include "foundation/archive/zub_crypt.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_embed_panel.h"
#include "ui/widgets/zub_translated.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

// The page view: Qt's PDF view with the marked places painted over the pages
// and clicks on the pages reported in PDF points.
class TPdfPageView : public QPdfView
{
public:
    explicit TPdfPageView(QWidget *parent)
        : QPdfView(parent)
    {
        // Mouse events of a scroll area arrive at its viewport, so eventFilter has to be installed
        // there to see the clicks.
        viewport()->installEventFilter(this);
    }

    // Called on a left button release over a page, with the page counted from 0 and the point in
    // PDF points from the page's top left corner. While it is empty, clicks are not reported.
    std::function<void(int page, const QPointF &point)> OnClick;
    // -1 means no marks. The boxes all belong to this one page and are in PDF points; after
    // changing either field the viewport must be updated, as SetHighlight does.
    int MarkPage = -1;
    QList<QRectF> MarkBoxes;

    // Where a page lies in the viewport, laid out as the view lays out its
    // pages one below the other.
    QRectF PageRect(int page) const
    {
        QPdfDocument *pdf = document();
        // A page outside the document gives an empty rectangle, which paintEvent tests for before
        // it divides or draws.
        if (!pdf || page < 0 || page >= pdf->pageCount())
            return {};
        const QMargins margins = documentMargins();
        const qreal resolution = ScreenResolution();
        // Every page is measured even if only the first is wanted: the widest one sets the content
        // width and so the horizontal place of all the others.
        QList<QSizeF> sizes;
        qreal widest = 0;
        for (int at = 0; at < pdf->pageCount(); ++at) {
            QSizeF size = pdf->pagePointSize(at) * resolution;
            if (zoomMode() == ZoomMode::Custom) {
                size *= zoomFactor();
            } else if (zoomMode() == ZoomMode::FitToWidth && size.width() > 0) {
                // The page is stretched to the viewport without its margins. A page 595 points
                // wide is about 793 pixels at 96 dots per inch; in a viewport of 800 with margins
                // of 6 on both sides it becomes 788.
                size *= (viewport()->width() - margins.left() - margins.right()) / size.width();
            } else if (size.width() > 0 && size.height() > 0) {
                // The remaining mode fits the whole page into the viewport and keeps its
                // proportions.
                size.scale(QSizeF(viewport()->size()).shrunkBy(margins), Qt::KeepAspectRatio);
            }
            // Sizes are rounded to whole pixels before they are added up; otherwise fractions
            // would pile up and marks on late pages would drift.
            sizes.append(QSizeF(size.toSize()));
            widest = qMax(widest, sizes.constLast().width());
        }
        const qreal totalWidth = widest + margins.left() + margins.right();
        qreal y = margins.top();
        for (int at = 0; at < page; ++at)
            y += sizes.at(at).height() + pageSpacing();
        // The page is centred in the content or the viewport, whichever is wider. A page of 788 in
        // a viewport of 1000 starts at (1000 - 788) / 2 = 106.
        const qreal x = std::floor(
            (qMax(totalWidth, qreal(viewport()->width())) - sizes.at(page).width()) / 2);
        // Taking off the scroll positions turns content coordinates into viewport coordinates; a
        // page scrolled away gets a place outside the viewport, such as a negative top.
        return QRectF(QPointF(x - horizontalScrollBar()->value(), y - verticalScrollBar()->value()),
            sizes.at(page));
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // The pages must be painted first, since the marks lie on top of them.
        QPdfView::paintEvent(event);
        if (MarkPage < 0 || MarkBoxes.isEmpty() || !document())
            return;
        const QRectF page = PageRect(MarkPage);
        const QSizeF points = document()->pagePointSize(MarkPage);
        if (page.isEmpty() || points.isEmpty())
            return;
        // Pixels per point: a page 788 pixels wide for 595 points gives about 1.324, so a box
        // starting at 100 points is drawn 132 pixels from the page's left edge.
        const qreal sx = page.width() / points.width();
        const qreal sy = page.height() / points.height();
        QPainter painter(viewport());
        painter.setPen(Qt::NoPen);
        // The alpha of 110 out of 255 lets the text under a mark show through.
        painter.setBrush(QColor(255, 200, 0, 110));
        for (const QRectF &box : std::as_const(MarkBoxes)) {
            painter.drawRect(QRectF(page.left() + box.left() * sx, page.top() + box.top() * sy,
                box.width() * sx, box.height() * sy));
        }
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == viewport() && event->type() == QEvent::MouseButtonRelease && OnClick
            && document()) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::LeftButton) {
                const QPointF at = mouse->position();
                for (int page = 0; page < document()->pageCount(); ++page) {
                    const QRectF rect = PageRect(page);
                    if (!rect.contains(at))
                        continue;
                    const QSizeF points = document()->pagePointSize(page);
                    // The reverse of the conversion in paintEvent: a click 394 pixels into a page
                    // of 788 pixels and 595 points is reported as 297.5 points.
                    OnClick(page,
                        QPointF((at.x() - rect.left()) * points.width() / rect.width(),
                            (at.y() - rect.top()) * points.height() / rect.height()));
                    // The click may have followed a link and loaded another document by now, so
                    // the loop must not go on with the pages.
                    break;
                }
            }
        }
        // The release is passed on in every case, so the view's own mouse handling still takes
        // place.
        return QPdfView::eventFilter(watched, event);
    }

private:
    qreal ScreenResolution() const
    {
        const QScreen *screen = QGuiApplication::primaryScreen();
        // A point is 1/72 inch, so 96 dots per inch give a factor of 1.333; 96 is also assumed
        // when there is no screen.
        return (screen ? screen->logicalDotsPerInch() : 96.0) / 72.0;
    }
};

namespace
{

TFormPdfReaderHttp::TPrinterSetup &PrinterSetup()
{
    // One setup function is shared by all PDF views and is created on first use. PrintDocument
    // calls it only when printing without the dialog.
    static TFormPdfReaderHttp::TPrinterSetup setup;
    return setup;
}

bool IsHttpAddress(const QString &text)
{
    return text.startsWith(u"http://"_s, Qt::CaseInsensitive)
        || text.startsWith(u"https://"_s, Qt::CaseInsensitive);
}

bool ParseInt(const QString &text, int &value)
{
    bool ok = false;
    // Blanks around the number are allowed. On failure value becomes 0, which is also a valid
    // page, so callers must look at the result.
    value = text.trimmed().toInt(&ok);
    return ok;
}

} // namespace

TFormPdfReaderHttp::TFormPdfReaderHttp(QWidget *owner)
    : TZubDokuForm(owner)
    , m_textLayer(CreatePdfTextLayer())
{
    BuildPanels();
    InitForm();
}

TFormPdfReaderHttp::~TFormPdfReaderHttp()
{
    // The document reads from the buffer: close it before the buffer goes.
    m_view->setDocument(nullptr);
    m_document->close();
}

void TFormPdfReaderHttp::SetPrinterSetup(TPrinterSetup setup)
{
    PrinterSetup() = std::move(setup);
}

// Stacks the loading panel, the error panel and the page view in one column. All three start
// hidden; StartLoading, OnLoadingTimer and ShowError switch them as the state changes.
void TFormPdfReaderHttp::BuildPanels()
{
    auto *formLayout = new QVBoxLayout(this);
    formLayout->setContentsMargins(0, 0, 0, 0);
    m_panelMain = new QWidget(this);
    m_panelMain->setObjectName(u"PanelMain"_s);
    formLayout->addWidget(m_panelMain);
    auto *layout = new QVBoxLayout(m_panelMain);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_panelLoading = new QWidget(m_panelMain);
    m_panelLoading->setObjectName(u"PanelLoading"_s);
    auto *loadingLayout = new QVBoxLayout(m_panelLoading);
    m_loadingLabel = Translated(new QLabel(m_panelLoading), u"!!Das Dokument wird geladen..."_s);
    m_loadingBar = new QProgressBar(m_panelLoading);
    // An empty range makes the bar a busy indicator, as there is no figure for the progress.
    m_loadingBar->setRange(0, 0);
    m_loadingBar->setTextVisible(false);
    loadingLayout->addWidget(m_loadingLabel);
    loadingLayout->addWidget(m_loadingBar);
    m_panelLoading->hide();
    layout->addWidget(m_panelLoading);

    m_panelError = new QWidget(m_panelMain);
    m_panelError->setObjectName(u"pnlFehler"_s);
    auto *errorLayout = new QVBoxLayout(m_panelError);
    m_errorLabel = new QLabel(m_panelError);
    m_errorLabel->setWordWrap(true);
    m_errorLabel->setObjectName(u"lblFehler"_s);
    m_reloadButton = Translated(new QPushButton(m_panelError), u"!!Dokument nochmals öffnen"_s);
    m_reloadButton->setObjectName(u"btnReload"_s);
    connect(m_reloadButton, &QPushButton::clicked, this, &TFormPdfReaderHttp::Reload);
    errorLayout->addWidget(m_errorLabel);
    errorLayout->addWidget(m_reloadButton, 0, Qt::AlignLeft);
    m_panelError->hide();
    layout->addWidget(m_panelError);

    m_document = new QPdfDocument(this);
    m_view = new TPdfPageView(m_panelMain);
    m_view->setObjectName(u"PanelWebBrowser"_s);
    m_view->setPageMode(QPdfView::PageMode::MultiPage);
    m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    m_view->setDocument(m_document);
    m_view->OnClick = [this](int page, const QPointF &point) { OnPageClicked(page, point); };
    m_view->hide();
    layout->addWidget(m_view, 1);

    m_timerNextPos = new QTimer(this);
    m_timerNextPos->setInterval(300);
    connect(m_timerNextPos, &QTimer::timeout, this, &TFormPdfReaderHttp::TryPageJump);
    m_timerLoading = new QTimer(this);
    m_timerLoading->setInterval(100);
    connect(m_timerLoading, &QTimer::timeout, this, &TFormPdfReaderHttp::OnLoadingTimer);
    // The timer and the document's own signal lead to the same method. Whichever comes first ends
    // the loading; a later call finds another state and only stops the timer.
    connect(m_document, &QPdfDocument::statusChanged, this, &TFormPdfReaderHttp::OnLoadingTimer);
}

void TFormPdfReaderHttp::EmbedInto(QWidget *host)
{
    EmbedPanel(m_panelMain, host ? host : this);
}

bool TFormPdfReaderHttp::LoadFile(const QString &fileName)
{
    // The base class's result is not used: what counts is whether this is a web address or an
    // existing file. Otherwise m_file is emptied, and ShowDocument then does nothing.
    TZubDokuForm::LoadFile(fileName);
    if (IsHttpAddress(fileName) || QFileInfo(fileName).isFile()) {
        m_file = fileName;
        return true;
    }
    m_file.clear();
    return false;
}

// Turns an address of the running document server into the path of its file, or returns an empty
// string when no server runs or the address is not below its base.
QString TFormPdfReaderHttp::ServerUrlToFile(const QString &url) const
{
    const TFormZubDokuHttpServer *server = RunningDokuServer();
    if (!server)
        return {};
    QString base;
    RemoveUrlPort(server->UrlFor(QString()), base);
    if (base.endsWith(u'/'))
        base.chop(1);
    QString target;
    RemoveUrlPort(url, target);
    const qsizetype fragment = target.indexOf(u'#');
    if (fragment >= 0)
        target.truncate(fragment);
    // The slash belongs to the comparison, so that a longer host name with the same beginning does
    // not match. It also stays in the path: after a base of 20 characters the path starts at index
    // 20, with its slash.
    if (!target.startsWith(base + u'/', Qt::CaseInsensitive))
        return {};
    return server->UrlPathToFile(target.mid(base.size()));
}

bool TFormPdfReaderHttp::ReadDocumentBytes(QByteArray &bytes, QString &error)
{
    QString file = m_file;
    if (IsHttpAddress(file)) {
        // Only our own server's documents are read; they are files here.
        file = ServerUrlToFile(file);
        if (file.isEmpty()) {
            error = TranslateW(u"!!Das Dokument kann nicht angezeigt werden"_s) + u"\n"_s + m_file;
            return false;
        }
    }
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly)) {
        error = TranslateW(u"!!Das Dokument kann nicht angezeigt werden"_s) + u"\n"_s + file;
        return false;
    }
    const QString key = GetDocumentKey();
    if (key.isEmpty()) {
        bytes = source.readAll();
        return true;
    }
    // Deciphered into memory only.
    QBuffer target(&bytes);
    target.open(QIODevice::WriteOnly);
    if (!DecryptStream(&source, &target, key)) {
        // Deciphering may have written part of the document before it failed; the caller must not
        // get that part.
        bytes.clear();
        error = TranslateW(u"!!Das Dokument kann nicht entschlüsselt werden"_s) + u"\n"_s + file;
        return false;
    }
    return true;
}

void TFormPdfReaderHttp::ShowDocument()
{
    // A file already shown is not read again, and m_navigating keeps a nested call from starting a
    // second load inside the first.
    if (m_file.isEmpty() || m_file == m_lastShown || m_navigating)
        return;
    m_navigating = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // With the panel still in this form and no parent around the form, it is a window of its own
    // and has to be shown.
    if (m_panelMain->parentWidget() == this && !parentWidget())
        show();
    QByteArray bytes;
    QString error;
    // Set before reading, because OnLoadingTimer names this file in its error text. A file that
    // failed is thus not tried again until Reload clears the field.
    m_lastShown = m_file;
    if (ReadDocumentBytes(bytes, error))
        StartLoading(bytes);
    else
        ShowError(error);
    QApplication::restoreOverrideCursor();
    m_navigating = false;
    // Release was called while the document was being read and left the deletion to this point.
    if (m_releasePending)
        deleteLater();
}

void TFormPdfReaderHttp::StartLoading(const QByteArray &bytes)
{
    // The old marks belong to pages that are about to go.
    SetHighlight(-1, {});
    // The order matters: the view lets go of the document, the document closes, and only then is
    // the buffer closed and its data replaced, as the open document reads from it. m_bytes is a
    // member because that reading goes on after this method has returned.
    m_view->setDocument(nullptr);
    m_document->close();
    m_buffer.close();
    m_bytes = bytes;
    m_buffer.setBuffer(&m_bytes);
    m_buffer.open(QIODevice::ReadOnly);
    m_textLayer->Load(m_bytes);
    ++m_loadCount;
    // Must be set before load(), whose status changes already reach OnLoadingTimer and are ignored
    // in any other state.
    m_state = TState::Loading;
    m_panelError->hide();
    m_panelLoading->show();
    m_view->show();
    m_document->load(&m_buffer);
    m_view->setDocument(m_document);
    m_timerLoading->start();
    // A document that is ready at once is taken over here without waiting 100 ms for the first
    // tick.
    OnLoadingTimer();
}

void TFormPdfReaderHttp::OnLoadingTimer()
{
    if (m_state != TState::Loading) {
        m_timerLoading->stop();
        return;
    }
    const QPdfDocument::Status status = m_document->status();
    if (status == QPdfDocument::Status::Error) {
        m_timerLoading->stop();
        ShowError(
            TranslateW(u"!!Das Dokument kann nicht angezeigt werden"_s) + u"\n"_s + m_lastShown);
        return;
    }
    if (status != QPdfDocument::Status::Ready || m_document->pageCount() <= 0)
        return;
    m_timerLoading->stop();
    m_panelLoading->hide();
    // The state has to change before TryPageJump, which does nothing until it is Loaded. The
    // signal comes last, so its receivers find the page count available and a waiting jump already
    // carried out.
    m_state = TState::Loaded;
    if (m_timerNextPos->isActive())
        TryPageJump();
    Q_EMIT DocumentLoaded(this);
}

void TFormPdfReaderHttp::ShowError(const QString &text)
{
    qCWarning(lcDocuments) << "PDF view:" << text;
    m_state = TState::Error;
    m_panelLoading->hide();
    m_view->hide();
    m_errorLabel->setText(text);
    m_panelError->show();
}

void TFormPdfReaderHttp::Reload()
{
    // Without this ShowDocument would take the file as already shown and return.
    m_lastShown.clear();
    ShowDocument();
}

void TFormPdfReaderHttp::Release()
{
    // Deletes the view, but not while ShowDocument is at work: the request is then only noted, and
    // ShowDocument carries it out at its end.
    if (m_navigating)
        m_releasePending = true;
    else
        deleteLater();
}

QString TFormPdfReaderHttp::StateText() const
{
    switch (m_state) {
    case TState::Idle:
        return u"idle"_s;
    case TState::Loading:
        return u"loading"_s;
    case TState::Loaded:
        return u"loaded"_s;
    case TState::Error:
        return u"error"_s;
    }
    return {};
}

int TFormPdfReaderHttp::PageCount() const
{
    return m_state == TState::Loaded ? m_document->pageCount() : 0;
}

int TFormPdfReaderHttp::CurrentPage() const
{
    // Pages count from 0, and -1 stands for no loaded document; SearchText turns that into page 0.
    return m_state == TState::Loaded ? m_view->pageNavigator()->currentPage() : -1;
}

bool TFormPdfReaderHttp::IsPageJumpPending() const
{
    return m_timerNextPos->isActive();
}

void TFormPdfReaderHttp::HideView()
{
    m_panelMain->hide();
}

void TFormPdfReaderHttp::ShowView()
{
    m_panelMain->show();
}

bool TFormPdfReaderHttp::GetCurrentPosition(QString &position)
{
    // This view reports no position: the text comes back empty and the result is false.
    position.clear();
    return false;
}

// --- going to a page ---------------------------------------------------------------------

void TFormPdfReaderHttp::GoToAnchor(const QString &page)
{
    // A new target replaces one still waiting. The timer is started before the first try because
    // TryPageJump stops it as soon as the jump is settled; started afterwards, it would go on
    // after a finished jump.
    m_nextPage = page;
    m_timerNextPos->start();
    TryPageJump();
}

void TFormPdfReaderHttp::TryPageJump()
{
    int page = 0;
    // Text that is not a number can never become a page, so the waiting ends at once.
    if (!ParseInt(m_nextPage, page)) {
        m_timerNextPos->stop();
        return;
    }
    if (m_state != TState::Loaded)
        return; // keeps trying until the document is there
    m_timerNextPos->stop();
    // In a document of 10 pages 0 to 9 are valid; any other number is dropped without a message.
    if (page < 0 || page >= m_document->pageCount())
        return;
    m_view->pageNavigator()->jump(page, QPointF(), m_view->pageNavigator()->currentZoom());
}

// --- search hits -------------------------------------------------------------------------

void TFormPdfReaderHttp::CollectHitPositions(const QString &word, QStringList &positions)
{
    positions.clear();
    // Word places are looked up only for files; for a web address the list stays empty.
    if (!m_file.isEmpty() && !IsHttpAddress(m_file))
        ReadWordLocationsIn(DocumentFolder(), m_file, GetDocumentKey(), positions, word);
    if (positions.isEmpty())
        positions.append(word);
}

void TFormPdfReaderHttp::GoToHitPosition(const QString &position)
{
    if (m_state != TState::Loaded)
        return;
    const QStringList parts = position.split(u',');
    int page = 0;
    int index = 0;
    int length = 0;
    // Three numbers are page, word index and length: 3,17,5 marks from word 17 of page 3 on. A
    // single number, or another count of parts that starts with one, only goes to that page.
    // Everything else is searched as text, including three parts that are not all numbers.
    if (parts.size() == 3 && ParseInt(parts.at(0), page) && ParseInt(parts.at(1), index)
        && ParseInt(parts.at(2), length)) {
        HighlightWords(page, index, length);
        return;
    }
    if (parts.size() != 3 && ParseInt(parts.at(0), page)) {
        GoToAnchor(QString::number(page));
        return;
    }
    SearchText(position);
}

void TFormPdfReaderHttp::SetHighlight(int page, const QList<QRectF> &boxes)
{
    // Empty boxes also reset the page to -1, so page and boxes never disagree. Form and view each
    // hold a copy, and this method keeps the two alike.
    m_highlightPage = boxes.isEmpty() ? -1 : page;
    m_highlightBoxes = boxes;
    m_view->MarkPage = m_highlightPage;
    m_view->MarkBoxes = boxes;
    m_view->viewport()->update();
}

void TFormPdfReaderHttp::HighlightWords(int page, int index, int length)
{
    const QList<TPdfWordBox> words = m_textLayer->Words(page);
    // An index beyond the page's words removes the old marks and leaves the view where it is.
    if (index < 0 || index >= words.size()) {
        SetHighlight(-1, {});
        return;
    }
    // The length counts characters, a blank between words: a phrase marks
    // the words it spans, a single word at least itself.
    QList<QRectF> boxes { words.at(index).box };
    qsizetype covered = words.at(index).text.size();
    // For a length of 10 and the words rote and Autos, covered starts at 4, grows by 1 + 5 to 10,
    // and the loop ends with two boxes. A length of 0 still leaves the first word marked.
    for (qsizetype at = index + 1; at < words.size() && covered < length; ++at) {
        boxes.append(words.at(at).box);
        covered += 1 + words.at(at).text.size();
    }
    SetHighlight(page, boxes);
    m_view->pageNavigator()->jump(
        page, boxes.constFirst().topLeft(), m_view->pageNavigator()->currentZoom());
}

void TFormPdfReaderHttp::SearchText(const QString &text)
{
    QString wanted = text.trimmed();
    // Quotes around a phrase are not part of the text sought. The length test keeps a lone quote
    // mark from counting as both the opening and the closing one.
    if (wanted.size() >= 2 && wanted.startsWith(u'"') && wanted.endsWith(u'"'))
        wanted = wanted.mid(1, wanted.size() - 2);
    const int count = m_document->pageCount();
    const int first = qMax(0, CurrentPage());
    for (int step = 0; step < count; ++step) {
        // Starts at the current page and wraps round: from page 3 of 5 the order is 3, 4, 0, 1, 2.
        // Without pages the loop body is never entered, so there is no division by zero.
        const int page = (first + step) % count;
        const QList<QRectF> hits = m_textLayer->Find(page, wanted);
        if (hits.isEmpty())
            continue;
        SetHighlight(page, hits);
        m_view->pageNavigator()->jump(
            page, hits.constFirst().topLeft(), m_view->pageNavigator()->currentZoom());
        return;
    }
    // Nothing was found on any page: marks of an earlier search must not look like a hit.
    SetHighlight(-1, {});
}

// --- links -------------------------------------------------------------------------------

void TFormPdfReaderHttp::OnPageClicked(int page, const QPointF &point)
{
    const QList<TPdfLinkArea> links = m_textLayer->Links(page);
    for (const TPdfLinkArea &link : links) {
        // Link areas use the same points as the click. The first area that holds the point
        // decides, even if others overlap it.
        if (!link.area.contains(point))
            continue;
        // A target page inside this document goes before an address; GoToAnchor takes it as text
        // counted from 0.
        if (link.page >= 0)
            GoToAnchor(QString::number(link.page));
        else if (!link.url.isEmpty())
            LinkClicked(link.url);
        return;
    }
}

// Tries the kinds of link in a fixed order: scripts and blank pages are refused, then come zublink
// parameters, documents that OpenLinkedDocument takes, files, and finally web addresses. The
// result tells whether the link was handled.
bool TFormPdfReaderHttp::LinkClicked(const QString &url)
{
    QString target;
    RemoveUrlPort(url.trimmed(), target);
    if (target.isEmpty() || target.compare(u"about:blank"_s, Qt::CaseInsensitive) == 0
        || target.startsWith(u"javascript:"_s, Qt::CaseInsensitive))
        return false; // never run scripts of a document
    const qsizetype link = target.indexOf(u"zublink?"_s, 0, Qt::CaseInsensitive);
    if (link >= 0) {
        const QString parameters = target.mid(link + 8);
        // The 8 is the length of zublink? with its question mark, so zublink?a=1 passes on a=1.
        // The marker may stand anywhere in the address.
        SendDokuLinkParameters(parameters);
        return true;
    }
    const QString trimmed = url.trimmed();
    if (OpenLinkedDocument(trimmed))
        return true;
    QString file = ServerUrlToFile(trimmed);
    if (file.isEmpty() && trimmed.startsWith(u"file:"_s, Qt::CaseInsensitive))
        file = QUrl(trimmed).toLocalFile();
    // Text without a colon has no scheme and is taken as a path, for example b.pdf#page=3.
    if (file.isEmpty() && !IsHttpAddress(trimmed) && !trimmed.contains(u':'))
        file = trimmed;
    if (file.isEmpty()) {
        // Web addresses the document server left alone go to the desktop.
        const QUrl address(trimmed, QUrl::StrictMode);
        return address.isValid() && DokuShellOpen(address);
    }
    // A relative link is relative to the document that holds it.
    if (QFileInfo(file).isRelative() && !m_lastShown.isEmpty() && !IsHttpAddress(m_lastShown))
        file = QFileInfo(m_lastShown).absoluteDir().filePath(file);
    const qsizetype anchor = file.indexOf(u'#');
    QString page;
    if (anchor >= 0) {
        const QString fragment = file.mid(anchor + 1);
        if (fragment.startsWith(u"page="_s, Qt::CaseInsensitive))
            page = QString::number(fragment.mid(5).toInt() - 1);
        file.truncate(anchor);
    }
    const QString suffix = QFileInfo(file).suffix();
    if (suffix.compare(u"pdf"_s, Qt::CaseInsensitive) == 0 && QFileInfo(file).isFile()) {
        if (LoadFile(file)) {
            // For a link into the document already shown this returns at once and only the jump
            // remains. The jump must come second, or it would act on the old document; if the new
            // one is still loading, it waits.
            ShowDocument();
            if (!page.isEmpty())
                GoToAnchor(page);
        }
        return true;
    }
    // Pages and anything else open with the desktop's program.
    OpenDokuExternal(file);
    return true;
}

// --- printing ----------------------------------------------------------------------------

bool TFormPdfReaderHttp::PrintTo(QPrinter &printer)
{
    if (m_state != TState::Loaded || m_document->pageCount() <= 0)
        return false;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The printer counts pages from 1 and uses 0 for no choice. Pages 3 to 5 become 2 to 4, and an
    // end beyond the document is cut to its last page.
    const int first = printer.fromPage() > 0 ? printer.fromPage() - 1 : 0;
    const int last = printer.toPage() > 0 ? qMin(printer.toPage(), m_document->pageCount()) - 1
                                          : m_document->pageCount() - 1;
    // Pages are drawn as pictures at up to 300 dots per inch.
    const qreal dpi = qMin(300, printer.resolution());
    for (int page = first; page <= last; ++page) {
        // The printer starts with a fresh sheet, so a new one is needed only between pages.
        if (page > first)
            printer.newPage();
        const QSizeF points = m_document->pagePointSize(page);
        // A page of 595 by 842 points at 300 dots per inch becomes a picture of 2479 by 3508
        // pixels.
        const QImage image = m_document->render(page, (points * dpi / 72.0).toSize());
        const QRectF area = painter.viewport();
        QSizeF size = image.size();
        // The picture is fitted to the sheet in its own proportions and placed at the top left, so
        // a page of another shape leaves room at the right or the bottom.
        size.scale(area.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRectF(area.topLeft(), size), image);
    }
    return painter.end();
}

void TFormPdfReaderHttp::PrintDocument(bool withDialog, int /*option*/)
{
    if (m_state != TState::Loaded)
        return;
    QPrinter printer(QPrinter::HighResolution);
    // The drawing area is the whole sheet and not only its printable part, as the PDF pages bring
    // their own margins.
    printer.setFullPage(true);
    printer.setDocName(QFileInfo(m_lastShown).fileName());
    if (withDialog) {
        // Nobody can answer the dialog: it counts as cancelled.
        if (IsNonInteractive()) {
            LogNonInteractive(TranslateW(u"!!Drucken"_s), m_lastShown, mrCancel);
            return;
        }
        QPrintDialog dialog(&printer, this);
        dialog.setMinMax(1, m_document->pageCount());
        if (dialog.exec() != QDialog::Accepted)
            return;
    } else if (PrinterSetup()) {
        // Without a dialog the shared setup function may choose the printer and its settings; when
        // none is set, the printer's defaults apply.
        PrinterSetup()(printer);
    }
    if (!PrintTo(printer)) {
        qCWarning(lcDocuments) << "PDF view: printing failed for" << m_lastShown;
        NotifyUser(
            TranslateW(u"!!Das Dokument konnte nicht gedruckt werden"_s) + u"\n"_s + m_lastShown,
            mtError);
    }
}

#include "moc_zub_pdf_reader_form.cpp"

// The module's factory for the program, which loads this library when it
// first shows a PDF document.
extern "C" TZubDokuForm *ZubCreatePdfDokuView(QWidget *owner)
{
    // The owner becomes the Qt parent and deletes the view with itself; with a null owner the
    // caller has to see to its release.
    return new TFormPdfReaderHttp(owner);
}
