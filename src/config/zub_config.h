#pragma once

// The configuration object: the one object through which the program reads
// and writes its settings. It stands on a native configuration (the mounted
// project and user files) and implements the same interface by forwarding, so
// it can be handed to any code that takes an IZubConfigNat. On top it adds the
// configuration variants, caches (database version, data dictionary,
// parts-list levels, H2 folder, fallback languages), typed settings with fixed
// keys and defaults, and the language operations.
//
// Variants: with Variant set, a read of KEY takes Variants\<variant>\KEY
// wherever the attribute Valid="true" stands on that path; with WriteVariant
// set, every write goes to Variants\<variant>\KEY (marked Valid="true") and
// leaves KEY alone.
//
// The class is not created directly: TZubConfigExe brings the program's own
// native configuration.

#include "config/zub_config_nat_intf.h"
#include "ui/zub_form_config.h"

#include "model/zub_data_dictionary.h"
#include "model/zub_multi_sprache.h"
#include "model/zub_parts_list_layout.h"

#include <QDate>
#include <QObject>

#include <memory>
#include <optional>

class TDateTypeConfig;

// The language sets of the catalogue, as ValidateLanguage checks them.
enum class TLanguageCheck {
    AllViewer = 0, // every language of the table in authoring mode, else the viewer list
    Viewer = 1, // VIEWER\LANGUAGES
    DataBase = 2, // DATABASE\LANGUAGES
    Doku = 3, // DATABASE\Doku\LANGUAGES
    Install = 4, // INSTALL\AVAILLANG (all in authoring mode)
};

class TZubConfig : public QObject, public IZubConfigNat, public IZubFormConfig
{
    Q_OBJECT

public:
    // The file format version this program writes and reads.
    static constexpr double CurrentConfigFileVersion = 1.1;
    // The registry key of the program's switches, below the current user.
    static constexpr QStringView RegistryKey = u"SOFTWARE\\Vandrel\\Brovan";

    ~TZubConfig() override;

    // The read and the write variant; empty = none. The start-up sets both
    // to the value of "CONFIG:" on the command line.
    QString Variant;
    QString WriteVariant;
    // The program runs from a CD; set and read by the main window.
    bool CdStart = false;

    // IZubFormConfig: what the windows below the configuration library call.
    TZubConfig *AsZubConfig() override { return this; }

    // The native configuration below (never null once constructed).
    IZubConfigNat &Native() const { return *m_native; }

    // --- IZubConfigNat: passed on, keys through the variant redirect ---------
    void Clear() override;
    void Reload() override;
    void BeginUpdate() override;
    void EndUpdate() override;
    // The object's own caches: a new change token, the data dictionary and
    // the level descriptions dropped, the database version read again.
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
    // When the number changes, the parts-list levels are written again in
    // the new format (RewritePartsListLevels).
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
    // Inside one batch.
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
    // The native call, then the H2 folder cache is emptied and ClearCaches runs.
    bool OpenConfigFile(const QString &fileName, bool raise) override;
    QString GetConfigFileName() override;
    void SetAuthoringMode(bool authoring) override;
    bool IsAuthoringMode() override;
    QStringList CollectMultilingualTexts(const QStringList *languages) override;
    void WriteRawData(const QString &key, int type, const QString &text) override;
    bool UseLocalPath() override;
    // Section signatures (zub_config_crypt.cpp): read without the redirect;
    // SignSection passes both keys through the write redirect first.
    QString GetSectionSignature(const QString &section, int mode) override;
    bool CheckSectionSignature(const QString &section, const QString &valueKey) override;
    bool SignSection(const QString &section, const QString &valueKey) override;

    // --- typed values ----------------------------------------------------------
    // The attribute's text; empty when it is missing.
    QString ReadAttribute(const QString &key, const QString &name);
    // The attribute read as a stamp "yyyymmdd"; today when empty or invalid.
    QDate ReadAttributeDate(const QString &key, const QString &name);
    void WriteAttributeDate(const QString &key, const QString &name, const QDate &date);
    QString ReadFileNameNoDefault(const QString &key) { return ReadFileName(key, QString()); }
    // True when A and B agree in value, sorted attributes, sorted sub-key
    // names and, recursively, in every sub-key. Reads pass the read redirect.
    bool CompareKeys(const QString &keyA, const QString &keyB);

