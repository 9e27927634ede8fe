/*
 * Loads and saves the settings of order exports and answers questions that depend on them, such as
 * field lists, file names and extensions. A TZubExportConfigOrder owns one syntax object, which
 * must be set before loading, because loading fills it but does not choose CSV or XML.
 * TExportWarenkorbSettingsBase adds a name in several languages and stores it under the same path
 * as its configuration. TListExportWarenkorbSettings builds the two standard settings from the
 * stored values or from defaults. The database version decides throughout between the old and the
 * newer layout form.
 */
#include "orders/zub_order_export_config.h"

#include "config/zub_config.h"
#include "config/zub_config_routines.h"
#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_files.h"
#include "model/zub_parts_list_layout.h"
#include "orders/zub_simple_basket.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace
{

// The database version from which the order layouts have their own form.
constexpr double SimpleLayoutVersion = 4.9 - 1e-9;

struct TDataExportedName {
    quint8 Flag;
    const char16_t *Name;
};
// Loading and saving both walk this table, so a new entry takes part in both. Changing a name
// makes flags stored under the old one unreadable.
constexpr TDataExportedName DataExportedNames[] = {
    { OrderDataWithOrderDate, u"WithOrderDate" },
    { OrderDataWithShippingType, u"WithShippingType" },
    { OrderDataWithBillAddr, u"WithBillAddr" },
    { OrderDataWithShippingAddr, u"WithShippingAddr" },
};

} // namespace

// --- TZubExportConfigOrder ----------------------------------------------------------

TZubExportConfigOrder::~TZubExportConfigOrder() = default;

std::unique_ptr<TZubExportConfigOrder> TZubExportConfigOrder::CreateCSV()
{
    std::unique_ptr<TZubExportConfigOrder> config(new TZubExportConfigOrder);
    config->SetSyntax(std::make_unique<TZubExportFileSyntaxOrderCSV>());
    return config;
}

// Both values set here are starting values; a later LoadFromConfig reads the naming mode and the
// syntax again.
std::unique_ptr<TZubExportConfigOrder> TZubExportConfigOrder::CreateXML()
{
    std::unique_ptr<TZubExportConfigOrder> config(new TZubExportConfigOrder);
    config->ModeExportNames = ExportNamesDB;
    auto syntax = std::make_unique<TZubExportFileSyntaxOrderXML>();
    syntax->Compatibility = 0;
    config->SetSyntax(std::move(syntax));
    return config;
}

void TZubExportConfigOrder::LoadFromConfig(TZubConfig &config, const QString &path)
{
    ExportHeaderRequired = config.ReadBool(ConfigSubKey(path, u"ExportHeaderRequired"), true);
    // The flags are rebuilt from zero, so a name missing from the stored list means off, and
    // unknown names are ignored. A list of "WithOrderDate" and "WithBillAddr" sets just those two
    // flags.
    const QStringList exported = config.ReadStrings(ConfigSubKey(path, u"DataExported"));
    DataExported = 0;
    for (const TDataExportedName &name : DataExportedNames) {
        if (exported.contains(QString::fromUtf16(name.Name)))
            DataExported |= name.Flag;
    }
    ReadModeExportNames(config, path);
    // The limit lies slightly below 4.9, so a database version of 4.9 counts as new even if its
    // floating-point value comes out a trace smaller.
    ExportFieldsOrder.ReadFromConfig(config, ConfigSubKey(path, u"ExportFieldsOrder"),
        config.GetDatabaseVersion() < SimpleLayoutVersion, true);
    if (m_syntax) {
        m_syntax->LoadFromConfig(config, path);
        // The replacement destroys the object xml points to, so xml must not be used after it. The
        // Compatibility test below goes through m_syntax again and therefore sees the new object's
        // value.
        auto *xml = dynamic_cast<TZubExportFileSyntaxOrderXML *>(m_syntax.get());
        // a schema-conform order XML keeps nothing of the stored XML values
        if (xml && xml->SchemaConform)
            m_syntax = std::make_unique<TZubExportFileSyntaxOrderXMLSchema>();
        // Compatibility 1 forces both options on; with any other value they keep what they had
        // before the load.
        if (m_syntax->Compatibility == 1) {
            AlignColumns = true;
            Localize = true;
        }
    }
}

