// Substitution records, sets and the anchor of a place in real H2 catalogues
// of database versions 5.1 (no positions) and 5.7 (SC_LFDNR, SI_SEQNR), each
// built by the structure update.
//
// Fixture: materials M1 to M4; assembly A/1 with rows 00001 (M1) and 00002
// (M2). M1 has a global chain: the anchor row of M1 leads to set S1 (items
// 00001 seq 20, 00002 seq 10, 00003 seq 10). The material M2 has a place link
// (no source) to set P1, which holds M1.

#include "authoring/zub_substitution_sets.h"
#include "catalogue/zub_dbs_exe.h"
#include "model/zub_record.h"
#include "config/zub_config.h"
#include "config/zub_config_xml_fast.h"
#include "database/zub_dbs_drivers.h"
#include "foundation/core/zub_exception.h"
#include "java_test_util.h"
#include "support/zub_h2_project.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// Shared by the rows the fixture inserts. Numbers generated by a save or a copy carry an empty
// version instead, so the version also tells stored sets from new ones.
const QString kSubstVersion = u"1"_s;

// The parameter is the database version as text, so each TEST_P body runs once per version against
// a catalogue of its own in a fresh temporary folder.
class SubstitutionH2 : public testing::TestWithParam<QString>
{
protected:
    // H2 is a Java database, so the JVM has to run before a test connects. Once per suite is
    // enough.
    static void SetUpTestSuite() { javatest::EnsureTestJavaVM(); }

    // The order matters: drivers, project file, configuration, connection, tables, rows. Each step
    // needs the one before it, and a failed ASSERT here keeps the test body from running, while
    // TearDown still runs.
    void SetUp() override
    {
        RegisterDatabaseDrivers();
        ASSERT_TRUE(m_tmp.isValid());
        QString projectPath;
        {
            // The inner scope ends the project writer, after EndCache, before config opens the
            // same file below.
            TZubConfigXMLFast project;
            projectPath = zubtest::BeginH2Project(project, m_tmp.path(), GetParam());
            project.EndCache();
        }
        ASSERT_TRUE(config.OpenConfigFile(projectPath, true));
        dbs.SetConfig(&config);
        dbs.SetConnected(true);
        ASSERT_TRUE(dbs.IsConnected());
        // Just these tables are built. A test that touches another table has to add it here first.
        const QStringList tables { u"SPRACHE"_s, u"KEYVALUE"_s, u"MAT"_s, u"KATALOG"_s, u"S_SET"_s,
            u"S_ITEMS"_s, u"S_CHAIN"_s };
        QStringList errors;
        ASSERT_TRUE(dbs.UpdateStructureFromDictionary(false, &errors, QString(), &tables, 0))
            << errors.join(u'\n').toStdString();
        // one write transaction: each write of its own takes the catalogue's
        // write lock and reopens the database for writing
        dbs.StartTransaction();
        AddRows();
        dbs.Commit();
    }

    void TearDown() override
    {
        // A test that stops halfway can leave nested transactions open. Each Rollback is expected
        // to take back one level, so the loop runs until none is left and the connection can
        // close.
        while (dbs.GetTransactionLevel() > 0)
            dbs.Rollback();
        dbs.SetConnected(false);
    }

    // An exact comparison with one version: a further version in the parameter list counts as one
    // without positions until it is added here.
    bool Positions() const { return GetParam() == u"5.7"_s; }

    // Sets the named fields and no others, so a test has to name each field its expectation
    // depends on.
    void Insert(const QString &table, const QList<std::pair<QString, QString>> &values)
    {
        TZubRecord row;
        for (const auto &[name, value] : values)
            row.SetValue(name, value);
        dbs.InsertRecord(table, row);
    }

    void Set(const QString &nr)
    {
        Insert(u"S_SET"_s,
            { { u"ST_ST_NR"_s, nr }, { u"ST_VER"_s, kSubstVersion },
                { u"ST_BESTFLAG"_s, u"1"_s } });
    }

