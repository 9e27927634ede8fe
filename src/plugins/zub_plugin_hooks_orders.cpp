// The plug-ins as order channels: buttons of the order page, confirmations,
// the basket's order details, order texts and records, and the order fields
// of order lists and order files.

#include "plugins/plugins_logging.h"
#include "plugins/zub_plugin_buffers.h"
#include "plugins/zub_plugin_hook_helpers.h"
#include "plugins/zub_plugin_manager.h"

#include "model/zub_record.h"
#include "foundation/containers/zub_null_based_string.h"
#include "foundation/core/zub_codepage.h"

#include <cstring>

using namespace Qt::StringLiterals;

namespace
{

// The 8-bit buffers of the order texts.
constexpr int OrderTextBufferBytes = 4000;
// Texts copied for a plug-in that takes them without a length.
constexpr int ShortTextCapacity = 400;
// Room a plug-in gets beyond the lines it is handed.
constexpr int LinesReserve = 1000;

// The text of an 8-bit order buffer (Windows-1252) up to its zero.
QString OrderBufferText(const QByteArray &buffer)
{
    return Cp1252ToWide(QByteArrayView(
        buffer.constData(), qsizetype(::strnlen(buffer.constData(), size_t(buffer.size())))));
}

} // namespace

// ---------------------------------------------------------------------------
// Order page and order actions

bool TAPIPluginManager::ConfirmOrderAction(const QString &orderText, int action)
{
    return VetoChain<TZubConfirmOrderActionProc>(
        ZUB_SLOT_CONFIRM_ORDER_ACTION, WideArg(orderText), int32_t(action));
}

bool TAPIPluginManager::GetOrderButtonCaption(int pluginIndex, QString &caption)
{
    TPlugin *plugin = GetPlugin(pluginIndex);
    auto fn = plugin ? plugin->Entry<TZubBoolTextProc>(ZUB_SLOT_ORDER_BUTTON_CAPTION) : nullptr;
    if (!fn)
        return false;
    TPluginTextBuffer buffer(PluginTextCapacity);
    const bool answer = fn(buffer.Data(), int32_t(buffer.Capacity())) != 0;
    caption = buffer.Text();
    return answer;
}

bool TAPIPluginManager::GetOrderButtonPicture(int pluginIndex, QImage &picture)
{
    TPlugin *plugin = GetPlugin(pluginIndex);
    auto fn = plugin ? plugin->Entry<TZubOrderButtonPictureProc>(ZUB_SLOT_ORDER_BUTTON_PICTURE)
                     : nullptr;
    if (!fn)
        return false;
    const TZubBitmap *bitmap = nullptr;
    if (fn(&bitmap) == 0)
        return false;
    picture = ImageFromPluginBitmap(bitmap);
    return true;
}

int TAPIPluginManager::GetOrderButtonKind(int pluginIndex)
{
    return Single<TZubIntResultProc>(pluginIndex, ZUB_SLOT_ORDER_BUTTON_KIND, 0);
}

void TAPIPluginManager::RunOrderButton(int pluginIndex, const QString &text1, const QString &text2)
{
    TPlugin *plugin = GetPlugin(pluginIndex);
    if (auto fn = plugin ? plugin->Entry<TZubTwoTextsProc>(ZUB_SLOT_RUN_ORDER_BUTTON) : nullptr)
        fn(WideArg(text1), WideArg(text2));
}

bool TAPIPluginManager::IsOrderOptionOff(int pluginIndex, int option, bool flag)
{
    return Single<TZubOrderOptionOffProc>(
        pluginIndex, ZUB_SLOT_ORDER_OPTION_OFF, false, int32_t(option), ToZubBool(flag));
}

int TAPIPluginManager::SetOrderWindowHandle(int pluginIndex, ZubWindowHandle handle)
{
    return Single<TZubOrderWindowHandleProc>(pluginIndex, ZUB_SLOT_ORDER_WINDOW_HANDLE, 0, handle);
}

