#include "partslist/widgets/zub_parts_list_output.h"

#include "foundation/core/zub_exception.h"
#include "partslist/widgets/zub_std_stueckliste.h"
#include "partslist/widgets/zub_zeichnung_stueckliste.h"
#include "ui/widgets/zub_message_boxes.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"
#include "viewers/widgets/zub_img_viewer.h"

#include <QAbstractItemModel>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <utility>

using namespace Qt::StringLiterals;

namespace
{

TPartsListPrinterSource &PrinterSource()
{
    static TPartsListPrinterSource source;
    return source;
}

TPartsListFileOpener &FileOpener()
{
    static TPartsListFileOpener opener;
    return opener;
}

std::unique_ptr<QPrinter> AskPrinter(QWidget *window)
{
    if (IsNonInteractive())
        return nullptr;
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer.get(), window);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    return printer;
}

// The visible columns of the grid that carry text (not the icon column).
QList<int> PrintedColumns(const QTableView &grid)
{
    QList<int> columns;
    for (int c = 0; grid.model() && c < grid.model()->columnCount(); ++c) {
        if (c != PartsColumn::Icons && !grid.isColumnHidden(c))
            columns.append(c);
    }
    return columns;
}

// The current drawing as a picture: the whole drawing from the viewer's
// export, else (and for the section) what the viewer shows.
QImage DrawingPicture(TFormStdStueckListe &window, bool section)
{
    TQKImgViewer *viewer = window.Frame()->Viewer();
    if (!viewer || !viewer->HasGear() || viewer->GetImageWidth() <= 0)
        return QImage();
    if (!section) {
        QTemporaryDir folder;
        if (folder.isValid()) {
            const QString file = folder.filePath(u"drawing.png"_s);
            viewer->ExportImage(file, 4096);
            QImage picture(file);
            if (!picture.isNull())
                return picture;
        }
    }
    return viewer->grab().toImage();
}

class TPlainPrintRun
{
public:
    TPlainPrintRun(QPrinter &printer, const QString &header)
        : m_printer(printer)
        , m_header(header)
    {
        if (!m_painter.begin(&m_printer))
            throw QKException(TranslateW(u"!!Der Drucker konnte nicht geöffnet werden."_s));
        m_page = m_printer.pageLayout().paintRectPixels(m_printer.resolution());
        m_page.moveTo(0, 0);
        QFont font = m_painter.font();
        font.setPointSizeF(9);
        m_painter.setFont(font);
        m_line = m_painter.fontMetrics().height() * 3 / 2;
        StartPage();
    }

    ~TPlainPrintRun()
    {
        if (m_painter.isActive())
            m_painter.end();
    }

    void Picture(const QImage &picture)
    {
        if (picture.isNull())
            return;
        if (m_top > m_contentTop)
            NewPage();
        const QRect area(m_page.left(), m_top, m_page.width(), m_page.bottom() - m_top);
        const QSize size = picture.size().scaled(area.size(), Qt::KeepAspectRatio);
        m_painter.drawImage(QRect(area.topLeft(), size), picture);
        m_top = m_page.bottom();
    }

    void Table(const QTableView &grid, const QList<int> &columns)
    {
        const QAbstractItemModel *model = grid.model();
        if (!model || columns.isEmpty())
            return;
        if (m_top > m_contentTop)
            NewPage();
        int total = 0;
        for (const int c : columns)
            total += std::max(1, grid.columnWidth(c));
        QList<int> widths;
        for (const int c : columns)
            widths.append(m_page.width() * std::max(1, grid.columnWidth(c)) / total);
        const auto line = [&](const std::function<QString(int column)> &text, bool bold) {
            QFont font = m_painter.font();
            font.setBold(bold);
            m_painter.setFont(font);
            int x = m_page.left();
            for (int i = 0; i < columns.size(); ++i) {
                const QRect cell(x, m_top, widths[i], m_line);
                const QString elided = m_painter.fontMetrics().elidedText(
                    text(columns[i]), Qt::ElideRight, std::max(0, cell.width() - 4));
                m_painter.drawText(
                    cell.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, elided);
                x += widths[i];
            }
            m_top += m_line;
            font.setBold(false);
            m_painter.setFont(font);
        };
        const auto captions = [&] {
            line([&](int c) { return model->headerData(c, Qt::Horizontal).toString(); }, true);
        };
        captions();
        for (int r = 0; r < model->rowCount(); ++r) {
            if (grid.isRowHidden(r))
                continue;
            if (m_top + m_line > m_page.bottom()) {
                NewPage();
                captions();
            }
            line([&](int c) { return model->index(r, c).data().toString(); }, false);
        }
    }

private:
    void StartPage()
    {
        QFont font = m_painter.font();
        font.setBold(true);
        m_painter.setFont(font);
        const QRect line(m_page.left(), m_page.top(), m_page.width(), m_line);
        m_painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, m_header);
        font.setBold(false);
        m_painter.setFont(font);
        m_painter.drawLine(m_page.left(), line.bottom(), m_page.right(), line.bottom());
        m_contentTop = line.bottom() + m_line / 2;
        m_top = m_contentTop;
    }

    void NewPage()
    {
        if (!m_printer.newPage())
            throw QKException(TranslateW(u"!!Der Drucker konnte nicht geöffnet werden."_s));
        StartPage();
    }

    QPrinter &m_printer;
    QPainter m_painter;
    QString m_header;
    QRect m_page;
    int m_line = 0;
    int m_top = 0;
    int m_contentTop = 0;
};