    // The sequence number is dropped below 5.7, where S_ITEMS has no SI_SEQNR. There the running
    // number alone decides the order of the items.
    void Item(const QString &set, const QString &lfdnr, const QString &material, int seqnr = 10)
    {
        QList<std::pair<QString, QString>> values { { u"SI_ST_NR"_s, set },
            { u"SI_ST_VER"_s, kSubstVersion }, { u"SI_LFDNR"_s, lfdnr },
            { u"SI_MATNR"_s, material }, { u"SI_MVER"_s, kSubstVersion },
            { u"SI_MENGE"_s, u"1"_s } };
        if (Positions())
            values.append({ u"SI_SEQNR"_s, QString::number(seqnr) });
        Insert(u"S_ITEMS"_s, values);
    }

    // A row of S_CHAIN; the place as vari, ver, lfdnr, matnr.
    void Chain(const QString &vari, const QString &lfdnr, const QString &matnr,
        const QString &source, const QString &dest, bool back = false,
        const QString &sort = u"00010"_s)
    {
        // Each version stays empty when its number is empty. The empty arguments select the kind
        // of row: no vari means a global one, no source a place link, and neither vari nor matnr a
        // plain link from set to set. A material with source equal to dest is an anchor row, as
        // M1, S1, S1.
        QList<std::pair<QString, QString>> values { { u"SC_VARI"_s, vari },
            { u"SC_VER"_s, vari.isEmpty() ? QString() : kSubstVersion }, { u"SC_MATNR"_s, matnr },
            { u"SC_MVER"_s, matnr.isEmpty() ? QString() : kSubstVersion },
            { u"SC_ST_SOURCE"_s, source },
            { u"SC_ST_SOURCE_VER"_s, source.isEmpty() ? QString() : kSubstVersion },
            { u"SC_BACKFLAG"_s, back ? u"1"_s : u"0"_s }, { u"SC_ST_DEST"_s, dest },
            { u"SC_ST_DEST_VER"_s, kSubstVersion }, { u"SC_ST_DEST_SORT"_s, sort } };
        // Below 5.7 the given lfdnr is silently left out, so a row meant for a position would lose
        // its place. Tests therefore add such rows only if Positions() is true.
        if (Positions())
            values.append({ u"SC_LFDNR"_s, lfdnr });
        Insert(u"S_CHAIN"_s, values);
    }

    // Rows go in through the same helpers the tests use, inside the transaction SetUp has opened.
    void AddRows()
    {
        for (const QString &m : { u"M1"_s, u"M2"_s, u"M3"_s, u"M4"_s })
            Insert(u"MAT"_s, { { u"M_MATNR"_s, m }, { u"M_VER"_s, kSubstVersion } });
        Insert(u"KATALOG"_s,
            { { u"K_VARI"_s, u"A"_s }, { u"K_VER"_s, kSubstVersion }, { u"K_LFDNR"_s, u"00001"_s },
                { u"K_MATNR"_s, u"M1"_s }, { u"K_MVER"_s, kSubstVersion },
                { u"K_ART"_s, u"M"_s } });
        Insert(u"KATALOG"_s,
            { { u"K_VARI"_s, u"A"_s }, { u"K_VER"_s, kSubstVersion }, { u"K_LFDNR"_s, u"00002"_s },
                { u"K_MATNR"_s, u"M2"_s }, { u"K_MVER"_s, kSubstVersion },
                { u"K_ART"_s, u"M"_s } });
        Set(u"S1"_s);
        // The first running number gets the highest sequence number on purpose: ordering by
        // SI_SEQNR and ordering by SI_LFDNR then give different lists, and a test can tell which
        // one was used.
        Item(u"S1"_s, u"00001"_s, u"M1"_s, 20);
        Item(u"S1"_s, u"00002"_s, u"M3"_s, 10);
        Item(u"S1"_s, u"00003"_s, u"M4"_s, 10);
        // Source and destination are the same set, which makes this the anchor row of M1 and not a
        // link to a successor.
        Chain(QString(), QString(), u"M1"_s, u"S1"_s, u"S1"_s);
        Set(u"P1"_s);
        Item(u"P1"_s, u"00001"_s, u"M1"_s);
        // Without a source the row links the place itself to P1, so M2 has a successor but no
        // stored anchor set.
        Chain(QString(), QString(), u"M2"_s, QString(), u"P1"_s);
    }

