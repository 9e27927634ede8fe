// The update list update.txt read from real files: quoted cells, dates,
// kinds, package names and extra values; the list's searches; the natural
// sort of update numbers.

#include "update/zub_update_list.h"

#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_date_texts.h"
#include "foundation/text/zub_format.h"

#include "support/zub_test_files.h"
#include "support/zub_test_support.h"

using namespace Qt::StringLiterals;
using zubtest::NamedRow;
using zubtest::RowName;

namespace
{

const QByteArray Header
    = "UpdNr\tKatalogkennung\tDatum\tBeschreibung\tZipdatei\tverf\xfcgbar\tTyp\tGr\xf6\xdf"
      "e\r\n";

// A folder holding update.txt with the bytes (Windows-1252, CR LF lines).
QString ListFolder(const QByteArray &bytes)
{
    const QString folder = zubtest::NewFolder();
    zubtest::WriteBytes(folder + u"/update.txt"_s, bytes);
    return folder;
}

// The current date and time as the user's short date and long time format
// write it.
QByteArray LocaleDateText(const QDateTime &moment)
{
    const TFormatSettings &settings = DefaultFormatSettings();
    return FormatDateTime(settings.ShortDateFormat + u' ' + settings.LongTimeFormat, moment)
        .toUtf8();
}

TEST(UpdateList, RowsOfTheListBecomeItems)
{
    const QDateTime localeMoment(QDate(2023, 11, 5), QTime(14, 30, 15));
    const QByteArray file = Header
        // a quoted description holding TAB and LF, a number with blanks, no
        // package name, extras a, nothing, b and two trailing empty cells
        + " 7 \tXLV\t20240315\t\"Daten \xfc"
          "ber\tTAB\nund \"\"Zeile\"\"\"\t\tJ\t\t1,2 MB\ta\t\tb\t\t\r\n"
        // a date in the user's format, a program update
        + "8\tXLV\t" + LocaleDateText(localeMoment)
        + "\tProgramm\t\tnein\tA\t3 MB\r\n"
        // a date that is no date, a configuration update
        + "9\tXLV\tbald\tKonfiguration\t\tx\tC\r\n"
        // a kind of the importer: no package name of its own
        + "10\tXLV\t20240101\tAnders\t\tY\tU\t\r\n"
        // a package named in the list, an empty date
        + "11\tXLV\t\tEigenes Paket\tmein.zip\t0\r\n";
    TZubUpdates updates;
    updates.Folder = ListFolder(file);
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    ASSERT_TRUE(updates.Load());
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);
    ASSERT_EQ(updates.Count(), 5);

    TZubUpdateItem &data = updates.Items(0);
    EXPECT_EQ(data.Number, u"7"_s) << "cells are trimmed";
    EXPECT_EQ(data.CatalogId, u"XLV"_s);
    EXPECT_EQ(data.Date, QDateTime(QDate(2024, 3, 15), QTime(0, 0)));
    EXPECT_EQ(data.Text, u"Daten über\tTAB\r\nund \"Zeile\""_s)
        << "the lines of a quoted cell are joined by CR LF";
    EXPECT_TRUE(data.Available);
    EXPECT_EQ(data.UpdateType, u"D"_s) << "an empty kind is a data update";
    EXPECT_EQ(data.GetZipFileName(), u"update_7.zip"_s);
    EXPECT_EQ(data.ZipFile, u"update_7.zip"_s) << "the derived name is kept";
    EXPECT_EQ(data.Size, u"1,2 MB"_s);
    EXPECT_EQ(data.Extras, (QStringList { u"a"_s, QString(), u"b"_s }));

    TZubUpdateItem &program = updates.Items(1);
    EXPECT_EQ(program.Date, localeMoment) << "the user's date and time format";
    EXPECT_FALSE(program.Available);
    EXPECT_EQ(program.GetZipFileName(), u"progupd_8.zip"_s);
    EXPECT_TRUE(program.Extras.isEmpty());

    TZubUpdateItem &config = updates.Items(2);
    EXPECT_GE(config.Date, before) << "text that is no date gives the current moment";
    EXPECT_LE(config.Date, after);
    EXPECT_TRUE(config.Available) << "x counts as yes";
    EXPECT_EQ(config.GetZipFileName(), u"configup_9.zip"_s);
    EXPECT_TRUE(config.Size.isEmpty()) << "a short row has empty cells";

    TZubUpdateItem &other = updates.Items(3);
    EXPECT_EQ(other.UpdateType, u"U"_s);
    EXPECT_TRUE(other.GetZipFileName().isEmpty()) << "no name for a kind the program does not know";

    TZubUpdateItem &named = updates.Items(4);
    EXPECT_EQ(named.GetZipFileName(), u"mein.zip"_s);
    EXPECT_GE(named.Date, before);
    EXPECT_FALSE(named.Available);

    EXPECT_EQ(updates.IndexOf(u"7"_s), 0);
    EXPECT_EQ(updates.IndexOf(u"11"_s), 4);
    EXPECT_EQ(updates.IndexOf(u" 7"_s), -1) << "numbers are compared exactly";
    EXPECT_FALSE(updates.HasDataUpdate({ u"8"_s, u"9"_s, u"10"_s, u"99"_s }));
    EXPECT_TRUE(updates.HasDataUpdate({ u"99"_s, u"11"_s }));
}

