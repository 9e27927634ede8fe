#pragma once

// A real project file (.qkk) in a fresh folder with its own user
// configuration file, opened as the program opens them.

#include "config/zub_config.h"

#include "support/zub_test_files.h"
#include "support/zub_test_support.h"

#include <QUuid>

#include <memory>

namespace updatetest
{

class TProjectFiles
{
public:
    TProjectFiles()
        : Folder(zubtest::NewFolder())
        , ProjectPath(Folder + QStringLiteral("/katalog.qkk"))
    {
        zubtest::WriteBytes(ProjectPath,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<QKK Version=\"1.1\"/>\r\n");
        // An installation folder of its own: the user file lies below it.
        TZubConfigExe config;
        EXPECT_TRUE(config.OpenConfigFile(ProjectPath, true));
        config.WriteString(QStringLiteral("INSTALL\\INSTDIR"),
            QStringLiteral("Vandrel/") + QUuid::createUuid().toString(QUuid::Id128));
    }

    // The project and its user file, opened anew.
    std::unique_ptr<TZubConfigExe> Open() const
    {
        auto config = std::make_unique<TZubConfigExe>();
        EXPECT_TRUE(config->OpenConfigFile(ProjectPath, true));
        EXPECT_TRUE(config->OpenUserFile());
        return config;
    }

    QString Folder;
    QString ProjectPath;
};

} // namespace updatetest
