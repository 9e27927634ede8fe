// The quotation grids and choosers offscreen over a real H2 quotation
// database: the orders grid with its customer and check columns, the basket
// chooser, the address manager, the address chooser and the address panel.

#include "quotation/widgets/zub_address_manager.h"
#include "quotation/widgets/zub_address_select.h"
#include "quotation/widgets/zub_drop_down_tree.h"
#include "quotation/widgets/zub_import_adr_dwk.h"
#include "quotation/widgets/zub_quotation_grids.h"
#include "quotation/zub_quotation_addresses.h"

#include "authoring/widgets/zub_record_grid.h"
#include "config/zub_config.h"
#include "foundation/io/zub_text_files.h"
#include "orders/zub_order_records.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/zub_interaction.h"

#include "dialog_driver.h"
#include "zub_quotation_h2_fixture.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QScopeGuard>
#include <QTest>
#include <QTreeView>

using namespace Qt::StringLiterals;

namespace
{

using quotationtest::QuotationH2;

// Adds to the database fixture the link from the database to the grids: a change in dbs is passed
// on to the grids below host, as in the running program. A test can therefore insert a record and
// expect an open grid to follow without a refresh. A grid must be created with host as its parent,
// or below it, to be told.
class QuotationGrids : public QuotationH2
{
protected:
    void SetUp() override
    {
        QuotationH2::SetUp();
        // The grids are looked up at each change, so one created later in a test is included and
        // one already destroyed is not. The key values may be null, which the grids receive as an
        // empty list.
        dbs.SetOnChange([this](quint8 kind, const QString &table, const QStringList *keyValues,
                            const QStringList *, const TZubRecord *record) {
            for (TZubGridForm *grid : host.findChildren<TZubGridForm *>())
                grid->DatabaseNotification(
                    kind, table, &dbs, keyValues ? *keyValues : QStringList(), record);
        });
    }
    void TearDown() override
    {
        // The callback holds a pointer to this fixture and uses host, so it is removed before the
        // base class tears anything down.
        dbs.SetOnChange(nullptr);
        QuotationH2::TearDown();
    }

    // Finds a row by its key. The tests treat a result below 0 as not found and assert against it
    // before using the row.
    static int RowOf(TFormZubRecordGrid *grid, const QString &id) { return grid->FindRow({ id }); }
};

// --- the orders grid and the basket chooser ----------------------------------------------

TEST_F(QuotationGrids, Orders_CheckColumnsFollowTheFinalTimes_CustomerColumns)
{
    // Four orders cover the cases: neither time set, quote final, both final, and one whose
    // customer is removed afterwards.
    const QString customer = AddUser(UserTypeCustomer, u"1"_s, u"Firma"_s, u"Meier"_s);
    const QString gone = AddUser(UserTypeCustomer, u"2"_s, u"Weg"_s, u"Weg"_s);
    const QString basket = AddOrder(customer, false, false);
    const QString quote = AddOrder(customer, true, false);
    const QString order = AddOrder(customer, true, true);
    const QString orphan = AddOrder(gone, false, false);
    {
        // the customer is deleted behind the order's back
        dbs.DeleteWhereByLists(u"USERTAB"_s, { u"U_ID"_s }, { gone });
    }
    TFormOrders orders(&host);
    orders.Refresh();
    TFormZubRecordGrid *grid = orders.Grid;
    // Four rows, so the order without a customer is still listed.
    ASSERT_EQ(grid->Model->rowCount(), 4);
    EXPECT_EQ(
        grid->Columns.GetSection(TFormOrders::ColumnQuoteFinal)->GetFieldName(), u"O_QFTIME"_s);
    EXPECT_EQ(
        grid->Model->headerData(TFormOrders::ColumnQuoteFinal, Qt::Horizontal, Qt::DisplayRole)
            .toString(),
        u"Q"_s);
    EXPECT_EQ(
        grid->Model->headerData(TFormOrders::ColumnOrderFinal, Qt::Horizontal, Qt::DisplayRole)
            .toString(),
        u"O"_s);
    struct TCase {
        QString Id;
        bool Quote, Order;
    };
    for (const TCase &c : { TCase { basket, false, false }, TCase { quote, true, false },
             TCase { order, true, true } }) {
        const int row = RowOf(grid, c.Id);
        ASSERT_GE(row, 0);
        EXPECT_EQ(orders.IsChecked(row, TFormOrders::ColumnQuoteFinal), c.Quote);
        EXPECT_EQ(orders.IsChecked(row, TFormOrders::ColumnOrderFinal), c.Order);
        // The state is shown by the drawn box alone; a text here would appear next to it.
        EXPECT_TRUE(orders.CellText(row, TFormOrders::ColumnQuoteFinal).isEmpty());
        EXPECT_EQ(orders.CellText(row, 4), u"Firma"_s);
        EXPECT_EQ(orders.CellText(row, 5), u"Meier"_s);
    }
    // the quote's time as a date of the user's locale
    const int row = RowOf(grid, quote);
    // The expected text is built with the running locale, so the test does not depend on the
    // machine's language.
    EXPECT_EQ(orders.CellText(row, 7),
        QLocale().toString(QDateTime(QDate(2026, 3, 4), QTime(10, 15, 0)), QLocale::ShortFormat));
    // With the customer gone, the order's own column is still filled and only the two taken from
    // USERTAB are blank.
    const int orphanRow = RowOf(grid, orphan);
    EXPECT_FALSE(orders.CellText(orphanRow, 3).isEmpty());
    EXPECT_TRUE(orders.CellText(orphanRow, 4).isEmpty());
    EXPECT_TRUE(orders.CellText(orphanRow, 5).isEmpty());

    // A refresh selects nothing, and without a selection there is no current order. Callers have
    // to expect the null pointer.
    EXPECT_FALSE(orders.HasSelectedRow());
    EXPECT_EQ(orders.GetCurrentOrder(), nullptr);
    orders.SelectOrder(quote);
    ASSERT_TRUE(orders.HasSelectedRow());
    TOrder *current = orders.GetCurrentOrder();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->Id(), quote);
    EXPECT_TRUE(current->IsQuoteFinished());
}

