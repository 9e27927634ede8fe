/*
 * Checks the label's settings through its getters, its geometry through LayoutText, and its
 * painting by counting coloured pixels in a grabbed image. LayoutText gives the rectangle of the
 * text after angle, alignment, offset and word wrap, so most placement rules can be tested without
 * drawing. The painting tests share a fixture with clearly distinct colours and a solid block as
 * text. Order matters when a label is set up: applying a shadow preset resets depths, directions
 * and colours, so individual values have to follow it.
 */
#include "controls/zub_qk_label.h"

#include "controls_test_helpers.h"
#include "support/zub_test_support.h"

#include <QFont>
#include <QPalette>

using namespace Qt::StringLiterals;

namespace
{

// A label with a big block glyph and colours that are easy to tell apart.
struct LabelFixture {
    LabelFixture()
    {
        QPalette palette = label.palette();
        palette.setColor(QPalette::Window, Qt::white);
        // Text, background, light and dark differ clearly from one another, so a single pixel
        // tells which part of the painting it came from.
        palette.setColor(QPalette::WindowText, Qt::black);
        palette.setColor(QPalette::Light, QColor(255, 255, 0));
        palette.setColor(QPalette::Dark, QColor(0, 0, 255));
        label.setPalette(palette);
        QFont font = label.font();
        font.setPixelSize(40);
        // Crisp edges, so that a one-pixel copy shows in its pure colour.
        font.setStyleStrategy(QFont::NoAntialias);
        label.setFont(font);
        // Automatic sizing has to be off, so that the label keeps its 300 by 300 pixels and leaves
        // room around the text for shadows and turned text.
        label.SetAutoSize(false);
        label.resize(300, 300);
    }

    TQKLabel label;
};

// Neither colour occurs in the palette above. Such a pixel can therefore only come from a shadow
// or highlight colour set by the test.
const QColor Green(0, 200, 0);
const QColor Red(200, 0, 0);

} // namespace

// The name becomes part of the test's name, where a minus sign is not allowed; hence "minus90" for
// -90.
struct AngleCase {
    const char *name;
    int set;
    int stored;
};

class LabelAngle : public testing::TestWithParam<AngleCase>
{
};

TEST_P(LabelAngle, IsNormalisedInto0To359)
{
    TQKLabel label;
    label.SetAngle(GetParam().set);
    EXPECT_EQ(label.Angle(), GetParam().stored);
    // An angle that ends up at 0, such as 360 or -360, is laid out as ordinary text and not as
    // text turned by zero degrees.
    EXPECT_EQ(label.LayoutText().Rotated, GetParam().stored > 0);
}

// Whole turns are taken off or added until the angle fits: 725 - 720 = 5 and -1 + 360 = 359.
INSTANTIATE_TEST_SUITE_P(Angles, LabelAngle,
    testing::Values(AngleCase { "minus90", -90, 270 }, AngleCase { "full_turn", 360, 0 },
        AngleCase { "minus1", -1, 359 }, AngleCase { "two_turns_and_5", 725, 5 },
        AngleCase { "minus360", -360, 0 }, AngleCase { "plain", 45, 45 }),
    [](const testing::TestParamInfo<AngleCase> &info) { return std::string(info.param.name); });

TEST(Label, Angle_StoresCosineAndSineAndSwitchesAutoSizeOff)
{
    TQKLabel label;
    ASSERT_TRUE(label.AutoSize());
    label.SetAngle(90);
    // The cosine of 90 degrees does not come out as exactly 0 in floating point, hence the
    // tolerance.
    EXPECT_NEAR(label.AngleCos(), 0.0, 1e-12);
    EXPECT_NEAR(label.AngleSin(), 1.0, 1e-12);
    EXPECT_FALSE(label.AutoSize());
}

