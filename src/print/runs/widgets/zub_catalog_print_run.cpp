/*
 * Takes the catalogue print from the user's choice to the preview. PrintCatalogue fetches what it
 * needs from the window, shows the dialog, turns the answer into a request and hands it with the
 * chosen layout to RunCatalogPrint, which works on the page engine that the preview then shows.
 * The dialog holds its state in its widgets, and Choice reads it out on demand. A layout travels
 * as an index, so the stored layouts, their names and the rows of the combo box must keep the same
 * order, the rows being shifted by one for the default layout.
 */
#include "print/runs/widgets/zub_catalog_print_run.h"

#include "print/zub_engine_routing.h"
#include "print/zub_print_layout_choice.h"
#include "print/zub_print_catalog_default.h"
#include "print/zub_print_catalog_layout.h"
#include "print/zub_print_catalog_provider.h"
#include "print/zub_print_catalog_run.h"
#include "print/zub_vp_engine.h"

#include "catalogue/zub_dbs.h"
#include "catalogue/zub_module_header.h"
#include "config/zub_config.h"
#include "plugins/zub_header_plugins.h"
#include "foundation/core/zub_exception.h"
#include "model/zub_navigation_path.h"
#include "ui/widgets/zub_form.h"
#include "ui/widgets/zub_message_boxes.h"
#include "ui/zub_error_cascade.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFormCatalogPrint::TFormCatalogPrint(QWidget *parent, const QString &assemblyTitle,
    const QStringList &languages, const QStringList &checked, const QStringList &layouts)
    : QDialog(parent)
{
    setObjectName(u"FormCatalogPrint"_s);
    SetCaptionTranslated(this, u"!!Katalog drucken"_s);
    auto *layout = new QVBoxLayout(this);

    auto *range = Translated(new QGroupBox(this), u"!!Drucken"_s);
    auto *rangeLayout = new QVBoxLayout(range);
    // Both radio buttons have the group box as parent, which makes them exclude each other without
    // a button group.
    m_current = new QRadioButton(
        TranslateW(u"!!Aktuelle Baugruppe mit allen Unterbaugruppen: %1"_s).arg(assemblyTitle),
        range);
    m_current->setObjectName(u"RadioCurrentAssembly"_s);
    m_whole = Translated(new QRadioButton(range), u"!!Gesamter Katalog"_s);
    m_whole->setObjectName(u"RadioWholeCatalogue"_s);
    rangeLayout->addWidget(m_current);
    rangeLayout->addWidget(m_whole);
    // without a current assembly only the whole catalogue is left
    m_current->setEnabled(!assemblyTitle.isEmpty());
    (assemblyTitle.isEmpty() ? m_whole : m_current)->setChecked(true);
    layout->addWidget(range);

    layout->addWidget(Translated(new QLabel(this), u"!!Drucksprachen"_s));
    m_languages = new QListWidget(this);
    m_languages->setObjectName(u"ListLanguages"_s);
    for (const QString &code : languages) {
        auto *item = new QListWidgetItem(TZubConfig::GetLanguageText(code, false), m_languages);
        // The visible text is only the language's display name, so the code goes along as user
        // data, from where Choice takes it back.
        item->setData(Qt::UserRole, code);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(checked.contains(code) ? Qt::Checked : Qt::Unchecked);
    }
    layout->addWidget(m_languages);

    m_filter = Translated(new QCheckBox(this), u"!!Anzeigefilter anwenden"_s);
    m_filter->setObjectName(u"CheckDisplayFilter"_s);
    m_filter->setChecked(true);
    layout->addWidget(m_filter);

    layout->addWidget(Translated(new QLabel(this), u"!!Layout"_s));
    m_layout = new QComboBox(this);
    m_layout->setObjectName(u"ComboLayout"_s);
    // Row 0 is the default layout and the stored ones start at row 1; Choice and PrintCatalogue
    // both rely on this shift.
    m_layout->addItem(TranslateW(u"!!Standardlayout"_s));
    m_layout->addItems(layouts);
    // the catalogue's own layout before the program's default
    if (!layouts.isEmpty())
        m_layout->setCurrentIndex(1);
    layout->addWidget(m_layout);

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(m_buttons);
    // Connected only now, because UpdateOk reads the filter, the combo box and the buttons, which
    // do not exist while the list is being filled. The call below sets the first state: if no
    // language starts out checked, OK starts out disabled.
    connect(m_languages, &QListWidget::itemChanged, this, [this] { UpdateOk(); });
    UpdateOk();
}

