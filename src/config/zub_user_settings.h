#pragma once

// The user's layout of the parts-list page: the width of the tree, the share
// of the drawing, the place and size of the floating related-information
// panel, the panel switches, and the column widths of each parts-list level
// of each catalogue.
//
// Values come from the user's keys below USER\UserSettings, with the
// project's defaults below VIEWER\UserSettings and built-in defaults behind
// them. Column widths are kept per catalogue (VIEWER\Kennung) below
// USER\UserSettings\CDKey and are applied only while the level's columns are
// the ones they were stored for.

#include "foundation/containers/zub_maps.h"
#include "foundation/containers/zub_number_lists.h"

#include <QString>

#include <memory>
#include <vector>

class TZubConfig;

// The names of the settings; each is also the key below USER\UserSettings
// and VIEWER\UserSettings.
namespace UserSetting
{
inline constexpr QStringView PixelTree = u"\\TreeImagePartsListSettings\\PixelTree";
inline constexpr QStringView PercentImageLandscape
    = u"\\TreeImagePartsListSettings\\PercentImageLandscape";
inline constexpr QStringView PercentImagePortrait
    = u"\\TreeImagePartsListSettings\\PercentImagePortrait";
inline constexpr QStringView RelInfoFlyerLeft = u"\\TreeImagePartsListSettings\\RelInfoFlyerLeft";
inline constexpr QStringView RelInfoFlyerTop = u"\\TreeImagePartsListSettings\\RelInfoFlyerTop";
inline constexpr QStringView RelInfoFlyerWidth = u"\\TreeImagePartsListSettings\\RelInfoFlyerWidth";
inline constexpr QStringView RelInfoFlyerHeight
    = u"\\TreeImagePartsListSettings\\RelInfoFlyerHeight";
inline constexpr QStringView ShowTree = u"\\ShowTree";
inline constexpr QStringView StuecklisteUnten = u"\\StuecklisteUnten";
inline constexpr QStringView ShowRelInfoRight = u"\\ShowRelInfoRight";
} // namespace UserSetting

// One column of a parts-list level as the page shows it.
class TColDescription
{
public:
    QString TableName;
    QString FieldName;
    QString Caption; // may hold CR LF for several header lines
    int SortPosition = -1; // -1 no sort key; 0 first key, 1, 2, ... further keys
    bool Descending = false;
    quint8 CompareKind = 0;
    int Width = 0; // pixels
    bool Visible = false;
    bool ArrayField = false;
    bool FilterEnabled = false;
    QString FilterValue;
    quint8 DataType = 0;

    // Back to a new column; the field, the array flag and the data type stay.
    void Reset();
};

// The columns of a parts-list level in display order; the list owns them.
class TColDescriptions
{
public:
    int Count() const { return int(m_items.size()); }
    // Appends new columns or frees the last ones.
    void Resize(int count);
    // Index errors raise the list's index error.
    TColDescription *GetItem(int index) const;
    TColDescription *Add(std::unique_ptr<TColDescription> item);
    void Clear() { m_items.clear(); }

private:
    std::vector<std::unique_ptr<TColDescription>> m_items;
};

// The stored widths of one level.
class TPartsListSetting
{
public:
    virtual ~TPartsListSetting() = default;

    // "TABLE.FIELD" of every column, joined with ";".
    QString FieldNames;
    TIntList Widths;

    void Clear();
};

// Level name → its stored widths (owned), in name order.
class TPartsListSettings : public TMapStrToObject<TPartsListSetting>
{
public:
    TPartsListSettings();

    // The identity of the columns as stored: "TABLE.FIELD" joined with ";".
    static QString ColumnIdentity(const TColDescriptions &columns);

    // Keeps the current widths of the level's columns.
    void StoreColumns(const QString &level, const TColDescriptions &columns, TZubConfig &config);
    // Gives the columns their stored widths while they are the columns the
    // widths were stored for.
    void ApplyColumns(const QString &level, TColDescriptions &columns, TZubConfig &config) const;

    // Reads and writes the settings below path\PartsListSettings.
    void LoadFromConfig(TZubConfig &config, const QString &path);
    void SaveToConfig(TZubConfig &config, const QString &path) const;

private:
    // The level that the widths are kept under: the configured level of that
    // name (or the standard one) when levels are configured.
    static QString LevelKey(const QString &level, TZubConfig &config);
};

class TZubUserSettings
{
public:
    TZubUserSettings();
    virtual ~TZubUserSettings();
    TZubUserSettings(const TZubUserSettings &) = delete;
    TZubUserSettings &operator=(const TZubUserSettings &) = delete;

    // Empties the column widths and the values (not the loaded flag).
    void Clear();

    // 0 and false for a name that was never set.
    int GetInteger(QStringView name) const;
    void SetInteger(QStringView name, int value);
    bool GetBoolean(QStringView name) const;
    void SetBoolean(QStringView name, bool value);

    void Load(TZubConfig &config);
    // Writes, in one batch, the values and the current catalogue's widths
    // that differ from what Load read: what the user did not change stays as
    // it is stored (or unstored, the catalogue's default).
    void Save(TZubConfig &config);
    // Forgets the user's settings of every catalogue.
    void Reset(TZubConfig &config);
    bool IsLoaded() const { return m_loaded; }

    // The key of the current catalogue's widths; with create a missing entry
    // is added.
    static QString GetCatalogKeyPath(TZubConfig &config, bool create);

    TPartsListSettings &PartsListSettings() { return m_partsListSettings; }
    const TPartsListSettings &PartsListSettings() const { return m_partsListSettings; }

private:
    QByteArray StoredWidths() const;
    void RememberLoaded();

    TPartsListSettings m_partsListSettings;
    TMapStrToInt m_values;
    // The values and widths as Load read them (or Save last wrote them).
    TMapStrToInt m_loadedValues;
    QByteArray m_loadedWidths;
    bool m_loaded = false;
};
