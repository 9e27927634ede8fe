/*
 * Puts a variant redirect, caches and typed settings in front of a native configuration object
 * that does the storage. The value readers send their key through ReadKey and the value writers
 * through Written; the two redirects follow separate members, Variant and WriteVariant. File, path
 * and version calls pass their arguments on unchanged. SetNative has to run first, since the
 * forwarding methods use m_native without a test. The dictionary, the parts list cache and the
 * database version are kept between calls until ClearCaches, which OpenConfigFile and CheckCaches
 * trigger.
 */
#include "config/zub_config.h"

#include "config/config_logging.h"
#include "config/zub_config_batch.h"
#include "config/zub_config_nat.h"
#include "config/zub_search_settings.h"

#include "model/zub_catalogue_schema.h"
#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_files.h"
#include "foundation/io/zub_paths.h"
#include "foundation/system/zub_registry.h"
#include "foundation/text/zub_date_texts.h"
#include "foundation/text/zub_format.h"
#include "foundation/text/zub_string_utils.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"

#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

// The mark that puts a variant's key into force. CleanupVariantKeys compares the value as exact
// text, so another spelling such as "True" does not count there.
const QString ValidName = u"Valid"_s;
const QString ValidValue = u"true"_s;

// Variant "A" and key "VIEWER\Kennung" give "Variants\A\VIEWER\Kennung"; an empty key gives the
// variant's own root, "Variants\A", without a trailing backslash.
QString VariantKey(const QString &variant, const QString &key)
{
    QString candidate = u"Variants\\"_s + variant;
    if (!key.isEmpty())
        candidate += u'\\' + key;
    return candidate;
}

// The root is the empty key, so its children carry no leading backslash: "" and "USER" give
// "USER", not "\USER".
QString SubKey(const QString &key, const QString &name)
{
    return key.isEmpty() ? name : key + u'\\' + name;
}

// Restores a text member when it goes out of scope, also on an exception.
class TRestoreText
{
public:
    // Saves the text at once, so the guard has to be created before the first change. It also
    // keeps a reference, so the target must outlive it.
    explicit TRestoreText(QString &target)
        : m_target(target)
        , m_saved(target)
    {
    }
    ~TRestoreText() { m_target = m_saved; }
    TRestoreText(const TRestoreText &) = delete;
    TRestoreText &operator=(const TRestoreText &) = delete;

private:
    QString &m_target;
    QString m_saved;
};

} // namespace

// --- construction -----------------------------------------------------------------

TZubConfig::TZubConfig(QObject *parent)
    : QObject(parent)
{
    // Runs for each object made and writes to the registry: a 0 stored there earlier becomes 1
    // again.
    SetTimeStampLogFile(true);
}

TZubConfig::~TZubConfig() = default;

// Takes ownership and destroys a native object set before. Null is refused here because the
// forwarding methods would dereference it.
void TZubConfig::SetNative(std::unique_ptr<IZubConfigNat> native)
{
    if (!native)
        throw QKException(u"TZubConfig: no native configuration given"_s);
    m_native = std::move(native);
}

TZubConfigExe::TZubConfigExe(QObject *parent)
    : TZubConfig(parent)
{
    auto native = std::make_unique<TZubConfigNat>();
    // Set on the native object directly, as m_native is still empty until SetNative.
    native->SetAuthoringMode(false);
    SetNative(std::move(native));
}

// --- the variant redirect ----------------------------------------------------------

QString TZubConfig::ReadKey(const QString &key)
{
    if (Variant.isEmpty())
        return key;
    // An unmarked variant key does not hide the base key: with Variant "A", "VIEWER\Kennung" is
    // read from "Variants\A\VIEWER\Kennung" only when AttributeOnPath finds the mark for that
    // path, else from "VIEWER\Kennung" itself.
    const QString candidate = VariantKey(Variant, key);
    return m_native->AttributeOnPath(candidate, ValidName, ValidValue) ? candidate : key;
}

// Runs write with the key the change belongs to: the plain key without WriteVariant, else the
// variant's copy, so the base value survives. Nothing is copied over from the base key. Once the
// copy is marked, ReadKey with the same Variant takes it for the whole key, so after
// WriteAttribute alone the value, too, is looked up in the copy.
template <class Write> void TZubConfig::Written(const QString &key, Write &&write)
{
    if (WriteVariant.isEmpty()) {
        write(key);
        return;
    }
    const QString candidate = VariantKey(WriteVariant, key);
    // Already marked: the single write needs no enclosing update.
    if (m_native->AttributeOnPath(candidate, ValidName, ValidValue)) {
        write(candidate);
        return;
    }
    // Marking the variant's key and the change itself reach the disk together.
    zubconfig::InUpdate(*m_native, [&] {
        m_native->WriteAttribute(candidate, ValidName, ValidValue);
        write(candidate);
    });
}

// For callers that do their own writing below the returned key. The mark is set here, before the
// caller writes, and so stays even if no write follows; unlike in Written, the two are not joined
// in one update.
QString TZubConfig::WriteKey(const QString &key)
{
    if (WriteVariant.isEmpty())
        return key;
    const QString candidate = VariantKey(WriteVariant, key);
    if (!m_native->AttributeOnPath(candidate, ValidName, ValidValue))
        m_native->WriteAttribute(candidate, ValidName, ValidValue);
    return candidate;
}

