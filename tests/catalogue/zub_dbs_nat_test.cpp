// The database front through the database object: driver creation by kind,
// opening and closing, nested transactions, the record filter, writes with
// events, time stamps and cut values, keys that cannot fit, and blobs.

#include "zub_dbs_test_fixture.h"

#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_date_texts.h"
#include "foundation/text/zub_format.h"
#include "ui/zub_translate.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

using namespace zubdbstest;

namespace
{
// Runs the call and answers the message it raised; empty when none.
template <class Call> QString RaisedMessage(Call &&call)
{
    // Only QKException is caught here, so any other exception type leaves the call and fails the
    // test. An exception with an empty text looks the same as no exception, which is why the
    // callers compare against a definite message or check that it is not empty.
    try {
        call();
    } catch (const QKException &e) {
        return e.WideMessage();
    }
    return QString();
}

// Sets no T_STAMP, so a stamp found later on a stored row comes from the write itself or from a
// value the test added on purpose.
TZubRecord PartRecord(const QString &number, const QString &name)
{
    TZubRecord record;
    record.SetValue(u"T_NR"_s, number);
    record.SetValue(u"T_NAME"_s, name);
    return record;
}
} // namespace

// --- kinds and drivers -------------------------------------------------------------------

TEST_F(DbsTest, KindList_FixedKindsInOrder_EmbeddedOnlyInAuthoringMode)
{
    // Both lists start with a leftover entry, so the exact comparison also proves that the call
    // replaces the content instead of appending to it.
    QStringList keys { u"old"_s };
    QStringList captions { u"old"_s };
    dbs.GetDataBaseTypes(keys, captions);
    EXPECT_EQ(keys,
        (QStringList { u"H2Database"_s, u"ADOMSSQL"_s, u"OracleNative"_s, u"MySQLNative"_s }));
    EXPECT_EQ(captions,
        (QStringList { TranslateW(u"!!H2 Datenbank"_s),
            TranslateW(u"!!Microsoft SQL-Server über ADO"_s), TranslateW(u"!!Oracle SQL Direkt"_s),
            TranslateW(u"!!MySQL Direkt"_s) }));

    // The lists still hold the four kinds from the call before. With authoring mode off the
    // embedded-only request has to empty them, not just leave them alone.
    dbs.GetDataBaseTypes(keys, captions, true);
    EXPECT_TRUE(keys.isEmpty());
    EXPECT_TRUE(captions.isEmpty());
    config->SetAuthoringMode(true);
    dbs.GetDataBaseTypes(keys, captions, true);
    EXPECT_EQ(keys, QStringList { u"H2Database"_s });
}

TEST_F(DbsTest, DriverKinds_AvailabilityAndReasons)
{
    EXPECT_TRUE(dbs.IsDriverKindAvailable(MemoryKind));
    EXPECT_TRUE(dbs.IsDriverAvailable());
    EXPECT_FALSE(dbs.IsDriverKindAvailable(u"Paradox"_s));
    EXPECT_FALSE(dbs.IsDriverKindAvailable(u"memorytest"_s)); // kinds compare exactly
    // The flag sits in the shared database object and not in a driver, so it also decides for
    // drivers that are created later.
    db->Available = false;
    EXPECT_FALSE(dbs.IsDriverAvailable());
    // a driver class without its own check: a fresh driver is asked
    TZubDbsDriverRegistry::RegisterDriver(
        u"MemoryProbe"_s, [database = db] { return std::make_unique<TMemoryDriver>(database); });
    // The registered factory hands out drivers on the same database object, so the answer for this
    // kind follows the Available flag: false now, true once the flag is set again two lines down.
    EXPECT_FALSE(dbs.IsDriverKindAvailable(u"MemoryProbe"_s));
    db->Available = true;
    EXPECT_TRUE(dbs.IsDriverKindAvailable(u"MemoryProbe"_s));
    // The registry is reached through static calls and is not part of the fixture's objects, so
    // the extra kind has to be taken out by hand. The checks before it are EXPECTs, so a failed
    // one still lets the removal run.
    TZubDbsDriverRegistry::Unregister(u"MemoryProbe"_s);
    EXPECT_FALSE(dbs.IsDriverKindAvailable(u"MemoryProbe"_s));

    struct Row {
        QString kind;
        QString text;
    };
    // Two of the fixed kinds share the general text for an unknown error. For an unknown kind the
    // name is appended after a space, so the row for Paradox expects the translated text followed
    // by " Paradox".
    const Row rows[] = {
        { u"H2Database"_s,
            TranslateW(u"!!h2.jar nicht gefunden oder JAVA SE 6 nicht verfügbar"_s) },
        { u"ADOMSSQL"_s, TranslateW(u"!!Unbekannter Fehler"_s) },
        { u"OracleNative"_s, TranslateW(u"!!Net8 Client nicht installiert"_s) },
        { u"MySQLNative"_s, TranslateW(u"!!Unbekannter Fehler"_s) },
        { u"Paradox"_s, TranslateW(u"!!Unbekannter Datenbanktyp:"_s) + u" Paradox"_s },
    };
    for (const Row &row : rows) {
        QString text;
        dbs.GetDriverKindError(row.kind, text);
        EXPECT_EQ(text, row.text) << row.kind.toStdString();
    }
}

TEST_F(DbsTest, SetDataBaseTyp_UnknownKindLeavesNoDriver)
{
    dbs.SetDataBaseTyp(MemoryKind);
    EXPECT_EQ(dbs.GetDataBaseTyp(), MemoryKind);
    EXPECT_EQ(dbs.GetDriver().DatabaseKind(), MemoryKind);
    // Passing an unknown kind drops the working driver as well. GetDataBaseTyp then answers empty
    // rather than "Paradox", because it reports the driver that exists and not the last name asked
    // for.
    dbs.SetDataBaseTyp(u"Paradox"_s);
    EXPECT_EQ(dbs.GetDataBaseTyp(), QString());
    EXPECT_EQ(dbs.Nat().CurrentDriverOrNull(), nullptr);
    // operations on the current driver never create one
    EXPECT_EQ(RaisedMessage([&] { dbs.GetMaxBlobSize(); }),
        TranslateW(u"!!TZubDbs hat noch keine gültige Datenbank"_s));
    // GetDriver creates the configured kind
    EXPECT_EQ(dbs.GetDriver().DatabaseKind(), MemoryKind);

    // The configuration must name the unknown kind too. With the old entry GetDriver would fall
    // back to the configured memory kind, as it did just above, and nothing would be raised.
    config->WriteString(u"DATABASE\\TYP"_s, u"Paradox"_s);
    dbs.SetDataBaseTyp(u"Paradox"_s);
    EXPECT_EQ(RaisedMessage([&] { dbs.GetDriver(); }),
        TranslateW(u"!!TZubDbs hat noch keine gültige Datenbank"_s));
}

