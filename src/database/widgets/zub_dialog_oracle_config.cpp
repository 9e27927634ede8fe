/*
 * Edits the settings of an Oracle driver, which it reads and writes directly through the pointer
 * given at construction. LoadSettings fills the controls, and SaveSettings checks the table owner,
 * copies the controls to the driver, stores them and reconnects. The numbered settings work
 * differently: GetSettingText and SetSettingText bypass the controls and act on the driver itself.
 * After SetSettingText, LoadSettings must therefore run before SaveSettings, or the older contents
 * of the controls overwrite the new value.
 */
#include "database/widgets/zub_dialog_oracle_config.h"

#include "database/widgets/zub_login_dialog.h"
#include "database/zub_dbs_oracle.h"

#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_string_utils.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The driver is kept as a plain pointer and used without a null test, so it must be given and must
// outlive the dialog.
TDialogOracleConfigNative::TDialogOracleConfigNative(
    TZubDbsDatabaseSQLOracleNative *driver, QWidget *owner)
    : TConfigureForm(owner)
    , m_driver(driver)
{
    setObjectName(u"DialogOracleConfigNative"_s);
    SetCaption(TranslateW(u"!!Oracle-Datenbank konfigurieren"_s));
    SetHelpContext(8006);
    BuildFrame();
    auto *layout = new QVBoxLayout(PanelControls);
    layout->setContentsMargins(0, 0, 0, 0);

    ClientMissingLabel = new QLabel(
        TranslateW(
            u"!!Der Oracle-Client ist nicht installiert: es ist kein ODBC-Treiber für Oracle eingerichtet"_s),
        PanelControls);
    ClientMissingLabel->setObjectName(u"ClientMissingLabel"_s);
    ClientMissingLabel->setWordWrap(true);
    // Checked once, at construction: a client installed while the dialog is open does not remove
    // the message. The other controls stay usable either way.
    ClientMissingLabel->setVisible(!IsOracleClientAvailable());
    layout->addWidget(ClientMissingLabel);

    auto *rowLimit = new QWidget(PanelControls);
    auto *rowLimitLayout = new QHBoxLayout(rowLimit);
    rowLimitLayout->setContentsMargins(0, 0, 0, 0);
    rowLimitLayout->addWidget(
        Translated(new QLabel(rowLimit), u"!!Anzahl der maximalen Datensätze pro Transaktion"_s));
    EditMaxTransaktion = new QSpinBox(rowLimit);
    EditMaxTransaktion->setObjectName(u"EditMaxTransaktion"_s);
    // LoadSettings relies on this range being set: a new QSpinBox ends at 99 and would cut larger
    // limits.
    EditMaxTransaktion->setRange(0, 100000000);
    rowLimitLayout->addWidget(EditMaxTransaktion);
    rowLimitLayout->addWidget(Translated(new QLabel(rowLimit), u"!!0 = unbegrenzt"_s));
    layout->addWidget(rowLimit);

    auto *aliasGroup = Translated(new QGroupBox(PanelControls), u"!!Alias (aus tnsnames.ora)"_s);
    auto *aliasLayout = new QVBoxLayout(aliasGroup);
    EditAlias = new QComboBox(aliasGroup);
    EditAlias->setObjectName(u"EditAlias"_s);
    // Editable, so an alias that is missing from the list can still be typed or loaded.
    EditAlias->setEditable(true);
    // Filling the empty box also puts the first alias into its edit field; LoadSettings then
    // replaces it with the driver's alias.
    EditAlias->addItems(ListTnsNamesAliases());
    aliasLayout->addWidget(EditAlias);
    layout->addWidget(aliasGroup);

    auto *ownerGroup = Translated(new QGroupBox(PanelControls), u"!!Owner der Tabellen"_s);
    auto *ownerLayout = new QVBoxLayout(ownerGroup);
    EditTableSpace = new QLineEdit(ownerGroup);
    EditTableSpace->setObjectName(u"EditTableSpace"_s);
    ownerLayout->addWidget(EditTableSpace);
    layout->addWidget(ownerGroup);

    CheckBoxDeleteInsert
        = Translated(new QCheckBox(PanelControls), u"!!Delete/Insert anstatt Update verwenden"_s);
    CheckBoxDeleteInsert->setObjectName(u"CheckBoxDeleteInsert"_s);
    layout->addWidget(CheckBoxDeleteInsert);
    ButtonLoginInfos = Translated(new QPushButton(PanelControls), u"!!Anmeldeinformationen"_s);
    ButtonLoginInfos->setObjectName(u"ButtonLoginInfos"_s);
    layout->addWidget(ButtonLoginInfos, 0, Qt::AlignLeft);
    CheckBoxUseClobs = Translated(new QCheckBox(PanelControls), u"!!Oracle CLOBS verwenden"_s);
    CheckBoxUseClobs->setObjectName(u"CheckBoxUseClobs"_s);
    layout->addWidget(CheckBoxUseClobs);

    auto *initGroup = Translated(new QGroupBox(PanelControls), u"!!Session Initialisierung"_s);
    auto *initLayout = new QVBoxLayout(initGroup);
    EditSessionInit = new QPlainTextEdit(initGroup);
    EditSessionInit->setObjectName(u"EditSessionInit"_s);
    initLayout->addWidget(EditSessionInit);
    layout->addWidget(initGroup);

    connect(ButtonLoginInfos, &QPushButton::clicked, this, [this] { ShowLoginInfos(); });
    SetTabOrderByPosition(this);
}

