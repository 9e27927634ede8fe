#include "config/zub_config_nat.h"

#include "config/config_logging.h"
#include "config/zub_config_batch.h"
#include "config/zub_config_hooks.h"
#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_paths.h"
#include "foundation/text/zub_string_utils.h"
#include "foundation/system/zub_system_folders.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <exception>

using namespace Qt::StringLiterals;
using zubconfig::InBatch;
using zubconfig::InUpdate;

namespace
{

QString UserPrefix()
{
    return u"USER"_s;
}

[[noreturn]] void RaiseDllOnly(const QString &operation)
{
    throw QKException(u"Funktion: "_s + operation + u" kann in Exe nicht verwendet werden"_s);
}

// The user's filter values from a source file into the user file.
void CopyFilterValues(TZubConfigXMLFast &source, TZubConfigXMLFast &user)
{
    const int count = source.ReadAttributeInteger(u"DATABASE\\SNRFilter"_s, u"Count"_s, 0);
    for (int n = 0; n < count; ++n) {
        const QString base = u"USER\\SNRFilter\\Filter"_s + QString::number(n) + u'\\';
        const bool hidden = source.ReadBool(base + u"FilterHidden"_s, false);
        user.WriteBool(base + u"FilterHidden"_s, hidden);
        if (hidden) {
            user.WriteBool(
                base + u"FilterAktiv"_s, source.ReadBool(base + u"FilterAktiv"_s, false));
            user.WriteStrings(base + u"FilterValue"_s, source.ReadStrings(base + u"FilterValue"_s));
        }
        user.WriteStrings(
            base + u"FilterPreValues"_s, source.ReadStrings(base + u"FilterPreValues"_s));
        user.WriteStrings(
            base + u"FilterLookupValues"_s, source.ReadStrings(base + u"FilterLookupValues"_s));
    }
}

void CopyKeyRecursive(IZubConfigNat &target, IZubConfigNat &source, const QString &key)
{
    int type = 0;
    QString text;
    if (source.ReadRawData(key, type, text))
        target.WriteRawData(key, type, text);
    for (const QString &line : source.ReadAttributes(key)) {
        const qsizetype bar = line.indexOf(u'|');
        target.WriteAttribute(key, line.left(bar), bar < 0 ? QString() : line.mid(bar + 1));
    }
    for (const QString &name : source.ReadSubKeys(key))
        CopyKeyRecursive(target, source, QKKSubKeyPath(key, name));
}

QString ValueText(IZubConfigNat &config, const QString &key)
{
    int type = 0;
    QString text;
    return config.ReadRawData(key, type, text) ? text : QString();
}

} // namespace

TZubConfigNat::TZubConfigNat() = default;

TZubConfigNat::~TZubConfigNat() = default;

// --- mount table and routing ---------------------------------------------------

TZubConfigMountEntry &TZubConfigNat::FileOfKey(const QString &key)
{
    if (m_mounts.empty())
        throw QKException(
            u"Programmfehler: Dem Konfigurationsobjekt wurde noch keine Konfigurationsdatei zugewiesen"_s);
    TZubConfigMountEntry *best = nullptr;
    for (const auto &entry : m_mounts) {
        if (entry->Disabled())
            continue;
        if (!entry->Prefix().isEmpty() && !key.startsWith(entry->Prefix()))
            continue;
        if (!best || entry->Prefix().size() > best->Prefix().size())
            best = entry.get();
    }
    if (!best)
        throw QKException(
            u"Programmfehler: Für den Schlüssel \"%1\" ist keine Konfigurationsdatei zugewiesen"_s
                .arg(key));
    return *best;
}

bool TZubConfigNat::MountConfigFile(const QString &prefix, const QString &fileName, bool raise)
{
    auto entry = std::make_unique<TZubConfigMountEntry>();
    try {
        entry->OpenFile(fileName);
    } catch (const std::exception &e) {
        qCDebug(lcConfig).noquote()
            << "mounting" << fileName << "failed:" << GetExceptionMessage(e);
        if (raise)
            throw;
        return false;
    }
    entry->SetPrefix(prefix);
    m_mounts.push_back(std::move(entry));
    return true;
}

void TZubConfigNat::FreeConfigFiles()
{
    // Entries in a batch end it (writing a pending change) as they go.
    while (!m_mounts.empty())
        m_mounts.pop_back();
}

void TZubConfigNat::Clear()
{
    FreeConfigFiles();
}

