#pragma once

// Project files for the start-up tests, written by the program's own
// configuration file class.

#include "config/zub_config_xml_fast.h"

#include "support/zub_test_files.h"

#include <QString>

namespace apptest
{

// A project file of the format version given, with the catalogue identifier
// and, when given, the database version (as text, as catalogues store it)
// and the folder of the local database.
inline void WriteProject(const QString &path, double formatVersion = 1.1,
    const QString &databaseVersion = QString(), const QString &localFolder = QString())
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    TZubConfigXMLFast project;
    project.OpenFile(path);
    project.BeginCache();
    project.WriteString(QStringLiteral("VIEWER\\Kennung"), QStringLiteral("Start"));
    if (!databaseVersion.isEmpty())
        project.WriteString(QStringLiteral("DATABASE\\Version"), databaseVersion);
    if (!localFolder.isEmpty())
        project.WriteString(QStringLiteral("DATABASE\\H2Database\\Verzeichnis\\Local"), localFolder);
    project.SetFileVersion(formatVersion);
    project.EndCache();
}

} // namespace apptest
