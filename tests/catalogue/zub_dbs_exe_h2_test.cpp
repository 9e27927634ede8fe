// The program's database object over the real H2 driver, registered as the
// program registers it: the configured catalogue opened end to end through the
// front and the driver registry, and bracketed catalogue writes against the
// search index state kept in the database.

#include "catalogue/zub_dbs_exe.h"

#include "catalogue/zub_dbs_nat.h"
#include "catalogue/zub_filter.h"
#include "catalogue/zub_sql_trace.h"
#include "model/zub_parts_list_layout.h"
#include "model/zub_record.h"
#include "config/zub_config.h"
#include "config/zub_config_xml_fast.h"
#include "database/zub_dbs_drivers.h"
#include "java_test_util.h"
#include "support/zub_h2_project.h"
#include "support/zub_test_files.h"
#include "zub_module_heads_check.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

class DbsExeH2 : public testing::Test
{
protected:
    static void SetUpTestSuite() { javatest::EnsureTestJavaVM(); }

    void SetUp() override
    {
        RegisterDatabaseDrivers();
        ASSERT_TRUE(m_tmp.isValid());
        TZubConfigXMLFast project;
        projectPath = zubtest::BeginH2Project(project, m_tmp.path());
        project.WriteInteger(u"DATABASE\\Suche\\SucheStrategy"_s, 3);
        project.EndCache();
    }

    void TearDown() override
    {
        if (dbs) {
            while (dbs->GetTransactionLevel() > 0)
                dbs->Rollback();
            dbs->SetConnected(false);
        }
    }

    // Opens the configured catalogue as the program does; the tables of the
    // data dictionary are created.
    void Open()
    {
        ASSERT_TRUE(config.OpenConfigFile(projectPath, true));
        dbs = std::make_unique<TZubDbsExe>();
        dbs->SetConfig(&config);
        dbs->SetConnected(true);
        ASSERT_TRUE(dbs->IsConnected());
        QStringList errors;
        ASSERT_TRUE(dbs->UpdateStructureFromDictionary(false, &errors, QString(), nullptr, 0))
            << errors.join(u'\n').toStdString();
    }

    static TZubRecord KatalogRow(const QString &module, const QString &row, const QString &part)
    {
        TZubRecord record;
        record.SetValue(u"K_VARI"_s, module);
        record.SetValue(u"K_VER"_s, u"1"_s);
        record.SetValue(u"K_LFDNR"_s, row);
        record.SetValue(u"K_SACH"_s, part);
        record.SetValue(u"K_SVER"_s, u"1"_s);
        return record;
    }

    QString KeyValue(const QString &key)
    {
        QString value;
        dbs->ReadKeyValue(key, value);
        return value;
    }

    QTemporaryDir m_tmp { zubtest::ScratchDir() + u"/dbs-exe-h2-XXXXXX"_s };
    QString projectPath;
    TZubConfigExe config;
    std::unique_ptr<TZubDbsExe> dbs;
};

TEST_F(DbsExeH2, Open_ConfiguredCatalogueThroughFrontAndRegistry)
{
    Open();
    EXPECT_EQ(dbs->GetDataBaseTyp(), u"H2Database"_s);
    EXPECT_NE(dbs->Nat().CurrentDriverOrNull(), nullptr);
    EXPECT_TRUE(QFileInfo::exists(m_tmp.path() + u"/data/ZQData.mv.db"_s));

    TZubRecord row = KatalogRow(u"A1"_s, u"00010"_s, u"M1"_s);
    InsertKatalogRecord(*dbs, row, nullptr);
    EXPECT_EQ(CatalogWriteLevel(), 0);

    // a second, short-lived object sees the same catalogue after a reopen
    dbs->SetConnected(false);
    TZubDbsExe second;
    second.SetConfig(&config);
    second.SetConnected(true);
    TZubRecord read;
    EXPECT_TRUE(second.ReadRecord(read, u"KATALOG"_s, { u"A1"_s, u"1"_s, u"00010"_s },
        { u"K_VARI"_s, u"K_VER"_s, u"K_LFDNR"_s }));
    EXPECT_EQ(read.ValueOrEmpty(u"K_SACH"_s), u"M1"_s);
    second.SetConnected(false);
}

TEST_F(DbsExeH2, Open_UnknownKindRaisesAndStaysClosed)
{
    TZubConfigXMLFast project;
    project.OpenFile(projectPath);
    project.WriteString(u"DATABASE\\TYP"_s, u"NoSuchDatabase"_s);
    ASSERT_TRUE(config.OpenConfigFile(projectPath, true));
    TZubDbsExe unknown;
    unknown.SetConfig(&config);
    EXPECT_ANY_THROW(unknown.SetConnected(true));
    EXPECT_FALSE(unknown.IsConnected());
}

