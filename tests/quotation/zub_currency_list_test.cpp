// The currency lists of the quotation settings: the exchange file's lines,
// the file in 8 bits and UTF-16, the default record and the delivery address
// code; the template editor's command.

#include "quotation/zub_currency_list.h"
#include "quotation/zub_template_editor.h"

#include "catalogue/zub_prices.h"
#include "foundation/io/zub_text_files.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// One row of the line reader's table: the exchange line and the record expected from it. When Read
// is false the reader must refuse the line and the remaining values are not compared, so such rows
// fill them with {} and 0.
struct TLineCase {
    // Becomes the suffix of the generated test's name, so it must be unique in the table and hold
    // only letters, digits and underscores.
    const char *Name;
    QString Line;
    bool Read;
    QString Land, Wkz, Text, Spk;
    double Rate, Tax;
};

class CurrencyLine : public testing::TestWithParam<TLineCase>
{
};

TEST_P(CurrencyLine, IsReadByItsFieldCount)
{
    const TLineCase &c = GetParam();
    TCurrencyRec record;
    // 2 and 4 are the longest country and currency codes accepted. A longer code does not reject
    // the line, it only leaves that field empty: "DEU" gives an empty Land while "EUR" beside it
    // is kept.
    ASSERT_EQ(ReadCurrencyLine(c.Line, 2, 4, record), c.Read);
    if (!c.Read)
        return;
    EXPECT_EQ(record.Land, c.Land);
    EXPECT_EQ(record.Wkz, c.Wkz);
    EXPECT_EQ(record.Text, c.Text);
    EXPECT_EQ(record.Spk, c.Spk);
    EXPECT_DOUBLE_EQ((record.Rate()).ToDouble(), c.Rate);
    EXPECT_DOUBLE_EQ((record.TaxRate).ToDouble(), c.Tax);
}

// Seven tab-separated fields are a leading number, country, currency, text, language, rate and
// tax. Five fields lack rate and tax, which become 1 and 0; four lack the leading number too;
// three are refused. A rate of 0 also becomes 1, a field of blanks becomes empty, and "0,9" reads
// like 0.9.
INSTANTIATE_TEST_SUITE_P(Lines, CurrencyLine,
    testing::Values(TLineCase { "seven", u"0\tDE\tEUR\tDeutschland\tDE\t1.5\t19"_s, true, u"DE"_s,
                        u"EUR"_s, u"Deutschland"_s, u"DE"_s, 1.5, 19 },
        TLineCase { "sevenComma", u"3\tCH\tCHF\tSchweiz\tDE\t0,9\t7,7"_s, true, u"CH"_s, u"CHF"_s,
            u"Schweiz"_s, u"DE"_s, 0.9, 7.7 },
        TLineCase { "five", u"0\tDE\tEUR\tDeutschland\tDE"_s, true, u"DE"_s, u"EUR"_s,
            u"Deutschland"_s, u"DE"_s, 1, 0 },
        TLineCase { "four", u"AT\tEUR\tÖsterreich\tDE"_s, true, u"AT"_s, u"EUR"_s, u"Österreich"_s,
            u"DE"_s, 1, 0 },
        TLineCase {
            "tooLongLand", u"DEU\tEUR\tx\tDE"_s, true, QString(), u"EUR"_s, u"x"_s, u"DE"_s, 1, 0 },
        TLineCase {
            "tooLongWkz", u"DE\tEURO1\tx\tDE"_s, true, u"DE"_s, QString(), u"x"_s, u"DE"_s, 1, 0 },
        TLineCase { "blanks", u"1\tFR\tEUR\t \t \t2\t"_s, true, u"FR"_s, u"EUR"_s, QString(),
            QString(), 2, 0 },
        TLineCase { "rateZero", u"1\tFR\tEUR\tx\tFR\t0\t5"_s, true, u"FR"_s, u"EUR"_s, u"x"_s,
            u"FR"_s, 1, 5 },
        TLineCase { "three", u"DE\tEUR\tx"_s, false, {}, {}, {}, {}, 0, 0 },
        TLineCase { "empty", QString(), false, {}, {}, {}, {}, 0, 0 }),
    [](const testing::TestParamInfo<TLineCase> &info) { return std::string(info.param.Name); });