TEST_F(DbsTest, Driver_ReadsTheConfigurationThroughTheFront)
{
    TZubDbsDataBase &driver = dbs.GetDriver();
    // ASSERT rather than EXPECT, since the lines below follow these pointers and would crash on
    // null.
    ASSERT_NE(driver.Config(), nullptr);
    ASSERT_NE(driver.Config()->GetDataDictionary(), nullptr);
    EXPECT_TRUE(driver.Config()->GetDataDictionary()->HasTable(u"TEIL"_s));
    // Compares pointers: the driver sees the very settings object of the fixture, not a copy of
    // it.
    EXPECT_EQ(driver.Config()->GetSettings(), config.get());
    EXPECT_EQ(driver.GetConfigPath(), u"DATABASE\\MemoryTest"_s);
    EXPECT_EQ(driver.Config()->GetTableDisplayName(u"TEIL"_s), TranslateW(u"!!Teil"_s));
    EXPECT_TRUE(driver.Config()->IsUserDataTable(u"NOTIZ"_s));
    EXPECT_FALSE(driver.Config()->IsUserDataTable(u"TEIL"_s));
    // The driver made above stays in use and is not created again. That it answers null now shows
    // that it asks the front on each call and keeps no configuration pointer of its own.
    dbs.SetConfig(nullptr);
    EXPECT_EQ(driver.Config(), nullptr);
}

TEST_F(DbsTest, Structure_NewTableIsKnownAtOnce)
{
    Open();
    // The question is asked once before the table exists, so that a negative answer remembered
    // from here would make the second check fail.
    EXPECT_FALSE(dbs.HasDataBaseField(u"DUT_NOTIZ"_s, u"N_TEXT"_s));
    const IRefZubDataBaseDescription dictionary = config->GetDataBaseDescriptionRef();
    // The dictionary describes the table as NOTIZ. The last argument is put in front of that name,
    // so the table created in the database is DUT_NOTIZ.
    dbs.UpdateTableStructure(
        *dictionary->GetDescription()->FindTable(u"NOTIZ"_s), nullptr, 6.1, u"DUT_"_s);
    EXPECT_TRUE(dbs.HasDataBaseField(u"DUT_NOTIZ"_s, u"N_TEXT"_s));
    EXPECT_TRUE(db->Calls.contains(u"create DUT_NOTIZ"_s));
}

TEST_F(DbsTest, Config_MissingOneRaisesAndKeepsTheDatabaseClosed)
{
    // A second front that was never given a configuration; the one from the fixture has one and
    // could not show this case.
    TTestDbs other;
    EXPECT_EQ(RaisedMessage([&] { other.GetConfig(); }),
        TranslateW(u"!!TZubDbs wurde kein Konfigurationsobjekt zugewiesen"_s));
    EXPECT_FALSE(other.IsConnected());
    other.SetConnectedEx(true, false, false); // without a configuration nothing happens
    EXPECT_FALSE(other.IsConnected());
    EXPECT_TRUE(db->Calls.isEmpty());
}

// --- opening and closing -----------------------------------------------------------------

TEST_F(DbsTest, Open_FreshDriverEachTime_LoginAskedOnlyUntilTheFirstSuccess)
{
    int connectEvents = 0;
    // The handler runs for closing as well as for opening, so the counter below counts changes of
    // the connection and not just successful opens.
    dbs.SetOnConnect([&](IZubDbs &sender) {
        EXPECT_EQ(&sender, &dbs.Nat());
        ++connectEvents;
    });
    dbs.SetLoginUser(u"anna"_s);
    dbs.SetLoginPassword(u"geheim"_s);
    Open();
    EXPECT_EQ(db->User, u"anna"_s);
    EXPECT_EQ(db->Password, u"geheim"_s);
    EXPECT_TRUE(db->AskLogin);
    EXPECT_FALSE(db->Silent);
    dbs.SetConnected(true); // already open: nothing
    EXPECT_EQ(connectEvents, 1);

    dbs.SetConnected(false);
    EXPECT_FALSE(dbs.IsConnected());
    dbs.SetConnected(false); // closed already: nothing
    EXPECT_EQ(connectEvents, 2);
    // One open and one close although SetConnected was called with each value twice: asking for
    // the state the connection already has never gets to the driver.
    EXPECT_EQ(db->Calls, (QStringList { u"open"_s, u"close"_s }));

    Open();
    // The first open succeeded, so this one goes ahead with the known login and does not ask.
    EXPECT_FALSE(db->AskLogin);
    // Two opens, two drivers: state held inside a driver does not survive a close, and whatever
    // must survive has to live in the front or in the database object.
    EXPECT_EQ(db->DriversCreated, 2);

    // Closes and opens again in one call, with the new login, silently and without asking. The new
    // user also replaces the stored one, as GetLoginUser shows.
    dbs.Relogin(u"bert"_s, u"neu"_s);
    EXPECT_EQ(db->User, u"bert"_s);
    EXPECT_FALSE(db->AskLogin);
    EXPECT_TRUE(db->Silent);
    EXPECT_EQ(dbs.GetLoginUser(), u"bert"_s);

    // Forgets that a login has already succeeded. It has to come before Reconnect, which would
    // otherwise open without asking, like the second open above.
    dbs.ResetFirstConnect();
    dbs.Reconnect();
    EXPECT_TRUE(db->AskLogin);
    EXPECT_TRUE(db->StoredLogin);

    dbs.SetConnectEventEnabled(false);
    dbs.SetConnected(false);
    // The count runs 1 for the first open, 2 for the close, 3 for the second open, 5 after Relogin
    // and 7 after Reconnect, which each close and open. The last close happens with events
    // switched off and adds nothing.
    EXPECT_EQ(connectEvents, 7);
}

