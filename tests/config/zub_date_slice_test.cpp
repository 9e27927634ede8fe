// The update-due reminder over a real project file and the user's key store,
// with the wall clock set by the test.

#include "config/zub_date_slice.h"

#include "config/zub_config.h"
#include "config/zub_config_xml_fast.h"

#include "platform/zub_registry_key.h"

#include "config_test_util.h"
#include "support/zub_test_clock.h"

using namespace Qt::StringLiterals;
using namespace configtest;

namespace
{

class DateSliceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        folder = NewFolder();
        hooks.personalDir = folder + u"/personal"_s;
        TRegistryStore::SetFolder(TRegistryStore::Scope::User, folder + u"/registry"_s);
        projectPath = folder + u"/katalog.qkk"_s;
        ChangeInBatch<TZubConfigXMLFast>(projectPath, [](TZubConfigXMLFast &project) {
            project.WriteString(u"VIEWER\\Kennung"_s, u"Demo"_s);
        });
        config = std::make_unique<TZubConfigExe>();
        ASSERT_TRUE(config->OpenConfigFile(projectPath, true));
        ASSERT_TRUE(config->OpenUserFile());
    }
    void TearDown() override { TRegistryStore::SetFolder(TRegistryStore::Scope::User, QString()); }

    void Settings(bool enabled, int baseRange, int range)
    {
        config->WriteBool(u"BROVAN\\Update\\DateSlice\\Enabled"_s, enabled);
        config->WriteInteger(u"BROVAN\\Update\\DateSlice\\BaseRange"_s, baseRange);
        config->WriteInteger(u"BROVAN\\Update\\DateSlice\\Range"_s, range);
    }

    static QDateTime At(int y, int m, int d, int h = 0, int n = 0)
    {
        return QDateTime(QDate(y, m, d), QTime(h, n));
    }

    RecordingHooks hooks;
    QString folder;
    QString projectPath;
    std::unique_ptr<TZubConfigExe> config;
};

struct DueRow : NamedRow {
    int baseRange;
    int range;
    QString lastUpdate;
    QDate lastNotDue;
    QDate firstDue;
};

class DateSliceDueTest : public DateSliceTest, public testing::WithParamInterface<DueRow>
{
};

TEST_P(DateSliceDueTest, IsDue_FromTheDueDayOn)
{
    const DueRow &row = GetParam();
    Settings(true, row.baseRange, row.range);
    config->WriteString(u"Security\\CatalogLastUpdateDate"_s, row.lastUpdate);
    TQKDateSlice slice(config.get());
    slice.Load(u"BROVAN\\Update"_s);

    zubtest::TManualNow now(QDateTime(row.lastNotDue, QTime(23, 59, 59)));
    EXPECT_FALSE(slice.IsDue());
    now.Set(QDateTime(row.firstDue, QTime(0, 0)));
    EXPECT_TRUE(slice.IsDue());
    EXPECT_EQ(slice.GetNextDue(QString()).date(), row.firstDue);
    now.Set(QDateTime(row.firstDue.addDays(40), QTime(12, 0)));
    EXPECT_TRUE(slice.IsDue());
}

INSTANTIATE_TEST_SUITE_P(Intervals, DateSliceDueTest,
    testing::Values(
        DueRow { { "Days30" }, 0, 30, u"20240301"_s, QDate(2024, 3, 30), QDate(2024, 3, 31) },
        DueRow { { "Months3" }, 2, 3, u"20240115"_s, QDate(2024, 4, 14), QDate(2024, 4, 15) },
        DueRow { { "Weeks2" }, 1, 2, u"2024-06-03"_s, QDate(2024, 6, 16), QDate(2024, 6, 17) },
        DueRow { { "MonthEnd" }, 2, 1, u"20240131"_s, QDate(2024, 2, 28), QDate(2024, 2, 29) },
        DueRow {
            { "UnknownUnitIsDays" }, 7, 5, u"20240101"_s, QDate(2024, 1, 5), QDate(2024, 1, 6) }),
    RowName);

