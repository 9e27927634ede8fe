// The item grids of quotes and orders offscreen on a copy of the demo
// catalogue in H2 with a real quotation database beside it: typed prices
// marked user-defined and reset to the price-list price, the quote check box
// and the sums; adding catalogue entries to an order (twice, with and without
// the order-details dialog, with Menge1), deleting rows and saving.

#include "quotation/widgets/zub_edit_order_item_quantity.h"
#include "quotation/widgets/zub_money_edit.h"
#include "quotation/widgets/zub_order_item_cells.h"
#include "quotation/widgets/zub_order_items_form.h"
#include "quotation/zub_order_item_fields.h"

#include "orders/zub_order_database.h"
#include "ui/widgets/zub_string_grid.h"
#include "foundation/text/zub_decimal.h"
#include "orders/zub_order_items.h"

#include "zub_quotation_demo_h2.h"
#include "zub_quotation_h2_fixture.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

namespace
{

// The two keys below are built from this one, which works because globals of one source file are
// initialised in the order of their definition.
const QString Quote = QuoteSection.toString();
const QString QuoteFieldsEx = Quote + u"\\BasketItemFieldsEx"_s;
const QString QuoteFields = Quote + u"\\BasketItemFields"_s;

// Shows a quote with two entries in the quantity grid. The edits go to the grid's working copy, so
// the tests read the items through Item() and not from the order they passed in.
class QuantityGrid : public quotationtest::TQuotationH2Test
{
protected:
    void SetUp() override
    {
        quotationtest::TQuotationH2Test::SetUp();
        // A fatal failure in the base class's SetUp ends that function alone; without this check
        // the code below would go on with a half-prepared database.
        if (HasFatalFailure())
            return;
        // the quote's default columns, the unit price editable
        TStuecklistenFelderTyp fields;
        AddDefaultItemFields(config, quotation, fields, 0);
        // Only the unit price is made editable here. TypePrice needs that to get an editor, and
        // the reset button is expected to be visible because of it.
        for (int i = 0; i < fields.Count(); ++i)
            if (fields.GetItem(i)->GetKey(0, false) == u"ORDERITEM.OI_QITEMPRICE")
                fields.GetItem(i)->Editing = true;
        fields.WriteToConfig(config, QuoteFieldsEx, QString());

        InsertQuote(order);
        // Base and target currency and country are the same and the factor is 1, so the prices can
        // be compared directly with listPrices.
        order.SetBaseWkz(u"EUR"_s);
        order.SetBaseLkz(u"DE"_s);
        order.SetUseWkz(u"EUR"_s);
        order.SetUseLkz(u"DE"_s);
        order.SetFactor(1);
        // Quantities 2 and 1 give the sum that the tests expect: 2 * listPrices[0] +
        // listPrices[1].
        AddEntryItem(order, 0, 2);
        AddEntryItem(order, 1, 1);

        grid = std::make_unique<TFormEditOrderItemQuantity>();
        AttachQuotation(*grid);
        grid->resize(900, 400);
        grid->SetSection(TFormEditOrderItemQuantity::QuoteSectionIndex);
        grid->SetShowTax(true);
        grid->SetFieldKeys(QuoteFieldsEx, QuoteFields);
        // The prices are worked out on the order before LoadOrder hands it to the grid, whose
        // cells and sums show them.
        grid->CalcItemPrices(Quote, order, 1);
        grid->LoadOrder(order);
        grid->show();
        // The tests click at cell positions and grab cell images, so the window has to be on
        // screen first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    }
    void TearDown() override
    {
        // The grid is attached to the fixture's quotation data and has to go before the base class
        // takes that down.
        grid.reset();
        quotationtest::TQuotationH2Test::TearDown();
    }

    // A reference into the working copy, so it shows a change as soon as the grid has accepted it.
    TBasketItem &Item(int row) { return *grid->WorkingCopy().Items.GetItem(row); }
    // Column 0 holds the row number; the fields start at column 1.
    QModelIndex Cell(int row, int column) { return grid->Grid->GridModel()->index(row, column); }

    // Types the value into the unit price cell of the row and presses Return.
    void TypePrice(int row, const QString &text)
    {
        const int column = grid->ColumnOfField(u"ORDERITEM.OI_QITEMPRICE"_s);
        // Column 0 is the number column, so a field's column has to be greater than 0.
        ASSERT_GT(column, 0);
        grid->Grid->SelectRow(row);
        grid->Grid->setCurrentIndex(Cell(row, column));
        grid->Grid->edit(Cell(row, column));
        TZubMoneyEdit *editor = nullptr;
        // the editor of the cell before waits for its deletion, hidden
        for (auto *candidate : grid->Grid->findChildren<TZubMoneyEdit *>(u"FloatEditor"_s))
            if (candidate->isVisible())
                editor = candidate;
        ASSERT_NE(editor, nullptr);
        // Replaces the whole text, so the price shown before does not matter.
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);
        // the view commits the editor's value in a queued call
        QCoreApplication::processEvents();
        // The editor must be hidden by now, or the next call could take it for the new one in its
        // search for a visible editor.
        ASSERT_FALSE(editor->isVisible());
    }

