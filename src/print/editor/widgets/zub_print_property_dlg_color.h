#pragma once

// The dialog of a background colour: a colour, or a transparent background;
// for the second colour of table rows also the switch for alternating colours.

#include "print/editor/widgets/zub_print_property_dlg_base.h"

#include <QColor>
#include <QPoint>

class QCheckBox;
class QGroupBox;
class QPushButton;
class TPrintPropertyColor;
class TPrintPropertyColorSecondRow;

class TFormPrintPropertyDlgColor : public TFormPrintPropertyDlgBase
{
    Q_OBJECT

public:
    TFormPrintPropertyDlgColor();

    QCheckBox *CheckBoxTrans = nullptr;
    QPushButton *ColorBtn = nullptr;
    QCheckBox *cb_Active = nullptr;

    // The button's face colour.
    QColor ButtonColor() const { return m_color; }
    void SetButtonColor(const QColor &color);

    void Load(TPrintPropertyColor &property);
    void LoadSecondRow(TPrintPropertyColorSecondRow &property);
    void UpdateState();
    void ChooseColor();

    static int Execute(const QPoint &point, TPrintPropertyColor &property);
    static int ExecuteSecondRow(const QPoint &point, TPrintPropertyColorSecondRow &property);

protected:
    void WriteBack() override;

private:
    TPrintPropertyColor *m_property = nullptr;
    TPrintPropertyColorSecondRow *m_secondRow = nullptr;
    QColor m_color = Qt::white;
};

// A Windows colour value (0x00BBGGRR) as a colour, and back.
QColor ColorOfWindowsValue(int value);
int WindowsValueOfColor(const QColor &color);