bool TZubConfigNat::SetConfigFileDisabled(const QString &prefix, bool disabled)
{
    bool found = false;
    for (const auto &entry : m_mounts) {
        if (entry->Prefix() == prefix) {
            entry->SetDisabled(disabled);
            found = true;
        }
    }
    return found;
}

bool TZubConfigNat::HasConfigFile()
{
    return !m_mounts.empty();
}

QString TZubConfigNat::GetFileNameOfKey(const QString &key)
{
    return FileOfKey(key).FileName();
}

bool TZubConfigNat::OpenConfigFile(const QString &fileName, bool raise)
{
    if (fileName.contains(u'?'))
        throw QKException(TranslateW(u"!!Ungültiger Dateiname übergeben"_s));
    FreeConfigFiles();
    m_configFileName.clear();
    if (fileName.isEmpty())
        return false;
    if (!MountConfigFile(QString(), fileName, raise))
        return false;
    m_configFileName = fileName;
    return true;
}

QString TZubConfigNat::GetConfigFileName()
{
    return m_configFileName;
}

// --- batches and plain state -----------------------------------------------------

void TZubConfigNat::Reload()
{
    FileOfKey(QString()).ReadXMLFile();
}

void TZubConfigNat::BeginUpdate()
{
    std::size_t begun = 0;
    try {
        for (; begun < m_mounts.size(); ++begun)
            m_mounts[begun]->BeginCache();
    } catch (...) {
        for (std::size_t i = 0; i < begun; ++i) {
            try {
                m_mounts[i]->EndCache();
            } catch (const std::exception &e) {
                qCWarning(lcConfig).noquote() << "ending a batch failed:" << GetExceptionMessage(e);
            }
        }
        throw;
    }
}

void TZubConfigNat::EndUpdate()
{
    std::exception_ptr first;
    for (const auto &entry : m_mounts) {
        try {
            entry->EndCache();
        } catch (...) {
            if (!first)
                first = std::current_exception();
        }
    }
    if (first)
        std::rethrow_exception(first);
}

void TZubConfigNat::ClearCaches() { }

QString TZubConfigNat::GetChangeToken()
{
    return m_changeToken;
}

void TZubConfigNat::SetChangeToken(const QString &token)
{
    m_changeToken = token;
}

QString TZubConfigNat::GetHostChangeToken()
{
    return m_changeToken;
}

void TZubConfigNat::SetDllCallBackFunction(void *)
{
    RaiseDllOnly(u"SetDllCallBackFunction"_s);
}

void TZubConfigNat::SetDllUTF8Mode(bool)
{
    RaiseDllOnly(u"SetDllUTF8Mode"_s);
}

void TZubConfigNat::SetBaseFolder(const QString &folder)
{
    m_baseFolder = folder;
}

QString TZubConfigNat::GetBaseFolder()
{
    return m_baseFolder;
}

void TZubConfigNat::SetAuthoringMode(bool authoring)
{
    m_authoringMode = authoring;
}

bool TZubConfigNat::IsAuthoringMode()
{
    return m_authoringMode;
}

// --- routed values -------------------------------------------------------------

bool TZubConfigNat::ReadRawData(const QString &key, int &type, QString &text)
{
    return FileOfKey(key).ReadRawData(key, type, text);
}

void TZubConfigNat::WriteRawData(const QString &key, int type, const QString &text)
{
    FileOfKey(key).WriteRawData(key, type, text);
}

QString TZubConfigNat::ReadString(const QString &key, const QString &defaultValue)
{
    return FileOfKey(key).ReadString(key, defaultValue);
}

void TZubConfigNat::WriteString(const QString &key, const QString &value)
{
    FileOfKey(key).WriteString(key, value);
}

QStringList TZubConfigNat::ReadStrings(const QString &key)
{
    return FileOfKey(key).ReadStrings(key);
}

void TZubConfigNat::WriteStrings(const QString &key, const QStringList &values)
{
    FileOfKey(key).WriteStrings(key, values);
}

bool TZubConfigNat::ReadBool(const QString &key, bool defaultValue)
{
    return FileOfKey(key).ReadBool(key, defaultValue);
}

void TZubConfigNat::WriteBool(const QString &key, bool value)
{
    FileOfKey(key).WriteBool(key, value);
}

int TZubConfigNat::ReadInteger(const QString &key, int defaultValue)
{
    return FileOfKey(key).ReadInteger(key, defaultValue);
}

void TZubConfigNat::WriteInteger(const QString &key, int value)
{
    FileOfKey(key).WriteInteger(key, value);
}

