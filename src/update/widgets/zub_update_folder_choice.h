#pragma once

// The folder choice of the update windows: the connection dialog's base
// folder, the report windows' stores. A folder dialog (with the dialog's own
// "new folder" button) in the interactive program; without a user it answers
// "cancelled". Tests put the user's answer in place.

#include <QString>

#include <functional>

class QLineEdit;
class QToolButton;
class QWidget;

// True when a folder was chosen; chosen holds it (native separators).
bool ChooseUpdateFolder(
    QWidget *owner, const QString &title, const QString &start, QString &chosen);

// Stands in for the user's answer (a test); an empty function puts the
// dialog back.
using TUpdateFolderChoice
    = std::function<bool(const QString &title, const QString &start, QString &chosen)>;
void SetUpdateFolderChoice(TUpdateFolderChoice choice);

// An edit with a browse button that chooses a folder into the edit.
QWidget *CreateFolderEdit(
    QWidget *parent, const QString &title, QLineEdit *&edit, QToolButton *&button);