TEST_F(DbsTest, Open_DriverThatCannotRunIsNotAsked)
{
    db->Available = false;
    QString reason;
    // The reason is fetched from the front first, so the expected message can be put together from
    // the same text: a fixed English lead, a blank line, then the reason.
    dbs.GetDriverError(reason);
    EXPECT_EQ(RaisedMessage([&] { dbs.SetConnected(true); }),
        u"ERROR!: The database can not be opened, because of an problem with the database driver:\r\n\r\n"_s
            + reason);
    EXPECT_FALSE(dbs.IsConnected());
    EXPECT_TRUE(db->Calls.isEmpty());
}

TEST_F(DbsTest, Open_FailureRaisesTheConnectEventAndPassesTheError)
{
    int connectEvents = 0;
    dbs.SetOnConnect([&](IZubDbs &) { ++connectEvents; });
    db->FailOpen = true;
    // The driver's own words arrive unchanged, without the lead text that is used when the driver
    // cannot run at all.
    EXPECT_EQ(RaisedMessage([&] { dbs.SetConnected(true); }), u"Connection refused"_s);
    // The event also fires for an attempt that failed, so a handler must look at the connection
    // state and not take the call as proof of an open database.
    EXPECT_EQ(connectEvents, 1);
    EXPECT_FALSE(dbs.IsConnected());
    EXPECT_EQ(dbs.GetTransactionLevel(), 0);
}

TEST_F(DbsTest, Close_BeforeDisconnectHandlerMayKeepItOpen)
{
    int asked = 0;
    // The first argument is the state being asked for, false for a close. The second is the
    // answer, which the handler changes through the reference.
    dbs.OnBeforeDisconnect = [&](bool value, bool &allow) {
        EXPECT_FALSE(value);
        ++asked;
        allow = false;
    };
    dbs.SetConnected(false); // closed: not asked
    EXPECT_EQ(asked, 0);
    Open();
    dbs.SetConnected(false);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(dbs.IsConnected());
    // This handler leaves the answer untouched and the close goes through, so the front sets it to
    // true before asking. Only a handler that writes false keeps the database open.
    dbs.OnBeforeDisconnect = [&](bool, bool &) { ++asked; };
    dbs.SetConnected(false);
    EXPECT_FALSE(dbs.IsConnected());
}

// --- transactions ------------------------------------------------------------------------

TEST_F(DbsTest, Transactions_OnlyTheOutermostLevelReachesTheDriver)
{
    Open();
    // Takes the "open" entry out of the log, so that the check for an empty log below speaks of
    // Commit and Rollback alone.
    db->Calls.clear();
    dbs.Commit(); // level 0: nothing
    dbs.Rollback();
    EXPECT_TRUE(db->Calls.isEmpty());
    EXPECT_EQ(dbs.GetTransactionLevel(), 0);

    dbs.StartTransaction();
    dbs.StartTransaction();
    EXPECT_EQ(dbs.GetTransactionLevel(), 2);
    TZubRecord part = PartRecord(u"1"_s, u"Welle"_s);
    dbs.InsertRecord(u"TEIL"_s, part);
    dbs.Rollback(); // inner: undoes nothing by itself
    // Ends level 1 and so decides for the whole transaction. The row is kept although the inner
    // level was rolled back; a caller who wants the work undone has to roll back the outermost
    // level too.
    dbs.Commit();
    EXPECT_EQ(dbs.GetTransactionLevel(), 0);
    EXPECT_EQ(db->Writes(), (QStringList { u"begin"_s, u"insert TEIL"_s, u"commit"_s }));
    EXPECT_EQ(PartNumbers(), QStringList { u"1"_s });
}

TEST_F(DbsTest, Transactions_NestedRollbackLeavesNoRow)
{
    Open();
    dbs.StartTransaction();
    dbs.StartTransaction();
    TZubRecord first = PartRecord(u"1"_s, u"Welle"_s);
    TZubRecord second = PartRecord(u"2"_s, u"Lager"_s);
    dbs.InsertRecord(u"TEIL"_s, first);
    dbs.InsertRecord(u"TEIL"_s, second);
    // Lowers the level from 2 to 1 without a call to the driver. The next one goes from 1 to 0 and
    // sends the single rollback that removes both rows.
    dbs.Rollback();
    dbs.Rollback();
    EXPECT_EQ(dbs.GetTransactionLevel(), 0);
    EXPECT_TRUE(PartNumbers().isEmpty());
    EXPECT_EQ(db->Writes(),
        (QStringList { u"begin"_s, u"insert TEIL"_s, u"insert TEIL"_s, u"rollback"_s }));
}

TEST_F(DbsTest, Transactions_FailuresOfTheDriverReachTheCaller)
{
    Open();
    dbs.StartTransaction();
    db->FailCommit = true;
    EXPECT_EQ(RaisedMessage([&] { dbs.Commit(); }), u"commit failed: disk full"_s);
    // The level is back at 0 even though the commit failed. Calling Commit a second time would
    // therefore do nothing, because at level 0 it never reaches the driver.
    EXPECT_EQ(dbs.GetTransactionLevel(), 0);

    db->FailBegin = true;
    EXPECT_EQ(RaisedMessage([&] { dbs.StartTransaction(); }), u"cannot begin"_s);
    // A begin that fails must not leave the level at 1. Otherwise a later StartTransaction would
    // count as nested and never begin a transaction in the driver.
    EXPECT_EQ(dbs.GetTransactionLevel(), 0); // nothing left for the caller to end
}

TEST_F(DbsTest, Close_WithOpenTransactionRollsBackAndReports)
{
    Open();
    dbs.StartTransaction();
    dbs.StartTransaction();
    TZubRecord part = PartRecord(u"1"_s, u"Welle"_s);
    dbs.InsertRecord(u"TEIL"_s, part);
    // The close is carried out and then reported: the exception arrives with the connection
    // already down, the level at 0 and the row gone. Only the presence of a message is checked,
    // not its wording.
    const QString message = RaisedMessage([&] { dbs.SetConnected(false); });
    EXPECT_FALSE(message.isEmpty());
    EXPECT_FALSE(dbs.IsConnected());
    EXPECT_EQ(dbs.GetTransactionLevel(), 0);
    EXPECT_TRUE(PartNumbers().isEmpty());
    // Two open levels, but one rollback, since the driver knew of one transaction only.
    EXPECT_EQ(db->Writes(), (QStringList { u"begin"_s, u"insert TEIL"_s, u"rollback"_s }));
    EXPECT_EQ(db->Calls.count(u"commit"_s), 0);

    // the next open starts without a transaction
    Open();
    // A deliberate close forgets the level. That differs from a lost connection, where the next
    // open brings the level back, as the test below shows.
    EXPECT_EQ(dbs.GetTransactionLevel(), 0);
}

