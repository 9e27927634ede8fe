// The virtual schematic order fields on a real H2 catalogue.

#include "schematics_h2_fixture.h"

#include "schematics/zub_edocu_order_fields.h"
#include "schematics/zub_edocu_schematic.h"
#include "support/zub_test_support.h"

using namespace Qt::StringLiterals;

namespace
{

// Each test writes its own schematic rows into the empty catalogue and reads them back through one
// call with fixed item and part keys, so a row filed under another key has to stay out of the
// result.
class OrderFields : public schematicstest::SchematicsH2
{
protected:
    // EITEMDATA and EPARTDATA share every column written here except the two that name the owner:
    // first and second are the part number and version for EPARTDATA, otherwise the item type and
    // id.
    void Property(const QString &table, const QString &schema, const QString &first,
        const QString &second, const QString &sort, const QString &key, const QString &value)
    {
        const bool part = table == u"EPARTDATA"_s;
        Insert(table,
            { { u"ED_SCHEMA"_s, schema }, { u"ED_SCHEMAVER"_s, u"1"_s },
                { part ? u"ED_PARTNO"_s : u"ED_ITEMTYPE"_s, first },
                { part ? u"ED_PARTVER"_s : u"ED_ITEMID"_s, second }, { u"ED_SORT"_s, sort },
                { u"ED_KEY"_s, key }, { u"ED_VALUE"_s, value } });
    }

    // Asks for item B/K1 and part P1/1 together; the field name decides which of the two is used,
    // so a test can fill both tables and still query them apart.
    QString Field(const QString &schema, const QString &name, const QString &language = u"DE"_s)
    {
        return GetEDocuFieldText(
            dbs, name, schema, u"1"_s, u"B"_s, u"K1"_s, u"P1"_s, u"1"_s, language);
    }
};

} // namespace

TEST_F(OrderFields, ItemProperties_InTextOrderOfTheirSortValue)
{
    Head(u"S"_s, u"1"_s, u"Hauptplan"_s);
    // The sort values 2, 10 and 1 are compared as text, giving 1, 10, 2 and so Typ, Strom,
    // Spannung; as numbers Spannung would come before Strom. The row of K2 must not appear.
    Property(u"EITEMDATA"_s, u"S"_s, u"B"_s, u"K1"_s, u"2"_s, u"Spannung"_s, u"24 V"_s);
    Property(u"EITEMDATA"_s, u"S"_s, u"B"_s, u"K1"_s, u"10"_s, u"Strom"_s, u"2 A"_s);
    Property(u"EITEMDATA"_s, u"S"_s, u"B"_s, u"K1"_s, u"1"_s, u"Typ"_s, u"Schütz"_s);
    Property(u"EITEMDATA"_s, u"S"_s, u"B"_s, u"K2"_s, u"1"_s, u"Typ"_s, u"Relais"_s);
    Property(u"EPARTDATA"_s, u"S"_s, u"P1"_s, u"1"_s, u"1"_s, u"Hersteller"_s, u"ACME"_s);

    EXPECT_EQ(
        Field(u"S"_s, u"[SBV_BMK_PROPS]"_s), u"Typ: Schütz\r\nStrom: 2 A\r\nSpannung: 24 V"_s);
    EXPECT_EQ(Field(u"S"_s, u"[SBV_PART_PROPS]"_s), u"Hersteller: ACME"_s);
    EXPECT_EQ(Field(u"S"_s, u"[SBV_PLAN_TITLE]"_s), u"Hauptplan"_s);
    // names are compared exactly, and only in brackets
    for (const QString &name :
        { u"SBV_BMK_PROPS"_s, u"[sbv_bmk_props]"_s, u"[SBV_OTHER]"_s, u"[]"_s })
        EXPECT_EQ(Field(u"S"_s, name), QString()) << name.toStdString();
    // an item without properties
    EXPECT_EQ(GetEDocuFieldText(dbs, u"[SBV_BMK_PROPS]"_s, u"S"_s, u"1"_s, u"B"_s, u"K9"_s,
                  QString(), QString(), u"DE"_s),
        QString());
}

TEST_F(OrderFields, TranslatedSchematic_PropertiesInTheLanguageWithFallback)
{
    // With data version 2 the stored title, key and value are text ids looked up in ETRANS.
    // English is asked for: KEY has it, TITLE has just the French text of the configured fallback
    // language, and VALUE has just a German one, which is still used.
    Head(u"T"_s, u"2"_s, u"TITLE"_s);
    Property(u"EITEMDATA"_s, u"T"_s, u"B"_s, u"K1"_s, u"1"_s, u"KEY"_s, u"VALUE"_s);
    Translation(u"T"_s, u"KEY"_s, u"DE"_s, u"Spannung"_s);
    Translation(u"T"_s, u"KEY"_s, u"EN"_s, u"Voltage"_s);
    Translation(u"T"_s, u"VALUE"_s, u"DE"_s, u"24 V"_s);
    Translation(u"T"_s, u"TITLE"_s, u"FR"_s, u"Schéma"_s);
    EXPECT_EQ(Field(u"T"_s, u"[SBV_BMK_PROPS]"_s, u"EN"_s), u"Voltage: 24 V"_s);
    EXPECT_EQ(Field(u"T"_s, u"[SBV_PLAN_TITLE]"_s, u"EN"_s), u"Schéma"_s);
}
