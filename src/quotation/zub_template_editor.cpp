/*
 * Picks the editor for an export template from the setting or the environment, starts it detached,
 * and leaves the template to the desktop when no command results.
 */
#include "quotation/zub_template_editor.h"

#include "foundation/gui/zub_open_document.h"

#include <QFileInfo>
#include <QProcess>

QStringList TemplateEditorCommand(const QString &editorSetting, const QString &visual,
    const QString &editor, const QString &templateFile)
{
    QStringList command;
    if (!editorSetting.trimmed().isEmpty() && QFileInfo(editorSetting).isFile()) {
        // Taken whole and unsplit, so a path with spaces stays one program.
        command.append(editorSetting);
    } else {
        // The first variable that is not blank decides; $EDITOR is not tried when $VISUAL names a
        // program that fails to start.
        for (const QString &variable : { visual, editor }) {
            if (variable.trimmed().isEmpty())
                continue;
            command = QProcess::splitCommand(variable);
            break;
        }
    }
    if (!command.isEmpty())
        command.append(templateFile);
    return command;
}

bool EditTemplate(const QString &editorSetting, const QString &templateFile)
{
    if (templateFile.isEmpty() || !QFileInfo(templateFile).isFile())
        return false;
    const QStringList command = TemplateEditorCommand(editorSetting, qEnvironmentVariable("VISUAL"),
        qEnvironmentVariable("EDITOR"), templateFile);
    if (command.isEmpty())
        return OpenDocument(templateFile);
    return QProcess::startDetached(command.first(), command.mid(1));
}
