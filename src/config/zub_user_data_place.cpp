#include "config/zub_user_data_place.h"

#include "config/config_logging.h"
#include "config/zub_config.h"
#include "config/zub_config_batch.h"
#include "config/zub_config_xml_fast.h"
#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_paths.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace
{

QString CatalogueFolder(TZubConfig &config)
{
    const QString project = config.GetConfigFileName();
    return project.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(project).absolutePath());
}

// The file of the user's copy of a branch ("VIEWER\Print" -> "VIEWER_Print.cfg").
QString BranchFileName(const QString &branch)
{
    return QString(branch).replace(u'\\', u'_') + u".cfg"_s;
}

} // namespace

bool CatalogueIsReadOnly(TZubConfig &config)
{
    // (the project file counts as protected also when its folder cannot be
    // written: its new content goes to a file beside it)
    return config.CdStart || config.IsWriteProtected(false);
}

QString UserDataPlace(TZubConfig &config, const QString &path)
{
    const QString folder = CatalogueFolder(config);
    if (path.isEmpty() || folder.isEmpty())
        return path;
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (!(clean + u'/').startsWith(folder + u'/') || !CatalogueIsReadOnly(config))
        return path;
    const QString user = QDir::cleanPath(NormalizePath(config.GetUserPath()));
    return clean == folder ? user : user + u'/' + QDir(folder).relativeFilePath(clean);
}

const QStringList &UsersConfigBranches()
{
    static const QStringList branches { u"PRINT"_s, u"PRINTUSER"_s, u"VIEWER\\Print"_s,
        u"BROVAN\\IMPORT"_s, u"Variants"_s };
    return branches;
}

void MountUsersConfigBranches(TZubConfig &config)
{
    if (config.IsAuthoringMode() || !CatalogueIsReadOnly(config))
        return;
    const QString folder = QDir::cleanPath(NormalizePath(config.GetUserPath())) + u"/Settings"_s;
    if (!QDir().mkpath(folder)) {
        qCWarning(lcConfig).noquote()
            << "the user's settings of the catalogue cannot be kept in" << folder;
        return;
    }
    QStringList branches = UsersConfigBranches();
    // Without a user configuration file (a project named on the command
    // line) the user's settings live in the project's own USER branch: the
    // user's copy of it then.
    if (QFileInfo(config.GetFileNameOfKey(u"USER"_s)) == QFileInfo(config.GetConfigFileName()))
        branches.prepend(u"USER"_s);
    for (const QString &branch : std::as_const(branches)) {
        const QString file = folder + u'/' + BranchFileName(branch);
        try {
            if (!QFileInfo::exists(file)) {
                // the catalogue's branch as the vendor shipped it, then the user's
                TZubConfigXMLFast project;
                project.OpenFile(config.GetConfigFileName());
                TZubConfigXMLFast own;
                own.OpenFile(file);
                zubconfig::InBatch(own, [&] {
                    own.CopyKeyFrom(project, branch);
                    // a file that holds no value yet is written all the same
                    own.WriteString(u"Catalogue"_s, config.GetCatalogIdentifier(false));
                });
            }
            config.MountConfigFile(branch, file, true);
        } catch (const std::exception &e) {
            qCWarning(lcConfig).noquote() << "the user's copy of" << branch
                                          << "was not opened:" << GetExceptionMessage(e);
        }
    }
}
