#include "relatedinfo/zub_subst_marks.h"

#include "authoring/zub_substitution_records.h"
#include "catalogue/zub_dbs_base.h"
#include "catalogue/zub_query_closer.h"
#include "catalogue/zub_sql_model.h"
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

// The materials of the assembly's parts-list rows that have a chain of their
// own, in one statement: the chains without assembly (and position) joined
// to the assembly's rows by material. Deleted chains and those the record
// filter rejects are left out, as a read of the chains by key leaves them.
std::set<TKey> ReadListedMaterialLinks(
    TZubDbsBase &database, const QString &vari, const QString &ver, bool positions)
{
    const QString rows = u"k"_s;
    TSqlSelect select;
    select.SetFromTable(SChain);
    QStringList fields { u"SC_MATNR"_s, u"SC_MVER"_s };
    if (database.HasDataBaseField(SChain, TimeStampField.toString()))
        fields << TimeStampField.toString();
    select.Fields.AddFields(SChain, fields);
    TSqlCondition on;
    on.AddFieldComparison(QString(), rows, u"K_MATNR"_s, u"="_s, SChain, u"SC_MATNR"_s);
    on.AddFieldComparison(u"and"_s, rows, u"K_MVER"_s, u"="_s, SChain, u"SC_MVER"_s);
    auto join = std::make_unique<TSqlJoin>();
    join->SetJoin(jtInner, SChain, ZubNames::Katalog, rows, on);
    select.Joins.Add(std::move(join));
    select.Where.AddValueComparison(u"and"_s, SChain, u"SC_VARI"_s, u"="_s, QString());
    select.Where.AddValueComparison(u"and"_s, SChain, u"SC_VER"_s, u"="_s, QString());
    if (positions)
        select.Where.AddValueComparison(u"and"_s, SChain, u"SC_LFDNR"_s, u"="_s, QString());
    select.Where.AddValueComparison(u"and"_s, rows, KVari, u"="_s, vari);
    select.Where.AddValueComparison(u"and"_s, rows, KVer, u"="_s, ver);
    select.Distinct = true;

    std::set<TKey> linked;
    const TZubDbsBase::TFilterRecordEvent recordFilter = database.GetOnFilterRecord();
    const TZubQueryHandle query = database.CreateAbfrageSql(select);
    TZubQueryCloser guard(database, query);
    TZubRecord row;
    while (!database.AbfrageEof(query)) {
        database.AbfrageGetRecord(query, row);
        bool skip = row.IsDeleted();
        if (!skip && recordFilter)
            recordFilter(database, SChain, skip, query);
        if (!skip)
            linked.emplace(row.ValueOrEmpty(u"SC_MATNR"_s), row.ValueOrEmpty(u"SC_MVER"_s));
        database.AbfrageNext(query);
    }
    return linked;
}

} // namespace

std::vector<bool> ReadSubstitutionMarks(
    TZubDbsBase &database, const std::vector<TSubstPlace> &places, bool listed)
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
        std::vector<size_t> fromRows;
        for (const size_t i : members) {
            const TSubstPlace &place = places[i];
            if ((positions && !place.Lfdnr.isEmpty() && links.Positions.count(place.Lfdnr))
                || links.Materials.count({ place.Matnr, place.Mver })) {
                marks[i] = true;
            } else if (listed && !place.Matnr.isEmpty() && !place.Mver.isEmpty()) {
                // a row of the assembly with both key values: found by the
                // join of the assembly's rows, exactly as by its own key
                fromRows.push_back(i);
            } else if (!place.Matnr.isEmpty() || !place.Mver.isEmpty()) {
                materials.emplace(place.Matnr, place.Mver);
                open.push_back(i);
            }
        }
        if (!fromRows.empty()) {
            const std::set<TKey> linked
                = ReadListedMaterialLinks(database, assembly.first, assembly.second, positions);
            for (const size_t i : fromRows)
                marks[i] = linked.count({ places[i].Matnr, places[i].Mver }) > 0;
        }
    }
    const std::set<TKey> linked = ReadMaterialLinks(database, materials, positions);
    for (const size_t i : open)
        marks[i] = linked.count({ places[i].Matnr, places[i].Mver }) > 0;
    return marks;
}
