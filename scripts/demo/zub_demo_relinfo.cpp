#include "zub_demo_relinfo.h"

#include "config/zub_config.h"
#include "config/zub_config_batch.h"

using namespace Qt::StringLiterals;

namespace ZubDemo
{
QString FlyerPageKey()
{
    return u"DATABASE\\RelatedInfo\\Stueckliste\\EDocu"_s;
}
} // namespace ZubDemo

void WriteDemoRelatedInfo(const QString &projectFile)
{
    TZubConfigExe config;
    config.OpenConfigFile(projectFile, true);
    zubconfig::InUpdate(config, [&] {
        // where the selected part stands in the electrical schematics floats
        // over the parts list: rolled down while the part has schematic
        // items, rolled up otherwise; a click on an item opens its schematic
        config.WriteAttributeBool(ZubDemo::FlyerPageKey(), u"FlyerVisible"_s, true);
        // wide enough for an item's plan and title, until the user sizes it
        // and keeps its place
        const QString flyer = u"VIEWER\\UserSettings\\TreeImagePartsListSettings\\RelInfoFlyer"_s;
        config.WriteInteger(flyer + u"Width"_s, 480);
        config.WriteInteger(flyer + u"Height"_s, 200);
    });
}
