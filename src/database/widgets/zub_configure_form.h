#pragma once

// The base of the database drivers' settings dialogs. Each driver's dialog
// brings its own controls in one panel (PanelControls), which a caller may
// move into a window of its own (EmbedControls); settings are also read and
// written by number (GetSettingText, SetSettingText), each driver's numbers
// its own.

#include "ui/widgets/zub_qkform.h"

#include <QString>
#include <QStringList>

#include <functional>

class TConfigureForm : public TQKForm
{
    Q_OBJECT

public:
    explicit TConfigureForm(QWidget *owner = nullptr);

    // Options the creator may set before loading.
    bool UseConfiguredServer = true;
    bool ShowPasswordPanel = true;
    QString DefaultServerPath;
    QString DefaultPort;
    QString DefaultServer;
    // OK saves before it closes.
    bool SaveOnOk = true;
    // When set, the "Anmeldeinformationen" button calls it (with whether the
    // Windows authentication may be offered) instead of the stored-login
    // dialog.
    std::function<void(bool offerWindowsAuthentication)> OnLoginInfo;
    bool ServerModeOnly = false;

    virtual QString GetSettingText(int) const { return QString(); }
    virtual void SetSettingText(int, const QString &) { }
    // Moves the panel of controls into the parent, or back without one.
    virtual void EmbedControls(QWidget *parent);
    virtual void SaveSettings() { }
    virtual void LoadSettings() = 0;
    virtual void ReservedDialogCall(int, int) { }
    // The check of the values before they are saved: an override sets ok
    // false and adds its messages; the base finds nothing.
    virtual void CheckData(bool &ok, QStringList &messages);

    QWidget *PanelControls = nullptr;

protected:
    // Builds the dialog's frame: PanelControls above the button bar; OK
    // saves (with SaveOnOk) and accepts, Cancel rejects.
    void BuildFrame();

private:
    void ClickOk();
};
