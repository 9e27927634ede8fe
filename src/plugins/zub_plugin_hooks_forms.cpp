// Plug-in forms (main-window pages, order page, document views), the pages of
// the related-information window and the plug-ins' document links.

#include "plugins/plugins_logging.h"
#include "plugins/zub_plugin_hook_helpers.h"
#include "plugins/zub_plugin_manager.h"

#include "model/zub_multi_sprache.h"
#include "model/zub_navigation_path.h"
#include "model/zub_record.h"
#include "foundation/containers/zub_null_based_string.h"

using namespace Qt::StringLiterals;

namespace
{

const QString DocuFormKind = u"DOCU_FORM"_s;

// The path's module and version lists (null for no path or an empty one).
struct TPathLists {
    TNullBasedString Modules;
    TNullBasedString Versions;
    TNullBasedString Rows;
    explicit TPathLists(const TNavigationPath *path)
    {
        if (path && !path->IsEmpty())
            path->ToNullBasedStrings(Modules, Versions, Rows);
    }
};

} // namespace

// ---------------------------------------------------------------------------
// Plug-in forms

int TAPIPluginManager::FormCount(const QString &kind)
{
    return int(Sum<TZubFormCountProc>(ZUB_SLOT_FORM_COUNT, WideArg(kind)));
}

int TAPIPluginManager::PluginFormCount(const QString &kind, int pluginIndex)
{
    return Single<TZubFormCountProc>(pluginIndex, ZUB_SLOT_FORM_COUNT, 0, WideArg(kind));
}

intptr_t TAPIPluginManager::CreatePluginForm(const QString &kind, int pluginIndex, int formNo)
{
    return Single<TZubCreateFormProc>(
        pluginIndex, ZUB_SLOT_CREATE_FORM, intptr_t(0), WideArg(kind), int32_t(formNo));
}

void TAPIPluginManager::FreePluginForm(int pluginIndex, intptr_t formId)
{
    TPlugin *plugin = GetPlugin(pluginIndex);
    if (auto fn = plugin ? plugin->Entry<TZubFormProc>(ZUB_SLOT_FREE_FORM) : nullptr)
        fn(formId);
}

void TAPIPluginManager::SetPluginFormParent(int pluginIndex, intptr_t formId, ZubWindowHandle panel)
{
    TPlugin *plugin = GetPlugin(pluginIndex);
    if (auto fn = plugin ? plugin->Entry<TZubFormParentProc>(ZUB_SLOT_FORM_PARENT) : nullptr)
        fn(formId, panel);
}

bool TAPIPluginManager::GetPluginFormPicture(int pluginIndex, intptr_t formId, QImage &png)
{
    TPlugin *plugin = GetPlugin(pluginIndex);
    auto fn = plugin && plugin->HasEntry(ZUB_SLOT_RELEASE_PICTURE)
        ? plugin->Entry<TZubFormPictureProc>(ZUB_SLOT_FORM_PICTURE)
        : nullptr;
    if (!fn)
        return false;
    int32_t byteCount = 0;
    const void *data = fn(formId, &byteCount);
    if (!data)
        return false;
    png = TakePluginPng(*plugin, data, byteCount);
    return true;
}

void TAPIPluginManager::GetPluginFormCaption(
    const QString &kind, int pluginIndex, TZubMultiSprache &multiText, int param)
{
    TPlugin *plugin = GetPlugin(pluginIndex);
    auto fn = plugin ? plugin->Entry<TZubFormCaptionProc>(ZUB_SLOT_FORM_CAPTION) : nullptr;
    if (!fn)
        return;
    TPluginTextBuffer languages(PluginTextCapacity);
    TPluginTextBuffer texts(PluginTextCapacity);
    fn(WideArg(kind), int32_t(param), languages.Data(), texts.Data(),
        int32_t(languages.Capacity()));
    FillMultiText(multiText, languages.Text(), texts.Text());
}

