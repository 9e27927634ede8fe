/*
 * Prints the parts list of a window through the page engine and shows the preview.
 * PrintPartsListWithLayout is the entry: it translates the window's options with
 * PartsListPrintChoices and PartsListPrintCrop, calls PrintPartsList and turns its exceptions into
 * messages. PrintPartsList picks a layout, copies the choices into the data provider, connects
 * layout, provider and engine and starts the layout's Print. The entry is reached only after
 * RegisterPrintRunServices has installed it as the service.
 */
#include "print/runs/widgets/zub_parts_list_print_run.h"

#include "print/runs/zub_print_stk_liste.h"
#include "print/runs/zub_print_stk_liste_data.h"
#include "print/zub_engine_routing.h"
#include "print/zub_print_layout_choice.h"
#include "print/zub_print_progress.h"
#include "print/zub_vp_engine.h"

#include "catalogue/zub_dbs.h"
#include "catalogue/zub_module_header.h"
#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"
#include "partslist/widgets/zub_parts_list_print.h"
#include "plugins/zub_header_plugins.h"
#include "ui/widgets/zub_form.h"
#include "ui/widgets/zub_message_boxes.h"
#include "ui/zub_translate.h"
#include "ui/zub_wait_cursor.h"

#include <optional>

using namespace Qt::StringLiterals;

TPartsListPrintChoices PartsListPrintChoices(const TPartsListPrintOptions &options)
{
    TPartsListPrintChoices choices;
    const bool all = options.PrintAllDrawings;
    // A section is a part of the current drawing, so that command prints the drawing even if
    // PrintCurrentDrawing is not set.
    const bool drawing = options.PrintCurrentDrawing || options.Section;
    choices.AllDrawings = all;
    choices.PrintAllDrawings = all;
    choices.PrintDrawings = all || drawing;
    choices.PrintEntries = options.PrintList;
    choices.ItemsOfCurrentDrawing = options.ItemsOnImage;
    // the list alone keeps the current drawing to match its entries against
    choices.CurrentDrawingOnly = !all && (drawing || (options.PrintList && options.ItemsOnImage));
    // The sheet counts only together with CurrentDrawingOnly. PrintList with ItemsOnImage on sheet
    // 3 gives no drawings to print, but CurrentDrawingOnly with index 3; PrintAllDrawings on sheet
    // 3 gives index 0.
    choices.CurrentDrawingIndex = choices.CurrentDrawingOnly ? options.Sheet : 0;
    return choices;
}

TPrintCropSettings PartsListPrintCrop(const TPartsListPrintOptions &options)
{
    TPrintCropSettings crop;
    // Without a valid section the record keeps its default values, even for the section command.
    if (options.Section && options.Crop.Valid)
        crop = { true, options.Crop.Left, options.Crop.Top, options.Crop.Right,
            options.Crop.Bottom };
    return crop;
}

