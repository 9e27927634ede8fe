// The drawing viewer form offscreen, with the raster gear and real picture
// files: zoom tools and slider, the rubber band, the overview, the tools'
// corner, sheet arrows, plug-in buttons, the note indicator, the settings
// each load takes from the project file.

#include "viewers/widgets/zub_base_image_viewer.h"
#include "viewers/widgets/zub_gear_registry.h"
#include "viewers/widgets/zub_gear_pan_window.h"
#include "viewers/widgets/zub_img_viewer.h"
#include "viewers/widgets/zub_raster_gear.h"
#include "viewers/widgets/zub_virtual_scroll_box.h"
#include "viewers/zub_zoom_slider.h"

#include "config/zub_config.h"

#include "support/zub_test_files.h"

#include <QBuffer>
#include <QComboBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include "zub_viewer_mouse.h"

using namespace Qt::StringLiterals;
using zubtest::NamedRow;

namespace
{

using zubtest::SendMouse;

// A form embedded in a shown 600 x 400 host, with a PNG drawing file.
class ViewerForm : public ::testing::Test
{
protected:
    // The overview switch and the tools' corner are static, shared by every form in the process,
    // so they are put back to hidden and corner 1 before the form is built. Otherwise a value left
    // by an earlier test would shape this form's first layout.
    void SetUp() override
    {
        TFormBaseImageViewer::SetPanWindowShown(false);
        TFormBaseImageViewer::SetToolsCorner(1);
        folder = zubtest::NewFolder();
        host.resize(600, 400);
        form = new TFormBaseImageViewer(&host);
        form->EmbedInto(&host);
        host.show();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        // The form goes here while the host still exists, because fixture members are destroyed
        // only after TearDown. The static settings are reset last, including the password source,
        // so that no callback installed by one test is called in the next.
        delete form;
        TFormBaseImageViewer::SetPanWindowShown(false);
        TFormBaseImageViewer::SetToolsCorner(1);
        TFormBaseImageViewer::SetCryptPasswordSource({});
    }

