#pragma once

// The project file of a test catalogue in a real H2 database: <folder>/katalog.qkk
// names the database kind, its version and the data and local folders below
// <folder>. The caller adds its own settings and then calls EndCache().

#include "config/zub_config_xml_fast.h"

#include <QString>

namespace zubtest
{

inline QString BeginH2Project(TZubConfigXMLFast &project, const QString &folder,
    const QString &version = QStringLiteral("6.1"),
    const QString &kind = QStringLiteral("H2Database"))
{
    const QString path = folder + QStringLiteral("/katalog.qkk");
    project.OpenFile(path);
    project.BeginCache();
    project.WriteString(QStringLiteral("DATABASE\\TYP"), kind);
    project.WriteString(QStringLiteral("DATABASE\\Version"), version);
    project.WriteString(
        QStringLiteral("DATABASE\\H2Database\\Verzeichnis\\Data"), folder + QStringLiteral("/data"));
    project.WriteString(QStringLiteral("DATABASE\\H2Database\\Verzeichnis\\Local"),
        folder + QStringLiteral("/local"));
    return path;
}

} // namespace zubtest
