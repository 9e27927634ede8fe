#include "plugins/zub_plugin_menus.h"

#include "plugins/plugins_logging.h"
#include "plugins/zub_plugin_hook_helpers.h"
#include "plugins/zub_plugin_manager.h"
#include "plugins/zub_plugin_records.h"

#include "model/zub_multi_sprache.h"
#include "model/zub_record.h"
#include "foundation/containers/zub_null_based_string.h"
#include "foundation/text/zub_string_utils.h"

#include <QRegularExpression>

#include <cstring>

using namespace Qt::StringLiterals;

namespace
{

// The 8-bit buffer in which a plug-in translates its own text.
constexpr int TranslationBufferBytes = 4000;

} // namespace

// ---------------------------------------------------------------------------
// Shared pieces

TNullBasedString PluginRecordArgument(const TZubRecord *record)
{
    return record ? TNullBasedString(RecordToBuffer(*record)) : TNullBasedString();
}

QImage TakePluginPng(const TPlugin &plugin, const void *data, int32_t byteCount)
{
    if (!data)
        return QImage();
    QImage image;
    if (byteCount > 0)
        image.loadFromData(QByteArray(static_cast<const char *>(data), byteCount), "PNG");
    if (auto release = plugin.Entry<TZubReleaseProc>(ZUB_SLOT_RELEASE_PICTURE))
        release(const_cast<void *>(data));
    return image;
}

void TakePluginRecordList(const TPlugin &plugin, char16_t **list, TZubRecords &records)
{
    if (!list)
        return;
    try {
        TZubRecords read;
        ListToRecords(list, read);
        records.AddCopies(read, false);
    } catch (const std::exception &e) {
        qCWarning(lcPlugins) << "record list of a plug-in:" << e.what();
    }
    if (auto release = plugin.Entry<TZubReleaseProc>(ZUB_SLOT_RELEASE_RECORD_LIST))
        release(list);
}

void TakePluginRecordChanges(const TPlugin &plugin, char16_t *changes, TZubRecord &record)
{
    if (!changes)
        return;
    try {
        TZubRecord changed;
        BufferToRecord(changes, changed);
        for (int i = 0; i < changed.FieldCount(); ++i)
            record.SetValue(changed.GetField(i)->Name(), changed.GetField(i)->Value());
    } catch (const std::exception &e) {
        qCWarning(lcPlugins) << "record changes of a plug-in:" << e.what();
    }
    ReleasePluginText(plugin, changes);
}

void ReleasePluginText(const TPlugin &plugin, void *text)
{
    if (!text)
        return;
    if (auto release = plugin.Entry<TZubReleaseProc>(ZUB_SLOT_RELEASE_TEXT))
        release(text);
}

void AddMultiTexts(TZubMultiSprache &multiText, const QString &languages, const QString &texts)
{
    if (languages.isEmpty())
        return;
    const QStringList codes = languages.split(u'\t');
    const QStringList values = texts.split(u'\t');
    for (qsizetype i = 0; i < codes.size(); ++i) {
        if (!codes[i].isEmpty())
            multiText.SetText(codes[i], i < values.size() ? values[i] : QString());
    }
}

void FillMultiText(TZubMultiSprache &multiText, const QString &languages, const QString &texts)
{
    multiText.Clear();
    AddMultiTexts(multiText, languages, texts);
}

