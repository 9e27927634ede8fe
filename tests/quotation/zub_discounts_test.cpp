// The discount table: its editing rules, its configuration layout in a real
// project file, and the text exchange file.

#include "quotation/zub_discounts.h"

#include "config/zub_config.h"
#include "foundation/text/zub_format.h"

#include "support/zub_test_support.h"
#include "zub_quotation_project.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// Root of the table in the configuration. Below it lie MatCategory0, MatCategory1 and so on, each
// with its own DiscountGroup0, DiscountGroup1 and so on, and a Count attribute on each level above
// the cells.
const QString Key = u"QUOTATION\\Quote\\Discount\\Discounts"_s;

QString Fixture(const QString &name)
{
    return zubtest::DataFile(u"discounts/"_s + name);
}

// The table's cells, category by category: "CAT:GROUP=percent/limit ...".
QString Cells(const TRabattsatzRecs &recs)
{
    // The text follows the stored order, so comparisons also pin the order of categories and
    // groups. UseLimit and the descriptions are not part of it and need checks of their own. An
    // empty table gives an empty text.
    QStringList parts;
    for (int i = 0; i < recs.Count(); ++i) {
        const TRabattCategory &category = recs.Category(i);
        QString text = category.Name + u':';
        for (int j = 0; j < category.Count(); ++j) {
            const TRabattsatzRec &cell = category.Group(j);
            text += u' ' + cell.Group + u'=' + cell.Percent.ToText() + u'/'
                + cell.Limit.ToText();
        }
        parts.append(text);
    }
    return parts.join(u" | "_s);
}

// Three calls yield four cells, since VALVE receives the missing group B at 0/0. VALVE then holds
// B before A while PUMP holds A before B: the position of a group differs between categories, so
// groups have to be matched by name and not by index.
TRabattsatzRecs PumpAndValve()
{
    TRabattsatzRecs recs;
    recs.SetValue(u"PUMP"_s, u"A"_s, -12.5_dec, 100);
    recs.SetValue(u"PUMP"_s, u"B"_s, 3, 0);
    recs.SetValue(u"VALVE"_s, u"A"_s, 7, 50);
    return recs;
}

TEST(Discounts, Editing_KeepsTheSameGroupsInEveryCategory)
{
    TRabattsatzRecs recs = PumpAndValve();
    EXPECT_EQ(Cells(recs), u"PUMP: A=-12.5/100 B=3/0 | VALVE: B=0/0 A=7/50"_s);
    recs.AddCategory(u"SEAL"_s);
    // PUMP exists already, so nothing may be added. The section from the third category onward
    // would show a second PUMP behind SEAL.
    recs.AddCategory(u"PUMP"_s);
    EXPECT_EQ(Cells(recs).section(u" | "_s, 2), u"SEAL: A=0/0 B=0/0"_s);

    ASSERT_NE(recs.Find(u"PUMP"_s, u"A"_s), nullptr);
    EXPECT_EQ(recs.Find(u"PUMP"_s, u"C"_s), nullptr); // the category lacks the group
    EXPECT_EQ(recs.Find(u"pump"_s, u"A"_s), nullptr); // names compare case-sensitively

    // A is the first group of PUMP but the second of VALVE; the rename has to reach both.
    recs.RenameGroup(u"A"_s, u"Gold"_s);
    QStringList names;
    recs.GroupNames(names);
    EXPECT_EQ(names, QStringList({ u"Gold"_s, u"B"_s }));
    recs.DeleteGroup(u"B"_s);
    EXPECT_EQ(Cells(recs), u"PUMP: Gold=-12.5/100 | VALVE: Gold=7/50 | SEAL: Gold=0/0"_s);
    // Removes the groups but keeps the three categories.
    recs.ClearGroups();
    EXPECT_EQ(recs.Count(), 3);
    recs.GroupNames(names);
    // The list still held two names from the call above, so GroupNames has to empty it before
    // filling.
    EXPECT_TRUE(names.isEmpty());
}

