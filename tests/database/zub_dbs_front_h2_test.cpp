// The database object and its front over the real H2 driver, registered as
// the program registers it, on a catalogue in a temporary folder: nested
// transactions, the record filter, deleted rows, stored text forms, time
// stamps, cut values, keys that cannot fit, blobs from files.

#include "database/zub_dbs_drivers.h"

#include "model/zub_data_dictionary.h"
#include "catalogue/zub_dbs_driver_registry.h"
#include "model/zub_record.h"
#include "config/zub_config_xml_fast.h"
#include "database/zub_dbs_h2.h"
#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_date_texts.h"
#include "foundation/text/zub_format.h"
#include "java_test_util.h"
#include "support/zub_h2_project.h"
#include "support/zub_test_files.h"
#include "ui/zub_translate.h"
#include "zub_dbs_test_objects.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zubdbstest;

namespace
{

// Tests the database object against a live H2 catalogue. SetUp writes a project file, connects
// through it and creates the table TEIL empty, so each test starts without rows. The tests work
// through dbs and look past it with H2() where the driver's own transaction depth matters. Rows go
// in through AddPart and come back through PartNumbers and Part. TearDown first rolls back
// whatever is open, since closing with an open transaction throws.
class FrontH2 : public testing::Test
{
protected:
    // H2 runs in Java, so the virtual machine must be up before SetUp connects. It is asked for
    // once for the suite, not for each test.
    static void SetUpTestSuite() { javatest::EnsureTestJavaVM(); }

    void SetUp() override
    {
        RegisterDatabaseDrivers();
        ASSERT_TRUE(m_tmp.isValid());
        QString projectPath;
        {
            // The block ends the writing object's life after EndCache, so the file is complete
            // before m_config opens it below.
            TZubConfigXMLFast project;
            projectPath = zubtest::BeginH2Project(project, m_tmp.path());
            project.EndCache();
        }
        ASSERT_TRUE(m_config.OpenConfigFile(projectPath, true));
        dbs.SetConfig(&m_config);
        dbs.SetConnected(true);
        ASSERT_TRUE(dbs.IsConnected());
        ASSERT_EQ(dbs.GetDataBaseTyp(), u"H2Database"_s);
        // Held in a variable so that the description stays referenced while the table found in it
        // is used.
        const IRefZubDataBaseDescription dictionary = m_config.GetDataBaseDescriptionRef();
        dbs.CreateTable(*dictionary->GetDescription()->FindTable(u"TEIL"_s), nullptr,
            TZubCreateTableMode::CreateOrClear);
    }

    // Each Rollback lowers the level by one, so the loop reaches 0 from any depth a test has left
    // behind, also after a failed ASSERT. Only then can the connection close without an exception.
    void TearDown() override
    {
        while (dbs.GetTransactionLevel() > 0)
            dbs.Rollback();
        dbs.SetConnected(false);
    }

    // Without a stamp the database object writes its own time stamp. With one, such as "DEL",
    // stamping is switched off for this one insert so that the text is stored as given, and then
    // switched on again.
    void AddPart(const QString &number, const QString &name, const QString &stamp = QString())
    {
        TZubRecord part;
        part.SetValue(u"T_NR"_s, number);
        part.SetValue(u"T_NAME"_s, name);
        if (!stamp.isEmpty())
            part.SetValue(u"T_STAMP"_s, stamp);
        dbs.SetNoTimeStamp(!stamp.isEmpty());
        dbs.InsertRecord(u"TEIL"_s, part);
        dbs.SetNoTimeStamp(false);
    }

    // Sorted by number, so the result can be compared as a whole list. The query is closed before
    // the records are used, as they have been read in full by then.
    QStringList PartNumbers()
    {
        QStringList numbers;
        const TZubQueryHandle query = dbs.CreateAbfrageSorted(u"TEIL"_s, { u"T_NR"_s }, 0);
        TZubRecords records;
        dbs.AbfrageReadAll(query, records);
        dbs.AbfrageClose(query);
        for (int i = 0; i < records.Count(); ++i)
            numbers.append(records.GetRecord(i)->Value(u"T_NR"_s));
        return numbers;
    }

