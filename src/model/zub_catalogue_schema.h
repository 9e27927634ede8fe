#pragma once

// The vocabulary of the catalogue database: the physical table names, the
// time-stamp field and its two markers, the pairs of fields through which
// tables refer to each other, and the database versions the program opens.
// The language table lives with the configuration (config/zub_language_table.h),
// which needs it before any catalogue is open.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>

// ---------------------------------------------------------------------------
// Tables

namespace ZubTable
{
inline constexpr QStringView MAT = u"MAT";
inline constexpr QStringView KATALOG = u"KATALOG";
inline constexpr QStringView SPRACHE = u"SPRACHE";
inline constexpr QStringView IMAGES = u"IMAGES";
inline constexpr QStringView POOLENTRY = u"POOLENTRY";
inline constexpr QStringView POOL = u"POOL";
inline constexpr QStringView LINKS = u"LINKS";
inline constexpr QStringView DOKU = u"DOKU";
inline constexpr QStringView KAPITEL = u"KAPITEL";
inline constexpr QStringView DOKULINK = u"DOKULINK";
inline constexpr QStringView NOTIZ = u"NOTIZ";
inline constexpr QStringView BEST_H = u"BEST_H";
inline constexpr QStringView BESTELL = u"BESTELL";
inline constexpr QStringView SBDETAIL = u"SBDETAIL";
inline constexpr QStringView SBADR = u"SBADR";
inline constexpr QStringView PREISE = u"PREISE";
inline constexpr QStringView HISTORY = u"HISTORY";
inline constexpr QStringView WEBPOOL = u"WEBPOOL";
inline constexpr QStringView USERSETTINGS = u"USERSETTINGS";
inline constexpr QStringView TREEID = u"TREEID";
inline constexpr QStringView TREEMOD = u"TREEMOD";
inline constexpr QStringView S_CHAIN = u"S_CHAIN";
inline constexpr QStringView S_SET = u"S_SET";
inline constexpr QStringView S_ITEMS = u"S_ITEMS";
inline constexpr QStringView STRUKT = u"STRUKT";
inline constexpr QStringView ICONS = u"ICONS";
inline constexpr QStringView ENUM = u"ENUM";
inline constexpr QStringView ENUMLINK = u"ENUMLINK";
inline constexpr QStringView USERGROUP = u"USERGROUP";
inline constexpr QStringView GROUPENTRY = u"GROUPENTRY";
inline constexpr QStringView GROUPFUNC = u"GROUPFUNC";
inline constexpr QStringView KEYVALUE = u"KEYVALUE";
inline constexpr QStringView CUSTPROP = u"CUSTPROP";
inline constexpr QStringView ESTRUCT = u"ESTRUCT";
inline constexpr QStringView ESCHEMAENTRY = u"ESCHEMAENTRY";
inline constexpr QStringView ESCHEMAHEAD = u"ESCHEMAHEAD";
inline constexpr QStringView ETREE = u"ETREE";
inline constexpr QStringView ESHEET = u"ESHEET";
inline constexpr QStringView EHOTSPOT = u"EHOTSPOT";
inline constexpr QStringView EITEMS = u"EITEMS";
inline constexpr QStringView EITEMDATA = u"EITEMDATA";
inline constexpr QStringView ELINKS = u"ELINKS";
inline constexpr QStringView ECONNECTIONS = u"ECONNECTIONS";
inline constexpr QStringView EPARTLINK = u"EPARTLINK";
inline constexpr QStringView EPARTS = u"EPARTS";
inline constexpr QStringView EPARTDATA = u"EPARTDATA";
inline constexpr QStringView EMECHLINK = u"EMECHLINK";
inline constexpr QStringView ETRANS = u"ETRANS";
inline constexpr QStringView QKARRAY = u"QKARRAY";
} // namespace ZubTable

inline constexpr int CatalogueTableCount = 49;

// Every catalogue table, in the order of the schema's documentation.
extern const std::array<QStringView, CatalogueTableCount> CatalogueTables;

// True for a table of the list above (exact comparison).
bool IsCatalogueTable(QStringView table);

// ---------------------------------------------------------------------------
// The time stamp of a row

// The field every table but TREEID and TREEMOD carries; the database object
// writes an 8-hex-digit stamp into it on every insert and update.
inline constexpr QStringView TimeStampField = u"T_STAMP";
// The two reserved values of the time-stamp field.
inline constexpr QStringView TimeStampDeleted = u"DEL";
inline constexpr QStringView TimeStampUpdated = u"UPD";

// False for TREEID and TREEMOD, true for every other table (also for tables
// that only the project file names).
bool TableHasTimeStamp(QStringView table);

// ---------------------------------------------------------------------------
// Field relations: pairs of "TABLE.FIELD" names holding the same key values.

struct TFieldRelation {
    QStringView First;
    QStringView Second;
};

inline constexpr int FieldRelationCount = 59;
extern const std::array<TFieldRelation, FieldRelationCount> FieldRelations;

// True when the "TABLE.FIELD" name stands on either side of a relation
// (exact comparison). The project file's multilingual, array and
// case-insensitive marks are not applied to such a field.
bool IsRelationField(QStringView tableField);
bool IsRelationField(QStringView table, QStringView field);

// ---------------------------------------------------------------------------
// Database versions

// Catalogue databases of a lower version are not opened.
inline constexpr double MinDatabaseVersion = 3.9;
// Below this version a database opens with the advice to convert it.
inline constexpr double ConversionDatabaseVersion = 5.1;
// The version of new databases and the default when the configuration names
// none; databases of a higher version are not opened.
inline constexpr double CurrentDatabaseVersion = 6.1;

// ---------------------------------------------------------------------------
// Special keys

// The key "0" without a version: the zero variant of a record.
bool IsZeroVariantKey(const QString &key, const QString &version);
// The root node of the catalogue tree: "$$" without a version.
bool IsRootNodeKey(const QString &key, const QString &version);