TEST_F(DbsExeH2, BracketedWrites_InvalidateTheSearchIndexAtTheOuterEnd)
{
    Open();
    dbs->WriteKeyValue(u"SearchIndexKey"_s, u"Valid"_s);
    dbs->WriteKeyValue(u"SearchMatIndexKey"_s, u"Valid"_s);

    EXPECT_TRUE(BeginCatalogWrite(*dbs));
    for (const QString &row : { u"00010"_s, u"00020"_s, u"00030"_s }) {
        TZubRecord record = KatalogRow(u"A1"_s, row, u"M"_s + row);
        InsertKatalogRecord(*dbs, record, nullptr);
        EXPECT_EQ(KeyValue(u"SearchIndexKey"_s), u"Valid"_s);
    }
    EndCatalogWrite(*dbs);

    EXPECT_EQ(CatalogWriteLevel(), 0);
    EXPECT_TRUE(KeyValue(u"SearchIndexKey"_s).isEmpty());
    EXPECT_TRUE(KeyValue(u"SearchMatIndexKey"_s).isEmpty());
    EXPECT_EQ(KeyValue(u"SearchIndexInvalidDate"_s).size(), 8);
}

// --- the reads on a small catalogue --------------------------------------------------------

// A small catalogue: assembly A with its head row and three rows, assembly B
// without head row, materials with texts in German and English, an array
// field.
class ReadsH2 : public DbsExeH2
{
protected:
    void SetUp() override
    {
        DbsExeH2::SetUp();
        Open();
        config.WriteStrings(u"DATABASE\\LANGUAGESFALLBACK"_s, { u"EN"_s });
        Row(u"A"_s, u"00000"_s, u"A"_s, u"HEAD"_s);
        Row(u"A"_s, u"00010"_s, u"M1"_s, u"L1"_s, { { u"K_BMK"_s, u"ARR1"_s } });
        Row(u"A"_s, u"00020"_s, u"M2"_s, u"L1"_s, { { u"K_ART"_s, u"X"_s } });
        Row(u"A"_s, u"00030"_s, u"M3"_s, u"L1"_s);
        Row(u"B"_s, u"00010"_s, u"M1"_s, u"FIRST"_s);
        Mat(u"M1"_s, u"T1"_s, u"A"_s);
        Mat(u"M2"_s, u"T2"_s, u"A"_s);
        Mat(u"M3"_s, u"T3"_s, u"Z"_s);
        Text(u"T1"_s, u"DE"_s, u"Schraube"_s);
        Text(u"T1"_s, u"EN"_s, u"Screw"_s);
        Text(u"T2"_s, u"EN"_s, u"Nut"_s);
        for (const QString &token : { u"-X1"_s, u"-X2"_s }) {
            TZubRecord element;
            element.SetValue(u"QKA_LFDNR"_s, token.right(1));
            element.SetValue(u"QKA_FELD"_s, u"KATALOG.K_BMK"_s);
            element.SetValue(u"QKA_ARRAYID"_s, u"ARR1"_s);
            element.SetValue(u"QKA_TOKEN"_s, token);
            dbs->InsertRecord(u"QKARRAY"_s, element);
        }
    }

    void Row(const QString &module, const QString &row, const QString &part, const QString &level,
        const QList<std::pair<QString, QString>> &more = {})
    {
        TZubRecord record = KatalogRow(module, row, part);
        record.SetValue(u"K_EBENE"_s, level);
        record.SetValue(u"K_MATNR"_s, part);
        record.SetValue(u"K_MVER"_s, u"1"_s);
        for (const auto &[field, value] : more)
            record.SetValue(field, value);
        InsertKatalogRecord(*dbs, record, nullptr);
    }
    void Mat(const QString &number, const QString &textNumber, const QString &status)
    {
        TZubRecord record;
        record.SetValue(u"M_MATNR"_s, number);
        record.SetValue(u"M_VER"_s, u"1"_s);
        record.SetValue(u"M_TEXTNR"_s, textNumber);
        record.SetValue(u"M_STATUS"_s, status);
        InsertMatRecord(*dbs, record, nullptr);
    }
    void Text(const QString &number, const QString &language, const QString &text)
    {
        TZubRecord record;
        record.SetValue(u"S_FELD"_s, u"MAT.M_TEXTNR"_s);
        record.SetValue(u"S_TEXTNR"_s, number);
        record.SetValue(u"S_SPRACH"_s, language);
        record.SetValue(u"S_BENENN"_s, text);
        dbs->InsertRecord(u"SPRACHE"_s, record);
    }
    void HideWhere(const QString &table, const QString &field, const QString &value)
    {
        auto typ = std::make_unique<TZubFilterTyp>();
        typ->Filtername = table + field;
        typ->Art = 1;
        typ->FilterLogic = 1;
        typ->FilterAktiv = true;
        typ->FilterValue = QStringList { value };
        auto item = std::make_unique<TZubFilterItem>();
        item->Tabelle = table;
        item->Von = field;
        typ->Items.Add(std::move(item));
        dbs->GetFilter()->AddFilterTyp(std::move(typ));
        dbs->GetFilter()->SetEnabled(true);
    }
    static QStringList Rows(TZubRecords &records)
    {
        QStringList rows;
        for (int i = 0; i < records.Count(); ++i)
            rows.append(records.GetRecord(i)->ValueOrEmpty(u"K_LFDNR"_s));
        rows.sort();
        return rows;
    }
};

