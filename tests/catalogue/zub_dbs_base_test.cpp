// The database object's own work: stored text forms before writes, the
// convenience reads and writes built on the interface, and the display
// filter it holds.

#include "zub_dbs_test_fixture.h"

#include "catalogue/zub_filter.h"

#include "foundation/core/zub_exception.h"
#include "ui/zub_translate.h"

#include <QSignalSpy>

#include <functional>
#include <vector>

#include <gtest/gtest.h>

using namespace zubdbstest;

namespace
{
// Builds the expected warning with the same translation call, so the comparison does not depend on
// the language in use. For 12a the result is the value in double quotes, a blank and the
// translated sentence.
QString IntegerWarning(const QString &value)
{
    return u'"' + value + u"\" "_s
        + TranslateW(u"!!ist kein Integerwert, es wird \"0\" gespeichert."_s);
}
} // namespace

// --- stored text forms --------------------------------------------------------------------

struct NormalizeRow : zubtest::NamedRow {
    QString field;
    QString value;
    // Expected text at the fixture's own database version. The second half of the test, run at
    // version 3.9, compares with the unchanged value instead.
    QString stored;
    // False by default, so a row that leaves it out expects an empty error list and not merely an
    // unchecked one.
    bool warns = false;
};

class DbsNormalizeTest : public DbsTest, public testing::WithParamInterface<NormalizeRow>
{
};

// Runs each row twice over the same record, first with conversion and then with the version
// lowered to 3.9.
TEST_P(DbsNormalizeTest, StoredForm)
{
    const NormalizeRow &row = GetParam();
    TZubRecord record;
    record.SetValue(row.field, row.value);
    QStringList errors;
    dbs.NormalizeRecord(u"TEIL"_s, record, &errors);
    EXPECT_EQ(record.Value(row.field), row.stored);
    EXPECT_EQ(errors, row.warns ? QStringList { IntegerWarning(row.value) } : QStringList());

    // before version 4 nothing is changed
    config->SetDatabaseVersion(3.9);
    // The first call overwrote the field with its stored form, so the input has to be set again
    // before the second pass can show that it is left alone.
    record.SetValue(row.field, row.value);
    dbs.NormalizeRecord(u"TEIL"_s, record, &errors);
    EXPECT_EQ(record.Value(row.field), row.value);
}

// The described type of the field decides the conversion: "ja" becomes 1 in T_AKTIV but stays "ja"
// in T_NAME and in a field the table does not describe. 4294967296 is 2 to the power of 32, too
// large for a 32-bit integer, and gives 0 with a warning, as does an empty integer. An unreadable
// price such as 1.234,56 becomes 0.00 without a warning. A list already in its tagged form is not
// wrapped a second time.
INSTANTIATE_TEST_SUITE_P(Fields, DbsNormalizeTest,
    testing::Values(NormalizeRow { { "BooleanJa" }, u"T_AKTIV"_s, u"ja"_s, u"1"_s },
        NormalizeRow { { "BooleanNein" }, u"T_AKTIV"_s, u"nein"_s, u"0"_s },
        NormalizeRow { { "BooleanX" }, u"T_AKTIV"_s, u"X"_s, u"1"_s },
        NormalizeRow { { "IntegerValid" }, u"T_MENGE"_s, u"-12"_s, u"-12"_s },
        NormalizeRow { { "IntegerTrailingLetter" }, u"T_MENGE"_s, u"12a"_s, u"0"_s, true },
        NormalizeRow { { "IntegerTooLarge" }, u"T_MENGE"_s, u"4294967296"_s, u"0"_s, true },
        NormalizeRow { { "IntegerEmpty" }, u"T_MENGE"_s, QString(), u"0"_s, true },
        NormalizeRow { { "PriceComma" }, u"T_PREIS"_s, u"1,50"_s, u"1.50"_s },
        NormalizeRow { { "PriceInvalid" }, u"T_PREIS"_s, u"1.234,56"_s, u"0.00"_s },
        NormalizeRow { { "ListSeparated" }, u"T_LISTE"_s, u"A;B"_s, u"<SOE>A</SOE><SOE>B</SOE>"_s },
        NormalizeRow { { "ListAlreadySet" }, u"T_LISTE"_s, u"<SOE>A</SOE>"_s, u"<SOE>A</SOE>"_s },
        NormalizeRow { { "TextUnchanged" }, u"T_NAME"_s, u"ja"_s, u"ja"_s },
        NormalizeRow { { "FieldNotDescribed" }, u"X_FREMD"_s, u"ja"_s, u"ja"_s }),
    zubtest::RowName);