void TDialogOracleConfigNative::LoadSettings()
{
    EditAlias->setEditText(m_driver->Alias);
    EditTableSpace->setText(m_driver->TableOwner);
    EditMaxTransaktion->setValue(m_driver->MaxTransactionRows());
    CheckBoxDeleteInsert->setChecked(m_driver->SpecialUpdateMode);
    CheckBoxUseClobs->setChecked(m_driver->UseCLob);
    // One statement per line: the list "A", "B" appears as two lines, and SaveSettings splits at
    // the same character.
    EditSessionInit->setPlainText(m_driver->SessionInitStatements.join(u'\n'));
}

void TDialogOracleConfigNative::SaveSettings()
{
    // The owner is checked before the first assignment, so a refused name leaves the driver wholly
    // unchanged. The exception reaches the caller, and nothing is stored or reconnected.
    const QString owner = EditTableSpace->text().trimmed();
    if (owner.isEmpty() || !IsPlainSqlName(owner)) {
        throw QKException(TranslateW(u"!!Bitte einen gültigen Owner der Tabellen angeben"_s));
    }
    m_driver->Alias = EditAlias->currentText().trimmed();
    m_driver->TableOwner = owner;
    m_driver->SetMaxTransactionRows(EditMaxTransaktion->value());
    m_driver->SpecialUpdateMode = CheckBoxDeleteInsert->isChecked();
    m_driver->UseCLob = CheckBoxUseClobs->isChecked();
    // Each line becomes one entry, so a statement must not span lines. Blank lines are kept as
    // empty entries, and an empty box gives a list with one empty string rather than an empty
    // list.
    m_driver->SessionInitStatements = EditSessionInit->toPlainText().split(u'\n');
    // Stored first and reconnected after, so the settings are already written when the reconnect
    // raises.
    m_driver->SaveDriverSettings();
    m_driver->Reconnect();
}

void TDialogOracleConfigNative::ShowLoginInfos()
{
    // A handler set from outside takes the place of the built-in dialog.
    if (OnLoginInfo) {
        OnLoginInfo(false);
        return;
    }
    // A driver without a configuration passes null on as the settings. The false below keeps the
    // Windows authentication box hidden.
    IZubConfigNat *settings = m_driver->Config() ? m_driver->Config()->GetSettings() : nullptr;
    ShowLoginInfoDialog(QString::fromUtf16(oracle::Kind), false, settings);
}

// Returns the driver's values, so input in the controls does not show here before SaveSettings.
// Numbers not listed give an empty text.
QString TDialogOracleConfigNative::GetSettingText(int setting) const
{
    switch (setting) {
    case 6:
        return m_driver->TableOwner;
    case 7:
        return m_driver->Alias;
    case 9:
        return QString::number(m_driver->MaxTransactionRows());
    case 13:
        return m_driver->UseCLob ? u"1"_s : u"0"_s;
    case 14:
        return m_driver->SpecialUpdateMode ? u"1"_s : u"0"_s;
    default:
        return QString();
    }
}

// Takes effect on the driver at once, but neither stores the value nor reconnects. Numbers not
// listed are ignored.
void TDialogOracleConfigNative::SetSettingText(int setting, const QString &text)
{
    switch (setting) {
    case 6:
        m_driver->TableOwner = text.trimmed();
        break;
    case 7:
        m_driver->Alias = text;
        break;
    case 9: {
        bool ok = false;
        // " 500 " gives 500, while "abc" or a number too large for an int gives 0, which the
        // dialog labels as unlimited.
        const int rows = text.trimmed().toInt(&ok);
        m_driver->SetMaxTransactionRows(ok ? rows : 0);
        break;
    }
    case 13:
        m_driver->UseCLob = TextToBool(text);
        break;
    case 14:
        m_driver->SpecialUpdateMode = TextToBool(text);
        break;
    default:
        break;
    }
}

#include "moc_zub_dialog_oracle_config.cpp"
