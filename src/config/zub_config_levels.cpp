// Parts-list levels and field layouts in the project file.
//
// DATABASE\Stueckliste holds the name of the standard level (StdEbene) and
// below Ebenen one key "K<level>" per level: captions, header lines, icon,
// sort and sheet fields, link colours and shapes, and the level's field
// layout in Felder. A field layout keeps its fields as Felder\Feld1 ... with
// one value per setting; the old form, written for project files below
// format 1.1, names each field's key after the field itself.

#include "config/zub_config.h"

#include "config/config_logging.h"
#include "config/zub_config_batch.h"
#include "config/zub_config_font.h"
#include "config/zub_config_routines.h"

#include "foundation/core/zub_clock.h"
#include "foundation/text/zub_string_list.h"

using namespace Qt::StringLiterals;

namespace
{

const QString PartsListKey = u"DATABASE\\Stueckliste"_s;
const QString LevelsKey = u"DATABASE\\Stueckliste\\Ebenen"_s;
const QString StandardLevelKey = u"DATABASE\\Stueckliste\\StdEbene"_s;
const QString EditListsKey = u"DATABASE\\Edit\\Stueckliste"_s;
const QString SaveVersionName = u"SaveVersion"_s;
// Stamped as an attribute on the Felder key. A layout without the attribute reads as 1, so its
// stored Editing flags are not consulted. The reader compares against this constant: raising it to
// 3 would make layouts saved with 2 ignore their Editing flags as well.
constexpr int CurrentSaveVersion = 2;
// The level cache is built again after 9 minutes 59 seconds.
constexpr qint64 LevelCacheLifeMs = (9 * 60 + 59) * 1000;

// Expects the stored sub-key name with its leading K, not the level's Name.
QString LevelKey(const QString &subKeyName)
{
    return ConfigSubKey(LevelsKey, subKeyName);
}

// n counts from 1 and layoutKey is the key above Felder: for layout key L and n = 1 the result is
// L\Felder\Feld1.
QString FieldKey(const QString &layoutKey, int n)
{
    return layoutKey + u"\\Felder\\Feld"_s + QString::number(n);
}

// Format versions are kept with one decimal.
bool IsOldFormat(double fileVersion)
{
    // Comparing whole tenths keeps binary rounding of the double out of the decision. With a
    // current version of 1.1, a file version of 1.0 gives 10 < 11 and is old, while 1.0999 rounds
    // to 11 and is not.
    return qRound(fileVersion * 10) < qRound(TZubConfig::CurrentConfigFileVersion * 10);
}

// The settings that both forms of a field hold, read with their defaults.
void ReadCommonFieldSettings(
    TZubConfig &config, const QString &key, TStuecklistenFeld &field, int saveVersion)
{
    // Each default stands in for a value the file lacks. Breite and Text are provisional where
    // StdBreite or StdText is true: CompleteStuecklistenFelder replaces them later if the data
    // dictionary knows the field.
    field.StdWidth = config.ReadBool(ConfigSubKey(key, u"StdBreite"_s), true);
    field.Width = config.ReadInteger(ConfigSubKey(key, u"Breite"_s), 50);
    field.StdText = config.ReadBool(ConfigSubKey(key, u"StdText"_s), true);
    field.Visible = config.ReadBool(ConfigSubKey(key, u"Visible"_s), true);
    field.InLinks = config.ReadBool(ConfigSubKey(key, u"InLinksAnzeigen"_s), false);
    field.InFlyer = config.ReadBool(ConfigSubKey(key, u"InFlyerAnzeigen"_s), false);
    field.InRelatedInfo = config.ReadBool(ConfigSubKey(key, u"InRelatedInfoAnzeigen"_s), false);
    field.Mandatory = config.ReadBool(ConfigSubKey(key, u"MussFeld"_s), false);
    // Layouts saved before the flag existed stay editable.
    field.Editing = saveVersion >= CurrentSaveVersion
        ? config.ReadBool(ConfigSubKey(key, u"Editing"_s), true)
        : true;
    field.Language = config.ReadString(ConfigSubKey(key, u"Sprache"_s), QString());
    config.ReadMultiSprache(ConfigSubKey(key, u"Text"_s), field.Caption);
}

// Reads one numbered field of the new form. The key says nothing about the field, so its name
// comes from the Name value. The key names and their types must match those in WriteField.
void ReadField(TZubConfig &config, const QString &key, TStuecklistenFeld &field, int saveVersion)
{
    field.SetName(config.ReadString(ConfigSubKey(key, u"Name"_s), QString()));
    ReadCommonFieldSettings(config, key, field, saveVersion);
    field.ColumnFilterEnabled = config.ReadBool(ConfigSubKey(key, u"ColumnFilterEnabled"_s), false);
    field.SearchDisjunctive = config.ReadBool(ConfigSubKey(key, u"SearchDisjunctive"_s), false);
    // UsageKind is stored as a flag: WriteField writes true for any non-zero kind, and true comes
    // back as 1.
    field.UsageKind = config.ReadBool(ConfigSubKey(key, u"Verwendungsfeld"_s), false) ? 1 : 0;
    field.UrlParamName = config.ReadString(ConfigSubKey(key, u"URLParamName"_s), QString());
    field.InExport = config.ReadBool(ConfigSubKey(key, u"InExport"_s), false);
    field.NoManEdit = config.ReadBool(ConfigSubKey(key, u"NoManEdit"_s), false);
    field.Accumulation = config.ReadBool(ConfigSubKey(key, u"Accumulation"_s), false);
    field.CharCase = quint8(config.ReadInteger(ConfigSubKey(key, u"CharCase"_s), 0));
    field.ExportName = config.ReadString(ConfigSubKey(key, u"ExportName"_s), QString());
    field.ExactSearch = config.ReadBool(ConfigSubKey(key, u"ExactSearch"_s), false);
    field.OnlyTextIdAllowed = config.ReadBool(ConfigSubKey(key, u"OnlyTextIdAllowed"_s), false);
}

// Leaves the key out for an empty value, which reads back the same because the readers default to
// an empty string. It does not remove an existing key, so the callers delete the old field keys
// before they write.
void WriteStringIfSet(TZubConfig &config, const QString &key, const QString &value)
{
    if (!value.isEmpty())
        config.WriteString(key, value);
}

// Counterpart of ReadField. A setting added to one has to be added to the other under the same key
// name, or it falls back to its default after the next save and load.
void WriteField(TZubConfig &config, const QString &key, const TStuecklistenFeld &field)
{
    config.WriteString(ConfigSubKey(key, u"Name"_s), field.Name());
    config.WriteBool(ConfigSubKey(key, u"StdBreite"_s), field.StdWidth);
    config.WriteInteger(ConfigSubKey(key, u"Breite"_s), field.Width);
    config.WriteBool(ConfigSubKey(key, u"StdText"_s), field.StdText);
    config.WriteBool(ConfigSubKey(key, u"Visible"_s), field.Visible);
    config.WriteBool(ConfigSubKey(key, u"InLinksAnzeigen"_s), field.InLinks);
    config.WriteBool(ConfigSubKey(key, u"InFlyerAnzeigen"_s), field.InFlyer);
    config.WriteBool(ConfigSubKey(key, u"InRelatedInfoAnzeigen"_s), field.InRelatedInfo);
    config.WriteBool(ConfigSubKey(key, u"MussFeld"_s), field.Mandatory);
    config.WriteBool(ConfigSubKey(key, u"Editing"_s), field.Editing);
    config.WriteBool(ConfigSubKey(key, u"ColumnFilterEnabled"_s), field.ColumnFilterEnabled);
    config.WriteBool(ConfigSubKey(key, u"SearchDisjunctive"_s), field.SearchDisjunctive);
    WriteStringIfSet(config, ConfigSubKey(key, u"Sprache"_s), field.Language);
    config.WriteMultiSprache(ConfigSubKey(key, u"Text"_s), field.Caption);
    config.WriteBool(ConfigSubKey(key, u"Verwendungsfeld"_s), field.UsageKind != 0);
    WriteStringIfSet(config, ConfigSubKey(key, u"URLParamName"_s), field.UrlParamName);
    config.WriteBool(ConfigSubKey(key, u"InExport"_s), field.InExport);
    config.WriteBool(ConfigSubKey(key, u"NoManEdit"_s), field.NoManEdit);
    config.WriteBool(ConfigSubKey(key, u"Accumulation"_s), field.Accumulation);
    config.WriteInteger(ConfigSubKey(key, u"CharCase"_s), quint8(field.CharCase));
    WriteStringIfSet(config, ConfigSubKey(key, u"ExportName"_s), field.ExportName);
    config.WriteBool(ConfigSubKey(key, u"ExactSearch"_s), field.ExactSearch);
    config.WriteBool(ConfigSubKey(key, u"OnlyTextIdAllowed"_s), field.OnlyTextIdAllowed);
}

// Writes exactly the settings that ReadCommonFieldSettings reads. The name is not written because
// the key itself carries it, and the settings that only ReadField knows, such as CharCase or
// ExportName, have no place in the old form.
void WriteOldFormField(TZubConfig &config, const QString &key, const TStuecklistenFeld &field)
{
    config.WriteBool(ConfigSubKey(key, u"StdBreite"_s), field.StdWidth);
    config.WriteInteger(ConfigSubKey(key, u"Breite"_s), field.Width);
    config.WriteBool(ConfigSubKey(key, u"StdText"_s), field.StdText);
    config.WriteBool(ConfigSubKey(key, u"Visible"_s), field.Visible);
    config.WriteBool(ConfigSubKey(key, u"InLinksAnzeigen"_s), field.InLinks);
    config.WriteBool(ConfigSubKey(key, u"InFlyerAnzeigen"_s), field.InFlyer);
    config.WriteBool(ConfigSubKey(key, u"InRelatedInfoAnzeigen"_s), field.InRelatedInfo);
    config.WriteBool(ConfigSubKey(key, u"MussFeld"_s), field.Mandatory);
    config.WriteBool(ConfigSubKey(key, u"Editing"_s), field.Editing);
    WriteStringIfSet(config, ConfigSubKey(key, u"Sprache"_s), field.Language);
    config.WriteMultiSprache(ConfigSubKey(key, u"Text"_s), field.Caption);
}

// Fills what belongs to the level itself; its fields and key fields are read by the caller
// afterwards.
void ReadLevelSettings(TZubConfig &config, const QString &key, TEbenenDaten &level)
{
    config.ReadMultiSprache(ConfigSubKey(key, u"Text"_s), level.Caption);
    config.ReadMultiSprache(ConfigSubKey(key, u"UeberschriftText"_s), level.HeadingText);
    level.HeadingFields = config.ReadStrings(ConfigSubKey(key, u"UeberschriftFelder"_s));
    config.ReadMultiSprache(ConfigSubKey(key, u"UeberschriftText2"_s), level.HeadingText2);
    level.HeadingFields2 = config.ReadStrings(ConfigSubKey(key, u"UeberschriftFelder2"_s));
    level.Icon = config.ReadFileName(ConfigSubKey(key, u"Icon"_s), QString());
    level.IconTransparent
        = config.ReadAttributeBool(ConfigSubKey(key, u"Icon"_s), u"Transparent"_s, true);
    level.SortFeld = config.ReadString(ConfigSubKey(key, u"SortFeld"_s), QString());
    level.BlattIndexFeld = config.ReadString(ConfigSubKey(key, u"BlattIndexFeld"_s), QString());
    // Link keys count from 0, unlike the field keys. The value already in the level serves as the
    // default, so a missing LinkColor0 leaves the first colour as the level was constructed with
    // it.
    for (int n = 0; n < TEbenenDaten::LinkCount; ++n) {
        const QString number = QString::number(n);
        level.LinkColor[size_t(n)] = TColorToQColor(config.ReadInteger(
            key + u"\\LinkColor"_s + number, QColorToTColor(level.LinkColor[size_t(n)])));
        level.LinkForm[size_t(n)]
            = quint8(config.ReadInteger(key + u"\\LinkForm"_s + number, level.LinkForm[size_t(n)]));
    }
}

// Counterpart of ReadLevelSettings. KeyFeld, KeyFeld3D and the matrix are not written here but by
// WriteStuecklistenFelder.
void WriteLevelSettings(TZubConfig &config, const QString &key, const TEbenenDaten &level)
{
    config.WriteString(ConfigSubKey(key, u"SortFeld"_s), level.SortFeld);
    config.WriteString(ConfigSubKey(key, u"BlattIndexFeld"_s), level.BlattIndexFeld);
    config.WriteMultiSprache(ConfigSubKey(key, u"Text"_s), level.Caption);
    config.WriteMultiSprache(ConfigSubKey(key, u"UeberschriftText"_s), level.HeadingText);
    config.WriteStrings(ConfigSubKey(key, u"UeberschriftFelder"_s), level.HeadingFields);
    config.WriteMultiSprache(ConfigSubKey(key, u"UeberschriftText2"_s), level.HeadingText2);
    config.WriteStrings(ConfigSubKey(key, u"UeberschriftFelder2"_s), level.HeadingFields2);
    config.WriteFileName(ConfigSubKey(key, u"Icon"_s), level.Icon);
    config.WriteAttributeBool(
        ConfigSubKey(key, u"Icon"_s), u"Transparent"_s, level.IconTransparent);
    for (int n = 0; n < TEbenenDaten::LinkCount; ++n) {
        const QString number = QString::number(n);
        config.WriteInteger(
            key + u"\\LinkColor"_s + number, QColorToTColor(level.LinkColor[size_t(n)]));
        config.WriteInteger(key + u"\\LinkForm"_s + number, level.LinkForm[size_t(n)]);
    }
    // The old form has no other place that writes this stamp, and without it the Editing flags
    // from WriteOldFormField would be ignored on reading. For the new form WriteStuecklistenFelder
    // writes it again after it has rebuilt the sub-keys.
    config.WriteAttributeInteger(
        ConfigSubKey(key, u"Felder"_s), SaveVersionName, CurrentSaveVersion);
}

} // namespace