    // --- files, versions and paths -------------------------------------------
    // Mounts the user file of the open project under USER and merges the
    // project's new user keys into it. Any error gives false.
    bool OpenUserFile();
    QString GetUserFileName() const { return m_userFileName; }
    // Clears the caches when the native change tokens differ.
    void CheckCaches();
    // DATABASE\Version, read once (a value below 1 is read again every time);
    // CurrentDatabaseVersion when missing.
    double GetDatabaseVersion();
    void SetDatabaseVersion(double version);
    // False (after an information box) for a project file of a newer format;
    // with ask, an older one may be converted.
    bool CheckConfigVersion(bool ask);
    // Stamps the program's version on the user file (authoring mode: on the
    // project file, unless it is write-protected).
    void UpdateProgVersion();
    // A relative path made absolute against the base folder or the project
    // file's folder.
    QString ExpandRelativePath(const QString &path);
    // The user configuration folder and the catalogue identifier.
    QString GetUserPath();
    QString GetPdfPath();
    QString GetDatabaseType();
    QString GetH2DataDirectory(const QString &defaultValue);
    // Outside authoring mode the first answer is kept until the project is
    // opened again or SetH2LocalDirectory replaces it.
    QString GetH2LocalDirectory(const QString &defaultValue);
    void SetH2LocalDirectory(const QString &folder);

    // --- settings with fixed keys ------------------------------------------------
    // VIEWER\Kennung ("XLV") made fit for a file name; with withAux each line
    // of VIEWER\AuxCdIdentifier follows after CR LF.
    QString GetCatalogIdentifier(bool withAux);
    QString GetPriceCountry();
    QString GetCurrency();
    void SetCurrency(const QString &code);
    void SetCurrencyList(const QStringList &codes);
    bool IsPriceGlobalVisConfig();
    bool IsPriceWithCurrency();
    bool IsFillPrice();
    bool ShowLangFlags();
    int GetPictureHeight(bool small);
    // Raises "!!Date configuration not assigned" without a configuration.
    void ReadDateTypeConfig(TDateTypeConfig *config);

    // --- data dictionary (zub_dictionary_overrides.cpp) -------------------------
    // How long the shared dictionary is kept: 9 minutes 59 seconds.
    static constexpr qint64 DictionaryLifetimeMs = 599 * 1000;
    // The shared data dictionary: built on first use for the configured
    // database version, built again when that version changed, when it is
    // older than DictionaryLifetimeMs, or after ClearCaches. A holder of an
    // older reference keeps using it.
    IRefZubDataBaseDescription GetDataBaseDescriptionRef();
    // Copies the shared dictionary into the description.
    void GetDataBaseDescription(TZubDataBaseDescription &description);
    // The built-in tables of the version (0: the configured one) with the
    // project's overrides below DATABASE\TABLES applied, lengths normalised.
    void ReadDataBaseDescription(TZubDataBaseDescription &description, double version);
    // Applies the project's overrides to one table of a description.
    void ReadTableDescription(TZubDataBaseTable &table);
    // Replaces DATABASE\TABLES by the description, in one batch; the caches
    // are dropped first.
    void WriteDataBaseDescription(TZubDataBaseDescription &description);
    void WriteTableDescription(const TZubDataBaseTable &table);
    // Reads fieldKey\TypeConfiguration into the field's type configuration
    // (when it is of the class that fits the field's type).
    void ReadTypeConfiguration(const QString &fieldKey, TZubDataBaseField &field);
    // Replaces fieldKey\TypeConfiguration by the field's type configuration.
    virtual void WriteTypeConfiguration(const QString &fieldKey, const TZubDataBaseField &field);
    // The tables of user data (not replaced by a catalogue update).
    bool IsUserDataTable(const QString &table, double databaseVersion = 0);
    QString GetFieldCaption(const QString &table, const QString &field,
        const QString &language = QString(), const TZubDataBaseDescription *dictionary = nullptr);
    QString GetTableCaption(const QString &table,
        const TZubDataBaseDescription *dictionary = nullptr, const QString &language = QString());
    QString GetFieldCaptionByFullName(const QString &tableField,
        const TZubDataBaseDescription *dictionary = nullptr, bool withTable = false,
        const QString &language = QString());
    QString GetFieldCaptionOrName(const QString &tableField);
    // Lookups between names and physical names; an unknown name comes back
    // unchanged.
    QString GetPhysicalTableName(const QString &table);
    QString GetPhysicalFieldName(const QString &table, const QString &field);
    QString GetFieldNameByPhysical(const QString &physicalTable, const QString &physicalField);
    QString GetTableNameByPhysical(const QString &physicalTable);
    // The project's override of a field below DATABASE\TABLES; false when
    // none is given or the key does not exist.
    bool ReadFieldOverride(const QString &table, const QString &field, TZubDataBaseField *target);

