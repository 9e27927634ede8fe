// The login dialogs, shown offscreen and driven like a user would.

#include "database/widgets/zub_login_dialog.h"

#include "database/h2lock/zub_login_info.h"

#include "config/zub_config_nat.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/zub_translate.h"

#include "../../ui/dialog_driver.h"
#include "support/zub_test_support.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using zubtest::WhenModalShown;

namespace
{

// Generous: the time-out only keeps a broken test from hanging.
constexpr int kPatienceMs = 60000;

// Looks the widget up by object name and type, at any depth below the dialog. A wrong name or type
// records a failure that names the widget and returns null. EXPECT is used because ASSERT needs a
// function without a return value.
template <class T> T *Child(QWidget *dialog, const QString &name)
{
    T *child = dialog->findChild<T *>(name);
    EXPECT_NE(child, nullptr) << name.toStdString();
    return child;
}

// Goes through click(), which does nothing on a disabled button, just as for a user. A button that
// was not found has already been reported and is skipped.
void Click(QWidget *dialog, const QString &buttonName)
{
    if (auto *button = Child<QPushButton>(dialog, buttonName))
        button->click();
}

// Gives each test an empty settings file in its own folder. The dialog calls block until the
// dialog closes, so a test first arms WhenModalShown with a function that reads the widgets, types
// and clicks a button, then makes the call, and checks afterwards what the caller's variables and
// the settings hold.
class LoginDialogTest : public zubtest::TInteractiveDialogTest
{
protected:
    void SetUp() override
    {
        // The override hides the base version, so the base preparation has to be called here by
        // name.
        zubtest::TInteractiveDialogTest::SetUp();
        ASSERT_TRUE(config.OpenConfigFile(tmp.path() + u"/project.cfg"_s, true));
    }

    // Declared before config, so the folder is removed after config is gone.
    QTemporaryDir tmp { zubtest::ScratchDir() + u"/login-XXXXXX"_s };
    TZubConfigNat config;
};

} // namespace

TEST_F(LoginDialogTest, EmptyUser_StartsAsLastLoginName_OkTakesTheBoxes)
{
    WriteLastLoginName(u"anna"_s);
    QString seenUser;
    // Starts with the value the test does not expect, so a handler that never runs fails the
    // check.
    bool databaseShown = true;
    WhenModalShown(
        [&](QWidget *dialog) {
            auto *user = Child<QLineEdit>(dialog, u"UserEdit"_s);
            // Read before the text is replaced below, as this is the name the dialog opened with.
            seenUser = user->text();
            databaseShown = Child<QWidget>(dialog, u"DatabasePanel"_s)->isVisible();
            EXPECT_EQ(Child<QLabel>(dialog, u"AliasValue"_s)->text(), u"CATSERVER"_s);
            EXPECT_EQ(Child<QLineEdit>(dialog, u"PasswordEdit"_s)->echoMode(), QLineEdit::Password);
            user->setText(u"bernd"_s);
            Child<QLineEdit>(dialog, u"PasswordEdit"_s)->setText(u"pw"_s);
            Click(dialog, u"btnOk"_s);
        },
        kPatienceMs);
    QString user;
    QString password;
    EXPECT_TRUE(ShowServerLoginDialog(u"H2 Server"_s, u"CATSERVER"_s, user, password));
    EXPECT_EQ(seenUser, u"anna"_s);
    EXPECT_FALSE(databaseShown);
    EXPECT_EQ(user, u"bernd"_s);
    EXPECT_EQ(password, u"pw"_s);
    // OK also stores the new name: "anna" was there before, "bernd" is what the next login would
    // start with.
    EXPECT_EQ(ReadLastLoginName(), u"bernd"_s);
}

TEST_F(LoginDialogTest, Cancel_LeavesCallerValuesAndSettingsUntouched)
{
    WriteLastLoginName(u"anna"_s);
    QString database;
    WhenModalShown(
        [&](QWidget *dialog) {
            database = Child<QLabel>(dialog, u"DatabaseValue"_s)->text();
            Child<QLineEdit>(dialog, u"UserEdit"_s)->setText(u"mallory"_s);
            Child<QLineEdit>(dialog, u"PasswordEdit"_s)->setText(u"typed"_s);
            Click(dialog, u"btnAbbrechen"_s);
        },
        kPatienceMs);
    QString user;
    // A value of its own, so the test can tell an untouched password from one that was emptied.
    QString password = u"keep"_s;
    EXPECT_FALSE(ShowDatabaseLoginDialog(u"MySQL"_s, u"host"_s, u"catalog"_s, user, password));
    EXPECT_EQ(database, u"catalog"_s);
    // The dialog had "mallory" typed in; the caller's empty user stays empty because the boxes are
    // not taken over on cancel.
    EXPECT_EQ(user, QString());
    EXPECT_EQ(password, u"keep"_s);
    EXPECT_EQ(ReadLastLoginName(), u"anna"_s);
}

