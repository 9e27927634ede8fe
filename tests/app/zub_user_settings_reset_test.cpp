// The reset of user settings on a real project and user configuration file:
// locked filters keep their state, other filters go back to the project's,
// the column widths can be reset alone, and the database is closed and
// reopened around the reset, also when it fails.

#include "app/zub_user_settings_reset.h"

#include "catalogue/zub_filter.h"
#include "config/zub_api_global_params.h"
#include "config/zub_config.h"
#include "config/zub_config_xml_fast.h"
#include "config/zub_user_settings.h"
#include "foundation/core/zub_exception.h"

#include "config_test_util.h"

#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace
{

class UserSettingsResetTest : public testing::Test
{
protected:
    void SetUp() override
    {
        folder = zubtest::NewFolder();
        hooks.personalDir = folder + u"/personal"_s;
        projectPath = folder + u"/katalog.qkk"_s;
        configtest::ChangeInBatch<TZubConfigXMLFast>(projectPath, [](TZubConfigXMLFast &project) {
            project.WriteString(u"VIEWER\\Kennung"_s, u"Demo"_s);
            project.WriteInteger(
                u"VIEWER\\UserSettings\\TreeImagePartsListSettings\\PixelTree"_s, 222);
            project.WriteAttribute(u"DATABASE\\SNRFilter"_s, u"Count"_s, u"3"_s);
            const char16_t *names[] = { u"Serie", u"Markt", u"Land" };
            for (int n = 0; n < 3; ++n) {
                const QString d = u"DATABASE\\SNRFilter\\Filter"_s + QString::number(n);
                project.WriteAttribute(d, u"Art"_s, u"1"_s);
                project.WriteString(d + u"\\Filtername"_s, QString::fromUtf16(names[n]));
            }
            // Markt is locked by the catalogue (hidden), active with "EU".
            project.WriteBool(u"USER\\SNRFilter\\Filter1\\FilterHidden"_s, true);
            project.WriteBool(u"USER\\SNRFilter\\Filter1\\FilterAktiv"_s, true);
            project.WriteStrings(u"USER\\SNRFilter\\Filter1\\FilterValue"_s, { u"EU"_s });
            // Land is on by default with "DE".
            project.WriteBool(u"USER\\SNRFilter\\Filter2\\FilterAktiv"_s, true);
            project.WriteStrings(u"USER\\SNRFilter\\Filter2\\FilterValue"_s, { u"DE"_s });
        });
        config = std::make_unique<TZubConfigExe>();
        ASSERT_TRUE(config->OpenConfigFile(projectPath, true));
        ASSERT_TRUE(config->OpenUserFile());
        filter.LoadFromConfig(config.get(), nullptr);
        settings.Load(*config);

        // The user's own choices.
        Typ(u"Serie"_s)->FilterAktiv = true;
        Typ(u"Serie"_s)->FilterValue = { u"S1"_s };
        Typ(u"Markt"_s)->FilterValue = { u"US"_s };
        Typ(u"Land"_s)->FilterValue = { u"FR"_s };
        ASSERT_TRUE(filter.SaveUserState(*config, TZubFilter::UserStateSection.toString()));
        settings.SetInteger(UserSetting::PixelTree, 500);
        settings.Save(*config);

        target.Config = config.get();
        target.UserSettings = &settings;
        target.Filter = &filter;
        target.Disconnect = [this] { calls.append(u"close"_s); };
        target.Reconnect = [this] { calls.append(u"open"_s); };
    }

    void TearDown() override { SetApiGlobalParamReader({}); }

    TZubFilterTyp *Typ(const QString &name) { return filter.FindFilterTyp(name); }

    static void LockByName(const QStringList &names)
    {
        SetApiGlobalParamReader([names](const QString &name, QStringList &values) {
            if (name != u"LockedFilter"_s)
                return false;
            values = names;
            return true;
        });
    }

    configtest::RecordingHooks hooks;
    QString folder;
    QString projectPath;
    std::unique_ptr<TZubConfigExe> config;
    TZubFilter filter;
    TZubUserSettings settings;
    TUserSettingsResetTarget target;
    QStringList calls;
};

TEST_F(UserSettingsResetTest, LockedFiltersKeepTheirStateOthersReturnToTheDefaults)
{
    LockByName({ u"Serie"_s });
    QSignalSpy changed(&filter, &TZubFilter::Changed);
    ResetUserSettings(target, { false, true });

    // locked by name: active with the user's value
    EXPECT_TRUE(Typ(u"Serie"_s)->FilterAktiv);
    EXPECT_EQ(Typ(u"Serie"_s)->FilterValue, QStringList { u"S1"_s });
    // locked by the catalogue and active: the value it had before the reset
    EXPECT_TRUE(Typ(u"Markt"_s)->FilterAktiv);
    EXPECT_EQ(Typ(u"Markt"_s)->FilterValue, QStringList { u"US"_s });
    // not locked: the project's default
    EXPECT_TRUE(Typ(u"Land"_s)->FilterAktiv);
    EXPECT_EQ(Typ(u"Land"_s)->FilterValue, QStringList { u"DE"_s });
    EXPECT_EQ(calls, (QStringList { u"close"_s, u"open"_s }));
    EXPECT_EQ(changed.size(), 0);

    // The reset state is what a new start reads.
    TZubConfigExe reopened;
    ASSERT_TRUE(reopened.OpenConfigFile(projectPath, true));
    ASSERT_TRUE(reopened.OpenUserFile());
    TZubFilter loaded;
    loaded.LoadFromConfig(&reopened, nullptr);
    EXPECT_EQ(loaded.FindFilterTyp(u"Serie"_s)->FilterValue, QStringList { u"S1"_s });
    EXPECT_EQ(loaded.FindFilterTyp(u"Land"_s)->FilterValue, QStringList { u"DE"_s });
}

TEST_F(UserSettingsResetTest, UnlockedFilterOfTheUserIsSwitchedOff)
{
    ResetUserSettings(target, { false, true });
    EXPECT_FALSE(Typ(u"Serie"_s)->FilterAktiv);
    EXPECT_TRUE(Typ(u"Markt"_s)->FilterAktiv);
}

TEST_F(UserSettingsResetTest, ColumnWidthsAloneLeaveTheFilterUntouched)
{
    ResetUserSettings(target, { true, false });
    EXPECT_EQ(settings.GetInteger(UserSetting::PixelTree), 222);
    EXPECT_FALSE(config->KeyExists(u"USER\\UserSettings\\TreeImagePartsListSettings\\PixelTree"_s));
    EXPECT_TRUE(Typ(u"Serie"_s)->FilterAktiv);
    EXPECT_EQ(Typ(u"Serie"_s)->FilterValue, QStringList { u"S1"_s });
    EXPECT_EQ(Typ(u"Land"_s)->FilterValue, QStringList { u"FR"_s });
    // The database was still closed and reopened.
    EXPECT_EQ(calls, (QStringList { u"close"_s, u"open"_s }));
}

TEST_F(UserSettingsResetTest, AuthoringModeEmptiesTheSettingsInMemoryOnly)
{
    config->SetAuthoringMode(true);
    ResetUserSettings(target, { true, false });
    EXPECT_EQ(settings.GetInteger(UserSetting::PixelTree), 0);
    EXPECT_EQ(
        config->ReadInteger(u"USER\\UserSettings\\TreeImagePartsListSettings\\PixelTree"_s, 0),
        500);
}

TEST_F(UserSettingsResetTest, NothingChosenChangesNothing)
{
    ResetUserSettings(target, { false, false });
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(settings.GetInteger(UserSetting::PixelTree), 500);
}

TEST_F(UserSettingsResetTest, FailureStillReopensTheDatabaseAndUnblocksTheFilter)
{
    // The filter cannot be read again once the database is closed.
    target.Disconnect = [this] {
        calls.append(u"close"_s);
        SetApiGlobalParamReader(
            [](const QString &, QStringList &) -> bool { throw QKException(u"broken"_s); });
    };
    EXPECT_THROW(ResetUserSettings(target, { true, true }), QKException);
    EXPECT_EQ(calls, (QStringList { u"close"_s, u"open"_s }));
    EXPECT_FALSE(filter.signalsBlocked());
    // The column widths reset before the failure stay reset.
    EXPECT_EQ(settings.GetInteger(UserSetting::PixelTree), 222);
}

} // namespace
