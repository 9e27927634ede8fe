#include "model/zub_aliases.h"
#include "model/zub_catalogue_schema.h"

#include "support/zub_test_support.h"

#include <QSet>

using namespace Qt::StringLiterals;

TEST(CatalogueSchema, RelationFields_BothSidesOfEveryPair)
{
    EXPECT_TRUE(IsRelationField(u"KATALOG.K_BMK"));
    EXPECT_TRUE(IsRelationField(u"QKARRAY", u"QKA_ARRAYID"));
    EXPECT_TRUE(IsRelationField(u"S_CHAIN.SC_ST_DEST_VER"));
    EXPECT_FALSE(IsRelationField(u"KATALOG.K_POS"));
    EXPECT_FALSE(IsRelationField(u"katalog.k_bmk")); // names are compared exactly
    // Every relation joins two fields of described tables.
    for (const TFieldRelation &relation : FieldRelations) {
        EXPECT_TRUE(IsCatalogueTable(relation.First.left(relation.First.indexOf(u'.'))));
        EXPECT_TRUE(IsCatalogueTable(relation.Second.left(relation.Second.indexOf(u'.'))));
    }
}

TEST(CatalogueSchema, TimeStampOnAllTablesButTheTreeIndex)
{
    EXPECT_FALSE(TableHasTimeStamp(ZubTable::TREEID));
    EXPECT_FALSE(TableHasTimeStamp(ZubTable::TREEMOD));
    EXPECT_TRUE(TableHasTimeStamp(ZubTable::MAT));
    EXPECT_TRUE(TableHasTimeStamp(u"PROJECTTABLE"));
    EXPECT_LT(MinDatabaseVersion, ConversionDatabaseVersion);
    EXPECT_LT(ConversionDatabaseVersion, CurrentDatabaseVersion);
}

TEST(Aliases, TableAliases_CaseInsensitiveWithNameAsFallback)
{
    EXPECT_EQ(GetTableAlias(u"mat"_s), u"TableMaterial"_s);
    EXPECT_EQ(GetTableAlias(u"KATALOG"_s), u"TableModuleStruct"_s);
    EXPECT_EQ(GetTableAlias(u"USERSETTINGS"_s), u"USERSETTINGS"_s);
    EXPECT_EQ(GetTableAlias(u"WEBPOOL"_s), u"WEBPOOL"_s);
    EXPECT_EQ(TableAliasMap().Count(), 47);
    EXPECT_EQ(TableAliasMap().Key(0), u"POOLENTRY"_s);
    // Every table but USERSETTINGS and QKARRAY has an alias, and no two are alike.
    QSet<QString> aliases;
    for (int i = 0; i < TableAliasMap().Count(); ++i) {
        EXPECT_TRUE(IsCatalogueTable(TableAliasMap().Key(i)));
        aliases.insert(TableAliasMap().Value(i));
    }
    EXPECT_EQ(aliases.size(), 47);
}

TEST(Aliases, FieldAliases_ListedGeneratedAndFallback)
{
    const struct {
        const char16_t *table;
        const char16_t *field;
        const char16_t *alias;
    } cases[] = {
        { u"SBDETAIL", u"B_KEY", u"B_KEY" }, // the alias equals the name
        { u"MAT", u"M_VER", u"MaterialVersion" },
        { u"mat", u"m_ver", u"MaterialVersion" },
        { u"MAT", u"M_UNKNOWN", u"M_UNKNOWN" },
        { u"HISTORY", u"H_ANY", u"H_ANY" },
        { u"TREEID", u"T_STAMP", u"T_STAMP" },
        { u"STRUKT", u"T_STAMP", u"T_STAMP" },
        { u"KATALOG", u"T_STAMP", u"TimeStamp" },
        { u"BEST_H", u"B_RECH11", u"BillAddrwwww" },
        { u"BEST_H", u"B_EMPF1", u"ReceiverName" },
        { u"BEST_H", u"B_ABS12", u"SenderCustomerId" },
        { u"BEST_H", u"B_LIEF20", u"ShipAddrField20" },
        { u"BEST_H", u"B_LIEF13", u"ShipAddrField13" },
        { u"BEST_H", u"B_EMPF21", u"B_EMPF21" },
        { u"BESTELL", u"B_FELD7", u"OrderPosField7" },
        { u"BESTELL", u"B_FELD20", u"OrderPosField20" },
        { u"SBADR", u"A_URL", u"www" },
        { u"EHOTSPOT", u"EH_DESCRIPTION", u"DescriptionHotspot" },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(GetFieldAlias(QString::fromUtf16(c.table), QString::fromUtf16(c.field)),
            QString::fromUtf16(c.alias))
            << QString::fromUtf16(c.table).toStdString() << '.'
            << QString::fromUtf16(c.field).toStdString();
    }
}

TEST(Aliases, MapStringString_FirstOccurrenceWins)
{
    TMapStringString map;
    map.Add(u"Key"_s, u"first"_s);
    map.AddTableField(u"T"_s, u"F"_s, u"tf"_s);
    map.Add(u"KEY"_s, u"second"_s);
    EXPECT_EQ(map.Count(), 3);
    QString value;
    EXPECT_EQ(map.Find(u"key"_s, value), 0);
    EXPECT_EQ(value, u"first"_s);
    EXPECT_EQ(map.Find(u"t.f"_s, value), 1);
    EXPECT_EQ(value, u"tf"_s);
    EXPECT_EQ(map.Find(u"none"_s, value), -1);
    EXPECT_EQ(value, QString());
}
