#pragma once

// Which entries of the main window's print and notes menus are shown, from
// the kind of form shown and the catalogue's settings; and the actions a
// plug-in asks of the window's pages ("Init", "Activate", "Enable").

#include <QString>

class TZubConfig;

// The form the main window shows.
enum class TShownForm {
    None, // the main selection, or no page
    Catalog, // a tree-plus-drawing page
    Documentation,
    Schematics,
    PluginPage,
    Search,
    Order, // the standard order window or a plug-in's order form
    Quotation, // the quotation system's page
};

struct TPrintMenuVisibility {
    bool Drawing = false; // Menu_AktuelleZeichnung
    bool Section = false; // MenuPrintAktuellenAusschnitt
    bool PartsList = false; // Menu_AktuelleStckliste
    bool DrawingAndPartsList = false; // AktuelleZeichnungundStckliste1
    bool Complete = false; // MenuItemPrintComplete
    bool Catalogue = false; // MenuItemPrintCatalogue
    bool Document = false; // MenuItemPrintPdf
    bool OrderList = false; // MenuItemPrintOrder
    bool SchematicPage = false; // MenuItemPrintEDocuPage
    bool SchematicComplete = false; // MenuItemPrintEDocuComplete
    bool Menu = false; // MenuItemPrintMain

    bool AnyEntry() const;
};

// allowPrint: VIEWER\Security\AllowPrint; documentPrint:
// DATABASE\Doku\EnableDokuPrint. The menu is hidden on the search and the
// quotation page, and wherever none of its entries is shown.
TPrintMenuVisibility PrintMenuVisibility(TShownForm shown, bool allowPrint, bool documentPrint);
TPrintMenuVisibility PrintMenuVisibility(TShownForm shown, TZubConfig &config);

// The notes settings of the catalogue.
struct TNotesSettings {
    // Notes on parts lists or drawings: Visible (on) or EmbedVisible (off)
    // of DATABASE\RelatedInfo\Stueckliste\Notiz, or Visible (on) of
    // DATABASE\RelatedInfo\Image\Notiz.
    bool Catalog = true;
    // Visible (on) of DATABASE\RelatedInfo\Doku\Notiz.
    bool Documentation = true;
    // DATABASE\RelatedInfo\Stueckliste\Notiz\ShowNotesOverview (on).
    bool Overview = true;

    static TNotesSettings Read(TZubConfig &config);
};

struct TNotesMenuVisibility {
    bool Export = false; // MenuItemExportNotes
    bool Import = false; // MenuItemImportNotes
    bool Overview = false; // MenuItemOverviewNotes
    bool Menu = false; // MenuNotizen
};

// With the main selection any page may come, so notes are offered when
// either kind offers them; otherwise for the kinds of page the window has.
TNotesMenuVisibility NotesMenuVisibility(const TNotesSettings &settings, bool usesMainSelection,
    bool hasCatalogPage, bool hasDocumentationPage);

// The kinds of page a plug-in names in its page actions.
enum TPageActionKind : int {
    pakOwnPage = 0,
    pakSearch = 1,
    pakOrder = 2,
    pakMainSelection = 3,
};

enum class TPageAction { None, Init, Activate, Enable };
// "Init", "Activate", "Enable" (exact); anything else None.
TPageAction PageActionOf(const QString &action);

// The bar above the pages: the options a page asks for (bits), and what of
// the bar shows.
enum TPageBarOption : int {
    pboFastSearch = 1,
    pboLeftPanel = 2,
    pboFilterButton = 4,
};
struct TFilterBarVisibility {
    bool FastSearch = false;
    bool LeftPanel = false;
    bool FilterButton = false;
    bool Bar = false;
};
// Nothing without a page or an open database; the fast search only when
// VIEWER\FastSearch is active, the filter button only when the display
// filter can be shown.
TFilterBarVisibility FilterBarVisibility(
    bool hasPage, int pageOptions, bool connected, bool fastSearchActive, bool filterUsable);
