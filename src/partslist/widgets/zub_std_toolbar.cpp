/*
 * Turns the facts about a window's state into the bar's visible flags, enabled flags and left
 * positions. ComputeStdToolbar fills the two flag maps first and then calls Layout, which places
 * the controls from those flags and itself settles whether Splitter2 and Splitter3 show.
 * ShownOrder reads the finished state and sorts the visible controls by position, so it gives a
 * useful result only after Layout has run.
 */
#include "partslist/widgets/zub_std_toolbar.h"

#include <algorithm>

using namespace Qt::StringLiterals;

// The order of this list matters twice: it gives each control its starting position in Layout and
// breaks ties in ShownOrder.
const QStringList &StdToolbarControls()
{
    static const QStringList controls {
        u"SpeedButtonShowTree"_s,
        u"Splitter1"_s,
        u"SpeedButtonUebersicht"_s,
        u"ButtonEbenehoeher"_s,
        u"SpeedButtonModuleBack"_s,
        u"SpeedButtonModuleForward"_s,
        u"Splitter2"_s,
        u"SpeedButtonBack"_s,
        u"SpeedButtonForward"_s,
        u"SpeedButtonSwitchImageList"_s,
        u"SpeedButtonShowRelInfoRight"_s,
        u"SpeedButtonPrint"_s,
        u"btnRelatedInfoPartsList"_s,
        u"BtnDokuBG"_s,
        u"Splitter3"_s,
        u"Splitter4"_s,
        u"btnRelatedInfoDrawing"_s,
        u"SpeedButtonShowHotspots"_s,
        u"SpeedButtonShow3D"_s,
        u"SpeedbuttonShowItemsOnImage"_s,
        u"SpeedButtonPreview"_s,
        u"SpeedButtonDrawingsNextLevel"_s,
        u"SplitterPluginButtons"_s,
    };
    return controls;
}

QStringList TStdToolbarState::ShownOrder() const
{
    QStringList shown;
    for (const QString &name : StdToolbarControls()) {
        if (IsVisible(name))
            shown.append(name);
    }
    const QStringList &form = StdToolbarControls();
    // Only shown names are compared, first by position, then by their index in the form list. The
    // positions are ordering keys here, so their gaps carry no meaning.
    std::stable_sort(shown.begin(), shown.end(), [&](const QString &a, const QString &b) {
        const int la = Left.value(a);
        const int lb = Left.value(b);
        if (la != lb)
            return la < lb;
        return form.indexOf(a) < form.indexOf(b);
    });
    return shown;
}

namespace
{

// The separators and the plug-in strip: everything is placed from these.
constexpr int LeftEnd = 0;
constexpr int FormStep = 100;
// Lies beyond the last form position (23 controls, 2300), so the strip stays rightmost.
constexpr int PluginStrip = 2490;

// The order of the steps counts: each placement reads its anchor's position as it is at that
// moment, so an anchor must have its final place first.
void Layout(TStdToolbarState &s)
{
    QHash<QString, int> &left = s.Left;
    const QStringList &form = StdToolbarControls();
    // Starting places are 100 apart: index 0 gets 100, index 9 gets 1000. Whatever is not moved
    // below keeps this place.
    for (int i = 0; i < form.size(); ++i)
        left[form[i]] = FormStep * (i + 1);
    left[u"SplitterPluginButtons"_s] = PluginStrip;
    const auto shown = [&](const char16_t *name) { return s.IsVisible(QString::fromUtf16(name)); };
    // Gaps of 2 or 4 are far below FormStep, so a moved control lands before the next control
    // still at its starting place.
    const auto behind = [&](const char16_t *name, const char16_t *anchor, int gap = 2) {
        left[QString::fromUtf16(name)] = left.value(QString::fromUtf16(anchor)) + gap;
    };

    if (shown(u"SpeedButtonShowTree"))
        left[u"SpeedButtonShowTree"_s] = LeftEnd;
    behind(u"SpeedButtonShowRelInfoRight", u"SpeedButtonSwitchImageList", 4);
    if (shown(u"SpeedButtonUebersicht")) {
        behind(u"SpeedButtonUebersicht", u"Splitter1");
        behind(u"ButtonEbenehoeher", u"SpeedButtonUebersicht");
    }
    behind(u"SpeedButtonModuleForward", u"SpeedButtonModuleBack");

    // Positions start at 0, so -1 can only mean that none of the four is shown.
    int rightMost = -1;
    for (const char16_t *name : { u"SpeedButtonUebersicht", u"ButtonEbenehoeher",
             u"SpeedButtonModuleBack", u"SpeedButtonModuleForward" }) {
        if (shown(name))
            rightMost = std::max(rightMost, left.value(QString::fromUtf16(name)));
    }
    // With module navigation on, forward sits at 502 and Splitter2 at 504. With only the overview
    // and level-up buttons they sit at 202 and 204, and it moves to 206.
    s.Visible[u"Splitter2"_s] = rightMost >= 0;
    if (rightMost >= 0)
        left[u"Splitter2"_s] = rightMost + 2;

    // the assembly's related information and documents, then Splitter3
    if (shown(u"SpeedButtonPrint"))
        behind(u"btnRelatedInfoPartsList", u"SpeedButtonPrint");
    else if (shown(u"Splitter2"))
        behind(u"btnRelatedInfoPartsList", u"Splitter2");
    else if (shown(u"Splitter1"))
        behind(u"btnRelatedInfoPartsList", u"Splitter1");
    else
        left[u"btnRelatedInfoPartsList"_s] = LeftEnd;
    // A hidden related-information button gives up its place to the documents button instead of
    // leaving a gap.
    if (shown(u"btnRelatedInfoPartsList"))
        behind(u"BtnDokuBG", u"btnRelatedInfoPartsList");
    else
        left[u"BtnDokuBG"_s] = left.value(u"btnRelatedInfoPartsList"_s);
    // Same scheme as for Splitter2: with print alone at 1200, Splitter3 goes to 1202.
    int group = -1;
    for (const char16_t *name : { u"SpeedButtonPrint", u"btnRelatedInfoPartsList", u"BtnDokuBG" }) {
        if (shown(name))
            group = std::max(group, left.value(QString::fromUtf16(name)));
    }
    s.Visible[u"Splitter3"_s] = group >= 0;
    if (group >= 0)
        left[u"Splitter3"_s] = group + 2;

    // Follows the first shown button, not the rightmost: with btnRelatedInfoDrawing at 1700 it
    // goes to 1702, left of the hotspot button at 1800. With none shown it keeps 1600.
    for (const char16_t *name : { u"btnRelatedInfoDrawing", u"SpeedButtonShowHotspots",
             u"SpeedButtonShow3D", u"SpeedbuttonShowItemsOnImage", u"SpeedButtonPreview" }) {
        if (shown(name)) {
            behind(u"Splitter4", name);
            break;
        }
    }
}

} // namespace