// --- levels ---------------------------------------------------------------------------

void TZubConfig::ReadStuecklistenDescription(TStuecklistenDescription &description)
{
    // Works in two passes: the first adds one named level per sub-key, the second fills level i
    // from sub-key i. This holds only while Add appends each level at the end and neither list is
    // changed in between.
    description.Clear();
    const QStringList subKeys = ReadSubKeys(LevelsKey);
    description.StandardLevel = ReadString(StandardLevelKey, QString());
    for (const QString &subKey : subKeys) {
        auto level = std::make_unique<TEbenenDaten>();
        // Drops the K that the writer puts before the name: "K12" gives the level "12".
        level->Name = subKey.mid(1);
        description.Add(std::move(level));
    }
    for (int i = 0; i < description.Count(); ++i) {
        TEbenenDaten &level = *description.GetEbene(i);
        const QString key = LevelKey(subKeys.at(i));
        ReadLevelSettings(*this, key, level);

        const QString fieldsKey = ConfigSubKey(key, u"Felder"_s);
        const int saveVersion = ReadAttributeInteger(fieldsKey, SaveVersionName, 1);
        const QStringList names = ReadSubKeys(fieldsKey);
        // The first key decides for the whole layout: Feld1 means the new form, KATALOG.K_POS the
        // old one. An empty Felder key also goes to the new reader, which then gives no fields but
        // still reads the key fields and the matrix. The empty test has to come first, as first()
        // needs an element.
        if (names.isEmpty() || names.first().startsWith(u"Feld"_s)) {
            ReadStuecklistenFelder(key, level);
            continue;
        }
        // The old form: each field's key is named after the field. Its key
        // fields are read as in the new form, so that an old project still
        // links rows and hotspots.
        level.Clear();
        // Clearing the layout comes after ReadLevelSettings, so Clear on a level must leave
        // captions, icon and link settings alone; otherwise they would be lost here.
        level.KeyFeld = ReadString(ConfigSubKey(key, u"KeyFeld"_s), u"KATALOG.K_POS"_s);
        level.KeyFeld3D = ReadString(ConfigSubKey(key, u"KeyFeld3D"_s), QString());
        for (const QString &name : names) {
            auto field = std::make_unique<TStuecklistenFeld>();
            field->SetName(name);
            ReadCommonFieldSettings(*this, ConfigSubKey(fieldsKey, name), *field, saveVersion);
            level.Add(std::move(field));
        }
        // The new form gets this step inside ReadStuecklistenFelder; the old form has to ask for
        // it.
        CompleteStuecklistenFelder(level);
    }
}

