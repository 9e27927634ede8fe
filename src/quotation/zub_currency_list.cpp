/*
 * Converts a currency list between its records and a tab-separated text file, one line per record.
 * LoadCurrencyFile hands each line to ReadCurrencyLine with a fresh record and decides itself
 * whether the list takes it, so the line parser knows nothing of duplicates. SaveCurrencyFile goes
 * the other way through CurrencyLine, which writes seven fields, the long form the parser accepts.
 */
#include "quotation/zub_currency_list.h"

#include "catalogue/zub_prices.h"
#include "foundation/io/zub_text_files.h"

using namespace Qt::StringLiterals;

namespace
{

// A single blank is an empty field.
QString TextField(const QString &field)
{
    return field == u" "_s ? QString() : field;
}

// An overlong code is emptied, not cut, because a shortened code could pass for a different one.
QString Code(const QString &field, int maximum)
{
    return field.size() > maximum ? QString() : field;
}

// "," or "." as decimal separator; nothing for a text that is no number.
bool ReadNumber(const QString &text, TZubDecimal &value)
{
    // Parsed into a local so that value keeps its content when the text is no number.
    TZubDecimal number;
    if (!TZubDecimal::TryParse(text, number))
        return false;
    value = number;
    return true;
}

QString Number(const TZubDecimal &value)
{
    return value.ToText();
}

} // namespace

int FindDefaultCurrency(TLandCodeRecs &list, const QString &wkz, const QString &land)
{
    for (int i = 0; i < list.Count(); ++i) {
        TCurrencyRec *record = list.GetItem(i);
        if (record->Wkz == wkz && record->Land == land) {
            record->SetRate(1);
            return i;
        }
    }
    return -1;
}

bool ReadCurrencyLine(
    const QString &line, int maxLandLength, int maxWkzLength, TCurrencyRec &record)
{
    if (line.isEmpty())
        return false;
    const QStringList fields = line.split(u'\t');
    // Position of the country field: 1 when an index leads the line, which is skipped, 0 for
    // exactly four fields.
    int first = 0;
    if (fields.size() > 4)
        first = 1;
    else if (fields.size() < 4)
        return false;
    record.Land = Code(fields[first], maxLandLength);
    record.Wkz = Code(fields[first + 1], maxWkzLength);
    record.Text = TextField(fields[first + 2]);
    record.Spk = TextField(fields[first + 3]);
    // A line of five or six fields sets neither value, and an unreadable number leaves the
    // record's own.
    if (fields.size() > 6) {
        TZubDecimal value;
        if (!fields[5].isEmpty() && ReadNumber(fields[5], value))
            record.SetRate(value);
        if (!fields[6].isEmpty() && ReadNumber(fields[6], value))
            record.TaxRate = value;
    }
    return true;
}

QString CurrencyLine(int index, const TCurrencyRec &record)
{
    const auto text = [](const QString &value) { return value.isEmpty() ? u" "_s : value; };
    return QStringList { QString::number(index), record.Land, record.Wkz, text(record.Text),
        text(record.Spk), Number(record.Rate()), Number(record.TaxRate) }
        .join(u'\t');
}

void LoadCurrencyFile(const QString &fileName, int maxLandLength, int maxWkzLength,
    TLandCodeRecs &list, bool &unicode)
{
    list.Clear();
    TUnicodeFileReader reader(fileName);
    unicode = reader.IsUnicode();
    try {
        while (!reader.Eof()) {
            const QString line = reader.ReadLine();
            auto record = std::make_unique<TCurrencyRec>();
            if (!ReadCurrencyLine(line, maxLandLength, maxWkzLength, *record))
                continue;
            // The first record of a country wins over later ones.
            if (record->IsEmpty() || list.HasLand(record->Land))
                continue;
            list.Add(std::move(record));
        }
    } catch (...) {
        // Records added before the failure stay in the list.
        reader.Close();
        throw;
    }
    reader.Close();
}

void SaveCurrencyFile(const QString &fileName, const TLandCodeRecs &list, bool unicode)
{
    TUnicodeFileWriter writer(fileName, unicode ? TextModeUtf16LE : TextModeAnsi);
    for (int i = 0; i < list.Count(); ++i)
        writer.WriteLine(CurrencyLine(i, *list.GetItem(i)));
    writer.Close();
}

QString DelAddrText(const QString &text)
{
    // "7" becomes "07" and an empty text "00"; longer texts are not cut.
    return text.rightJustified(2, u'0');
}
