/*
 * Searches the schematics below a structure position for a text mask and reports matching items
 * and parts. Search collects the schematics with LoadStructNodes, loads them one after the other
 * and has SearchSchematic scan items, item data, parts and part data. Item matches become hits
 * directly, while part matches first go through the part links to the items that use the part. The
 * hits of one run share a set of known keys, so a match found in several ways is reported once.
 * Pending events are processed between rows, and the Cancelled flag is tested after that to stop
 * the run.
 */
#include "schematics/zub_edocu_search.h"

#include "model/zub_record.h"
#include "foundation/text/zub_string_utils.h"
#include "search/zub_search_query_guard.h"
#include "ui/zub_app_events.h"
#include "ui/zub_translate.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace
{

const QStringList SchemaKeys { u"EI_SCHEMA"_s, u"EI_SCHEMAVER"_s };
const QStringList ItemKeys { u"EI_SCHEMA"_s, u"EI_SCHEMAVER"_s, u"EI_ITEMTYPE"_s, u"EI_ITEMID"_s };
const QStringList PartKeys { u"EP_SCHEMA"_s, u"EP_SCHEMAVER"_s, u"EP_PARTNO"_s, u"EP_PARTVER"_s };

// Handlers that run in here can set Cancelled, which is why the row visitors test the flag right
// after this call.
void PumpMessages()
{
    QCoreApplication::processEvents();
}

// Calls the visitor for every row of the table that the keys select, until
// the end or until it answers false.
template <typename TVisit>
void ForEachRow(TZubDbsBase &database, const QString &table, const QStringList &keyNames,
    const QStringList &keyValues, TVisit visit)
{
    // CreateAbfrageByValues takes the column names before the values, while ReadRecord and
    // ReadRecords take the values first. Both are string lists, so the compiler does not notice a
    // swap.
    const TZubQueryHandle query = database.CreateAbfrageByValues(table, keyNames, keyValues);
    TSearchQueryGuard guard(database, query);
    // One record is refilled for each row and ends with this function, so a visitor must not keep
    // a reference to it.
    TZubRecord row;
    while (!database.AbfrageEof(query)) {
        database.AbfrageGetRecord(query, row);
        if (!visit(row))
            return;
        database.AbfrageNext(query);
    }
}

} // namespace

TZubEDocuSearch::TZubEDocuSearch(QObject *owner)
    : TZubBaseSearch(owner)
{
    // A new position is a node with an empty key, not the root. Without this call, a search before
    // SetRoot would not start at the top of the structure.
    m_root.SetRoot();
}

TZubEDocuSearch::~TZubEDocuSearch() = default;

void TZubEDocuSearch::SetRoot(const TEDocuPosition &position, const QString &language)
{
    m_root.Assign(position);
    m_language = language;
}

// Tests against m_mask, which Search has to set first.
bool TZubEDocuSearch::Matches(const QString &text) const
{
    return MatchesMask(text, m_mask, mcIgnoreCase, true);
}

void TZubEDocuSearch::Search(const QString &text)
{
    // The state of the last run is reset before the database check, so a search without a database
    // ends with an empty result and not with the old hits.
    Cancelled = false;
    m_found.Clear();
    m_hitKeys.clear();
    m_hitCount = 0;
    TZubDbsBase *database = Database();
    if (!database)
        return;
    m_mask = ApplyWildcardSettings(text, WildcardFlags);

    TEDocuStructLoadedNodes nodes;
    LoadStructNodes(*database, m_root, m_language, nodes);
    for (const auto &node : nodes) {
        if (Cancelled)
            break;
        // LoadStructNodes also lists entries for which no language variant was found; they have no
        // schematic to search.
        if (node->Schema.isEmpty() && node->SchemaVer.isEmpty())
            continue;
        // Starts as true, so without a handler every schematic is searched. A handler can exclude
        // one by setting it to false.
        bool shown = true;
        if (const auto &event = ZubAppEvents().OnCanShowSchematic)
            event(this, shown, node->Schema, node->SchemaVer);
        if (!shown)
            continue;
        // A new object for each node keeps the text caches apart. When two structure entries lead
        // to the same schematic, it is scanned twice, but the known keys suppress the second
        // round, and the hits keep the path of the first entry.
        TEDocuSchematic schematic;
        schematic.Load(*database, node->Schema, node->SchemaVer);
        SearchSchematic(schematic, node->Position.GetTitle(*database, m_language));
    }
}

