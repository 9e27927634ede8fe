#pragma once

// Helpers around file dialogs and file-name edits: the check of the files a
// multi-file edit holds, the preparation of save dialogs, dialog filters and
// the look of file-name edits. Also the redraw suspension of controls.

#include <QColor>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <optional>

class QFileDialog;
class QWidget;
class TQKMultiFileEdit;

// Receives the messages of CheckFileSelection in place of message boxes: the
// text, a kind (2 for the heading, 0 for each listed name) and a flag (1 for
// the heading, 0 for each name).
using TFileSelectionCallback = std::function<void(const QString &text, int kind, int flag)>;

// Shows an error with an optional list of names when no callback is given.
// The dialogs install a message box here; without one the text is logged and
// nothing waits for the user.
using TFileSelectionMessageBox = std::function<void(const QString &text, const QStringList &names)>;
void SetFileSelectionMessageBox(TFileSelectionMessageBox box);

// True when the entered files may be used: with requireOne at least one entry,
// and every entry naming an existing file or matching one. Otherwise the edit
// (or its first missing row) gets the focus, the message is shown or passed to
// the callback, and the result is false.
bool CheckFileSelection(
    TQKMultiFileEdit *edit, bool requireOne, const TFileSelectionCallback &callback = {});

// Creates the folder of the proposed name when missing (errors ignored) and
// opens the dialog there, titled "Speichern unter".
void PrepareSaveDialog(QFileDialog &dialog, const QString &proposedName);

// Dialog filters are "description|mask" items joined with "|"; each item is
// translated on its own.
QString BuildDialogFilter(std::initializer_list<QString> items);
QString TranslateFilterList(const QStringList &items);

// The colour of file-name edits: the window colour when enabled, the inactive
// border colour when not.
QColor FileNameEditColor(bool enabled);
void ApplyFileNameEditColor(QWidget *edit, bool enabled);
// Enables or disables the edit with its colour, and shows the text when
// enabled, nothing when disabled. SetFileNameEditStateDef uses the second
// text when the first is empty.
void SetFileNameEditState(QWidget *edit, bool enabled, const QString &text);
void SetFileNameEditStateDef(
    QWidget *edit, bool enabled, const QString &text, const QString &defaultText);

// Suspends or resumes the painting of a control; resuming repaints it with all
// its children. Nothing for no control or one without a native window yet.
void SetRedraw(QWidget *control, bool suspend);
