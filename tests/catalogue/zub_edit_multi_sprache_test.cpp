// The multilingual texts of an edited record, over the in-memory driver with
// the program's own data dictionary (MAT.M_TEXTNR is multilingual): texts are
// read on first use only, lists that read nothing compare by text numbers,
// loaded lists by their texts, and copies are independent.

#include "catalogue/zub_edit_multi_sprache.h"

#include "zub_dbs_exe_fixture.h"

#include <gtest/gtest.h>

using namespace zubdbstest;

namespace
{

class EditTexts : public ExeMemoryTest
{
protected:
    void SetUp() override
    {
        ExeMemoryTest::SetUp();
        Configure(u"6.1"_s);
        config.WriteStrings(u"DATABASE\\LANGUAGES"_s, { u"DE"_s, u"EN"_s });
        AddText(u"T1"_s, u"DE"_s, u"Schraube"_s);
        AddText(u"T2"_s, u"DE"_s, u"Schraube"_s); // the same text under another number
        AddText(u"T3"_s, u"DE"_s, u"Mutter"_s);
        db->Calls.clear();
    }

    void AddText(const QString &number, const QString &language, const QString &text)
    {
        Add(u"SPRACHE"_s,
            { { u"S_FELD"_s, u"MAT.M_TEXTNR"_s }, { u"S_TEXTNR"_s, number },
                { u"S_SPRACH"_s, language }, { u"S_BENENN"_s, text } });
    }

    // A list over a MAT row whose text number is given.
    TEditMultiSprachListe List(const QString &number)
    {
        TZubRecord row;
        row.SetValue(u"M_MATNR"_s, u"4711"_s);
        row.SetValue(u"M_VER"_s, u"1"_s);
        row.SetValue(u"M_TEXTNR"_s, number);
        TEditMultiSprachListe list;
        list.Init(&dbs, u"MAT"_s, row);
        return list;
    }

    bool TextsRead() const { return db->Calls.contains(u"query SPRACHE"_s); }
};

TEST_F(EditTexts, Unloaded_SameTextNumbersAreEqualWithoutReading)
{
    const TEditMultiSprachListe first = List(u"T1"_s);
    const TEditMultiSprachListe second = List(u"T1"_s);
    EXPECT_TRUE(first.IsEqual(second, false));
    EXPECT_TRUE(first.IsEqual(second, true));
    EXPECT_FALSE(first.IsLoaded());
    EXPECT_FALSE(TextsRead());
    // Another text number differs unless the texts are compared.
    EXPECT_TRUE(List(u"T1"_s).Differs(List(u"T2"_s), false));
    EXPECT_FALSE(TextsRead());
}

TEST_F(EditTexts, Unloaded_DifferentNumbersCompareTheirTextsWhenAsked)
{
    EXPECT_TRUE(List(u"T1"_s).IsEqual(List(u"T2"_s), true));
    EXPECT_TRUE(TextsRead());
    EXPECT_TRUE(List(u"T1"_s).Differs(List(u"T3"_s), true));
}

TEST_F(EditTexts, Loading_FillsOneSlotPerFieldWithTheDatabaseLanguages)
{
    const TEditMultiSprachListe list = List(u"T1"_s);
    EXPECT_FALSE(list.IsLoaded());
    EXPECT_FALSE(TextsRead());
    EXPECT_TRUE(list.IsMultiLanguageField(2));
    EXPECT_FALSE(list.IsMultiLanguageField(0));
    EXPECT_FALSE(TextsRead()); // asking the dictionary reads nothing

    ASSERT_EQ(list.Count(), 3);
    EXPECT_TRUE(list.IsLoaded());
    EXPECT_EQ(list.GetText(0), nullptr);
    EXPECT_EQ(list.GetText(3), nullptr);
    const TZubMultiSprache *text = list.GetText(2);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(u"DE"_s), u"Schraube"_s);
    EXPECT_EQ(text->Languages(), (QStringList { u"DE"_s, u"EN"_s }));
}

TEST_F(EditTexts, Loaded_AgainstUnloadedReadsBothAndIgnoresMissingLanguages)
{
    TEditMultiSprachListe edited = List(u"T1"_s);
    TZubMultiSprache german;
    german.SetText(u"DE"_s, u"Schraube"_s); // no EN: counts as empty
    edited.SetText(2, german);
    EXPECT_TRUE(edited.IsEqual(List(u"T1"_s), false));
    EXPECT_TRUE(edited.IsEqual(List(u"T2"_s), false));
    // The strict comparison counts languages.
    EXPECT_FALSE(edited.SameTexts(List(u"T1"_s)));

    german.SetText(u"EN"_s, u"screw"_s);
    edited.SetText(2, german);
    EXPECT_TRUE(edited.Differs(List(u"T1"_s), false));
}

TEST_F(EditTexts, SameTexts_TextIdCounts)
{
    TEditMultiSprachListe withId = List(u"T1"_s);
    TZubMultiSprache text(*withId.GetText(2));
    EXPECT_TRUE(withId.SameTexts(List(u"T1"_s)));
    text.SetTextId(u"ID7"_s);
    withId.SetText(2, text);
    EXPECT_FALSE(withId.SameTexts(List(u"T1"_s)));
}

TEST_F(EditTexts, Assign_UnloadedStaysUnloadedAndLoadedCopiesAreIndependent)
{
    const TEditMultiSprachListe unloaded = List(u"T3"_s);
    TEditMultiSprachListe copy;
    copy.Assign(unloaded);
    EXPECT_FALSE(copy.IsLoaded());
    EXPECT_EQ(copy.TableName(), u"MAT"_s);
    EXPECT_EQ(copy.GetText(2)->GetText(u"DE"_s), u"Mutter"_s);
    EXPECT_FALSE(unloaded.IsLoaded());

    TEditMultiSprachListe second;
    second.Assign(copy);
    EXPECT_TRUE(second.IsLoaded());
    second.GetText(2)->SetText(u"DE"_s, u"geändert"_s);
    EXPECT_EQ(copy.GetText(2)->GetText(u"DE"_s), u"Mutter"_s);
    EXPECT_NE(dynamic_cast<TEditMultiSprache *>(second.GetText(2)), nullptr);

    second.Clear();
    EXPECT_TRUE(second.IsLoaded());
    EXPECT_EQ(second.Count(), 0);
    EXPECT_EQ(second.Database(), nullptr);
}

TEST_F(EditTexts, SetFieldValue_OnlyForItsOwnTable)
{
    TEditMultiSprachListe list = List(u"T1"_s);
    list.SetFieldValue(u"KATALOG"_s, u"M_TEXTNR"_s, u"T3"_s);
    EXPECT_EQ(list.Values().Value(u"M_TEXTNR"_s), u"T1"_s);
    list.SetFieldValue(u"MAT"_s, u"M_TEXTNR"_s, u"T3"_s);
    EXPECT_EQ(list.Values().Value(u"M_TEXTNR"_s), u"T3"_s);
    // The texts were read before the number changed and stay.
    EXPECT_EQ(list.GetText(2)->GetText(u"DE"_s), u"Schraube"_s);
}

} // namespace