// Replaces all stored levels by those of the description, in its order. Levels missing from the
// description are gone from the project file afterwards.
void TZubConfig::WriteStuecklistenDescription(const TStuecklistenDescription &description)
{
    zubconfig::InUpdate(*this, [&] {
        ClearCaches();
        QStringList subKeys;
        for (int i = 0; i < description.Count(); ++i)
            subKeys.append(u'K' + description.GetEbene(i)->Name);
        // The old keys go before the new list is written, so nothing of a removed or renamed level
        // remains. The order of subKeys becomes the order in which the levels are read back, and
        // subKeys[i] belongs to level i in the loop below.
        DeleteSubKeys(LevelsKey);
        WriteSubKeys(LevelsKey, subKeys);
        WriteString(StandardLevelKey, description.StandardLevel);

        // The version of the open project file chooses the form, so an older project keeps the
        // form it already has.
        const bool oldForm = IsOldFormat(GetFileVersion());
        for (int i = 0; i < description.Count(); ++i) {
            const TEbenenDaten &level = *description.GetEbene(i);
            const QString key = LevelKey(subKeys.at(i));
            WriteLevelSettings(*this, key, level);
            if (!oldForm) {
                WriteStuecklistenFelder(key, level);
                continue;
            }
            const QString fieldsKey = ConfigSubKey(key, u"Felder"_s);
            QStringList names;
            for (int n = 0; n < level.Count(); ++n) {
                const QString name = level.GetFeld(n)->Name();
                // In the old form the name is the key, so a nameless field cannot be stored. Both
                // loops leave it out, so that no field is written to a key that is missing from
                // names. The new form keeps such a field, with an empty Name value.
                if (name.isEmpty())
                    qCWarning(lcConfig).noquote()
                        << "a field without a name is left out of level" << level.Name;
                else
                    names.append(name);
            }
            DeleteSubKeys(fieldsKey);
            WriteSubKeys(fieldsKey, names);
            for (int n = 0; n < level.Count(); ++n) {
                const TStuecklistenFeld &field = *level.GetFeld(n);
                if (!field.Name().isEmpty())
                    WriteOldFormField(*this, ConfigSubKey(fieldsKey, field.Name()), field);
            }
        }
    });
}

