#pragma once

// The dialog of a print font: the font (name, size, styles, or the
// program's print font), the line spacing, a sample, and the standard font
// taken over from the nearest node above. Opened for a heading font it also
// switches the separate heading font on or off.

#include "print/editor/widgets/zub_print_property_dlg_base.h"

#include "print/zub_print_layout_font.h"

#include <QPoint>

class QCheckBox;
class QLabel;
class QPushButton;
class TPrintPropertyFont;
class TPrintPropertyFontHeadline;
class TQKFloatSpinEdit;

class TFormPrintPropertyDlgFont : public TFormPrintPropertyDlgBase
{
    Q_OBJECT

public:
    TFormPrintPropertyDlgFont();

    QLabel *lb_name = nullptr;
    QLabel *lb_size = nullptr;
    QLabel *lb_Style = nullptr;
    TQKFloatSpinEdit *EditZeilenAbstand = nullptr;
    QPushButton *ButtonSelectFont = nullptr;
    QCheckBox *cb_SysFont = nullptr;
    QLabel *LabelBeispiel = nullptr;
    QWidget *PanelActive = nullptr;
    QCheckBox *cb_Active = nullptr;

    // The font as it stands in the dialog.
    const TQKPrintFont &WorkingFont() const { return m_font; }

    void Load(TPrintPropertyFont &property);
    // Shows the heading switch, checked from the property's flag.
    void LoadHeadline(TPrintPropertyFontHeadline &property);
    // Takes the chosen font (the font dialog's answer).
    void TakeChosenFont(const QFont &chosen);
    void SelectFont();
    void TakeStandardFont();
    void ShowTexts();
    void UpdateEnabled();

    static int Execute(const QPoint &point, TPrintPropertyFont &property);
    static int ExecuteHeadline(const QPoint &point, TPrintPropertyFontHeadline &property);

protected:
    void WriteBack() override;

private:
    TPrintPropertyFont *m_property = nullptr;
    TPrintPropertyFontHeadline *m_headline = nullptr;
    TQKPrintFont m_font;
};
