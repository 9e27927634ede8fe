/*
 * Builds a parts-list document in the page engine and sends it to the output.
 * PrintPartsListWithEngine first saves the drawings as temporary pictures, then has
 * TPartsListDocument lay out a page for each and the list behind them, and last passes the engine
 * to OutputEngineDocument. StartPart begins each page with the header, and the table calls it back
 * whenever a row no longer fits. Positions are in tenth-millimetres.
 */
#include "print/widgets/zub_parts_list_engine_print.h"

#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_format.h"
#include "partslist/widgets/zub_parts_list_output.h"
#include "partslist/widgets/zub_parts_list_print.h"
#include "partslist/widgets/zub_std_stueckliste.h"
#include "partslist/widgets/zub_zeichnung_stueckliste.h"
#include "partslist/zub_stueck_rows.h"
#include "print/widgets/zub_engine_output.h"
#include "print/zub_vp_engine.h"
#include "ui/widgets/zub_message_boxes.h"
#include "ui/zub_default_fonts.h"
#include "ui/zub_translate.h"
#include "viewers/widgets/zub_img_viewer.h"

#include <QAbstractItemModel>
#include <QFileInfo>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextDocumentFragment>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

// The printable area of an A4 page with a 10 mm border, tenth-millimetres.
constexpr int PageLeft = 100;
// 200 mm, which keeps 10 mm of the 210 mm wide sheet free and leaves a usable width of 1900 units.
constexpr int PageRight = 2000;
constexpr int PageTop = 100;
// The sheet's 297 mm less the border.
constexpr int PageBottom = 2870;
constexpr int HeaderBottom = 180;

// The current drawing as a picture file in the folder: the whole drawing
// from the viewer's export, else (and for the section) what the viewer
// shows; empty without a drawing.
QString DrawingFile(TFormStdStueckListe &window, bool section, const QString &folder, int number)
{
    TQKImgViewer *viewer = window.Frame()->Viewer();
    if (!viewer || !viewer->HasGear() || viewer->GetImageWidth() <= 0)
        return QString();
    const QString file = folder + u"/drawing%1.png"_s.arg(number);
    if (!section) {
        // Success is judged by the file: a missing or empty one has size 0, and the code goes on
        // to the grab, which writes under the same name.
        viewer->ExportImage(file, 4096);
        if (QFileInfo(file).size() > 0)
            return file;
    }
    return viewer->grab().toImage().save(file, "PNG") ? file : QString();
}

// Lays out the parts of one document on a borrowed engine, which must outlive it. Each page goes
// through StartPart, so header and font settings are the same on all of them.
class TPartsListDocument
{
public:
    TPartsListDocument(TQKVPEngine &engine, const QString &header)
        : m_engine(engine)
        , m_header(header)
    {
        m_engine.BeginDocument();
        m_engine.SetPaper(9);
        m_engine.SetTitle(header);
    }

    // A page of its own for every part after the first; the top of its free
    // area.
    int StartPart()
    {
        // The first part uses the page the new document begins with; a page break there would
        // leave it blank.
        if (m_used)
            m_engine.NewPage();
        m_used = true;
        // The font is set anew for each page, bold for the header and normal for what follows.
        // Whoever wants another size must set it after this call.
        m_engine.ResetFont();
        m_engine.FontName = GetDefaultPrintFontName();
        m_engine.FontBold = true;
        m_engine.WriteText(PageLeft, PageTop, PageRight, HeaderBottom - 10, m_header, 0, 2, false, 1);
        m_engine.FontBold = false;
        m_engine.PenWidth = 2;
        m_engine.WriteLine(PageLeft, HeaderBottom, PageRight, HeaderBottom);
        // 180 + 40 = 220, so the content starts 4 mm below the line.
        return HeaderBottom + 40;
    }

    void Drawing(const QString &file, int number)
    {
        // Comes before the bookmark, as CurrentPage must already be the drawing's own page.
        const int top = StartPart();
        m_engine.BookMarks().AddChild(
            WideFormat(TranslateW(u"!!Zeichnung %s"_s), { QString::number(number) }),
            m_engine.CurrentPage - 1);
        WritePictureFitted(m_engine, PageLeft, top, PageRight, PageBottom, file);
    }

    void List(const QTableView &grid)
    {
        const int top = StartPart();
        m_engine.BookMarks().AddChild(TranslateW(u"!!Stückliste"_s), m_engine.CurrentPage - 1);
        WritePartsListTable(m_engine, grid, top, [this] {
            m_used = true;
            return StartPart();
        });
    }

private:
    TQKVPEngine &m_engine;
    QString m_header;
    bool m_used = false;
};

