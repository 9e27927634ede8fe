// The multi-select tree control: clicks with and without Shift and Ctrl,
// right clicks, the expand button and the navigation keys, on real widgets.

#include "controls/zub_qk_tree_view.h"

#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// A, B (with B1, B2), C, D at the top level.
class QKTreeView : public testing::Test
{
protected:
    // gtest builds a new fixture for each test, so model, selection and expanded state start
    // afresh and no test sees another's clicks.
    void SetUp() override
    {
        for (const QString &name : { u"A"_s, u"B"_s, u"C"_s, u"D"_s })
            m_model.appendRow(new QStandardItem(name));
        // Rows were appended in order, so item 1 is B, the one top-level row with children and
        // therefore with an expand button.
        m_model.item(1)->appendRow(new QStandardItem(u"B1"_s));
        m_model.item(1)->appendRow(new QStandardItem(u"B2"_s));
        m_view.setModel(&m_model);
        m_view.resize(300, 300);
        m_view.show();
        // The clicks take their positions from visualRect, so the window has to be up first; a
        // failed ASSERT here keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view));
    }

    QModelIndex Item(const QString &name) const
    {
        // The recursive flag reaches B1 and B2 below B, and the exact match keeps "B" from finding
        // them too. An unknown name gives an invalid index.
        const auto found = m_model.findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? QModelIndex() : found.first()->index();
    }

    void Click(const QString &name, Qt::KeyboardModifiers modifiers = {},
        Qt::MouseButton button = Qt::LeftButton)
    {
        // visualRect answers in viewport coordinates, so the click has to go to the viewport and
        // not to the view itself.
        QTest::mouseClick(m_view.viewport(), button, modifiers,
            m_view.visualRect(Item(name)).center());
    }

    QStringList Selected() const
    {
        QStringList names;
        for (const QModelIndex &index : m_view.selectionModel()->selectedRows())
            names.append(index.data().toString());
        // The selection model promises no order, so sorting lets the tests compare with
        // alphabetical lists.
        names.sort();
        return names;
    }

    QStandardItemModel m_model;
    TQKTreeView m_view;
};

TEST_F(QKTreeView, ShiftClick_SelectsTheRangeFromTheLastPlainClick)
{
    Click(u"A"_s);
    Click(u"C"_s, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), QStringList({ u"A"_s, u"B"_s, u"C"_s }));
    // the anchor stays at the plain click, also going upward from a later one
    Click(u"D"_s, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), QStringList({ u"A"_s, u"B"_s, u"C"_s, u"D"_s }));
    // The plain click moves the anchor from A to C. The Shift click on A then spans C up to A, and
    // D drops out.
    Click(u"C"_s);
    Click(u"A"_s, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), QStringList({ u"A"_s, u"B"_s, u"C"_s }));
    EXPECT_EQ(m_view.currentIndex(), Item(u"A"_s));
}

TEST_F(QKTreeView, CtrlClick_TogglesOneItem)
{
    Click(u"A"_s);
    Click(u"C"_s, Qt::ControlModifier);
    EXPECT_EQ(Selected(), QStringList({ u"A"_s, u"C"_s }));
    // Ctrl on an item already selected takes only that item out; C stays.
    Click(u"A"_s, Qt::ControlModifier);
    EXPECT_EQ(Selected(), QStringList({ u"C"_s }));
}

TEST_F(QKTreeView, PlainClickOnOneOfSeveralSelected_LeavesItAloneOnRelease)
{
    Click(u"A"_s);
    Click(u"C"_s, Qt::ControlModifier);
    // the press keeps both (a drag could start), the release picks one
    QTest::mousePress(m_view.viewport(), Qt::LeftButton, {}, m_view.visualRect(Item(u"A"_s)).center());
    EXPECT_EQ(Selected(), QStringList({ u"A"_s, u"C"_s }));
    QTest::mouseRelease(m_view.viewport(), Qt::LeftButton, {}, m_view.visualRect(Item(u"A"_s)).center());
    EXPECT_EQ(Selected(), QStringList({ u"A"_s }));
}

