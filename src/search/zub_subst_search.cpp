/*
 * Finds items of substitution sets and the places in the catalogue they lead to. Search and
 * SearchText store their mode and hand over to Run, which joins S_ITEMS with S_SET and reads the
 * rows one by one. For each row that passes the display filter, HandleItem follows S_CHAIN back to
 * the anchor links and looks up their KATALOG rows. A hit stays in m_results only if at least one
 * place lies below the module of the navigation path, which the cache answers from m_root. New
 * hits are reported through OnFound after each row, and Cancelled is tested between rows.
 */
#include "search/zub_subst_search.h"

#include "search/zub_module_search_cache.h"
#include "search/zub_search_query_guard.h"

#include "catalogue/zub_catalogue_lookup.h"
#include "catalogue/zub_dbs.h"
#include "catalogue/zub_dbs_base.h"
#include "catalogue/zub_filter.h"
#include "model/zub_catalogue_schema.h"
#include "model/zub_record.h"
#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"
#include "ui/zub_translate.h"

#include <QCoreApplication>

#include <deque>
#include <set>

using namespace Qt::StringLiterals;

namespace
{

const QString SSet = u"S_SET"_s;
const QString SItems = u"S_ITEMS"_s;
const QString SChain = u"S_CHAIN"_s;
const QString Katalog = u"KATALOG"_s;
const QString Mat = ZubTable::MAT.toString();
const QString Sprache = u"SPRACHE"_s;

QString Text(const TZubRecord &record, const QString &name)
{
    return record.ValueOrEmpty(name);
}

// A field the record does not have counts as false.
bool Bool(const TZubRecord &record, const QString &name)
{
    const TZubField *field = record.FieldByName(name);
    return field && field->AsBoolean();
}

bool IsSubstTable(const QString &table)
{
    return table == SSet || table == SItems || table == SChain;
}

} // namespace

// --- records --------------------------------------------------------------------------

void TSubstSearchSet::LoadFromRecord(const TZubRecord &record)
{
    ST_ST_NR = Text(record, u"ST_ST_NR"_s);
    ST_VER = Text(record, u"ST_VER"_s);
    ST_BESTFLAG = Bool(record, u"ST_BESTFLAG"_s);
}

void TSubstSearchItem::LoadFromRecord(const TZubRecord &record)
{
    SI_ST_NR = Text(record, u"SI_ST_NR"_s);
    SI_ST_VER = Text(record, u"SI_ST_VER"_s);
    SI_LFDNR = Text(record, u"SI_LFDNR"_s);
    SI_MATNR = Text(record, u"SI_MATNR"_s);
    SI_MVER = Text(record, u"SI_MVER"_s);
    SI_MENGE = Text(record, u"SI_MENGE"_s);
    SI_MENGEART = Text(record, u"SI_MENGEART"_s);
}

// A row describes a single link, so Next is left as it was.
void TSubstSearchChain::LoadFromRecord(const TZubRecord &record)
{
    SC_VARI = Text(record, u"SC_VARI"_s);
    SC_VER = Text(record, u"SC_VER"_s);
    SC_LFDNR = Text(record, u"SC_LFDNR"_s);
    SC_MATNR = Text(record, u"SC_MATNR"_s);
    SC_MVER = Text(record, u"SC_MVER"_s);
    SC_ST_SOURCE = Text(record, u"SC_ST_SOURCE"_s);
    SC_ST_SOURCE_VER = Text(record, u"SC_ST_SOURCE_VER"_s);
    SC_BACKFLAG = Bool(record, u"SC_BACKFLAG"_s);
    SC_ST_DEST = Text(record, u"SC_ST_DEST"_s);
    SC_ST_DEST_VER = Text(record, u"SC_ST_DEST_VER"_s);
}

// Copies the whole rest of the chain, so the two chains share no links afterwards. The copy is
// complete before the old Next is released, which lets other be a later link of this same chain.
void TSubstSearchChain::Assign(const TSubstSearchChain &other)
{
    if (&other == this)
        return;
    SC_VARI = other.SC_VARI;
    SC_VER = other.SC_VER;
    SC_LFDNR = other.SC_LFDNR;
    SC_MATNR = other.SC_MATNR;
    SC_MVER = other.SC_MVER;
    SC_ST_SOURCE = other.SC_ST_SOURCE;
    SC_ST_SOURCE_VER = other.SC_ST_SOURCE_VER;
    SC_BACKFLAG = other.SC_BACKFLAG;
    SC_ST_DEST = other.SC_ST_DEST;
    SC_ST_DEST_VER = other.SC_ST_DEST_VER;
    if (other.Next) {
        auto next = std::make_unique<TSubstSearchChain>();
        next->Assign(*other.Next);
        Next = std::move(next);
    } else {
        Next.reset();
    }
}

