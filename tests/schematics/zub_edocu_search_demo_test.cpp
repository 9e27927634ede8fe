// The schematic search engine on the demo catalogue's two schematics.

#include "catalogue/zub_dbs_exe.h"
#include "model/zub_record.h"
#include "config/zub_config.h"
#include "database/zub_dbs_drivers.h"
#include "java_test_util.h"
#include "schematics/zub_edocu_search.h"
#include "support/zub_test_files.h"
#include "ui/zub_app_events.h"
#include "schematics_demo_fixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// Searches the demo catalogue and collects what the engine reports through its OnFound callback,
// one THit for each hit. The fixture sets database, root position and language before a test
// starts, and Run empties the list, sets the wildcard flags and compares the engine's own counts
// with it. Some tests first add rows by copying existing ones; others put in a callback that
// refuses a schematic or stops the search.
struct THit {
    QString Schema;
    QString ItemId;
    QString PartNumber;
    QString Path;
    QString Name;
    QString Properties;
};

class DemoSchematicSearch : public schematicstest::DemoCatalogueTest
{
protected:
    void SetUp() override
    {
        DemoCatalogueTest::SetUp();
        if (HasFatalFailure())
            return;
        TZubRecords heads;
        dbs.ReadRecords(heads, u"ESCHEMAHEAD"_s, {}, {});
        // The tests use schemas[0] and schemas[1] directly, so any other count has to stop them
        // here.
        ASSERT_EQ(heads.Count(), 2);
        for (int i = 0; i < heads.Count(); ++i)
            schemas.append(heads.GetRecord(i)->ValueOrEmpty(u"EH_SCHEMA"_s));
        // The version comes from the first head and is used together with schemas[0] when rows are
        // read or copied.
        version = heads.GetRecord(0)->ValueOrEmpty(u"EH_SCHEMAVER"_s);
        search.SetDatabase(&dbs);
        TEDocuPosition root;
        root.SetRoot();
        search.SetRoot(root, u"DE"_s);
        // The texts are copied out of the record, so the hits can be compared after the search has
        // ended.
        search.OnFound = [this](TZubEDocuSearch &, const TEDocuSearchResultRecord &record,
                             const QString &path, const QString &name, const QString &,
                             const QString &properties) {
            hits.push_back({ record.Schema, record.ItemId, record.PartNumber, path, name,
                properties });
        };
    }

    void TearDown() override
    {
        // The application events outlive the test, and a handler set there may refer to local
        // variables of the test body.
        ZubAppEvents().Clear();
        DemoCatalogueTest::TearDown();
    }

    void Run(const QString &text, quint8 flags)
    {
        // The list belongs to the fixture, so a second Run in one test would otherwise add to the
        // hits of the first.
        hits.clear();
        search.WildcardFlags = flags;
        search.Search(text);
        // Hit count, result list and callback calls must agree, also when a search is cut short.
        ASSERT_EQ(search.HitCount(), int(hits.size()));
        ASSERT_EQ(search.Found().Count(), int(hits.size()));
    }

    // A further row of the table: a copy of the first row the keys select,
    // with the changed fields.
    void CopyRow(const QString &table, const QStringList &keyNames, const QStringList &keyValues,
        std::initializer_list<std::pair<QString, QString>> changes)
    {
        TZubRecord row;
        ASSERT_TRUE(dbs.ReadRecord(row, table, keyValues, keyNames));
        // Columns not named in the changes keep the source row's values, so a caller gives only
        // what makes the new row differ.
        for (const auto &[name, value] : changes)
            row.SetValue(name, value);
        dbs.InsertRecord(table, row);
    }

    TZubEDocuSearch search;
    QStringList schemas;
    QString version;
    std::vector<THit> hits;
};

TEST_F(DemoSchematicSearch, Wildcards_TextInsideALongerNameMatchesInAnyCase)
{
    // With both flags the mask acts as if a star stood on each side, so schutzSCHALTER is found
    // inside Motorschutzschalter, once in each schematic.
    Run(u"schutzSCHALTER"_s, WildCardStart | WildCardEnd);
    ASSERT_EQ(hits.size(), 2u);
    for (const THit &hit : hits) {
        EXPECT_EQ(hit.ItemId, u"F1"_s);
        EXPECT_TRUE(hit.PartNumber.isEmpty());
        EXPECT_EQ(hit.Name, u"-F1"_s);
        EXPECT_FALSE(hit.Path.isEmpty());
        EXPECT_TRUE(hit.Properties.contains(u"Hersteller:  Demo Elektrik"_s)) << hit.Properties.toStdString();
    }
    EXPECT_NE(hits[0].Schema, hits[1].Schema);

    // without the stars the mask has to match the whole text
    Run(u"schutzSCHALTER"_s, 0);
    EXPECT_TRUE(hits.empty());
    Run(u"motorschutzschalter"_s, 0);
    EXPECT_EQ(hits.size(), 2u);
}

