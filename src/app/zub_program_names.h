#pragma once

// The fixed names of the program's start: the service, the single-instance
// names, the switches the main routine reads, and the exit codes of a start
// that ends early.

#include <QString>

// The service as the service manager knows it (blanks become "_").
inline constexpr char16_t kServiceName[] = u"VandrelZUB";
inline constexpr char16_t kServiceDisplayName[] = u"Vandrel ZUB";
// The first part of the instance lock's name.
inline constexpr char16_t kInstancePrefix[] = u"XLVVIEWER";
// The switches that make a second start hand its command line over.
inline constexpr char16_t kLinkSwitch[] = u"LINK:";
inline constexpr char16_t kChapterLinkSwitch[] = u"KAPLINK:";
// The application title before the main window exists.
inline constexpr char16_t kStartApplicationTitle[] = u"ZUB";
// The caption of the write-test message.
inline constexpr char16_t kWriteTestCaption[] = u"MOLVERANT";
// The start-up trace log.
inline constexpr char16_t kStartupLogName[] = u"ServiceStart";
// The project file used when the command line names none.
inline constexpr char16_t kDefaultProjectFileName[] = u"Zub.qkk";

// The untranslated message of a personal folder that cannot be written
// (%1: the folder).
QString PathNotWritableMessage(const QString &folder);

// How the process ends. A start that fails never ends with 0; each cause has
// its own code so that scripts and the service manager can tell them apart.
enum TZubExitCode : int {
    ecOk = 0,
    // the personal folder (or the "-USERCFG:" folder) cannot be written
    ecPersonalFolderNotWritable = 3,
    // the project file could not be opened or checked, and no other may be chosen
    ecProjectNotOpened = 4,
    // the user configuration file cannot be read
    ecUserConfigUnreadable = 5,
    // the user cancelled the choice of a project file
    ecProjectChoiceCancelled = 6,
    // an unexpected error ended the start
    ecStartupError = 7,
    // a plug-in stopped the start
    ecStoppedByPlugin = 8,
};