// Two chains are equal when every link matches in order and both end at the same link. A chain
// that merely begins like the other is different.
bool TSubstSearchChain::Equals(const TSubstSearchChain &other) const
{
    const bool same = SC_VARI == other.SC_VARI && SC_VER == other.SC_VER
        && SC_LFDNR == other.SC_LFDNR && SC_MATNR == other.SC_MATNR && SC_MVER == other.SC_MVER
        && SC_ST_SOURCE == other.SC_ST_SOURCE && SC_ST_SOURCE_VER == other.SC_ST_SOURCE_VER
        && SC_BACKFLAG == other.SC_BACKFLAG && SC_ST_DEST == other.SC_ST_DEST
        && SC_ST_DEST_VER == other.SC_ST_DEST_VER;
    if (!same)
        return false;
    if (!Next || !other.Next)
        return !Next && !other.Next;
    return Next->Equals(*other.Next);
}

// An anchor has nothing further back: its source is empty, or it names its own destination. Number
// and version count together, so source A/2 with destination A/1 is an ordinary link, and so is an
// empty number with a version.
bool TSubstSearchChain::IsAnchorLink() const
{
    return (SC_ST_SOURCE.isEmpty() && SC_ST_SOURCE_VER.isEmpty())
        || (SC_ST_SOURCE == SC_ST_DEST && SC_ST_SOURCE_VER == SC_ST_DEST_VER);
}

// Returns the first anchor from this link onwards, or null when the chain ends without one. The
// pointer belongs to the chain and must not outlive it.
const TSubstSearchChain *TSubstSearchChain::FindAnchorLink() const
{
    if (IsAnchorLink())
        return this;
    return Next ? Next->FindAnchorLink() : nullptr;
}

// Chooses which key ReadPlaces uses, and the order of the tests matters. A link with SC_VARI,
// SC_MATNR and SC_LFDNR is kind 1, not 2, because the material is tested first. With SC_MATNR
// alone it is kind 0. SC_LFDNR without SC_VARI and SC_MATNR decides nothing and ends as 3 or 4,
// which give no places.
int TSubstSearchChain::PlaceKind() const
{
    if (!SC_MATNR.isEmpty() && !SC_VARI.isEmpty())
        return 1;
    if (!SC_LFDNR.isEmpty() && !SC_VARI.isEmpty())
        return 2;
    if (!SC_MATNR.isEmpty())
        return 0;
    if (!SC_ST_SOURCE.isEmpty())
        return 3;
    return 4;
}

// The list owns the new entry. Each entry is allocated by itself, so the returned pointer stays
// valid while the list grows, until the entry is removed.
TSubstEinbauort *TSubstEinbauortListe::Add()
{
    m_items.push_back(std::make_unique<TSubstEinbauort>());
    return m_items.back().get();
}

void TSubstEinbauortListe::Assign(const TSubstEinbauortListe &other)
{
    // Needed because Clear would otherwise empty the list before it is copied.
    if (&other == this)
        return;
    Clear();
    for (const auto &place : other.m_items)
        *Add() = *place;
}

void TSubstSearch::Assign(const TSubstSearch &other)
{
    if (&other == this)
        return;
    Set.Assign(other.Set);
    Item.Assign(other.Item);
    Chain.Assign(other.Chain);
    Places.Assign(other.Places);
    // A copy of a hit already reported counts as reported too.
    Announced = other.Announced;
}

TSubstSearch *TSubstSearchList::Add()
{
    m_items.push_back(std::make_unique<TSubstSearch>());
    return m_items.back().get();
}

// --- the engine -----------------------------------------------------------------------

TZubSubstSearch::TZubSubstSearch(QObject *owner)
    : TZubBaseSearch(owner)
{
}

TZubSubstSearch::~TZubSubstSearch() = default;