    // Sets no order for the rows; a caller that compares two snapshots should look rows up and not
    // compare them by index.
    TZubRecords AllRows(const QString &table)
    {
        TZubRecords rows;
        dbs.ReadAllRecords(rows, table);
        return rows;
    }

    // Members are destroyed in reverse order: first dbs, which was given a pointer to config, then
    // config, and the folder with the catalogue files last. Keep this order of declaration.
    QTemporaryDir m_tmp;
    TZubConfigExe config;
    TZubDbsExe dbs;
};

// Returns the material numbers (GetMatNr) in list order, so an expected list reads as M1, M2 and
// so on.
QStringList Lfdnrs(const TEditSubstitutionSetItemList &items)
{
    QStringList numbers;
    for (int i = 0; i < items.Count(); ++i)
        numbers << items.Items(i)->GetMatNr();
    return numbers;
}

TEST_P(SubstitutionH2, QueriesAndItemOrder_FollowTheDatabaseVersion)
{
    // below 5.7 the tables lack both fields: a query naming one would fail
    // or find nothing
    EXPECT_EQ(dbs.FieldExists(u"S_CHAIN"_s, u"SC_LFDNR"_s), Positions());
    EXPECT_EQ(dbs.FieldExists(u"S_ITEMS"_s, u"SI_SEQNR"_s), Positions());
    // the position has no row of its own: its material's global chain counts
    EXPECT_FALSE(HasPositionChain(dbs, u"A"_s, kSubstVersion, u"00001"_s));
    // M1 has the global anchor row. M4 is merely an item of S1 and has no chain row of its own, so
    // the next check is false for the same position.
    EXPECT_TRUE(HasSubstitution(dbs, u"A"_s, kSubstVersion, u"00001"_s, u"M1"_s, kSubstVersion));
    EXPECT_FALSE(HasSubstitution(dbs, u"A"_s, kSubstVersion, u"00001"_s, u"M4"_s, kSubstVersion));
    EXPECT_FALSE(HasMaterialChain(dbs, QString(), QString()));

    TZubRecords rows;
    // Reads the raw rows, so the order seen here is that of the query and not of a later sort in
    // the item list.
    ReadSetItemRows(dbs, rows, u"S1"_s, kSubstVersion);
    QStringList order;
    for (int i = 0; i < rows.Count(); ++i)
        order << rows.GetRecord(i)->ValueOrEmpty(u"SI_LFDNR"_s);
    TEditSubstitution substitution;
    substitution.LoadForMaterial(dbs, u"M1"_s, kSubstVersion);
    TEditSubstitutionSetList places;
    // The only chain row for M1 is its global anchor row. It does not count as a place link of
    // assembly A, so no set is added.
    places.AddPlaceSets(dbs, u"X"_s, kSubstVersion, u"A"_s, kSubstVersion, u"00001"_s, u"M1"_s,
        kSubstVersion, true, {});
    EXPECT_EQ(places.Count(), 0);

    if (Positions()) {
        // Sequence 10 comes before 20, and the tie between 00002 and 00003 is settled by the
        // running number, which puts 00001 last.
        EXPECT_EQ(order, (QStringList { u"00002"_s, u"00003"_s, u"00001"_s }));
        // Added after the substitution was loaded, so the anchor checks at the end still see the
        // fixture's data.
        Chain(u"A"_s, u"00002"_s, QString(), u"S1"_s, u"S1"_s);
        EXPECT_TRUE(HasPositionChain(dbs, u"A"_s, kSubstVersion, u"00002"_s));
    } else {
        EXPECT_EQ(order, (QStringList { u"00001"_s, u"00002"_s, u"00003"_s }));
    }
    EXPECT_EQ(substitution.Anchor().GetSetNr(), u"S1"_s);
    EXPECT_EQ(substitution.Anchor().Items().Count(), 3);
    EXPECT_TRUE(substitution.IsValid());
}

