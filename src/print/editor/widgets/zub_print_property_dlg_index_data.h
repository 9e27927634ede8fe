#pragma once

// The editors of what a page template adds to the page index and what a
// section adds to the table of contents: the field list in a group box
// whose check box is the property's flag. The fields are listed numbered
// with their display forms.

#include "print/editor/widgets/zub_print_property_dlg_sort_field.h"

class TPrintPropertyMainIndexData;
class TPrintPropertyPageIndexData;

class TFormPrintPropertyDlgPageIndexData : public TFormPrintPropertyFieldListDlg
{
    Q_OBJECT

public:
    TFormPrintPropertyDlgPageIndexData();
    ~TFormPrintPropertyDlgPageIndexData() override;

    TPrintPropertyPageIndexData &WorkingCopy() const { return *m_work; }
    void Init(TPrintPropertyPageIndexData &property);

    static int Execute(const QPoint &point, TPrintPropertyPageIndexData &property);

protected:
    void WriteBack() override;

private:
    TPrintPropertyPageIndexData *m_property = nullptr;
    std::unique_ptr<TPrintPropertyPageIndexData> m_work;
};

class TFormPrintPropertyDlgMainIndexData : public TFormPrintPropertyFieldListDlg
{
    Q_OBJECT

public:
    TFormPrintPropertyDlgMainIndexData();
    ~TFormPrintPropertyDlgMainIndexData() override;

    TPrintPropertyMainIndexData &WorkingCopy() const { return *m_work; }
    void Init(TPrintPropertyMainIndexData &property);

    static int Execute(const QPoint &point, TPrintPropertyMainIndexData &property);

protected:
    void WriteBack() override;

private:
    TPrintPropertyMainIndexData *m_property = nullptr;
    std::unique_ptr<TPrintPropertyMainIndexData> m_work;
};
