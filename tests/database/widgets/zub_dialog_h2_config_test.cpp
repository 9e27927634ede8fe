// The settings dialog of the H2 driver, offscreen, over a real H2 driver:
// the server path check, OK saving and switching the driver off and on,
// and the file password change of an existing catalogue with its question.

#include "database/widgets/zub_dialog_h2_config.h"

#include "database/h2lock/zub_login_info.h"
#include "database/java/zub_jdbc.h"
#include "database/zub_dbs_h2.h"
#include "java_test_util.h"

#include "catalogue/zub_dbs_driver_registry.h"
#include "config/zub_config_nat.h"
#include "foundation/core/zub_exception.h"
#include "support/zub_test_files.h"
#include "ui/widgets/zub_button_panel.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

const QString Kind = u"DATABASE\\H2Database\\"_s;

class TMemorySecretStore : public IZubSecretStore
{
public:
    QString ReadSecret(IZubConfigNat &, const QString &key) override { return Secrets.value(key); }
    void WriteSecret(IZubConfigNat &, const QString &key, const QString &secret) override
    {
        if (FailWrites)
            throw QKException(u"the secret store is not available"_s);
        if (secret.isEmpty())
            Secrets.remove(key);
        else
            Secrets.insert(key, secret);
    }
    QHash<QString, QString> Secrets;
    bool FailWrites = false;
};

class TSettingsOnly : public IZubDriverConfig
{
public:
    const TZubDataBaseDescription *GetDataDictionary() const override { return nullptr; }
    QString GetTableDisplayName(const QString &table) const override { return table; }
    QString GetFieldDisplayName(const QString &, const QString &field) const override
    {
        return field;
    }
    IZubConfigNat *GetSettings() const override { return Settings; }
    IZubConfigNat *Settings = nullptr;
};

class H2ConfigDialog : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { javatest::EnsureTestJavaVM(); }

    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        SetSecretStore(&m_secrets);
        ASSERT_TRUE(m_settings.OpenConfigFile(m_tmp.path() + u"/project.cfg"_s, true));
        m_settings.WriteString(Kind + u"Verzeichnis\\Data"_s, DataDir());
        m_settings.WriteString(Kind + u"Verzeichnis\\Local"_s, LocalDir());
        m_config.Settings = &m_settings;
        m_driver.SetConfig(&m_config);
    }

    void TearDown() override
    {
        m_dialog.reset();
        SetConnected(false);
        SetSecretStore(nullptr);
        EXPECT_EQ(OpenJdbcObjects().Connections, 0);
    }

    QString DataDir() const { return m_tmp.path() + u"/data"_s; }
    QString LocalDir() const { return m_tmp.path() + u"/local"_s; }

    void SetConnected(bool open)
    {
        QString user;
        QString password;
        m_driver.SetConnected(open, user, password, false, true, false);
    }

    TDialogH2Config &Dialog(bool serverModeOnly = false)
    {
        m_dialog = std::make_unique<TDialogH2Config>(&m_driver);
        m_dialog->ServerModeOnly = serverModeOnly;
        m_dialog->LoadSettings();
        m_dialog->Confirm = [this](const QString &text) {
            m_questions.append(text);
            return m_answer;
        };
        m_dialog->ShowErrorText = [this](const QString &text) { m_errors.append(text); };
        return *m_dialog;
    }

    // OK as the user presses it; whether the dialog closed.
    bool PressOk()
    {
        m_dialog->setResult(QDialog::Rejected);
        m_dialog->findChild<TQKButtonPanel *>(u"ButtonPanel"_s)->GetButton(btOK)->click();
        return m_dialog->result() == QDialog::Accepted;
    }

    // Whether the catalogue opens with the file password (empty: plain).
    bool CatalogueOpens(const QString &filePassword)
    {
        try {
            OpenH2Connection(BuildH2Url(u"jdbc:h2:split:"_s, DataDir() + u"/ZQData"_s, QString(),
                                 !filePassword.isEmpty()),
                u"qk"_s,
                BuildH2Password(filePassword, QString::fromUtf16(h2::DefaultUserPassword)));
            return true;
        } catch (const EQKJNIException &) {
            return false;
        }
    }

    QTemporaryDir m_tmp { zubtest::ScratchDir() + u"/h2dialog-XXXXXX"_s };
    TMemorySecretStore m_secrets;
    TZubConfigNat m_settings;
    TSettingsOnly m_config;
    TZubDbsDataBaseH2 m_driver;
    std::unique_ptr<TDialogH2Config> m_dialog;
    QStringList m_questions;
    QStringList m_errors;
    bool m_answer = false;
};

struct TPathCase {
    const char *Name;
    QString Path;
    QString Listed;
};

void PrintTo(const TPathCase &c, std::ostream *os)
{
    *os << c.Name;
}

class H2ConfigServerPath : public H2ConfigDialog, public ::testing::WithParamInterface<TPathCase>
{
};

