/*
 * Checks an import before and while its rows are read: whether the column mapping is complete and
 * unambiguous, whether the source has the mapped columns, and whether prices can be read as
 * numbers. Findings become translated messages appended to lists the caller owns, so several
 * checks can share one list. CheckMapping drives most of the Report functions; the helpers at the
 * end interpret single cell texts.
 */
#include "exchange/zub_import_checks.h"

#include "exchange/zub_import_mapping.h"

#include "catalogue/zub_prices.h"
#include "config/zub_config.h"
#include "foundation/text/zub_format.h"
#include "foundation/text/zub_string_utils.h"
#include "model/zub_data_dictionary.h"
#include "model/zub_record.h"
#include "ui/zub_translate.h"

using namespace Qt::StringLiterals;

namespace
{

const QString PriceField = u"P_PREIS"_s;
const QString MaterialField = u"P_MATNR"_s;

// "Fehler in <caption>: "
QString ErrorPrefix(const QString &sourceCaption)
{
    return TranslateW(u"!!Fehler in"_s) + u' ' + TranslateW(sourceCaption) + u": "_s;
}

QString Quoted(const QString &text)
{
    return u'"' + text + u'"';
}

} // namespace

// Case and outer blanks do not matter, so " delete_h " gives iaDeleteH. Empty or unknown text is
// no error and counts as an insert.
int ParseImportAction(const QString &text)
{
    const QString action = text.trimmed().toUpper();
    if (action == u"UPDATE"_s)
        return iaUpdate;
    if (action == u"DELETE"_s)
        return iaDelete;
    if (action == u"DELETE_H"_s)
        return iaDeleteH;
    return iaInsert;
}

void ReportMissingField(QStringList &memo, const QString &sourceCaption, const QString &fieldName,
    const TExcelUmsetzListe &mapping)
{
    memo.append(ErrorPrefix(sourceCaption) + TranslateW(u"!!Das Feld"_s) + u' '
        + Quoted(mapping.GetSystemFieldCaption(fieldName)) + u' '
        + TranslateW(u"!!wurde nicht zugeordnet!"_s));
}

void ReportMissingFieldPair(QStringList &memo, const QString &sourceCaption,
    const QString &firstName, const TExcelUmsetzListe &mapping, const QString &secondName)
{
    memo.append(ErrorPrefix(sourceCaption) + TranslateW(u"!!Das Feld"_s) + u' '
        + Quoted(mapping.GetSystemFieldCaption(firstName)) + u' ' + TranslateW(u"!!oder"_s) + u' '
        + Quoted(mapping.GetSystemFieldCaption(secondName)) + u' '
        + TranslateW(u"!!wurde nicht zugeordnet!"_s));
}

// Writes one heading and then a line per field, such as "P_PREIS (column: 2,5)" with the word for
// column translated. The numbers are printed as FindDuplicates delivered them, with no shift here.
void ReportDuplicates(
    QStringList &memo, const QString &sourceCaption, const QList<TImportDuplicate> &duplicates)
{
    if (duplicates.isEmpty())
        return;
    memo.append(
        ErrorPrefix(sourceCaption) + TranslateW(u"!!Folgende Felder wurden mehrfach zugeordnet"_s));
    const QString column = TranslateW(u"!!Spalte"_s);
    for (const TImportDuplicate &duplicate : duplicates) {
        QStringList numbers;
        for (int c : duplicate.Columns)
            numbers.append(QString::number(c));
        memo.append(WideFormat(u"%s (%s: %s)"_s, { duplicate.Name, column, numbers.join(u',') }));
    }
}

void ReportMissingDatabaseFields(
    QStringList &memo, const QString &sourceCaption, const QStringList &fields)
{
    if (fields.isEmpty())
        return;
    memo.append(ErrorPrefix(sourceCaption)
        + TranslateW(u"!!Folgende Felder sind nicht in Datenbank vorhanden"_s));
    memo.append(fields);
}

