// The string grid: its model, selecting rows with the mouse and the keys,
// copying, row hints and in-place editors, on real widgets.

#include "ui/widgets/zub_string_grid.h"
#include "ui/widgets/zub_tree_grid_view.h"
#include "ui/zub_pictures.h"

#include "foundation/core/zub_exception.h"

#include "support/zub_test_support.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;

namespace
{

const QString CrLf = u"\r\n"_s;

QString Clipboard()
{
    return QGuiApplication::clipboard()->text();
}

void SetClipboard(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

// Collects the warnings of the model tester.
class TModelTestMessages
{
public:
    // Qt's message handler is a plain function without an object, so the messages go to a static
    // list. It is emptied here, or a test would see the warnings of an earlier one.
    TModelTestMessages()
    {
        s_messages.clear();
        m_previous = qInstallMessageHandler(&Handler);
    }
    // Puts the earlier handler back, so messages after the test go where they went before.
    ~TModelTestMessages() { qInstallMessageHandler(m_previous); }
    static QStringList Messages() { return s_messages; }

private:
    static void Handler(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        // The category can be null, hence the empty text in its place. Debug messages and other
        // categories are dropped here.
        if (type != QtDebugMsg
            && QByteArray(context.category ? context.category : "") == "qt.modeltest")
            s_messages.append(text);
    }
    static inline QStringList s_messages;
    QtMessageHandler m_previous;
};

// Takes the model through its kinds of change while Qt's tester listens to the signals and checks
// the structure after them; the test passes when no warning was collected.
TEST(GridModel, PassesTheModelTester)
{
    TModelTestMessages messages;
    TQKGridModel model;
    // In warning mode the tester reports through the message handler instead of aborting, so the
    // collector has to be in place before it.
    QAbstractItemModelTester tester(
        &model, QAbstractItemModelTester::FailureReportingMode::Warning);

    model.AddSection(u"Nr"_s);
    model.AddSection(u"Menge"_s, sftNumber, Qt::AlignRight);
    // Persistent, because the row is used again as a parent after sorting has moved rows; a plain
    // index would no longer be valid then.
    const QPersistentModelIndex a = model.AddRow({ u"10"_s, u"2"_s });
    const QModelIndex b = model.AddRow({ u"20"_s, u"10"_s });
    // Has fewer texts than the model has columns; the missing cell is empty and sorts behind the
    // numbers in descending order.
    model.AddRow({ u"5"_s });
    const QModelIndex child = model.AddRow({ u"10.1"_s, u"1"_s }, a);
    model.AddRow({ u"10.2"_s, u"3"_s }, a);
    model.InsertRow(0, { u"1"_s, u"7"_s }, child);
    model.AddSection(u"Text"_s); // a new column with rows present
    model.SetText(b.siblingAtColumn(2), u"Schraube"_s);
    model.setData(a, QColor(Qt::red), Qt::BackgroundRole);
    model.setData(a, true, GridMultiLineRole);
    model.setData(a, Qt::Checked, Qt::CheckStateRole);
    model.SetRowEnabled(b, false);
    model.setHeaderData(0, Qt::Horizontal, u"Pos"_s);
    // Taken just before the sort, so that the row with "20" can still be found afterwards: the
    // persistent index has to follow it to row 0.
    const QPersistentModelIndex kept(b);
    model.sort(1, Qt::DescendingOrder);
    EXPECT_EQ(kept.data().toString(), u"20"_s);
    EXPECT_EQ(kept.row(), 0); // 10 before 2 as numbers, then the empty one
    model.sort(0, Qt::AscendingOrder);
    // The parent of a top-level index is the invalid index, so this removes the first top-level
    // row.
    model.removeRows(0, 1, model.index(0, 0, QModelIndex()).parent());
    model.removeRows(0, 1, a);
    model.Clear();
    model.SetColumnCount(1);

    EXPECT_EQ(TModelTestMessages::Messages(), QStringList());
}

// The multi-line mark and the enabled state belong to the whole row: both are set through its
// first cell and read back from the second.
TEST(GridModel, RowRolesAndFlags)
{
    TQKGridModel model;
    model.AddSection(u"A"_s);
    model.AddSection(u"B"_s, sftBool, Qt::AlignHCenter);
    const QModelIndex row = model.AddRow({ u"a"_s, u"1"_s });
    model.setData(row, true, GridMultiLineRole);
    EXPECT_TRUE(row.siblingAtColumn(1).data(GridMultiLineRole).toBool());
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, GridFieldTypeRole).toInt(), int(sftBool));
    // The column was given a horizontal alignment alone; the header answers with vertical centring
    // added.
    EXPECT_EQ(Qt::Alignment(model.headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).toInt()),
        Qt::AlignHCenter | Qt::AlignVCenter);
    EXPECT_FALSE(model.flags(row).testFlag(Qt::ItemIsEditable));
    model.SetEditable(true);
    EXPECT_TRUE(model.flags(row).testFlag(Qt::ItemIsEditable));
    model.SetRowEnabled(row, false);
    EXPECT_FALSE(model.flags(row.siblingAtColumn(1)).testFlag(Qt::ItemIsEnabled));
    EXPECT_EQ(model.Item(row)->Level(), 0);
    // The level counts the parents above a row: 0 at the top, 1 for a child of a top row.
    EXPECT_EQ(model.Item(model.AddRow({ u"c"_s }, row))->Level(), 1);
}