// A CSV field: always quoted, inner quotes doubled.
QString CsvField(const QString &text)
{
    QString field = text;
    field.replace(u'"', u"\"\""_s);
    return u'"' + field + u'"';
}

} // namespace

void SetPartsListPrinterSource(TPartsListPrinterSource source)
{
    PrinterSource() = std::move(source);
}

QString PartsListPrintHeader(TFormStdStueckListe &window, const TPartsListPrintOptions &options)
{
    const QString title
        = window.HeaderLabel() ? window.HeaderLabel()->text().trimmed() : QString();
    QString header = options.Module;
    if (!options.Version.isEmpty())
        header += u" / "_s + options.Version;
    if (!title.isEmpty())
        header += u"  "_s + title;
    return header;
}

void ForEachPrintedDrawing(TFormStdStueckListe &window, const TPartsListPrintOptions &options,
    const std::function<void(bool section, int sheet)> &take)
{
    if (options.PrintAllDrawings) {
        const int current = window.CurrentSheet();
        const bool overview = window.OverviewShown();
        for (int sheet = 0; sheet < window.SheetCount(); ++sheet) {
            window.ShowDrawing(sheet, false);
            take(false, sheet);
        }
        window.ShowDrawing(current, overview);
    } else if (options.PrintCurrentDrawing || options.PrintDrawings) {
        take(options.Section, 0);
    }
}

void PrintPartsListPlain(TPartsListPrintOptions &options)
{
    auto *window = qobject_cast<TFormStdStueckListe *>(options.Window);
    if (!window)
        return;
    std::unique_ptr<QPrinter> printer
        = PrinterSource() ? PrinterSource()(window) : AskPrinter(window);
    if (!printer)
        return;
    // the pictures first: showing the other sheets changes the window
    QList<QImage> pictures;
    ForEachPrintedDrawing(*window, options,
        [&](bool section, int) { pictures.append(DrawingPicture(*window, section)); });
    const QString header = PartsListPrintHeader(*window, options);
    // a printer that cannot be written to is reported, not thrown through
    // the button's click
    try {
        TPlainPrintRun run(*printer, header);
        for (const QImage &picture : std::as_const(pictures))
            run.Picture(picture);
        if (options.PrintList) {
            if (QTableView *grid = window->Frame()->GridListe())
                run.Table(*grid, PrintedColumns(*grid));
        }
    } catch (const QKException &e) {
        ShowError(e.WideMessage());
    }
}

QByteArray PartsListCsv(
    const QAbstractItemModel &model, const QList<int> &columns, int firstColumn, bool withCaptions)
{
    QList<int> used;
    for (const int c : columns) {
        if (c >= firstColumn && c < model.columnCount())
            used.append(c);
    }
    QString text;
    const auto line = [&](const std::function<QString(int column)> &value) {
        QStringList fields;
        for (const int c : std::as_const(used))
            fields.append(CsvField(value(c)));
        text += fields.join(u';') + u"\r\n"_s;
    };
    if (withCaptions)
        line([&](int c) { return model.headerData(c, Qt::Horizontal).toString(); });
    for (int r = 0; r < model.rowCount(); ++r)
        line([&](int c) { return model.index(r, c).data().toString(); });
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

void SetPartsListFileOpener(TPartsListFileOpener opener)
{
    FileOpener() = std::move(opener);
}

bool ExportPartsListPlain(
    const QAbstractItemModel &model, const QList<int> &columns, int firstColumn, bool withCaptions)
{
    // a folder of its own (owner-only access) that outlives this call: the
    // spreadsheet program reads the file after we return
    QTemporaryDir folder(QDir::tempPath() + u"/zub-export-XXXXXX"_s);
    if (!folder.isValid())
        return false;
    folder.setAutoRemove(false);
    const QString fileName = folder.filePath(u"Stueckliste.csv"_s);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(PartsListCsv(model, columns, firstColumn, withCaptions)) < 0
        || !file.commit()) {
        QDir(folder.path()).removeRecursively();
        return false;
    }
    const QUrl url = QUrl::fromLocalFile(fileName);
    return FileOpener() ? FileOpener()(url) : QDesktopServices::openUrl(url);
}
