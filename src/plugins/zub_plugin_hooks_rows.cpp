// Row icons, links and hotspots, parts-list menus, tool buttons and entries,
// plug-in columns and the parts-list hooks of the plug-ins.

#include "plugins/plugins_logging.h"
#include "plugins/zub_plugin_hook_helpers.h"
#include "plugins/zub_plugin_manager.h"

#include "model/zub_navigation_path.h"
#include "model/zub_record.h"
#include "foundation/containers/zub_null_based_string.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace
{

// A row record for one call, freed with the object.
class TRowRecord
{
public:
    explicit TRowRecord(const TPluginRow &row)
    {
        FillApiRowRecord(m_record, row.View, row.Values, row.Path);
    }
    ~TRowRecord() { FreeApiRowRecord(m_record); }
    TRowRecord(const TRowRecord &) = delete;
    TRowRecord &operator=(const TRowRecord &) = delete;
    const TApiRowRecord *Get() const { return &m_record; }

private:
    TApiRowRecord m_record;
};

// T3 ... T7, or T1 ... T10, as a list of the given length.
QStringList Padded(const QStringList &texts, int count)
{
    QStringList padded;
    for (int i = 0; i < count; ++i)
        padded.append(texts.value(i));
    return padded;
}

QString PathText(const TNavigationPath *path)
{
    return path ? path->GetAsText() : QString();
}

} // namespace

// ---------------------------------------------------------------------------
// Row icons

bool TAPIPluginManager::LocateIcon(int iconNo, int &pluginIndex, int &localNo)
{
    return FindGlobalItem(ZUB_SLOT_ICON_COUNT, iconNo, pluginIndex, localNo);
}

int TAPIPluginManager::IconCount()
{
    int count = 0;
    int plugin = -1;
    int local = -1;
    while (LocateIcon(count, plugin, local))
        ++count;
    return count;
}

bool TAPIPluginManager::IsIconVisible(int iconNo, const TPluginRow &row)
{
    int plugin = -1;
    int local = -1;
    if (!LocateIcon(iconNo, plugin, local))
        return false;
    TPlugin *owner = GetPlugin(plugin);
    auto fn = owner->Entry<TZubIconVisibleProc>(ZUB_SLOT_ICON_VISIBLE);
    if (!fn)
        return false;
    const TRowRecord record(row);
    return fn(int32_t(local), record.Get()) != 0;
}

void TAPIPluginManager::IconClicked(int iconNo, int x, int y, const TPluginRow &row)
{
    int plugin = -1;
    int local = -1;
    if (!LocateIcon(iconNo, plugin, local))
        return;
    if (auto fn = GetPlugin(plugin)->Entry<TZubIconClickedProc>(ZUB_SLOT_ICON_CLICKED)) {
        const TRowRecord record(row);
        fn(int32_t(local), int32_t(x), int32_t(y), record.Get());
    }
}

namespace
{

bool IconPicture(
    TPlugin &plugin, int local, const TPluginRow &row, bool general, QImage &picture, QString &hint)
{
    auto png = plugin.Entry<TZubIconPngProc>(ZUB_SLOT_ICON_PNG);
    auto bitmap = plugin.Entry<TZubIconBitmapProc>(ZUB_SLOT_ICON_BITMAP);
    const bool usePng = png && plugin.HasEntry(ZUB_SLOT_RELEASE_PICTURE);
    if (!usePng && !bitmap)
        return false;
    const TRowRecord record(row);
    TPluginTextBuffer hintBuffer(PluginTextCapacity);
    if (usePng) {
        int32_t byteCount = 0;
        const void *data = png(int32_t(local), record.Get(), ToZubBool(general), hintBuffer.Data(),
            int32_t(hintBuffer.Capacity()), &byteCount);
        picture = TakePluginPng(plugin, data, byteCount);
    } else {
        picture = ImageFromPluginBitmap(bitmap(int32_t(local), record.Get(), ToZubBool(general),
            hintBuffer.Data(), int32_t(hintBuffer.Capacity())));
    }
    hint = hintBuffer.Text();
    return true;
}

} // namespace