// Reads the levels in whichever form they are stored and writes them in the form that fits the
// file version at this moment. The local description keeps the data apart from the cache, which
// the writer clears before it writes.
void TZubConfig::RewritePartsListLevels()
{
    TStuecklistenDescription description;
    GetStuecklistenDescription(description);
    WriteStuecklistenDescription(description);
}

// Returns the levels for the current Variant from the cache, reading them on a miss. The object is
// shared with later callers, so a change made through the reference shows up for them too; use
// GetStuecklistenDescription for an object of your own.
IRefStuecklistenDescription TZubConfig::GetStuecklistenDescriptionRef()
{
    CheckCaches();
    const double version = GetDatabaseVersion();
    // One time stamp and one database version cover the cached levels of all variants, so they
    // expire together. A variant added 9 minutes after the first is dropped with it once more than
    // 599000 ms have passed since the first was built.
    if (m_partsListCache.Count() > 0
        && (version != m_partsListVersion || ClockMs() - m_partsListBuilt > LevelCacheLifeMs))
        m_partsListCache.Clear();
    if (IRefStuecklistenDescription cached = m_partsListCache.Get(Variant))
        return cached;
    // Stamped only for the first entry; a later variant must not extend the life of the older
    // ones. The stamp is taken before reading, so the time spent reading counts towards the life.
    if (m_partsListCache.Count() == 0) {
        m_partsListBuilt = ClockMs();
        m_partsListVersion = version;
    }
    // The entry goes into the cache only after it has been read in full; if reading throws, no
    // half-filled description stays behind.
    auto reference = std::make_shared<TRefStuecklistenDescription>();
    ReadStuecklistenDescription(*reference->GetDescription());
    m_partsListCache.Put(Variant, reference);
    return reference;
}

