// Reading an assembly's parts list into grid rows, on a copy of the demo
// catalogue in a real H2 database with a small module of our own.

#include "authoring/zub_parts_list_select.h"
#include "catalogue/zub_dbs_exe.h"
#include "catalogue/zub_filter.h"
#include "config/zub_config.h"
#include "database/zub_dbs_drivers.h"
#include "java_test_util.h"
#include "partslist/zub_parts_list_loader.h"
#include "support/zub_test_files.h"
#include "zub_demo_fixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

const QString Module = u"PLTEST"_s;
const QString EmptyModule = u"PLEMPTY"_s;
const QString MissingMaterial = u"NO-SUCH-MAT"_s;

class PartsListLoad : public testing::Test
{
protected:
    static void SetUpTestSuite() { javatest::EnsureTestJavaVM(); }

    void SetUp() override
    {
        RegisterDatabaseDrivers();
        const QString project = zubtest::CopyDemoCatalogue(
            QString::fromUtf8(ZUB_DEMO_CATALOGUE), zubtest::NewFolder());
        ASSERT_FALSE(project.isEmpty());
        ASSERT_TRUE(m_config.OpenConfigFile(project, true));
        m_dbs.SetConfig(&m_config);
        m_dbs.SetConnected(true);
        ASSERT_TRUE(m_dbs.IsConnected());

        // a demo assembly gives the level, the version and a priced material
        TZubRecords top;
        m_dbs.ReadRecords(top, u"KATALOG"_s, { u"0"_s }, { u"K_VARI"_s });
        ASSERT_GT(top.Count(), 0);
        const QString assembly = top.GetRecord(0)->Value(u"K_SACH"_s);
        m_version = top.GetRecord(0)->Value(u"K_SVER"_s);
        TZubRecords rows;
        m_dbs.ReadRecords(
            rows, u"KATALOG"_s, { assembly, m_version }, { u"K_VARI"_s, u"K_VER"_s });
        TZubRecord head;
        for (int i = 0; i < rows.Count(); ++i) {
            const TZubRecord &row = *rows.GetRecord(i);
            if (row.Value(u"K_SACH"_s) == assembly)
                head = row;
            else if (m_material.isEmpty() && !row.ValueOrEmpty(u"K_ART"_s).isEmpty()
                && !Price(row.Value(u"K_MATNR"_s)).isEmpty())
                m_material = row.Value(u"K_MATNR"_s);
        }
        ASSERT_FALSE(m_material.isEmpty());
        m_level = head.ValueOrEmpty(u"K_EBENE"_s);

        // PLTEST: head row and three rows whose sequence runs against the
        // running numbers; PLEMPTY: a head row alone
        for (const QString &module : { Module, EmptyModule }) {
            TZubRecord own = head;
            own.SetValue(u"K_VARI"_s, module);
            own.SetValue(u"K_SACH"_s, module);
            own.SetValue(u"K_SVER"_s, m_version);
            own.SetValue(u"K_LFDNR"_s, u"00000"_s);
            m_dbs.InsertRecord(u"KATALOG"_s, own);
        }
        const struct {
            const char16_t *lfdnr;
            QString material;
            const char16_t *seqnr;
        } parts[] = {
            { u"00001", m_material, u"30" },
            { u"00002", MissingMaterial, u"20" },
            { u"00003", m_material, u"10" },
        };
        for (const auto &part : parts) {
            TZubRecord row;
            row.SetValue(u"K_VARI"_s, Module);
            row.SetValue(u"K_VER"_s, m_version);
            row.SetValue(u"K_LFDNR"_s, QString::fromUtf16(part.lfdnr));
            row.SetValue(u"K_POS"_s, QString::fromUtf16(part.lfdnr).right(1));
            row.SetValue(u"K_ART"_s, u"M"_s);
            row.SetValue(u"K_MATNR"_s, part.material);
            row.SetValue(u"K_MVER"_s, m_version);
            row.SetValue(u"K_SEQNR"_s, QString::fromUtf16(part.seqnr));
            m_dbs.InsertRecord(u"KATALOG"_s, row);
        }
    }

    void TearDown() override { m_dbs.SetConnected(false); }

    QString Price(const QString &material)
    {
        TZubRecords prices;
        m_dbs.ReadRecords(prices, u"PREISE"_s, { material }, { u"P_MATNR"_s });
        return prices.Count() > 0 ? prices.GetRecord(0)->Value(u"P_PREIS"_s) : QString();
    }

    int Column(const TPartsListLoader &loader, const QString &table, const QString &field)
    {
        const int index = loader.Layout().IndexOfTableField(table, field);
        return index < 0 ? -1 : PartsColumn::FirstLayoutColumn + index;
    }

