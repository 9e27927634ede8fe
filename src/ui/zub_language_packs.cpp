#include "ui/zub_language_packs.h"

#include "ui/ui_logging.h"
#include "ui/zub_language_pack_abi.h"
#include "ui/zub_translate.h"

#include "foundation/io/zub_paths.h"
#include "foundation/io/zub_text_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

// Texts of the table are read into a buffer of this many units, as the packs
// have always been read: at most 999 characters of a text are used.
constexpr int32_t kTextBufferSize = 1000;

const QString kCustomFolder = u"TRANSLATIONS_CUSTOM"_s;
const QString kEmptyReplacement = u"<empty>"_s;

QString ToUpperAscii(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return result;
}

template <typename Fn> Fn Resolve(QLibrary &library, const char *name)
{
    return reinterpret_cast<Fn>(library.resolve(name));
}

// The file version text of a pack file, loaded for this question only; empty
// when the file cannot be loaded or names no version.
QString ReadPackVersion(const QString &path)
{
    QLibrary library(path);
    if (!library.load())
        return QString();
    QString version;
    if (auto fn = Resolve<zub::langpack::GetTextFn>(library, "GetFileVersionText"))
        version = QString::fromUtf8(fn());
    library.unload();
    return version;
}

} // namespace

// ---------------------------------------------------------------------------
// TQKCustomTrans

TQKCustomTrans::TQKCustomTrans(const QString &programDir)
    : m_programDir(programDir)
{
    if (m_programDir.isEmpty() && QCoreApplication::instance() != nullptr)
        m_programDir = QCoreApplication::applicationDirPath();
}

void TQKCustomTrans::Clear()
{
    m_texts.clear();
    m_numbers.clear();
}

QString TQKCustomTrans::GetFileName(const QString &pluginFileName) const
{
    const QString name = ReplaceFileExt(QFileInfo(pluginFileName).fileName(), u".cut"_s);
    return FindPathNoCase(m_programDir + u'/' + kCustomFolder + u'/' + name);
}

void TQKCustomTrans::Load(const QString &pluginFileName)
{
    QFile file(GetFileName(pluginFileName));
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return;
    LoadFrom(&file);
}

void TQKCustomTrans::LoadFrom(QIODevice *device)
{
    TUnicodeFileReader reader;
    reader.Open(device);
    Clear();
    m_version.clear();
    while (!reader.Eof()) {
        const QString line = reader.ReadLine();
        if (line.isEmpty())
            continue;
        if (line.startsWith(u'#')) {
            if (line.mid(1).startsWith(u"Version "_s))
                m_version = line.mid(9);
            continue;
        }
        const qsizetype tab = line.indexOf(u'\t');
        if (tab < 0)
            continue;
        const QString key = line.left(tab);
        const QString text = line.mid(tab + 1);
        m_texts.insert(key, text == kEmptyReplacement ? u" "_s : text);
    }
}

void TQKCustomTrans::SetTextNumber(const QString &text, int number)
{
    if (!m_texts.contains(text))
        return;
    // A key has one number: drop the one it had before.
    for (auto it = m_numbers.begin(); it != m_numbers.end();) {
        if (it.value() == text)
            it = m_numbers.erase(it);
        else
            ++it;
    }
    m_numbers.insert(number, text);
}

bool TQKCustomTrans::TryGetText(int number, QString &result) const
{
    const auto it = m_numbers.constFind(number);
    if (it == m_numbers.cend())
        return false;
    result = m_texts.value(it.value());
    return true;
}

// ---------------------------------------------------------------------------
// TQKLPlugin

TQKLPlugin::TQKLPlugin(const QString &programDir)
    : m_programDir(programDir)
    , m_customTrans(programDir)
{
}

TQKLPlugin::~TQKLPlugin()
{
    Unload();
}

void TQKLPlugin::Unload()
{
    if (m_library) {
        m_library->unload();
        m_library.reset();
    }
    m_getString = nullptr;
    m_customTrans.Clear();
}

void TQKLPlugin::Load(const QString &path)
{
    Unload();
    FileName = QFileInfo(path).fileName();
    Path = path;

    auto library = std::make_unique<QLibrary>(path);
    if (!library->load()) {
        throw ELoadPluginError(
            u"Error loading Plug-In \""_s + path + u"\", \nMessage: "_s + library->errorString());
    }

    bool missing = false;
    const auto text = [&](const char *name) {
        if (auto fn = Resolve<zub::langpack::GetTextFn>(*library, name)) {
            const char *value = fn();
            return value != nullptr ? QString::fromUtf8(value) : QString();
        }
        missing = true;
        return QString();
    };
    const auto number = [&](const char *name) {
        if (auto fn = Resolve<zub::langpack::GetIntFn>(*library, name))
            return static_cast<int>(fn());
        missing = true;
        return 0;
    };
    Author = text("GetAuthor");
    Description = text("GetDescription");
    SPK = text("GetSPK");
    FullName = text("GetFullNameUTF8");
    SpkId = number("GetSpkId");
    MaxEntry = number("GetMaxEntry");
    m_version = text("GetFileVersionText");
    m_getString = Resolve<zub::langpack::GetStringWFn>(*library, "GetStringW");
    if (m_getString == nullptr)
        missing = true;

    if (missing) {
        library->unload();
        m_getString = nullptr;
        throw ELoadPluginError(u"Error loading Plugin-Data \""_s + path + u'"');
    }
    m_library = std::move(library);

    m_customTrans.Load(Path);
    if (m_customTrans.Version().isEmpty())
        m_customTrans.SetVersion(m_version);
    if (m_version != m_customTrans.Version()) {
        qCDebug(lcUi) << "custom translations of" << FileName << "are for version"
                      << m_customTrans.Version() << "and are not used";
        m_customTrans.Clear();
    }
}