TEST_F(DemoSchematicSearch, ItemFoundByNameAndByItsData_OneHit)
{
    // K1 gets a further value V-NOTE, and the next row gives V-NOTE the German text "-K1". The
    // item can now be found by its name and by its data.
    CopyRow(u"EITEMDATA"_s, { u"ED_SCHEMA"_s, u"ED_SCHEMAVER"_s, u"ED_ITEMID"_s },
        { schemas[0], version, u"K1"_s },
        { { u"ED_KEY"_s, u"K-NOTE"_s }, { u"ED_VALUE"_s, u"V-NOTE"_s }, { u"ED_SORT"_s, u"9"_s } });
    CopyRow(u"ETRANS"_s, { u"ET_SCHEMA"_s, u"ET_SCHEMAVER"_s, u"ET_LANG"_s },
        { schemas[0], version, u"DE"_s },
        { { u"ET_TEXTID"_s, u"V-NOTE"_s }, { u"ET_TEXT"_s, u"-K1"_s } });

    Run(u"-k1"_s, 0);
    // One K1 from each schematic; counting name and data separately would make three.
    ASSERT_EQ(hits.size(), 2u);
    // The order in which the two schematics are searched is left open, so the hits are told apart
    // by their schematic.
    const THit &first = hits[0].Schema == schemas[0] ? hits[0] : hits[1];
    const THit &other = hits[0].Schema == schemas[0] ? hits[1] : hits[0];
    EXPECT_EQ(first.ItemId, u"K1"_s);
    // The properties are lines of name, colon, two spaces and value. No text was added for K-NOTE,
    // which is why the name before the colon is empty.
    EXPECT_TRUE(first.Properties.split(u"\r\n"_s).contains(u":  -K1"_s))
        << first.Properties.toStdString();
    EXPECT_EQ(other.Schema, schemas[1]);
    EXPECT_EQ(other.ItemId, u"K1"_s);
}

TEST_F(DemoSchematicSearch, PartLinkedToThreeItems_ThreeHits)
{
    TZubRecord part;
    ASSERT_TRUE(dbs.ReadRecord(part, u"EPARTS"_s, { schemas[0], version, u"P-Q1"_s },
        { u"EP_SCHEMA"_s, u"EP_SCHEMAVER"_s, u"EP_PARTNO"_s }));
    const QStringList linkKeys { u"EP_SCHEMA"_s, u"EP_SCHEMAVER"_s, u"EP_PARTNO"_s };
    // The part already belongs to Q1; these two links add F1 and M1, and each item must give its
    // own hit.
    CopyRow(u"EPARTLINK"_s, linkKeys, { schemas[0], version, u"P-Q1"_s },
        { { u"EP_ITEMID"_s, u"F1"_s }, { u"EP_LFDNR"_s, u"7"_s } });
    CopyRow(u"EPARTLINK"_s, linkKeys, { schemas[0], version, u"P-Q1"_s },
        { { u"EP_ITEMID"_s, u"M1"_s }, { u"EP_LFDNR"_s, u"8"_s } });

    // the order number is found in the part and again in its data
    Run(part.ValueOrEmpty(u"EP_ORDERNO"_s), 0);
    QStringList items;
    // Only the first schematic received the extra links, so hits from the other one are left out.
    for (const THit &hit : hits)
        if (hit.Schema == schemas[0] && hit.PartNumber == u"P-Q1"_s)
            items.append(hit.ItemId);
    items.sort();
    EXPECT_EQ(items, (QStringList { u"F1"_s, u"M1"_s, u"Q1"_s }));
    for (const THit &hit : hits) {
        if (hit.PartNumber == u"P-Q1"_s && hit.ItemId == u"M1"_s) {
            // A hit on a part shows two lines, the visible part number and below it the name of
            // the item it is linked to.
            EXPECT_EQ(hit.Name, part.ValueOrEmpty(u"EP_VISIBLEPARTNO"_s) + u"\r\n-M1"_s);
        }
    }
}

TEST_F(DemoSchematicSearch, SchematicTheMainWindowRefuses_IsSkipped)
{
    QStringList asked;
    ZubAppEvents().OnCanShowSchematic
        = [&](QObject *sender, bool &found, const QString &schema, const QString &) {
              EXPECT_EQ(sender, &search);
              asked.append(schema);
              // Setting found to false refuses the first schematic.
              found = schema != schemas[0];
          };
    Run(u"Demo Elektrik"_s, 0);
    // The question comes once for each schematic, not once for each hit: two questions stand
    // against three hits.
    EXPECT_EQ(asked.size(), 2);
    ASSERT_EQ(hits.size(), 3u); // A1, Q1 and F1 carry the maker
    for (const THit &hit : hits)
        EXPECT_EQ(hit.Schema, schemas[1]);
}

TEST_F(DemoSchematicSearch, CancelledFromAHit_StopsTheSearch)
{
    // Replaces the fixture's callback. An empty hit is enough, as only the number counts, and Run
    // still compares it with the engine's counts.
    search.OnFound = [this](TZubEDocuSearch &sender, const TEDocuSearchResultRecord &,
                         const QString &, const QString &, const QString &, const QString &) {
        hits.push_back({});
        sender.Cancelled = true;
    };
    // The star matches any text, so only the cancelling keeps the result at one hit.
    Run(u"*"_s, 0);
    EXPECT_EQ(hits.size(), 1u);
}

} // namespace