void TZubConfig::GetStuecklistenDescription(TStuecklistenDescription &description)
{
    description.Assign(*GetStuecklistenDescriptionRef()->GetDescription());
}

// Lists the level names in stored order. With withEditLists the names of the edit lists follow,
// each without the first letter of its key and only if it is not in the list yet. The comparison
// is case-sensitive.
QStringList TZubConfig::GetStuecklistenNames(bool withEditLists)
{
    QStringList names;
    const IRefStuecklistenDescription levels = GetStuecklistenDescriptionRef();
    for (int i = 0; i < levels->GetDescription()->Count(); ++i)
        names.append(levels->GetDescription()->GetEbene(i)->Name);
    if (withEditLists) {
        for (const QString &subKey : ReadSubKeys(ConfigSubKey(EditListsKey, u"Items"_s))) {
            const QString name = subKey.mid(1);
            if (!names.contains(name))
                names.append(name);
        }
    }
    return names;
}

// --- field layouts -----------------------------------------------------------------

void TZubConfig::ReadStuecklistenFelder(const QString &key, TStuecklistenFelder &layout)
{
    layout.Clear();
    // A layout without a stored KeyFeld falls back to KATALOG.K_POS; KeyFeld3D stays empty.
    layout.KeyFeld = ReadString(ConfigSubKey(key, u"KeyFeld"_s), u"KATALOG.K_POS"_s);
    layout.KeyFeld3D = ReadString(ConfigSubKey(key, u"KeyFeld3D"_s), QString());
    const QString fieldsKey = ConfigSubKey(key, u"Felder"_s);
    const int saveVersion = ReadAttributeInteger(fieldsKey, SaveVersionName, 1);
    // The fields are numbered whatever their keys are called.
    const int count = int(ReadSubKeys(fieldsKey).size());
    // Only the number of sub-keys is used, and the keys are then built from Feld1 upwards. The
    // numbering must therefore run without gaps, as WriteStuecklistenFelder leaves it.
    for (int n = 1; n <= count; ++n) {
        auto field = std::make_unique<TStuecklistenFeld>();
        ReadField(*this, FieldKey(key, n), *field, saveVersion);
        layout.Add(std::move(field));
    }

    const QString matrixKey = ConfigSubKey(key, u"Matrix"_s);
    // Has to come before the other matrix settings: the product dialog's layout is used only while
    // the matrix is enabled. Without a stored flag the matrix is off.
    SetMatrixEnabled(layout.Matrix, ReadBool(ConfigSubKey(matrixKey, u"Enabled"_s), false));
    if (layout.Matrix.Enabled()) {
        layout.Matrix.Width = ReadInteger(ConfigSubKey(matrixKey, u"Width"_s), layout.Matrix.Width);
        layout.Matrix.Height
            = ReadInteger(ConfigSubKey(matrixKey, u"Height"_s), layout.Matrix.Height);
        layout.Matrix.HeadingFields = ReadStrings(matrixKey + u"\\Heading\\Fields"_s);
        ReadMultiSprache(matrixKey + u"\\Heading\\Text"_s, layout.Matrix.HeadingText);
        // The dialog is a full layout with its own fields, key fields and matrix below
        // Matrix\ProductDialog. The recursion ends at the first layout whose matrix is not
        // enabled.
        ReadStuecklistenFelder(
            ConfigSubKey(matrixKey, u"ProductDialog"_s), *layout.Matrix.ProductDialog());
    }
    // Comes last because it needs each field's name and its StdWidth and StdText flags.
    CompleteStuecklistenFelder(layout);
}