TEST(GridModel, CompareHookSortsTheRows)
{
    TQKGridModel model;
    model.AddSection(u"A"_s);
    for (const QString &text : { u"bb"_s, u"a"_s, u"ccc"_s })
        model.AddRow({ text });
    // A negative answer puts the first row ahead: for "ccc" against "bb" it is 2 - 3 = -1, so the
    // longer text comes first even in ascending order.
    model.SetCompare([](const TQKGridItem &a, const TQKGridItem &b, int column) {
        return int(b.Text(column).size() - a.Text(column).size()); // longest first
    });
    model.sort(0);
    EXPECT_EQ(model.index(0, 0).data().toString(), u"ccc"_s);
    EXPECT_EQ(model.index(2, 0).data().toString(), u"a"_s);
}

// Rows added without their texts get them from the maker once, when first
// asked for, by whichever way: data, Text, Texts, sorting or a replaced text.
TEST(GridModel, RowsMadeLater_GetTheirTextsOnceWhenFirstAsked)
{
    TModelTestMessages messages;
    TQKGridModel model;
    QAbstractItemModelTester tester(
        &model, QAbstractItemModelTester::FailureReportingMode::Warning);
    model.AddSection(u"A"_s);
    model.AddSection(u"B"_s);
    QList<int> made;
    // Builds a row's texts from the key in its first cell: key 3 gives "t3" and "7". Each call is
    // noted in made, which shows when and how often texts were asked for.
    model.SetRowTextsMaker([&](const TQKGridItem &row) {
        const int key = row.Data(0, Qt::UserRole).toInt();
        made.append(key);
        QStringList texts { u"t%1"_s.arg(key), u"%1"_s.arg(10 - key) };
        if (model.ColumnCount() > 2)
            texts.append(u"c%1"_s.arg(key));
        return texts;
    });
    model.AddRow({ u"plain"_s, u"z"_s });
    // One list of role and value pairs for each new row. The answer is the index of the first of
    // them, row 1 after the plain one.
    const QModelIndex first = model.AddRowsMadeLater(
        { { { Qt::UserRole, 3 } }, { { Qt::UserRole, 1 } }, { { Qt::UserRole, 2 } } });
    EXPECT_EQ(first.row(), 1);
    EXPECT_EQ(model.rowCount(), 4);
    made.clear(); // the model tester may have looked already
    const auto row = [&](int at) { return model.Item(model.index(at, 0)); };
    model.setData(model.index(1, 0), 5, Qt::UserRole + 1); // no text asked for
    // Row 2 has key 1, so its second text is 10 - 1 = 9. Asking for one cell makes all of the
    // row's texts, so the Text call that follows needs no further one.
    EXPECT_EQ(model.index(2, 1).data().toString(), u"9"_s);
    EXPECT_EQ(row(2)->Text(0), u"t1"_s);
    EXPECT_EQ(row(3)->Texts(), (QStringList { u"t2"_s, u"8"_s }));
    // a replaced text keeps the row's other ones
    model.SetText(model.index(1, 1), u"x"_s);
    EXPECT_EQ(row(1)->Texts(), (QStringList { u"t3"_s, u"x"_s }));
    EXPECT_EQ(model.index(1, 0).data(Qt::UserRole + 1).toInt(), 5);
    // The order of first asking: key 1 by data, 2 by Texts, and 3 last by the replaced text. Had
    // setData on row 1 asked for texts, 3 would come first.
    EXPECT_EQ(made, (QList<int> { 1, 2, 3 }));
    model.sort(0);
    QStringList order;
    for (int at = 0; at < model.rowCount(); ++at)
        order.append(model.index(at, 0).data().toString());
    EXPECT_EQ(order, (QStringList { u"plain"_s, u"t1"_s, u"t2"_s, u"t3"_s }));
    // Sorting reads every row's text, but all were made before, so there are no further calls.
    EXPECT_EQ(made.size(), 3);
    // rows made later that sorting asks for first
    model.AddRowsMadeLater({ { { Qt::UserRole, 0 } } });
    made.clear();
    model.sort(1);
    // Of the five rows just one had no texts yet, so the sort makes that one and reuses the rest.
    EXPECT_EQ(made, QList<int> { 0 });
    EXPECT_EQ(model.index(0, 0).data().toString(), u"t0"_s); // "10" before "8" as text
    // a row made after a column was added gets that column's text too
    model.AddRowsMadeLater({ { { Qt::UserRole, 7 } } });
    model.AddSection(u"C"_s);
    // The maker runs after the column was added, sees three columns and returns a third text.
    EXPECT_EQ(model.index(model.rowCount() - 1, 2).data().toString(), u"c7"_s);
    EXPECT_EQ(TModelTestMessages::Messages(), QStringList());
}