    // A missing row records a failure, and the checks of the caller then run on a record without
    // the row's values.
    TZubRecord Part(const QString &number)
    {
        TZubRecord record;
        EXPECT_TRUE(dbs.ReadRecord(record, u"TEIL"_s, { number }, { u"T_NR"_s }));
        return record;
    }

    // The cast to a reference throws if the driver in use is not the H2 one, so no null check is
    // needed.
    TZubDbsDataBaseH2 &H2() { return dynamic_cast<TZubDbsDataBaseH2 &>(dbs.GetDriver()); }

    QTemporaryDir m_tmp { zubtest::ScratchDir() + u"/front-h2-XXXXXX"_s };
    TDbsTestConfig m_config;
    TTestDbs dbs;
};

TEST_F(FrontH2, NestedTransactions_InnerAndOuterRollbackLeaveNoRow)
{
    dbs.Commit(); // level 0: reaches no driver
    EXPECT_EQ(H2().TransactionDepth(), 0);
    EXPECT_EQ(dbs.GetTransactionLevel(), 0);

    dbs.StartTransaction();
    dbs.StartTransaction();
    // Two starts on the object give one transaction in the driver; the nesting is counted in the
    // object alone.
    EXPECT_EQ(H2().TransactionDepth(), 1);
    AddPart(u"1"_s, u"Welle"_s);
    AddPart(u"2"_s, u"Lager"_s);
    EXPECT_EQ(PartNumbers(), (QStringList { u"1"_s, u"2"_s }));
    dbs.Rollback();
    // The inner rollback only lowers the level from 2 to 1; the outer one takes it to 0 and ends
    // the driver's transaction.
    EXPECT_EQ(dbs.GetTransactionLevel(), 1);
    dbs.Rollback();
    EXPECT_EQ(dbs.GetTransactionLevel(), 0);
    EXPECT_EQ(H2().TransactionDepth(), 0);
    EXPECT_TRUE(PartNumbers().isEmpty());

    // reopened, the rows are still gone
    dbs.SetConnected(false);
    dbs.SetConnected(true);
    EXPECT_TRUE(PartNumbers().isEmpty());

    // the outermost commit keeps the work of an inner rollback
    dbs.StartTransaction();
    dbs.StartTransaction();
    AddPart(u"3"_s, u"Nabe"_s);
    dbs.Rollback();
    dbs.Commit();
    // Closed and opened again, so the row is read from the stored catalogue and not from the
    // running session.
    dbs.SetConnected(false);
    dbs.SetConnected(true);
    EXPECT_EQ(PartNumbers(), QStringList { u"3"_s });
}

TEST_F(FrontH2, Close_WithOpenTransactionRollsBackAndReports)
{
    dbs.StartTransaction();
    AddPart(u"1"_s, u"Welle"_s);
    // Closing does both: it reports the open transaction by exception and still ends up
    // disconnected at level 0.
    EXPECT_THROW(dbs.SetConnected(false), QKException);
    EXPECT_FALSE(dbs.IsConnected());
    EXPECT_EQ(dbs.GetTransactionLevel(), 0);
    dbs.SetConnected(true);
    EXPECT_TRUE(PartNumbers().isEmpty());
}

TEST_F(FrontH2, RecordFilterAndDeletedRows)
{
    for (const QString &number : { u"1"_s, u"2"_s, u"3"_s, u"4"_s })
        AddPart(number, u"Teil "_s + number);
    // The stamp "DEL" marks this row as deleted; it remains in the table.
    AddPart(u"5"_s, u"geloescht"_s, u"DEL"_s);
    // The callback is given the open query and reads the current row through it. Numbers up to 3
    // are skipped, so 4 and the deleted 5 pass.
    dbs.SetOnFilterRecord(
        [](IZubDbs &sender, const QString &table, bool &skip, TZubQueryHandle query) {
            EXPECT_EQ(table.toUpper(), u"TEIL"_s);
            TZubRecord row;
            sender.AbfrageGetRecord(query, row);
            skip = row.Value(u"T_NR"_s).toInt() <= 3;
        });
    const TZubQueryHandle query = dbs.CreateAbfrageSorted(u"TEIL"_s, { u"T_NR"_s }, 0);
    // The filter has already run when the query opens: the first row to be seen is 4, not 1.
    EXPECT_FALSE(dbs.AbfrageEof(query));
    TZubRecord row;
    dbs.AbfrageGetRecord(query, row);
    EXPECT_EQ(row.Value(u"T_NR"_s), u"4"_s);
    TZubRecords all;
    // Reading the row above did not move the query on, so this call starts with 4 again and
    // collects 4 and 5.
    EXPECT_TRUE(dbs.AbfrageReadAll(query, all));
    dbs.AbfrageClose(query);
    // the object's own read of a query returns the deleted row
    ASSERT_EQ(all.Count(), 2);
    EXPECT_EQ(all.GetRecord(1)->Value(u"T_STAMP"_s), u"DEL"_s);

    // the list reads leave it out, also when the filter lets it pass
    TZubRecords records;
    dbs.ReadAllRecords(records, u"TEIL"_s);
    ASSERT_EQ(records.Count(), 1);
    EXPECT_EQ(records.GetRecord(0)->Value(u"T_NR"_s), u"4"_s);
    // Asks for row 5 by its key, which the filter would pass, and still gets nothing. The record
    // from the call before is gone from the list too.
    dbs.ReadRecordsByLists(records, u"TEIL"_s, { u"5"_s }, { u"T_NR"_s });
    EXPECT_EQ(records.Count(), 0);
}

TEST_F(FrontH2, StoredFormsTimeStampsAndCutValues)
{
    TZubRecord part;
    part.SetValue(u"T_NR"_s, u"1"_s);
    part.SetValue(u"T_NAME"_s, u"Kugellager mit Dichtung"_s);
    part.SetValue(u"T_MENGE"_s, u"12a"_s);
    part.SetValue(u"T_AKTIV"_s, u"ja"_s);
    part.SetValue(u"T_PREIS"_s, u"12,50"_s);
    part.SetValue(u"T_STAMP"_s, u"UPD"_s);
    QStringList errors;
    dbs.InsertRecord(u"TEIL"_s, part, QString(), &errors);
    // The number comes first in the messages although the name was set first, so the order is not
    // that of the SetValue calls. The other conversions, "ja" and "12,50", give no message.
    EXPECT_EQ(errors,
        (QStringList {
            u"\"12a\" "_s + TranslateW(u"!!ist kein Integerwert, es wird \"0\" gespeichert."_s),
            WideFormat(
                TranslateW(
                    u"!!Das Feld %s.%s kann nur Werte mit maximal %d Zeichen aufnehmen, der einzufügende Wert (\"%s\") wird abgeschnitten"_s),
                { u"TEIL"_s, u"T_NAME"_s, 20, u"Kugellager mit Dichtung"_s }) }));
    TZubRecord stored = Part(u"1"_s);
    // The leading 12 of "12a" is not rescued: the whole text is refused and 0 is stored.
    EXPECT_EQ(stored.Value(u"T_MENGE"_s), u"0"_s);
    EXPECT_EQ(stored.Value(u"T_AKTIV"_s), u"1"_s);
    EXPECT_EQ(stored.Value(u"T_PREIS"_s), u"12.50"_s);
    // The text has 23 characters and the field takes 20, so the last three, "ung", are lost.
    EXPECT_EQ(stored.Value(u"T_NAME"_s), u"Kugellager mit Dicht"_s);
    const QString inserted = stored.Value(u"T_STAMP"_s);
    // The given "UPD" was replaced by a time stamp of 8 hexadecimal digits.
    EXPECT_TRUE(HexStampToDateTime(inserted).isValid()) << inserted.toStdString();
    EXPECT_EQ(inserted.size(), 8);

    TZubRecord change;
    change.SetValue(u"T_NAME"_s, u"Achse"_s);
    change.SetValue(u"T_STAMP"_s, u"UPD"_s);
    // The same change is written twice. With stamping off, "UPD" is stored as it stands; with it
    // on again, the 8 digits take its place.
    dbs.SetNoTimeStamp(true);
    dbs.UpdateRecord(u"TEIL"_s, { u"T_NR"_s }, nullptr, change, { u"1"_s });
    EXPECT_EQ(Part(u"1"_s).Value(u"T_STAMP"_s), u"UPD"_s);
    dbs.SetNoTimeStamp(false);
    dbs.UpdateRecord(u"TEIL"_s, { u"T_NR"_s }, nullptr, change, { u"1"_s });
    EXPECT_EQ(Part(u"1"_s).Value(u"T_STAMP"_s).size(), 8);
}

TEST_F(FrontH2, OverLongKey_NeverHitsTheRowOfItsCutForm)
{
    AddPart(u"ABCDEFGHIJ"_s, u"Welle"_s);
    // One character longer than the stored key: cut to ten characters it would be exactly that key
    // and hit the wrong row.
    const QString key = u"ABCDEFGHIJK"_s;
    TZubRecord record;
    EXPECT_FALSE(dbs.ReadRecord(record, u"TEIL"_s, { key }, { u"T_NR"_s }));
    EXPECT_FALSE(dbs.RecordExists(u"TEIL"_s, { u"T_NR"_s }, { key }));
    TZubRecord change;
    change.SetValue(u"T_NAME"_s, u"Achse"_s);
    // The update and both deletes must come to nothing without an exception; the row checked below
    // still has its old name.
    dbs.UpdateRecord(u"TEIL"_s, { u"T_NR"_s }, nullptr, change, { key });
    dbs.DeleteWhere(u"TEIL"_s, { u"T_NR"_s }, { key });
    dbs.DeleteWhereLike(u"TEIL"_s, { u"T_NR"_s }, { key });
    EXPECT_EQ(Part(u"ABCDEFGHIJ"_s).Value(u"T_NAME"_s), u"Welle"_s);
    EXPECT_TRUE(dbs.RecordExists(u"TEIL"_s, { u"T_NR"_s }, { u"ABCDEFGHIJ"_s }));
}

TEST_F(FrontH2, BlobFiles_MissingEmptyAndTooLarge)
{
    AddPart(u"1"_s, u"Welle"_s);
    const QStringList names { u"T_NR"_s };
    const QString picture = m_tmp.path() + u"/bild.png"_s;
    const QString missing = m_tmp.path() + u"/fehlt.png"_s;
    const QString empty = m_tmp.path() + u"/leer.png"_s;
    const QString large = m_tmp.path() + u"/gross.png"_s;
    // A few bytes are enough, as the content is only compared and not read as a picture. The
    // escape ends before the P, which is no hexadecimal digit.
    zubtest::WriteBytes(picture, QByteArray("\x89PNG\r\n"));
    zubtest::WriteBytes(empty, QByteArray());
    const qint64 limit = dbs.GetMaxBlobSize();
    {
        QFile file(large); // sparse: only its size is looked at
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // One byte above the limit, the smallest size that must be refused.
        ASSERT_TRUE(file.resize(limit + 1));
    }
    // Reads the blob back through a file. The old target is removed first, so a copy from an
    // earlier round cannot be taken for the present content.
    const auto stored = [&] {
        const QString target = m_tmp.path() + u"/gelesen.png"_s;
        QFile::remove(target);
        dbs.ReadBlobToFile(u"TEIL"_s, names, target, u"T_BILD"_s, { u"1"_s });
        return zubtest::ReadBytes(target);
    };
    struct Row {
        QString file;
        QString warning;
    };
    // The large file's message also gives the sizes: with a limit of 100 it would end in "(101 >
    // 100)".
    const Row rows[] = {
        { missing, TranslateW(u"!!Datei wurde nicht gefunden:"_s) + u' ' + missing },
        { empty, TranslateW(u"!!Datei hat die Länge 0:"_s) + u' ' + empty },
        { large,
            TranslateW(u"!!Datei ist zu groß:"_s) + u' ' + large + u'(' + QString::number(limit + 1)
                + u" > "_s + QString::number(limit) + u')' },
    };
    for (const Row &row : rows) {
        // Stores a good picture before each case, so an empty blob afterwards must come from the
        // write that follows.
        dbs.WriteBlobFromFile(u"TEIL"_s, names, nullptr, picture, u"T_BILD"_s, { u"1"_s });
        ASSERT_EQ(stored(), QByteArray("\x89PNG\r\n"));
        QStringList errors;
        // The file cannot be used, which gives one warning and no exception, and the old picture
        // is cleared, not kept.
        dbs.WriteBlobFromFile(u"TEIL"_s, names, &errors, row.file, u"T_BILD"_s, { u"1"_s });
        EXPECT_EQ(errors, QStringList { row.warning });
        EXPECT_TRUE(stored().isEmpty()) << row.file.toStdString();
    }
}

} // namespace