void ReportMissingLanguage(QStringList &memo, const QString &sourceCaption, const QString &field)
{
    memo.append(
        WideFormat(TranslateW(u"!!Fehler in %s: Dem Feld %s muß eine Sprache zugeordnet werden"_s),
            { TranslateW(sourceCaption), field }));
}

// Lists mapped columns that lie beyond the end of the source. With 3 source columns and 5 in the
// mapping, indexes 3 and 4 are looked at and reported as columns 4 and 5, counted from 1. A
// negative column count is treated as 0.
QStringList MissingMappedColumns(const TExcelUmsetzListe &mapping, int sourceColumns)
{
    QStringList missing;
    for (int c = std::max(sourceColumns, 0); c < mapping.Count(); ++c) {
        const TExcelUmsetzFeld &column = *mapping.Items(c);
        QStringList fields;
        for (const QString &name : column.SystemFelder)
            fields.append(mapping.GetSystemFieldCaption(name));
        for (const QString &name : column.DatenbankFelder)
            fields.append(name.trimmed());
        // A null QString equals an empty one, so this drops blank names; a column left with no
        // field is not needed and is not reported.
        fields.removeAll(QString());
        if (!fields.isEmpty())
            missing.append(u"%1 (%2)"_s.arg(c + 1).arg(fields.join(u", "_s)));
    }
    return missing;
}

// Expects a list with entries; for an empty one only the introduction comes back.
QString MissingColumnsText(const QStringList &missing)
{
    return TranslateW(u"!!Der Importdatei fehlen die zugeordneten Spalten:"_s) + u' '
        + missing.join(u"; "_s);
}

// Runs through all checks even after one has failed, so the user sees the findings together.
// Messages are appended to what memo already holds, and the result is true only when no check
// found anything.
bool CheckMapping(const TZubDataBaseDescription &dictionary, const TExcelUmsetzListe &mapping,
    QStringList &memo, const QStringList &requiredFields, const QString &sourceCaption)
{
    bool ok = true;
    // One column using the field is enough here; use by several columns is the matter of the
    // duplicate check below.
    for (const QString &name : requiredFields)
        if (mapping.ColumnsUsing(name).isEmpty()) {
            ReportMissingField(memo, sourceCaption, name, mapping);
            ok = false;
        }
    const QList<TImportDuplicate> duplicates = mapping.FindDuplicates(true, 1);
    if (!duplicates.isEmpty()) {
        ReportDuplicates(memo, sourceCaption, duplicates);
        ok = false;
    }
    const QStringList missing = mapping.FindMissingDatabaseFields(dictionary);
    if (!missing.isEmpty()) {
        ReportMissingDatabaseFields(memo, sourceCaption, missing);
        ok = false;
    }
    // A language column gives every multilingual field its language.
    if (!mapping.IsUsed(ImportField::SprachKrzl.toString()))
        for (int c = 0; c < mapping.Count(); ++c) {
            const TExcelUmsetzFeld &column = *mapping.Items(c);
            for (int i = 0; i < column.DatenbankFelder.size(); ++i) {
                const TZubDataBaseField *field
                    = dictionary.FindFieldDotted(column.DatenbankFelder[i].trimmed());
                // An unknown field gives null and is passed over, since the check for missing
                // database fields has already dealt with those names. The index i ties the field
                // to its language, so both lists must be read with the same index.
                if (field && field->MultiLanguage
                    && column.GetFieldLanguage(i).trimmed().isEmpty()) {
                    ReportMissingLanguage(memo, sourceCaption, column.DatenbankFelder[i].trimmed());
                    ok = false;
                }
            }
        }
    return ok;
}

bool CheckMapping(TZubConfig &config, const TExcelUmsetzListe &mapping, QStringList &memo,
    const QStringList &requiredFields, const QString &sourceCaption)
{
    // Held in a local for the whole call, because the description used below is reached through
    // this reference.
    const IRefZubDataBaseDescription dictionary = config.GetDataBaseDescriptionRef();
    return CheckMapping(
        *dictionary->GetDescription(), mapping, memo, requiredFields, sourceCaption);
}

