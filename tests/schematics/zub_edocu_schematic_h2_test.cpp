// The schematic access object, the structure positions and the item queries
// on a real H2 catalogue.

#include "schematics_h2_fixture.h"

#include "model/zub_navigation_path.h"
#include "foundation/containers/zub_2d_string_array.h"
#include "schematics/zub_edocu_items.h"
#include "schematics/zub_edocu_schematic.h"
#include "support/zub_test_support.h"

using namespace Qt::StringLiterals;
using schematicstest::SchematicsH2;

namespace
{

// Turns a result table into one string per row, such as "2/H2", so that a single comparison covers
// content, row count and order.
QStringList Rows(const TCustom2DStringArray &table)
{
    QStringList rows;
    for (int row = 0; row < table.RowCount(); ++row)
        rows.append(table.GetRowText(row, u"/"_s));
    return rows;
}

// Reduces the loaded nodes to their schema names in load order, which is enough to show which rows
// were visited and in what sequence.
QStringList Schemas(const TEDocuStructLoadedNodes &nodes)
{
    QStringList schemas;
    for (const auto &node : nodes)
        schemas.append(node->Schema);
    return schemas;
}

} // namespace

// With data version 1 the stored text is itself the answer; from 2 on it is an id looked up in the
// translations. T1 stored as a title thus reads "T1" in the first case and "Schaltplan" in the
// second.
TEST_F(SchematicsH2, Texts_StoredBelowDataVersionTwo_TranslatedWithFallbackFromIt)
{
    Head(u"PLAIN"_s, u"1"_s, u"Plan"_s);
    Head(u"TRANS"_s, u"2"_s, u"T1"_s);
    Translation(u"TRANS"_s, u"T1"_s, u"DE"_s, u"Schaltplan"_s);
    Translation(u"TRANS"_s, u"T1"_s, u"EN"_s, u"Circuit diagram"_s);
    Translation(u"TRANS"_s, u"T1"_s, u"FR"_s, u"Schéma"_s);
    Translation(u"TRANS"_s, u"T2"_s, u"DE"_s, u"Nur deutsch"_s);

    TEDocuSchematic plain;
    plain.Load(dbs, u"PLAIN"_s, u"1"_s);
    EXPECT_EQ(plain.DataVersion(), 1);
    EXPECT_EQ(plain.TranslateText(dbs, u"T1"_s, u"DE"_s), u"T1"_s);
    EXPECT_EQ(plain.GetPlanTitle(dbs, u"DE"_s), u"Plan"_s);

    TEDocuSchematic trans;
    trans.Load(dbs, u"TRANS"_s, u"1"_s);
    EXPECT_EQ(trans.DataVersion(), 2);
    EXPECT_EQ(trans.TranslateText(dbs, u"T1"_s, u"EN"_s), u"Circuit diagram"_s);
    // the configured fallback FR comes before EN and DE
    EXPECT_EQ(trans.TranslateText(dbs, u"T1"_s, u"IT"_s), u"Schéma"_s);
    // T2 has a German row alone, so the search runs past the languages without a row and still
    // finds a text.
    EXPECT_EQ(trans.TranslateText(dbs, u"T2"_s, u"IT"_s), u"Nur deutsch"_s);
    // a text id without rows is empty, not the id
    EXPECT_EQ(trans.TranslateText(dbs, u"NONE"_s, u"DE"_s), QString());
    EXPECT_EQ(trans.GetPlanTitle(dbs, u"DE"_s), u"Schaltplan"_s);

    // before data versions exist the stored texts count
    config.SetDatabaseVersion(5.5);
    // Loading again is needed for the changed database version to count, and it also drops the
    // translations cached by the calls above.
    trans.Load(dbs, u"TRANS"_s, u"1"_s);
    EXPECT_EQ(trans.DataVersion(), 0);
    EXPECT_EQ(trans.TranslateText(dbs, u"T1"_s, u"DE"_s), u"T1"_s);

    // a data version that is no number reads as 0
    Head(u"ODD"_s, u"x"_s);
    // The newer database version is restored so that the 0 below comes from the unreadable "x" and
    // not from a database without data versions.
    config.SetDatabaseVersion(6.1);
    trans.Load(dbs, u"ODD"_s, u"1"_s);
    EXPECT_EQ(trans.DataVersion(), 0);
    trans.Clear();
    EXPECT_FALSE(trans.IsLoaded());
}

