/*
 * Lays out a table as printable pages in an engine and then previews, prints or saves them.
 * BuildPages fixes the paper, prepares the engine, scales the columns to the printable width and
 * writes title, header and rows. WriteRow splits cells that do not fit and goes on with their rest
 * on a new page, which StartPage opens after closing the old one with its footer. The paper must
 * be known before the engine is prepared, because row height and column widths depend on it.
 */
#include "print/zub_simple_printer.h"

#include "foundation/containers/zub_2d_string_array.h"
#include "foundation/text/zub_format.h"
#include "print/zub_engine_routing.h"
#include "print/zub_paper_sizes.h"
#include "print/zub_print_progress.h"
#include "print/zub_printer_backend.h"
#include "ui/zub_default_fonts.h"
#include "ui/zub_translate.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace
{

QFont DialogFont(int points)
{
    QFont font(GetDefaultFontName());
    font.setPointSize(points);
    return font;
}

bool IsBreak(QChar c)
{
    return c == u',' || c == u'.' || c == u' ' || c == u'\r';
}

// Moves the last word of the text (a trailing separator alone, without any
// separator the last character) to the front of the remainder.
void MoveLastWord(QString &text, QString &remainder)
{
    qsizetype cut = text.size() - 1;
    // Without any separator i ends at -1 and cut stays on the last character, so each call
    // shortens the text and the loop in CutPositions ends.
    if (!IsBreak(text.back())) {
        qsizetype i = text.size() - 1;
        while (i >= 0 && !IsBreak(text.at(i)))
            --i;
        if (i >= 0)
            cut = i + 1;
    }
    remainder.prepend(text.mid(cut));
    text.truncate(cut);
}

// The places where the text is cut when its last words are moved off one by
// one, longest first.
QList<qsizetype> CutPositions(QString text)
{
    // "ab cd" gives 3, 2, 1, 0: the word goes first, then the space, then single characters. The
    // last position is 0 for any text that is not empty.
    QList<qsizetype> cuts;
    QString unused;
    while (!text.isEmpty()) {
        MoveLastWord(text, unused);
        cuts.append(text.size());
    }
    return cuts;
}

// A column the data does not have reads as empty, so a table may have more titles than data
// columns. The row is not checked and must be below RowCount.
QString Cell(const T2DStringArray &data, int column, int row)
{
    return column < data.ColCount() ? data.GetCell(column, row) : QString();
}

} // namespace

TQKSimplePrinter::TQKSimplePrinter()
    : CellFont(DialogFont(8))
    , TitleFont(DialogFont(12))
    , FooterFont(DialogFont(8))
{
}

void TQKSimplePrinter::SetColumnCount(int count)
{
    // The four lists keep the same length, since the pages are written with one index into all of
    // them. Call this before setting single columns.
    m_widths.resize(count);
    m_titles.resize(count);
    m_cellAlignments.resize(count);
    m_headerAlignments.resize(count);
}

// Fixes paper and size for the run. Printing asks in the dialog, and false means it was not
// accepted; the other modes take the default printer's paper. PaperWidth and PaperHeight are
// stored as the page lies, so landscape (Orientation 1) swaps them: 1000 by 2000 becomes 2000 by
// 1000.
bool TQKSimplePrinter::SetupPrinter(int mode, QWidget *owner)
{
    PrinterName.clear();
    Copies = 1;
    Collate = true;
    QString printer = GetDefaultPrinterName();
    PaperKind = GetPrinterPaper(printer);
    if (mode == ModePrint) {
        std::optional<TPrinterSettings> settings;
        bool allPages = true;
        int from = 1;
        int to = 1;
        bool printToFile = false;
        printer.clear();
        if (!ShowPrintDialog(EngineOutputUi().PrintDialog(), owner, printer, settings, 1,
                allPages, from, to, Copies, Collate, printToFile))
            return false;
        PrinterName = printer;
        PaperKind = settings ? settings->PaperKind : PaperA4;
        if (PaperKind == PaperUser && settings && settings->PaperWidth > 0
            && settings->PaperLength > 0) {
            PaperWidth = settings->PaperWidth;
            PaperHeight = settings->PaperLength;
            if (Orientation == 1)
                std::swap(PaperWidth, PaperHeight);
            // the size already is the landscape size
            Orientation = 0;
            return true;
        }
    }
    // A user paper that gets here has no usable size, and an unknown code has none either; both
    // become A4 so that the layout has real dimensions.
    if (PaperKind == PaperUser || !GetPaperSize(PaperKind, PaperWidth, PaperHeight)) {
        PaperKind = PaperA4;
        GetPaperSize(PaperKind, PaperWidth, PaperHeight);
    }
    if (Orientation == 1)
        std::swap(PaperWidth, PaperHeight);
    return true;
}

