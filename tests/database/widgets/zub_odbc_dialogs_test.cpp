// The settings dialogs of the SQL Server and Oracle drivers, offscreen.

#include "database/widgets/zub_dialog_mssql_config.h"
#include "database/widgets/zub_dialog_oracle_config.h"
#include "database/widgets/zub_odbc_driver_dialogs.h"
#include "database/zub_dbs_mssql.h"
#include "database/zub_dbs_oracle.h"

#include "catalogue/zub_dbs_driver_registry.h"
#include "config/zub_config_nat.h"
#include "foundation/core/zub_exception.h"

#include "support/zub_test_files.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// Runs the SQL Server and Oracle settings dialogs without a database server. TSettingsOnly hands
// the drivers a settings file and nothing else, and the fixture points the ODBC driver manager at
// an empty driver list. A typical test writes settings, gives the driver its config, loads the
// driver, builds the dialog over it, loads the dialog, edits widgets and saves, then checks both
// the file and the driver. Lists that would come from the network are supplied by functions set on
// the dialog.
class TSettingsOnly : public IZubDriverConfig
{
public:
    // No data dictionary is offered, and the two name functions hand the table and field names
    // back unchanged.
    const TZubDataBaseDescription *GetDataDictionary() const override { return nullptr; }
    QString GetTableDisplayName(const QString &table) const override { return table; }
    QString GetFieldDisplayName(const QString &, const QString &field) const override
    {
        return field;
    }
    IZubConfigNat *GetSettings() const override { return Settings; }
    // Borrowed, not owned; it stays null until the fixture sets it.
    IZubConfigNat *Settings = nullptr;
};

class OdbcDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The driver manager knows no driver: no Oracle client.
        const QString folder = zubtest::NewFolder();
        QFile ini(folder + u"/odbcinst.ini"_s);
        // Opening for writing is enough to create the file, and with no content it lists no
        // driver.
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.close();
        // unixODBC looks for odbcinst.ini in this folder. The variable holds for the whole
        // process, so it is set before a test creates a driver.
        qputenv("ODBCSYSINI", folder.toLocal8Bit());
        PrepareOracleEnvironment();
        ASSERT_TRUE(m_settings.OpenConfigFile(folder + u"/project.cfg"_s, true));
        m_config.Settings = &m_settings;
    }

    // The drivers and dialogs are locals of the tests and so are destroyed before these two
    // members they refer to.
    TZubConfigNat m_settings;
    TSettingsOnly m_config;
};

} // namespace

TEST_F(OdbcDialogs, SqlServerDialogLoadsAndSavesTheDriversSettings)
{
    // The doubled backslashes are single ones in the key, so the full name reads
    // DATABASE\ADOMSSQL\DataSource.
    const QString key = u"DATABASE\\ADOMSSQL\\"_s;
    m_settings.WriteString(key + u"DataSource"_s, u"db01\\SQLEXPRESS"_s);
    m_settings.WriteString(key + u"InitialCatalog"_s, u"ZUB"_s);
    m_settings.WriteString(key + u"NetworkLibrary"_s, u"dbmssocn"_s);
    m_settings.WriteString(key + u"PersistStringType"_s, u"pstUTF8String"_s);
    m_settings.WriteInteger(key + u"MaxTransactionRows"_s, 500);
    TZubDbsDatabaseADOMSSQL driver;
    driver.SetConfig(&m_config);
    driver.LoadDriverSettings();
    TDialogADOMSSQLConfig dialog(&driver);
    dialog.LoadSettings();
    EXPECT_EQ(dialog.cbxDataSource->currentText(), u"db01\\SQLEXPRESS"_s);
    EXPECT_EQ(dialog.cbxInitialCatalog->currentText(), u"ZUB"_s);
    // The stored library name is shown as a position in the list: "dbmssocn" is entry 2.
    EXPECT_EQ(dialog.cbxNetworkLibrary->currentIndex(), 2);
    // The encoding is shown the same way: pstUTF8String is button 1, and button 2, chosen below,
    // is saved as pstWideString.
    EXPECT_TRUE(dialog.EncodingButtons[1]->isChecked());
    // The test stored no value for this box, so it shows the default, which is on.
    EXPECT_TRUE(dialog.cbxUseSnapShot->isChecked());
    EXPECT_EQ(dialog.EditMaxTransaktion->value(), 500);
    // isVisible() is true only when the parents are shown as well, so the dialog must be shown
    // before the check.
    dialog.show();
    // A database in UTF-8 keeps its encoding choice in sight.
    EXPECT_TRUE(dialog.rgrQKPersistStringType->isVisible());

    dialog.cbxDataSource->setEditText(u"db02,1500"_s);
    dialog.cbxUseNVarcharMax->setChecked(true);
    dialog.EncodingButtons[2]->setChecked(true);
    dialog.SaveSettings();
    EXPECT_EQ(m_settings.ReadString(key + u"DataSource"_s, QString()), u"db02,1500"_s);
    EXPECT_TRUE(m_settings.ReadBool(key + u"UseNVarcharMax"_s, false));
    EXPECT_EQ(m_settings.ReadString(key + u"PersistStringType"_s, QString()), u"pstWideString"_s);
    // Saving updates the driver object as well as the file, so the new encoding applies without
    // loading again.
    EXPECT_EQ(driver.TextParameterType, tptWideText);
    EXPECT_FALSE(driver.IsConnected());
}