// Stores a layout in the new form below key. It is called for levels and, through itself, for
// nested product dialogs, so updates opened by InUpdate may be nested.
void TZubConfig::WriteStuecklistenFelder(const QString &key, const TStuecklistenFelder &layout)
{
    zubconfig::InUpdate(*this, [&] {
        WriteString(ConfigSubKey(key, u"KeyFeld"_s), layout.KeyFeld);
        WriteString(ConfigSubKey(key, u"KeyFeld3D"_s), layout.KeyFeld3D);
        const QString fieldsKey = ConfigSubKey(key, u"Felder"_s);
        // Every field is written anew: settings a field no longer has (an
        // optional text now empty) do not survive from an earlier save.
        QStringList names;
        // Keys count from 1 while GetFeld counts from 0, so Feld1 holds field 0.
        for (int n = 1; n <= layout.Count(); ++n)
            names.append(u"Feld"_s + QString::number(n));
        DeleteSubKeys(fieldsKey);
        WriteSubKeys(fieldsKey, names);
        WriteAttributeInteger(fieldsKey, SaveVersionName, CurrentSaveVersion);
        for (int n = 1; n <= layout.Count(); ++n)
            WriteField(*this, FieldKey(key, n), *layout.GetFeld(n - 1));

        const QString matrixKey = ConfigSubKey(key, u"Matrix"_s);
        // Removes the whole branch, including a product dialog from an earlier save. The missing
        // Enabled value then reads back as false. The return leaves only the lambda, so InUpdate
        // still finishes normally.
        if (!layout.Matrix.Enabled()) {
            DeleteKey(matrixKey);
            return;
        }
        WriteBool(ConfigSubKey(matrixKey, u"Enabled"_s), true);
        WriteInteger(ConfigSubKey(matrixKey, u"Width"_s), layout.Matrix.Width);
        WriteInteger(ConfigSubKey(matrixKey, u"Height"_s), layout.Matrix.Height);
        WriteStrings(matrixKey + u"\\Heading\\Fields"_s, layout.Matrix.HeadingFields);
        WriteMultiSprache(matrixKey + u"\\Heading\\Text"_s, layout.Matrix.HeadingText);
        WriteStuecklistenFelder(
            ConfigSubKey(matrixKey, u"ProductDialog"_s), *layout.Matrix.ProductDialog());
    });
}

