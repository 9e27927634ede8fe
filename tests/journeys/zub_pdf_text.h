#pragma once

// What a printed PDF file says, for journeys that print to a file.

#include <QPdfDocument>
#include <QRegularExpression>
#include <QString>

namespace zubtest
{

// The text of every page of a PDF file, without blanks.
inline QString PdfTextWithoutBlanks(const QString &file)
{
    QPdfDocument pdf;
    if (pdf.load(file) != QPdfDocument::Error::None)
        return QStringLiteral("(no PDF file)");
    QString text;
    for (int p = 0; p < pdf.pageCount(); ++p)
        text += pdf.getAllText(p).text();
    pdf.close();
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

} // namespace zubtest