// Follows the conversion through the real insert paths: a single record first, then a record list
// written to a prefixed working table.
TEST_F(DbsTest, Insert_InvalidIntegerStoresZeroAndWarns)
{
    Open();
    TZubRecord part;
    part.SetValue(u"T_NR"_s, u"1"_s);
    part.SetValue(u"T_MENGE"_s, u"12a"_s);
    part.SetValue(u"T_AKTIV"_s, u"Ja"_s);
    QStringList errors;
    dbs.InsertRecord(u"TEIL"_s, part, QString(), &errors);
    const TZubRecord &stored = db->Tables[u"TEIL"_s].Rows.back().Values;
    EXPECT_EQ(stored.Value(u"T_MENGE"_s), u"0"_s);
    EXPECT_EQ(stored.Value(u"T_AKTIV"_s), u"1"_s);
    EXPECT_EQ(errors, QStringList { IntegerWarning(u"12a"_s) });
    // the caller's record is brought to the stored forms as well
    EXPECT_EQ(part.Value(u"T_MENGE"_s), u"0"_s);

    // a working copy is normalised by the table's description
    db->Tables[u"DUT_TEIL"_s] = db->Tables[u"TEIL"_s];
    // DUT_TEIL starts as a copy of TEIL with its rows, so the checks below look at the last row,
    // which is the one just inserted.
    TZubRecords copies;
    TZubRecord copy;
    copy.SetValue(u"T_NR"_s, u"2"_s);
    copy.SetValue(u"T_MENGE"_s, u"x"_s);
    copies.Add(copy);
    errors.clear();
    // The prefix is passed next to the full table name. With it the description of TEIL applies to
    // DUT_TEIL, and the invalid T_MENGE is recognised as an integer field.
    dbs.InsertRecords(u"DUT_TEIL"_s, copies, u"DUT_"_s, &errors);
    EXPECT_EQ(db->Tables[u"DUT_TEIL"_s].Rows.back().Values.Value(u"T_MENGE"_s), u"0"_s);
    EXPECT_EQ(errors, QStringList { IntegerWarning(u"x"_s) });
    // The copy never set T_STAMP, so finding the field in the stored row shows that it was added
    // on the way to the table.
    EXPECT_TRUE(db->Tables[u"DUT_TEIL"_s].Rows.back().Values.HasField(u"T_STAMP"_s));
}

// --- reads and writes of the object --------------------------------------------------------

TEST_F(DbsTest, IsTableEmpty)
{
    Open();
    EXPECT_TRUE(dbs.IsTableEmpty(u"TEIL"_s));
    AddPart(u"1"_s, u"Welle"_s);
    EXPECT_FALSE(dbs.IsTableEmpty(u"TEIL"_s));
    // Counts the queries left open in the driver. Both answers, empty and filled, have to close
    // what they opened.
    EXPECT_EQ(db->OpenQueries, 0);
}

// The key check looks at T_NR alone, so a different T_NAME does not matter. The check by chosen
// fields compares the values the record holds for them.
TEST_F(DbsTest, ExistenceByKeyAndRecord)
{
    AddPart(u"1"_s, u"Welle"_s);
    Open();
    TZubRecord part;
    part.SetValue(u"T_NR"_s, u"1"_s);
    part.SetValue(u"T_NAME"_s, u"anders"_s);
    EXPECT_TRUE(dbs.RecordExistsByPrimaryKey(u"TEIL"_s, part));
    // An unknown table answers false and does not raise.
    EXPECT_FALSE(dbs.RecordExistsByPrimaryKey(u"UNBEKANNT"_s, part));
    part.SetValue(u"T_NR"_s, u"2"_s);
    EXPECT_FALSE(dbs.RecordExistsByPrimaryKey(u"TEIL"_s, part));
    EXPECT_FALSE(dbs.RecordExistsForRecord(u"TEIL"_s, { u"T_NAME"_s }, part));
    // The record has no T_MENGE, so there is no value to compare with. That raises, which keeps it
    // apart from the plain "not found" of the line above.
    EXPECT_THROW(dbs.RecordExistsForRecord(u"TEIL"_s, { u"T_MENGE"_s }, part), QKException);

    // Starts with an old entry to show that the call replaces the list and does not append to it.
    QStringList values { u"old"_s };
    QStringList names;
    dbs.GetRecordKeyValues(u"TEIL"_s, part, values, names);
    EXPECT_EQ(names, QStringList { u"T_NR"_s });
    EXPECT_EQ(values, QStringList { u"2"_s });

    EXPECT_TRUE(dbs.FieldExists(u"TEIL"_s, u"T_NAME"_s));
    EXPECT_FALSE(dbs.FieldExists(u"TEIL"_s, u"T_FEHLT"_s));
    EXPECT_TRUE(dbs.TableExists(u"NOTIZ"_s));
    EXPECT_FALSE(dbs.TableExists(u"UNBEKANNT"_s));
}