double TZubConfigNat::ReadFloat(const QString &key, double defaultValue)
{
    const QString text = ReadString(key, FloatToStrDot(defaultValue));
    return text.isEmpty() ? defaultValue : StrToFloatDot(text);
}

void TZubConfigNat::WriteFloat(const QString &key, double value)
{
    WriteString(key, FloatToStrDot(value));
}

void TZubConfigNat::WriteSubKeys(const QString &key, const QStringList &names)
{
    FileOfKey(key).WriteSubKeys(key, names);
}

void TZubConfigNat::DeleteSubKeys(const QString &key)
{
    WriteSubKeys(key, QStringList());
}

void TZubConfigNat::DeleteKey(const QString &key)
{
    FileOfKey(key).DeleteKey(key);
}

void TZubConfigNat::DeleteAttribute(const QString &key, const QString &name)
{
    FileOfKey(key).DeleteAttribute(key, name);
}

void TZubConfigNat::ClearValue(const QString &key)
{
    FileOfKey(key).ClearValue(key);
}

QStringList TZubConfigNat::ReadSubKeys(const QString &key)
{
    return FileOfKey(key).ReadSubKeys(key);
}

QStringList TZubConfigNat::ReadSubKeyPaths(const QString &key)
{
    return FileOfKey(key).ReadSubKeyPaths(key);
}

bool TZubConfigNat::KeyExists(const QString &key)
{
    return FileOfKey(key).KeyExists(key);
}

bool TZubConfigNat::AttributeOnPath(const QString &key, const QString &name, const QString &value)
{
    return FileOfKey(key).AttributeOnPath(key, name, value);
}

QStringList TZubConfigNat::ReadAttributes(const QString &key)
{
    return FileOfKey(key).ReadAttributes(key);
}

bool TZubConfigNat::ReadAttribute(const QString &key, const QString &name, QString &value)
{
    return FileOfKey(key).ReadAttribute(key, name, value);
}

void TZubConfigNat::WriteAttribute(const QString &key, const QString &name, const QString &value)
{
    FileOfKey(key).WriteAttribute(key, name, value);
}

int TZubConfigNat::ReadAttributeInteger(const QString &key, const QString &name, int defaultValue)
{
    return FileOfKey(key).ReadAttributeInteger(key, name, defaultValue);
}

void TZubConfigNat::WriteAttributeInteger(const QString &key, const QString &name, int value)
{
    WriteAttribute(key, name, QString::number(value));
}

bool TZubConfigNat::ReadAttributeBool(const QString &key, const QString &name, bool defaultValue)
{
    return FileOfKey(key).ReadAttributeBool(key, name, defaultValue);
}

void TZubConfigNat::WriteAttributeBool(const QString &key, const QString &name, bool value)
{
    WriteAttribute(key, name, BoolToText(value));
}

double TZubConfigNat::ReadAttributeFloat(
    const QString &key, const QString &name, double defaultValue)
{
    QString text;
    if (!ReadAttribute(key, name, text) || text.isEmpty())
        return defaultValue;
    return StrToFloatDot(text);
}

void TZubConfigNat::WriteAttributeFloat(const QString &key, const QString &name, double value)
{
    WriteAttribute(key, name, FloatToStrDot(value));
}

void TZubConfigNat::SetProgVersion(const QString &key, const QString &version)
{
    FileOfKey(key).SetProgVersion(version);
}

void TZubConfigNat::SetFileVersion(double version)
{
    FileOfKey(QString()).SetFileVersion(version);
}

double TZubConfigNat::GetFileVersion()
{
    return FileOfKey(QString()).GetFileVersion();
}

QStringList TZubConfigNat::CollectMultilingualTexts(const QStringList *languages)
{
    return FileOfKey(QString()).CollectMultilingualTexts(languages);
}

bool TZubConfigNat::UseLocalPath()
{
    return ReadBool(u"INSTALL\\USELOCALPATH"_s, false);
}

// --- fonts and rectangles --------------------------------------------------------

void TZubConfigNat::WriteFont(const QString &key, const TZubFont &font)
{
    const QString base = QKKSubKeyPath(key, u"TFont"_s) + u'\\';
    InUpdate(*this, [&] {
        WriteInteger(base + u"CharSet"_s, font.CharSet);
        WriteString(base + u"Color"_s, ColorToString(font.Color));
        WriteString(base + u"Name"_s, font.Name);
        WriteInteger(base + u"Pitch"_s, font.Pitch);
        WriteInteger(base + u"Size"_s, font.Size);
        WriteInteger(
            base + u"Style"_s, font.Style & (fsBold | fsItalic | fsUnderline | fsStrikeOut));
    });
}

