// What the running program tells and shows about the place the user chose:
// the text of the structure entry chosen in the main selection (the
// plug-ins' "ActiveStructText"), and the catalogue's own row icons, which
// come back whenever the display objects reload.

#include "zub_program_fixture.h"

#include "catalogue/zub_vis_object.h"
#include "config/zub_config.h"
#include "ui/zub_pictures.h"

using namespace zubtest;
using namespace Qt::StringLiterals;

namespace
{

class SelectionJourney : public TProgramTest
{
};

bool SamePicture(const QString &first, const QString &second)
{
    QImage a;
    QImage b;
    GetNamedPicture(first, a);
    GetNamedPicture(second, b);
    return !a.isNull()
        && a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

TEST_F(SelectionJourney, ActiveStructText_IsTheTextOfTheChosenMachine)
{
    StartProgram();
    // the start dialog chose the first machine of the demo catalogue
    QString text;
    ASSERT_TRUE(window->GetAppParam(u"ActiveStructText"_s, text));
    EXPECT_EQ(text, u"DM 200"_s);
    SavePicture(u"selection-struct-text"_s);
}

TEST_F(SelectionJourney, CatalogueRowIcons_ComeBackWhenTheDisplayObjectsReload)
{
    {
        // the catalogue shows its parts with a picture of its own
        TZubConfigExe config;
        ASSERT_TRUE(config.OpenConfigFile(project, true));
        config.WriteString(u"BROVAN\\DefaultIcons\\Bauteil"_s, u"ImgHelp"_s);
    }
    StartProgram();
    EXPECT_TRUE(SamePicture(u"ImgBauteil"_s, u"ImgHelp"_s));
    EXPECT_TRUE(SamePicture(u"ImgBaugruppe"_s, u"ImgBaugruppeDefault"_s));

    // something else changed the picture; the next reload brings it back
    QImage other;
    GetNamedPicture(u"ImgSearch_32"_s, other);
    SetPartPicture(other);
    ASSERT_FALSE(SamePicture(u"ImgBauteil"_s, u"ImgHelp"_s));
    window->VisObject()->Reload();
    EXPECT_TRUE(SamePicture(u"ImgBauteil"_s, u"ImgHelp"_s));
    SavePicture(u"selection-row-icons"_s);
}
