#pragma once

// The position and size of a page object: X, Y, width, height, the edge it
// is anchored to and its automatic height, shown on a miniature of the page
// or band the object lies in with the margins of both page sides. The
// position changes only on OK.

#include "print/zub_print_layout_values.h"

#include "ui/widgets/zub_form.h"

class QCheckBox;
class QComboBox;
class QLabel;
class TPrintPropertyPosition;
class TQKButtonPanel;
class TQKFloatSpinEdit;

class TFormPrintPropertyDlgPosition : public TZubForm
{
    Q_OBJECT

public:
    explicit TFormPrintPropertyDlgPosition(QWidget *owner = nullptr);
    ~TFormPrintPropertyDlgPosition() override;

    // Edits the property's position modally (the point is not used).
    static int Execute(const QPoint &screenPoint, TPrintPropertyPosition &property, int massSystem);

    // Takes the page or band area of the property's node, then the values.
    void LoadProperty(TPrintPropertyPosition &property, int massSystem);
    // The edits, the anchoring and the automatic height into the position.
    void ButtonPanelClickOk();
    // The enable and show state of the controls for the anchoring.
    void UpdateControls();
    // The selected anchoring; 0 outside 0-4.
    int Anchoring() const;

    // The area the miniature shows, in tenth-millimetres.
    int PageWidth = 2100;
    int PageHeight = 2970;
    TPrintPoint BackMargin;
    TPrintPoint FrontMargin;

    TQKFloatSpinEdit *EditX = nullptr;
    TQKFloatSpinEdit *EditY = nullptr;
    TQKFloatSpinEdit *EditWidth = nullptr;
    TQKFloatSpinEdit *EditHeight = nullptr;
    TQKFloatSpinEdit *EditHeightMax = nullptr;
    TQKFloatSpinEdit *EditHeightMin = nullptr;
    QComboBox *ComboBoxPos = nullptr;
    QCheckBox *CheckBoxAutoHeight = nullptr;
    QWidget *PanelMaxHeight = nullptr;
    QWidget *PanelMinHeight = nullptr;
    QWidget *PaintBox = nullptr;
    TQKButtonPanel *ButtonPanel = nullptr;

    // The rectangles (pixels of a paint box of the size) the miniature
    // draws: the page, then the object's outlines.
    QRect PagePixels(const QSize &box) const;
    QList<QRect> OutlinePixels(const QSize &box) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FindArea(TPrintPropertyPosition &property);
    void PaintPreview(QWidget &target);
    double Scale(const QSize &box) const;
    QPoint Map(const QSize &box, double x, double y) const;

    TPrintPosition *m_position = nullptr;
    int m_massSystem = MassSystemCm;
    QList<QLabel *> m_unitLabels;
};
