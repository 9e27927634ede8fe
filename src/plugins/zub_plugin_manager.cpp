#include "plugins/zub_plugin_manager.h"

#include "plugins/plugins_logging.h"
#include "plugins/zub_plugin_global_params.h"

#include "model/zub_record.h"
#include "foundation/core/zub_codepage.h"
#include "foundation/core/zub_exception.h"
#include "foundation/gui/zub_wide_gui.h"
#include "foundation/io/zub_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QRegularExpression>

#include <algorithm>
#include <cstring>

using namespace Qt::StringLiterals;

namespace
{

const QString DefaultExtension = u"so"_s;
const QString MinimumVersion = QStringLiteral(ZUB_PLUGIN_MIN_VERSION);
constexpr int TableCopyLength = 400;

// The class of the object or one of its bases is named TZubForm.
bool IsZubForm(const QObject *object)
{
    for (const QMetaObject *meta = object->metaObject(); meta; meta = meta->superClass()) {
        if (std::strcmp(meta->className(), "TZubForm") == 0)
            return true;
    }
    return false;
}

QString FileNameText(const QByteArray &name)
{
    return QFile::decodeName(name);
}

TAPIPluginManager *&GlobalManager()
{
    static TAPIPluginManager *manager = nullptr;
    return manager;
}

QObject *&GlobalOwnerForm()
{
    static QObject *owner = nullptr;
    return owner;
}

TApiDatabaseProvider &DatabaseProvider()
{
    static TApiDatabaseProvider provider;
    return provider;
}

} // namespace

// ---------------------------------------------------------------------------
// Creation and life cycle

TAPIPluginManager::TAPIPluginManager(QObject *owner)
    : QObject(nullptr)
    , m_extension(DefaultExtension)
{
    if (!owner || !IsZubForm(owner))
        throw QKException(u"Der Owner des Pluginmanagers muß ein ZUBForm sein"_s);
    if (GetGlobalApiPluginManager())
        throw QKException(u"Es darf nur einen Pluginmanager geben"_s);
    setParent(owner);
    SetGlobalApiPluginManager(this);
    // the plug-ins' global parameters answer the configuration layer
    InstallApiGlobalParams();
}

TAPIPluginManager::~TAPIPluginManager()
{
    UnloadAll();
    if (GetGlobalApiPluginManager() == this)
        SetGlobalApiPluginManager(nullptr);
}

bool TAPIPluginManager::Init(quintptr instance, ZubWindowHandle windowHandle, int mode)
{
    if (m_mode != 0)
        return false;
    m_instance = instance;
    m_windowHandle = windowHandle;
    m_mode = (mode >= 0 && mode <= 2) ? mode : 1;
    LoadAllPlugins();
    return true;
}

void TAPIPluginManager::ReleaseAll()
{
    // the list is emptied first, so that nothing reaches a plug-in whose
    // library is gone
    std::vector<std::unique_ptr<TPlugin>> plugins = std::move(m_plugins);
    m_plugins.clear();
    for (auto &plugin : m_retired)
        plugins.push_back(std::move(plugin));
    m_retired.clear();
    for (auto &plugin : plugins) {
        ZubFreeModule(plugin->Module());
        plugin.reset();
    }
}

void TAPIPluginManager::UnloadAll()
{
    ReleaseAll();
    m_mode = 0;
}

TPlugin *TAPIPluginManager::GetPlugin(int index) const
{
    return IsValidPluginIndex(index) ? m_plugins[size_t(index)].get() : nullptr;
}

std::vector<TPlugin *> TAPIPluginManager::Snapshot() const
{
    std::vector<TPlugin *> plugins;
    plugins.reserve(m_plugins.size());
    for (const auto &plugin : m_plugins)
        plugins.push_back(plugin.get());
    return plugins;
}

QString TAPIPluginManager::Version() const
{
    return m_mode != 0 ? u"1.0"_s : QString();
}