TEST_P(SubstitutionH2, PositionPlaceLinks_HideTheAssemblyMaterialOnes)
{
    // PA hangs on the pair of assembly A and material M1, PP on position 00001 alone. For that
    // position both could apply, and the test shows which one wins.
    Set(u"PA"_s);
    Chain(u"A"_s, QString(), u"M1"_s, QString(), u"PA"_s);
    if (Positions()) {
        Set(u"PP"_s);
        Chain(u"A"_s, u"00001"_s, QString(), QString(), u"PP"_s);
    }

    TEditSubstitutionChainLinkList own;
    own.LoadPlaceLinks(dbs, u"SRC"_s, kSubstVersion, u"A"_s, kSubstVersion, u"00001"_s, u"M1"_s,
        kSubstVersion, true);
    // One link, not two: the position's own link replaces the one of assembly and material instead
    // of being added to it.
    ASSERT_EQ(own.Count(), 1);
    // below 5.7 a position has no links of its own
    EXPECT_EQ(own.Items(0)->GetDestNr(), Positions() ? u"PP"_s : u"PA"_s);
    EXPECT_EQ(own.Items(0)->GetSourceNr(), u"SRC"_s) << "the given source, not the row's";
    EXPECT_TRUE(own.Items(0)->IsForward());

    TEditSubstitutionChainLinkList fallback;
    // Position 00002 has no links of its own in either version, so both fall back to PA. The
    // material is taken from the argument, M1, although the row in KATALOG holds M2.
    fallback.LoadPlaceLinks(dbs, u"SRC"_s, kSubstVersion, u"A"_s, kSubstVersion, u"00002"_s,
        u"M1"_s, kSubstVersion, true);
    ASSERT_EQ(fallback.Count(), 1);
    EXPECT_EQ(fallback.Items(0)->GetDestNr(), u"PA"_s);
    TEditSubstitutionChainLinkList backward;
    // The inserted rows have SC_BACKFLAG 0, so asking for the backward direction finds nothing,
    // even though the place has a forward link.
    backward.LoadPlaceLinks(dbs, u"SRC"_s, kSubstVersion, u"A"_s, kSubstVersion, u"00002"_s,
        u"M1"_s, kSubstVersion, false);
    EXPECT_EQ(backward.Count(), 0);
}

// The index names the item to insert after; -1 puts the new one first and an index past the end
// appends it.
TEST_P(SubstitutionH2, InsertMaterial_FirstAfterAndAppended)
{
    TEditSubstitutionSetItemList items;
    const auto material = [&](const QString &number) {
        TZubRecord row;
        dbs.ReadRecord(row, u"MAT"_s, { number, kSubstVersion }, { u"M_MATNR"_s, u"M_VER"_s });
        return row;
    };
    // The list grows as M1; then M2, M1; then M2, M1, M3. The last call inserts after index 0 and
    // gives M2, M4, M1, M3.
    items.InsertMaterial(dbs, 0, material(u"M1"_s), u"N"_s, kSubstVersion, nullptr);
    items.InsertMaterial(dbs, -1, material(u"M2"_s), u"N"_s, kSubstVersion, nullptr);
    items.InsertMaterial(dbs, 99, material(u"M3"_s), u"N"_s, kSubstVersion, nullptr);
    items.InsertMaterial(dbs, 0, material(u"M4"_s), u"N"_s, kSubstVersion, nullptr);
    EXPECT_EQ(Lfdnrs(items), (QStringList { u"M2"_s, u"M4"_s, u"M1"_s, u"M3"_s }));
    QStringList keys;
    for (int i = 0; i < items.Count(); ++i) {
        EXPECT_TRUE(items.Items(i)->NewFlag);
        EXPECT_EQ(items.Items(i)->GetSetNr(), u"N"_s);
        // Running number and sequence number together form the key, so the check holds whichever
        // of the two a version uses for the order.
        keys << items.Items(i)->GetLfdNr() + u'/' + QString::number(items.Items(i)->GetSeqNr());
    }
    keys.removeDuplicates();
    EXPECT_EQ(keys.size(), 4) << "every item has its own order key";
    // M2 was put in front of M1 and M4 between them, so the running numbers must leave room or be
    // reassigned. They have to rise strictly and start above zero, compared as numbers and not as
    // text.
    if (!items.Items(0)->HasSeqNr()) {
        // without sequence numbers the running numbers give the order
        qint64 last = 0;
        for (int i = 0; i < items.Count(); ++i) {
            bool ok = false;
            const qint64 number = items.Items(i)->GetLfdNr().toLongLong(&ok);
            EXPECT_TRUE(ok && number > last) << items.Items(i)->GetLfdNr().toStdString();
            last = number;
        }
    }
    // The material number cannot be changed through the item's material record; the setter raises
    // instead of letting item and material differ.
    EXPECT_THROW(items.Items(0)->Material().SetMatNr(u"X"_s), QKException);
}