// Compares pixels, since the state of a drawn box cannot be read from the model's text. One order
// with a final quote and an open order gives a checked and an unchecked box in the same row.
TEST_F(QuotationGrids, Orders_CheckCellsDrawnCheckedWhereFinal_InTheMiddleOfTheirCells)
{
    const QString customer = AddUser(UserTypeCustomer, u"1"_s, u"Firma"_s, u"Meier"_s);
    const QString quote = AddOrder(customer, true, false);
    TFormOrders orders(&host);
    orders.setGeometry(0, 0, 800, 300);
    host.resize(800, 300);
    host.show();
    // The picture is only meaningful once the window has been laid out and painted.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    orders.Refresh();
    QTreeView *view = orders.Grid->Grid;
    const int row = RowOf(orders.Grid, quote);
    ASSERT_GE(row, 0);
    // A selected row would be painted in the highlight colour, and the comparison with the
    // background below relies on a plain cell.
    view->selectionModel()->clear();
    const QImage shot = view->viewport()->grab().toImage();
    const auto cell = [&](int column) {
        return shot.copy(view->visualRect(view->model()->index(row, column)));
    };
    // the final quote's box is checked, its order's box (same row) is not
    const QImage checked = cell(TFormOrders::ColumnQuoteFinal);
    const QImage unchecked = cell(TFormOrders::ColumnOrderFinal);
    ASSERT_FALSE(checked.isNull());
    // Both cells are in the same row and differ in the box only if one is checked.
    EXPECT_NE(checked, unchecked);
    // the box is drawn in the middle of its cell
    const QRgb background = checked.pixel(1, 1);
    // Grows to the smallest rectangle around all pixels that differ from the background, which is
    // the box as drawn.
    QRect drawn;
    for (int y = 0; y < checked.height(); ++y) {
        for (int x = 0; x < checked.width(); ++x) {
            if (checked.pixel(x, y) != background)
                drawn |= QRect(x, y, 1, 1);
        }
    }
    ASSERT_FALSE(drawn.isEmpty());
    // One pixel of tolerance, because QRect rounds the centre down. In a cell with rows 0 to 19
    // the centre is 9; a box from 4 to 16 has its centre at 10 and is still as central as it can
    // be.
    EXPECT_LE(std::abs(drawn.center().y() - checked.rect().center().y()), 1)
        << drawn.top() << ".." << drawn.bottom() << " of " << checked.height();
    EXPECT_LE(std::abs(drawn.center().x() - checked.rect().center().x()), 1)
        << drawn.left() << ".." << drawn.right() << " of " << checked.width();
}

// The times are shown as formatted dates, and searching is expected to be off for these three
// columns while the number and the customer's name stay searchable.
TEST_F(QuotationGrids, Orders_SearchIsOffForTheTimes)
{
    TFormOrders orders(&host);
    for (const auto &[field, searchable] : { std::pair { u"O_CTIME"_s, false },
             std::pair { u"O_QFTIME"_s, false }, std::pair { u"O_OFTIME"_s, false },
             std::pair { u"O_DISPID"_s, true }, std::pair { u"U_NAME"_s, true } }) {
        THeaderSectionInfo info;
        info.SetName(u"ORDERTAB."_s + field);
        // Starts with the opposite of the expected answer, so a call that leaves the value
        // untouched fails in both directions.
        bool result = !searchable;
        orders.IsColumnSearchable(info, result);
        EXPECT_EQ(result, searchable) << field.toStdString();
    }
}

// Both customers have the same company, so only the condition on the name can separate the two
// orders.
TEST_F(QuotationGrids, Orders_ConfiguredSearchFindsByCustomer)
{
    const QString meier = AddUser(UserTypeCustomer, u"1"_s, u"Firma"_s, u"Meier"_s);
    const QString huber = AddUser(UserTypeCustomer, u"2"_s, u"Firma"_s, u"Huber"_s);
    const QString first = AddOrder(meier, false, false);
    AddOrder(huber, false, false);
    TFormOrders orders(&host);
    orders.Refresh();
    ASSERT_EQ(orders.Grid->Model->rowCount(), 2);
    orders.SearchValues.clear();
    // SearchValues runs parallel to EditFields: one value for each field in the same order, an
    // empty one meaning no condition. A skipped field would shift the condition to another column.
    for (int i = 0; i < orders.EditFields.Count(); ++i)
        orders.SearchValues.append(
            orders.EditFields.GetFeld(i)->GetFieldName() == u"U_NAME"_s ? u"MEI*"_s : QString());
    // Mode 1 loads the grid with the search values. The pattern MEI* finds Meier, so the star
    // stands for the rest and case does not count.
    orders.ReloadGrid(1);
    ASSERT_EQ(orders.Grid->Model->rowCount(), 1);
    EXPECT_EQ(RowOf(orders.Grid, first), 0);
}

