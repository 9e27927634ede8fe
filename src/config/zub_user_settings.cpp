/*
 * Keeps the user's viewer settings in memory between Load and Save, together with the parts-list
 * column widths of the current catalogue. Load fills the values from the USER and VIEWER keys and
 * takes a snapshot; Save writes what differs from that snapshot, then renews it. The widths are
 * held per parts-list level and are applied only to a column list with the same fields in the same
 * order. In the configuration they lie below a numbered entry that is found by the catalogue's
 * identifier.
 */
#include "config/zub_user_settings.h"

#include "config/config_logging.h"
#include "config/zub_config.h"
#include "config/zub_config_batch.h"
#include "config/zub_config_scratch.h"

#include "foundation/core/zub_exception.h"

#include <array>

using namespace Qt::StringLiterals;

namespace
{

const QString UserKey = u"USER\\UserSettings"_s;
const QString ViewerKey = u"VIEWER\\UserSettings"_s;
const QString CatalogsKey = u"USER\\UserSettings\\CDKey"_s;
const QString CountName = u"Count"_s;

struct TIntegerSetting {
    QStringView name;
    int defaultValue;
};

// The integer settings with their built-in defaults, in the order they are
// saved.
constexpr std::array<TIntegerSetting, 7> IntegerSettings { {
    { UserSetting::PixelTree, 230 },
    { UserSetting::PercentImageLandscape, 80 },
    { UserSetting::PercentImagePortrait, 60 },
    { UserSetting::RelInfoFlyerLeft, -1 },
    { UserSetting::RelInfoFlyerTop, -1 },
    { UserSetting::RelInfoFlyerWidth, 300 },
    { UserSetting::RelInfoFlyerHeight, 200 },
} };

QString SettingsKey(const QString &path)
{
    return path + u"\\PartsListSettings"_s;
}

// For a path P and i = 1 this is P\PartsListSettings\Settings1. The text of the entry holds the
// widths, its attributes the level's name and the column identity.
QString LevelEntryKey(const QString &path, int i)
{
    return SettingsKey(path) + u"\\Settings"_s + QString::number(i);
}

} // namespace

// --- column descriptions -------------------------------------------------------------

void TColDescription::Reset()
{
    // TableName and FieldName are left alone, so ColumnIdentity still gives the same result after
    // a reset.
    Caption.clear();
    SortPosition = -1;
    Descending = false;
    CompareKind = 0;
    Width = 0;
    Visible = false;
    FilterEnabled = false;
    FilterValue.clear();
}

// A negative count acts as 0. Shrinking destroys columns from the end; those that stay keep their
// addresses, since each is held by its own unique_ptr.
void TColDescriptions::Resize(int count)
{
    count = std::max(count, 0);
    while (Count() > count)
        m_items.pop_back();
    while (Count() < count)
        m_items.push_back(std::make_unique<TColDescription>());
}

TColDescription *TColDescriptions::GetItem(int index) const
{
    // Tested before the cast below, which would turn a negative index into a huge size_t.
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    return m_items[size_t(index)].get();
}

TColDescription *TColDescriptions::Add(std::unique_ptr<TColDescription> item)
{
    // Refusing null here, and filling up with real objects in Resize, lets callers dereference the
    // result of GetItem without a test.
    if (!item)
        throw QKException(u"TColDescriptions.Add: no column given"_s);
    m_items.push_back(std::move(item));
    return m_items.back().get();
}

// --- parts-list settings -------------------------------------------------------------

void TPartsListSetting::Clear()
{
    FieldNames.clear();
    Widths.Clear();
}

TPartsListSettings::TPartsListSettings()
    : TMapStrToObject<TPartsListSetting>(true)
{
}

// The order counts: fields A.x and A.y give "A.x;A.y", while the swapped columns give another
// identity, to which the stored widths do not apply.
QString TPartsListSettings::ColumnIdentity(const TColDescriptions &columns)
{
    QStringList names;
    for (int i = 0; i < columns.Count(); ++i) {
        const TColDescription &column = *columns.GetItem(i);
        names.append(column.TableName + u'.' + column.FieldName);
    }
    return names.join(u';');
}

// Levels for which GetEbeneOrStandard returns the same description share one entry, because the
// description's name is the key and not the level asked for. Without a description the level
// itself serves as key.
QString TPartsListSettings::LevelKey(const QString &level, TZubConfig &config)
{
    const IRefStuecklistenDescription reference = config.GetStuecklistenDescriptionRef();
    const TEbenenDaten *found = reference->GetDescription()->GetEbeneOrStandard(level);
    return found ? found->Name : level;
}

