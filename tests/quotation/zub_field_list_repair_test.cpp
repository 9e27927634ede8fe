// The repair of configured field lists in a real catalogue project file with
// one variant: renames, fields of dropped tables, bracketed virtual columns,
// the display filter's items.

#include "quotation/zub_field_list_repair.h"

#include "catalogue/zub_filter.h"
#include "catalogue/zub_filter_types.h"
#include "config/zub_config.h"
#include "model/zub_data_dictionary.h"
#include "model/zub_parts_list_layout.h"

#include "zub_quotation_project.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// Reads the stored list back under the configuration's current Variant, so the same key can give
// different names once a test sets config.Variant. The order of the stored fields is kept, since
// the expectations compare whole lists.
QStringList Names(TZubConfig &config, const QString &key)
{
    TStuecklistenFelder fields;
    config.ReadStuecklistenFelder(key, fields);
    QStringList names;
    for (int i = 0; i < fields.Count(); ++i)
        names.append(fields.GetFeld(i)->Name());
    return names;
}

void WriteList(TZubConfig &config, const QString &key, const QStringList &names)
{
    TStuecklistenFelder fields;
    for (const QString &name : names) {
        auto field = std::make_unique<TStuecklistenFeld>();
        field->SetName(name);
        fields.Add(std::move(field));
    }
    config.WriteStuecklistenFelder(key, fields);
}

// Gives each test its own project file in a temporary folder, with the one variant V1 that has no
// lists of its own until a test writes them.
class FieldListRepair : public testing::Test
{
protected:
    void SetUp() override
    {
        // A failed assertion ends SetUp here and the test body is skipped, so no variant is added
        // to a configuration that did not open.
        ASSERT_TRUE(quotationtest::OpenCatalogueProject(config, m_tmp.path()));
        config.AddVariant(u"V1"_s);
    }
    TZubConfigExe config;

private:
    QTemporaryDir m_tmp;
};

TEST_F(FieldListRepair, RenamesInBaseAndVariant_DropsGoneTables_KeepsVirtuals)
{
    const QString search = u"DATABASE\\Suchfelder"_s;
    // One name for each case: a renamed column, a table that does not exist, a bracketed virtual
    // table, an existing column, and an unknown column in an existing table. The first is renamed,
    // the second and fifth go, so five names become three in their old order.
    WriteList(config, search,
        { u"MAT.M_OLD"_s, u"GONE.G_FIELD"_s, u"[VIRTUAL].X"_s, u"KATALOG.K_POS"_s,
            u"MAT.M_NOFIELD"_s });
    config.WriteVariant = u"V1"_s;
    WriteList(config, search, { u"MAT.M_OLD"_s, u"GONE.G_FIELD"_s });
    // Without this the order list below would be written to V1 as well, and the last check of this
    // test could not hold.
    config.WriteVariant.clear();
    const QString order = u"DATABASE\\Bestellfelder"_s;
    WriteList(config, order, { u"MAT.M_OLD"_s });

    RepairConfiguredFieldLists(config, { { u"MAT.M_OLD"_s, u"MAT.M_MATNR"_s } });

    // Both selectors were empty before the call and must be empty again, because the reads that
    // follow depend on them.
    EXPECT_TRUE(config.Variant.isEmpty());
    EXPECT_TRUE(config.WriteVariant.isEmpty());
    EXPECT_EQ(Names(config, search),
        (QStringList { u"MAT.M_MATNR"_s, u"[VIRTUAL].X"_s, u"KATALOG.K_POS"_s }));
    EXPECT_EQ(Names(config, order), QStringList { u"MAT.M_MATNR"_s });
    config.Variant = u"V1"_s;
    EXPECT_EQ(Names(config, search), QStringList { u"MAT.M_MATNR"_s });
    // a list the variant takes from the base gets no copy of its own
    config.Variant.clear();
    // Asks for the stored key itself. Reading the list under V1 would not show the difference, as
    // the variant then gives the base's names.
    EXPECT_FALSE(config.KeyExists(u"Variants\\V1\\DATABASE\\Bestellfelder"_s));
}

