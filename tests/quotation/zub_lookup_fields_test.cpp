// The lookup lists of the terms of quotes and orders: the built-in lists, the
// stored layout in a real quotation project file, and the key lookups.

#include "quotation/zub_lookup_fields.h"

#include "config/zub_config.h"
#include "quotation/zub_quotation_database.h"

#include "zub_quotation_project.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// The languages for which the built-in lists get their texts in these tests.
const QStringList Languages { u"DE"_s, u"EN"_s };

// Opens a fresh quotation project for each test. Tests that save read the result through
// Reopened(), not through the configuration they wrote to.
class LookupFields : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        m_path = quotationtest::WriteQuotationProject(m_tmp.path(), u"2.3"_s);
        ASSERT_TRUE(config.OpenConfigFile(m_path, true));
    }
    std::unique_ptr<TOrderZubConfig> Reopened()
    {
        auto reopened = std::make_unique<TOrderZubConfig>();
        // A non-fatal check, because Google Test's fatal ones can only be used in functions that
        // return void.
        EXPECT_TRUE(reopened->OpenConfigFile(m_path, true));
        return reopened;
    }

    TOrderZubConfig config;

private:
    QTemporaryDir m_tmp;
    QString m_path;
};

TEST_F(LookupFields, FreshConfiguration_GivesTheBuiltInLists)
{
    // The precondition of the test: with no stored key, LoadOrBuiltIn has to fall back on the
    // built-in lists.
    ASSERT_FALSE(config.KeyExists(LookupFieldsKey.toString()));
    TLookupFields lists;
    lists.LoadOrBuiltIn(config, Languages);
    ASSERT_EQ(lists.Count(), 2);
    const TLookupField &terms = lists.Field(0);
    EXPECT_EQ(terms.Name, u"DeliveryTerm"_s);
    // The caption keeps its "!!" in the data, unlike the value texts below, which are already
    // resolved for their language.
    EXPECT_EQ(terms.Caption, QByteArray("!!Lieferbedingungen:"));
    EXPECT_TRUE(terms.IsRef);
    ASSERT_EQ(terms.Count(), 13);
    EXPECT_EQ(terms.KeyAt(0), u"EXW"_s);
    EXPECT_EQ(terms.KeyAt(12), u"DDP"_s);
    EXPECT_FALSE(terms.TextsAt(0).GetText(u"EN"_s).isEmpty());
    EXPECT_FALSE(terms.TextsAt(0).GetText(u"DE"_s).isEmpty());
    EXPECT_FALSE(terms.TextsAt(0).GetText(u"DE"_s).startsWith(u"!!"_s));

    const TLookupField *transport = lists.FindByName(u"TransportType"_s);
    ASSERT_NE(transport, nullptr);
    EXPECT_EQ(transport->Caption, QByteArray("!!Versandart:"));
    EXPECT_FALSE(transport->IsRef);
    ASSERT_EQ(transport->Count(), 3);
    // In a list with IsRef false a value may have no key.
    EXPECT_TRUE(transport->KeyAt(0).isEmpty());

    EXPECT_EQ(lists.ComboTexts(u"DeliveryTerm"_s, u"EN"_s).size(), 13);
    EXPECT_TRUE(lists.ComboTexts(u"NoSuchList"_s, u"EN"_s).isEmpty());
    // List names are compared with their case.
    EXPECT_EQ(lists.FindByName(u"deliveryterm"_s), nullptr);
}

TEST_F(LookupFields, KeyLookups)
{
    TLookupFields lists;
    lists.SetBuiltIn(Languages);
    // Positions count from 0: EXW is 0, FOB is 3 and DDP is 12.
    EXPECT_EQ(lists.IndexOfKey(u"DeliveryTerm"_s, u"FOB"_s), 3);
    EXPECT_EQ(lists.IndexOfKey(u"DeliveryTerm"_s, u"XYZ"_s), -1);
    EXPECT_EQ(lists.IndexOfKey(u"NoSuchList"_s, u"FOB"_s), -1);
    EXPECT_EQ(lists.KeyAt(u"DeliveryTerm"_s, 3), u"FOB"_s);
    // Lookups by list name take a bad position or an unknown list and give an empty key. The
    // list's own KeyAt throws for the same position 13, so its callers must check the range first.
    EXPECT_TRUE(lists.KeyAt(u"DeliveryTerm"_s, -1).isEmpty());
    EXPECT_TRUE(lists.KeyAt(u"DeliveryTerm"_s, 13).isEmpty());
    EXPECT_TRUE(lists.KeyAt(u"NoSuchList"_s, 0).isEmpty());
    EXPECT_ANY_THROW(lists.Field(0).KeyAt(13));
}

TEST_F(LookupFields, Save_WritesCountAndEveryValue)
{
    TLookupFields lists;
    lists.SetBuiltIn(Languages);
    TLookupField &transport = *lists.FindByName(u"TransportType"_s);
    // Value 1 of three goes, so the old value 2 moves to place 1 and SEA is added at place 2. The
    // checks at the end rely on these places.
    transport.DeleteValue(1);
    auto texts = std::make_unique<TZubMultiSprache>();
    texts->SetText(u"DE"_s, u"Seefracht"_s);
    // The list takes over ownership of the texts; the local pointer is empty afterwards.
    transport.AddValue(u"SEA"_s, std::move(texts));
    lists.Save(config, LookupFieldsKey.toString());

    auto reopened = Reopened();
    const QString key = LookupFieldsKey.toString();
    EXPECT_EQ(reopened->ReadAttributeInteger(key, u"Count"_s, -1), 2);
    EXPECT_EQ(reopened->ReadAttributeInteger(key + u"\\LookupField0"_s, u"Count"_s, -1), 13);
    // Stored values are numbered from 0, so the last of 13 is LookupValues12.
    EXPECT_EQ(
        reopened->ReadAttribute(key + u"\\LookupField0\\LookupValues12"_s, u"Name"_s), u"DDP"_s);

    TLookupFields read;
    // Asks for a language that the saved lists do not have. The German and English texts compared
    // below must therefore come from the file and not from newly built lists.
    read.LoadOrBuiltIn(*reopened, QStringList { u"FR"_s });
    ASSERT_EQ(read.Count(), 2);
    EXPECT_EQ(
        read.Field(0).TextsAt(0).GetText(u"EN"_s), lists.Field(0).TextsAt(0).GetText(u"EN"_s));
    EXPECT_EQ(
        read.Field(0).TextsAt(0).GetText(u"DE"_s), lists.Field(0).TextsAt(0).GetText(u"DE"_s));
    const TLookupField &readTransport = read.Field(1);
    EXPECT_FALSE(readTransport.IsRef);
    EXPECT_EQ(readTransport.Caption, QByteArray("!!Versandart:"));
    ASSERT_EQ(readTransport.Count(), 3);
    EXPECT_EQ(readTransport.KeyAt(2), u"SEA"_s);
    EXPECT_EQ(readTransport.TextsAt(2).GetText(u"DE"_s), u"Seefracht"_s);
    EXPECT_EQ(readTransport.TextsAt(1).GetText(u"DE"_s), transport.TextsAt(1).GetText(u"DE"_s));
}

TEST_F(LookupFields, StoredEmptyList_IsNoBuiltInList)
{
    // A stored count of 0 is a deliberate empty list and must not bring the built-in ones back,
    // unlike a missing key.
    config.WriteAttributeInteger(LookupFieldsKey.toString(), u"Count"_s, 0);
    TLookupFields lists;
    lists.LoadOrBuiltIn(config, Languages);
    EXPECT_EQ(lists.Count(), 0);
}

} // namespace