// Gives each test a project file in its own temporary folder with a configuration opened on it.
// Tests write through config and read either from it or from the file by way of Reopened.
class DiscountsConfig : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        m_path = quotationtest::WriteQuotationProject(m_tmp.path(), u"2.3"_s);
        ASSERT_TRUE(config.OpenConfigFile(m_path, true));
    }
    // Opens the same file in a second object that shares nothing with config, so what it reads
    // must have reached the disk. The check is an EXPECT because the ASSERT macros return without
    // a value and cannot be used in a function that returns one.
    std::unique_ptr<TZubConfigExe> Reopened()
    {
        auto reopened = std::make_unique<TZubConfigExe>();
        EXPECT_TRUE(reopened->OpenConfigFile(m_path, true));
        return reopened;
    }
    QString Folder() const { return m_tmp.path(); }

    TZubConfigExe config;

private:
    QTemporaryDir m_tmp;
    QString m_path;
};

TEST_F(DiscountsConfig, SaveAndLoad_RoundTrip)
{
    TRabattsatzRecs recs = PumpAndValve();
    // The flag and the description are set because Cells would not notice their loss.
    recs.UseLimit = true;
    recs.Category(0).Descriptions.SetText(u"DE"_s, u"Pumpe"_s);
    recs.Save(config, Key);

    TRabattsatzRecs read;
    read.Load(*Reopened(), Key);
    EXPECT_TRUE(read.UseLimit);
    EXPECT_EQ(Cells(read), Cells(recs));
    EXPECT_EQ(read.Category(0).Descriptions.GetText(u"DE"_s), u"Pumpe"_s);

    // saving a smaller table leaves nothing of the larger one behind
    recs.DeleteCategory(1);
    recs.DeleteGroup(u"B"_s);
    recs.Save(config, Key);
    auto reopened = Reopened();
    EXPECT_FALSE(reopened->KeyExists(Key + u"\\MatCategory1"_s));
    EXPECT_FALSE(reopened->KeyExists(Key + u"\\MatCategory0\\DiscountGroup1"_s));
    // read still holds the two categories of the first load; loading has to replace them, not add
    // to them.
    read.Load(*reopened, Key);
    EXPECT_EQ(Cells(read), u"PUMP: A=-12.5/100"_s);
}

TEST_F(DiscountsConfig, Load_MergesACategoryListedTwice)
{
    config.BeginUpdate();
    config.WriteAttributeInteger(Key, u"Count"_s, 2);
    // Writes two categories with the same name: the first has group A at 1, the second group B at
    // 2. Loading joins them into one PUMP with both groups. Limits and UseLimit are not written
    // and read as 0 and false.
    for (int i = 0; i < 2; ++i) {
        const QString category = Key + u"\\MatCategory"_s + QString::number(i);
        config.WriteAttribute(category, u"MatCategory"_s, u"PUMP"_s);
        config.WriteAttributeInteger(category, u"Count"_s, 1);
        config.WriteAttribute(
            category + u"\\DiscountGroup0"_s, u"DiscountGroup"_s, i == 0 ? u"A"_s : u"B"_s);
        config.WriteAttributeFloat(category + u"\\DiscountGroup0"_s, u"Percent"_s, i + 1);
    }
    config.EndUpdate();
    TRabattsatzRecs read;
    read.Load(config, Key);
    EXPECT_FALSE(read.UseLimit);
    EXPECT_EQ(Cells(read), u"PUMP: A=1/0 B=2/0"_s);
}