// Changes the translation table behind the back of a loaded schematic. The cache has no link to
// the table, so such changes show after the next Load() and not before.
TEST_F(SchematicsH2, TextCache_KeepsReadTextsUntilReloadAndEmptiesBeyondAHundred)
{
    Head(u"TRANS"_s, u"2"_s);
    Translation(u"TRANS"_s, u"T1"_s, u"DE"_s, u"Alt"_s);
    TEDocuSchematic schematic;
    schematic.Load(dbs, u"TRANS"_s, u"1"_s);
    EXPECT_EQ(schematic.TranslateText(dbs, u"T1"_s, u"DE"_s), u"Alt"_s);
    EXPECT_EQ(schematic.TranslateText(dbs, u"MISS"_s, u"DE"_s), QString());
    // Adds the row that was missing and, in the next step, deletes the one that was found. Either
    // change would alter the answer if the database were asked again.
    Translation(u"TRANS"_s, u"MISS"_s, u"DE"_s, u"Neu"_s);
    dbs.DeleteWhere(u"ETRANS"_s, { u"ET_TEXTID"_s }, { u"T1"_s });
    // both answers, the miss included, come from the cache
    EXPECT_EQ(schematic.TranslateText(dbs, u"T1"_s, u"DE"_s), u"Alt"_s);
    EXPECT_EQ(schematic.TranslateText(dbs, u"MISS"_s, u"DE"_s), QString());
    schematic.Load(dbs, u"TRANS"_s, u"1"_s);
    EXPECT_EQ(schematic.TranslateText(dbs, u"T1"_s, u"DE"_s), QString());
    EXPECT_EQ(schematic.TranslateText(dbs, u"MISS"_s, u"DE"_s), u"Neu"_s);

    // Starting at the current count makes the result independent of what is cached already: from n
    // entries the loop asks for MaxCachedTexts + 1 - n new ids, each adding one entry, a miss like
    // a hit.
    for (int i = schematic.CachedTextCount(); i <= TEDocuSchematic::MaxCachedTexts; ++i)
        schematic.TranslateText(dbs, u"ID%1"_s.arg(i), u"DE"_s);
    EXPECT_EQ(schematic.CachedTextCount(), TEDocuSchematic::MaxCachedTexts + 1);
    // The limit is tested before a text is added, so the cache may stand one above the maximum.
    // The next new id then empties it and is stored as the sole entry.
    schematic.TranslateText(dbs, u"ONE_MORE"_s, u"DE"_s);
    EXPECT_EQ(schematic.CachedTextCount(), 1);
}

// The version is compared character by character: "10" sorts before "2" because '1' is less than
// '2', and so counts as not translated. A schematic without a head row gives false too.
TEST_F(SchematicsH2, IsTranslatedSchematic_ComparesTheDataVersionAsText)
{
    const std::pair<QString, bool> cases[]
        = { { u"1"_s, false }, { u"2"_s, true }, { u"3"_s, true }, { u"10"_s, false } };
    for (const auto &[dataVersion, translated] : cases) {
        // The version is part of the schema name, so that the cases do not collide on the same
        // key.
        Head(u"S"_s + dataVersion, dataVersion);
        EXPECT_EQ(IsTranslatedSchematic(dbs, u"S"_s + dataVersion, u"1"_s), translated)
            << dataVersion.toStdString();
    }
    EXPECT_FALSE(IsTranslatedSchematic(dbs, u"MISSING"_s, u"1"_s));
}