void TFormCatalogPrint::UpdateOk()
{
    // a print needs a language to print in
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(!Choice().Languages.isEmpty());
}

TCatalogPrintChoice TFormCatalogPrint::Choice() const
{
    TCatalogPrintChoice choice;
    choice.WholeCatalogue = m_whole->isChecked();
    for (int i = 0; i < m_languages->count(); ++i) {
        const QListWidgetItem *item = m_languages->item(i);
        if (item->checkState() == Qt::Checked)
            choice.Languages.append(item->data(Qt::UserRole).toString());
    }
    choice.UseDisplayFilter = m_filter->isChecked();
    // Row 0 gives -1, the default layout; row 2 gives 1, the second stored layout.
    choice.Layout = m_layout->currentIndex() - 1;
    return choice;
}

namespace
{

// The stored catalogue layouts of the list.
std::vector<TPrintConfig *> CatalogueLayouts(const TPrintConfigList &list)
{
    std::vector<TPrintConfig *> found;
    for (int i = 0; i < list.GetLayoutCount(); ++i) {
        // Entries of another type are left out. The pointers are borrowed from the list and must
        // not be used after it is gone.
        if (auto *layout = dynamic_cast<TPrintConfig *>(list.GetLayout(i)))
            found.push_back(layout);
    }
    return found;
}

} // namespace

TCatalogPrintRequest CatalogPrintRequest(const TCatalogPrintChoice &choice, const QString &module,
    const QString &version, const QString &progressCaption)
{
    TCatalogPrintRequest request;
    // The root has two spellings: an empty module, or "0" with an empty version. A module "0" with
    // version "A" counts as an ordinary assembly. PrintCatalogue makes the same test for its title
    // and caption, so the two must change together.
    const bool atRoot = module.isEmpty() || (module == u"0"_s && version.isEmpty());
    if (!choice.WholeCatalogue && !atRoot) {
        request.RootModule = module;
        request.RootVersion = version;
    }
    request.Languages = choice.Languages;
    request.UseDisplayFilter = choice.UseDisplayFilter;
    request.ProgressCaption = progressCaption;
    return request;
}

