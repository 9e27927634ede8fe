/*
 * Keeps lists of keyed, multilingual categories in the configuration and answers questions about
 * the categories of user notes. A list loads and saves itself by handing each category its own
 * sub-key. The functions for notes hold no state: each builds a temporary list from the
 * configuration, which stays empty while the switch is off, so that their results for "off" and
 * "no such category" come from the same path.
 */
#include "relatedinfo/zub_note_categories.h"

#include "config/zub_config.h"
#include "foundation/containers/zub_maps.h"
#include "foundation/text/zub_string_utils.h"
#include "plugins/zub_plugin_manager.h"

using namespace Qt::StringLiterals;

// --- TNoteCategory ------------------------------------------------------------------------

QString TNoteCategory::GetTitle(const QString &language) const
{
    const QString title = Title.GetText(language);
    return title.isEmpty() ? Key : title;
}

void TNoteCategory::LoadFromConfig(TZubConfig &config, const QString &key)
{
    Key = config.ReadString(key + u"\\Key"_s, QString());
    // Title texts from an earlier load must not survive in a category that is loaded again.
    Title.Clear();
    config.ReadMultiSprache(key + u"\\Title"_s, Title);
}

void TNoteCategory::SaveToConfig(TZubConfig &config, const QString &key) const
{
    config.WriteString(key + u"\\Key"_s, Key);
    config.WriteMultiSprache(key + u"\\Title"_s, Title);
}

// --- TNoteCategoryList --------------------------------------------------------------------

TNoteCategory *TNoteCategoryList::Add(std::unique_ptr<TNoteCategory> category)
{
    m_items.push_back(std::move(category));
    // The list owns the category, but the pointer stays valid while the vector grows, because only
    // the owning pointers move. It ends with Clear, a reload or the list itself.
    return m_items.back().get();
}

TNoteCategory *TNoteCategoryList::Add(const QString &key, const TZubMultiSprache &title)
{
    auto category = std::make_unique<TNoteCategory>();
    category->Key = key;
    category->Title.Assign(&title);
    return Add(std::move(category));
}

TNoteCategory *TNoteCategoryList::Items(int index) const
{
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    return m_items[size_t(index)].get();
}

void TNoteCategoryList::GetKeys(QStringList &keys) const
{
    keys.clear();
    for (const auto &item : m_items)
        keys.append(item->Key);
}

int TNoteCategoryList::IndexOf(const QString &key) const
{
    // The comparison is case-sensitive, and of two categories with the same key only the first is
    // ever found.
    for (int i = 0; i < Count(); ++i) {
        if (m_items[size_t(i)]->Key == key)
            return i;
    }
    return -1;
}

void TNoteCategoryList::LoadFromConfig(TZubConfig &config, const QString &key)
{
    Clear();
    for (const QString &name : config.ReadSubKeys(key)) {
        auto category = std::make_unique<TNoteCategory>();
        category->LoadFromConfig(config, key + u'\\' + name);
        Add(std::move(category));
    }
}

void TNoteCategoryList::SaveToConfig(TZubConfig &config, const QString &key) const
{
    // Old elements go first, or a list that shrank from three to two categories would leave Elem2
    // behind and get it back on the next load.
    config.DeleteSubKeys(key);
    for (int i = 0; i < Count(); ++i)
        m_items[size_t(i)]->SaveToConfig(config, key + u"\\Elem"_s + QString::number(i));
}

// --- the categories of user notes ----------------------------------------------------------

namespace
{

const QString NoteCategoryEnabledKey = u"VIEWER\\Notes\\Category\\Enabled"_s;
const QString NoteCategoryItemsKey = u"VIEWER\\Notes\\Category\\Items"_s;

// The configured list, empty while categories are off.
void LoadNoteCategories(TZubConfig &config, TNoteCategoryList &list)
{
    list.Clear();
    if (NoteCategoriesEnabled(config))
        list.LoadFromConfig(config, NoteCategoryItemsKey);
}

} // namespace

bool NoteCategoriesEnabled(TZubConfig &config)
{
    return config.ReadBool(NoteCategoryEnabledKey, false);
}

void GetNoteCategoryTitles(QStringList &titles, TZubConfig &config, const QString &language)
{
    titles.clear();
    TNoteCategoryList list;
    LoadNoteCategories(config, list);
    for (int i = 0; i < list.Count(); ++i)
        titles.append(list.Items(i)->GetTitle(language));
}

QString GetNoteCategoryKey(TZubConfig &config, int index)
{
    TNoteCategoryList list;
    LoadNoteCategories(config, list);
    // The range is tested here because Items raises an error outside it; -1, as
    // IndexOfNoteCategory gives it, thus leads to an empty key.
    return index >= 0 && index < list.Count() ? list.Items(index)->Key : QString();
}

int IndexOfNoteCategory(TZubConfig &config, const QString &key)
{
    TNoteCategoryList list;
    LoadNoteCategories(config, list);
    return list.IndexOf(key);
}

QString GetNoteCategoryTitle(TZubConfig &config, const QString &key, const QString &language)
{
    TNoteCategoryList list;
    LoadNoteCategories(config, list);
    const int index = list.IndexOf(key);
    // An unknown key shows as "---", whereas a known category without a title in the language
    // shows its key.
    return index < 0 ? u"---"_s : list.Items(index)->GetTitle(language);
}

bool IsNoteReportBackEnabled(TAPIPluginManager *plugins)
{
    if (plugins == nullptr)
        return false;
    for (int i = 0; i < plugins->PluginCount(); ++i) {
        // The first plug-in that agrees settles the answer; later ones are not asked.
        if (TextToBool(plugins->GetPluginParamOf(i, u"RNotesPluginParam"_s)))
            return true;
    }
    return false;
}
