// The HTML item delegate on a real tree: picture links are found under the
// mouse and reported on a click; plain texts have no links; line hints only
// for texts wider than the view.

#include "controls/zub_html_delegate.h"

#include "foundation/text/zub_html_snippets.h"

#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// The tree is shown and the event queue is drained in SetUp, so the tests work on a laid-out view.
// Points are in viewport coordinates, as visualRect returns them and mouseClick expects them.
class HtmlDelegate : public testing::Test
{
protected:
    void SetUp() override
    {
        tree.setHeaderHidden(true);
        tree.resize(300, 200);
        // setItemDelegate does not take ownership; the tree deletes the delegate because it is its
        // parent.
        delegate = new TZubHtmlDelegate(&tree);
        tree.setItemDelegate(delegate);
        linked = new QTreeWidgetItem(&tree,
            { u"<html>"_s + TextToHtml(u"Motor "_s, true, true)
                + u"<a href=\"0:2:\"><html><img src=\"ImgLink_11\"></html></a></html>"_s });
        plain = new QTreeWidgetItem(&tree, { u"Motor"_s });
        tree.show();
        QCoreApplication::processEvents();
    }

    // The points of the item's row that lie on a link, with their hrefs.
    QStringList HrefsAlong(QTreeWidgetItem *item)
    {
        const QModelIndex index = tree.indexFromItem(item);
        const QRect rect = tree.visualRect(index);
        QStringList hrefs;
        // Scans the row pixel by pixel at half its height and keeps each href once, from left to
        // right. A list of one entry therefore means that no other link lies on that line.
        for (int x = rect.left(); x < rect.right(); ++x) {
            const QString href = delegate->AnchorAt(&tree, index, QPoint(x, rect.center().y()));
            if (!href.isEmpty() && !hrefs.contains(href))
                hrefs.append(href);
        }
        return hrefs;
    }

    QTreeWidget tree;
    TZubHtmlDelegate *delegate = nullptr;
    QTreeWidgetItem *linked = nullptr;
    QTreeWidgetItem *plain = nullptr;
};

TEST_F(HtmlDelegate, AnchorAt_FindsThePictureLinkOnlyOverIt)
{
    EXPECT_EQ(HrefsAlong(linked), QStringList { u"0:2:"_s });
    EXPECT_TRUE(HrefsAlong(plain).isEmpty());
    const QRect rect = tree.visualRect(tree.indexFromItem(linked));
    EXPECT_TRUE(delegate->AnchorAt(&tree, tree.indexFromItem(linked), rect.topLeft() + QPoint(2, 2))
                    .isEmpty())
        << "the caption itself is no link";
    EXPECT_FALSE(tree.grab().isNull());
}

TEST_F(HtmlDelegate, Click_ReportsTheHrefOfTheLinkUnderTheMouse)
{
    QSignalSpy clicks(delegate, &TZubHtmlDelegate::AnchorClicked);
    const QModelIndex index = tree.indexFromItem(linked);
    const QRect rect = tree.visualRect(index);
    QPoint onLink;
    // A default QPoint is null and serves as "not found yet"; the loop stops at the leftmost pixel
    // of the link.
    for (int x = rect.left(); x < rect.right() && onLink.isNull(); ++x)
        if (!delegate->AnchorAt(&tree, index, QPoint(x, rect.center().y())).isEmpty())
            onLink = QPoint(x, rect.center().y());
    ASSERT_FALSE(onLink.isNull());
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, onLink);
    ASSERT_EQ(clicks.count(), 1);
    // The href is the signal's second argument.
    EXPECT_EQ(clicks.at(0).at(1).toString(), u"0:2:"_s);

    // Two pixels into the row lies the caption "Motor ", so the count has to stay at 1.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, rect.topLeft() + QPoint(2, 2));
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(HtmlDelegate, LineHints_OnlyForTextsWiderThanTheView)
{
    EXPECT_FALSE(delegate->TextWiderThanView(&tree, tree.indexFromItem(plain)));
    // 200 letters would have to be less than 1.5 pixels wide each to fit into the 300 pixels of
    // the tree.
    plain->setText(0, TextToHtmlLabel(QString(200, u'W')));
    EXPECT_TRUE(delegate->TextWiderThanView(&tree, tree.indexFromItem(plain)));
}

} // namespace