TEST_F(SchematicsH2, SelectSchemaForEntry_PrefersWantedThenNeutralThenEnDeFrThenLanguageOrder)
{
    struct TCase {
        QString Entry;
        QStringList Languages;
        QString Wanted;
        QString Expected; // the schema is the entry followed by its language
    };
    // Wanted is IT throughout. A has no IT row and takes the one with an empty language; B shows
    // that IT beats that neutral row. D has neither and takes EN before DE and FR. C has none of
    // these, so the alphabet decides and ES wins although PT was inserted first. E has no rows at
    // all.
    const TCase cases[] = {
        { u"A"_s, { u"FR"_s, u"EN"_s, QString() }, u"IT"_s, u"A-"_s },
        { u"B"_s, { u"FR"_s, u"IT"_s, QString() }, u"IT"_s, u"B-IT"_s },
        { u"C"_s, { u"PT"_s, u"ES"_s }, u"IT"_s, u"C-ES"_s },
        { u"D"_s, { u"FR"_s, u"DE"_s, u"EN"_s }, u"IT"_s, u"D-EN"_s },
        { u"E"_s, {}, u"IT"_s, QString() },
    };
    for (const TCase &c : cases) {
        for (const QString &language : c.Languages)
            Insert(u"ESCHEMAENTRY"_s,
                { { u"EH_SCHEMAENTRY"_s, c.Entry }, { u"EH_SCHEMAENTRYVER"_s, u"1"_s },
                    { u"EH_LANG"_s, language }, { u"EH_SCHEMA"_s, c.Entry + u'-' + language },
                    { u"EH_SCHEMAVER"_s, u"1"_s } });
        // Both outputs start with a leftover value, so case E proves that they are emptied when
        // nothing is found rather than left alone.
        QString schema = u"old"_s;
        QString schemaVer = u"old"_s;
        SelectSchemaForEntry(dbs, c.Wanted, c.Entry, u"1"_s, schema, schemaVer);
        EXPECT_EQ(schema, c.Expected) << c.Entry.toStdString();
        EXPECT_EQ(schemaVer, c.Expected.isEmpty() ? QString() : u"1"_s);
    }
}

// Root 0: entry 1 -> schematic A, entry 2 -> node N/1. Node N/1: entry 1 ->
// schematic B and back to the root, entry 2 -> itself, entry 3 (hidden) ->
// schematic C and node H/1, whose entry points to schematic D.
class SchematicsStructure : public SchematicsH2
{
protected:
    void SetUp() override
    {
        SchematicsH2::SetUp();
        // The node column and its version stay empty where a row leads to a schematic alone. Node
        // N has version 1, while the root is stored with an empty one.
        Struct(u"0"_s, QString(), u"1"_s, QString(), u"A"_s, u"T0"_s);
        Struct(u"0"_s, QString(), u"2"_s, u"N"_s, QString(), u"TN"_s);
        Struct(u"N"_s, u"1"_s, u"1"_s, u"0"_s, u"B"_s, u"TB"_s);
        Struct(u"N"_s, u"1"_s, u"2"_s, u"N"_s, QString(), u"TSELF"_s);
        Struct(u"N"_s, u"1"_s, u"3"_s, u"H"_s, u"C"_s, u"HIDE"_s);
        Struct(u"H"_s, u"1"_s, u"1"_s, QString(), u"D"_s, u"TD"_s);
        // Schema names differ from their entries by a leading S, so a test that expects SB cannot
        // pass by reading the entry name B.
        for (const QString &entry : { u"A"_s, u"B"_s, u"C"_s, u"D"_s })
            Insert(u"ESCHEMAENTRY"_s,
                { { u"EH_SCHEMAENTRY"_s, entry }, { u"EH_SCHEMAENTRYVER"_s, u"1"_s },
                    { u"EH_LANG"_s, u"DE"_s }, { u"EH_SCHEMA"_s, u"S"_s + entry },
                    { u"EH_SCHEMAVER"_s, u"1"_s } });
        Text(u"ESTRUCT.ES_TITLE"_s, u"TN"_s, u"DE"_s, u"Anlage N"_s);
        Text(u"ESTRUCT.ES_TITLE"_s, u"TB"_s, u"DE"_s, u"Steuerung"_s);
    }