bool TAPIPluginManager::GetIconPicture(
    int iconNo, QImage &picture, const TPluginRow &row, QString &hint)
{
    int plugin = -1;
    int local = -1;
    if (!LocateIcon(iconNo, plugin, local))
        return false;
    return IconPicture(*GetPlugin(plugin), local, row, false, picture, hint);
}

bool TAPIPluginManager::GetIconGeneralPicture(int iconNo, QImage &picture, QString &hint)
{
    int plugin = -1;
    int local = -1;
    if (!LocateIcon(iconNo, plugin, local))
        return false;
    return IconPicture(*GetPlugin(plugin), local, TPluginRow(), true, picture, hint);
}

bool TAPIPluginManager::IsIconShownInSearch(int iconNo)
{
    return GlobalNumbered<TZubIconNumberProc>(
        ZUB_SLOT_ICON_COUNT, ZUB_SLOT_ICON_IN_SEARCH, iconNo, false);
}

QString TAPIPluginManager::IconName(int iconNo)
{
    int plugin = -1;
    int local = -1;
    if (!LocateIcon(iconNo, plugin, local))
        return QString();
    const QString fileName = QFile::decodeName(GetPlugin(plugin)->FileName());
    return QFileInfo(fileName).completeBaseName().toUpper() + u'|' + QString::number(local);
}

int TAPIPluginManager::IconByName(const QString &name)
{
    if (name.isEmpty())
        return -1;
    int found = -1;
    const int count = IconCount();
    for (int iconNo = 0; iconNo < count; ++iconNo) {
        if (IconName(iconNo) == name)
            found = iconNo;
    }
    return found;
}

bool TAPIPluginManager::IsBuiltInIconHidden(int kind)
{
    return Any<TZubIconNumberProc>(ZUB_SLOT_BUILT_IN_ICON_HIDDEN, int32_t(kind));
}

// ---------------------------------------------------------------------------
// Substitution icons

int TAPIPluginManager::SubstIconCount()
{
    int count = 0;
    int plugin = -1;
    int local = -1;
    while (FindGlobalItem(ZUB_SLOT_SUBST_ICON_COUNT, count, plugin, local))
        ++count;
    return count;
}

bool TAPIPluginManager::IsSubstIconVisible(
    int iconNo, const QString &text1, const QString &text2, const QString &text3)
{
    return GlobalNumbered<TZubSubstIconVisibleProc>(ZUB_SLOT_SUBST_ICON_COUNT,
        ZUB_SLOT_SUBST_ICON_VISIBLE, iconNo, false, WideArg(text1), WideArg(text2), WideArg(text3));
}

bool TAPIPluginManager::GetSubstIconPicture(int iconNo, QImage &picture, const QString &text1,
    const QString &text2, const QString &text3, QString &hint)
{
    int plugin = -1;
    int local = -1;
    if (!FindGlobalItem(ZUB_SLOT_SUBST_ICON_COUNT, iconNo, plugin, local))
        return false;
    TPlugin *owner = GetPlugin(plugin);
    auto fn = owner->HasEntry(ZUB_SLOT_RELEASE_PICTURE)
        ? owner->Entry<TZubSubstIconPngProc>(ZUB_SLOT_SUBST_ICON_PNG)
        : nullptr;
    if (!fn)
        return false;
    TPluginTextBuffer hintBuffer(PluginTextCapacity);
    int32_t byteCount = 0;
    const void *data = fn(int32_t(local), WideArg(text1), WideArg(text2), WideArg(text3),
        hintBuffer.Data(), int32_t(hintBuffer.Capacity()), &byteCount);
    hint = hintBuffer.Text();
    if (!data)
        return false;
    picture = TakePluginPng(*owner, data, byteCount);
    return true;
}

