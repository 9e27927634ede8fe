/*
 * Reads the words, links and search hits of a PDF through poppler. Load parses the bytes into a
 * document that the layer keeps, and the other calls fetch the page they need from it afresh.
 * Without a document, or with a page number out of range, they return empty lists. The factory at
 * the end also sends poppler's messages to the documents log category.
 */
#include "documents/widgets/zub_pdf_text_layer.h"

#include "documents/documents_logging.h"

#include <poppler-qt6.h>

namespace
{

class TPopplerTextLayer final : public IZubPdfTextLayer
{
public:
    bool Load(const QByteArray &pdf) override
    {
        m_document = Poppler::Document::loadFromData(pdf);
        // A document still locked by a password is dropped, so Load returns false and later calls
        // act as if nothing had been loaded.
        if (m_document && m_document->isLocked())
            m_document.reset();
        return m_document != nullptr;
    }

    int PageCount() const override { return m_document ? m_document->numPages() : 0; }

    QList<TPdfWordBox> Words(int page) const override
    {
        QList<TPdfWordBox> words;
        const std::unique_ptr<Poppler::Page> pdfPage = Page(page);
        if (!pdfPage)
            return words;
        const std::vector<std::unique_ptr<Poppler::TextBox>> boxes = pdfPage->textList();
        words.reserve(qsizetype(boxes.size()));
        for (const std::unique_ptr<Poppler::TextBox> &box : boxes)
            words.append({ box->text(), box->boundingBox() });
        return words;
    }

    QList<TPdfLinkArea> Links(int page) const override
    {
        QList<TPdfLinkArea> links;
        const std::unique_ptr<Poppler::Page> pdfPage = Page(page);
        if (!pdfPage)
            return links;
        const QSizeF size = pdfPage->pageSizeF();
        const std::vector<std::unique_ptr<Poppler::Link>> pageLinks = pdfPage->links();
        for (const std::unique_ptr<Poppler::Link> &link : pageLinks) {
            // Link areas come normalised to the page (0..1, top left origin).
            const QRectF area = link->linkArea().normalized();
            TPdfLinkArea entry;
            // Scales the area to points: on a page of 600 by 800, an area at 0.1, 0.25 sized 0.5
            // by 0.05 becomes 60, 200 sized 300 by 40.
            entry.area = QRectF(area.left() * size.width(), area.top() * size.height(),
                area.width() * size.width(), area.height() * size.height());
            if (link->linkType() == Poppler::Link::Browse) {
                entry.url = static_cast<const Poppler::LinkBrowse &>(*link).url();
            } else if (link->linkType() == Poppler::Link::Goto) {
                const auto &go = static_cast<const Poppler::LinkGoto &>(*link);
                // The page number of a link into another file means nothing in this document.
                if (go.isExternal())
                    continue;
                // Poppler counts destination pages from 1, the interface from 0: page 3 is stored
                // as 2.
                entry.page = go.destination().pageNumber() - 1;
            } else {
                continue;
            }
            links.append(entry);
        }
        return links;
    }

    QList<QRectF> Find(int page, const QString &text) const override
    {
        const std::unique_ptr<Poppler::Page> pdfPage = Page(page);
        if (!pdfPage || text.isEmpty())
            return {};
        return pdfPage->search(text, Poppler::Page::IgnoreCase);
    }

private:
    // Checks the 0-based number before poppler sees it; callers have to test the result for null.
    std::unique_ptr<Poppler::Page> Page(int page) const
    {
        if (!m_document || page < 0 || page >= m_document->numPages())
            return nullptr;
        return m_document->page(page);
    }

    std::unique_ptr<Poppler::Document> m_document;
};

} // namespace

std::unique_ptr<IZubPdfTextLayer> CreatePdfTextLayer()
{
    // The library's complaints about broken files go to our trace, not stderr.
    static const bool quiet = [] {
        Poppler::setDebugErrorFunction(
            [](const QString &message, const QVariant &) { qCDebug(lcDocuments) << message; },
            QVariant());
        return true;
    }();
    Q_UNUSED(quiet);
    return std::make_unique<TPopplerTextLayer>();
}
