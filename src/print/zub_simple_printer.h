#pragma once

// The simple list printer: a table of texts printed as a plain list with a
// title on every page, a grey header row, framed rows whose cells wrap in
// their columns (a row that does not fit continues on the next page) and a
// footer with a free text and the page number. It builds its pages with its
// own page engine and then shows the preview, prints or writes a PDF file.

#include "print/zub_vp_engine.h"

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;
class T2DStringArray;

class TQKSimplePrinter
{
public:
    // Execute's modes.
    enum TMode { ModePreview = 0, ModePrint = 1, ModePdf = 2 };

    TQKSimplePrinter();

    QString Title;
    // Tenth-millimetres.
    int LeftMargin = 200;
    int RightMargin = 200;
    // The top of the table and the distance of the page-break limit from the
    // bottom edge.
    int VerticalMargin = 200;
    QFont CellFont;
    QFont TitleFont;
    QFont FooterFont;
    // Extra height of the smallest row over one text line, per cent.
    int LineSpacingPercent = 20;
    // 0 portrait, 1 landscape.
    int Orientation = 0;
    QString FooterText;
    QString PrinterName;
    int Copies = 1;
    bool Collate = true;
    int PaperKind = 9;
    int PaperWidth = 2100;
    int PaperHeight = 2970;
    int PageNumber = 0;
    int RowHeight = 0;

    TQKVPEngine &Engine() { return m_engine; }

    void SetColumnCount(int count);
    int ColumnCount() const { return int(m_widths.size()); }
    void SetColumnWidth(int index, int width) { m_widths[index] = width; }
    int ColumnWidth(int index) const { return m_widths.at(index); }
    void SetColumnTitle(int index, const QString &text) { m_titles[index] = text; }
    QString ColumnTitle(int index) const { return m_titles.at(index); }
    // 0 left, 1 right, 2 centred.
    void SetCellAlignment(int index, int alignment) { m_cellAlignments[index] = alignment; }
    int CellAlignment(int index) const { return m_cellAlignments.at(index); }
    void SetHeaderAlignment(int index, int alignment) { m_headerAlignments[index] = alignment; }
    int HeaderAlignment(int index) const { return m_headerAlignments.at(index); }

    // Preview, or the print dialog and printing.
    void PrintTable(const T2DStringArray &data, bool preview, QWidget *owner = nullptr);
    // Builds the pages from the data (columns x rows) and hands them to the
    // output of the mode (the PDF file is asked for); false when the user
    // cancelled.
    bool Execute(const T2DStringArray &data, int mode, QWidget *owner = nullptr);
    // Builds the pages only (the paper chosen as for the mode); false when
    // the user cancelled.
    bool BuildPages(const T2DStringArray &data, int mode, QWidget *owner = nullptr);

    // A landscape list in the preview. Columns without a given width (fewer
    // widths than titles) are measured: the widest of their title and
    // cells.
    static void PrintReport(const QString &title, const QString &footerText,
        const T2DStringArray &data, const QStringList &titles,
        const QList<int> &headerAlignments, const QList<int> &cellAlignments,
        const QList<int> &widths, QWidget *owner = nullptr);
    // The widths PrintReport uses.
    static QList<int> ReportWidths(
        const T2DStringArray &data, const QStringList &titles, const QList<int> &widths);

private:
    bool SetupPrinter(int mode, QWidget *owner);
    void PrepareEngine();
    int CellHeight(const QString &text, int width) const;
    // Cuts the text's last words off into the remainder until it fits the
    // room; the height of what stays.
    int FittingPart(
        QString &text, QString &remainder, int width, int room, bool freshPage) const;
    void UseFont(const QFont &font, bool bold, int penWidth);
    void WriteTitle();
    void WriteHeader(int &y);
    void WriteFooter();
    void StartPage(int &y);
    void WriteRow(QStringList cells, int &y);

    TQKVPEngine m_engine;
    QList<int> m_widths;
    QStringList m_titles;
    QList<int> m_cellAlignments;
    QList<int> m_headerAlignments;
    // Scaled to the printable width.
    QList<int> m_printWidths;
};
