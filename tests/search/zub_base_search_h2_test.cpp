// The word search's where clause on a real H2 catalogue: every word in any
// field, values that hold quotes and the database's own wildcard characters.

#include "search/zub_base_search.h"

#include "search_index_fixture.h"

#include "catalogue/zub_sql_dbs_select.h"
#include "catalogue/zub_vis_object.h"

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
    // With display, the texts of enumeration fields are searched through it.
    QStringList Find(const QStringList &words, bool withOrderNumber = false,
        TVisObject *display = nullptr)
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
        AddAnyFieldConditions(select, *cat->Dbs, display, searchFields, words, u"DE"_s);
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

// An enumeration field is searched by its texts: a word finds the rows that
// hold the token of a matching text; a word that matches no text of the
// enumeration must be found in another field, and the other words still hold.
TEST_F(AnyFieldTest, EnumerationFieldsMatchByTheirTexts)
{
    const IRefZubDataBaseDescription dictionary = cat->Config.GetDataBaseDescriptionRef();
    for (const QString &table : { u"ENUM"_s, u"ENUMLINK"_s, u"ICONS"_s, u"QKARRAY"_s }) {
        QStringList errors;
        cat->Dbs->CreateTable(*dictionary->GetDescription()->FindTable(table), &errors,
            TZubCreateTableMode::CreateOrClear);
        ASSERT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    }
    // M_BESTNR is an enumeration of colours here: B1 "Rot", B2 "Blau"
    int number = 900;
    for (const auto &[token, text] : { std::pair { u"B1"_s, u"Rot"_s }, { u"B2"_s, u"Blau"_s } }) {
        TZubRecord row;
        row.SetValue(u"E_NAME"_s, u"COLOUR"_s);
        row.SetValue(u"E_TOKEN"_s, token);
        row.SetValue(u"E_TEXT"_s, QString::number(++number));
        row.SetValue(u"E_SHOWICON"_s, u"0"_s);
        cat->Dbs->InsertRecord(u"ENUM"_s, row);
        TZubRecord entry;
        entry.SetValue(u"S_FELD"_s, u"ENUM.E_TEXT"_s);
        entry.SetValue(u"S_TEXTNR"_s, QString::number(number));
        entry.SetValue(u"S_SPRACH"_s, u"DE"_s);
        entry.SetValue(u"S_BENENN"_s, text);
        cat->Dbs->InsertRecord(u"SPRACHE"_s, entry);
    }
    TZubRecord link;
    link.SetValue(u"E_FELD"_s, u"MAT.M_BESTNR"_s);
    link.SetValue(u"E_VALUE"_s, u"COLOUR"_s);
    cat->Dbs->InsertRecord(u"ENUMLINK"_s, link);

    // the part whose key is "1", "1": a never-true group made only of a key
    // comparison would find it
    TZubRecord one;
    one.SetValue(u"M_MATNR"_s, u"1"_s);
    one.SetValue(u"M_VER"_s, u"1"_s);
    cat->Dbs->InsertRecord(u"MAT"_s, one);

    TVisObject display;
    display.Init(&cat->Config, cat->Dbs.get());
    ASSERT_TRUE(display.IsReady());

    EXPECT_EQ(Find({ u"Rot"_s }, true, &display), QStringList { u"O'Neil"_s });
    EXPECT_EQ(Find({ u"blau"_s }, true, &display), QStringList { u"O'Neill"_s });
    // "B1" is a token, not a text: it matches no row through the enumeration
    EXPECT_TRUE(Find({ u"B1"_s }, true, &display).isEmpty());
    // "Bolt" matches no colour but a part number
    EXPECT_EQ(Find({ u"Bolt"_s }, true, &display), QStringList { u"Bolt"_s });
    // every word must hold: "Rot" with a word found nowhere finds nothing
    EXPECT_TRUE(Find({ u"Rot"_s, u"Gruen"_s }, true, &display).isEmpty());
    EXPECT_EQ(Find({ u"O*"_s, u"Rot"_s }, true, &display), QStringList { u"O'Neil"_s });
    EXPECT_TRUE(Find({ u"Bolt"_s, u"Rot"_s }, true, &display).isEmpty());
}

} // namespace
