// Virtual fields and properties of the plug-ins in print layouts, and the
// hooks of the parts-list print.

#include "plugins/plugins_logging.h"
#include "plugins/zub_plugin_hook_helpers.h"
#include "plugins/zub_plugin_manager.h"

#include "model/zub_multi_sprache.h"
#include "model/zub_record.h"
#include "foundation/containers/zub_null_based_string.h"
#include "foundation/text/zub_string_utils.h"

using namespace Qt::StringLiterals;

namespace
{

} // namespace

// ---------------------------------------------------------------------------
// Virtual fields

int TAPIPluginManager::VirtualFieldCount(int pluginIndex)
{
    return Single<TZubIntResultProc>(pluginIndex, ZUB_SLOT_VIRTUAL_FIELD_COUNT, 0);
}

void TAPIPluginManager::GetVirtualFieldInfo(
    int pluginIndex, int fieldNo, const QString &language, TPluginVirtualField &info)
{
    TPlugin *plugin = GetPlugin(pluginIndex);
    auto fn
        = plugin ? plugin->Entry<TZubVirtualFieldInfoProc>(ZUB_SLOT_VIRTUAL_FIELD_INFO) : nullptr;
    if (!fn)
        return;
    TPluginTextBuffer table(PluginTextCapacity);
    TPluginTextBuffer field(PluginTextCapacity);
    TPluginTextBuffer tableCaption(PluginTextCapacity);
    TPluginTextBuffer fieldCaption(PluginTextCapacity);
    fn(int32_t(fieldNo), table.Data(), field.Data(), tableCaption.Data(), fieldCaption.Data(),
        WideArg(language), int32_t(table.Capacity()));
    info.Table = table.Text();
    info.Field = field.Text();
    info.TableCaption = tableCaption.Text();
    info.FieldCaption = fieldCaption.Text();
}

bool TAPIPluginManager::IsVirtualFieldAvailable(
    int pluginIndex, int fieldNo, int kind, int flag, int type)
{
    return Single<TZubVirtualFieldAvailableProc>(pluginIndex, ZUB_SLOT_VIRTUAL_FIELD_AVAILABLE,
        false, int32_t(fieldNo), int32_t(type), int32_t(flag), int32_t(kind));
}

const QHash<QString, int> &TAPIPluginManager::VirtualFieldOwners()
{
    // built once for the plug-ins loaded; built again only when other
    // plug-ins are loaded, since the indexes then mean other plug-ins
    const std::vector<TPlugin *> plugins = Snapshot();
    if (m_virtualFieldsBuilt && plugins == m_virtualFieldPlugins)
        return m_virtualFieldOwners;
    m_virtualFieldOwners.clear();
    for (int index = 0; index < int(plugins.size()); ++index) {
        const int count = VirtualFieldCount(index);
        for (int fieldNo = 0; fieldNo < count; ++fieldNo) {
            TPluginVirtualField info;
            GetVirtualFieldInfo(index, fieldNo, QString(), info);
            // a plug-in loaded later takes the pair over
            m_virtualFieldOwners.insert(TabJoin2(info.Table, info.Field), index);
        }
    }
    m_virtualFieldPlugins = plugins;
    m_virtualFieldsBuilt = true;
    return m_virtualFieldOwners;
}

bool TAPIPluginManager::IsPluginVirtualField(
    int pluginIndex, const QString &table, const QString &field)
{
    if (!IsValidPluginIndex(pluginIndex))
        return false;
    const QHash<QString, int> &owners = VirtualFieldOwners();
    const auto found = owners.constFind(TabJoin2(table, field));
    return found != owners.constEnd() && *found == pluginIndex;
}

