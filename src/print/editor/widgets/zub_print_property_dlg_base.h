#pragma once

// What the small dialogs of layout properties share: a fixed-size form
// centred on the screen, owned by the main window, with its content above
// the standard button bar (OK and cancel), and the length edits that show
// tenth-millimetres in the layout's unit. A dialog writes into the edited
// property only when the user confirms; without a user (daemon mode,
// tests) no dialog is shown and the answer is cancel.

#include "ui/widgets/zub_form.h"
#include "ui/zub_interaction.h"

#include <QString>

class QFormLayout;
class QLabel;
class QVBoxLayout;
class TPrintConfigBase;
class TPrintProperty;
class TQKButtonPanel;
class TQKFloatSpinEdit;
class TZubConfig;

class TFormPrintPropertyDlgBase : public TZubForm
{
    Q_OBJECT

public:
    // Without a button bar the dialog brings its own buttons.
    TFormPrintPropertyDlgBase(
        const QString &name, const QString &caption, bool withButtonPanel = true);

    QWidget *Content = nullptr;
    QVBoxLayout *ContentLayout = nullptr;
    TQKButtonPanel *ButtonPanel = nullptr;

    // The OK handler: writes the controls back and closes with OK.
    void ClickOk();
    // The cancel handler: closes with cancel, writes nothing.
    void ClickCancel() { done(mrCancel); }

    // Translates, orders the tabs and shows the dialog modally, centred on
    // the screen with a fixed border; cancel without a user.
    int RunModal();

protected:
    // Writes the controls into the edited object (before closing with OK).
    virtual void WriteBack() { }

    // A length edit with 4 decimals in the unit; its unit label follows it.
    TQKFloatSpinEdit *AddLengthEdit(QFormLayout *form, const QString &name, const QString &label,
        double minimum, double maximum, double step, int massSystem);
    int m_massSystem = 0;
};

// A length edit's value as tenth-millimetres, and back.
double LengthEditValue(const TQKFloatSpinEdit &edit, int massSystem);
void SetLengthEditValue(TQKFloatSpinEdit &edit, int massSystem, double tenthMillimetres);

// The layout root of the property: its node when that is one, else the
// nearest one above; none outside a layout.
TPrintConfigBase *LayoutRootOf(const TPrintProperty &property);
// The configuration of the layout root; none without one.
TZubConfig *LayoutConfigOf(TPrintConfigBase *root);