// The signature is tested before the change, because afterwards it no longer tells whether the old
// contents were signed. Only a section that verified is signed again, so a rewrite cannot turn an
// unsigned state into a signed one. When change throws, no new signature is written.
template <class Change> void TZubConfig::KeepSigned(const QString &section, Change &&change)
{
    const bool signedBefore = SectionVerifies(section);
    change();
    if (signedBefore)
        m_native->SignSection(section, section + u"\\Pruefsumme"_s);
}

// --- IZubConfigNat ---------------------------------------------------------------------

void TZubConfig::Clear()
{
    m_native->Clear();
}

void TZubConfig::Reload()
{
    m_native->Reload();
}

void TZubConfig::BeginUpdate()
{
    m_native->BeginUpdate();
}

void TZubConfig::EndUpdate()
{
    m_native->EndUpdate();
}

// Gives the configuration a new change token and resets what was derived from its contents. A
// database version of 0 counts as not read, so GetDatabaseVersion goes back to the stored value.
void TZubConfig::ClearCaches()
{
    m_native->SetChangeToken(CreateGuidId());
    m_dictionary.reset();
    m_partsListCache.Clear();
    m_databaseVersion = 0;
}

QString TZubConfig::GetChangeToken()
{
    return m_native->GetChangeToken();
}

void TZubConfig::SetChangeToken(const QString &token)
{
    m_native->SetChangeToken(token);
}

QString TZubConfig::GetHostChangeToken()
{
    return m_native->GetHostChangeToken();
}

void TZubConfig::SetDllCallBackFunction(void *callBack)
{
    m_native->SetDllCallBackFunction(callBack);
}

void TZubConfig::SetDllUTF8Mode(bool utf8)
{
    m_native->SetDllUTF8Mode(utf8);
}

void TZubConfig::SetBaseFolder(const QString &folder)
{
    m_native->SetBaseFolder(folder);
}

QString TZubConfig::GetBaseFolder()
{
    return m_native->GetBaseFolder();
}

QString TZubConfig::ReadFileName(const QString &key, const QString &defaultValue)
{
    return m_native->ReadFileName(ReadKey(key), defaultValue);
}

QStringList TZubConfig::ReadFileNames(const QString &key)
{
    return m_native->ReadFileNames(ReadKey(key));
}

// In this and the other writers the native call has to use k, the key Written chose; using key
// inside the lambda would write past the variant.
void TZubConfig::WriteFileName(const QString &key, const QString &path)
{
    Written(key, [&](const QString &k) { m_native->WriteFileName(k, path); });
}

void TZubConfig::WriteFileNames(const QString &key, const QStringList &paths)
{
    Written(key, [&](const QString &k) { m_native->WriteFileNames(k, paths); });
}

bool TZubConfig::ReadRawData(const QString &key, int &type, QString &text)
{
    return m_native->ReadRawData(ReadKey(key), type, text);
}

QString TZubConfig::ReadString(const QString &key, const QString &defaultValue)
{
    return m_native->ReadString(ReadKey(key), defaultValue);
}

QStringList TZubConfig::ReadStrings(const QString &key)
{
    return m_native->ReadStrings(ReadKey(key));
}

void TZubConfig::WriteString(const QString &key, const QString &value)
{
    Written(key, [&](const QString &k) { m_native->WriteString(k, value); });
}

void TZubConfig::WriteBool(const QString &key, bool value)
{
    Written(key, [&](const QString &k) { m_native->WriteBool(k, value); });
}

bool TZubConfig::ReadBool(const QString &key, bool defaultValue)
{
    return m_native->ReadBool(ReadKey(key), defaultValue);
}

void TZubConfig::WriteStrings(const QString &key, const QStringList &values)
{
    Written(key, [&](const QString &k) { m_native->WriteStrings(k, values); });
}

void TZubConfig::WriteSubKeys(const QString &key, const QStringList &names)
{
    Written(key, [&](const QString &k) { m_native->WriteSubKeys(k, names); });
}

void TZubConfig::DeleteSubKeys(const QString &key)
{
    Written(key, [&](const QString &k) { m_native->DeleteSubKeys(k); });
}

// With WriteVariant set this removes the variant's copy; the key outside the variant keeps its
// value.
void TZubConfig::DeleteKey(const QString &key)
{
    Written(key, [&](const QString &k) { m_native->DeleteKey(k); });
}

void TZubConfig::DeleteAttribute(const QString &key, const QString &name)
{
    Written(key, [&](const QString &k) { m_native->DeleteAttribute(k, name); });
}

// In a variant the copy is marked before it is cleared, so a reader using that variant finds the
// cleared key and not the base value.
void TZubConfig::ClearValue(const QString &key)
{
    Written(key, [&](const QString &k) { m_native->ClearValue(k); });
}

QStringList TZubConfig::ReadSubKeys(const QString &key)
{
    return m_native->ReadSubKeys(ReadKey(key));
}

QStringList TZubConfig::ReadSubKeyPaths(const QString &key)
{
    return m_native->ReadSubKeyPaths(ReadKey(key));
}

int TZubConfig::ReadInteger(const QString &key, int defaultValue)
{
    return m_native->ReadInteger(ReadKey(key), defaultValue);
}

void TZubConfig::WriteInteger(const QString &key, int value)
{
    Written(key, [&](const QString &k) { m_native->WriteInteger(k, value); });
}

double TZubConfig::ReadFloat(const QString &key, double defaultValue)
{
    return m_native->ReadFloat(ReadKey(key), defaultValue);
}