int TAPIPluginManager::SubstIconClicked(
    int iconNo, int x, int y, const QString &text1, const QString &text2, const QString &text3)
{
    return GlobalNumbered<TZubSubstIconClickedProc>(ZUB_SLOT_SUBST_ICON_COUNT,
        ZUB_SLOT_SUBST_ICON_CLICKED, iconNo, 0, int32_t(x), int32_t(y), WideArg(text1),
        WideArg(text2), WideArg(text3));
}

// ---------------------------------------------------------------------------
// Links and hotspots

bool TAPIPluginManager::GetHotspotHint(const QString &key, const QString &key2,
    const TNavigationPath *path, QString &hint, const QStringList &t3to7)
{
    const QStringList t = Padded(t3to7, 5); // T3 ... T7
    const QString pathText = PathText(path);
    bool answer = false;
    bool asked = false;
    QString last;
    for (TPlugin *plugin : Snapshot()) {
        auto withPath = plugin->Entry<TZubHotspotHintPathProc>(ZUB_SLOT_HOTSPOT_HINT_PATH);
        auto plain = plugin->Entry<TZubHotspotHintProc>(ZUB_SLOT_HOTSPOT_HINT);
        if (!withPath && !plain)
            continue;
        TPluginTextBuffer buffer(PluginTextCapacity);
        if (withPath)
            answer = withPath(WideArg(key), WideArg(key2), WideArg(t[4]), WideArg(t[3]),
                         WideArg(t[2]), WideArg(t[1]), WideArg(t[0]), buffer.Data(),
                         int32_t(buffer.Capacity()), WideArg(pathText))
                != 0;
        else
            answer = plain(WideArg(key), WideArg(key2), WideArg(t[4]), WideArg(t[3]), WideArg(t[2]),
                         WideArg(t[1]), WideArg(t[0]), buffer.Data(), int32_t(buffer.Capacity()))
                != 0;
        last = buffer.Text();
        asked = true;
        if (answer)
            break;
    }
    if (asked)
        hint = last;
    return answer;
}

bool TAPIPluginManager::RedirectModuleLink(const QString &key, const QString &key2,
    const TNavigationPath *path, QString &target1, QString &target2, QString &target3,
    const QStringList &t3to7)
{
    const QStringList t = Padded(t3to7, 5); // T3 ... T7
    const QString pathText = PathText(path);
    for (TPlugin *plugin : Snapshot()) {
        auto checkPath = plugin->Entry<TZubHotspotHintPathProc>(ZUB_SLOT_HOTSPOT_HINT_PATH);
        auto fetchPath = plugin->Entry<TZubRedirectLinkPathProc>(ZUB_SLOT_REDIRECT_LINK_PATH);
        auto check = plugin->Entry<TZubHotspotHintProc>(ZUB_SLOT_HOTSPOT_HINT);
        auto fetch = plugin->Entry<TZubRedirectLinkProc>(ZUB_SLOT_REDIRECT_LINK);
        TPluginTextBuffer buf1(PluginTextCapacity);
        TPluginTextBuffer buf2(PluginTextCapacity);
        TPluginTextBuffer buf3(PluginTextCapacity);
        bool answer = false;
        if (checkPath && fetchPath) {
            if (checkPath(WideArg(key), WideArg(key2), WideArg(t[4]), WideArg(t[3]), WideArg(t[2]),
                    WideArg(t[1]), WideArg(t[0]), nullptr, 0, WideArg(pathText))
                == 0)
                continue;
            answer = fetchPath(WideArg(key), WideArg(key2), WideArg(t[4]), WideArg(t[3]),
                         WideArg(t[2]), WideArg(t[1]), WideArg(t[0]), buf1.Data(), buf2.Data(),
                         buf3.Data(), int32_t(buf1.Capacity()), WideArg(pathText))
                != 0;
        } else if (check && fetch) {
            if (check(WideArg(key), WideArg(key2), WideArg(t[4]), WideArg(t[3]), WideArg(t[2]),
                    WideArg(t[1]), WideArg(t[0]), nullptr, 0)
                == 0)
                continue;
            answer = fetch(WideArg(key), WideArg(key2), WideArg(t[4]), WideArg(t[3]), WideArg(t[2]),
                         WideArg(t[1]), WideArg(t[0]), buf1.Data(), buf2.Data(), buf3.Data(),
                         int32_t(buf1.Capacity()))
                != 0;
        } else {
            continue;
        }
        target1 = buf1.Text();
        target2 = buf2.Text();
        target3 = buf3.Text();
        if (answer)
            return true;
    }
    return false;
}

