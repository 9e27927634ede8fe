/*
 * Holds the pointer through which the configuration code reaches its hooks, and the default
 * behaviour behind it. The pointer starts at a static default object, and SetConfigHooks turns
 * null back into that object, so ConfigHooks can dereference it without a test.
 */
#include "config/zub_config_hooks.h"

#include "config/config_logging.h"
#include "config/zub_locked_file.h"
#include "foundation/core/zub_exception.h"
#include "foundation/system/zub_personal_dir.h"

#include <QCoreApplication>
#include <QFile>

using namespace Qt::StringLiterals;

namespace
{

IZubConfigHooks g_defaultHooks;
IZubConfigHooks *g_hooks = &g_defaultHooks;

} // namespace

IZubConfigHooks::~IZubConfigHooks() = default;

void IZubConfigHooks::ShowErrorList(const QString &fileName, const QStringList &errors)
{
    qCWarning(lcConfig).noquote() << "errors in" << fileName << ':' << errors.join(u"; "_s);
}

void IZubConfigHooks::RestoreMainWindow() { }

void IZubConfigHooks::TerminateApplication()
{
    qCWarning(lcConfig) << "the application is asked to end";
    if (QCoreApplication::instance())
        QCoreApplication::quit();
}

std::unique_ptr<QFile> IZubConfigHooks::OpenLockedFile(
    const QString &fileName, QIODevice::OpenMode mode)
{
    TLockedFileMode lockedMode = lfmRead;
    // ReadWrite contains the WriteOnly bit, so it enters this branch too: with Truncate it becomes
    // lfmCreate, without it lfmReadWrite.
    if (mode.testFlag(QIODevice::WriteOnly))
        lockedMode = mode.testFlag(QIODevice::Truncate) ? lfmCreate : lfmReadWrite;
    std::unique_ptr<QFile> file = ::OpenLockedFile(fileName, lockedMode, true);
    // The lock mode has no append variant, so the position is moved to the end once, here; a
    // failed seek raises instead of letting writes start at the beginning.
    if (mode.testFlag(QIODevice::Append) && !file->seek(file->size()))
        throw QKException(u"%1: %2"_s.arg(fileName, file->errorString()));
    return file;
}

QString IZubConfigHooks::PersonalDir(const QString &defaultDir, bool usePersonalDirSetting)
{
    return GetPersonalDir(defaultDir, usePersonalDirSetting);
}

IZubConfigHooks &ConfigHooks()
{
    return *g_hooks;
}

void SetConfigHooks(IZubConfigHooks *hooks)
{
    g_hooks = hooks ? hooks : &g_defaultHooks;
}
