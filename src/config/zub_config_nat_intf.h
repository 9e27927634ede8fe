#pragma once

// The interface through which every configuration value is read and written.
// Keys are "\"-separated paths of element names; values are typed (text,
// integer, Boolean, list of texts, and on top of them floats, file names,
// fonts and rectangles); attributes hold counts and markers. The native
// configuration (TZubConfigNat) implements it over the mounted files; the
// configuration object implements it by forwarding.

#include "config/zub_config_font.h"

#include <QRect>
#include <QString>
#include <QStringList>

class IZubConfigNat
{
public:
    virtual ~IZubConfigNat() = default;

    virtual void Clear() = 0;
    virtual void Reload() = 0;
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
    virtual void ClearCaches() = 0;
    virtual QString GetChangeToken() = 0;
    virtual void SetChangeToken(const QString &token) = 0;
    virtual QString GetHostChangeToken() = 0;
    virtual void SetDllCallBackFunction(void *callBack) = 0;
    virtual void SetDllUTF8Mode(bool utf8) = 0;
    virtual void SetBaseFolder(const QString &folder) = 0;
    virtual QString GetBaseFolder() = 0;
    virtual QString ReadFileName(const QString &key, const QString &defaultValue) = 0;
    virtual QStringList ReadFileNames(const QString &key) = 0;
    virtual void WriteFileName(const QString &key, const QString &path) = 0;
    virtual void WriteFileNames(const QString &key, const QStringList &paths) = 0;
    virtual bool ReadRawData(const QString &key, int &type, QString &text) = 0;
    virtual QString ReadString(const QString &key, const QString &defaultValue) = 0;
    virtual QStringList ReadStrings(const QString &key) = 0;
    virtual void WriteString(const QString &key, const QString &value) = 0;
    virtual void WriteBool(const QString &key, bool value) = 0;
    virtual bool ReadBool(const QString &key, bool defaultValue) = 0;
    virtual void WriteStrings(const QString &key, const QStringList &values) = 0;
    virtual void WriteSubKeys(const QString &key, const QStringList &names) = 0;
    virtual void DeleteSubKeys(const QString &key) = 0;
    virtual void DeleteKey(const QString &key) = 0;
    virtual void DeleteAttribute(const QString &key, const QString &name) = 0;
    virtual void ClearValue(const QString &key) = 0;
    virtual QStringList ReadSubKeys(const QString &key) = 0;
    virtual QStringList ReadSubKeyPaths(const QString &key) = 0;
    virtual int ReadInteger(const QString &key, int defaultValue) = 0;
    virtual void WriteInteger(const QString &key, int value) = 0;
    virtual double ReadFloat(const QString &key, double defaultValue) = 0;
    virtual void WriteFloat(const QString &key, double value) = 0;
    virtual void WriteFont(const QString &key, const TZubFont &font) = 0;
    // Starts from the default font (or Arial 8, black, character set 1).
    virtual void ReadFont(const QString &key, TZubFont &font, const TZubFont *defaultFont) = 0;
    virtual void WriteRect(const QString &key, const QRect &rect) = 0;
    // Leaves the rectangle as it is when none is stored.
    virtual void ReadRect(const QString &key, QRect &rect) = 0;
    virtual void SetFileVersion(double version) = 0;
    virtual double GetFileVersion() = 0;
    virtual QStringList ReadAttributes(const QString &key) = 0;
    virtual bool ReadAttribute(const QString &key, const QString &name, QString &value) = 0;
    virtual void WriteAttribute(const QString &key, const QString &name, const QString &value) = 0;
    virtual int ReadAttributeInteger(const QString &key, const QString &name, int defaultValue) = 0;
    virtual void WriteAttributeInteger(const QString &key, const QString &name, int value) = 0;
    virtual bool ReadAttributeBool(const QString &key, const QString &name, bool defaultValue) = 0;
    virtual void WriteAttributeBool(const QString &key, const QString &name, bool value) = 0;
    virtual double ReadAttributeFloat(const QString &key, const QString &name, double defaultValue)
        = 0;
    virtual void WriteAttributeFloat(const QString &key, const QString &name, double value) = 0;
    virtual void SetProgVersion(const QString &key, const QString &version) = 0;
    virtual QString GetFileNameOfKey(const QString &key) = 0;
    virtual bool MountConfigFile(const QString &prefix, const QString &fileName, bool raise) = 0;
    virtual void FreeConfigFiles() = 0;
    virtual bool SetConfigFileDisabled(const QString &prefix, bool disabled) = 0;
    virtual bool AttributeOnPath(const QString &key, const QString &name, const QString &value) = 0;
    virtual bool HasConfigFile() = 0;
    virtual bool IsWriteProtected(bool warn) = 0;
    virtual void CopyKeyFrom(IZubConfigNat &source, const QString &key) = 0;
    virtual bool CompareKey(IZubConfigNat &source, const QString &key) = 0;
    // Returns the path of the user configuration file, created when missing.
    virtual QString OpenUserConfigFile(const QString &sourceFileName) = 0;
    virtual bool IsUserConfigFileNew() = 0;
    virtual QString RefreshUserConfigFile() = 0;
    virtual QString GetUserConfigFolder() = 0;
    virtual QString GetPersonalFolder() = 0;
    virtual bool MergeUserConfigFile(const QString &sourceFileName) = 0;
    virtual bool KeyExists(const QString &key) = 0;
    virtual QString MakeAbsolutePath(const QString &key, const QString &path) = 0;
    virtual QString MakeRelativePath(const QString &key, const QString &path) = 0;
    virtual bool OpenConfigFile(const QString &fileName, bool raise) = 0;
    virtual QString GetConfigFileName() = 0;
    virtual void SetAuthoringMode(bool authoring) = 0;
    virtual bool IsAuthoringMode() = 0;
    virtual QStringList CollectMultilingualTexts(const QStringList *languages) = 0;
    virtual void WriteRawData(const QString &key, int type, const QString &text) = 0;
    virtual bool UseLocalPath() = 0;

    // Section signatures (config/zub_config_crypt.h), computed and checked on
    // this interface's own reads and writes.
    // The signature text of the section in mode 0 (classic) or 1 (INET).
    virtual QString GetSectionSignature(const QString &section, int mode);
    // With an INET signature on the section, whether it matches; otherwise
    // whether the value key holds the classic signature.
    virtual bool CheckSectionSignature(const QString &section, const QString &valueKey);
    // Writes the classic signature to the value key and the INET signature
    // to the section; the result is the check afterwards.
    virtual bool SignSection(const QString &section, const QString &valueKey);
};
