#pragma once

// The chapter picker: a dialog on the chapter tree that answers the chosen
// position of the documentation.

#include "documents/zub_doku_position.h"
#include "ui/widgets/zub_form.h"

class QPushButton;
class TZubKapitelTreeView;

class TFormDlgSelectDoku : public TZubForm
{
    Q_OBJECT

public:
    explicit TFormDlgSelectDoku(QWidget *owner = nullptr);

    TZubKapitelTreeView *Tree() const { return m_tree; }
    QPushButton *OkButton() const { return m_ok; }
    QPushButton *CancelButton() const { return m_cancel; }
    // OK needs a chapter (a selected item whose chapter is not empty).
    void SetChapterNeeded(bool needed);
    void UpdateOk();

private:
    TZubKapitelTreeView *m_tree = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    bool m_chapterNeeded = false;
};

// Lets the user choose a position below the root (in the language when one
// is given); true and the position on OK, false and the position unchanged
// otherwise.
bool SelectDokuPosition(TDokuKapitelPosition &position, bool applyFilter, QWidget *owner,
    const QString &language, bool chapterNeeded, const TDokuKapitelPosition &root);

// Runs a picker before it is shown modally (tests script the dialog).
void SetSelectDokuDialogHook(std::function<void(TFormDlgSelectDoku &dialog)> hook);