// The text a cell shows: rich text as its plain text.
QString CellText(const QVariant &value)
{
    const QString text = value.toString();
    // Only a text that begins with the html tag, in upper or lower case, counts as rich; other
    // markup is printed as it stands.
    if (text.startsWith(u"<html>"_s, Qt::CaseInsensitive))
        return QTextDocumentFragment::fromHtml(text).toPlainText();
    return text;
}

} // namespace

// Columns share the page width in proportion to their widths in the grid, and all rows have the
// same height. The engine's font name must be set before the call, as that height is measured with
// it.
void WritePartsListTable(TQKVPEngine &engine, const QTableView &grid, int top,
    const std::function<int()> &newPage)
{
    const QAbstractItemModel *model = grid.model();
    if (!model)
        return;
    QList<int> columns;
    int total = 0;
    for (int c = 0; c < model->columnCount(); ++c) {
        if (c != PartsColumn::Icons && !grid.isColumnHidden(c)) {
            columns.append(c);
            // At least 1 per column, so total cannot be 0 in the division below.
            total += std::max(1, grid.columnWidth(c));
        }
    }
    if (columns.isEmpty())
        return;
    QList<int> lefts;
    int x = PageLeft;
    for (const int c : std::as_const(columns)) {
        lefts.append(x);
        // Grid widths of 100 and 300 give 1900 * 100 / 400 = 475, so the second column starts at
        // 575.
        x += (PageRight - PageLeft) * std::max(1, grid.columnWidth(c)) / total;
    }
    // The closing edge is the page border itself, so what the integer division cuts off goes to
    // the last column. It also gives lefts one entry more than columns, which the row writer needs
    // for lefts[i + 1].
    lefts.append(PageRight);
    engine.FontSize = 8;
    QFont font(engine.FontName);
    font.setPointSizeF(engine.FontSize);
    // A capital and a letter with a descender cover the full height of a line; 12 more units keep
    // the rows apart.
    const int rowHeight = engine.MeasureText(u"Xg"_s, font, 1, 1000, false, 0, 0, 0, 0).height() + 12;

    int y = top;
    const auto row = [&](const std::function<QString(int column)> &text) {
        // 10 units on both sides keep neighbouring texts apart. y moves on only after the last
        // cell, as all cells of the row share it.
        for (int i = 0; i < columns.size(); ++i)
            engine.WriteText(lefts[i] + 10, y, lefts[i + 1] - 10, y + rowHeight, text(columns[i]),
                0, 2, false, 1);
        y += rowHeight;
    };
    const auto captions = [&] {
        engine.FontBold = true;
        row([&](int c) { return CellText(model->headerData(c, Qt::Horizontal)); });
        engine.FontBold = false;
        engine.PenWidth = 1;
        engine.WriteLine(PageLeft, y, PageRight, y);
    };
    // Written before the loop, so a grid without rows still prints its captions.
    captions();
    for (int r = 0; r < model->rowCount(); ++r) {
        if (grid.isRowHidden(r))
            continue;
        // With a row height of 50, a row at y = 2820 ends exactly on 2870 and stays; one at 2821
        // moves to the next page.
        if (y + rowHeight > PageBottom) {
            y = newPage();
            // The page header has reset the font, so the size is set again before the captions.
            engine.FontSize = 8;
            captions();
        }
        row([&](int c) { return CellText(model->index(r, c).data()); });
    }
}

void PrintPartsListWithEngine(TPartsListPrintOptions &options)
{
    // Any other kind of window, or none, prints nothing.
    auto *window = qobject_cast<TFormStdStueckListe *>(options.Window);
    if (!window)
        return;
    const QString header = PartsListPrintHeader(*window, options);
    // a printer or file that cannot be written is reported, not thrown
    // through the button's click
    try {
        // Removed together with its pictures at the end of this block. The engine is declared
        // later and the output runs inside the block, so the files outlast the document.
        QTemporaryDir pictures;
        if (!pictures.isValid())
            throw QKException(TranslateW(u"!!Datei kann nicht erstellt werden:"_s) + u' '
                + pictures.path());
        // the pictures first: showing the other sheets changes the window
        QStringList files;
        ForEachPrintedDrawing(*window, options, [&](bool section, int sheet) {
            files.append(DrawingFile(*window, section, pictures.path(), sheet));
        });
        TQKVPEngine engine;
        TPartsListDocument document(engine, header);
        // Counts failed pictures too, so a bookmark shows the drawing's place in the run: if the
        // second of three is missing, the others are called 1 and 3.
        int number = 0;
        for (const QString &file : std::as_const(files)) {
            ++number;
            if (!file.isEmpty())
                document.Drawing(file, number);
        }
        if (options.PrintList) {
            if (QTableView *grid = window->Frame()->GridListe())
                document.List(*grid);
        }
        // A cancel returns false and ends the print without a message.
        OutputEngineDocument(window, engine);
    } catch (const QKException &e) {
        ShowError(e.WideMessage());
    }
}
