#pragma once

// The dialog of page margins (front and back side, each a shift in X and Y)
// with a preview of each side, and the dialog of a text's alignment in its
// object with the four inner margins.

#include "print/editor/widgets/zub_print_property_dlg_base.h"

#include "print/zub_print_layout_values.h"

#include <QPoint>

#include <array>

class QAbstractButton;
class QButtonGroup;
class QLabel;
class TPrintOffset;
class TPrintPropertyAlign;
class TQKFloatSpinEdit;
class TQKLabel;

class TFormPrintPropertyDlgOffset : public TFormPrintPropertyDlgBase
{
    Q_OBJECT

public:
    explicit TFormPrintPropertyDlgOffset(int massSystem);

    TQKFloatSpinEdit *EditREX = nullptr;
    TQKFloatSpinEdit *EditREY = nullptr;
    TQKFloatSpinEdit *EditLiX = nullptr;
    TQKFloatSpinEdit *EditLiY = nullptr;
    QWidget *PaintBox = nullptr;
    QWidget *PaintBox1 = nullptr;

    void Load(TPrintOffset &offset);
    // The rectangle a preview draws for the margins x, y in the unit, on a
    // paint box of the size that stands for an A4 portrait page inside a
    // panel of the client size.
    static QRect PreviewRect(
        int massSystem, double x, double y, const QSize &paintBox, const QSize &panel);

    static int Execute(const QPoint &point, TPrintOffset &offset, int massSystem);

protected:
    void WriteBack() override;

private:
    TPrintOffset *m_offset = nullptr;
};

class TPropertyDlgAlign : public TFormPrintPropertyDlgBase
{
    Q_OBJECT

public:
    explicit TPropertyDlgAlign(int massSystem);

    // In control order: the alignment code is the index.
    std::array<QAbstractButton *, 9> Buttons {};
    QWidget *PanelButtons = nullptr;
    TQKFloatSpinEdit *EditLeft = nullptr;
    TQKFloatSpinEdit *EditTop = nullptr;
    TQKFloatSpinEdit *EditRight = nullptr;
    TQKFloatSpinEdit *EditBottom = nullptr;
    QWidget *PanelCell = nullptr;
    QWidget *Pan_in = nullptr;
    TQKLabel *Lb_BSP = nullptr;

    void Load(TPrintPropertyAlign &property);
    // The pressed button's index (the highest pressed wins); 0 when none.
    int PressedAlign() const;
    void UpdatePreview();

    static int Execute(const QPoint &point, TPrintPropertyAlign &property);

protected:
    void WriteBack() override;

private:
    TPrintPropertyAlign *m_property = nullptr;
    TPrintPosition m_position;
    bool m_loading = true;
};