TEST_F(DbsTest, Reopen_AfterALostConnectionRestoresTheLevel)
{
    Open();
    dbs.StartTransaction();
    dbs.StartTransaction();
    // Cuts the connection at the driver without going through the front's close, so the front
    // still holds its level of 2 when it opens again.
    Memory().DropConnection();
    EXPECT_FALSE(dbs.IsConnected());
    db->Calls.clear();
    Open();
    EXPECT_EQ(dbs.GetTransactionLevel(), 2);
    // The driver gets one begin for both levels. The caller's two pending Commit or Rollback calls
    // therefore still match the level after the reopening.
    EXPECT_EQ(db->Calls, (QStringList { u"open"_s, u"begin"_s }));
}

// --- the record filter and deleted rows ----------------------------------------------------

TEST_F(DbsTest, RecordFilter_RejectedRowsInARowAreNeverPresented)
{
    for (const QString &number : { u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s })
        AddPart(number, u"Teil "_s + number);
    Open();
    QStringList asked;
    // The handler reads the candidate row through the query handle it is given, which already
    // stands on that row, and sets the flag to leave the row out.
    dbs.SetOnFilterRecord(
        [&](IZubDbs &sender, const QString &table, bool &skip, TZubQueryHandle query) {
            TZubRecord row;
            sender.AbfrageGetRecord(query, row);
            asked.append(table + u':' + row.Value(u"T_NR"_s));
            const QString number = row.Value(u"T_NR"_s);
            // Rejects a run of three at the start and a single row in the middle, which leaves 4
            // and 6. A filter step that skipped only one row at a time would present row 2.
            skip = number == u"1"_s || number == u"2"_s || number == u"3"_s || number == u"5"_s;
        });

    const TZubQueryHandle query = dbs.CreateAbfrageSorted(u"TEIL"_s, { u"T_NR"_s }, 0);
    EXPECT_FALSE(dbs.AbfrageEof(query)); // moves past 1, 2, 3 to 4
    TZubRecord row;
    dbs.AbfrageGetRecord(query, row);
    EXPECT_EQ(row.Value(u"T_NR"_s), u"4"_s);
    dbs.AbfrageNext(query); // past 5 to 6
    dbs.AbfrageGetRecord(query, row);
    EXPECT_EQ(row.Value(u"T_NR"_s), u"6"_s);
    dbs.AbfrageNext(query);
    EXPECT_TRUE(dbs.AbfrageEof(query));
    dbs.AbfrageClose(query);
    // Only the first question and the one for row 5 are checked. How often the filter is asked
    // about the same row is left open on purpose by not comparing the whole list.
    EXPECT_TRUE(asked.startsWith(u"TEIL:1"_s));
    EXPECT_TRUE(asked.contains(u"TEIL:5"_s));

    TZubRecords records;
    // Reading a list goes through the same filter as stepping through a query, so the same two
    // rows remain.
    dbs.ReadAllRecords(records, u"TEIL"_s);
    EXPECT_EQ(Numbers(records), (QStringList { u"4"_s, u"6"_s }));
    // ReadAllRecords has to close the query it opens for itself; the one opened by the test was
    // closed above.
    EXPECT_EQ(db->OpenQueries, 0);
}

TEST_F(DbsTest, DeletedRows_ListReadsLeaveThemOutQueriesReturnThem)
{
    // The rows are put in place before the database is opened, so no write of the front replaces
    // the stamps given here.
    AddPart(u"1"_s, u"a"_s);
    AddPart(u"2"_s, u"b"_s, u"DEL"_s);
    AddPart(u"3"_s, u"c"_s, u"UPD"_s);
    Open();
    TZubRecords records;
    dbs.ReadAllRecords(records, u"TEIL"_s);
    EXPECT_EQ(Numbers(records), (QStringList { u"1"_s, u"3"_s }));
    EXPECT_FALSE(records.GetRecord(0)->IsUpdated());
    EXPECT_TRUE(records.GetRecord(1)->IsUpdated()); // "UPD" counts as updated
    // Naming the deleted row by its exact key does not help either. The list held two records from
    // the read before, so a count of 0 also shows that it is emptied first.
    dbs.ReadRecordsByLists(records, u"TEIL"_s, { u"2"_s }, { u"T_NR"_s });
    EXPECT_EQ(records.Count(), 0);
    dbs.ReadRecordsLikeByLists(records, u"TEIL"_s, 0, { u"*"_s }, { u"T_NR"_s });
    EXPECT_EQ(Numbers(records), (QStringList { u"1"_s, u"3"_s }));
    // a record filter that lets every row pass does not bring it back
    dbs.SetOnFilterRecord(
        [](IZubDbs &, const QString &, bool &skip, TZubQueryHandle) { skip = false; });
    dbs.ReadAllRecords(records, u"TEIL"_s);
    EXPECT_EQ(Numbers(records), (QStringList { u"1"_s, u"3"_s }));
    dbs.SetOnFilterRecord({});

    // the query itself and the object's read of all rows return the row
    const TZubQueryHandle query = dbs.CreateAbfrageByValues(u"TEIL"_s, { u"T_NR"_s }, { u"2"_s });
    TZubRecord row;
    dbs.AbfrageGetRecord(query, row);
    EXPECT_EQ(row.Value(u"T_STAMP"_s), u"DEL"_s);
    // Fetching the current row above did not use it up: reading all rows starts at the current
    // position and still includes it.
    EXPECT_TRUE(dbs.AbfrageReadAll(query, records));
    dbs.AbfrageClose(query);
    EXPECT_EQ(Numbers(records), QStringList { u"2"_s });

    // a single-row read returns it too
    EXPECT_TRUE(dbs.ReadRecord(row, u"TEIL"_s, { u"2"_s }, { u"T_NR"_s }));
    EXPECT_FALSE(dbs.ReadRecord(row, u"TEIL"_s, { u"9"_s }, { u"T_NR"_s }));
    // The record was filled by the successful read just before. A read that finds nothing clears
    // it, so callers cannot mistake old values for a result.
    EXPECT_EQ(row.FieldCount(), 0);
}

