#pragma once

// Opening documents with the desktop's default application, and the wait
// cursor.

#include <QCursor>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// Asked before a document that could run as a program is opened; true opens
// it. The widgets side installs a question box. Without one the answer is no,
// so daemon mode and tests never start a program from catalogue data.
using TOpenExecutableQuestion = std::function<bool(const QString &path)>;
void SetOpenExecutableQuestion(TOpenExecutableQuestion question);

// True when opening the file through the desktop could run it: an execute
// permission, a ".desktop" entry, or an extension that IsExecutableExt names.
// Folders are not programs.
bool IsExecutableDocument(const QString &path);

// Opens a document, folder or http(s)/mailto address with the desktop's default
// action, showing the wait cursor meanwhile. A document that could run as a
// program is opened only when the question says yes. False when nothing was
// opened (empty path, missing file, refused, or the desktop failed).
bool OpenDocument(const QString &path);

// Keeps a cursor on the screen for as long as the returned guard lives; the
// previous cursor comes back when the last reference goes, also when an
// exception leaves the scope. Nothing happens without a GUI application or on
// another thread than the application's.
class TScreenCursorGuard
{
public:
    explicit TScreenCursorGuard(const QCursor &cursor);
    ~TScreenCursorGuard();
    TScreenCursorGuard(const TScreenCursorGuard &) = delete;
    TScreenCursorGuard &operator=(const TScreenCursorGuard &) = delete;

private:
    bool m_set = false;
};

[[nodiscard]] std::shared_ptr<TScreenCursorGuard> SetScreenCursor(const QCursor &cursor);