void TAPIPluginManager::SetPluginFormActive(int pluginIndex, intptr_t formId, bool active)
{
    TPlugin *plugin = GetPlugin(pluginIndex);
    if (auto fn = plugin ? plugin->Entry<TZubFormFlagProc>(ZUB_SLOT_FORM_ACTIVE) : nullptr)
        fn(formId, ToZubBool(active));
}

// ---------------------------------------------------------------------------
// The order page of a plug-in

bool TAPIPluginManager::OrderFormQuery(
    int pluginIndex, intptr_t formId, const QString &t1, const QString &t2, const QString &t3)
{
    return Single<TZubOrderFormQueryProc>(pluginIndex, ZUB_SLOT_ORDER_FORM_QUERY, false, formId,
        WideArg(t3), WideArg(t2), WideArg(t1));
}

bool TAPIPluginManager::OrderFormAddEntry(int pluginIndex, intptr_t formId,
    const QStringList &t0to5, bool flag1, bool flag2, const TNavigationPath *path)
{
    const TPathLists lists(path);
    const QString t0 = t0to5.value(0), t1 = t0to5.value(1), t2 = t0to5.value(2),
                  t3 = t0to5.value(3), t4 = t0to5.value(4), t5 = t0to5.value(5);
    return Single<TZubOrderFormAddEntryProc>(pluginIndex, ZUB_SLOT_ORDER_FORM_ADD_ENTRY, false,
        formId, WideArg(t5), WideArg(t4), WideArg(t3), WideArg(t2), WideArg(t1), WideArg(t0),
        ToZubBool(flag1), ToZubBool(flag2), static_cast<const char16_t *>(lists.Modules.get()),
        static_cast<const char16_t *>(lists.Versions.get()));
}

bool TAPIPluginManager::OrderFormAddRecords(int pluginIndex, intptr_t formId,
    const TZubRecords &records, bool flag1, bool flag2, const TNavigationPath *path)
{
    TPlugin *plugin = GetPlugin(pluginIndex);
    auto fn = plugin ? plugin->Entry<TZubOrderFormAddRecordsProc>(ZUB_SLOT_ORDER_FORM_ADD_RECORDS)
                     : nullptr;
    if (!fn)
        return false;
    const TPathLists lists(path);
    char16_t **list = RecordsToList(records);
    const bool answer = fn(formId, list, ToZubBool(flag2), ToZubBool(flag1), lists.Modules.get(),
                            lists.Versions.get())
        != 0;
    FreeRecordList(list);
    return answer;
}

bool TAPIPluginManager::OrderFormAddTexts(
    int pluginIndex, intptr_t formId, const QStringList &t1to7, bool flag)
{
    const QString t1 = t1to7.value(0), t2 = t1to7.value(1), t3 = t1to7.value(2),
                  t4 = t1to7.value(3), t5 = t1to7.value(4), t6 = t1to7.value(5),
                  t7 = t1to7.value(6);
    return Single<TZubOrderFormAddTextsProc>(pluginIndex, ZUB_SLOT_ORDER_FORM_ADD_TEXTS, false,
        formId, WideArg(t7), WideArg(t6), WideArg(t5), WideArg(t4), WideArg(t3), WideArg(t2),
        WideArg(t1), ToZubBool(flag));
}

bool TAPIPluginManager::OrderFormHasEntries(int pluginIndex, intptr_t formId)
{
    return Single<TZubFormBoolProc>(pluginIndex, ZUB_SLOT_ORDER_FORM_HAS_ENTRIES, false, formId);
}

int TAPIPluginManager::OrderFormShow(int pluginIndex, intptr_t formId)
{
    return Single<TZubFormIntProc>(pluginIndex, ZUB_SLOT_ORDER_FORM_SHOW, 0, formId);
}

