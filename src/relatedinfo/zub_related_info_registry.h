#pragma once

// The related-information page registry: the process-wide list of every page
// the program can show beside a catalogue object. A page belongs to one
// context (a parts-list entry, a drawing, a document or chapter); the
// built-in pages are registered once at start-up, the plug-in host adds the
// pages its plug-ins describe. The windows that show related information ask
// the registry which pages exist for a context and whether a page may appear
// in a given place (own window, below the assembly tree, in the order
// quantity dialog, in the flyer, beside the parts list).

#include "model/zub_navigation_path.h"
#include "plugins/zub_plugin_menus.h"

#include <QString>

class TZubConfig;

namespace RelatedInfoSection
{
inline constexpr QStringView PartsList = u"DATABASE\\RelatedInfo\\Stueckliste";
inline constexpr QStringView Image = u"DATABASE\\RelatedInfo\\Image";
inline constexpr QStringView Doku = u"DATABASE\\RelatedInfo\\Doku";
} // namespace RelatedInfoSection

// The version bounds that stand for "no bound".
inline constexpr double RelatedInfoNoMinVersion = 0.0;
inline constexpr double RelatedInfoNoMaxVersion = 2147483647.0;

// One registered page.
struct TRelatedInfoEntry {
    // The class of a built-in page (its name, by which the windows find the
    // page's factory); empty for a plug-in page.
    QString PageClass;
    QString SectionKey;
    // The configuration key of the page's visibility and settings, and the
    // text by which callers ask for the page.
    QString BaseKey;
    TRelatedInfoEntryOptions Options;
    double MinDBVersion = RelatedInfoNoMinVersion;
    double MaxDBVersion = RelatedInfoNoMaxVersion;
    // A built-in caption is a "!!" text; a plug-in's is translated by it.
    QString DisplayText;
    int DefMinWidth = -1;
    int DefMinHeight = -1;
    int PluginIndex = -1;
    int PluginPage = -1;
    int DefPercentHeight = -1;
    int DefPercentWidth = -1;
    int ActWidth = -1;
    int ActHeight = -1;

    bool IsPluginPage() const { return PageClass.isEmpty() && PluginIndex >= 0; }
    // Both bounds included.
    bool AcceptsVersion(double version) const
    {
        return version >= MinDBVersion && version <= MaxDBVersion;
    }
};

// Finds the entry with the same identity (section, page class, plug-in index
// and page) or appends one, then sets every other field; an ActWidth or
// ActHeight of -1 takes the minimum size. Answers the entry.
TRelatedInfoEntry *RegisterRelatedInfoPage(const QString &sectionKey, const QString &baseKey,
    TRelatedInfoEntryOptions options, double minDBVersion, double maxDBVersion, int defMinWidth,
    int defMinHeight, int defPercentWidth, int defPercentHeight, int actWidth, int actHeight,
    const QString &pageClass, const QString &displayText, int pluginIndex, int pluginPage);

// The entries in registration order; null for an index out of range.
int RelatedInfoEntryCount();
TRelatedInfoEntry *GetRelatedInfoEntry(int index);
TRelatedInfoEntry *FindRelatedInfoEntry(
    const QString &sectionKey, const QString &pageClass, int pluginIndex, int pluginPage);
TRelatedInfoEntry *FindOrAddRelatedInfoEntry(
    const QString &sectionKey, const QString &pageClass, int pluginIndex, int pluginPage);

// Whether the entry may be shown in the places: the authoring mode, then the
// configuration's attribute for the first place asked for ("Visible" when
// none is asked and the page key is a related-information or plug-in key),
// else the plain boolean at the page key.
bool IsRelatedInfoEntryVisible(
    TZubConfig &config, const TRelatedInfoEntry &entry, TRelatedInfoEntryOptions places);
// The visibility of the first entry with that section and page key (its
// options are not compared with the places); false when there is none.
bool IsRelatedInfoPageVisible(TZubConfig &config, const QString &sectionKey,
    const QString &baseKey, TRelatedInfoEntryOptions places);
// The first entry of the section whose options hold every place and which is
// visible there; null when none.
const TRelatedInfoEntry *FindVisibleRelatedInfoPage(
    TZubConfig &config, const QString &sectionKey, TRelatedInfoEntryOptions places);
// Its page key; empty when none.
QString GetVisibleRelatedInfoPageKey(
    TZubConfig &config, const QString &sectionKey, TRelatedInfoEntryOptions places);
bool HasVisibleRelatedInfoPage(
    TZubConfig &config, const QString &sectionKey, TRelatedInfoEntryOptions places);
// With commonOnly, a visible page that counts as a common entry.
bool HasCommonRelatedInfoPage(TZubConfig &config, const QString &sectionKey, bool commonOnly);
// The page the flyer over the parts list shows: the first page of the section
// made for the flyer and visible there, else the first built-in page the
// catalogue shows there (its "FlyerVisible" attribute set); empty when none.
QString GetFlyerRelatedInfoPageKey(TZubConfig &config, const QString &sectionKey);

// The page classes of the built-in pages.
namespace RelatedInfoPageClass
{
inline constexpr QStringView CommonInfo = u"TRelatedInfoCommonInfo";
inline constexpr QStringView DokuLinks = u"TRelatedInfoDokuLinks";
inline constexpr QStringView Usage = u"TRelatedInfoUsage";
inline constexpr QStringView History = u"TRelatedInfoHistory";
inline constexpr QStringView Subst = u"TRelatedInfoSubst";
inline constexpr QStringView EDocu = u"TRelatedInfoEDocu";
inline constexpr QStringView Notiz = u"TRelatedInfoNotiz";
} // namespace RelatedInfoPageClass

// The nine built-in pages, in their order; registering them again changes
// nothing.
void RegisterBuiltInRelatedInfoPages();

// Where the plug-in host registers its plug-ins' pages: into the registry.
IZubRelInfoPageRegistry &RelatedInfoPageRegistry();