TEST_F(FieldListRepair, ExportConfigurations_RenamedInTheirLists_ModuleListsInTheBaseOnly)
{
    const QString module = u"BROVAN\\Export\\Module\\Configurations\\Std\\ExportFieldsCatalog"_s;
    const QString material = u"BROVAN\\Export\\Module\\Configurations\\Std\\ExportFieldsMaterial"_s;
    const QString basket = u"BROVAN\\Export\\ShopBasket\\Configurations\\Std\\ExportFieldsOrder"_s;
    const QString table = u"BROVAN\\Export\\Table\\Configurations\\Std\\ExportFieldsTable\\MAT"_s;
    for (const QString &key : { module, material, basket, table })
        WriteList(config, key, { u"MAT.M_OLD"_s, u"GONE.G_FIELD"_s });
    // Two of the four lists also get a copy in V1: the basket's, which the repair must follow into
    // the variant, and the module's, which it must not.
    config.WriteVariant = u"V1"_s;
    WriteList(config, module, { u"MAT.M_OLD"_s });
    WriteList(config, basket, { u"MAT.M_OLD"_s });
    config.WriteVariant.clear();

    RepairConfiguredFieldLists(config, { { u"MAT.M_OLD"_s, u"MAT.M_MATNR"_s } });

    for (const QString &key : { module, material, basket, table })
        EXPECT_EQ(Names(config, key), QStringList { u"MAT.M_MATNR"_s }) << key.toStdString();
    config.Variant = u"V1"_s;
    EXPECT_EQ(Names(config, basket), QStringList { u"MAT.M_MATNR"_s });
    // the module export keeps no lists per variant: a variant's copy is left alone
    EXPECT_EQ(Names(config, module), QStringList { u"MAT.M_OLD"_s });
    config.Variant.clear();
}

TEST_F(FieldListRepair, EmptyRenameList_OnlyRemovesWhatIsGone)
{
    TZubDataBaseDescription dictionary;
    config.GetDataBaseDescription(dictionary);
    TStuecklistenFelder fields;
    // An existing column, a missing one and a bracketed one inside a real table. The brackets keep
    // the last, although the dictionary check removes the second.
    for (const QString &name : { u"MAT.M_MATNR"_s, u"MAT.M_GONE"_s, u"MAT.[Calc]"_s }) {
        auto field = std::make_unique<TStuecklistenFeld>();
        field->SetName(name);
        fields.Add(std::move(field));
    }
    // The result tells whether the list was changed: true while M_GONE is removed, false on the
    // second run below, which finds nothing left to do.
    EXPECT_TRUE(RepairFieldList(dictionary, {}, fields));
    // Fatal, because the two lookups below need both entries.
    ASSERT_EQ(fields.Count(), 2);
    EXPECT_EQ(fields.GetFeld(0)->Name(), u"MAT.M_MATNR"_s);
    EXPECT_EQ(fields.GetFeld(1)->Name(), u"MAT.[Calc]"_s);
    EXPECT_FALSE(RepairFieldList(dictionary, {}, fields));
}

TEST_F(FieldListRepair, FilterItem_KeepsItsItemWithAnEmptyField)
{
    TZubDataBaseDescription dictionary;
    config.GetDataBaseDescription(dictionary);
    bool changed = false;
    const TZubDataBaseTable *mat = dictionary.FindTable(u"MAT"_s);
    ASSERT_NE(mat, nullptr);
    // The rename map holds names with their table, while the filter's field is passed and returned
    // without it: M_OLD in MAT is looked up as MAT.M_OLD and comes back as M_MATNR.
    EXPECT_EQ(RepairFieldName(mat, { { u"MAT.M_OLD"_s, u"MAT.M_MATNR"_s } }, u"M_OLD"_s, changed),
        u"M_MATNR"_s);
    EXPECT_TRUE(changed);
    EXPECT_TRUE(RepairFieldName(mat, {}, u"M_GONE"_s, changed).isEmpty());
    EXPECT_TRUE(changed);
    EXPECT_EQ(RepairFieldName(mat, {}, u"M_MATNR"_s, changed), u"M_MATNR"_s);
    // The flag was true before this call, so each call sets it anew instead of adding to the
    // earlier result.
    EXPECT_FALSE(changed);
    // Without a table even a name that exists in MAT gives an empty field.
    EXPECT_TRUE(RepairFieldName(nullptr, {}, u"M_MATNR"_s, changed).isEmpty());

    {
        // The writing filter lives in this block, so the checks further down see what a second
        // filter loads from the configuration.
        TZubFilter filter;
        auto type = std::make_unique<TZubFilterTyp>();
        type->Filtername = u"Serie"_s;
        auto item = std::make_unique<TZubFilterItem>();
        item->Name = u"Item"_s;
        item->Tabelle = u"MAT"_s;
        item->Von = u"M_GONE"_s;
        item->Bis = u"M_MATNR"_s;
        type->Items.Add(std::move(item));
        filter.AddFilterTyp(std::move(type));
        ASSERT_TRUE(filter.SaveDefinitions(config));
    }
    RepairConfiguredFieldLists(config, {});
    TZubFilter filter;
    filter.LoadFromConfig(&config, nullptr);
    ASSERT_EQ(filter.FilterTypCount(), 1);
    ASSERT_EQ(filter.GetFilterTyp(0)->Items.Count(), 1);
    const TZubFilterItem *item = filter.GetFilterTyp(0)->Items.GetItem(0);
    // The lost column empties its own end of the range; the item and its other end stay.
    EXPECT_TRUE(item->Von.isEmpty());
    EXPECT_EQ(item->Bis, u"M_MATNR"_s);
}

} // namespace