void TAPIPluginManager::OrderFormApplySettings(int pluginIndex, intptr_t formId)
{
    TPlugin *plugin = GetPlugin(pluginIndex);
    if (auto fn
        = plugin ? plugin->Entry<TZubFormProc>(ZUB_SLOT_ORDER_FORM_APPLY_SETTINGS) : nullptr)
        fn(formId);
}

// ---------------------------------------------------------------------------
// Document views

bool TAPIPluginManager::FindDocumentPlugin(const QString &fileName, int &pluginIndex, int &formNo)
{
    pluginIndex = -1;
    formNo = -1;
    const std::vector<TPlugin *> plugins = Snapshot();
    for (int index = 0; index < int(plugins.size()); ++index) {
        auto claims = plugins[size_t(index)]->Entry<TZubClaimDocumentProc>(ZUB_SLOT_CLAIM_DOCUMENT);
        if (!claims)
            continue;
        const int count = PluginFormCount(DocuFormKind, index);
        for (int number = 0; number < count; ++number) {
            if (claims(WideArg(DocuFormKind), int32_t(number), WideArg(fileName)) != 0) {
                // a plug-in loaded later replaces an earlier claim
                pluginIndex = index;
                formNo = number;
                break;
            }
        }
    }
    return pluginIndex >= 0;
}

bool TAPIPluginManager::OpenPluginDocument(
    int pluginIndex, intptr_t formId, const QString &fileName)
{
    return Single<TZubFormOpenProc>(
        pluginIndex, ZUB_SLOT_OPEN_DOCUMENT, false, formId, WideArg(fileName));
}

TPluginDocumentView TAPIPluginManager::DocumentView(int pluginIndex, intptr_t formId)
{
    return TPluginDocumentView(this, pluginIndex, formId);
}

// ---------------------------------------------------------------------------
// Related-information pages

int TAPIPluginManager::RelInfoPageCount(int pluginIndex)
{
    return Single<TZubIntResultProc>(pluginIndex, ZUB_SLOT_REL_INFO_PAGE_COUNT, 0);
}

bool TAPIPluginManager::GetRelInfoPageInfo(
    int pluginIndex, int pageNo, TPluginRelInfoPageInfo &info)
{
    TPlugin *plugin = GetPlugin(pluginIndex);
    auto fn = plugin ? plugin->Entry<TZubPageInfoProc>(ZUB_SLOT_REL_INFO_PAGE_INFO) : nullptr;
    if (!fn)
        return false;
    TPluginTextBuffer buffer(PluginTextCapacity);
    fn(int32_t(pageNo), buffer.Data(), int32_t(buffer.Capacity()));
    info = ParseRelInfoPageInfo(buffer.Text());
    return true;
}

void TAPIPluginManager::RegisterPluginRelInfoPages(IZubRelInfoPageRegistry &registry)
{
    for (int index = 0; index < PluginCount(); ++index) {
        const int count = RelInfoPageCount(index);
        for (int pageNo = 0; pageNo < count; ++pageNo) {
            TPluginRelInfoPageInfo info;
            GetRelInfoPageInfo(index, pageNo, info);
            registry.RegisterPluginPage(info, index, pageNo);
        }
    }
}

intptr_t TAPIPluginManager::CreateRelInfoPage(int pluginIndex, int pageNo)
{
    return Single<TZubPageCreateProc>(
        pluginIndex, ZUB_SLOT_REL_INFO_CREATE, intptr_t(0), int32_t(pageNo));
}

void TAPIPluginManager::FreeRelInfoPage(int pluginIndex, intptr_t page)
{
    TPlugin *plugin = GetPlugin(pluginIndex);
    if (auto fn = plugin ? plugin->Entry<TZubPageProc>(ZUB_SLOT_REL_INFO_FREE) : nullptr)
        fn(page);
}

void TAPIPluginManager::SetRelInfoPageText1(int pluginIndex, intptr_t page, const QString &text)
{
    TPlugin *plugin = GetPlugin(pluginIndex);
    if (auto fn = plugin ? plugin->Entry<TZubPageTextProc>(ZUB_SLOT_REL_INFO_TEXT1) : nullptr)
        fn(page, WideArg(text));
}

