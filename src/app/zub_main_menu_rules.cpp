/*
 * Computes which menu entries and bar parts are visible from plain inputs, keeping no state
 * between calls. Each function starts from a result with everything off, switches on what the
 * inputs allow, and derives the enclosing menu or bar last from the parts. The overloads and
 * readers taking a TZubConfig only fetch the settings and their defaults.
 */
#include "app/zub_main_menu_rules.h"

#include "config/zub_config.h"

using namespace Qt::StringLiterals;

// Menu itself is left out because it is derived from this result. A new entry has to be added
// here, or the menu stays hidden when that entry is the only one.
bool TPrintMenuVisibility::AnyEntry() const
{
    return Drawing || Section || PartsList || DrawingAndPartsList || Complete || Catalogue || Document
        || OrderList || SchematicPage || SchematicComplete;
}

TPrintMenuVisibility PrintMenuVisibility(TShownForm shown, bool allowPrint, bool documentPrint)
{
    TPrintMenuVisibility v;
    const bool catalog = shown == TShownForm::Catalog && allowPrint;
    v.Drawing = catalog;
    v.Section = catalog;
    v.PartsList = catalog;
    v.DrawingAndPartsList = catalog;
    v.Complete = catalog;
    v.Catalogue = catalog;
    const bool schematic = shown == TShownForm::Schematics && allowPrint;
    v.SchematicPage = schematic;
    v.SchematicComplete = schematic;
    v.Document = shown == TShownForm::Documentation && documentPrint;
    // Neither print permission affects the order list. A quotation sets the entry too, but the
    // next line keeps its menu hidden.
    v.OrderList = shown == TShownForm::Order || shown == TShownForm::Quotation;
    // Must stay last, since AnyEntry reads the fields set above. Documentation with documentPrint
    // off has no entry and so no menu.
    v.Menu = shown != TShownForm::Search && shown != TShownForm::Quotation && v.AnyEntry();
    return v;
}

TPrintMenuVisibility PrintMenuVisibility(TShownForm shown, TZubConfig &config)
{
    return PrintMenuVisibility(shown, config.ReadBool(u"VIEWER\\Security\\AllowPrint"_s, true),
        config.ReadBool(u"DATABASE\\Doku\\EnableDokuPrint"_s, true));
}

TNotesSettings TNotesSettings::Read(TZubConfig &config)
{
    const QString partsList = u"DATABASE\\RelatedInfo\\Stueckliste\\Notiz"_s;
    TNotesSettings s;
    // One true value is enough: switching catalogue notes off takes both Visible attributes off
    // and EmbedVisible not on.
    s.Catalog = config.ReadAttributeBool(partsList, u"Visible"_s, true)
        || config.ReadAttributeBool(partsList, u"EmbedVisible"_s, false)
        || config.ReadAttributeBool(u"DATABASE\\RelatedInfo\\Image\\Notiz"_s, u"Visible"_s, true);
    s.Documentation
        = config.ReadAttributeBool(u"DATABASE\\RelatedInfo\\Doku\\Notiz"_s, u"Visible"_s, true);
    s.Overview = config.ReadBool(partsList + u"\\ShowNotesOverview"_s, true);
    return s;
}

TNotesMenuVisibility NotesMenuVisibility(const TNotesSettings &settings, bool usesMainSelection,
    bool hasCatalogPage, bool hasDocumentationPage)
{
    TNotesMenuVisibility v;
    // With only catalogue notes enabled and only a documentation page, Export is false, but with
    // the main selection it is true.
    if (usesMainSelection)
        v.Export = settings.Catalog || settings.Documentation;
    else
        v.Export = (settings.Catalog && hasCatalogPage)
            || (settings.Documentation && hasDocumentationPage);
    v.Import = v.Export;
    // The overview never shows without the export, so Menu follows Export.
    v.Overview = v.Export && settings.Overview;
    v.Menu = v.Export || v.Import || v.Overview;
    return v;
}

TPageAction PageActionOf(const QString &action)
{
    // Case matters: "init" gives None.
    if (action == u"Init"_s)
        return TPageAction::Init;
    if (action == u"Activate"_s)
        return TPageAction::Activate;
    if (action == u"Enable"_s)
        return TPageAction::Enable;
    return TPageAction::None;
}

TFilterBarVisibility FilterBarVisibility(
    bool hasPage, int pageOptions, bool connected, bool fastSearchActive, bool filterUsable)
{
    TFilterBarVisibility v;
    if (!hasPage || !connected)
        return v;
    // A page option is a request that can still be refused: options 5 (1 + 4) with fast search
    // inactive and the filter unusable show nothing, so Bar stays false too.
    v.FastSearch = (pageOptions & pboFastSearch) != 0 && fastSearchActive;
    v.LeftPanel = (pageOptions & pboLeftPanel) != 0;
    v.FilterButton = (pageOptions & pboFilterButton) != 0 && filterUsable;
    v.Bar = v.FastSearch || v.LeftPanel || v.FilterButton;
    return v;
}