void TZubConfig::WriteFloat(const QString &key, double value)
{
    Written(key, [&](const QString &k) { m_native->WriteFloat(k, value); });
}

void TZubConfig::WriteFont(const QString &key, const TZubFont &font)
{
    Written(key, [&](const QString &k) { m_native->WriteFont(k, font); });
}

void TZubConfig::ReadFont(const QString &key, TZubFont &font, const TZubFont *defaultFont)
{
    m_native->ReadFont(ReadKey(key), font, defaultFont);
}

void TZubConfig::WriteRect(const QString &key, const QRect &rect)
{
    Written(key, [&](const QString &k) { m_native->WriteRect(k, rect); });
}

void TZubConfig::ReadRect(const QString &key, QRect &rect)
{
    m_native->ReadRect(ReadKey(key), rect);
}

// The version is read back instead of compared with the argument, so the parts list levels are
// rewritten only when the native object really took a different version. Setting the present
// version again rewrites nothing.
void TZubConfig::SetFileVersion(double version)
{
    const double previous = m_native->GetFileVersion();
    m_native->SetFileVersion(version);
    if (m_native->GetFileVersion() != previous)
        RewritePartsListLevels();
}

double TZubConfig::GetFileVersion()
{
    return m_native->GetFileVersion();
}

QStringList TZubConfig::ReadAttributes(const QString &key)
{
    return m_native->ReadAttributes(ReadKey(key));
}

bool TZubConfig::ReadAttribute(const QString &key, const QString &name, QString &value)
{
    return m_native->ReadAttribute(ReadKey(key), name, value);
}

void TZubConfig::WriteAttribute(const QString &key, const QString &name, const QString &value)
{
    Written(key, [&](const QString &k) { m_native->WriteAttribute(k, name, value); });
}

int TZubConfig::ReadAttributeInteger(const QString &key, const QString &name, int defaultValue)
{
    return m_native->ReadAttributeInteger(ReadKey(key), name, defaultValue);
}

void TZubConfig::WriteAttributeInteger(const QString &key, const QString &name, int value)
{
    Written(key, [&](const QString &k) { m_native->WriteAttributeInteger(k, name, value); });
}

bool TZubConfig::ReadAttributeBool(const QString &key, const QString &name, bool defaultValue)
{
    return m_native->ReadAttributeBool(ReadKey(key), name, defaultValue);
}

void TZubConfig::WriteAttributeBool(const QString &key, const QString &name, bool value)
{
    Written(key, [&](const QString &k) { m_native->WriteAttributeBool(k, name, value); });
}

double TZubConfig::ReadAttributeFloat(const QString &key, const QString &name, double defaultValue)
{
    return m_native->ReadAttributeFloat(ReadKey(key), name, defaultValue);
}

void TZubConfig::WriteAttributeFloat(const QString &key, const QString &name, double value)
{
    Written(key, [&](const QString &k) { m_native->WriteAttributeFloat(k, name, value); });
}

// The key goes on as it stands, without the WriteVariant redirect, so the version lands on the
// given key whichever variant is being written.
void TZubConfig::SetProgVersion(const QString &key, const QString &version)
{
    m_native->SetProgVersion(key, version);
}

// Not redirected: to find the file of a variant's copy, pass the full key below "Variants".
QString TZubConfig::GetFileNameOfKey(const QString &key)
{
    return m_native->GetFileNameOfKey(key);
}

bool TZubConfig::MountConfigFile(const QString &prefix, const QString &fileName, bool raise)
{
    return m_native->MountConfigFile(prefix, fileName, raise);
}

void TZubConfig::FreeConfigFiles()
{
    m_native->FreeConfigFiles();
}

bool TZubConfig::SetConfigFileDisabled(const QString &prefix, bool disabled)
{
    return m_native->SetConfigFileDisabled(prefix, disabled);
}

// Not redirected either. The redirect itself is decided by this test on the native object, so a
// caller gets the answer for exactly the path it names.
bool TZubConfig::AttributeOnPath(const QString &key, const QString &name, const QString &value)
{
    return m_native->AttributeOnPath(key, name, value);
}

bool TZubConfig::HasConfigFile()
{
    return m_native->HasConfigFile();
}

bool TZubConfig::IsWriteProtected(bool warn)
{
    return m_native->IsWriteProtected(warn);
}

// Runs as one update. Source and target use the same key, and no redirect is applied here, so a
// variant's key must be given in full.
void TZubConfig::CopyKeyFrom(IZubConfigNat &source, const QString &key)
{
    zubconfig::InUpdate(*this, [&] { m_native->CopyKeyFrom(source, key); });
}

// Compares the key with the same key of another configuration; CompareKeys does it for two keys of
// this one.
bool TZubConfig::CompareKey(IZubConfigNat &source, const QString &key)
{
    return m_native->CompareKey(source, key);
}

QString TZubConfig::OpenUserConfigFile(const QString &sourceFileName)
{
    return m_native->OpenUserConfigFile(sourceFileName);
}

bool TZubConfig::IsUserConfigFileNew()
{
    return m_native->IsUserConfigFileNew();
}

QString TZubConfig::RefreshUserConfigFile()
{
    // The user's filter state takes the project's values; a state that was
    // signed stays signed.
    QString path;
    // The path comes out through the captured variable, as KeepSigned returns nothing.
    KeepSigned(u"USER\\SNRFilter"_s, [&] { path = m_native->RefreshUserConfigFile(); });
    return path;
}

