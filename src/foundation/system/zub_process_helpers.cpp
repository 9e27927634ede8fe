/*
 * Wraps platform calls on processes, modules, affinity, the system log and error texts in the
 * forms callers want. Failures travel through the last system error, which the error text and
 * account functions read, so it must be read before another call replaces it. RunOnOneProcessor
 * alone leaves a lasting effect, tied to the lifetime of the object it returns.
 */
#include "foundation/system/zub_process_helpers.h"

#include "foundation/core/zub_exception.h"
#include "platform/zub_event_log.h"
#include "platform/zub_proc.h"
#include "platform/zub_shell.h"
#include "platform/zub_system_info.h"

#include <cerrno>

using namespace Qt::StringLiterals;

namespace
{

QString Hex8(quint64 value)
{
    // Eight is a minimum and not a limit: 255 gives "000000FF", while a load address of twelve
    // digits keeps them all.
    return QString::number(value, 16).toUpper().rightJustified(8, u'0');
}

} // namespace

void GetProcessIdsByExeName(const QString &exeName, QList<int> &ids)
{
    ids.clear();
    const QList<TProcessEntry> processes = ListProcesses();
    for (const TProcessEntry &process : processes) {
        // Without the exePath check, an empty exeName would match each process whose path is
        // unknown.
        if (exeName.compare(process.exeName, Qt::CaseInsensitive) == 0
            || (!process.exePath.isEmpty()
                && exeName.compare(process.exePath, Qt::CaseInsensitive) == 0))
            ids.append(int(process.pid));
    }
}

bool KillProcess(qint64 pid)
{
    return TerminateProcessById(pid);
}

void ListLoadedModules(QList<QStringList> &table)
{
    table.clear();
    const QString unknown = u"<Unknown>"_s;
    const QList<TModuleEntry> modules = ListProcessModules();
    for (const TModuleEntry &module : modules)
        table.append({ module.path, unknown, unknown, u"$"_s + Hex8(module.base),
            u"$"_s + Hex8(module.size) });
}

TStartWorkOnlyOnOneCoreHelperObject::TStartWorkOnlyOnOneCoreHelperObject(QList<int> savedAffinity)
    : m_saved(std::move(savedAffinity))
{
}

TStartWorkOnlyOnOneCoreHelperObject::~TStartWorkOnlyOnOneCoreHelperObject()
{
    // An empty list means the affinity was never changed, so there is nothing to put back.
    if (!m_saved.isEmpty())
        SetProcessAffinity(m_saved);
}

std::shared_ptr<TStartWorkOnlyOnOneCoreHelperObject> RunOnOneProcessor(
    bool onlyWhenSeveral, bool active)
{
    QList<int> saved;
    if (active && (!onlyWhenSeveral || ProcessorPackageCount() > 1)) {
        // The old affinity is kept only if the restriction took effect; otherwise it is cleared,
        // so that the destructor leaves the process alone.
        saved = GetProcessAffinity();
        // The first processor the process may use (processor 0 on most machines).
        if (saved.isEmpty() || !SetProcessAffinity({ saved.constFirst() }))
            saved.clear();
    }
    // The result is never null, even when nothing was restricted. A caller that drops it at once
    // also undoes the restriction at once.
    return std::make_shared<TStartWorkOnlyOnOneCoreHelperObject>(saved);
}

bool SetDllSearchDirectory(const QString &folder)
{
    Q_UNUSED(folder);
    SetLastSystemError(ENOSYS);
    return false;
}

bool DeleteUrlCacheEntryByName(const QString &url)
{
    return DeleteUrlCacheEntry(url);
}

void WriteEventLog(const QString &source, const QString &text, int kind, int eventId)
{
    Q_UNUSED(eventId); // the system log has no event numbers
    // Stands for kind 3 and for any number the switch does not list.
    TEventLogKind logKind = TEventLogKind::AuditSuccess;
    switch (kind) {
    case 0:
        logKind = TEventLogKind::Error;
        break;
    case 1:
        logKind = TEventLogKind::Warning;
        break;
    case 2:
        logKind = TEventLogKind::Information;
        break;
    case 4:
        logKind = TEventLogKind::AuditFailure;
        break;
    default:
        break;
    }
    WriteSystemLog(source, text, logKind);
}

QString GetLastErrorText()
{
    const int code = GetLastSystemError();
    if (code == 0)
        return QString();
    QString text = u"\nMessage: "_s;
    const QString message = SystemErrorText(code);
    if (!message.isEmpty())
        text += message + u", "_s;
    // With code 2 the result ends in "ErrorCode = 0x00000002". The cast to 32 bits keeps a
    // negative code at eight digits: -1 becomes FFFFFFFF instead of sixteen digits.
    return text + u"ErrorCode = 0x"_s + Hex8(quint32(code));
}

QString GetErrorText(int code)
{
    const QString message = SystemErrorText(code);
    if (message.isEmpty())
        return QString();
    return message + u" (%1)"_s.arg(code);
}

bool GetAccountSid(const QString &systemName, const QString &accountName, quint32 &sid)
{
    if (LookupAccountId(systemName, accountName, &sid))
        return true;
    const int error = GetLastSystemError();
    // These two codes mean that the account or system is not known, an ordinary answer; other
    // codes mean the lookup failed and are thrown.
    if (error != ENOENT && error != EHOSTUNREACH)
        throw QKException(GetErrorText(error));
    return false;
}

QString GetAccountSidString(const QString &systemName, const QString &accountName)
{
    quint32 uid = 0;
    // A failed lookup and an unknown account both end as an empty text, so callers cannot tell
    // them apart.
    try {
        if (GetAccountSid(systemName, accountName, uid))
            return AccountIdText(uid);
    } catch (const QKException &) {
    }
    return QString();
}