// The list's encoding: its byte-order mark; without one, UTF-8 text as
// UTF-8 and any other as Windows-1252. A look-alike name (a Cyrillic "а")
// reaches the name check as it stands.
TEST(UpdateList, NamesAndTextsAreReadInTheListsEncoding)
{
    const QString name = u"upd\u0430te_7.zip"_s;
    const QString text = u"Ersatzteile für Pumpe"_s;
    const QByteArray utf8Header = QString::fromLatin1(Header).toUtf8();
    const QByteArray utf8Row = "7\tXLV\t20240315\t" + text.toUtf8() + '\t' + name.toUtf8()
        + "\tJ\tD\r\n";
    QByteArray utf16("\xff\xfe");
    const QString wide = QString::fromLatin1(Header) + QString::fromUtf8(utf8Row);
    utf16.append(reinterpret_cast<const char *>(wide.utf16()), wide.size() * 2);
    const struct {
        const char *name;
        QByteArray bytes;
        QString zip;
    } cases[] = {
        { "utf8_without_mark", utf8Header + utf8Row, name },
        { "utf8_with_mark", "\xef\xbb\xbf" + utf8Header + utf8Row, name },
        { "utf16_with_mark", utf16, name },
        { "windows_1252", Header + "7\tXLV\t20240315\tErsatzteile f\xfcr Pumpe\tupdate_7.zip\tJ\tD\r\n",
            u"update_7.zip"_s },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TZubUpdates updates;
        updates.Folder = ListFolder(c.bytes);
        ASSERT_TRUE(updates.Load());
        ASSERT_EQ(updates.Count(), 1);
        EXPECT_EQ(updates.Items(0).Text, text);
        EXPECT_EQ(updates.Items(0).GetZipFileName(), c.zip);
    }
}

TEST(UpdateList, ImpossibleDateOfEightDigitsRaisesOutOfLoad)
{
    TZubUpdates updates;
    updates.Folder = ListFolder(Header + "1\tXLV\t20241340\tKaputt\t\t1\tD\t\r\n");
    EXPECT_THROW(updates.Load(), EConvertError);
}

struct ListShapeCase : NamedRow {
    QByteArray bytes; // null: no file at all
    bool loaded;
    int count;
};

class UpdateListShapeTest : public testing::TestWithParam<ListShapeCase>
{
};

TEST_P(UpdateListShapeTest, LoadTellsAListInTheWrongFormat)
{
    const ListShapeCase &c = GetParam();
    TZubUpdates updates;
    // an earlier list is always dropped
    updates.Folder = ListFolder(Header + "1\tXLV\t20240101\tAlt\t\t1\tD\r\n");
    ASSERT_TRUE(updates.Load());
    updates.Folder = c.bytes.isNull() ? zubtest::NewFolder() : ListFolder(c.bytes);
    EXPECT_EQ(updates.Load(), c.loaded);
    EXPECT_EQ(updates.Count(), c.count);
}

INSTANTIATE_TEST_SUITE_P(Table, UpdateListShapeTest,
    testing::Values(ListShapeCase { "missing_file", QByteArray(), false, 0 },
        ListShapeCase { "header_only", Header, true, 0 },
        ListShapeCase { "empty_file", QByteArray(""), false, 0 },
        ListShapeCase { "six_columns", "a\tb\tc\td\te\tf\r\n1\t2\t3\t4\t5\t6\r\n", false, 1 },
        ListShapeCase {
            "seven_columns", "a\tb\tc\td\te\tf\tg\r\n1\t2\t3\t4\t5\t6\t7\r\n", true, 1 }),
    RowName);

TEST(UpdateList, FolderWithEnvironmentReferenceAndTrailingSeparators)
{
    const QString folder = ListFolder(Header + "5\tXLV\t20240101\tText\t\t1\tD\r\n");
    qputenv("ZUB_UPDATE_TEST_FOLDER", folder.toUtf8());
    TZubUpdates updates;
    updates.Folder = u"%ZUB_UPDATE_TEST_FOLDER%//"_s;
    EXPECT_TRUE(updates.Load());
    EXPECT_EQ(updates.Count(), 1);
    qunsetenv("ZUB_UPDATE_TEST_FOLDER");
}

TEST(UpdateList, CaptionsOfTheColumns)
{
    EXPECT_EQ(GetUpdateListCaptions(),
        (QStringList { u"UpdNr"_s, u"Katalogkennung"_s, u"Datum"_s, u"Beschreibung"_s,
            u"Zipdatei"_s, u"verfügbar"_s, u"Typ"_s, u"Größe"_s }));
}

// --- natural order -------------------------------------------------------------------

TEST(SortNatural, NumbersByValueTextWithoutCase)
{
    QStringList numbers { u"10"_s, u"9"_s, u"100"_s, u"b2"_s, u"A10"_s, u"a2"_s, u"B1"_s };
    zubupdate::SortNatural(numbers);
    EXPECT_EQ(
        numbers, (QStringList { u"9"_s, u"10"_s, u"100"_s, u"a2"_s, u"A10"_s, u"B1"_s, u"b2"_s }));

    QByteArrayList ansi { "10", "9",
        "\xc4"
        "2",
        "100",
        "\xe4"
        "10" };
    zubupdate::SortNaturalAnsi(ansi);
    EXPECT_EQ(ansi,
        (QByteArrayList { "9", "10", "100",
            "\xc4"
            "2",
            "\xe4"
            "10" }));

    QStringList empty;
    zubupdate::SortNatural(empty);
    EXPECT_TRUE(empty.isEmpty());
}

} // namespace
