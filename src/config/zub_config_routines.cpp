#include "config/zub_config_routines.h"

#include "config/zub_api_global_params.h"
#include "config/zub_config.h"
#include "config/zub_config_batch.h"

#include "model/zub_catalogue_schema.h"
#include "model/zub_parts_list_layout.h"
#include "foundation/io/zub_files.h"
#include "foundation/io/zub_paths.h"
#include "foundation/text/zub_format.h"
#include "foundation/text/zub_string_utils.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"

using namespace Qt::StringLiterals;

int CompareDatabaseVersions(double a, double b)
{
    constexpr double tolerance = 1e-6;
    if (a < b - tolerance)
        return -1;
    return a > b + tolerance ? 1 : 0;
}

namespace
{

QString VersionText(double version)
{
    return WideFormat(u"%.1f"_s, version);
}

void CopyKeyTree(TZubConfig &config, const QString &source, const QString &target, bool withSubKeys)
{
    int type = 0;
    QString value;
    if (config.ReadRawData(source, type, value))
        config.WriteRawData(target, type, value);
    const QStringList attributes = config.ReadAttributes(source);
    for (const QString &line : attributes) {
        const qsizetype bar = line.indexOf(u'|');
        if (bar < 0)
            config.WriteAttribute(target, line, QString());
        else
            config.WriteAttribute(target, line.left(bar), line.mid(bar + 1));
    }
    if (!withSubKeys)
        return;
    const QStringList subKeys = config.ReadSubKeys(source);
    for (const QString &name : subKeys)
        CopyKeyTree(config, source + u'\\' + name, target + u'\\' + name, true);
}

} // namespace

bool CheckDatabaseVersion(TZubConfig &config)
{
    const double version = config.GetDatabaseVersion();
    if (CompareDatabaseVersions(version, MinDatabaseVersion) < 0) {
        const QStringList lines {
            WideFormat(TranslateW(u"!!Die aktuelle Datenbankversion ist %.1f."_s), version),
            WideFormat(TranslateW(u"!!Mit der verwendeten MOLVERANT Version können nur "
                                  u"Datenbanken ab der Version %.1f geöffnet werden."_s),
                MinDatabaseVersion),
            TranslateW(u"!!Bitte konvertieren Sie die Datenbank mit einer älteren MOLVERANT "
                       u"Version auf die dort verfügbare höchstmögliche Datenbankversion."_s),
        };
        NotifyUser(lines.join(u"\r\n"_s), mtError);
        return false;
    }
    if (CompareDatabaseVersions(version, CurrentDatabaseVersion) <= 0) {
        if (config.IsAuthoringMode()
            && CompareDatabaseVersions(version, ConversionDatabaseVersion) < 0)
            NotifyUser(WideFormat(TranslateW(u"!!Die Datenbank hat die Version %s. Diese sollten "
                                             u"Sie auf die aktuelle Version konvertieren."_s),
                           VersionText(version)),
                mtWarning);
        return true;
    }
    NotifyUser(TranslateW(u"!!Die Datenbank wurde mit einer neueren Version des MOLVERANTS "
                          u"erzeugt und kann nicht geöffnet werden"_s),
        mtError);
    return false;
}

bool CheckDbmsVersion(const QString &serverVersion, const QString &lowestVersion)
{
    if (CompareVersions(serverVersion, lowestVersion) >= 0)
        return true;
    NotifyUser(WideFormat(TranslateW(u"!!Die Version %s des DBMS wird nicht mehr unterstützt. "
                                     u"Bitte aktualisieren Sie mindesten auf Version %s"_s),
                   serverVersion, lowestVersion),
        mtError);
    return false;
}

bool IsDatabaseVersion46(TZubConfig &config)
{
    return CompareDatabaseVersions(config.GetDatabaseVersion(), 4.6) >= 0;
}

bool IsPriceDisplayActive(TZubConfig &config)
{
    const QString enabled = GetGlobalParam(u"PriceEnabled"_s);
    if (!enabled.isEmpty())
        return TextToBool(enabled);
    return config.ReadBool(u"VIEWER\\Preis\\aktiv"_s, false);
}

QString GetLevelIcon(const TStuecklistenDescription *levels, const QString &levelName)
{
    const TEbenenDaten *level = levels != nullptr ? levels->GetEbeneOrStandard(levelName) : nullptr;
    if (level == nullptr || level->Icon.isEmpty())
        return QString();
    const QString path = FindPathNoCase(level->Icon);
    return WideFileExists(path) ? path : QString();
}

bool IsLevelIconTransparent(const TStuecklistenDescription *levels, const QString &levelName)
{
    const TEbenenDaten *level = levels != nullptr ? levels->GetEbeneOrStandard(levelName) : nullptr;
    return level == nullptr || level->IconTransparent;
}

QString GetLevelIcon(TZubConfig &config, const QString &levelName)
{
    const IRefStuecklistenDescription levels = config.GetStuecklistenDescriptionRef();
    return GetLevelIcon(levels ? levels->GetDescription() : nullptr, levelName);
}

bool IsLevelIconTransparent(TZubConfig &config, const QString &levelName)
{
    const IRefStuecklistenDescription levels = config.GetStuecklistenDescriptionRef();
    return IsLevelIconTransparent(levels ? levels->GetDescription() : nullptr, levelName);
}

void RemoveSpecialColumns(TStuecklistenFelder *layout)
{
    if (layout == nullptr)
        return;
    static const QStringList pseudoTables { u"INFO"_s, u"ZUSATZ"_s, u"BAUGRUPPEN"_s };
    for (int i = layout->Count() - 1; i >= 0; --i) {
        if (pseudoTables.contains(layout->GetFeld(i)->GetTableName()))
            layout->Delete(i);
    }
}

bool CopyToCdOrg(TZubConfig &config, const QString &key)
{
    const QString source = key.startsWith(u'\\') ? key.mid(1) : key;
    const QString target = u"USER\\CDORG\\"_s + source;
    zubconfig::InUpdate(config, [&] {
        config.DeleteKey(target);
        CopyKeyTree(config, source, target, !source.isEmpty());
    });
    return true;
}
