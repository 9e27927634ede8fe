// Reading an assembly's parts list into grid rows, on a copy of the demo
// catalogue in a real H2 database with a small module of our own.

#include "zub_parts_list_h2_fixture.h"

using namespace Qt::StringLiterals;
using namespace plh2;

namespace
{

using PartsListLoad = PartsListH2;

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
