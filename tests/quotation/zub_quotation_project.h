#pragma once

// A quotation project of the test's own: the ".zqo" file of a database
// version in a folder, naming an H2 database below it (or, with edit, any
// other kind), opened by a TOrderZubConfig.

#include "quotation/zub_quotation_database.h"

#include "config/zub_config_xml_fast.h"

#include "support/zub_h2_project.h"

#include "model/zub_data_dictionary.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace quotationtest
{

inline QString WriteQuotationProject(const QString &folder, const QString &version,
    const std::function<void(TZubConfigXMLFast &)> &edit = {})
{
    QString written;
    {
        TZubConfigXMLFast project;
        written = zubtest::BeginH2Project(project, folder, version);
        if (edit)
            edit(project);
        project.EndCache();
    }
    const QString path = folder + QStringLiteral("/quotation.zqo");
    QFile::remove(path);
    QFile::rename(written, path);
    return path;
}

// A catalogue project file of the version in the folder (the catalogue's
// built-in dictionary), opened by the configuration.
inline bool OpenCatalogueProject(TZubConfig &config, const QString &folder,
    const QString &version = QStringLiteral("6.1"),
    const std::function<void(TZubConfigXMLFast &)> &edit = {})
{
    QString path;
    {
        TZubConfigXMLFast project;
        path = zubtest::BeginH2Project(project, folder, version);
        if (edit)
            edit(project);
        project.EndCache();
    }
    return config.OpenConfigFile(path, true);
}

// The built-in dictionary of a catalogue of the program's version.
inline void CatalogueDictionary(TZubDataBaseDescription &dictionary)
{
    QTemporaryDir tmp;
    TZubConfigExe config;
    if (OpenCatalogueProject(config, tmp.path()))
        config.GetDataBaseDescription(dictionary);
}

} // namespace quotationtest
