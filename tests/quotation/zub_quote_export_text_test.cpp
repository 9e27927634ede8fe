// The text export of quotes and orders: golden header and basket files (one
// folder per case under data/export/), the basket file's name, a file that
// cannot be written, and the plain-text summary of the e-mail body.

#include "quotation/zub_file_export_quote.h"

#include "foundation/core/zub_codepage.h"

#include "zub_quote_export_fixture.h"

using namespace Qt::StringLiterals;
using namespace exporttest;

namespace
{

// Name does double duty: it is the folder under data/export/ that holds the expected files and the
// suffix of the generated test name, so it must be unique and consist of letters, digits and
// underscores.
struct TTextCase {
    const char *Name;
    // 0 loads the record as a quote and 1 as an order. The stage is independent of the two flags
    // below, which say how far the stored record has been finished.
    quint8 Stage;
    bool QuoteFinished;
    bool OrderFinished;
    const char16_t *File;
    const char16_t *BasketFile;
};

class TextExport : public TQuoteExportTest, public ::testing::WithParamInterface<TTextCase>
{
};

TEST_P(TextExport, WritesTheGoldenHeaderAndBasketFiles)
{
    const TTextCase &c = GetParam();
    StoreOrder(c.QuoteFinished, c.OrderFinished);
    TFileExportQuoteTxt exporter;
    Load(exporter, c.Stage, TmpPath(QString::fromUtf16(c.File)));
    // On failure the output lists GetFieldNames(), because a refused export leaves its reason
    // there.
    ASSERT_TRUE(exporter.Execute()) << exporter.GetFieldNames().join(u'\n').toStdString();

    const QString basket = TmpPath(QString::fromUtf16(c.BasketFile));
    EXPECT_EQ(exporter.GetFileName(), basket) << "the exporter names the basket file last";
    const QString golden = QString::fromUtf8(c.Name);
    // Both files are compared as raw bytes, so the Windows-1252 encoding and the CR LF line ends
    // are part of what is checked, not just the text.
    EXPECT_EQ(ReadBytes(TmpPath(QString::fromUtf16(c.File))),
        ReadBytes(DataFile(golden + u"/header.txt"_s)));
    EXPECT_EQ(ReadBytes(basket), ReadBytes(DataFile(golden + u"/basket.txt"_s)));
}

// Between them the rows cover both naming rules of the basket file: x_header.txt has its "_header"
// replaced and gives x_basket.txt, while offer.txt has none and gets "_basket" appended.
INSTANTIATE_TEST_SUITE_P(Cases, TextExport,
    ::testing::Values(TTextCase { "quote", 0, true, false, u"x_header.txt", u"x_basket.txt" },
        TTextCase { "order", 1, true, true, u"offer.txt", u"offer_basket.txt" },
        TTextCase { "open_quote", 0, false, false, u"open_header.txt", u"open_basket.txt" }),
    [](const ::testing::TestParamInfo<TTextCase> &info) { return std::string(info.param.Name); });

TEST(ExportFieldList, AddOrUpdateAssignAndFind)
{
    TExportFields fields;
    fields.AddOrUpdate(-1, -1, true, u"MISC.O_DISPID"_s, -1);
    fields.AddOrUpdate(0, 2, false, u"BASKET.0.2.-1.POS.MAT.M_MATNR"_s, -1);
    // The value is filled so that the second AddOrUpdate for this name can be seen to reset it. A
    // field that had been empty from the start would prove nothing.
    fields.Item(0)->Value = u"stale"_s;
    // the same name again: every property is overwritten, nothing appended
    fields.AddOrUpdate(3, 4, false, u"MISC.O_DISPID"_s, 5);
    ASSERT_EQ(fields.Count(), 2);
    const TExportField &first = *fields.Item(0);
    EXPECT_EQ(first.Row, 3);
    EXPECT_EQ(first.Column, 4);
    EXPECT_EQ(first.Charge, 5);
    EXPECT_FALSE(first.Formatted);
    EXPECT_EQ(first.Value, QString());
    EXPECT_EQ(fields.Item(2), nullptr);
    EXPECT_EQ(fields.Item(-1), nullptr);
    EXPECT_FALSE(fields.Contains(u"misc.o_dispid"_s)) << "names compare case-sensitively";

    TExportFields other;
    // This field must be gone after AssignFrom. If the assignment appended instead of replacing,
    // the count below would be 3 and not 2.
    other.AddOrUpdate(-1, -1, true, u"A.B"_s, -1);
    other.AssignFrom(fields);
    ASSERT_EQ(other.Count(), 2) << "assigning clears first";
    EXPECT_EQ(other.Item(1)->Name, u"BASKET.0.2.-1.POS.MAT.M_MATNR"_s);
    other.Item(1)->Value = u"copy"_s;
    EXPECT_EQ(fields.Item(1)->Value, QString()) << "the fields are copies";
    // Unlike AssignFrom this keeps what is there: 2 fields plus 2 copies give 4. The names now
    // occur twice, at 0 and 2 and at 1 and 3, which is what gives the following lookup a choice.
    other.AppendCopies(fields);
    EXPECT_EQ(other.Count(), 4);
    EXPECT_EQ(other.FindByName(u"MISC.O_DISPID"_s), other.Item(0)) << "the first match wins";
}

// The separator and line breaks inside a value must not survive, or a reader would count extra
// fields or lines. So "a|b" is written as "a b", and the CR LF pair in "c\r\nd" becomes one blank,
// not two.
TEST(TextExportWriter, ValuesOfALineAreFields)
{
    QTemporaryDir tmp;
    TFileExportQuoteTxt exporter;
    exporter.SetFileName(tmp.filePath(u"lines.txt"_s));
    ASSERT_TRUE(exporter.Open());
    exporter.AddValue(u"a|b"_s);
    // The name N does not reach the file; a named value takes one slot like a plain one.
    exporter.AddNamedValue(u"N"_s, u"c\r\nd"_s);
    EXPECT_TRUE(exporter.WriteLine());
    exporter.AddValue(u"Grüße"_s);
    EXPECT_TRUE(exporter.WriteLine());
    exporter.Close();
    EXPECT_FALSE(exporter.WriteLine()) << "no file open";
    // The expected literal is cut in two before the last "e" because a hex escape takes in every
    // hex digit that follows: "\xdfe" would be read as one escape and not as 0xdf and the letter
    // e.
    EXPECT_EQ(ReadBytes(tmp.filePath(u"lines.txt"_s)),
        QByteArray("a b|c d\r\nGr\xfc\xdf"
                   "e\r\n"));
}

using TextExportFields = TQuoteExportTest;

// The header line is read by position, so an empty value still needs its slot. The layout adds up
// to 1 + 1 + 3 + 10 + 10 + 6 + 1 + 5 = 37 fields, and the empty slots are the 6 before and the 5
// after the currency.
TEST_F(TextExportFields, OrderHeader_HasElevenEmptySlotsAndFieldsNeverShift)
{
    StoreOrder(true, true);
    TFileExportQuoteTxt exporter;
    Load(exporter, 1, TmpPath(u"o_header.txt"_s));
    ASSERT_TRUE(exporter.Execute());
    const QByteArray bytes = ReadBytes(TmpPath(u"o_header.txt"_s));
    ASSERT_TRUE(bytes.endsWith("\r\n"));
    // The closing CR LF is cut off before the split; otherwise it would stick to the last field
    // and that slot would not compare as empty.
    const QStringList header = Cp1252ToWide(bytes.chopped(2)).split(u'|');
    // O_DISPID, O_OFTIME, three buyer fields, ten of Bill, ten of Deliver,
    // six slots, O_USEWKZ, five slots
    ASSERT_EQ(header.size(), 37) << header.join(u'|').toStdString();
    EXPECT_EQ(header[0], u"000001"_s);
    EXPECT_EQ(header[1], u"20260601T093000"_s) << "the raw stored time";
    // The six slots start at 25 because 2 leading fields, 3 buyer fields and 20 address fields
    // come before them. The currency at 31 separates them from the last five.
    for (int i = 25; i < 31; ++i)
        EXPECT_EQ(header[i], QString()) << i;
    EXPECT_EQ(header[31], u"EUR"_s);
    for (int i = 32; i < 37; ++i)
        EXPECT_EQ(header[i], QString()) << i;
    // the delivery contact "Einkauf|Lager" and its street of two lines stay
    // one field each
    EXPECT_EQ(header[16], u"Einkauf Lager"_s);
    // The delivery block starts at index 15 (2 + 3 + 10), so this is its third field. An
    // unreplaced separator in the field before it would have pushed the street to 18.
    EXPECT_EQ(header[17], u"Hauptstr. 1 Hof 2"_s);
}

TEST_F(TextExportFields, QuoteHeader_KeepsRawTimesAndPlainSums)
{
    // German writes a decimal comma. With this default locale an exporter that formatted its sums
    // for display would write "47,5" for the tax, so the expected "47.5" shows that the header
    // does not depend on the locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    StoreOrder(true, false);
    TFileExportQuoteTxt exporter;
    Load(exporter, 0, TmpPath(u"q_header.txt"_s));
    ASSERT_TRUE(exporter.Execute());
    const QByteArray bytes = ReadBytes(TmpPath(u"q_header.txt"_s));
    const QStringList header = Cp1252ToWide(bytes.chopped(2)).split(u'|');
    ASSERT_EQ(header.size(), 37);
    EXPECT_EQ(header[1], u"20260504T100000"_s);
    EXPECT_EQ(header[28], u"20261231"_s) << "MISC.Validity raw";
    // AddCharge-NoTax, AddCharge-Tax, TOTAL-TAX, AddCharge-Total, TOTAL-PRICE:
    // the plain numbers, never rounded to cents
    EXPECT_EQ(header.mid(32),
        QStringList({ u"100"_s, u"19"_s, u"47.5"_s, u"119"_s, u"297.5"_s }));
    // Windows-1252: the umlaut of the company is one byte
    EXPECT_TRUE(bytes.contains("|<b>& M\xfcller|"));
    // the basket values are display texts in the user's locale
    const QString basket = Cp1252ToWide(ReadBytes(TmpPath(u"q_basket.txt"_s)));
    EXPECT_EQ(basket, u"000001|M-1|B-7|2\r\n000001|M-2|B-8|10\r\n"_s);
}

// Every "_header" in the name is replaced, not only the last one, and without a match "_basket"
// goes before the extension. The extension becomes .txt in either case, as the .csv row shows, and
// only the part after the last dot counts as extension.
TEST_F(TextExportFields, BasketFileName_FollowsTheHeaderFile)
{
    const struct {
        QString Header;
        QString Basket;
    } cases[] = {
        { u"/d/x_header.txt"_s, u"/d/x_basket.txt"_s },
        { u"/d/offer.txt"_s, u"/d/offer_basket.txt"_s },
        { u"/d/a_header_b_header.csv"_s, u"/d/a_basket_b_basket.txt"_s },
        { u"/d/X_HEADER.txt"_s, u"/d/X_HEADER_basket.txt"_s }, // case-sensitive
        { u"/d/my.offer.txt"_s, u"/d/my.offer_basket.txt"_s },
    };
    for (const auto &c : cases)
        EXPECT_EQ(TFileExportQuoteTxt::BasketFileName(c.Header), c.Basket)
            << c.Header.toStdString();
}

TEST_F(TextExportFields, FileThatCannotBeWritten_ReportsFalse)
{
    StoreOrder(true, false);
    // a regular file where the folder should be: refused even for root
    const QString blocker = TmpPath(u"blocker"_s);
    {
        QFile file(blocker);
        // The file only has to exist. It is closed at the end of this block, and its path is then
        // used as if it were a directory, which makes opening the export file below it fail.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    TFileExportQuoteTxt exporter;
    Load(exporter, 0, blocker + u"/x_header.txt"_s);
    EXPECT_FALSE(exporter.Execute());
    EXPECT_FALSE(exporter.GetFieldNames().isEmpty()) << "the reason is kept for the report";
}

TEST_F(TextExportFields, Summary_OfAFinishedQuote)
{
    StoreOrder(true, false);
    config.WriteBool(u"VIEWER\\MitKennung"_s, true);
    config.WriteStrings(u"VIEWER\\AuxCdIdentifier"_s, { u"AUX-1"_s });
    TFileExportQuoteTxt exporter;
    Load(exporter, 0, TmpPath(u"s_header.txt"_s));
    // The list starts with an entry so that the check on lines[0] also shows that WriteSummary
    // replaces the content of the list it is given.
    QStringList lines { u"stale"_s };
    exporter.WriteSummary(lines);
    const QString dashes(73, u'-');
    ASSERT_GE(lines.size(), 5);
    EXPECT_TRUE(lines[0].startsWith(u"Katalogkennung:\t"_s)) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(u"\r\n\t\tAUX-1"_s)) << lines[0].toStdString();
    // The catalogue identifier takes entry 0, although it contains a line break of its own, so the
    // framed title follows at entries 1 to 3 and the first value line at 4.
    EXPECT_EQ(lines.mid(1, 3), QStringList({ dashes, u"Angebot"_s, dashes }));
    // a value line: the caption, ":", TABs after the caption's length, the value
    EXPECT_EQ(lines[4], u"Angebotsnummer:\t\t\t000001"_s);
    // With tab stops every 8 columns the values line up at column 32. "Telefon:" is 8 wide and
    // needs three TABs, "Name:" is 5 wide and needs four. A caption that already reaches column
    // 32, like the one of 31 characters plus its colon, still gets one TAB.
    const struct {
        QString Line;
    } expected[] = {
        { u"Telefon:\t\t\t"_s }, // 7 characters: three TABs
        { u"Name:\t\t\t\tWerk Ulm"_s }, // 4: four
        { u"Kontakt / Abteilung:\t\tEinkauf|Lager"_s }, // 19: two
        { u"Erstellungsdatum Angebot:\t"_s }, // 24: one
        { u"Zwischensumme Warenkorbeinträge:\t"_s }, // 31: one
        { u"Versandart:\t\t\t"_s },
    };
    // filter() looks for the text anywhere in a line, so the entries that end in TABs leave the
    // value open.
    for (const auto &e : expected)
        EXPECT_TRUE(lines.filter(e.Line).size() > 0) << e.Line.toStdString();
    // an address block: a dash line, the group's caption, a dash line, the values
    const qsizetype deliver = lines.indexOf(u"Lieferadresse"_s);
    // indexOf gives -1 for a missing caption, and the comparison starts two lines before it. The
    // limit of 2 covers both the missing caption and a block that stands too early in the list.
    ASSERT_GE(deliver, 2);
    EXPECT_EQ(lines.mid(deliver - 2, 5),
        QStringList({ u"Benutzer:\t\t\tAnna"_s, dashes, u"Lieferadresse"_s, dashes,
            u"Name:\t\t\t\tWerk Ulm"_s }));
    const qsizetype bill = lines.indexOf(u"Rechnungsadresse"_s);
    ASSERT_GE(bill, 2);
    EXPECT_EQ(lines.mid(bill - 2, 3),
        QStringList({ u"E-Mail:\t\t\t\twerk@example.com"_s, dashes, u"Rechnungsadresse"_s }));
    for (const QString &title :
        { u"Zusatzinformationen"_s, u"Warenkorb"_s, u"Summe"_s, u"Zusatzkosten"_s })
        EXPECT_TRUE(lines.contains(title)) << title.toStdString();
    // the item table: captions, an empty line, one line per item
    const qsizetype items = lines.indexOf(u"Materialnummer\tBestellnummer\tPackungen\t"_s);
    ASSERT_GE(items, 0);
    EXPECT_EQ(lines.mid(items + 1, 3),
        QStringList({ QString(), u"M-1\tB-7\t2\t"_s, u"M-2\tB-8\t10\t"_s }));
    const qsizetype charges = lines.indexOf(u"Text\t\tBetrag\t\tSteuer\t\t"_s);
    ASSERT_GE(charges, 0);
    // The line after the captions is skipped, as in the item table, so the first charge is found
    // two lines below them.
    EXPECT_TRUE(lines[charges + 2].startsWith(u"Fracht\t\t"_s));
    EXPECT_TRUE(lines.last().startsWith(u"Gesamtsumme:\t\t\t"_s)) << lines.last().toStdString();
}

// Without a finish time no title is chosen, which leaves the two dash lines of the frame with
// nothing between them and no sections after them.
TEST_F(TextExportFields, Summary_OfAnOpenQuoteIsTheFrameAlone)
{
    StoreOrder(false, false);
    TFileExportQuoteTxt exporter;
    Load(exporter, 0, TmpPath(u"s_header.txt"_s));
    QStringList lines;
    exporter.WriteSummary(lines);
    EXPECT_EQ(lines, QStringList({ QString(73, u'-'), QString(73, u'-') }));
}

TEST_F(TextExportFields, Summary_OfAFinishedOrder)
{
    StoreOrder(true, true);
    TFileExportQuoteTxt exporter;
    Load(exporter, 1, TmpPath(u"s_header.txt"_s));
    QStringList lines;
    exporter.WriteSummary(lines);
    ASSERT_GE(lines.size(), 4);
    // No catalogue identifier is configured in this test, so the frame starts at entry 0 and the
    // title stands at 1, one entry earlier than in the summary of the finished quote.
    EXPECT_EQ(lines[1], u"Bestellung"_s);
    EXPECT_EQ(lines[4], u"Bestellnummer:\t\t\tPO-4711"_s);
    EXPECT_FALSE(lines.contains(u"Zusatzkosten"_s)) << "an order has no charges section";
    EXPECT_TRUE(lines.filter(u"Verwendete Währung:"_s).size() == 1);
}

TEST_F(TextExportFields, UsdQuoteAndOrder_SayUsdWithTheirAmountsAndRawSumsArePlain)
{
    // prices shown without their currency: the sums of a summary carry it
    // neither, the currency lines name the quote's
    StoreOrder(true, true);
    order.SetUseWkz(u"USD"_s);
    order.SetUseLkz(u"US"_s);
    order.SetBaseWkz(u"EUR"_s);
    // a tax sum of 6.137: 2 items of 0.16 and 5.00 USD give no such sum, a
    // charge of 32.3 at 19 % does (6.137)
    order.Charges.Clear();
    order.Charges.AddCharge(u"Fracht"_s, 32.3_dec, 19);
    // The record is written after the currency and the charge have been changed and before any
    // exporter is loaded, so the stored order agrees with the object.
    order.Update(orders, nullptr);
    TFileExportQuoteTxt exporter;
    Load(exporter, 1, TmpPath(u"u_header.txt"_s));
    ASSERT_TRUE(exporter.Execute());
    const QStringList header
        = Cp1252ToWide(ReadBytes(TmpPath(u"u_header.txt"_s)).chopped(2)).split(u'|');
    ASSERT_EQ(header.size(), 37);
    EXPECT_EQ(header[31], u"USD"_s) << "the order's prices are in the currency it uses";
    QStringList lines;
    exporter.WriteSummary(lines);
    EXPECT_FALSE(lines.filter(u"Verwendete Währung:"_s).filter(u"USD"_s).isEmpty())
        << lines.join(u'\n').toStdString();
    // The base currency stays EUR, yet no line may mention it: the summary speaks only of the
    // currency in use.
    EXPECT_TRUE(lines.filter(u"EUR"_s).isEmpty()) << lines.join(u'\n').toStdString();

    // The same record is loaded again at stage 0. Its fields are asked for directly, so no file is
    // written here; the tax must come back as 6.137 and not cut to 6.14.
    TFileExportQuoteTxt quote;
    Load(quote, 0, TmpPath(u"v_header.txt"_s));
    EXPECT_EQ(quote.FieldValue(u"MISC.AddCharge-Tax"_s, false), u"6.137"_s);
    EXPECT_EQ(quote.FieldValue(u"MISC.O_USEWKZ"_s, true), u"USD"_s);
}

} // namespace
