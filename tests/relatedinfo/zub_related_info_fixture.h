#pragma once

// A project file of our own with the settings a case writes, opened as the
// program's configuration, and a program form that hands it (and a user
// settings object, and a plug-in manager where a case has one) to the
// windows it owns.

#include "config/zub_config.h"
#include "config/zub_config_xml_fast.h"
#include "config/zub_user_settings.h"
#include "plugins/zub_plugin_manager.h"
#include "ui/widgets/zub_form.h"

#include "support/zub_h2_project.h"
#include "support/zub_test_files.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace reltest
{

class TOwnerForm : public TZubForm
{
public:
    TAPIPluginManager *GetApiPluginManagerOrNil() override { return plugins; }
    TAPIPluginManager *plugins = nullptr;
};

// The configuration of a project with the database version; the writer
// puts the case's settings in through the configuration.
inline std::unique_ptr<TZubConfig> OpenProject(const QString &version,
    const std::function<void(TZubConfig &)> &write = {}, bool authoring = false)
{
    const QString folder = zubtest::NewFolder();
    QString path;
    {
        TZubConfigXMLFast project;
        path = zubtest::BeginH2Project(project, folder, version);
        project.EndCache();
    }
    std::unique_ptr<TZubConfig> config = std::make_unique<TZubConfigExe>();
    EXPECT_TRUE(config->OpenConfigFile(path, true));
    if (write)
        write(*config);
    config->SetAuthoringMode(authoring);
    return config;
}

} // namespace reltest