// A final quote can no longer be chosen for further work, but it can serve as the source of a new
// basket.
TEST_F(QuotationGrids, SelectOrder_OkOffOnAFinalQuote_CopyGivesANewBasket)
{
    const QString customer = AddUser(UserTypeCustomer, u"1"_s, u"Firma"_s, u"Meier"_s);
    const QString basket = AddOrder(customer, false, false);
    const QString quote = AddOrder(customer, true, false);
    TFormSelectOrder chooser(&host);
    chooser.show();
    // Waits, since the rows may arrive only after the event loop has run.
    QTRY_COMPARE(chooser.Orders->Grid->Model->rowCount(), 2);
    QPushButton *ok = chooser.Buttons->GetButton(btOK);
    // Nothing is selected yet, so neither button has an order to work on.
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_FALSE(chooser.btnCopy->isEnabled());
    chooser.Orders->SelectOrder(quote);
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_TRUE(chooser.btnCopy->isEnabled());
    chooser.Orders->SelectOrder(basket);
    EXPECT_TRUE(ok->isEnabled());
    chooser.Orders->SelectOrder(quote);
    // The copy button also closes the dialog, and the id it hands back is that of the copy and not
    // of the selected quote.
    QTest::mouseClick(chooser.btnCopy, Qt::LeftButton);
    EXPECT_EQ(chooser.result(), int(QDialog::Accepted));
    const QString copy = chooser.ChosenId();
    ASSERT_EQ(copy.size(), 32);
    EXPECT_NE(copy, quote);
    TOrder made;
    made.LoadById(dbs, copy);
    // The copy keeps the customer but not the final time; otherwise it would be as locked as its
    // source.
    EXPECT_FALSE(made.IsQuoteFinished());
    EXPECT_EQ(made.UserId(), customer);
    // Basket, quote and copy: the source is kept.
    EXPECT_EQ(RowCount(u"ORDERTAB"_s), 3);
}

// Both parts select the same row, so the difference in the result comes from the button alone.
TEST_F(QuotationGrids, SelectOrder_OkReturnsTheBasket_CancelNothing)
{
    const QString customer = AddUser(UserTypeCustomer, u"1"_s, u"Firma"_s, u"Meier"_s);
    const QString basket = AddOrder(customer, false, false);
    {
        TFormSelectOrder chooser(&host);
        chooser.show();
        chooser.Orders->SelectOrder(basket);
        QTest::mouseClick(chooser.Buttons->GetButton(btOK), Qt::LeftButton);
        EXPECT_EQ(chooser.ChosenId(), basket);
        EXPECT_EQ(chooser.result(), int(QDialog::Accepted));
    }
    TFormSelectOrder chooser(&host);
    chooser.show();
    chooser.Orders->SelectOrder(basket);
    QTest::mouseClick(chooser.Buttons->GetButton(btAbbrechen), Qt::LeftButton);
    // The row is still selected in the grid, yet a cancelled dialog must not report it.
    EXPECT_TRUE(chooser.ChosenId().isEmpty());
    EXPECT_EQ(RowCount(u"ORDERTAB"_s), 1);
}

// --- the address manager ----------------------------------------------------------------