    // One ESTRUCT row: a child node (version 1, "0" the root) and/or a
    // schema entry (version 1).
    void Struct(const QString &key, const QString &version, const QString &lfdNr,
        const QString &childNode, const QString &entry, const QString &title)
    {
        // The destination versions must match the keys of the rows they point to: empty for the
        // root or for no destination, otherwise 1. With a version on "0" the link back to the root
        // would match no row, and the loop would go untested.
        Insert(u"ESTRUCT"_s,
            { { u"ES_KEY"_s, key }, { u"ES_KEYVER"_s, version }, { u"ES_LFDNR"_s, lfdNr },
                { u"ES_KEYDEST"_s, childNode },
                { u"ES_KEYDESTVER"_s,
                    childNode.isEmpty() || childNode == u"0"_s ? QString() : u"1"_s },
                { u"ES_DESTSCHEMAENTRY"_s, entry },
                { u"ES_DESTSCHEMAENTRYVER"_s, entry.isEmpty() ? QString() : u"1"_s },
                { u"ES_TITLE"_s, title } });
    }
};

// From the root the walk gives SA, then enters N for SB, SC and, through H, SD. The links from N
// to the root and to itself would run for ever if visited nodes were not remembered. The result
// list is replaced on each load, not extended.
TEST_F(SchematicsStructure, LoadStructNodes_VisitsEachNodeOnceAndDropsFilteredRows)
{
    TEDocuPosition root;
    root.SetRoot();
    TEDocuStructLoadedNodes nodes;
    LoadStructNodes(dbs, root, u"DE"_s, nodes);
    EXPECT_EQ(Schemas(nodes), QStringList({ u"SA"_s, u"SB"_s, u"SC"_s, u"SD"_s }));

    // Only the third row of N carries the marked title, but SD disappears along with SC: H can be
    // reached through that row alone.
    HideMarkedRows(u"ESTRUCT"_s, u"ES_TITLE"_s);
    LoadStructNodes(dbs, root, u"DE"_s, nodes);
    // This must be a fatal check, because the second element is read right after it.
    ASSERT_EQ(Schemas(nodes), QStringList({ u"SA"_s, u"SB"_s }));
    const TEDocuStructLoadedNode &b = *nodes.at(1);
    EXPECT_FALSE(b.Position.IsNode());
    EXPECT_EQ(b.Position.EntryKey(), u"N"_s);
    EXPECT_EQ(b.Position.EntryKeyVer(), u"1"_s);
    EXPECT_EQ(b.Position.EntryLfdNr(), u"1"_s);
    EXPECT_EQ(b.SchemaEntry, u"B"_s);
    EXPECT_EQ(b.SchemaEntryVer, u"1"_s);
    EXPECT_EQ(b.SchemaVer, u"1"_s);

    // an entry position gives its own schematic, unless the filter hides it
    TEDocuPosition entry;
    // The row N/1/1 also points back to the root, but an entry position does not follow that link;
    // it yields SB and nothing else.
    entry.Set(u"N"_s, u"1"_s, u"1"_s);
    LoadStructNodes(dbs, entry, u"DE"_s, nodes);
    EXPECT_EQ(Schemas(nodes), QStringList({ u"SB"_s }));
    // The filter set above is still active, so asking for the hidden row directly gives an empty
    // list, and the earlier result is cleared.
    entry.Set(u"N"_s, u"1"_s, u"3"_s);
    LoadStructNodes(dbs, entry, u"DE"_s, nodes);
    EXPECT_TRUE(nodes.empty());
}

