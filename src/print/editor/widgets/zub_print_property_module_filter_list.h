#pragma once

// The editor of the rules that keep assemblies out of a catalogue print:
// the rules listed in their display form, the selected one edited in the
// rule panel below (what happens to the assembly, and which assemblies the
// rule is for). Every change of the panel is written into the rule of the
// working copy at once; the property takes the copy on OK.

#include "print/editor/widgets/zub_print_property_dlg_sort_field.h"

class QCheckBox;
class QComboBox;
class QRadioButton;
class TPrintPropertyModuleFilterList;
class TZubConfig;

class TFormPrintPropertyModuleFilterList : public TFormPrintPropertyListDlg
{
    Q_OBJECT

public:
    // The type combo lists the configuration's parts-list types.
    explicit TFormPrintPropertyModuleFilterList(TZubConfig *config);
    ~TFormPrintPropertyModuleFilterList() override;

    QWidget *PanelRule = nullptr;
    QGroupBox *GroupBoxAction = nullptr;
    QCheckBox *CheckBoxHideModule = nullptr;
    QCheckBox *CheckBoxShowInDirectory = nullptr;
    QCheckBox *CheckBoxShowInDirectoryIfValidChilds = nullptr;
    QCheckBox *CheckBoxUseSubModulesForPageNo = nullptr;
    QCheckBox *CheckBoxHideChilds = nullptr;
    QGroupBox *GroupBoxValidFor = nullptr;
    QRadioButton *RadioButtonNoImages = nullptr;
    QRadioButton *RadioButtonNoEntries = nullptr;
    QRadioButton *RadioButtonType = nullptr;
    QLabel *LabelType = nullptr;
    QComboBox *ComboType = nullptr;

    TPrintPropertyModuleFilterList &WorkingCopy() const { return *m_work; }
    void Init(TPrintPropertyModuleFilterList &property);

    static int Execute(
        const QPoint &point, TPrintPropertyModuleFilterList &property, TZubConfig *config);

protected:
    int EntryCount() const override;
    QString RowText(int row) const override;
    void AppendEntry() override;
    void DeleteEntry(int row) override;
    void ExchangeEntries(int i, int j) override;
    // Loads the rule into the panel; writing back waits until it is loaded.
    void OpenRowEditor(int row) override;
    // The row above, but the first at least and the last at most.
    int RowAfterDelete(int deleted) const override;
    void WriteBack() override;

private:
    // The whole panel into the selected rule, then the list is refilled.
    void PanelChanged();
    void UpdateEnabled();

    TPrintPropertyModuleFilterList *m_property = nullptr;
    std::unique_ptr<TPrintPropertyModuleFilterList> m_work;
    bool m_loading = false;
};