TEST_F(QuotationGrids, AddressManager_ShowsTheFirstUsersAddresses_NoneWithoutSelection)
{
    // The dealers have different numbers of addresses, one and two, so the row count tells whose
    // addresses are shown. The customer must not appear in the dealers' list.
    const QString anna = AddUser(UserTypeDealer, u"1"_s, u"A"_s, u"Anna"_s);
    const QString bert = AddUser(UserTypeDealer, u"2"_s, u"B"_s, u"Bert"_s);
    AddUser(UserTypeCustomer, u"3"_s, u"C"_s, u"Kunde"_s);
    const QString annaAddress = AddAddress(anna, u"a"_s, u"Weg 1"_s, u"Ulm"_s);
    AddAddress(bert, u"b"_s, u"Weg 2"_s, u"Ulm"_s);
    AddAddress(bert, u"b2"_s, u"Weg 3"_s, u"Ulm"_s);
    TFormAddresses manager(&host);
    // The type is set before loading because it decides which users are read.
    manager.SetUserType(UserTypeDealer);
    manager.LoadData();
    EXPECT_EQ(manager.windowTitle(), u"Adressenverwaltung"_s);
    EXPECT_EQ(manager.size(), QSize(630, 410));
    // each grid sits in its panel
    EXPECT_EQ(manager.UserGrid->pnlMain->parentWidget(), manager.pnlContacts);
    EXPECT_EQ(manager.AddressGrid->pnlMain->parentWidget(), manager.pnlAddresses);
    EXPECT_EQ(manager.UserGrid->Grid->Model->rowCount(), 2);
    // import and export for customers only
    EXPECT_FALSE(manager.UserGrid->miExport->isVisible());
    ASSERT_GE(manager.UserGrid->Grid->FocusedIndex(), 0);
    // The test does not assume which dealer comes first. It takes the focused one and expects the
    // address count that belongs to it.
    const QString first = manager.UserGrid->GetSelectedUserId();
    EXPECT_EQ(manager.AddressGrid->UserId(), first);
    EXPECT_EQ(manager.AddressGrid->Grid->Model->rowCount(), first == anna ? 1 : 2);
    // Selecting another user is enough to reload the addresses; no further call is needed.
    manager.UserGrid->Grid->SelectRowIndex(RowOf(manager.UserGrid->Grid, anna));
    EXPECT_EQ(manager.AddressGrid->UserId(), anna);
    ASSERT_EQ(manager.AddressGrid->Grid->Model->rowCount(), 1);
    EXPECT_EQ(RowOf(manager.AddressGrid->Grid, annaAddress), 0);
    // the id columns are hidden, the stamp is none of the columns
    for (int i = 0; i < manager.AddressGrid->EditFields.Count(); ++i) {
        const TStuecklistenFeld *field = manager.AddressGrid->EditFields.GetFeld(i);
        EXPECT_NE(field->GetFieldName(), u"T_STAMP"_s);
        if (field->GetFieldName() == u"A_ID"_s || field->GetFieldName() == u"A_UID"_s) {
            EXPECT_FALSE(field->Visible);
        }
    }
    manager.UserGrid->Grid->Grid->selectionModel()->clear();
    // Called directly, so that the handling of an empty selection is tested whether or not
    // clearing the model has already reported it.
    manager.UserSelectionChanged();
    // Without a user the address grid gets an id that matches no address. It must end up empty and
    // not list the addresses of all users.
    EXPECT_EQ(manager.AddressGrid->UserId(), TFormAddresses::NoUserId);
    EXPECT_EQ(manager.AddressGrid->Grid->Model->rowCount(), 0);
}

// The order of the columns counts too, since field and expectation are compared by index.
TEST_F(QuotationGrids, UserGrid_DefaultColumnsPerType)
{
    // field, visible, width in characters
    struct TColumn {
        QString Field;
        bool Visible;
        int Width;
    };
    const QList<TColumn> dealers { { u"U_ID"_s, false, 0 }, { u"U_CUSTNO"_s, true, 10 },
        { u"U_COMPANY"_s, true, 22 }, { u"U_NAME"_s, true, 18 }, { u"U_URL"_s, true, 15 } };
    QList<TColumn> customers = dealers;
    // Position 4 places the discount group between U_NAME and U_URL; the remaining columns are the
    // same for both types.
    customers.insert(4, { u"U_DISGROUP"_s, true, 10 });
    for (const auto &[type, expected] :
        { std::pair { UserTypeDealer, dealers }, std::pair { UserTypeCustomer, customers } }) {
        TFormUserGrid users(&host);
        users.SetUserType(type);
        users.Refresh();
        ASSERT_EQ(users.EditFields.Count(), expected.size()) << type;
        for (int i = 0; i < expected.size(); ++i) {
            const TStuecklistenFeld *field = users.EditFields.GetFeld(i);
            EXPECT_EQ(field->GetFieldName(), expected[i].Field) << type << ' ' << i;
            EXPECT_EQ(field->Visible, expected[i].Visible) << type << ' ' << i;
            // The width of a hidden column has no meaning, so the 0 given for U_ID is not
            // compared.
            if (expected[i].Visible) {
                EXPECT_EQ(field->Width, expected[i].Width) << type << ' ' << i;
            }
        }
    }
}

// The customers' import reads the file the user chose in the file dialog,
// and the grid shows the customers it brought.
TEST_F(QuotationGrids, UserGrid_Import_ReadsTheChosenFile)
{
    const QString file = Folder() + u"/customers.txt"_s;
    {
        TUnicodeFileWriter writer(file, TextModeUtf8Bom);
        // One customer with an address per line, the fields separated by tabs. Empty fields still
        // need their tab, or the ones after them would move up.
        writer.WriteLine(u"K7\tNeu GmbH\tSchulz\t\tA\t01\tZentrale\t\tStr 1\t123\tKöln"_s);
        writer.WriteLine(u"K8\tAlt AG\tBauer\t\tA\t01\tWerk\t\tStr 2\t456\tBonn"_s);
        // Closed before the import opens the file, so that everything written is on disk.
        writer.Close();
    }
    TFormUserGrid users(&host);
    users.SetUserType(UserTypeCustomer);
    users.Refresh();
    ASSERT_EQ(users.Grid->Model->rowCount(), 0);
    // The file dialog is shown only in interactive mode. The guard below restores the mode even if
    // an ASSERT leaves the test early.
    SetNonInteractive(false);
    const auto automatic = qScopeGuard([] { ResetInteractionMode(); });
    bool chosen = false;
    // Has to be set up before the action is triggered, because the modal dialog blocks there until
    // it is closed. The captured locals are still alive at that time.
    zubtest::WhenModalShown([&](QWidget *dialog) {
        // The ASSERTs in here leave only this function. The flag then stays false, and the check
        // after the trigger fails the test.
        auto *files = qobject_cast<QFileDialog *>(dialog);
        ASSERT_NE(files, nullptr);
        // This is the object name Qt gives the input line of its own file dialog; a native dialog
        // would have no such child.
        auto *edit = files->findChild<QLineEdit *>(u"fileNameEdit"_s);
        auto *buttons = files->findChild<QDialogButtonBox *>();
        ASSERT_NE(edit, nullptr);
        ASSERT_NE(buttons, nullptr);
        edit->setText(file);
        chosen = true;
        QTest::mouseClick(buttons->button(QDialogButtonBox::Open), Qt::LeftButton);
    });
    users.miImport->trigger();
    ASSERT_TRUE(chosen);
    TZubRecords customers;
    // The database is checked apart from the grid, so a failed import can be told from a grid that
    // did not follow.
    ReadUsersOfType(dbs, u"Customer"_s, customers);
    EXPECT_EQ(customers.Count(), 2);
    QTRY_COMPARE(users.Grid->Model->rowCount(), 2);
}