TEST_F(OdbcDialogs, SqlServerDialogUnicodeHidesTheEncoding)
{
    TZubDbsDatabaseADOMSSQL driver;
    driver.SetConfig(&m_config);
    driver.LoadDriverSettings();
    TDialogADOMSSQLConfig dialog(&driver);
    dialog.LoadSettings();
    dialog.show();
    EXPECT_FALSE(dialog.rgrQKPersistStringType->isVisible());
    // A second group that is visible shows that the encoding is hidden on its own, and not because
    // the whole dialog is.
    EXPECT_TRUE(dialog.gbxDBLib->isVisible());
}

TEST_F(OdbcDialogs, SqlServerDialogListsServersAndDatabases)
{
    TZubDbsDatabaseADOMSSQL driver;
    driver.SetConfig(&m_config);
    TDialogADOMSSQLConfig dialog(&driver);
    dialog.LoadSettings();
    // Set before the popup opens, since opening it is what calls the function.
    dialog.ServerLister = [] { return QStringList { u"HOST1"_s, u"HOST1\\SQLEXPRESS"_s }; };
    dialog.cbxDataSource->setEditText(u"manual,1433"_s);
    dialog.cbxDataSource->showPopup();
    dialog.cbxDataSource->hidePopup();
    EXPECT_EQ(dialog.cbxDataSource->count(), 2);
    // The typed server is not among the two listed and must survive the filling of the list.
    EXPECT_EQ(dialog.cbxDataSource->currentText(), u"manual,1433"_s);

    dialog.cbxUseNTSecurity->setChecked(true);
    QString askedServer;
    // The return type is written out because a braced list alone does not tell the compiler which
    // type to return.
    dialog.DatabaseLister = [&askedServer](const QString &server, const QString &,
                                const QString &user, bool, const QString &) -> QStringList {
        askedServer = server;
        // With Windows authentication no user may be passed. The exception would leave one failure
        // entry in the list, and the count of 2 below would fail.
        if (!user.isEmpty())
            throw QKException(u"user given"_s);
        return { u"master"_s, u"ZUB"_s };
    };
    dialog.cbxInitialCatalog->showPopup();
    dialog.cbxInitialCatalog->hidePopup();
    EXPECT_EQ(askedServer, u"manual,1433"_s);
    EXPECT_EQ(dialog.cbxInitialCatalog->count(), 2);
    // The driver already has the setting, although SaveSettings was not called.
    EXPECT_TRUE(driver.UseNTSecurity);

    // Another server empties the list; a failure shows that none was found.
    dialog.cbxDataSource->setEditText(u"other"_s);
    EXPECT_EQ(dialog.cbxInitialCatalog->count(), 0);
    // The body only throws, so without a stated return type it would be void and would not fit
    // DatabaseLister.
    dialog.DatabaseLister
        = [](const QString &, const QString &, const QString &, bool,
              const QString &) -> QStringList { throw QKDBException(u"unreachable"_s); };
    dialog.cbxInitialCatalog->showPopup();
    dialog.cbxInitialCatalog->hidePopup();
    // An ASSERT, because the next line reads entry 0.
    ASSERT_EQ(dialog.cbxInitialCatalog->count(), 1);
    EXPECT_EQ(dialog.cbxInitialCatalog->itemText(0), u"<Datenbanken nicht bestimmbar>"_s);
}

TEST_F(OdbcDialogs, SqlServerSettingNumbers)
{
    TZubDbsDatabaseADOMSSQL driver;
    TDialogADOMSSQLConfig dialog(&driver);
    // The rows run on one dialog in this order. Number 9 takes "25" and then turns "x" into "0",
    // not back into 25. The switches accept "J", "true" and "1" alike and read back as "1". Number
    // 4 has no setting here and reads back empty.
    const struct {
        int Number;
        QString Text;
        QString Read;
    } rows[] = { { 3, u"srv"_s, u"srv"_s }, { 5, u"db"_s, u"db"_s }, { 9, u"25"_s, u"25"_s },
        { 9, u"x"_s, u"0"_s }, { 10, u"dbmssocn"_s, u"dbmssocn"_s }, { 11, u"J"_s, u"1"_s },
        { 12, u"0"_s, u"0"_s }, { 15, u"true"_s, u"1"_s }, { 16, u"1"_s, u"1"_s },
        { 4, u"x"_s, QString() } };
    for (const auto &row : rows) {
        dialog.SetSettingText(row.Number, row.Text);
        EXPECT_EQ(dialog.GetSettingText(row.Number), row.Read) << row.Number;
    }
}