// Asks for the cache anew on each call, with the last module and version of the current path, so
// callers need not care whether one exists yet. Without a database it throws, so the dereference
// is not reached.
IModuleSearchCache &TZubSubstSearch::Cache()
{
    if (!Database())
        throw QKException(TranslateW(u"!!Keine Datenbank geöffnet"_s));
    GetModuleSearchCache(m_cache, Database(), m_root.GetLastModule(), m_root.GetLastVersion());
    return *m_cache;
}

// Resets the old cache before the root changes, as its answers belong to the former path. Without
// a database only the path is kept, and the first call of Cache uses it later.
void TZubSubstSearch::SetNavigationPath(const TNavigationPath &path)
{
    if (m_cache)
        m_cache->Reset();
    m_root.Assign(&path);
    if (Database())
        GetModuleSearchCache(m_cache, Database(), m_root.GetLastModule(), m_root.GetLastVersion());
}

void TZubSubstSearch::InvalidateHierarchyCache()
{
    if (m_cache)
        m_cache->Reset();
}

// Does nothing until SetNavigationPath or a search has made a cache. The done flag is demanded by
// the call and not used here.
void TZubSubstSearch::IdleStep()
{
    if (!Database() || !Database()->IsConnected() || !m_cache)
        return;
    bool done = false;
    m_cache->IdleStep(done);
}

void TZubSubstSearch::Search(const TStuecklistenFelder &fields, const QStringList &values)
{
    Cancelled = false;
    m_rowsRead = 0;
    // Must be set before Run, because BuildRowFields and BuildSelect both branch on it.
    m_textMode = false;
    m_results.Clear();
    Run(fields, values);
}

// The words travel in m_words and not as values, since they are not tied to single fields. Run
// therefore gets an empty list, and the row values all become empty. The given language goes to
// the word conditions, while the row fields take SearchLanguage.
void TZubSubstSearch::SearchText(
    const TStuecklistenFelder &fields, const QStringList &words, const QString &language)
{
    m_textMode = true;
    m_textLanguage = language;
    m_words = words;
    Cancelled = false;
    m_rowsRead = 0;
    Run(fields, QStringList());
}

// rowFields and rowValues run in parallel, so each field added needs a value added with it. The
// requested fields come first and keep their index from fields, which lets values and m_words be
// looked up by the same index. A missing value reads as empty.
void TZubSubstSearch::BuildRowFields(const TStuecklistenFelder &fields, const QStringList &values,
    TStuecklistenFelder &rowFields, QStringList &rowValues)
{
    for (int i = 0; i < fields.Count(); ++i) {
        std::unique_ptr<TStuecklistenFeld> copy = fields.GetFeld(i)->Clone();
        // Changed on the clone, so the caller's field keeps its own kind.
        copy->UsageKind = 0;
        rowFields.Add(std::move(copy));
        rowValues.append(m_textMode ? QString() : values.value(i));
    }
    TZubConfig &config = Database()->GetConfig();
    // HandleItem and the LoadFromRecord methods read fields the caller may not have asked for, so
    // the internal fields of both tables join the row without a search value.
    TStuecklistenFelder internalSet;
    TStuecklistenFelder internalItems;
    FillInternalFieldsFromTable(internalSet, SSet, config);
    FillInternalFieldsFromTable(internalItems, SItems, config);
    // A field already present is left alone, so a requested one keeps its position and its search
    // value.
    const auto addIfMissing = [&](const TStuecklistenFeld &field) {
        if (rowFields.FindTableFeld(field.GetTableName(), field.GetFieldName()))
            return;
        rowFields.Add(field.Clone());
        rowValues.append(QString());
    };
    for (const TStuecklistenFelder *internal : { &internalSet, &internalItems }) {
        for (int i = 0; i < internal->Count(); ++i)
            addIfMissing(*internal->GetFeld(i));
    }
    // The fields the display filter tests, so that it can test the rows.
    if (const TZubFilter *filter = Database()->GetFilter()) {
        QStringList filterFields;
        const QStringList tables { SChain, SSet, SItems };
        filter->GetActiveFilterFields(config, filterFields, &tables);
        TStuecklistenFelder allItems;
        if (!filterFields.isEmpty())
            FillFieldsFromTable(allItems, SItems, config);
        // The names come as table and field in one: "S_ITEMS.SI_MATNR" is split into S_ITEMS and
        // SI_MATNR. S_CHAIN has no source here because the select does not join it, so its fields
        // are passed over.
        for (const QString &tableField : std::as_const(filterFields)) {
            const QString table = tableField.section(u'.', 0, 0);
            const QString name = tableField.section(u'.', 1);
            const TStuecklistenFelder *source = table == SSet ? &internalSet
                : table == SItems                             ? &allItems
                                                              : nullptr;
            if (!source)
                continue;
            if (const TStuecklistenFeld *field = source->FindTableFeld(table, name))
                addIfMissing(*field);
        }
    }
    // Done last so that the internal and filter fields get the language as well. BuildSelect takes
    // it from the field for its language join.
    for (int i = 0; i < rowFields.Count(); ++i) {
        if (rowFields.GetFeld(i)->MultiLanguage)
            rowFields.GetFeld(i)->Language = SearchLanguage;
    }
}