// Rows made later with the item data their first cells share and one value
// each of their own: every row gets both (an invalid own value none), the
// texts still come from the maker.
TEST(GridModel, RowsMadeLater_SharedAndOwnFirstCellData)
{
    TModelTestMessages messages;
    TQKGridModel model;
    QAbstractItemModelTester tester(
        &model, QAbstractItemModelTester::FailureReportingMode::Warning);
    model.AddSection(u"A"_s);
    model.AddSection(u"B"_s);
    model.SetRowTextsMaker([](const TQKGridItem &row) {
        return QStringList { u"t%1"_s.arg(row.Data(0, Qt::UserRole).toInt()), u"b"_s };
    });
    model.AddRow({ u"plain"_s });
    // The shared pairs go to each new row, and the list of own values decides how many rows there
    // are: three values, three rows, the second without a key.
    const QModelIndex first = model.AddRowsMadeLater(
        { { GridHtmlRole, true }, { Qt::UserRole + 1, u"s"_s } }, Qt::UserRole,
        { QVariant(4), QVariant(), QVariant(6) });
    EXPECT_EQ(first.row(), 1);
    ASSERT_EQ(model.rowCount(), 4);
    for (int row = 1; row < 4; ++row) {
        // Read from the second column: the HTML mark answers for the whole row, while the other
        // shared value stays with the first cell.
        const QModelIndex index = model.index(row, 1);
        EXPECT_TRUE(index.data(GridHtmlRole).toBool()) << row;
        EXPECT_EQ(model.index(row, 0).data(Qt::UserRole + 1).toString(), u"s"_s) << row;
        EXPECT_FALSE(index.data(Qt::UserRole + 1).isValid()) << row;
    }
    EXPECT_FALSE(model.index(0, 0).data(GridHtmlRole).isValid());
    EXPECT_EQ(model.index(1, 0).data(Qt::UserRole).toInt(), 4);
    EXPECT_FALSE(model.index(2, 0).data(Qt::UserRole).isValid());
    EXPECT_EQ(model.index(3, 0).data().toString(), u"t6"_s);
    EXPECT_EQ(model.index(2, 1).data().toString(), u"b"_s);
    // No own values means no rows, so the answer is an invalid index and the row count stays at 4.
    EXPECT_EQ(model.AddRowsMadeLater({ { GridHtmlRole, true } }, Qt::UserRole, {}), QModelIndex());
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(TModelTestMessages::Messages(), QStringList());
}

class StringGrid : public ::testing::Test
{
protected:
    // The window is the grid's parent and deletes it. The three columns, the last one numeric, are
    // the basis of the expected texts in the tests that use this fixture.
    void SetUp() override
    {
        m_window.resize(500, 300);
        m_grid = new TQKStringGrid(&m_window);
        m_grid->setGeometry(0, 0, 500, 300);
        TQKGridModel *model = m_grid->GridModel();
        model->AddSection(u"Nr"_s);
        model->AddSection(u"Text"_s);
        model->AddSection(u"Menge"_s, sftNumber, Qt::AlignRight);
    }

    // Row i reads i, "Teil i" and 2 * i, so row 2 is copied as 2, "Teil 2" and 4.
    void AddRows(int count)
    {
        for (int i = 0; i < count; ++i)
            m_grid->GridModel()->AddRow(
                { QString::number(i), u"Teil %1"_s.arg(i), QString::number(i * 2) });
    }

    void Show()
    {
        // Mouse tests need the window on screen, because the click points are taken from the
        // laid-out rows.
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }

    // The centre of a cell in viewport coordinates, as the simulated mouse expects them. The
    // second column is the default, clear of the expand buttons.
    QPoint RowPoint(int row, int column = 1) const
    {
        return m_grid->visualRect(m_grid->IndexOfRow(row, column)).center();
    }

    void Click(
        int row, Qt::KeyboardModifiers modifiers = {}, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(m_grid->viewport(), button, modifiers, RowPoint(row));
    }

    // One character for each row in walk order, x for selected. Rows under a closed parent count
    // too, so a string can be longer than the number of rows shown.
    QString Selection() const
    {
        QString text;
        for (int row = 0; row < m_grid->RowCount(); ++row)
            text += m_grid->selectionModel()->isSelected(m_grid->IndexOfRow(row)) ? u'x' : u'.';
        return text;
    }