QString TZubConfig::GetUserConfigFolder()
{
    return m_native->GetUserConfigFolder();
}

QString TZubConfig::GetPersonalFolder()
{
    return m_native->GetPersonalFolder();
}

bool TZubConfig::MergeUserConfigFile(const QString &sourceFileName)
{
    return m_native->MergeUserConfigFile(sourceFileName);
}

// Follows the redirect like the readers, so IsPriceWithCurrency and ReadFieldOverride, which test
// for a key before reading it, see the same key in both steps.
bool TZubConfig::KeyExists(const QString &key)
{
    return m_native->KeyExists(ReadKey(key));
}

QString TZubConfig::MakeAbsolutePath(const QString &key, const QString &path)
{
    return m_native->MakeAbsolutePath(key, path);
}

QString TZubConfig::MakeRelativePath(const QString &key, const QString &path)
{
    return m_native->MakeRelativePath(key, path);
}

bool TZubConfig::OpenConfigFile(const QString &fileName, bool raise)
{
    const bool opened = m_native->OpenConfigFile(fileName, raise);
    // The directory kept by GetH2LocalDirectory may come from the previous file, and ClearCaches
    // does not cover it. Both are dropped also when opening returned false, but not when the
    // native call throws.
    m_h2LocalDirectory.clear();
    ClearCaches();
    return opened;
}

QString TZubConfig::GetConfigFileName()
{
    return m_native->GetConfigFileName();
}

void TZubConfig::SetAuthoringMode(bool authoring)
{
    m_native->SetAuthoringMode(authoring);
}

bool TZubConfig::IsAuthoringMode()
{
    return m_native->IsAuthoringMode();
}

QStringList TZubConfig::CollectMultilingualTexts(const QStringList *languages)
{
    return m_native->CollectMultilingualTexts(languages);
}

void TZubConfig::WriteRawData(const QString &key, int type, const QString &text)
{
    Written(key, [&](const QString &k) { m_native->WriteRawData(k, type, text); });
}

bool TZubConfig::UseLocalPath()
{
    return m_native->UseLocalPath();
}

// --- typed values ---------------------------------------------------------------------

QString TZubConfig::ReadAttribute(const QString &key, const QString &name)
{
    // The result of the other overload is dropped, so a caller that must tell a missing attribute
    // from an empty one needs that overload.
    QString value;
    ReadAttribute(key, name, value);
    return value;
}

QDate TZubConfig::ReadAttributeDate(const QString &key, const QString &name)
{
    return StampToDate(ReadAttribute(key, name));
}

// Stored as the text DateToStamp makes, which ReadAttributeDate turns back with StampToDate; the
// two have to keep the same form.
void TZubConfig::WriteAttributeDate(const QString &key, const QString &name, const QDate &date)
{
    WriteAttribute(key, name, DateToStamp(date));
}

// Compares two subtrees from the top down: type and text, attributes, names of the subkeys, then
// each pair of subkeys by recursion. The lists are sorted first, so the order in which entries are
// stored makes no difference.
bool TZubConfig::CompareKeys(const QString &keyA, const QString &keyB)
{
    // These start values stand where ReadRawData fills nothing in, as its result is not looked at.
    int typeA = 0;
    int typeB = 0;
    QString textA;
    QString textB;
    ReadRawData(keyA, typeA, textA);
    ReadRawData(keyB, typeB, textB);
    if (typeA != typeB || textA != textB)
        return false;
    QStringList attributesA = ReadAttributes(keyA);
    QStringList attributesB = ReadAttributes(keyB);
    attributesA.sort();
    attributesB.sort();
    if (attributesA != attributesB)
        return false;
    QStringList namesA = ReadSubKeys(keyA);
    QStringList namesB = ReadSubKeys(keyB);
    namesA.sort();
    namesB.sort();
    if (namesA != namesB)
        return false;
    // The name lists are equal by now, so each name occurs on both sides. Two keys without subkeys
    // end the recursion as equal, since all_of over an empty list is true.
    return std::all_of(namesA.cbegin(), namesA.cend(),
        [&](const QString &name) { return CompareKeys(SubKey(keyA, name), SubKey(keyB, name)); });
}

// --- files, versions and paths -----------------------------------------------------------

bool TZubConfig::OpenUserFile()
{
    // The order matters: the user file is opened for the project file, then mounted below "USER",
    // and only then merged, as KeepSigned has to look at the USER\SNRFilter of this file. A
    // failure is logged and returned as false, not thrown. If it was the merge that failed,
    // m_userFileName is already set.
    try {
        const QString projectFile = GetConfigFileName();
        const QString userFile = m_native->OpenUserConfigFile(projectFile);
        m_native->MountConfigFile(u"USER"_s, userFile, false);
        m_userFileName = userFile;
        // The merge rewrites parts of the user's filter state; a state that
        // was signed stays signed.
        KeepSigned(u"USER\\SNRFilter"_s, [&] { m_native->MergeUserConfigFile(projectFile); });
        return true;
    } catch (const std::exception &e) {
        qCWarning(lcConfig).noquote()
            << "the user configuration file was not opened:" << GetExceptionMessage(e);
        return false;
    }
}