TEST_F(ReadsH2, ModuleRows_WithAndWithoutHeadRowAndWithTheFilter)
{
    TZubRecords rows;
    QString level;
    EXPECT_EQ(dbs->ReadModuleRows(level, &rows, true, false, u"A"_s, u"1"_s), 3);
    EXPECT_EQ(level, u"HEAD"_s);
    EXPECT_EQ(dbs->ReadModuleRows(level, &rows, true, true, u"A"_s, u"1"_s), 4);
    EXPECT_EQ(dbs->ReadModuleRows(level, &rows, true, false, u"B"_s, u"1"_s), 1);
    EXPECT_EQ(level, u"FIRST"_s);

    HideWhere(u"KATALOG"_s, u"K_ART"_s, u"X"_s);
    HideWhere(u"MAT"_s, u"M_STATUS"_s, u"Z"_s);
    EXPECT_EQ(dbs->ReadModuleRows(level, &rows, true, true, u"A"_s, u"1"_s), 2);
    EXPECT_EQ(Rows(rows), QStringList({ u"00000"_s, u"00010"_s }));
    EXPECT_EQ(dbs->ReadModuleRows(level, &rows, false, true, u"A"_s, u"1"_s), 4);
}

TEST_F(ReadsH2, PartsListRowTexts_MultilingualWithFallbackAndArrayField)
{
    TStuecklistenFelder layout;
    for (const QString &name : { u"KATALOG.K_LFDNR"_s, u"MAT.M_TEXTNR"_s, u"KATALOG.K_BMK"_s }) {
        auto feld = std::make_unique<TStuecklistenFeld>();
        feld->SetName(name);
        layout.Add(std::move(feld));
    }
    config.CompleteStuecklistenFelder(layout);

    QStringList texts;
    dbs->GetPartsListRowTexts(texts, u"DE"_s, u"~"_s, nullptr, nullptr, nullptr, true, u"A"_s,
        u"1"_s, u"00010"_s, layout);
    EXPECT_EQ(texts, QStringList({ u"00010"_s, u"Schraube"_s, u"-X1, -X2"_s }));
    // no German text: the fallback language, or nothing without fallback
    dbs->GetPartsListRowTexts(texts, u"DE"_s, u"~"_s, nullptr, nullptr, nullptr, true, u"A"_s,
        u"1"_s, u"00020"_s, layout);
    EXPECT_EQ(texts, QStringList({ u"00020"_s, u"Nut"_s, QString() }));
    dbs->GetPartsListRowTexts(texts, u"DE"_s, u"~"_s, nullptr, nullptr, nullptr, false, u"A"_s,
        u"1"_s, u"00020"_s, layout);
    EXPECT_EQ(texts.at(1), QString());
}

TEST_F(ReadsH2, KeyedRecords_ManyKeysFindWhatEachFindsAloneInFewStatements)
{
    // materials of one version, more than one statement takes: asked by
    // the number, which leads the table's index
    QList<QStringList> materials;
    for (int i = 1; i <= TZubDbsBase::KeysPerSelect + 6; ++i) {
        Mat(u"N"_s + QString::number(i), QString(), u"A"_s);
        materials.append({ u"N"_s + QString::number(i), u"1"_s });
    }
    materials += QList<QStringList> { { u"M1"_s, u"1"_s }, { u"M9"_s, u"1"_s } };
    ClearSqlTrace();
    TZubRecords rows;
    dbs->ReadRecordsOfKeys(rows, u"MAT"_s, { u"M_MATNR"_s, u"M_VER"_s }, materials);
    EXPECT_EQ(GetSqlTrace().size(), 2);
    EXPECT_EQ(rows.Count(), TZubDbsBase::KeysPerSelect + 7);

    const QStringList names { u"K_VARI"_s, u"K_VER"_s, u"K_LFDNR"_s };
    const QList<QStringList> keys { { u"A"_s, u"1"_s, u"00010"_s }, { u"B"_s, u"1"_s, u"00010"_s },
        { u"A"_s, u"1"_s, u"00010"_s }, { u"A"_s, u"1"_s, u"99999"_s },
        { u"A"_s, u"1"_s, u"00030"_s } };
    TZubKeyedRecords keyed;
    keyed.Read(*dbs, u"KATALOG"_s, names, keys);
    for (const QStringList &key : keys) {
        TZubRecord alone;
        const bool exists = dbs->ReadRecord(alone, u"KATALOG"_s, key, names);
        const TZubRecord *found = keyed.Find(key);
        ASSERT_EQ(found != nullptr, exists) << key.join(u'/').toStdString();
        if (found) {
            EXPECT_EQ(found->ValueOrEmpty(u"K_MATNR"_s), alone.ValueOrEmpty(u"K_MATNR"_s));
            EXPECT_EQ(found->FieldCount(), alone.FieldCount());
        }
    }
    // a key too long for its field matches nothing
    rows.Clear();
    dbs->ReadRecordsOfKeys(rows, u"KATALOG"_s, names, { { u"A"_s, u"1"_s, QString(300, u'9') } });
    EXPECT_EQ(rows.Count(), 0);
}