    QWidget m_window;
    TQKStringGrid *m_grid = nullptr;
};

TEST_F(StringGrid, SelectRowChecksTheIndex)
{
    AddRows(3);
    EXPECT_EQ(m_grid->GetSelectedRow(), -1);
    EXPECT_EQ(m_grid->GetSelectedCount(), 0);
    // With three rows the valid numbers are 0 to 2, so these are the nearest wrong ones on both
    // sides.
    for (int bad : { -1, 3 }) {
        try {
            m_grid->SelectRow(bad);
            ADD_FAILURE() << "no exception for " << bad;
        } catch (const QKException &e) {
            EXPECT_EQ(e.WideMessage(), u"Row index out of bounds"_s);
        }
    }
    m_grid->SelectRow(0);
    // Replaces the earlier selection instead of adding to it, so one row is left.
    m_grid->SelectRow(2);
    EXPECT_EQ(m_grid->GetSelectedRow(), 2);
    EXPECT_EQ(m_grid->GetSelectedCount(), 1);
}

TEST_F(StringGrid, MouseAndKeysFollowTheSelectionRules)
{
    AddRows(6);
    Show();
    // Counts selection changes: a gesture must report once, however many rows it touches.
    QSignalSpy changes(m_grid, &TQKTreeGridView::AfterSelectionChange);

    Click(1);
    EXPECT_EQ(Selection(), u".x...."_s);
    // Shift selects from the row clicked before, 1 to 3; Ctrl then takes row 2 out again.
    Click(3, Qt::ShiftModifier);
    EXPECT_EQ(Selection(), u".xxx.."_s);
    Click(2, Qt::ControlModifier);
    EXPECT_EQ(Selection(), u".x.x.."_s);
    EXPECT_EQ(changes.count(), 3);

    // Pressing one of the selected rows keeps them all until the release.
    QTest::mousePress(m_grid->viewport(), Qt::LeftButton, {}, RowPoint(3));
    EXPECT_EQ(Selection(), u".x.x.."_s);
    // The focus moves at the press already, although the selection waits for the release.
    EXPECT_EQ(m_grid->GetSelectedRow(), 3);
    QTest::mouseRelease(m_grid->viewport(), Qt::LeftButton, {}, RowPoint(3));
    // The release without a drag narrows the selection to the pressed row, which is the fourth
    // change reported.
    EXPECT_EQ(Selection(), u"...x.."_s);
    EXPECT_EQ(changes.count(), 4);

    // The range starts at row 3, where the last plain click was, and ends at 5 with the focus. Up
    // alone then selects row 4, and Shift with Up stretches that to rows 3 and 4.
    Click(5, Qt::ShiftModifier);
    EXPECT_EQ(Selection(), u"...xxx"_s);
    QTest::keyClick(m_grid, Qt::Key_Up);
    EXPECT_EQ(Selection(), u"....x."_s);
    QTest::keyClick(m_grid, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(Selection(), u"...xx."_s);
    QTest::keyClick(m_grid, Qt::Key_Home);
    EXPECT_EQ(Selection(), u"x....."_s);
    EXPECT_EQ(m_grid->GetSelectedRow(), 0);

    // A click below the last row clears the selection.
    QTest::mouseClick(
        m_grid->viewport(), Qt::LeftButton, {}, QPoint(10, m_grid->viewport()->height() - 2));
    EXPECT_EQ(Selection(), u"......"_s);
    // With no row focused, the answer is -1 and not the row that was last selected.
    EXPECT_EQ(m_grid->GetSelectedRow(), -1);

    // The standard keys report their selection changes too.
    const int before = changes.count();
    QTest::keyClick(m_grid, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Selection(), u"xxxxxx"_s);
    EXPECT_EQ(changes.count(), before + 1);
}

TEST_F(StringGrid, ExpandButtonOpensTheRowWithoutSelecting)
{
    m_grid->setRootIsDecorated(true);
    const QModelIndex parent = m_grid->GridModel()->AddRow({ u"1"_s, u"Baugruppe"_s });
    m_grid->GridModel()->AddRow({ u"1.1"_s, u"Teil"_s }, parent);
    m_grid->GridModel()->AddRow({ u"2"_s, u"Teil"_s });
    Show();
    // Row 2 in walk order is the one labelled "2": the closed child counts as row 1 although it is
    // not shown.
    Click(2);
    ASSERT_EQ(m_grid->VisibleRowCount(), 2);
    const QRect item = m_grid->visualRect(parent);
    // The expand button sits in the indentation left of the item's rectangle, so half an
    // indentation to the left hits it.
    QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {},
        QPoint(item.left() - m_grid->indentation() / 2, item.center().y()));
    EXPECT_TRUE(m_grid->isExpanded(parent));
    EXPECT_EQ(m_grid->VisibleRowCount(), 3);
    EXPECT_EQ(Selection(), u"..x"_s);
    // Opening the parent shows one more row, but the row numbers, the selection and the focus stay
    // as they were.
    EXPECT_EQ(m_grid->GetSelectedRow(), 2);
}