QString TAPIPluginManager::GetVirtualFieldValue(int pluginIndex, const QString &field, int n1,
    int n2, const QString &text2, const TZubRecord *record, const QString &table, int context,
    int flag, const QString &text3)
{
    TPlugin *plugin = GetPlugin(pluginIndex);
    if (!plugin || !record)
        return QString();
    auto extended = plugin->Entry<TZubVirtualFieldValueExProc>(ZUB_SLOT_VIRTUAL_FIELD_VALUE_EX);
    auto plain = plugin->Entry<TZubVirtualFieldValueProc>(ZUB_SLOT_VIRTUAL_FIELD_VALUE);
    if (!extended && !plain)
        return QString();
    const TNullBasedString recordArg = PluginRecordArgument(record);
    TPluginTextBuffer buffer(PluginTextCapacity);
    if (extended)
        extended(WideArg(field), WideArg(text3), int32_t(flag), int32_t(context), WideArg(table),
            recordArg.get(), WideArg(text2), int32_t(n2), int32_t(n1), buffer.Data(),
            int32_t(buffer.Capacity()));
    else
        plain(WideArg(field), WideArg(text3), int32_t(flag), int32_t(context), WideArg(table),
            recordArg.get(), WideArg(text2), buffer.Data(), int32_t(buffer.Capacity()));
    return buffer.Text();
}

int TAPIPluginManager::GetVirtualFieldLineCount(int pluginIndex, const QString &field,
    const QString &text2, const TZubRecord *record, const QString &table, int context, int flag,
    const QString &text3)
{
    if (!record)
        return 1;
    const TNullBasedString recordArg = PluginRecordArgument(record);
    return Single<TZubVirtualFieldLinesProc>(pluginIndex, ZUB_SLOT_VIRTUAL_FIELD_LINES, 1,
        WideArg(field), WideArg(text3), int32_t(flag), int32_t(context), WideArg(table),
        static_cast<const char16_t *>(recordArg.get()), WideArg(text2));
}

bool TAPIPluginManager::CheckVirtualField(
    int pluginIndex, const QString &field, const QString &text)
{
    return Single<TZubCheckVirtualFieldProc>(
        pluginIndex, ZUB_SLOT_CHECK_VIRTUAL_FIELD, false, WideArg(field), WideArg(text));
}

void TAPIPluginManager::NotifyPrintDataFreed()
{
    Broadcast<TZubVoidProc>(ZUB_SLOT_PRINT_DATA_FREED);
}

// ---------------------------------------------------------------------------
// Parts-list print

void TAPIPluginManager::NotifyPartsListPrintStart(
    int pluginIndex, const QString &text1, const QString &text2)
{
    TPlugin *plugin = GetPlugin(pluginIndex);
    if (auto fn
        = plugin ? plugin->Entry<TZubTwoTextsProc>(ZUB_SLOT_PARTS_LIST_PRINT_START) : nullptr)
        fn(WideArg(text1), WideArg(text2));
}

void TAPIPluginManager::NotifyPrintModule(
    int pluginIndex, const QString &text1, bool flag, const QString &text2)
{
    TPlugin *plugin = GetPlugin(pluginIndex);
    if (auto fn = plugin ? plugin->Entry<TZubPrintModuleProc>(ZUB_SLOT_PRINT_MODULE) : nullptr)
        fn(WideArg(text1), WideArg(text2), ToZubBool(flag));
}

int TAPIPluginManager::GetModulePrintValue(
    int pluginIndex, const QString &module, const QString &version)
{
    return Single<TZubModulePrintValueProc>(
        pluginIndex, ZUB_SLOT_MODULE_PRINT_VALUE, 0, WideArg(module), WideArg(version));
}

int TAPIPluginManager::GetNotePrintValue(
    int pluginIndex, const QString &text, const QString &module, int n)
{
    return Single<TZubNotePrintValueProc>(
        pluginIndex, ZUB_SLOT_NOTE_PRINT_VALUE, 0, WideArg(text), WideArg(module), int32_t(n));
}

void TAPIPluginManager::GetNotePrintText(int pluginIndex, const QString &text, QString &value,
    int n1, int n2, int n3, const QStringList &t1to4)
{
    TPlugin *plugin = GetPlugin(pluginIndex);
    auto fn = plugin ? plugin->Entry<TZubNotePrintTextProc>(ZUB_SLOT_NOTE_PRINT_TEXT) : nullptr;
    if (!fn)
        return;
    const QString t1 = t1to4.value(0), t2 = t1to4.value(1), t3 = t1to4.value(2),
                  t4 = t1to4.value(3);
    TPluginTextBuffer buffer(PluginTextCapacity);
    fn(WideArg(text), WideArg(t4), WideArg(t3), WideArg(t2), WideArg(t1), int32_t(n3), int32_t(n2),
        int32_t(n1), buffer.Data(), int32_t(buffer.Capacity()));
    value = buffer.Text();
}