TEST_F(DbsTest, Reads_LimitAndIgnoreCase)
{
    // Numbers the parts by how many exist already: Welle becomes 1, WELLE 2, Lager 3 and
    // Wellenring 4.
    for (const QString &name : { u"Welle"_s, u"WELLE"_s, u"Lager"_s, u"Wellenring"_s })
        AddPart(QString::number(PartNumbers().size() + 1), name);
    Open();
    TZubRecords records;
    // Three names begin with a capital W, so a count of 2 comes from the limit and not from the
    // pattern. In the other tests a limit of 0 returns every match.
    dbs.ReadRecordsLikeByLists(records, u"TEIL"_s, 2, { u"W*"_s }, { u"T_NAME"_s });
    EXPECT_EQ(records.Count(), 2);
    // Without a wildcard the whole value has to match apart from case, so Wellenring stays out.
    // The pattern with the star in the next call brings it in as number 4.
    dbs.ReadRecordsIgnoreCaseByLists(records, u"TEIL"_s, true, { u"welle"_s }, { u"T_NAME"_s });
    EXPECT_EQ(Numbers(records), (QStringList { u"1"_s, u"2"_s }));
    dbs.ReadRecordsLikeIgnoreCaseByLists(
        records, u"TEIL"_s, true, { u"welle*"_s }, { u"T_NAME"_s });
    EXPECT_EQ(Numbers(records), (QStringList { u"1"_s, u"2"_s, u"4"_s }));
}

TEST_F(DbsTest, CreateAbfrage_KeyListsOfDifferentLengthRaiseBeforeOpening)
{
    Open();
    db->Calls.clear();
    EXPECT_EQ(RaisedMessage([&] {
        dbs.CreateAbfrage(u"TEIL"_s, { u"T_NR"_s, u"T_NAME"_s }, {}, { u"1"_s });
    }),
        u"TZubDbsNat.CreateAbfrage: "_s
            + TranslateW(u"!!Anzahl der Feldwerte entspricht nicht der Anzahl Feldnamen"_s));
    // Same check and same text as above, but this method does not put its own name in front of the
    // message.
    EXPECT_EQ(RaisedMessage([&] {
        dbs.CreateAbfrageLike(u"TEIL"_s, { u"T_NR"_s, u"T_NAME"_s }, 0, { u"1"_s });
    }),
        TranslateW(u"!!Anzahl der Feldwerte entspricht nicht der Anzahl Feldnamen"_s));
    EXPECT_TRUE(db->Calls.isEmpty());
}

// --- writes ------------------------------------------------------------------------------

TEST_F(DbsTest, Writes_ChangeEventsAroundEachWrite)
{
    Open();
    QStringList events;
    // The pointers tell what kind of write it was: an insert has no key lists, a delete has no
    // record, and deleting all rows has neither. A handler must test them before use.
    dbs.SetOnChange([&](quint8 kind, const QString &table, const QStringList *values,
                        const QStringList *names, const TZubRecord *record) {
        QString text = QString::number(kind) + u' ' + table;
        // Names and values come as a pair, so testing one of them is enough here.
        if (names)
            text += u' ' + names->join(u',') + u'=' + values->join(u',');
        if (record)
            text += u" ["_s + record->ValueOrEmpty(u"T_NAME"_s) + u']';
        events.append(text);
        // the handler sees the database as it is at that moment
        if (kind == ZubChangeKind::AfterInsert) {
            // At the event after the insert the row must already be stored, so a handler may read
            // it back.
            EXPECT_EQ(PartNumbers().size(), 1);
        }
    });
    TZubRecord part = PartRecord(u"1"_s, u"Welle"_s);
    dbs.InsertRecord(u"TEIL"_s, part);
    TZubRecord change;
    change.SetValue(u"T_NAME"_s, u"Achse"_s);
    dbs.UpdateRecord(u"TEIL"_s, { u"T_NR"_s }, nullptr, change, { u"1"_s });
    dbs.DeleteWhere(u"TEIL"_s, { u"T_NR"_s }, { u"1"_s });
    dbs.DeleteAllRecords(u"NOTIZ"_s);
    // Even numbers come before a write and odd ones after it: 0 and 1 for insert, 2 and 3 for
    // update, 4 and 5 for delete. Deleting all rows uses the delete pair with the table name
    // alone.
    EXPECT_EQ(events,
        (QStringList { u"0 TEIL [Welle]"_s, u"1 TEIL [Welle]"_s, u"2 TEIL T_NR=1 [Achse]"_s,
            u"3 TEIL T_NR=1 [Achse]"_s, u"4 TEIL T_NR=1"_s, u"5 TEIL T_NR=1"_s, u"4 NOTIZ"_s,
            u"5 NOTIZ"_s }));

    events.clear();
    dbs.SetChangeEventsEnabled(false);
    dbs.InsertRecord(u"TEIL"_s, part);
    EXPECT_TRUE(events.isEmpty());
    dbs.SetChangeEventsEnabled(true);
    // Calls the handler with just what is passed in; no write stands behind it.
    dbs.FireChangeEvent(ZubChangeKind::AfterDelete, u"X"_s, nullptr, nullptr, nullptr);
    EXPECT_EQ(events, QStringList { u"5 X"_s });
}

