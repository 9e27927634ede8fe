#pragma once

// The form-field style editor: how many character boxes a form field has,
// how wide and high each box is and which of its four lines are drawn how
// thick, for all boxes at once or for one of them, with a preview that the
// form field itself draws. Works on a working copy; the style takes it on OK.

#include "print/editor/widgets/zub_print_property_dlg_base.h"

#include "print/zub_print_layout_drawing.h"

#include <QPoint>

#include <array>
#include <memory>

class QComboBox;
class QScrollArea;
class QSpinBox;
class TPenWidthCombo;
class TPrintDataTextFormularObject;
class TPrintPropertyFormularFieldStyle;
class TQKFloatSpinEdit;

// The painter of the preview: 500 × 500 pixels for 100 × 100 mm.
class TPrintPainterDlg : public TPrintPainter
{
public:
    TPrintPainterDlg();
    void SetCanvas(QPainter *canvas) { Canvas = canvas; }
};

class TFormFormularFieldDlg : public TFormPrintPropertyDlgBase
{
    Q_OBJECT

public:
    explicit TFormFormularFieldDlg(int massSystem = 0);
    ~TFormFormularFieldDlg() override;

    // Edits the style modally in the unit system (the point is not used);
    // the modal result.
    static int Execute(
        const QPoint &position, TPrintPropertyFormularFieldStyle &style, int massSystem);

    void Init(TPrintPropertyFormularFieldStyle &style);
    // The controls into the working copy (sizes, box count, the lines of the
    // chosen boxes), then the cell list and the preview.
    void ApplyControls();
    // The cell list "Alle", "1" … count; the line lists show the lines the
    // chosen boxes share (no selection where they differ).
    void UpdateCellCombo();
    // The boxes the lines apply to: every one for "Alle", else the chosen one.
    QList<int> SelectedCells() const;

    TPrintPropertyFormularFieldStyle &WorkingCopy() const { return *m_work; }

    TQKFloatSpinEdit *EditWidth = nullptr;
    TQKFloatSpinEdit *EditHeight = nullptr;
    QSpinBox *EditCharCount = nullptr;
    QComboBox *ComboBoxFieldSelect = nullptr;
    // left, right, top, bottom
    std::array<TPenWidthCombo *, 4> LineCombos {};
    QScrollArea *ScrollBoxPreview = nullptr;
    QWidget *pbPreview = nullptr;

protected:
    void WriteBack() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The preview's size from the form field it draws.
    void UpdatePreviewSize();
    void PaintPreview();
    // The form field the preview draws: the style's node, at the top left.
    std::unique_ptr<TPrintDataTextFormularObject> PreviewObject() const;

    TPrintPropertyFormularFieldStyle *m_style = nullptr;
    std::unique_ptr<TPrintPropertyFormularFieldStyle> m_work;
    bool m_updating = false;
};
