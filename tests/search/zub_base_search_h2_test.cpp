// The word search's where clause on a real H2 catalogue: every word in any
// field, values that hold quotes and the database's own wildcard characters.

#include "search/zub_base_search.h"

#include "search_index_fixture.h"

#include "catalogue/zub_sql_dbs_select.h"

using namespace Qt::StringLiterals;
using namespace searchtest;

namespace
{

// --- the word search on H2 ------------------------------------------------------------

class AnyFieldTest : public EmbeddedCatalogueTest
{
protected:
    QList<std::pair<QString, QVariant>> ExtraSettings() const override
    {
        return { { u"DATABASE\\Suche\\SucheSchnell"_s, true } };
    }

    void SetUp() override
    {
        EmbeddedCatalogueTest::SetUp();
        const QList<std::pair<QString, QString>> rows { { u"O'Neil"_s, u"B1"_s },
            { u"O'Neill"_s, u"B2"_s }, { u"ONeil"_s, u"B3"_s }, { u"50%"_s, u"B4"_s },
            { u"50x"_s, u"B5"_s }, { u"A_B"_s, u"B6"_s }, { u"AXB"_s, u"B7"_s },
            { u"Bolt"_s, u"ZZ 50x"_s } };
        for (const auto &[matnr, bestnr] : rows) {
            TZubRecord record;
            record.SetValue(u"M_MATNR"_s, matnr);
            record.SetValue(u"M_VER"_s, u"1"_s);
            record.SetValue(u"M_BESTNR"_s, bestnr);
            cat->Dbs->InsertRecord(u"MAT"_s, record);
        }
    }

    // M_MATNR of the MAT rows where every word is in M_MATNR or M_BESTNR.
    QStringList Find(const QStringList &words, bool withOrderNumber = false)
    {
        TStuecklistenFelder layout;
        for (const QString &name : { u"MAT.M_MATNR"_s, u"MAT.M_BESTNR"_s }) {
            if (name.endsWith(u"BESTNR"_s) && !withOrderNumber)
                continue;
            auto field = std::make_unique<TStuecklistenFeld>();
            field->SetName(name);
            layout.Add(std::move(field));
        }
        TSearchStuecklistenFelder searchFields;
        searchFields.CopyFrom(layout);
        TSqlDbsSelect select;
        select.SetFromTable(u"MAT"_s);
        AddRowFields(select, *cat->Dbs, layout, &searchFields);
        AddAnyFieldConditions(select, *cat->Dbs, nullptr, searchFields, words, u"de"_s);
        const TZubQueryHandle query = cat->Dbs->CreateAbfrageSql(select);
        TZubRecords records;
        cat->Dbs->AbfrageReadAll(query, records);
        cat->Dbs->AbfrageClose(query);
        QStringList found;
        for (int i = 0; i < records.Count(); ++i)
            found.append(records.GetRecord(i)->ValueOrEmpty(u"M_MATNR"_s));
        found.sort();
        return found;
    }
};

TEST_F(AnyFieldTest, QuotesAndDatabaseWildcardsMatchOnlyThemselves)
{
    EXPECT_EQ(Find({ u"O'Neil"_s }), (QStringList { u"O'Neil"_s, u"O'Neill"_s }));
    EXPECT_EQ(Find({ u"50%"_s }), QStringList { u"50%"_s });
    EXPECT_EQ(Find({ u"A_B"_s }), QStringList { u"A_B"_s });
    // the program's own wildcards still work
    EXPECT_EQ(Find({ u"A?B"_s }), (QStringList { u"AXB"_s, u"A_B"_s }));
}

TEST_F(AnyFieldTest, EveryWordInAnyField)
{
    // "50x" is a part number of one row and begins the order number of another
    EXPECT_EQ(Find({ u"50x"_s }, true), QStringList { u"50x"_s });
    EXPECT_EQ(Find({ u"*50x"_s }, true), (QStringList { u"50x"_s, u"Bolt"_s }));
    EXPECT_EQ(Find({ u"*50x"_s, u"bo"_s }, true), QStringList { u"Bolt"_s });
    EXPECT_TRUE(Find({ u"50x"_s, u"B4"_s }, true).isEmpty());
}

} // namespace
