#pragma once

// The data-bound text editor: what kind of text a page text, a cell or a
// heading shows (a fixed text, one database column, one part property, one
// function, one control-file value, or a formatted text made of several
// fields placed by a format string) and the text itself. Each single kind
// has its own text-source picker bound to a working field of its own; the
// formatted text lists its fields and opens a picker on the selected one.
// Everything happens on a working copy; the text takes it on OK.

#include "print/editor/widgets/zub_print_property_dlg_base.h"

#include "print/zub_print_layout_text_data.h"

#include <QPoint>

#include <array>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class TFormPrintPropertyDlgDataBaseFieldHelpDlg;
class TPrintConfigBase;
class TQKSprachEdit;
class TQKTitle;

class TFormPrintPropertyDlgDataBaseField : public TFormPrintPropertyDlgBase
{
    Q_OBJECT

public:
    TFormPrintPropertyDlgDataBaseField();
    ~TFormPrintPropertyDlgDataBaseField() override;

    // Edits the text modally with the settings of its node (the point is
    // not used); the modal result.
    static int Execute(const QPoint &position, TPrintPropertyTextData &property);
    // As above with the field chooser's data context given by the text.
    static int Execute(const QPoint &position, TPrintPropertyTextData &property, int dataContext);

    // Binds the text with the settings of its node; writes nothing into it.
    void Init(TPrintPropertyTextData &property, bool allowHigherLevel, int dataContext,
        quint32 allowedKinds, quint16 chooserFlags);

    // The kind of the selected kind entry; 3 (fixed text) when none or
    // outside 0 to 5.
    int SelectedKind() const;
    // Shows the page of the selected kind and fits the form to it.
    void ComboArtXChange();
    // The rows of the formatted text's fields; the selection is kept.
    void FillFieldList();
    // Opens the picker of the selected row's field (none without a row).
    void SelectField();
    void NewFieldClick();
    void DeleteFieldClick();
    void MoveFieldClick(int step);

    TPrintPropertyTextData &WorkingCopy() const { return *m_work; }
    // The working field and picker of a single kind (0, 1, 2, 3 or 5).
    TPrintPropertyTextDataField &WorkingField(int kind) const;
    TFormPrintPropertyDlgDataBaseFieldHelpDlg *FieldEditor(int kind) const;
    // The picker of the formatted text's selected field; none without.
    TFormPrintPropertyDlgDataBaseFieldHelpDlg *SelectedFieldEditor() const
    {
        return m_fieldEditor.get();
    }

    TQKTitle *QKTitle = nullptr;
    QWidget *PanelTop = nullptr;
    QComboBox *ComboArtX = nullptr;
    QStackedWidget *Notebook = nullptr;
    QGroupBox *GroupSprache = nullptr;
    QComboBox *boxSprache = nullptr;
    QLineEdit *MemoFormat = nullptr;
    TQKSprachEdit *SprachMemoFormat = nullptr;
    QListWidget *ListBoxFields = nullptr;
    QPushButton *ButtonNew = nullptr;
    QPushButton *ButtonDelete = nullptr;
    QPushButton *ButtonUp = nullptr;
    QPushButton *ButtonDown = nullptr;
    QWidget *PanelFormatField = nullptr;
    QLabel *LabelNoField = nullptr;

protected:
    void WriteBack() override;

private:
    struct TEditorDeleter {
        void operator()(TFormPrintPropertyDlgDataBaseFieldHelpDlg *editor) const;
    };
    using TEditorPtr = std::unique_ptr<TFormPrintPropertyDlgDataBaseFieldHelpDlg, TEditorDeleter>;

    // The plain edit for a language-neutral text, else the multilingual
    // one; the text goes over in the multilingual edit's current language.
    void UpdateFormatEdits();
    // The page of a kind.
    static int PageOfKind(int kind);
    void SelectKind(int kind);
    TZubConfig *Config() const;

    TPrintPropertyTextData *m_property = nullptr;
    std::unique_ptr<TPrintPropertyTextData> m_work;
    // indexed by kind; 4 (formatted) has none
    std::array<std::unique_ptr<TPrintPropertyTextDataField>, 6> m_fields;
    std::array<TFormPrintPropertyDlgDataBaseFieldHelpDlg *, 6> m_editors {};
    TEditorPtr m_fieldEditor;
    TPrintConfigBase *m_root = nullptr;
    quint32 m_allowedKinds = tdbAll;
    bool m_allowHigherLevel = false;
    int m_dataContext = 0;
    quint16 m_chooserFlags = 0;
};