    // --- variants ----------------------------------------------------------------
    QStringList GetVariants();
    void AddVariant(const QString &name);
    void DeleteVariant(const QString &name);
    void MarkVariantKeyValid(const QString &key, const QString &variant);
    // Below the key only the subtrees marked Valid="true" and the paths to
    // them remain.
    void CleanupVariantKeys(const QString &key);
    // The list of the key under the current variant, then the new items of
    // every variant in order.
    QStringList ReadStringsAllVariants(const QString &key);
    // The fields of every search configuration whose searches put no wildcard
    // in front, over all variants and the base configuration.
    QStringList GetSearchIndexFields();

    // --- registry switches -------------------------------------------------------
    bool IsUnicodeLogFile() override;
    bool IsTimeStampLogFile();
    void SetTimeStampLogFile(bool value);

    // --- languages ---------------------------------------------------------------
    QStringList GetViewerLanguages(bool all);
    QStringList GetInstallLanguages(bool all);
    QStringList GetDataBaseLanguages();
    QStringList GetDokuLanguages();
    QStringList GetAllLanguages();
    QStringList GetViewerAndDataBaseLanguages();
    // Keeps the code when the set allows it; else "EN" when allowed; else the
    // set's first code; "DE" for an empty set.
    void ValidateLanguage(TLanguageCheck kind, QString &code);
    // The interface language; also made the translation language.
    QString GetViewerLanguage() override;
    void SetViewerLanguage(const QString &code) override;
    QString GetDataBaseSprache() override;
    void SetDataBaseSprache(const QString &code);
    QString GetDokuSprache() override;
    void SetDokuSprache(const QString &code);
    QString GetInstallLanguage();
    QString GetInstallViewerLanguage();
    // Reads DATABASE\LANGUAGESFALLBACK every time.
    QStringList GetFallbackLanguages();
    // Answers from the first read.
    bool HasFallbackLanguages();
    static QString GetLanguageCodeByLangId(quint16 langId, const QString &defaultCode);
    static int IndexOfLanguage(const QString &code);
    // The native name; with picker, the translated name padded so that the
    // native names line up in a picker, and the native name in brackets.
    static QString GetLanguageText(const QString &code, bool picker);
    // One sub-key per language; the attribute QKSP is "FILE" for file names,
    // else "ML". With a source text every interface language starts with its
    // translation.
    void ReadMultiSprache(
        const QString &key, TZubMultiSprache &value, const QString &sourceText = QString());
    void WriteMultiSprache(const QString &key, const TZubMultiSprache &value);
    void TranslateToAllLanguages(TZubMultiSprache &value, const QString &sourceText);

    // --- encrypted values and signatures (zub_config_crypt.cpp) ------------------
    // The deciphered value (config/zub_config_crypt.h); keys pass the read
    // redirect. An unknown cipher version raises.
    QString ReadEncrypted(const QString &key, const QString &defaultValue);
    // Cipher version 0, 1 or -1 (0 below database version 4.2, else 1); an
    // unknown version raises and leaves the key untouched.
    void WriteEncrypted(const QString &key, const QString &text, int version = -1);
    // False with the message "<section> CR LF !!Die Prüfsumme ist fehlerhaft!"
    // when the section's signature does not match.
    bool VerifySection(const QString &section, const QString &valueKey, QString &message);