void TZubSubstSearch::BuildSelect(TSubstSearchSqlSelect &select,
    const TStuecklistenFelder &rowFields, const QStringList &rowValues,
    const TStuecklistenFelder &searchFields)
{
    select.Clear();
    select.SetFromTable(SItems);
    {
        // An inner join over number and version: a set with three items gives three rows, and an
        // item without its set gives none.
        TSqlCondition on;
        on.AddFieldComparison(QString(), SItems, u"SI_ST_NR"_s, u"="_s, SSet, u"ST_ST_NR"_s);
        on.AddFieldComparison(u"and"_s, SItems, u"SI_ST_VER"_s, u"="_s, SSet, u"ST_VER"_s);
        auto join = std::make_unique<TSqlJoin>();
        join->SetJoin(jtInner, SItems, SSet, QString(), on);
        select.Joins.Add(std::move(join));
    }
    // The value deciding the language restriction: the field's own in the
    // field mode, the word at its position in the text mode.
    const auto decidingValue = [&](int i) {
        return m_textMode ? m_words.value(i) : rowValues.value(i);
    };
    // Only the first multi-language field of S_ITEMS with a value gets the language join. The loop
    // stops at it, and -1 means that the select does without SPRACHE.
    int textField = -1;
    for (int i = 0; i < rowFields.Count() && textField < 0; ++i) {
        const TStuecklistenFeld *field = rowFields.GetFeld(i);
        if (field->GetTableName() == SItems && field->MultiLanguage && !decidingValue(i).isEmpty())
            textField = i;
    }
    if (textField >= 0) {
        const TStuecklistenFeld *field = rowFields.GetFeld(textField);
        select.AddLanguageJoin(
            SItems, SItems, Sprache, field->GetFieldName(), field->Language, *Database(), true);
        select.Where.AddValueComparison(
            u"and"_s, Sprache, u"S_SPRACH"_s, u"="_s, field->Language);
        // S_FELD holds table and field joined by a dot, so the text of an item field F is looked
        // up as "S_ITEMS.F".
        select.Where.AddValueComparison(u"and"_s, Sprache, u"S_FELD"_s, u"="_s,
            field->GetTableName() + u'.' + field->GetFieldName());
    }
    // In the text mode the words are set against the search fields as a group, so the select is
    // finished here. The loop below pairs each field with its own value and serves the field mode
    // alone.
    if (m_textMode) {
        TSearchStuecklistenFelder copy;
        copy.CopyFrom(searchFields);
        AddRowFields(select, *Database(), rowFields, &copy);
        AddAnyFieldConditions(select, *Database(), VisObject(), copy, m_words, m_textLanguage);
        return;
    }
    for (int i = 0; i < rowFields.Count(); ++i) {
        const TStuecklistenFeld &field = *rowFields.GetFeld(i);
        // This field's value is compared with the text in SPRACHE, so it must not be added again
        // as a column of S_ITEMS.
        if (i == textField) {
            select.AddTextField(Sprache, rowValues.value(i));
            continue;
        }
        const QString table = field.GetTableName();
        // Fields of other tables, such as KATALOG, are not part of this join and are left out.
        if (IsSubstTable(table))
            select.AddSearchField(*Database(), table, field, rowValues.value(i));
    }
}