TEST_F(QKTreeView, ClickOnTheExpandButton_TogglesTheItemAndKeepsTheSelection)
{
    Click(u"A"_s);
    Click(u"C"_s, Qt::ControlModifier);
    const QRect b = m_view.visualRect(Item(u"B"_s));
    // The item's rectangle starts right of its branch area, so half an indentation to the left
    // hits the button: with a left edge of 20 and an indentation of 20, x is 10.
    const QPoint button(b.left() - m_view.indentation() / 2, b.center().y());
    ASSERT_TRUE(m_view.IsOnExpandButton(Item(u"B"_s), button));
    QTest::mouseClick(m_view.viewport(), Qt::LeftButton, {}, button);
    EXPECT_TRUE(m_view.isExpanded(Item(u"B"_s)));
    EXPECT_EQ(Selected(), QStringList({ u"A"_s, u"C"_s }));
    QTest::mouseClick(m_view.viewport(), Qt::LeftButton, {}, button);
    EXPECT_FALSE(m_view.isExpanded(Item(u"B"_s)));
    EXPECT_EQ(Selected(), QStringList({ u"A"_s, u"C"_s }));
    // a click on the text of a parent item selects it and leaves it closed
    Click(u"B"_s);
    EXPECT_FALSE(m_view.isExpanded(Item(u"B"_s)));
    EXPECT_EQ(Selected(), QStringList({ u"B"_s }));
}

TEST_F(QKTreeView, NavigationKeys_LeaveOnlyTheNewItemSelected)
{
    struct {
        Qt::Key key;
        const char16_t *from;
        const char16_t *to;
    } const cases[] = {
        { Qt::Key_Down, u"C", u"D" },
        { Qt::Key_Up, u"C", u"B" },
        { Qt::Key_Home, u"C", u"A" },
        { Qt::Key_End, u"B", u"D" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.from).toStdString() + " key " + std::to_string(c.key));
        // The plain click resets the selection to A; the Ctrl click then adds the starting item
        // and makes it current. The key thus starts from that item with two selected. B stays
        // closed here, so Up from C reaches B and not B2.
        Click(u"A"_s);
        Click(QString::fromUtf16(c.from), Qt::ControlModifier);
        ASSERT_EQ(Selected().count(), 2);
        QTest::keyClick(&m_view, c.key);
        EXPECT_EQ(Selected(), QStringList({ QString::fromUtf16(c.to) }));
    }
    // with Shift the keys extend the selection as usual
    Click(u"A"_s);
    QTest::keyClick(&m_view, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), QStringList({ u"A"_s, u"B"_s }));
}

TEST_F(QKTreeView, RightClick_KeepsSeveralSelectedButSelectsAnUnselectedItem)
{
    Click(u"A"_s);
    Click(u"C"_s, Qt::ControlModifier);
    // A belongs to the selection, so the right click moves only the current item; D below does
    // not, so it replaces the selection.
    Click(u"A"_s, {}, Qt::RightButton);
    EXPECT_EQ(Selected(), QStringList({ u"A"_s, u"C"_s }));
    EXPECT_EQ(m_view.currentIndex(), Item(u"A"_s));
    Click(u"D"_s, {}, Qt::RightButton);
    EXPECT_EQ(Selected(), QStringList({ u"D"_s }));
}

TEST_F(QKTreeView, ClickOnNoItem_ClearsTheSelection)
{
    Click(u"A"_s);
    Click(u"C"_s, Qt::ControlModifier);
    // With B closed, four rows end well above y = 280, so this point is empty.
    QTest::mouseClick(m_view.viewport(), Qt::LeftButton, {}, QPoint(150, 280));
    EXPECT_TRUE(Selected().isEmpty());
}

} // namespace