void PrintCatalogue(TZubForm &window, const QString &module, const QString &version)
{
    try {
        TZubConfig *config = window.GetConfig();
        auto *database = dynamic_cast<TZubDbs *>(window.GetDbs());
        TVisObject *formatter = window.GetVisObject();
        if (!config)
            throw QKException(TranslateW(u"!!Kann kein gültiges ZubConfig-Object ermitteln"_s));
        if (!database)
            throw QKException(TranslateW(u"!!Kann kein gültiges ZubDbs-Object ermitteln"_s));
        if (!formatter)
            throw QKException(TranslateW(u"!!Kann kein gültiges VisObject-Object ermitteln"_s));

        const bool atRoot = module.isEmpty() || (module == u"0"_s && version.isEmpty());
        const QString dataLanguage = config->GetDataBaseSprache();
        // the heading's functions are answered by the window's plug-ins
        TZubHeaderPlugins headerPlugins(window.GetApiPluginManagerOrNil());
        // At the root there is no assembly to name. The empty title makes the dialog disable its
        // first radio button and check the whole catalogue.
        const QString title = atRoot
            ? QString()
            : GetModuleHeaderOneLine(*database, *formatter, &headerPlugins, TNavigationPath(), module,
                version, dataLanguage, config->GetViewerLanguage(), true);

        // freed in this order: the layouts, the provider (with the pages'
        // drawings), the engine
        TQKVPEngine engine;
        TPrintDataObjectCatalog provider;
        TPrintConfigList layouts(nullptr, config);
        layouts.LoadLayouts(*config);
        const std::vector<TPrintConfig *> stored = CatalogueLayouts(layouts);
        QStringList names;
        for (TPrintConfig *layout : stored)
            names.append(TPrintConfigList::LayoutName(*layout));

        // An assembly whose heading comes out empty is shown by its module, because the dialog
        // takes an empty title to mean that there is no current assembly.
        TFormCatalogPrint dialog(&window, atRoot ? QString() : (title.isEmpty() ? module : title),
            config->GetDataBaseLanguages(), { dataLanguage }, names);
        // the layout picked last (empty: the program's default) before the
        // catalogue's own
        const QString key = PrintLayoutChoiceKey(0);
        // Starts from the row the dialog chose itself and lets a remembered layout replace it.
        // With the stored layouts A and B, a remembered "B" is found at 1 and gives row 2, and an
        // empty string gives row 0. A name that is no longer in the list leaves the dialog's row
        // as it is.
        int offered = dialog.LayoutCombo()->currentIndex();
        if (config->KeyExists(key)) {
            const QString last = config->ReadString(key, QString());
            const int at = int(names.indexOf(last));
            if (last.isEmpty() || at >= 0)
                offered = last.isEmpty() ? 0 : at + 1;
        }
        dialog.LayoutCombo()->setCurrentIndex(offered);
        if (dialog.exec() != QDialog::Accepted)
            return;
        const TCatalogPrintChoice choice = dialog.Choice();
        // Written only when the user moved away from the offered row, so accepting a suggestion
        // does not turn it into a remembered choice. The default layout is stored as an empty
        // string, which the reading above maps back to row 0. This happens before the run, so the
        // choice is kept even if printing fails.
        if (choice.Layout + 1 != offered)
            config->WriteString(key, choice.Layout >= 0 ? names.value(choice.Layout) : QString());

        TPrintConfig *layout = nullptr;
        if (choice.Layout >= 0 && choice.Layout < int(stored.size())) {
            layout = stored[size_t(choice.Layout)];
        } else {
            // The default layout gets the list as its owner, like the stored ones, so both
            // branches leave a pointer that is not deleted here.
            layout = new TPrintConfig(&layouts);
            BuildDefaultCatalogLayout(*layout);
        }
        // One caption serves as the document title and as the text of the progress dialog. The
        // root test is repeated because an assembly choice at the root prints the whole catalogue
        // too.
        const QString caption = choice.WholeCatalogue || atRoot
            ? TranslateW(u"!!Gesamter Katalog"_s)
            : (title.isEmpty() ? module : title);
        engine.SetTitle(caption);
        engine.SetPreviewRulerInches(layout->MassSystem() == 1);

        const TCatalogPrintRequest request = CatalogPrintRequest(choice, module, version, caption);
        TQKErrorCascade errors;
        const bool printed = RunCatalogPrint(*layout, provider, *database, *formatter,
            window.GetApiPluginManagerOrNil(), engine, request, &errors);
        // the preview and its outputs need the pages only
        provider.ReleasePassData(&engine);
        // Messages are shown whether or not pages came out, so the user sees them before the
        // notice that nothing was printed.
        if (!errors.IsEmpty())
            errors.Show(TranslateW(u"!!Beim Drucken sind Meldungen aufgetreten."_s), nullptr,
                QString(), QString(), QString(), 0);
        if (!printed || !engine.HasPages()) {
            ShowInfo(TranslateW(u"!!Es wurde nichts gedruckt."_s));
            return;
        }
        ShowPreview(engine, true);
    } catch (const QKException &e) {
        ShowException(e);
    }
}

#include "moc_zub_catalog_print_run.cpp"