// The record passes through three calls: an update that finds no row, an insert, and an update of
// the row just inserted.
TEST_F(DbsTest, InsertOrUpdateByExistence)
{
    Open();
    TZubRecord part;
    part.SetValue(u"T_NR"_s, u"1"_s);
    part.SetValue(u"T_NAME"_s, u"Welle"_s);
    // With no matching row this writes nothing at all, which is why the list of writes at the end
    // begins with the insert.
    dbs.UpdateRecordIfExists(u"TEIL"_s, { u"T_NR"_s }, nullptr, part, { u"1"_s });
    EXPECT_TRUE(PartNumbers().isEmpty());
    dbs.InsertOrUpdateRecord(u"TEIL"_s, { u"T_NR"_s }, nullptr, part, { u"1"_s });
    part.SetValue(u"T_NAME"_s, u"Achse"_s);
    dbs.InsertOrUpdateRecord(u"TEIL"_s, { u"T_NR"_s }, nullptr, part, { u"1"_s });
    EXPECT_EQ(PartNumbers(), QStringList { u"1"_s });
    EXPECT_EQ(db->Tables[u"TEIL"_s].Rows.back().Values.Value(u"T_NAME"_s), u"Achse"_s);
    // The exact list proves that the second InsertOrUpdateRecord changed the existing row and did
    // not delete and insert it again.
    EXPECT_EQ(db->Writes(), (QStringList { u"insert TEIL"_s, u"update TEIL"_s }));
}

// Every kind of write counts once for its table, which is asked for in any
// case; reads leave the count, and other tables have their own.
TEST_F(DbsTest, TableWrites_CountEveryWriteOfTheTable)
{
    Open();
    // Gives a fresh record for each write, because the write calls may change the record they are
    // handed while bringing it to its stored form.
    const auto part = [](const QString &number) {
        TZubRecord record;
        record.SetValue(u"T_NR"_s, number);
        record.SetValue(u"T_NAME"_s, u"Welle"_s);
        return record;
    };
    // The order matters, as each step works on rows left by the earlier ones: 1, 2 and 3 are
    // inserted, 1 and 2 updated and then deleted, and the last step clears what remains, row 3.
    // Inserting several records is one call and counts once, not once per record.
    const std::vector<std::pair<const char *, std::function<void()>>> writes {
        { "insert", [&] { TZubRecord one = part(u"1"_s); dbs.InsertRecord(u"TEIL"_s, one); } },
        { "insert several", [&] {
             TZubRecords several;
             several.Add(part(u"2"_s));
             several.Add(part(u"3"_s));
             dbs.InsertRecords(u"TEIL"_s, several);
         } },
        { "update", [&] {
             TZubRecord one = part(u"1"_s);
             dbs.UpdateRecord(u"TEIL"_s, { u"T_NR"_s }, nullptr, one, { u"1"_s });
         } },
        { "update like", [&] {
             TZubRecord one = part(u"2"_s);
             dbs.UpdateRecordLikeByLists(u"TEIL"_s, { u"T_NR"_s }, nullptr, one, { u"2"_s });
         } },
        { "delete", [&] { dbs.DeleteWhereByLists(u"TEIL"_s, { u"T_NR"_s }, { u"1"_s }); } },
        { "delete like", [&] { dbs.DeleteWhereLikeByLists(u"TEIL"_s, { u"T_NR"_s }, { u"2"_s }); } },
        { "delete all", [&] { dbs.DeleteAllRecords(u"TEIL"_s); } },
    };
    quint64 expected = 0;
    for (const auto &[name, write] : writes) {
        write();
        // The count is raised inside this check and only read in the next one. Asking as "teil"
        // and as "TEIL" must give the same number, so the counter does not depend on the case of
        // the name. After the seven writes it stands at 7.
        EXPECT_EQ(dbs.TableWrites(u"teil"_s), ++expected) << name;
        EXPECT_EQ(dbs.TableWrites(u"TEIL"_s), expected) << name;
    }
    TZubRecords read;
    dbs.ReadAllRecords(read, u"TEIL"_s);
    EXPECT_EQ(dbs.TableWrites(u"TEIL"_s), expected);
    EXPECT_EQ(dbs.TableWrites(u"NOTIZ"_s), 0u);
}