// A table of the keys joined to the table: every row of each key (several
// for fields that are no unique key), in one statement for many keys, as
// each key's own read finds them; keys asked twice or too long for their
// fields add nothing.
TEST_F(ReadsH2, KeyList_JoinedKeysFindWhatEachKeyFindsAlone)
{
    QList<QStringList> materials;
    for (int i = 1; i <= TZubDbsNat::KeyListPerSelect + 6; ++i) {
        Mat(u"N"_s + QString::number(i), QString(), u"A"_s);
        materials.append({ u"N"_s + QString::number(i), u"1"_s });
    }
    materials += QList<QStringList> { { u"M1"_s, u"1"_s }, { u"M9"_s, u"1"_s },
        { u"M1"_s, u"1"_s }, { u"M1"_s, QString(300, u'9') } };
    ClearSqlTrace();
    TZubRecords rows;
    dbs->ReadRecordsOfKeyList(rows, u"MAT"_s, { u"M_MATNR"_s, u"M_VER"_s }, materials, true);
    EXPECT_EQ(GetSqlTrace().size(), 2);
    QStringList numbers;
    for (int i = 0; i < rows.Count(); ++i)
        numbers.append(rows.GetRecord(i)->ValueOrEmpty(u"M_MATNR"_s));
    EXPECT_EQ(numbers.size(), TZubDbsNat::KeyListPerSelect + 7);
    EXPECT_EQ(numbers.count(u"M1"_s), 1);
    EXPECT_FALSE(numbers.contains(u"M9"_s));
    // the values travel as parameters; the trace writes them in
    EXPECT_TRUE(GetSqlTrace().first().Statement.contains(u"'N1'"_s));

    // the rows of a module by (K_VARI, K_VER): several a key, as each
    // module's list read gives them
    TZubRecord more = KatalogRow(u"B"_s, u"00020"_s, u"M2"_s);
    InsertKatalogRecord(*dbs, more, nullptr);
    const QStringList names { u"K_VARI"_s, u"K_VER"_s };
    const QList<QStringList> modules { { u"A"_s, u"1"_s }, { u"B"_s, u"1"_s }, { u"C"_s, u"1"_s } };
    TZubRecords joined;
    dbs->ReadRecordsOfKeyList(joined, u"KATALOG"_s, names, modules, false);
    TZubRecords alone;
    for (const QStringList &module : modules) {
        TZubRecords ofModule;
        dbs->ReadRecords(ofModule, u"KATALOG"_s, module, names);
        ofModule.MoveAllTo(alone);
    }
    ASSERT_EQ(Rows(joined), Rows(alone));
    EXPECT_EQ(joined.Count(), 6);
    // a key alone takes the read by key
    TZubRecords one;
    dbs->ReadRecordsOfKeyList(one, u"KATALOG"_s, names, { { u"A"_s, u"1"_s } }, false);
    TZubRecords ofA;
    dbs->ReadRecords(ofA, u"KATALOG"_s, { u"A"_s, u"1"_s }, names);
    EXPECT_EQ(Rows(one), Rows(ofA));
    EXPECT_EQ(one.Count(), 4);
    // one row a key, as the read by key gives it
    TZubRecords first;
    dbs->ReadRecordsOfKeyList(first, u"KATALOG"_s, { u"K_VARI"_s, u"K_VER"_s, u"K_LFDNR"_s },
        { { u"B"_s, u"1"_s, u"00020"_s }, { u"A"_s, u"1"_s, u"00010"_s } }, true);
    EXPECT_EQ(Rows(first), QStringList({ u"00010"_s, u"00020"_s }));
}

// The head rows of many assemblies: as each read alone, those of assemblies
// no other key shares a statement with read in one statement for as many
// as one takes.
TEST_F(ReadsH2, HeadRows_ReadTogetherAsEachAloneInFewStatements)
{
    const std::vector<std::pair<QString, QString>> assemblies = zubheadstest::WriteHeadRows(*dbs);
    zubheadstest::ExpectHeadsAsEachAlone(*dbs, assemblies);

    std::vector<std::pair<QString, QString>> present;
    for (int i = 1; i <= TZubDbsBase::KeysPerSelect + 6; ++i)
        present.emplace_back(u"G"_s + QString::number(i), u"1"_s);
    ClearSqlTrace();
    TZubDbs::TPartsListHeads heads;
    dbs->ReadModuleHeadRecords(heads, present);
    EXPECT_EQ(GetSqlTrace().size(), 2);
    EXPECT_EQ(heads.at({ u"G70"_s, u"1"_s }).at(u"KATALOG"_s)->ValueOrEmpty(u"K_EBENE"_s), u"G70"_s);
}

