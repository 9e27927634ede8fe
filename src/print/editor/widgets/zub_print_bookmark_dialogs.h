#pragma once

// The dialogs of the PDF bookmark settings of catalogue layouts: the whole
// setting (the languages that get bookmarks, an extra root node, bookmarks
// of sections, headings of their own for assemblies of a parts-list type)
// and one such heading (its parts-list type and its data-bound text). Both
// work on a copy and write back only on OK.

#include "print/editor/widgets/zub_print_property_dlg_base.h"

#include <QPoint>

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class TNamedTextData;
class TPrintPropertyPDFBookMarks;
class TQKSprachEdit;

class TFormPrintPropertyDlgPDFBookmarks : public TFormPrintPropertyDlgBase
{
    Q_OBJECT

public:
    TFormPrintPropertyDlgPDFBookmarks();
    ~TFormPrintPropertyDlgPDFBookmarks() override;

    std::array<QCheckBox *, 5> CheckBoxLanguage {};
    QGroupBox *GroupBoxUseRootNode = nullptr;
    TQKSprachEdit *SprachEditRootNodeText = nullptr;
    QGroupBox *GroupBoxSectionTexts = nullptr;
    QLineEdit *EditSectionTexts = nullptr;
    QGroupBox *GroupBoxUserDefinedModuleTexts = nullptr;
    QListWidget *ListBoxUserDefinedModuleTexts = nullptr;
    QPushButton *btnNew = nullptr;
    QPushButton *btnEdit = nullptr;
    QPushButton *btnDelete = nullptr;
    QPushButton *btnUp = nullptr;
    QPushButton *btnDown = nullptr;

    TPrintPropertyPDFBookMarks &WorkingCopy() const { return *m_work; }

    void Init(TPrintPropertyPDFBookMarks &property);
    void FillList();
    void UpdateControls();
    void EditSectionText();
    void NewClick();
    void EditClick();
    void DeleteClick();
    void MoveClick(int step);

    static int Execute(const QPoint &point, TPrintPropertyPDFBookMarks &property);

protected:
    void WriteBack() override;

private:
    TPrintPropertyPDFBookMarks *m_property = nullptr;
    std::unique_ptr<TPrintPropertyPDFBookMarks> m_work;
};

class TFormPrintPropertyDlgNamedTextData : public TFormPrintPropertyDlgBase
{
    Q_OBJECT

public:
    TFormPrintPropertyDlgNamedTextData();
    ~TFormPrintPropertyDlgNamedTextData() override;

    QLineEdit *EditText = nullptr;
    QComboBox *ComboBoxTyp = nullptr;

    TNamedTextData &WorkingCopy() const { return *m_work; }
    void Init(TNamedTextData &text);
    // The "..." of the text: the data-bound text editor on a copy.
    void EditTextClick();

    static int Execute(const QPoint &point, TNamedTextData &text);

protected:
    void WriteBack() override;

private:
    void ShowText();

    TNamedTextData *m_text = nullptr;
    std::unique_ptr<TNamedTextData> m_work;
};
