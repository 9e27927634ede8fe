#pragma once

// What the machine offers, for the rest of the program to decide on: system
// version and architecture, browser and office components, the Java runtime,
// administrator rights, memory, fonts, and the classes of file extensions the
// viewers handle.
//
// Where the component a probe asks for belongs to another system (browser
// control, office automation, reader control, window-manager composition,
// network server lists), the probe gives a fixed answer that describes what
// this program offers in its place; the system version probes describe a
// current system, so no start is ever refused for an old one.

#include <QFont>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

// Refuses to start on a system that is too old; never refuses here.
void CheckMinimumEnvironment();

// System version and kind.
bool IsWindows2000OrLater();
bool IsWindowsVistaOrLater();
bool IsWindowsNT();
bool IsWindowsXPOrLater();
// Whether the processor architecture is 64-bit.
bool IsWindows64Bit();

// The version of the embedded browser component ("11.0"); without full,
// its first 4 characters.
QString GetIEVersion(bool full);
// Whether that version is at least the given dotted version.
bool IsIEVersionAtLeast(const QString &version);
// The major version of an automation server ("Word.Application": the office
// program documents are handed to); 0 for unknown servers.
int GetComServerVersion(const QString &progId);
// The media control of that name does not exist here: false.
bool IsActiveMovieVersionAtLeast(const QString &version);
// The built-in PDF view stands in for the reader control: true.
bool IsAcrobatControlAvailable(QObject *form = nullptr);
// Whether the embedded browser shows the file itself (web pages, plain text,
// pictures, PDF).
bool CanShowInBrowser(const QString &fileName);

// Whether the process runs with administrator (root) rights.
bool IsUserAdministrator();
// No user account control here: false.
bool IsUACEnabled();
// No window-manager composition query here: false.
bool IsDwmCompositionEnabled();

// The Java runtime: the installation that JAVA_HOME names, else the system's
// default one. The version values: "CurrentVersion" is that installation's
// version; "BrowserJavaVersion" and "Java6FamilyVersion" (browser plug-in,
// Java 6) do not exist here and are empty.
QString GetJavaCurrentVersion();
QString GetJavaBrowserVersion();
QString GetJava6FamilyVersion();
// The home folder of the installation whose version the value names; empty
// when there is none.
QString GetJavaHome(const QString &valueName);

// Installed physical memory in bytes.
quint64 GetTotalPhysicalMemory();
// The largest block in MB, at most the request (capped at 2,047 MB), that can
// be reserved in the address space together with 64 MB more.
int GetMaxAllocatableMemory(int requestedMB);
// The search behind it, with the reservation test given (whether that many
// bytes can be reserved at once).
int MaxAllocatableMemoryWith(
    int requestedMB, qint64 pageSize, const std::function<bool(qint64 bytes)> &canReserve);

// The system fonts: 0 caption, 1 small caption, 2 menu, 3 status, 4 message.
// Other indexes leave the font unchanged. Needs the GUI application.
void GetSystemFont(int index, QFont &font);
int GetSystemFontSize(int index);
QString GetSystemFontName(int index);
// Clears the list and adds every installed font family; errors are swallowed.
void GetInstalledFonts(QStringList &list);

// The status the server enumeration reports when no servers were found.
inline constexpr int kNoBrowserServersFound = 6118;
// Network servers of a type: this system has no such enumeration; the list is
// cleared and the result is kNoBrowserServersFound.
int LoadAvailableServerList(quint32 serverType, QStringList *list);

// Automation members of an object, from its meta-object: functions are its
// invokable methods, signals and slots; variables are its properties.
bool HasAutomationMethod(const QObject *object, const QString &name);
void ListAutomationMembers(const QObject *object, QStringList &list, bool functions, bool withIds);

// File extension classes; the extension with or without its dot, any case.
bool IsVideoExt(const QString &ext);
bool IsAudioExt(const QString &ext);
bool IsMediaExt(const QString &ext);
bool IsMp4Ext(const QString &ext);
bool IsExecutableExt(const QString &ext);
bool IsRasterImageExt(const QString &ext);
bool IsSvgExt(const QString &ext);
bool IsXvlExt(const QString &ext);
bool IsJtExt(const QString &ext);
bool IsCgmExt(const QString &ext);
bool IsSmgExt(const QString &ext);
bool IsViewerDrawingExt(const QString &ext);
bool IsVectorOr3DExt(const QString &ext);
bool IsBrowserTextExt(const QString &ext);
bool IsHtmlOrXmlExt(const QString &ext);
bool IsExcelExt(const QString &ext);
bool IsWordExt(const QString &ext);
