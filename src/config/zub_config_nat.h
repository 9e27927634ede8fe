#pragma once

// The native configuration: configuration files mounted side by side, each
// under a key prefix, and every key sent to the file with the longest prefix
// that the key begins with (compared with case, character by character). The
// project file is mounted under the empty prefix, the user configuration file
// "YrkUser.cfg" under "USER"; the full key is used inside the file, so the
// user file's tree also begins with "USER".

#include "config/zub_config_nat_intf.h"
#include "config/zub_config_xml_fast.h"

#include <memory>
#include <vector>

// One mounted file.
class TZubConfigMountEntry : public TZubConfigXMLFast
{
public:
    const QString &Prefix() const { return m_prefix; }
    void SetPrefix(const QString &prefix) { m_prefix = prefix; }
    bool Disabled() const { return m_disabled; }
    void SetDisabled(bool disabled) { m_disabled = disabled; }

private:
    QString m_prefix;
    bool m_disabled = false;
};

class TZubConfigNat : public IZubConfigNat
{
public:
    static constexpr QStringView UserConfigFileName = u"YrkUser.cfg";

    TZubConfigNat();
    ~TZubConfigNat() override;

    void Clear() override;
    void Reload() override;
    void BeginUpdate() override;
    void EndUpdate() override;
    void ClearCaches() override;
    QString GetChangeToken() override;
    void SetChangeToken(const QString &token) override;
    QString GetHostChangeToken() override;
    void SetDllCallBackFunction(void *callBack) override;
    void SetDllUTF8Mode(bool utf8) override;
    void SetBaseFolder(const QString &folder) override;
    QString GetBaseFolder() override;
    QString ReadFileName(const QString &key, const QString &defaultValue) override;
    QStringList ReadFileNames(const QString &key) override;
    void WriteFileName(const QString &key, const QString &path) override;
    void WriteFileNames(const QString &key, const QStringList &paths) override;
    bool ReadRawData(const QString &key, int &type, QString &text) override;
    QString ReadString(const QString &key, const QString &defaultValue) override;
    QStringList ReadStrings(const QString &key) override;
    void WriteString(const QString &key, const QString &value) override;
    void WriteBool(const QString &key, bool value) override;
    bool ReadBool(const QString &key, bool defaultValue) override;
    void WriteStrings(const QString &key, const QStringList &values) override;
    void WriteSubKeys(const QString &key, const QStringList &names) override;
    void DeleteSubKeys(const QString &key) override;
    void DeleteKey(const QString &key) override;
    void DeleteAttribute(const QString &key, const QString &name) override;
    void ClearValue(const QString &key) override;
    QStringList ReadSubKeys(const QString &key) override;
    QStringList ReadSubKeyPaths(const QString &key) override;
    int ReadInteger(const QString &key, int defaultValue) override;
    void WriteInteger(const QString &key, int value) override;
    double ReadFloat(const QString &key, double defaultValue) override;
    void WriteFloat(const QString &key, double value) override;
    void WriteFont(const QString &key, const TZubFont &font) override;
    void ReadFont(const QString &key, TZubFont &font, const TZubFont *defaultFont) override;
    void WriteRect(const QString &key, const QRect &rect) override;
    void ReadRect(const QString &key, QRect &rect) override;
    void SetFileVersion(double version) override;
    double GetFileVersion() override;
    QStringList ReadAttributes(const QString &key) override;
    bool ReadAttribute(const QString &key, const QString &name, QString &value) override;
    void WriteAttribute(const QString &key, const QString &name, const QString &value) override;
    int ReadAttributeInteger(const QString &key, const QString &name, int defaultValue) override;
    void WriteAttributeInteger(const QString &key, const QString &name, int value) override;
    bool ReadAttributeBool(const QString &key, const QString &name, bool defaultValue) override;
    void WriteAttributeBool(const QString &key, const QString &name, bool value) override;
    double ReadAttributeFloat(
        const QString &key, const QString &name, double defaultValue) override;
    void WriteAttributeFloat(const QString &key, const QString &name, double value) override;
    void SetProgVersion(const QString &key, const QString &version) override;
    QString GetFileNameOfKey(const QString &key) override;
    bool MountConfigFile(const QString &prefix, const QString &fileName, bool raise) override;
    void FreeConfigFiles() override;
    bool SetConfigFileDisabled(const QString &prefix, bool disabled) override;
    bool AttributeOnPath(const QString &key, const QString &name, const QString &value) override;
    bool HasConfigFile() override;
    bool IsWriteProtected(bool warn) override;
    void CopyKeyFrom(IZubConfigNat &source, const QString &key) override;
    bool CompareKey(IZubConfigNat &source, const QString &key) override;
    QString OpenUserConfigFile(const QString &sourceFileName) override;
    bool IsUserConfigFileNew() override;
    QString RefreshUserConfigFile() override;
    QString GetUserConfigFolder() override;
    QString GetPersonalFolder() override;
    bool MergeUserConfigFile(const QString &sourceFileName) override;
    bool KeyExists(const QString &key) override;
    QString MakeAbsolutePath(const QString &key, const QString &path) override;
    QString MakeRelativePath(const QString &key, const QString &path) override;
    bool OpenConfigFile(const QString &fileName, bool raise) override;
    QString GetConfigFileName() override;
    void SetAuthoringMode(bool authoring) override;
    bool IsAuthoringMode() override;
    QStringList CollectMultilingualTexts(const QStringList *languages) override;
    void WriteRawData(const QString &key, int type, const QString &text) override;
    bool UseLocalPath() override;

    // The mounted file that receives the key. Raises when no file is mounted
    // or no enabled file matches.
    TZubConfigMountEntry &FileOfKey(const QString &key);

private:
    QString UserConfigFilePath();
    void ReloadUserMount();

    std::vector<std::unique_ptr<TZubConfigMountEntry>> m_mounts;
    QString m_configFileName;
    QString m_baseFolder;
    QString m_changeToken;
    bool m_authoringMode = false;
    bool m_userConfigFileNew = false;
};
