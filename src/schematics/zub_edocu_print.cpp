/*
 * Turns schematic sheets into temporary picture files and then draws them one per page.
 * Collecting, either a single sheet or the whole content tree, first deletes the files of the
 * previous run and then fills the file list that drawing walks in order. Drawing neither begins
 * the document nor opens its first page, so the output must have been begun beforehand. The engine
 * adapter at the top passes these page calls on to the page engine.
 */
#include "schematics/zub_edocu_print.h"

#include "catalogue/zub_dbs_base.h"
#include "model/zub_record.h"
#include "foundation/containers/zub_sort.h"
#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_files.h"
#include "foundation/system/zub_environment.h"
#include "foundation/text/zub_format.h"
#include "print/zub_paper_sizes.h"
#include "print/zub_vp_engine.h"
#include "ui/zub_translate.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{
// Half a centimetre in tenth-millimetres.
constexpr int MarginTenthMm = 50;
} // namespace

// --- the pages in the engine ----------------------------------------------------------------

void TEDocuEngineOutput::BeginDocument(const QString &title)
{
    m_engine.BeginDocument();
    m_engine.SetTitle(title);
    m_engine.SetPaper(PaperA4);
}

void TEDocuEngineOutput::NewPage()
{
    m_engine.NewPage();
}

void TEDocuEngineOutput::SetOrientation(int orientation)
{
    m_engine.SetOrientation(orientation);
}

int TEDocuEngineOutput::PageWidth() const
{
    return m_engine.PageWidth;
}

int TEDocuEngineOutput::PageHeight() const
{
    return m_engine.PageHeight;
}

void TEDocuEngineOutput::DrawPicture(const QString &fileName, const QRect &rect)
{
    // The engine takes corner coordinates. They are computed as left plus width because
    // QRect::right() is one less: left 50 and width 2000 must give 2050, not 2049.
    WritePictureFitted(
        m_engine, rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height(), fileName);
}

int TEDocuEngineOutput::PageCount() const
{
    return m_engine.PageCount();
}

// --- the print object -----------------------------------------------------------------------

TEDocuPrintObject::TEDocuPrintObject(IEDocuPageOutput *engine)
    : m_engine(engine)
{
}

// The object owns its files, so paths taken from Files() hold only until the next collection,
// ClearFiles or destruction.
TEDocuPrintObject::~TEDocuPrintObject()
{
    ClearFiles();
}

void TEDocuPrintObject::ClearFiles()
{
    for (const QString &file : std::as_const(m_files))
        QFile::remove(file);
    m_files.clear();
}

// Appends at most one file. A sheet without a record, or with an unreadable or empty picture, is
// passed over silently and yields no page; only a failure to write the file throws.
void TEDocuPrintObject::AddSheet(
    TZubDbsBase &database, const QString &schema, const QString &version, const QString &sheet)
{
    const QStringList keyNames { u"ES_SCHEMA"_s, u"ES_SCHEMAVER"_s, u"ES_SHEET"_s };
    const QStringList keyValues { schema, version, sheet };
    if (!database.RecordExists(u"ESHEET"_s, keyNames, keyValues))
        return;
    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    if (!database.ReadBlobToStream(u"ESHEET"_s, keyNames, stream, u"ES_DATA"_s, keyValues)
        || stream.size() == 0)
        return;
    const QString file = MakeTempFileName(u"tif"_s);
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(stream.data()) != stream.size())
        throw QKException(
            TranslateW(u"!!Die Datei %s kann nicht geschrieben werden"_s).replace(u"%s"_s, file));
    m_files.append(file);
}

void TEDocuPrintObject::CollectSheet(
    TZubDbsBase &database, const QString &schema, const QString &version, const QString &sheet)
{
    ClearFiles();
    AddSheet(database, schema, version, sheet);
}

void TEDocuPrintObject::CollectAll(
    TZubDbsBase &database, const QString &schema, const QString &version)
{
    ClearFiles();
    QStringList path;
    // The content tree starts at the rows whose ET_KEY is "0"; path holds the levels currently
    // open and starts empty.
    CollectLevel(database, schema, version, u"0"_s, path);
}