QStringList SplitLines(const QString &text)
{
    if (text.isEmpty())
        return {};
    static const QRegularExpression lineBreak(u"\r\n|\r|\n"_s);
    QStringList lines = text.split(lineBreak);
    if (lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

QString JoinLines(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + u"\r\n"_s;
    return text;
}

// ---------------------------------------------------------------------------
// TQKDllMenuItem

TQKDllMenuItem::TQKDllMenuItem(QObject *owner)
    : QAction(owner)
{
    connect(this, &QAction::triggered, this, [this] { ActionExecute(); });
}

void TQKDllMenuItem::SetCaption(const QString &caption)
{
    m_caption = caption;
    setText(caption);
}

void TQKDllMenuItem::SetCommand(TZubMenuProc command)
{
    m_command = command;
}

void TQKDllMenuItem::ActionExecute()
{
    if (m_command)
        m_command();
}

void TQKDllMenuItem::ActionUpdate(QObject *sender)
{
    if (TAPIPluginManager *manager = GetGlobalApiPluginManager()) {
        bool enabled = true;
        bool visible = true;
        bool checked = false;
        manager->GetMenuCommandState(m_command, enabled, visible, checked);
        setEnabled(enabled);
        setVisible(visible);
        setCheckable(checked || isCheckable());
        setChecked(checked);
    }
    if (OnAssignedUpdate)
        OnAssignedUpdate(sender);
}

// ---------------------------------------------------------------------------
// Tool buttons

void AskToolButtonState(const TPluginToolButton &button, int buttonNo, bool &enabled, bool &visible)
{
    if (!button.State)
        return;
    ZubBool enabledFlag = ToZubBool(enabled);
    ZubBool visibleFlag = ToZubBool(visible);
    button.State(int32_t(buttonNo), &enabledFlag, &visibleFlag);
    enabled = enabledFlag != 0;
    visible = visibleFlag != 0;
}

QImage ImageFromPluginBitmap(const TZubBitmap *bitmap)
{
    if (!bitmap || bitmap->Size < sizeof(TZubBitmap) || !bitmap->Pixels || bitmap->Width <= 0
        || bitmap->Height <= 0 || bitmap->Stride < bitmap->Width * 4 || bitmap->Width > 32767
        || bitmap->Height > 32767)
        return QImage();
    const QImage view(reinterpret_cast<const uchar *>(bitmap->Pixels), int(bitmap->Width),
        int(bitmap->Height), qsizetype(bitmap->Stride), QImage::Format_ARGB32);
    return view.copy();
}

// ---------------------------------------------------------------------------
// Document views

TPlugin *TPluginDocumentView::Plugin() const
{
    return m_manager && m_formId != 0 ? m_manager->GetPlugin(m_pluginIndex) : nullptr;
}

namespace
{

template <class Fn> Fn DocEntry(TPlugin *plugin, int slot)
{
    return plugin ? plugin->Entry<Fn>(slot) : nullptr;
}

} // namespace

void TPluginDocumentView::ShowDocument()
{
    if (auto fn = DocEntry<TZubFormProc>(Plugin(), ZUB_SLOT_DOC_SHOW))
        fn(m_formId);
}

QStringList TPluginDocumentView::CollectHitPositions(const QString &text)
{
    QStringList names;
    TPlugin *plugin = Plugin();
    auto fn = DocEntry<TZubFormNamesProc>(plugin, ZUB_SLOT_DOC_HIT_POSITIONS);
    if (!fn)
        return names;
    char16_t *result = nullptr;
    fn(m_formId, WideArg(text), &result);
    if (result) {
        try {
            NullBasedStringToList(result, names);
        } catch (const std::exception &e) {
            qCWarning(lcPlugins) << "hit positions of a plug-in:" << e.what();
        }
        if (auto release = plugin->Entry<TZubReleaseProc>(ZUB_SLOT_RELEASE_TEXT))
            release(result);
    }
    return names;
}

bool TPluginDocumentView::GetCurrentPosition(QString &position)
{
    TPlugin *plugin = Plugin();
    auto fn = DocEntry<TZubFormGetTextProc>(plugin, ZUB_SLOT_DOC_CURRENT_POSITION);
    if (!fn)
        return false;
    char16_t *text = nullptr;
    const bool answer = fn(m_formId, &text) != 0;
    if (text) {
        position = WideTextOf(text);
        if (auto release = plugin->Entry<TZubReleaseProc>(ZUB_SLOT_RELEASE_DOCUMENT_TEXT))
            release(text);
    }
    return answer;
}

void TPluginDocumentView::GoToAnchor(const QString &anchor)
{
    if (auto fn = DocEntry<TZubFormTextProc>(Plugin(), ZUB_SLOT_DOC_GO_TO_ANCHOR))
        fn(m_formId, WideArg(anchor));
}

void TPluginDocumentView::GoToHitPosition(const QString &position)
{
    if (auto fn = DocEntry<TZubFormTextProc>(Plugin(), ZUB_SLOT_DOC_GO_TO_HIT))
        fn(m_formId, WideArg(position));
}

void TPluginDocumentView::SetToolBarVisible(bool visible)
{
    if (auto fn = DocEntry<TZubFormFlagProc>(Plugin(), ZUB_SLOT_DOC_TOOL_BAR_VISIBLE))
        fn(m_formId, ToZubBool(visible));
}

bool TPluginDocumentView::CanPrint()
{
    auto fn = DocEntry<TZubFormBoolProc>(Plugin(), ZUB_SLOT_DOC_CAN_PRINT);
    return fn && fn(m_formId) != 0;
}

void TPluginDocumentView::ShowView(bool show)
{
    if (auto fn = DocEntry<TZubFormFlagProc>(Plugin(), ZUB_SLOT_DOC_SHOW_VIEW))
        fn(m_formId, ToZubBool(show));
}

bool TPluginDocumentView::SupportsHitPositions()
{
    auto fn = DocEntry<TZubFormBoolProc>(Plugin(), ZUB_SLOT_DOC_SUPPORTS_HITS);
    return fn && fn(m_formId) != 0;
}

void TPluginDocumentView::PrintDocument(bool option, bool withDialog)
{
    if (auto fn = DocEntry<TZubFormTwoFlagsProc>(Plugin(), ZUB_SLOT_DOC_PRINT))
        fn(m_formId, ToZubBool(option), ToZubBool(withDialog));
}

void TPluginDocumentView::SetPrintEnabled(bool enabled)
{
    if (auto fn = DocEntry<TZubFormFlagProc>(Plugin(), ZUB_SLOT_DOC_PRINT_ENABLED))
        fn(m_formId, ToZubBool(enabled));
}

// ---------------------------------------------------------------------------
// Related-information pages

TPluginRelInfoPageInfo ParseRelInfoPageInfo(const QString &items)
{
    QMap<QString, QString> values;
    const QStringList parts = items.split(u'\t', Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const qsizetype eq = part.indexOf(u'=');
        if (eq > 0)
            values.insert(part.left(eq).trimmed().toLower(), part.mid(eq + 1));
    }
    auto text
        = [&](const char16_t *name) { return values.value(QString::fromUtf16(name).toLower()); };
    auto has
        = [&](const char16_t *name) { return values.contains(QString::fromUtf16(name).toLower()); };
    auto number = [&](const char16_t *name, int defaultValue) {
        bool ok = false;
        const int value = text(name).trimmed().toInt(&ok);
        return ok ? value : defaultValue;
    };
    auto real = [&](const char16_t *name, double defaultValue) {
        bool ok = false;
        const double value = text(name).trimmed().toDouble(&ok);
        return ok ? value : defaultValue;
    };

    TPluginRelInfoPageInfo info;
    info.SectionKey = text(u"SectionKey");
    info.BaseKey = text(u"BaseKey");
    info.DisplayText = text(u"DisplayText");
    if (has(u"Options")) {
        info.Options = StringToRelatedInfoEntryOptions(text(u"Options"));
    } else {
        info.Options = {};
        if (TextToBool(text(u"IsJXVisible")))
            info.Options.Include(reoKeldmar);
        if (TextToBool(text(u"DefaultVisible")))
            info.Options.Include(reoDefVisible);
        if (!has(u"IsCommonInfo") || TextToBool(text(u"IsCommonInfo")))
            info.Options.Include(reoCommonEntry);
    }
    info.DefMinWidth = number(u"DefMinWidth", 0);
    info.DefMinHeight = number(u"DefMinHeight", 0);
    info.DefPercentWidth = number(u"DefPercentWidth", 0);
    info.DefPercentHeight = number(u"DefPercentHeight", 0);
    info.ActWidth = number(u"ActWidth", info.DefMinWidth);
    info.ActHeight = number(u"ActHeight", info.DefMinHeight);
    info.MinDBVersion = real(u"MinDBVersion", 0);
    info.MaxDBVersion = real(u"MaxDBVersion", 2147483647);
    return info;
}

// ---------------------------------------------------------------------------
// Manager: menu commands and texts

void TAPIPluginManager::GetMenuCommandState(
    TZubMenuProc command, bool &enabled, bool &visible, bool &checked)
{
    ZubBool enabledFlag = ToZubBool(enabled);
    ZubBool visibleFlag = ToZubBool(visible);
    ZubBool checkedFlag = ToZubBool(checked);
    Broadcast<TZubMenuCommandStateProc>(
        ZUB_SLOT_MENU_COMMAND_STATE, command, &enabledFlag, &visibleFlag, &checkedFlag);
    enabled = enabledFlag != 0;
    visible = visibleFlag != 0;
    checked = checkedFlag != 0;
}

QString TAPIPluginManager::TranslatePluginText(const QString &text, int pluginIndex)
{
    TPlugin *plugin = GetPlugin(pluginIndex);
    auto fn = plugin ? plugin->Entry<TZubTranslateTextProc>(ZUB_SLOT_TRANSLATE_TEXT) : nullptr;
    if (!fn)
        return text;
    QByteArray buffer(TranslationBufferBytes, '\0');
    // a text that does not fit with its terminator stays untranslated
    if (!CopyTextToBuffer(QByteArrayView(text.toUtf8()), buffer.data(), buffer.size()))
        return text;
    fn(buffer.data(), int32_t(buffer.size()));
    return QString::fromUtf8(
        buffer.constData(), qsizetype(::strnlen(buffer.constData(), size_t(buffer.size()))));
}

QString TAPIPluginManager::GetPluginTextUtf8(const QString &text, int pluginIndex)
{
    TPlugin *plugin = GetPlugin(pluginIndex);
    auto fn = plugin ? plugin->Entry<TZubPluginTextUtf8Proc>(ZUB_SLOT_PLUGIN_TEXT_UTF8) : nullptr;
    if (!fn)
        return QString();
    QByteArray buffer(TranslationBufferBytes, '\0');
    fn(WideArg(text), buffer.data(), int32_t(buffer.size()));
    return QString::fromUtf8(
        buffer.constData(), qsizetype(::strnlen(buffer.constData(), size_t(buffer.size()))));
}

#include "moc_zub_plugin_menus.cpp"
