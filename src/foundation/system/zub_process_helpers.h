#pragma once

// Processes, modules, processor affinity, the system event log and the texts
// of system errors (errno values).

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// Clears the list and adds the id of every running process whose executable,
// by file name or full path, equals the name without regard to case.
void GetProcessIdsByExeName(const QString &exeName, QList<int> &ids);
// Ends the process at once; false when it does not exist or may not be ended.
bool KillProcess(qint64 pid);

// Clears the table and adds a row per module of the own process: path,
// file version and company name ("<Unknown>": shared objects carry no version
// resource), "$" and the load address, "$" and the size (hexadecimal, at least
// eight digits).
void ListLoadedModules(QList<QStringList> &table);

// Holds the processor affinity the process had before it was restricted;
// restores it when released.
class TStartWorkOnlyOnOneCoreHelperObject
{
public:
    explicit TStartWorkOnlyOnOneCoreHelperObject(QList<int> savedAffinity);
    ~TStartWorkOnlyOnOneCoreHelperObject();
    TStartWorkOnlyOnOneCoreHelperObject(const TStartWorkOnlyOnOneCoreHelperObject &) = delete;
    TStartWorkOnlyOnOneCoreHelperObject &operator=(const TStartWorkOnlyOnOneCoreHelperObject &)
        = delete;

    // Empty when nothing was changed.
    const QList<int> &SavedAffinity() const { return m_saved; }

private:
    QList<int> m_saved;
};

// When active (and, with onlyWhenSeveral, only on a machine with more than one
// processor package), restricts the process to its first allowed processor
// until the returned reference is released.
std::shared_ptr<TStartWorkOnlyOnOneCoreHelperObject> RunOnOneProcessor(
    bool onlyWhenSeveral, bool active);

// Shared libraries are found by their full paths or the loader's own rules;
// a search folder cannot be set while running: always false.
bool SetDllSearchDirectory(const QString &folder);

// Removes the link from the browser cache (see DeleteUrlCacheEntryW).
bool DeleteUrlCacheEntryByName(const QString &url);

// Writes one entry to the system log under the source's name: kind 0 error,
// 1 warning, 2 information, 4 audit failure, any other audit success. Nothing
// happens when no system log listens.
void WriteEventLog(const QString &source, const QString &text, int kind, int eventId);

// Empty when the calling thread's last system error is 0; else a line break,
// "Message: ", the system's text and ", " (when it has one), then
// "ErrorCode = 0x" and the code as eight hexadecimal digits.
QString GetLastErrorText();
// The system's text for the code followed by " (<code>)"; empty when the
// system has no text for it.
QString GetErrorText(int code);

// The account's user id; false when the account or the system is unknown.
// Raises QKException when the lookup itself fails.
bool GetAccountSid(const QString &systemName, const QString &accountName, quint32 &sid);
// The account's security identifier text ("S-1-22-1-<uid>"), or empty.
QString GetAccountSidString(const QString &systemName, const QString &accountName);
