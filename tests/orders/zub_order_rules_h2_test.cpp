// Whether a catalogue row may be ordered, on a copy of the demo catalogue in a
// real H2 database: an assembly of the test's own with one part whose
// material and row flags each case sets.

#include "orders/zub_order_rules.h"
#include "orders/zub_order_fields.h"

#include "model/zub_parts_list_layout.h"
#include "model/zub_record.h"

#include "zub_demo_h2.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace
{

// Checks when IsOrderable accepts a parts list row and how the smaller rules for order headers,
// shipping methods, prices and column keys behave. The parameterised cases each store a head row,
// a part row and possibly a material, write two settings and pass the part row as read back to
// IsOrderable. The later fixtures need no stored rows: they build records and layouts in memory
// and steer the rules through configuration keys. These constants name the rows that Store writes
// and the test reads again.
const QString Assembly = u"ORDTEST"_s;
const QString Material = u"ORDTEST-MAT"_s;
const QString Version = u"1"_s;
// a level the catalogue does not describe
const QString UnknownLevel = u"NOSUCHLEVEL"_s;
// stands for the catalogue's standard level in the cases
const QString Standard = u"<standard>"_s;

// One row of the case table. The table fills the fields by position, so a field added or moved
// here shifts the values of the cases below.
struct OrderCase {
    const char *Name;
    std::optional<bool> MaterialFlag; // none: no MAT row
    bool RowFlag = true; // K_BESTFLAG
    bool RowFlagCounts = false; // DATABASE\Bestellung\BestellStkLst
    QStringList NoOrderLevels = {}; // DATABASE\Bestellung\PartListTypesNoOrder
    QString AssemblyLevel = Standard; // K_EBENE of the assembly's head row
    std::optional<QString> GivenLevel = {}; // handed in instead of read
    bool Expected = true;
};

class OrderRules : public zubtest::TDemoH2Test, public testing::WithParamInterface<OrderCase>
{
protected:
    // The name is known only once the catalogue is open, long after the case table was built; that
    // is why the cases carry the placeholder Standard and Level swaps it in. The result is empty
    // when the catalogue describes no standard level.
    QString StandardLevel()
    {
        const IRefStuecklistenDescription levels = config.GetStuecklistenDescriptionRef();
        const TEbenenDaten *standard = levels->GetDescription()->GetStandardEbene();
        return standard ? standard->Name : QString();
    }
    QString Level(const QString &level) { return level == Standard ? StandardLevel() : level; }

    // The head row, the part row and, unless the case has none, the material.
    TZubRecord Store(const OrderCase &c)
    {
        TZubRecord head;
        head.SetValue(u"K_VARI"_s, Assembly);
        head.SetValue(u"K_VER"_s, Version);
        // The head row has the number 00000 and carries the level; the part follows as 00001 under
        // the same assembly and version.
        head.SetValue(u"K_LFDNR"_s, u"00000"_s);
        head.SetValue(u"K_SACH"_s, Assembly);
        head.SetValue(u"K_SVER"_s, Version);
        head.SetValue(u"K_EBENE"_s, Level(c.AssemblyLevel));
        dbs.InsertRecord(u"KATALOG"_s, head);
        TZubRecord row;
        row.SetValue(u"K_VARI"_s, Assembly);
        row.SetValue(u"K_VER"_s, Version);
        row.SetValue(u"K_LFDNR"_s, u"00001"_s);
        row.SetValue(u"K_MATNR"_s, Material);
        row.SetValue(u"K_MVER"_s, Version);
        row.SetBoolValue(u"K_BESTFLAG"_s, c.RowFlag);
        dbs.InsertRecord(u"KATALOG"_s, row);
        // Tests whether the case has a flag at all, not its value: false still stores a material,
        // one that may not be ordered, while none stores no row.
        if (c.MaterialFlag) {
            TZubRecord mat;
            mat.SetValue(u"M_MATNR"_s, Material);
            mat.SetValue(u"M_VER"_s, Version);
            mat.SetBoolValue(u"M_BESTFLAG"_s, *c.MaterialFlag);
            dbs.InsertRecord(u"MAT"_s, mat);
        }
        // Both settings are written for every case, even as false or as an empty list, so that no
        // value already in the demo project decides the result.
        config.WriteBool(u"DATABASE\\Bestellung\\BestellStkLst"_s, c.RowFlagCounts);
        QStringList noOrder;
        for (const QString &level : c.NoOrderLevels)
            noOrder += Level(level);
        config.WriteStrings(u"DATABASE\\Bestellung\\PartListTypesNoOrder"_s, noOrder);
        // The row is read back so that the rule gets it as the database delivers it, not as it was
        // put together above.
        TZubRecord stored;
        dbs.ReadRecord(stored, u"KATALOG"_s, { Assembly, Version, u"00001"_s },
            { u"K_VARI"_s, u"K_VER"_s, u"K_LFDNR"_s });
        return stored;
    }
};

TEST_P(OrderRules, IsOrderable_FollowsFlagsAndLevels)
{
    const OrderCase &c = GetParam();
    // Without a standard level the placeholder would become an empty name and the level cases
    // would test nothing.
    ASSERT_FALSE(StandardLevel().isEmpty()) << "the demo catalogue describes no level";
    const TZubRecord row = Store(c);
    ASSERT_EQ(row.ValueOrEmpty(u"K_MATNR"_s), Material);
    const QString level = c.GivenLevel ? Level(*c.GivenLevel) : QString();
    // The last argument says whether the level was handed in. With false the level is empty and
    // has to come from the head row, which is how AssemblyLevelListed gets its refusal.
    EXPECT_EQ(IsOrderable(dbs, row, nullptr, level, c.GivenLevel.has_value()), c.Expected);
}

// For example, UnknownLevelCountsAsStandard stores NOSUCHLEVEL in the head row and lists only the
// standard level, yet the row is refused. UnknownLevelListedItself lists NOSUCHLEVEL and is
// refused too, so an unknown level is matched under its own name as well. The names become part of
// the gtest names and must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, OrderRules,
    testing::Values(
        // without a no-order list the material's flag alone decides
        OrderCase { "MaterialOrderable", true, false, false, {}, Standard, {}, true },
        OrderCase { "MaterialNotOrderable", false, true, false, {}, Standard, {}, false },
        OrderCase { "NoMaterialRow", std::nullopt, true, false, {}, Standard, {}, false },
        // the row's own flag counts only with BestellStkLst
        OrderCase { "RowFlagOffCounts", true, false, true, {}, Standard, {}, false },
        OrderCase { "RowFlagOnCounts", true, true, true, {}, Standard, {}, true },
        OrderCase { "RowFlagOnMaterialOff", false, true, true, {}, Standard, {}, false },
        // levels whose rows are never ordered
        OrderCase { "AssemblyLevelListed", true, true, false, { Standard }, Standard, {}, false },
        OrderCase { "OtherLevelListed", true, true, false, { u"OTHER"_s }, Standard, {}, true },
        OrderCase { "UnknownLevelCountsAsStandard", true, true, false, { Standard }, UnknownLevel,
            {}, false },
        OrderCase { "UnknownLevelListedItself", true, true, false, { UnknownLevel }, UnknownLevel,
            {}, false },
        OrderCase { "GivenLevelListed", true, true, false, { u"OTHER"_s }, Standard, u"OTHER"_s,
            false },
        OrderCase { "GivenUnknownLevelCountsAsStandard", true, true, false, { Standard }, Standard,
            u"NOSUCHLEVEL"_s, false }),
    [](const testing::TestParamInfo<OrderCase> &info) { return std::string(info.param.Name); });

