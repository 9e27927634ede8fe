// The database object's structure update and checks over the in-memory
// driver: the open state, events and transaction level it restores, also
// after a failure, and the reports of the checks.

#include "catalogue/zub_dbs_base.h"

#include "foundation/core/zub_exception.h"
#include "zub_dbs_test_fixture.h"

#include <gtest/gtest.h>

using namespace zubdbstest;

namespace
{

// Lets the tests damage the driver's tables or make a call fail, and then checks what the
// structure update repairs, what state it leaves behind and what the checks report. Tables are
// changed directly in db, behind the back of dbs, and UpdateAll runs the whole update from the
// program's dictionary to version 6.1.
class DbsStructure : public DbsTest
{
protected:
    bool UpdateAll(QStringList *errors = nullptr)
    {
        // Kept in a local for the whole call, because UpdateStructure works on a reference to the
        // description that it holds.
        const IRefZubDataBaseDescription dictionary = config->GetDataBaseDescriptionRef();
        return dbs.UpdateStructure(
            *dictionary->GetDescription(), {}, 6.1, nullptr, QString(), errors, true);
    }
};

TEST_F(DbsStructure, UpdateStructure_RestoresOpenStateEventsAndLevel)
{
    db->Tables.remove(u"NOTIZ"_s);
    Open();
    // Two levels are opened so that a restored level of 2 cannot be confused with a plain reset to
    // 0 or 1.
    dbs.StartTransaction();
    dbs.StartTransaction();
    int connects = 0;
    dbs.SetOnConnect([&](IZubDbs &) { ++connects; });

    EXPECT_TRUE(UpdateAll());
    EXPECT_TRUE(db->Tables.contains(u"NOTIZ"_s));
    EXPECT_TRUE(dbs.IsConnected());
    EXPECT_EQ(dbs.GetTransactionLevel(), 2);
    EXPECT_FALSE(dbs.IsStructureUpdating());
    EXPECT_TRUE(dbs.GetChangeEventsEnabled());
    EXPECT_TRUE(dbs.GetConnectEventEnabled());
    // Both levels are closed before the database is disconnected for the second half of the test.
    while (dbs.GetTransactionLevel() > 0)
        dbs.Commit();

    // a closed database stays closed
    dbs.SetConnected(false);
    db->Tables.remove(u"NOTIZ"_s);
    EXPECT_TRUE(UpdateAll());
    EXPECT_TRUE(db->Tables.contains(u"NOTIZ"_s));
    EXPECT_FALSE(dbs.IsConnected());
}

TEST_F(DbsStructure, UpdateStructure_FailureRestoresStateAndReachesCaller)
{
    Open();
    // Switched off first, so that the check below can tell a restored value from one that was
    // simply switched on again.
    dbs.SetChangeEventsEnabled(false);
    db->FailBegin = true; // the character test's transaction fails
    EXPECT_THROW(UpdateAll(), QKException);
    db->FailBegin = false;
    EXPECT_TRUE(dbs.IsConnected());
    EXPECT_FALSE(dbs.IsStructureUpdating());
    EXPECT_FALSE(dbs.GetChangeEventsEnabled());
    EXPECT_TRUE(dbs.GetConnectEventEnabled());
    EXPECT_EQ(dbs.GetTransactionLevel(), 0);
}

TEST_F(DbsStructure, UpdateStructure_WithoutKeyValueTableFailsTheCharacterTests)
{
    Open();
    QStringList errors;
    // The result stays true although both character tests fail; they show only in the error list.
    EXPECT_TRUE(UpdateAll(&errors));
    EXPECT_EQ(errors,
        (QStringList { u"Latin1-Test fehlgeschlagen"_s, u"Unicode-Test fehlgeschlagen"_s }));
}

TEST_F(DbsStructure, CheckMissingTables_ListsEachMissingTable)
{
    Open();
    QString message;
    EXPECT_TRUE(dbs.CheckMissingTables(message, false));
    EXPECT_TRUE(message.isEmpty());
    db->Tables.remove(u"NOTIZ"_s);
    db->Tables.remove(u"TEIL"_s);
    EXPECT_FALSE(dbs.CheckMissingTables(message, false));
    // Each line gives the display name and then the table. The order is neither alphabetical nor
    // that of the removals above.
    EXPECT_EQ(message, u"Folgende Tabellen fehlen: \n - Teil (TEIL)\n - Notiz (NOTIZ)"_s);
}

TEST_F(DbsStructure, CheckTableStructure_TypeRules)
{
    Open();
    TMemTable &teil = db->Tables[u"TEIL"_s];
    teil.Columns[u"T_MENGE"_s].Type = FeldTyp::String; // Integer stored as text
    teil.Columns[u"T_AKTIV"_s] = TMemColumn { FeldTyp::String, 1 }; // Boolean as one character
    teil.Columns[u"T_PREIS"_s].Type = FeldTyp::String; // prices are texts anyway
    teil.Columns.remove(u"T_NAME"_s);
    QStringList report;
    EXPECT_FALSE(dbs.CheckTableStructure(u"TEIL"_s, &report, false));
    // Four columns were changed but only two lines are expected: one for the missing column and
    // one for a type that really conflicts.
    ASSERT_EQ(report.size(), 2) << report.join(u'\n').toStdString();
    EXPECT_TRUE(report[0].endsWith(u": Feld nicht gefunden"_s)) << report[0].toStdString();
    EXPECT_TRUE(report[1].startsWith(u"Teil."_s)) << report[1].toStdString();
    EXPECT_TRUE(report[1].contains(u": Feldtyp unterschiedlich (Konfiguration: "_s))
        << report[1].toStdString();
}

TEST_F(DbsStructure, KeyValue_WithoutTableNeitherReadsNorWrites)
{
    Open();
    db->Calls.clear();
    dbs.WriteKeyValue(u"SearchIndexKey"_s, u"Valid"_s);
    // The old value shows that a read without the table still clears the result instead of leaving
    // it alone.
    QString value = u"x"_s;
    dbs.ReadKeyValue(u"SearchIndexKey"_s, value);
    EXPECT_EQ(value, QString());
    EXPECT_FALSE(dbs.IsSearchIndexValid());
    for (const QString &call : std::as_const(db->Calls))
        EXPECT_FALSE(call.contains(u"KEYVALUE"_s)) << call.toStdString();
}

} // namespace
