#pragma once

// Two small editors of page and keyword-index settings: the grouping of the
// keyword index (its fields through the sort editor, the separator, the
// limit and continuation mark, with an example of a grouped value list),
// and the data-dependent page control of a page template (the condition
// under which the page is not printed and the one under which alone it is).

#include "print/editor/widgets/zub_print_property_dlg_base.h"

#include <QPoint>
#include <QStringList>

#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TPrintPropertyGrouping;
class TPrintPropertyPageDataFlow;

class TFormPrintPropertyDlgGrouping : public TFormPrintPropertyDlgBase
{
    Q_OBJECT

public:
    TFormPrintPropertyDlgGrouping();
    ~TFormPrintPropertyDlgGrouping() override;

    QGroupBox *GroupBoxEnabled = nullptr;
    QLabel *LabelFields = nullptr;
    QPushButton *ButtonFields = nullptr;
    QLineEdit *EditTrenner = nullptr;
    QGroupBox *GroupBoxLimit = nullptr;
    QSpinBox *EditMaxValues = nullptr;
    QLineEdit *EditPlatzhalter = nullptr;
    QLabel *LabelBeispiel = nullptr;

    TPrintPropertyGrouping &WorkingCopy() const { return *m_work; }
    void Init(TPrintPropertyGrouping &property);
    // The field label and the example after every change.
    void UpdateLabels();
    // Opens the sort editor on the working copy's fields.
    void ChangeFields();

    static int Execute(const QPoint &point, TPrintPropertyGrouping &property);

protected:
    void WriteBack() override;

private:
    TPrintPropertyGrouping *m_property = nullptr;
    std::unique_ptr<TPrintPropertyGrouping> m_work;
};

class TFormPrintPropertyDlgPageDataFlow : public TFormPrintPropertyDlgBase
{
    Q_OBJECT

public:
    TFormPrintPropertyDlgPageDataFlow();

    QComboBox *ConditionNotCombo = nullptr;
    QComboBox *ConditionOnlyCombo = nullptr;

    // The keys behind the entries of both combos; the first is empty (no
    // condition).
    const QStringList &Keys() const { return m_keys; }
    void Init(TPrintPropertyPageDataFlow &property);

    static int Execute(const QPoint &point, TPrintPropertyPageDataFlow &property);

protected:
    // Only here the property changes.
    void WriteBack() override;

private:
    TPrintPropertyPageDataFlow *m_property = nullptr;
    QStringList m_keys;
};
