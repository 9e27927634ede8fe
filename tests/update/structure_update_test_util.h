#pragma once

// The structure update of changed tables, checked the same on every
// database: three pending tables, the second stopped through the row copy's
// progress; a table the database lacks yet; a working copy left alone by an
// interrupted replacement.

#include "update/zub_structure_update.h"

#include "table_tools_test_util.h"

#include <gtest/gtest.h>

namespace structuretest
{

using namespace Qt::StringLiterals;
using namespace tabletest;

// The table tools' test dictionary; with NewNotizField, NOTIZ has the
// column N_NEU as well (a configuration update brought it).
class TStructureConfig : public TToolsConfig
{
public:
    bool NewNotizField = false;

protected:
    void FillDefaultDataBaseDescription(TZubDataBaseDescription &d, double version) override
    {
        TToolsConfig::FillDefaultDataBaseDescription(d, version);
        if (NewNotizField)
            d.AddField(u"NOTIZ"_s, u"N_NEU"_s, QString(), 12, FeldTyp::String, FieldFlag::Default,
                0, false);
    }
};

// NOTIZ in its old layout with three rows.
inline void CreateOldNotiz(TZubDbsBase &dbs)
{
    const IRefZubDataBaseDescription ref = dbs.GetConfig().GetDataBaseDescriptionRef();
    dbs.CreateTable(
        *ref->GetDescription()->FindTable(u"NOTIZ"_s), nullptr, TZubCreateTableMode::CreateOrClear);
    dbs.GetDriver().FieldInfoMap().Clear();
    dbs.StartTransaction();
    dbs.SetNoTimeStamp(true);
    for (int i = 1; i <= 3; ++i) {
        TZubRecord row;
        row.SetValue(u"N_NR"_s, QString::number(i));
        row.SetValue(u"T_STAMP"_s, u"0000000"_s + QString::number(i));
        dbs.InsertRecord(u"NOTIZ"_s, row);
    }
    dbs.SetNoTimeStamp(false);
    dbs.Commit();
}

inline QStringList NotizContents(TZubDbsBase &dbs)
{
    TZubRecords rows;
    dbs.ReadAllRecords(rows, u"NOTIZ"_s);
    QStringList lines;
    for (int i = 0; i < rows.Count(); ++i)
        lines.append(
            rows.GetRecord(i)->Value(u"N_NR"_s) + u'/' + rows.GetRecord(i)->Value(u"T_STAMP"_s));
    lines.sort();
    return lines;
}

// dbs: the test's own connection, closed while the update runs, as the
// program closes its own; makeDatabase: the update's own connection.
inline void CheckThreeTablesSecondStopped(
    TZubDbsBase &dbs, TStructureConfig &config, const TStructureDatabaseFactory &makeDatabase)
{
    CreateOldNotiz(dbs);
    CreateNarrowBulk(dbs);
    FillBulk(dbs, 1200);
    const QStringList bulkBefore = BulkContents(dbs);
    // POOLENTRY: a table the database lacks yet
    ASSERT_FALSE(dbs.TableExists(u"POOLENTRY"_s));
    dbs.SetConnected(false);
    // the configuration update brings the new column
    config.NewNotizField = true;
    config.ClearCaches();

    QStringList pending { u"NOTIZ"_s, u"BULK"_s, u"POOLENTRY"_s };
    config.WriteStrings(UpdateTablesKey.toString(), pending);
    QStringList log;
    QList<QList<int>> overall;
    const bool done = UpdateTableStructures(
        config, pending,
        [&](const QString &text, int kind, bool) {
            log.append(QString::number(kind) + u' ' + text);
        },
        [&](bool &cancel, int, const QString &, int) { cancel = !overall.isEmpty(); },
        [&](int kind, int position, int count) {
            overall.append({ kind, position, count });
        },
        makeDatabase);
    EXPECT_FALSE(done);
    EXPECT_EQ(pending, (QStringList { u"BULK"_s, u"POOLENTRY"_s }));
    EXPECT_EQ(config.ReadStrings(UpdateTablesKey.toString()), pending);
    EXPECT_EQ(overall, (QList<QList<int>> { { 1, 1, 3 } }));
    EXPECT_EQ(log,
        (QStringList { u"0 Aktualisierung der Datenbankstruktur wird durchgeführt"_s,
            u"0 Import des Tabelleninhalt geänderter Tabellen"_s, u"0 NOTIZ wird importiert"_s,
            u"0 BULK wird importiert"_s }));

    dbs.SetConnected(true);
    ASSERT_TRUE(dbs.IsConnected());
    // the first table: the new column, its rows with their time stamps
    EXPECT_TRUE(dbs.HasDataBaseField(u"NOTIZ"_s, u"N_NEU"_s));
    EXPECT_EQ(
        NotizContents(dbs), (QStringList { u"1/00000001"_s, u"2/00000002"_s, u"3/00000003"_s }));
    EXPECT_FALSE(dbs.TableExists(u"DUT_NOTIZ"_s));
    // the second: as it was, no working copy left
    EXPECT_EQ(BulkContents(dbs), bulkBefore);
    EXPECT_FALSE(TableMatchesDictionary(dbs, u"BULK"_s));
    EXPECT_FALSE(dbs.TableExists(u"DUT_BULK"_s));

    // the next run finishes the list; an empty list opens and logs nothing
    dbs.SetConnected(false);
    log.clear();
    EXPECT_TRUE(UpdateTableStructures(config, pending, {}, {}, {}, makeDatabase));
    EXPECT_TRUE(pending.isEmpty());
    EXPECT_TRUE(config.ReadStrings(UpdateTablesKey.toString()).isEmpty());
    EXPECT_TRUE(UpdateTableStructures(
        config, pending, [&](const QString &text, int, bool) { log.append(text); }, {}, {},
        []() -> std::unique_ptr<TZubDbsBase> {
            ADD_FAILURE() << "an empty list opens no connection";
            return nullptr;
        }));
    EXPECT_TRUE(log.isEmpty());
    dbs.SetConnected(true);
    EXPECT_EQ(BulkContents(dbs), bulkBefore);
    EXPECT_TRUE(TableMatchesDictionary(dbs, u"BULK"_s));
    EXPECT_TRUE(dbs.TableExists(u"POOLENTRY"_s));
    EXPECT_TRUE(TableMatchesDictionary(dbs, u"POOLENTRY"_s));
    EXPECT_FALSE(dbs.TableExists(u"DUT_POOLENTRY"_s));
}

// An earlier run stopped after dropping the table and before renaming its
// working copy: the working copy holds the rows and is put in place.
inline void CheckInterruptedReplacementRecovered(
    TZubDbsBase &dbs, const TStructureDatabaseFactory &makeDatabase)
{
    CreateNarrowBulk(dbs);
    FillBulk(dbs, 20);
    const QStringList before = BulkContents(dbs);
    {
        const IRefZubDataBaseDescription ref = dbs.GetConfig().GetDataBaseDescriptionRef();
        dbs.UpdateStructure(*ref->GetDescription(), { u"BULK"_s },
            dbs.GetConfig().GetDatabaseVersion(), nullptr, u"DUT_"_s, nullptr, false);
    }
    dbs.SetNoTimeStamp(true);
    ASSERT_TRUE(CopyTableToWorkingCopy(dbs, u"BULK"_s, u"DUT_"_s, {}, {}));
    dbs.SetNoTimeStamp(false);
    dbs.GetDriver().DropTable(u"BULK"_s, QString());
    ASSERT_FALSE(dbs.TableExists(u"BULK"_s));
    dbs.SetConnected(false);

    QStringList pending { u"BULK"_s };
    EXPECT_TRUE(UpdateTableStructures(dbs.GetConfig(), pending, {}, {}, {}, makeDatabase));
    dbs.SetConnected(true);
    EXPECT_EQ(BulkContents(dbs), before);
    EXPECT_FALSE(dbs.TableExists(u"DUT_BULK"_s));
}

} // namespace structuretest
