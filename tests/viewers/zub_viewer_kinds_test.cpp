// The gear choice by extension, the viewer versions and their list, and the
// zoom slider's scale.

#include "viewers/zub_viewer_kinds.h"
#include "viewers/zub_zoom_slider.h"

#include "config/zub_config.h"

#include "support/zub_test_files.h"

using namespace Qt::StringLiterals;
using zubtest::NamedRow;

namespace
{

// Every test starts from the versions the main window reads from an empty
// project: XVL 1, JT 1, and no JT gear run yet.
class ViewerKinds : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int kind = 0; kind < vkCount; ++kind)
            SetViewerVersion(kind, 0);
        SetViewerVersion(vkXvl, 1);
        SetViewerVersion(vkJt, 1);
        ResetJtGearHistory();
    }
    void TearDown() override { ResetJtGearHistory(); }
};

struct ChoiceRow : NamedRow {
    const char *fileName;
    TGearClass gearClass;
    bool needsVisibleHost;
};

class GearChoice : public ViewerKinds, public ::testing::WithParamInterface<ChoiceRow>
{
};

} // namespace

TEST_P(GearChoice, ByExtension_IgnoringLetterCase)
{
    const ChoiceRow &row = GetParam();
    const TGearChoice choice = GetGearClass(QString::fromUtf8(row.fileName));
    EXPECT_EQ(GearClassName(choice.gearClass), GearClassName(row.gearClass));
    EXPECT_EQ(choice.needsVisibleHost, row.needsVisibleHost);
}

INSTANTIATE_TEST_SUITE_P(Table, GearChoice,
    ::testing::Values(ChoiceRow { { "mixed_case_svg" }, "x.SvG", TGearClass::Svg, false },
        ChoiceRow { { "svgz_in_folder" }, "/a.b/plan.svgz", TGearClass::Svg, false },
        ChoiceRow { { "bare_extension" }, ".svg", TGearClass::Svg, false },
        ChoiceRow { { "bare_extension_no_dot" }, "svg", TGearClass::Svg, false },
        ChoiceRow { { "xvl_new" }, "model.xv3", TGearClass::XvlNew, true },
        ChoiceRow { { "xvl_v2" }, "model.XV2", TGearClass::XvlNew, true },
        ChoiceRow { { "jt_new" }, "part.jt", TGearClass::NewJT, false },
        ChoiceRow { { "cgm" }, "sheet.cgm", TGearClass::Cgm, false },
        ChoiceRow { { "iso" }, "sheet.iso", TGearClass::IsoView, false },
        ChoiceRow { { "isoz" }, "sheet.IsoZ", TGearClass::IsoView, false },
        ChoiceRow { { "smg" }, "scene.smg", TGearClass::Via3D, false },
        ChoiceRow { { "tiff" }, "scan.tif", TGearClass::Raster, false },
        ChoiceRow { { "no_extension" }, "/drawings/README", TGearClass::Raster, false },
        ChoiceRow { { "dot_in_folder_only" }, "/draw.svg/scan", TGearClass::Raster, false }),
    zubtest::RowName);

TEST_F(ViewerKinds, OlderViewers_ChosenByAnyVersionButOne)
{
    SetViewerVersion(vkXvl, 0);
    SetViewerVersion(vkJt, 2);
    EXPECT_EQ(GetGearClass(u"m.xv3"_s).gearClass, TGearClass::XvlIE);
    EXPECT_EQ(GetGearClass(u"p.jt"_s).gearClass, TGearClass::JT);
}

TEST_F(ViewerKinds, JtAfterTheOtherJtGearRan_ChoosesThePlaceholder)
{
    NoteGearCreated(TGearClass::NewJT);
    EXPECT_EQ(GetGearClass(u"p.jt"_s).gearClass, TGearClass::NewJT);

    // The configuration now asks for the older JT viewer: a restart is
    // needed, whatever the later versions say.
    SetViewerVersion(vkJt, 0);
    EXPECT_EQ(GetGearClass(u"p.JT"_s).gearClass, TGearClass::Block);
    NoteGearCreated(TGearClass::JT);
    EXPECT_EQ(GetGearClass(u"p.jt"_s).gearClass, TGearClass::Block);
    SetViewerVersion(vkJt, 1);
    EXPECT_EQ(GetGearClass(u"p.jt"_s).gearClass, TGearClass::NewJT);
}

TEST_F(ViewerKinds, VersionList_WithTheConfigurationDefaults)
{
    for (int kind = 0; kind < vkCount; ++kind)
        SetViewerVersion(kind, 7);
    SetViewerVersion(vkCgm, 0);
    SetViewerVersion(vk3DVia, 0);
    const QString project = zubtest::NewFolder() + u"/empty.qkk"_s;
    zubtest::WriteBytes(project,
        QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VANDREL Version=\"1.1\">"
                          "</VANDREL>\n"));
    TZubConfigExe config;
    ASSERT_TRUE(config.OpenConfigFile(project, true));
    ReadViewerVersions(config);
    EXPECT_EQ(GetViewerVersionList(), u"XVL=1;JT=1;CGM=0;3DVIA=0"_s);
}

TEST_F(ViewerKinds, VersionsOutsideTheTable_AreIgnored)
{
    SetViewerVersion(-1, 5);
    SetViewerVersion(vkCount, 5);
    EXPECT_EQ(GetViewerVersion(-1), 0);
    EXPECT_EQ(GetViewerVersion(vkCount), 0);
    EXPECT_EQ(GetViewerKindName(0), QString());
    EXPECT_EQ(GetViewerKindName(vk3DVia), u"3DVIA"_s);
    EXPECT_EQ(GetViewerVersionList(), u"XVL=1;JT=1;CGM=0;3DVIA=0"_s);
}

// --- zoom slider -----------------------------------------------------------------

TEST(ZoomSlider, Ends_GiveHundredAndTheMaximum)
{
    EXPECT_EQ(SliderToZoom(100, 6000, 100), 100);
    EXPECT_EQ(SliderToZoom(100, 6000, 6000), 6000);
    // The small zooms get most of the track: the middle is still below 400.
    EXPECT_EQ(SliderToZoom(100, 6000, 3050), 379);
    EXPECT_EQ(SliderToZoom(100, 100, 100), 100);
}

TEST(ZoomSlider, MappingAndInverse_AgreeWithinOneSliderUnit)
{
    // The slider position of a zoom lies within one unit of the exact
    // position of that zoom: the zoom falls between the zooms of the
    // position and of the next one.
    for (const int max : { 1600, 6000 }) {
        for (int zoom = 101; zoom < max; ++zoom) {
            const int pos = ZoomToSlider(100, max, zoom);
            EXPECT_LE(SliderToZoom(100, max, pos), zoom) << max << " " << zoom;
            EXPECT_GE(SliderToZoom(100, max, pos + 1), zoom) << max << " " << zoom;
        }
    }
}

TEST(ZoomSlider, ZoomOutsideTheRange_ComesBackUnchanged)
{
    EXPECT_EQ(ZoomToSlider(100, 6000, 100), 100);
    EXPECT_EQ(ZoomToSlider(100, 6000, 85), 85);
    EXPECT_EQ(ZoomToSlider(100, 6000, 6000), 6000);
    EXPECT_EQ(ZoomToSlider(100, 6000, 7000), 7000);
}