TEST_P(SubstitutionH2, SetLinkCycle_EndsInTheRecursionError)
{
    Set(u"C1"_s);
    Set(u"C2"_s);
    // Two plain links, C1 to C2 and C2 back to C1, so following successors would never come to an
    // end.
    Chain(QString(), QString(), QString(), u"C1"_s, u"C2"_s);
    Chain(QString(), QString(), QString(), u"C2"_s, u"C1"_s);
    // The generator may return a constant because loading takes the stored numbers and this test
    // asks for no new one.
    TEditSubstitutionSet set([] { return u"new"_s; });
    TEditSubstitutionChainLink link;
    link.InitLink(dbs, QString(), QString(), u"C1"_s, kSubstVersion, true, nullptr);
    try {
        // Loading starts from a link made by InitLink without vari or material, as no place leads
        // to C1.
        set.LoadFromDB(dbs, u"C1"_s, kSubstVersion, true, link, set.Generator());
        FAIL() << "a cycle loaded";
    } catch (const QKException &e) {
        // The text is checked as well as the type, since a QKException with another cause would
        // otherwise pass for the detected cycle.
        EXPECT_TRUE(
            GetExceptionMessage(e).contains(u"Fehlerhafte Substitutionsdaten. (Rekursion)"_s))
            << GetExceptionMessage(e).toStdString();
    }
}

TEST_P(SubstitutionH2, AChainOf99SetsBelowTheStartLoads_OneMoreRaises)
{
    // one write transaction, as the fixture's
    dbs.StartTransaction();
    // Creates L0 to L100, 101 sets. L100 stays unlinked at first, so that later a single chain row
    // makes the tree one level deeper.
    for (int i = 0; i <= 100; ++i)
        Set(u"L"_s + QString::number(i));
    // Links L0 to L1 up to L98 to L99: 99 links, hence 99 sets below the start.
    for (int i = 0; i < 99; ++i)
        Chain(QString(), QString(), QString(), u"L"_s + QString::number(i),
            u"L"_s + QString::number(i + 1));
    dbs.Commit();
    TEditSubstitutionChainLink link;
    link.InitLink(dbs, QString(), QString(), u"L0"_s, kSubstVersion, true, nullptr);
    TEditSubstitutionSet start([] { return u"new"_s; });
    start.LoadFromDB(dbs, u"L0"_s, kSubstVersion, true, link, start.Generator());
    // L99 sits at the very bottom, so finding it proves that the whole chain was loaded and not
    // cut off at some depth.
    EXPECT_NE(start.Children().FindSet(u"L99"_s, kSubstVersion), nullptr);

    Chain(QString(), QString(), QString(), u"L99"_s, u"L100"_s);
    // The hundredth set below the start raises although there is no cycle: the limit is on depth,
    // and a long but valid chain meets it too.
    EXPECT_THROW(
        start.LoadFromDB(dbs, u"L0"_s, kSubstVersion, true, link, start.Generator()), QKException);
}