TEST_F(StringGrid, CollapseMovesTheFocusOutOfTheClosedRows)
{
    m_grid->setRootIsDecorated(true);
    m_grid->SetMoveFocusOnCollapse(true);
    const QModelIndex parent = m_grid->GridModel()->AddRow({ u"1"_s, u"Baugruppe"_s });
    m_grid->GridModel()->AddRow({ u"1.1"_s, u"Teil"_s }, parent);
    m_grid->GridModel()->AddRow({ u"1.2"_s, u"Teil"_s }, parent);
    m_grid->expandAll();
    Show();
    Click(1);
    Click(2, Qt::ShiftModifier);
    EXPECT_EQ(Selection(), u".xx"_s);
    // Set up after the two clicks, so that it counts what the collapse alone reports.
    QSignalSpy changes(m_grid, &TQKTreeGridView::AfterSelectionChange);
    QSignalSpy focused(m_grid, &TQKTreeGridView::ItemFocused);
    const QRect item = m_grid->visualRect(parent);
    QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {},
        QPoint(item.left() - m_grid->indentation() / 2, item.center().y()));
    EXPECT_FALSE(m_grid->isExpanded(parent));
    // Both selected rows vanish into the parent, which takes over focus and selection, reported
    // once each instead of once for each closed row.
    EXPECT_EQ(m_grid->GetSelectedRow(), 0);
    EXPECT_EQ(Selection(), u"x.."_s);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(focused.count(), 1);
}

// The rows in walk order stay right while the list grows: rows appended at
// the end, a child added below an earlier row, rows appended after it, rows
// removed and appended again.
TEST_F(StringGrid, RowsInWalkOrderFollowEveryInsertion)
{
    TQKGridModel &model = *m_grid->GridModel();
    // Joins the first cells in walk order and checks on the way that RowOfIndex leads back from
    // each index to its row number.
    const auto walk = [&] {
        QStringList texts;
        for (int row = 0; row < m_grid->RowCount(); ++row) {
            const QModelIndex index = m_grid->IndexOfRow(row);
            texts += index.data().toString();
            EXPECT_EQ(m_grid->RowOfIndex(index), row) << texts.last().toStdString();
        }
        return texts.join(u' ');
    };
    const QModelIndex first = model.AddRow({ u"1"_s });
    EXPECT_EQ(walk(), u"1"_s);
    model.AddRow({ u"2"_s });
    model.AddRow({ u"3"_s });
    EXPECT_EQ(walk(), u"1 2 3"_s);
    EXPECT_EQ(m_grid->VisibleRowCount(), 3);
    model.AddRow({ u"1.1"_s }, first);
    // The child comes right behind its parent and moves the rows after it down by one.
    EXPECT_EQ(walk(), u"1 1.1 2 3"_s);
    model.AddRow({ u"4"_s });
    EXPECT_EQ(walk(), u"1 1.1 2 3 4"_s);
    // Removing the first row takes its child along, so two rows leave the walk.
    model.removeRows(0, 1);
    EXPECT_EQ(walk(), u"2 3 4"_s);
    model.AddRow({ u"5"_s });
    EXPECT_EQ(walk(), u"2 3 4 5"_s);
    EXPECT_EQ(m_grid->VisibleRowCount(), 4);
    // the shown rows follow an append as well
    model.AddRow({ u"6"_s });
    EXPECT_EQ(m_grid->VisibleRowCount(), 5);
}