TEST_F(DbsTest, TimeStamp_SetOnInsertAndUpdate_KeptWhenSwitchedOff)
{
    Open();
    // Returns a copy of the last row's values, read past the front straight from the memory
    // tables. New rows go to the end, so this is the row inserted last.
    const auto stored = [&] { return db->Tables[u"TEIL"_s].Rows.back().Values; };
    // The length check alone rules out the marks used here, such as UPD, DEL and old, and the
    // decoding rules out eight characters that form no time.
    const auto isStamp = [](const QString &text) {
        return text.size() == 8 && HexStampToDateTime(text).isValid();
    };
    TZubRecord part = PartRecord(u"1"_s, u"Welle"_s);
    part.SetValue(u"T_STAMP"_s, u"UPD"_s);
    dbs.InsertRecord(u"TEIL"_s, part);
    EXPECT_TRUE(isStamp(stored().Value(u"T_STAMP"_s)))
        << stored().Value(u"T_STAMP"_s).toStdString();
    EXPECT_EQ(part.Value(u"T_STAMP"_s), u"UPD"_s); // the caller's record keeps its value

    TZubRecord change;
    change.SetValue(u"T_NAME"_s, u"Achse"_s);
    // The stamp from the insert would pass the check as well. Overwriting it in the store makes
    // sure that a valid stamp afterwards can only come from the update.
    db->Tables[u"TEIL"_s].Rows.back().Values.SetValue(u"T_STAMP"_s, u"old"_s);
    dbs.UpdateRecord(u"TEIL"_s, { u"T_NR"_s }, nullptr, change, { u"1"_s });
    EXPECT_TRUE(isStamp(stored().Value(u"T_STAMP"_s)));
    // The stamp is added on the way to the database and not to the caller's record, which can be
    // used again for another write.
    EXPECT_FALSE(change.HasField(u"T_STAMP"_s));

    // From here on the caller's own T_STAMP is stored as it is. That is the way to write marks
    // like DEL and UPD, which the insert above replaced by a time.
    dbs.SetNoTimeStamp(true);
    EXPECT_TRUE(dbs.GetNoTimeStamp());
    TZubRecord kept = PartRecord(u"2"_s, u"Lager"_s);
    kept.SetValue(u"T_STAMP"_s, u"DEL"_s);
    dbs.InsertRecord(u"TEIL"_s, kept);
    EXPECT_EQ(stored().Value(u"T_STAMP"_s), u"DEL"_s);
    change.SetValue(u"T_STAMP"_s, u"UPD"_s);
    dbs.UpdateRecord(u"TEIL"_s, { u"T_NR"_s }, nullptr, change, { u"2"_s });
    EXPECT_EQ(stored().Value(u"T_STAMP"_s), u"UPD"_s);
    TZubRecord noStamp;
    // Stamping has to be on again for the next insert, or a missing T_STAMP would only show the
    // effect of the switch and not of the dictionary.
    dbs.SetNoTimeStamp(false);
    noStamp.SetValue(u"N_NR"_s, u"1"_s);
    dbs.InsertRecord(u"NOTIZ"_s, noStamp); // no T_STAMP in the dictionary: none added
    EXPECT_FALSE(db->Tables[u"NOTIZ"_s].Rows.back().Values.HasField(u"T_STAMP"_s));
}

TEST_F(DbsTest, Writes_OverLongValueIsCutWithAWarning)
{
    Open();
    QStringList errors;
    // 23 characters for a field of 20, so the last three are lost and "Kugellager mit Dicht" is
    // stored.
    TZubRecord part = PartRecord(u"1"_s, u"Kugellager mit Dichtung"_s);
    dbs.InsertRecord(u"TEIL"_s, part, QString(), &errors);
    EXPECT_EQ(
        db->Tables[u"TEIL"_s].Rows.back().Values.Value(u"T_NAME"_s), u"Kugellager mit Dicht"_s);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.at(0),
        WideFormat(
            TranslateW(
                u"!!Das Feld %s.%s kann nur Werte mit maximal %d Zeichen aufnehmen, der einzufügende Wert (\"%s\") wird abgeschnitten"_s),
            { u"TEIL"_s, u"T_NAME"_s, 20, u"Kugellager mit Dichtung"_s }));
    // The cut is made for the database only; the caller still holds the full text.
    EXPECT_EQ(part.Value(u"T_NAME"_s), u"Kugellager mit Dichtung"_s);

    // without an error list the value is cut all the same
    TZubRecord change;
    // 27 characters. The 20th is the space after "Bohrung", and it stays in the stored value: the
    // cut goes by length and trims nothing.
    change.SetValue(u"T_NAME"_s, u"Zahnrad mit Bohrung und Nut"_s);
    dbs.UpdateRecord(u"TEIL"_s, { u"T_NR"_s }, nullptr, change, { u"1"_s });
    EXPECT_EQ(
        db->Tables[u"TEIL"_s].Rows.back().Values.Value(u"T_NAME"_s), u"Zahnrad mit Bohrung "_s);
}

TEST_F(DbsTest, Writes_Utf8DatabaseCountingBytesCutsUntilTheBytesFit)
{
    // Both settings are made before opening. Together they make the field length count in UTF-8
    // bytes instead of characters.
    db->PersistType = pstUTF8String;
    db->UnicodeTables = false;
    Open();
    const QString value = QString(20, QChar(0x00E4)); // 20 characters, 40 bytes
    QString cut;
    // False means that the value had to be cut. N_TEXT takes 10 here and each character needs 2
    // bytes, so five characters fill it exactly. The lower bound of 8 also accepts a cut that
    // stops one character earlier.
    EXPECT_FALSE(dbs.TruncateToFieldLength(value, u"NOTIZ"_s, cut, true, u"N_TEXT"_s));
    EXPECT_LE(cut.toUtf8().size(), 10);
    EXPECT_GE(cut.toUtf8().size(), 8);
    EXPECT_TRUE(value.startsWith(cut));
    EXPECT_FALSE(dbs.FitsFieldLength(value, u"NOTIZ"_s, u"N_TEXT"_s));
    EXPECT_TRUE(dbs.FitsFieldLength(u"abcdefghij"_s, u"NOTIZ"_s, u"N_TEXT"_s));
    // The flag before the field name chooses which end survives. With false the end is kept, so of
    // the 12 characters the leading "01" is dropped.
    EXPECT_FALSE(dbs.TruncateToFieldLength(u"0123456789AB"_s, u"NOTIZ"_s, cut, false, u"N_TEXT"_s));
    EXPECT_EQ(cut, u"23456789AB"_s);
}