// The type set on the grid decides three things: whether the import is offered, which type a new
// record gets, and which changes reported by the database lead to a row.
TEST_F(QuotationGrids, UserGrid_NewRecordGetsIdAndType_ForeignTypesIgnored)
{
    TFormUserGrid users(&host);
    users.SetUserType(UserTypeSupplier);
    EXPECT_FALSE(users.miImport->isVisible());
    users.SetUserType(UserTypeCustomer);
    EXPECT_TRUE(users.miImport->isVisible());
    users.SetUserType(UserTypeSupplier);
    users.Refresh();
    TOrderUser user;
    user.InitNew(dbs);
    // Fills in what the user cannot enter, the id and the type. The type is stored as text.
    users.PrepareNewRecord(user);
    EXPECT_EQ(user.Id().size(), 32);
    EXPECT_EQ(user.GetRecord().ValueOrEmpty(u"U_TYPE"_s), u"Supplier"_s);
    // No refresh follows: the row must come from the change reported by the database, and the
    // customer inserted next must not add a second one.
    user.Insert(dbs, nullptr);
    AddUser(UserTypeCustomer, u"9"_s, u"K"_s, u"k"_s);
    QTRY_COMPARE(users.Grid->Model->rowCount(), 1);
    EXPECT_EQ(RowOf(users.Grid, user.Id()), 0);
    // the grid's mode 2: suppliers no order refers to
    const QString ordered = AddUser(UserTypeSupplier, u"5"_s, u"S"_s, u"s"_s);
    AddOrder(ordered, false, false);
    // The supplier with an order drops out in this mode, which leaves the one inserted first.
    users.ReloadGrid(2);
    ASSERT_EQ(users.Grid->Model->rowCount(), 1);
    EXPECT_EQ(RowOf(users.Grid, user.Id()), 0);
}