void TQKSimplePrinter::PrepareEngine()
{
    m_engine.Clear();
    m_engine.SetTitle(Title);
    m_engine.BeginDocument();
    m_engine.SetPaper(PaperKind);
    if (PaperKind == PaperUser) {
        m_engine.SetPageWidth(PaperWidth);
        m_engine.SetPageHeight(PaperHeight);
    }
    // A user paper is passed on with its final width and height, so turning it here would swap
    // them a second time.
    m_engine.SetOrientation(PaperKind != PaperUser && Orientation == 1 ? 2 : 1);
    m_engine.PrinterName = PrinterName;
    m_engine.Copies = Copies;
    m_engine.Collate = Collate;
    // "Wg" has a tall letter and one that reaches below the baseline. With a measured height of 40
    // and a spacing of 10 percent the row height is 44.
    const QRect line
        = m_engine.MeasureText(u"Wg"_s, CellFont, 1.0, PaperWidth, true, 0, 0, 0, 0);
    RowHeight = int(std::lround(line.height() * (1.0 + LineSpacingPercent / 100.0)));
}

// Shortens text to the part that fits into room and puts the rest into remainder. Returns the
// height of the kept part including 6 units of padding. When nothing fits and the page is not
// fresh, text ends up empty and the whole cell moves on.
int TQKSimplePrinter::FittingPart(
    QString &text, QString &remainder, int width, int room, bool freshPage) const
{
    const auto height = [&](qsizetype size) { return CellHeight(text.left(size), width) + 6; };
    int a = height(text.size());
    if (text.isEmpty() || a <= room)
        return a;
    // the longest part, cut after a word, that fits; on a page of its own a
    // row keeps at least one character, so that a cell higher than a page
    // cannot stop the list
    const QList<qsizetype> cuts = CutPositions(text);
    // Cuts run from longest to shortest, so a fitting one sends the search towards the front for a
    // longer one. With cuts 12, 7, 3, 0 where 7 fits and 12 does not, it tries index 1, then 0,
    // and keeps 7.
    qsizetype low = 0;
    qsizetype high = cuts.size() - 1;
    qsizetype found = -1;
    while (low <= high) {
        const qsizetype middle = (low + high) / 2;
        if (height(cuts[middle]) <= room) {
            found = middle;
            high = middle - 1;
        } else {
            low = middle + 1;
        }
    }
    qsizetype keep = found >= 0 ? cuts[found] : 0;
    if (keep == 0 && freshPage)
        keep = 1;
    remainder = text.mid(keep);
    text.truncate(keep);
    return height(keep);
}

int TQKSimplePrinter::CellHeight(const QString &text, int width) const
{
    return m_engine.MeasureText(text, CellFont, 1.0, width, true, 0, 0, 0, 0).height();
}

// Font and pen stay set in the engine, so each part of the page calls this before it writes. A
// font sized in pixels reports -1 points and falls back to 8.
void TQKSimplePrinter::UseFont(const QFont &font, bool bold, int penWidth)
{
    m_engine.FontName = font.family();
    m_engine.FontSize = font.pointSize() > 0 ? font.pointSize() : 8;
    m_engine.FontBold = bold;
    m_engine.PenWidth = penWidth;
}

void TQKSimplePrinter::WriteTitle()
{
    UseFont(TitleFont, true, 2);
    m_engine.WriteText(LeftMargin, 100, PaperWidth - RightMargin, 160, Title, 0, 0, true, 1.0);
    m_engine.WriteLine(LeftMargin, 150, PaperWidth - RightMargin, 150);
}

