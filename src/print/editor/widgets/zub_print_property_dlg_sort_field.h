#pragma once

// The list editors of layout properties: a list of entries with the
// buttons new, delete, up and down, and below it the editor of the
// selected entry. The field-list editors (the sort here, the page index and
// the table of contents beside it) edit each field in the text-source
// picker; the module filter edits its rules in a panel of its own. Every
// editor works on a copy of the property and writes it back only on OK.

#include "print/editor/widgets/zub_print_property_dlg_base.h"

#include <QPoint>

#include <memory>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class TFormPrintPropertyDlgDataBaseFieldHelpDlg;
class TPrintConfigBase;
class TPrintProperty;
class TPrintPropertyFieldList;
class TPrintPropertySort;

class TFormPrintPropertyListDlg : public TFormPrintPropertyDlgBase
{
    Q_OBJECT

public:
    // An index editor's list sits in a group box whose check box is the
    // property's flag (the title); without a title the box has none.
    TFormPrintPropertyListDlg(const QString &name, const QString &caption, const QString &listLabel,
        const QString &editorLabel, const QString &groupTitle);

    QGroupBox *GroupBoxList = nullptr;
    QLabel *LabelFields = nullptr;
    QListWidget *ListBoxFields = nullptr;
    QLabel *LabelProperty = nullptr;
    QPushButton *ButtonNew = nullptr;
    QPushButton *ButtonDelete = nullptr;
    QPushButton *ButtonUp = nullptr;
    QPushButton *ButtonDown = nullptr;

    // Refills the list from the working copy; the selected row stays.
    void FillList();
    // Selects the row (-1 none) and opens its editor.
    void SelectRow(int row);
    int SelectedRow() const;

    void ClickNew();
    // Removes the selected entry without asking.
    void ClickDelete();
    void ClickUp();
    void ClickDown();

protected:
    virtual int EntryCount() const = 0;
    virtual QString RowText(int row) const = 0;
    virtual void AppendEntry() = 0;
    virtual void DeleteEntry(int row) = 0;
    virtual void ExchangeEntries(int i, int j) = 0;
    // Closes the editor of the previous row and opens the row's (-1: none).
    virtual void OpenRowEditor(int row) = 0;
    // The row selected after the row was deleted: the one above, none after
    // the first.
    virtual int RowAfterDelete(int deleted) const { return deleted - 1; }
    // Where the editor of the selected row goes.
    QVBoxLayout *EditorLayout = nullptr;

private:
    void Move(int by);
    bool m_filling = false;
};

// A list editor of data fields: each field edited in the text-source picker
// bound to the field of the working copy.
class TFormPrintPropertyFieldListDlg : public TFormPrintPropertyListDlg
{
    Q_OBJECT

public:
    TFormPrintPropertyFieldListDlg(const QString &name, const QString &caption,
        const QString &groupTitle, quint8 allowedKinds, bool numberedRows);
    ~TFormPrintPropertyFieldListDlg() override;

    // Holds the picker; says "kein Feld ausgewählt" while no field is selected.
    QWidget *PanelFormatField = nullptr;
    // The picker of the selected field; none while no field is selected.
    TFormPrintPropertyDlgDataBaseFieldHelpDlg *Picker = nullptr;

protected:
    // Binds the list to the working copy and takes the edited property's
    // layout root, tables and higher-level lookup for the picker; row 0 is
    // selected.
    void Bind(TPrintPropertyFieldList &work, const TPrintProperty &property,
        const QStringList &tables, bool higherLevel);

    int EntryCount() const override;
    QString RowText(int row) const override;
    void AppendEntry() override;
    void DeleteEntry(int row) override;
    void ExchangeEntries(int i, int j) override;
    void OpenRowEditor(int row) override;

private:
    void FreePicker();

    TPrintPropertyFieldList *m_work = nullptr;
    TPrintConfigBase *m_root = nullptr;
    QLabel *m_noField = nullptr;
    QStringList m_tables;
    quint8 m_allowedKinds = 0;
    bool m_numbered = false;
    bool m_higherLevel = false;
};

class TFormPrintPropertyDlgSortField : public TFormPrintPropertyFieldListDlg
{
    Q_OBJECT

public:
    TFormPrintPropertyDlgSortField();
    ~TFormPrintPropertyDlgSortField() override;

    TPrintPropertySort &WorkingCopy() const { return *m_work; }
    void Init(TPrintPropertySort &property);

    static int Execute(const QPoint &point, TPrintPropertySort &property);

protected:
    void WriteBack() override;

private:
    TPrintPropertySort *m_property = nullptr;
    std::unique_ptr<TPrintPropertySort> m_work;
};