int TAPIPluginManager::GetOrderValue(int pluginIndex, const QString &text)
{
    return Single<TZubTextIntProc>(pluginIndex, ZUB_SLOT_ORDER_VALUE, -1, WideArg(text));
}

void TAPIPluginManager::GetOrderListText(
    const QString &text1, const QString &text2, QString &result, int pluginIndex)
{
    result.clear();
    TPlugin *plugin = GetPlugin(pluginIndex);
    auto fn = plugin ? plugin->Entry<TZubOrderListTextProc>(ZUB_SLOT_ORDER_LIST_TEXT) : nullptr;
    if (!fn)
        return;
    QByteArray buffer(OrderTextBufferBytes, '\0');
    fn(WideArg(text1), WideArg(text2), buffer.data(), int32_t(buffer.size()));
    result = OrderBufferText(buffer);
}

QString TAPIPluginManager::GetOrderExchangeFileName(
    int pluginIndex, const QString &orderId, const QString &proposedName)
{
    // the same entry as the order-list text, asked with the order and the name
    QString answer;
    GetOrderListText(orderId, proposedName, answer, pluginIndex);
    return answer;
}

bool TAPIPluginManager::CheckOrderTexts(const QString &text1, const QString &text2, int pluginIndex)
{
    return Single<TZubBoolTextsProc>(
        pluginIndex, ZUB_SLOT_CHECK_ORDER_TEXTS, false, WideArg(text1), WideArg(text2));
}

void TAPIPluginManager::ChangeOrderText(const QString &text1, const QString &text2, QString &result,
    int pluginIndex, const QString &current, const QString &text4)
{
    result = current;
    TPlugin *plugin = GetPlugin(pluginIndex);
    auto fn = plugin ? plugin->Entry<TZubChangeOrderTextProc>(ZUB_SLOT_CHANGE_ORDER_TEXT) : nullptr;
    if (!fn)
        return;
    QByteArray buffer(OrderTextBufferBytes, '\0');
    // a current text beyond the buffer goes in cut; the plug-in's answer counts
    const QByteArray preset = WideToCp1252(current).left(OrderTextBufferBytes - 1);
    std::memcpy(buffer.data(), preset.constData(), size_t(preset.size()));
    fn(WideArg(text1), WideArg(text2), WideArg(text4), WideArg(current), buffer.data(),
        int32_t(buffer.size()));
    result = OrderBufferText(buffer);
}

void TAPIPluginManager::ChangeOrderText2(const QString &text1, const QString &text2,
    QString &result, int value, int pluginIndex, const QString &current, const QString &text4)
{
    result = current;
    TPlugin *plugin = GetPlugin(pluginIndex);
    auto fn
        = plugin ? plugin->Entry<TZubChangeOrderText2Proc>(ZUB_SLOT_CHANGE_ORDER_TEXT2) : nullptr;
    if (!fn)
        return;
    QByteArray buffer(OrderTextBufferBytes, '\0');
    fn(WideArg(text1), WideArg(text2), WideArg(text4), WideArg(current), buffer.data(),
        int32_t(buffer.size()), int32_t(value));
    result = OrderBufferText(buffer);
}

int TAPIPluginManager::OrderChannelCount(int pluginIndex)
{
    return Single<TZubIntResultProc>(pluginIndex, ZUB_SLOT_ORDER_CHANNEL_COUNT, 0);
}