TEST(CurrencyFile, SavedAndLoaded_8BitAndUtf16_DuplicatesDropped)
{
    QTemporaryDir tmp;
    TLandCodeRecs list;
    list.SetRecord(u"DE"_s, u"EUR"_s, nullptr, u"Deutschland"_s, u"DE"_s, true, 1, 19);
    list.SetRecord(u"CH"_s, u"CHF"_s, nullptr, QString(), QString(), true, 0.95_dec, 7.7_dec);
    for (const bool unicode : { false, true }) {
        const QString file = tmp.filePath(unicode ? u"u.txt"_s : u"a.txt"_s);
        SaveCurrencyFile(file, list, unicode);
        QFile raw(file);
        ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
        // FF FE is the byte order mark of little-endian UTF-16. Comparing the result with the flag
        // also proves that the 8-bit file does not begin with it.
        EXPECT_EQ(raw.read(2) == QByteArray("\xFF\xFE", 2), unicode);
        raw.close();
        TLandCodeRecs read;
        // Starts as the opposite of the expected answer, so a load that leaves the flag untouched
        // fails.
        bool wasUnicode = !unicode;
        LoadCurrencyFile(file, 2, 4, read, wasUnicode);
        EXPECT_EQ(wasUnicode, unicode);
        ASSERT_EQ(read.Count(), 2);
        EXPECT_EQ(read.GetItem(0)->Text, u"Deutschland"_s);
        EXPECT_DOUBLE_EQ((read.GetItem(0)->TaxRate).ToDouble(), 19);
        // The second record was saved without text and language; the empty columns must not shift
        // the rate behind them.
        EXPECT_TRUE(read.GetItem(1)->Text.isEmpty());
        EXPECT_TRUE(read.GetItem(1)->Spk.isEmpty());
        EXPECT_DOUBLE_EQ((read.GetItem(1)->Rate()).ToDouble(), 0.95);
    }
    // a later record of the same country and one without both codes go
    const QString file = tmp.filePath(u"dup.txt"_s);
    // Of these five lines only the first survives: the second repeats DE, "short" has one field,
    // the fourth is empty, and in the last both DEU (over 2) and EURO5 (over 4) are dropped as too
    // long, which leaves no code.
    WriteTextFile(file,
        u"0\tDE\tEUR\tx\tDE\t2\t0\r\n1\tDE\tUSD\ty\tDE\r\nshort\r\n\r\n2\tDEU\tEURO5\tz\tDE"_s,
        TextModeAnsi);
    TLandCodeRecs read;
    bool unicode = true;
    LoadCurrencyFile(file, 2, 4, read, unicode);
    EXPECT_FALSE(unicode);
    ASSERT_EQ(read.Count(), 1);
    // EUR rather than USD shows that the first record of a country stays.
    EXPECT_EQ(read.GetItem(0)->Wkz, u"EUR"_s);
}

TEST(CurrencyList, DefaultRecordsRateBecomesOne)
{
    TLandCodeRecs list;
    list.SetRecord(u"DE"_s, u"EUR"_s, nullptr, QString(), QString(), true, 1.3_dec, 0);
    list.SetRecord(u"US"_s, u"USD"_s, nullptr, QString(), QString(), true, 1.1_dec, 0);
    // Currency comes before country here, the reverse of SetRecord. The call returns the index of
    // the record and also changes the list: the rate of the match goes from 1.1 to 1, while the
    // other record keeps 1.3 and is not converted.
    EXPECT_EQ(FindDefaultCurrency(list, u"USD"_s, u"US"_s), 1);
    EXPECT_DOUBLE_EQ((list.GetItem(1)->Rate()).ToDouble(), 1);
    EXPECT_DOUBLE_EQ((list.GetItem(0)->Rate()).ToDouble(), 1.3);
    // Both codes must match in one record; USD and DE exist, but in different ones.
    EXPECT_EQ(FindDefaultCurrency(list, u"USD"_s, u"DE"_s), -1);
}

// Zeros are put in front up to two characters: "7" gives "07" and empty gives "00", while longer
// codes are not cut.
TEST(DelAddr, IsPaddedToTwo)
{
    EXPECT_EQ(DelAddrText(u"7"_s), u"07"_s);
    EXPECT_EQ(DelAddrText(u"123"_s), u"123"_s);
    EXPECT_EQ(DelAddrText(QString()), u"00"_s);
    EXPECT_EQ(DelAddrText(u"12"_s), u"12"_s);
}

TEST(TemplateEditor, TheTemplateIsOneArgument)
{
    QTemporaryDir tmp;
    // Blanks and quotes in the name would break a command line built as one string; in an argument
    // list the name stays one element without quoting.
    const QString file = tmp.filePath(u"my \"quote\" template.htm"_s);
    const QString editor = tmp.filePath(u"edit"_s);
    // The file has to exist, because the configured program is taken only when it is found on
    // disk. The values of the two environment variables are passed in as parameters, so the result
    // does not depend on the machine's own settings.
    WriteTextFile(editor, u"#!/bin/sh"_s, TextModeAnsi);
    // the setting's program when it exists
    EXPECT_EQ(
        TemplateEditorCommand(editor, u"vi"_s, u"nano"_s, file), (QStringList { editor, file }));
    // else $VISUAL with its own arguments, else $EDITOR
    EXPECT_EQ(
        TemplateEditorCommand(u"C:\\Windows\\notepad.exe"_s, u"code --wait"_s, u"nano"_s, file),
        (QStringList { u"code"_s, u"--wait"_s, file }));
    EXPECT_EQ(TemplateEditorCommand(QString(), QString(), u"nano"_s, file),
        (QStringList { u"nano"_s, file }));
    // Without any editor the command is an empty list.
    EXPECT_TRUE(TemplateEditorCommand(QString(), QString(), QString(), file).isEmpty());
    EXPECT_FALSE(EditTemplate(QString(), tmp.filePath(u"missing.htm"_s)));
}

} // namespace
