/*
 * Checks text drawing, the clipboard and message boxes against an in-memory image and without user
 * input. Drawing is judged by comparing images, and message boxes by the button they return, which
 * comes from the default button or from an installed handler.
 */
#include "foundation/gui/zub_wide_gui.h"

#include "support/zub_test_support.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

using namespace Qt::StringLiterals;

TEST(WideDrawText, MeasuresWithoutDrawingAndDraws)
{
    QImage image(200, 100, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QRect rect(0, 0, 200, 100);
    // With TextDontPrint the text is only measured: the height is returned and the rectangle
    // shrinks to the text's extent.
    const int height = WideDrawText(&painter, u"Schraube M8x20"_s, rect, Qt::TextDontPrint);
    EXPECT_GT(height, 0);
    EXPECT_EQ(rect.height(), height);
    EXPECT_GT(rect.width(), 0);
    painter.end();
    QImage blank(200, 100, QImage::Format_ARGB32);
    blank.fill(Qt::white);
    // Equal to an untouched white image, so measuring left no pixel behind.
    EXPECT_EQ(image, blank);

    painter.begin(&image);
    QRect target(0, 0, 200, 100);
    EXPECT_GT(WideDrawText(&painter, u"Schraube"_s, target, Qt::AlignLeft | Qt::AlignTop), 0);
    WideTextOut(&painter, 10, 50, u"Mutter"_s);
    painter.end();
    EXPECT_NE(image, blank);
}

TEST(Clipboard, CopyTextToClipboard_PutsUnicodeText)
{
    CopyTextToClipboard(u"Ölfilter – 5 €"_s);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"Ölfilter – 5 €"_s);
}

TEST(WideMessageBox, AnswersWithTheDefaultButtonWithoutHandler)
{
    EXPECT_EQ(WideMessageBox(nullptr, u"Text"_s, u"Titel"_s, MB_OK), IDOK);
    EXPECT_EQ(WideMessageBox(nullptr, u"Text"_s, u"Titel"_s, MB_YESNO | MB_ICONQUESTION), IDYES);
    // The default button counts from the left: Yes is the first, so MB_DEFBUTTON2 gives No here
    // and MB_DEFBUTTON3 gives Cancel below.
    EXPECT_EQ(WideMessageBox(nullptr, u"Text"_s, u"Titel"_s, MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(
        WideMessageBox(nullptr, u"Text"_s, u"Titel"_s, MB_YESNOCANCEL | MB_DEFBUTTON3), IDCANCEL);

    // Static, so that the lambda can use it without a capture.
    static QString seen;
    SetWideMessageBoxHandler([](QObject *, const QString &text, const QString &, int) {
        seen = text;
        return int(IDRETRY);
    });
    EXPECT_EQ(WideMessageBox(nullptr, u"Nochmal?"_s, u"Titel"_s, MB_RETRYCANCEL), IDRETRY);
    EXPECT_EQ(seen, u"Nochmal?"_s);
    // The handler applies to the whole process; left in place, it would answer the message boxes
    // of later tests.
    SetWideMessageBoxHandler(nullptr);
}