TPluginOrderChannel TAPIPluginManager::GetOrderChannelInfo(int pluginIndex, int channelNo)
{
    TPluginOrderChannel channel;
    TPlugin *plugin = GetPlugin(pluginIndex);
    auto fn
        = plugin ? plugin->Entry<TZubOrderChannelInfoProc>(ZUB_SLOT_ORDER_CHANNEL_INFO) : nullptr;
    if (!fn)
        return channel;
    TPluginTextBuffer buf1(PluginTextCapacity);
    TPluginTextBuffer buf2(PluginTextCapacity);
    TPluginTextBuffer buf3(PluginTextCapacity);
    fn(int32_t(channelNo), buf1.Data(), buf2.Data(), buf3.Data(), int32_t(buf1.Capacity()));
    // the first buffer is the last text, the third the first
    channel.Text1 = buf1.Text();
    channel.Text2 = buf2.Text();
    channel.Text3 = buf3.Text();
    return channel;
}

void TAPIPluginManager::RunOrderChannel(int pluginIndex, const QStringList &t1to5)
{
    TPlugin *plugin = GetPlugin(pluginIndex);
    auto fn = plugin ? plugin->Entry<TZubRunOrderChannelProc>(ZUB_SLOT_RUN_ORDER_CHANNEL) : nullptr;
    if (!fn)
        return;
    const QString t1 = t1to5.value(0), t2 = t1to5.value(1), t3 = t1to5.value(2),
                  t4 = t1to5.value(3), t5 = t1to5.value(4);
    fn(WideArg(t1), WideArg(t5), WideArg(t4), WideArg(t3), WideArg(t2));
}

// ---------------------------------------------------------------------------
// Basket entries

bool TAPIPluginManager::HasOrderDetailsProvider() const
{
    for (const auto &plugin : m_plugins) {
        if (plugin->HasEntry(ZUB_SLOT_ORDER_DETAILS) || plugin->HasEntry(ZUB_SLOT_ORDER_DETAILS_EX))
            return true;
    }
    return false;
}

bool TAPIPluginManager::AskOrderDetails(const QString &field1, const QString &field2,
    TZubRecord *record, QStringList &lines, QString &note, bool flag1, bool flag2,
    const QString &text1, const QString &text2)
{
    const QString joined = JoinLines(lines);
    const int capacity = int(joined.size()) + LinesReserve;
    for (TPlugin *plugin : Snapshot()) {
        auto extended = plugin->Entry<TZubOrderDetailsExProc>(ZUB_SLOT_ORDER_DETAILS_EX);
        auto plain = plugin->Entry<TZubOrderDetailsProc>(ZUB_SLOT_ORDER_DETAILS);
        if (!extended && !plain)
            continue;
        TPluginTextBuffer details(capacity);
        TPluginTextBuffer noteBuffer(capacity);
        bool answer = false;
        if (extended) {
            const TNullBasedString recordArg = PluginRecordArgument(record);
            char16_t *changed = nullptr;
            answer = extended(WideArg(field1), WideArg(field2), WideArg(joined), WideArg(text1),
                         ToZubBool(flag1), ToZubBool(flag2), WideArg(text2), details.Data(),
                         noteBuffer.Data(), int32_t(capacity), recordArg.get(), &changed)
                != 0;
            if (record)
                TakePluginRecordChanges(*plugin, changed, *record);
            else
                ReleasePluginText(*plugin, changed);
        } else {
            answer = plain(WideArg(field1), WideArg(field2), WideArg(joined), WideArg(text1),
                         ToZubBool(flag1), ToZubBool(flag2), WideArg(text2), details.Data(),
                         noteBuffer.Data(), int32_t(capacity))
                != 0;
        }
        if (answer) {
            lines = SplitLines(details.Text());
            note = noteBuffer.Text();
            return true;
        }
    }
    return false;
}

bool TAPIPluginManager::HasOrderRowsProvider() const
{
    for (const auto &plugin : m_plugins) {
        if (plugin->HasEntry(ZUB_SLOT_ORDER_ROWS))
            return true;
    }
    return false;
}