    TOrder order;
    std::unique_ptr<TFormEditOrderItemQuantity> grid;
    // Not installed by SetUp: a test that expects messages sets it as the sink itself and takes it
    // out again.
    quotationtest::TSilentSink messages;
};

TEST_F(QuantityGrid, TypedPrice_IsStoredWithTwoDecimalsMarkedAndResettable)
{
    ASSERT_TRUE(grid->btnResetItem->isVisible());
    EXPECT_NEAR((Item(0).QuoteCalc.ItemPrice()).ToDouble(), listPrices[0], 1e-9);
    EXPECT_NEAR((Item(0).QuoteCalc.TotalPrice()).ToDouble(), 2 * listPrices[0], 1e-9);
    EXPECT_FALSE(grid->btnResetItem->isEnabled());

    TypePrice(0, u"12.3"_s);
    // The typed 12.3 is stored with two decimals, and the position price follows from the quantity
    // 2: 2 * 12.30 = 24.60.
    EXPECT_EQ(Item(0).GetFieldValue(u"ORDERITEM.OI_QITEMPRICE"_s, false), u"12.30"_s);
    EXPECT_TRUE(Item(0).QuoteCalc.UserPrice());
    EXPECT_NEAR((Item(0).QuoteCalc.TotalPrice()).ToDouble(), 24.60, 1e-9);
    EXPECT_TRUE(grid->btnResetItem->isEnabled());
    // The edit field shows an amount rounded to cents, so the comparison allows half a cent.
    EXPECT_NEAR(grid->edtSumWithOutTax->text().toDouble(), 24.60 + listPrices[1], 0.005);

    // the price-list price comes back
    QTest::mouseClick(grid->btnResetItem, Qt::LeftButton);
    // The reset clears the mark as well as the price, which disables the button again.
    EXPECT_FALSE(Item(0).QuoteCalc.UserPrice());
    EXPECT_NEAR((Item(0).QuoteCalc.ItemPrice()).ToDouble(), listPrices[0], 1e-9);
    EXPECT_FALSE(grid->btnResetItem->isEnabled());
}

TEST_F(QuantityGrid, SamePriceTypedAgain_IsNotMarked)
{
    // Types the price the item already has: entering a value does not mark it, only changing it
    // does.
    TypePrice(1, Item(1).QuoteCalc.ItemPrice().ToText());
    EXPECT_FALSE(Item(1).QuoteCalc.UserPrice());
    EXPECT_FALSE(grid->btnResetItem->isEnabled());
}

TEST_F(QuantityGrid, TypedPrice_TiesToEvenAndWhatDoesNotFitIsRefused)
{
    SetMessageSink(&messages);
    // read as typed, never through a double: 0.125 is a tie and goes to the
    // even cent as computed prices do; 0.135 goes up
    TypePrice(0, u"0,125"_s);
    EXPECT_EQ(Item(0).GetFieldValue(u"ORDERITEM.OI_QITEMPRICE"_s, false), u"0.12"_s);
    TypePrice(0, u"0.135"_s);
    EXPECT_EQ(Item(0).GetFieldValue(u"ORDERITEM.OI_QITEMPRICE"_s, false), u"0.14"_s);
    EXPECT_TRUE(messages.Texts.isEmpty());
    // an exponent, two decimal characters, a price beyond the largest and a
    // negative one: refused with a message naming the column, the price stays
    for (const QString &text :
        { u"1e3"_s, u"1.2,5"_s, u"100000000000"_s, u"-1"_s, u"0.0000000000000000001"_s }) {
        // Emptied for each text, so that exactly one message per refused price can be checked.
        messages.Texts.clear();
        TypePrice(0, text);
        EXPECT_EQ(Item(0).GetFieldValue(u"ORDERITEM.OI_QITEMPRICE"_s, false), u"0.14"_s)
            << text.toStdString();
        ASSERT_EQ(messages.Texts.size(), 1) << text.toStdString();
        const int column = grid->ColumnOfField(u"ORDERITEM.OI_QITEMPRICE"_s);
        // The caption is read from the grid's header, so the check does not depend on the language
        // of the column title.
        const QString caption
            = grid->Grid->GridModel()->headerData(column, Qt::Horizontal).toString();
        EXPECT_TRUE(messages.Texts.at(0).contains(caption)) << messages.Texts.at(0).toStdString();
    }
    // The sink is a member of the fixture and must not stay installed once the test is over.
    SetMessageSink(nullptr);
}

TEST_F(QuantityGrid, QuoteCheckBoxOff_TakesTheItemOutOfTheSums)
{
    const int column = grid->ColumnOfField(u"ORDERITEM.OI_ISQUOTE"_s);
    ASSERT_GT(column, 0);
    EXPECT_TRUE(Cell(0, column).data(ItemCheckRole).toBool());
    const double before = grid->edtSumWithOutTax->text().toDouble();
    EXPECT_NEAR(before, 2 * listPrices[0] + listPrices[1], 0.005);
    grid->Grid->SelectRow(0);
    // The cell's position is kept for the second click below, which has to hit the same box.
    const QRect cell = grid->Grid->visualRect(Cell(0, column));
    QTest::mouseClick(grid->Grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_FALSE(Item(0).IsInQuote());
    // The item stays in the grid but its position price becomes 0, so the sum falls by 2 *
    // listPrices[0] and the second item's share remains.
    EXPECT_EQ(Item(0).QuoteCalc.TotalPrice(), 0);
    EXPECT_FALSE(Cell(0, column).data(ItemCheckRole).toBool());
    EXPECT_NEAR(grid->edtSumWithOutTax->text().toDouble(), before - 2 * listPrices[0], 0.005);

    // switched off, the grid neither edits nor toggles
    grid->SetGridEditing(false);
    QTest::mouseClick(grid->Grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_FALSE(Item(0).IsInQuote());
    // The unit price column is editable in this fixture, so None here comes from the switched-off
    // grid and not from the column.
    EXPECT_EQ(grid->EditorAt(0, grid->ColumnOfField(u"ORDERITEM.OI_QITEMPRICE"_s)),
        TItemCellEditor::None);
}

// The colours a cell shows on screen.
QSet<QRgb> CellColours(TQKStringGrid &grid, const QModelIndex &index)
{
    // visualRect gives viewport coordinates, so the viewport is grabbed and not the grid with its
    // header.
    const QImage image = grid.viewport()->grab(grid.visualRect(index)).toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return colours;
}

// Typed prices are read, and shown, in the interface language's form; the
// other decimal character is taken where it cannot be grouping.
TEST_F(QuantityGrid, TypedPrice_ReadAndShownInTheInterfaceLanguage)
{
    // A default-constructed QLocale is a copy of the current default, which the guard below puts
    // back even when an assertion ends the test early.
    const QLocale saved;
    const auto restore = qScopeGuard([&] { QLocale::setDefault(saved); });
    // In "de" the point of 4.55 has two digits behind it and cannot be grouping, so it is read as
    // the decimal character. In 1.234,5 it groups thousands and the comma is the decimal
    // character. The stored form has a point in both languages.
    const struct {
        const char16_t *locale;
        const char16_t *typed;
        const char16_t *stored;
        const char16_t *shown;
        const char16_t *editText; // the editor's text of 1234.5
    } rows[] = {
        { u"de", u"12,3", u"12.30", u"12,30", u"1234,50" },
        { u"de", u"4.55", u"4.55", u"4,55", u"1234,50" },
        { u"de", u"1.234,5", u"1234.50", u"1.234,50", u"1234,50" },
        { u"en", u"1,234.5", u"1234.50", u"1,234.50", u"1234.50" },
        { u"en", u"7,25", u"7.25", u"7.25", u"1234.50" },
    };
    const int column = grid->ColumnOfField(u"ORDERITEM.OI_QITEMPRICE"_s);
    for (const auto &row : rows) {
        SCOPED_TRACE(QString::fromUtf16(row.typed).toStdString());
        // Set before the price is typed, as both reading the text and drawing the cell depend on
        // it.
        QLocale::setDefault(QLocale(QString::fromUtf16(row.locale)));
        TypePrice(0, QString::fromUtf16(row.typed));
        EXPECT_EQ(Item(0).GetFieldValue(u"ORDERITEM.OI_QITEMPRICE"_s, false),
            QString::fromUtf16(row.stored));
        const QString cell = Cell(0, column).data().toString();
        EXPECT_TRUE(cell.contains(QString::fromUtf16(row.shown))) << cell.toStdString();
        // The editor's text has the language's decimal character but no grouping: 1234,50 where
        // the cell shows 1.234,50.
        EXPECT_EQ(MoneyEditText(TZubDecimal::Parse(u"1234.5"), 2), QString::fromUtf16(row.editText));
    }
}

TEST_F(QuantityGrid, Cells_ShowTheirTextsAndCheckBoxes)
{
    // the price cell's text is drawn, not only its background
    const QModelIndex price = Cell(0, grid->ColumnOfField(u"ORDERITEM.OI_QPRICE"_s));
    const QImage withText = grid->Grid->viewport()->grab(grid->Grid->visualRect(price)).toImage();
    // Empties the cell's text in the model, so a difference between the two images can only come
    // from the drawn text.
    grid->Grid->GridModel()->setData(price, QString());
    EXPECT_NE(withText, grid->Grid->viewport()->grab(grid->Grid->visualRect(price)).toImage());
    // a check box looks different once toggled
    const QModelIndex box = Cell(1, grid->ColumnOfField(u"ORDERITEM.OI_ISQUOTE"_s));
    const QImage on = grid->Grid->viewport()->grab(grid->Grid->visualRect(box)).toImage();
    // More than one colour shows that something is drawn on the background.
    EXPECT_GT(CellColours(*grid->Grid, box).size(), 1);
    grid->ToggleCheckBox(1, box.column());
    const QImage off = grid->Grid->viewport()->grab(grid->Grid->visualRect(box)).toImage();
    EXPECT_NE(on, off);
}

TEST_F(QuantityGrid, EditorsFollowTheFieldClass)
{
    EXPECT_EQ(grid->EditorAt(0, grid->ColumnOfField(u"ORDERITEM.OI_QQUANTU"_s)),
        TItemCellEditor::Integer);
    EXPECT_EQ(grid->EditorAt(0, grid->ColumnOfField(u"ORDERITEM.OI_QITEMPRICE"_s)),
        TItemCellEditor::Float);
    // not editable, a check box, the number column, a row outside
    EXPECT_EQ(
        grid->EditorAt(0, grid->ColumnOfField(u"ORDERITEM.OI_QPRICE"_s)), TItemCellEditor::None);
    EXPECT_EQ(
        grid->EditorAt(0, grid->ColumnOfField(u"ORDERITEM.OI_ISQUOTE"_s)), TItemCellEditor::None);
    // Column 0 is the number column. The order has two rows, so row 5 in the next check is
    // outside.
    EXPECT_EQ(grid->EditorAt(0, 0), TItemCellEditor::None);
    EXPECT_EQ(grid->EditorAt(5, 1), TItemCellEditor::None);

    // a typed quantity recalculates the position price; a text that is no
    // number in a float cell is 0
    grid->AcceptText(1, grid->ColumnOfField(u"ORDERITEM.OI_QQUANTU"_s), u"3"_s);
    EXPECT_NEAR((Item(1).QuoteCalc.TotalPrice()).ToDouble(), 3 * listPrices[1], 1e-9);
    const int price = grid->ColumnOfField(u"ORDERITEM.OI_QITEMPRICE"_s);
    // Opens the edit of this cell for the AcceptFloat call that follows, without an editor widget.
    grid->BeginFloatEdit(1, price);
    grid->AcceptFloat(1, price, u"abc"_s);
    EXPECT_EQ(Item(1).GetFieldValue(u"ORDERITEM.OI_QITEMPRICE"_s, false), u"0.00"_s);
    // The 0 that came from the unreadable text counts as a price of the user's own and is marked
    // like any other.
    EXPECT_TRUE(Item(1).QuoteCalc.UserPrice());
    EXPECT_EQ(grid->Grid->header()->sectionSize(0) > 0, true);
}

TEST_F(QuantityGrid, EmptyOrderList_ShowsTheEightDefaultColumns)
{
    // a catalogue without order columns of its own (the demo has them)
    config.DeleteKey(u"QUOTATION\\Order\\BasketItemFields"_s);
    TFormEditOrderItemQuantity orderGrid;
    AttachQuotation(orderGrid);
    orderGrid.SetFieldKeys(
        u"QUOTATION\\Order\\BasketItemFieldsEx"_s, u"QUOTATION\\Order\\BasketItemFields"_s);
    orderGrid.LoadOrder(order);
    ASSERT_EQ(orderGrid.Fields().Count(), 8);
    // Eight fields and the number column in front of them.
    EXPECT_EQ(orderGrid.Grid->GridModel()->ColumnCount(), 9);
    EXPECT_EQ(orderGrid.Fields().GetItem(0)->GetKey(0, false), u"ORDERITEM.OI_ISORDER"_s);
    EXPECT_EQ(orderGrid.Fields().GetItem(7)->GetKey(0, false), u"ORDERITEM.OI_OPRICE"_s);
    // nothing editable among the order's prices: no reset button
    EXPECT_FALSE(orderGrid.btnResetItem->isVisibleTo(&orderGrid));
    EXPECT_FALSE(orderGrid.PanelTax->isVisibleTo(&orderGrid));
}

// --- the order items grid --------------------------------------------------------------------

class OrderItems : public quotationtest::TQuotationH2Test
{
protected:
    void SetUp() override
    {
        // The base class prepares the database and the catalogue entries that Add() takes its keys
        // from.
        quotationtest::TQuotationH2Test::SetUp();
        if (HasFatalFailure())
            return;
        InsertQuote(order);
        form = std::make_unique<TFormOrderItems>();
        AttachQuotation(*form);
        form->resize(900, 400);
        // Called when an entry is added with the dialog. It records the proposed quantity and the
        // number of fields, and returns true to go on or false to cancel.
        form->OnAskOrderDetails = [this](const TStuecklistenFelderTyp &fields, TBasketItem &,
                                      const QString &quantity, bool) {
            // stands in for the user answering the order-details dialog
            asked.append(quantity);
            askedFieldCount = fields.Count();
            return answer;
        };
        // The columns have to exist before ShowOrder fills the rows.
        form->BuildColumns();
        form->ShowOrder(&order);
    }
    void TearDown() override
    {
        // The callback holds a pointer to this fixture, and the form is attached to its data, so
        // the form goes first.
        form.reset();
        quotationtest::TQuotationH2Test::TearDown();
    }

    // Adds the catalogue entry with the given index through its key fields and returns whether the
    // form accepted it. An index outside the entries throws, because at() checks the range.
    bool Add(size_t entry, bool ask, const QString &quantity = QString())
    {
        const TZubRecord &row = entries.at(entry);
        return form->AddCatalogItem(row.ValueOrEmpty(u"K_VARI"_s), row.ValueOrEmpty(u"K_VER"_s),
            ask, quantity, row.ValueOrEmpty(u"K_MVER"_s), row.ValueOrEmpty(u"K_MATNR"_s),
            row.ValueOrEmpty(u"K_LFDNR"_s));
    }
    // The form's working copy. Changes made here directly reach the grid with FillRows and the
    // database with SaveOrder.
    TBasket &Items() { return form->WorkingCopy().Items; }

    TOrder order;
    std::unique_ptr<TFormOrderItems> form;
    QStringList asked;
    // Stays at -1 until the dialog has been asked for.
    int askedFieldCount = -1;
    bool answer = true;
};

TEST_F(OrderItems, SameEntryTwice_WithoutDialogLeavesTheFirstItem)
{
    ASSERT_TRUE(form->btnAddItem->isEnabled());
    EXPECT_TRUE(Add(0, false, u"3"_s));
    ASSERT_EQ(Items().Count(), 1);
    // Kept for comparison: the second Add also returns true, but the item count and this quantity
    // must not change.
    const TZubDecimal first = Items().GetItem(0)->QuoteCalc.Quantity();
    EXPECT_TRUE(Add(0, false, u"2"_s));
    ASSERT_EQ(Items().Count(), 1);
    EXPECT_EQ(Items().GetItem(0)->QuoteCalc.Quantity(), first);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(Items().GetItem(0)->MatNr(), entries[0].ValueOrEmpty(u"K_MATNR"_s));
    EXPECT_EQ(form->GridBestelliste->GridModel()->rowCount(), 1);
}

TEST_F(OrderItems, SameEntryTwice_WithDialogProposesTheSum)
{
    EXPECT_TRUE(Add(0, true, u"3"_s));
    ASSERT_EQ(asked.size(), 1);
    // The proposal is compared with the first one and not with a fixed number: after a first
    // proposal of 3, adding 2 more must propose 5.
    const double first = StrToFloatDot(asked.at(0));
    EXPECT_TRUE(Add(0, true, u"2"_s));
    ASSERT_EQ(asked.size(), 2);
    // Without a quantity column in the grid there is no sum to check.
    if (form->GridFields().IndexOfQuantityField() >= 0) {
        EXPECT_EQ(StrToFloatDot(asked.at(1)), first + 2);
    }
    // the dialog shows the grid's fields without the two check boxes
    EXPECT_EQ(askedFieldCount, form->GridFields().Count() - 2);

    // a cancelled dialog adds nothing
    answer = false;
    EXPECT_FALSE(Add(1, true));
    EXPECT_EQ(Items().Count(), 1);
}

TEST_F(OrderItems, Edit_RecalculatesWithTheQuotesOwnDiscountType)
{
    ASSERT_TRUE(Add(0, false, u"2"_s));
    TBasketItemCalcData &calc = Items().GetItem(0)->QuoteCalc;
    // as the quote wizard left it: with the item-price type the discount of
    // -10 % is inside the unit price already (20 * 0.9), the position 2 * 18
    Items().GetItem(0)->SetInQuote(true);
    // Used twice, because the recalculation changes these values and the second half has to start
    // from the same state.
    const auto priceAsTheWizard = [&] {
        calc.SetUserQuantity(2);
        calc.SetQuantity(2);
        calc.SetItemPrice(18);
        calc.SetDiscount(-10);
        calc.SetLimit(0);
        calc.SetTotalPrice(36);
    };
    priceAsTheWizard();
    form->WorkingCopy().SetQuoteDiscountTypeCalc(DiscountOnItemPrice);
    // Adding 0 leaves the quantity at 2 and only makes the form calculate the item again.
    ASSERT_TRUE(form->IncreaseQuantity(0, u"0"_s, true));
    // 2 * 18 = 36. Taking the 10 % off a second time would give 32.4.
    EXPECT_EQ(calc.TotalPrice(), 36);
    form->SaveOrder();
    TOrder stored;
    // Reads the order from the database, so the total is checked as it was stored and not as the
    // form holds it.
    stored.LoadById(quotationDbs, order.Id());
    ASSERT_EQ(stored.Items.Count(), 1);
    EXPECT_EQ(stored.Items.GetItem(0)->QuoteCalc.TotalPrice(), 36);

    // the position-price type takes the discount on the position
    priceAsTheWizard();
    form->WorkingCopy().SetQuoteDiscountTypeCalc(DiscountOnPositionPrice);
    ASSERT_TRUE(form->IncreaseQuantity(0, u"0"_s, true));
    // Now the discount has still to be taken off the position: 36 * 0.9 = 32.4, compared as an
    // exact decimal and not as a double.
    EXPECT_EQ(calc.TotalPrice(), 32.4_dec);
}

TEST_F(OrderItems, Menge1_ForcesQuantityOne)
{
    // Written after the form was built, so the setting has to take effect on the next Add without
    // a call to SettingsChanged.
    config.WriteBool(u"DATABASE\\Bestellung\\Menge1"_s, true);
    EXPECT_TRUE(Add(0, false, u"5"_s));
    ASSERT_EQ(Items().Count(), 1);
    // The 5 that was asked for is replaced by 1, in the calculated quantity as well as in the
    // user's own.
    EXPECT_EQ(Items().GetItem(0)->QuoteCalc.Quantity(), 1);
    EXPECT_EQ(Items().GetItem(0)->QuoteCalc.UserQuantity(), 1);
}

TEST_F(OrderItems, Columns_TheTwoCheckBoxesFirstAlsoAfterASettingsChange)
{
    const int fields = form->GridFields().Count();
    // Fatal, because the first two fields are read below.
    ASSERT_GE(fields, 2);
    const QString language = config.GetViewerLanguage();
    const TStuecklistenFeldTyp &quote = *form->GridFields().GetItem(0);
    // This local name hides the fixture's order for the rest of the test. Both references are read
    // before SettingsChanged and not after it.
    const TStuecklistenFeldTyp &order = *form->GridFields().GetItem(1);
    EXPECT_EQ(quote.GetKey(BasketItemKind::EDocu, false), u"ORDERITEM.OI_ISQUOTE"_s);
    EXPECT_EQ(quote.Text.GetText(language), u"Q"_s);
    EXPECT_EQ(order.GetKey(BasketItemKind::Mechanik, false), u"ORDERITEM.OI_ISORDER"_s);
    EXPECT_EQ(order.Text.GetText(language), u"O"_s);
    TQKGridModel *model = form->GridBestelliste->GridModel();
    // the line totals behind the fields, with prices and quantities
    const int totals = form->TotalColumn() >= 0 ? 1 : 0;
    // The number column in front makes it one more than the fields, and moves the check boxes,
    // fields 0 and 1, to columns 1 and 2.
    EXPECT_EQ(model->ColumnCount(), fields + 1 + totals);
    // the check-box columns say what they tick
    EXPECT_EQ(model->Section(1).Text, u"Q"_s);
    EXPECT_EQ(model->Section(2).Text, u"O"_s);

    ASSERT_TRUE(Add(0, false));
    // Changes the item behind the grid's back, so FillRows has to follow before the cells are
    // read.
    Items().GetItem(0)->SetInOrder(true);
    form->FillRows();
    EXPECT_FALSE(model->index(0, 1).data(ItemCheckRole).toBool());
    EXPECT_TRUE(model->index(0, 2).data(ItemCheckRole).toBool());

    form->SettingsChanged();
    EXPECT_EQ(form->GridFields().Count(), fields);
    EXPECT_EQ(model->ColumnCount(), fields + 1 + totals);
    // New columns must not lose the row that was there.
    EXPECT_EQ(model->rowCount(), 1);
}

// The demo shows totals (DATABASE\\Bestellung\\Gesamtpreis): each line's price
// times its quantity, and their sum under the grid.
TEST_F(OrderItems, LineTotalsAndSum_PriceTimesQuantity)
{
    // Two different entries are needed; adding the same one again without the dialog would leave a
    // single row.
    ASSERT_GE(entries.size(), 2u);
    ASSERT_TRUE(Add(0, false, u"2"_s));
    ASSERT_TRUE(Add(1, false, u"3"_s));
    form->FillRows();
    const int column = form->TotalColumn();
    ASSERT_GT(column, 0) << "no total column";
    EXPECT_FALSE(form->GridBestelliste->isColumnHidden(column));
    TZubDecimal sum;
    for (int row = 0; row < 2; ++row) {
        const TBasketItem &item = *Items().GetItem(row);
        QStringList values;
        // Fills the values in the order of the grid's fields, so a field's index also finds its
        // value.
        GetOrderFieldValues(item, form->GridFields(), values);
        const TZubDecimal price = TZubDecimal::Parse(values.at(form->GridFields().IndexOfPriceField()));
        const TZubDecimal quantity
            = TZubDecimal::Parse(values.at(form->GridFields().IndexOfQuantityField()));
        // With a price of 0 the products below would match whatever the quantity is.
        ASSERT_FALSE(price.IsZero()) << "the demo part has no price";
        EXPECT_EQ(quantity.ToText(), row == 0 ? u"2"_s : u"3"_s);
        const QString shown = form->GridBestelliste->GetCellText(row, column, true).trimmed();
        // Both sides go through TZubDecimal, so a different number of decimals in the cell does
        // not matter.
        EXPECT_EQ(TZubDecimal::Parse(shown).ToText(), (price * quantity).ToText()) << shown.toStdString();
        sum += price * quantity;
    }
    EXPECT_TRUE(form->PanelTotal->isVisibleTo(form.get()));
    // The label must equal the sum of the exact products: price 1 times 2 plus price 2 times 3.
    EXPECT_EQ(TZubDecimal::Parse(form->lbSumme->text()).ToText(), sum.ToText())
        << form->lbSumme->text().toStdString();
    // the column's title is the basket's total field's; "Summe" without one
    const auto title = [&] {
        // Asks for the total column again on each call, since SettingsChanged may move it.
        return form->GridBestelliste->GridModel()->Section(form->TotalColumn()).Text;
    };
    {
        TStuecklistenFelder extra;
        auto field = std::make_unique<TStuecklistenFeld>();
        field->SetName(u"BESTELL.B_GESAMT"_s);
        // The field is to use its own caption, set in the next line, in place of a standard text.
        field->StdText = false;
        field->Caption.SetText(config.GetViewerLanguage(), u"Zeilensumme"_s);
        extra.Add(std::move(field));
        config.WriteStuecklistenFelder(u"DATABASE\\Zusatzfelder"_s, extra);
        form->SettingsChanged();
        EXPECT_TRUE(title().startsWith(u"Zeilensumme"_s)) << title().toStdString();
        // Writing an empty list takes the extra field away again, which brings back the default
        // title.
        config.WriteStuecklistenFelder(u"DATABASE\\Zusatzfelder"_s, TStuecklistenFelder());
        form->SettingsChanged();
        EXPECT_TRUE(title().startsWith(u"Summe"_s)) << title().toStdString();
    }
    // without the setting neither shows
    config.WriteBool(u"DATABASE\\Bestellung\\Gesamtpreis"_s, false);
    form->SettingsChanged();
    // A negative value stands for no total column.
    EXPECT_LT(form->TotalColumn(), 0);
    EXPECT_FALSE(form->PanelTotal->isVisibleTo(form.get()));
}

TEST_F(OrderItems, FinalisedQuote_RefusesAdding)
{
    // The finish time on the working copy is enough to lock the quote; it does not have to be
    // saved first.
    form->WorkingCopy().SetQuoteFinishTime(QDateTime::currentDateTime());
    EXPECT_FALSE(Add(0, false));
    EXPECT_EQ(Items().Count(), 0);
}

TEST_F(OrderItems, DeletingTheLastRow_SelectsTheNewLastRow)
{
    ASSERT_TRUE(Add(0, false));
    ASSERT_TRUE(Add(1, false));
    form->GridBestelliste->SelectRow(1);
    // The row was selected from code, so the buttons are brought up to date before the click
    // relies on them.
    form->UpdateButtons();
    ASSERT_TRUE(form->btnDeleteItem->isEnabled());
    QTest::mouseClick(form->btnDeleteItem, Qt::LeftButton);
    ASSERT_EQ(Items().Count(), 1);
    // Row 1 is gone, so the selection moves up to row 0 and the second click below can delete
    // without a new selection.
    EXPECT_EQ(form->GridBestelliste->GetSelectedRow(), 0);
    // saved at once
    TOrder stored;
    stored.LoadById(quotationDbs, order.Id());
    EXPECT_EQ(stored.Items.Count(), 1);

    QTest::mouseClick(form->btnDeleteItem, Qt::LeftButton);
    EXPECT_EQ(Items().Count(), 0);
    EXPECT_EQ(form->GridBestelliste->GridModel()->rowCount(), 0);
    // With no row left there is nothing to delete.
    EXPECT_FALSE(form->btnDeleteItem->isEnabled());
}

TEST_F(OrderItems, SaveOrder_PersistsAndReloadsEqual)
{
    ASSERT_TRUE(Add(0, false, u"4"_s));
    ASSERT_TRUE(Add(1, false));
    form->SaveOrder();
    TOrder stored;
    // A separate order object loaded by its id shows what reached the database.
    stored.LoadById(quotationDbs, order.Id());
    ASSERT_EQ(stored.Items.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        // The items must come back in the order in which they were added, as they are compared by
        // position.
        EXPECT_EQ(stored.Items.GetItem(i)->MatNr(), Items().GetItem(i)->MatNr());
        EXPECT_EQ(stored.Items.GetItem(i)->KLfdNr(), Items().GetItem(i)->KLfdNr());
        EXPECT_EQ(stored.Items.GetItem(i)->QuoteCalc.Quantity(),
            Items().GetItem(i)->QuoteCalc.Quantity());
    }
    form->LoadOrderById(order.Id());
    // Loading replaces the working copy; adding to it would give four items.
    EXPECT_EQ(Items().Count(), 2);
    EXPECT_EQ(form->GridBestelliste->GridModel()->rowCount(), 2);
}

} // namespace
