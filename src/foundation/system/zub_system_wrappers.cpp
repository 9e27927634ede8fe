#include "foundation/system/zub_system_wrappers.h"

#include "platform/zub_shell.h"
#include "platform/zub_system_info.h"

int ShellExecuteFile(
    const QString &file, const QStringList &parameters, const QString &directory, int showCommand)
{
    return ShellExecuteVerb(file, QString(), parameters, directory, showCommand);
}

int ShellExecuteVerb(const QString &file, const QString &verb, const QStringList &parameters,
    const QString &directory, int showCommand)
{
    Q_UNUSED(showCommand); // the desktop decides how windows appear
    return ShellOpen(file, verb, parameters, directory);
}

bool IsRunningAsLocalSystem()
{
    return IsSystemAccount();
}

int GetProcessorSocketCount()
{
    return ProcessorPackageCount();
}

int DeleteUrlCacheEntryW(const QString &url)
{
    return DeleteUrlCacheEntry(url) ? 1 : 0;
}
