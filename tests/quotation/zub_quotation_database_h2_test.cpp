// The quotation database: its project file creating the five tables in a
// real H2 database, the dictionary of each version, the structure check and
// the alignment with a catalogue's dictionary, the kind description and the
// language taken from the catalogue configuration.

#include "quotation/zub_quotation_database.h"

#include "config/zub_config.h"
#include "database/zub_dbs_drivers.h"
#include "model/zub_data_dictionary.h"

#include "java_test_util.h"
#include "zub_quotation_database_checks.h"
#include "zub_quotation_project.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// Fixture for a test that needs a live connection. The test body links the members itself: it
// opens config, hands its address to dbs and only then connects. Members are destroyed in reverse
// order of declaration, so the temporary folder goes first, then dbs, then config. config
// therefore outlives the dbs that points to it.
class QuotationDatabaseH2 : public testing::Test
{
protected:
    // H2 is a Java database, so a Java VM must be running before the first connection. Once for
    // the suite is enough.
    static void SetUpTestSuite() { javatest::EnsureTestJavaVM(); }
    void SetUp() override
    {
        RegisterDatabaseDrivers();
        ASSERT_TRUE(m_tmp.isValid());
    }
    // Runs even when an ASSERT has ended the test early. The connection has to be closed here
    // because m_tmp is destroyed before dbs, and the folder would otherwise be removed with the
    // database still open in it.
    void TearDown() override { dbs.SetConnected(false); }

    QString Folder() const { return m_tmp.path(); }

    TOrderZubConfig config;
    TOrderZubDbs dbs;

private:
    QTemporaryDir m_tmp;
};

// CheckStructureCreated uses ASSERT macros, which return only from that helper. The version check
// at the end therefore still runs after a failure there.
TEST_F(QuotationDatabaseH2, ProjectOfVersion23_CreatesTheFiveTables)
{
    const QString path = quotationtest::WriteQuotationProject(Folder(), u"2.3"_s);
    ASSERT_TRUE(config.OpenConfigFile(path, true));
    dbs.SetConfig(&config);
    dbs.SetConnected(true);
    ASSERT_TRUE(dbs.IsConnected());
    quotationtest::CheckStructureCreated(dbs);
    EXPECT_DOUBLE_EQ(config.GetDatabaseVersion(), OrderDatabaseVersion23);
}

// The five tables must exist in both versions, while the presence of each later column is compared
// with the flag. Version 2.2 thus fails if it has even one of them, and version 2.3 if it lacks
// one.
TEST(QuotationConfig, DefaultDictionary_FollowsTheProjectVersion)
{
    QTemporaryDir tmp;
    for (const auto &[version, withItemKinds] :
        { std::pair { u"2.2"_s, false }, std::pair { u"2.3"_s, true } }) {
        // A new configuration for each version, so nothing read from the 2.2 project can reach the
        // 2.3 pass. Both projects go to the same folder, each opened right after it is written.
        TOrderZubConfig config;
        ASSERT_TRUE(
            config.OpenConfigFile(quotationtest::WriteQuotationProject(tmp.path(), version), true));
        TZubDataBaseDescription dictionary;
        config.GetDataBaseDescription(dictionary);
        for (const char *table : { "KEYVALUE", "USERTAB", "ADDRESS", "ORDERTAB", "ORDERITEM" })
            EXPECT_TRUE(dictionary.HasTable(QString::fromLatin1(table))) << table;
        EXPECT_FALSE(dictionary.HasTable(u"KATALOG"_s));
        for (const QString &column : quotationtest::ItemColumnsFrom23)
            EXPECT_EQ(dictionary.FindField(u"ORDERITEM"_s, column) != nullptr, withItemKinds)
                << version.toStdString() << " " << column.toStdString();
    }
}

// The quotation configuration has no language until a catalogue configuration is attached.
TEST(QuotationConfig, ViewerLanguage_IsTheCatalogues)
{
    TOrderZubConfig config;
    EXPECT_TRUE(config.GetViewerLanguage().isEmpty());
    QTemporaryDir tmp;
    TZubConfigExe catalogue;
    ASSERT_TRUE(quotationtest::OpenCatalogueProject(catalogue, tmp.path()));
    config.SetCatalogueConfig(&catalogue);
    // Without this check the comparison below would also hold for two empty strings and prove
    // nothing.
    EXPECT_FALSE(catalogue.GetViewerLanguage().isEmpty());
    EXPECT_EQ(config.GetViewerLanguage(), catalogue.GetViewerLanguage());
}

