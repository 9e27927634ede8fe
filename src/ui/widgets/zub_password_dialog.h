#pragma once

// The password prompt: a small modal dialog that accepts only the password the
// caller expects (the update password of the project, for example). The
// dialog holds no password of its own; the entry is compared exactly.

#include "ui/widgets/zub_form.h"

class QLineEdit;
class TQKButtonPanel;

class TFormPasswort : public TZubForm
{
    Q_OBJECT

public:
    explicit TFormPasswort(QWidget *owner = nullptr);

    QLineEdit *EditPassword = nullptr;
    TQKButtonPanel *ButtonPanel = nullptr;

    void SetExpected(const QString &expected) { m_expected = expected; }

    // Closes with OK when the entry is the expected password; otherwise tells
    // the user and keeps the dialog open with the focus in the edit.
    void OKBtnClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString m_expected;
};

// Asks for the password; true exactly when the user entered the expected one
// and confirmed. False at once when the program runs non-interactively.
bool AskPassword(const QString &expected);