// ---------------------------------------------------------------------------
// Properties of print layouts

int TAPIPluginManager::PropertyKeyCount(int pluginIndex, const QString *className)
{
    return Single<TZubPropertyKeyCountProc>(pluginIndex, ZUB_SLOT_PROPERTY_KEY_COUNT, 0,
        className ? WideArg(*className) : static_cast<const char16_t *>(nullptr));
}

QString TAPIPluginManager::GetPropertyKey(int pluginIndex, int keyNo)
{
    return SingleText<TZubPropertyKeyProc>(pluginIndex, ZUB_SLOT_PROPERTY_KEY, PluginTextCapacity,
        [&](TZubPropertyKeyProc fn, char16_t *buffer, int32_t size) {
            fn(int32_t(keyNo), buffer, size);
        });
}

void TAPIPluginManager::GetPropertyKeys(QStringList &list, const QString &className)
{
    list.clear();
    for (int index = 0; index < PluginCount(); ++index) {
        const int count = PropertyKeyCount(index, &className);
        for (int keyNo = 0; keyNo < count; ++keyNo) {
            const QString key = GetPropertyKey(index, keyNo);
            if (!list.contains(key))
                list.append(key);
        }
    }
}

bool TAPIPluginManager::IsPluginPropertyKey(const QString &key)
{
    for (int index = 0; index < PluginCount(); ++index) {
        const int count = PropertyKeyCount(index, nullptr);
        for (int keyNo = 0; keyNo < count; ++keyNo) {
            if (GetPropertyKey(index, keyNo) == key)
                return true;
        }
    }
    return false;
}

void TAPIPluginManager::GetPropertyDefault(const QString &key, QString &value)
{
    value.clear();
    if (!IsPluginPropertyKey(key))
        return;
    ForEachEntry<TZubPropertyDefaultProc>(
        ZUB_SLOT_PROPERTY_DEFAULT, [&](TZubPropertyDefaultProc fn) {
            TPluginTextBuffer buffer(PluginTextCapacity);
            fn(WideArg(key), buffer.Data(), int32_t(buffer.Capacity()));
            value = buffer.Text();
            return true;
        });
}

void TAPIPluginManager::GetPropertyText(
    const QString &key, const TZubMemoryConfig &config, QString &text)
{
    text.clear();
    if (!IsPluginPropertyKey(key))
        return;
    const TNullBasedString configArg(MemoryConfigToBuffer(config));
    ForEachEntry<TZubPropertyTextProc>(ZUB_SLOT_PROPERTY_TEXT, [&](TZubPropertyTextProc fn) {
        TPluginTextBuffer buffer(PluginTextCapacity);
        fn(WideArg(key), configArg.get(), buffer.Data(), int32_t(buffer.Capacity()));
        text = buffer.Text();
        return true;
    });
}

int TAPIPluginManager::EditProperty(int x, int y, TZubMemoryConfig &config, const QString &key)
{
    int result = 2;
    if (!IsPluginPropertyKey(key))
        return result;
    for (TPlugin *plugin : Snapshot()) {
        auto fn = plugin->Entry<TZubEditPropertyProc>(ZUB_SLOT_EDIT_PROPERTY);
        if (!fn)
            continue;
        const TNullBasedString configArg(MemoryConfigToBuffer(config));
        char16_t *changed = nullptr;
        result = fn(int32_t(x), int32_t(y), WideArg(key), configArg.get(), &changed);
        if (changed) {
            if (result == 1) {
                try {
                    BufferToMemoryConfig(changed, config);
                } catch (const std::exception &e) {
                    qCWarning(lcPlugins) << "property values of a plug-in:" << e.what();
                }
            }
            ReleasePluginText(*plugin, changed);
        }
    }
    return result;
}

void TAPIPluginManager::StoreProperty(
    const QString &key, const TZubMemoryConfig &config, int mode, const QString &text)
{
    if (!IsPluginPropertyKey(key))
        return;
    const TNullBasedString configArg(MemoryConfigToBuffer(config));
    Broadcast<TZubStorePropertyProc>(ZUB_SLOT_STORE_PROPERTY, WideArg(key),
        static_cast<const char16_t *>(configArg.get()), WideArg(text), int32_t(mode));
}