    // --- parts-list levels and field layouts (zub_config_levels.cpp) -------------
    // The levels of DATABASE\Stueckliste (old field layouts recognised).
    void ReadStuecklistenDescription(TStuecklistenDescription &description);
    // Replaces every stored level, in the old field form for a project file
    // of format version below 1.1.
    void WriteStuecklistenDescription(const TStuecklistenDescription &description);
    void ReadStuecklistenFelder(const QString &key, TStuecklistenFelder &layout);
    // Replaces the stored layout, in one batch.
    void WriteStuecklistenFelder(const QString &key, const TStuecklistenFelder &layout);
    // Width, caption and flags from the data dictionary; a field the
    // dictionary lacks gets the width 20 (standard width) and loses its
    // multilingual flag.
    void CompleteStuecklistenFeld(TStuecklistenFeld &field);
    // The same for every field the dictionary knows; the others stay.
    void CompleteStuecklistenFelder(TStuecklistenFelder &layout);
    void ReadStuecklistenFelderEditListe(const QString &key, TStuecklistenFelderEditListe &list);
    // The level names in order; with withEditLists followed by the edit
    // lists of DATABASE\Edit\Stueckliste not named yet.
    QStringList GetStuecklistenNames(bool withEditLists);
    // The caption from prefix + "Text", the fields from prefix + "Felder";
    // no fields give the lines of the default text.
    void ReadInfoHeader(const QString &prefix, TInfoHeader &header, const QString &defaultText,
        const QString &sourceText = QString());
    void WriteInfoHeader(const QString &prefix, const TInfoHeader &header);
    // The levels of the current variant, cached: the cache is dropped by
    // ClearCaches, a change of the database version and after 9:59 minutes.
    IRefStuecklistenDescription GetStuecklistenDescriptionRef();
    void GetStuecklistenDescription(TStuecklistenDescription &description);

protected:
    // Subclasses attach their native configuration in their constructor.
    explicit TZubConfig(QObject *parent = nullptr);
    void SetNative(std::unique_ptr<IZubConfigNat> native);

    // Fills an empty data dictionary with the built-in tables of the database
    // version, lengths normalised (zub_default_database.cpp).
    virtual void FillDefaultDataBaseDescription(
        TZubDataBaseDescription &description, double version);
    // Writes the parts-list levels again after a format change.
    virtual void RewritePartsListLevels();

    TStuecklistenDescriptionCache &PartsListCache() { return m_partsListCache; }

private:
    QString ReadKey(const QString &key);
    // Runs the write on the redirected key, in one batch when a write
    // variant marks the key first.
    template <class Write> void Written(const QString &key, Write &&write);
    // The key a write goes to (marked valid in the write variant).
    QString WriteKey(const QString &key);
    // The section carries a signature and it matches.
    bool SectionVerifies(const QString &section);
    // Runs the change; a signature of the section that matched before is
    // written again afterwards.
    template <class Change> void KeepSigned(const QString &section, Change &&change);
    const TZubDataBaseDescription *Dictionary(
        const TZubDataBaseDescription *given, IRefZubDataBaseDescription &holder);
    QStringList LanguagesOf(TLanguageCheck kind);
    void KeepPriceFieldType();

    std::unique_ptr<IZubConfigNat> m_native;
    QString m_userFileName;
    double m_databaseVersion = 0;
    std::optional<QStringList> m_fallbackLanguages;
    IRefZubDataBaseDescription m_dictionary;
    qint64 m_dictionaryBuiltMs = 0;
    double m_dictionaryVersion = 0;
    TStuecklistenDescriptionCache m_partsListCache;
    qint64 m_partsListBuilt = 0;
    double m_partsListVersion = 0;
    QString m_h2LocalDirectory;
};

// The program's configuration object over its own native configuration,
// authoring mode off.
class TZubConfigExe : public TZubConfig
{
    Q_OBJECT

public:
    explicit TZubConfigExe(QObject *parent = nullptr);
};
