#pragma once

// Paths and file names.
//
// Inside the program paths are native: "/" separates folders, and every folder
// is kept without a trailing separator. Paths stored with "\" (configuration
// values, catalogue data, update packages) pass through StoredPathToNative
// once where they are read; file names from catalogue data, authored on a
// system that ignores letter case, are found through FindPathNoCase.

#include <QString>
#include <QStringList>

// --- stored paths ----------------------------------------------------------

// A path as stored in configuration, catalogue or update data ("\" between
// folders) in native form ("/" between folders).
QString StoredPathToNative(const QString &storedPath);
// The reverse, for paths written back into such data.
QString NativePathToStored(const QString &path);
// The existing file or folder whose path equals this one apart from letter
// case, folder by folder; an exact spelling wins over other matches. The path
// unchanged when it exists as it is or nothing matches.
QString FindPathNoCase(const QString &path);

// The folder without trailing "\" and "/".
QString WithoutTrailingSeparators(const QString &folder);
// A stored file name of catalogue data as the existing native path below the
// base folder (absolute stored paths are kept), found without regard to case.
QString ResolveStoredPath(const QString &storedPath, const QString &baseFolder);

// --- confinement of outside names ------------------------------------------

// A name from outside (an archive entry, a file named by an update package)
// as a path below its base folder: a backslash counts as "/", "." parts are
// dropped.
// False for absolute names, drive names and names that climb with "..".
bool SafeRelativeName(const QString &name, QString &relative);
// The native path equals root or lies below it (compared as text).
bool IsInside(const QString &root, const QString &path);
// The native path lies inside the folder as text and, where it exists, also
// where it resolves to, so that no symbolic link on the way leads out.
bool LiesInsideFolder(const QString &folder, const QString &path);
// A name from outside resolved below the base folder, without regard to
// case (as ResolveStoredPath); empty when the name is not a SafeRelativeName
// or a symbolic link on the way leads out of the base folder.
QString ResolveInsideFolder(const QString &name, const QString &baseFolder);

// --- names and folders -----------------------------------------------------

// Full path of the program file.
QString GetExeName();
// The program folder, without trailing separator.
QString GetProgramDir();
// Removes every trailing "/" and "\"; with expand, then expands environment
// variables written as %NAME%.
QString NormalizePath(const QString &path, bool expand = false);
// Appends the separator to a non-empty path that does not end in one.
QString IncludeTrailingBackslash(const QString &path);
// The path up to and including its last character that is one of the
// delimiters; empty when there is none.
QString ExtractPathUpTo(const QString &path, const QString &delimiters);
// The path (or with nameOnly its file-name part) without its extension.
QString ExtractFileBaseName(const QString &path, bool nameOnly);
// The path with its extension replaced; ext includes its dot.
QString ReplaceFileExt(const QString &path, const QString &ext);
// The extension without its dot; defaultExt when there is none.
QString GetFileExtNoDot(const QString &path, const QString &defaultExt = QString());
// An absolute native path (it starts with "/").
bool IsAbsolutePath(const QString &path);
// The path itself when it is empty or absolute or the base is empty; else
// the normalised base, "/" and the path.
QString AddBaseFolder(const QString &path, const QString &base);
// Makes path relative to base when it lies below it (true); otherwise drops
// the path's leading separators (false).
bool MakeRelativePath(const QString &base, QString &path);
// base combined with a relative path that may climb with "../"; empty when it
// climbs above the root.
QString ResolveRelativePath(const QString &base, const QString &relative);
// Removes "/../" together with the folder before it.
QString CollapseParentRefs(const QString &path);
// CollapseParentRefs; an http(s) URL keeps "/" as its separator.
QString CollapsePathOrUrl(const QString &path);
bool IsHttpUrl(const QString &text);
// Replaces LF, CR, '"', '*', '/', ':', '<', '>', '?', '[', '\', ']' and '|' by '_'.
QString MakeValidFileName(const QString &name);
// The name holds none of < > : / \ ? * | and '"'.
bool IsValidFileName(const QString &name);
// Replaces %NAME% by the value of the environment variable NAME; the name is
// found whatever its letter case.
QString ExpandEnvironmentVars(const QString &text);
// The process environment as NAME=value entries, in the environment's order.
QStringList GetEnvironmentList();