// The head rows the rows' head fields and the caller's levels take (of the
// rows' assemblies, of those they name, of those expected) are read
// together before the rows' texts, which show as each row's alone.
TEST_F(ReadsH2, PartsListRowsTexts_HeadRowsReadTogetherBeforeTheRows)
{
    TStuecklistenFelder layout;
    for (const QString &name : { u"KATALOG.K_LFDNR"_s, u"KATALOG.K_EBENE"_s, u"MAT.M_TEXTNR"_s }) {
        auto feld = std::make_unique<TStuecklistenFeld>();
        feld->SetName(name);
        feld->UsageKind = name == u"KATALOG.K_LFDNR"_s ? 0 : 1;
        layout.Add(std::move(feld));
    }
    config.CompleteStuecklistenFelder(layout);
    TZubRecord named = KatalogRow(u"C"_s, u"00000"_s, u"C"_s);
    named.SetValue(u"K_EBENE"_s, u"HEADC"_s);
    named.SetValue(u"K_MATNR"_s, u"M2"_s);
    named.SetValue(u"K_MVER"_s, u"1"_s);
    InsertKatalogRecord(*dbs, named, nullptr);
    // A's row 10 names assembly C
    TZubRecord row;
    ASSERT_TRUE(dbs->ReadRecord(
        row, u"KATALOG"_s, { u"A"_s, u"1"_s, u"00010"_s }, { u"K_VARI"_s, u"K_VER"_s, u"K_LFDNR"_s }));
    row.SetValue(u"K_SACH"_s, u"C"_s);
    TZubRecord other;
    ASSERT_TRUE(dbs->ReadRecord(other, u"KATALOG"_s, { u"B"_s, u"1"_s, u"00010"_s },
        { u"K_VARI"_s, u"K_VER"_s, u"K_LFDNR"_s }));
    const QList<TZubDbs::TPartsListTextRow> rows { { &row, nullptr }, { &other, nullptr } };

    dbs->ExpectModuleHeads({ { u"C"_s, u"1"_s } }, { { u"G1"_s, u"1"_s } });
    ClearSqlTrace();
    TZubDbs::TPartsListHeads heads;
    QList<QStringList> texts;
    dbs->GetPartsListRowsTexts(texts, u"DE"_s, u"~"_s, rows, nullptr, true, layout, &heads);
    int headReads = 0;
    for (const TSqlTraceRow &traced : GetSqlTrace())
        headReads += traced.Statement.contains(u"k_sach"_s, Qt::CaseInsensitive) ? 1 : 0;
    // A, B, the named C and M1 and the expected G1 in one statement
    EXPECT_EQ(headReads, 1);
    ASSERT_EQ(heads.size(), 5u);
    EXPECT_EQ(heads.at({ u"C"_s, u"1"_s }).at(u"KATALOG"_s)->ValueOrEmpty(u"K_EBENE"_s),
        u"HEADC"_s);
    EXPECT_EQ(heads.at({ u"B"_s, u"1"_s }).at(u"KATALOG"_s)->FieldCount(), 0);
    EXPECT_TRUE(heads.count({ u"G1"_s, u"1"_s }));
    // the materials of the own and expected assemblies' head rows came
    // along, not those of the assemblies only named
    EXPECT_EQ(heads.at({ u"C"_s, u"1"_s }).at(u"MAT"_s)->ValueOrEmpty(u"M_TEXTNR"_s), u"T2"_s);
    EXPECT_EQ(heads.at({ u"A"_s, u"1"_s }).at(u"MAT"_s)->FieldCount(), 0);
    EXPECT_FALSE(heads.at({ u"M1"_s, u"1"_s }).count(u"MAT"_s));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QStringList alone;
        dbs->GetPartsListRowTexts(alone, u"DE"_s, u"~"_s, rows.at(i).Row, nullptr, nullptr, true,
            rows.at(i).Row->ValueOrEmpty(u"K_VARI"_s), rows.at(i).Row->ValueOrEmpty(u"K_VER"_s),
            rows.at(i).Row->ValueOrEmpty(u"K_LFDNR"_s), layout);
        EXPECT_EQ(texts.at(i), alone) << i;
    }
    // a second call reads nothing
    ClearSqlTrace();
    dbs->GetPartsListRowsTexts(texts, u"DE"_s, u"~"_s, rows, nullptr, true, layout, &heads);
    for (const TSqlTraceRow &traced : GetSqlTrace())
        EXPECT_FALSE(traced.Statement.contains(u"k_sach"_s, Qt::CaseInsensitive))
            << traced.Statement.toStdString();
    // the rows take the head rows kept: a change of A's head row in the
    // database shows only to a call with heads of its own
    TZubRecord head;
    ASSERT_TRUE(dbs->ReadModuleHeadRecord(head, u"A"_s, u"1"_s));
    head.SetValue(u"K_EBENE"_s, u"CHANGED"_s);
    dbs->UpdateRecordByLists(u"KATALOG"_s, { u"K_VARI"_s, u"K_VER"_s, u"K_LFDNR"_s }, nullptr,
        head, { u"A"_s, u"1"_s, u"00000"_s });
    dbs->GetPartsListRowsTexts(texts, u"DE"_s, u"~"_s, rows, nullptr, true, layout, &heads);
    EXPECT_EQ(texts.at(0).at(1), u"HEAD"_s);
    TZubDbs::TPartsListHeads changed;
    dbs->GetPartsListRowsTexts(texts, u"DE"_s, u"~"_s, rows, nullptr, true, layout, &changed);
    EXPECT_EQ(texts.at(0).at(1), u"CHANGED"_s);
    // the expected ones were taken by the first: a call with heads of its own
    // reads just those of its rows
    TZubDbs::TPartsListHeads fresh;
    dbs->GetPartsListRowsTexts(texts, u"DE"_s, u"~"_s, rows, nullptr, true, layout, &fresh);
    EXPECT_EQ(fresh.size(), 4u);
    EXPECT_FALSE(fresh.count({ u"G1"_s, u"1"_s }));
    EXPECT_FALSE(fresh.at({ u"C"_s, u"1"_s }).count(u"MAT"_s));
}

