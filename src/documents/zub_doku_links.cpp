/*
 * Answers for a parts-list entry whether documents are linked to it and what hint its icon shows.
 * Read-ahead gathers the link rows of many entries into a map from a seven-part key to rows; the
 * question for one entry then takes its rows from that map where the key is present and reads the
 * database where it is not. Both sides must build the key in the same field order and with the
 * same language. Read-ahead has to run first, with the same filter setting, for its rows to be of
 * use.
 */
#include "documents/zub_doku_links.h"

#include "catalogue/zub_dbs.h"
#include "catalogue/zub_filter.h"
#include "catalogue/zub_query_closer.h"
#include "catalogue/zub_sql_model.h"
#include "config/zub_config.h"
#include "model/zub_catalogue_names.h"
#include "model/zub_record.h"
#include "documents/zub_doku_queries.h"
#include "plugins/zub_plugin_manager.h"
#include "ui/zub_translate.h"

#include <set>
#include <utility>

using namespace Qt::StringLiterals;

namespace
{

// The key fields of a link read, in the order of their values.
const QStringList &LinkKeyNames()
{
    // Read and HasDokuLinks spell out their keys by hand in this order; if it were changed here
    // alone, fetched rows would no longer find their key.
    static const QStringList names { u"D_KVARI"_s, u"D_KVER"_s, u"D_MATNR"_s, u"D_MVER"_s,
        u"D_SPRACH"_s, u"D_KNOTEN"_s, u"D_KNVER"_s };
    return names;
}

// The rows of the key with the display filter, as ReadDokuLinks gives them.
int FilteredLinks(TZubDbs &database, TZubRecords &records, const TZubRecords &read, bool filter)
{
    // The filter works on records and leaves read alone, because one set of read-ahead rows can
    // serve several entries with the same material.
    records = read;
    if (filter && database.IsFilterActive())
        database.GetFilter()->FilterRecords(ZubNames::Dokulink, records);
    return records.Count();
}

} // namespace

void TDokuLinksAhead::Read(
    TZubDbs &database, const QString &language, bool filter, const QList<TEntry> &entries)
{
    // Cleared before the early return below, so that while the documents are filtered each look-up
    // gives null and HasDokuLinks reads the database itself.
    m_rows.clear();
    if (filter && database.IsFilterActive()
        && database.GetFilter()->TestsTable(database.GetConfig(), ZubNames::Doku))
        return;
    QList<QStringList> keys;
    const auto add = [&](const QString &kVari, const QString &kVer, const QString &matNr,
                         const QString &mVer) {
        QStringList key { kVari, kVer, matNr, mVer, language, u"0"_s, QString() };
        // An empty set is entered for each key asked, before any query: a key without links later
        // gives zero rows instead of null, which spares HasDokuLinks a read. A key already there,
        // such as the same material in two entries, is not queued again.
        if (m_rows.try_emplace(key).second)
            keys.append(key);
    };
    // An entry with assembly K and material M gives two keys, (K, M) and (none, M), matching the
    // first two tries of HasDokuLinks; the item number is not read ahead.
    for (const TEntry &entry : entries) {
        if (!entry.KVari.isEmpty() || !entry.KVer.isEmpty())
            add(entry.KVari, entry.KVer, entry.MatNr, entry.MVer);
        if (!entry.MatNr.isEmpty() || !entry.MVer.isEmpty())
            add(QString(), QString(), entry.MatNr, entry.MVer);
    }
    if (keys.isEmpty())
        return;
    // The tries of every entry in one statement a batch of materials: the
    // link rows of the materials (their index) in the language's first
    // chapter level, of the entries' assemblies or of none; each row goes
    // to the key it has, rows of no key asked are left.
    const QString &table = ZubNames::Dokulink;
    QStringList materials;
    std::set<std::pair<QString, QString>> assemblies;
    for (const QStringList &key : std::as_const(keys)) {
        if (!materials.contains(key.at(2)))
            materials.append(key.at(2));
        assemblies.emplace(key.at(0), key.at(1));
    }
    // The statement pairs the materials of a batch with every assembly and does not test D_MVER,
    // so it can return combinations nobody asked for; the look-up by the full key drops them.
    const auto take = [&](const TZubRecord &row) {
        if (row.IsDeleted())
            return;
        QStringList key;
        for (const QString &name : LinkKeyNames())
            key.append(row.ValueOrEmpty(name));
        if (const auto found = m_rows.find(key); found != m_rows.end())
            found->second.Add(row);
    };
    // With 250 materials and a batch size of 100, say, the statements start at 0, 100 and 200, and
    // the last takes 50.
    for (qsizetype first = 0; first < materials.size(); first += TZubDbsBase::KeysPerSelect) {
        TSqlSelect select;
        select.SetFromTable(table);
        select.Where.AddValueComparison(u"and"_s, table, u"D_SPRACH"_s, u"="_s, language);
        select.Where.AddValueComparison(u"and"_s, table, u"D_KNOTEN"_s, u"="_s, u"0"_s);
        select.Where.AddValueComparison(u"and"_s, table, u"D_KNVER"_s, u"="_s, QString());
        select.Where.AddPaddedAlternatives(
            u"and"_s, table, u"D_MATNR"_s, materials.mid(first, TZubDbsBase::KeysPerSelect));
        auto owners = std::make_unique<TSqlCondition>();
        for (const auto &[kVari, kVer] : assemblies) {
            auto owner = std::make_unique<TSqlCondition>();
            owner->AddValueComparison(QString(), table, u"D_KVARI"_s, u"="_s, kVari);
            owner->AddValueComparison(u"and"_s, table, u"D_KVER"_s, u"="_s, kVer);
            owners->AddCondition(u"or"_s, std::move(owner));
        }
        select.Where.AddCondition(u"and"_s, std::move(owners));
        const TZubQueryHandle query = database.CreateAbfrageSql(select);
        TZubQueryCloser guard(database, query);
        TZubRecord row;
        while (!database.AbfrageEof(query)) {
            database.AbfrageGetRecord(query, row);
            take(row);
            database.AbfrageNext(query);
        }
    }
}

