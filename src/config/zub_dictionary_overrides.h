#pragma once

// The project's overrides of the data dictionary, kept below DATABASE\TABLES
// of the project file:
//
//   DATABASE\TABLES                 attributes DefaultLen...: class lengths
//     <table>\Felder\<field>        Size, LaengenTyp, Typ, MehrSprachig, Array,
//                                   CaseInsensitive, Bezeichnung (per language),
//                                   TypeConfiguration\... (per field type)
//     <table>\UserIndexe\<index>    Fields (list), Unique
//     <table>\UserOptions           UseInUpdate, AllwaysCopy, UseInFilter
//                                   (tables the project declares only)
//
// A table or field name that the built-in description lacks declares a user
// table or user field. The operations that read and write the tree are
// members of TZubConfig (zub_dictionary_overrides.cpp); this header names the
// keys and the fixed lists they use.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>

namespace DictionaryKey
{
inline constexpr QStringView Tables = u"DATABASE\\TABLES";
inline constexpr QStringView Fields = u"Felder";
inline constexpr QStringView Size = u"Size";
inline constexpr QStringView LengthClass = u"LaengenTyp";
inline constexpr QStringView Type = u"Typ";
inline constexpr QStringView MultiLanguage = u"MehrSprachig";
inline constexpr QStringView Array = u"Array";
inline constexpr QStringView CaseInsensitive = u"CaseInsensitive";
inline constexpr QStringView Caption = u"Bezeichnung";
inline constexpr QStringView TypeConfiguration = u"TypeConfiguration";
inline constexpr QStringView UserIndexes = u"UserIndexe";
inline constexpr QStringView IndexFields = u"Fields";
inline constexpr QStringView IndexUnique = u"Unique";
inline constexpr QStringView UserOptions = u"UserOptions";
} // namespace DictionaryKey

// DATABASE\TABLES\<table>, ...\<table>\Felder\<field>.
QString DictionaryTableKey(const QString &table);
QString DictionaryFieldKey(const QString &table, const QString &field);

// The key fields given to a table the project declares without a unique
// index, when the table has at least one of them.
struct TFallbackKey {
    QStringView Table;
    QStringView Fields; // in key order, separated by ", "
};

inline constexpr std::array<TFallbackKey, 8> FallbackKeys = { {
    { u"SUCHIND", u"K_VARI, K_VER, K_LFDNR" },
    { u"INFO", u"I_VARI, I_VER, I_LFDNR" },
    { u"ZUSATZ", u"Z_VARI, Z_VER" },
    { u"BAUGRUPPEN", u"B_VARI_TOP, B_VER_TOP, B_VARI, B_VER, B_SESSION" },
    { u"VOLLTEXT", u"V_KEY" },
    { u"S_CHAIN",
        u"SC_VARI, SC_VER, SC_MATNR, SC_MVER, SC_ST_SOURCE, SC_ST_SOURCE_VER, SC_BACKFLAG, "
        u"SC_ST_DEST, SC_ST_DEST_VER" },
    { u"S_SET", u"ST_ST_NR, ST_VER, ST_LFDNR" },
    { u"S_ITEMS", u"SI_ST_NR, SI_ST_VER, SI_LFDNR, SI_MATNR, SI_MVER, SI_ST_LFDNR, SI_MLFDNR" },
} };