TEST_F(LoginDialogTest, NonInteractive_AnswersCancelWithoutShowing)
{
    // No handler is armed here, so a dialog shown in spite of this setting would have nobody to
    // close it.
    SetNonInteractive(true);
    QString user = u"u"_s;
    QString password = u"p"_s;
    EXPECT_FALSE(ShowServerLoginDialog(u"H2"_s, u"alias"_s, user, password));
    EXPECT_EQ(user, u"u"_s);
    EXPECT_EQ(password, u"p"_s);
}

TEST_F(LoginDialogTest, LoginInfos_OpenWithStoredValues_HiddenWindowsAuthenticationWritesFalse)
{
    // The last argument stores Windows authentication as switched on, so the false read at the end
    // must have been written by the dialog.
    WriteStoredLogin(&config, u"MYSQL"_s, true, u"anna"_s, QString(), true);
    bool autoChecked = false;
    QString shownUser;
    bool authenticationVisible = true;
    WhenModalShown(
        [&](QWidget *dialog) {
            autoChecked = Child<QGroupBox>(dialog, u"AutoLoginBox"_s)->isChecked();
            shownUser = Child<QLineEdit>(dialog, u"UserEdit"_s)->text();
            authenticationVisible
                = Child<QCheckBox>(dialog, u"WindowsAuthenticationBox"_s)->isVisible();
            Click(dialog, u"btnOk"_s);
        },
        kPatienceMs);
    ShowLoginInfoDialog(u"MYSQL"_s, false, &config);
    EXPECT_TRUE(autoChecked);
    EXPECT_EQ(shownUser, u"anna"_s);
    EXPECT_FALSE(authenticationVisible);
    // Read with the default true, so a missing key would fail too: OK writes false when the box is
    // hidden.
    EXPECT_FALSE(config.ReadBool(LoginInfoKey(u"MYSQL"_s, u"UseNTSecurity"_s), true));
}

TEST_F(LoginDialogTest, LoginInfos_WindowsAuthenticationDisablesTheBoxes_UncheckDeletesTheLogin)
{
    WriteStoredLogin(&config, u"ADOMSSQL"_s, true, u"anna"_s, QString(), false);
    WhenModalShown(
        [&](QWidget *dialog) {
            auto *user = Child<QLineEdit>(dialog, u"UserEdit"_s);
            auto *windows = Child<QCheckBox>(dialog, u"WindowsAuthenticationBox"_s);
            EXPECT_TRUE(user->isEnabled());
            // Clicked and not set by code, so the change takes the same path as a user's; user and
            // password lock at once, before OK.
            windows->click();
            EXPECT_FALSE(user->isEnabled());
            EXPECT_FALSE(Child<QLineEdit>(dialog, u"PasswordEdit"_s)->isEnabled());
            // A checkable group box that is unchecked disables its contents, and on OK this state
            // means that no login is to be kept.
            Child<QGroupBox>(dialog, u"AutoLoginBox"_s)->setChecked(false);
            Click(dialog, u"btnOk"_s);
        },
        kPatienceMs);
    ShowLoginInfoDialog(u"ADOMSSQL"_s, true, &config);
    // The switch itself is written as false, while the user and the authentication key are
    // removed, even though Windows authentication was ticked when OK was clicked.
    EXPECT_FALSE(config.ReadBool(LoginInfoKey(u"ADOMSSQL"_s, u"Auto"_s), true));
    EXPECT_FALSE(config.KeyExists(LoginInfoKey(u"ADOMSSQL"_s, u"User"_s)));
    EXPECT_FALSE(config.KeyExists(LoginInfoKey(u"ADOMSSQL"_s, u"UseNTSecurity"_s)));
}

TEST_F(LoginDialogTest, LoginInfos_CancelWritesNothing)
{
    WhenModalShown(
        [&](QWidget *dialog) {
            Child<QGroupBox>(dialog, u"AutoLoginBox"_s)->setChecked(true);
            Child<QLineEdit>(dialog, u"UserEdit"_s)->setText(u"x"_s);
            Click(dialog, u"btnAbbrechen"_s);
        },
        kPatienceMs);
    ShowLoginInfoDialog(u"MYSQL"_s, false, &config);
    // The settings file started empty, so the missing keys show that cancel stored neither the
    // switch nor the typed name.
    EXPECT_FALSE(config.KeyExists(LoginInfoKey(u"MYSQL"_s, u"Auto"_s)));
    EXPECT_FALSE(config.KeyExists(LoginInfoKey(u"MYSQL"_s, u"User"_s)));
}