    // Writes an all-white picture into the test's own folder and returns its path. A second call
    // with the same name overwrites the first file. A failed save is reported but does not stop
    // the test, so the path comes back either way.
    QString Png(int width, int height, const QString &name = u"drawing.png"_s)
    {
        QImage image(width, height, QImage::Format_RGB888);
        image.fill(Qt::white);
        const QString path = folder + u'/' + name;
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    // Loads a fresh drawing and then runs the posted layout work, so sizes and positions can be
    // read straight after it. Tests that need scroll bars ask for 1000 x 750, which is larger than
    // the host.
    void Load(int width = 400, int height = 300)
    {
        form->LoadDrawingFile(Png(width, height), false);
        Settle();
    }

    // Runs the deferred layout of the resizes.
    void Settle() { QCoreApplication::sendPostedEvents(); }

    // Gives the inner gear behind the form's viewer widget, or null when that gear is not the
    // raster one. The tests ask again after a load instead of keeping an older pointer.
    TQKGearDll *Raster() const { return qobject_cast<TQKGearDll *>(form->Gear()->Gear()); }

    QString folder;
    QWidget host;
    TFormBaseImageViewer *form = nullptr;
};

} // namespace

TEST_F(ViewerForm, SetZoom_IgnoresSmallValuesAndKeepsTheMaximum)
{
    Load();
    // 9 leaves the 100 of the load untouched, while 7000 is not refused but cut to 6000. The gear,
    // the form and the slider must then agree, and only zooming out is still possible.
    form->SetZoom(9);
    EXPECT_EQ(form->GetZoom(), 100);
    form->SetZoom(7000);
    EXPECT_EQ(form->GetZoom(), 6000);
    EXPECT_EQ(Raster()->GetZoom(), 6000);
    EXPECT_EQ(form->SliderZoom()->value(), 6000);
    EXPECT_FALSE(form->SpeedButtonZoomPlus()->isEnabled());
    EXPECT_TRUE(form->SpeedButtonZoomMinus()->isEnabled());
}

TEST_F(ViewerForm, ZoomOutFrom110_Sets85ThenDisablesZoomOut)
{
    Load();
    form->SetZoom(110);
    EXPECT_TRUE(form->SpeedButtonZoomMinus()->isEnabled());
    // One step down is 25 here: 110 - 25 = 85. That is below the slider's minimum of 100, so the
    // buttons reach a zoom the slider cannot show, and at 85 there is no further step down. The
    // step up returns to 110 exactly.
    form->SpeedButtonZoomMinus()->click();
    EXPECT_EQ(form->GetZoom(), 85);
    EXPECT_FALSE(form->SpeedButtonZoomMinus()->isEnabled());
    form->SpeedButtonZoomPlus()->click();
    EXPECT_EQ(form->GetZoom(), 110);
    form->SpeedButtonOrginalGroesse()->click();
    EXPECT_EQ(form->GetZoom(), 100);
}

TEST_F(ViewerForm, Slider_FollowsAndSetsTheZoom)
{
    Load();
    QSlider *slider = form->SliderZoom();
    EXPECT_EQ(slider->minimum(), 100);
    EXPECT_EQ(slider->maximum(), 6000);
    slider->setValue(slider->maximum());
    EXPECT_EQ(form->GetZoom(), 6000);
    // 3050 is the middle of the slider, (100 + 6000) / 2. The expected zoom comes from
    // SliderToZoom and not from the slider's number, as position and zoom are converted into each
    // other; only at the maximum is 6000 written out for both.
    slider->setValue(3050);
    EXPECT_EQ(form->GetZoom(), SliderToZoom(100, 6000, 3050));
    form->SetZoom(1000);
    EXPECT_EQ(slider->value(), ZoomToSlider(100, 6000, 1000));
    // The wheel zooms the gear; the slider follows without zooming again.
    Raster()->SetZoom(2000);
    // DoZoomChange is the gear's report to the form. If the slider's move were fed back as a new
    // zoom, converting 2000 to a position and back could round it to another value, so the exact
    // 2000 is checked below.
    Raster()->DoZoomChange();
    EXPECT_EQ(slider->value(), ZoomToSlider(100, 6000, 2000));
    EXPECT_EQ(form->GetZoom(), 2000);
}

TEST_F(ViewerForm, RubberBand_TenPixelsDoNotZoomElevenDo)
{
    Load();
    form->SpeedButtonMouseZoom()->click();
    // While the zoom button is down the gear must not pan, or the same left drag would both move
    // the drawing and draw the band.
    EXPECT_FALSE(form->Gear()->AllowMouseRepos());
    QWidget *box = Raster()->PaintBox();
    // Plays one whole drag. In a move event the changed button is none and the held button is the
    // left one; in the release it is the other way round. The band has to be active right after
    // the press and gone right after the release.
    const auto drag = [&](QPoint from, QPoint to) {
        SendMouse(box, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        EXPECT_TRUE(form->RubberBandActive());
        SendMouse(box, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        SendMouse(box, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        EXPECT_FALSE(form->RubberBandActive());
    };
    // 10 pixels in both directions is too small and counts as a click: the zoom stays at 100, yet
    // the band must still be removed from the gear.
    drag(QPoint(100, 100), QPoint(110, 110));
    EXPECT_EQ(form->GetZoom(), 100);
    EXPECT_TRUE(Raster()->RubberBands().empty());

    // This drag is 111 pixels wide and still only 10 high, so one long side is enough to zoom. The
    // exact zoom depends on the view's size, hence only a check that it grew and that the slider
    // matches it.
    drag(QPoint(100, 100), QPoint(211, 110));
    EXPECT_GT(form->GetZoom(), 100);
    EXPECT_EQ(form->SliderZoom()->value(),
        ZoomToSlider(100, form->SliderZoom()->maximum(), form->GetZoom()));
    EXPECT_TRUE(Raster()->RubberBands().empty());

    // Releasing the button gives panning back.
    form->SpeedButtonMouseZoom()->click();
    EXPECT_TRUE(form->Gear()->AllowMouseRepos());
}

TEST_F(ViewerForm, Dragging_PansTheDrawing)
{
    Load(1000, 750);
    // At this size and zoom both scroll bars show, so the origin has room to move in both
    // directions.
    form->SetZoom(400);
    const QPoint before = Raster()->GetOrigin();
    QWidget *box = Raster()->PaintBox();
    SendMouse(box, QEvent::MouseButtonPress, QPoint(300, 200), Qt::LeftButton, Qt::LeftButton);
    SendMouse(box, QEvent::MouseMove, QPoint(250, 180), Qt::NoButton, Qt::LeftButton);
    SendMouse(box, QEvent::MouseButtonRelease, QPoint(250, 180), Qt::LeftButton, Qt::NoButton);
    // The origin moves by the mouse's own path: 250 - 300 = -50 across and 180 - 200 = -20 down,
    // without being scaled by the zoom.
    EXPECT_EQ(Raster()->GetOrigin() - before, QPoint(-50, -20));
    // moving the mouse with no button pressed leaves the drawing where it is
    SendMouse(box, QEvent::MouseMove, QPoint(150, 100), Qt::NoButton, Qt::NoButton);
    // Had the release not ended the drag, the move to (150, 100) would have shifted the origin by
    // another -100 and -80.
    EXPECT_EQ(Raster()->GetOrigin() - before, QPoint(-50, -20));
}

TEST_F(ViewerForm, Overview_OpenedAtZoom150_RaisesTheZoomTo200AndShowsTheDrawing)
{
    Load();
    form->SetZoom(150);
    form->SpeedButtonShowPan()->click();
    EXPECT_TRUE(TFormBaseImageViewer::PanWindowShown());
    // Opening the overview lifts a zoom below 200 to 200. The switch itself is static, which is
    // why the load further down brings the overview up again.
    EXPECT_EQ(form->GetZoom(), 200);
    EXPECT_FALSE(form->PanelPanMain()->isHidden());
    EXPECT_TRUE(form->PanWindowAttached());
    EXPECT_NE(Raster()->PanWindow(), nullptr);
    // The pan window belongs to the gear but has to sit inside the form's own container, otherwise
    // it would not move and hide with the overview panel.
    EXPECT_EQ(Raster()->PanWindow()->parentWidget(), form->PanelPanParentContainer());

    // The next load keeps the overview and its zoom.
    Load();
    EXPECT_EQ(form->GetZoom(), 200);
    EXPECT_TRUE(form->PanWindowAttached());
    form->SpeedButtonShowPan()->click();
    EXPECT_TRUE(form->PanelPanMain()->isHidden());
}

namespace
{

// One row of the corner test: the inherited name labels the test case, and corner is the number
// handed to SetToolsCorner, 1 to 4.
struct CornerRow : NamedRow {
    int corner;
};

class ToolsCorner : public ViewerForm, public ::testing::WithParamInterface<CornerRow>
{
};

} // namespace

TEST_P(ToolsCorner, ToolsNeverCoverTheScrollBars)
{
    // Both statics are set after the fixture's SetUp has reset them and before the load, so the
    // load already lays out the tools in the wanted corner.
    TFormBaseImageViewer::SetPanWindowShown(true);
    TFormBaseImageViewer::SetToolsCorner(GetParam().corner);
    Load(1000, 750);
    form->SetZoom(400);
    Settle();
    TQKVirtualScrollBox *area = Raster()->ViewArea();
    // Without these checks a hidden bar could let the loop below pass without proving anything.
    ASSERT_FALSE(area->HorzBar()->isHidden());
    ASSERT_FALSE(area->VertBar()->isHidden());
    const QRect tools = form->PanelTools()->geometry();
    ASSERT_FALSE(form->PanelTools()->isHidden());
    TQKImgViewer *gear = form->Gear();
    for (QScrollBar *bar : { static_cast<QScrollBar *>(area->HorzBar()),
             static_cast<QScrollBar *>(area->VertBar()) }) {
        // The bar is nested deeper than the tools, so its position is mapped into the gear's
        // coordinates first. The tools' rectangle is relative to their parent, so the comparison
        // holds only as long as that parent is the gear.
        const QRect barRect(bar->mapTo(gear, QPoint(0, 0)), bar->size());
        EXPECT_FALSE(tools.intersects(barRect))
            << "tools " << tools.x() << "," << tools.y() << " " << tools.width() << "x"
            << tools.height() << " bar " << barRect.x() << "," << barRect.y();
    }
    EXPECT_TRUE(gear->rect().contains(tools));
    // The tools sit in their corner.
    const bool right = GetParam().corner % 2 == 0;
    // Even numbers are on the right, 3 and 4 at the bottom. Corner 3, for example, gives right =
    // false and bottom = true, so the tools must start at x = 0 but not at y = 0.
    const bool bottom = GetParam().corner >= 3;
    EXPECT_EQ(tools.left() == 0, !right);
    EXPECT_EQ(tools.top() == 0, !bottom);
}

INSTANTIATE_TEST_SUITE_P(Corners, ToolsCorner,
    ::testing::Values(CornerRow { { "top_left" }, 1 }, CornerRow { { "top_right" }, 2 },
        CornerRow { { "bottom_left" }, 3 }, CornerRow { { "bottom_right" }, 4 }),
    zubtest::RowName);

TEST_F(ViewerForm, FrameCorner_MovesTheTools)
{
    TFormBaseImageViewer::SetPanWindowShown(true);
    Load();
    QWidget *frame = form->PaintBoxRahmen();
    // Three pixels inside the lower right corner of the frame selects corner 4. The press alone is
    // enough; no release is sent.
    SendMouse(frame, QEvent::MouseButtonPress, QPoint(frame->width() - 3, frame->height() - 3),
        Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(TFormBaseImageViewer::ToolsCorner(), 4);
    // In the starting corner 1 both coordinates would be 0, so values above 0 show that the panel
    // really moved and not just the stored number.
    EXPECT_GT(form->PanelTools()->x(), 0);
    EXPECT_GT(form->PanelTools()->y(), 0);
    // A click away from the corners changes nothing.
    SendMouse(frame, QEvent::MouseButtonPress, QPoint(50, 50), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(TFormBaseImageViewer::ToolsCorner(), 4);
}

TEST_F(ViewerForm, PluginButtons_AtMostFourAndOnlyWithTheTools)
{
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    // Before a drawing is loaded there are no tools to hold a button, so the call returns null and
    // uses up no slot: the first button added after the load still gets slot 1.
    EXPECT_EQ(form->AddPluginButton(picture, u"early"_s, 1), nullptr);
    Load();
    ASSERT_FALSE(form->PanelTools()->isHidden());
    QList<QToolButton *> added;
    for (int tag = 1; tag <= 5; ++tag)
        added.append(form->AddPluginButton(picture, u"P%1"_s.arg(tag), tag));
    // The fifth call finds all four slots taken and returns null instead of replacing a button.
    // Callers have to check the result.
    EXPECT_EQ(added[4], nullptr);
    for (int i = 0; i < 4; ++i) {
        // Slots count from 1 while the list counts from 0, hence i + 1.
        ASSERT_EQ(added[i], form->SpeedButtonPlugin(i + 1));
        EXPECT_FALSE(added[i]->isHidden());
    }
    // They follow the second separator in the order they were added.
    const QList<QToolButton *> row = [&] {
        QList<QToolButton *> buttons;
        QLayout *layout = form->ToolBarPicture()->layout();
        // Walks the layout in its visual order. Items without a tool button, such as spacers and
        // separators, fail the cast and are skipped, as are hidden buttons and those with another
        // name prefix.
        for (int i = 0; i < layout->count(); ++i)
            if (auto *button = qobject_cast<QToolButton *>(layout->itemAt(i)->widget());
                button && !button->isHidden() && button->objectName().startsWith(u"SpeedButtonP"_s))
                buttons.append(button);
        return buttons;
    }();
    EXPECT_EQ(row, added.mid(0, 4));

    QSignalSpy clicks(form, &TFormBaseImageViewer::PluginButtonClick);
    added[2]->click();
    ASSERT_EQ(clicks.count(), 1);
    // The second signal argument is the tag given when the button was added, not the slot;
    // added[2] was added with tag 3.
    EXPECT_EQ(clicks[0][1].toInt(), 3);

    form->ClearPluginButtons();
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(form->SpeedButtonPlugin(i)->isHidden());
    // Clearing frees the slots, so the next button starts at slot 1 again whatever its tag is.
    EXPECT_EQ(form->AddPluginButton(picture, u"again"_s, 9), form->SpeedButtonPlugin(1));
}

TEST_F(ViewerForm, NoteIndicator_PictureWithoutToolsButtonWithThem)
{
    form->ShowNoteIndicator(true);
    EXPECT_FALSE(form->PanelNotiz()->isHidden());
    Load();
    // The indicator is asked for again after the load; now that the tools are there, the button
    // takes over and the separate panel must hide, so the note is never shown twice.
    form->ShowNoteIndicator(true);
    EXPECT_TRUE(form->PanelNotiz()->isHidden());
    EXPECT_FALSE(form->SpeedButtonNotiz()->isHidden());
    QSignalSpy notes(form, &TFormBaseImageViewer::NoteClick);
    form->SpeedButtonNotiz()->click();
    ASSERT_EQ(notes.count(), 1);
    // The signal carries the object that was clicked, here the button.
    EXPECT_EQ(notes[0][0].value<QObject *>(), form->SpeedButtonNotiz());
    form->ShowNoteIndicator(false);
    EXPECT_TRUE(form->SpeedButtonNotiz()->isHidden());
}

TEST_F(ViewerForm, SheetArrows_AClickInTheLeftZoneTurnsBackOnlyWhenAllowed)
{
    form->ShowSheetArrows = true;
    QSignalSpy previous(form, &TFormBaseImageViewer::PreviousDrawing);
    QSignalSpy next(form, &TFormBaseImageViewer::NextDrawing);
    const auto clickAt90 = [&] {
        QWidget *box = Raster()->PaintBox();
        // The band is drawn while the mouse is in the left 80 pixels; the
        // click zone is 100 pixels wide.
        QCursor::setPos(box->mapToGlobal(QPoint(70, 150)));
        // grab() paints the gear at once, with the cursor at 70 and so inside the band. The click
        // then comes at 90, outside the band's 80 pixels but within the 100 of the click zone.
        form->Gear()->grab();
        QCursor::setPos(box->mapToGlobal(QPoint(90, 150)));
        SendMouse(box, QEvent::MouseButtonPress, QPoint(90, 150), Qt::LeftButton, Qt::LeftButton);
        SendMouse(box, QEvent::MouseButtonRelease, QPoint(90, 150), Qt::LeftButton, Qt::NoButton);
    };

    QByteArray bytes = zubtest::ReadBytes(Png(400, 300));
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    // The two stream loads differ only in their fourth argument: true forbids turning back, so the
    // click on the left gives no signal, and false allows it.
    form->LoadDrawingStream(&stream, false, u"png"_s, true, false);
    clickAt90();
    EXPECT_FALSE(form->HoverArrow());
    EXPECT_EQ(previous.count(), 0);

    // The buffer is used a second time, so it has to be read from its first byte again.
    stream.seek(0);
    form->LoadDrawingStream(&stream, false, u"png"_s, false, false);
    clickAt90();
    EXPECT_EQ(previous.count(), 1);
    EXPECT_EQ(next.count(), 0);

    // The right band: a click within 100 pixels of the right edge.
    QWidget *box = Raster()->PaintBox();
    const int right = form->Gear()->width();
    QCursor::setPos(form->Gear()->mapToGlobal(QPoint(right - 30, 150)));
    form->Gear()->grab();
    EXPECT_TRUE(form->HoverArrow());
    SendMouse(
        box, QEvent::MouseButtonPress, QPoint(right - 30, 150), Qt::LeftButton, Qt::LeftButton);
    SendMouse(
        box, QEvent::MouseButtonRelease, QPoint(right - 30, 150), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(next.count(), 1);
}

TEST_F(ViewerForm, LinkClick_ReachesTheOwnerAndClearsTheSelection)
{
    Load();
    form->Gear()->AddLink(
        10, 10, 100, 100, u"A"_s, {}, {}, true, u"N"_s, {}, Qt::green, lsLine, Qt::red, lsFull);
    form->MarkHotspot(u"A"_s);
    EXPECT_EQ(form->SelectedKey(), u"A"_s);
    EXPECT_TRUE(form->Gear()->GetLink(0)->Marked);
    QStringList clicked;
    QObject::connect(form, &TFormBaseImageViewer::LinkClick, form,
        [&clicked](TGearLink *link) { clicked.append(link->Key); });
    QWidget *box = Raster()->PaintBox();
    // The link is given in image coordinates but the mouse works in those of the paint box, so the
    // point (50, 50) inside the link is converted first.
    const QPoint onLink = Raster()->ImageToClient(QPoint(50, 50));
    QCursor::setPos(box->mapToGlobal(onLink));
    SendMouse(box, QEvent::MouseButtonPress, onLink, Qt::LeftButton, Qt::LeftButton);
    SendMouse(box, QEvent::MouseButtonRelease, onLink, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(clicked, QStringList { u"A"_s });
    EXPECT_TRUE(form->SelectedKey().isEmpty());
}

TEST_F(ViewerForm, PageKeys_ReachTheOwnerOnceTheEventLoopIsBack)
{
    Load();
    QSignalSpy pages(form, &TFormBaseImageViewer::ScrollPage);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QCoreApplication::sendEvent(Raster(), &key);
    // sendEvent returns only after the key has been handled, so a count of 0 shows that the page
    // signal is posted and not sent from inside the key handler. Settle then delivers it; page
    // down arrives as 1.
    EXPECT_EQ(pages.count(), 0);
    Settle();
    ASSERT_EQ(pages.count(), 1);
    EXPECT_EQ(pages[0][0].toInt(), 1);
}

TEST_F(ViewerForm, EachLoad_TakesTheSettingsOfTheProjectFile)
{
    const QString project = zubtest::NewFolder() + u"/project.qkk"_s;
    // The test works on a copy, because it writes into the project file below and the shared test
    // data must stay as it is.
    zubtest::WriteBytes(
        project, zubtest::ReadBytes(zubtest::DataFile(u"viewer_form/project.qkk"_s)));
    TZubConfigExe config;
    ASSERT_TRUE(config.OpenConfigFile(project, true));
    form->SetConfig(&config);
    // The source is a function the form calls when it needs the password, so it has to be in place
    // before the load.
    TFormBaseImageViewer::SetCryptPasswordSource(
        [](TFormBaseImageViewer &) { return u"h2-key"_s; });
    config.WriteEncrypted(u"VIEWER\\XVLViewer\\Security\\FilePassword"_s, u"geheim"_s);

    Load();
    TQKGearDll *gear = Raster();
    EXPECT_EQ(gear->LinkSource().Section, u"Teile"_s);
    EXPECT_EQ(gear->LinkSource().Key, u"PosNr"_s);
    EXPECT_EQ(gear->LinkSource().ImportLevel, 2);
    EXPECT_EQ(gear->ImageFitMode(), ifmNever);
    EXPECT_EQ(gear->CryptPassword(), u"h2-key"_s);
    QString value;
    EXPECT_TRUE(gear->GetParam(u"BGColorTop"_s, value));
    EXPECT_EQ(value, u"255"_s);
    EXPECT_TRUE(gear->GetParam(u"BGColorBottom"_s, value));
    EXPECT_EQ(value, u"65280"_s);
    EXPECT_TRUE(gear->GetParam(u"FilePassword"_s, value));
    // The password was stored enciphered above and has to reach the gear in clear text.
    EXPECT_EQ(value, u"geheim"_s);
    // GetParam returns false for a parameter the load has not set, so an absent setting differs
    // from an empty one.
    EXPECT_FALSE(gear->GetParam(u"AccessControlUser"_s, value));
    // Measuring, hidden tool bars and complete selection on, comments off.
    const quint8 options = gear->GetViewOptions();
    EXPECT_TRUE(options & TQKImageView::voMeasuring);
    EXPECT_TRUE(options & TQKImageView::voHideToolbars);
    EXPECT_FALSE(options & TQKImageView::voComments);
    EXPECT_TRUE(options & TQKImageView::voSelectAssemblies);

    // A value that cannot be deciphered leaves the passwords out; the
    // drawing still shows.
    config.WriteAttributeInteger(u"VIEWER\\XVLViewer\\Security\\FilePassword"_s, u"Version"_s, 7);
    Load();
    ASSERT_NE(Raster(), nullptr);
    EXPECT_FALSE(Raster()->GetParam(u"FilePassword"_s, value));
    EXPECT_EQ(Raster()->GetImageWidth(), 400);
}

TEST_F(ViewerForm, GearMenu_MergedBehindTheOwnersItems)
{
    QMenu menu;
    menu.addAction(u"Eigener Eintrag"_s);
    form->MergeGearMenu(&menu, false);
    EXPECT_EQ(form->Gear()->PopupMenu(), &menu);
    const QList<QAction *> actions = menu.actions();
    // Seven entries: the owner's one, the separator and five from the gear menu. They are moved
    // and not shared, which is why the gear's own menu is empty below.
    ASSERT_EQ(actions.size(), 7);
    EXPECT_EQ(actions[2], form->ZoomWithMouse());
    EXPECT_TRUE(actions[1]->isVisible()); // the separator between
    EXPECT_FALSE(actions[6]->isVisible());
    EXPECT_TRUE(form->MenuGear()->actions().isEmpty());
    // Takes the gear's entries back out and makes its own menu the popup again. This has to happen
    // while the local menu still lives, as it is destroyed before the form.
    form->MergeGearMenu(nullptr, true);
    EXPECT_EQ(menu.actions().size(), 1);
    EXPECT_EQ(form->Gear()->PopupMenu(), form->MenuGear());
}

TEST_F(ViewerForm, ExternalToolBar_TakesThe3DButtonsAfterTheGivenButton)
{
    QFrame bar;
    auto *layout = new QHBoxLayout(&bar);
    auto *first = new QToolButton(&bar);
    auto *last = new QToolButton(&bar);
    layout->addWidget(first);
    layout->addWidget(last);
    form->SetExternalToolBar(&bar, first);
    EXPECT_EQ(form->SpeedButtonDetailWindow()->parentWidget(), &bar);
    EXPECT_EQ(layout->indexOf(form->SpeedButtonDetailWindow()), 1);
    // Last must stay at the end, so all the moved buttons stand together between first and last.
    EXPECT_EQ(layout->indexOf(last), layout->count() - 1);
    EXPECT_TRUE(form->ToolBar()->isHidden());
    // As long as the buttons are children of the bar, Qt would delete them with it. Giving them
    // back before the local bar goes out of scope keeps them alive for the form.
    form->SetExternalToolBar(nullptr, nullptr);
    EXPECT_EQ(form->SpeedButtonDetailWindow()->parentWidget(), form->ToolBar());
    EXPECT_EQ(layout->count(), 2);
}

// --- a 3D gear ------------------------------------------------------------------------------

namespace
{

// Stands in for a 3D gear: its own tool bar, a detail window, hiding parts
// and animations whose names come once they are ready.
class Fake3DGear : public TQKImageView
{
public:
    explicit Fake3DGear(QWidget *parent)
        : TQKImageView(parent)
    {
        // The form chooses its buttons by these flags. One for semi-transparency is left out on
        // purpose of the checks below, which expect that button to be hidden.
        m_capabilities = capOwnToolbar | capHideParts | capAnimations | capDetailWindow | cap3D;
    }

    QString fileName;
    bool detailVisible = false;
    QStringList hidden;
    bool namesReady = false;
    QList<int> commands;

    void LoadFromFile(const QString &name) override { fileName = name; }
    void GetFileName(QString &name) override { name = fileName; }
    void SetZoom(int zoom) override { m_zoom = zoom; }
    bool GetDetailWindowVisible() override { return detailVisible; }
    void SetDetailWindowVisible(bool visible) override { detailVisible = visible; }
    bool HasDocument() override { return true; }
    TGearLink *LinkAtCursor() override { return nullptr; }
    void ShowPanWindow(QWidget *) override { }
    void HidePanWindow() override { }
    void ExportImage(const QString &, int) override { }
    void CopyToClipboard() override { }
    void ReadHotspotSources(THotSpotLinksArray &) override { }
    bool GetPartVisible(const QString &key) override { return !hidden.contains(key); }
    void SetPartVisible(const QString &key, bool visible) override
    {
        // Removing the key first keeps it from being listed twice when a part is hidden again.
        hidden.removeAll(key);
        if (!visible)
            hidden.append(key);
    }
    void ShowAllParts() override { hidden.clear(); }
    bool GetAnimationNames(QStringList &names) override
    {
        // Until the names are ready the list is left untouched and false is returned, which makes
        // the form ask again later.
        if (!namesReady)
            return false;
        names = QStringList { u"Zerlegen"_s, u"Montieren"_s };
        return true;
    }
    void AnimationCommand(quint8 command) override { commands.append(command); }
};

class ViewerForm3D : public ViewerForm
{
protected:
    void SetUp() override
    {
        ViewerForm::SetUp();
        // The factory must be registered before the load, since the load creates the gear through
        // it. The fixture only keeps a pointer for the tests; the gear belongs to the owner passed
        // in.
        RegisterGearClass(TGearClass::XvlNew, [this](QWidget *owner) {
            gear = new Fake3DGear(owner);
            return gear;
        });
        SetViewerVersion(vkXvl, 1);
        const QString model = folder + u"/m.xv3"_s;
        // The content does not matter, as the fake only remembers the file name; the extension
        // leads to the 3D gear.
        zubtest::WriteBytes(model, QByteArrayLiteral("model"));
        form->LoadDrawingFile(model, false);
        Settle();
        ASSERT_NE(gear, nullptr);
    }
    void TearDown() override
    {
        // The form and its gear go first. The factory is then cleared because it holds this
        // fixture's address, which is no longer valid in the next test.
        ViewerForm::TearDown();
        RegisterGearClass(TGearClass::XvlNew, {});
    }

    Fake3DGear *gear = nullptr;
};

} // namespace

TEST_F(ViewerForm3D, OwnToolBar_ShowsThe3DButtonsInsteadOfTheTools)
{
    EXPECT_TRUE(form->Is3DDrawing());
    EXPECT_TRUE(form->PanelTools()->isHidden());
    EXPECT_FALSE(form->ToolBar()->isHidden());
    EXPECT_FALSE(form->SpeedButtonDetailWindow()->isHidden());
    EXPECT_FALSE(form->SpeedButtonHideSelected()->isHidden());
    EXPECT_TRUE(form->SpeedButtonSemiTrans()->isHidden());
    EXPECT_FALSE(form->ZoomWithMouse()->isVisible());
    // Play, pause and back with animations, stop only for process animations.
    EXPECT_FALSE(form->SpeedButtonAnim(3)->isHidden());
    EXPECT_TRUE(form->SpeedButtonAnim(1)->isHidden());
    // The button's number is also the command sent to the gear.
    form->SpeedButtonAnim(3)->click();
    EXPECT_EQ(gear->commands, QList<int> { 3 });
}

TEST_F(ViewerForm3D, AnimationNames_FetchedAgainUntilTheGearHasThem)
{
    EXPECT_TRUE(form->AnimationTimer()->isActive());
    EXPECT_TRUE(form->PanelAnimName()->isHidden());
    gear->namesReady = true;
    QSignalSpy ticks(form->AnimationTimer(), &QTimer::timeout);
    // The timer already runs, because the names were not ready during the load. wait returns after
    // the next timeout has been handled completely, so the form has fetched the names by then;
    // 5000 ms is only the upper limit.
    ASSERT_TRUE(ticks.wait(5000));
    EXPECT_FALSE(form->AnimationTimer()->isActive());
    EXPECT_FALSE(form->PanelAnimName()->isHidden());
    EXPECT_EQ(form->AnimNames()->count(), 2);
    EXPECT_EQ(form->AnimNames()->currentIndex(), 0);
}

TEST_F(ViewerForm3D, DetailWindow_PlacedOverTheViewAndZoomedTo200)
{
    form->SetDetailWindowVisible(true);
    EXPECT_TRUE(gear->detailVisible);
    EXPECT_EQ(form->GetZoom(), 200);
    const QPoint origin = form->Gear()->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(gear->DetailLeft(), std::max(0, origin.x()));
    EXPECT_EQ(gear->DetailTop(), std::max(0, origin.y() + gear->GetToolbarHeight()));
    // A quarter of the view, but at least 100: a width of 600 gives 150, and a height of 400 or
    // less gives 100. Left and top are likewise kept from going negative when the view starts off
    // the screen.
    EXPECT_EQ(gear->DetailWidth(), std::max(100, form->Gear()->width() / 4));
    EXPECT_EQ(gear->DetailHeight(), std::max(100, form->Gear()->height() / 4));
    // An inactive form closes it.
    form->SetActive(false);
    EXPECT_FALSE(gear->detailVisible);
    EXPECT_FALSE(form->SpeedButtonDetailWindow()->isChecked());
}

TEST_F(ViewerForm3D, HideButton_TogglesTheSelectedPart)
{
    form->MarkHotspot(u"P7"_s);
    EXPECT_FALSE(form->SpeedButtonHideSelected()->isChecked());
    form->SpeedButtonHideSelected()->click();
    EXPECT_EQ(gear->hidden, QStringList { u"P7"_s });
    EXPECT_TRUE(form->SpeedButtonHideSelected()->isChecked());
    // Marking it again shows the button down: the part is hidden.
    form->MarkHotspot(u"P7"_s);
    EXPECT_TRUE(form->SpeedButtonHideSelected()->isChecked());
    form->SpeedButtonHideSelected()->click();
    EXPECT_TRUE(gear->hidden.isEmpty());
    // Hiding from code instead of by the button. Showing all parts must then both empty the gear's
    // list and release the button, although the part is still the selected one.
    form->SetHideSelected(true);
    form->SpeedButtonShowAll()->click();
    EXPECT_TRUE(gear->hidden.isEmpty());
    EXPECT_FALSE(form->SpeedButtonHideSelected()->isChecked());
}

TEST(ViewerFormLife, EmbeddedPanel_GoesWithTheFormOrWithItsHost)
{
    QWidget host;
    auto *form = new TFormBaseImageViewer();
    form->EmbedInto(&host);
    // Embedding puts the panel into the host, yet the form must still take it along when it is
    // deleted. The QPointers turn null once their objects are destroyed, so they can be tested
    // afterwards.
    QPointer<QWidget> panel = form->PanelMain();
    QPointer<TQKImgViewer> gear = form->Gear();
    delete form;
    EXPECT_FALSE(panel);
    EXPECT_FALSE(gear);

    auto host2 = std::make_unique<QWidget>();
    TFormBaseImageViewer form2;
    form2.EmbedInto(host2.get());
    // The opposite order: the host goes first and takes its child widgets with it. The real check
    // is the destructor of form2 at the closing brace, which must not touch the panel a second
    // time.
    host2.reset();
    // The form outlives the window it was embedded in without harm.
}
