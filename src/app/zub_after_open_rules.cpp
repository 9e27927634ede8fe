/*
 * Turns settings, command-line arguments and screen geometry into plain values that the main
 * window acts on. The functions keep no state between calls and read the configuration afresh each
 * time, so a changed setting shows at the next call. Some build on others: the root pages ask
 * DocumentationEnabled, and the settings of a parts-list page ask UpdateMarksShown. Facts that
 * depend on more than one setting, such as whether ordering is enabled or schematics exist, are
 * passed in by the caller.
 */
#include "app/zub_after_open_rules.h"

#include "app/zub_main_window_rules.h"

#include "config/zub_config.h"
#include "foundation/core/zub_clock.h"
#include "update/zub_installed_updates.h"

using namespace Qt::StringLiterals;

QRect DisplayModeBounds(int mode, const QRect &window, const QRect &workArea)
{
    if (mode == dmFullscreen || mode == dmKiosk)
        return workArea;
    // Only the size of the window counts from here on; its present position is dropped.
    QRect bounds(QPoint(0, 0), window.size());
    // With a work area from 0 to 1920, a window 1200 wide lands at 360. One 2000 wide would land
    // at -40 and is held at 0, so its left edge stays reachable and the excess runs out on the
    // right.
    bounds.moveLeft(qMax(0, workArea.left() + (workArea.width() - window.width()) / 2));
    bounds.moveTop(qMax(0, workArea.top() + (workArea.height() - window.height()) / 2));
    return bounds;
}

bool ConnectWithRetry(bool serviceMode, const std::function<bool()> &attempt,
    const std::function<bool()> &pause, qint64 windowMs)
{
    // On the desktop neither the pause nor the time window is used.
    if (!serviceMode)
        return attempt();
    const qint64 start = ClockMs();
    // The time is checked before an attempt, not during it, so a slow attempt may end after the
    // window has passed. A window of 0 or less gives false without a single attempt.
    while (ClockMs() - start < windowMs) {
        if (attempt())
            return true;
        // Without a pause function the next attempt follows at once. The pause also runs after the
        // last failed attempt, before the time is checked again.
        if (pause && !pause())
            return false;
    }
    return false;
}

void ConfiguredRootAssembly(TZubConfig &config, QString &assembly, QString &version)
{
    assembly = config.ReadString(u"DATABASE\\Rootknoten\\KVARI"_s, u"0"_s);
    version = config.ReadString(u"DATABASE\\Rootknoten\\KVER"_s, QString());
}

bool DocumentationEnabled(TZubConfig &config)
{
    // Either switch turns the documentation off; the second is not read when the first is already
    // off.
    return config.ReadBool(u"VIEWER\\MitDoku"_s, true)
        && config.ReadBool(u"DATABASE\\Rootknoten\\DOKUENABLED"_s, true);
}

std::vector<TRootPageSpec> RootPageSpecs(TZubConfig &config, const QString &rootAssembly,
    const QString &rootVersion, bool schematicsAvailable)
{
    // The order of the push_back calls is the order of the pages. With all of them switched off
    // the list is empty, which the caller has to expect.
    std::vector<TRootPageSpec> pages;
    if (config.ReadBool(u"DATABASE\\Rootknoten\\PARTSENABLED"_s, true))
        pages.push_back({ u"K"_s, u"VIEWER\\Optic\\Texte\\Teilekatalog"_s, u"!!&Teilekatalog"_s,
            u"VIEWER\\Logos\\ButtonTeilekatalog"_s, u"ImgPartsCatalog_32"_s, rootAssembly,
            rootVersion, QString() });
    // The three keys of the schematics page come from the configuration, unlike those of the
    // catalogue page, which the caller supplies. They are read only when the page is really added.
    if (config.ReadBool(u"DATABASE\\Rootknoten\\EDOCUENABLED"_s, true) && schematicsAvailable)
        pages.push_back({ u"E"_s, u"VIEWER\\Optic\\Texte\\EDocu"_s, u"!!&Schaltpläne"_s,
            u"VIEWER\\Logos\\ButtonEDocu"_s, u"ImgEDocu_32"_s,
            config.ReadString(u"DATABASE\\Rootknoten\\KEDOCU"_s, u"0"_s),
            config.ReadString(u"DATABASE\\Rootknoten\\KEDOCUVER"_s, QString()),
            config.ReadString(u"DATABASE\\Rootknoten\\KEDOCULFDNR"_s, QString()) });
    if (DocumentationEnabled(config))
        pages.push_back({ u"D"_s, u"VIEWER\\Optic\\Texte\\Doku"_s, u"!!&Dokumentation"_s,
            u"VIEWER\\Logos\\ButtonDoku"_s, u"ImgDocu_32"_s, QString(), QString(), QString() });
    return pages;
}

int EffectiveStartPage(int startPage, bool orderingEnabled, bool searchInViewer)
{
    if (startPage == spOrder && !orderingEnabled)
        return spPartsList;
    if (startPage == spSearch && !searchInViewer)
        return spPartsList;
    // Catches numbers that name no page. The test relies on spPartsList being the lowest and
    // spSearch the highest page number, so a page added outside that range would be turned into
    // the parts list here.
    if (startPage < spPartsList || startPage > spSearch)
        return spPartsList;
    return startPage;
}

