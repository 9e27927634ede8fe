#pragma once

// The routines every import shares: the action a row asks for, the checks of
// a column mapping before a run, checking and normalising price values, and
// splitting a multi-value text (several file names handed over as one text).
//
// The checks never raise: they append their messages as lines to a message
// list (the importer's message memo shows them) and answer false.

#include <QList>
#include <QString>
#include <QStringList>

class TExcelUmsetzListe;
class TLandCodeRecs;
class TZubConfig;
class TZubDataBaseDescription;
class TZubRecord;
struct TImportDuplicate;

// The actions a row may ask for (system field "Aktion beim Import").
enum TImportAction : int {
    iaInsert = 0, // add the row, or change it when its key exists
    iaUpdate = 1, // change the row only when its key exists
    iaDelete = 2, // delete the row when its key exists
    iaDeleteH = 3, // left to the importer
    iaSkip = 4, // never read from a cell: the importer skips the row
};

// The system field names the checks and importers know.
namespace ImportField
{
inline constexpr QStringView Aktion = u"Aktion beim Import";
inline constexpr QStringView SprachKrzl = u"SprachKrzl";
inline constexpr QStringView MaterialNr = u"MaterialNr";
inline constexpr QStringView MaterialVer = u"MaterialVer";
inline constexpr QStringView PreisBestNr = u"Preis BestNr";
inline constexpr QStringView PreisEBestNr = u"Preis EBestNr";
inline constexpr QStringView PreisWkz = u"Preis WKZ";
inline constexpr QStringView PreisPreis = u"Preis Preis";
inline constexpr QStringView PreisLkz = u"Preis LKZ";
} // namespace ImportField

// The action of a cell text, trimmed and upper-cased: INSERT (and any other
// text) 0, UPDATE 1, DELETE 2, DELETE_H 3.
int ParseImportAction(const QString &text);

// Runs every check of the mapping (required system fields, duplicates,
// database fields the dictionary lacks, languages of multilingual fields)
// and appends a message for each failure; true when all pass. The source
// caption is "!!"-marked ("!!Preise").
bool CheckMapping(TZubConfig &config, const TExcelUmsetzListe &mapping, QStringList &memo,
    const QStringList &requiredFields, const QString &sourceCaption);
// The same against a given dictionary.
bool CheckMapping(const TZubDataBaseDescription &dictionary, const TExcelUmsetzListe &mapping,
    QStringList &memo, const QStringList &requiredFields, const QString &sourceCaption);

// The message writers of the checks.
void ReportMissingField(QStringList &memo, const QString &sourceCaption, const QString &fieldName,
    const TExcelUmsetzListe &mapping);
void ReportMissingFieldPair(QStringList &memo, const QString &sourceCaption,
    const QString &firstName, const TExcelUmsetzListe &mapping, const QString &secondName);
void ReportDuplicates(
    QStringList &memo, const QString &sourceCaption, const QList<TImportDuplicate> &duplicates);
void ReportMissingDatabaseFields(
    QStringList &memo, const QString &sourceCaption, const QStringList &fields);
void ReportMissingLanguage(QStringList &memo, const QString &sourceCaption, const QString &field);
// The columns the mapping assigns that a source of so many columns lacks,
// each as "<number> (<fields>)", the first column numbered 1; empty when the
// source has them all.
QStringList MissingMappedColumns(const TExcelUmsetzListe &mapping, int sourceColumns);
// The line that names them: "Der Importdatei fehlen die zugeordneten Spalten: ...".
QString MissingColumnsText(const QStringList &missing);

// After removing every "." and "," the text is a 64-bit integer.
bool LooksNumeric(const QString &text);

// Checks and rewrites P_PREIS of a price record: a numeric text gets the
// local decimal separator and the currency's decimals; one that is then no
// number becomes "Zahlenformat?" (reported to the messages when given); a
// zero price becomes the country's zero-price text with fillZeroPrices. Other
// texts stay as they are.
void CheckPriceFormat(const QString &countryCode, TZubRecord *record,
    const TLandCodeRecs *countries, QStringList *messages, bool fillZeroPrices);

// The text begins with "<" and holds a ">" later.
bool HasMultipleValues(const QString &text);
// Appends the values of "<a|b|c>" (a, b, c) or the plain text itself.
void SplitMultipleValues(const QString &text, QStringList &list);
