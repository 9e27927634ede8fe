// The start picture: its display time, continuing on a click or Return, the
// logo file that replaces the built-in picture and the contact block, and
// the animation chosen by the file's extension.

#include "app/widgets/zub_start_bild.h"

#include "app/widgets/zub_avi_player.h"

#include "avi_fixture.h"
#include "shell_dialogs_test_util.h"
#include "ui/zub_pictures.h"
#include "ui/zub_translate.h"
#include "viewers/zub_gif_io.h"

#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace shelltest;

namespace
{

// The texts are compared literally with the label and the tool tip, so a change of the wording
// shown by the picture has to be repeated here. The first stands while the picture waits, the
// second replaces it once the user continues.
const QString ContinueText = QStringLiteral("weiter mit Mausklick oder Eingabe");
const QString LoadingText = QStringLiteral("Katalog wird geladen...");

} // namespace

// Nothing sets a display time here, so the timer must stay off and the request can come from user
// input alone.
TEST(StartBild, WithoutDisplayTimeOnlyTheUserContinues)
{
    Project project = NewProject();
    TZubStartBild picture(nullptr, project.config.get());
    EXPECT_FALSE(picture.ContinueRequested());
    EXPECT_FALSE(picture.TimerEnde->isActive());
    EXPECT_EQ(picture.Label1->text(), ContinueText);
    EXPECT_EQ(picture.Panel_Window->toolTip(), ContinueText);

    picture.show();
    // Escape is tried before Return because a request, once set, would hide whether Escape had
    // caused it. The key must neither continue nor close the picture.
    QTest::keyClick(&picture, Qt::Key_Escape);
    EXPECT_FALSE(picture.ContinueRequested());
    EXPECT_TRUE(picture.isVisible());
    QTest::keyClick(&picture, Qt::Key_Return);
    EXPECT_TRUE(picture.ContinueRequested());
    EXPECT_EQ(picture.Label1->text(), LoadingText);
    EXPECT_EQ(picture.Panel_Window->toolTip(), LoadingText);
}

TEST(StartBild, ClickOnThePictureContinues)
{
    Project project = NewProject();
    TZubStartBild picture(nullptr, project.config.get());
    picture.show();
    // The click goes to the child that shows the picture, not to the window itself, so it also
    // proves that clicks on the child lead to the request.
    QTest::mouseClick(picture.IntroPictureField, Qt::LeftButton, {}, QPoint(40, 40));
    EXPECT_TRUE(picture.ContinueRequested());
}

TEST(StartBild, DisplayTimeContinuesByItself)
{
    Project project = NewProject();
    // The time is stored in seconds and must be written before the picture is built, since the
    // constructor already starts the timer: 3 becomes an interval of 3000 ms.
    project.config->WriteInteger(QStringLiteral("VIEWER\\StartAnimation\\Time"), 3);
    {
        TZubStartBild picture(nullptr, project.config.get());
        EXPECT_TRUE(picture.TimerEnde->isActive());
        EXPECT_EQ(picture.TimerEnde->interval(), 3000);
        // Calling the handler directly spares the three seconds of waiting. It must set the
        // request and also stop the timer, so that it does not fire again.
        picture.TimerEndeTimer();
        EXPECT_TRUE(picture.ContinueRequested());
        EXPECT_FALSE(picture.TimerEnde->isActive());
        EXPECT_EQ(picture.Label1->text(), ContinueText); // the label stays
    }
    // And the real timer does it.
    project.config->WriteInteger(QStringLiteral("VIEWER\\StartAnimation\\Time"), 1);
    TZubStartBild picture(nullptr, project.config.get());
    picture.show();
    EXPECT_FALSE(picture.ContinueRequested());
    // qWaitFor runs the event loop, without which the timer could not fire, and returns as soon as
    // the request is set. The 60 seconds only bound a failing run.
    EXPECT_TRUE(QTest::qWaitFor([&] { return picture.ContinueRequested(); }, 60000));
}