bool TAPIPluginManager::AskOrderRows(const QString &t1, const QString &t2, bool flag1,
    TZubRecord *record, bool flag2, QStringList &lines, const QString &t3)
{
    if (!HasOrderRowsProvider())
        return true;
    const QString c1 = t1.left(ShortTextCapacity - 1), c2 = t2.left(ShortTextCapacity - 1),
                  c3 = t3.left(ShortTextCapacity - 1);
    bool answer = false;
    for (TPlugin *plugin : Snapshot()) {
        auto fn = plugin->Entry<TZubOrderRowsProc>(ZUB_SLOT_ORDER_ROWS);
        if (!fn)
            continue;
        const QString joined = JoinLines(lines);
        const int capacity = int(joined.size()) + LinesReserve;
        TPluginTextBuffer output(capacity);
        const TNullBasedString recordArg = PluginRecordArgument(record);
        char16_t *changed = nullptr;
        answer
            = fn(WideArg(c1), WideArg(c2), WideArg(c3), WideArg(joined), output.Data(),
                  int32_t(capacity), ToZubBool(flag2), ToZubBool(flag1), recordArg.get(), &changed)
            != 0;
        if (record)
            TakePluginRecordChanges(*plugin, changed, *record);
        else
            ReleasePluginText(*plugin, changed);
        lines = SplitLines(output.Text());
        if (answer)
            break;
    }
    return answer;
}

bool TAPIPluginManager::HasOrderEditProvider() const
{
    for (const auto &plugin : m_plugins) {
        if (plugin->HasEntry(ZUB_SLOT_ORDER_EDIT))
            return true;
    }
    return false;
}

bool TAPIPluginManager::AskOrderEdit(const QString &t1, const QString &t2, const QString &t3,
    QStringList &lines, QString &value, bool flag1, bool flag2, bool flag3, TZubRecord *record)
{
    const QString c1 = t1.left(PluginTextCapacity - 1), c2 = t2.left(PluginTextCapacity - 1),
                  c3 = t3.left(PluginTextCapacity - 1);
    for (TPlugin *plugin : Snapshot()) {
        auto fn = plugin->Entry<TZubOrderEditProc>(ZUB_SLOT_ORDER_EDIT);
        if (!fn)
            continue;
        const QString joined = JoinLines(lines);
        const int capacity = int(joined.size()) + LinesReserve;
        TPluginPresetBuffer valueBuffer(value.left(PluginTextCapacity - 1), PluginTextCapacity);
        TPluginTextBuffer output(capacity);
        const TNullBasedString recordArg = PluginRecordArgument(record);
        char16_t *changed = nullptr;
        const bool answer
            = fn(WideArg(c1), WideArg(c2), WideArg(c3), WideArg(joined), valueBuffer.Data(),
                  valueBuffer.Capacity(), output.Data(), int32_t(capacity), ToZubBool(flag1),
                  ToZubBool(flag2), ToZubBool(flag3), recordArg.get(), &changed)
            != 0;
        if (record)
            TakePluginRecordChanges(*plugin, changed, *record);
        else
            ReleasePluginText(*plugin, changed);
        if (answer) {
            value = valueBuffer.Text();
            lines = SplitLines(output.Text());
            return true;
        }
    }
    return false;
}

bool TAPIPluginManager::AskOrderFlag(
    int pluginIndex, const QString &text, bool flag, bool defaultValue)
{
    return Single<TZubOrderFlagProc>(pluginIndex, ZUB_SLOT_ORDER_FLAG, defaultValue, WideArg(text),
        ToZubBool(defaultValue), ToZubBool(flag));
}

bool TAPIPluginManager::GetOrderRowText(
    int pluginIndex, const QString &text, QString &value, int n, const QString &text2)
{
    TPlugin *plugin = GetPlugin(pluginIndex);
    auto fn = plugin ? plugin->Entry<TZubOrderRowTextProc>(ZUB_SLOT_ORDER_ROW_TEXT) : nullptr;
    if (!fn)
        return false;
    TPluginPresetBuffer buffer(value.left(PluginTextCapacity - 1), PluginTextCapacity);
    fn(int32_t(n), WideArg(text), WideArg(text2), buffer.Data(), buffer.Capacity());
    value = buffer.Text();
    return true;
}