// A node takes its title from the row that points to it (0/2 with TN for node N), an entry from
// its own row (N/1/1 with TB).
TEST_F(SchematicsStructure, Titles_OfRootNodeAndEntry)
{
    TEDocuPosition position;
    position.SetRoot();
    // the root's title needs no database: one without a configuration would raise
    TZubDbsExe unopened;
    EXPECT_EQ(position.GetTitle(unopened, u"DE"_s), u"Alle Schaltpläne"_s);

    position.SetNode(u"N"_s, u"1"_s);
    EXPECT_EQ(position.GetTitle(dbs, u"DE"_s), u"Anlage N"_s);
    position.SetEntry(u"N"_s, u"1"_s, u"1"_s);
    EXPECT_EQ(position.GetTitle(dbs, u"DE"_s), u"Steuerung"_s);
    // N has no row with running number 9; the title is then empty and no error is raised.
    position.SetEntry(u"N"_s, u"1"_s, u"9"_s);
    EXPECT_EQ(position.GetTitle(dbs, u"DE"_s), QString());
}

// Two structure rows lead to schematic SB: N/1/1 titled "Steuerung" and X/1/1 titled "Über ASM".
// The test shows which of them is used, and that a navigation path can rule both out.
TEST_F(SchematicsStructure, PlanTitle_WithoutHeadTitleComesFromTheStructure)
{
    // SB has no head; a second structure row points to its entry, and the
    // assembly ASM documents it through EMECHLINK
    Struct(u"X"_s, u"1"_s, u"1"_s, QString(), u"B"_s, u"TX"_s);
    Text(u"ESTRUCT.ES_TITLE"_s, u"TX"_s, u"DE"_s, u"Über ASM"_s);
    // Ties SB to the assembly ASM, which is what the path is compared with further down.
    MechLink(u"SB"_s, u"1"_s, u"ASM"_s);
    TEDocuSchematic schematic;
    schematic.Load(dbs, u"SB"_s, u"1"_s);
    EXPECT_EQ(schematic.GetPlanTitle(dbs, u"DE"_s), u"Steuerung"_s);

    TNavigationPath path;
    path.AddModule(u"OTHER"_s, u"1"_s);
    // The path holds a module that has no link to SB, so the title stays empty even though
    // structure rows exist.
    EXPECT_EQ(schematic.GetPlanTitle(dbs, u"DE"_s, &path), QString());
    path.AddModule(u"ASM"_s, u"1"_s);
    // with ASM on the path the schematic's structure rows are reachable
    EXPECT_EQ(schematic.GetPlanTitle(dbs, u"DE"_s, &path), u"Steuerung"_s);
    // Removes the row that won so far. X/1/1 remains and supplies the title, which shows that the
    // choice is made anew from the rows present at each call.
    dbs.DeleteWhere(u"ESTRUCT"_s, { u"ES_KEY"_s, u"ES_LFDNR"_s }, { u"N"_s, u"1"_s });
    EXPECT_EQ(schematic.GetPlanTitle(dbs, u"DE"_s, &path), u"Über ASM"_s);
}

