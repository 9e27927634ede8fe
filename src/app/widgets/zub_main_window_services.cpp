#include "app/widgets/zub_main_window_services.h"

#include "ui/widgets/zub_page_forms.h"
#include "ui/zub_translate.h"
#include "app/app_logging.h"
#include "foundation/core/zub_registry_fault.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

const char *const kPlaceholderProperty = "zubPlaceholderPage";

QString PageName(TMainPageKind kind)
{
    switch (kind) {
    case TMainPageKind::PartsList:
        return TranslateW(u"!!Stückliste und Zeichnung"_s);
    case TMainPageKind::Documentation:
        return TranslateW(u"!!Dokumentation"_s);
    case TMainPageKind::Schematics:
        return TranslateW(u"!!Schaltpläne"_s);
    case TMainPageKind::Search:
        return TranslateW(u"!!Suche"_s);
    case TMainPageKind::StandardOrder:
        return TranslateW(u"!!Bestellung"_s);
    case TMainPageKind::Quotation:
        return TranslateW(u"!!Angebotssystem"_s);
    }
    return QString();
}

// The page's main panel says what is missing.
template <class TPage> TPage *MakePlaceholder(TMainPageKind kind, QWidget *owner)
{
    auto *page = new TPage(owner);
    page->setObjectName(u"PlaceholderPage"_s);
    page->setProperty(kPlaceholderProperty, true);
    auto *label = new QLabel(MissingPageText(kind), page->MainPanel());
    label->setObjectName(u"lbMissing"_s);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    auto *layout = new QVBoxLayout(page->MainPanel());
    layout->addWidget(label);
    return page;
}

} // namespace

TMainWindowFactories &MainWindowFactories()
{
    static TMainWindowFactories factories;
    return factories;
}

QString MissingPageText(TMainPageKind kind)
{
    return TranslateW(u"!!Diese Seite ist in dieser Programmversion nicht verfügbar: %s"_s)
        .replace(u"%s"_s, PageName(kind));
}

bool IsPlaceholderPage(const QWidget *form)
{
    return form != nullptr && form->property(kPlaceholderProperty).toBool();
}

TZubViewerForm *CreateCatalogPage(TMainPageKind kind, QWidget *owner)
{
    if (const auto &factory = MainWindowFactories().catalogPage;
        IsRegistered(factory, lcApp, "the main window's catalogue pages")) {
        if (TZubViewerForm *page = factory(kind, owner))
            return page;
    }
    return MakePlaceholder<TZubViewerForm>(kind, owner);
}

TZubViewerForm *CreateStructurePage(const TCatalogPageRequest &request, QWidget *owner)
{
    if (const auto &factory = MainWindowFactories().structurePage;
        IsRegistered(factory, lcApp, "the main window's structure pages")) {
        if (TZubViewerForm *page = factory(request, owner))
            return page;
    }
    return CreateCatalogPage(request.Kind, owner);
}

TZubSearchPageBase *CreateSearchPage(QWidget *owner)
{
    if (const auto &factory = MainWindowFactories().searchPage;
        IsRegistered(factory, lcApp, "the main window's search page")) {
        if (TZubSearchPageBase *page = factory(owner))
            return page;
    }
    return MakePlaceholder<TZubSearchPageBase>(TMainPageKind::Search, owner);
}

TFormBestell *CreateOrderPage(TMainPageKind kind, QWidget *owner)
{
    const auto &factory = kind == TMainPageKind::Quotation
        ? MainWindowFactories().quotationPage
        : MainWindowFactories().standardOrderPage;
    if (factory) {
        if (TFormBestell *page = factory(owner))
            return page;
    }
    return MakePlaceholder<TFormBestell>(kind, owner);
}