// The helper is made through the class variable, as code that knows only the kind would do it. No
// project is opened and nothing is connected, so the answers must not depend on either.
TEST(QuotationKind, OrderDBHelper_DescribesTheQuotationDatabase)
{
    TOtherDBHelperClass kind = &TOrderDBHelper::Create;
    TOrderZubConfig config;
    TOrderZubDbs dbs;
    const std::unique_ptr<TOtherDBHelper> helper = kind(&config, &dbs);
    EXPECT_EQ(helper->Config(), &config);
    EXPECT_EQ(helper->Database(), &dbs);
    // Written as a number and not with OrderDatabaseVersion23, so a changed version has to be
    // confirmed here too.
    EXPECT_DOUBLE_EQ(helper->GetDataBaseVersion(), 2.3);
    EXPECT_EQ(helper->GetFileExtension(), u"zqo"_s);
    EXPECT_EQ(helper->GetFileFilter(), u"!!MOLVERANT Angebotskonfiguration (*.zqo)|*.zqo"_s);
    EXPECT_EQ(helper->GetConfigureCaption(), u"!!Angebotssystem konfigurieren"_s);
    EXPECT_EQ(helper->GetSetupCaption(), u"!!Angebotssystem einrichten..."_s);
    const TDBSyncEntries entries = helper->GetSyncEntries();
    // Must be an ASSERT: the lines below index up to entry 8. The fixed positions also make the
    // test notice an entry inserted or moved ahead of them.
    ASSERT_EQ(entries.size(), 9);
    EXPECT_EQ(entries[3].Field, QByteArray("OI_MATNR"));
    EXPECT_EQ(entries[8].CatalogueField, QByteArray("P_IDKEY"));
    EXPECT_EQ(entries[8].Field, QByteArray("O_USELKZ"));
}

// The two counts differ, 1 for the quote and 2 for the order, so a copy that mixed up the two
// branches would be noticed.
TEST(QuotationKind, CopySettings_TakesBothDiscountTables)
{
    QTemporaryDir tmp;
    TZubConfigExe catalogue;
    ASSERT_TRUE(quotationtest::OpenCatalogueProject(
        catalogue, tmp.path(), u"6.1"_s, [](TZubConfigXMLFast &file) {
            file.WriteString(
                u"QUOTATION\\Quote\\Discount\\Discounts\\MatCategory0\\Count"_s, u"1"_s);
            file.WriteString(
                u"QUOTATION\\Order\\Discount\\Discounts\\MatCategory0\\Count"_s, u"2"_s);
            // Lies under the quote's branch but outside its discount table, to show that the copy
            // is limited to the discounts and does not take the whole branch.
            file.WriteString(u"QUOTATION\\Quote\\Other"_s, u"x"_s);
        }));
    QTemporaryDir quotationFolder;
    TOrderZubConfig config;
    ASSERT_TRUE(config.OpenConfigFile(
        quotationtest::WriteQuotationProject(quotationFolder.path(), u"2.3"_s), true));
    // The copy works between the two configurations alone, hence the null database.
    TOrderDBHelper(&config, nullptr).CopySettings(catalogue);
    EXPECT_EQ(config.ReadString(
                  u"QUOTATION\\Quote\\Discount\\Discounts\\MatCategory0\\Count"_s, QString()),
        u"1"_s);
    EXPECT_EQ(config.ReadString(
                  u"QUOTATION\\Order\\Discount\\Discounts\\MatCategory0\\Count"_s, QString()),
        u"2"_s);
    EXPECT_TRUE(config.ReadString(u"QUOTATION\\Quote\\Other"_s, QString()).isEmpty());
}

// --- the structure check and the alignment ---------------------------------------------------

struct TStructureCase {
    // Becomes the last part of the test's name, so it must be unique and consist of letters,
    // digits and underscores only.
    const char *Name;
    // Applied to two dictionaries that already pass the check, so the outcome of a row comes from
    // this change alone.
    std::function<void(TZubDataBaseDescription &catalogue, TZubDataBaseDescription &quotation)>
        Change;
    // True runs the check and the alignment without field pairs, which leaves only the length
    // classes to compare.
    bool EmptySyncList;
    bool PassesBefore;
    bool PassesAfterAlignment;
};

class QuotationStructureCheck : public testing::TestWithParam<TStructureCase>
{
};