// A loose test that drops points and commas wherever they stand: "1.234,50" becomes 123450 and
// passes, as does "-5", while "12 EUR" and empty text fail. Digits that exceed a 64-bit integer
// fail too.
bool LooksNumeric(const QString &text)
{
    QString digits = text;
    digits.remove(u'.').remove(u',');
    bool ok = false;
    digits.toLongLong(&ok);
    return ok;
}

// Rewrites the price of a record in place. Text that does not look numeric, such as "on request",
// is left alone; otherwise the price is stored back in normalized form, as a country's text for a
// zero price, or as a marker when it cannot be read.
void CheckPriceFormat(const QString &countryCode, TZubRecord *record,
    const TLandCodeRecs *countries, QStringList *messages, bool fillZeroPrices)
{
    if (!record || !record->HasField(PriceField))
        return;
    QString value = record->Value(PriceField);
    if (!LooksNumeric(value))
        return;
    value = NormalizeDecimalText(value);
    bool plain = true;
    for (QChar ch : value)
        plain = plain && (ch.isDigit() || ch == u'+' || ch == u',' || ch == u'-' || ch == u'.');
    // A value that still holds other characters after normalizing is stored without being parsed.
    if (plain) {
        double number = 0;
        if (!TryStrToFloatDot(value, number)) {
            if (messages) {
                if (record->HasField(MaterialField))
                    messages->append(WideFormat(
                        TranslateW(u"!!Preis zu Materialnummer %s = %s im falschen Zahlenformat"_s),
                        { record->Value(MaterialField), value }));
                else
                    messages->append(WideFormat(
                        TranslateW(u"!!Preis %s im falschen Zahlenformat"_s), { value }));
            }
            // Set after the message is built, because the message quotes the unreadable value. The
            // marker replaces the price even when no message list was passed.
            value = TranslateW(u"!!Zahlenformat?"_s);
        } else if (number == 0 && fillZeroPrices && countries) {
            // An unknown country code keeps the normalized zero.
            if (const TCurrencyRec *country = countries->FindLand(countryCode))
                value = country->Text;
        }
    }
    record->SetValue(PriceField, value);
}

// The closing bracket need not be the last character: "<a|b>" and "<>" count, "a<b>" and a lone
// "<" do not.
bool HasMultipleValues(const QString &text)
{
    return text.startsWith(u'<') && text.indexOf(u'>', 1) > 0;
}

// Appends to the list without clearing it and adds at least one entry: text without the bracket
// form goes in whole, even when empty. "<a|b|c>" yields "a" and shrinks to "<b|c>", yields "b" and
// shrinks to "<c>", and the step after the loop adds "c".
void SplitMultipleValues(const QString &text, QStringList &list)
{
    QString t = text;
    if (HasMultipleValues(t)) {
        // "<a|b|c>": take the value before the first bar, remove it, repeat
        for (;;) {
            if (!t.startsWith(u'<'))
                break;
            const qsizetype bar = t.indexOf(u'|', 1);
            // A bar counts only when a closing bracket follows it. In "<a>|b" the bar stands
            // outside, so the loop ends and "a" is the single entry.
            if (bar < 0 || t.indexOf(u'>', bar + 1) < 0)
                break;
            const QString value = t.mid(1, bar - 1);
            list.append(value);
            const QString removed = QString(t).remove(value + u'|');
            if (removed == t)
                break; // nothing left to take away: stop rather than loop
            t = removed;
        }
        // Takes what is left between the brackets, the last or sole value; for "<>" the length is
        // 0 and an empty entry is added.
        const qsizetype open = t.indexOf(u'<');
        const qsizetype close = t.indexOf(u'>', open + 1);
        t = t.mid(open + 1, close - open - 1);
    }
    list.append(t);
}
