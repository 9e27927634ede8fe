#pragma once

// The rules the editing windows of the catalogue tables share: which fields
// of a table an editing window lists, in which order and visibility (the
// layouts under DATABASE\Edit, or built-in defaults), which fields are system
// fields the user may not change, which fields take a value list or a date
// editor, the row limit of a grid, column widths, the database version an
// editing feature needs, the questions around deleting used records and
// saving too long values, the document pool folder, and unique file and
// folder names. Nothing is cached between calls.

#include "catalogue/zub_dbs_intf.h"

#include <QString>
#include <QStringList>

class QFont;
class QPainter;
class TStuecklistenFelder;
class TZubConfig;
class TZubDbsBase;
class TZubRecord;

// The keys of the editing settings.
namespace EditKeys
{
inline const QString Dokulink = QStringLiteral("DATABASE\\Edit\\Dokulink");
inline const QString Kapitel = QStringLiteral("DATABASE\\Edit\\Kapitel");
inline const QString Images = QStringLiteral("DATABASE\\Edit\\Images");
inline const QString Structure = QStringLiteral("DATABASE\\Edit\\Structure");
inline const QString Material = QStringLiteral("DATABASE\\Edit\\Material");
inline const QString Dokumentenpool = QStringLiteral("DATABASE\\Edit\\Dokumentenpool");
inline const QString Zeichnungspool = QStringLiteral("DATABASE\\Edit\\Zeichnungspool");
inline const QString SubstSetItem = QStringLiteral("DATABASE\\Edit\\SubstSetItem");
inline const QString SelectLimit = QStringLiteral("DATABASE\\Edit\\SelectLimit");
inline const QString MinDefColWidth = QStringLiteral("DATABASE\\Edit\\MinDefColWidth");
inline const QString MaxDefColWidth = QStringLiteral("DATABASE\\Edit\\MaxDefColWidth");
inline const QString PageNumberAutomatic
    = QStringLiteral("DATABASE\\Edit\\ImagesEditOptions\\PageNumberAutomatic");
} // namespace EditKeys

// --- field lists ------------------------------------------------------------------
// Every loader empties the target list first unless said otherwise. A table
// the data dictionary does not know raises "Tabelle fehlt: %s" wherever its
// dictionary list is read.

// The edit field list of a table: with allFields every non-blob field of the
// dictionary; otherwise the table's configured layout (or its default edit
// fields) completed by the table's rules. An empty table name leaves the list
// untouched.
void LoadEditFieldList(
    TStuecklistenFelder &fields, const QString &table, TZubConfig &config, bool allFields);
void LoadDokulinkEditFields(TStuecklistenFelder &fields, TZubConfig &config);
// The configured layout of substitution-set items with the material's number,
// version and text, or those three and the items' user fields.
void LoadSubstSetItemEditFields(TStuecklistenFelder &fields, TZubConfig &config);
// The table's non-blob dictionary fields that are default edit fields, in
// dictionary order.
void LoadDefaultEditFields(TStuecklistenFelder &fields, const QString &table, TZubConfig &config);
// Appends each field of the layout stored at the key that the list does not
// hold yet (a multilingual field only counts as held in the same language).
// Does not empty the list.
void AddConfiguredFields(TZubConfig &config, const QString &key, TStuecklistenFelder &fields);
// When the list has no entry with that field part: appends a copy of the
// source's entry for table and field with the visibility and, when width is 0
// or more, that width. Nothing when the source lacks the entry.
void AddFieldFrom(TStuecklistenFelder &fields, const TStuecklistenFelder &source,
    const QString &table, int width, bool visible, const QString &field);
// Appends a copy of each source entry that is a user field of the table.
void AddUserFields(TZubConfig &config, TStuecklistenFelder &fields,
    const TStuecklistenFelder &source, const QString &table);

// A field the dictionary knows and does not mark as the program's own.
bool IsUserField(TZubConfig &config, const QString &table, const QString &field);
// A user field or one of the table's built-in default edit fields.
bool IsDefaultEditField(TZubConfig &config, const QString &table, const QString &field);
// False for the system fields of the table (key, order and stamp fields);
// for a table without such a list false only for T_STAMP.
bool IsFreelyEditableField(const QString &table, const QString &field);