// Rows of HTML cells are as high as the default unless they are multi-line,
// where the cell's lines count; a column still measures its HTML for its width.
TEST_F(StringGrid, HtmlRowsTakeTheDefaultHeightUnlessMultiLine)
{
    TQKGridModel &model = *m_grid->GridModel();
    const QString twoLines = u"<html>a<br>b</html>"_s;
    // Both rows hold the same two-line HTML and differ in the multi-line mark alone, so a
    // difference in height can come only from that.
    const QModelIndex single = model.AddRow({ u"1"_s, twoLines });
    const QModelIndex multi = model.AddRow({ u"2"_s, twoLines });
    model.setData(multi, true, GridMultiLineRole);
    const QModelIndex wide = model.AddRow({ u"3"_s, u"<html>x</html>"_s });
    m_grid->SetDefaultRowHeight(18);
    Show();
    m_grid->doItemsLayout();

    const TQKHtmlCellDocument document(twoLines, m_grid->font());
    // The expected height is the laid-out document's, rounded up, plus 2 pixels, in the grid's own
    // font.
    const int twoLineHeight = int(std::ceil(document.size().height())) + 2;
    // If two lines fitted into 18 pixels, the multi-line row could not be told from the default
    // ones.
    ASSERT_GT(twoLineHeight, 18);
    EXPECT_EQ(m_grid->visualRect(single).height(), 18);
    EXPECT_EQ(m_grid->visualRect(multi).height(), twoLineHeight);
    EXPECT_EQ(m_grid->visualRect(wide).height(), 18);

    // the view's column measure, public on the item-view base
    const QAbstractItemView &view = *m_grid;
    const int narrow = view.sizeHintForColumn(1);
    EXPECT_GT(narrow, 0);
    model.setData(wide.siblingAtColumn(1), u"<html>a much longer cell text</html>"_s);
    EXPECT_GT(view.sizeHintForColumn(1), narrow);
}

// A column measures an HTML cell by the text it shows, not by its markup.
TEST_F(StringGrid, HtmlCellMeasuresItsShownTextNotItsMarkup)
{
    const QString html = u"<html><span style=\"color:#ff0000\">x</span></html>"_s;
    m_grid->GridModel()->AddRow({ u"1"_s, html });
    Show();
    const QAbstractItemView &view = *m_grid;
    const int measured = view.sizeHintForColumn(1);
    EXPECT_GT(measured, 0);
    // The markup is many times longer than the single letter shown, so half its width is a limit
    // that holds without knowing the font.
    EXPECT_LT(measured, m_grid->fontMetrics().horizontalAdvance(html) / 2);
}

// A row appended with children of its own brings them into the walk too.
TEST(TreeGridView, RowAppendedWithItsChildrenBringsThem)
{
    QStandardItemModel model;
    TQKTreeGridView view;
    view.setModel(&model);
    model.appendRow(new QStandardItem(u"1"_s));
    // The rows are asked for once before the append, so the view has to bring an existing walk up
    // to date.
    EXPECT_EQ(view.RowCount(), 1);
    auto *parent = new QStandardItem(u"2"_s);
    // The child is attached before its parent joins the model, so the model announces one inserted
    // row and the view has to look for children itself.
    parent->appendRow(new QStandardItem(u"2.1"_s));
    model.appendRow(parent);
    ASSERT_EQ(view.RowCount(), 3);
    EXPECT_EQ(view.IndexOfRow(2).data().toString(), u"2.1"_s);
}

TEST_F(StringGrid, CopyOfAnEmptyGridIsTheHeaderLineAlone)
{
    // The first argument asks for the header line, the second for HTML to be stripped. With no
    // rows the header has no line break after it; with rows it has one.
    m_grid->CopySelectedRows(true, false);
    EXPECT_EQ(Clipboard(), u"Nr\tText\tMenge"_s);
    m_grid->CopyAllRows(true, false);
    EXPECT_EQ(Clipboard(), u"Nr\tText\tMenge"_s);
}

TEST_F(StringGrid, CopiedRowsAreTabSeparatedLines)
{
    AddRows(3);
    m_grid->SelectRow(1);
    m_grid->CopySelectedRows(true, false);
    EXPECT_EQ(Clipboard(), u"Nr\tText\tMenge"_s + CrLf + u"1\tTeil 1\t2"_s + CrLf);
    m_grid->CopySelectedRows(false, false);
    EXPECT_EQ(Clipboard(), u"1\tTeil 1\t2"_s + CrLf);
    m_grid->CopyAllRows(false, false);
    EXPECT_EQ(Clipboard(), u"0\tTeil 0\t0\r\n1\tTeil 1\t2\r\n2\tTeil 2\t4\r\n"_s);
}

TEST_F(StringGrid, ValuesWithLineBreaksAreQuoted)
{
    m_grid->GridModel()->AddRow({ u"1"_s, u"Schraube \"M8\"\r\nverzinkt"_s, u"5"_s });
    m_grid->SelectRow(0);
    m_grid->CopySelectedRows(false, false);
    // A value with a line break is put in quotes and its own quotes are doubled, so "M8" becomes
    // ""M8"" and the cell can be told from two lines.
    EXPECT_EQ(Clipboard(), u"1\t\"Schraube \"\"M8\"\"\r\nverzinkt\"\t5\r\n"_s);
    m_grid->CopyColumn(1, false, false);
    EXPECT_EQ(Clipboard(), u"\"Schraube \"\"M8\"\"\r\nverzinkt\"\r\n"_s);
    m_grid->CopyFocusedCell(2, false);
    // A single cell is copied bare, without a line break at its end.
    EXPECT_EQ(Clipboard(), u"5"_s);
}

