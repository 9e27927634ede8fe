#pragma once

// The catalogue display filter. The project configuration defines filter types
// below DATABASE\SNRFilter; the user's state (active types, chosen values)
// lives below a state section, normally USER\SNRFilter in the user file. Every
// window that shows catalogue rows asks RecordPasses; plug-ins may filter rows
// too. Changed is emitted by LoadFromConfig when the set of active types
// differs from the one before.

#include "catalogue/zub_filter_types.h"

#include <QObject>

#include <memory>
#include <vector>

class IZubFilterPlugins;
class TZubConfig;
class TZubRecord;
class TZubRecords;

class TZubFilter : public QObject
{
    Q_OBJECT

public:
    // The state section in the user file.
    static constexpr QStringView UserStateSection = u"USER\\SNRFilter";
    // The key below the state section that holds its signature.
    static constexpr QStringView SignatureKey = u"Pruefsumme";

    explicit TZubFilter(QObject *owner = nullptr);
    ~TZubFilter() override;

    // The kinds compared as texts (bit per kind code); the others as numbers.
    const quint16 TextKinds = (1u << 1) | (1u << 3) | (1u << 4) | (1u << 5) | (1u << 7);
    bool UsePluginFilters = true;

    // Frees all filter types; not Enabled afterwards.
    void Clear();

    void LoadFromConfig(TZubConfig *config, IZubFilterPlugins *plugins,
        const QString &stateSection = UserStateSection.toString());
    bool SaveDefinitions(TZubConfig &config);
    bool SaveUserState(TZubConfig &config, const QString &stateSection);
    // The state section still holds the signature its last save wrote.
    static bool VerifyUserState(TZubConfig &config, const QString &stateSection);
    void ResetToDefaults(TZubConfig *config, bool resetHidden, bool ignoreLocked);
    void ResetAndSave(TZubConfig *config, bool resetHidden, bool ignoreLocked);

    void AddFilterTyp(std::unique_ptr<TZubFilterTyp> typ);
    int FilterTypCount() const { return int(m_types.size()); }
    // An index out of range raises the list's index error.
    TZubFilterTyp *GetFilterTyp(int index) const;
    // The first type whose Filtername equals the name exactly; nullptr when none.
    TZubFilterTyp *FindFilterTyp(const QString &name) const;
    // Emptied, then the name of every active type, each once.
    void GetActiveFilterNames(QStringList &names) const;

    const QString &ImportFileName() const { return m_importFileName; }
    void SetImportFileName(const QString &fileName) { m_importFileName = fileName; }
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool Modified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }
    bool AutoSave() const { return m_autoSave; }
    bool AuthoringMode() const { return m_authoringMode; }
    int ActiveSignature() const { return m_activeSignature; }
    IZubFilterPlugins *PluginManager() const { return m_plugins; }

    // A KATALOG row without K_VARI, K_SACH, K_VER or K_SVER raises the
    // missing-field message while the filter is active.
    bool RecordPasses(const QString &table, const TZubRecord &record) const;
    // Removes, last to first, every record that does not pass.
    void FilterRecords(const QString &table, TZubRecords &records) const;

    bool IsActive() const { return HasActiveTypes() || UsesPluginFilter(); }
    bool HasActiveTypes() const { return HasActiveVisibleTypes(false); }
    bool HasActiveVisibleTypes(bool skipHidden) const;
    bool HasSetFilterItems() const { return HasActiveVisibleTypes(!m_authoringMode); }
    bool UsesPluginFilter() const;
    bool AllHidden() const;
    bool CanShowFilter() const { return m_enabled && (m_authoringMode || !AllHidden()); }
    bool CanCloseWithoutAsking() const;
    bool UsesTable(const QString &table) const;

    // "TABLE.FIELD" of every field the active filter compares, and of the
    // plug-ins' filter fields; only fields of the data dictionary, and with
    // tables given only of those tables. Duplicates stay.
    void GetActiveFilterFields(
        TZubConfig &config, QStringList &list, const QStringList *tables = nullptr) const;
    bool TestsTable(TZubConfig &config, const QString &table) const;

Q_SIGNALS:
    // The set of active types changed on a load.
    void Changed(TZubFilter *sender);

private:
    bool TypePasses(const TZubFilterTyp &typ, const QString &table, const TZubRecord &record) const;

    std::vector<std::unique_ptr<TZubFilterTyp>> m_types;
    int m_activeSignature = 0;
    QString m_importFileName;
    bool m_enabled = false;
    bool m_authoringMode = false;
    bool m_autoSave = true;
    bool m_modified = false;
    IZubFilterPlugins *m_plugins = nullptr;
};
