#pragma once

// Two modal dialogs that ask for one line of text.
//  - TElInputDialog: a small box with a prompt, an edit, OK and Cancel, sized
//    in dialog units of its font; serves InputBox.
//  - TInputDialog: a program form with a title strip, the edit and the button
//    bar; serves ShowInputDialog and AskText, with an optional check of the
//    text and a letter-case setting.
// Nobody can answer while the program runs non-interactively: then both
// return false at once.

#include "ui/widgets/zub_qkform.h"

#include <QDialog>
#include <QFont>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class TQKButtonPanel;
class TQKTitle;

// The captions of the input box's buttons, process-wide.
QString &InputBoxOkCaption();
QString &InputBoxCancelCaption();

class TElInputDialog : public QObject
{
    Q_OBJECT

public:
    // (sender, value: may be changed, can accept: decides whether OK is enabled)
    using TValidateEvent = std::function<void(QObject *sender, QString &value, bool &canAccept)>;
    using TKeyPressEvent = std::function<void(QObject *sender, QChar &key)>;

    explicit TElInputDialog(QObject *parent = nullptr);

    QString Caption;
    QString Prompt;
    // The prompt as simple HTML.
    bool IsHTML = false;
    QString Value;
    // Not null: the edit hides what is typed.
    QChar PasswordChar;
    TValidateEvent OnValidateInput;
    TKeyPressEvent OnEditorKeyPress;

    QFont Font() const { return m_font; }
    // Assigning a font switches ParentFont off.
    void SetFont(const QFont &font);
    bool ParentFont() const { return m_parentFont; }
    void SetParentFont(bool parentFont);

    // Shows the box modally; true, and Value updated, when it closed with OK.
    bool Execute();

    // The box while it is shown (tests).
    QDialog *Form() const { return m_form; }

private:
    QFont m_font;
    bool m_parentFont = true;
    QDialog *m_form = nullptr;
};

// Asks for a line of text; true when confirmed (value updated).
bool InputBox(const QString &caption, const QString &prompt, QString &value, bool promptIsHtml);

enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };

class TInputDialog;
// (the form, the current text, accept: starts true)
using TInputValidation = std::function<void(TInputDialog *form, const QString &text, bool &accept)>;

class TInputDialog : public TQKForm
{
    Q_OBJECT

public:
    explicit TInputDialog(QWidget *owner = nullptr);

    TQKTitle *QKTitle = nullptr;
    TQKButtonPanel *ButtonPanel = nullptr;
    QLineEdit *edtValue = nullptr;

    void SetValidation(TInputValidation validation) { m_validation = std::move(validation); }
    void SetCharCase(TEditCharCase charCase);
    // Sizes for the title's lines, hides an empty title, selects the text.
    void FormShow();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ButtonPanelClickOk();
    void ApplyCharCase();

    TInputValidation m_validation;
    TEditCharCase m_charCase = ecNormal;
    bool m_shownOnce = false;
};

// The input form; true when confirmed (value = the edit's text).
bool ShowInputDialog(const QString &caption, const QString &titleText, QString &value,
    TEditCharCase charCase = ecNormal, TInputValidation validation = {});
// ShowInputDialog with the default as start value; result set on OK.
bool AskText(
    const QString &caption, const QString &titleText, const QString &defaultValue, QString &result);
