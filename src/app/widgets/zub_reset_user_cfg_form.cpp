#include "app/widgets/zub_reset_user_cfg_form.h"

#include "app/zub_user_settings_reset.h"
#include "catalogue/zub_dbs_base.h"
#include "config/zub_config.h"
#include "foundation/system/zub_crash_log.h"
#include "plugins/zub_plugin_manager.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_message_boxes.h"
#include "ui/widgets/zub_title.h"
#include "ui/zub_interaction.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QShowEvent>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <exception>

using namespace Qt::StringLiterals;

TFromUpdateUserCfg::TFromUpdateUserCfg(QWidget *owner)
    : TZubForm(owner)
{
    setObjectName(u"FromUpdateUserCfg"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_title = new TQKTitle(this);
    m_title->setObjectName(u"QKTitle"_s);
    m_title->SetTitleStyle(tsFlat);
    m_title->SetCaption(u"!!Benutzereinstellungen zurücksetzen"_s);
    layout->addWidget(m_title);

    m_gbxSettings = new QGroupBox(u"!!Folgende Daten zurücksetzen"_s, this);
    m_gbxSettings->setObjectName(u"gbxSettings"_s);
    auto *boxes = new QVBoxLayout(m_gbxSettings);
    m_cbxUserSettings = new QCheckBox(u"!!Spaltenbreiten und Ausrichtungen"_s, m_gbxSettings);
    m_cbxUserSettings->setObjectName(u"cbxUserSettings"_s);
    m_cbxUserSettings->setChecked(true);
    m_cbxOtherSettings = new QCheckBox(u"!!Sonstige Benutzerdaten"_s, m_gbxSettings);
    m_cbxOtherSettings->setObjectName(u"cbxOtherSettings"_s);
    m_cbxOtherSettings->setChecked(true);
    boxes->addWidget(m_cbxUserSettings);
    boxes->addWidget(m_cbxOtherSettings);
    auto *middle = new QVBoxLayout;
    middle->setContentsMargins(8, 8, 8, 8);
    middle->addWidget(m_gbxSettings);
    layout->addLayout(middle);
    layout->addStretch();

    m_buttons = new TQKButtonPanel(this);
    m_buttons->SetButtonsVisible({ btOK, btAbbrechen });
    m_buttons->SetOnClickOk([this](QObject *) {
        try {
            BtnOkClick();
        } catch (...) {
            HandleUnhandledException(std::current_exception());
        }
    });
    m_buttons->SetOnClickAbbrechen([this](QObject *) { reject(); });
    layout->addWidget(m_buttons);

    connect(m_cbxUserSettings, &QCheckBox::toggled, this, &TFromUpdateUserCfg::UpdateOkButton);
    connect(m_cbxOtherSettings, &QCheckBox::toggled, this, &TFromUpdateUserCfg::UpdateOkButton);

    // In authoring mode only the column widths are offered.
    TZubConfig *config = nullptr;
    try {
        config = GetConfig();
    } catch (const std::exception &) {
    }
    if (config && config->IsAuthoringMode()) {
        m_cbxOtherSettings->setChecked(false);
        m_cbxOtherSettings->hide();
    }
    SetHelpContext(5000);
    InitForm();
    adjustSize();
    UpdateOkButton();
}

TFromUpdateUserCfg::~TFromUpdateUserCfg() = default;

void TFromUpdateUserCfg::UpdateOkButton()
{
    if (TQKControlButton *ok = m_buttons->GetButton(btOK))
        ok->setEnabled(m_cbxUserSettings->isChecked() || m_cbxOtherSettings->isChecked());
}

void TFromUpdateUserCfg::showEvent(QShowEvent *event)
{
    // The main window's caption, with "&" shown as itself.
    if (QWidget *main = OwnerForm() ? static_cast<QWidget *>(OwnerForm()) : parentWidget())
        setWindowTitle(main->window()->windowTitle().replace(u"&"_s, u"&&"_s));
    TZubForm::showEvent(event);
}

void TFromUpdateUserCfg::BtnOkClick()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restoreCursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    TZubDbsBase *dbs = GetDbs();
    TUserSettingsResetTarget target
        = ResetTargetOf(*dbs, GetUserSettings(), GetApiPluginManagerOrNil());
    ResetUserSettings(target,
        { m_cbxUserSettings->isChecked(),
            !m_cbxOtherSettings->isHidden() && m_cbxOtherSettings->isChecked() });
    if (OnSettingsChanged)
        OnSettingsChanged();
    accept();
}

bool ShowUpdateUserCfg(TZubForm *mainWindow, std::function<void()> settingsChanged)
{
    TFromUpdateUserCfg dialog(mainWindow);
    dialog.OnSettingsChanged = std::move(settingsChanged);
    return dialog.ShowModal() == QDialog::Accepted;
}

#include "moc_zub_reset_user_cfg_form.cpp"