// Differing tokens are the sign that the cached data no longer fits the host's state. With equal
// tokens the caches stay as they are.
void TZubConfig::CheckCaches()
{
    if (m_native->GetChangeToken() != m_native->GetHostChangeToken())
        ClearCaches();
}

double TZubConfig::GetDatabaseVersion()
{
    // A value below 1 means that no version is known yet. A stored version below 1 is therefore
    // read again on each call.
    if (m_databaseVersion >= 1)
        return m_databaseVersion;
    m_databaseVersion = ReadFloat(u"DATABASE\\Version"_s, CurrentDatabaseVersion);
    return m_databaseVersion;
}

void TZubConfig::SetDatabaseVersion(double version)
{
    // Rounds to 15 significant digits, so a calculated version meets the limits it is compared
    // with: 5.6 + 0.3 gives 5.8999999999999995 in a double, which becomes 5.9 here and passes the
    // test for 5.9 in IsUserDataTable.
    m_databaseVersion = QString::number(version, 'g', 15).toDouble();
    WriteFloat(u"DATABASE\\Version"_s, m_databaseVersion);
}

// False only for a file newer than CurrentConfigFileVersion, whatever ask says. An older file
// gives true even when ask is false or the user declines the conversion, so true is no proof of
// the current version.
bool TZubConfig::CheckConfigVersion(bool ask)
{
    const auto versionText = [](double version) { return QString::number(version, 'f', 1); };
    double version = GetFileVersion();
    if (ask && version < CurrentConfigFileVersion) {
        const QString question = WideFormat(
            TranslateW(
                u"!!Die Projekt-Konfigurationsdatei hat die Version %s soll sie in die Version %s gewandelt werden?"_s),
            { versionText(version), versionText(CurrentConfigFileVersion) });
        if (AskUserYesNo(question)) {
            SetFileVersion(CurrentConfigFileVersion);
            // Read back, because the check below has to judge the version the file has now.
            version = GetFileVersion();
        }
    }
    if (version > CurrentConfigFileVersion) {
        NotifyUser(
            TranslateW(
                u"!!Die Projekt-Konfigurationsdatei wurde in einem neueren Datenformat erstellt, diese kann mit diesem Programm nicht verwendet werden. Bitte besorgen Sie sich ein Update"_s),
            mtInformation);
        return false;
    }
    return true;
}

// Outside authoring mode the version goes to the user's part without a comparison. In authoring
// mode it goes to the root key, and only when it differs and the configuration can be written, so
// running the same program version again does not change the project.
void TZubConfig::UpdateProgVersion()
{
    const QString version = GetFileVersionText();
    if (!IsAuthoringMode()) {
        m_native->SetProgVersion(u"USER"_s, version);
        return;
    }
    if (m_native->IsWriteProtected(false))
        return;
    QString stored;
    m_native->ReadAttribute(QString(), u"ProgVersion"_s, stored);
    if (stored != version)
        m_native->SetProgVersion(QString(), version);
}

// A colon anywhere in the text counts as a drive, not just one in second place.
QString TZubConfig::ExpandRelativePath(const QString &path)
{
    // Stored paths may be written the Windows way: a UNC path or one with a
    // drive stays as it is, and so does an absolute path of this system.
    if (path.startsWith(u"\\\\"_s) || path.contains(u':') || IsAbsolutePath(path))
        return path;
    // A base folder that is set wins over the folder of the configuration file.
    QString base = GetBaseFolder();
    if (base.isEmpty())
        base = ExtractPathUpTo(GetConfigFileName(), u"/\\"_s);
    base = NormalizePath(base);
    return base + u'/' + StoredPathToNative(path);
}

// The identifier becomes a folder name, hence without the extra lines, which would bring in line
// breaks.
QString TZubConfig::GetUserPath()
{
    return NormalizePath(GetUserConfigFolder() + u'/' + GetCatalogIdentifier(false));
}

QString TZubConfig::GetPdfPath()
{
    return ReadFileNameNoDefault(u"DATABASE\\Doku\\PDFPath"_s);
}

// A configuration without the entry counts as H2, so the H2 directory methods below work for it
// too.
QString TZubConfig::GetDatabaseType()
{
    return ReadString(u"DATABASE\\TYP"_s, u"H2Database"_s);
}

// For another database type the result is empty even when the caller gives a default.
QString TZubConfig::GetH2DataDirectory(const QString &defaultValue)
{
    if (GetDatabaseType() != u"H2Database"_s)
        return QString();
    return ReadFileName(u"DATABASE\\H2Database\\Verzeichnis\\Data"_s, defaultValue);
}

// In authoring mode the entry is read on each call, so an edit shows at once. Otherwise the first
// text that is not empty is kept, even if it was the caller's default; later calls with another
// default still get it until OpenConfigFile clears it or SetH2LocalDirectory replaces it.
QString TZubConfig::GetH2LocalDirectory(const QString &defaultValue)
{
    if ((IsAuthoringMode() || m_h2LocalDirectory.isEmpty()) && GetDatabaseType() == u"H2Database"_s)
        m_h2LocalDirectory
            = ReadFileName(u"DATABASE\\H2Database\\Verzeichnis\\Local"_s, defaultValue);
    return m_h2LocalDirectory;
}

