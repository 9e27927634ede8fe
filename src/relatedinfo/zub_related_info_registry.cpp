/*
 * Keeps one process-wide list of page entries and answers which page may be shown where. The
 * built-in table and the plug-in adapter both feed RegisterRelatedInfoPage, which finds or appends
 * an entry by its identity and then overwrites the other fields. The queries walk the list from
 * the front, so registration order decides which of several fitting pages wins. Visibility is read
 * from the configuration at each query and never stored in the entry. The entries' version bounds
 * play no part in these queries.
 */
#include "relatedinfo/zub_related_info_registry.h"

#include "relatedinfo/relatedinfo_logging.h"

#include "config/zub_config.h"

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcRelatedInfo, "zub.relatedinfo")

namespace
{

// The list is created on the first call, so a registration during static initialisation already
// finds it. Entries are held by pointer so that the addresses handed out stay valid when the
// vector grows.
std::vector<std::unique_ptr<TRelatedInfoEntry>> &Entries()
{
    static std::vector<std::unique_ptr<TRelatedInfoEntry>> entries;
    return entries;
}

// A subset test on the bits: options 0111 hold places 0010, but not 1000. Empty places give 0 == 0
// and so accept every entry, which HasCommonRelatedInfoPage relies on.
bool HasAll(TRelatedInfoEntryOptions options, TRelatedInfoEntryOptions places)
{
    return (options.ToBits() & places.ToBits()) == places.ToBits();
}

// Holds no state of its own; it only translates a plug-in's page description into the registry's
// call.
class TRegistryForPlugins : public IZubRelInfoPageRegistry
{
public:
    void RegisterPluginPage(const TPluginRelInfoPageInfo &info, int pluginIndex, int pageNo) override
    {
        // The empty page class is what marks the entry as a plug-in page; pluginIndex and pageNo
        // then keep apart several pages of one section.
        RegisterRelatedInfoPage(info.SectionKey, info.BaseKey, info.Options, info.MinDBVersion,
            info.MaxDBVersion, info.DefMinWidth, info.DefMinHeight, info.DefPercentWidth,
            info.DefPercentHeight, info.ActWidth, info.ActHeight, QString(), info.DisplayText,
            pluginIndex, pageNo);
    }
};

} // namespace

TRelatedInfoEntry *RegisterRelatedInfoPage(const QString &sectionKey, const QString &baseKey,
    TRelatedInfoEntryOptions options, double minDBVersion, double maxDBVersion, int defMinWidth,
    int defMinHeight, int defPercentWidth, int defPercentHeight, int actWidth, int actHeight,
    const QString &pageClass, const QString &displayText, int pluginIndex, int pluginPage)
{
    // The base key is not part of the identity: registering the same page with another base key
    // changes the entry in place, and it keeps its position in the list.
    TRelatedInfoEntry *entry
        = FindOrAddRelatedInfoEntry(sectionKey, pageClass, pluginIndex, pluginPage);
    entry->BaseKey = baseKey;
    entry->Options = options;
    entry->MinDBVersion = minDBVersion;
    entry->MaxDBVersion = maxDBVersion;
    entry->DisplayText = displayText;
    entry->DefMinWidth = defMinWidth;
    entry->DefMinHeight = defMinHeight;
    entry->DefPercentWidth = defPercentWidth;
    entry->DefPercentHeight = defPercentHeight;
    // With -1 a page of minimum width 300 starts at 300. If the minimum is -1 too, as for the
    // built-in Usage page, the width stays -1.
    entry->ActWidth = actWidth == -1 ? defMinWidth : actWidth;
    entry->ActHeight = actHeight == -1 ? defMinHeight : actHeight;
    return entry;
}

int RelatedInfoEntryCount()
{
    return int(Entries().size());
}

TRelatedInfoEntry *GetRelatedInfoEntry(int index)
{
    if (index < 0 || index >= RelatedInfoEntryCount())
        return nullptr;
    return Entries()[size_t(index)].get();
}

TRelatedInfoEntry *FindRelatedInfoEntry(
    const QString &sectionKey, const QString &pageClass, int pluginIndex, int pluginPage)
{
    for (const auto &entry : Entries()) {
        // All four fields must match. Notiz is registered with one class in three sections and so
        // yields three entries.
        if (entry->SectionKey == sectionKey && entry->PageClass == pageClass
            && entry->PluginIndex == pluginIndex && entry->PluginPage == pluginPage)
            return entry.get();
    }
    return nullptr;
}

