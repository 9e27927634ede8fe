#include "update/zub_program_update.h"

#include "config/zub_config.h"
#include "foundation/archive/zub_signature.h"
#include "foundation/io/zub_big_ini_file.h"
#include "foundation/io/zub_paths.h"
#include "foundation/io/zub_wide_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace
{

QMutex g_baseMutex;
QString g_updaterBase;

} // namespace

QString UpdaterBaseFolder()
{
    {
        QMutexLocker lock(&g_baseMutex);
        if (!g_updaterBase.isEmpty())
            return g_updaterBase;
    }
    if (::geteuid() == 0)
        return u"/var/lib/Vandrel/updater"_s;
    QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty())
        data = QDir::homePath() + u"/.local/share"_s;
    return NormalizePath(data) + u"/Vandrel/updater"_s;
}

void SetUpdaterBaseFolder(const QString &folder)
{
    QMutexLocker lock(&g_baseMutex);
    g_updaterBase = NormalizePath(folder);
}

QString UpdaterFolder(TZubConfig &config)
{
    return UpdaterBaseFolder() + u'/' + config.GetCatalogIdentifier(false);
}

QStringList UpdaterSupportFiles()
{
    return { UpdaterFileName.toString(),
        UpdaterFileName.toString() + DetachedSignatureExt.toString(), u"lang_*.dll"_s,
        u"QKTheme.ini"_s, u"QKTheme.msstyles"_s };
}

void CopySupportFiles(const QString &programFolder, const QString &updaterFolder)
{
    const QDir source(programFolder);
    for (const QString &name : UpdaterSupportFiles()) {
        QStringList files;
        if (name.contains(u'*') || name.contains(u'?'))
            files = source.entryList({ name }, QDir::Files);
        else if (QFileInfo(source.filePath(name)).isFile())
            files = { name };
        for (const QString &file : std::as_const(files)) {
            const QString target = updaterFolder + u'/' + file;
            if (!QFileInfo::exists(target))
                CopyFileKeepingMode(source.filePath(file), target);
        }
    }
}

void CopyFileKeepingMode(const QString &source, const QString &target)
{
    CopyFileWithProgress(source, target, nullptr);
    QFile::setPermissions(target, QFile::permissions(source));
}

TUpdaterSettings CurrentUpdaterSettings(
    TZubConfig &config, const QString &extraParameter, const QString &updateNumber)
{
    TUpdaterSettings settings;
    settings.OrgExe = GetExeName();
    settings.OrgExeCaption = QCoreApplication::applicationName();
    settings.OrgParam = JoinCommandLineParameters(GetCommandLineParameters());
    settings.ExtParam = extraParameter;
    settings.UseQkk = config.GetConfigFileName();
    settings.Language = config.GetViewerLanguage();
    settings.ProgId = QCoreApplication::applicationPid();
    settings.UpdateNr = updateNumber;
    return settings;
}

void WriteUpdaterIni(const QString &fileName, const TUpdaterSettings &settings)
{
    const QString section = u"COMMON"_s;
    TBigIniFile ini(fileName);
    ini.WriteString(section, u"ORGEXE"_s, settings.OrgExe);
    ini.WriteString(section, u"ORGEXECAPTION"_s, settings.OrgExeCaption);
    ini.WriteString(section, u"ORGPARAM"_s, settings.OrgParam);
    ini.WriteString(section, u"EXTPARAM"_s, settings.ExtParam);
    ini.WriteString(section, u"USEQKK"_s, settings.UseQkk);
    ini.WriteString(section, u"LANGUAGE"_s, settings.Language);
    ini.WriteString(section, u"PROGID"_s, QString::number(settings.ProgId));
    ini.WriteString(section, u"UPDATENR"_s, settings.UpdateNr);
    ini.UpdateFile();
}

QStringList GetCommandLineParameters()
{
    return QCoreApplication::arguments().mid(1);
}

QString JoinCommandLineParameters(const QStringList &parameters)
{
    QStringList parts;
    for (const QString &parameter : parameters)
        parts.append(parameter.contains(u' ') ? u'"' + parameter + u'"' : parameter);
    return parts.join(u' ');
}

QStringList RestartArguments(const QStringList &parameters, const QString &projectFile)
{
    static constexpr QStringView word = u"OPENCONFIG";
    QStringList arguments;
    for (const QString &parameter : parameters) {
        const qsizetype at = parameter.toUpper().indexOf(word);
        if (at < 0) {
            arguments.append(parameter);
            continue;
        }
        // The word goes with the switch sign in front of it.
        const qsizetype start = at > 0 ? at - 1 : 0;
        QString replaced = parameter;
        replaced.replace(start, at + word.size() - start, projectFile);
        arguments.append(replaced);
    }
    arguments.append(u'-' + RestartAfterUpdateSwitch.toString());
    return arguments;
}