// A customer is chosen by company and name: one without either is refused,
// new or changed, and the user is told which field is missing.
TEST_F(QuotationGrids, UserGrid_RefusesAUserWithoutCompanyAndName)
{
    // what the user is told
    struct TTold : IQKMessageSink {
        // Keeps the text and answers OK at once, so no message box waits for a user.
        int Message(const QString &text, TMsgDlgType, TMsgDlgButtons, TMsgDlgBtn) override
        {
            Texts += text;
            return mrOk;
        }
        QStringList Texts;
    } told;
    SetMessageSink(&told);
    // The sink is a local object while the pointer to it is global. The guard is declared after
    // told and so runs before it is destroyed, also when the test ends early.
    const auto restore = qScopeGuard([] { SetMessageSink(nullptr); });
    TFormUserGrid users(&host);
    users.SetUserType(UserTypeCustomer);
    const struct {
        const char *Name;
        QString Company, UserName;
        bool Taken;
    } cases[] = {
        { "company and name", u"Firma"_s, u"Meier"_s, true },
        { "company only", u"Firma"_s, QString(), true },
        { "name only", QString(), u"Meier"_s, true },
        { "neither", QString(), QString(), false },
        { "blanks only", u"  "_s, u" "_s, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TOrderUser user;
        user.InitNew(dbs);
        users.PrepareNewRecord(user);
        user.SetCompany(c.Company);
        user.SetName(c.UserName);
        told.Texts.clear();
        // Starts with the opposite of the expected answer: an accepted user must turn it to true,
        // a refused one to false.
        bool ok = !c.Taken;
        // Fields of blanks count as empty, as the last case shows, and one of the two fields is
        // enough to be accepted.
        users.CheckDuplicate(nullptr, user, ok);
        EXPECT_EQ(ok, c.Taken);
        // Counts the matching messages, so a refusal must be reported exactly once and an accepted
        // user must not cause the message.
        EXPECT_EQ(told.Texts.filter(u"Feld Name darf nicht leer sein"_s).size(), c.Taken ? 0 : 1)
            << told.Texts.join(u'\n').toStdString();
        if (c.Taken)
            continue;
        // a change that empties both is refused as well
        ok = true;
        // The record is still the one just refused, now given to the check for changed records,
        // which must apply the same rule.
        users.CheckChangedKey(nullptr, user, ok);
        EXPECT_FALSE(ok);
    }
}

// --- the address chooser and panel ---------------------------------------------------------

class AddressChooser : public QuotationGrids
{
protected:
    // The supplier is there to be left out of the customers' list. Of the two customers only Meier
    // has addresses, one with a city and one without, which gives both forms of the address text.
    void SetUp() override
    {
        QuotationGrids::SetUp();
        meier = AddUser(UserTypeCustomer, u"1"_s, u"Firma"_s, u"Meier"_s);
        huber = AddUser(UserTypeCustomer, u"2"_s, u"Haus"_s, u"Huber"_s);
        AddUser(UserTypeSupplier, u"3"_s, u"L"_s, u"Lieferant"_s);
        meierCity = AddAddress(meier, u"Büro"_s, QString(), u"Ulm"_s);
        meierPlain = AddAddress(meier, u"Lager"_s, QString(), QString());
    }
    // Ids of the records created in SetUp, by which the tests select and compare.
    QString meier, huber, meierCity, meierPlain;
};

// Goes through both ways to choose: by id from the program, and by row as the user does in the
// list. They differ in the events they raise.
TEST_F(AddressChooser, SelectUserAndAddress_TextsAndEvents)
{
    TFormAddressSelect chooser(&host);
    int customerEvents = 0;
    int addressEvents = 0;
    chooser.OnCustomerChanged = [&](QObject *sender) {
        EXPECT_EQ(sender, &chooser);
        ++customerEvents;
    };
    chooser.OnAddressChanged = [&](QObject *) { ++addressEvents; };
    chooser.SetUserType(UserTypeCustomer);
    ASSERT_EQ(chooser.UserCount(), 2);
    // Huber was inserted after Meier, so this order can only come from sorting.
    EXPECT_EQ(chooser.UserIdAt(0), huber); // by name
    EXPECT_TRUE(chooser.SelectedUserId().isEmpty());
    EXPECT_EQ(chooser.SelectedUser(), nullptr);

    // Selecting a customer by id raises the event as well, not only a choice in the list.
    chooser.SelectUser(meier);
    EXPECT_EQ(customerEvents, 1);
    EXPECT_EQ(chooser.SelectedUserId(), meier);
    EXPECT_EQ(chooser.cbxCustomer->DisplayText(), u"Firma, Meier"_s);
    ASSERT_NE(chooser.SelectedUser(), nullptr);
    EXPECT_EQ(chooser.SelectedUser()->Name(), u"Meier"_s);
    EXPECT_EQ(chooser.AddressCount(), 2);
    // The addresses are loaded with the customer, but none is chosen on its own, even though there
    // are some.
    EXPECT_TRUE(chooser.SelectedAddressId().isEmpty());

    chooser.SelectAddress(meierCity);
    EXPECT_EQ(chooser.SelectedAddressId(), meierCity);
    EXPECT_EQ(chooser.cbxAddresses->DisplayText(), u"Büro (Ulm)"_s);
    chooser.SelectAddress(meierPlain);
    // An address without a city is shown by its name alone, without empty brackets.
    EXPECT_EQ(chooser.cbxAddresses->DisplayText(), u"Lager"_s);
    ASSERT_NE(chooser.SelectedAddress(), nullptr);
    EXPECT_EQ(chooser.SelectedAddress()->Id(), meierPlain);

    // the user's choice from the list
    const int huberRow = 0;
    // Huber has no addresses, so the list and the text left over from Meier must both be cleared.
    chooser.UserChosen(huberRow);
    EXPECT_EQ(customerEvents, 2);
    EXPECT_EQ(chooser.AddressCount(), 0);
    EXPECT_TRUE(chooser.cbxAddresses->DisplayText().isEmpty());
    chooser.SelectUser(meier);
    chooser.AddressChosen(1);
    // Just one event: the two calls of SelectAddress above raised none, only the choice by row
    // did.
    EXPECT_EQ(addressEvents, 1);
    EXPECT_EQ(chooser.SelectedAddressId(), chooser.AddressIdAt(1));
}

// An unknown id clears the choice of the customer but neither reloads the addresses nor raises the
// event. Code that relies on the event does not hear of this case.
TEST_F(AddressChooser, SelectUnknownUser_SelectsNone_AddressesStay)
{
    TFormAddressSelect chooser(&host);
    chooser.SetUserType(UserTypeCustomer);
    chooser.SelectUser(meier);
    ASSERT_EQ(chooser.AddressCount(), 2);
    int events = 0;
    chooser.OnCustomerChanged = [&](QObject *) { ++events; };
    chooser.SelectUser(u"0123456789ABCDEF0123456789ABCDEF"_s);
    EXPECT_TRUE(chooser.SelectedUserId().isEmpty());
    EXPECT_EQ(chooser.cbxCustomer->SelectedIndex(), -1);
    EXPECT_EQ(chooser.AddressCount(), 2);
    EXPECT_EQ(events, 0);
    chooser.SelectAddress(u"nothing"_s);
    EXPECT_TRUE(chooser.SelectedAddressId().isEmpty());
    EXPECT_TRUE(chooser.cbxAddresses->DisplayText().isEmpty());
}

TEST_F(AddressChooser, Modes_ShowTheirPanels)
{
    TFormAddressSelect chooser(&host);
    // isVisible is true only if the parents are shown too, so without this line the expected
    // panels would count as hidden.
    chooser.show();
    struct TCase {
        int Mode;
        bool User, Address, New;
    };
    // The modes are run on one chooser, so each must also show again what the one before has
    // hidden: mode 5 follows mode 3, in which everything is off.
    for (const TCase &c : { TCase { 0, true, true, true }, TCase { 1, true, true, false },
             TCase { 2, false, true, false }, TCase { 3, false, false, false },
             TCase { 5, true, true, false } }) {
        chooser.SetMode(c.Mode);
        EXPECT_EQ(chooser.PanelUser->isVisible(), c.User) << c.Mode;
        EXPECT_EQ(chooser.PanelAddress->isVisible(), c.Address) << c.Mode;
        EXPECT_EQ(chooser.btnAddCustomer->isVisible(), c.New) << c.Mode;
    }
}

// Closing the manager reloads the customers, because it may have changed them. The reload must
// keep the user's choice and must not look like a new one.
TEST_F(AddressChooser, New_OpensTheManager_KeepsTheChosenCustomer)
{
    TFormAddressSelect chooser(&host);
    chooser.SetUserType(UserTypeCustomer);
    chooser.SelectUser(meier);
    chooser.SelectAddress(meierCity);
    int customerEvents = 0;
    chooser.OnCustomerChanged = [&](QObject *) { ++customerEvents; };
    bool shown = false;
    // Set up before the click, which does not return until the manager has been closed.
    zubtest::WhenModalShown([&](QWidget *dialog) {
        auto *manager = qobject_cast<TFormAddresses *>(dialog);
        ASSERT_NE(manager, nullptr);
        shown = true;
        EXPECT_EQ(manager->UserType(), UserTypeCustomer);
        EXPECT_TRUE(manager->UserGrid->miImport->isVisible());
        // a new customer entered meanwhile, one whose name sorts first
        AddUser(UserTypeCustomer, u"4"_s, u"Alt"_s, u"Adam"_s);
        // Ends the modal dialog; the chooser then goes on to reload its list.
        manager->Buttons->GetButton(btSchliessen)->click();
    });
    QTest::mouseClick(chooser.btnAddCustomer, Qt::LeftButton);
    EXPECT_TRUE(shown);
    EXPECT_EQ(chooser.UserCount(), 3);
    // Adam moves Meier from row 1 to row 2. A choice kept by row would now be Huber, so it has to
    // be kept by id.
    EXPECT_EQ(chooser.SelectedUserId(), meier);
    EXPECT_EQ(chooser.cbxCustomer->DisplayText(), u"Firma, Meier"_s);
    // the chosen address stays too; nothing that follows the customer is emptied
    EXPECT_EQ(chooser.SelectedAddressId(), meierCity);
    EXPECT_EQ(chooser.cbxAddresses->DisplayText(), u"Büro (Ulm)"_s);
    // The event would make its receivers start over for a new customer, though the customer is the
    // same.
    EXPECT_EQ(customerEvents, 0);
}

// The panel wraps the chooser, and its events pass on the id in place of the sender's state. The
// view must follow each change, including the change to nothing.
TEST_F(AddressChooser, Panel_ViewFollowsTheChoice_EventsCarryIds)
{
    TFormSelectAddress panel(&host);
    QStringList customers;
    QStringList addresses;
    panel.OnCustomerChanged = [&](QObject *, const QString &id) { customers.append(id); };
    panel.OnAddressChanged = [&](QObject *, const QString &id) { addresses.append(id); };
    panel.SetMode(0);
    panel.SetUserType(UserTypeCustomer);
    panel.SelectUser(meier);
    panel.SelectAddress(meierCity);
    // The whole list is compared, so a second event for the same choice would fail as well.
    EXPECT_EQ(customers, QStringList { meier });
    // Unlike the chooser's own SelectAddress, the panel's raises the event.
    EXPECT_EQ(addresses, QStringList { meierCity });
    TFormUserAddress *view = panel.View();
    EXPECT_EQ(view->edtCustNo->text(), u"1"_s);
    EXPECT_EQ(view->edtCompany->text(), u"Firma"_s);
    EXPECT_EQ(view->edtAddressName->text(), u"Büro"_s);
    EXPECT_EQ(view->edtCity->text(), u"Ulm"_s);
    EXPECT_TRUE(view->edtCity->isReadOnly());
    const TZubBestAdress &address = panel.GetAddress();
    EXPECT_EQ(address.GetField(AdrKndID), u"1"_s);
    // The address record has no separate field for the company: it goes into the first name field
    // and the user's name into the second.
    EXPECT_EQ(address.GetField(AdrName), u"Firma"_s);
    EXPECT_EQ(address.GetField(AdrName2), u"Meier"_s);
    EXPECT_EQ(address.GetField(AdrCity), u"Ulm"_s);

    panel.SelectAddress(u"gone"_s);
    // An address that is not found is reported with an empty id. The fields of the address are
    // emptied while those of the customer stay.
    EXPECT_EQ(addresses.last(), QString());
    EXPECT_TRUE(view->edtCity->text().isEmpty());
    EXPECT_EQ(view->edtCompany->text(), u"Firma"_s);
    panel.SelectUser(u"gone"_s);
    // The panel does report the lost customer, where the chooser alone raises no event.
    EXPECT_EQ(customers.last(), QString());
    EXPECT_TRUE(view->edtCompany->text().isEmpty());
}

// ShowAddress behaves differently in two situations: without stored addresses it changes to pure
// display, with them it looks the address up in the list and keeps the mode.
TEST_F(AddressChooser, Panel_ShowAddressSwitchesToDisplay_StoredAddresses)
{
    TFormSelectAddress panel(&host);
    panel.show();
    panel.SetMode(0);
    TZubBestAdress shown;
    shown.SetField(AdrName, u"Kunde AG"_s);
    shown.SetField(AdrName2, u"Frau Roth"_s);
    shown.SetField(AdrCity, u"Bonn"_s);
    shown.SetField(AdrEmail, u"roth@kunde.example"_s);
    panel.ShowAddress(shown);
    EXPECT_EQ(panel.GetMode(), TFormAddressSelect::ModeDisplayOnly);
    EXPECT_FALSE(panel.pgcAddress->isVisible());
    EXPECT_EQ(panel.View()->edtEMail->text(), u"roth@kunde.example"_s);
    // The record shown has no name for the address itself, so this field must stay empty and not
    // repeat the company.
    EXPECT_TRUE(panel.View()->edtAddressName->text().isEmpty());
    EXPECT_TRUE(panel.GetAddress().Equals(shown));

    TBestAdressRecords book;
    TZubBestAdress other = shown;
    // Differs from the shown address in the company only, so the search in the list has to compare
    // more than the person and the city.
    other.SetField(AdrName, u"Andere GmbH"_s);
    ASSERT_TRUE(book.AddCopy(other));
    ASSERT_TRUE(book.AddCopy(shown));
    panel.LoadStoredAddresses(book);
    EXPECT_EQ(panel.GetMode(), TFormSelectAddress::ModeStoredAddresses);
    EXPECT_EQ(panel.pgcAddress->currentWidget(), panel.tshBestAdressRecords);
    EXPECT_EQ(panel.cbxAddresses->RowCount(), 2);
    panel.ShowAddress(shown);
    EXPECT_EQ(panel.GetMode(), TFormSelectAddress::ModeStoredAddresses);
    // Found at 1, since the other address was added to the book first.
    EXPECT_EQ(panel.cbxAddresses->SelectedIndex(), 1);
    EXPECT_EQ(panel.cbxAddresses->DisplayText(), u"Kunde AG, Frau Roth (Bonn)"_s);
    // The user's choice in the list must reach the view as well, not just the text of the box.
    panel.StoredAddressChosen(0);
    EXPECT_EQ(panel.View()->edtCompany->text(), u"Andere GmbH"_s);
    EXPECT_EQ(panel.cbxAddresses->DisplayText(), u"Andere GmbH, Frau Roth (Bonn)"_s);

    panel.SetCustomerLocked(true);
    EXPECT_FALSE(panel.Chooser()->cbxCustomer->isEnabled());
}

// The popup grows with its rows up to a limit, so a long list stays a popup of moderate height.
TEST(DropDownTree, PopupHeight_FollowsTheRows)
{
    TZubDropDownTree tree;
    tree.SetColumns({ u"A"_s, u"B"_s });
    // the open list is the tree with its header
    EXPECT_EQ(tree.view(), tree.Tree());
    EXPECT_FALSE(tree.Tree()->isHeaderHidden());
    const int empty = tree.PopupHeight();
    for (int i = 0; i < 3; ++i)
        tree.AddRow({ QString::number(i), u"x"_s });
    // Adding rows must not choose one.
    EXPECT_EQ(tree.SelectedIndex(), -1);
    EXPECT_GT(tree.PopupHeight(), empty);
    for (int i = 0; i < 100; ++i)
        tree.AddRow({ QString::number(i), u"x"_s });
    // Sizes are given for 96 dpi and grow with the screen's resolution. At 144 dpi the factor is
    // 1.5, and the limit below becomes 397 instead of 265.
    const double scale = tree.logicalDpiY() / 96.0;
    EXPECT_LE(tree.PopupHeight(), int((200 + 60 + 5) * scale));
}

} // namespace

namespace
{

// The recipients come from the address book in the catalogue's configuration, and the result goes
// to the quotation database. One entry gives one user and one address.
TEST_F(QuotationGrids, ImportAdrDwk_TakesTheRecipientsAndCloses)
{
    QTemporaryDir folder;
    TZubConfigExe catalogue;
    ASSERT_TRUE(quotationtest::OpenCatalogueProject(catalogue, folder.path()));
    TBestAdressRecords book;
    TZubBestAdress address;
    address.SetField(AdrName, u"Lieferant"_s);
    address.SetField(AdrStreet, u"Weg 1"_s);
    ASSERT_TRUE(book.AddCopy(address));
    // Saved under the key of the receivers, the book from which the import takes its entries.
    book.Save(catalogue, AddressBookKey(AddressKindReceiver));
    // the page: the catalogue configuration first, the quotation database second
    host.SetConfig(&catalogue);
    // Returns without any input from the test, so the dialog must do its work and close by itself.
    ImportSupplierAddresses(&host);
    EXPECT_EQ(RowCount(u"USERTAB"_s), 1);
    EXPECT_EQ(RowCount(u"ADDRESS"_s), 1);
}

} // namespace