void TQKSimplePrinter::WriteHeader(int &y)
{
    UseFont(CellFont, true, 1);
    const QColor brush = m_engine.BrushColor;
    const int transparent = m_engine.BoxTransparent;
    m_engine.BrushColor = QColor(0xC0, 0xC0, 0xC0);
    m_engine.BoxTransparent = 0;
    // The tallest title sets the height for all boxes, so it is found before the first one is
    // drawn. The 10 units are the 5 left free on either side of the text.
    int h = RowHeight;
    for (int i = 0; i < ColumnCount(); ++i)
        h = std::max(h, CellHeight(m_titles[i], m_printWidths[i] - 10) + 6);
    int x = LeftMargin;
    for (int i = 0; i < ColumnCount(); ++i) {
        m_engine.WriteBox(x, y, x + m_printWidths[i], y + h);
        m_engine.WriteText(x + 5, y, x + m_printWidths[i] - 5, y + h, m_titles[i],
            m_headerAlignments[i], 0, true, 1.0);
        x += m_printWidths[i];
    }
    // Put back because WriteRow draws its boxes with whatever brush is set and would otherwise
    // take over the header's grey.
    m_engine.BrushColor = brush;
    m_engine.BoxTransparent = transparent;
    y += h;
}

void TQKSimplePrinter::WriteFooter()
{
    UseFont(FooterFont, true, 2);
    // One row height below the limit for rows, so a row of RowHeight that starts right at the
    // limit ends on this line. The last 200 units of the width belong to the page number, the rest
    // to the footer text.
    const int f = PaperHeight - VerticalMargin + RowHeight;
    const int right = PaperWidth - RightMargin;
    m_engine.WriteLine(LeftMargin, f, right, f);
    m_engine.WriteText(LeftMargin, f + 10, right - 200, f + 60, FooterText, 0, 0, true, 1.0);
    m_engine.WriteText(right - 200, f + 10, right, f + 60,
        TranslateW(u"!!Seite"_s) + u' ' + QString::number(PageNumber), 1, 0, true, 1.0);
}

void TQKSimplePrinter::StartPage(int &y)
{
    // The footer still belongs to the page being left, so it comes before the number is raised and
    // the new page begins. y is set to the top and then moved below the header.
    WriteFooter();
    ++PageNumber;
    m_engine.NewPage();
    WriteTitle();
    y = VerticalMargin;
    WriteHeader(y);
}

// Writes one row, over several pages if needed. Each pass prints what fits and keeps the rest in
// cells, which is why the list is taken by value. From the second pass on freshPage makes every
// unfinished cell give up at least one character, so the loop ends.
void TQKSimplePrinter::WriteRow(QStringList cells, int &y)
{
    const int limit = PaperHeight - VerticalMargin;
    bool freshPage = false;
    for (;;) {
        UseFont(CellFont, false, 1);
        int h = RowHeight;
        int x = LeftMargin;
        bool printed = false;
        bool rest = false;
        for (int i = 0; i < ColumnCount(); ++i) {
            QString text = cells[i].trimmed();
            QString remainder;
            const int width = m_printWidths[i] - 10;
            const int a = FittingPart(text, remainder, width, limit - y, freshPage);
            h = std::max(h, a);
            if (!text.isEmpty()) {
                m_engine.WriteText(
                    x + 5, y, x + m_printWidths[i] - 5, y + h, text, m_cellAlignments[i], 0, true, 1.0);
                printed = true;
            }
            cells[i] = remainder.trimmed();
            rest = rest || !cells[i].isEmpty();
            x += m_printWidths[i];
        }
        if (printed) {
            m_engine.PenWidth = 1;
            x = LeftMargin;
            // The boxes wait until all cells are measured, as only then h is the height of the
            // tallest. If no cell had text to print, no boxes are drawn.
            for (int i = 0; i < ColumnCount(); ++i) {
                m_engine.WriteBox(x, y, x + m_printWidths[i], y + h);
                x += m_printWidths[i];
            }
        }
        if (!rest) {
            y += h;
            return;
        }
        StartPage(y);
        freshPage = true;
    }
}