TEST_F(StringGrid, HiddenColumnsAreLeftOut)
{
    AddRows(2);
    m_grid->setColumnHidden(1, true);
    m_grid->SelectRow(0);
    m_grid->CopySelectedRows(true, false);
    EXPECT_EQ(Clipboard(), u"Nr\tMenge\r\n0\t0\r\n"_s);
    m_grid->CopyAllRows(false, false);
    EXPECT_EQ(Clipboard(), u"0\t0\r\n1\t2\r\n"_s);

    // Marks the clipboard: copying a hidden column, or one outside 0 to 2, must leave this text in
    // place instead of emptying it.
    SetClipboard(u"before"_s);
    m_grid->CopyColumn(1, false, false);
    m_grid->CopyFocusedCell(1, false);
    m_grid->CopyColumn(-1, false, false);
    m_grid->CopyColumn(3, false, false);
    EXPECT_EQ(Clipboard(), u"before"_s);
    EXPECT_EQ(m_grid->GetCellText(0, 1, false), QString());
}

TEST_F(StringGrid, CopyingStripsHtmlWhenAsked)
{
    m_grid->GridModel()->AddRow({ u"<html>a<br>b&#228;</html>"_s, u"x"_s, u"y"_s });
    m_grid->SelectRow(0);
    m_grid->CopySelectedRows(false, true);
    // Stripping turns the br tag into a line break and the entity into its letter. Because of that
    // break the value is quoted, which the unstripped text below is not.
    EXPECT_EQ(Clipboard(), u"\"a\r\nb\u00e4\"\tx\ty\r\n"_s);
    m_grid->CopySelectedRows(false, false);
    EXPECT_EQ(Clipboard(), u"<html>a<br>b&#228;</html>\tx\ty\r\n"_s);
}

TEST_F(StringGrid, CtrlCCopiesTheSelectedRows)
{
    AddRows(3);
    Show();
    Click(0);
    Click(2, Qt::ControlModifier);
    QTest::keyClick(m_grid, Qt::Key_C, Qt::ControlModifier);
    // The skipped row is left out, there is no header, and the rows come in grid order.
    EXPECT_EQ(Clipboard(), u"0\tTeil 0\t0\r\n2\tTeil 2\t4\r\n"_s);
}

class TCountingEditor : public TQKTreeInplaceEditor
{
public:
    using TQKTreeInplaceEditor::TQKTreeInplaceEditor;
    // Static, because the view makes the editor itself and the test holds no pointer to it; the
    // test sets it to 0 before editing.
    static inline int activations = 0;
    void EditorActivated() override { ++activations; }
};

class TEditingGrid : public TQKStringGrid
{
protected:
    QWidget *CreateInplaceEditor(
        QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) override
    {
        return new TCountingEditor(parent);
    }
};

TEST(StringGridEditor, EditorIsToldWhenItIsActive)
{
    QWidget window;
    // Made on the heap and given to the window as a child, which then deletes it.
    auto *grid = new TEditingGrid;
    grid->setParent(&window);
    grid->resize(300, 200);
    grid->GridModel()->AddSection(u"A"_s);
    grid->GridModel()->SetEditable(true);
    const QModelIndex index = grid->GridModel()->AddRow({ u"alt"_s });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    TCountingEditor::activations = 0;
    grid->edit(index);
    EXPECT_EQ(TCountingEditor::activations, 0); // not while the editor is being made
    // Delivers just the queued calls waiting for the grid, so the notification is tested without
    // running the event loop.
    QCoreApplication::sendPostedEvents(grid, QEvent::MetaCall);
    EXPECT_EQ(TCountingEditor::activations, 1);
}

