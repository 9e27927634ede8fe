#include "platform/zub_shared_library.h"

#include "platform/platform_logging.h"

#include <QFile>

#include <dlfcn.h>

TZubModule ZubLoadModule(const QString &path, TZubModuleBinding binding, QString *error)
{
    if (error)
        error->clear();
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("no library named");
        return nullptr;
    }
    const int mode = (binding == TZubModuleBinding::Now ? RTLD_NOW : RTLD_LAZY) | RTLD_LOCAL;
    ::dlerror();
    void *module = ::dlopen(QFile::encodeName(path).constData(), mode);
    if (!module) {
        const char *reason = ::dlerror();
        const QString text = reason ? QString::fromLocal8Bit(reason) : QString();
        qCDebug(lcPlatform) << "cannot load" << path << text;
        if (error)
            *error = text;
    }
    return module;
}

void *ZubModuleSymbol(TZubModule module, const char *name)
{
    if (!module || !name)
        return nullptr;
    return ::dlsym(module, name);
}

void ZubFreeModule(TZubModule module)
{
    if (module)
        ::dlclose(module);
}

QString ZubModuleFileOf(const void *address)
{
    Dl_info info {};
    if (!address || ::dladdr(address, &info) == 0 || !info.dli_fname)
        return {};
    return QFile::decodeName(info.dli_fname);
}
