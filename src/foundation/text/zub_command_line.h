#pragma once

// The program's command line: switches with values ("-LINK:...",
// "/AppName:..."), the parameters as one text, and the block of parameters
// that a second start hands to the running instance.
//
// Each routine that reads the program's own parameters has an overload that
// takes the argument list (program path first) instead.

#include <QByteArray>
#include <QString>
#include <QStringList>

// The program's parameters, the program path first.
QStringList ProgramArguments();

// True when a parameter starts with "-" or "/" followed by the name; the
// name is compared without case with as many characters of the parameter,
// so "-AppName:x" matches the name "AppName:".
bool HasCmdLineSwitch(const QString &name);
bool HasCmdLineSwitch(const QString &name, const QStringList &arguments);
// For the first such parameter the rest after the name; empty when none.
QString GetCmdLineSwitchValue(const QString &name);
// The same over a list whose first item is the program path (searched from
// the second item).
QString GetSwitchValueFromList(const QString &name, const QStringList &arguments);

// The parameters (without the program path) joined with blanks; a parameter
// that contains a blank is enclosed in double quotes.
QString GetCommandLineText();
QString GetCommandLineText(const QStringList &arguments);

// Every parameter, the program path first, each as UTF-8 followed by NUL,
// then two more zero bytes.
QByteArray BuildCommandLineBlock();
QByteArray BuildCommandLineBlock(const QStringList &arguments);
// The items of such a block up to the first empty one, each followed by a
// TAB; an empty text for an empty block.
QString CommandLineBlockToText(const QByteArray &block);