// The record goes with the error as its details, for support; the message
// the user reads holds only the database's words.
TEST_F(DbsTest, Insert_DriverErrorCarriesTheRecordAsItsDetails)
{
    Open();
    db->FailInsertTable = u"TEIL"_s;
    TZubRecord part = PartRecord(u"7"_s, u"Welle"_s);
    // Keeps a T_STAMP that depends on the clock out of the record, so the details can be compared
    // with a fixed text.
    dbs.SetNoTimeStamp(true);
    try {
        dbs.InsertRecord(u"TEIL"_s, part);
        FAIL() << "no exception";
    } catch (const QKDBException &e) {
        EXPECT_EQ(e.WideMessage(), u"Unique index or primary key violation"_s);
        // Fields appear as name and value in the order they were set, separated by a semicolon.
        EXPECT_EQ(e.Details(), u"T_NR = 7; T_NAME = Welle"_s);
    }
    try {
        TZubRecords records;
        records.Add(PartRecord(u"8"_s, u"a"_s));
        records.Add(PartRecord(u"9"_s, u"b"_s));
        // A failure in a batch reports every record of the batch, one per line, and not just the
        // one the database stumbled over.
        dbs.InsertRecords(u"TEIL"_s, records);
        FAIL() << "no exception";
    } catch (const QKDBException &e) {
        EXPECT_EQ(e.WideMessage(), u"Unique index or primary key violation"_s);
        EXPECT_EQ(GetExceptionDetails(e), u"T_NR = 8; T_NAME = a\r\nT_NR = 9; T_NAME = b"_s);
    }
}

TEST_F(DbsTest, Update_NeverWritesBlobs)
{
    AddPart(u"1"_s, u"Welle"_s);
    // The picture goes straight into the stored row, so it is there without any blob write through
    // the front.
    db->Tables[u"TEIL"_s].Rows.back().Blobs[u"T_BILD"_s] = "png";
    Open();
    TZubRecord change;
    change.SetValue(u"T_NAME"_s, u"Achse"_s);
    change.SetValue(u"T_BILD"_s, u"x"_s);
    dbs.UpdateRecord(u"TEIL"_s, { u"T_NR"_s }, nullptr, change, { u"1"_s });
    const TMemRow &row = db->Tables[u"TEIL"_s].Rows.back();
    EXPECT_EQ(row.Values.Value(u"T_NAME"_s), u"Achse"_s);
    // The value given for the blob field is dropped without an error: it neither becomes a plain
    // value of the row nor replaces the picture.
    EXPECT_FALSE(row.Values.HasField(u"T_BILD"_s));
    EXPECT_EQ(row.Blobs.value(u"T_BILD"_s), QByteArray("png"));
}

// --- keys that cannot fit their field ------------------------------------------------------

// A key one character longer than T_NR (10) must not be cut to the key of
// the row "ABCDEFGHIJ" and hit it.
TEST_F(DbsTest, OverLongKey_MatchesNoRow)
{
    AddPart(u"ABCDEFGHIJ"_s, u"Welle"_s);
    Open();
    // 11 characters; cut to the field's 10 it would equal the stored key. Each call below would
    // then read, change or delete the wrong row.
    const QString key = u"ABCDEFGHIJK"_s;
    const QStringList names { u"T_NR"_s };
    TZubRecord record;
    TZubRecords records;
    EXPECT_FALSE(dbs.ReadRecord(record, u"TEIL"_s, { key }, names));
    EXPECT_FALSE(dbs.RecordExists(u"TEIL"_s, names, { key }));
    dbs.ReadRecords(records, u"TEIL"_s, { key }, names);
    EXPECT_EQ(records.Count(), 0);
    dbs.ReadRecordsIgnoreCase(records, u"TEIL"_s, true, { key.toLower() }, names);
    EXPECT_EQ(records.Count(), 0);
    // The star may stand for nothing, but the 11 fixed characters before it already exceed the
    // field, so no stored value can match.
    dbs.ReadRecordsLikeByLists(records, u"TEIL"_s, 0, { key + u'*' }, names);
    EXPECT_EQ(records.Count(), 0);
    // The caller still gets a usable handle. It is at its end at once, counts 0 rows and must be
    // closed like any other.
    const TZubQueryHandle query = dbs.CreateAbfrageByValues(u"TEIL"_s, names, { key });
    EXPECT_TRUE(dbs.AbfrageEof(query));
    EXPECT_EQ(dbs.AbfrageRecordCount(query), 0);
    dbs.AbfrageClose(query);

    TZubRecord change;
    change.SetValue(u"T_NAME"_s, u"Achse"_s);
    dbs.UpdateRecord(u"TEIL"_s, names, nullptr, change, { key });
    // The question mark stands for one character, so this pattern needs 12 and cannot match
    // either.
    dbs.UpdateRecordLikeByLists(u"TEIL"_s, names, nullptr, change, { u"?"_s + key });
    dbs.DeleteWhere(u"TEIL"_s, names, { key });
    dbs.DeleteWhereLike(u"TEIL"_s, names, { key + u"*"_s });
    QBuffer blob;
    blob.setData("data");
    dbs.WriteBlobFromStream(u"TEIL"_s, names, QString(), nullptr, blob, u"T_BILD"_s, { key });
    // ASSERT, because the next lines take the last row of the table, and there would be none if a
    // delete had hit it.
    ASSERT_EQ(PartNumbers(), QStringList { u"ABCDEFGHIJ"_s });
    EXPECT_EQ(db->Tables[u"TEIL"_s].Rows.back().Values.Value(u"T_NAME"_s), u"Welle"_s);
    EXPECT_TRUE(db->Tables[u"TEIL"_s].Rows.back().Blobs.isEmpty());
    // The writes were stopped in the front: the driver was not asked to update or delete anything,
    // not even with a condition that matches no row.
    EXPECT_EQ(db->Writes(), QStringList());

    // a pattern with runs may be longer than the field and still match
    dbs.ReadRecordsLikeByLists(records, u"TEIL"_s, 0, { u"*ABCDE*FGHIJ*"_s }, names);
    EXPECT_EQ(records.Count(), 1);
    EXPECT_TRUE(dbs.RecordExists(u"TEIL"_s, names, { u"ABCDEFGHIJ"_s }));
    EXPECT_EQ(db->OpenQueries, 0);
}

// --- blobs ---------------------------------------------------------------------------------