void TAPIPluginManager::SetRelInfoPageText2(int pluginIndex, intptr_t page, const QString &text)
{
    TPlugin *plugin = GetPlugin(pluginIndex);
    if (auto fn = plugin ? plugin->Entry<TZubPageTextProc>(ZUB_SLOT_REL_INFO_TEXT2) : nullptr)
        fn(page, WideArg(text));
}

int TAPIPluginManager::ShowRelInfoPage(int pluginIndex, intptr_t page, ZubWindowHandle panel)
{
    return Single<TZubPageWindowProc>(pluginIndex, ZUB_SLOT_REL_INFO_SHOW, 0, page, panel);
}

int TAPIPluginManager::HideRelInfoPage(int pluginIndex, intptr_t page, ZubWindowHandle panel)
{
    return Single<TZubPageWindowProc>(pluginIndex, ZUB_SLOT_REL_INFO_HIDE, 0, page, panel);
}

void TAPIPluginManager::SetRelInfoPageData(int pluginIndex, intptr_t page, const QString &text1,
    const QString &text2, const TApiRowValuesEx &values, const TNavigationPath *path)
{
    TPlugin *plugin = GetPlugin(pluginIndex);
    auto fn = plugin ? plugin->Entry<TZubPageDataProc>(ZUB_SLOT_REL_INFO_DATA) : nullptr;
    if (!fn)
        return;
    TApiRowRecordEx record;
    FillApiRowRecordEx(record, text1, text2, values, path);
    fn(page, &record);
    FreeApiRowRecordEx(record);
}

bool TAPIPluginManager::RelInfoPageHasData(int pluginIndex, intptr_t page)
{
    TPlugin *plugin = GetPlugin(pluginIndex);
    if (!plugin)
        return false;
    auto fn = plugin->Entry<TZubPageBoolProc>(ZUB_SLOT_REL_INFO_HAS_DATA2);
    if (!fn)
        fn = plugin->Entry<TZubPageBoolProc>(ZUB_SLOT_REL_INFO_HAS_DATA);
    return fn && fn(page) != 0;
}

QString TAPIPluginManager::GetRelInfoPageText(int pluginIndex, intptr_t page, const QString &text)
{
    return SingleText<TZubPageGetTextProc>(pluginIndex, ZUB_SLOT_REL_INFO_GET_TEXT,
        PluginTextCapacity, [&](TZubPageGetTextProc fn, char16_t *buffer, int32_t size) {
            fn(page, WideArg(text), buffer, size);
        });
}

void TAPIPluginManager::SetRelInfoPageTexts(
    int pluginIndex, intptr_t page, const QString &text1, const QString &text2)
{
    TPlugin *plugin = GetPlugin(pluginIndex);
    if (auto fn = plugin ? plugin->Entry<TZubPageTextsProc>(ZUB_SLOT_REL_INFO_TEXTS) : nullptr)
        fn(page, WideArg(text2), WideArg(text1));
}

void TAPIPluginManager::SetRelInfoPageValue(int pluginIndex, intptr_t page, int value)
{
    TPlugin *plugin = GetPlugin(pluginIndex);
    if (auto fn = plugin ? plugin->Entry<TZubPageValueProc>(ZUB_SLOT_REL_INFO_VALUE) : nullptr)
        fn(page, int32_t(value));
}

bool TAPIPluginManager::GetRelInfoPageSize(int pluginIndex, intptr_t page, int &a, int &b)
{
    int32_t aValue = a;
    int32_t bValue = b;
    const bool answer = Single<TZubPageSizeProc>(
        pluginIndex, ZUB_SLOT_REL_INFO_SIZE, false, page, &bValue, &aValue);
    a = aValue;
    b = bValue;
    return answer;
}