TEST(Label, ShadowStyle_PresetsAndTheTurnToCustom)
{
    TQKLabel label;
    label.SetShadowStyle(ssRaisedThickShadow);
    EXPECT_EQ(label.HighlightDirection(), drUpLeft);
    EXPECT_EQ(label.HighlightDepth(), 1);
    EXPECT_EQ(label.ShadowDirection(), drDownRight);
    EXPECT_EQ(label.ShadowDepth(), 1);
    EXPECT_EQ(label.ShadowSize(), 4);
    // Applying a preset does not make the style custom.
    EXPECT_EQ(label.ShadowStyle(), ssRaisedThickShadow);

    label.SetShadowStyle(ssRaised);
    // Changing a single colour is enough to leave the preset, because the label no longer matches
    // it.
    label.SetHighlightColor(Green);
    EXPECT_EQ(label.ShadowStyle(), ssCustom);
    // Sets a size that ssRaised does not have. Applying the preset again has to bring it back to
    // 0, along with the direction and the green highlight.
    label.SetShadowSize(9);
    label.SetShadowStyle(ssRaised);
    EXPECT_EQ(label.ShadowStyle(), ssRaised);
    EXPECT_EQ(label.ShadowSize(), 0);
    EXPECT_EQ(label.ShadowDirection(), drNone);
    // The preset brings the system's colours back.
    EXPECT_EQ(label.HighlightColor(), label.palette().color(QPalette::Light));

    label.SetShadowStyle(ssShadow);
    EXPECT_EQ(label.ShadowDepth(), 2);
    EXPECT_EQ(label.ShadowDirection(), drDownRight);
    // Depths stay within 0 .. 1280.
    label.SetShadowDepth(5000);
    EXPECT_EQ(label.ShadowDepth(), MaxShadowDepth);
    // Below the range the depth becomes 0, just as 5000 became the maximum above.
    label.SetHighlightDepth(-3);
    EXPECT_EQ(label.HighlightDepth(), 0);
}

TEST(Label, Painting_ShadowAndHighlightCopiesAroundTheText)
{
    LabelFixture f;
    f.label.SetCaption(u"\u2588"_s);
    // Away from the edges, where the highlight up and left would be cut off.
    f.label.SetOffsetX(5);
    f.label.SetOffsetY(5);
    f.label.SetShadowStyle(ssRaisedShadow);
    // The colours have to be set after the style, because the preset would put the system's
    // colours back and no red or green would be painted.
    f.label.SetShadowColor(Red);
    f.label.SetHighlightColor(Green);
    const QImage image = f.label.grab().toImage();
    EXPECT_GT(zubtest::CountPixels(image, Qt::black), 0);
    EXPECT_GT(zubtest::CountPixels(image, Red), 0);
    EXPECT_GT(zubtest::CountPixels(image, Green), 0);
}

TEST(Label, Disabled_ShowsTheTwoColourLookAndIgnoresTheShadowStyle)
{
    LabelFixture f;
    f.label.SetCaption(u"\u2588"_s);
    f.label.SetShadowStyle(ssRaisedShadow);
    f.label.SetShadowColor(Red);
    f.label.SetHighlightColor(Green);
    // Style and colours are set first and the label disabled last, so the missing red, green and
    // black below show that the disabled look overrides them.
    f.label.setEnabled(false);
    const QImage image = f.label.grab().toImage();
    const QColor light = f.label.palette().color(QPalette::Light);
    const QColor dark = f.label.palette().color(QPalette::Dark);
    // The shadow colour at the text's place, the highlight one pixel to the
    // right and below, where the text does not cover it.
    const QRect ink = zubtest::InkBounds(image, Qt::white);
    ASSERT_FALSE(ink.isEmpty());
    const QPoint middle = ink.center();
    EXPECT_EQ(image.pixelColor(middle).rgb(), dark.rgb());
    // The ink box spans both copies. Its last column and last row lie one pixel beyond the dark
    // copy and can only show the highlight.
    EXPECT_EQ(image.pixelColor(ink.right(), middle.y()).rgb(), light.rgb());
    EXPECT_EQ(image.pixelColor(middle.x(), ink.bottom()).rgb(), light.rgb());
    EXPECT_EQ(zubtest::CountPixels(image, Red), 0);
    EXPECT_EQ(zubtest::CountPixels(image, Green), 0);
    EXPECT_EQ(zubtest::CountPixels(image, Qt::black), 0);
}

class LabelRotation : public testing::TestWithParam<int>
{
};