// The row fields must be complete before the select is built, and the same list later tells
// ReadTableFieldsFromRow how to read the rows, so it must not change in between.
void TZubSubstSearch::Run(const TStuecklistenFelder &fields, const QStringList &values)
{
    if (!Database())
        throw QKException(TranslateW(u"!!Keine Datenbank geöffnet"_s));
    m_chainReads = 0;
    TStuecklistenFelder rowFields;
    QStringList rowValues;
    BuildRowFields(fields, values, rowFields, rowValues);
    Cache();
    Cancelled = false;

    TSubstSearchSqlSelect select;
    BuildSelect(select, rowFields, rowValues, fields);
    TZubDbsBase &database = *Database();
    const TZubQueryHandle query = database.CreateAbfrageSql(select);
    // From here on each way out closes the query, be it the early return after a cancel, the break
    // in the loop or an exception from HandleItem.
    TSearchQueryGuard guard(database, query);
    // Gives the user a chance to cancel after the query was opened and before the first row is
    // read.
    Pump();
    if (Cancelled)
        return;
    const TZubFilter *filter = database.GetFilter();
    // A filter that exists but is not active counts as no filter.
    const bool filtered = filter != nullptr && filter->IsActive();
    TZubRecord set;
    TZubRecord item;
    while (!database.AbfrageEof(query)) {
        ReadTableFieldsFromRow(database, query, SSet, set, rowFields);
        ReadTableFieldsFromRow(database, query, SItems, item, rowFields);
        // a set or an item the display filter hides finds nothing
        if (!filtered || (filter->RecordPasses(SSet, set) && filter->RecordPasses(SItems, item)))
            HandleItem(set, item);
        ++m_rowsRead;
        DoProgress(QString::number(m_rowsRead) + u' '
                + TranslateW(u"!!Datensätze wurden durchsucht"_s),
            -1, -1);
        // One row can add several hits, one for each anchor, so the list is searched for those not
        // yet announced. The handler must leave the hit in the list, since its flag is written
        // after the call. Without a handler the hits are marked all the same.
        for (int i = 0; i < m_results.Count(); ++i) {
            TSubstSearch *result = m_results.GetItem(i);
            if (result->Announced)
                continue;
            if (OnFound)
                OnFound(*result);
            result->Announced = true;
        }
        // A cancel raised here takes effect after the current row, whose hits have already been
        // reported.
        Pump();
        if (Cancelled)
            break;
        database.AbfrageNext(query);
    }
}

void TZubSubstSearch::HandleItem(const TZubRecord &set, const TZubRecord &item)
{
    // A row without its keys is a broken select: let the record say so.
    set.FieldByName(u"ST_ST_NR"_s, true);
    set.FieldByName(u"ST_VER"_s, true);
    item.FieldByName(u"SI_ST_NR"_s, true);
    TSubstSearchChainList anchors;
    FindAnchorLinks(Text(set, u"ST_ST_NR"_s), Text(set, u"ST_VER"_s), anchors);
    for (const auto &anchor : anchors) {
        // The hit is added first because ReadPlaces fills it in place. If no place is found it is
        // taken out again by its index, which relies on it still being the last entry. Item and
        // set are loaded only for a hit that stays.
        TSubstSearch *result = m_results.Add();
        result->Chain.Assign(*anchor);
        ReadPlaces(*anchor, *result);
        if (result->Places.Count() > 0) {
            result->Item.LoadFromRecord(item);
            result->Set.LoadFromRecord(set);
        } else {
            m_results.Delete(m_results.Count() - 1);
        }
    }
}

