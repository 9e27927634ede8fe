// Whether a catalogue row may be ordered, on a copy of the demo catalogue in a
// real H2 database: an assembly of the test's own with one part whose
// material and row flags each case sets.

#include "orders/zub_order_rules.h"

#include "model/zub_parts_list_layout.h"
#include "model/zub_record.h"

#include "zub_demo_h2.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace
{

const QString Assembly = u"ORDTEST"_s;
const QString Material = u"ORDTEST-MAT"_s;
const QString Version = u"1"_s;
// a level the catalogue does not describe
const QString UnknownLevel = u"NOSUCHLEVEL"_s;
// stands for the catalogue's standard level in the cases
const QString Standard = u"<standard>"_s;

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
        if (c.MaterialFlag) {
            TZubRecord mat;
            mat.SetValue(u"M_MATNR"_s, Material);
            mat.SetValue(u"M_VER"_s, Version);
            mat.SetBoolValue(u"M_BESTFLAG"_s, *c.MaterialFlag);
            dbs.InsertRecord(u"MAT"_s, mat);
        }
        config.WriteBool(u"DATABASE\\Bestellung\\BestellStkLst"_s, c.RowFlagCounts);
        QStringList noOrder;
        for (const QString &level : c.NoOrderLevels)
            noOrder += Level(level);
        config.WriteStrings(u"DATABASE\\Bestellung\\PartListTypesNoOrder"_s, noOrder);
        TZubRecord stored;
        dbs.ReadRecord(stored, u"KATALOG"_s, { Assembly, Version, u"00001"_s },
            { u"K_VARI"_s, u"K_VER"_s, u"K_LFDNR"_s });
        return stored;
    }
};

TEST_P(OrderRules, IsOrderable_FollowsFlagsAndLevels)
{
    const OrderCase &c = GetParam();
    ASSERT_FALSE(StandardLevel().isEmpty()) << "the demo catalogue describes no level";
    const TZubRecord row = Store(c);
    ASSERT_EQ(row.ValueOrEmpty(u"K_MATNR"_s), Material);
    const QString level = c.GivenLevel ? Level(*c.GivenLevel) : QString();
    EXPECT_EQ(IsOrderable(dbs, row, nullptr, level, c.GivenLevel.has_value()), c.Expected);
}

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

class OrderRulesGivenMaterial : public zubtest::TDemoH2Test
{
};

TEST_F(OrderRulesGivenMaterial, IsOrderable_TakesTheGivenMaterialRow)
{
    TZubRecord row;
    row.SetValue(u"K_VARI"_s, Assembly);
    row.SetValue(u"K_VER"_s, Version);
    row.SetValue(u"K_MATNR"_s, u"NOT-IN-THE-CATALOGUE"_s);
    row.SetValue(u"K_MVER"_s, Version);
    row.SetValue(u"K_BESTFLAG"_s, u"0"_s);

    TZubRecord material;
    material.SetValue(u"M_MATNR"_s, u"NOT-IN-THE-CATALOGUE"_s);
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
