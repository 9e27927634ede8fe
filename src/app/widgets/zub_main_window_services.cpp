/*
 * Builds the main window's pages through one process-wide table of factory functions, so the
 * window needs no knowledge of the concrete page classes. A structure page request goes to
 * structurePage first, then to catalogPage for its kind, and ends at a placeholder page; search
 * and order pages have one factory step before the placeholder. A factory that is not registered
 * and a factory that returns null lead to the same fallback, so callers get a page either way. The
 * table is read at the time of the call, so a factory counts only for pages made after its
 * registration.
 */
#include "app/widgets/zub_main_window_services.h"

#include "app/app_logging.h"
#include "model/zub_record.h"
#include "ui/widgets/zub_page_forms.h"
#include "ui/zub_translate.h"
#include "app/app_logging.h"
#include "foundation/core/zub_registry_fault.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

// Dynamic property that marks a placeholder. MakePlaceholder sets it and IsPlaceholderPage reads
// it, so both must use this one name.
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
    // The label and the layout both sit on the main panel, not on the page itself.
    // TMissingOrderPage::NotTaken later adds its own label to this layout and shows no text on the
    // page when the panel has none.
    auto *label = new QLabel(MissingPageText(kind), page->MainPanel());
    label->setObjectName(u"lbMissing"_s);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    auto *layout = new QVBoxLayout(page->MainPanel());
    layout->addWidget(label);
    return page;
}

// The order page while the program has no basket: it comes forward for every
// addition, says that nothing was put into a basket and answers that nothing
// was added.
class TMissingOrderPage : public TFormBestell
{
public:
    explicit TMissingOrderPage(QWidget *owner)
        : TFormBestell(owner)
    {
    }

    bool ShowOnAdd(const QString &, const QString &, const QString &) override { return true; }
    bool AddEntry(const QString &assembly, int, int, const QString &entry,
        const QString &assemblyVersion) override
    {
        // The entry arrives before the assembly version here, but EntryKeys takes the version
        // before the entry. All are strings, so the compiler would not notice a mix-up.
        return NotTaken(EntryKeys(assembly, assemblyVersion, entry));
    }
    bool AddRecords(TZubRecords *records, bool, bool, const TNavigationPath *, int) override
    {
        QStringList keys;
        // A null list runs no iteration and is refused like an empty one, with an empty key list
        // in the log. Two entries of one assembly are logged as, say, "A/1/10, A/1/20".
        for (int i = 0; records != nullptr && i < records->Count(); ++i) {
            const TZubRecord &record = *records->GetRecord(i);
            keys += EntryKeys(record.ValueOrEmpty(u"K_VARI"_s), record.ValueOrEmpty(u"K_VER"_s),
                record.ValueOrEmpty(u"K_LFDNR"_s));
        }
        return NotTaken(keys.join(u", "_s));
    }
    bool AddSchematicPart(const QString &schematic, const QString &schematicVersion,
        const QString &, const QString &itemId, const QString &, const QString &,
        const QString &) override
    {
        return NotTaken(schematic + u'/' + schematicVersion + u'/' + itemId);
    }
    bool AddArticle(const QStringList &texts, bool) override
    {
        return NotTaken(texts.join(u'/'));
    }

private:
    static QString EntryKeys(const QString &assembly, const QString &version, const QString &entry)
    {
        return assembly + u'/' + version + u'/' + entry;
    }

    bool NotTaken(const QString &what)
    {
        const QString text = TranslateW(
            u"!!Es wurde nichts in den Warenkorb gelegt: der Warenkorb ist in dieser "
            u"Programmversion nicht verfügbar."_s);
        // The label is looked up by object name, so the first refusal creates it and later ones
        // reuse it instead of stacking up messages. It cannot be made in the constructor, because
        // MakePlaceholder adds the panel's layout only afterwards.
        auto *label = findChild<QLabel *>(u"lbNotTaken"_s);
        if (label == nullptr && MainPanel()->layout() != nullptr) {
            label = new QLabel(MainPanel());
            label->setObjectName(u"lbNotTaken"_s);
            label->setAlignment(Qt::AlignCenter);
            label->setWordWrap(true);
            MainPanel()->layout()->addWidget(label);
        }
        if (label != nullptr)
            label->setText(text);
        // The status text and the log entry do not depend on the label, so a refusal is reported
        // even when the panel has no layout.
        ReportStatusText(text);
        qCInfo(lcApp).noquote() << "order request not taken, the program has no basket:" << what;
        return false;
    }
};

} // namespace

// The table is created on the first call and lives until the process ends. The reference is
// writable: registering a part means assigning to a member of this one object.
TMainWindowFactories &MainWindowFactories()
{
    static TMainWindowFactories factories;
    return factories;
}

QString MissingPageText(TMainPageKind kind)
{
    // The sentence is translated with its %s still in it and the page name is put in afterwards,
    // so one text serves all kinds. A translation must keep the %s, or the page name is lost.
    return TranslateW(u"!!Diese Seite ist in dieser Programmversion nicht verfügbar: %s"_s)
        .replace(u"%s"_s, PageName(kind));
}

bool IsPlaceholderPage(const QWidget *form)
{
    // A page without the property yields an invalid QVariant, which reads as false, so ordinary
    // pages need no mark of their own.
    return form != nullptr && form->property(kPlaceholderProperty).toBool();
}

TZubViewerForm *CreateCatalogPage(TMainPageKind kind, QWidget *owner)
{
    if (const auto &factory = MainWindowFactories().catalogPage;
        IsRegistered(factory, lcApp, "the main window's catalogue pages")) {
        // A factory may decline a kind by returning null. The one set in RegisterCatalogPages does
        // so for Search, StandardOrder and Quotation, which then get the placeholder.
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
    // Only the kind is passed on here; the keys, language and settings of the request do not reach
    // a page made this way.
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
    // Any kind other than Quotation uses the standard order factory. Both branches are members of
    // the table, so the reference binds to the registered function without copying it.
    const auto &factory = kind == TMainPageKind::Quotation
        ? MainWindowFactories().quotationPage
        : MainWindowFactories().standardOrderPage;
    if (factory) {
        if (TFormBestell *page = factory(owner))
            return page;
    }
    // The special class keeps order requests answerable: callers can add to this page as to a real
    // one and get false back. The kind still selects the page name in the text.
    return MakePlaceholder<TMissingOrderPage>(kind, owner);
}
