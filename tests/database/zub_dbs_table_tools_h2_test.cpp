// The block reader, the insert caches and the table tools against a real
// H2 database in a temporary folder: blocks and their range queries, rows
// changed at a block boundary, batches, the XML import's row-by-row
// fallback, table conversion (kept rows and time stamps, cancel, failure,
// user data in the local database), drawing-pool entries, deleting tables,
// creating the database with its retry question and the H2 password.

#include "database/zub_dbs_drivers.h"

#include "table_tools_test_util.h"

#include "config/zub_config_xml_fast.h"
#include "java_test_util.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"

#include "support/zub_test_files.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace tabletest;

namespace
{

// Answers the boxes by a script and records their texts; without an answer
// left it takes the default button.
class TScriptedSink : public IQKMessageSink
{
public:
    // The text is recorded before the answer is chosen, so the count of texts equals the number of
    // questions even when the script has run out.
    int Message(
        const QString &text, TMsgDlgType, TMsgDlgButtons buttons, TMsgDlgBtn defaultButton) override
    {
        Texts.append(text);
        if (!Answers.isEmpty())
            return Answers.takeFirst();
        return NonInteractiveMessageAnswer(buttons, defaultButton);
    }
    QStringList Texts;
    // Modal results such as mrRetry, used up from the front, one for each question.
    QList<int> Answers;
};

// Fixture with the whole dictionary created as version 6.1 in a new folder for each test, so rows
// and altered tables never pass from one test to the next. TToolsDbs adds records of range queries
// and batches and switches that make them fail.
class TableToolsH2 : public testing::Test
{
protected:
    static void SetUpTestSuite() { javatest::EnsureTestJavaVM(); }

    // Drivers must be registered before the connection is made, and the configuration set before
    // that, as it says which database to open. The null filter then creates the dictionary's
    // tables.
    void SetUp() override
    {
        RegisterDatabaseDrivers();
        ASSERT_TRUE(m_tmp.isValid());
        OpenProject(m_config, u"H2Database"_s);
        dbs.SetConfig(&m_config);
        dbs.SetConnected(true);
        ASSERT_TRUE(dbs.IsConnected());
        QStringList errors;
        ASSERT_TRUE(dbs.UpdateStructureFromDictionary(false, &errors, QString(), nullptr, 0));
        ASSERT_TRUE(dbs.IsConnected());
    }

    void TearDown() override
    {
        // The sink is a local of the test and already destroyed when this runs, so its pointer is
        // taken out before the rollbacks and the disconnect, which might otherwise report to it.
        SetMessageSink(nullptr);
        while (dbs.GetTransactionLevel() > 0)
            dbs.Rollback();
        dbs.SetConnected(false);
    }

    // The kind is part of the file name, so a test can open a second project in the same folder
    // without overwriting the first. Both name the same data and local directories.
    void OpenProject(TZubConfigExe &config, const QString &kind)
    {
        const QString projectPath = m_tmp.path() + u"/katalog-"_s + kind + u".qkk"_s;
        {
            // Values are gathered between BeginCache and EndCache; the writer is finished and gone
            // before config opens the file.
            TZubConfigXMLFast project;
            project.OpenFile(projectPath);
            project.BeginCache();
            project.WriteString(u"DATABASE\\TYP"_s, kind);
            project.WriteString(u"DATABASE\\Version"_s, u"6.1"_s);
            project.WriteString(
                u"DATABASE\\H2Database\\Verzeichnis\\Data"_s, m_tmp.path() + u"/data"_s);
            project.WriteString(
                u"DATABASE\\H2Database\\Verzeichnis\\Local"_s, m_tmp.path() + u"/local"_s);
            project.EndCache();
        }
        ASSERT_TRUE(config.OpenConfigFile(projectPath, true));
    }

    // A T_STAMP among the values is kept only while SetNoTimeStamp(true) is in force; tests that
    // need known stamps switch it on around their inserts.
    void Insert(const QString &table, std::initializer_list<std::pair<QString, QString>> values)
    {
        TZubRecord record;
        for (const auto &[name, value] : values)
            record.SetValue(name, value);
        dbs.InsertRecord(table, record);
    }