TEST_F(DateSliceTest, Defaults_NotEnabledOneDay)
{
    TQKDateSlice slice(config.get());
    slice.Load(u"BROVAN\\Update"_s);
    EXPECT_FALSE(slice.Enabled());
    EXPECT_FALSE(slice.Reset());
    EXPECT_EQ(slice.BaseRange(), 0);
    EXPECT_EQ(slice.Range(), 1);
    zubtest::TManualNow now(At(2030, 1, 1));
    EXPECT_FALSE(slice.IsDue()); // not enabled: never due, whatever the dates
}

TEST_F(DateSliceTest, NoDates_LastUpdateIs1970AndDueAtOnce)
{
    Settings(true, 2, 12);
    TQKDateSlice slice(config.get());
    slice.Load(u"BROVAN\\Update"_s);
    EXPECT_EQ(slice.GetLastUpdate(QString()), QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC));
    zubtest::TManualNow now(At(2024, 5, 5));
    EXPECT_TRUE(slice.IsDue());
}

TEST_F(DateSliceTest, CreateDate_StandsForAMissingUpdateDate)
{
    config->WriteString(u"Security\\CatalogCreateDate"_s, u"20230704"_s);
    TQKDateSlice slice(config.get());
    EXPECT_EQ(slice.GetLastUpdate(QString()).date(), QDate(2023, 7, 4));
}

TEST_F(DateSliceTest, DamagedDate_CountsAsLongAgo)
{
    Settings(true, 0, 10);
    config->WriteString(u"Security\\CatalogLastUpdateDate"_s, u"2024xx01"_s);
    TQKDateSlice slice(config.get());
    slice.Load(u"BROVAN\\Update"_s);
    zubtest::TManualNow now(At(2024, 1, 2));
    EXPECT_TRUE(slice.IsDue());
}

TEST_F(DateSliceTest, StoreUpdate_WritesConfigDateAndKeyStoreSeconds)
{
    Settings(true, 0, 30);
    TQKDateSlice slice(config.get());
    slice.Load(u"BROVAN\\Update"_s);
    zubtest::TManualNow now(QDateTime(QDate(2024, 3, 1), QTime(10, 20, 30, 600)));
    slice.StoreUpdate(QString());

    EXPECT_EQ(config->ReadString(u"Security\\CatalogLastUpdateDate"_s, QString()), u"20240301"_s);
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKeyReadOnly(u"SOFTWARE\\Vandrel\\Viewer\\Update"_s));
    QString seconds;
    ASSERT_EQ(registry.ReadString(u"Lastupdate"_s, &seconds), 0);
    EXPECT_EQ(seconds,
        QString::number(
            QDateTime(QDate(2024, 3, 1), QTime(10, 20, 31), Qt::UTC).toSecsSinceEpoch()));

    // The reminder waits a full interval again.
    now.Set(At(2024, 3, 30));
    EXPECT_FALSE(slice.IsDue());
    now.Set(At(2024, 3, 31));
    EXPECT_TRUE(slice.IsDue());
}

TEST_F(DateSliceTest, Suffix_UsesItsOwnKeyStoreValueOnly)
{
    config->WriteString(u"Security\\CatalogLastUpdateDate"_s, u"20240301"_s);
    TQKDateSlice slice(config.get());
    zubtest::TManualNow now(QDateTime(QDate(2025, 2, 3), QTime(4, 5, 6)));
    slice.StoreUpdate(u"\\Plug"_s);
    EXPECT_EQ(config->ReadString(u"Security\\CatalogLastUpdateDate"_s, QString()), u"20240301"_s);
    EXPECT_EQ(
        slice.GetLastUpdate(u"\\Plug"_s), QDateTime(QDate(2025, 2, 3), QTime(4, 5, 6), Qt::UTC));
    EXPECT_EQ(slice.GetLastUpdate(u"\\Other"_s).date(), QDate(1970, 1, 1));
}

} // namespace