TRelatedInfoEntry *FindOrAddRelatedInfoEntry(
    const QString &sectionKey, const QString &pageClass, int pluginIndex, int pluginPage)
{
    if (TRelatedInfoEntry *found
        = FindRelatedInfoEntry(sectionKey, pageClass, pluginIndex, pluginPage))
        return found;
    // Only the identity is filled in here; the other fields keep their defaults until the caller
    // sets them.
    auto entry = std::make_unique<TRelatedInfoEntry>();
    entry->SectionKey = sectionKey;
    entry->PageClass = pageClass;
    entry->PluginIndex = pluginIndex;
    entry->PluginPage = pluginPage;
    Entries().push_back(std::move(entry));
    // The local pointer is null after the move, so the address has to come from the list.
    return Entries().back().get();
}

bool IsRelatedInfoEntryVisible(
    TZubConfig &config, const TRelatedInfoEntry &entry, TRelatedInfoEntryOptions places)
{
    // The mode is decided before the configuration is read, so no catalogue setting can bring back
    // a page that its options exclude from the current mode.
    const bool authoring = config.IsAuthoringMode();
    if (authoring && !entry.Options.Contains(reoKeldmar))
        return false;
    if (!authoring && entry.Options.Contains(reoNotInViewer))
        return false;
    // This default only survives when no place is asked for; a place attribute resets it to false
    // below.
    bool defaultValue = entry.Options.Contains(reoDefVisible);
    QString attribute;
    // Only the first place that matches counts: when reoTreeVisible and reoFlyerVisible are both
    // asked for, EmbedVisible alone is read.
    if (places.Contains(reoTreeVisible))
        attribute = u"EmbedVisible"_s;
    else if (places.Contains(reoOrderDetail))
        attribute = u"EmbedOrderDetail"_s;
    else if (places.Contains(reoFlyerVisible))
        attribute = u"FlyerVisible"_s;
    else if (places.Contains(reoBesidePartsList))
        attribute = u"BesidePartsList"_s;
    // A page appears in a particular place only when the catalogue says so, whatever reoDefVisible
    // holds.
    if (!attribute.isEmpty())
        defaultValue = false;
    else if (entry.BaseKey.contains(u"DATABASE\\RelatedInfo"_s)
        || entry.BaseKey.startsWith(u"Plugin\\RelatedInfo\\"_s))
        attribute = u"Visible"_s;
    // Reached by page keys outside the two branches, such as VIEWER\MitDokuLink, where the value
    // of the key itself is the switch.
    if (attribute.isEmpty())
        return config.ReadBool(entry.BaseKey, defaultValue);
    return config.ReadAttributeBool(entry.BaseKey, attribute, defaultValue);
}

bool IsRelatedInfoPageVisible(TZubConfig &config, const QString &sectionKey,
    const QString &baseKey, TRelatedInfoEntryOptions places)
{
    for (const auto &entry : Entries()) {
        // The first match decides, even when it is hidden; later entries with the same keys are
        // not tried.
        if (entry->SectionKey == sectionKey && entry->BaseKey == baseKey)
            return IsRelatedInfoEntryVisible(config, *entry, places);
    }
    return false;
}

const TRelatedInfoEntry *FindVisibleRelatedInfoPage(
    TZubConfig &config, const QString &sectionKey, TRelatedInfoEntryOptions places)
{
    for (const auto &entry : Entries()) {
        // The options are compared first, which spares a configuration read for entries not made
        // for the place.
        if (entry->SectionKey == sectionKey && HasAll(entry->Options, places)
            && IsRelatedInfoEntryVisible(config, *entry, places))
            return entry.get();
    }
    return nullptr;
}

QString GetVisibleRelatedInfoPageKey(
    TZubConfig &config, const QString &sectionKey, TRelatedInfoEntryOptions places)
{
    const TRelatedInfoEntry *entry = FindVisibleRelatedInfoPage(config, sectionKey, places);
    return entry ? entry->BaseKey : QString();
}

bool HasVisibleRelatedInfoPage(
    TZubConfig &config, const QString &sectionKey, TRelatedInfoEntryOptions places)
{
    return FindVisibleRelatedInfoPage(config, sectionKey, places) != nullptr;
}