    // Reads one field of the whole table in the given order, so that contents can be compared as a
    // list. A field without a value gives an empty string, which keeps the positions aligned.
    QStringList Column(const QString &table, const QStringList &order, const QString &field)
    {
        const TZubQueryHandle query = dbs.CreateAbfrageSorted(table, order, 0);
        TZubRecords rows;
        dbs.AbfrageReadAll(query, rows);
        dbs.AbfrageClose(query);
        QStringList values;
        for (int i = 0; i < rows.Count(); ++i)
            values.append(rows.GetRecord(i)->ValueOrEmpty(field));
        return values;
    }

    // Declared first and so destroyed last: the folder may go only after the database object and
    // the configuration are done with its files.
    QTemporaryDir m_tmp { zubtest::ScratchDir() + u"/table-tools-h2-XXXXXX"_s };
    TToolsConfig m_config;
    TToolsDbs dbs;
};

// --- block reader ------------------------------------------------------------------------------

TEST_F(TableToolsH2, BlockReader_45000Rows_EachOnceInKeyOrderWithThreeRangeQueries)
{
    // A narrow table is read in blocks of 20000, so 45000 rows need three range queries: 20000,
    // 20000 and the remaining 5000.
    CheckBlockReaderOver45000Rows(dbs);
}

TEST_F(TableToolsH2, BlockReader_RowsChangedAtABlockBoundary_NeitherLostNorRepeated)
{
    FillBulk(dbs, 1000);
    // Blocks of 100 rows: while the reader stands at the boundary, the last
    // row returned and the first row of the next block change, and the row
    // after that goes.
    const QList<TZubRecord> rows = ReadBlocks(dbs, u"BULK"_s, 100, [&](int read) {
        // The callback gets the number of rows returned so far. At 99 the last one returned is
        // number 99, the next is 100, and 101 is the one removed.
        if (read != 99)
            return;
        for (const QString &number : { u"99"_s, u"100"_s }) {
            TZubRecord changed;
            changed.SetValue(u"B_TXT"_s, u"geändert"_s);
            dbs.UpdateRecord(u"BULK"_s, { u"B_NR"_s }, nullptr, changed, { number });
        }
        dbs.DeleteWhere(u"BULK"_s, { u"B_NR"_s }, { u"101"_s });
    });
    // Only 101 may be absent. Had the changed rows been read twice or skipped, the list would
    // differ from 1 to 1000 without it.
    QList<int> expected = Sequence(1, 1000);
    expected.removeOne(101);
    EXPECT_EQ(Numbers(rows), expected);
    ASSERT_GE(rows.size(), 100);
    // Index 99 is row number 100. Its new text shows that it was fetched after the change and not
    // served from rows read earlier.
    EXPECT_EQ(rows[99].Value(u"B_TXT"_s), u"geändert"_s);
    EXPECT_EQ(dbs.RangeLimits.size(), 10);
}

TEST_F(TableToolsH2, BlockReader_FailingRangeQuery_ReadsOnWithOnePlainQuery)
{
    // The count starts at 0, so 2 lets two range queries succeed and fails the third.
    FillBulk(dbs, 1000);
    // failing at the third block: the rest in one query, from where it was
    dbs.FailRangeFrom = 2;
    TZubDbsBlockReader reader;
    reader.SetBlockSize(100);
    ASSERT_TRUE(reader.Open(dbs, u"BULK"_s));
    QList<int> numbers;
    TZubRecord row;
    while (reader.Next(row))
        numbers.append(row.Value(u"B_NR"_s).toInt());
    EXPECT_TRUE(reader.IsPlainMode());
    // Compared unsorted: the plain query must go on behind the last row returned, in key order and
    // without repeating one.
    EXPECT_EQ(numbers, Sequence(1, 1000));
    // The failing query is recorded as well, and after it no further range query is tried.
    EXPECT_EQ(dbs.RangeLimits.size(), 3);

    // failing at once: one plain query from the start
    dbs.FailRangeFrom = 0;
    // Sorted before comparing, because only completeness is asked of a plain query that runs from
    // the start.
    QList<int> all = Numbers(ReadBlocks(dbs, u"BULK"_s, 100));
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, Sequence(1, 1000));
}