TEST_P(SubstitutionH2, FindSet_ReturnsTheFirstDepthFirstMatch)
{
    for (const QString &nr : { u"R"_s, u"A1"_s, u"B1"_s, u"D"_s })
        Set(nr);
    // The sort values fix the order of the children: A1 before D. The tree is R to A1 to B1 to D,
    // plus D directly under R.
    Chain(QString(), QString(), QString(), u"R"_s, u"A1"_s, false, u"00010"_s);
    Chain(QString(), QString(), QString(), u"R"_s, u"D"_s, false, u"00020"_s);
    Chain(QString(), QString(), QString(), u"A1"_s, u"B1"_s);
    Chain(QString(), QString(), QString(), u"B1"_s, u"D"_s);
    TEditSubstitutionChainLink link;
    link.InitLink(dbs, QString(), QString(), u"R"_s, kSubstVersion, true, nullptr);
    TEditSubstitutionSet root([] { return u"new"_s; });
    root.LoadFromDB(dbs, u"R"_s, kSubstVersion, true, link, root.Generator());
    ASSERT_EQ(root.Children().Count(), 2);
    TEditSubstitutionSet *found = root.Children().FindSet(u"D"_s, kSubstVersion);
    ASSERT_NE(found, nullptr);
    // D occurs twice with the same number, so only the source of its link shows which one was
    // found. A search level by level would return the one with source R.
    EXPECT_EQ(found->Link().GetSourceNr(), u"B1"_s) << "the deeper set under A1 comes first";
    EXPECT_TRUE(root.Children().IsValid());
    EXPECT_EQ(root.Children().FindSet(u"none"_s, kSubstVersion), nullptr);
    // the numbers a new set must not take: every set of the tree, each once
    TSetNumberTable numbers;
    root.CollectSetNumbers(numbers);
    // The tree has five nodes but four numbers, as both places of D share one key.
    EXPECT_EQ(numbers.size(), 4);
    for (const QString &nr : { u"R"_s, u"A1"_s, u"B1"_s, u"D"_s })
        EXPECT_TRUE(numbers.contains({ nr, kSubstVersion })) << nr.toStdString();

    TEditSubstitutionSet plain;
    // Without a generator no number can be made: the result is empty, not an exception, and the
    // set is not valid.
    EXPECT_EQ(plain.NewSetNumber(), QString());
    EXPECT_FALSE(plain.IsValid());
}

TEST_P(SubstitutionH2, SavingAVirtualAnchor_WritesAFreshNumberNoSetHolds)
{
    const TZubRecords setsBefore = AllRows(u"S_SET"_s);
    TEditSubstitution substitution;
    // M3 is an item of S1 but has no chain row, so the load makes a virtual anchor with M3 as its
    // single item. Nothing is stored for it before Save.
    substitution.LoadForMaterial(dbs, u"M3"_s, kSubstVersion);
    TEditSubstitutionAnchorSet &anchor = substitution.Anchor();
    ASSERT_TRUE(anchor.IsVirtual());
    EXPECT_EQ(anchor.GetFieldText(u"S_SET"_s, u"ST_BESTFLAG"_s), u"1"_s);
    ASSERT_EQ(anchor.Items().Count(), 1);

    TZubRecords successor;
    dbs.ReadRecords(successor, u"MAT"_s, { u"M4"_s, kSubstVersion }, { u"M_MATNR"_s, u"M_VER"_s });
    TEditSubstitutionSetItem *first = nullptr;
    // Returns the new set and hands back its first item through the pointer. The true makes it a
    // successor, which the chain row from anchor to added set confirms after saving.
    TEditSubstitutionSet *added = anchor.AddNewSetFromRecords(true, successor, &first, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetMatNr(), u"M4"_s);
    EXPECT_TRUE(substitution.IsValid());
    substitution.Save();

    // Read after Save, because the virtual anchor only becomes a stored set there. Its version is
    // empty, unlike that of the fixture's sets.
    const QString number = anchor.GetSetNr();
    EXPECT_FALSE(anchor.IsVirtual());
    EXPECT_FALSE(number.isEmpty());
    EXPECT_EQ(anchor.GetSetVer(), QString());
    EXPECT_NE(number, added->GetSetNr());
    for (int i = 0; i < setsBefore.Count(); ++i)
        EXPECT_NE(setsBefore.GetRecord(i)->ValueOrEmpty(u"ST_ST_NR"_s), number);
    EXPECT_TRUE(
        dbs.RecordExists(u"S_SET"_s, { u"ST_ST_NR"_s, u"ST_VER"_s }, { number, QString() }));
    // Three kinds of rows have to agree on the new number: the anchor row of M3 with source equal
    // to destination, the link to the added set, and the item M3.
    EXPECT_TRUE(dbs.RecordExists(u"S_CHAIN"_s,
        { u"SC_MATNR"_s, u"SC_ST_SOURCE"_s, u"SC_ST_DEST"_s }, { u"M3"_s, number, number }));
    EXPECT_TRUE(dbs.RecordExists(
        u"S_CHAIN"_s, { u"SC_ST_SOURCE"_s, u"SC_ST_DEST"_s }, { number, added->GetSetNr() }));
    EXPECT_TRUE(
        dbs.RecordExists(u"S_ITEMS"_s, { u"SI_ST_NR"_s, u"SI_MATNR"_s }, { number, u"M3"_s }));
    // Save has to close the transaction it works in; a level left open would keep later writes
    // from being committed.
    EXPECT_EQ(dbs.GetTransactionLevel(), 0);
}

