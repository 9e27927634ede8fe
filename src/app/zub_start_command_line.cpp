#include "app/zub_start_command_line.h"

#include "app/zub_program_names.h"

#include "foundation/text/zub_command_line.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace
{

bool IsExistingFile(const QString &path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.exists() && info.isFile();
}

bool IsSwitchParameter(const QString &parameter)
{
    if (parameter.startsWith(u'-'))
        return true;
    if (!parameter.startsWith(u'/') || QFileInfo::exists(parameter))
        return false;
    // "/NOORDER" and "/STARTCONFIG:/srv/a.qkk" are switches, "/srv/a.qkk" is
    // a path: a switch name holds no "/".
    const qsizetype colon = parameter.indexOf(u':');
    return !QStringView(parameter).mid(1, colon < 0 ? -1 : colon - 1).contains(u'/');
}

// The switch tests only see parameters that are switches, so that a path
// such as "/srv/NOORDER/zub.qkk" never counts as "NOORDER".
QStringList SwitchArguments(const QStringList &arguments)
{
    QStringList switches;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (i == 0 || IsSwitchParameter(arguments.at(i)))
            switches += arguments.at(i);
    }
    return switches;
}

// The switch that starts the service stands in for the service manager's
// start: it says nothing about the project.
bool IsServiceSwitch(const QString &parameter)
{
    return (parameter.startsWith(u'-') || parameter.startsWith(u'/'))
        && QStringView(parameter).mid(1).compare(u"daemon", Qt::CaseInsensitive) == 0;
}

} // namespace

QString DefaultProjectFile(const QString &programFolder)
{
    return QDir(programFolder).filePath(QStringView(kDefaultProjectFileName).toString());
}

TZubStartCommand ReadStartCommandLine(const QStringList &arguments, const QString &programFolder)
{
    TZubStartCommand command;
    command.projectFile = DefaultProjectFile(programFolder);
    const QStringList switches = SwitchArguments(arguments);

    // "STARTCONFIG:" with a bare file name names a file of the program folder.
    QString startConfigFile = GetSwitchValueFromList(u"STARTCONFIG:"_s, switches);
    if (!startConfigFile.isEmpty()
        && QFileInfo(startConfigFile).fileName().toLower() == startConfigFile.toLower())
        startConfigFile = QDir(programFolder).filePath(startConfigFile);

    bool anyParameter = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &parameter = arguments.at(i);
        if (parameter.isEmpty() || IsServiceSwitch(parameter))
            continue;
        anyParameter = true;
        if (!IsSwitchParameter(parameter)) {
            if (IsExistingFile(parameter)) {
                command.projectFile = parameter;
                command.skipUserConfig = true;
            }
            continue;
        }
        const QString testViewer = GetSwitchValueFromList(u"TESTVIEWER:"_s, switches);
        if (IsExistingFile(testViewer)) {
            command.projectFile = testViewer;
            command.skipUserConfig = true;
        }
        if (HasCmdLineSwitch(u"NOORDER"_s, switches))
            command.orderingOff = true;
        // A missing project file makes the user choose, unless "STARTCONFIG:"
        // names one that exists.
        const bool projectMissing
            = !IsExistingFile(command.projectFile) && !IsExistingFile(startConfigFile);
        if (HasCmdLineSwitch(u"OPENCONFIG"_s, switches) || projectMissing) {
            command.askForProject = true;
            command.projectChoiceAllowed = true;
            command.skipUserConfig = false;
            break;
        }
        if (HasCmdLineSwitch(u"STARTCONFIG:"_s, switches)) {
            command.askForProject = false;
            command.projectChoiceAllowed = false;
            if (IsExistingFile(startConfigFile))
                command.projectFile = startConfigFile;
            command.skipUserConfig = false;
            break;
        }
        if (HasCmdLineSwitch(u"USERCFG:"_s, switches))
            command.skipUserConfig = false;
    }
    if (!anyParameter && !IsExistingFile(command.projectFile)) {
        command.askForProject = true;
        command.projectChoiceAllowed = true;
    }
    return command;
}

QString ConfigVariantSwitchValue(const QStringList &arguments)
{
    return GetSwitchValueFromList(u"CONFIG:"_s, SwitchArguments(arguments));
}