TEST_F(TableToolsH2, BlockReader_BlockRowsAndFirstBounds_ByTheTablesFields)
{
    // One case for each way the reader sizes its blocks. From holds the lower bounds of the first
    // range, one for each key field.
    struct TCase {
        const char *Name;
        QString Table;
        int BlockSize;
        int BlockRows;
        QStringList From;
    };
    // An integer key starts at the smallest 32-bit value and a text key at the empty string, so no
    // row lies below the first range. Block sizes fall with the width of the rows: 20000 for
    // narrow ones, 10000 with a memo, 100 with a blob.
    const TCase cases[] = {
        { "narrow", u"BULK"_s, 0, 20000, { u"-2147483648"_s } },
        { "one memo", u"BULKMEMO"_s, 0, 10000, { QString() } },
        { "a blob", u"BULKBLOB"_s, 0, 100, { QString() } },
        { "block size 1 counts as 2", u"BULK"_s, 1, 2, { u"-2147483648"_s } },
        { "text and integer key", u"BULKKEY"_s, 0, 20000, { QString(), u"-2147483648"_s } },
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TZubDbsBlockReader reader;
        // 0 in the table means that the reader keeps its own choice; SetBlockSize is called only
        // for the case that asks for 1 and gets 2.
        if (c.BlockSize > 0)
            reader.SetBlockSize(c.BlockSize);
        ASSERT_TRUE(reader.Open(dbs, c.Table));
        EXPECT_EQ(reader.BlockRows(), c.BlockRows);
        EXPECT_EQ(reader.FromValues(), c.From);
        EXPECT_FALSE(reader.IsPlainMode());
        TZubRecord row;
        // The tables are empty, so the first Next already ends; opening must work all the same and
        // must not fall back to plain mode.
        EXPECT_FALSE(reader.Next(row));
    }
}

TEST_F(TableToolsH2, BlockReader_CompoundKeyAndBlobs_ReadInKeyOrder)
{
    // Both parts of the key are inserted in descending order, so rows read in insertion order
    // would fail the comparison.
    for (const QString &a : { u"b"_s, u"a"_s }) {
        for (int b = 5; b >= -5; --b) {
            Insert(u"BULKKEY"_s, { { u"K_A"_s, a }, { u"K_B"_s, QString::number(b) } });
        }
    }
    TZubDbsBlockReader reader;
    // 22 rows in blocks of 4 put boundaries inside the rows of "a" and inside those of "b", where
    // the next range must continue in the second key field without losing the first.
    reader.SetBlockSize(4);
    ASSERT_TRUE(reader.Open(dbs, u"BULKKEY"_s));
    QStringList keys;
    TZubRecord row;
    while (reader.Next(row))
        keys.append(row.Value(u"K_A"_s) + row.Value(u"K_B"_s));
    QStringList expected;
    // The second field must sort as a number, from -5 to 5; as text, -1 would come before -5.
    for (const QString &a : { u"a"_s, u"b"_s }) {
        for (int b = -5; b <= 5; ++b)
            expected.append(a + QString::number(b));
    }
    EXPECT_EQ(keys, expected);

    // 250 rows with a blob field: blocks of 100
    TZubRecords blobRows;
    for (int i = 0; i < 250; ++i) {
        TZubRecord row;
        // The key is text, so it is padded to four digits, 0000 to 0249, which makes its order
        // that of the numbers.
        row.SetValue(u"L_NR"_s, u"%1"_s.arg(i, 4, 10, QChar(u'0')));
        blobRows.Add(row);
    }
    dbs.InsertRecords(u"BULKBLOB"_s, blobRows, QString(), nullptr);
    // Drops the limits recorded by the compound-key part, so that only the queries of the next
    // read are counted.
    dbs.RangeLimits.clear();
    EXPECT_EQ(ReadBlocks(dbs, u"BULKBLOB"_s).size(), 250);
    // Each query asks for two rows more than the block of 100. 250 rows make blocks of 100, 100
    // and 50, hence three queries.
    EXPECT_EQ(dbs.RangeLimits, (QList<int> { 102, 102, 102 }));
}

TEST_F(TableToolsH2, BlockReader_NoTableOrNoUniqueIndex)
{
    TZubDbsBlockReader reader;
    // A table that does not exist is an ordinary false; a table that exists but has no unique
    // index raises, since blocks need a key to continue from.
    EXPECT_FALSE(reader.Open(dbs, u"GIBTSNICHT"_s));
    // Written out instead of EXPECT_THROW because the message is compared too.
    try {
        reader.Open(dbs, u"BULKNOIDX"_s);
        FAIL() << "no exception";
    } catch (const QKException &e) {
        EXPECT_EQ(e.WideMessage(), u"Kein passender Index gefunden!"_s);
    }
}

// --- insert caches -----------------------------------------------------------------------------

