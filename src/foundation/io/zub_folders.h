#pragma once

// Routines that walk folder trees: files and sub-folders below a folder, a
// routine called for every entry, deleting trees and sets of files, ordering
// files by date.
//
// Paths are native ("/" between folders). Masks use "*" and "?" and match
// without regard to letter case, like every file pattern of the program; "*.*"
// matches every name. A mask may carry a folder part of its own ("sub/*.txt");
// that part is found without regard to case too. A missing folder yields
// nothing. Where a routine serves the application's messages it does so only
// on the thread of an existing application object, so the window stays alive
// during long walks; nothing here shows a dialog.

#include "foundation/io/zub_wide_files.h"

#include <QString>
#include <QStringList>

#include <functional>

// The listing mode of ListFilesEx, ListFoldersEx and FindFirstMatchingFile.
// Any other value lists nothing.
enum TListMode : int {
    lmFullRecursive = 0, // full paths, with sub-folders
    lmRelativeRecursive = 1, // paths relative to the start folder, with sub-folders
    lmRelativeFlat = 2, // relative paths, the start folder only
    lmFullFlat = 3, // full paths, the start folder only
};

// Processes the pending events of the application when there is one and the
// caller runs on its thread; does nothing otherwise.
void ProcessAppMessages();

// Adds the files matching the mask (empty: every file) below the folder (empty:
// the current folder) to the list, which is not cleared. A folder's own files
// come before those of its sub-folders; sub-folders are entered only with
// recursive. Without fullPaths, the added paths are relative to the folder.
// With serveMessages, the application's messages are processed after every
// entry. A folder reached twice through symbolic links is walked once.
void CollectFiles(QStringList &list, const QString &folder, const QString &mask, bool fullPaths,
    bool recursive, bool serveMessages);
// CollectFiles with the flags of the mode; messages are not served, the list is
// not cleared.
void ListFilesEx(QStringList &list, const QString &folder, const QString &mask, int mode);
// Clears the list, then the folder's own files matching the mask, full paths.
void ListFiles(QStringList &list, const QString &folder, const QString &mask);
// Clears the list, then adds the sub-folders of the folder (empty: the current
// folder) as the mode says: each level whole before the levels below it,
// depth first. With upperCase every added path is upper-cased (for
// comparisons; an upper-cased path need not name an existing folder here).
void ListFoldersEx(const QString &folder, int mode, QStringList &list, bool upperCase);
// The first file matching the mask that a search in the mode's manner finds
// (a folder's files before those of its sub-folders), full or relative as the
// mode says, spelt as it is on disk; empty when there is none.
QString FindFirstMatchingFile(const QString &folder, const QString &mask, int mode);

// Receives the folder with its trailing "/" and the entry; returns false to
// stop the walk.
using TForEachFileCallback
    = std::function<bool(const QString &folder, const TWideSearchRec &entry)>;
// Calls the callback for every entry of the folder (empty: the current folder)
// that matches the mask (empty: every name), files and folders alike, without
// entering sub-folders.
void ForEachFile(const QString &folder, const QString &mask, const TForEachFileCallback &callback);

// Deletes the files matching the mask below the folder (sub-folders only with
// recursive), serving messages while it collects them. With removeFolders,
// each file's folder is removed once it has become empty, and at the end the
// start folder when it has. True when every matching file was deleted.
bool DeleteFiles(const QString &folder, const QString &mask, bool removeFolders, bool recursive);

// Deletes the folder's content: sub-folders are emptied and removed, files are
// deleted unless keepFiles is set; with removeFolder the folder itself goes
// too. A folder that still holds something (kept or undeletable files) stays,
// and so do the folders above it. The application's messages are processed
// after every entry.
//
// Result: true when everything asked for is gone (with removeFolder the folder
// no longer exists; without it the folder is empty); false when anything
// stayed, kept files included. Every file and folder that stayed is reported
// in errors (when given) as "<path>: <system message> ErrorCode: <8 hex
// digits>", or "<path>: ErrorCode: <8 hex digits>" when the system has no
// message for the code.
bool DeleteDirectory(
    const QString &folder, bool removeFolder, bool keepFiles, QStringList *errors = nullptr);

// Orders the file paths by their last-write time, oldest first (newest first
// with descending); files of the same second by path without regard to case,
// files whose time cannot be read before all others.
void SortFilesByDate(QStringList &list, bool descending);