// Walks S_CHAIN backwards, breadth first, from the set to the links where its chains begin. If the
// row for A/1 names source B/1, and the row for B/1 has no source, the link of B/1 is the one
// anchor, found with two reads. A set without S_CHAIN rows leaves anchors empty, and HandleItem
// then adds no hit.
void TZubSubstSearch::FindAnchorLinks(
    const QString &setNumber, const QString &version, TSubstSearchChainList &anchors)
{
    using TKey = std::pair<QString, QString>;
    std::deque<TKey> pending { { setNumber, version } };
    // Each pair of number and version is queued once. This ends the walk when links form a circle,
    // such as A from B and B from A, and saves repeated reads where branches meet.
    std::set<TKey> known { { setNumber, version } };
    while (!pending.empty()) {
        const TKey key = pending.front();
        pending.pop_front();
        TZubRecords rows;
        ++m_chainReads;
        Database()->ReadRecords(rows, SChain, { key.first, key.second },
            { u"SC_ST_DEST"_s, u"SC_ST_DEST_VER"_s });
        for (int i = 0; i < rows.Count(); ++i) {
            const TZubRecord &row = *rows.GetRecord(i);
            const QString source = Text(row, u"SC_ST_SOURCE"_s);
            const QString sourceVersion = Text(row, u"SC_ST_SOURCE_VER"_s);
            // The same test as IsAnchorLink, made on the raw row: the rows were read by
            // destination, so key stands for SC_ST_DEST and SC_ST_DEST_VER. Only anchors are
            // turned into a link object.
            if ((source.isEmpty() && sourceVersion.isEmpty())
                || (source == key.first && sourceVersion == key.second)) {
                auto link = std::make_unique<TSubstSearchChain>();
                link->LoadFromRecord(row);
                // A new link has no Next, so Equals compares just its own fields, and a second row
                // with the same content adds no second hit.
                bool present = false;
                for (const auto &anchor : anchors)
                    present = present || anchor->Equals(*link);
                if (!present)
                    anchors.push_back(std::move(link));
            } else if (known.insert({ source, sourceVersion }).second) {
                pending.push_back({ source, sourceVersion });
            }
        }
    }
}

// Reads the KATALOG rows the link points to and keeps those that count as places. Kind 1 searches
// by assembly and material, kind 2 by assembly and SC_LFDNR, kind 0 by the material in whatever
// assembly it occurs. Other kinds return without places, which makes HandleItem drop the hit.
void TZubSubstSearch::ReadPlaces(const TSubstSearchChain &link, TSubstSearch &result)
{
    TZubRecords rows;
    switch (link.PlaceKind()) {
    case 1:
        Database()->ReadRecords(rows, Katalog,
            { link.SC_VARI, link.SC_VER, link.SC_MATNR, link.SC_MVER },
            { u"K_VARI"_s, u"K_VER"_s, u"K_MATNR"_s, u"K_MVER"_s });
        break;
    case 2:
        Database()->ReadRecords(rows, Katalog, { link.SC_VARI, link.SC_VER, link.SC_LFDNR },
            { u"K_VARI"_s, u"K_VER"_s, u"K_LFDNR"_s });
        break;
    case 0:
        Database()->ReadRecords(
            rows, Katalog, { link.SC_MATNR, link.SC_MVER }, { u"K_MATNR"_s, u"K_MVER"_s });
        break;
    default:
        return;
    }
    // as in the parts search: a place whose row or material the display
    // filter hides, or that lies below an assembly it hides, does not count
    const TZubFilter *filter = Database()->GetFilter();
    const bool filtered = filter != nullptr && filter->IsActive();
    for (int i = 0; i < rows.Count(); ++i) {
        const TZubRecord &row = *rows.GetRecord(i);
        // Only the search by material alone passes over module head records. Kinds 1 and 2 name
        // the assembly themselves and keep what they find.
        if (link.PlaceKind() == 0 && TZubDbs::IsModuleHeadRecord(row))
            continue;
        if (filtered) {
            // The material is read only for an active filter, which saves one read per row
            // otherwise.
            TZubRecord material;
            Database()->ReadRecord(material, Mat,
                { Text(row, u"K_MATNR"_s), Text(row, u"K_MVER"_s) }, { u"M_MATNR"_s, u"M_VER"_s });
            if (!filter->RecordPasses(Mat, material) || !filter->RecordPasses(Katalog, row))
                continue;
        }
        const QString number = Text(row, u"K_VARI"_s);
        const QString version = Text(row, u"K_VER"_s);
        // Places outside the module of the navigation path never count. The visibility of the
        // assemblies above is asked only when a filter is active.
        if (!Cache().IsSubModule(number, version)
            || (filtered && !Cache().IsVisibleSubModule(number, version)))
            continue;
        TSubstEinbauort *place = result.Places.Add();
        place->K_VARI = number;
        place->K_VER = version;
        place->K_LFDNR = Text(row, u"K_LFDNR"_s);
    }
}

// A ProcessMessages callback replaces the default window handling. Handlers may run during this
// call and set Cancelled, so callers test it right afterwards.
void TZubSubstSearch::Pump()
{
    if (ProcessMessages)
        ProcessMessages();
    else
        LetWindowWork();
}

#include "moc_zub_subst_search.cpp"