QString TQKLPlugin::GetText(int number) const
{
    QString result;
    if (m_customTrans.TryGetText(number, result))
        return result;
    if (m_getString != nullptr) {
        char16_t buffer[kTextBufferSize];
        const int32_t length = m_getString(number, buffer, kTextBufferSize);
        if (length > 0)
            result = QString::fromUtf16(buffer, std::min<int32_t>(length, kTextBufferSize - 1));
    }
    if (result.isEmpty())
        result = SPK + u'?';
    return result;
}

QImage TQKLPlugin::GetBitmap() const
{
    // The loaded pack answers itself; a second handle of the same library is
    // opened only for a pack that is not loaded.
    QLibrary own(Path);
    QLibrary *library = m_library ? m_library.get() : &own;
    if (library == &own && !own.load())
        return QImage();
    QImage image;
    if (auto fn = Resolve<zub::langpack::GetBitmapFn>(*library, "GetBitmap")) {
        int32_t size = 0;
        const uint8_t *data = fn(&size);
        if (data != nullptr && size > 0)
            image = QImage::fromData(QByteArrayView(data, size), "PNG");
    }
    if (library == &own)
        own.unload();
    return image;
}

void TQKLPlugin::SetCustomTextNumber(const QString &text, int number)
{
    m_customTrans.SetTextNumber(text, number);
}

// ---------------------------------------------------------------------------
// TQKLPluginManager

TQKLPluginManager::TQKLPluginManager(QObject *owner)
    : QObject(owner)
    , m_extension(u"so"_s)
    , m_programDir(QCoreApplication::instance() != nullptr ? QCoreApplication::applicationDirPath()
                                                           : QString())
    , m_offset(zub::langpack::DefaultSourceOffset)
{
}

TQKLPluginManager::~TQKLPluginManager()
{
    Clear();
}

void TQKLPluginManager::SetExtension(const QString &extension)
{
    if (extension == m_extension)
        return;
    if (extension.size() < 1 || extension.size() > 3)
        throw QKException(u"Extension must be between 1 and 3 characters"_s);
    m_extension = extension;
}

TQKLPlugin *TQKLPluginManager::GetPlugin(int index) const
{
    if (index < 0 || index >= Count())
        throw QKException(u"Invalid index"_s);
    return m_plugins.at(static_cast<size_t>(index)).get();
}

void TQKLPluginManager::DoBeforeLoading()
{
    if (OnBeforeLoading)
        OnBeforeLoading();
}

void TQKLPluginManager::DoAfterLoading()
{
    if (OnAfterLoading)
        OnAfterLoading();
}

void TQKLPluginManager::DoBeforeLoad(const QString &fileName, bool &allow)
{
    allow = true;
    if (OnBeforeLoad)
        OnBeforeLoad(fileName, allow);
}

void TQKLPluginManager::DoAfterLoad(const QString &fileName)
{
    if (OnAfterLoad)
        OnAfterLoad(fileName);
}

QString TQKLPluginManager::SearchDir() const
{
    const qsizetype slash = m_fileName.lastIndexOf(u'/');
    if (slash < 0)
        return m_programDir;
    return m_programDir + u'/' + m_fileName.left(slash);
}

QString TQKLPluginManager::NamePrefix() const
{
    return m_fileName.mid(m_fileName.lastIndexOf(u'/') + 1);
}

void TQKLPluginManager::ReportLoadError(const QString &fileName, const QString &message)
{
    if (OnLoadError)
        OnLoadError(fileName, message);
    else
        qCWarning(lcUi).noquote() << message;
}

void TQKLPluginManager::LoadPlugin(const QString &fileName)
{
    auto plugin = std::make_unique<TQKLPlugin>(m_programDir);
    plugin->Load(fileName);
    if (m_referenceVersion.isEmpty())
        m_referenceVersion = plugin->GetVersion();
    if (plugin->GetVersion() != m_referenceVersion) {
        qCDebug(lcUi) << "language pack" << fileName << "has version" << plugin->GetVersion()
                      << "instead of" << m_referenceVersion << "and is not used";
        return;
    }
    m_plugins.push_back(std::move(plugin));
}