void TZubEDocuSearch::SearchSchematic(TEDocuSchematic &schematic, const QString &path)
{
    // Dereferenced without a test because Search has already returned when there is no database.
    TZubDbsBase &database = *Database();
    const QStringList keys { schematic.Schema(), schematic.SchemaVer() };
    const auto translate = [&](const TZubRecord &row, const QString &field) {
        return schematic.TranslateText(database, row.ValueOrEmpty(field), m_language);
    };

    // A visitor's false ends the scan of one table only, so Cancelled is tested again before each
    // table.
    if (!Cancelled)
        ForEachRow(database, u"EITEMS"_s, SchemaKeys, keys, [&](const TZubRecord &row) {
            if (Matches(translate(row, u"EI_NAME"_s)) || Matches(translate(row, u"EI_DESCRIPTION"_s)))
                ItemHit(schematic, path, row.ValueOrEmpty(u"EI_ITEMTYPE"_s),
                    row.ValueOrEmpty(u"EI_ITEMID"_s));
            PumpMessages();
            return !Cancelled;
        });
    if (!Cancelled)
        ForEachRow(database, u"EITEMDATA"_s, { u"ED_SCHEMA"_s, u"ED_SCHEMAVER"_s }, keys,
            [&](const TZubRecord &row) {
                // A matching property reports the item it belongs to. If three values of one item
                // match, the item still gives one hit.
                if (Matches(translate(row, u"ED_VALUE"_s)))
                    ItemHit(schematic, path, row.ValueOrEmpty(u"ED_ITEMTYPE"_s),
                        row.ValueOrEmpty(u"ED_ITEMID"_s));
                PumpMessages();
                return !Cancelled;
            });
    if (!Cancelled)
        ForEachRow(database, u"EPARTS"_s, { u"EP_SCHEMA"_s, u"EP_SCHEMAVER"_s }, keys,
            [&](const TZubRecord &row) {
                // The visible part number and the order number are compared as stored; only the
                // description goes through the translation.
                if (Matches(row.ValueOrEmpty(u"EP_VISIBLEPARTNO"_s))
                    || Matches(translate(row, u"EP_DESCRIPTION"_s))
                    || Matches(row.ValueOrEmpty(u"EP_ORDERNO"_s)))
                    ReportPartLinks(schematic, path, row.ValueOrEmpty(u"EP_PARTNO"_s),
                        row.ValueOrEmpty(u"EP_PARTVER"_s));
                PumpMessages();
                return !Cancelled;
            });
    if (!Cancelled)
        ForEachRow(database, u"EPARTDATA"_s, { u"ED_SCHEMA"_s, u"ED_SCHEMAVER"_s }, keys,
            [&](const TZubRecord &row) {
                // As with the parts themselves, a match is reported through the items linked to
                // the part, so a part without links gives no hit.
                if (Matches(translate(row, u"ED_VALUE"_s)))
                    ReportPartLinks(schematic, path, row.ValueOrEmpty(u"ED_PARTNO"_s),
                        row.ValueOrEmpty(u"ED_PARTVER"_s));
                PumpMessages();
                return !Cancelled;
            });
}

void TZubEDocuSearch::ReportPartLinks(TEDocuSchematic &schematic, const QString &path,
    const QString &partNo, const QString &partVer)
{
    // The links are read completely first: a hit reads further rows.
    TZubRecords links;
    Database()->ReadRecords(links, u"EPARTLINK"_s,
        { schematic.Schema(), schematic.SchemaVer(), partNo, partVer }, PartKeys);
    // Cancelled is tested here as well, since one part can have many links and the callbacks of a
    // hit may set the flag.
    for (int i = 0; i < links.Count() && !Cancelled; ++i) {
        const TZubRecord &link = *links.GetRecord(i);
        PartHit(schematic, path, link.ValueOrEmpty(u"EP_ITEMTYPE"_s),
            link.ValueOrEmpty(u"EP_ITEMID"_s), partNo, partVer);
        PumpMessages();
    }
}

// Asking also records the key: the first call for a key answers false, later ones true. Call it
// once for each possible hit.
bool TZubEDocuSearch::IsKnownHit(const QStringList &key)
{
    // The unit separator cannot occur in catalogue keys.
    const QString joined = key.join(QChar(0x1f));
    if (m_hitKeys.contains(joined))
        return true;
    // The separator keeps the fields apart; without it, type "1" with id "23" and type "12" with
    // id "3" would give the same key.
    m_hitKeys.insert(joined);
    return false;
}

