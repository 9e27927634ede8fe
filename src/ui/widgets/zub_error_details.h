#pragma once

// The error details window: every entry of an error list as one line of a
// scrolling text, with a button that saves the text as a log file. Also the
// display through which the error list's logic shows its message box and
// this window (InstallWidgetErrorDisplay, called by InstallWidgetHandlers).

#include "ui/widgets/zub_form.h"

#include <QString>
#include <QStringList>

class QPlainTextEdit;
class TQKButtonPanel;
class TQKControlButton;
class TQKErrorCascade;

class TFormQKErrorDetails : public TZubForm
{
    Q_OBJECT

public:
    explicit TFormQKErrorDetails(QWidget *owner = nullptr);

    QPlainTextEdit *Memo() const { return m_memo; }
    TQKButtonPanel *ButtonPanel() const { return m_buttonPanel; }
    TQKControlButton *SaveButton() const { return m_saveButton; }

    // The save dialog's start.
    QString InitialFolder;
    QString DefaultFileName;
    // "!!Log Datei (*.log)|*.log|!!Alle Dateien(*.*)|*.*", translated.
    QString SaveFilter() const;

    void SetLines(const QStringList &lines);
    QStringList Lines() const;
    // Writes the lines, each ending in CR LF, as Unicode text (UTF-16 with
    // its mark) when the configuration asks for Unicode log files, else as
    // 8-bit text; the file is replaced as a whole. Raises when it cannot be
    // written.
    void SaveToFile(const QString &fileName);

private:
    // Asks for the file and saves; a failure is shown, not raised.
    void SaveClickHandler(QObject *sender);
    bool UnicodeLogFile();

    QPlainTextEdit *m_memo = nullptr;
    TQKButtonPanel *m_buttonPanel = nullptr;
    TQKControlButton *m_saveButton = nullptr;
};

// The window (owned by the main window) with each entry's text in the
// interface language; a non-empty caption replaces the window's own. Modal.
void ShowCascadeDetails(const TQKErrorCascade &list, const QString &folder, const QString &fileName,
    const QString &caption);
// The same with ready-made lines.
void ShowErrorDetails(const QStringList &lines, const QString &folder, const QString &fileName,
    const QString &caption);

// Makes the program's message box and this window the error list's display.
void InstallWidgetErrorDisplay();