TEST_F(DbsTest, BlobFiles_MissingEmptyAndTooLargeGiveAWarningAndAnEmptyBlob)
{
    AddPart(u"1"_s, u"Welle"_s);
    // With a limit of 8 bytes the 8-byte file just fits and the 9-byte one is one too many.
    db->MaxBlob = 8;
    Open();
    const QString missing = folder + u"/fehlt.png"_s;
    const QString empty = folder + u"/leer.png"_s;
    const QString large = folder + u"/gross.png"_s;
    const QString fitting = folder + u"/bild.png"_s;
    zubtest::WriteBytes(empty, QByteArray());
    zubtest::WriteBytes(large, QByteArray(9, 'x'));
    zubtest::WriteBytes(fitting, QByteArray("12345678"));
    const QStringList names { u"T_NR"_s };
    // A field without an entry also reads as an empty array here, so this helper does not tell an
    // empty blob from none.
    const auto storedBlob
        = [&] { return db->Tables[u"TEIL"_s].Rows.back().Blobs.value(u"T_BILD"_s); };

    struct Row {
        QString file;
        QString warning;
    };
    // The warning is the text, a space and the path. For a file that is too large the two sizes
    // follow directly after the path, as in "(9 > 8)".
    const Row rows[] = {
        { missing, TranslateW(u"!!Datei wurde nicht gefunden:"_s) + u' ' + missing },
        { empty, TranslateW(u"!!Datei hat die Länge 0:"_s) + u' ' + empty },
        { large, TranslateW(u"!!Datei ist zu groß:"_s) + u' ' + large + u"(9 > 8)"_s },
    };
    for (const Row &row : rows) {
        // Stores a full blob before each case, so that the empty one afterwards must come from the
        // failing write and not from the round before.
        dbs.WriteBlobFromFile(u"TEIL"_s, names, nullptr, fitting, u"T_BILD"_s, { u"1"_s });
        ASSERT_EQ(storedBlob(), QByteArray("12345678"));
        QStringList errors;
        dbs.WriteBlobFromFile(u"TEIL"_s, names, &errors, row.file, u"T_BILD"_s, { u"1"_s });
        EXPECT_EQ(errors, QStringList { row.warning });
        EXPECT_TRUE(storedBlob().isEmpty()) << row.file.toStdString();
    }
    QStringList errors;
    dbs.WriteBlobFromFile(u"TEIL"_s, names, &errors, QString(), u"T_BILD"_s, { u"1"_s });
    EXPECT_TRUE(errors.isEmpty()); // no file named: an empty blob without a warning

    QBuffer stream;
    // The buffers are handed over without being opened; the write deals with that itself.
    stream.setData(QByteArray(9, 'y'));
    dbs.WriteBlobFromStream(u"TEIL"_s, names, QString(), &errors, stream, u"T_BILD"_s, { u"1"_s });
    QBuffer nothing;
    dbs.WriteBlobFromStream(u"TEIL"_s, names, QString(), &errors, nothing, u"T_BILD"_s, { u"1"_s });
    // Warnings are appended to the list, so both calls show up in order. Unlike those for files
    // they name no source.
    EXPECT_EQ(errors,
        (QStringList {
            TranslateW(u"!!Stream ist zu lang"_s), TranslateW(u"!!Stream hat die Länge 0"_s) }));
}

TEST_F(DbsTest, Blobs_ReadIntoStreamsFilesAndTexts)
{
    AddPart(u"1"_s, u"Welle"_s);
    Open();
    const QStringList names { u"T_NR"_s };
    QBuffer source;
    source.setData("\x89PNG data");
    source.open(QIODevice::ReadOnly);
    source.seek(4); // the whole stream is stored, wherever it stands
    dbs.WriteBlobFromStream(u"TEIL"_s, names, QString(), nullptr, source, u"T_BILD"_s, { u"1"_s });

    QBuffer target;
    target.open(QIODevice::ReadWrite);
    EXPECT_TRUE(dbs.ReadBlobToStream(u"TEIL"_s, names, target, u"T_BILD"_s, { u"1"_s }));
    // The read leaves the stream at its start, which is why readAll gets the whole content without
    // a seek.
    EXPECT_EQ(target.pos(), 0);
    EXPECT_EQ(target.readAll(), QByteArray("\x89PNG data"));
    EXPECT_FALSE(dbs.ReadBlobToStream(u"TEIL"_s, names, target, u"T_BILD"_s, { u"2"_s }));

    const QString file = folder + u"/bild.png"_s;
    // The file exists beforehand with other content, so the comparison also shows that it is
    // overwritten and not extended.
    zubtest::WriteBytes(file, "old");
    EXPECT_TRUE(dbs.ReadBlobToFile(u"TEIL"_s, names, file, u"T_BILD"_s, { u"1"_s }));
    EXPECT_EQ(zubtest::ReadBytes(file), QByteArray("\x89PNG data"));
    // This variant gives up the old file even when there is no row to read: it answers false and
    // the file is gone. A caller who still needs the old content must save it first.
    EXPECT_FALSE(dbs.ReadBlobToFileReplacing(u"TEIL"_s, names, file, u"T_BILD"_s, { u"2"_s }));
    EXPECT_FALSE(QFile::exists(file));

    // The last character lies outside the 16-bit range and takes two units, so the text has 8
    // units and its blob 16 bytes.
    const QString text = u"Grüße \U0001F600"_s;
    dbs.WriteBlobText(u"TEIL"_s, names, nullptr, text, u"T_BILD"_s, { u"1"_s });
    QByteArray expected;
    // Builds the expected bytes by hand, low byte first whatever the machine's own order: "ü" is
    // 0x00FC and gives FC 00. No byte order mark and no closing zero are expected.
    for (const QChar c : text) {
        expected.append(char(c.unicode() & 0xFF));
        expected.append(char(c.unicode() >> 8));
    }
    EXPECT_EQ(db->Tables[u"TEIL"_s].Rows.back().Blobs.value(u"T_BILD"_s), expected);
    QString read = u"old"_s;
    dbs.ReadBlobText(u"TEIL"_s, names, read, u"T_BILD"_s, { u"1"_s });
    EXPECT_EQ(read, text);
    // The variable still holds the text from the read above. A missing row has to empty it, and no
    // exception is raised.
    dbs.ReadBlobText(u"TEIL"_s, names, read, u"T_BILD"_s, { u"2"_s });
    EXPECT_EQ(read, QString());
}