// The head fields' texts of every assembly whose head rows a call read (the
// expected ones too) come with that call's texts into read, so that the
// later calls of one search take them as read; a text of another language
// is read, and a search of its own reads again.
TEST_F(ReadsH2, PartsListRowsTexts_HeadTextsReadWithTheHeadRowsOncePerSearch)
{
    TStuecklistenFelder layout;
    for (const QString &name : { u"KATALOG.K_LFDNR"_s, u"MAT.M_TEXTNR"_s }) {
        auto feld = std::make_unique<TStuecklistenFeld>();
        feld->SetName(name);
        feld->UsageKind = name == u"KATALOG.K_LFDNR"_s ? 0 : 1;
        layout.Add(std::move(feld));
    }
    config.CompleteStuecklistenFelder(layout);
    // assembly C, its head row's material M1 (T1), and a row of it
    Row(u"C"_s, u"00000"_s, u"C"_s, u"HEADC"_s);
    TZubRecord head;
    ASSERT_TRUE(dbs->ReadModuleHeadRecord(head, u"C"_s, u"1"_s));
    head.SetValue(u"K_MATNR"_s, u"M1"_s);
    dbs->UpdateRecordByLists(u"KATALOG"_s, { u"K_VARI"_s, u"K_VER"_s, u"K_LFDNR"_s }, nullptr, head,
        { u"C"_s, u"1"_s, u"00000"_s });
    Row(u"C"_s, u"00010"_s, u"M2"_s, u"L1"_s);
    Mat(u"A"_s, u"T2"_s, u"A"_s);
    const auto rowOf = [&](const QString &module, const QString &lfdnr) {
        TZubRecord row;
        EXPECT_TRUE(dbs->ReadRecord(row, u"KATALOG"_s, { module, u"1"_s, lfdnr },
            { u"K_VARI"_s, u"K_VER"_s, u"K_LFDNR"_s }));
        return row;
    };
    const TZubRecord ofA = rowOf(u"A"_s, u"00010"_s);
    const TZubRecord ofC = rowOf(u"C"_s, u"00010"_s);
    const TZubDbs::TTextKey t1 { u"MAT.M_TEXTNR"_s, u"DE"_s, u"T1"_s };

    // a call for A's row while C's rows are expected
    dbs->ExpectModuleHeads({ { u"C"_s, u"1"_s } }, {});
    TZubDbs::TPartsListHeads heads;
    TZubDbs::TKnownTexts read;
    QList<QStringList> texts;
    dbs->GetPartsListRowsTexts(texts, u"DE"_s, u"~"_s, { { &ofA, nullptr } }, nullptr, true, layout,
        &heads, nullptr, &read);
    ASSERT_EQ(read.count(t1), 1u);
    EXPECT_EQ(read.at(t1), u"Schraube"_s);
    EXPECT_EQ(read.count({ u"MAT.M_TEXTNR"_s, u"DE"_s, u"T2"_s }), 1u);

    // the text changes in the database: C's row, later in the same search,
    // shows the text as the search read it
    TZubRecord text;
    ASSERT_TRUE(dbs->ReadRecord(text, u"SPRACHE"_s, { u"MAT.M_TEXTNR"_s, u"T1"_s, u"DE"_s },
        { u"S_FELD"_s, u"S_TEXTNR"_s, u"S_SPRACH"_s }));
    text.SetValue(u"S_BENENN"_s, u"Schraube neu"_s);
    dbs->UpdateRecordByLists(u"SPRACHE"_s, { u"S_FELD"_s, u"S_TEXTNR"_s, u"S_SPRACH"_s }, nullptr,
        text, { u"MAT.M_TEXTNR"_s, u"T1"_s, u"DE"_s });
    dbs->GetPartsListRowsTexts(texts, u"DE"_s, u"~"_s, { { &ofC, nullptr } }, nullptr, true, layout,
        &heads, nullptr, &read);
    EXPECT_EQ(texts.at(0), QStringList({ u"00010"_s, u"Schraube"_s }));
    // another language reads its own text
    dbs->GetPartsListRowsTexts(texts, u"EN"_s, u"~"_s, { { &ofC, nullptr } }, nullptr, true, layout,
        &heads, nullptr, &read);
    EXPECT_EQ(texts.at(0), QStringList({ u"00010"_s, u"Screw"_s }));
    // a new search reads again, as the row alone shows it
    TZubDbs::TPartsListHeads newHeads;
    TZubDbs::TKnownTexts newRead;
    dbs->GetPartsListRowsTexts(texts, u"DE"_s, u"~"_s, { { &ofC, nullptr } }, nullptr, true, layout,
        &newHeads, nullptr, &newRead);
    QStringList alone;
    dbs->GetPartsListRowTexts(
        alone, u"DE"_s, u"~"_s, &ofC, nullptr, nullptr, true, u"C"_s, u"1"_s, u"00010"_s, layout);
    EXPECT_EQ(texts.at(0), QStringList({ u"00010"_s, u"Schraube neu"_s }));
    EXPECT_EQ(texts.at(0), alone);
}

