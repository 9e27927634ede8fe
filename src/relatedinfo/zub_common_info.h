#pragma once

// What the common-information page shows of a parts-list entry, without its
// window: the order of its two sections and the custom properties stored for
// the entry and its material (table CUSTPROP).

#include <QList>
#include <QString>
#include <QStringList>

class TNoteCategoryList;
class TZubDbsBase;

// The kinds of the page's two sections; their names are the settings'.
enum TCommonInfoSection {
    cisNone = 0,
    cisPartsList = 1,
    cisCustomProperty = 2,
};
// "None", "PartsList" or "CustomProperty"; any other text is None.
TCommonInfoSection CommonInfoSectionOf(const QString &name);
QString CommonInfoSectionName(TCommonInfoSection section);

// One custom property as stored: its key, its language (empty for a text
// that holds in every language) and its text.
struct TCustomPropertyRow {
    QString Key;
    QString Language;
    QString Text;

    bool operator==(const TCustomPropertyRow &) const = default;
};

// The custom properties of a parts-list entry from three scopes in turn:
// the material within the assembly, the entry itself (rows without
// material), the material on its own (rows without assembly). Within a
// scope each key gives one row, the text in the language before the neutral
// one (texts of other languages never show), in key order; the rows of all
// scopes are then ordered by key, a key of two scopes keeping both rows.
// Without an assembly only the material's own rows count.
QList<TCustomPropertyRow> ReadEntryCustomProperties(TZubDbsBase &database, const QString &language,
    const QString &kVari, const QString &kVer, const QString &kLfdnr, const QString &kMatnr,
    const QString &kMver);

// Keeps the rows whose key is a category, ordered by the category's
// position, then by key.
void KeepCategoryProperties(QList<TCustomPropertyRow> &rows, const TNoteCategoryList &categories);