// Outside authoring mode the folder is kept in memory only and lasts until the next
// OpenConfigFile. In authoring mode it is written to the configuration, but for another database
// type nothing is stored.
void TZubConfig::SetH2LocalDirectory(const QString &folder)
{
    if (!IsAuthoringMode()) {
        m_h2LocalDirectory = folder;
        return;
    }
    if (GetDatabaseType() == u"H2Database"_s)
        WriteFileName(u"DATABASE\\H2Database\\Verzeichnis\\Local"_s, folder);
}

// --- settings with fixed keys ----------------------------------------------------------------

QString TZubConfig::GetCatalogIdentifier(bool withAux)
{
    // Each unfit character becomes one underscore: "A/B:1" turns into "A_B_1". The extra lines are
    // appended after this step and stay as written.
    static const QRegularExpression unfit(uR"([\n\r"*/:<>?\[\]\\|])"_s);
    QString identifier = ReadString(u"VIEWER\\Kennung"_s, u"XLV"_s);
    identifier.replace(unfit, u"_"_s);
    if (withAux) {
        for (const QString &line : ReadStrings(u"VIEWER\\AuxCdIdentifier"_s))
            identifier += u"\r\n"_s + line;
    }
    return identifier;
}

QString TZubConfig::GetPriceCountry()
{
    // With this switch on there is no price country, whatever the user's setting says.
    if (ReadBool(u"VIEWER\\Preis\\AltePreisDatei"_s, false))
        return QString();
    return ReadString(u"USER\\Preis\\aktlkz"_s, QString());
}

QString TZubConfig::GetCurrency()
{
    return ReadString(u"USER\\Preis\\aktwkz"_s, u"EUR"_s);
}

void TZubConfig::SetCurrency(const QString &code)
{
    WriteString(u"USER\\Preis\\aktwkz"_s, code);
}

void TZubConfig::SetCurrencyList(const QStringList &codes)
{
    WriteStrings(u"USER\\Preis\\allwkz"_s, codes);
}

bool TZubConfig::IsPriceGlobalVisConfig()
{
    return ReadBool(u"VIEWER\\Preis\\PreisGlobalVisConfig"_s, false);
}

bool TZubConfig::IsPriceWithCurrency()
{
    // The viewer's key decides whenever it exists, also with the value false. Only without it does
    // the price type configured for PREISE.P_PREIS count; a type configuration that is missing or
    // of another kind makes the cast null and the answer false.
    const QString key = u"VIEWER\\Preis\\PreisMitWKZ"_s;
    if (KeyExists(key))
        return ReadBool(key, false);
    TZubDataBaseField field;
    ReadFieldOverride(u"PREISE"_s, u"P_PREIS"_s, &field);
    const auto *price = dynamic_cast<const TPriceTypeConfig *>(field.TypeConfig());
    return price && price->PriceShowCurrSymbol;
}

bool TZubConfig::IsFillPrice()
{
    // Same order of sources as in IsPriceWithCurrency, with the price type's PriceShowAltText as
    // the fallback.
    const QString key = u"VIEWER\\Preis\\FillPreis"_s;
    if (KeyExists(key))
        return ReadBool(key, false);
    TZubDataBaseField field;
    ReadFieldOverride(u"PREISE"_s, u"P_PREIS"_s, &field);
    const auto *price = dynamic_cast<const TPriceTypeConfig *>(field.TypeConfig());
    return price && price->PriceShowAltText;
}

bool TZubConfig::ShowLangFlags()
{
    return ReadBool(u"Global\\ShowLangFlags"_s, true);
}

int TZubConfig::GetPictureHeight(bool small)
{
    if (small)
        return ReadInteger(u"VIEWER\\Optic\\PicturesHeight\\Small"_s, 32);
    return ReadInteger(u"VIEWER\\Optic\\PicturesHeight\\Big"_s, 64);
}

// The masks are filled in whatever UseOsSettings says, so a caller may switch that flag later
// without another read.
void TZubConfig::ReadDateTypeConfig(TDateTypeConfig *config)
{
    if (!config)
        throw QKException(TranslateW(u"!!Date configuration not assigned"_s));
    config->UseOsSettings = ReadBool(u"VIEWER\\DateUseOsSettings"_s, true);
    ReadMultiSprache(u"VIEWER\\DateMultiSprachMask"_s, config->DateMask, u"dd\".\"MM\".\"yyyy"_s);
    ReadMultiSprache(u"VIEWER\\DateMultiSprachTimeMask"_s, config->TimeMask, u"HH\":\"mm\":\"ss"_s);
}

// --- data dictionary ---------------------------------------------------------------------

const TZubDataBaseDescription *TZubConfig::Dictionary(
    const TZubDataBaseDescription *given, IRefZubDataBaseDescription &holder)
{
    // A given dictionary is used as it is, and holder stays empty. Otherwise holder receives the
    // reference to the own dictionary, and the returned pointer must not be used longer than
    // holder lives; that is why callers declare holder in their own scope.
    if (given)
        return given;
    holder = GetDataBaseDescriptionRef();
    return holder->GetDescription();
}

// A databaseVersion of 0 stands for this configuration's version. The set grows with the version:
// for 5.0, SBADR counts (from 4.9) but USERSETTINGS does not (from 5.9). Names are compared
// exactly, in upper case.
bool TZubConfig::IsUserDataTable(const QString &table, double databaseVersion)
{
    if (databaseVersion == 0)
        databaseVersion = GetDatabaseVersion();
    if (table == u"BESTELL"_s || table == u"NOTIZ"_s || table == u"BEST_H"_s
        || table == u"PREISE"_s)
        return true;
    if (databaseVersion >= 4.9 && (table == u"SBDETAIL"_s || table == u"SBADR"_s))
        return true;
    return databaseVersion >= 5.9 && table == u"USERSETTINGS"_s;
}