// Returns false when the setup is declined or the user cancels; the engine may then hold only some
// of the pages, and Execute does not use them.
bool TQKSimplePrinter::BuildPages(const T2DStringArray &data, int mode, QWidget *owner)
{
    std::unique_ptr<IPrintProgress> progress = CreatePrintProgress();
    progress->Start(TranslateW(u"!!Drucken..."_s), Title, data.RowCount());
    if (!SetupPrinter(mode, owner))
        return false;
    PrepareEngine();
    qint64 total = 0;
    for (const int w : std::as_const(m_widths))
        total += w;
    const qint64 printable = PaperWidth - RightMargin - LeftMargin;
    m_printWidths.clear();
    // Column widths are shares, not lengths: 100 and 300 on a printable width of 2000 become 500
    // and 1500. The product is formed in 64 bits, and a sum of 0 gives columns of width 0 instead
    // of a division by zero.
    for (const int w : std::as_const(m_widths))
        m_printWidths.append(total > 0 ? int(std::llround(double(w * printable) / total)) : 0);

    WriteTitle();
    int y = VerticalMargin;
    PageNumber = 1;
    WriteHeader(y);
    for (int row = 0; row < data.RowCount(); ++row) {
        if (progress->CheckCancel())
            return false;
        // At exactly the limit no page is started here; WriteRow then finds no room for text and
        // starts one itself.
        if (y > PaperHeight - VerticalMargin)
            StartPage(y);
        QStringList cells;
        for (int i = 0; i < ColumnCount(); ++i)
            cells.append(Cell(data, i, row));
        WriteRow(cells, y);
        progress->SetPosition(row + 1,
            WideFormat(TranslateW(u"!!%d Einträge von %d aufbereitet"_s),
                { row + 1, data.RowCount() }));
    }
    if (progress->CheckCancel())
        return false;
    // StartPage writes the footer of the page it leaves, so the last page gets its own here.
    WriteFooter();
    m_engine.CurrentPage = 1;
    return true;
}

bool TQKSimplePrinter::Execute(const T2DStringArray &data, int mode, QWidget *owner)
{
    if (!BuildPages(data, mode, owner))
        return false;
    switch (mode) {
    case ModePreview:
        ShowPreview(m_engine, true);
        return true;
    case ModePrint:
        return PrintEngine(m_engine);
    default:
        return SaveEngineAsPdf(m_engine, QString(), owner);
    }
}

void TQKSimplePrinter::PrintTable(const T2DStringArray &data, bool preview, QWidget *owner)
{
    Execute(data, preview ? ModePreview : ModePrint, owner);
}

QList<int> TQKSimplePrinter::ReportWidths(
    const T2DStringArray &data, const QStringList &titles, const QList<int> &widths)
{
    // Given widths count only if there is one for every title; extra ones are cut off. Otherwise
    // all columns are measured, since a mixture would combine different scales. The results are
    // screen font widths, which is enough because BuildPages uses their proportions. The minimum
    // of 1 keeps a share for an empty column.
    if (widths.size() >= titles.size())
        return widths.mid(0, titles.size());
    const QFontMetricsF metrics { QFont(GetDefaultFontName()) };
    QList<int> measured;
    for (int c = 0; c < titles.size(); ++c) {
        double width = metrics.horizontalAdvance(titles[c]);
        for (int row = 0; row < data.RowCount(); ++row)
            width = std::max(width, metrics.horizontalAdvance(Cell(data, c, row)));
        measured.append(std::max(1, int(std::ceil(width))));
    }
    return measured;
}

void TQKSimplePrinter::PrintReport(const QString &title, const QString &footerText,
    const T2DStringArray &data, const QStringList &titles, const QList<int> &headerAlignments,
    const QList<int> &cellAlignments, const QList<int> &widths, QWidget *owner)
{
    TQKSimplePrinter printer;
    printer.Orientation = 1;
    printer.Title = title;
    printer.FooterText = footerText;
    const QList<int> used = ReportWidths(data, titles, widths);
    printer.SetColumnCount(int(titles.size()));
    for (int i = 0; i < titles.size(); ++i) {
        printer.SetColumnWidth(i, used[i]);
        printer.SetColumnTitle(i, titles[i]);
        // value gives 0 for a missing entry, so the alignment lists may be shorter than the
        // titles.
        printer.SetCellAlignment(i, cellAlignments.value(i));
        printer.SetHeaderAlignment(i, headerAlignments.value(i));
    }
    printer.Execute(data, ModePreview, owner);
}