TStdToolbarState ComputeStdToolbar(const TStdToolbarFacts &f)
{
    TStdToolbarState s;
    QHash<QString, bool> &v = s.Visible;
    QHash<QString, bool> &e = s.Enabled;
    const bool drawings = f.HasDrawings();
    const bool severalSheets = f.SheetCount > 1;

    v[u"SpeedButtonShowTree"_s] = f.TreeToggle;
    v[u"Splitter1"_s] = f.TreeToggle;
    v[u"SpeedButtonUebersicht"_s] = f.NavigationButtons;
    v[u"ButtonEbenehoeher"_s] = f.NavigationButtons;
    v[u"SpeedButtonModuleBack"_s] = f.ModuleNavigation;
    v[u"SpeedButtonModuleForward"_s] = f.ModuleNavigation;
    v[u"SpeedButtonSwitchImageList"_s] = true;
    v[u"SpeedButtonShowRelInfoRight"_s] = f.RelInfoRightToggle;
    v[u"SpeedButtonPrint"_s] = f.PrintAllowed;
    v[u"SplitterPluginButtons"_s] = false;

    // the assembly's related information: not for the catalogue's root "0"
    const bool rootZero = f.Module == u"0"_s && f.Version.isEmpty();
    v[u"btnRelatedInfoPartsList"_s] = f.RelInfoPartsListAvailable && !rootZero;
    v[u"BtnDokuBG"_s] = f.DokuLinksOn && f.HasDokuLinks && !f.DokuAsButton;

    v[u"SpeedButtonBack"_s] = severalSheets;
    v[u"SpeedButtonForward"_s] = severalSheets;
    v[u"SpeedButtonPreview"_s] = severalSheets && f.SheetsOverviewAvailable;
    v[u"SpeedButtonDrawingsNextLevel"_s] = f.NextLevelSwitch;
    v[u"SpeedbuttonShowItemsOnImage"_s]
        = drawings && f.ItemsOnImagePermission && f.ItemsOnImageViewPermission;
    v[u"SpeedButtonShow3D"_s] = drawings && f.Has3DAnd2D;
    v[u"SpeedButtonShowHotspots"_s] = drawings && f.HotspotSwitch;
    v[u"btnRelatedInfoDrawing"_s]
        = f.DrawingAreaShown && !f.OverviewShown && f.RelInfoDrawingAvailable;
    v[u"Splitter4"_s] = drawings;

    e[u"SpeedButtonModuleBack"_s] = f.ModuleNavigation && f.CanModuleBack;
    e[u"SpeedButtonModuleForward"_s] = f.ModuleNavigation && f.CanModuleForward;
    e[u"SpeedButtonBack"_s] = !f.OverviewShown && f.CurrentSheet > 0;
    // With three sheets and sheet 0 current, only forward is enabled; on sheet 2 only back.
    // Without sheets 0 < -1 fails, so both are off.
    e[u"SpeedButtonForward"_s] = !f.OverviewShown && f.CurrentSheet < f.SheetCount - 1;
    e[u"SpeedbuttonShowItemsOnImage"_s] = !f.OverviewShown;
    e[u"BtnDokuBG"_s] = f.HasDokuLinks;

    // Must come last, since the placement reads the visible flags set above.
    Layout(s);
    return s;
}