// An unknown field is no error: the field name stands in for the caption, both when the field is
// not described and when its caption is empty. An empty language means the viewer's.
QString TZubConfig::GetFieldCaption(const QString &table, const QString &field,
    const QString &language, const TZubDataBaseDescription *dictionary)
{
    IRefZubDataBaseDescription holder;
    const TZubDataBaseField *found = Dictionary(dictionary, holder)->FindField(table, field);
    if (!found)
        return field;
    const QString caption = found->GetCaption(language.isEmpty() ? GetViewerLanguage() : language);
    return caption.isEmpty() ? field : caption;
}

// Unlike a field, a table that is not described gives an empty text. A described table without a
// caption shows its name, also passed through TranslateW.
QString TZubConfig::GetTableCaption(
    const QString &table, const TZubDataBaseDescription *dictionary, const QString &language)
{
    IRefZubDataBaseDescription holder;
    const TZubDataBaseTable *found = Dictionary(dictionary, holder)->FindTable(table);
    if (!found)
        return QString();
    return TranslateW(found->Caption.isEmpty() ? found->Name : found->Caption, language);
}

QString TZubConfig::GetFieldCaptionByFullName(const QString &tableField,
    const TZubDataBaseDescription *dictionary, bool withTable, const QString &language)
{
    // Split at the first point: "PREISE.P_PREIS" gives table "PREISE" and field "P_PREIS". Without
    // a point the whole text is the field and the table is empty.
    const qsizetype point = tableField.indexOf(u'.');
    const QString table = point < 0 ? QString() : tableField.left(point);
    const QString field = point < 0 ? tableField : tableField.mid(point + 1);
    const QString caption = GetFieldCaption(table, field, language, dictionary);
    if (!withTable)
        return caption;
    return GetTableCaption(table, dictionary, language) + u'.' + caption;
}

QString TZubConfig::GetFieldCaptionOrName(const QString &tableField)
{
    const QString caption = GetFieldCaptionByFullName(tableField);
    if (!caption.isEmpty())
        return caption;
    // Without a point indexOf gives -1, so mid(0) returns the whole text.
    return tableField.mid(tableField.indexOf(u'.') + 1);
}

// A name the dictionary does not know passes through unchanged, here and in the three lookups
// below, so callers need not test it first.
QString TZubConfig::GetPhysicalTableName(const QString &table)
{
    const TZubDataBaseTable *found
        = GetDataBaseDescriptionRef()->GetDescription()->FindTable(table);
    return found ? found->GetAlias() : table;
}

QString TZubConfig::GetPhysicalFieldName(const QString &table, const QString &field)
{
    const TZubDataBaseField *found
        = GetDataBaseDescriptionRef()->GetDescription()->FindField(table, field);
    if (!found)
        return field;
    // An empty alias means that the field's own name is also the physical one.
    return found->GetAlias().isEmpty() ? found->Name() : found->GetAlias();
}

// The table has to be found first, because field aliases are searched within one table.
QString TZubConfig::GetFieldNameByPhysical(
    const QString &physicalTable, const QString &physicalField)
{
    const TZubDataBaseTable *table
        = GetDataBaseDescriptionRef()->GetDescription()->FindTableByAlias(physicalTable);
    const TZubDataBaseField *field = table ? table->FindFieldByAlias(physicalField) : nullptr;
    return field ? field->Name() : physicalField;
}

QString TZubConfig::GetTableNameByPhysical(const QString &physicalTable)
{
    const TZubDataBaseTable *table
        = GetDataBaseDescriptionRef()->GetDescription()->FindTableByAlias(physicalTable);
    return table ? table->Name : physicalTable;
}

// Lays the configured settings of one field over target. Each simple read takes the target's
// present value as its default, so an entry that is missing leaves that part as it was. When the
// result is false, target is untouched.
bool TZubConfig::ReadFieldOverride(
    const QString &table, const QString &field, TZubDataBaseField *target)
{
    const QString key = u"DATABASE\\TABLES\\"_s + table + u"\\Felder\\"_s + field;
    if (!target || !KeyExists(key))
        return false;
    target->SetName(field);
    target->SetSize(ReadInteger(key + u"\\Size"_s, target->Size()));
    target->LengthClass = quint8(ReadInteger(key + u"\\LaengenTyp"_s, target->LengthClass));
    target->SetType(TZubFeldTyp(ReadInteger(key + u"\\Typ"_s, int(target->Type()))));
    target->MultiLanguage = ReadBool(key + u"\\MehrSprachig"_s, target->MultiLanguage);
    // Read only when there is a caption entry; otherwise the target keeps its UserCaption.
    if (KeyExists(key + u"\\Bezeichnung"_s))
        ReadMultiSprache(key + u"\\Bezeichnung"_s, target->UserCaption);
    // Comes after SetType, so that target already carries the overriding type when its type
    // settings are read.
    ReadTypeConfiguration(key, *target);
    return true;
}

// --- variants ---------------------------------------------------------------------------------

QStringList TZubConfig::GetVariants()
{
    return ReadSubKeys(u"Variants"_s);
}