bool HasCommonRelatedInfoPage(TZubConfig &config, const QString &sectionKey, bool commonOnly)
{
    // Without commonOnly the empty set lets every entry of the section through. reoCommonEntry is
    // not one of the places with an attribute of its own, so in both cases the general visibility
    // is read.
    return HasVisibleRelatedInfoPage(config, sectionKey,
        commonOnly ? TRelatedInfoEntryOptions { reoCommonEntry } : TRelatedInfoEntryOptions {});
}

QString GetFlyerRelatedInfoPageKey(TZubConfig &config, const QString &sectionKey)
{
    const TRelatedInfoEntryOptions flyer { reoFlyerVisible };
    // This pass needs the reoFlyerVisible option as well as the attribute; the loop below drops
    // the demand for the option.
    if (const TRelatedInfoEntry *entry = FindVisibleRelatedInfoPage(config, sectionKey, flyer))
        return entry->BaseKey;
    // no built-in page is made for the flyer: the catalogue names the one it
    // shows there by the page's place attribute
    for (const auto &entry : Entries()) {
        // The page class test keeps plug-in pages out of this fallback; they can reach the flyer
        // only through the option in the first pass.
        if (entry->SectionKey == sectionKey && !entry->PageClass.isEmpty()
            && IsRelatedInfoEntryVisible(config, *entry, flyer))
            return entry->BaseKey;
    }
    return QString();
}

// A repeated call finds the same identities and appends nothing, but it sets the other fields back
// to the values of the table.
void RegisterBuiltInRelatedInfoPages()
{
    const QString parts = RelatedInfoSection::PartsList.toString();
    const QString image = RelatedInfoSection::Image.toString();
    const QString doku = RelatedInfoSection::Doku.toString();
    const double open = RelatedInfoNoMinVersion;
    const double openEnd = RelatedInfoNoMaxVersion;
    struct TBuiltIn {
        QString Section;
        QString BaseKey;
        // Raw bits for FromBits; if the flag values of the options type change, the numbers in the
        // table must change with them.
        quint32 Options;
        double Min;
        double Max;
        int Width;
        int Height;
        QStringView PageClass;
        QString Text;
    };
    // The row order is the search order of the queries. Both version bounds are inclusive, so
    // History still accepts 4.4 and Subst begins with 5.1 itself.
    const TBuiltIn pages[] = {
        { parts, parts + u"\\CommonInfo"_s, 77, open, openEnd, 200, 200,
            RelatedInfoPageClass::CommonInfo, u"!!Allgemeine Infos"_s },
        { parts, u"VIEWER\\MitDokuLink"_s, 75, open, openEnd, 200, 200,
            RelatedInfoPageClass::DokuLinks, u"!!Dokumentenlinks"_s },
        { parts, parts + u"\\Usage"_s, 7, open, openEnd, -1, -1, RelatedInfoPageClass::Usage,
            u"!!Verwendung"_s },
        { parts, parts + u"\\History"_s, 3, open, 4.4, 300, 250, RelatedInfoPageClass::History,
            u"!!Teilehistorie"_s },
        { parts, parts + u"\\Subst"_s, 1, 5.1, openEnd, 300, 250, RelatedInfoPageClass::Subst,
            u"!!Substitution"_s },
        { parts, parts + u"\\EDocu"_s, 3, 4.8, openEnd, 300, 250, RelatedInfoPageClass::EDocu,
            u"!!Schaltplan"_s },
        { parts, parts + u"\\Notiz"_s, 6, open, openEnd, 250, 200, RelatedInfoPageClass::Notiz,
            u"!!Notizen"_s },
        { image, image + u"\\Notiz"_s, 6, open, openEnd, -1, -1, RelatedInfoPageClass::Notiz,
            u"!!Notizen"_s },
        { doku, doku + u"\\Notiz"_s, 2, open, openEnd, -1, -1, RelatedInfoPageClass::Notiz,
            u"!!Notizen"_s },
    };
    for (const TBuiltIn &page : pages) {
        // The first four -1 are the percent sizes and the current sizes; the latter fall back to
        // the minimum, so CommonInfo starts at 200 by 200. The last two say that no plug-in is
        // involved.
        RegisterRelatedInfoPage(page.Section, page.BaseKey,
            TRelatedInfoEntryOptions::FromBits(page.Options), page.Min, page.Max, page.Width,
            page.Height, -1, -1, -1, -1, page.PageClass.toString(), page.Text, -1, -1);
    }
}

IZubRelInfoPageRegistry &RelatedInfoPageRegistry()
{
    // One shared object is enough because it has no state, and the reference stays valid until the
    // program ends.
    static TRegistryForPlugins registry;
    return registry;
}