int TAPIPluginManager::OrderRowItemCount(int pluginIndex)
{
    return Single<TZubIntResultProc>(pluginIndex, ZUB_SLOT_ORDER_ROW_ITEM_COUNT, 0);
}

void TAPIPluginManager::GetOrderRowItem(int pluginIndex, int itemNo, QString &text1, QString &text2,
    int &a, int &b, const QString &text)
{
    TPlugin *plugin = GetPlugin(pluginIndex);
    auto fn = plugin ? plugin->Entry<TZubOrderRowItemProc>(ZUB_SLOT_ORDER_ROW_ITEM) : nullptr;
    if (!fn)
        return;
    TPluginTextBuffer buf1(PluginTextCapacity);
    TPluginTextBuffer buf2(PluginTextCapacity);
    int32_t aValue = a;
    int32_t bValue = b;
    fn(int32_t(itemNo), WideArg(text), &bValue, &aValue, buf1.Data(), buf2.Data(),
        int32_t(buf1.Capacity()));
    text2 = buf1.Text();
    text1 = buf2.Text();
    a = aValue;
    b = bValue;
}

bool TAPIPluginManager::AskOrderTexts(QString &text1, QString &text2, bool &flag)
{
    bool answer = false;
    ForEachEntry<TZubOrderTextsProc>(ZUB_SLOT_ORDER_TEXTS, [&](TZubOrderTextsProc fn) {
        TPluginPresetBuffer buf1(text1.left(PluginTextCapacity - 1), PluginTextCapacity);
        TPluginPresetBuffer buf2(text2.left(PluginTextCapacity - 1), PluginTextCapacity);
        ZubBool flagValue = ToZubBool(flag);
        answer = fn(buf1.Data(), buf2.Data(), buf1.Capacity(), &flagValue) != 0;
        if (answer) {
            text1 = buf1.Text();
            text2 = buf2.Text();
            flag = flagValue != 0;
        }
        return true;
    });
    return answer;
}

bool TAPIPluginManager::AskOrderOptions(std::array<bool, 7> &f)
{
    bool answer = false;
    ForEachEntry<TZubOrderOptionsProc>(ZUB_SLOT_ORDER_OPTIONS, [&](TZubOrderOptionsProc fn) {
        std::array<ZubBool, 7> v;
        for (size_t i = 0; i < v.size(); ++i)
            v[i] = ToZubBool(f[i]);
        answer = fn(&v[0], &v[1], &v[6], &v[5], &v[4], &v[3], &v[2]) != 0;
        if (answer) {
            for (size_t i = 0; i < v.size(); ++i)
                f[i] = v[i] != 0;
        }
        return true;
    });
    return answer;
}

int TAPIPluginManager::ChangeRecord(
    int pluginIndex, const QString &table, TZubRecord &record, const TZubRecord *record2)
{
    TPlugin *plugin = GetPlugin(pluginIndex);
    auto fn = plugin ? plugin->Entry<TZubChangeRecordProc>(ZUB_SLOT_CHANGE_RECORD) : nullptr;
    if (!fn)
        return 0;
    const QString tableCopy = table.left(ShortTextCapacity - 1);
    const TNullBasedString recordArg = PluginRecordArgument(record2);
    char16_t *changed = nullptr;
    const int answer = fn(WideArg(tableCopy), recordArg.get(), &changed);
    TakePluginRecordChanges(*plugin, changed, record);
    return answer;
}

// ---------------------------------------------------------------------------
// Order fields

int TAPIPluginManager::OrderFieldCount(int pluginIndex)
{
    return Single<TZubIntResultProc>(pluginIndex, ZUB_SLOT_ORDER_FIELD_COUNT, 0);
}