void TZubConfigNat::ReadFont(const QString &key, TZubFont &font, const TZubFont *defaultFont)
{
    TZubFont result = defaultFont ? *defaultFont : TZubFont();
    const QString base = QKKSubKeyPath(key, u"TFont"_s) + u'\\';
    result.CharSet = ReadInteger(base + u"CharSet"_s, result.CharSet);
    int color = result.Color;
    if (StringToColor(ReadString(base + u"Color"_s, ColorToString(result.Color)), color))
        result.Color = color;
    result.Name = ReadString(base + u"Name"_s, result.Name);
    result.Pitch = ReadInteger(base + u"Pitch"_s, result.Pitch);
    result.Size = ReadInteger(base + u"Size"_s, result.Size);
    result.Style = ReadInteger(base + u"Style"_s, result.Style)
        & (fsBold | fsItalic | fsUnderline | fsStrikeOut);
    font = result;
}

void TZubConfigNat::WriteRect(const QString &key, const QRect &rect)
{
    FileOfKey(key).WriteRects(key, { rect });
}

void TZubConfigNat::ReadRect(const QString &key, QRect &rect)
{
    const QList<QRect> rects = FileOfKey(key).ReadRects(key);
    if (!rects.isEmpty())
        rect = rects.first();
}

// --- file names ------------------------------------------------------------------

QString TZubConfigNat::MakeAbsolutePath(const QString &key, const QString &path)
{
    // The base is cut like a file name: a base folder keeps only what stands
    // up to its last separator.
    const QString source = m_baseFolder.isEmpty() ? GetFileNameOfKey(key) : m_baseFolder;
    return AddBaseFolder(
        StoredPathToNative(path), ExtractPathUpTo(StoredPathToNative(source), u"/"_s));
}

QString TZubConfigNat::MakeRelativePath(const QString &key, const QString &path)
{
    const QString base = m_baseFolder.isEmpty()
        ? ExtractPathUpTo(StoredPathToNative(GetFileNameOfKey(key)), u"/"_s)
        : StoredPathToNative(m_baseFolder);
    const QString folder = NormalizePath(base) + u'/';
    const QString native = StoredPathToNative(path);
    if (native.startsWith(folder, Qt::CaseInsensitive))
        return native.mid(folder.size());
    return path;
}

QString TZubConfigNat::ReadFileName(const QString &key, const QString &defaultValue)
{
    const QString value = ReadString(key, defaultValue);
    return value.isEmpty() ? value : MakeAbsolutePath(key, value);
}

QStringList TZubConfigNat::ReadFileNames(const QString &key)
{
    QStringList names = ReadStrings(key);
    for (QString &name : names)
        name = MakeAbsolutePath(key, name);
    return names;
}

namespace
{

// Relative paths are stored with "\" as the project files have them.
QString StoredPath(const QString &path)
{
    return IsAbsolutePath(path) ? path : NativePathToStored(path);
}

} // namespace

void TZubConfigNat::WriteFileName(const QString &key, const QString &path)
{
    WriteString(key, StoredPath(MakeRelativePath(key, path)));
}

void TZubConfigNat::WriteFileNames(const QString &key, const QStringList &paths)
{
    QStringList relative;
    relative.reserve(paths.size());
    for (const QString &path : paths)
        relative.append(StoredPath(MakeRelativePath(key, path)));
    WriteStrings(key, relative);
}

// --- copies --------------------------------------------------------------------

void TZubConfigNat::CopyKeyFrom(IZubConfigNat &source, const QString &key)
{
    InUpdate(*this, [&] {
        DeleteSubKeys(key);
        CopyKeyRecursive(*this, source, key);
    });
}

bool TZubConfigNat::CompareKey(IZubConfigNat &source, const QString &key)
{
    if (ValueText(source, key) != ValueText(*this, key))
        return false;
    if (source.ReadAttributes(key) != ReadAttributes(key))
        return false;
    const QStringList names = source.ReadSubKeys(key);
    if (names != ReadSubKeys(key))
        return false;
    for (const QString &name : names) {
        if (!CompareKey(source, QKKSubKeyPath(key, name)))
            return false;
    }
    return true;
}

bool TZubConfigNat::IsWriteProtected(bool warn)
{
    if (m_mounts.empty())
        return false;
    const bool isProtected = FileOfKey(QString()).IsWriteProtected();
    if (isProtected && warn) {
        NotifyUser(TranslateW(u"!!Die Projekt-Konfigurationsdatei ist scheibgeschützt!"_s)
                + u"\r\n"_s + TranslateW(u"!!Es sind keine Änderungen möglich."_s),
            mtWarning);
    }
    return isProtected;
}