// A fixture of its own, because OrderRules takes a parameter and can serve only TEST_P.
class OrderRulesGivenMaterial : public zubtest::TDemoH2Test
{
};

TEST_F(OrderRulesGivenMaterial, IsOrderable_TakesTheGivenMaterialRow)
{
    TZubRecord row;
    row.SetValue(u"K_VARI"_s, Assembly);
    row.SetValue(u"K_VER"_s, Version);
    // A lookup of this number would find nothing and refuse the row, as in the case NoMaterialRow.
    // The positive answer below can therefore come only from the record handed in.
    row.SetValue(u"K_MATNR"_s, u"NOT-IN-THE-CATALOGUE"_s);
    row.SetValue(u"K_MVER"_s, Version);
    row.SetValue(u"K_BESTFLAG"_s, u"0"_s);

    TZubRecord material;
    material.SetValue(u"M_MATNR"_s, u"NOT-IN-THE-CATALOGUE"_s);
    // The flag is also understood as a letter: J allows the order, a small n forbids it.
    material.SetValue(u"M_BESTFLAG"_s, u"J"_s);
    EXPECT_TRUE(IsOrderable(dbs, row, &material, QString(), true)) << "no MAT row is read";
    material.SetValue(u"M_BESTFLAG"_s, u"n"_s);
    EXPECT_FALSE(IsOrderable(dbs, row, &material, QString(), true));
    TZubRecord withoutFlag;
    withoutFlag.SetValue(u"M_MATNR"_s, u"NOT-IN-THE-CATALOGUE"_s);
    EXPECT_FALSE(IsOrderable(dbs, row, &withoutFlag, QString(), true))
        << "a material row without M_BESTFLAG";
}

} // namespace