// Gives one line for each property, such as "Colour:  red", and an empty text when there are none.
// The names come before the values here, but ReadRecords wants them the other way round.
QString TZubEDocuSearch::PropertiesText(TEDocuSchematic &schematic, const QString &table,
    const QStringList &keyNames, const QStringList &keyValues)
{
    TZubDbsBase &database = *Database();
    TZubRecords rows;
    database.ReadRecords(rows, table, keyValues, keyNames);
    QStringList lines;
    for (int i = 0; i < rows.Count(); ++i) {
        const TZubRecord &row = *rows.GetRecord(i);
        const QString value
            = schematic.TranslateText(database, row.ValueOrEmpty(u"ED_VALUE"_s), m_language);
        if (value.isEmpty())
            continue;
        lines.append(
            schematic.TranslateText(database, row.ValueOrEmpty(u"ED_KEY"_s), m_language)
            + u":  "_s + value);
    }
    return lines.join(u"\r\n"_s);
}

void TZubEDocuSearch::ItemHit(TEDocuSchematic &schematic, const QString &path,
    const QString &itemType, const QString &itemId)
{
    // The two empty fields stand where PartHit puts part number and version. An item found by
    // itself and the same item found through a part are therefore separate hits.
    if (IsKnownHit({ schematic.Schema(), schematic.SchemaVer(), itemType, itemId, {}, {} }))
        return;
    TZubDbsBase &database = *Database();
    const QStringList keys { schematic.Schema(), schematic.SchemaVer(), itemType, itemId };
    TZubRecord item;
    if (!database.ReadRecord(item, u"EITEMS"_s, keys, ItemKeys))
        return;
    auto record = std::make_unique<TEDocuSearchResultRecord>();
    record->Schema = schematic.Schema();
    record->SchemaVersion = schematic.SchemaVer();
    record->ItemType = itemType;
    record->ItemId = itemId;
    const QString properties = PropertiesText(schematic, u"EITEMDATA"_s,
        { u"ED_SCHEMA"_s, u"ED_SCHEMAVER"_s, u"ED_ITEMTYPE"_s, u"ED_ITEMID"_s }, keys);
    Report(std::move(record), path,
        schematic.TranslateText(database, item.ValueOrEmpty(u"EI_NAME"_s), m_language),
        schematic.TranslateText(database, item.ValueOrEmpty(u"EI_DESCRIPTION"_s), m_language),
        properties);
}

void TZubEDocuSearch::PartHit(TEDocuSchematic &schematic, const QString &path,
    const QString &itemType, const QString &itemId, const QString &partNo, const QString &partVer)
{
    if (IsKnownHit({ schematic.Schema(), schematic.SchemaVer(), itemType, itemId, partNo, partVer }))
        return;
    TZubDbsBase &database = *Database();
    TZubRecord part;
    if (!database.ReadRecord(part, u"EPARTS"_s,
            { schematic.Schema(), schematic.SchemaVer(), partNo, partVer }, PartKeys))
        return;
    QString name = part.ValueOrEmpty(u"EP_VISIBLEPARTNO"_s);
    TZubRecord item;
    // A link to a missing item still gives a hit, with the part number alone as its name.
    // Otherwise the item name follows on a second line.
    if (database.ReadRecord(item, u"EITEMS"_s,
            { schematic.Schema(), schematic.SchemaVer(), itemType, itemId }, ItemKeys))
        name += u"\r\n"_s
            + schematic.TranslateText(database, item.ValueOrEmpty(u"EI_NAME"_s), m_language);
    auto record = std::make_unique<TEDocuSearchResultRecord>();
    record->Schema = schematic.Schema();
    record->SchemaVersion = schematic.SchemaVer();
    record->ItemType = itemType;
    record->ItemId = itemId;
    record->PartNumber = partNo;
    record->PartVersion = partVer;
    const QString properties = PropertiesText(schematic, u"EPARTDATA"_s,
        { u"ED_SCHEMA"_s, u"ED_SCHEMAVER"_s, u"ED_PARTNO"_s, u"ED_PARTVER"_s },
        { schematic.Schema(), schematic.SchemaVer(), partNo, partVer });
    Report(std::move(record), path, name,
        schematic.TranslateText(database, part.ValueOrEmpty(u"EP_DESCRIPTION"_s), m_language),
        properties);
}

void TZubEDocuSearch::Report(std::unique_ptr<TEDocuSearchResultRecord> record,
    const QString &path, const QString &name, const QString &description,
    const QString &properties)
{
    // Taken before the move, after which record is null. Only the ownership moves, not the object,
    // so the reference can still be passed to OnFound.
    const TEDocuSearchResultRecord &added = *record;
    m_found.Add(std::move(record));
    ++m_hitCount;
    // The hit is stored and counted before the callback, so a handler already finds it in the
    // results. Without a handler the hits are still collected.
    if (OnFound)
        OnFound(*this, added, path, name, description, properties);
    DoProgress(QString::number(m_hitCount) + u' ' + TranslateW(u"!!Bauteile gefunden"_s), -1, -1);
}

#include "moc_zub_edocu_search.cpp"
