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
        // wide enough for a note's category and title beside its pictures,
        // until the user sizes it and keeps its place
        const QString flyer = u"VIEWER\\UserSettings\\TreeImagePartsListSettings\\RelInfoFlyer"_s;
        config.WriteInteger(flyer + u"Width"_s, 440);
        config.WriteInteger(flyer + u"Height"_s, 200);
    });
}
