#include "foundation/system/zub_system_folders.h"

#include "foundation/system/zub_registry.h"

#include <QDir>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace
{

const QString kCurrentVersion = u"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion"_s;

// Folders are handed on without a trailing separator (the root stays "/").
QString WithoutTrailingSeparator(QString path)
{
    while (path.size() > 1 && (path.endsWith(u'/') || path.endsWith(u'\\')))
        path.chop(1);
    return path;
}

QString Location(QStandardPaths::StandardLocation location)
{
    return QStandardPaths::writableLocation(location);
}

} // namespace

QString GetSpecialFolderPath(int folderId)
{
    QString path;
    switch (folderId & 0xff) { // the high bits are flags
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY:
        path = Location(QStandardPaths::DesktopLocation);
        break;
    case CSIDL_PROGRAMS:
        path = Location(QStandardPaths::ApplicationsLocation);
        break;
    case CSIDL_PERSONAL:
        path = Location(QStandardPaths::DocumentsLocation);
        break;
    case CSIDL_STARTUP:
        path = Location(QStandardPaths::GenericConfigLocation) + u"/autostart"_s;
        break;
    case CSIDL_MYMUSIC:
        path = Location(QStandardPaths::MusicLocation);
        break;
    case CSIDL_MYVIDEO:
        path = Location(QStandardPaths::MoviesLocation);
        break;
    case CSIDL_FONTS:
        path = Location(QStandardPaths::FontsLocation);
        break;
    case CSIDL_APPDATA:
        path = Location(QStandardPaths::GenericConfigLocation);
        break;
    case CSIDL_LOCAL_APPDATA:
        path = Location(QStandardPaths::GenericDataLocation);
        break;
    case CSIDL_INTERNET_CACHE:
        path = Location(QStandardPaths::GenericCacheLocation);
        break;
    case CSIDL_COMMON_APPDATA:
        path = u"/var/lib"_s;
        break;
    case CSIDL_WINDOWS:
        return GetWindowsDir();
    case CSIDL_SYSTEM:
        return GetSystemDir();
    case CSIDL_PROGRAM_FILES:
        return GetProgramFilesDir();
    case CSIDL_PROGRAM_FILES_COMMON:
        return GetCommonFilesDir();
    case CSIDL_MYPICTURES:
        path = Location(QStandardPaths::PicturesLocation);
        break;
    case CSIDL_PROFILE:
        path = Location(QStandardPaths::HomeLocation);
        break;
    default:
        break;
    }
    return WithoutTrailingSeparator(path);
}

QString GetMyDocumentsDir()
{
    const QString documents = GetSpecialFolderPath(CSIDL_PERSONAL);
    if (!documents.isEmpty())
        return documents;
    return GetPersonalShellFolder(QDir::currentPath());
}

QString GetPersonalShellFolder(const QString &path)
{
    Q_UNUSED(path); // no drives: every path lies below the one root
    const QString defaultValue = u"/Personal"_s;
    QString folder = RegReadStringDef(HKEY_CURRENT_USER,
        kCurrentVersion + u"\\Explorer\\Shell Folders"_s, u"Personal"_s, defaultValue);
    if (folder.isEmpty())
        folder = RegReadStringDef(HKEY_CURRENT_USER,
            kCurrentVersion + u"\\Explorer\\User Shell Folders"_s, u"Personal"_s, defaultValue);
    return WithoutTrailingSeparator(folder);
}

QString GetProgramFilesDir()
{
    return WithoutTrailingSeparator(
        RegReadStringDef(HKEY_LOCAL_MACHINE, kCurrentVersion, u"ProgramFilesDir"_s, u"/opt"_s));
}

QString GetCommonFilesDir()
{
    return WithoutTrailingSeparator(RegReadStringDef(
        HKEY_LOCAL_MACHINE, kCurrentVersion, u"CommonFilesDir"_s, u"/usr/share"_s));
}

QString GetSystemDir()
{
    return u"/usr/lib"_s;
}

QString GetWindowsDir()
{
    return u"/usr"_s;
}