    static const TStueckRow *RowOf(const TStueckRowList &rows, const QString &lfdnr)
    {
        for (const auto &row : rows) {
            if (row->Value(PartsColumn::KLfdnr) == lfdnr)
                return row.get();
        }
        return nullptr;
    }

    TZubConfigExe m_config;
    TZubDbsExe m_dbs;
    QString m_version;
    QString m_material;
    QString m_level;
};

TEST_F(PartsListLoad, ListsTheRowsWithKeysMaterialAndPrices)
{
    TPartsListLoader loader(m_dbs);
    TStueckRowList rows;
    ASSERT_TRUE(loader.Load(Module, m_version, nullptr, rows));
    EXPECT_EQ(loader.Level(), m_level);
    ASSERT_EQ(rows.size(), 3u) << "the head row is never listed";

    const int priceColumn = Column(loader, u"PREISE"_s, u"P_PREIS"_s);
    const int matColumn = Column(loader, u"MAT"_s, u"M_MATNR"_s);
    ASSERT_GT(priceColumn, 0);
    ASSERT_GT(matColumn, 0);
    for (const auto &row : rows) {
        EXPECT_EQ(row->Values.size(), PartsColumn::FirstLayoutColumn + loader.Layout().Count());
        EXPECT_EQ(row->Value(PartsColumn::KVari), Module);
        EXPECT_EQ(row->Value(PartsColumn::DocLinkFlag), u"0"_s);
        EXPECT_EQ(row->Value(PartsColumn::SchematicFlag), u"0"_s);
        EXPECT_TRUE(row->IconsPending);
    }
    const TStueckRow *priced = RowOf(rows, u"00001"_s);
    const TStueckRow *missing = RowOf(rows, u"00002"_s);
    ASSERT_TRUE(priced && missing);
    EXPECT_EQ(priced->Value(PartsColumn::KSeqnr), u"30"_s);
    EXPECT_EQ(priced->Value(PartsColumn::KMatnr), m_material);
    EXPECT_EQ(priced->Value(matColumn), m_material);
    EXPECT_EQ(priced->Value(priceColumn).toDouble(), Price(m_material).toDouble());
    EXPECT_TRUE(priced->Orderable);

    // the outer join keeps a row whose material is missing
    EXPECT_EQ(missing->Value(PartsColumn::KMatnr), MissingMaterial);
    EXPECT_TRUE(missing->Value(matColumn).isEmpty());
    EXPECT_TRUE(missing->Value(priceColumn).isEmpty());
    EXPECT_FALSE(missing->Orderable);
}

