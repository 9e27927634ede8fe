// The list of installed updates in a real project file, the update-marks
// rule and the local folder of update reports.

#include "update/zub_installed_updates.h"

#include "update_test_util.h"

#include <QDir>

using namespace Qt::StringLiterals;
using updatetest::TProjectFiles;
using zubtest::NamedRow;
using zubtest::RowName;

namespace
{

TEST(InstalledUpdates, StoredInNaturalOrder)
{
    const TProjectFiles files;
    QStringList numbers { u"10"_s, u"9"_s, u"100"_s };
    StoreInstalledUpdates(*files.Open(), numbers);
    EXPECT_EQ(numbers, (QStringList { u"9"_s, u"10"_s, u"100"_s })) << "sorted in place";
    EXPECT_EQ(files.Open()->ReadStrings(InstalledUpdatesKey.toString()),
        (QStringList { u"9"_s, u"10"_s, u"100"_s }))
        << "read back from the file";
}

// --- update marks ---------------------------------------------------------------------

enum class TSet { Missing, On, Off };

struct MarksCase : NamedRow {
    TSet catalogue; // BROVAN\Update\MitUpdateMarks
    TSet userMayChange; // BROVAN\Update\MitUpdateMarksCanUserChange
    TSet user; // USER\Update\MitUpdateMarks
    bool expected;
};

class UpdateMarksTest : public testing::TestWithParam<MarksCase>
{
};

void Write(TZubConfig &config, const QString &key, TSet value)
{
    if (value != TSet::Missing)
        config.WriteBool(key, value == TSet::On);
}

TEST_P(UpdateMarksTest, TheUsersChoiceWhereItMayDecide)
{
    const MarksCase &c = GetParam();
    const TProjectFiles files;
    {
        const auto config = files.Open();
        Write(*config, u"BROVAN\\Update\\MitUpdateMarks"_s, c.catalogue);
        Write(*config, u"BROVAN\\Update\\MitUpdateMarksCanUserChange"_s, c.userMayChange);
        Write(*config, u"USER\\Update\\MitUpdateMarks"_s, c.user);
    }
    EXPECT_EQ(IsUpdateMarksOn(*files.Open()), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, UpdateMarksTest,
    testing::Values(MarksCase { "nothing_set", TSet::Missing, TSet::Missing, TSet::Missing, false },
        MarksCase {
            "no_user_value_catalogue_decides", TSet::On, TSet::Missing, TSet::Missing, true },
        MarksCase { "user_off_overrides", TSet::On, TSet::Missing, TSet::Off, false },
        MarksCase { "user_on_overrides", TSet::Off, TSet::On, TSet::On, true },
        MarksCase { "user_may_not_change", TSet::On, TSet::Off, TSet::Off, true },
        MarksCase { "user_may_not_switch_on", TSet::Missing, TSet::Off, TSet::On, false }),
    RowName);

// --- report folder ----------------------------------------------------------------------

class ReportFolderTest : public testing::Test
{
protected:
    // The shared store's reports of update 12, named in the user file.
    void NameSharedStore(TZubConfig &config)
    {
        zubtest::WriteBytes(files.Folder + u"/store/update/12/UpdateReport.html"_s, "<p>12</p>");
        config.WriteString(DestUpdateReportFolderKey.toString(), files.Folder + u"/store"_s);
    }

    TProjectFiles files;
    QString reports = files.Folder + u"/UpdateReports"_s;
};

TEST_F(ReportFolderTest, MadeAndFilledFromTheSharedStoreWhileEmpty)
{
    const auto config = files.Open();
    EXPECT_EQ(GetUpdateReportFolder(*config), reports);
    PrepareUpdateReportFolder(*config);
    EXPECT_TRUE(QDir(reports).exists()) << "made even without a store";

    NameSharedStore(*config);
    PrepareUpdateReportFolder(*config);
    EXPECT_EQ(zubtest::ReadBytes(reports + u"/12/UpdateReport.html"_s), "<p>12</p>");
}

TEST_F(ReportFolderTest, LocalReportsAreNotOverwritten)
{
    const auto config = files.Open();
    zubtest::WriteBytes(reports + u"/11/UpdateReport.html"_s, "<p>11</p>");
    NameSharedStore(*config);
    PrepareUpdateReportFolder(*config);
    EXPECT_FALSE(QFileInfo::exists(reports + u"/12"_s));
}

TEST_F(ReportFolderTest, NoStoreNamedCopiesNothing)
{
    const auto config = files.Open();
    zubtest::WriteBytes(files.Folder + u"/update/12/UpdateReport.html"_s, "<p>12</p>");
    config->WriteString(DestUpdateReportFolderKey.toString(), QString());
    PrepareUpdateReportFolder(*config);
    EXPECT_TRUE(QDir(reports).isEmpty()) << "an empty value is no folder";
}

} // namespace
