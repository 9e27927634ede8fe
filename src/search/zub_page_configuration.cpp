/*
 * Manages the configurable list of search tabs: which pages are shown, in what order and under
 * which titles. AvailSearchPages is the fixed table behind it all; a list item refers to a row of
 * it by PageId, and texts and minimum versions are looked up there. Loading takes the stored list,
 * or builds a default one if none was ever stored, and then removes pages the table or the
 * database version does not support. Saving writes the list together with the on/off switches that
 * some pages have.
 */
#include "search/zub_page_configuration.h"

#include "search/zub_base_search.h"

#include "config/zub_config.h"
#include "config/zub_config_batch.h"
#include "foundation/core/zub_exception.h"
#include "foundation/gui/zub_wide_gui.h"
#include "ui/zub_translate.h"
#include "search/search_logging.h"
#include "foundation/core/zub_registry_fault.h"

using namespace Qt::StringLiterals;

namespace
{

const auto kSwitchStart = u"VIEWER\\VolltextSucheStart"_s;
const auto kDocumentation = u"Documentation"_s;

// One editor for the whole process, empty until SetItemEditor is called. EditItem refuses to work
// while it is empty.
TPageConfigurationList::TItemEditor &ItemEditor()
{
    static TPageConfigurationList::TItemEditor editor;
    return editor;
}

int PageRow(const QString &pageId)
{
    const auto &rows = AvailSearchPages();
    for (int i = 0; i < int(rows.size()); ++i) {
        if (rows[i].PageId == pageId)
            return i;
    }
    return -1;
}

// The row must be a valid table index; a -1 from PageRow has to be caught before the call, as the
// cast would turn it into a huge index.
bool RowAvailable(TZubConfig &config, int row)
{
    return config.GetDatabaseVersion() >= AvailSearchPages()[size_t(row)].MinVersion;
}

} // namespace

bool IsSearchPageAvailable(TZubConfig &config, const QString &pageId)
{
    const int row = PageRow(pageId);
    return row >= 0 && RowAvailable(config, row);
}

// Counts either all rows or only the available ones. With rows A, B, C and B not available, C is 2
// in the full count and 1 with onlyAvailable; asking for B then gives -1.
int SearchPageIndex(TZubConfig &config, const QString &pageId, bool onlyAvailable)
{
    const auto &rows = AvailSearchPages();
    int index = 0;
    for (int i = 0; i < int(rows.size()); ++i) {
        if (onlyAvailable && !RowAvailable(config, i))
            continue;
        if (rows[size_t(i)].PageId == pageId)
            return index;
        ++index;
    }
    return -1;
}

TZubMultiSprache DefaultPageTitle(TZubConfig &config, int pageRow)
{
    TZubMultiSprache title;
    if (pageRow < 0 || pageRow >= int(AvailSearchPages().size()))
        return title;
    QStringList installed;
    GetLanguageCodes(installed);
    const QString caption = AvailSearchPages()[size_t(pageRow)].TabCaption;
    for (const QString &code : config.GetViewerLanguages(false)) {
        // DE counts as present without a language pack. A language with no pack gets an empty
        // title rather than a caption in another language.
        const bool hasPack = code.compare(u"DE"_s, Qt::CaseInsensitive) == 0
            || installed.contains(code, Qt::CaseInsensitive);
        title.SetText(code, hasPack ? TranslateW(caption, code) : QString());
    }
    return title;
}

// --- the element ---------------------------------------------------------------------

void TPageConfigurationItem::Load(IZubConfigNat *config, const QString &key)
{
    Config = config;
    PageId = config->ReadString(key + u"\\PageId"_s, QString());
    // Cleared first, because a config that is not a TZubConfig has no captions to read and the old
    // ones would otherwise remain.
    Title.Clear();
    if (auto *full = dynamic_cast<TZubConfig *>(config))
        full->ReadMultiSprache(key + u"\\Captions"_s, Title);
}

void TPageConfigurationItem::Save(IZubConfigNat *config, const QString &key)
{
    config->WriteString(key + u"\\PageId"_s, PageId);
    if (auto *full = dynamic_cast<TZubConfig *>(config))
        full->WriteMultiSprache(key + u"\\Captions"_s, Title);
}

void TPageConfigurationItem::GetText(int column, const QString &language, QString &text)
{
    Q_UNUSED(column);
    text = DisplayText(language);
}

// The type is checked before anything is copied, so a wrong source throws and leaves this item as
// it was.
void TPageConfigurationItem::Assign(const TConfigItem &source)
{
    const auto *other = dynamic_cast<const TPageConfigurationItem *>(&source);
    if (other == nullptr)
        throw QKException(u"TConfigItem of wrong type"_s);
    Config = other->Config;
    PageId = other->PageId;
    Title = other->Title;
}

// Shows the page's translated name and its configured title, as in "Name -> Title". An id that is
// not in the table stands for itself.
QString TPageConfigurationItem::DisplayText(const QString &language) const
{
    const int row = PageRow(PageId);
    const QString name
        = row >= 0 ? TranslateW(AvailSearchPages()[size_t(row)].Name, language) : PageId;
    return name + u" -> "_s + Title.GetText(language);
}