TEST_P(H2ConfigServerPath, ForbiddenCharactersAreNamedAndNothingIsSaved)
{
    TDialogH2Config &dialog = Dialog();
    dialog.cbxServerMode->click();
    EXPECT_TRUE(dialog.gbxServerMode->isEnabled());
    EXPECT_FALSE(dialog.gbxLocalMode->isEnabled());
    dialog.edtServer->setText(u"dbhost"_s);
    dialog.edtServerPath->setText(GetParam().Path);
    // on screen, so that the focus can go back to the name
    dialog.show();

    EXPECT_FALSE(PressOk());
    ASSERT_EQ(m_errors.size(), 1);
    EXPECT_TRUE(m_errors.at(0).endsWith(u"\r\n"_s + GetParam().Listed))
        << m_errors.at(0).toStdString();
    EXPECT_TRUE(m_errors.at(0).contains(u"Datenbanknamen nicht erlaubt"_s));
    // the user is taken back to the name
    EXPECT_EQ(dialog.focusWidget(), dialog.edtServerPath);
    EXPECT_FALSE(m_settings.KeyExists(Kind + u"ServerMode"_s));
    EXPECT_FALSE(m_settings.KeyExists(Kind + u"ServerPath"_s));
}

INSTANTIATE_TEST_SUITE_P(Cases, H2ConfigServerPath,
    ::testing::Values(TPathCase { "Dot", u"katalog.db"_s, u"."_s },
        TPathCase { "Slash", u"data/katalog"_s, u"/"_s },
        TPathCase { "EachOnceFromTheEnd", u"a.b/c.d@"_s, u"@ . /"_s },
        TPathCase { "Backslash", u"C:\\kat"_s, u"\\ :"_s }),
    [](const auto &info) { return std::string(info.param.Name); });

TEST_F(H2ConfigDialog, ForbiddenCharacters_OnlyTheListAndPlainNamesPass)
{
    EXPECT_EQ(TDialogH2Config::ForbiddenServerPathCharacters().size(), 24);
    EXPECT_TRUE(TDialogH2Config::FindForbiddenCharacters(u"Katalog_2024"_s).isEmpty());
    EXPECT_EQ(TDialogH2Config::FindForbiddenCharacters(u"a-b~c"_s), u"~ -"_s);
}

TEST_F(H2ConfigDialog, Ok_SavesTheFoldersAndSwitchesTheDriverOffAndOn)
{
    SetConnected(true);
    TDialogH2Config &dialog = Dialog();
    EXPECT_TRUE(dialog.cbxLocalMode->isChecked());
    EXPECT_EQ(dialog.DirectoryEditLocal->text(), LocalDir());
    EXPECT_EQ(dialog.edtPort->value(), 9299);
    const QString otherLocal = m_tmp.path() + u"/local2"_s;
    dialog.DirectoryEditLocal->setText(otherLocal);
    dialog.EditMaxTransaktion->setValue(500);

    EXPECT_TRUE(PressOk());
    EXPECT_TRUE(m_questions.isEmpty());
    EXPECT_TRUE(m_errors.isEmpty());
    EXPECT_EQ(m_settings.ReadFileName(Kind + u"Verzeichnis\\Local"_s, QString()), otherLocal);
    EXPECT_FALSE(m_settings.ReadBool(Kind + u"ServerMode"_s, true));
    EXPECT_EQ(m_settings.ReadInteger(Kind + u"MaxTransactionRows"_s, 0), 500);
    // the driver runs on the new folder
    EXPECT_TRUE(m_driver.IsConnected());
    EXPECT_EQ(m_driver.GetLocalDir(), otherLocal);
}

TEST_F(H2ConfigDialog, Ok_AnEmptyLocalFolderTakesTheDataFolder)
{
    TDialogH2Config &dialog = Dialog();
    dialog.DirectoryEditLocal->setText(QString());
    EXPECT_TRUE(PressOk());
    EXPECT_EQ(m_settings.ReadFileName(Kind + u"Verzeichnis\\Local"_s, QString()), DataDir());
    EXPECT_FALSE(m_driver.IsConnected());
}

TEST_F(H2ConfigDialog, PasswordChange_NoKeepsTheDialogOpenAndTheFiles)
{
    SetConnected(true);
    TDialogH2Config &dialog = Dialog();
    dialog.edtPassword->setText(u"Geheim-1"_s);
    m_answer = false;

    EXPECT_FALSE(PressOk());
    ASSERT_EQ(m_questions.size(), 1);
    EXPECT_TRUE(m_questions.at(0).contains(u"Datenbank muß konvertiert werden!\r\n"_s));
    EXPECT_TRUE(m_driver.IsConnected());
    EXPECT_TRUE(m_secrets.Secrets.isEmpty());
    SetConnected(false);
    EXPECT_TRUE(CatalogueOpens(QString()));
}

