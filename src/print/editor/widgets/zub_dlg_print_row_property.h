#pragma once

// The row filter editor: the elements of a filter on a one-row grid, one
// column per element (an operator or a text field), edited through a popup
// menu mirrored on a tool bar, with a test that asks for the fields' values
// and shows the result. In row mode it also edits the height and automatic
// height of a table row group. Nothing is written before OK.
//
// Its element dialog edits one element: an operator from a list, or a field
// through the text-source picker on a copy of the field.

#include "print/editor/zub_print_filter_clipboard.h"

#include "ui/widgets/zub_form.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QStackedWidget;
class TFormPrintPropertyDlgDataBaseFieldHelpDlg;
class TPrintConfigBase;
class TQKAdvStringGrid;
class TQKButtonPanel;
class TQKEditToolBar;
class TQKFloatSpinEdit;
class TQKTitle;

class TFormDlgPrintRowProperty : public TZubForm
{
    Q_OBJECT

public:
    explicit TFormDlgPrintRowProperty(QWidget *owner = nullptr);
    ~TFormDlgPrintRowProperty() override;

    // Edits the filter (and in row mode the row height in tenth-millimetres
    // and its automatic height) modally; true on OK.
    static bool Execute(double &rowHeight, bool &autoHeight, TPrintPropertyRowFilter &filter,
        int massSystem, bool showHigherLevel, int dataContext, bool rowMode);

    // Takes the values into the controls and the working filter.
    void Load(double rowHeight, bool autoHeight, const TPrintPropertyRowFilter &filter,
        int massSystem, bool showHigherLevel, int dataContext, bool rowMode);
    // The grid shows the working filter; the current column is kept.
    void ShowGrid();

    // The actions of the popup menu on the current column.
    void NewField();
    void NewOperator(const QString &token);
    void EditCurrent();
    void MoveLeft();
    void MoveRight();
    void DeleteCurrent();
    void CopyFilter();
    void PasteFilter();
    // Asks for the fields' test values and shows the result; false when an
    // answer was cancelled.
    bool RunTest();
    void ButtonPanelClickOk();

    TPrintPropertyRowFilter &WorkingFilter() { return m_filter; }
    TPrintFilterEditor &Editor() { return m_editor; }
    // The row height as OK stored it, in whole tenth-millimetres.
    double RowHeight() const { return m_rowHeight; }
    // The last text the test showed.
    QString LastTestText;

    QWidget *pnlRow = nullptr;
    TQKFloatSpinEdit *EditSize = nullptr;
    QLabel *LabelUnit = nullptr;
    QCheckBox *cb_AutoHeight = nullptr;
    QWidget *PanelToolbar = nullptr;
    TQKEditToolBar *ToolBar = nullptr;
    TQKAdvStringGrid *GridFilter = nullptr;
    TQKTitle *QKTitle = nullptr;
    QMenu *popGrid = nullptr;
    TQKButtonPanel *ButtonPanel = nullptr;

private:
    void BuildMenu();
    void SelectColumn(int column);
    // The grid's current column, kept in step with the editor.
    int CurrentColumn();

    TPrintPropertyRowFilter m_filter;
    TPrintFilterEditor m_editor;
    TPrintConfigBase *m_root = nullptr;
    double m_rowHeight = 0;
    int m_massSystem = 0;
    bool m_showHigherLevel = true;
    int m_dataContext = 0;
    bool m_rowMode = false;
    bool m_showing = false;
};

class TFormDlgPrintRowPropertyFilterField : public TZubForm
{
    Q_OBJECT

public:
    explicit TFormDlgPrintRowPropertyFilterField(QWidget *owner = nullptr);
    ~TFormDlgPrintRowPropertyFilterField() override;

    // Edits the element modally; true on OK.
    static bool Execute(
        TPrintRowFilterItem &item, TPrintConfigBase *root, bool showHigherLevel, int dataContext);

    void Load(
        TPrintRowFilterItem &item, TPrintConfigBase *root, bool showHigherLevel, int dataContext);
    // The operator's choice or the working field into the element.
    void ButtonPanelClickOk();

    TPrintPropertyTextDataField &WorkingField() { return m_field; }

    QStackedWidget *Notebook = nullptr;
    QWidget *tshStandard = nullptr;
    QWidget *tshFelder = nullptr;
    QComboBox *ComboBoxOP = nullptr;
    TFormPrintPropertyDlgDataBaseFieldHelpDlg *Picker = nullptr;
    TQKButtonPanel *ButtonPanel = nullptr;

private:
    TPrintRowFilterItem *m_item = nullptr;
    TPrintPropertyTextDataField m_field;
};