TEST_F(ReadsH2, PartsListRowsTexts_AsEachRowAlone)
{
    TStuecklistenFelder layout;
    for (const QString &name : { u"KATALOG.K_LFDNR"_s, u"MAT.M_TEXTNR"_s, u"KATALOG.K_BMK"_s,
             u"KATALOG.K_EBENE"_s, u"MAT.M_TEXTNR"_s }) {
        auto feld = std::make_unique<TStuecklistenFeld>();
        feld->SetName(name);
        layout.Add(std::move(feld));
    }
    // the last two from the assembly's head row
    layout.GetFeld(3)->UsageKind = 1;
    layout.GetFeld(4)->UsageKind = 1;
    config.CompleteStuecklistenFelder(layout);
    Mat(u"A"_s, u"T1"_s, u"A"_s);

    const QList<QStringList> keys { { u"A"_s, u"1"_s, u"00010"_s }, { u"A"_s, u"1"_s, u"00020"_s },
        { u"A"_s, u"1"_s, u"00030"_s }, { u"B"_s, u"1"_s, u"00010"_s } };
    std::vector<TZubRecord> rows(size_t(keys.size()));
    std::vector<TZubRecord> materials(size_t(keys.size()));
    QList<TZubDbs::TPartsListTextRow> entries;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        ASSERT_TRUE(dbs->ReadRecord(rows[size_t(i)], u"KATALOG"_s, keys.at(i),
            { u"K_VARI"_s, u"K_VER"_s, u"K_LFDNR"_s }));
        ASSERT_TRUE(dbs->ReadRecord(materials[size_t(i)], u"MAT"_s,
            { rows[size_t(i)].ValueOrEmpty(u"K_MATNR"_s), u"1"_s }, { u"M_MATNR"_s, u"M_VER"_s }));
        entries.append(TZubDbs::TPartsListTextRow { &rows[size_t(i)], &materials[size_t(i)] });
    }
    for (const bool fallback : { true, false }) {
        QList<QStringList> together;
        TZubDbs::TPartsListHeads heads;
        dbs->GetPartsListRowsTexts(
            together, u"DE"_s, u"~"_s, entries, nullptr, fallback, layout, &heads);
        ASSERT_EQ(together.size(), keys.size());
        for (qsizetype i = 0; i < keys.size(); ++i) {
            QStringList alone;
            dbs->GetPartsListRowTexts(alone, u"DE"_s, u"~"_s, &rows[size_t(i)],
                &materials[size_t(i)], nullptr, fallback, keys.at(i).at(0), keys.at(i).at(1),
                keys.at(i).at(2), layout);
            EXPECT_EQ(together.at(i), alone) << i << " fallback " << fallback;
        }
        // a head row read once per assembly (A, B and M1 to M3, which the
        // rows name), kept for the next call
        EXPECT_EQ(heads.size(), 5u);
    }
    QList<QStringList> texts;
    dbs->GetPartsListRowsTexts(texts, u"DE"_s, u"~"_s, entries, nullptr, true, layout);
    EXPECT_EQ(texts.at(0), QStringList({ u"00010"_s, u"Schraube"_s, u"-X1, -X2"_s, u"HEAD"_s,
                               u"Schraube"_s }));
    EXPECT_EQ(texts.at(1).at(1), u"Nut"_s);
    // B has no head row: its fields give the fill text
    EXPECT_EQ(texts.at(3).at(3), u"~"_s);

    // the texts a call read go to read (empty where the language has none);
    // given again they are taken as read, after the stored ones, both
    // trimmed as a read gives them
    TZubDbs::TKnownTexts read;
    dbs->GetPartsListRowsTexts(
        texts, u"DE"_s, u"~"_s, entries, nullptr, true, layout, nullptr, nullptr, &read);
    const TZubDbs::TTextKey t1 { u"MAT.M_TEXTNR"_s, u"DE"_s, u"T1"_s };
    const TZubDbs::TTextKey t2 { u"MAT.M_TEXTNR"_s, u"DE"_s, u"T2"_s };
    ASSERT_EQ(read.count(t1), 1u);
    EXPECT_EQ(read.at(t1), u"Schraube"_s);
    ASSERT_EQ(read.count(t2), 1u);
    EXPECT_EQ(read.at(t2), QString());
    read[t1] = u"Schraube, gelesen "_s;
    read[t2] = u"Nut, gelesen"_s;
    const TZubDbs::TKnownTexts stored { { t2, u"Nut, gegeben "_s } };
    dbs->GetPartsListRowsTexts(
        texts, u"DE"_s, u"~"_s, entries, nullptr, true, layout, nullptr, &stored, &read);
    EXPECT_EQ(texts.at(0).at(1), u"Schraube, gelesen"_s);
    EXPECT_EQ(texts.at(0).at(4), u"Schraube, gelesen"_s);
    EXPECT_EQ(texts.at(1).at(1), u"Nut, gegeben"_s);
}

