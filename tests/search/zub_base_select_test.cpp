// The owner-drawn selection boxes as real widgets: the language chooser's
// selection across new lists, the caption in the closed box and the
// drop-down height.

#include "controls/zub_base_select.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(SprachSelect, SetLanguages_KeepsAStillPresentCodeAndDropsAMissingOne)
{
    TQKSprachSelect box;
    EXPECT_EQ(box.ActSprache(), QString());
    box.SetLanguages({ u"DE"_s, u"EN"_s, u"FR"_s }, { u"Deutsch"_s, u"Englisch"_s, u"Französisch"_s });
    // new lists select nothing by themselves
    EXPECT_EQ(box.ActSprache(), QString());
    box.SetActSprache(u"EN"_s);
    EXPECT_EQ(box.ActSprache(), u"EN"_s);

    box.SetLanguages({ u"IT"_s, u"EN"_s }, { u"Italienisch"_s, u"English"_s });
    EXPECT_EQ(box.ActSprache(), u"EN"_s);
    EXPECT_EQ(box.SprachCount(), 2);
    EXPECT_EQ(box.DescriptionAt(box.currentIndex()), u"English"_s);

    box.SetLanguages({ u"IT"_s, u"ES"_s }, { u"Italienisch"_s, u"Spanisch"_s });
    EXPECT_EQ(box.ActSprache(), QString());
    EXPECT_EQ(box.currentIndex(), -1);

    box.SetActSprache(u"XX"_s);
    EXPECT_EQ(box.ActSprache(), QString());
}

TEST(BaseSelect, ClosedBox_ShowsCaptionColonBlankAndEntry)
{
    TQKBaseSelect box;
    box.addItems({ u"DE"_s, u"EN"_s });
    box.Descriptions = { u"Deutsch"_s, u"Englisch"_s };
    box.SelectText(u"EN"_s);
    EXPECT_EQ(box.ClosedText(), u"EN"_s);
    box.SetCaption(u"Sprache"_s);
    EXPECT_EQ(box.ClosedText(), u"Sprache: EN"_s);

    // the closed box is painted from that text and from the entry's
    // description once DrawLangWithText is set
    box.resize(220, 28);
    const QImage plain = box.grab().toImage();
    box.SetDrawLangWithText(true);
    const QImage withText = box.grab().toImage();
    EXPECT_NE(plain, withText);
}

TEST(BaseSelect, DropDownHeight_IsTheSmallerOfEntriesAndDropDownCount)
{
    TQKBaseSelect box;
    box.setMaxVisibleItems(8);
    for (int i = 0; i < 10; ++i)
        box.addItem(u"L%1"_s.arg(i));
    EXPECT_EQ(box.ItemHeight(), box.fontMetrics().height());
    EXPECT_EQ(box.DropDownHeight(), 8 * box.ItemHeight());
    while (box.count() > 3)
        box.removeItem(box.count() - 1);
    EXPECT_EQ(box.DropDownHeight(), 3 * box.ItemHeight());
}
