#pragma once

// What the tests of the block reader, the insert caches and the table tools
// share on every database: a data dictionary of test tables, a database
// object that counts its range queries and batches (and fails a chosen
// insert), a progress window that records what it is told, and the checks
// that run the same on H2 and on MariaDB.

#include "database/zub_dbs_block_reader.h"
#include "database/zub_dbs_table_tools.h"

#include "model/zub_data_dictionary.h"
#include "catalogue/zub_dbs_base.h"
#include "catalogue/zub_dbs_nat.h"
#include "model/zub_record.h"
#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"

#include <QList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tabletest
{

using namespace Qt::StringLiterals;

// BULK: an Integer key, a text of 20 and a time stamp. BULKMEMO: one memo.
// BULKBLOB: one blob. BULKKEY: a key of a text and an Integer. BULKNOIDX:
// no unique index. POOL and POOLENTRY as the catalogue has them. NOTIZ:
// user data with a time stamp.
class TToolsConfig : public TZubConfigExe
{
protected:
    void FillDefaultDataBaseDescription(TZubDataBaseDescription &d, double) override
    {
        const auto table
            = [&](const QString &name) { d.AddTable(name, QString(), TableFlag::BuiltIn, 0); };
        const auto field
            = [&](const QString &table, const QString &name, int size, TZubFeldTyp type) {
                  d.AddField(table, name, QString(), size, type, FieldFlag::Default, 0, false);
              };
        table(u"BULK"_s);
        field(u"BULK"_s, u"B_NR"_s, 10, FeldTyp::Integer);
        field(u"BULK"_s, u"B_TXT"_s, 20, FeldTyp::String);
        field(u"BULK"_s, u"T_STAMP"_s, 8, FeldTyp::String);
        d.AddIndex(u"BULK"_s, { u"B_NR"_s }, true);

        table(u"BULKMEMO"_s);
        field(u"BULKMEMO"_s, u"M_NR"_s, 10, FeldTyp::String);
        field(u"BULKMEMO"_s, u"M_MEMO"_s, 0, FeldTyp::Memo);
        d.AddIndex(u"BULKMEMO"_s, { u"M_NR"_s }, true);

        table(u"BULKBLOB"_s);
        field(u"BULKBLOB"_s, u"L_NR"_s, 10, FeldTyp::String);
        field(u"BULKBLOB"_s, u"L_BILD"_s, 0, FeldTyp::Blob);
        d.AddIndex(u"BULKBLOB"_s, { u"L_NR"_s }, true);

        table(u"BULKKEY"_s);
        field(u"BULKKEY"_s, u"K_A"_s, 10, FeldTyp::String);
        field(u"BULKKEY"_s, u"K_B"_s, 10, FeldTyp::Integer);
        field(u"BULKKEY"_s, u"K_TXT"_s, 20, FeldTyp::String);
        d.AddIndex(u"BULKKEY"_s, { u"K_A"_s, u"K_B"_s }, true);

        table(u"BULKNOIDX"_s);
        field(u"BULKNOIDX"_s, u"X_NR"_s, 10, FeldTyp::String);
        d.AddIndex(u"BULKNOIDX"_s, { u"X_NR"_s }, false);

        table(u"POOL"_s);
        field(u"POOL"_s, u"P_IMAGES"_s, 24, FeldTyp::String);
        field(u"POOL"_s, u"P_VER"_s, 5, FeldTyp::String);
        field(u"POOL"_s, u"P_BEM"_s, 50, FeldTyp::String);
        field(u"POOL"_s, u"T_STAMP"_s, 8, FeldTyp::String);
        d.AddIndex(u"POOL"_s, { u"P_IMAGES"_s, u"P_VER"_s }, true);

        table(u"POOLENTRY"_s);
        field(u"POOLENTRY"_s, u"PE_IMAGES"_s, 24, FeldTyp::String);
        field(u"POOLENTRY"_s, u"PE_VER"_s, 5, FeldTyp::String);
        field(u"POOLENTRY"_s, u"PE_BEM"_s, 50, FeldTyp::String);
        field(u"POOLENTRY"_s, u"T_STAMP"_s, 8, FeldTyp::String);
        d.AddIndex(u"POOLENTRY"_s, { u"PE_IMAGES"_s, u"PE_VER"_s }, true);

        table(u"NOTIZ"_s);
        field(u"NOTIZ"_s, u"N_NR"_s, 10, FeldTyp::String);
        field(u"NOTIZ"_s, u"N_TEXT"_s, 30, FeldTyp::String);
        field(u"NOTIZ"_s, u"T_STAMP"_s, 8, FeldTyp::String);
        d.AddIndex(u"NOTIZ"_s, { u"N_NR"_s }, true);
    }
};

// The database object with the front plugged in; it counts range queries
// and batches, and can fail range queries or the inserts into one table.
class TToolsDbs : public TZubDbsBase
{
public:
    TToolsDbs() { SetFront(std::make_unique<TZubDbsNat>()); }

    TZubQueryHandle CreateAbfrageRange(const QString &table, const QStringList &rangeFields,
        int maxCount, const QStringList &orderFields, const QStringList &lowerValues,
        const QStringList &upperValues) override
    {
        RangeLimits.append(maxCount);
        RangeFrom.append(lowerValues);
        if (FailRangeFrom >= 0 && RangeLimits.size() > FailRangeFrom)
            throw QKDBException(u"range refused"_s);
        return TZubDbsBase::CreateAbfrageRange(
            table, rangeFields, maxCount, orderFields, lowerValues, upperValues);
    }

    void InsertRecords(const QString &table, TZubRecords &records, const QString &prefix,
        QStringList *errors) override
    {
        Batches.append(records.Count());
        if (!FailTable.isEmpty() && table == FailTable && FailAfterBatches-- <= 0)
            throw QKDBException(u"disk full"_s);
        TZubDbsBase::InsertRecords(table, records, prefix, errors);
    }

    QList<int> RangeLimits;
    QList<QStringList> RangeFrom;
    QList<int> Batches;
    QString FailTable;
    int FailAfterBatches = 0;
    // Range queries from this one on (counted from 0) fail; -1: none.
    int FailRangeFrom = -1;
};

// A progress window that records what it is told and answers Cancel from
// the given check onwards (never with 0).
class TRecordingProgress : public IZubTableProgressDialog
{
public:
    struct TLog {
        QString Caption;
        QStringList Texts;
        QList<int> Maxima;
        QList<int> Positions;
        int Checks = 0;
        bool Closed = false;
    };
    TRecordingProgress(TLog &log, int cancelAtCheck)
        : m_log(log)
        , m_cancelAt(cancelAtCheck)
    {
    }
    ~TRecordingProgress() override { m_log.Closed = true; }
    void Start(const QString &caption, bool, bool, bool) override { m_log.Caption = caption; }
    void SetText(const QString &text) override { m_log.Texts.append(text); }
    void SetMax(int value) override { m_log.Maxima.append(value); }
    void SetPosition(int value) override { m_log.Positions.append(value); }
    void ShowProgressBar(bool) override { }
    bool CheckCancel() override { return m_cancelAt > 0 && ++m_log.Checks >= m_cancelAt; }

private:
    TLog &m_log;
    int m_cancelAt;
};

// Installs a recording progress window for the test's lifetime.
class TProgressFactoryScope
{
public:
    TProgressFactoryScope(TRecordingProgress::TLog &log, int cancelAtCheck)
    {
        SetTableProgressDialogFactory([&log, cancelAtCheck] {
            return std::make_unique<TRecordingProgress>(log, cancelAtCheck);
        });
    }
    ~TProgressFactoryScope() { SetTableProgressDialogFactory({}); }
};

// Rows 1 to count of BULK through the insert cache (batches of 50), with
// texts "T<n>" and the time stamp of each row its own.
inline void FillBulk(TZubDbsBase &dbs, int count)
{
    dbs.StartTransaction();
    dbs.SetNoTimeStamp(true);
    {
        TInsertCache cache(dbs, u"BULK"_s);
        TZubRecord row;
        for (int i = 1; i <= count; ++i) {
            row.SetValue(u"B_NR"_s, QString::number(i));
            row.SetValue(u"B_TXT"_s, u"T"_s + QString::number(i));
            row.SetValue(u"T_STAMP"_s, QString::number(0x10000000 + i, 16).toUpper());
            cache.Add(row);
        }
    }
    dbs.SetNoTimeStamp(false);
    dbs.Commit();
}

// Every row of the table through a block reader of the block size (0: the
// default).
inline QList<TZubRecord> ReadBlocks(TZubDbsBase &dbs, const QString &table, int blockSize = 0,
    const std::function<void(int rowsRead)> &afterRow = {})
{
    QList<TZubRecord> rows;
    TZubDbsBlockReader reader;
    if (blockSize > 0)
        reader.SetBlockSize(blockSize);
    EXPECT_TRUE(reader.Open(dbs, table));
    TZubRecord row;
    while (reader.Next(row)) {
        rows.append(row);
        if (afterRow)
            afterRow(int(rows.size()));
    }
    return rows;
}

// The B_NR values of the rows.
inline QList<int> Numbers(const QList<TZubRecord> &rows)
{
    QList<int> numbers;
    for (const TZubRecord &row : rows)
        numbers.append(row.ValueOrEmpty(u"B_NR"_s).toInt());
    return numbers;
}

inline QList<int> Sequence(int first, int last)
{
    QList<int> numbers;
    for (int i = first; i <= last; ++i)
        numbers.append(i);
    return numbers;
}

// "number=text/stamp" of every row of BULK, in key order.
inline QStringList BulkContents(TZubDbsBase &dbs)
{
    QStringList lines;
    const TZubQueryHandle query = dbs.CreateAbfrageSorted(u"BULK"_s, { u"B_NR"_s }, 0);
    TZubRecords rows;
    dbs.AbfrageReadAll(query, rows);
    dbs.AbfrageClose(query);
    for (int i = 0; i < rows.Count(); ++i) {
        const TZubRecord *row = rows.GetRecord(i);
        lines.append(row->Value(u"B_NR"_s) + u'=' + row->Value(u"B_TXT"_s) + u'/'
            + row->Value(u"T_STAMP"_s));
    }
    return lines;
}

// BULK created in the database with B_TXT narrower (10) than the dictionary
// says (20).
inline void CreateNarrowBulk(TZubDbsBase &dbs)
{
    const IRefZubDataBaseDescription ref = dbs.GetConfig().GetDataBaseDescriptionRef();
    TZubDataBaseTable narrow;
    narrow.Assign(*ref->GetDescription()->FindTable(u"BULK"_s));
    narrow.FindField(u"B_TXT"_s)->SetSize(10);
    dbs.CreateTable(narrow, nullptr, TZubCreateTableMode::CreateOrClear);
}

// --- checks run on every database --------------------------------------------------------------

// 45,000 rows with the default block size: three range queries of 20,002
// rows at most; each row once, in key order.
inline void CheckBlockReaderOver45000Rows(TToolsDbs &dbs)
{
    FillBulk(dbs, 45000);
    ASSERT_EQ(dbs.GetRecordCount(u"BULK"_s), 45000);
    dbs.RangeLimits.clear();
    dbs.RangeFrom.clear();
    const QList<TZubRecord> rows = ReadBlocks(dbs, u"BULK"_s);
    EXPECT_EQ(dbs.RangeLimits, (QList<int> { 20002, 20002, 20002 }));
    ASSERT_EQ(dbs.RangeFrom.size(), 3);
    EXPECT_EQ(dbs.RangeFrom[0], QStringList { u"-2147483648"_s });
    EXPECT_EQ(Numbers(rows), Sequence(1, 45000));
}

// A field that grew: every row and its time stamp are kept, and the longer
// values fit afterwards; the working copy is gone.
inline void CheckConversionOfAGrownField(TToolsDbs &dbs)
{
    CreateNarrowBulk(dbs);
    FillBulk(dbs, 1200);
    const QStringList before = BulkContents(dbs);
    ASSERT_EQ(before.size(), 1200);
    ASSERT_FALSE(TableMatchesDictionary(dbs, u"BULK"_s));

    TRecordingProgress::TLog log;
    TProgressFactoryScope progress(log, 0);
    EXPECT_TRUE(ConvertTable(dbs, u"BULK"_s, true));
    EXPECT_TRUE(TableMatchesDictionary(dbs, u"BULK"_s));
    EXPECT_FALSE(dbs.TableExists(u"DUT_BULK"_s));
    EXPECT_EQ(BulkContents(dbs), before);
    EXPECT_FALSE(dbs.GetNoTimeStamp());
    EXPECT_EQ(dbs.GetTransactionLevel(), 0);
    // the window showed the table and the rows done out of the total
    EXPECT_TRUE(log.Caption.endsWith(u" BULK"_s)) << log.Caption.toStdString();
    ASSERT_FALSE(log.Texts.isEmpty());
    EXPECT_TRUE(log.Texts.first().startsWith(u"500 "_s)) << log.Texts.first().toStdString();
    EXPECT_EQ(log.Maxima.first(), 1200);
    EXPECT_TRUE(log.Closed);

    TZubRecord longer;
    longer.SetValue(u"B_NR"_s, u"5000"_s);
    longer.SetValue(u"B_TXT"_s, u"zwanzig Zeichen lang"_s);
    QStringList errors;
    dbs.InsertRecord(u"BULK"_s, longer, QString(), &errors);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    TZubRecord stored;
    ASSERT_TRUE(dbs.ReadRecord(stored, u"BULK"_s, { u"5000"_s }, { u"B_NR"_s }));
    EXPECT_EQ(stored.Value(u"B_TXT"_s), u"zwanzig Zeichen lang"_s);

    // a table that matches is left alone
    dbs.Batches.clear();
    EXPECT_TRUE(ConvertTable(dbs, u"BULK"_s, false));
    EXPECT_TRUE(dbs.Batches.isEmpty());
}

// Cancelled after the first 500 rows: the table keeps every row and its old
// structure, and the working copy is dropped.
inline void CheckCancelledConversion(TToolsDbs &dbs)
{
    CreateNarrowBulk(dbs);
    FillBulk(dbs, 2000);
    const QStringList before = BulkContents(dbs);

    TRecordingProgress::TLog log;
    TProgressFactoryScope progress(log, 1);
    EXPECT_FALSE(ConvertTable(dbs, u"BULK"_s, true));
    EXPECT_EQ(log.Checks, 1);
    EXPECT_TRUE(log.Closed);
    EXPECT_EQ(BulkContents(dbs), before);
    EXPECT_FALSE(TableMatchesDictionary(dbs, u"BULK"_s));
    EXPECT_FALSE(dbs.TableExists(u"DUT_BULK"_s));
    EXPECT_FALSE(dbs.GetNoTimeStamp());
    EXPECT_EQ(dbs.GetTransactionLevel(), 0);
}

} // namespace tabletest