void TQKLPluginManager::LoadPlugins()
{
    // A second search starts afresh: the packs loaded before are let go
    // before any file is opened again, so no pack is listed twice and no
    // text function outlives the library it came from.
    Clear();
    m_referenceVersion.clear();
    DoBeforeLoading();
    const QString dir = SearchDir();
    const QString prefix = NamePrefix() + u"lang_"_s;

    const QString german = FindPathNoCase(dir + u'/' + prefix + u"de."_s + m_extension);
    if (QFileInfo(german).isFile())
        m_referenceVersion = ReadPackVersion(german);

    // Sorted by name so that the search gives the same packs every time.
    const QStringList files = QDir(dir).entryList({ prefix + u"*."_s + m_extension },
        QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : files) {
        const QString path = dir + u'/' + name;
        try {
            bool allow = true;
            DoBeforeLoad(path, allow);
            if (allow) {
                LoadPlugin(path);
                DoAfterLoad(path);
            }
        } catch (const QKException &e) {
            ReportLoadError(path, e.WideMessage());
        } catch (...) {
            ReportLoadError(path, u"Error loading Plug-in \""_s + path + u'"');
        }
    }
    DoAfterLoading();
}

void TQKLPluginManager::Clear()
{
    m_plugins.clear();
}

TQKLPlugin *TQKLPluginManager::FindPlugin(const QString &language) const
{
    const QString code = ToUpperAscii(language);
    for (const auto &plugin : m_plugins) {
        if (ToUpperAscii(plugin->SPK) == code)
            return plugin.get();
    }
    return nullptr;
}

QString TQKLPluginManager::GetText(const QString &language, int number) const
{
    QString result;
    if (const TQKLPlugin *plugin = FindPlugin(language))
        result = plugin->GetText(number);
    else
        result = language + u"??"_s;

    if (IsMissingTextMark(result, language)) {
        if (const TQKLPlugin *english = FindPlugin(u"EN"_s)) {
            const QString text = english->GetText(number);
            if (!text.startsWith(u"EN?"_s))
                result = text;
        }
    }
    if (GetTextNumbersShown())
        result = u'(' + QString::number(number) + u')' + result;
    return result;
}

int TQKLPluginManager::GetMaxEntry(const QString &language) const
{
    const TQKLPlugin *plugin = FindPlugin(language);
    return plugin != nullptr ? plugin->MaxEntry : 0;
}

int TQKLPluginManager::GetTextNumber(const QString &language, const QString &text)
{
    Q_UNUSED(language);
    if (m_numberMap.isEmpty()) {
        const int count = GetMaxEntry(u"DE"_s);
        if (count >= m_offset)
            m_offset *= 2;
        for (int i = 1; i <= count; ++i) {
            QString source;
            GetTextRaw(u"DE"_s, i + m_offset, source);
            m_numberMap.insert(source, i);
            RegisterCustomTextNumber(source, i);
        }
    }
    return m_numberMap.value(text, -1);
}

bool TQKLPluginManager::HasLanguage(const QString &language) const
{
    return FindPlugin(language) != nullptr;
}

void TQKLPluginManager::Delete(int index)
{
    GetPlugin(index);
    m_plugins.erase(m_plugins.begin() + index);
}

QStringList TQKLPluginManager::GetLanguages() const
{
    QStringList codes;
    for (const auto &plugin : m_plugins)
        codes.append(plugin->SPK);
    return codes;
}

QString TQKLPluginManager::GetLanguagesCommaText() const
{
    return GetLanguages().join(u',');
}

QStringList TQKLPluginManager::GetLanguageInfos() const
{
    QStringList infos;
    for (const auto &plugin : m_plugins) {
        infos.append(plugin->SPK + u'|' + plugin->FullName + u'|' + QString::number(plugin->SpkId)
            + u'|' + plugin->FileName.toLower());
    }
    return infos;
}

void TQKLPluginManager::GetTextRaw(const QString &language, int id, QString &result) const
{
    if (const TQKLPlugin *plugin = FindPlugin(language))
        result = plugin->GetText(id);
}

QImage TQKLPluginManager::GetBitmap(const QString &language) const
{
    const TQKLPlugin *plugin = FindPlugin(language);
    return plugin != nullptr ? plugin->GetBitmap() : QImage();
}

void TQKLPluginManager::RegisterCustomTextNumber(const QString &text, int number)
{
    for (const auto &plugin : m_plugins)
        plugin->SetCustomTextNumber(text, number);
}

bool IsMissingTextMark(const QString &text, const QString &language)
{
    return text == language + u'?' || text == language + u"??"_s;
}

void RemoveLanguagesWithoutPlugin(const TQKLPluginManager *manager, QStringList &codes)
{
    if (manager == nullptr)
        return;
    codes.erase(std::remove_if(codes.begin(), codes.end(),
                    [manager](const QString &code) { return !manager->HasLanguage(code); }),
        codes.end());
}

#include "moc_zub_language_packs.cpp"
