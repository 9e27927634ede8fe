#pragma once

// The program that edits the HTML templates of the quote exports: the one of
// the settings, else the user's $VISUAL or $EDITOR. The template's name is
// always an argument of its own, never joined into a command line.

#include <QString>
#include <QStringList>

// The program and its arguments, the template last; empty when neither the
// setting nor the environment names a program. An environment value may
// carry arguments of its own ("code --wait").
QStringList TemplateEditorCommand(const QString &editorSetting, const QString &visual,
    const QString &editor, const QString &templateFile);

// Starts the editor on the template (the command above from the settings and
// the environment), else opens the template with the desktop's handler.
// False when the template does not exist or nothing could be started.
bool EditTemplate(const QString &editorSetting, const QString &templateFile);