void TZubExportConfigOrder::SaveToConfig(TZubConfig &config, const QString &path)
{
    config.BeginUpdate();
    config.WriteBool(ConfigSubKey(path, u"ExportHeaderRequired"), ExportHeaderRequired);
    // The list is written even when it is empty, which is how flags switched off since the last
    // save disappear from the configuration.
    QStringList exported;
    for (const TDataExportedName &name : DataExportedNames) {
        if (Has(name.Flag))
            exported.append(QString::fromUtf16(name.Name));
    }
    config.WriteStrings(ConfigSubKey(path, u"DataExported"), exported);
    WriteModeExportNames(config, path);
    const QString fieldsKey = ConfigSubKey(path, u"ExportFieldsOrder");
    // Old databases get the fields converted to the old layout type. The conversion object is kept
    // between saves, and clearing it stops fields of an earlier save from being written again.
    if (config.GetDatabaseVersion() < SimpleLayoutVersion) {
        if (!m_oldLayout)
            m_oldLayout = std::make_unique<TStuecklistenFelder>();
        m_oldLayout->Clear();
        ExportFieldsOrder.ToStuecklistenFelder(*m_oldLayout);
        config.WriteStuecklistenFelder(fieldsKey, *m_oldLayout);
    } else {
        ExportFieldsOrder.WriteToConfig(config, fieldsKey, QString());
    }
    if (m_syntax)
        m_syntax->SaveToConfig(config, path);
    config.EndUpdate();
}

// --- settings -----------------------------------------------------------------------

TExportWarenkorbSettingsBase::~TExportWarenkorbSettingsBase() = default;

// Copies the names only; the export configuration and Name of this setting stay as they are.
void TExportWarenkorbSettingsBase::AssignDenomination(const TExportWarenkorbSettingsBase &other)
{
    Denomination.Assign(&other.Denomination);
}

// Its update bracket encloses the one opened by the configuration's own SaveToConfig, so the two
// nest.
void TExportWarenkorbSettingsBase::SaveToConfig(TZubConfig &config, const QString &path)
{
    config.BeginUpdate();
    config.WriteMultiSprache(ConfigSubKey(path, u"Denomination"), Denomination);
    ExportConfig->SaveToConfig(config, path);
    config.EndUpdate();
}

void TExportWarenkorbSettingsBase::LoadFromConfig(TZubConfig &config, const QString &path)
{
    config.ReadMultiSprache(ConfigSubKey(path, u"Denomination"), Denomination);
    ExportConfig->LoadFromConfig(config, path);
}

// The comparison is exact, so "xml" in lower case raises the exception just like an unknown type.
std::unique_ptr<TExportWarenkorbSettingsBase> TListExportWarenkorbSettings::MakeSetting(
    const QString &fileType)
{
    if (fileType == u"XML")
        return std::make_unique<TExportWarenkorbSettingsXML>();
    if (fileType == u"CSV")
        return std::make_unique<TExportWarenkorbSettingsCSV>();
    throw QKException(u"TListExportWarenkorbSettings.Load: Invalid File Type"_s);
}

std::unique_ptr<TExportWarenkorbSettingsBase> TListExportWarenkorbSettings::MakeDefaultSetting(
    TZubConfig &config, const QString &fileType)
{
    std::unique_ptr<TExportWarenkorbSettingsBase> setting = MakeSetting(fileType);
    // The names must be filled first, because the loop visits only languages already present. A
    // text "Standard" becomes "Standard CSV" for file type CSV.
    config.TranslateToAllLanguages(setting->Denomination, u"!!Standard"_s);
    for (int i = 0; i < setting->Denomination.Count(); ++i) {
        const QString code = setting->Denomination.GetLanguage(i);
        setting->Denomination.SetText(code, setting->Denomination.GetTextAt(i) + u' ' + fileType);
    }
    return setting;
}

// A completed load leaves two entries, CSV as "Config1" and XML as "Config2", in the order of the
// calls at the end. Other stored configurations are not loaded.
void TListExportWarenkorbSettings::Load(TZubConfig &config)
{
    Clear();
    const QString simple = u"BROVAN\\Export\\ShopBasketSimple"_s;
    // The newer key is used only if the database is new enough and the key exists; a new database
    // without it still reads the older one.
    const QString root
        = config.GetDatabaseVersion() >= SimpleLayoutVersion && config.KeyExists(simple)
        ? simple
        : u"BROVAN\\Export\\ShopBasket"_s;
    const QString configurations = ConfigSubKey(root, u"Configurations");
    const QStringList stored = config.ReadSubKeys(configurations);
    const auto loadStandard = [&](QStringView valueName, const QString &fileType) {
        const QString name = config.ReadString(ConfigSubKey(root, valueName), QString());
        std::unique_ptr<TExportWarenkorbSettingsBase> setting;
        // A stored setting counts only if its name is set, exists below Configurations and has the
        // expected file type. If StandardConfigXML names a CSV entry, the XML default is built
        // instead.
        if (!name.isEmpty() && stored.contains(name)) {
            const QString path = ConfigSubKey(configurations, name);
            if (config.ReadAttribute(ConfigSubKey(path, u"FileSyntax"), u"FileType"_s)
                == fileType) {
                setting = MakeSetting(fileType);
                setting->LoadFromConfig(config, path);
            }
        }
        if (!setting)
            setting = MakeDefaultSetting(config, fileType);
        // Returns the name given by Add, not the stored one: a stored "Config7" loaded first is
        // known as "Config1" from here on.
        return Items(Add(std::move(setting)))->Name;
    };
    StandardConfig = loadStandard(u"StandardConfig", u"CSV"_s);
    StandardConfigXML = loadStandard(u"StandardConfigXML", u"XML"_s);
}