// --- the user configuration file ---------------------------------------------------

QString TZubConfigNat::GetPersonalFolder()
{
    return NormalizePath(ConfigHooks().PersonalDir(GetMyDocumentsDir(), UseLocalPath()));
}

QString TZubConfigNat::GetUserConfigFolder()
{
    const QString personal = QDir::cleanPath(GetPersonalFolder());
    QString sub = ReadString(u"INSTALL\\INSTDIR"_s, u"Vandrel"_s);
    if (sub.size() >= 2 && sub.at(1) == u':')
        sub.remove(0, 2);
    sub = StoredPathToNative(sub);
    if (!sub.startsWith(u'/'))
        sub.prepend(u'/');
    while (sub.endsWith(u'/'))
        sub.chop(1);
    const QString folder = QDir::cleanPath(personal + sub);
    // The folder stays inside the personal folder.
    if (folder != personal && !folder.startsWith(personal + u'/')) {
        qCWarning(lcConfig).noquote() << "INSTALL\\INSTDIR leaves the personal folder:" << sub;
        return personal + u"/Vandrel"_s;
    }
    return folder;
}

QString TZubConfigNat::UserConfigFilePath()
{
    return GetUserConfigFolder() + u'/' + UserConfigFileName.toString();
}

void TZubConfigNat::ReloadUserMount()
{
    for (const auto &entry : m_mounts) {
        if (entry->Prefix() == UserPrefix()) {
            entry->ReadXMLFile();
            return;
        }
    }
}

bool TZubConfigNat::IsUserConfigFileNew()
{
    return m_userConfigFileNew;
}

QString TZubConfigNat::OpenUserConfigFile(const QString &sourceFileName)
{
    const QString folder = GetUserConfigFolder();
    QDir().mkpath(folder);
    const QString path = folder + u'/' + UserConfigFileName.toString();
    if (QFileInfo::exists(path)) {
        m_userConfigFileNew = false;
        return path;
    }
    TZubConfigXMLFast source;
    source.OpenFile(sourceFileName);
    TZubConfigXMLFast user;
    user.OpenFile(path);
    InBatch(user, [&] {
        user.CopyKeyFrom(source, UserPrefix());
        user.DeleteKey(u"USER\\UserSettings"_s);
    });
    m_userConfigFileNew = true;
    return path;
}

bool TZubConfigNat::MergeUserConfigFile(const QString &sourceFileName)
{
    const QString path = UserConfigFilePath();
    bool copied = false;
    if (QFileInfo::exists(path)) {
        TZubConfigXMLFast source;
        source.OpenFile(sourceFileName);
        TZubConfigXMLFast user;
        user.OpenFile(path);
        InBatch(user, [&] {
            const QStringList userPathList = user.ReadSubKeyPaths(UserPrefix());
            const QSet<QString> userPaths(userPathList.begin(), userPathList.end());
            QStringList copiedPaths;
            for (const QString &subPath : source.ReadSubKeyPaths(UserPrefix())) {
                if (userPaths.contains(subPath))
                    continue;
                // A key below one copied just now came with it.
                const bool below = std::any_of(copiedPaths.cbegin(), copiedPaths.cend(),
                    [&](const QString &done) { return subPath.startsWith(done + u'\\'); });
                if (below)
                    continue;
                user.CopyKeyFrom(source, QKKSubKeyPath(UserPrefix(), subPath));
                copiedPaths.append(subPath);
                copied = true;
            }
            CopyFilterValues(source, user);
        });
    }
    ReloadUserMount();
    return copied;
}

QString TZubConfigNat::RefreshUserConfigFile()
{
    const QString path = UserConfigFilePath();
    if (QFileInfo::exists(path) && !m_configFileName.isEmpty()) {
        TZubConfigXMLFast project;
        project.OpenFile(m_configFileName);
        TZubConfigXMLFast user;
        user.OpenFile(path);
        InBatch(user, [&] {
            for (const QString &key :
                { u"USER\\DeleteLocal"_s, u"USER\\Bestellung"_s, u"USER\\BestellAdressen"_s,
                    u"USER\\Update\\Download"_s, u"USER\\ShowItemsOnImage"_s, u"USER\\Preis"_s })
                user.CopyKeyFrom(project, key);
            CopyFilterValues(project, user);
        });
    }
    ReloadUserMount();
    return path;
}