// ---------------------------------------------------------------------------
// Document links, document printing, chapter documents

bool TAPIPluginManager::GetPluginDocLinkHint(
    const QStringList &t1to7, bool flag, bool &askDatabase, QString &hint)
{
    QStringList t;
    for (int i = 0; i < 7; ++i)
        t.append(t1to7.value(i));
    bool answer = false;
    QStringList hints;
    ForEachEntry<TZubDocLinkHintProc>(ZUB_SLOT_DOC_LINK_HINT, [&](TZubDocLinkHintProc fn) {
        TPluginTextBuffer buffer(PluginTextCapacity);
        ZubBool goOn = ZUB_TRUE;
        const bool said = fn(WideArg(t[0]), WideArg(t[1]), WideArg(t[2]), WideArg(t[3]),
                              WideArg(t[4]), WideArg(t[5]), WideArg(t[6]), ToZubBool(flag),
                              buffer.Data(), int32_t(buffer.Capacity()), &goOn)
            != 0;
        if (said) {
            answer = true;
            hints.append(buffer.Text());
        }
        if (goOn == 0)
            askDatabase = false;
        return true;
    });
    hint = hints.join(u"\r\n"_s);
    return answer;
}

void TAPIPluginManager::GetPluginDocLinks(
    TZubRecords &records, const QStringList &t1to7, bool flag, bool &askDatabase)
{
    QStringList t;
    for (int i = 0; i < 7; ++i)
        t.append(t1to7.value(i));
    for (TPlugin *plugin : Snapshot()) {
        auto fn = plugin->Entry<TZubDocLinksProc>(ZUB_SLOT_DOC_LINKS);
        if (!fn)
            continue;
        ZubBool goOn = ZUB_TRUE;
        char16_t **list = fn(WideArg(t[0]), WideArg(t[1]), WideArg(t[2]), WideArg(t[3]),
            WideArg(t[4]), WideArg(t[5]), WideArg(t[6]), ToZubBool(flag), &goOn);
        TakePluginRecordList(*plugin, list, records);
        if (goOn == 0)
            askDatabase = false;
    }
}

bool TAPIPluginManager::AllowDocumentPrint()
{
    return VetoChain<TZubBoolProc>(ZUB_SLOT_ALLOW_DOCUMENT_PRINT);
}

void TAPIPluginManager::NotifyDocumentShown(
    const QString &key1, const QString &key2, const QString &key3)
{
    Broadcast<TZubThreeKeysProc>(
        ZUB_SLOT_DOCUMENT_SHOWN, WideArg(key1), WideArg(key2), WideArg(key3));
}

bool TAPIPluginManager::AllowChapterPrint(
    const QString &key1, const QString &key2, const QString &key3, bool enableDokuPrint)
{
    if (!enableDokuPrint)
        return false;
    return VetoChain<TZubThreeKeysBoolProc>(
        ZUB_SLOT_ALLOW_CHAPTER_PRINT, WideArg(key1), WideArg(key2), WideArg(key3));
}

bool TAPIPluginManager::GetDocumentPassword(const QString &key1, const QString &key2,
    QString &result, const QString &current, const QString &fileName, const QString &key3)
{
    result = current;
    bool answer = false;
    // one buffer for all: each plug-in sees what the one before left in it
    TPluginTextBuffer buffer(PluginTextCapacity);
    CopyTextToBuffer(
        QStringView(current).left(PluginTextCapacity - 1), buffer.Data(), buffer.Capacity());
    ForEachEntry<TZubDocumentPasswordProc>(
        ZUB_SLOT_DOCUMENT_PASSWORD, [&](TZubDocumentPasswordProc fn) {
            if (fn(WideArg(key1), WideArg(key2), WideArg(key3), WideArg(fileName), buffer.Data(),
                    int32_t(buffer.Capacity()))
                != 0) {
                answer = true;
                result = buffer.Text();
            }
            return true;
        });
    return answer;
}