void TAPIPluginManager::GetOrderFieldInfo(
    int pluginIndex, int fieldNo, TPluginOrderField &field, const QString &language)
{
    TPlugin *plugin = GetPlugin(pluginIndex);
    auto fn = plugin ? plugin->Entry<TZubOrderFieldInfoProc>(ZUB_SLOT_ORDER_FIELD_INFO) : nullptr;
    if (!fn)
        return;
    TPluginTextBuffer section(PluginTextCapacity);
    TPluginTextBuffer name(PluginTextCapacity);
    TPluginTextBuffer caption(PluginTextCapacity);
    TPluginTextBuffer columnCaption(PluginTextCapacity);
    fn(int32_t(fieldNo), section.Data(), name.Data(), caption.Data(), columnCaption.Data(),
        WideArg(language), int32_t(section.Capacity()));
    field.PluginIndex = pluginIndex;
    field.Section = section.Text();
    field.Name = name.Text();
    field.Caption = caption.Text();
    field.ColumnCaption = columnCaption.Text();
}

void TAPIPluginManager::GetOrderFieldValue(int pluginIndex, const QString &section,
    const QString &name, const TZubRecord *record, const TZubRecord *record2, bool flag,
    QString &value)
{
    TPlugin *plugin = GetPlugin(pluginIndex);
    auto fn = plugin ? plugin->Entry<TZubOrderFieldValueProc>(ZUB_SLOT_ORDER_FIELD_VALUE) : nullptr;
    if (!fn)
        return;
    const TNullBasedString rec = PluginRecordArgument(record);
    const TNullBasedString rec2 = PluginRecordArgument(record2);
    TPluginTextBuffer buffer(PluginTextCapacity);
    fn(WideArg(section), WideArg(name), rec.get(), rec2.get(), buffer.Data(),
        int32_t(buffer.Capacity()), ToZubBool(flag));
    value = buffer.Text();
}

// ---------------------------------------------------------------------------
// Walks over all plug-ins

QList<TPluginOrderField> CollectPluginOrderFields(
    TAPIPluginManager *manager, const QString &language)
{
    QList<TPluginOrderField> fields;
    if (!manager)
        return fields;
    for (int index = 0; index < manager->PluginCount(); ++index) {
        const int count = manager->OrderFieldCount(index);
        for (int fieldNo = 0; fieldNo < count; ++fieldNo) {
            TPluginOrderField field;
            manager->GetOrderFieldInfo(index, fieldNo, field, language);
            field.PluginIndex = index;
            fields.append(field);
        }
    }
    return fields;
}

QStringList PluginOrderFieldValues(TAPIPluginManager *manager,
    const QList<TPluginOrderField> &fields, const TZubRecord *record, const TZubRecord *record2,
    bool flag)
{
    QStringList values;
    for (const TPluginOrderField &field : fields) {
        QString value;
        if (manager)
            manager->GetOrderFieldValue(
                field.PluginIndex, field.Section, field.Name, record, record2, flag, value);
        values.append(value);
    }
    return values;
}

QString PassOrderTextThroughPlugins(TAPIPluginManager *manager, const QString &text1,
    const QString &text2, const QString &current, const QString &text4)
{
    QString value = current;
    if (!manager)
        return value;
    for (int index = 0; index < manager->PluginCount(); ++index) {
        QString answer;
        manager->ChangeOrderText(text1, text2, answer, index, value, text4);
        if (!answer.isEmpty())
            value = answer;
    }
    return value;
}

QStringList CollectOrderListTexts(
    TAPIPluginManager *manager, const QString &text1, const QString &text2)
{
    QStringList texts;
    if (!manager)
        return texts;
    for (int index = 0; index < manager->PluginCount(); ++index) {
        QString answer;
        manager->GetOrderListText(text1, text2, answer, index);
        if (!answer.isEmpty() && !texts.contains(answer))
            texts.append(answer);
    }
    return texts;
}