TEST(StartBild, LogoFileHidesTheContactBlock)
{
    Project project = NewProject();
    {
        TZubStartBild picture(nullptr, project.config.get());
        EXPECT_FALSE(picture.HasLogoFile());
        EXPECT_FALSE(picture.lblHTMLInfo->isHidden());
        EXPECT_FALSE(picture.Label1->isHidden());
        EXPECT_FALSE(picture.lb_Marke->isHidden());
        EXPECT_TRUE(picture.lblHTMLInfo->text().contains(QStringLiteral("mailto:")));
        EXPECT_EQ(picture.size(), GetLogoPicture().size());
        // The continue label is centred.
        EXPECT_LE(std::abs(picture.Label1->geometry().center().x() - picture.width() / 2), 1);
    }
    WritePicture(project.folder + QStringLiteral("/start.png"), QSize(300, 200), qRgb(10, 200, 30));
    // Stored relative and in other letter case, as catalogue authors do.
    project.config->WriteString(
        QStringLiteral("VIEWER\\Logos\\Start"), QStringLiteral("START.PNG"));
    // The file on disk is start.png, so the picture must resolve the name against the project
    // folder and ignore letter case even where the file system does not.
    TZubStartBild picture(nullptr, project.config.get());
    EXPECT_TRUE(picture.HasLogoFile());
    EXPECT_TRUE(picture.lblHTMLInfo->isHidden());
    EXPECT_TRUE(picture.Label1->isHidden());
    EXPECT_TRUE(picture.lb_Marke->isHidden());
    EXPECT_EQ(picture.size(), QSize(300, 200));
    // The pixel lies in the middle of the 300 x 200 area. PNG is lossless, so the colour can be
    // compared exactly.
    EXPECT_EQ(picture.IntroPictureField->pixmap().toImage().pixel(150, 100), qRgb(10, 200, 30));
}

// The logo key is read when a picture is built, so every case writes the key first and then makes
// a new picture.
TEST(StartBild, AnimationByExtensionInAnyCase)
{
    Project project = NewProject();
    avitest::AviSpec spec;
    // Three frames are numbered from 0, which makes 2 the stop frame expected below.
    spec.frames = avitest::ColourFrames(3, 40, 30);
    zubtest::WriteBytes(project.folder + QStringLiteral("/intro.avi"), avitest::BuildAvi(spec));
    QImage gif(20, 20, QImage::Format_RGB32);
    gif.fill(Qt::red);
    WriteGif(gif, -1, project.folder + QStringLiteral("/intro.Gif"));
    WritePicture(project.folder + QStringLiteral("/intro.png"), QSize(20, 20), qRgb(0, 0, 0));
    // One position serves both kinds of animation; the AVI and the GIF case each expect it.
    project.config->WriteInteger(QStringLiteral("VIEWER\\StartAnimation\\PosX"), 12);
    project.config->WriteInteger(QStringLiteral("VIEWER\\StartAnimation\\PosY"), 34);
    const QString key = QStringLiteral("VIEWER\\Logos\\StartAnimation");

    project.config->WriteString(key, project.folder + QStringLiteral("/intro.avi"));
    {
        TZubStartBild picture(nullptr, project.config.get());
        EXPECT_FALSE(picture.AviPlayer->isHidden());
        EXPECT_TRUE(picture.AviPlayer->Active());
        EXPECT_EQ(picture.AviPlayer->pos(), QPoint(12, 34));
        // The clip's own range replaces the 0 to 60 of the start picture.
        EXPECT_EQ(picture.AviPlayer->StopFrame(), 2);
        EXPECT_EQ(picture.AviPlayer->Repetitions(), 0);
        EXPECT_TRUE(picture.GifAnimator->isHidden());
        picture.show();
        // The player covers part of the picture and receives the clicks there, so it has to pass
        // them on as a request to continue.
        QTest::mouseClick(picture.AviPlayer, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_TRUE(picture.ContinueRequested());
        // Closing must stop the playback at once, not only when the picture is destroyed at the
        // end of the block.
        picture.close();
        EXPECT_FALSE(picture.AviPlayer->Active());
    }
    project.config->WriteString(key, QStringLiteral("intro.gif"));
    {
        TZubStartBild picture(nullptr, project.config.get());
        EXPECT_FALSE(picture.GifAnimator->isHidden());
        EXPECT_EQ(picture.GifAnimator->pos(), QPoint(12, 34));
        EXPECT_TRUE(picture.AviPlayer->isHidden());
    }
    // This file exists and is a valid image, yet its extension belongs to neither player, so both
    // stay hidden.
    project.config->WriteString(key, QStringLiteral("intro.png"));
    {
        TZubStartBild picture(nullptr, project.config.get());
        EXPECT_TRUE(picture.GifAnimator->isHidden());
        EXPECT_TRUE(picture.AviPlayer->isHidden());
    }
    // The extension alone would select the AVI player; with no such file it must stay hidden and
    // the constructor must still succeed.
    project.config->WriteString(key, QStringLiteral("missing.avi"));
    TZubStartBild picture(nullptr, project.config.get());
    EXPECT_TRUE(picture.AviPlayer->isHidden());
}

TEST(StartBild, SetUpFailureLeavesAUsablePicture)
{
    // No configuration anywhere: the set-up fails, the user can still go on.
    TZubStartBild picture(nullptr);
    picture.show();
    QTest::keyClick(&picture, Qt::Key_Return);
    EXPECT_TRUE(picture.ContinueRequested());
}