// Each row goes through the same steps: bring both dictionaries into agreement, disturb one of
// them, check, align, check again. The two expected results of the row belong to the two checks.
TEST_P(QuotationStructureCheck, CheckAndAlignment)
{
    const TStructureCase &row = GetParam();
    TZubDataBaseDescription catalogue;
    quotationtest::CatalogueDictionary(catalogue);
    ASSERT_TRUE(catalogue.HasTable(u"KATALOG"_s));
    TZubDataBaseDescription quotation;
    BuildOrderDataBaseDescription(quotation, OrderDatabaseVersion23);
    // both start from their own lengths: a catalogue whose classes are not
    // longer than the quotation's
    for (const int lengthClass : { 1, 2, 3, 4, 6, 8 }) {
        // Lengths are only raised, so a class in which the quotation is already longer keeps its
        // length.
        if (catalogue.GetLengthOfClass(lengthClass) > quotation.GetLengthOfClass(lengthClass))
            quotation.SetLengthOfClass(lengthClass, catalogue.GetLengthOfClass(lengthClass));
    }
    SyncFieldSizes(catalogue, quotation, QuotationSyncEntries());
    // If the starting point did not pass, a failing row would say nothing about its change.
    ASSERT_TRUE(SeparateStructureCovered(catalogue, quotation, QuotationSyncEntries()));

    row.Change(catalogue, quotation);
    const TDBSyncEntries entries = row.EmptySyncList ? TDBSyncEntries() : QuotationSyncEntries();
    EXPECT_EQ(SeparateStructureCovered(catalogue, quotation, entries), row.PassesBefore);

    // Class 3 is raised along with the others although the check does not look at it.
    RaiseLengthClasses(catalogue, quotation, { 1, 2, 6, 4, 3, 8 });
    SyncFieldSizes(catalogue, quotation, entries);
    EXPECT_EQ(SeparateStructureCovered(catalogue, quotation, entries), row.PassesAfterAlignment);
    // The only proof that class 3 was raised: in the row that lengthens it, the check passes
    // before and after alike.
    EXPECT_GE(quotation.GetLengthOfClass(3), catalogue.GetLengthOfClass(3));
}

// Lengthens the class on the catalogue's side only, relative to its present length: 40 would
// become 56. The quotation counts as too short afterwards only if it was less than 16 ahead
// before.
void LongerClass(TZubDataBaseDescription &catalogue, int lengthClass)
{
    catalogue.SetLengthOfClass(lengthClass, catalogue.GetLengthOfClass(lengthClass) + 16);
}

INSTANTIATE_TEST_SUITE_P(Cases, QuotationStructureCheck,
    testing::Values(
        TStructureCase { "Aligned", [](TZubDataBaseDescription &, TZubDataBaseDescription &) {},
            false, true, true },
        TStructureCase { "ShortMaterialNumberClass",
            [](TZubDataBaseDescription &catalogue, TZubDataBaseDescription &) {
                LongerClass(catalogue, 1);
            },
            false, false, true },
        TStructureCase { "ShortRunningNumberClass",
            [](TZubDataBaseDescription &catalogue, TZubDataBaseDescription &) {
                LongerClass(catalogue, 8);
            },
            false, false, true },
        TStructureCase { "ShortTextClassIsNotChecked",
            [](TZubDataBaseDescription &catalogue, TZubDataBaseDescription &) {
                LongerClass(catalogue, 3);
            },
            // (the sync list left out: a longer short-text class also
            // lengthens the catalogue's currency field)
            true, true, true },
        TStructureCase { "SyncFieldOfClassZero",
            [](TZubDataBaseDescription &, TZubDataBaseDescription &quotation) {
                // A field of class 0 on the quotation's side does not fail the check, unlike one
                // of a different class in the next row.
                quotation.FindField(u"ORDERITEM"_s, u"OI_MATNR"_s)->LengthClass = 0;
            },
            false, true, true },
        TStructureCase { "SyncFieldOfAnotherClass",
            [](TZubDataBaseDescription &, TZubDataBaseDescription &quotation) {
                quotation.FindField(u"ORDERITEM"_s, u"OI_MATNR"_s)->LengthClass = 2;
            },
            false, false, true },
        TStructureCase { "ShortSyncField",
            [](TZubDataBaseDescription &catalogue, TZubDataBaseDescription &) {
                // Changes the size of one field and no class, so only the comparison of field
                // pairs can find it.
                catalogue.FindField(u"PREISE"_s, u"P_WKZ"_s)->SetSize(30);
            },
            false, false, true },
        TStructureCase { "EmptySyncListChecksOnlyClasses",
            [](TZubDataBaseDescription &, TZubDataBaseDescription &quotation) {
                // The same change as in SyncFieldOfAnotherClass, which fails there. Without field
                // pairs nobody looks at OI_MATNR, so it passes.
                quotation.FindField(u"ORDERITEM"_s, u"OI_MATNR"_s)->LengthClass = 2;
            },
            true, true, true },
        TStructureCase { "EmptySyncListWithShortClass",
            [](TZubDataBaseDescription &catalogue, TZubDataBaseDescription &) {
                // Leaving out the field pairs does not switch off the comparison of the classes.
                LongerClass(catalogue, 6);
            },
            true, false, true }),
    [](const testing::TestParamInfo<TStructureCase> &info) {
        return std::string(info.param.Name);
    });

