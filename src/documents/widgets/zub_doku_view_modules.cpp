#include "documents/widgets/zub_doku_view_modules.h"

#include "documents/documents_logging.h"
#include "documents/widgets/zub_doku_form.h"

#include "foundation/core/zub_exception.h"
#include "platform/zub_shared_library.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <mutex>

using namespace Qt::StringLiterals;

// Each module's one export: a new view under the owner.
using TCreateDokuView = TZubDokuForm *(*)(QWidget *owner);

#ifdef ZUB_DOKU_VIEW_MODULES_LINKED
// Without shared libraries the views are linked into the program.
extern "C" TZubDokuForm *ZubCreateBrowserDokuView(QWidget *owner);
extern "C" TZubDokuForm *ZubCreatePdfDokuView(QWidget *owner);
#endif

namespace
{

#ifndef ZUB_DOKU_VIEW_MODULES_LINKED
struct TModuleInfo {
    const char *FileName;
    const char *Factory;
};

TModuleInfo Info(TDokuViewModule module)
{
    switch (module) {
    case TDokuViewModule::Browser:
        return { ZUB_DOKU_BROWSER_MODULE, "ZubCreateBrowserDokuView" };
    case TDokuViewModule::Pdf:
        break;
    }
    return { ZUB_DOKU_PDF_MODULE, "ZubCreatePdfDokuView" };
}
#endif

// The module's factory, loaded once for the process (a module stays loaded
// until the end: its views and their classes live on); raises on failure, and
// a later call tries again.
TCreateDokuView Factory(TDokuViewModule module)
{
#ifdef ZUB_DOKU_VIEW_MODULES_LINKED
    return module == TDokuViewModule::Browser ? &ZubCreateBrowserDokuView : &ZubCreatePdfDokuView;
#else
    static std::mutex lock;
    static TCreateDokuView factories[2] {};
    std::lock_guard guard(lock);
    TCreateDokuView &factory = factories[module == TDokuViewModule::Browser ? 0 : 1];
    if (factory)
        return factory;
    const TModuleInfo info = Info(module);
    // the modules sit beside this library
    const QString own = ZubModuleFileOf(reinterpret_cast<const void *>(&CreateModuleDokuView));
    const QString path = QFileInfo(own).absolutePath() + u'/' + QLatin1StringView(info.FileName);
    QString error;
    TZubModule handle = ZubLoadModule(path, TZubModuleBinding::Now, &error);
    if (!handle)
        throw QKException(u"The document view module %1 cannot be loaded: %2"_s.arg(path, error));
    factory = reinterpret_cast<TCreateDokuView>(ZubModuleSymbol(handle, info.Factory));
    if (!factory) {
        ZubFreeModule(handle);
        throw QKException(
            u"The document view module %1 has no %2"_s.arg(path, QLatin1StringView(info.Factory)));
    }
    qCDebug(lcDocuments) << "document view module loaded:" << path;
    return factory;
#endif
}

} // namespace

void PrepareDokuViewModules()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

TZubDokuForm *CreateModuleDokuView(TDokuViewModule module, QWidget *owner)
{
    return Factory(module)(owner);
}