// Overwrites any name the setting had. The number is the size after appending, so the first entry
// has index 0 and name "Config1". Null is refused with -1.
int TListExportWarenkorbSettings::Add(std::unique_ptr<TExportWarenkorbSettingsBase> setting)
{
    if (!setting)
        return -1;
    m_items.push_back(std::move(setting));
    m_items.back()->Name = u"Config"_s + QString::number(m_items.size());
    return int(m_items.size()) - 1;
}

TExportWarenkorbSettingsBase *TListExportWarenkorbSettings::Items(int index) const
{
    // The range test comes first, so a negative index, such as the -1 from Add, never reaches the
    // cast to size_t.
    return index >= 0 && index < Count() ? m_items[size_t(index)].get() : nullptr;
}

TExportWarenkorbSettingsBase *TListExportWarenkorbSettings::FindByName(const QString &name) const
{
    for (const auto &setting : m_items) {
        if (setting->Name == name)
            return setting.get();
    }
    return nullptr;
}

// --- helpers --------------------------------------------------------------------------

void LoadOrderFieldList(TZubConfig &config, TStuecklistenFelderTyp &list)
{
    const QString simpleKey = TSimpleSB::SimpleLayoutKey.toString();
    const QString oldKey = TSimpleSB::OldLayoutKey.toString();
    if (config.GetDatabaseVersion() < SimpleLayoutVersion) {
        list.Clear();
        TStuecklistenFelder layout;
        config.ReadStuecklistenFelder(oldKey, layout);
        OrderFieldsFromStuecklistenFelder(layout, list);
    } else {
        // A new database may still hold only the old layout, so an empty result from the newer key
        // leads to a second read from the old key.
        list.ReadFromConfig(config, simpleKey, false, true);
        if (list.Count() == 0)
            list.ReadFromConfig(config, oldKey, true, true);
    }
    // Every field ends up marked for export, whatever the stored layout said.
    for (int i = 0; i < list.Count(); ++i)
        list.GetItem(i)->InExport = true;
}

// A null configuration or a missing syntax fails both casts and gives false.
bool GetOrderFileNameAsGuid(const TZubExportConfigOrder *config)
{
    TZubExportFileSyntax *syntax = config ? config->Syntax() : nullptr;
    if (auto *xml = dynamic_cast<TZubExportFileSyntaxOrderXML *>(syntax))
        return xml->OrderFileNameAsGuid;
    if (auto *csv = dynamic_cast<TZubExportFileSyntaxOrderCSV *>(syntax))
        return csv->OrderFileNameAsGuid;
    return false;
}

QString MakeOrderFileName(
    const TZubExportConfigOrder *config, const QString &folder, const QString &defaultName)
{
    if (!GetOrderFileNameAsGuid(config))
        return defaultName;
    // Reached only when the check above returned true, which requires a configuration with a
    // syntax, so neither pointer is null here.
    return MakeGuidFileName(folder, QString(), config->Syntax()->Extension, false);
}

namespace
{

// Each call loads both standard settings afresh into a local list. The extension is returned as a
// string of its own because the settings end with the function.
QString StandardExtension(TZubConfig &config, bool xml)
{
    TListExportWarenkorbSettings settings;
    settings.Load(config);
    TExportWarenkorbSettingsBase *setting = xml ? settings.StandardXML() : settings.StandardCSV();
    return setting && setting->ExportConfig->Syntax() ? setting->ExportConfig->Syntax()->Extension
                                                      : QString();
}

} // namespace

QString StandardCSVOrderFileExtension(TZubConfig &config)
{
    return StandardExtension(config, false);
}

QString StandardXMLOrderFileExtension(TZubConfig &config)
{
    return StandardExtension(config, true);
}