TEST_F(PartsListLoad, EmptyModulesRestrictionsAndClosedDatabase)
{
    TPartsListLoader loader(m_dbs);
    TStueckRowList rows;
    EXPECT_TRUE(loader.Load(EmptyModule, m_version, nullptr, rows));
    EXPECT_TRUE(rows.empty());

    TZubRecords wanted;
    TZubRecord key;
    key.SetValue(u"K_VARI"_s, Module);
    key.SetValue(u"K_VER"_s, m_version);
    key.SetValue(u"K_LFDNR"_s, u"00003"_s);
    wanted.Add(key);
    ASSERT_TRUE(loader.Load(Module, m_version, &wanted, rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->Value(PartsColumn::KLfdnr), u"00003"_s);

    m_dbs.SetConnected(false);
    EXPECT_FALSE(loader.Load(Module, m_version, nullptr, rows));
    EXPECT_TRUE(rows.empty());
}

TEST_F(PartsListLoad, SequenceColumnOnlyFromVersion46)
{
    m_config.SetDatabaseVersion(4.5);
    TPartsListLoader loader(m_dbs);
    TStueckRowList rows;
    ASSERT_TRUE(loader.Load(Module, m_version, nullptr, rows));
    ASSERT_EQ(rows.size(), 3u);
    for (const auto &row : rows)
        EXPECT_TRUE(row->Value(PartsColumn::KSeqnr).isEmpty());
}

TEST_F(PartsListLoad, PricesOffLeaveNoPriceColumnNorJoin)
{
    TPartsListLoader loader(m_dbs);
    loader.PricesShown = false;
    TStueckRowList rows;
    ASSERT_TRUE(loader.Load(Module, m_version, nullptr, rows));
    EXPECT_EQ(rows.size(), 3u);
    EXPECT_FALSE(loader.Layout().ContainsTable(u"PREISE"_s));
    const TPartsListSqlSelect *select = loader.LastSelect();
    ASSERT_TRUE(select);
    for (int i = 0; i < select->Joins.Count(); ++i)
        EXPECT_NE(select->Joins.GetJoin(i)->JoinTable, u"PREISE"_s);
}

TEST_F(PartsListLoad, FilterRejectingThePriceEmptiesOnlyThePriceColumns)
{
    TZubFilter *filter = m_dbs.GetFilter();
    ASSERT_TRUE(filter);
    auto typ = std::make_unique<TZubFilterTyp>();
    typ->Filtername = u"Preis"_s;
    typ->FilterAktiv = true;
    typ->Art = 1; // compared as text
    typ->FilterValue = QStringList { u"ZZZ"_s };
    auto item = std::make_unique<TZubFilterItem>();
    item->Tabelle = u"PREISE"_s;
    item->Von = u"P_WKZ"_s;
    typ->Items.Add(std::move(item));
    filter->AddFilterTyp(std::move(typ));
    filter->SetEnabled(true);
    ASSERT_TRUE(filter->IsActive());

    TPartsListLoader loader(m_dbs);
    TStueckRowList rows;
    ASSERT_TRUE(loader.Load(Module, m_version, nullptr, rows));
    ASSERT_EQ(rows.size(), 3u) << "the filter tests no KATALOG or MAT field";
    const TStueckRow *priced = RowOf(rows, u"00001"_s);
    ASSERT_TRUE(priced);
    EXPECT_TRUE(priced->Value(Column(loader, u"PREISE"_s, u"P_PREIS"_s)).isEmpty());
    EXPECT_TRUE(priced->Text(Column(loader, u"PREISE"_s, u"P_PREIS"_s)).isEmpty());
    EXPECT_EQ(priced->Value(Column(loader, u"MAT"_s, u"M_MATNR"_s)), m_material);
}

TEST_F(PartsListLoad, PluginHooksSupplyFieldsTextsAndOrderRules)
{
    // the level gets a bracketed MAT field and loses K_POS to the plug-ins
    {
        TStuecklistenDescription levels;
        levels.Assign(*m_config.GetStuecklistenDescriptionRef()->GetDescription());
        TEbenenDaten *level = levels.GetEbeneOrStandard(m_level);
        ASSERT_TRUE(level);
        auto field = std::make_unique<TStuecklistenFeld>();
        field->SetName(u"MAT.[X]"_s);
        level->Add(std::move(field));
        m_config.WriteStuecklistenDescription(levels);
    }
    TPartsListLoader loader(m_dbs);
    QStringList askedFor;
    loader.Hooks.HiddenFields = [] { return QStringList { u"KATALOG.K_POS"_s }; };
    loader.Hooks.AdditionalFields = [](const QString &) {
        return QStringList { u"KATALOG.K_MENGE"_s, u"NOTABLE"_s };
    };
    loader.Hooks.VirtualFieldValue = [&](const QString &table, const QString &field,
                                         const QString &, const TZubRecord &record) {
        askedFor.append(table + u'.' + field);
        return u"X:"_s + record.ValueOrEmpty(u"M_MATNR"_s);
    };
    loader.Hooks.DisplayText = [](const QString &, const QString &, const QString &field,
                                   const TZubRecord &, const TZubRecord &, const TZubRecord &,
                                   QString &text) {
        if (field != u"M_MATNR"_s)
            return false;
        text = u"<b>plug-in</b>"_s;
        return true;
    };
    loader.Hooks.IsEntryOrderable
        = [](const QString &, const TZubRecord &katalog, const TZubRecord &) {
              return katalog.ValueOrEmpty(u"K_LFDNR"_s) != u"00003"_s;
          };
    TStueckRowList rows;
    ASSERT_TRUE(loader.Load(Module, m_version, nullptr, rows));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_LT(loader.Layout().IndexOfTableField(u"KATALOG"_s, u"K_POS"_s), 0);
    const int virtualColumn = Column(loader, u"MAT"_s, u"[X]"_s);
    ASSERT_GT(virtualColumn, 0);
    const TStueckRow *priced = RowOf(rows, u"00001"_s);
    ASSERT_TRUE(priced);
    EXPECT_EQ(priced->Value(virtualColumn), u"X:"_s + m_material);
    EXPECT_TRUE(askedFor.contains(u"MAT.X"_s));
    EXPECT_EQ(priced->Text(Column(loader, u"MAT"_s, u"M_MATNR"_s)), u"<b>plug-in</b>"_s);
    EXPECT_TRUE(priced->Orderable);
    EXPECT_FALSE(RowOf(rows, u"00003"_s)->Orderable);

    // without plug-ins the bracketed field stays empty
    TPartsListLoader plain(m_dbs);
    ASSERT_TRUE(plain.Load(Module, m_version, nullptr, rows));
    EXPECT_TRUE(RowOf(rows, u"00001"_s)->Value(Column(plain, u"MAT"_s, u"[X]"_s)).isEmpty());
}

} // namespace