// The main location is stored in the item's own row, the others in ELINKS. MAIN has the first kind
// alone, MORE has both, and NOMAIN has a sheet but no hotspot id.
TEST_F(SchematicsH2, ItemLocations_MainLocationAndFurtherLocations)
{
    Item(u"S"_s, u"MAIN"_s, u"K1"_s, u"1"_s, u"H1"_s);
    Item(u"S"_s, u"MORE"_s, u"K2"_s, u"2"_s, u"H2"_s);
    Item(u"S"_s, u"NOMAIN"_s, u"K3"_s, u"3"_s, QString());
    // Inserted out of order on purpose: the expected sequence 1, 2, 10 is neither the order of
    // insertion nor the order as text, which would be 1, 10, 2.
    for (const QString &lfdNr : { u"10"_s, u"2"_s, u"1"_s })
        Insert(u"ELINKS"_s,
            { { u"EL_SCHEMA"_s, u"S"_s }, { u"EL_SCHEMAVER"_s, u"1"_s },
                { u"EL_ITEMTYPE"_s, u"B"_s }, { u"EL_ITEMID"_s, u"MORE"_s },
                { u"EL_LFDNR"_s, lfdNr }, { u"EL_DESTSHEET"_s, u"S"_s + lfdNr },
                { u"EL_DESTID"_s, u"L"_s + lfdNr } });

    TCustom2DStringArray table;
    QString sheet;
    QString id;
    // a main location alone: no further locations, all locations hold it
    GetItemLocations(dbs, u"S"_s, u"1"_s, u"B"_s, u"MAIN"_s, table);
    // GetItemLocations() reports a table only when there are links besides the main location,
    // while GetItemAllLocations() returns the single row as well. Callers must not treat the two
    // as interchangeable.
    EXPECT_EQ(table.RowCount(), 0);
    GetItemAllLocations(dbs, u"S"_s, u"1"_s, u"B"_s, u"MAIN"_s, table, sheet, id);
    EXPECT_EQ(Rows(table), QStringList({ u"1/H1"_s }));
    EXPECT_EQ(table.ColCount(), 2);

    GetItemLocations(dbs, u"S"_s, u"1"_s, u"B"_s, u"MORE"_s, table);
    // Once links exist, the main location comes first and the links follow by running number.
    EXPECT_EQ(Rows(table), QStringList({ u"2/H2"_s, u"S1/L1"_s, u"S2/L2"_s, u"S10/L10"_s }));
    GetItemAllLocations(dbs, u"S"_s, u"1"_s, u"B"_s, u"MORE"_s, table, sheet, id);
    EXPECT_EQ(table.RowCount(), 4);
    EXPECT_EQ(table.GetRowText(0, u"/"_s), u"2/H2"_s);
    EXPECT_EQ(sheet, u"2"_s);
    EXPECT_EQ(id, u"H2"_s);

    // half a main location is none; an empty item id reads nothing
    EXPECT_FALSE(GetItemMainLocation(dbs, u"S"_s, u"1"_s, u"B"_s, u"NOMAIN"_s, sheet, id));
    EXPECT_TRUE(sheet.isEmpty() && id.isEmpty());
    EXPECT_FALSE(GetItemMainLocation(dbs, u"S"_s, u"1"_s, u"B"_s, QString(), sheet, id));
    // The table still has four rows at this point; an empty item id must clear it as well as the
    // two strings.
    GetItemAllLocations(dbs, u"S"_s, u"1"_s, u"B"_s, QString(), table, sheet, id);
    EXPECT_EQ(table.RowCount(), 0);
    EXPECT_TRUE(sheet.isEmpty() && id.isEmpty());
}

