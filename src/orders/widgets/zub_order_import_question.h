#pragma once

// The question of the order import: the file's lines into a new basket, into
// the current one, or not at all.

#include "ui/zub_interaction.h"

#include <QDialog>

class QPushButton;

class TFormLoadOrderQuestionForm : public QDialog
{
    Q_OBJECT

public:
    explicit TFormLoadOrderQuestionForm(QWidget *parent = nullptr);

    // mrNo for a new basket, mrYes for the current one, mrCancel.
    int Ask();
    // The answer the form gives without showing itself (non-interactive).
    static int AskOrCancel(QWidget *parent);

    QPushButton *NewBasketButton = nullptr;
    QPushButton *CurrentBasketButton = nullptr;
    QPushButton *CancelButton = nullptr;

private:
    int m_answer = mrCancel;
};
