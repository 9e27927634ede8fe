#pragma once

// What the command line says about the project to open: the project file,
// whether the user must choose one, whether the user configuration file is
// read, and whether ordering is switched off.
//
// Parameters are read from the first to the last (empty ones are skipped):
//  - a switch ("-" or "/" in front) makes these tests over the whole command
//    line, in this order: "TESTVIEWER:" naming an existing file opens that
//    file without the user configuration; "NOORDER" switches ordering off;
//    "OPENCONFIG", or a project file that does not exist (while no
//    "STARTCONFIG:" names one that does), makes the user choose and ends the
//    reading; "STARTCONFIG:" names the project (a bare
//    file name is taken from the program folder), forbids the choice and
//    ends the reading; "USERCFG:" reads the user configuration again;
//  - any other parameter that names an existing file is the project, opened
//    without the user configuration file.
// The service switch "daemon" is not read here.
// Without parameters the user chooses when the default project file
// ("Zub.qkk" in the program folder) does not exist.
//
// Unlike on systems with drive letters, an absolute path begins with "/":
// a parameter that names an existing file, or whose name part (up to a ":")
// holds a "/", is a path, never a switch.

#include <QString>
#include <QStringList>

struct TZubStartCommand {
    QString projectFile;
    bool skipUserConfig = false;
    bool askForProject = false;
    bool projectChoiceAllowed = false;
    bool orderingOff = false;
};

// The program folder's "Zub.qkk".
QString DefaultProjectFile(const QString &programFolder);

// Reads the arguments (the program path first, as the process got them).
TZubStartCommand ReadStartCommandLine(const QStringList &arguments, const QString &programFolder);

// The configuration variant named by "CONFIG:"; empty without one.
QString ConfigVariantSwitchValue(const QStringList &arguments);