// Covers the two ways to leave out large fields and the read of a chosen field list. The same
// record list is reused throughout, so each count of 1 also shows that a read replaces the earlier
// content.
TEST_F(DbsTest, ReadsWithoutBlobsAndOfChosenFields)
{
    AddPart(u"1"_s, u"Welle"_s);
    AddPart(u"2"_s, u"Lager"_s);
    // Gives the first row a real blob value; without it, a missing or empty T_BILD below would
    // prove nothing.
    db->Tables[u"TEIL"_s].Rows.front().Values.SetValue(u"T_BILD"_s, u"binary"_s);
    Open();
    TZubRecords records;
    dbs.ReadRecordsWithoutBlobs(records, u"TEIL"_s, false, { u"1"_s }, { u"T_NR"_s });
    ASSERT_EQ(records.Count(), 1);
    EXPECT_EQ(records.GetRecord(0)->Value(u"T_NAME"_s), u"Welle"_s);
    EXPECT_FALSE(records.GetRecord(0)->HasField(u"T_BILD"_s));
    // With true, the blob field stays in the record but is empty. With false, as above, the record
    // does not have the field at all.
    dbs.ReadRecordsWithoutBlobs(records, u"TEIL"_s, true, { u"1"_s }, { u"T_NR"_s });
    ASSERT_EQ(records.Count(), 1);
    EXPECT_TRUE(records.GetRecord(0)->HasField(u"T_BILD"_s));
    EXPECT_EQ(records.GetRecord(0)->Value(u"T_BILD"_s), QString());

    dbs.ReadRecordFields(records, u"TEIL"_s, { u"2"_s }, { u"T_NR"_s }, { u"T_NAME"_s });
    ASSERT_EQ(records.Count(), 1);
    // T_NR selects the row but is not among the requested fields, so it does not come back in the
    // record.
    EXPECT_EQ(records.GetRecord(0)->FieldCount(), 1);
    EXPECT_EQ(records.GetRecord(0)->Value(u"T_NAME"_s), u"Lager"_s);
    EXPECT_EQ(db->OpenQueries, 0);
}

TEST_F(DbsTest, GetIndexNames_StartsFromAnEmptyList)
{
    Open();
    // The old entry must disappear even when the call answers false, otherwise a caller would take
    // it for an index of NOTIZ.
    QStringList list { u"old"_s };
    EXPECT_FALSE(dbs.GetIndexNames(u"NOTIZ"_s, list));
    EXPECT_TRUE(list.isEmpty());
    EXPECT_TRUE(dbs.GetIndexNames(u"TEIL"_s, list));
    EXPECT_EQ(list, QStringList { u"T_NR"_s });
}

// The signal has two sources, a direct call on the database object and a change reported by the
// filter it holds.
TEST_F(DbsTest, DisplayFilter_ChangesAreSignalled)
{
    ASSERT_NE(dbs.GetFilter(), nullptr);
    EXPECT_FALSE(dbs.IsFilterActive());
    QSignalSpy spy(&dbs, &TZubDbsBase::FilterChanged);
    dbs.NotifyFilterChanged();
    // Emits the filter's own signal, which the database object passes on as FilterChanged.
    Q_EMIT dbs.GetFilter()->Changed(dbs.GetFilter());
    ASSERT_EQ(spy.count(), 2);
    // The second emission came from the filter, yet its argument is the database object, so a
    // receiver can tell which database is affected.
    EXPECT_EQ(spy.at(1).at(0).value<TZubDbsBase *>(), &dbs);
}