class StringGridHint : public StringGrid
{
protected:
    // The order matters: the base makes the grid, the picture gets its name before a cell uses it,
    // and the callback is in place before the hint window is switched on.
    void SetUp() override
    {
        StringGrid::SetUp();
        QImage picture(16, 16, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        AddNamedPng(u"GridHintPicture"_s, picture);
        m_grid->GridModel()->AddRow({ u"1"_s,
            u"<html>Teil <img src=\"GridHintPicture\"> und <img src=\"GridHintPicture\"></html>"_s,
            u"2"_s });
        m_grid->GridModel()->AddRow({ u"2"_s, u"Mutter"_s, u"4"_s });
        m_grid->setColumnWidth(1, 250);
        // Stands in for a program's hint callback: it notes row, column and picture index, then
        // fills one row of two cells and asks for the hint to be shown.
        m_grid->OnGetHintCells = [this](TQKStringGrid &, TCustom2DStringArray &cells, int row,
                                     int column, int picture, const QPoint &, bool &show) {
            m_calls.append(u"%1/%2/%3"_s.arg(row).arg(column).arg(picture));
            cells.SetColCount(2);
            cells.AddRow({ u"Bild"_s, QString::number(picture) });
            show = true;
        };
        Show();
        m_grid->SetShowHintWindow(true);
    }

    // A point on the picture of that index in row 0's HTML cell.
    QPoint PicturePoint(int picture, int dx = 0) const
    {
        // LayoutHtmlCell returns the document and sets origin to its place in the viewport.
        // PictureRect counts from the document's corner, so origin is added to get a mouse
        // position.
        const QModelIndex index = m_grid->IndexOfRow(0, 1);
        QPointF origin;
        const auto document
            = m_grid->GridDelegate()->LayoutHtmlCell(m_grid->CellOption(index), index, origin);
        return (origin + document->PictureRect(picture).center()).toPoint() + QPoint(dx, 0);
    }

    QStringList m_calls;
};

TEST_F(StringGridHint, HintExplainsThePictureUnderTheMouse)
{
    EXPECT_TRUE(m_grid->CanShowHints());
    EXPECT_TRUE(m_grid->HintTimerActive());
    EXPECT_EQ(m_grid->HintWindow()->parentWidget(), &m_window);

    m_grid->UpdateHintAt(PicturePoint(0));
    EXPECT_EQ(m_calls, QStringList({ u"0/1/0"_s }));
    ASSERT_TRUE(m_grid->HintWindow()->isVisible());
    // GetCell takes the column first: column 1 of row 0 holds the picture's index.
    EXPECT_EQ(m_grid->HintWindow()->Cells().GetCell(1, 0), u"0"_s);

    // Within the same picture the hint stays as it is.
    m_grid->UpdateHintAt(PicturePoint(0, 2));
    // Two pixels to the right is still inside the 16 pixel picture, so the callback must not be
    // asked again.
    EXPECT_EQ(m_calls.size(), 1);

    m_grid->UpdateHintAt(PicturePoint(1));
    EXPECT_EQ(m_calls.last(), u"0/1/1"_s);
    EXPECT_EQ(m_grid->HintWindow()->Cells().GetCell(1, 0), u"1"_s);

    m_grid->UpdateHintAt(RowPoint(1));
    // Over a cell but not over a picture, the index given is -1.
    EXPECT_EQ(m_calls.last(), u"1/1/-1"_s);

    // Outside the cells the hint goes.
    m_grid->UpdateHintAt(QPoint(5, m_grid->viewport()->height() - 3));
    EXPECT_FALSE(m_grid->HintWindow()->isVisible());

    m_grid->SetShowHintWindow(false);
    EXPECT_FALSE(m_grid->HintTimerActive());
}

// A cell's laid-out HTML is kept for the next paint only while its pictures
// stay the same: a picture replaced by a wider one takes its room at the
// next paint and hint.
TEST_F(StringGridHint, ReplacedPictureTakesItsRoomAtTheNextPaint)
{
    // no hint window over the cell while it is drawn
    m_grid->SetShowHintWindow(false);
    const QModelIndex index = m_grid->IndexOfRow(0, 1);
    const auto pictureRect = [&](int picture) {
        QPointF origin;
        const auto document
            = m_grid->GridDelegate()->LayoutHtmlCell(m_grid->CellOption(index), index, origin);
        return document->PictureRect(picture).translated(origin);
    };
    // Paints the cell once, so that a layout with the narrow picture may be kept from here on.
    m_grid->viewport()->grab();
    EXPECT_EQ(pictureRect(0).width(), 16);
    QImage wide(40, 16, QImage::Format_ARGB32);
    wide.fill(Qt::blue);
    // The same name again with a picture of 40 instead of 16 pixels. The cell's text does not
    // change, so the new width has to come from noticing the picture.
    AddNamedPng(u"GridHintPicture"_s, wide);
    EXPECT_EQ(pictureRect(0).width(), 40);
    // its right end is drawn blue where the narrow picture's text was
    const QRectF rect = pictureRect(0);
    // Three pixels in from the right edge lies beyond the old width of 16, so blue there shows the
    // new picture was painted and not just measured.
    const QPoint point = QPointF(rect.right() - 3, rect.center().y()).toPoint();
    const QRgb pixel = m_grid->viewport()->grab().toImage().pixel(point);
    EXPECT_TRUE(qBlue(pixel) > 200 && qRed(pixel) < 80) << Qt::hex << pixel;
}

TEST_F(StringGridHint, FailingHintIsHidden)
{
    m_grid->OnGetHintCells = [](TQKStringGrid &, TCustom2DStringArray &, int, int, int,
                                 const QPoint &, bool &) { throw QKException(u"kaputt"_s); };
    // The callback's exception must stay inside this call, and the hint must not be left open.
    m_grid->UpdateHintAt(RowPoint(1));
    EXPECT_FALSE(m_grid->HintWindow()->isVisible());
}

} // namespace