TEST_F(SchematicsH2, ItemChildrenConnectionsAndHotspotItems)
{
    // The sort values 10, 9 and A come back as 9, 10, A: numbers are ordered by value and the
    // letter follows them. Plain text order would put 10 before 9.
    for (const QString &sort : { u"10"_s, u"9"_s, u"A"_s })
        Insert(u"EITEMS"_s,
            { { u"EI_SCHEMA"_s, u"S"_s }, { u"EI_SCHEMAVER"_s, u"1"_s },
                { u"EI_ITEMTYPE"_s, u"B"_s }, { u"EI_ITEMID"_s, u"C"_s + sort },
                { u"EI_PARENTTYPE"_s, u"B"_s }, { u"EI_PARENTID"_s, u"P"_s },
                { u"EI_SORT"_s, sort } });
    TCustom2DStringArray table;
    GetItemChildren(dbs, u"S"_s, u"1"_s, u"B"_s, u"P"_s, table);
    EXPECT_EQ(Rows(table), QStringList({ u"B/C9"_s, u"B/C10"_s, u"B/CA"_s }));

    // The same ordering for connections, where 3 has to come before 11.
    for (const QString &lfdNr : { u"11"_s, u"3"_s })
        Insert(u"ECONNECTIONS"_s,
            { { u"EC_SCHEMA"_s, u"S"_s }, { u"EC_SCHEMAVER"_s, u"1"_s },
                { u"EC_ITEMTYPE"_s, u"B"_s }, { u"EC_ITEMID"_s, u"P"_s }, { u"EC_LFDNR"_s, lfdNr },
                { u"EC_DESTTYPE"_s, u"B"_s }, { u"EC_DESTITEM"_s, u"D"_s + lfdNr } });
    GetItemConnections(dbs, u"S"_s, u"1"_s, u"B"_s, u"P"_s, table);
    EXPECT_EQ(Rows(table), QStringList({ u"B/D3"_s, u"B/D11"_s }));

    // The item id is derived from the hotspot id, so H1 leads to IH1 and a result shows which
    // hotspot row was read.
    const auto hotspot = [&](const QString &lfdNr, const QString &id, const QString &linkType) {
        Insert(u"EHOTSPOT"_s,
            { { u"EH_SCHEMA"_s, u"S"_s }, { u"EH_SCHEMAVER"_s, u"1"_s }, { u"EH_SHEET"_s, u"1"_s },
                { u"EH_LFDNR"_s, lfdNr }, { u"EH_ID"_s, id }, { u"EH_ITEMTYPE"_s, u"B"_s },
                { u"EH_ITEMID"_s, u"I"_s + id }, { u"EH_LINKTYPE"_s, linkType } });
    };
    hotspot(u"1"_s, u"H1"_s, QString());
    hotspot(u"2"_s, u"H2"_s, u"P"_s);
    QString type;
    QString id;
    GetHotspotItem(dbs, u"S"_s, u"1"_s, u"1"_s, u"H1"_s, type, id);
    EXPECT_EQ(type + u'/' + id, u"B/IH1"_s);
    // a page link is no equipment hotspot, until link types do not exist
    GetHotspotItem(dbs, u"S"_s, u"1"_s, u"1"_s, u"H2"_s, type, id);
    // Type and id were filled by the lookup of H1, so finding them empty shows that the rejected
    // hotspot overwrote them.
    EXPECT_TRUE(type.isEmpty() && id.isEmpty());
    // With this older database version the link type is not taken into account, and the same H2
    // row now counts as an equipment hotspot.
    config.SetDatabaseVersion(5.4);
    GetHotspotItem(dbs, u"S"_s, u"1"_s, u"1"_s, u"H2"_s, type, id);
    EXPECT_EQ(type + u'/' + id, u"B/IH2"_s);
    // A hotspot id without a row clears the values left by H2, just as the rejected page link did.
    GetHotspotItem(dbs, u"S"_s, u"1"_s, u"1"_s, u"NONE"_s, type, id);
    EXPECT_TRUE(type.isEmpty() && id.isEmpty());
}

// Head version 2 makes the stored names and titles text ids. The sheet and the item share the id
// N1 and therefore both read "=A1", whichever table the id came from.
TEST_F(SchematicsH2, SheetAndItemTexts_TranslatedOrEmptyForMissingRows)
{
    Head(u"S"_s, u"2"_s);
    Insert(u"ESHEET"_s,
        { { u"ES_SCHEMA"_s, u"S"_s }, { u"ES_SCHEMAVER"_s, u"1"_s }, { u"ES_SHEET"_s, u"1"_s },
            { u"ES_NAME"_s, u"N1"_s }, { u"ES_TITLE"_s, u"T1"_s } });
    Item(u"S"_s, u"I"_s, u"N1"_s);
    Translation(u"S"_s, u"N1"_s, u"DE"_s, u"=A1"_s);
    Translation(u"S"_s, u"T1"_s, u"DE"_s, u"Einspeisung"_s);
    TEDocuSchematic schematic;
    schematic.Load(dbs, u"S"_s, u"1"_s);
    EXPECT_EQ(schematic.GetSheetName(dbs, u"1"_s, u"DE"_s), u"=A1"_s);
    EXPECT_EQ(schematic.GetSheetTitle(dbs, u"1"_s, u"DE"_s), u"Einspeisung"_s);
    // Sheet 2 has no row, so there is no id to translate and the title is empty; the unknown item
    // X below behaves alike.
    EXPECT_EQ(schematic.GetSheetTitle(dbs, u"2"_s, u"DE"_s), QString());
    EXPECT_EQ(schematic.GetItemName(dbs, u"B"_s, u"I"_s, u"DE"_s), u"=A1"_s);
    EXPECT_EQ(schematic.GetItemName(dbs, u"B"_s, u"X"_s, u"DE"_s), QString());
}
