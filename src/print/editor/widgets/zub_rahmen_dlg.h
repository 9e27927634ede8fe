#pragma once

// The frame editor: no frame, a contour of one line width, or a custom frame
// whose sides the user switches one by one by clicking them in a small
// drawing of a page. The dialog edits a working copy and writes it into the
// frame only on OK.

#include "print/zub_print_layout_values.h"

#include "ui/widgets/zub_form.h"

class QComboBox;
class QLabel;
class QListWidget;
class TQKButtonPanel;

// The side of the preview drawing a click at (x, y) hits.
enum TRahmenSide : quint8 { rsNone = 0, rsTop, rsLeft, rsRight, rsBottom };
TRahmenSide RahmenSideAt(int x, int y);

class TFormRahmenDlg : public TZubForm
{
    Q_OBJECT

public:
    explicit TFormRahmenDlg(QWidget *owner = nullptr);
    ~TFormRahmenDlg() override;

    // Edits the frame modally (the point is not used); the modal result.
    static int Execute(const QPoint &screenPoint, TPrintFrame &frame);

    // Copies the frame into the working frame and shows it.
    void LoadFrame(TPrintFrame &frame);
    // Selects entry max(0, width - 1) of the width list and applies it.
    void SetLineWidth(int width);
    const TPrintFrame &WorkingFrame() const { return m_work; }

    // The kind chosen in the thumbnail list applied to the working frame.
    void ListClick();
    void PenWidthComboChange();
    // A press on the preview at (x, y), any button.
    void PreviewMouseDown(int x, int y);
    void BtnOkClick();

    QListWidget *List = nullptr;
    QLabel *Pfeil0 = nullptr;
    QLabel *Pfeil1 = nullptr;
    QLabel *Pfeil2 = nullptr;
    QComboBox *PenWidthCombo = nullptr;
    QWidget *pbPreview = nullptr;
    TQKButtonPanel *ButtonPanel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void PaintPreview(QWidget &target);

    TPrintFrame *m_frame = nullptr;
    TPrintFrame m_work;
    bool m_shownOnce = false;
};