TEST_P(SubstitutionH2, SavingAnAnchorWithOneItemAndNoSets_DeletesTheStoredSubstitution)
{
    Set(u"S4"_s);
    Item(u"S4"_s, u"00001"_s, u"M4"_s);
    Chain(QString(), QString(), u"M4"_s, u"S4"_s, u"S4"_s);
    TEditSubstitution substitution;
    substitution.LoadForMaterial(dbs, u"M4"_s, kSubstVersion);
    ASSERT_EQ(substitution.Anchor().GetSetNr(), u"S4"_s);
    // IsEmpty is true although the set still holds M4: a single item without linked sets offers
    // nothing to substitute.
    ASSERT_TRUE(substitution.Anchor().IsEmpty());
    substitution.Save();
    EXPECT_FALSE(dbs.RecordExists(u"S_SET"_s, { u"ST_ST_NR"_s }, { u"S4"_s }));
    EXPECT_FALSE(dbs.RecordExists(u"S_ITEMS"_s, { u"SI_ST_NR"_s }, { u"S4"_s }));
    EXPECT_FALSE(dbs.RecordExists(u"S_CHAIN"_s, { u"SC_MATNR"_s }, { u"M4"_s }));
    // S1 also lists M4 as an item. It must survive, since only the set anchored at M4 is removed.
    EXPECT_TRUE(dbs.RecordExists(u"S_SET"_s, { u"ST_ST_NR"_s }, { u"S1"_s }));
}

TEST_P(SubstitutionH2, RemoveItem_NeverRemovesTheLastItem)
{
    TEditSubstitution substitution;
    substitution.LoadForMaterial(dbs, u"M1"_s, kSubstVersion);
    TEditSubstitutionSet *set = nullptr;
    // The return value is the index to select next. With 5.1 item 00003 is last, at index 2, and
    // the one before it is index 1. With 5.7 the order is 00002, 00003, 00001, and index 1 is then
    // the item that moved up.
    EXPECT_EQ(substitution.RemoveItem(
                  u"S1"_s, kSubstVersion, u"M4"_s, kSubstVersion, u"00003"_s, true, &set),
        1)
        << "the last of several items selects the one before";
    EXPECT_EQ(set, &substitution.Anchor());
    // Running number 00001 exists but belongs to M1, so material and number must both match. No
    // match gives -1.
    EXPECT_EQ(substitution.RemoveItem(
                  u"S1"_s, kSubstVersion, u"M9"_s, kSubstVersion, u"00001"_s, true, &set),
        -1);
    EXPECT_GE(substitution.RemoveItem(
                  u"S1"_s, kSubstVersion, u"M1"_s, kSubstVersion, u"00001"_s, true, &set),
        0);
    ASSERT_EQ(set->Items().Count(), 1);
    // The remaining item is M3. Removing it is refused with the same -1 as an unknown item, so a
    // caller cannot tell the two apart by the result.
    EXPECT_EQ(substitution.RemoveItem(u"S1"_s, kSubstVersion, set->Items().Items(0)->GetMatNr(),
                  kSubstVersion, set->Items().Items(0)->GetLfdNr(), true, &set),
        -1);
    EXPECT_EQ(set->Items().Count(), 1);
}

