#pragma once

// The columns of the item grids of quotes and orders: read from the
// configuration in the extended or the plain layout, or the built-in default
// columns of a section, captioned and marked multilingual by the catalogue's
// data dictionary or, for fields only the quotation database knows, by the
// quotation dictionary.

#include <QString>

#include <span>

class TStuecklistenFelderTyp;
class TZubConfig;
struct TStuecklistenFeldTypRec;

// For each definition whose field the catalogue's dictionary knows (else the
// quotation's): an entry named "TABLE.FIELD" for the definition's kind (and
// for every kind when the table is ORDERITEM, whose columns belong to every
// item), with the dictionary's caption in every interface language, the
// width and the editable flag. Unknown fields are skipped.
void AddItemFieldDefinitions(TZubConfig &catalogue, TZubConfig &quotation,
    TStuecklistenFelderTyp &list, std::span<const TStuecklistenFeldTypRec> definitions);
// The default columns of a section (0 the quote, any other the order).
void AddDefaultItemFields(
    TZubConfig &catalogue, TZubConfig &quotation, TStuecklistenFelderTyp &list, int section);
// The list at extendedKey in the extended layout when the configuration has
// that key, else at plainKey in the plain layout.
void ReadItemFields(TZubConfig &config, const QString &extendedKey, const QString &plainKey,
    TStuecklistenFelderTyp &list);
// Each entry multilingual per kind when its field for that kind is so in the
// catalogue's dictionary or, when the catalogue lacks the field, in the
// quotation's.
void MarkItemFieldsMultilingual(
    TZubConfig &catalogue, TZubConfig &quotation, TStuecklistenFelderTyp &list);

// The ORDERITEM column name of a field source ("ORDERITEM.OI_QPRICE" gives
// "OI_QPRICE"); empty for another table.
QString ItemColumnOf(const QString &source);
// The source names of the item grids' field classes (the price fields are
// IsPriceColumn's).
bool IsItemQuantityField(const QString &source);
bool IsItemRecalcField(const QString &source);