TEST_F(DiscountsConfig, StoredNumbers_AreExactDecimalsBothWays)
{
    const QString cell = Key + u"\\MatCategory0\\DiscountGroup0"_s;
    config.BeginUpdate();
    config.WriteAttributeInteger(Key, u"Count"_s, 1);
    config.WriteAttributeBool(Key, u"UseLimit"_s, true);
    config.WriteAttribute(Key + u"\\MatCategory0"_s, u"MatCategory"_s, u"PUMP"_s);
    config.WriteAttributeInteger(Key + u"\\MatCategory0"_s, u"Count"_s, 2);
    config.WriteAttribute(cell, u"DiscountGroup"_s, u"A"_s);
    config.WriteAttribute(cell, u"Percent"_s, u"-12.345"_s);
    config.WriteAttribute(cell, u"Limit"_s, u"1234567.89"_s);
    const QString second = Key + u"\\MatCategory0\\DiscountGroup1"_s;
    config.WriteAttribute(second, u"DiscountGroup"_s, u"B"_s);
    config.WriteAttribute(second, u"Percent"_s, u"0,125"_s); // a comma reads as well
    config.WriteAttribute(second, u"Limit"_s, u"no number"_s);
    config.EndUpdate();

    TRabattsatzRecs read;
    read.Load(config, Key);
    ASSERT_NE(read.Find(u"PUMP"_s, u"A"_s), nullptr);
    EXPECT_EQ(read.Find(u"PUMP"_s, u"A"_s)->Percent, -12.345_dec);
    EXPECT_EQ(read.Find(u"PUMP"_s, u"A"_s)->Limit, 1234567.89_dec);
    EXPECT_EQ(read.Find(u"PUMP"_s, u"B"_s)->Percent, 0.125_dec);
    // Text that is no number loads as 0 instead of failing.
    EXPECT_EQ(read.Find(u"PUMP"_s, u"B"_s)->Limit, 0_dec);

    // In binary floating point this sum would be 0.30000000000000004; the stored text "0.3" below
    // shows that the value stays decimal on its way to the file.
    read.Find(u"PUMP"_s, u"B"_s)->Limit = 0.1_dec + 0.2_dec;
    read.Save(config, Key);
    auto reopened = Reopened();
    EXPECT_EQ(reopened->ReadAttribute(cell, u"Percent"_s), u"-12.345"_s);
    EXPECT_EQ(reopened->ReadAttribute(cell, u"Limit"_s), u"1234567.89"_s);
    EXPECT_EQ(reopened->ReadAttribute(second, u"Limit"_s), u"0.3"_s);

    // the text file rounds to cents, ties to even
    const QString file = Folder() + u"/exact.csv"_s;
    // Both percentages are ties: 0.375 goes up to 0.38 because 7 is odd, 0.125 goes down to 0.12
    // because 2 is even. Rounding half up would give 0.13 for the second.
    read.Find(u"PUMP"_s, u"A"_s)->Percent = 0.375_dec;
    read.ExportText(file, u'\t');
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The export uses the decimal separator of the format settings, so the expected text is
    // adapted to it.
    const QString decimal(DefaultFormatSettings().DecimalSeparator);
    EXPECT_EQ(QString::fromLatin1(written.readAll()),
        (u"\tA\tB\r\nPUMP\t0.38\t0.12\r\n"_s).replace(u"."_s, decimal));
}

TEST_F(DiscountsConfig, Rabatt_LoadsTableAndFieldsAndFilesRoundTrip)
{
    TRabatt rabatt;
    // A new object counts as not loaded, and filling it through Recs is not a load; read below
    // turns true through Load.
    EXPECT_FALSE(rabatt.IsLoaded());
    rabatt.Recs() = PumpAndValve();
    rabatt.DBFields().Add({ u"Kategorie"_s, u"MAT.M_KATEGORIE"_s, false });
    rabatt.Save(config, u"QUOTATION\\Order\\Discount"_s);

    TRabatt read;
    read.Load(*Reopened(), u"QUOTATION\\Order\\Discount"_s);
    EXPECT_TRUE(read.IsLoaded());
    EXPECT_EQ(Cells(read.Recs()), Cells(rabatt.Recs()));
    ASSERT_EQ(read.DBFields().Count(), 1);
    EXPECT_EQ(read.DBFields().Item(0).TabAndFeld, u"MAT.M_KATEGORIE"_s);
    EXPECT_FALSE(read.DBFields().Item(0).Visible);

    // the XML exchange file is a configuration file of its own
    const QString file = Folder() + u"/discounts.xml"_s;
    rabatt.Recs().SaveToFile(file, Key);
    TRabattsatzRecs fromFile;
    fromFile.LoadFromFile(file, Key);
    EXPECT_EQ(Cells(fromFile), Cells(rabatt.Recs()));
    fromFile.LoadFromFile(Folder() + u"/missing.xml"_s, Key);
    // A missing file is no error here: the call returns and the table keeps its contents, unlike
    // ImportText, which throws.
    EXPECT_EQ(Cells(fromFile), Cells(rabatt.Recs()));
    // a file that is no configuration says so and leaves the table as it was
    const QString broken = Folder() + u"/broken.xml"_s;
    QFile out(broken);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("no configuration at all");
    // Closing flushes the buffered bytes; before that the load could meet an empty file.
    out.close();
    EXPECT_ANY_THROW(fromFile.LoadFromFile(broken, Key));
    EXPECT_EQ(Cells(fromFile), Cells(rabatt.Recs()));
}

