#include "viewers/widgets/zub_host_browser.h"

#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_format.h"
#include "ui/zub_translate.h"

using namespace Qt::StringLiterals;

namespace
{

THostBrowserFactory &Factory()
{
    static THostBrowserFactory factory;
    return factory;
}

} // namespace

void SetHostBrowserFactory(THostBrowserFactory factory)
{
    Factory() = std::move(factory);
}

std::unique_ptr<IHostBrowser> CreateHostBrowserControl(
    const QString &testClass, QWidget *parent, std::function<void()> onDocumentComplete)
{
    if (Factory())
        return Factory()(testClass, parent, std::move(onDocumentComplete));
    throw QKException(
        WideFormat(TranslateW(u"!!Der Viewer %s ist nicht installiert."_s), { testClass }));
}