// Adding a known name changes nothing. WriteSubKeys receives the existing names too, with the new
// one last.
void TZubConfig::AddVariant(const QString &name)
{
    QStringList names = ReadSubKeys(u"Variants"_s);
    if (names.contains(name))
        return;
    names.append(name);
    WriteSubKeys(u"Variants"_s, names);
}

void TZubConfig::DeleteVariant(const QString &name)
{
    DeleteKey(u"Variants\\"_s + name);
}

// Writes through m_native and so past WriteVariant: the variant to mark is the argument, whichever
// one is being written. An empty variant is the base configuration, which needs no mark; an empty
// key marks the variant's root.
void TZubConfig::MarkVariantKeyValid(const QString &key, const QString &variant)
{
    if (!variant.isEmpty())
        m_native->WriteAttribute(VariantKey(variant, key), ValidName, ValidValue);
}

// Deletes what is unmarked below a key given in full, such as "Variants\A", from the leaves up. If
// "Variants\A\VIEWER" is marked and nothing at or below "Variants\A\USER" is, the USER branch
// goes, while VIEWER and its parent "Variants\A" stay.
void TZubConfig::CleanupVariantKeys(const QString &key)
{
    TRestoreText restoreRead(Variant);
    TRestoreText restoreWrite(WriteVariant);
    // Otherwise the full key would be redirected once more, below the variant in use.
    Variant.clear();
    WriteVariant.clear();
    // A marked key keeps its whole subtree, so the recursion stops here.
    if (ReadAttribute(key, ValidName) == ValidValue)
        return;
    for (const QString &name : ReadSubKeys(key))
        CleanupVariantKeys(SubKey(key, name));
    // Read again, since the recursion may have deleted some or all of the children.
    if (ReadSubKeys(key).isEmpty())
        DeleteKey(key);
}

// Starts with the list the current variant shows and adds what the other variants have beyond it:
// "a, b" and a variant's "b, c" give "a, b, c". A variant without a marked copy reads the base
// list, and the contains test keeps its items from doubling.
QStringList TZubConfig::ReadStringsAllVariants(const QString &key)
{
    QStringList result = ReadStrings(key);
    TRestoreText restore(Variant);
    // The names are fetched once, before the loop changes Variant.
    for (const QString &variant : GetVariants()) {
        Variant = variant;
        for (const QString &item : ReadStrings(key)) {
            if (!result.contains(item))
                result.append(item);
        }
    }
    return result;
}

QStringList TZubConfig::GetSearchIndexFields()
{
    QStringList names = GetVariants();
    // The empty name stands for the base configuration, which is looked at after the variants.
    names.append(QString());
    QStringList roots;
    {
        // The block ends before the fields are read, so the guard has put Variant back by then.
        TRestoreText restore(Variant);
        for (const QString &name : names) {
            Variant = name;
            if (SearchSettings().GetWildcardSettings(*this) & WildcardFlag::AtStart)
                continue;
            // The strategy 1 leaves out the two catalogue roots; a missing entry counts as 2 and
            // includes them.
            if (ReadInteger(u"DATABASE\\Suche\\SucheStrategy"_s, 2) != 1)
                roots << u"DATABASE\\Suchnachfelder"_s
                      << u"DATABASE\\Suche\\CombinedSearch\\Catalog\\SearchFields"_s;
            roots << u"DATABASE\\SuchnachfelderDoku"_s
                  << u"DATABASE\\Suche\\CombinedSearch\\Documentation\\SearchFields"_s
                  << u"DATABASE\\SuchnachfelderSubst"_s
                  << u"DATABASE\\Suche\\CombinedSearch\\Substitution\\SearchFields"_s;
        }
    }
    // The roots are read in the configuration of the current variant.
    QStringList fields;
    for (const QString &root : std::as_const(roots)) {
        // The numbering must have no gap: with Feld1, Feld2 and Feld4, reading stops at Feld3 and
        // Feld4 is not taken. Several variants may add the same root; the contains test keeps each
        // field once, in the order of first appearance.
        for (int n = 1; n <= 9999; ++n) {
            const QString name = ReadString(
                root + u"\\Felder\\Feld"_s + QString::number(n) + u"\\Name"_s, QString());
            if (name.isEmpty())
                break;
            if (!fields.contains(name))
                fields.append(name);
        }
    }
    return fields;
}

// --- registry switches ------------------------------------------------------------------------

bool TZubConfig::IsUnicodeLogFile()
{
    // A missing registry value counts as 0, hence as off. The registry is read on each call, so a
    // change takes effect without a restart.
    return RegReadInteger(HKEY_CURRENT_USER, RegistryKey.toString(), u"UnicodeLogFile"_s, 0) != 0;
}

bool TZubConfig::IsTimeStampLogFile()
{
    return RegReadInteger(HKEY_CURRENT_USER, RegistryKey.toString(), u"TimeStampLogFile"_s, 0) != 0;
}

void TZubConfig::SetTimeStampLogFile(bool value)
{
    TRegistry registry(HKEY_CURRENT_USER);
    // The value is written only after the key was opened, as || stops at the first failure. A
    // failure is logged and not reported to the caller, so the constructor goes on without the
    // switch.
    if (!registry.OpenKey(RegistryKey.toString(), true)
        || registry.WriteInteger(u"TimeStampLogFile"_s, value ? 1 : 0) != 0)
        qCWarning(lcConfig) << "the switch TimeStampLogFile was not written, error"
                            << registry.LastError();
}

#include "moc_zub_config.cpp"