// --- the text exchange file ----------------------------------------------------------------

TEST_F(DiscountsConfig, ExportText_WritesPercentagesWithTwoDecimals)
{
    TRabattsatzRecs recs = PumpAndValve();
    const QString file = Folder() + u"/discounts.csv"_s;
    recs.ExportText(file, u'\t');
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString decimal(DefaultFormatSettings().DecimalSeparator);
    // The header starts with an empty cell above the category names. Columns follow the groups of
    // PUMP, and the values of VALVE are matched by name: 7.00 stands under A although VALVE stores
    // B first. Limits are not written, which is why the import below gives 0 for them.
    EXPECT_EQ(QString::fromLatin1(written.readAll()),
        (u"\tA\tB\r\nPUMP\t-12.50\t3.00\r\nVALVE\t7.00\t0.00\r\n"_s).replace(u"."_s, decimal));

    // and reads back as it was, limits reset to 0
    TRabattsatzRecs read;
    read.ImportText(file, u'\t', true);
    EXPECT_EQ(Cells(read), u"PUMP: A=-12.5/0 B=3/0 | VALVE: A=7/0 B=0/0"_s);

    // An empty table cannot be exported; the call throws.
    EXPECT_ANY_THROW(TRabattsatzRecs().ExportText(file, u'\t'));
    EXPECT_ANY_THROW(read.ImportText(Folder() + u"/missing.csv"_s, u'\t', true));
}

// One import applied to the PumpAndValve table. File is a name in the discounts test data, AddNew
// decides whether categories unknown to the table are added or skipped, and Expected is the whole
// table in the notation of Cells.
struct TImportCase {
    const char *Name;
    const char *File;
    bool AddNew;
    const char16_t *Expected;
};

class DiscountsImport : public testing::TestWithParam<TImportCase>
{
};

TEST_P(DiscountsImport, ImportText)
{
    const TImportCase &row = GetParam();
    TRabattsatzRecs recs = PumpAndValve();
    recs.ImportText(Fixture(QString::fromLatin1(row.File)), u'\t', row.AddNew);
    EXPECT_EQ(Cells(recs), QString::fromUtf16(row.Expected));
}

// An imported cell loses its limit, so A of PUMP goes from 100 to 0. A category the file does not
// list keeps its values: A of VALVE stays 7/50 in the last case.
INSTANTIATE_TEST_SUITE_P(Files, DiscountsImport,
    testing::Values(
        // unknown categories ignored; an unparsable cell imports as 0; the
        // imported groups move to the end of their category
        TImportCase { "UnknownCategoryIgnored", "point_decimal.csv", false,
            u"PUMP: A=-12.5/0 B=0/0 | VALVE: A=5.25/0 B=7/0" },
        TImportCase { "UnknownCategoryAdded", "point_decimal.csv", true,
            u"PUMP: A=-12.5/0 B=0/0 | VALVE: A=5.25/0 B=7/0 | NEW: A=1/0 B=2/0" },
        // a new group reaches the categories the file does not list at 0 / 0
        TImportCase { "NewGroupForEveryCategory", "new_group.csv", false,
            u"PUMP: B=3/0 C=4/0 A=-1.5/0 | VALVE: B=0/0 A=7/50 C=0/0" }),
    [](const testing::TestParamInfo<TImportCase> &info) { return std::string(info.param.Name); });

TEST(DiscountsImportOrder, RenameAfterReorder_RenamesTheSameGroupEverywhere)
{
    TRabattsatzRecs recs = PumpAndValve();
    // After this import A is the third group of PUMP but the second of VALVE. A rename by position
    // would change C in VALVE.
    recs.ImportText(Fixture(u"new_group.csv"_s), u'\t', false);
    recs.RenameGroup(u"A"_s, u"Gold"_s);
    EXPECT_EQ(Cells(recs), u"PUMP: B=3/0 C=4/0 Gold=-1.5/0 | VALVE: B=0/0 Gold=7/50 C=0/0"_s);
}

} // namespace
