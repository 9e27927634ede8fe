/*
 * Turns configuration values, plug-in answers and file names into plain results without touching a
 * window. GetStartPage and GetDisplayMode only read the keys and pass the values on, while
 * StartPageFromSettings and DisplayModeFromSettings decide, so the rules can run without a
 * configuration. No function here keeps state. In the choices of page and mode the first test that
 * holds wins.
 */
#include "app/zub_main_window_rules.h"

#include "config/zub_config.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

int StartPageFromSettings(bool hasStartWithSearch, bool startWithSearch, const QString &startPage)
{
    if (hasStartWithSearch)
        return startWithSearch ? spSearch : spPartsList;
    if (startPage == u"EDocu"_s)
        return spSchematics;
    if (startPage == u"Docu"_s)
        return spDocumentation;
    if (startPage == u"Order"_s)
        return spOrder;
    if (startPage == u"Search"_s)
        return spSearch;
    return spPartsList;
}

int GetStartPage(TZubConfig &config)
{
    const bool hasOldKey = config.KeyExists(u"VIEWER\\StartMitSuche"_s);
    // The old key's value is read only when the key exists; StartPage is read either way but has
    // no effect beside the old key.
    return StartPageFromSettings(hasOldKey,
        hasOldKey && config.ReadBool(u"VIEWER\\StartMitSuche"_s, false),
        config.ReadString(u"VIEWER\\StartPage"_s, u"Parts"_s));
}

int DisplayModeFromSettings(bool kiosk, bool fullscreen)
{
    if (kiosk)
        return dmKiosk;
    return fullscreen ? dmFullscreen : dmNormal;
}

int GetDisplayMode(TZubConfig &config)
{
    return DisplayModeFromSettings(config.ReadBool(u"VIEWER\\Display\\Kiosk"_s, false),
        config.ReadBool(u"VIEWER\\Display\\Fullscreen"_s, true));
}

TOrderPageKind ChooseOrderPageKind(bool quotationSystem, int pluginOrderForms)
{
    if (quotationSystem)
        return TOrderPageKind::Quotation;
    if (pluginOrderForms > 0)
        return TOrderPageKind::PluginForm;
    return TOrderPageKind::Standard;
}

QString PluginMenuTextId(const QString &caption)
{
    // "Order" becomes "!!Order", and "!!Order" comes back unchanged, so a second pass adds
    // nothing.
    return caption.contains(u"!!"_s) ? caption : u"!!"_s + caption;
}

QString BackgroundPictureFormat(const QString &fileName)
{
    // suffix() takes what follows the last dot: "back.old.Jpg" gives "JPG" and so "JPEG".
    const QString extension = QFileInfo(fileName).suffix().toUpper();
    if (extension == u"BMP"_s)
        return u"BMP"_s;
    if (extension == u"JPG"_s || extension == u"JPEG"_s)
        return u"JPEG"_s;
    if (extension == u"GIF"_s)
        return u"GIF"_s;
    if (extension == u"PNG"_s)
        return u"PNG"_s;
    return QString();
}

bool CatalogRowSkipped(bool skip, const QString &levelText, const QString &level,
    const QString &material, const QString &assembly,
    const std::function<bool(const QString &key)> &askPlugins)
{
    if (levelText.isEmpty() || levelText != level)
        return skip;
    // Both keys are asked before they are compared, so the plug-ins get both questions even when
    // the row is kept anyway.
    const bool forMaterial = askPlugins(material);
    const bool forAssembly = askPlugins(assembly);
    if (assembly == material)
        return false;
    // The skip flag passed in no longer counts here: one yes gives false, two noes give true.
    return !forMaterial && !forAssembly;
}