// --- the rules the order Parts share ---------------------------------------------

namespace
{

class SharedOrderRules : public zubtest::TDemoH2Test
{
protected:
    // Keeps the order of the layout, so one comparison checks both which fields are there and
    // where they stand.
    static QStringList Names(const TStuecklistenFelder &layout)
    {
        QStringList names;
        for (int i = 0; i < layout.Count(); ++i)
            names += layout.GetFeld(i)->Name();
        return names;
    }
};

TEST_F(SharedOrderRules, AddOrderHeaderFields_PutsTheMissingOnesInFront)
{
    const QString firstInit = u"DATABASE\\BestellfelderAllgemein\\FirstInit"_s;
    // The results below hold only while this key is absent; the test sets it itself further down.
    ASSERT_FALSE(config.KeyExists(firstInit));
    TStuecklistenFelder empty;
    // The result tells whether FirstInit is set, not whether fields were added: false here with
    // five new fields, later true with none and true again with five.
    EXPECT_FALSE(AddOrderHeaderFields(config, empty, true));
    EXPECT_EQ(Names(empty),
        (QStringList { u"BEST_H.B_ART"_s, u"BEST_H.B_BETREFF"_s, u"BEST_H.B_DATUM"_s,
            u"BEST_H.B_BDATUM"_s, u"BEST_H.B_VERSAND"_s }));
    EXPECT_EQ(empty.GetFeld(2)->Width, 12);
    EXPECT_FALSE(empty.GetFeld(0)->StdWidth);
    EXPECT_FALSE(empty.GetFeld(0)->Mandatory);
    EXPECT_TRUE(IsOrderHeaderField(*empty.GetFeld(4)));
    EXPECT_FALSE(config.KeyExists(firstInit)) << "the key is never written here";

    TStuecklistenFelder withDate;
    auto date = std::make_unique<TStuecklistenFeld>();
    date->SetName(u"BEST_H.B_DATUM"_s);
    withDate.Add(std::move(date));
    auto other = std::make_unique<TStuecklistenFeld>();
    other->SetName(u"BEST_H.B_BEMERK"_s);
    withDate.Add(std::move(other));
    // B_DATUM is already there and keeps its place behind. The other four go in front in their
    // usual order, which makes 4 + 2 = 6 fields.
    AddOrderHeaderFields(config, withDate, true);
    EXPECT_EQ(Names(withDate),
        (QStringList { u"BEST_H.B_ART"_s, u"BEST_H.B_BETREFF"_s, u"BEST_H.B_BDATUM"_s,
            u"BEST_H.B_VERSAND"_s, u"BEST_H.B_DATUM"_s, u"BEST_H.B_BEMERK"_s }));
    // B_BEMERK belongs to BEST_H as well, so the table name alone does not make a header field.
    EXPECT_FALSE(IsOrderHeaderField(*withDate.GetFeld(5)));

    config.WriteString(firstInit, u"1"_s);
    TStuecklistenFelder once;
    EXPECT_TRUE(AddOrderHeaderFields(config, once, true));
    EXPECT_EQ(once.Count(), 0) << "set up once already";
    // With false as last argument the key is ignored and all five fields are added even though it
    // is set.
    EXPECT_TRUE(AddOrderHeaderFields(config, once, false));
    EXPECT_EQ(once.Count(), 5);
}

TEST_F(SharedOrderRules, ShippingMethods_StoredByNumber)
{
    // The last part of the key is the language, so each language has a list of its own.
    config.WriteStrings(u"DATABASE\\Bestellung\\Versandart\\DE"_s, { u"Post"_s, u"Kurier"_s });
    struct Case {
        const char16_t *Value;
        const char16_t *Text;
        bool Valid;
    };
    // The numbers count from 1, so 1 is Post and 2 is Kurier. 0 is valid and means an empty text.
    // What lies outside the list or is no number comes back unchanged and counts as invalid.
    const Case cases[] = {
        { u"0", u"", true },
        { u"1", u"Post", true },
        { u"2", u"Kurier", true },
        { u"3", u"3", false },
        { u"-1", u"-1", false },
        { u"Bahn", u"Bahn", false },
    };
    for (const Case &c : cases) {
        const QString value = QString::fromUtf16(c.Value);
        EXPECT_EQ(ShippingMethodText(config, value, u"DE"_s), QString::fromUtf16(c.Text))
            << value.toStdString();
        EXPECT_EQ(IsValidShippingIndex(config, value, u"DE"_s), c.Valid) << value.toStdString();
    }
    EXPECT_EQ(ShippingMethodText(config, u"1"_s, u"EN"_s), u"1"_s) << "no list in English";
    EXPECT_TRUE(IsShippingMethodText(config, u"Kurier"_s, u"DE"_s));
    EXPECT_FALSE(IsShippingMethodText(config, u"kurier"_s, u"DE"_s));
    EXPECT_FALSE(IsShippingMethodText(config, QString(), u"DE"_s));
}

TEST_F(SharedOrderRules, PriceTexts_CurrencyOnlyWhilePricesShowIt)
{
    config.SetCurrency(u"EUR"_s);
    config.WriteBool(u"VIEWER\\Preis\\PreisMitWKZ"_s, true);
    EXPECT_EQ(StripCurrency(config, u"EUR 12,50"_s), u"12,50"_s);
    // The currency is not added a second time when the text already has it. With false it goes in
    // front of the amount, with true behind it.
    EXPECT_EQ(PriceTextWithCurrency(config, u"EUR 12,50"_s, false), u"EUR 12,50"_s);
    EXPECT_EQ(PriceTextWithCurrency(config, u"12,50"_s, false), u"EUR 12,50"_s);
    EXPECT_EQ(PriceTextWithCurrency(config, u"12,50 EUR"_s, true), u"12,50 EUR"_s);

    config.WriteBool(u"VIEWER\\Preis\\PreisMitWKZ"_s, false);
    EXPECT_EQ(StripCurrency(config, u"EUR 12,50"_s), u"EUR 12,50"_s) << "left as it is";
    // With the setting off, true still appends the currency, while false leaves the amount bare.
    EXPECT_EQ(PriceTextWithCurrency(config, u"12,50"_s, true), u"12,50 EUR"_s);
    EXPECT_EQ(PriceTextWithCurrency(config, u"12,50"_s, false), u"12,50"_s);
}

TEST_F(SharedOrderRules, KeysOfFieldsAndColumns)
{
    TStuecklistenFeld usage;
    usage.SetName(u"KATALOG.K_POS"_s);
    // This kind adds the suffix .V, which keeps the key of a usage field apart from that of the
    // plain field.
    usage.UsageKind = 1;
    EXPECT_EQ(UsageFieldName(usage), u"KATALOG.K_POS.V"_s);
    TStuecklistenFeldTyp column;
    column.SetTypName(0, u"KATALOG.K_POS"_s);
    // Slot 1 stays without a name and leaves no gap in the joined key. The suffix .V goes to the
    // KATALOG name only, not to the KIT one.
    column.SetTypName(2, u"KIT.K_POS"_s);
    column.Verwendungsfeld = true;
    EXPECT_EQ(AllKindsKey(column), u"KATALOG.K_POS.V|KIT.K_POS"_s);
}

} // namespace
