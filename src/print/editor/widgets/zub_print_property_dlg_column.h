#pragma once

// The dialog of a table column's width and its three switches (fixed,
// growing, variant column), opened from the table editor's column header.

#include "print/editor/widgets/zub_print_property_dlg_base.h"

class QCheckBox;
class QGroupBox;
class TQKFloatSpinEdit;
struct TPrintColumnInfo;

class TFormDlgColumnProperties : public TFormPrintPropertyDlgBase
{
    Q_OBJECT

public:
    explicit TFormDlgColumnProperties(int massSystem);

    TQKFloatSpinEdit *EditSize = nullptr;
    QCheckBox *cb_Fixed = nullptr;
    QCheckBox *cb_Dynamic = nullptr;
    QCheckBox *cb_Matrix = nullptr;

    void Load(const TPrintColumnInfo &column, bool offersVariantColumns);
    // The column as the dialog shows it (the width rounded to whole
    // tenth-millimetres).
    void Store(TPrintColumnInfo &column) const;

    // True when confirmed; the column is written only then.
    static bool Execute(TPrintColumnInfo &column, int massSystem, bool offersVariantColumns);

protected:
    void showEvent(QShowEvent *event) override;
};