TEST_F(H2ConfigDialog, PasswordChange_EncryptsThenDecryptsTheCatalogue)
{
    SetConnected(true);
    m_answer = true;
    {
        TDialogH2Config &dialog = Dialog();
        dialog.edtPassword->setText(u"Geheim-1"_s);
        EXPECT_TRUE(PressOk());
    }
    EXPECT_EQ(m_secrets.Secrets.value(Kind + u"Password"_s), u"Geheim-1"_s);
    // the driver is on again, with the new password
    EXPECT_TRUE(m_driver.IsConnected());
    SetConnected(false);
    EXPECT_FALSE(CatalogueOpens(QString()));
    EXPECT_TRUE(CatalogueOpens(u"Geheim-1"_s));

    // cleared again: decrypted, the value removed
    TDialogH2Config &dialog = Dialog();
    EXPECT_EQ(dialog.edtPassword->text(), u"Geheim-1"_s);
    dialog.edtPassword->clear();
    EXPECT_TRUE(PressOk());
    EXPECT_EQ(m_questions.size(), 2);
    EXPECT_FALSE(m_secrets.Secrets.contains(Kind + u"Password"_s));
    EXPECT_FALSE(m_driver.IsConnected());
    EXPECT_TRUE(CatalogueOpens(QString()));
}

TEST_F(H2ConfigDialog, PasswordChange_FailedSaveRevertsTheFiles)
{
    SetConnected(true);
    m_answer = true;
    TDialogH2Config &dialog = Dialog();
    dialog.edtPassword->setText(u"Geheim-1"_s);
    m_secrets.FailWrites = true;

    EXPECT_THROW(dialog.FormCloseQuery(), QKException);
    EXPECT_TRUE(m_secrets.Secrets.isEmpty());
    EXPECT_TRUE(m_driver.IsConnected());
    SetConnected(false);
    EXPECT_TRUE(CatalogueOpens(QString()));
    EXPECT_FALSE(CatalogueOpens(u"Geheim-1"_s));
}

TEST_F(H2ConfigDialog, PasswordChange_WithoutCatalogueAsksNothing)
{
    m_answer = false;
    TDialogH2Config &dialog = Dialog();
    dialog.edtPassword->setText(u"Geheim-1"_s);
    EXPECT_TRUE(PressOk());
    EXPECT_TRUE(m_questions.isEmpty());
    EXPECT_EQ(m_secrets.Secrets.value(Kind + u"Password"_s), u"Geheim-1"_s);
}

TEST_F(H2ConfigDialog, ServerModeOnly_OffersOnlyTheServer)
{
    m_settings.WriteString(Kind + u"ServerPath"_s, QString());
    TDialogH2Config &dialog = Dialog(true);
    EXPECT_TRUE(dialog.PanelLocal->isHidden());
    EXPECT_TRUE(dialog.cbxServerMode->isChecked());
    EXPECT_TRUE(dialog.cbxServerMode->isHidden());
    EXPECT_EQ(dialog.gbxServerMode->title(), dialog.cbxServerMode->text());
    EXPECT_TRUE(dialog.gbxServerMode->isEnabled());
}

TEST_F(H2ConfigDialog, Load_DefaultServerWhenNotTheConfiguredOne)
{
    m_settings.WriteString(Kind + u"Server"_s, u"configured"_s);
    m_settings.WriteInteger(Kind + u"Port"_s, 1234);
    m_dialog = std::make_unique<TDialogH2Config>(&m_driver);
    m_dialog->UseConfiguredServer = false;
    m_dialog->DefaultServer = u"standard"_s;
    m_dialog->DefaultPort = u"kein"_s;
    m_dialog->DefaultServerPath = u"katalog"_s;
    m_dialog->LoadSettings();
    EXPECT_EQ(m_dialog->edtServer->text(), u"standard"_s);
    EXPECT_EQ(m_dialog->edtPort->value(), 9299);
    EXPECT_EQ(m_dialog->edtServerPath->text(), u"katalog"_s);
}

TEST_F(H2ConfigDialog, PasswordChange_RefusedByTheToolKeepsEverything)
{
    SetConnected(true);
    m_answer = true;
    TDialogH2Config &dialog = Dialog();
    // H2 takes no blank in a file password
    dialog.edtPassword->setText(u"mit Blank"_s);
    EXPECT_FALSE(PressOk());
    EXPECT_EQ(m_errors.size(), 1);
    EXPECT_TRUE(m_secrets.Secrets.isEmpty());
    EXPECT_TRUE(m_driver.IsConnected());
    SetConnected(false);
    EXPECT_TRUE(CatalogueOpens(QString()));
}

TEST_F(H2ConfigDialog, RegisteredWithTheDriverRegistry)
{
    RegisterH2DriverDialog();
    const auto entry = TZubDbsDriverRegistry::FindEntry(ZubDbsKind::H2.toString());
    ASSERT_TRUE(entry.has_value());
    ASSERT_TRUE(bool(entry->CreateSettings));
    std::unique_ptr<QObject> dialog = entry->CreateSettings(m_driver);
    auto *h2 = qobject_cast<TDialogH2Config *>(dialog.get());
    ASSERT_NE(h2, nullptr);
    EXPECT_EQ(h2->DirectoryEditData->text(), DataDir());
}

} // namespace