QString TPageConfigurationItem::DefaultTitle(const QString &language) const
{
    const int row = PageRow(PageId);
    return row >= 0 ? TranslateW(AvailSearchPages()[size_t(row)].TabCaption, language) : QString();
}

// --- the list ------------------------------------------------------------------------

TPageConfigurationList::TPageConfigurationList()
    : TConfigList([] { return std::make_unique<TPageConfigurationItem>(); })
{
}

void TPageConfigurationList::SetItemEditor(TItemEditor editor)
{
    ItemEditor() = std::move(editor);
}

TPageConfigurationItem *TPageConfigurationList::Page(int index) const
{
    // The static cast holds because the factory passed to TConfigList in the constructor creates
    // this item type.
    return static_cast<TPageConfigurationItem *>(GetItem(index));
}

void TPageConfigurationList::Load(IZubConfigNat *config, const QString &key)
{
    // Tells a list that was never stored from one stored empty: only the first gets the defaults,
    // so a user who removed every tab keeps an empty list.
    const bool configured = config->KeyExists(key);
    TConfigList::Load(config, key);
    if (!configured) {
        if (auto *full = dynamic_cast<TZubConfig *>(config))
            BuildDefaultList(*full);
    }
    DropUnavailable();
}

void TPageConfigurationList::DropUnavailable()
{
    auto *full = dynamic_cast<TZubConfig *>(Config());
    // Backwards, so that a deletion does not move items still to be checked. Without a TZubConfig
    // there is no version to compare, and only unknown ids are dropped.
    for (int i = Count() - 1; i >= 0; --i) {
        const QString id = Page(i)->PageId;
        if (PageRow(id) < 0 || (full != nullptr && !IsSearchPageAvailable(*full, id)))
            Delete(i);
    }
}

// Replaces the present content with the offered pages in table order, each with its default title.
void TPageConfigurationList::BuildDefaultList(TZubConfig &config)
{
    Clear();
    const auto &rows = AvailSearchPages();
    for (int i = 0; i < int(rows.size()); ++i) {
        if (!IsSearchPageOffered(config, rows[size_t(i)]))
            continue;
        auto *item = static_cast<TPageConfigurationItem *>(AddItem());
        item->Config = &config;
        item->PageId = rows[size_t(i)].PageId;
        item->Title = DefaultPageTitle(config, i);
    }
    if (config.ReadBool(kSwitchStart, false)) {
        // Swaps step by step instead of once, so the other pages keep their order: A, B,
        // Documentation, C becomes Documentation, A, B, C. If the page is missing (-1) or already
        // first, the loop does not run.
        for (int i = IndexOfPage(kDocumentation); i > 0; --i)
            Exchange(i, i - 1);
    }
}

void TPageConfigurationList::Save(IZubConfigNat *config, const QString &key)
{
    zubconfig::InUpdate(*config, [&] {
        for (const TAvailSearchPageItem &row : AvailSearchPages()) {
            // A switch follows from the list: true if the page is in it, false if not. Rows
            // without a switch key are recorded by the list alone.
            if (!row.SwitchKey.isEmpty())
                config->WriteBool(row.SwitchKey, IndexOfPage(row.PageId) >= 0);
        }
        TConfigList::Save(config, key);
    });
}

void TPageConfigurationList::Assign(const TConfigList &source)
{
    const auto *other = dynamic_cast<const TPageConfigurationList *>(&source);
    if (other == nullptr)
        throw QKException(u"TConfigList of wrong type"_s);
    // Clear would otherwise empty the source before it is copied.
    if (other == this)
        return;
    Clear();
    // Each item is copied into a new one, so the two lists share no items and can be edited
    // separately.
    for (int i = 0; i < other->Count(); ++i)
        AddItem()->Assign(*other->GetItem(i));
}

bool TPageConfigurationList::EditItem(TConfigItem *item, QWidget *owner)
{
    auto *page = dynamic_cast<TPageConfigurationItem *>(item);
    if (page == nullptr || !IsRegistered(ItemEditor(), lcSearch, "the search tabs' editor"))
        return false;
    // The editor works on the list's own item, not on a copy, so the check below already sees the
    // id it has set.
    const bool confirmed = ItemEditor()(*page, owner);
    if (IndexOfPage(page->PageId) != IndexOf(page)) {
        WideMessageBox(nullptr, TranslateW(u"!!Registerkarte schon vorhanden"_s), QString(),
            MB_OK | MB_ICONWARNING);
        return false;
    }
    return confirmed;
}

void TPageConfigurationList::GetColumns(QList<TConfigListColumn> &columns) const
{
    columns.append({ TranslateW(u"!!Registerkarte"_s), 300 });
}

// Returns the first match, so FindPage and the switches written by Save go by the first item with
// that id.
int TPageConfigurationList::IndexOfPage(const QString &pageId) const
{
    for (int i = 0; i < Count(); ++i) {
        if (Page(i)->PageId == pageId)
            return i;
    }
    return -1;
}

TPageConfigurationItem *TPageConfigurationList::FindPage(const QString &pageId) const
{
    const int index = IndexOfPage(pageId);
    return index >= 0 ? Page(index) : nullptr;
}