const TZubRecords *TDokuLinksAhead::Rows(const QStringList &key) const
{
    // The pointer handed out leads into the map and holds until the next Read or Clear.
    const auto found = m_rows.find(key);
    return found == m_rows.end() ? nullptr : &found->second;
}

bool HasDokuLinks(TZubDbs &database, TAPIPluginManager *plugins, const QString &kVari,
    const QString &kVer, const QString &matNr, const QString &mVer, const QString &sach,
    const QString &sver, const QString &language, bool filter, QString &hint,
    const TDokuLinksAhead *ahead)
{
    if (plugins) {
        bool askDatabase = true;
        QString pluginHint;
        const bool answer = plugins->GetPluginDocLinkHint(
            { kVari, kVer, matNr, mVer, sach, sver, language }, filter, askDatabase, pluginHint);
        // A plug-in that clears askDatabase has the last word, even with the answer no; otherwise
        // its answer and hint are dropped.
        if (!askDatabase) {
            hint = pluginHint;
            return answer;
        }
    }
    hint.clear();

    struct TTry {
        QString kVari, kVer, matNr, mVer;
        bool given;
    };
    const TTry tries[] = {
        { kVari, kVer, matNr, mVer, !kVari.isEmpty() || !kVer.isEmpty() },
        { QString(), QString(), matNr, mVer, !matNr.isEmpty() || !mVer.isEmpty() },
        { sach, sver, QString(), QString(), !sach.isEmpty() || !sver.isEmpty() },
    };
    int total = 0;
    int count = 0;
    for (const TTry &attempt : tries) {
        if (count != 0)
            break;
        if (!attempt.given)
            continue;
        TZubRecords links;
        const TZubRecords *read = ahead ? ahead->Rows({ attempt.kVari, attempt.kVer,
                                              attempt.matNr, attempt.mVer, language, u"0"_s,
                                              QString() })
                                        : nullptr;
        count = read ? FilteredLinks(database, links, *read, filter)
                     : ReadDokuLinks(database, links, language, attempt.kVari, attempt.kVer,
                         attempt.matNr, attempt.mVer, u"0"_s, QString(), filter);
        total += count;
        if (total == 1 && count == 1) {
            const TZubRecord &link = *links.GetRecord(0);
            hint = GetDokuLinkText(database, link);
            // The members of a group stand in the chapter the link names.
            const QString groupNode = link.ValueOrEmpty(u"D_VKNOTEN"_s);
            const QString groupVersion = link.ValueOrEmpty(u"D_VKNVER"_s);
            int members = 0;
            if (!groupNode.isEmpty() || !groupVersion.isEmpty()) {
                TZubRecords group;
                members = ReadDokuLinks(database, group, language, attempt.kVari, attempt.kVer,
                    attempt.matNr, attempt.mVer, groupNode, groupVersion, filter);
            }
            // With three members total becomes 1 + 3 = 4, so the hint for several documents
            // replaces the caption set above; a link that names no chapter adds nothing.
            total += members;
            count = members;
        }
    }
    if (total > 1)
        hint = TranslateW(u"!!Mehrere Dokumente vorhanden"_s);
    return total >= 1;
}