// Brings one field in line with the data dictionary. Width and caption are replaced only where the
// field asks for the standard ones; the multi-language flag is set in either case, the array flag
// only for a known field.
void TZubConfig::CompleteStuecklistenFeld(TStuecklistenFeld &field)
{
    // Held in a local variable for the whole method, because dictionary and found point into the
    // description behind it.
    const IRefZubDataBaseDescription reference = GetDataBaseDescriptionRef();
    const TZubDataBaseDescription &dictionary = *reference->GetDescription();
    const TZubDataBaseField *found = dictionary.FindFieldDotted(field.Name());
    if (!found) {
        // A name the dictionary does not know has no size to take over, so a standard width
        // becomes 20. The caption stays as it was read.
        if (field.StdWidth)
            field.Width = 20;
        field.MultiLanguage = false;
        return;
    }
    // A multi-language text takes the dictionary's common text length, any other field its own
    // size: a plain field of size 30 gets width 30, whatever Breite held.
    if (field.StdWidth)
        field.Width = found->MultiLanguage ? dictionary.GetTextLength() : found->Size();
    if (field.StdText)
        found->GetCaptions(field.Caption, GetViewerLanguages(false));
    field.MultiLanguage = found->MultiLanguage;
    field.ArrayField = found->IsArray();
}

// Completes only the fields found in the dictionary. An unknown field keeps what was read: with
// StdBreite true and a stored Breite of 50 it stays at 50, whereas a direct call of
// CompleteStuecklistenFeld would set 20.
void TZubConfig::CompleteStuecklistenFelder(TStuecklistenFelder &layout)
{
    const IRefZubDataBaseDescription reference = GetDataBaseDescriptionRef();
    const TZubDataBaseDescription &dictionary = *reference->GetDescription();
    for (int i = 0; i < layout.Count(); ++i) {
        if (dictionary.FindFieldDotted(layout.GetFeld(i)->Name()))
            CompleteStuecklistenFeld(*layout.GetFeld(i));
    }
}

void TZubConfig::ReadStuecklistenFelderEditListe(
    const QString &key, TStuecklistenFelderEditListe &list)
{
    // Same two passes as for the levels: items are first added by name, then filled from the
    // sub-key at the same index, so Add must keep the order.
    list.Clear();
    list.StdTyp = ReadString(ConfigSubKey(key, u"StdTyp"_s), QString());
    const QString itemsKey = ConfigSubKey(key, u"Items"_s);
    const QStringList subKeys = ReadSubKeys(itemsKey);
    for (const QString &subKey : subKeys) {
        auto item = std::make_unique<TStuecklistenFelderEdit>();
        item->Name = subKey.mid(1);
        list.Add(std::move(item));
    }
    for (int i = 0; i < list.Count(); ++i)
        ReadStuecklistenFelder(ConfigSubKey(itemsKey, subKeys.at(i)), *list.GetItem(i));
}

// --- info headers --------------------------------------------------------------------

void TZubConfig::ReadInfoHeader(const QString &prefix, TInfoHeader &header,
    const QString &defaultText, const QString &sourceText)
{
    // The prefix is joined without a separator, so it must bring its own: "A\Kopf" leads to
    // A\KopfText and A\KopfFelder, "A\" to A\Text and A\Felder.
    ReadMultiSprache(prefix + u"Text"_s, header.Caption, sourceText);
    header.Lines = ReadStrings(prefix + u"Felder"_s);
    // An empty list cannot be told from a missing one, so a header saved without lines comes back
    // with the default lines.
    if (header.Lines.isEmpty())
        TextToStrings(header.Lines, defaultText);
}

// Takes the same prefix as ReadInfoHeader. Default lines that were filled in on reading are
// written like any others and are fixed in the file from then on.
void TZubConfig::WriteInfoHeader(const QString &prefix, const TInfoHeader &header)
{
    zubconfig::InUpdate(*this, [&] {
        WriteMultiSprache(prefix + u"Text"_s, header.Caption);
        WriteStrings(prefix + u"Felder"_s, header.Lines);
    });
}