TEST_F(TableToolsH2, InsertCache_120Records_InsertedAs50And50And20)
{
    {
        // The inner block ends the cache's life before the last checks: its destructor inserts the
        // 20 records still pending.
        TInsertCache cache(dbs, u"BULK"_s);
        TZubRecord row;
        // One record object is reused for the 120 rows, so Add has to keep the values and not
        // refer to the object.
        for (int i = 1; i <= 120; ++i) {
            row.SetValue(u"B_NR"_s, QString::number(i));
            cache.Add(row);
        }
        // Full batches went out at 50 and at 100, which leaves 120 - 100 = 20.
        EXPECT_EQ(cache.PendingCount(), 20);
        EXPECT_EQ(dbs.Batches, (QList<int> { 50, 50 }));
    }
    EXPECT_EQ(dbs.Batches, (QList<int> { 50, 50, 20 }));
    EXPECT_EQ(dbs.GetRecordCount(u"BULK"_s), 120);
}

TEST_F(TableToolsH2, InsertCache_FailedBatch_StaysAndRaises_XmlImportGoesRowByRow)
{
    // This row makes the batch of 1 to 10 fail on the unique key at 7.
    Insert(u"BULK"_s, { { u"B_NR"_s, u"7"_s }, { u"B_TXT"_s, u"schon da"_s } });
    // Ten records stay below the batch size of 50, so nothing is inserted before the explicit
    // Flush, and the failure shows there and not in Add.
    const auto fill = [](TInsertCache &cache) {
        TZubRecord row;
        for (int i = 1; i <= 10; ++i) {
            row.SetValue(u"B_NR"_s, QString::number(i));
            row.SetValue(u"B_TXT"_s, u"neu"_s);
            cache.Add(row);
        }
    };

    TInsertCache plain(dbs, u"BULK"_s);
    fill(plain);
    EXPECT_THROW(plain.Flush(), QKException);
    // A failed batch is not thrown away: the ten records stay in the cache for the caller to deal
    // with.
    EXPECT_EQ(plain.PendingCount(), 10);

    // Row 3 is surely absent after this, so finding it in the final list proves that the XML
    // import wrote it.
    dbs.DeleteWhere(u"BULK"_s, { u"B_NR"_s }, { u"3"_s });
    QStringList messages;
    {
        TInsertCacheXMLImport xml(dbs, u"BULK"_s);
        // Collects kind and text of each message. None is expected: the row that already exists is
        // passed over without a report.
        xml.OnMessage = [&](const QString &text, quint8 kind, int) {
            messages.append(QString::number(kind) + u':' + text);
        };
        fill(xml);
        EXPECT_NO_THROW(xml.Flush());
        EXPECT_EQ(xml.PendingCount(), 0);
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    EXPECT_EQ(Column(u"BULK"_s, { u"B_NR"_s }, u"B_NR"_s),
        (QStringList {
            u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s, u"8"_s, u"9"_s, u"10"_s }));
    TZubRecord seven;
    ASSERT_TRUE(dbs.ReadRecord(seven, u"BULK"_s, { u"7"_s }, { u"B_NR"_s }));
    // The existing row wins over the imported one, so the text is still the old one and not "neu".
    EXPECT_EQ(seven.Value(u"B_TXT"_s), u"schon da"_s);

    // room for the plain cache's last flush when it goes
    dbs.DeleteAllRecords(u"BULK"_s);
}

// --- copy and conversion
// ---------------------------------------------------------------------------

TEST_F(TableToolsH2, CopyToWorkingCopy_EmptyTable_CommitsAtOnce)
{
    // The prefix makes the update create an empty DUT_BULK beside BULK, which the copy then fills.
    ASSERT_TRUE(dbs.UpdateStructure(*m_config.GetDataBaseDescriptionRef()->GetDescription(),
        { u"BULK"_s }, 0, nullptr, u"DUT_"_s, nullptr, false));
    bool progressCalled = false;
    EXPECT_TRUE(CopyTableToWorkingCopy(dbs, u"BULK"_s, u"DUT_"_s, {},
        [&](bool &, int, const QString &, int) { progressCalled = true; }));
    // With no rows to copy there is no progress to report, yet the copy must still succeed and
    // leave no transaction open.
    EXPECT_FALSE(progressCalled);
    EXPECT_EQ(dbs.GetTransactionLevel(), 0);
    EXPECT_EQ(dbs.GetRecordCount(u"DUT_BULK"_s), 0);
}

TEST_F(TableToolsH2, ConvertTable_GrownField_KeepsRowsAndTimeStamps)
{
    CheckConversionOfAGrownField(dbs);
}

TEST_F(TableToolsH2, ConvertTable_CancelledHalfway_LeavesTheOriginal)
{
    CheckCancelledConversion(dbs);
}

TEST_F(TableToolsH2, ConvertTable_FailingCopy_DropsTheCopyAndRaises)
{
    // BULK is made narrower than the dictionary says, so that there is something to convert; its
    // contents are noted for the comparison at the end.
    CreateNarrowBulk(dbs);
    FillBulk(dbs, 300);
    const QStringList before = BulkContents(dbs);
    // The failure hits only the working copy, and only after three batches, so the conversion has
    // to clean up a copy that is partly filled.
    dbs.FailTable = u"DUT_BULK"_s;
    dbs.FailAfterBatches = 3;
    try {
        ConvertTable(dbs, u"BULK"_s, false);
        FAIL() << "no exception";
    } catch (const QKException &e) {
        EXPECT_TRUE(e.WideMessage().contains(u"disk full"_s)) << e.WideMessage().toStdString();
    }
    dbs.FailTable.clear();
    // What must hold after a failed conversion: the old rows unchanged, the copy gone, time stamps
    // written normally again, and no transaction left open.
    EXPECT_EQ(BulkContents(dbs), before);
    EXPECT_FALSE(dbs.TableExists(u"DUT_BULK"_s));
    EXPECT_FALSE(dbs.GetNoTimeStamp());
    EXPECT_EQ(dbs.GetTransactionLevel(), 0);
}

TEST_F(TableToolsH2, ConvertUserDataTables_ConvertsTheLocalTableOnly)
{
    // NOTIZ lives in the local database: created narrower than described
    const IRefZubDataBaseDescription ref = m_config.GetDataBaseDescriptionRef();
    // A changed copy of the description is used, so the dictionary itself keeps the full length to
    // compare with. The test text has four characters and fits the five.
    TZubDataBaseTable narrow;
    narrow.Assign(*ref->GetDescription()->FindTable(u"NOTIZ"_s));
    narrow.FindField(u"N_TEXT"_s)->SetSize(5);
    // The set-up has already created NOTIZ at full length, so the mode must allow for a table that
    // exists.
    dbs.CreateTable(narrow, nullptr, TZubCreateTableMode::CreateOrClear);
    // Keeps the stamp given here. The switch is off again before the conversion, which has to
    // preserve the stamp by itself.
    dbs.SetNoTimeStamp(true);
    Insert(u"NOTIZ"_s,
        { { u"N_NR"_s, u"1"_s }, { u"N_TEXT"_s, u"kurz"_s }, { u"T_STAMP"_s, u"0ABCDEF1"_s } });
    dbs.SetNoTimeStamp(false);
    ASSERT_FALSE(TableMatchesDictionary(dbs, u"NOTIZ"_s));
    // A second table that needs converting, but holds no user data: it must still differ from the
    // dictionary at the end.
    CreateNarrowBulk(dbs);

    EXPECT_TRUE(ConvertUserDataTables(dbs, false));
    EXPECT_TRUE(TableMatchesDictionary(dbs, u"NOTIZ"_s));
    EXPECT_FALSE(dbs.TableExists(u"DUT_NOTIZ"_s));
    TZubRecord note;
    ASSERT_TRUE(dbs.ReadRecord(note, u"NOTIZ"_s, { u"1"_s }, { u"N_NR"_s }));
    EXPECT_EQ(note.Value(u"N_TEXT"_s), u"kurz"_s);
    EXPECT_EQ(note.Value(u"T_STAMP"_s), u"0ABCDEF1"_s);
    // BULK holds no user data
    EXPECT_FALSE(TableMatchesDictionary(dbs, u"BULK"_s));
}

TEST_F(TableToolsH2, CopyToWorkingCopy_CopiesBlobs)
{
    for (int i = 1; i <= 3; ++i) {
        Insert(u"BULKBLOB"_s, { { u"L_NR"_s, QString::number(i) } });
        QBuffer picture;
        // Size and content differ from row to row, 1000 bytes of "b", 2000 of "c" and 3000 of "d",
        // so a blob copied to the wrong row would show.
        picture.setData(QByteArray(1000 * i, char('a' + i)));
        picture.open(QIODevice::ReadOnly);
        dbs.WriteBlobFromStream(u"BULKBLOB"_s, { u"L_NR"_s }, QString(), nullptr, picture,
            u"L_BILD"_s, { QString::number(i) });
    }
    // Creates the empty DUT_BULKBLOB, which must be there before the copy starts.
    // ReplaceTableByCopy then puts it in the place of the original.
    ASSERT_TRUE(dbs.UpdateStructure(*m_config.GetDataBaseDescriptionRef()->GetDescription(),
        { u"BULKBLOB"_s }, 0, nullptr, u"DUT_"_s, nullptr, false));
    EXPECT_TRUE(CopyTableToWorkingCopy(dbs, u"BULKBLOB"_s, u"DUT_"_s, {}, {}));
    // the blobs read back once the copy stands in the table's place
    ASSERT_TRUE(dbs.ReplaceTableByCopy(u"BULKBLOB"_s, u"DUT_"_s));
    for (int i = 1; i <= 3; ++i) {
        QBuffer copy;
        copy.open(QIODevice::ReadWrite);
        ASSERT_TRUE(dbs.ReadBlobToStream(
            u"BULKBLOB"_s, { u"L_NR"_s }, copy, u"L_BILD"_s, { QString::number(i) }));
        EXPECT_EQ(copy.data(), QByteArray(1000 * i, char('a' + i)));
    }
}

// --- drawing pool, deleting, creating, password
// ------------------------------------------------------

TEST_F(TableToolsH2, FillDrawingPool_OnlyBelowVersion3_6_AddsMissingEntriesWithStamps)
{
    // Stamps are given by hand, so that it can be seen later which row a stamp came from.
    dbs.SetNoTimeStamp(true);
    Insert(u"POOL"_s,
        { { u"P_IMAGES"_s, u"Z1"_s }, { u"P_VER"_s, u"A"_s }, { u"P_BEM"_s, u"erste"_s },
            { u"T_STAMP"_s, u"11111111"_s } });
    Insert(u"POOL"_s,
        { { u"P_IMAGES"_s, u"Z2"_s }, { u"P_VER"_s, u"A"_s }, { u"P_BEM"_s, u"zweite"_s },
            { u"T_STAMP"_s, u"22222222"_s } });
    Insert(u"POOLENTRY"_s,
        { { u"PE_IMAGES"_s, u"Z2"_s }, { u"PE_VER"_s, u"A"_s }, { u"PE_BEM"_s, u"eigene"_s },
            { u"T_STAMP"_s, u"33333333"_s } });
    dbs.SetNoTimeStamp(false);

    // 3.6 is the first version that needs no filling: nothing is added, although Z1 has no entry.
    FillDrawingPoolForVersion(dbs, 3.6, {});
    EXPECT_EQ(dbs.GetRecordCount(u"POOLENTRY"_s), 1);

    QStringList progress;
    FillDrawingPoolForVersion(dbs, 3.59, [&](bool &, int row, const QString &text, int total) {
        progress.append(u"%1/%2 %3"_s.arg(row).arg(total).arg(text));
    });
    // Progress counts the rows of POOL, so Z2 is reported as well although it already has its
    // entry.
    EXPECT_EQ(progress,
        (QStringList { u"1/2 Zeichnungspool befüllen"_s, u"2/2 Zeichnungspool befüllen"_s }));
    // Z1 gets a new entry with the remark and the stamp of its POOL row; the entry of Z2 keeps its
    // own "eigene" and 33333333.
    EXPECT_EQ(Column(u"POOLENTRY"_s, { u"PE_IMAGES"_s }, u"PE_BEM"_s),
        (QStringList { u"erste"_s, u"eigene"_s }));
    EXPECT_EQ(Column(u"POOLENTRY"_s, { u"PE_IMAGES"_s }, u"T_STAMP"_s),
        (QStringList { u"11111111"_s, u"33333333"_s }));
    EXPECT_FALSE(dbs.GetNoTimeStamp());
}

TEST_F(TableToolsH2, DeleteTables_SecondFails_FirstEmptiedThirdLeft)
{
    // With this setting off, the deleted table must still be there afterwards: the count of 0
    // below is read from it.
    m_config.WriteBool(u"DATABASE\\CreateOnDelete"_s, false);
    FillBulk(dbs, 5);
    Insert(u"POOL"_s, { { u"P_IMAGES"_s, u"Z1"_s }, { u"P_VER"_s, u"A"_s } });
    QStringList messages;
    // Tables are handled in the order given, and the first failure ends the run. BULK stays
    // emptied, as it is not undone, and POOL is not reached.
    EXPECT_FALSE(DeleteTables(dbs, { u"BULK"_s, u"GIBTSNICHT"_s, u"POOL"_s },
        [&](const QString &text, quint8 kind, int flag) {
            messages.append(u"%1/%2 %3"_s.arg(kind).arg(flag).arg(text));
        }));
    EXPECT_EQ(dbs.GetRecordCount(u"BULK"_s), 0);
    EXPECT_EQ(dbs.GetRecordCount(u"POOL"_s), 1);
    // Two announcements and one error of kind 2. There is none for POOL, which shows that the run
    // ended before it.
    ASSERT_EQ(messages.size(), 3) << messages.join(u'\n').toStdString();
    EXPECT_EQ(messages[0], u"0/1 Tabelle BULK wird gelöscht"_s);
    EXPECT_EQ(messages[1], u"0/1 Tabelle GIBTSNICHT wird gelöscht"_s);
    EXPECT_TRUE(messages[2].startsWith(u"2/1 Datenbank erzeugen: "_s)) << messages[2].toStdString();

    messages.clear();
    // The message callback may be left empty.
    EXPECT_TRUE(DeleteTables(dbs, { u"POOL"_s }, {}));
    EXPECT_EQ(dbs.GetRecordCount(u"POOL"_s), 0);
}

TEST_F(TableToolsH2, CreateDatabaseWithRetry_AsksRetryOrAbortOnFailure)
{
    TScriptedSink sink;
    SetMessageSink(&sink);
    // it creates what is missing
    dbs.SetConnected(false);
    // The function connects by itself, hence the disconnect before it. Success asks no question.
    EXPECT_TRUE(CreateDatabaseWithRetry(dbs, false, nullptr, QString(), nullptr, 0));
    EXPECT_TRUE(sink.Texts.isEmpty());

    // a kind without a driver cannot open: retry, then abort
    TToolsConfig other;
    // The second project lies in the same folder under its own name. other is declared before
    // broken, so the configuration outlives the database object that points to it.
    OpenProject(other, u"GibtsNicht"_s);
    TToolsDbs broken;
    broken.SetConfig(&other);
    // Retry makes a second attempt, which fails again and asks again; abort then ends with false.
    // That gives the two texts counted below.
    sink.Answers = { mrRetry, mrAbort };
    EXPECT_FALSE(CreateDatabaseWithRetry(broken, false, nullptr, QString(), nullptr, 0));
    ASSERT_EQ(sink.Texts.size(), 2);
    EXPECT_TRUE(sink.Texts[0].startsWith(
        u"Die Datenbank kann nicht erstellt werden.\r\n\r\nDie ursprüngliche Fehlermeldung ist:\r\n"_s))
        << sink.Texts[0].toStdString();
    // in authoring mode, an error outside the database may be the CD viewer
    other.SetAuthoringMode(true);
    sink.Texts.clear();
    // The script is used up, so the sink answers with the default button. One question and false
    // show that the default does not retry.
    EXPECT_FALSE(CreateDatabaseWithRetry(broken, false, nullptr, QString(), nullptr, 0));
    ASSERT_EQ(sink.Texts.size(), 1);
    EXPECT_TRUE(sink.Texts[0].contains(u"evtl. ist im Moment der CD/DVD Viewer gestartet."_s))
        << sink.Texts[0].toStdString();
}

TEST_F(TableToolsH2, H2Password_OnlyForAnH2Database)
{
    EXPECT_FALSE(HasH2DatabasePassword(dbs));
    m_config.WriteEncrypted(u"DATABASE\\H2Database\\Password"_s, u"geheim"_s);
    EXPECT_EQ(GetH2DatabasePassword(dbs), u"geheim"_s);
    EXPECT_TRUE(HasH2DatabasePassword(dbs));
    // The kind is changed only after disconnecting. The password is still in the configuration, so
    // the empty result comes from the kind alone.
    dbs.SetConnected(false);
    dbs.SetDataBaseTyp(u"OracleNative"_s);
    EXPECT_EQ(GetH2DatabasePassword(dbs), QString());
    EXPECT_FALSE(HasH2DatabasePassword(dbs));
}

} // namespace