// Empties the record, then stores column i of the query's current row under
// the field part of entry i.
void ReadQueryRowIntoRecord(TZubDbsBase &database, const TStuecklistenFelder &fields,
    TZubQueryHandle query, TZubRecord &record);

// --- single-field editors -------------------------------------------------------------

// KATALOG.K_EBENE, POOL.P_SPRACH, POOL.P_USAGE and ENUM.E_SHOWICON are edited
// with a value list.
bool UsesValueListEditor(const QString &table, const QString &field);
bool ValueListIsSorted(const QString &table, const QString &field);
// The choices of a value-list field, each once: the parts-list levels, the
// usages, "--" and the database languages, or the icon display modes.
void FillValueList(
    TZubConfig &config, const QString &table, const QString &field, QStringList &items);
// The value as the list shows it: an empty POOL.P_SPRACH is "--".
QString ValueListText(const QString &value, const QString &table, const QString &field);
// BEST_H.B_DATUM and BEST_H.B_BDATUM are edited with a date editor.
bool IsOrderDateField(const QString &table, const QString &field);

// --- limits and widths -------------------------------------------------------------------

int GetSelectLimit(TZubConfig &config); // default 10000
int GetMinDefColWidth(TZubConfig &config); // default 1
int GetMaxDefColWidth(TZubConfig &config); // default 30; 0 or less: no bound
bool IsPageNumberAutomatic(TZubConfig &config); // default true
// n times the width of "A" in the font, plus 3 pixels.
int TextWidthForChars(QPainter &painter, const QFont &font, int n);

// --- database version of editing features --------------------------------------

// Whether an editing feature can be used: false without a configuration file;
// true when DATABASE\Version is at least minVersion (an empty text counts as
// 0); else false with a message naming minVersion. Never raises.
bool CheckDatabaseVersion(TZubDbsBase &database, const QString &minVersion, QString &message);
// Only the configuration file is tested.
bool CheckDatabaseVersion(TZubDbsBase &database, QString &message);
// The minimum "4.0".
bool CheckDatabaseVersion40(TZubDbsBase &database, QString &message);

// --- confirmations and messages ------------------------------------------------------

void ShowUsageLoadCancelled();
// True for Yes; No when nobody answers.
bool AskDeleteDespiteUsage();
void ShowCannotDeleteInUse();
// The field list follows the first line as it is given (each name preceded by
// a line break); answers mrYes, mrNo or mrCancel (Cancel when nobody answers).
int AskSaveTooLongFields(const QString &fieldList);

// --- the document pool and numbers ---------------------------------------------------

// The document pool folder (DATABASE\Doku\PDFPath) exists and can be written;
// otherwise false, after an error box when asked.
bool CheckDocumentPoolFolder(TZubDbsBase &database, bool showMessages);
// The text with the suffix when both fit the width; otherwise as much of the
// text as leaves room for the suffix.
QString FitSuffixToWidth(const QString &text, const QString &suffix, int width);
// The head row of the assembly whose material it is (KATALOG row with
// K_MATNR, K_MVER and K_LFDNR "00000"): false when none; else its K_VARI,
// K_VER and K_EBENE, and the row when a record is given.
bool FindAssemblyOfMaterial(TZubDbsBase &database, const QString &matnr, const QString &mver,
    QString &vari, QString &ver, QString &level, TZubRecord *record);

// --- unique names -----------------------------------------------------------------

// A file name (without folder) for the folder made of the trimmed parts
// joined by "_" with the characters a file name may not hold dropped; "(n)"
// is appended until neither name.ext nor (with checkSen) name.sen exists.
// Nothing left of the parts gives a random twelve-digit name.
QString MakeUniqueFileName(
    const QString &target, const QString &ext, const QStringList &parts, bool checkSen);
// A folder name (without the target folder) formed the same way, "(n)"
// appended until no such subfolder exists.
QString MakeUniqueDirName(const QString &target, const QStringList &parts);

// --- edit-wide settings -----------------------------------------------------------------

// How editing windows label fields and columns.
enum class TFieldCaptionMode : int {
    FieldName = 0,
    Caption = 1, // the entry's caption in the language, else the dictionary's
    Alias = 2, // the field's English alias
};

// The settings every editing window shares, for the life of the program.
class TKeldmarEditGlobals
{
public:
    TFieldCaptionMode CaptionMode = TFieldCaptionMode::Caption;
};

TKeldmarEditGlobals &EditGlobals();