namespace
{

template <class Visit>
bool AskLinkClick(const QString &view, const QString &key, const QStringList &t1to10, Visit forEach)
{
    const QStringList t = Padded(t1to10, 10);
    bool answer = false;
    forEach([&](TZubLinkClickProc fn) {
        answer = fn(WideArg(view), WideArg(key), WideArg(t[0]), WideArg(t[1]), WideArg(t[2]),
                     WideArg(t[3]), WideArg(t[4]), WideArg(t[5]), WideArg(t[6]), WideArg(t[7]),
                     WideArg(t[8]), WideArg(t[9]))
            != 0;
        return !answer;
    });
    return answer;
}

} // namespace

bool TAPIPluginManager::HandleLinkClick(
    const QString &view, const QString &key, const QStringList &t1to10)
{
    return AskLinkClick(view, key, t1to10,
        [&](auto visit) { ForEachEntry<TZubLinkClickProc>(ZUB_SLOT_LINK_CLICK, visit); });
}

bool TAPIPluginManager::HandleLinkDoubleClick(
    const QString &view, const QString &key, const QStringList &t1to10)
{
    return AskLinkClick(view, key, t1to10,
        [&](auto visit) { ForEachEntry<TZubLinkClickProc>(ZUB_SLOT_LINK_DOUBLE_CLICK, visit); });
}

// ---------------------------------------------------------------------------
// Parts-list menu entries, tool buttons and entries

int TAPIPluginManager::PlaceMenuItemCount(int pluginIndex, const QString &place)
{
    return Single<TZubPlaceCountProc>(pluginIndex, ZUB_SLOT_PLACE_MENU_COUNT, 0, WideArg(place));
}

bool TAPIPluginManager::GetPlaceMenuItem(
    int pluginIndex, const QString &place, int itemNo, TZubMenuProc &command, QString &caption)
{
    TPlugin *plugin = GetPlugin(pluginIndex);
    auto fn = plugin ? plugin->Entry<TZubPlaceMenuItemProc>(ZUB_SLOT_PLACE_MENU_ITEM) : nullptr;
    if (!fn)
        return false;
    TPluginTextBuffer buffer(PluginTextCapacity);
    TZubMenuProc proc = nullptr;
    if (fn(WideArg(place), int32_t(itemNo), buffer.Data(), int32_t(buffer.Capacity()), &proc) == 0)
        return false;
    command = proc;
    caption = buffer.Text();
    return true;
}

int TAPIPluginManager::PlaceToolButtonCount(const QString &place, int pluginIndex)
{
    return Single<TZubPlaceCountProc>(pluginIndex, ZUB_SLOT_PLACE_BUTTON_COUNT, 0, WideArg(place));
}

bool TAPIPluginManager::GetPlaceToolButton(
    const QString &place, int pluginIndex, int buttonNo, QImage &png, QString &caption)
{
    TPlugin *plugin = GetPlugin(pluginIndex);
    auto fn = plugin && plugin->HasEntry(ZUB_SLOT_RELEASE_PICTURE)
        ? plugin->Entry<TZubPlaceButtonProc>(ZUB_SLOT_PLACE_BUTTON)
        : nullptr;
    if (!fn)
        return false;
    TPluginTextBuffer buffer(PluginTextCapacity);
    const void *data = nullptr;
    int32_t byteCount = 0;
    const bool answer = fn(WideArg(place), int32_t(buttonNo), buffer.Data(),
                            int32_t(buffer.Capacity()), &data, &byteCount)
        != 0;
    // data handed out go back whatever the answer
    QImage image = TakePluginPng(*plugin, data, byteCount);
    if (!answer)
        return false;
    png = image;
    caption = buffer.Text();
    return true;
}