// One text field in two languages: each column's texts are given, read and
// kept by its own language; a text given in one language is never another's.
TEST_F(ReadsH2, PartsListRowsTexts_EachLanguageOfAFieldByItself)
{
    TStuecklistenFelder layout;
    for (const QString &language : { QString(), u"EN"_s }) {
        auto feld = std::make_unique<TStuecklistenFeld>();
        feld->SetName(u"MAT.M_TEXTNR"_s);
        feld->Language = language;
        layout.Add(std::move(feld));
    }
    config.CompleteStuecklistenFelder(layout);
    std::vector<TZubRecord> rows(3);
    QList<TZubDbs::TPartsListTextRow> entries;
    for (size_t i = 0; i < rows.size(); ++i) {
        ASSERT_TRUE(dbs->ReadRecord(rows[i], u"KATALOG"_s,
            { u"A"_s, u"1"_s, u"000"_s + QString::number(i + 1) + u'0' },
            { u"K_VARI"_s, u"K_VER"_s, u"K_LFDNR"_s }));
        entries.append(TZubDbs::TPartsListTextRow { &rows[i], nullptr });
    }
    const TZubDbs::TKnownTexts stored { { { u"MAT.M_TEXTNR"_s, u"DE"_s, u"T1"_s }, u"Gegeben"_s },
        { { u"MAT.M_TEXTNR"_s, u"EN"_s, u"T2"_s }, u"Given"_s } };
    TZubDbs::TKnownTexts read;
    QList<QStringList> texts;
    dbs->GetPartsListRowsTexts(
        texts, u"DE"_s, u"~"_s, entries, nullptr, false, layout, nullptr, &stored, &read);
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts.at(0), QStringList({ u"Gegeben"_s, u"Screw"_s }));
    EXPECT_EQ(texts.at(1), QStringList({ QString(), u"Given"_s }));
    EXPECT_EQ(texts.at(2), QStringList({ QString(), QString() }));
    // read: what this call read, by language (the given ones are not)
    EXPECT_EQ(read.size(), 4u);
    EXPECT_EQ(read.at({ u"MAT.M_TEXTNR"_s, u"EN"_s, u"T1"_s }), u"Screw"_s);
    EXPECT_EQ(read.count({ u"MAT.M_TEXTNR"_s, u"DE"_s, u"T1"_s }), 0u);
    EXPECT_EQ(read.at({ u"MAT.M_TEXTNR"_s, u"DE"_s, u"T2"_s }), QString());
    EXPECT_EQ(read.count({ u"MAT.M_TEXTNR"_s, u"EN"_s, u"T2"_s }), 0u);
    // with fallback the German column of T2 looks further, to English
    dbs->GetPartsListRowsTexts(
        texts, u"DE"_s, u"~"_s, entries, nullptr, true, layout, nullptr, &stored, &read);
    EXPECT_EQ(texts.at(1), QStringList({ u"Nut"_s, u"Given"_s }));
}

TEST_F(ReadsH2, CreateOrderHeader_FirstNumberAndATakenNumberIsSkipped)
{
    QString id;
    dbs->CreateOrderHeader(u"anna"_s, u"-1"_s, id);
    EXPECT_EQ(id, u"1"_s);

    // another program sharing the database takes number 2 between our read
    // and our insert
    bool raced = false;
    dbs->SetOnChange([&](quint8 kind, const QString &table, const QStringList *,
                         const QStringList *, const TZubRecord *) {
        if (raced || kind != ZubChangeKind::BeforeInsert || table != u"BEST_H"_s)
            return;
        raced = true;
        TZubRecord other;
        other.SetValue(u"B_USER"_s, u"anna"_s);
        other.SetValue(u"B_SATZID"_s, u"2"_s);
        other.SetValue(u"B_BETREFF"_s, u"other program"_s);
        dbs->InsertRecord(u"BEST_H"_s, other);
    });
    dbs->CreateOrderHeader(u"anna"_s, u"5"_s, id);
    dbs->SetOnChange({});
    EXPECT_TRUE(raced);
    EXPECT_EQ(id, u"3"_s);
    TZubRecord header;
    ASSERT_TRUE(dbs->ReadOrderHeader(header, u"anna"_s, u"2"_s));
    EXPECT_EQ(header.ValueOrEmpty(u"B_BETREFF"_s), u"other program"_s);
    ASSERT_TRUE(dbs->ReadOrderHeader(header, u"anna"_s, u"3"_s));
    EXPECT_EQ(header.ValueOrEmpty(u"B_VERSAND"_s), u"5"_s);

    // the first header of another user
    dbs->CreateOrderHeader(u"bert"_s, u"-1"_s, id);
    EXPECT_EQ(id, u"1"_s);
}

} // namespace
