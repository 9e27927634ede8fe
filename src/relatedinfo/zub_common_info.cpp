/*
 * Turns the stored rows of custom properties into the ordered list shown for one parts-list entry.
 * Reading collects up to three scopes through one shared helper, which settles the language within
 * a scope, and then merges them by key. A second, separate step narrows such a list to the
 * configured categories and puts it in their order. Section names are mapped to their enum values
 * and back through one shared list.
 */
#include "relatedinfo/zub_common_info.h"

#include "relatedinfo/zub_note_categories.h"

#include "catalogue/zub_dbs_base.h"
#include "model/zub_catalogue_schema.h"
#include "model/zub_record.h"

#include <QMap>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

// The position of a name is the number of its enum value, so both must change together.
const QStringList SectionNames { u"None"_s, u"PartsList"_s, u"CustomProperty"_s };

// The rows of one scope: per key the text in the language, else the
// neutral one; in key order (the map's).
void AppendScope(TZubDbsBase &database, const QString &language, const QStringList &values,
    const QStringList &fields, QList<TCustomPropertyRow> &rows)
{
    TZubRecords records;
    database.ReadRecords(records, ZubTable::CUSTPROP.toString(), values, fields);
    QMap<QString, TCustomPropertyRow> byKey;
    for (int i = 0; i < records.Count(); ++i) {
        const TZubRecord &record = *records.GetRecord(i);
        const TCustomPropertyRow row { record.ValueOrEmpty(u"C_KEY"_s),
            record.ValueOrEmpty(u"C_SPRACH"_s), record.ValueOrEmpty(u"C_TEXT"_s) };
        if (!row.Language.isEmpty() && row.Language != language)
            continue;
        // A language row, once stored, stays; a neutral row gives way to whichever row of that key
        // comes later.
        const auto present = byKey.constFind(row.Key);
        // the language's text wins over the neutral one
        if (present == byKey.constEnd() || present->Language.isEmpty())
            byKey.insert(row.Key, row);
    }
    for (const TCustomPropertyRow &row : std::as_const(byKey))
        rows.append(row);
}

} // namespace

TCommonInfoSection CommonInfoSectionOf(const QString &name)
{
    // "CustomProperty" stands at 2 and so gives cisCustomProperty; an unknown name gives -1 and so
    // cisNone.
    const int index = int(SectionNames.indexOf(name));
    return index < 0 ? cisNone : TCommonInfoSection(index);
}

QString CommonInfoSectionName(TCommonInfoSection section)
{
    return SectionNames.value(int(section), SectionNames.first());
}

QList<TCustomPropertyRow> ReadEntryCustomProperties(TZubDbsBase &database, const QString &language,
    const QString &kVari, const QString &kVer, const QString &kLfdnr, const QString &kMatnr,
    const QString &kMver)
{
    QList<TCustomPropertyRow> rows;
    // without an assembly the first two scopes would read the material's
    // own rows again
    if (!kVari.isEmpty()) {
        AppendScope(database, language, { kVari, kVer, kMatnr, kMver },
            { u"C_KVARI"_s, u"C_KVER"_s, u"C_MATNR"_s, u"C_MVER"_s }, rows);
        AppendScope(database, language, { kVari, kVer, kLfdnr, QString(), QString() },
            { u"C_KVARI"_s, u"C_KVER"_s, u"C_KLFDNR"_s, u"C_MATNR"_s, u"C_MVER"_s }, rows);
    }
    AppendScope(database, language, { QString(), QString(), kMatnr, kMver },
        { u"C_KVARI"_s, u"C_KVER"_s, u"C_MATNR"_s, u"C_MVER"_s }, rows);
    // The sort must be stable: rows of one key stay in the order in which the scopes were read.
    std::stable_sort(rows.begin(), rows.end(),
        [](const TCustomPropertyRow &a, const TCustomPropertyRow &b) { return a.Key < b.Key; });
    return rows;
}

void KeepCategoryProperties(QList<TCustomPropertyRow> &rows, const TNoteCategoryList &categories)
{
    // Dropping the other rows first means that the comparison below never meets position -1, which
    // would sort to the front.
    rows.removeIf([&](const TCustomPropertyRow &row) { return categories.IndexOf(row.Key) < 0; });
    std::stable_sort(
        rows.begin(), rows.end(), [&](const TCustomPropertyRow &a, const TCustomPropertyRow &b) {
            const int left = categories.IndexOf(a.Key);
            const int right = categories.IndexOf(b.Key);
            return left != right ? left < right : a.Key < b.Key;
        });
}
