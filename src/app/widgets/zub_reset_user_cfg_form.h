#pragma once

// The dialog that puts the user's own settings back to those of a new
// installation (column widths and alignments, and the other user data).

#include "ui/widgets/zub_form.h"

#include <functional>

class QCheckBox;
class QGroupBox;
class TQKButtonPanel;
class TQKTitle;

class TFromUpdateUserCfg : public TZubForm
{
    Q_OBJECT

public:
    // The configuration, database and user settings come from the owner
    // chain (normally the main window).
    explicit TFromUpdateUserCfg(QWidget *owner = nullptr);
    ~TFromUpdateUserCfg() override;

    // Runs after a reset (the main window's settings-changed refresh).
    std::function<void()> OnSettingsChanged;

    QCheckBox *UserSettingsBox() const { return m_cbxUserSettings; }
    QCheckBox *OtherSettingsBox() const { return m_cbxOtherSettings; }
    TQKButtonPanel *ButtonPanel() const { return m_buttons; }

    // The OK button's work: the reset, the refresh, the dialog accepted.
    // Errors reach the caller.
    void BtnOkClick();
    // OK is enabled while at least one box is ticked.
    void UpdateOkButton();

protected:
    void showEvent(QShowEvent *event) override;

private:
    TQKTitle *m_title = nullptr;
    QGroupBox *m_gbxSettings = nullptr;
    QCheckBox *m_cbxUserSettings = nullptr;
    QCheckBox *m_cbxOtherSettings = nullptr;
    TQKButtonPanel *m_buttons = nullptr;
};

// Shows the dialog modally over the main window; settingsChanged runs after a
// reset. True when the settings were reset.
bool ShowUpdateUserCfg(TZubForm *mainWindow, std::function<void()> settingsChanged);
