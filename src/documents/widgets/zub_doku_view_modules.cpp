/*
 * Turns a view kind into a factory function and calls it. With ZUB_DOKU_VIEW_MODULES_LINKED the
 * factories are ordinary functions of the program; otherwise they are looked up by name in a
 * shared library. CreateModuleDokuView keeps the factory it gets from LoadDokuViewModule, which
 * itself remembers nothing and loads anew on each call.
 */
#include "documents/widgets/zub_doku_view_modules.h"

#include "documents/documents_logging.h"
#include "documents/widgets/zub_doku_form.h"

#include "foundation/core/zub_exception.h"
#include "platform/zub_shared_library.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <mutex>

using namespace Qt::StringLiterals;

#ifdef ZUB_DOKU_VIEW_MODULES_LINKED
// Without shared libraries the views are linked into the program.
extern "C" TZubDokuForm *ZubCreateBrowserDokuView(QWidget *owner);
extern "C" TZubDokuForm *ZubCreatePdfDokuView(QWidget *owner);
#else
namespace
{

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

} // namespace
#endif

TCreateDokuView LoadDokuViewModule(TDokuViewModule module, const QString &folder)
{
#ifdef ZUB_DOKU_VIEW_MODULES_LINKED
    Q_UNUSED(folder);
    return module == TDokuViewModule::Browser ? &ZubCreateBrowserDokuView : &ZubCreatePdfDokuView;
#else
    const TModuleInfo info = Info(module);
    const QString path = folder + u'/' + QLatin1StringView(info.FileName);
    QString error;
    TZubModule handle = ZubLoadModule(path, TZubModuleBinding::Now, &error);
    if (!handle)
        throw QKException(u"The document view module %1 cannot be loaded: %2"_s.arg(path, error));
    // The symbol comes back untyped and the cast checks nothing, so a module has to export its
    // factory with C linkage and exactly the signature of TCreateDokuView.
    auto factory = reinterpret_cast<TCreateDokuView>(ZubModuleSymbol(handle, info.Factory));
    if (!factory) {
        ZubFreeModule(handle);
        throw QKException(
            u"The document view module %1 has no %2"_s.arg(path, QLatin1StringView(info.Factory)));
    }
    qCDebug(lcDocuments) << "document view module loaded:" << path;
    return factory;
#endif
}

void PrepareDokuViewModules()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

TZubDokuForm *CreateModuleDokuView(TDokuViewModule module, QWidget *owner)
{
    // each module's factory is loaded once for the process (a module stays
    // loaded to the end: its views and their classes live on); a failed load
    // is tried again the next time
    static std::mutex lock;
    static TCreateDokuView factories[2] {};
    TCreateDokuView factory = nullptr;
    {
        std::lock_guard guard(lock);
        TCreateDokuView &kept = factories[module == TDokuViewModule::Browser ? 0 : 1];
        // LoadDokuViewModule raises on failure, so the entry stays null and the guard unlocks on
        // the way out. Holding the lock during the load makes a second thread wait for the entry
        // instead of loading the module as well.
        if (!kept) {
            // the modules sit beside this library
            const QString own
                = ZubModuleFileOf(reinterpret_cast<const void *>(&CreateModuleDokuView));
            kept = LoadDokuViewModule(module, QFileInfo(own).absolutePath());
        }
        factory = kept;
    }
    // The view is built after the lock is released, so a slow constructor does not hold up other
    // callers.
    return factory(owner);
}