TEST_F(OdbcDialogs, OracleDialogSaysTheClientIsMissingAndNeedsAnOwner)
{
    const QString folder = zubtest::NewFolder();
    QFile tns(folder + u"/tnsnames.ora"_s);
    ASSERT_TRUE(tns.open(QIODevice::WriteOnly));
    // Two aliases at the start of a line, CATDB and TEST. The names inside the brackets, such as
    // HOST, must not be listed, so the box below holds exactly 2 entries.
    tns.write("CATDB = (DESCRIPTION = (ADDRESS = (HOST = db)))\nTEST = (DESCRIPTION=)\n");
    tns.close();
    // Set before the driver and dialog exist, so the alias list is read from this folder.
    qputenv("TNS_ADMIN", folder.toLocal8Bit());
    const QString key = u"DATABASE\\OracleNative\\"_s;
    m_settings.WriteString(key + u"Alias"_s, u"CATDB"_s);
    m_settings.WriteStrings(
        key + u"SessionInitStatements"_s, { u"alter session set NLS_SORT=BINARY"_s });
    TZubDbsDatabaseSQLOracleNative driver;
    driver.SetConfig(&m_config);
    driver.LoadDriverSettings();
    TDialogOracleConfigNative dialog(&driver);
    dialog.LoadSettings();
    dialog.show();
    // Follows from the empty driver list of the fixture.
    EXPECT_TRUE(dialog.ClientMissingLabel->isVisible());
    EXPECT_EQ(dialog.EditAlias->count(), 2);
    EXPECT_EQ(dialog.EditAlias->currentText(), u"CATDB"_s);
    EXPECT_EQ(dialog.EditTableSpace->text(), QString());
    EXPECT_EQ(dialog.EditSessionInit->toPlainText(), u"alter session set NLS_SORT=BINARY"_s);
    // The table space is still empty, and saving refuses that with an exception; once it is filled
    // in, the same call goes through.
    EXPECT_THROW(dialog.SaveSettings(), QKException);
    dialog.EditTableSpace->setText(u"ZUB"_s);
    dialog.CheckBoxUseClobs->setChecked(true);
    dialog.SaveSettings();
    EXPECT_EQ(m_settings.ReadString(key + u"TableSpace"_s, QString()), u"ZUB"_s);
    EXPECT_TRUE(m_settings.ReadBool(key + u"UseCLob"_s, false));
    // The numbers reach the same values by another way: 6 is the table space, 7 the alias and 13
    // the CLOB switch.
    EXPECT_EQ(dialog.GetSettingText(6), u"ZUB"_s);
    EXPECT_EQ(dialog.GetSettingText(7), u"CATDB"_s);
    EXPECT_EQ(dialog.GetSettingText(13), u"1"_s);
    dialog.SetSettingText(14, u"1"_s);
    // Setting number 14 reaches the driver at once, without a save.
    EXPECT_TRUE(driver.SpecialUpdateMode);
    // The variable belongs to the process, so it is removed again for the tests that follow.
    qunsetenv("TNS_ADMIN");
}

TEST_F(OdbcDialogs, RegisteredWithTheDriverRegistry)
{
    RegisterOdbcDriverDialogs();
    const auto entry = TZubDbsDriverRegistry::FindEntry(ZubDbsKind::MSSQL.toString());
    ASSERT_TRUE(entry.has_value());
    ASSERT_TRUE(bool(entry->CreateSettings));
    TZubDbsDatabaseADOMSSQL driver;
    driver.SetConfig(&m_config);
    std::unique_ptr<QObject> dialog = entry->CreateSettings(driver);
    EXPECT_NE(qobject_cast<TDialogADOMSSQLConfig *>(dialog.get()), nullptr);
    TZubDbsDatabaseSQLOracleNative oracle;
    // The SQL Server entry checks the driver's class: an Oracle driver gives an exception, not a
    // dialog over the wrong driver.
    EXPECT_THROW(entry->CreateSettings(oracle), QKException);
    const auto oracleEntry = TZubDbsDriverRegistry::FindEntry(ZubDbsKind::Oracle.toString());
    ASSERT_TRUE(oracleEntry.has_value());
    // The temporary owner lives until the end of the whole statement, so the dialog still exists
    // while it is cast and compared.
    EXPECT_NE(qobject_cast<TDialogOracleConfigNative *>(oracleEntry->CreateSettings(oracle).get()),
        nullptr);
}