bool UpdateMarksShown(TZubConfig &config)
{
    return config.ReadBool(u"VIEWER\\MitUpdate"_s, false) && IsUpdateMarksOn(config);
}

QString CommandLineKeywordValue(const QStringList &arguments, const QString &keyword)
{
    // An empty keyword would match the first parameter that begins with a dash or slash.
    if (keyword.isEmpty())
        return QString();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &parameter = arguments.at(i);
        // Since the keyword is not empty, this also rules out empty parameters, for which front()
        // below would not be allowed.
        if (parameter.size() < 1 + keyword.size())
            continue;
        if (parameter.front() != u'-' && parameter.front() != u'/')
            continue;
        // The keyword is compared as a prefix and no separator is expected or removed: for the
        // keyword "lang", "/LANGde" gives "de" and "-lang=de" gives "=de". A parameter that is
        // just the keyword gives an empty text, as does no match.
        if (QStringView(parameter).mid(1, keyword.size()).compare(keyword, Qt::CaseInsensitive)
            == 0)
            return parameter.mid(1 + keyword.size());
    }
    return QString();
}

QString CommandLineForPlugins(const QStringList &arguments)
{
    // The program path at index 0 is included and the last argument gets its tab too: "a" and "b"
    // become a, tab, b, tab.
    QString text;
    for (const QString &argument : arguments)
        text += argument + u'\t';
    return text;
}

TPartsListPageSettings ReadPartsListPageSettings(
    TZubConfig &config, bool orderingEnabled, bool schematicsAvailable)
{
    // The defaults passed below repeat the initial values of the struct's members. Whoever changes
    // one has to change the other, or a page built without the configuration behaves differently
    // from one built with it.
    TPartsListPageSettings s;
    s.ShowTree = config.ReadBool(u"VIEWER\\MitTree"_s, true);
    s.NavigationIcons = config.ReadBool(u"VIEWER\\ShowNavigationIcons"_s, true);
    s.HideHotspotsButton = config.ReadBool(u"VIEWER\\MitHideHotSpots"_s, false);
    s.ModuleNavigation = config.ReadBool(u"VIEWER\\ModuleNavigation"_s, false);
    s.ItemsOnImage = config.ReadBool(u"VIEWER\\WithItemsOnImage"_s, false);
    s.ItemsOnImageUser = config.ReadBool(u"VIEWER\\ItemsOnImageUser"_s, true);
    // The USER value serves as the default of the VIEWER value, so it decides only where the
    // VIEWER setting is absent.
    s.ItemsOnImageActive = config.ReadBool(
        u"VIEWER\\ItemsOnImageActive"_s, config.ReadBool(u"USER\\ShowItemsOnImage"_s, false));
    s.NoteColumn = config.ReadAttributeBool(
        u"DATABASE\\RelatedInfo\\Stueckliste\\Notiz"_s, u"Visible"_s, true);
    s.DrawingNotes
        = config.ReadAttributeBool(u"DATABASE\\RelatedInfo\\Image\\Notiz"_s, u"Visible"_s, true);
    s.SearchInPartsList = config.ReadBool(u"VIEWER\\MitStkSuche"_s, false);
    s.SheetPreview = config.ReadBool(u"VIEWER\\MitPreview"_s, false);
    s.AutoPreview = config.ReadBool(u"USER\\Preview"_s, true);
    s.ImagesNextLevel = config.ReadBool(u"VIEWER\\WithImagesNextLevel"_s, false);
    s.PreviewSize = config.ReadInteger(u"VIEWER\\PreviewSize"_s, 200);
    s.NavigationIconsOnImage = config.ReadBool(u"VIEWER\\WithNavigationIconsOnImage"_s, false);
    s.AlwaysShowDrawing = config.ReadBool(u"VIEWER\\AlwaysShowZeichnung"_s, true);
    s.OrderingAllowed = orderingEnabled;
    s.MultiSelection = config.ReadBool(u"VIEWER\\MultiSelection"_s, false);
    s.OrderIconAsButton
        = config.ReadAttributeBool(u"VIEWER\\IconOrder\\IconBestell"_s, u"IconAsButton"_s, false);
    s.RelInfoIconAsButton
        = config.ReadAttributeBool(u"VIEWER\\IconOrder\\IconRelInfo"_s, u"IconAsButton"_s, false);
    s.SmallButtons = config.ReadBool(u"VIEWER\\ButtonSmall"_s, false);
    s.NoInfoIcon = config.ReadBool(u"VIEWER\\NoInfoIcon"_s, false);
    s.DocumentBackgroundButton = config.ReadBool(u"VIEWER\\DokuBgButton"_s, false);
    s.UpdateMarks = UpdateMarksShown(config);
    s.DocumentLinks = config.ReadBool(u"VIEWER\\MitDokuLink"_s, true);
    // Without schematics the links stay off whatever the attribute says, and the attribute is not
    // read.
    s.SchematicLinks = schematicsAvailable
        && config.ReadAttributeBool(
            u"DATABASE\\RelatedInfo\\Stueckliste\\EDocu"_s, u"Visible"_s, true);
    s.HeaderLine1 = config.ReadString(u"VIEWER\\HeaderLines\\HeaderLine1"_s, QString());
    s.HeaderLine2 = config.ReadString(u"VIEWER\\HeaderLines\\HeaderLine2"_s, QString());
    return s;
}