bool TAPIPluginManager::GetPlaceToolButtonState(const QString &place, int pluginIndex, bool &s1,
    bool &s2, bool &s3, const TZubRecord *record, int buttonNo)
{
    TPlugin *plugin = GetPlugin(pluginIndex);
    auto fn
        = plugin ? plugin->Entry<TZubPlaceButtonStateProc>(ZUB_SLOT_PLACE_BUTTON_STATE) : nullptr;
    if (!fn)
        return false;
    const TNullBasedString recordArg = PluginRecordArgument(record);
    ZubBool f1 = ToZubBool(s1), f2 = ToZubBool(s2), f3 = ToZubBool(s3);
    if (fn(WideArg(place), int32_t(buttonNo), recordArg.get(), &f1, &f2, &f3) == 0)
        return false;
    s1 = f1 != 0;
    s2 = f2 != 0;
    s3 = f3 != 0;
    return true;
}

bool TAPIPluginManager::PlaceToolButtonClicked(
    const QString &place, int pluginIndex, const TZubRecord *record, int buttonNo)
{
    const TNullBasedString recordArg = PluginRecordArgument(record);
    return Single<TZubPlaceButtonClickedProc>(pluginIndex, ZUB_SLOT_PLACE_BUTTON_CLICKED, false,
        WideArg(place), int32_t(buttonNo), static_cast<const char16_t *>(recordArg.get()));
}

int TAPIPluginManager::EntryCount(int pluginIndex, const QString &text1, const QString &text2)
{
    return Single<TZubEntryCountProc>(
        pluginIndex, ZUB_SLOT_ENTRY_COUNT, 0, WideArg(text1), WideArg(text2));
}

TPluginEntryInfo TAPIPluginManager::GetEntryInfo(
    int pluginIndex, int itemNo, const QString &text1, const QString &text2)
{
    TPluginEntryInfo info;
    TPlugin *plugin = GetPlugin(pluginIndex);
    auto fn = plugin ? plugin->Entry<TZubEntryInfoProc>(ZUB_SLOT_ENTRY_INFO) : nullptr;
    if (!fn)
        return info;
    TPluginTextBuffer buffer(PluginTextCapacity);
    ZubBool visible = ZUB_TRUE;
    ZubBool flag = ZUB_TRUE;
    fn(int32_t(itemNo), WideArg(text2), WideArg(text1), buffer.Data(), int32_t(buffer.Capacity()),
        &visible, &flag);
    info.Visible = visible != 0;
    info.Flag = flag != 0;
    info.Text = buffer.Text();
    return info;
}

void TAPIPluginManager::EntryAction(
    int pluginIndex, int itemNo, const QString &text1, const QString &text2)
{
    TPlugin *plugin = GetPlugin(pluginIndex);
    if (auto fn = plugin ? plugin->Entry<TZubEntryActionProc>(ZUB_SLOT_ENTRY_ACTION) : nullptr)
        fn(int32_t(itemNo), WideArg(text2), WideArg(text1));
}

bool TAPIPluginManager::HandlesRow(int pluginIndex, const TPluginRow &row)
{
    TPlugin *plugin = GetPlugin(pluginIndex);
    auto fn = plugin ? plugin->Entry<TZubRowProc>(ZUB_SLOT_HANDLES_ROW) : nullptr;
    if (!fn)
        return false;
    const TRowRecord record(row);
    return fn(record.Get()) != 0;
}

