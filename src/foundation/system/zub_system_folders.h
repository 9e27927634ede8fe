#pragma once

// The folders the system keeps for the user and the machine. Results carry no
// trailing separator; lookups never raise and give an empty text (or the
// stated default) when they fail.

#include <QString>

// Special folder ids, numbered as the callers know them.
inline constexpr int CSIDL_DESKTOP = 0x0000;
inline constexpr int CSIDL_PROGRAMS = 0x0002;
inline constexpr int CSIDL_PERSONAL = 0x0005;
inline constexpr int CSIDL_STARTUP = 0x0007;
inline constexpr int CSIDL_MYMUSIC = 0x000d;
inline constexpr int CSIDL_MYVIDEO = 0x000e;
inline constexpr int CSIDL_DESKTOPDIRECTORY = 0x0010;
inline constexpr int CSIDL_FONTS = 0x0014;
inline constexpr int CSIDL_APPDATA = 0x001a;
inline constexpr int CSIDL_LOCAL_APPDATA = 0x001c;
inline constexpr int CSIDL_INTERNET_CACHE = 0x0020;
inline constexpr int CSIDL_COMMON_APPDATA = 0x0023;
inline constexpr int CSIDL_WINDOWS = 0x0024;
inline constexpr int CSIDL_SYSTEM = 0x0025;
inline constexpr int CSIDL_PROGRAM_FILES = 0x0026;
inline constexpr int CSIDL_MYPICTURES = 0x0027;
inline constexpr int CSIDL_PROFILE = 0x0028;
inline constexpr int CSIDL_PROGRAM_FILES_COMMON = 0x002b;

// The desktop's folder for the id (XDG user folders and their system
// counterparts); empty for an id without one.
QString GetSpecialFolderPath(int folderId);

// The user's documents folder; when the desktop names none, the "Personal"
// shell folder from the registry (GetPersonalShellFolder of the current folder).
QString GetMyDocumentsDir();

// The value "Personal" under HKEY_CURRENT_USER
// "SOFTWARE\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders", else the
// same under "...\User Shell Folders"; default in both: the root of the file
// system followed by "Personal" (the path's drive, where there are drives).
QString GetPersonalShellFolder(const QString &path);

// HKEY_LOCAL_MACHINE "SOFTWARE\Microsoft\Windows\CurrentVersion" values
// "ProgramFilesDir" (default /opt) and "CommonFilesDir" (default /usr/share).
QString GetProgramFilesDir();
QString GetCommonFilesDir();

// The folders of the system's own libraries (/usr/lib) and of the system
// (/usr).
QString GetSystemDir();
QString GetWindowsDir();