// The check and the alignment treat an entry with an unknown field differently: the first reports
// it as not covered, the second leaves the other field of the pair as it was.
TEST(QuotationStructure, SyncEntryWithMissingField_FailsTheCheckAndIsSkippedByTheAlignment)
{
    TZubDataBaseDescription catalogue;
    quotationtest::CatalogueDictionary(catalogue);
    TZubDataBaseDescription quotation;
    BuildOrderDataBaseDescription(quotation, OrderDatabaseVersion23);
    const TDBSyncEntries entries
        = MakeSyncEntries({ { "MAT", "M_NOSUCH", "ORDERITEM", "OI_MATNR" } });
    EXPECT_FALSE(FieldSizesCovered(catalogue, quotation, entries));
    const int size = quotation.FindField(u"ORDERITEM"_s, u"OI_MATNR"_s)->Size();
    SyncFieldSizes(catalogue, quotation, entries);
    EXPECT_EQ(quotation.FindField(u"ORDERITEM"_s, u"OI_MATNR"_s)->Size(), size);
}

// Covers the whole way through the files: the catalogue's length of 60 is read, the quotation
// project is aligned, and a second configuration reads the result back.
TEST(QuotationStructure, AlignSeparateDictionary_WritesTheQuotationProject)
{
    QTemporaryDir tmp;
    QTemporaryDir quotationFolder;
    TZubConfigExe catalogue;
    ASSERT_TRUE(quotationtest::OpenCatalogueProject(
        catalogue, tmp.path(), u"6.1"_s, [](TZubConfigXMLFast &file) {
            file.WriteAttribute(u"DATABASE\\TABLES"_s, u"DefaultLenMatNr"_s, u"60"_s);
        }));
    const QString path = quotationtest::WriteQuotationProject(quotationFolder.path(), u"2.3"_s);
    TDBSyncEntries entries = QuotationSyncEntries();
    {
        TOrderZubConfig config;
        ASSERT_TRUE(config.OpenConfigFile(path, true));
        TZubDataBaseDescription before;
        config.GetDataBaseDescription(before);
        TZubDataBaseDescription catalogueDictionary;
        catalogue.GetDataBaseDescription(catalogueDictionary);
        // Makes sure the attribute written above really arrives as the length of class 1.
        // Otherwise the 60 expected at the end would have no source.
        ASSERT_EQ(catalogueDictionary.GetLengthOfClass(1), 60);
        EXPECT_FALSE(SeparateStructureCovered(catalogueDictionary, before, entries));
        // The configuration is gone after this block, so what is read below can only come from the
        // project file.
        AlignSeparateDictionary(catalogue, config, entries);
    }
    TOrderZubConfig reopened;
    ASSERT_TRUE(reopened.OpenConfigFile(path, true));
    TZubDataBaseDescription after;
    reopened.GetDataBaseDescription(after);
    TZubDataBaseDescription catalogueDictionary;
    catalogue.GetDataBaseDescription(catalogueDictionary);
    EXPECT_TRUE(SeparateStructureCovered(catalogueDictionary, after, entries));
    EXPECT_EQ(after.FindField(u"ORDERITEM"_s, u"OI_MATNR"_s)->Size(), 60);
}

TEST(QuotationColumns, DefaultItemColumns)
{
    // The sizes are asserted first because the lines below index into both arrays.
    ASSERT_EQ(std::size(QuoteItemColumns), 6u);
    ASSERT_EQ(std::size(OrderItemColumns), 8u);
    EXPECT_EQ(QStringView(QuoteItemColumns[0].Field), u"OI_ISQUOTE");
    EXPECT_TRUE(QuoteItemColumns[3].Editable);
    EXPECT_EQ(QStringView(OrderItemColumns[4].Field), u"OI_OPACKSIZE");
    EXPECT_FALSE(OrderItemColumns[4].Editable);
    TZubDataBaseDescription catalogue;
    quotationtest::CatalogueDictionary(catalogue);
    TZubDataBaseDescription quotation;
    BuildOrderDataBaseDescription(quotation, OrderDatabaseVersion23);
    // every default column is a field of one of the two dictionaries
    for (const auto &column : OrderItemColumns) {
        const QString table = QString::fromUtf16(column.Table);
        const QString field = QString::fromUtf16(column.Field);
        // A column may name a table of the catalogue or one of the quotation, so a hit in either
        // dictionary is enough.
        EXPECT_TRUE(catalogue.FindField(table, field) || quotation.FindField(table, field))
            << field.toStdString();
    }
}

} // namespace
