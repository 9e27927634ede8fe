/*
 * Reads a tab-separated update list from disk into items and answers lookups on them. Load drops
 * the current items, settles the encoding and turns the rows after the first into items; IndexOf
 * and HasDataUpdate then search these in list order. A package name that a row leaves empty is
 * made later, by the first call of GetZipFileName. The free functions for dates, captions and
 * natural sorting work without the items.
 */
#include "update/zub_update_list.h"

#include "exchange/zub_table_file.h"
#include "foundation/containers/zub_2d_string_array.h"
#include "foundation/core/zub_codepage.h"
#include "foundation/io/zub_paths.h"
#include "foundation/text/zub_date_texts.h"
#include "foundation/text/zub_string_utils.h"
#include "ui/zub_translate.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace
{

// The columns of a row.
enum TUpdateListColumn {
    ColNumber = 0,
    ColCatalogId,
    ColDate,
    ColText,
    ColZipFile,
    ColAvailable,
    ColType,
    ColSize,
    // Has the value 8: cells from this column on go to Extras.
    FirstExtraColumn,
};

// A list with fewer columns is not an update list.
constexpr int MinimumColumns = 7;

// The bytes of a list without a byte-order mark form UTF-8 text: vendors
// write the list in UTF-8 or in Windows-1252, and Windows-1252 text with
// letters outside ASCII is never valid UTF-8.
bool IsUtf8Text(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QStringDecoder decoder(QStringDecoder::Utf8);
    while (!file.atEnd()) {
        // a character split at a block's end is decoded with the next block
        const QString decoded = decoder.decode(file.read(64 * 1024));
        if (decoder.hasError())
            return false;
    }
    // Pure ASCII text and an empty file end here too; they read the same in either encoding.
    return true;
}

} // namespace

// --- TZubUpdateItem ----------------------------------------------------------------

QString TZubUpdateItem::GetZipFileName()
{
    if (!ZipFile.isEmpty())
        return ZipFile;
    // The made name is stored, so a later change of Number or UpdateType no longer alters it.
    // Number "12" of kind "A" gives "progupd_12.zip".
    if (UpdateType == UpdateTypeData)
        ZipFile = u"update_"_s + Number + u".zip"_s;
    else if (UpdateType == UpdateTypeProgram)
        ZipFile = u"progupd_"_s + Number + u".zip"_s;
    else if (UpdateType == UpdateTypeConfig)
        ZipFile = u"configup_"_s + Number + u".zip"_s;
    return ZipFile;
}

// --- TZubUpdates -------------------------------------------------------------------

TZubUpdates::TZubUpdates() = default;
TZubUpdates::~TZubUpdates() = default;

void TZubUpdates::Clear()
{
    m_items.clear();
}

QString TZubUpdates::ListFileName() const
{
    return NormalizePath(Folder, true).append(u'/').append(UpdateListFileName);
}

bool TZubUpdates::Load()
{
    // References obtained through Items() end here, even when the load then fails.
    Clear();
    const QString fileName = ListFileName();
    if (!QFileInfo(fileName).isFile())
        return false;

    TQKExcel table;
    table.SetSeparator(u"\t"_s);
    table.SetQuoted(true);
    // the byte-order mark says the encoding; without one, UTF-8 text is read
    // as UTF-8 and any other as Windows-1252
    table.TextReader()->AsciiOptions.AnsiAsUTF8 = IsUtf8Text(fileName);
    table.Open(fileName);
    const int rows = table.RowCount();
    const int columns = table.ColCount();
    // Row 0 is the header, so a list with a header alone gives no items and can still load
    // successfully.
    for (int row = 1; row < rows; ++row) {
        auto item = std::make_unique<TZubUpdateItem>();
        item->Number = table.GetCell(ColNumber, row);
        item->CatalogId = table.GetCell(ColCatalogId, row);
        item->Date = UpdateListDate(table.GetCell(ColDate, row));
        item->Text = table.GetCell(ColText, row);
        item->ZipFile = table.GetCell(ColZipFile, row);
        item->Available = TextToBool(table.GetCell(ColAvailable, row));
        const QString type = table.GetCell(ColType, row);
        // An empty kind cell means a data update, the same default as in a new item.
        item->UpdateType = type.isEmpty() ? UpdateTypeData.toString() : type;
        item->Size = table.GetCell(ColSize, row);
        // From the last column down: empty cells count once a value follows.
        for (int column = columns - 1; column >= FirstExtraColumn; --column) {
            // With "a", "", "b", "" in columns 8 to 11, column 11 is dropped and prepending gives
            // "a", "", "b", so index 0 of Extras stays column 8.
            const QString extra = table.GetCell(column, row);
            if (!item->Extras.isEmpty() || !extra.isEmpty())
                item->Extras.prepend(extra);
        }
        m_items.push_back(std::move(item));
    }
    table.Close();
    // The format is judged after the rows are read, so a false result can leave items behind: go
    // by the result, not by Count(). Seven columns are enough, which lets a list do without the
    // size column.
    return rows > 0 && columns >= MinimumColumns;
}

int TZubUpdates::IndexOf(const QString &number) const
{
    // Numbers compare as text, so "007" and "7" differ. Where a number occurs twice, the earlier
    // row hides the later one.
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i]->Number == number)
            return int(i);
    }
    return -1;
}

bool TZubUpdates::HasDataUpdate(const QStringList &numbers) const
{
    for (const QString &number : numbers) {
        const int index = IndexOf(number);
        if (index >= 0 && Items(index).UpdateType == UpdateTypeData)
            return true;
    }
    return false;
}

// --- helpers ------------------------------------------------------------------------

QDateTime UpdateListDate(const QString &text)
{
    // The fixed form is tried before the user's format, so "20240315" means 15 March 2024, 00:00,
    // under any regional setting.
    if (IsDateText(text))
        return QDateTime(DateTextToDate(text), QTime(0, 0));
    QDateTime value;
    if (!text.isEmpty() && TryStrToDateTime(text, value))
        return value;
    return QDateTime::currentDateTime();
}

QStringList GetUpdateListCaptions(const QString &language)
{
    // The order follows TUpdateListColumn, so a caption's index is its column. The marked sources
    // are kept once and translated anew on each call, because the language can differ between
    // calls.
    static const QStringList sources { u"!!UpdNr"_s, u"!!Katalogkennung"_s, u"!!Datum"_s,
        u"!!Beschreibung"_s, u"!!Zipdatei"_s, u"!!verfügbar"_s, u"!!Typ"_s, u"!!Größe"_s };
    QStringList captions;
    for (const QString &source : sources)
        captions.append(TranslateW(source, language));
    return captions;
}

namespace zubupdate
{

void SortNatural(QStringList &list)
{
    if (list.isEmpty())
        return;
    T2DStringArray table;
    table.SetColumn(0, list);
    // The leading "::" is needed: inside this namespace the bare name would mean this function
    // instead of the sort kind.
    table.Sort({ 0 }, { quint8(::SortNatural) });
    for (int row = 0; row < table.RowCount(); ++row)
        list[row] = table.GetCell(0, row);
}

void SortNaturalAnsi(QByteArrayList &list)
{
    if (list.isEmpty())
        return;
    // The texts are sorted in wide form by the function above and then written back by position,
    // so both kinds of list get the same order.
    QStringList texts;
    texts.reserve(list.size());
    for (const QByteArray &text : std::as_const(list))
        texts.append(Cp1252ToWide(text));
    SortNatural(texts);
    for (qsizetype i = 0; i < texts.size(); ++i)
        list[i] = WideToCp1252(texts.at(i));
}

} // namespace zubupdate