TEST_P(SubstitutionH2, AFailedSave_LeavesTheTablesAsTheyWere)
{
    // M2's first row is a place link: a virtual anchor with the stored set P1
    // as successor, whose items are stored already
    TEditSubstitution substitution;
    substitution.LoadForMaterial(dbs, u"M2"_s, kSubstVersion);
    ASSERT_TRUE(substitution.Anchor().IsVirtual());
    // The flag is 0 here, while the virtual anchor of M3, which has no chain row at all, starts
    // with 1.
    EXPECT_EQ(substitution.Anchor().GetFieldText(u"S_SET"_s, u"ST_BESTFLAG"_s), u"0"_s);
    ASSERT_EQ(substitution.Anchor().Successors().Count(), 1);
    const TZubRecords sets = AllRows(u"S_SET"_s);
    const TZubRecords items = AllRows(u"S_ITEMS"_s);
    const TZubRecords chain = AllRows(u"S_CHAIN"_s);

    // The type is kept wide on purpose, as the failure may come from the database layer; what
    // counts is the state left behind.
    EXPECT_THROW(substitution.Save(), std::exception);

    EXPECT_EQ(dbs.GetTransactionLevel(), 0);
    for (const auto &[table, before] : { std::pair { u"S_SET"_s, &sets },
             std::pair { u"S_ITEMS"_s, &items }, std::pair { u"S_CHAIN"_s, &chain } }) {
        const TZubRecords after = AllRows(table);
        ASSERT_EQ(after.Count(), before->Count()) << table.toStdString();
        for (int i = 0; i < after.Count(); ++i)
            EXPECT_GE(before->IndexOfRecord(*after.GetRecord(i)), 0) << table.toStdString();
    }
}

TEST_P(SubstitutionH2, CopyUnderNewNumbers_RenumbersTheWholeTreeAndOutlivesTheOriginal)
{
    Set(u"S2"_s);
    Item(u"S2"_s, u"00001"_s, u"M2"_s);
    Chain(QString(), QString(), QString(), u"S1"_s, u"S2"_s);
    // Declared outside the block so that it outlives original. Anything the copy still borrowed
    // from it would be gone by the checks below.
    TEditSubstitution copy;
    {
        TEditSubstitution original;
        original.LoadForMaterial(dbs, u"M1"_s, kSubstVersion);
        ASSERT_EQ(original.Anchor().Successors().Count(), 1);
        copy.AssignAsNew(original);
    }
    TEditSubstitutionAnchorSet &anchor = copy.Anchor();
    const QString number = anchor.GetSetNr();
    EXPECT_NE(number, u"S1"_s);
    EXPECT_EQ(anchor.GetSetVer(), QString());
    // The anchor's link points from the set to itself, so both ends must take the new number. One
    // left at S1 would tie the copy to the stored set.
    EXPECT_EQ(anchor.Link().GetSourceNr(), number);
    EXPECT_EQ(anchor.Link().GetDestNr(), number);
    for (int i = 0; i < anchor.Items().Count(); ++i)
        EXPECT_EQ(anchor.Items().Items(i)->GetSetNr(), number);
    TEditSubstitutionSet *successor = anchor.Successors().Items(0);
    EXPECT_NE(successor->GetSetNr(), u"S2"_s);
    EXPECT_NE(successor->GetSetNr(), number);
    // A successor is renumbered in three places: the set, the source of its link and its items.
    // Each has to follow, or the copy would mix old and new numbers.
    EXPECT_EQ(successor->Link().GetSourceNr(), number);
    EXPECT_EQ(successor->Items().Items(0)->GetSetNr(), successor->GetSetNr());
    // new numbers still come from the copy once the original is gone
    EXPECT_FALSE(successor->NewSetNumber().isEmpty());
    EXPECT_TRUE(copy.IsValid());
}

INSTANTIATE_TEST_SUITE_P(Versions, SubstitutionH2, testing::Values(u"5.1"_s, u"5.7"_s),
    [](const testing::TestParamInfo<QString> &info) {
        // Test names may hold only letters, digits and underscores, so 5.1 becomes V51. Any other
        // value is named V57, and a third version needs a name of its own here.
        return info.param == u"5.1"_s ? std::string("V51") : std::string("V57");
    });

} // namespace