// Walks the tree depth first: each row adds its own sheet, then everything below its ET_DESTKEY,
// before the next row. If the top level has A, leading to a level with A1, and then B, the pages
// come out as A, A1, B.
void TEDocuPrintObject::CollectLevel(TZubDbsBase &database, const QString &schema,
    const QString &version, const QString &level, QStringList &path)
{
    // Only the levels from the root down to here are in path. A level reached again from inside
    // itself is skipped, but one that two separate branches point to is collected twice.
    if (path.contains(level))
        return; // a content tree that refers back to itself
    path.append(level);
    TZubRecords rows;
    database.ReadRecords(rows, u"ETREE"_s, { schema, version, level },
        { u"ET_SCHEMA"_s, u"ET_SCHEMAVER"_s, u"ET_KEY"_s });
    // The pointers refer to records held by rows, which therefore has to stay alive and unchanged
    // until the loop below ends.
    std::vector<const TZubRecord *> sorted;
    for (int i = 0; i < rows.Count(); ++i)
        sorted.push_back(rows.GetRecord(i));
    // Rows whose ET_LFDNR compares equal keep the order in which they were read.
    std::stable_sort(sorted.begin(), sorted.end(), [](const TZubRecord *a, const TZubRecord *b) {
        return CompareNaturalTexts(a->ValueOrEmpty(u"ET_LFDNR"_s), b->ValueOrEmpty(u"ET_LFDNR"_s))
            < 0;
    });
    for (const TZubRecord *row : sorted) {
        const QString sheet = row->ValueOrEmpty(u"ET_DESTSHEET"_s);
        if (!sheet.isEmpty())
            AddSheet(database, schema, version, sheet);
        const QString dest = row->ValueOrEmpty(u"ET_DESTKEY"_s);
        if (!dest.isEmpty())
            CollectLevel(database, schema, version, dest, path);
    }
    // Taking the level off again lets a sibling branch enter it later.
    path.removeLast();
}

QString TEDocuPrintObject::PageStatusText(int page, int count)
{
    return WideFormat(TranslateW(u"!!Seite %s bis %s"_s), QString::number(page), QString::number(count));
}

// False also comes back when no engine is set. With no files collected it still starts the
// progress and returns true. After a cancel, the pages drawn so far stay in the output.
bool TEDocuPrintObject::DrawPages(const QString &title, bool margin)
{
    if (!m_engine)
        return false;
    const int count = int(m_files.size());
    if (m_progress)
        m_progress->Start(title, count);
    for (int i = 0; i < count; ++i) {
        // The position is reported before the cancel query, so the status names the page about to
        // be drawn, counted from 1.
        if (m_progress) {
            m_progress->SetPosition(i + 1, PageStatusText(i + 1, count));
            if (m_progress->Cancelled())
                return false;
        }
        // The first picture uses the page already open in the output; a new page here for index 0
        // would leave a blank one in front.
        if (i > 0)
            m_engine->NewPage();
        const QString &file = m_files.at(i);
        QSize size(0, 0);
        // Files with a vector or 3D extension are not opened here and keep the size 0 by 0, which
        // selects portrait below.
        if (!IsVectorOr3DExt(QFileInfo(file).suffix())) {
            QImageReader reader(file);
            // The format is detected from the file's content, so the extension need not match the
            // picture data.
            reader.setDecideFormatFromContent(true);
            size = reader.size();
            if (!size.isValid() || !reader.canRead())
                throw QKException(
                    TranslateW(u"!!Datei nicht im richtigen Dateiformat:"_s) + u"\r\n"_s + file);
        }
        // Only a picture wider than high turns the page; a square one stays portrait. This comes
        // before the page size is read, so that the rectangle below fits the turned page.
        m_engine->SetOrientation(size.height() < size.width() ? IEDocuPageOutput::Landscape
                                                              : IEDocuPageOutput::Portrait);
        // With a page width of 2100, the margin gives a rectangle from 50 with width 2000. Without
        // it, one tenth-millimetre stays free on each side, giving a width of 2098.
        const int m = margin ? MarginTenthMm : 1;
        m_engine->DrawPicture(
            file, QRect(m, m, m_engine->PageWidth() - 2 * m, m_engine->PageHeight() - 2 * m));
    }
    return true;
}
