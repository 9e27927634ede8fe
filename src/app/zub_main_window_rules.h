#pragma once

// The settings-driven choices of the main window that need no window: the
// page shown first, the display mode, which order page the window builds,
// the text id a plug-in's menu caption is kept under, and which picture kind
// a background file is read as.

#include <QString>

#include <functional>

class TZubConfig;

// The page the window shows once the catalogue is open.
enum TZubStartPage : int {
    spPartsList = 0,
    spSchematics = 1,
    spDocumentation = 2,
    spOrder = 3,
    spSearch = 4,
};

// VIEWER\StartMitSuche, when it exists, decides alone (search or parts
// lists); otherwise VIEWER\StartPage ("Parts", "EDocu", "Docu", "Order",
// "Search", compared exactly; anything else gives the parts lists).
int GetStartPage(TZubConfig &config);
// The same rule on the values read (hasStartWithSearch: the old key exists).
int StartPageFromSettings(bool hasStartWithSearch, bool startWithSearch, const QString &startPage);

enum TZubDisplayMode : int {
    dmNormal = 0,
    dmFullscreen = 1,
    dmKiosk = 2,
};

// Kiosk (VIEWER\Display\Kiosk, default off) before full screen
// (VIEWER\Display\Fullscreen, default on) before the normal window.
int GetDisplayMode(TZubConfig &config);
int DisplayModeFromSettings(bool kiosk, bool fullscreen);

// Which order page the window builds: the quotation system's when the
// catalogue uses it, else a plug-in's order form when one offers it, else
// the standard order window.
enum class TOrderPageKind {
    Standard,
    PluginForm,
    Quotation,
};
TOrderPageKind ChooseOrderPageKind(bool quotationSystem, int pluginOrderForms);

// The untranslated caption of a plug-in's menu entry: the caption as given
// when it holds "!!" anywhere, else "!!" put in front.
QString PluginMenuTextId(const QString &caption);

// The picture kind of a background file by its extension (upper-cased):
// "BMP", "JPEG" (for .JPG and .JPEG), "GIF", "PNG"; empty for any other.
QString BackgroundPictureFormat(const QString &fileName);

// The plug-ins' say on a KATALOG row of the level they name (levelText, the
// last plug-in's answer): when it equals the row's K_EBENE, the row is
// skipped unless a plug-in answers yes for its K_SACH or its K_VARI, and a
// row whose K_VARI equals its K_SACH is never skipped. Rows of other levels
// (and every row when no plug-in names a level) keep the skip flag given.
bool CatalogRowSkipped(bool skip, const QString &levelText, const QString &level,
    const QString &material, const QString &assembly,
    const std::function<bool(const QString &key)> &askPlugins);
