#pragma once

// The dialog of a named printer setup of an output device: the name, which
// no other setup of the same device may carry, and the printer setup itself,
// edited in the printer setup dialog. The settings button does the work and
// closes the dialog; there is no OK button.

#include "print/editor/widgets/zub_print_property_dlg_base.h"

#include <QPoint>
#include <QStringList>

#include <functional>

class QLineEdit;
class QPushButton;
class TPrintPropertySetup;

class TFormPrintPropertyDlgSetup : public TFormPrintPropertyDlgBase
{
    Q_OBJECT

public:
    TFormPrintPropertyDlgSetup();

    QLineEdit *ed_SetupName = nullptr;
    QPushButton *Btn_Setup = nullptr;
    QPushButton *BitBtn1 = nullptr;

    // The setup names the device's other setups already carry.
    const QStringList &TakenNames() const { return m_taken; }
    void Load(TPrintPropertySetup &property);
    // The settings button: the name checked, the printer setup edited (in
    // the file that editSetupFile gets), taken over on OK.
    void BtnSetupClick();

    // Edits the printer setup file; the modal result. The printer setup
    // dialog unless a test answers for the user.
    std::function<int(const QString &fileName)> EditSetupFile;

    static int Execute(const QPoint &point, TPrintPropertySetup &property);

private:
    TPrintPropertySetup *m_property = nullptr;
    QStringList m_taken;
};
