#pragma once

// The dialogs of two settings of catalogue layouts: the sort of the table
// of contents, and the matching of drawing sheets and parts-list entries.

#include "print/editor/widgets/zub_print_property_dlg_base.h"

#include <QPoint>

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TPrintPropertySortInhalt;
class TUseImageIndexValue;
class TZubConfig;

class TFormPrintPropertyDlgInhaltSortField : public TFormPrintPropertyDlgBase
{
    Q_OBJECT

public:
    TFormPrintPropertyDlgInhaltSortField();
    ~TFormPrintPropertyDlgInhaltSortField() override;

    QCheckBox *CheckBoxAsModules = nullptr;
    QCheckBox *CheckBoxStruct = nullptr;
    QPushButton *ButtonModuleSort = nullptr;

    TPrintPropertySortInhalt &WorkingCopy() const { return *m_work; }
    void Load(TPrintPropertySortInhalt &property);
    void UpdateEnabled();

    static int Execute(const QPoint &point, TPrintPropertySortInhalt &property);

protected:
    void WriteBack() override;

private:
    TPrintPropertySortInhalt *m_property = nullptr;
    std::unique_ptr<TPrintPropertySortInhalt> m_work;
};

class TFormPrintPropertyDlgUseImageIndex : public TFormPrintPropertyDlgBase
{
    Q_OBJECT

public:
    TFormPrintPropertyDlgUseImageIndex();

    QGroupBox *GroupBoxEnabled = nullptr;
    QComboBox *ComboBoxTyp = nullptr;
    QLabel *LabelField = nullptr;
    QLineEdit *EditField = nullptr;

    // The configuration whose catalogue the field chooser lists; without one
    // the field is typed.
    TZubConfig *Config = nullptr;

    void Load(TUseImageIndexValue &value);
    void UpdateState();

    static int Execute(const QPoint &point, TUseImageIndexValue &value, TZubConfig *config);

protected:
    void WriteBack() override;

private:
    void ChooseField();
    TUseImageIndexValue *m_value = nullptr;
};
