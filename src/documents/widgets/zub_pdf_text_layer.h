#pragma once

// What the PDF view needs of a document beyond its pictures: the words of a
// page with their boxes, the link annotations of a page and a plain text
// search. Boxes are in PDF points with the origin at the page's top left.

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QString>

#include <memory>

struct TPdfWordBox {
    QString text;
    QRectF box;
};

struct TPdfLinkArea {
    QRectF area;
    // The address of a link to the outside ("URI" action), empty otherwise.
    QString url;
    // The page (0-based) of a link inside the document, -1 otherwise.
    int page = -1;
};

class IZubPdfTextLayer
{
public:
    virtual ~IZubPdfTextLayer() = default;
    // Takes the document's bytes; false when they are no readable PDF.
    virtual bool Load(const QByteArray &pdf) = 0;
    virtual int PageCount() const = 0;
    // The words of a page in reading order.
    virtual QList<TPdfWordBox> Words(int page) const = 0;
    virtual QList<TPdfLinkArea> Links(int page) const = 0;
    // The places of a text on a page (without case).
    virtual QList<QRectF> Find(int page, const QString &text) const = 0;
};

// The text layer of this build (poppler).
std::unique_ptr<IZubPdfTextLayer> CreatePdfTextLayer();
