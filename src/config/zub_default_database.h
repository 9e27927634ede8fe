#pragma once

// The built-in tables of the catalogue database: every table, field and index
// the program knows, with the database versions from which they exist. The
// tables are plain data (zub_default_database_tables.cpp, one block per
// table); FillDefaultTables turns them into the entries of a data dictionary
// for one database version. The configuration object adds its one project
// file touch (the price type of PREISE.P_PREIS) on top, in
// TZubConfig::FillDefaultDataBaseDescription.

#include "model/zub_data_dictionary.h"
#include "model/zub_field_types.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <span>

// The database versions at which an entry exists: from From (0: from the
// first) and below Below (0: no upper end). Versions compare as numbers, so
// 4.85 is below 4.9.
struct TDbVersions {
    double From = 0;
    double Below = 0;

    constexpr bool Contains(double version) const
    {
        return (From == 0 || version >= From) && (Below == 0 || version < Below);
    }
};

// Rows that stand for twenty fields named name + 1 ... name + 20.
enum class TFieldRepeat : quint8 {
    None,
    // The address fields of an order: captions 1 to 12 are the address
    // captions (AddressCaptions), 13 to 20 "!!Zusatzfeld".
    Address,
    // The caption followed by the number.
    Numbered,
};

struct TDefaultField {
    const char16_t *Name;
    TZubFeldTyp Type;
    int Size; // before the length classes are applied
    quint8 LengthClass;
    quint8 Flags; // FieldFlag bits
    bool MultiLanguage;
    const char16_t *Caption; // a "!!" text; none for address rows
    TDbVersions Versions = {};
    TFieldRepeat Repeat = TFieldRepeat::None;
};

struct TDefaultIndex {
    bool Unique;
    const char16_t *Fields; // in key order, separated by ", "
    TDbVersions Versions = {};
};

struct TDefaultTable {
    const char16_t *Name;
    const char16_t *Caption;
    quint8 Flags; // TableFlag bits
    TDbVersions Versions;
    std::span<const TDefaultField> Fields;
    std::span<const TDefaultIndex> Indexes;
};

// Every built-in table, in the order they are added.
std::span<const TDefaultTable> DefaultCatalogueTables();

// The twelve captions of an address: name, name line 2, contact, street, postal
// code, city, country, phone, fax, e-mail, homepage, customer number.
extern const std::array<const char16_t *, 12> AddressCaptions;

// The field names of an index row in key order.
QStringList DefaultIndexFields(const TDefaultIndex &index);

// Adds the built-in tables of the database version to the description: the
// tables in order, each with its fields, then its indexes; afterTable runs
// after each table's indexes. The lengths are not normalised here.
void FillDefaultTables(TZubDataBaseDescription &description, double version,
    const std::function<void(const QString &table)> &afterTable = {});
// The same for tables of another database described in the same rows.
void FillTables(TZubDataBaseDescription &description, std::span<const TDefaultTable> tables,
    double version, const std::function<void(const QString &table)> &afterTable = {});