void TPartsListSettings::StoreColumns(
    const QString &level, const TColDescriptions &columns, TZubConfig &config)
{
    const QString key = LevelKey(level, config);
    TPartsListSetting *setting = GetObject(key);
    if (!setting) {
        auto created = std::make_unique<TPartsListSetting>();
        setting = created.get();
        SetObject(key, std::move(created));
    }
    // An entry found in the map still holds its former widths, and the loop below would append to
    // them.
    setting->Clear();
    setting->FieldNames = ColumnIdentity(columns);
    for (int i = 0; i < columns.Count(); ++i)
        setting->Widths.Add(columns.GetItem(i)->Width);
}

void TPartsListSettings::ApplyColumns(
    const QString &level, TColDescriptions &columns, TZubConfig &config) const
{
    const TPartsListSetting *setting = GetObject(LevelKey(level, config));
    // Widths are stored by position, so they fit only the identical field list; with any other
    // list the columns keep the widths they have.
    if (!setting || setting->FieldNames != ColumnIdentity(columns))
        return;
    // Both bounds are needed: after a load, field names and widths come from separate places in
    // the configuration, and their counts can differ.
    for (int i = 0; i < setting->Widths.Count() && i < columns.Count(); ++i)
        columns.GetItem(i)->Width = setting->Widths.Get(i);
}

void TPartsListSettings::LoadFromConfig(TZubConfig &config, const QString &path)
{
    Clear();
    const int count = config.ReadAttributeInteger(SettingsKey(path), CountName, 0);
    for (int i = 0; i < count; ++i) {
        const QString key = LevelEntryKey(path, i);
        auto setting = std::make_unique<TPartsListSetting>();
        QString name;
        config.ReadAttribute(key, u"Name"_s, name);
        config.ReadAttribute(key, u"FieldNames"_s, setting->FieldNames);
        try {
            setting->Widths.Parse(u";"_s, config.ReadString(key, QString()));
        } catch (const QKException &e) {
            // A width list edited by hand costs only this level's widths.
            qCWarning(lcConfig).noquote()
                << "the column widths of" << key << "are left out:" << e.what();
            // The entry is not added at all, so its field names are dropped too, and the next
            // SaveToConfig numbers the remaining levels without a gap.
            continue;
        }
        SetObject(name, std::move(setting));
    }
}

void TPartsListSettings::SaveToConfig(TZubConfig &config, const QString &path) const
{
    zubconfig::InUpdate(config, [&] {
        // LoadFromConfig stops at Count. Entries with higher numbers from a longer earlier save
        // are not deleted here, but they are no longer read.
        config.WriteAttributeInteger(SettingsKey(path), CountName, int(Count()));
        for (qsizetype i = 0; i < Count(); ++i) {
            QString name;
            TPartsListSetting *setting = nullptr;
            GetPair(i, name, setting);
            const QString key = LevelEntryKey(path, int(i));
            config.WriteAttribute(key, u"Name"_s, name);
            config.WriteAttribute(key, u"FieldNames"_s, setting->FieldNames);
            config.WriteString(key, setting->Widths.Join(u";"_s));
        }
    });
}

// --- user settings -------------------------------------------------------------------

TZubUserSettings::TZubUserSettings() = default;

TZubUserSettings::~TZubUserSettings()
{
    Clear();
}

void TZubUserSettings::Clear()
{
    m_partsListSettings.Clear();
    m_values.Clear();
}

int TZubUserSettings::GetInteger(QStringView name) const
{
    // A name that was never set reads as 0; the built-in defaults come in only through Load.
    qint32 value = 0;
    return m_values.TryGetValue(name.toString(), value) ? value : 0;
}

void TZubUserSettings::SetInteger(QStringView name, int value)
{
    m_values.SetValue(name.toString(), value);
}

bool TZubUserSettings::GetBoolean(QStringView name) const
{
    return GetInteger(name) != 0;
}

void TZubUserSettings::SetBoolean(QStringView name, bool value)
{
    SetInteger(name, value ? 1 : 0);
}

// Searches the numbered entries for the one whose Name equals this catalogue's identifier. Without
// a match the result is the next free number: with Count = 2 and Key0 and Key1 belonging to other
// catalogues, it is Key2. A missing Count acts as 0 and leads to Key0. Unless create is set,
// nothing is written and the returned path is merely where an entry would go.
QString TZubUserSettings::GetCatalogKeyPath(TZubConfig &config, bool create)
{
    const QString identifier = config.ReadString(u"VIEWER\\Kennung"_s, QString());
    const int count = std::max(config.ReadAttributeInteger(CatalogsKey, CountName, -1), 0);
    const auto entryKey = [](int n) { return CatalogsKey + u"\\Key"_s + QString::number(n); };
    for (int n = 0; n < count; ++n) {
        QString name;
        if (config.ReadAttribute(entryKey(n), u"Name"_s, name) && name == identifier)
            return entryKey(n);
    }
    if (create) {
        zubconfig::InUpdate(config, [&] {
            config.WriteAttributeInteger(CatalogsKey, CountName, count + 1);
            config.WriteAttribute(entryKey(count), u"Name"_s, identifier);
        });
    }
    return entryKey(count);
}