QString TAPIPluginManager::PluginFolder() const
{
    QString folder = m_folder;
    if (folder.isEmpty())
        folder = QCoreApplication::applicationDirPath();
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

QString TAPIPluginManager::FileInFolder(const QString &fileName) const
{
    return PluginFolder() + u'/' + fileName;
}

void TAPIPluginManager::SetExtension(const QString &value)
{
    if (value == m_extension)
        return;
    if (value.isEmpty() || value.size() > 3)
        throw QKException(u"Extension must be between 1 and 3 characters"_s);
    m_extension = value;
}

// ---------------------------------------------------------------------------
// Events

void TAPIPluginManager::DoBeforeLoading()
{
    if (OnBeforeLoading)
        OnBeforeLoading(this);
}

void TAPIPluginManager::DoAfterLoading()
{
    if (OnAfterLoading)
        OnAfterLoading(this);
}

void TAPIPluginManager::DoBeforeLoad(const QString &fileName, bool &allowLoad)
{
    allowLoad = true;
    if (OnBeforeLoad)
        OnBeforeLoad(this, fileName, allowLoad);
}

void TAPIPluginManager::DoAfterLoad(const QString &fileName)
{
    if (OnAfterLoad)
        OnAfterLoad(this, fileName);
}

void TAPIPluginManager::DoNewMenuItem(
    const QString &mainMenu, const QString &subMenu, const QString &hint, TZubMenuProc proc)
{
    if (OnNewMenuItem)
        OnNewMenuItem(this, mainMenu, subMenu, hint, proc, PluginCount() - 1);
}

// ---------------------------------------------------------------------------
// Loading

QString TAPIPluginManager::PluginFileVersion(const QString &fileName) const
{
    TZubModule module = ZubLoadModule(FileInFolder(fileName), TZubModuleBinding::Lazy);
    if (!module)
        return QString();
    QString version;
    if (auto fn = reinterpret_cast<TZubGetFileVersionTextProc>(
            ZubModuleSymbol(module, "GetFileVersionText"))) {
        if (const char *text = fn())
            version = QString::fromUtf8(text, qsizetype(::strnlen(text, 64)));
    }
    ZubFreeModule(module);
    return version;
}

void TAPIPluginManager::ReportLoadError(const QString &fileName, const std::exception *error)
{
    const QString text
        = error ? GetExceptionMessage(*error) : u"Error loading Plug-in \"%1\""_s.arg(fileName);
    qCWarning(lcPlugins) << "loading" << fileName << "failed:" << text;
    WideMessageBox(parent(), text, QCoreApplication::applicationName(), MB_OK | MB_ICONERROR);
}

void TAPIPluginManager::LoadAllPlugins()
{
    DoBeforeLoading();
    const QDir folder(PluginFolder());
    // name filters match without regard to letter case
    const QStringList names = folder.entryList(
        { u"ZubPlug*."_s + GetExtension() }, QDir::Files | QDir::Readable, QDir::Name);
    for (const QString &name : names) {
        if (name.contains(u"lang_"))
            continue;
        const QString version = PluginFileVersion(name);
        if (version.isEmpty() || CompareVersions(version, MinimumVersion) < 0) {
            qCDebug(lcPlugins) << "skipping" << name << "of version" << version;
            continue;
        }
        try {
            bool allowLoad = true;
            DoBeforeLoad(name, allowLoad);
            if (!allowLoad)
                continue;
            LoadPlugin(name, 1);
            DoAfterLoad(name);
        } catch (const std::exception &e) {
            ReportLoadError(name, &e);
        } catch (...) {
            ReportLoadError(name, nullptr);
        }
    }
    DoAfterLoading();
}

int TAPIPluginManager::CheckPluginFile(const QString &fileName, TZubModule &module) const
{
    module = nullptr;
    if (m_mode == 0 || fileName.isEmpty())
        return 0;
    const QString lowerName = fileName.toLower();
    if (!lowerName.contains(u'.' + GetExtension().toLower()))
        return 0;
    for (const auto &plugin : m_plugins) {
        if (FileNameText(plugin->FileName()).toLower() == lowerName) {
            module = plugin->Module();
            return 2;
        }
    }
    // a plug-in file is a name in the plug-in folder, never a path elsewhere
    if (fileName.contains(u'/') || fileName == u".."_s)
        return 0;
    return QFileInfo(FileInFolder(fileName)).isFile() ? 1 : 0;
}

TZubModule TAPIPluginManager::LoadPlugin(const QString &fileName, int mode)
{
    if (m_mode == 0)
        return nullptr;
    if (!fileName.toLower().contains(u'.' + GetExtension().toLower()))
        return nullptr;
    TZubModule loaded = nullptr;
    switch (CheckPluginFile(fileName, loaded)) {
    case 0:
        return nullptr;
    case 2:
        return loaded;
    default:
        break;
    }

    auto plugin = std::make_unique<TPlugin>();
    WriteHostCallbacks(*plugin);
    TZubModule module = nullptr;
    TPlugin *listed = nullptr;
    try {
        QString error;
        module = ZubLoadModule(FileInFolder(fileName), TZubModuleBinding::Now, &error);
        if (!module) {
            qCWarning(lcPlugins) << "cannot load plug-in" << fileName << error;
            return nullptr;
        }
        auto initW = reinterpret_cast<TZubInitWProc>(ZubModuleSymbol(module, "InitW"));
        if (!initW) {
            qCWarning(lcPlugins) << "plug-in" << fileName << "exports no InitW";
            ZubFreeModule(module);
            return nullptr;
        }
        plugin->SetFileName(QFile::encodeName(QFileInfo(fileName).fileName()));
        plugin->SetModule(module);
        plugin->SetUnloadable(mode == 0 || mode == 1 ? mode : 1);
        listed = plugin.get();
        m_plugins.push_back(std::move(plugin));

        if (auto setUtf8
            = reinterpret_cast<TZubSetUTF8ModeProc>(ZubModuleSymbol(module, "SetUTF8Mode"))) {
            m_utf8 = true;
            setUtf8(1);
        } else {
            m_utf8 = false;
        }
        initW(m_windowHandle, listed->GetEntryTable());

        if (auto getMenuItem
            = reinterpret_cast<TZubGetMenuItemProc>(ZubModuleSymbol(module, "GetMenuItem"))) {
            const char *mainMenu = nullptr;
            const char *subMenu = nullptr;
            const char *hint = nullptr;
            if (TZubMenuProc command = getMenuItem(&mainMenu, &subMenu, &hint)) {
                const bool utf8 = m_utf8;
                auto text = [utf8](const char *bytes) {
                    const QByteArrayView view(bytes ? bytes : "");
                    return utf8 ? QString::fromUtf8(view) : Cp1252ToWide(view);
                };
                DoNewMenuItem(text(mainMenu), text(subMenu), text(hint), command);
            }
        }
    } catch (const std::exception &e) {
        qCWarning(lcPlugins) << "plug-in" << fileName << "failed to start:" << e.what();
    } catch (...) {
        qCWarning(lcPlugins) << "plug-in" << fileName << "failed to start";
    }
    if (!listed) {
        // failed before it was listed: nothing of it stays
        ZubFreeModule(module);
        return nullptr;
    }
    return module;
}

void TAPIPluginManager::UnloadPlugin(const QString &fileName)
{
    if (m_mode == 0)
        return;
    if (!fileName.toLower().contains(u'.' + GetExtension().toLower()))
        return;
    const auto found = std::find_if(m_plugins.begin(), m_plugins.end(),
        [&](const auto &plugin) { return FileNameText(plugin->FileName()) == fileName; });
    if (found == m_plugins.end() || (*found)->Unloadable() == 0)
        return;
    m_retired.push_back(std::move(*found));
    m_plugins.erase(found);
}

void *TAPIPluginManager::GetPluginProc(TZubModule module, const char *procName) const
{
    if (m_mode == 0 || m_plugins.empty())
        return nullptr;
    return ZubModuleSymbol(module, procName);
}

// ---------------------------------------------------------------------------
// Ways

bool TAPIPluginManager::FindGlobalItem(
    int countSlot, int globalNumber, int &pluginIndex, int &localNumber)
{
    pluginIndex = -1;
    localNumber = -1;
    if (globalNumber < 0)
        return false;
    int first = 0;
    for (int index = 0; index < PluginCount(); ++index) {
        const int count = Single<int32_t (*)()>(index, countSlot, 0);
        if (count > 0 && globalNumber < first + count) {
            pluginIndex = index;
            localNumber = globalNumber - first;
            return true;
        }
        first += std::max(count, 0);
    }
    return false;
}

// ---------------------------------------------------------------------------
// Queries

bool TAPIPluginManager::AskPluginsForKey(const QString &key, const QString &key2)
{
    return LastAnswer<TZubAskForKeyProc>(ZUB_SLOT_ASK_FOR_KEY, true, WideArg(key), WideArg(key2));
}

QString TAPIPluginManager::GetPluginKeyLevel()
{
    QString level;
    ForEachEntry<TZubKeyLevelProc>(ZUB_SLOT_KEY_LEVEL, [&](TZubKeyLevelProc fn) {
        TPluginTextBuffer buffer(PluginKeyLevelCapacity);
        const int32_t written = fn(buffer.Data(), int32_t(buffer.Capacity()));
        const QString text = buffer.Text();
        level = text.left(std::clamp<qsizetype>(written, 0, text.size()));
        return true;
    });
    return level;
}

bool TAPIPluginManager::IsNotesSuppressed()
{
    return Any<TZubNotesSuppressedProc>(ZUB_SLOT_NOTES_SUPPRESSED);
}

QString TAPIPluginManager::GetPluginParamOf(int index, const QString &name)
{
    return SingleText<TZubGetParamProc>(index, ZUB_SLOT_GET_PARAM, PluginTextCapacity,
        [&](TZubGetParamProc fn, char16_t *buffer, int32_t size) {
            fn(WideArg(name), buffer, size);
        });
}

QString TAPIPluginManager::GetPluginParam(const QString &name)
{
    return FirstText<TZubGetParamProc>(ZUB_SLOT_GET_PARAM, PluginTextCapacity,
        [&](TZubGetParamProc fn, char16_t *buffer, int32_t size) {
            fn(WideArg(name), buffer, size);
        });
}

bool TAPIPluginManager::SetPluginParamOf(int index, const QString &name, const QString &value)
{
    return Single<TZubSetParamProc>(
        index, ZUB_SLOT_SET_PARAM, false, WideArg(name), WideArg(value));
}

bool TAPIPluginManager::SetPluginParam(const QString &name, const QString &value)
{
    return FirstAnswer<TZubSetParamProc>(ZUB_SLOT_SET_PARAM, WideArg(name), WideArg(value));
}

QString TAPIPluginManager::GetPluginJavaArchives(int index)
{
    return SingleText<TZubJavaArchivesProc>(index, ZUB_SLOT_JAVA_ARCHIVES, PluginTextCapacity,
        [](TZubJavaArchivesProc fn, char16_t *buffer, int32_t size) { fn(buffer, size); });
}

// ---------------------------------------------------------------------------
// Display filter

bool TAPIPluginManager::HasPluginFilter()
{
    return FirstAnswer<TZubHasFilterProc>(ZUB_SLOT_HAS_FILTER);
}

bool TAPIPluginManager::PluginAcceptsRecord(const QString &table, const TZubRecord *record)
{
    if (!record)
        return true;
    const QString tableCopy = table.left(TableCopyLength - 1);
    const TNullBasedString buffer(RecordToBuffer(*record));
    return VetoChain<TZubRecordVisibleProc>(
        ZUB_SLOT_RECORD_VISIBLE, WideArg(tableCopy), static_cast<const char16_t *>(buffer.get()));
}

bool TAPIPluginManager::GetPluginFilterFields(int index, QStringList &fields)
{
    fields.clear();
    TPlugin *plugin = GetPlugin(index);
    auto fn = plugin ? plugin->Entry<TZubFilterItemsProc>(ZUB_SLOT_FILTER_ITEMS) : nullptr;
    if (!fn)
        return false;
    TPluginTextBuffer buffer(PluginTextCapacity);
    const bool answer = fn(buffer.Data(), int32_t(buffer.Capacity())) != 0;
    static const QRegularExpression lineBreak(u"\r\n|\r|\n"_s);
    const QString text = buffer.Text();
    if (!text.isEmpty()) {
        fields = text.split(lineBreak);
        if (fields.constLast().isEmpty())
            fields.removeLast();
    }
    return answer;
}

// ---------------------------------------------------------------------------
// The one manager of the process

TAPIPluginManager *GetGlobalApiPluginManager()
{
    return GlobalManager();
}

QObject *GetGlobalApiOwnerForm()
{
    return GlobalOwnerForm();
}

TZubDbsBase *GetGlobalApiDatabase()
{
    QObject *owner = GetGlobalApiOwnerForm();
    const TApiDatabaseProvider &provider = DatabaseProvider();
    return owner && provider ? provider(owner) : nullptr;
}

void SetGlobalApiPluginManager(TAPIPluginManager *manager)
{
    GlobalManager() = manager;
    QObject *owner = manager ? manager->parent() : nullptr;
    GlobalOwnerForm() = owner && IsZubForm(owner) ? owner : nullptr;
}

void SetApiDatabaseProvider(TApiDatabaseProvider provider)
{
    DatabaseProvider() = std::move(provider);
}

#include "moc_zub_plugin_manager.cpp"