void PrintPartsList(TZubForm &window, const QString &module, const QString &version,
    const TNavigationPath &path, const QString &printLanguage, const QString &dataLanguage,
    const TPartsListPrintChoices &choices, const TPrintCropSettings &crop)
{
    TZubConfig *config = window.GetConfig();
    auto *database = dynamic_cast<TZubDbs *>(window.GetDbs());
    TVisObject *formatter = window.GetVisObject();
    if (!config)
        throw QKException(TranslateW(u"!!Kann kein gültiges ZubConfig-Object ermitteln"_s));
    if (!database)
        throw QKException(TranslateW(u"!!Kann kein gültiges ZubDbs-Object ermitteln"_s));
    if (!formatter)
        throw QKException(TranslateW(u"!!Kann kein gültiges VisObject-Object ermitteln"_s));

    // freed in this order: the layout, the provider (with its files), the engine
    TQKVPEngine engine;
    TPrintDataObjectStkListe provider;
    TPrintConfigList layouts(nullptr, config);
    // a stored parts-list layout the user picks prints in place of the built-in one
    const TPrintLayoutChoice picked = ChoosePrintLayout(layouts, *config, 1, &window);
    // Cancelling the layout choice ends the command quietly, before any page is made.
    if (!picked.Accepted)
        return;
    // The cast gives null if no stored layout was picked or if it is of another class. The layout
    // under LayoutKey is loaded then, with the list as its owner.
    auto *layout = dynamic_cast<TPrintConfigStkListe *>(picked.Layout);
    if (!layout) {
        layout = new TPrintConfigStkListe(&layouts);
        layout->LoadLayout(*config);
    }
    {
        // The block limits the life of the wait cursor: it is destroyed at the closing brace,
        // before the messages and the preview wait for the user.
        const TWaitCursor hourglass;
        const bool root = module == u"0"_s && version.isEmpty();
        // the heading's functions are answered by the window's plug-ins
        TZubHeaderPlugins headerPlugins(window.GetApiPluginManagerOrNil());
        const QString title = root ? TranslateW(u"!!Gesamter Katalog"_s)
                                   : GetModuleHeaderOneLine(*database, *formatter, &headerPlugins, path,
                                       module, version, dataLanguage, printLanguage, true);
        engine.SetTitle(title);

        // Nothing was stored for this layout, so the built-in pages are put together instead of
        // printing an empty one.
        if (layout->IsEmpty())
            layout->BuildDefaultLayout();
        engine.SetPreviewRulerInches(layout->MassSystem() == 1);

        // The provider must be complete before Print below, because the layout starts its run
        // there and the section decides from these fields which entries and drawings remain.
        provider.SetDbs(database);
        provider.SetVisObject(formatter);
        provider.SetApiPluginManager(window.GetApiPluginManagerOrNil());
        provider.Module = module;
        provider.Version = version;
        provider.Path.Assign(&path);
        provider.PrintLanguage = printLanguage;
        provider.DataLanguage = dataLanguage;
        provider.AllDrawings = choices.AllDrawings;
        provider.PrintDrawings = choices.PrintDrawings;
        provider.PrintAllDrawings = choices.PrintAllDrawings;
        provider.CurrentDrawingOnly = choices.CurrentDrawingOnly;
        provider.CurrentDrawingIndex = choices.CurrentDrawingIndex;
        provider.PrintEntries = choices.PrintEntries;
        provider.ItemsOfCurrentDrawing = choices.ItemsOfCurrentDrawing;
        provider.CropSettings = crop;
        // The window's options offer no choice here, unlike the catalogue dialog, so the display
        // filter is switched on for each run.
        provider.UseDisplayFilter = true;

        layout->SetDataObject(&provider);
        if (engine.HasPages())
            engine.Clear();
        engine.BeginDocument();
        layout->SetEngine(&engine);
        provider.UseProgress(CreatePrintProgress(), title);
        layout->Print();
        // the progress dialog goes before the preview comes
        provider.UseProgress(nullptr, QString());
    }
    if (!provider.Errors.IsEmpty())
        provider.Errors.Show(TranslateW(u"!!Beim Drucken sind Meldungen aufgetreten."_s), nullptr,
            QString(), QString(), QString(), 0);
    ShowPreview(engine, true);
}

void PrintPartsListWithLayout(TPartsListPrintOptions &options)
{
    // A window that is null or not a TZubForm gives null, and the command then does nothing and
    // shows no message.
    auto *window = dynamic_cast<TZubForm *>(options.Window);
    if (!window)
        return;
    // a layout or printer that fails is reported, not thrown through the
    // button's click
    try {
        PrintPartsList(*window, options.Module, options.Version, options.Path,
            options.InterfaceLanguage, options.DatabaseLanguage, PartsListPrintChoices(options),
            PartsListPrintCrop(options));
    } catch (const QKException &e) {
        ShowException(e);
    }
}

void RegisterPrintRunServices()
{
    // The classes are registered before the service is installed, so a print command finds them in
    // place.
    RegisterPartsListRunClasses();
    SetPartsListPrintService(&PrintPartsListWithLayout);
}