void TZubUserSettings::Load(TZubConfig &config)
{
    Clear();
    for (const TIntegerSetting &setting : IntegerSettings) {
        const QString name = setting.name.toString();
        const QString userKey = UserKey + name;
        // The user's own value wins over the one under VIEWER, and the built-in default comes
        // last: PixelTree becomes 230 when neither key exists.
        const QString key = config.KeyExists(userKey) ? userKey : ViewerKey + name;
        SetInteger(setting.name, config.ReadInteger(key, setting.defaultValue));
    }

    const QString treeKey = UserKey + UserSetting::ShowTree.toString();
    bool showTree = config.ReadBool(u"VIEWER\\MitTree"_s, true);
    // A false MitTree overrules the user: the user's own choice is looked at only while MitTree is
    // true.
    if (showTree && config.KeyExists(treeKey))
        showTree = config.ReadBool(treeKey, true);
    SetBoolean(UserSetting::ShowTree, showTree);

    const QString belowKey = UserKey + UserSetting::StuecklisteUnten.toString();
    SetBoolean(UserSetting::StuecklisteUnten,
        config.ReadBool(
            config.KeyExists(belowKey) ? belowKey : u"VIEWER\\StuecklisteUnten"_s, false));

    SetBoolean(UserSetting::ShowRelInfoRight,
        config.ReadBool(UserKey + UserSetting::ShowRelInfoRight.toString(), true));

    m_partsListSettings.LoadFromConfig(config, GetCatalogKeyPath(config, false));
    // Has to follow all the reads above, since whatever is in memory now counts as unchanged. A
    // level left out for its unreadable widths is therefore no change by itself.
    RememberLoaded();
    m_loaded = true;
}

QByteArray TZubUserSettings::StoredWidths() const
{
    // Uses the same writer as Save, but on a scratch configuration and under a fixed path, so that
    // the bytes do not depend on the number of the catalogue's entry.
    return StoredByWriter(
        [this](TZubConfig &scratch) { m_partsListSettings.SaveToConfig(scratch, u"Widths"_s); });
}

void TZubUserSettings::RememberLoaded()
{
    m_loadedValues.Clear();
    for (qsizetype i = 0; i < m_values.Count(); ++i) {
        QString name;
        qint32 value = 0;
        m_values.GetPair(i, name, value);
        m_loadedValues.SetValue(name, value);
    }
    m_loadedWidths = StoredWidths();
}

// A value equal to the snapshot is not written, so one that came from VIEWER or a built-in default
// is not copied to USER, and a later change under VIEWER still takes effect. PixelTree loaded as
// 230 and left alone writes nothing; set to 250, it writes 250. With no Load or Save before, the
// snapshot is empty and all values are written.
void TZubUserSettings::Save(TZubConfig &config)
{
    const auto changed = [&](QStringView name) {
        qint32 loaded = 0;
        return !m_loadedValues.TryGetValue(name.toString(), loaded) || loaded != GetInteger(name);
    };
    const QByteArray widths = StoredWidths();
    zubconfig::InUpdate(config, [&] {
        const auto writeInteger = [&](QStringView name) {
            if (changed(name))
                config.WriteInteger(UserKey + name.toString(), GetInteger(name));
        };
        const auto writeBoolean = [&](QStringView name) {
            if (changed(name))
                config.WriteBool(UserKey + name.toString(), GetBoolean(name));
        };
        writeInteger(UserSetting::PixelTree);
        writeInteger(UserSetting::PercentImageLandscape);
        writeInteger(UserSetting::PercentImagePortrait);
        writeBoolean(UserSetting::ShowTree);
        writeBoolean(UserSetting::StuecklisteUnten);
        writeBoolean(UserSetting::ShowRelInfoRight);
        writeInteger(UserSetting::RelInfoFlyerLeft);
        writeInteger(UserSetting::RelInfoFlyerTop);
        writeInteger(UserSetting::RelInfoFlyerWidth);
        writeInteger(UserSetting::RelInfoFlyerHeight);
        // Only changed widths give a new catalogue its entry. The path is worked out before
        // SaveToConfig runs, so Count and Name are written ahead of the settings below them.
        if (widths != m_loadedWidths)
            m_partsListSettings.SaveToConfig(config, GetCatalogKeyPath(config, true));
    });
    // An exception leaving the update skips this step, so the old snapshot stays and the next Save
    // tries the same values again.
    RememberLoaded();
}

// The CDKey list lies below UserKey too, so the stored widths of other catalogues are affected as
// well. The values in memory are emptied and not refilled: GetInteger gives 0 until Load or a
// setter runs.
void TZubUserSettings::Reset(TZubConfig &config)
{
    Clear();
    config.DeleteSubKeys(UserKey);
}