QString TAPIPluginManager::GetPluginRowText(int pluginIndex)
{
    TPlugin *plugin = GetPlugin(pluginIndex);
    auto fn = plugin ? plugin->Entry<TZubRowTextProc>(ZUB_SLOT_ROW_TEXT) : nullptr;
    return fn ? WideTextOf(fn()) : QString();
}

int TAPIPluginManager::CheckPluginText(int pluginIndex, const QString &text)
{
    TPlugin *plugin = GetPlugin(pluginIndex);
    auto fn = plugin ? plugin->Entry<TZubCheckTextProc>(ZUB_SLOT_CHECK_TEXT) : nullptr;
    if (!fn)
        return -1;
    return fn(WideArg(text)) != 0 ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Catalogue data and columns

void TAPIPluginManager::GetPluginListNames(const QString &place, QStringList &list)
{
    list.clear();
    for (TPlugin *plugin : Snapshot()) {
        auto fn = plugin->Entry<TZubListNamesProc>(ZUB_SLOT_LIST_NAMES);
        if (!fn)
            continue;
        char16_t *names = nullptr;
        fn(WideArg(place), &names);
        if (!names)
            continue;
        try {
            QStringList items;
            NullBasedStringToList(names, items);
            list.append(items);
        } catch (const std::exception &e) {
            qCWarning(lcPlugins) << "list names of a plug-in:" << e.what();
        }
        ReleasePluginText(*plugin, names);
    }
}

int TAPIPluginManager::PluginColumnCount(const QString &table)
{
    return int(Sum<TZubColumnCountProc>(ZUB_SLOT_COLUMN_COUNT, WideArg(table)));
}

TPluginColumn TAPIPluginManager::GetPluginColumn(
    const QString &table, int columnNo, const QString &language)
{
    TPluginColumn column;
    if (columnNo < 0)
        return column;
    int first = 0;
    for (int index = 0; index < PluginCount(); ++index) {
        const int count
            = Single<TZubColumnCountProc>(index, ZUB_SLOT_COLUMN_COUNT, 0, WideArg(table));
        if (count > 0 && columnNo < first + count) {
            auto fn = GetPlugin(index)->Entry<TZubColumnProc>(ZUB_SLOT_COLUMN);
            if (!fn)
                return column;
            TPluginTextBuffer text1(PluginTextCapacity);
            TPluginTextBuffer text2(PluginTextCapacity);
            uint8_t flag = 0;
            fn(WideArg(table), int32_t(columnNo - first), text1.Data(), text2.Data(),
                WideArg(language), &flag, int32_t(text1.Capacity()));
            column.Flag = flag != 0;
            column.Text1 = text1.Text();
            column.Text2 = text2.Text();
            return column;
        }
        first += std::max(count, 0);
    }
    return column;
}

QString TAPIPluginManager::GetPluginColumnValue(const QString &key, const QString &field,
    const QString &text2, const TNavigationPath *path, const TZubRecord *record)
{
    if (!record)
        return QString();
    const TNullBasedString recordArg = PluginRecordArgument(record);
    const QString pathText = PathText(path);
    QString value;
    ForEachEntry<TZubColumnValueProc>(ZUB_SLOT_COLUMN_VALUE, [&](TZubColumnValueProc fn) {
        TPluginTextBuffer buffer(PluginTextCapacity);
        if (fn(WideArg(key), WideArg(field), recordArg.get(), WideArg(pathText), WideArg(text2),
                buffer.Data(), int32_t(buffer.Capacity()))
            != 0)
            value = buffer.Text();
        return true;
    });
    return value;
}

void TAPIPluginManager::GetColumnValue(const QString &table, const QString &field, QString &value,
    const QString &language, const TNavigationPath &path, const TZubRecord *record)
{
    value = GetPluginColumnValue(table, field, language, &path, record);
}

QString TAPIPluginManager::GetHeaderFunctionValue(
    const QString &name, const QString &args, const TNavigationPath *path, const QStringList &t1to5)
{
    const QStringList t = Padded(t1to5, 5);
    TNullBasedString modules, versions, rows;
    if (path && !path->IsEmpty())
        path->ToNullBasedStrings(modules, versions, rows);
    return FirstText<TZubHeaderFunctionProc>(ZUB_SLOT_HEADER_FUNCTION, PluginTextCapacity,
        [&](TZubHeaderFunctionProc fn, char16_t *buffer, int32_t size) {
            fn(WideArg(name), WideArg(args), modules.get(), versions.get(), rows.get(),
                WideArg(t[4]), WideArg(t[3]), WideArg(t[2]), WideArg(t[1]), WideArg(t[0]), buffer,
                size);
        });
}

bool TAPIPluginManager::SupplyPartsList(const QString &t1, const QString &t2, const QString &t3)
{
    return FirstAnswer<TZubThreeTextsBoolProc>(
        ZUB_SLOT_SUPPLY_PARTS_LIST, WideArg(t1), WideArg(t2), WideArg(t3));
}

bool TAPIPluginManager::GetPartsListText(const QString &t1, const QString &t2, QString &text,
    const TZubRecord *record1, const TZubRecord *record2, const TZubRecord *record3,
    const QString &t3)
{
    const TNullBasedString rec1 = PluginRecordArgument(record1);
    const TNullBasedString rec2 = PluginRecordArgument(record2);
    const TNullBasedString rec3 = PluginRecordArgument(record3);
    bool answer = false;
    ForEachEntry<TZubPartsListTextProc>(ZUB_SLOT_PARTS_LIST_TEXT, [&](TZubPartsListTextProc fn) {
        TPluginTextBuffer buffer(PluginTextCapacity);
        answer = fn(WideArg(t1), WideArg(t2), WideArg(t3), rec3.get(), rec2.get(), rec1.get(),
                     buffer.Data(), int32_t(buffer.Capacity()))
            != 0;
        if (answer)
            text = buffer.Text();
        return !answer;
    });
    return answer;
}

bool TAPIPluginManager::GetPartsListText2(
    const QString &t1, const QString &t2, QString &text, const QString &t3)
{
    bool answer = false;
    ForEachEntry<TZubPartsListText2Proc>(ZUB_SLOT_PARTS_LIST_TEXT2, [&](TZubPartsListText2Proc fn) {
        TPluginTextBuffer buffer(PluginTextCapacity);
        answer
            = fn(WideArg(t1), WideArg(t2), WideArg(t3), buffer.Data(), int32_t(buffer.Capacity()))
            != 0;
        if (answer)
            text = buffer.Text();
        return !answer;
    });
    return answer;
}

void TAPIPluginManager::NotifyTreeSelection(const QString &module, const QString &version)
{
    Broadcast<TZubTwoTextsProc>(ZUB_SLOT_TREE_SELECTION, WideArg(module), WideArg(version));
}

bool TAPIPluginManager::GetPartsListLines(const QString &text, QStringList &list)
{
    bool answer = false;
    ForEachEntry<TZubTextLinesProc>(ZUB_SLOT_PARTS_LIST_LINES, [&](TZubTextLinesProc fn) {
        TPluginTextBuffer buffer(PluginTextCapacity);
        answer = fn(WideArg(text), buffer.Data(), int32_t(buffer.Capacity())) != 0;
        list = SplitLines(buffer.Text());
        return true;
    });
    return answer;
}

void TAPIPluginManager::ChangeRecords(TZubRecords &records)
{
    for (TPlugin *plugin : Snapshot()) {
        auto fn = plugin->Entry<TZubChangeRecordsProc>(ZUB_SLOT_CHANGE_RECORDS);
        if (!fn)
            continue;
        char16_t **list = RecordsToList(records);
        char16_t **changed = fn(list);
        FreeRecordList(list);
        if (changed) {
            TZubRecords replaced;
            TakePluginRecordList(*plugin, changed, replaced);
            records.Assign(replaced);
        }
    }
}