// Whatever the quadrant, the turned text starts in the top-left corner of a
// top-left aligned label and runs in the direction of the angle.
TEST_P(LabelRotation, TurnedTextFillsItsBoxFromTheTopLeftCorner)
{
    LabelFixture f;
    // Four blocks in a row make the text clearly wider than high, so its direction can be read
    // from the shape of the ink.
    f.label.SetCaption(u"\u2588\u2588\u2588\u2588"_s);
    f.label.SetAngle(GetParam());
    const QImage image = f.label.grab().toImage();
    const QRect ink = zubtest::InkBounds(image, Qt::white);
    ASSERT_FALSE(ink.isEmpty());
    const TQKLabelTextLayout layout = f.label.LayoutText();
    ASSERT_TRUE(layout.Rotated);
    // Turning about a fixed point would push the text out of the label in some quadrants. The
    // layout has to shift the turned box back so that it starts at 0,0.
    EXPECT_EQ(layout.TextRect.topLeft(), QPoint(0, 0));
    // The drawn text lies in its box, give or take the glyphs' edges.
    const QRect box = layout.TextRect.adjusted(-3, -3, 3, 3);
    EXPECT_TRUE(box.contains(ink))
        << "box " << box.x() << "," << box.y() << " " << box.width() << "x" << box.height()
        << " ink " << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
    EXPECT_LE(ink.left(), 4);
    EXPECT_LE(ink.top(), 4);
    // For the two upright directions the long side has to be vertical. The slanted angles have no
    // such simple relation.
    if (GetParam() == 90 || GetParam() == 270) {
        EXPECT_GT(ink.height(), ink.width());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Quadrants, LabelRotation, testing::Values(30, 90, 135, 180, 225, 270, 315));

TEST(Label, VerticalAlignment_ThreeLinesInALabelOneLineHigh)
{
    TQKLabel label;
    label.SetAutoSize(false);
    label.SetCaption(u"eins\nzwei\ndrei"_s);
    const int lineHeight = QFontMetrics(label.font()).height();
    label.resize(200, lineHeight);
    // Measures with the same font and width as the label. The height of 0 does not limit the
    // result, since boundingRect may grow beyond the given rectangle.
    const int textHeight = QFontMetrics(label.font())
                               .boundingRect(QRect(0, 0, 200, 0), Qt::AlignLeft, label.Caption())
                               .height();
    ASSERT_GE(textHeight, 3 * lineHeight);

    label.SetVerticalAlignment(vaCenter);
    QRect rect = label.LayoutText().TextRect;
    EXPECT_EQ(rect.height(), textHeight);
    // The middle line sits on the label.
    EXPECT_EQ(rect.top(), (lineHeight - textHeight) / 2);
    EXPECT_NEAR(rect.center().y(), label.height() / 2, 1);

    label.SetLayout(vaBottom);
    rect = label.LayoutText().TextRect;
    // QRect::bottom() is the last row inside the rectangle, hence the height minus 1.
    EXPECT_EQ(rect.bottom(), label.height() - 1);

    label.SetOffsetX(5);
    label.SetOffsetY(-2);
    // The offset is added after the alignment and moves the rectangle without changing its size.
    EXPECT_EQ(label.LayoutText().TextRect, rect.translated(5, -2));
}

TEST(Label, WordWrap_SwitchedOnAndOff_BreaksALongCaptionIntoLinesOrNot)
{
    TQKLabel label;
    label.SetAutoSize(false);
    label.SetCaption(u"eins zwei drei vier fünf"_s);
    label.SetVerticalAlignment(vaCenter); // the text's own height
    label.resize(60, 200);
    const int lineHeight = QFontMetrics(label.font()).height();
    // The caption is too long for 60 pixels, but without word wrap it stays on one line and runs
    // beyond the label.
    EXPECT_LE(label.LayoutText().TextRect.height(), lineHeight);
    label.SetWordWrap(true);
    EXPECT_TRUE(label.WordWrap());
    EXPECT_GT(label.LayoutText().TextRect.height(), lineHeight);
    // Switching back has to give the single line again, so no layout from the wrapped state may be
    // kept.
    label.SetWordWrap(false);
    EXPECT_LE(label.LayoutText().TextRect.height(), lineHeight);
}
