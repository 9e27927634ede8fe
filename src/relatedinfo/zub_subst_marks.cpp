#include "relatedinfo/zub_subst_marks.h"

#include "authoring/zub_substitution_records.h"
#include "catalogue/zub_dbs_base.h"
#include "model/zub_catalogue_names.h"
#include "model/zub_record.h"

#include <QStringList>

#include <map>
#include <set>
#include <utility>

using namespace Qt::StringLiterals;
using namespace ZubNames;

namespace
{

using TKey = std::pair<QString, QString>;

// The links of one assembly's places: the positions linked without a
// material, and the materials linked without a position.
struct TAssemblyLinks {
    std::set<QString> Positions;
    std::set<TKey> Materials;
};

TAssemblyLinks ReadAssemblyLinks(
    TZubDbsBase &database, const QString &vari, const QString &ver, bool positions)
{
    TAssemblyLinks links;
    TZubRecords rows;
    database.ReadRecords(rows, SChain, { vari, ver }, { u"SC_VARI"_s, u"SC_VER"_s });
    for (int i = 0; i < rows.Count(); ++i) {
        const TZubRecord &row = *rows.GetRecord(i);
        const QString lfdnr = positions ? row.ValueOrEmpty(u"SC_LFDNR"_s) : QString();
        const QString matnr = row.ValueOrEmpty(u"SC_MATNR"_s);
        const QString mver = row.ValueOrEmpty(u"SC_MVER"_s);
        if (positions && matnr.isEmpty() && mver.isEmpty())
            links.Positions.insert(lfdnr);
        if (lfdnr.isEmpty())
            links.Materials.emplace(matnr, mver);
    }
    return links;
}

// The materials among those asked that have a chain of their own (no
// assembly, no position).
std::set<TKey> ReadMaterialLinks(
    TZubDbsBase &database, const std::set<TKey> &materials, bool positions)
{
    std::set<TKey> linked;
    if (materials.empty())
        return linked;
    QStringList names { u"SC_VARI"_s, u"SC_VER"_s, u"SC_MATNR"_s, u"SC_MVER"_s };
    if (positions)
        names << u"SC_LFDNR"_s;
    QList<QStringList> keys;
    keys.reserve(qsizetype(materials.size()));
    for (const auto &[matnr, mver] : materials) {
        QStringList key { QString(), QString(), matnr, mver };
        if (positions)
            key << QString();
        keys.append(key);
    }
    TZubRecords rows;
    // every row of a key, so that the deleted ones are left out as other reads leave them
    database.ReadRecordsOfKeyList(rows, SChain, names, keys, false);
    for (int i = 0; i < rows.Count(); ++i) {
        const TZubRecord &row = *rows.GetRecord(i);
        if (row.ValueOrEmpty(u"SC_VARI"_s).isEmpty() && row.ValueOrEmpty(u"SC_VER"_s).isEmpty()
            && (!positions || row.ValueOrEmpty(u"SC_LFDNR"_s).isEmpty()))
            linked.emplace(row.ValueOrEmpty(u"SC_MATNR"_s), row.ValueOrEmpty(u"SC_MVER"_s));
    }
    return linked;
}

} // namespace

std::vector<bool> ReadSubstitutionMarks(TZubDbsBase &database, const std::vector<TSubstPlace> &places)
{
    std::vector<bool> marks(places.size(), false);
    if (places.empty())
        return marks;
    const bool positions = SubstitutionHasPositions(database);
    std::map<TKey, std::vector<size_t>> byAssembly;
    for (size_t i = 0; i < places.size(); ++i)
        byAssembly[{ places[i].Vari, places[i].Ver }].push_back(i);

    std::set<TKey> materials;
    std::vector<size_t> open;
    for (const auto &[assembly, members] : byAssembly) {
        if (assembly.first.isEmpty()) {
            // a place outside an assembly: asked as a single place
            for (const size_t i : members) {
                const TSubstPlace &place = places[i];
                marks[i] = HasSubstitution(
                    database, place.Vari, place.Ver, place.Lfdnr, place.Matnr, place.Mver);
            }
            continue;
        }
        const TAssemblyLinks links
            = ReadAssemblyLinks(database, assembly.first, assembly.second, positions);
        for (const size_t i : members) {
            const TSubstPlace &place = places[i];
            if ((positions && !place.Lfdnr.isEmpty() && links.Positions.count(place.Lfdnr))
                || links.Materials.count({ place.Matnr, place.Mver })) {
                marks[i] = true;
            } else if (!place.Matnr.isEmpty() || !place.Mver.isEmpty()) {
                materials.emplace(place.Matnr, place.Mver);
                open.push_back(i);
            }
        }
    }
    const std::set<TKey> linked = ReadMaterialLinks(database, materials, positions);
    for (const size_t i : open)
        marks[i] = linked.count({ places[i].Matnr, places[i].Mver }) > 0;
    return marks;
}
