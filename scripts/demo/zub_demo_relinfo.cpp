#include "zub_demo_relinfo.h"

#include "config/zub_config.h"
#include "config/zub_config_batch.h"

using namespace Qt::StringLiterals;

namespace ZubDemo
{
QString FlyerPageKey()
{
    return u"DATABASE\\RelatedInfo\\Stueckliste\\Notiz"_s;
}
} // namespace ZubDemo

void WriteDemoRelatedInfo(const QString &projectFile)
{
    TZubConfigExe config;
    config.OpenConfigFile(projectFile, true);
    zubconfig::InUpdate(config, [&] {
        // the notes of the selected entry float over the parts list, where
        // the user reads them and writes new ones
        config.WriteAttributeBool(ZubDemo::FlyerPageKey(), u"FlyerVisible"_s, true);
    });
}
