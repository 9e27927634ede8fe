// The order window on the demo catalogue in a real H2 database: the question
// before the first addition, order lists made, numbered and deleted, the
// header's dates and mandatory fields, and the addresses tab with its
// panels, same-as boxes and texts.

#include "orders/widgets/zub_best_adr_bar.h"
#include "orders/widgets/zub_shopping_basket_form.h"
#include "orders/widgets/zub_std_bestell.h"
#include "orders/widgets/zub_std_dlg_menge.h"

#include "zub_basket_test_support.h"

#include "controls/zub_edit_controls.h"
#include "foundation/system/zub_general.h"
#include "orders/zub_order_rules.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>

using namespace baskettest;
using namespace Qt::StringLiterals;

namespace
{

// Runs the page against the demo database and checks results on both sides, in the widgets and by
// reading the tables back. The page is declared after its owner and so is destroyed before it.
class OrderWindow : public zubtest::TDemoH2Test
{
protected:
    void SetUp() override
    {
        TDemoH2Test::SetUp();
        vis.Reload();
        // The order lists belong to a user. The tests read with this name, so it has to be the one
        // under which the page writes.
        user = GetCurrentUserName(false);
        const std::optional<TDemoPart> found = FindDemoPart(dbs, true, false);
        ASSERT_TRUE(found) << "the demo catalogue has no orderable part";
        part = *found;
    }
    void TearDown() override
    {
        // The page goes before the form it is embedded in, and both go before the base class takes
        // down the database they work on.
        page.reset();
        owner.reset();
        // Undoes the SetNonInteractive(false) of single tests, so that a later test does not stop
        // at a dialog nobody answers.
        ResetInteractionMode();
        TDemoH2Test::TearDown();
    }

    // The page under a program form, as the main window holds it, shown.
    void MakePage()
    {
        // Assigning a new owner destroys the previous one, so a test that restarts the window
        // resets the page first. Settings the page should start with have to be in config before
        // this call.
        owner = std::make_unique<TPluginOwnerForm>();
        demo.Attach(*owner);
        page = std::make_unique<TFormStdBestell>(owner.get());
        page->EmbedInto(owner.get());
        page->SetActive(true);
    }
    // Adds the demo part by the key of its catalogue row. The result is false when the user
    // cancels the question about the order list.
    bool AddPart()
    {
        return page->AddToBasket(part.Row.ValueOrEmpty(u"K_VARI"_s),
            part.Row.ValueOrEmpty(u"K_VER"_s), boCatalog, nullptr, true, false, u"0"_s,
            QString(), QString(), part.Row.ValueOrEmpty(u"K_LFDNR"_s));
    }
    // Reads the headers from the database and not from the page. The empty number asks for all
    // lists of the user; the second argument selects headers when true and order lines when false.
    TZubRecords Headers()
    {
        TZubRecords headers;
        dbs.ReadOrders(headers, true, QString(), user);
        return headers;
    }
    QString Ids() const
    {
        QStringList ids;
        // An entry reads like "1   other program". The part before the first blank is the list
        // number, so two lists give "1,2".
        for (int i = 0; i < page->ComboBoxNr()->count(); ++i)
            ids += page->ComboBoxNr()->itemText(i).section(u' ', 0, 0);
        return ids.join(u',');
    }
    // Goes through the editor as an input would, not through the record. The ASSERT leaves only
    // this helper; the calling test carries on after a missing editor.
    void SetHeaderValue(const QString &field, const QString &value)
    {
        QObject *editor = page->HeaderEditor(field);
        ASSERT_NE(editor, nullptr) << field.toStdString();
        EditControlSetValue(editor, value);
    }
    QString HeaderValue(const QString &field)
    {
        QString value;
        EditControlGetValue(page->HeaderEditor(field), value);
        return value;
    }

    QString user;
    TDemoPart part;
    std::unique_ptr<TPluginOwnerForm> owner;
    std::unique_ptr<TFormStdBestell> page;
};

// --- the question and new lists -------------------------------------------------------

TEST_F(OrderWindow, FirstAddition_AsksWithNewAndCancelOnly_NewMakesList1WithDefaultAddresses)
{
    // Default addresses have to be configured before the list is made, since they are copied into
    // its header: ABSENDER1 arrives in B_ABS1 and EMPFAENGER1 in B_EMPF1.
    config.WriteString(u"USER\\Bestellung\\ABSENDER1"_s, u"Vandrel Maschinenbau"_s);
    config.WriteString(u"USER\\Bestellung\\EMPFAENGER1"_s, u"Ersatzteilvertrieb"_s);
    MakePage();
    EXPECT_TRUE(page->NeedsOrderListQuestion());
    EXPECT_FALSE(page->HasOrders());
    EXPECT_FALSE(page->Command(u"pnlDeleteOrderList"_s)->isEnabled());
    EXPECT_TRUE(page->Command(u"pnlNewOrderList"_s)->isEnabled());

    // From here on the question appears as a real dialog, which the handler below has to close.
    SetNonInteractive(false);
    // Both flags start with the opposite of what is expected, so the checks after the addition
    // fail if the dialog never appeared.
    bool anhangEnabled = true;
    bool neuEnabled = false;
    // Has to be registered before AddPart(), which blocks in the modal dialog until a button is
    // clicked. The button states are noted here because the dialog is gone once AddPart() returns.
    zubtest::WhenModalShown([&](QWidget *shown) {
        auto *dialog = qobject_cast<TFormNeueBestellliste *>(shown);
        ASSERT_NE(dialog, nullptr);
        anhangEnabled = dialog->Button_Anhang->isEnabled();
        neuEnabled = dialog->Button_Neu->isEnabled() && dialog->Button_Cancel->isEnabled();
        QTest::mouseClick(dialog->Button_Neu, Qt::LeftButton);
    });
    ASSERT_TRUE(AddPart());
    EXPECT_FALSE(anhangEnabled) << "the user has no list to add to";
    EXPECT_TRUE(neuEnabled);

    const TZubRecords headers = Headers();
    ASSERT_EQ(headers.Count(), 1);
    EXPECT_EQ(headers.GetRecord(0)->ValueOrEmpty(u"B_SATZID"_s), u"1"_s);
    EXPECT_EQ(headers.GetRecord(0)->ValueOrEmpty(u"B_ABS1"_s), u"Vandrel Maschinenbau"_s);
    EXPECT_EQ(headers.GetRecord(0)->ValueOrEmpty(u"B_EMPF1"_s), u"Ersatzteilvertrieb"_s);
    EXPECT_EQ(Ids(), u"1"_s);
    EXPECT_EQ(page->BasketTab()->Model().Count(), 1);
    EXPECT_FALSE(page->NeedsOrderListQuestion());
    EXPECT_TRUE(page->Command(u"pnlDeleteOrderList"_s)->isEnabled());

    // the next addition goes into the same list without asking
    ASSERT_TRUE(AddPart());
    EXPECT_EQ(Headers().Count(), 1);
    TZubRecords lines;
    dbs.ReadOrders(lines, false, QString(), user);
    // Whether the same part gives a second line or is merged into the first is left open; what
    // counts is that all lines belong to list 1.
    ASSERT_GE(lines.Count(), 1);
    for (int i = 0; i < lines.Count(); ++i)
        EXPECT_EQ(lines.GetRecord(i)->ValueOrEmpty(u"B_SATZID"_s), u"1"_s);
}

TEST_F(OrderWindow, Records_PartRowAndMaterialBecomeLines_OtherRecordsAddNothing)
{
    MakePage();
    // Making the list first keeps the question out of this test. The return value is the number of
    // the new list.
    ASSERT_EQ(page->CreateOrderList(), 1);
    TZubRecords records;
    TZubRecord row;
    row.SetValue(u"K_VARI"_s, part.Row.ValueOrEmpty(u"K_VARI"_s));
    row.SetValue(u"K_VER"_s, part.Row.ValueOrEmpty(u"K_VER"_s));
    row.SetValue(u"K_LFDNR"_s, part.Row.ValueOrEmpty(u"K_LFDNR"_s));
    records.Add(row);
    // Placed between two usable records, so the test also shows that an unusable one does not end
    // the run and that the call still reports success.
    TZubRecord other;
    other.SetValue(u"N_TEXT"_s, u"no part"_s);
    records.Add(other);
    TZubRecord material;
    material.SetValue(u"M_MATNR"_s, part.Material.ValueOrEmpty(u"M_MATNR"_s));
    material.SetValue(u"M_VER"_s, part.Material.ValueOrEmpty(u"M_VER"_s));
    material.SetValue(u"K_MENGE"_s, u"4"_s);
    records.Add(material);
    EXPECT_TRUE(page->AddRecordsToBasket(records, false, boCatalog, nullptr, false));
    TZubRecords lines;
    dbs.ReadOrders(lines, false, u"1"_s, user);
    ASSERT_EQ(lines.Count(), 2);
    // the row's material was read from the parts list
    EXPECT_EQ(page->BasketTab()->Model().GetItem(0)->Fixed.PartNo,
        part.Row.ValueOrEmpty(u"K_MATNR"_s));
    // Compared as a number, so the way the quantity is written does not matter.
    EXPECT_EQ(StrToFloatDot(page->BasketTab()->Model().GetItem(1)->Fixed.Quantity), 4);
}

// Counts the quantity dialogs that show and confirms each, as the user does.
class TQuantityDialogWatch : public QObject
{
public:
    // A filter on the application sees the events of all its objects, which lets the watch find
    // dialogs that the page creates internally.
    TQuantityDialogWatch() { qApp->installEventFilter(this); }
    ~TQuantityDialogWatch() override { qApp->removeEventFilter(this); }
    int Shown = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *dialog = qobject_cast<TFormStdDlgMengeNeu *>(watched);
        // Only the show event of a dialog that is a window of its own counts. False is returned on
        // every path, so the watch never swallows an event.
        if (dialog == nullptr || event->type() != QEvent::Show || !dialog->isWindow())
            return false;
        ++Shown;
        // The show event arrives while the dialog is still opening. The click is queued so that it
        // runs later from the event loop, and the guarded pointer turns null if the dialog has
        // been destroyed by then.
        QMetaObject::invokeMethod(
            this,
            [shown = QPointer<TFormStdDlgMengeNeu>(dialog)] {
                if (shown)
                    QTest::mouseClick(shown->ButtonOk(), Qt::LeftButton);
            },
            Qt::QueuedConnection);
        return false;
    }
};

// One row of the table below, which fills the fields by position, so their order must match it.
struct TDialogCase {
    const char *Name;
    int Origin;
    bool ShowDialog;
    bool Always; // DATABASE\Bestellung\AllwaysShowQuantityDialog
    bool NoSubstDialog; // DATABASE\Bestellung\ShowNoSubstQuantityDialog
    // The number of quantity dialogs expected for the one record that is added.
    int Shown;
};

class QuantityDialogOfRecords : public OrderWindow,
                                public testing::WithParamInterface<TDialogCase>
{
};

TEST_P(QuantityDialogOfRecords, ShowsAsTheOriginAndTheProjectSay)
{
    const TDialogCase &row = GetParam();
    // Both settings are written before the page is made, so it starts with them.
    config.WriteBool(u"DATABASE\\Bestellung\\AllwaysShowQuantityDialog"_s, row.Always);
    config.WriteBool(u"DATABASE\\Bestellung\\ShowNoSubstQuantityDialog"_s, row.NoSubstDialog);
    MakePage();
    ASSERT_EQ(page->CreateOrderList(), 1);
    TZubRecords records;
    TZubRecord material;
    material.SetValue(u"M_MATNR"_s, part.Material.ValueOrEmpty(u"M_MATNR"_s));
    material.SetValue(u"M_VER"_s, part.Material.ValueOrEmpty(u"M_VER"_s));
    records.Add(material);
    // Switched on only after the list exists, so the quantity dialog is the only one this test is
    // about.
    SetNonInteractive(false);
    TQuantityDialogWatch watch;
    EXPECT_TRUE(page->AddRecordsToBasket(records, false, row.Origin, nullptr, row.ShowDialog));
    EXPECT_EQ(watch.Shown, row.Shown);
    // The material becomes a line in every row of the table, whether the quantity was asked for or
    // not.
    EXPECT_EQ(page->BasketTab()->Model().Count(), 1);
}

// For boSubst the request decides: it shows the dialog unless the project turns it off, and the
// always setting does not replace a missing request. For boCatalog the always setting is enough
// without a request.
INSTANTIATE_TEST_SUITE_P(Table, QuantityDialogOfRecords,
    testing::Values(TDialogCase { "subst_without_dialog", boSubst, true, false, true, 0 },
        TDialogCase { "subst_with_dialog", boSubst, true, false, false, 1 },
        TDialogCase { "subst_always_no_request", boSubst, false, true, false, 0 },
        TDialogCase { "catalogue_always", boCatalog, false, true, false, 1 },
        TDialogCase { "catalogue_without", boCatalog, false, false, true, 0 }),
    [](const testing::TestParamInfo<TDialogCase> &info) { return std::string(info.param.Name); });

TEST_F(OrderWindow, QuestionCancelled_AddsNothingAndAsksAgain)
{
    MakePage();
    SetNonInteractive(false);
    // Escape stands for the cancel button. The addition must then leave neither a header nor a
    // line behind, and the question has to come again next time.
    zubtest::WhenModalShown([](QWidget *shown) {
        auto *dialog = qobject_cast<TFormNeueBestellliste *>(shown);
        ASSERT_NE(dialog, nullptr);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    EXPECT_FALSE(AddPart());
    EXPECT_EQ(Headers().Count(), 0);
    EXPECT_TRUE(page->NeedsOrderListQuestion());
    TZubRecords lines;
    dbs.ReadOrders(lines, false, QString(), user);
    EXPECT_EQ(lines.Count(), 0);
}

TEST_F(OrderWindow, HeaderWrittenByAnotherDatabaseObject_NewListTakesTheNextNumber)
{
    // The page is made while the user has no list, so it cannot know of the header written
    // afterwards. The next number must be taken from the database; from the page's own state it
    // would be 1 again.
    MakePage();
    // another program sharing the database writes list 1 of the same user
    TZubDbsExe other;
    other.SetConfig(&config);
    other.SetConnected(true);
    ASSERT_TRUE(other.IsConnected());
    std::unique_ptr<TZubRecord> header = other.NewOrderHeaderRecord(user, u"1"_s);
    header->SetValue(u"B_BETREFF"_s, u"other program"_s);
    other.InsertRecord(u"BEST_H"_s, *header);

    EXPECT_EQ(page->NewOrderList(), 2);
    EXPECT_EQ(page->CurrentId(), u"2"_s);
    // Making the new list also brings the foreign one into the selection, with its number, three
    // blanks and its subject.
    EXPECT_EQ(Ids(), u"1,2"_s);
    EXPECT_EQ(page->ComboBoxNr()->itemText(0), u"1   other program"_s);
    other.SetConnected(false);
}

TEST_F(OrderWindow, DeletingLists_HighestSelectsNewLast_OnlyOneDisablesCommands)
{
    MakePage();
    // The trace from here: lists 1, 2 and 3 exist, deleting 2 shows 3, deleting 3 shows 1, and
    // deleting 1 leaves none. The remaining lists keep their numbers, hence "1,3".
    for (int id = 1; id <= 3; ++id)
        ASSERT_EQ(page->CreateOrderList(), id);
    page->SelectOrderList(2);
    EXPECT_EQ(page->CurrentId(), u"2"_s);
    page->DeleteOrderList();
    EXPECT_EQ(page->CurrentId(), u"3"_s) << "the next list";
    EXPECT_EQ(Ids(), u"1,3"_s);
    page->DeleteOrderList();
    EXPECT_EQ(page->CurrentId(), u"1"_s) << "the new last list";
    EXPECT_FALSE(page->NeedsOrderListQuestion());

    page->DeleteOrderList();
    EXPECT_EQ(Headers().Count(), 0);
    EXPECT_FALSE(page->HasOrders());
    EXPECT_TRUE(page->NeedsOrderListQuestion()) << "the question is armed again";
    EXPECT_FALSE(page->Command(u"pnlDeleteOrderList"_s)->isEnabled());
    EXPECT_FALSE(page->ComboBoxNr()->isEnabled());
    // The addresses belong to a list, so their tab is hidden while there is none.
    EXPECT_FALSE(page->BestPages()->isTabVisible(page->BestPages()->indexOf(page->TabAdressen())));
    EXPECT_TRUE(page->Command(u"pnlNewOrderList"_s)->isEnabled());
}

TEST_F(OrderWindow, ShownListAndHeader_AreSavedWhenThePageIsLeftAndShownAgainAtTheNextStart)
{
    MakePage();
    ASSERT_EQ(page->CreateOrderList(), 1);
    ASSERT_EQ(page->CreateOrderList(), 2);
    // The list last made is 2, so going back to 1 shows that the selected list is remembered and
    // not merely the newest.
    page->SelectOrderList(1);
    SetHeaderValue(u"B_BETREFF"_s, u"Pumpe Halle 3"_s);
    // Leaving the page is what saves: the typed subject goes into the header row, and the number
    // of the shown list goes into the user's settings.
    page->SetActive(false);
    TZubRecord header;
    ASSERT_TRUE(dbs.ReadOrderHeader(header, user, u"1"_s));
    EXPECT_EQ(header.ValueOrEmpty(u"B_BETREFF"_s), u"Pumpe Halle 3"_s);
    EXPECT_EQ(config.ReadString(u"USER\\Bestellung\\ActBestellungsNr"_s, QString()), u"1"_s);

    // Starting again builds a new page, so what it shows can only come from the database and the
    // settings.
    page.reset();
    MakePage();
    EXPECT_EQ(page->CurrentId(), u"1"_s);
    EXPECT_EQ(page->ComboBoxNr()->currentText(), u"1   Pumpe Halle 3"_s);
    EXPECT_EQ(HeaderValue(u"B_BETREFF"_s), u"Pumpe Halle 3"_s);
    // a stored number that is gone falls back to the lowest list
    config.WriteString(u"USER\\Bestellung\\ActBestellungsNr"_s, u"17"_s);
    page.reset();
    MakePage();
    EXPECT_EQ(page->CurrentId(), u"1"_s);
}

TEST_F(OrderWindow, SettingsChanged_KeepsTheShownAddresses)
{
    // the sender's address book, whose first entry a fresh tab shows
    TBestAdressRecords book;
    TZubBestAdress entry;
    entry.Kind = AddressKindSender;
    entry.SetField(AdrName, u"aus dem Adressbuch"_s);
    book.AddCopy(entry);
    // Stored before the page is made, so the book is there when the tab is filled. Its name
    // differs from the one set below, which shows where the address came from.
    book.Save(config, AddressBookKey(AddressKindSender));
    MakePage();
    ASSERT_EQ(page->CreateOrderList(), 1);
    // Changed in the address bar only and not saved yet. SettingsChanged() has to write it to the
    // header and show it again; otherwise the book's first entry would take its place.
    page->AddressBar()->GetCurrentAddress(AddressKindSender)->SetField(AdrName, u"Vandrel"_s);
    page->SettingsChanged();
    TZubRecord header;
    ASSERT_TRUE(dbs.ReadOrderHeader(header, user, u"1"_s));
    EXPECT_EQ(header.ValueOrEmpty(u"B_ABS1"_s), u"Vandrel"_s);
    EXPECT_EQ(page->AddressBar()->GetCurrentAddress(AddressKindSender)->GetField(AdrName),
        u"Vandrel"_s);
}

// --- the header ------------------------------------------------------------------------

TEST_F(OrderWindow, NewList_TakesThePreselectedOrderKindAndTheShippingState)
{
    const QString kinds = u"DATABASE\\Bestellung\\BestellTypen"_s;
    // these kinds instead of the demo's
    config.DeleteKey(kinds);
    config.WriteInteger(kinds + u"\\Normal\\Nr"_s, 1);
    config.WriteString(kinds + u"\\Normal\\Texte\\DE"_s, u"Normal"_s);
    // The number 7 differs from the kind's place in the list, so B_ART shows that the configured
    // number is stored and not the position.
    config.WriteInteger(kinds + u"\\Eil\\Nr"_s, 7);
    config.WriteBool(kinds + u"\\Eil\\Checked"_s, true);
    config.WriteString(kinds + u"\\Eil\\Texte\\DE"_s, u"Eilbestellung"_s);
    config.WriteBool(u"DATABASE\\Bestellung\\BestellVersandMitEdit"_s, true);
    MakePage();
    ASSERT_EQ(page->CreateOrderList(), 1);
    TZubRecord header;
    ASSERT_TRUE(dbs.ReadOrderHeader(header, user, u"1"_s));
    EXPECT_EQ(header.ValueOrEmpty(u"B_ART"_s), u"7"_s);
    EXPECT_EQ(header.ValueOrEmpty(u"B_VERSAND"_s), QString());
}

TEST_F(OrderWindow, HeaderLayout_FiveFieldsInOneColumn_MoreInTheSecond)
{
    MakePage();
    // Without a configured layout the five standard fields fill the first column, and the second
    // panel stays hidden.
    EXPECT_EQ(page->HeaderFields().Count(), 5) << "the order header fields of every project";
    EXPECT_TRUE(page->PanBestAngabRight()->isHidden());

    TStuecklistenFelder layout;
    auto field = std::make_unique<TStuecklistenFeld>();
    field->SetName(u"BEST_H.B_BEMERK"_s);
    layout.Add(std::move(field));
    // Adds the standard fields to the one already in the layout: 1 + 5 = 6, one more than the
    // first column takes.
    AddOrderHeaderFields(config, layout, false);
    config.WriteStuecklistenFelder(u"DATABASE\\BestellfelderAllgemein"_s, layout);
    page.reset();
    MakePage();
    ASSERT_EQ(page->HeaderFields().Count(), 6);
    EXPECT_FALSE(page->PanBestAngabRight()->isHidden());
    // Editors carry the object name Edit_ followed by the field name, which is how the sixth field
    // is found inside the second column.
    EXPECT_NE(page->PanelLastFields()->findChild<QWidget *>(u"Edit_B_BEMERK"_s), nullptr);
    const auto *scroll = page->PanBestAngabRight()->findChild<QScrollArea *>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->widget(), page->PanelLastFields()) << "the fields after the fifth scroll";
}

TEST_F(OrderWindow, CheckDates_DeliveryBeforeOrderDate_BecomesTheOrderDate)
{
    MakePage();
    ASSERT_EQ(page->CreateOrderList(), 1);
    SetHeaderValue(u"B_BDATUM"_s, u"20260110"_s);
    // The delivery is set five days before the order date, so CheckDates() has to raise it to the
    // order date.
    SetHeaderValue(u"B_DATUM"_s, u"20260105"_s);
    // Read back from the editor, because it may return the date in another form than it was given.
    // Both sides of the comparison then have the same form.
    const QString order = HeaderValue(u"B_BDATUM"_s);
    ASSERT_FALSE(order.isEmpty());
    page->CheckDates();
    EXPECT_EQ(HeaderValue(u"B_DATUM"_s), order);

    // a later delivery date stays
    SetHeaderValue(u"B_DATUM"_s, u"20260120"_s);
    const QString later = HeaderValue(u"B_DATUM"_s);
    page->CheckDates();
    EXPECT_EQ(HeaderValue(u"B_DATUM"_s), later);
}

TEST_F(OrderWindow, EmptyMandatoryHeaderField_FailsTheCheck)
{
    TStuecklistenFelder layout;
    AddOrderHeaderFields(config, layout, false);
    const int subject = layout.IndexOfTableField(u"BEST_H"_s, u"B_BETREFF"_s);
    ASSERT_GE(subject, 0);
    // The subject is made mandatory in the stored layout, and that has to happen before MakePage()
    // for the page to read it.
    layout.GetFeld(subject)->Mandatory = true;
    config.WriteStuecklistenFelder(u"DATABASE\\BestellfelderAllgemein"_s, layout);
    config.WriteString(u"USER\\Bestellung\\ABSENDER1"_s, u"Vandrel"_s);
    MakePage();
    ASSERT_EQ(page->CreateOrderList(), 1);
    // the addresses are complete, so only the header field can fail
    for (int kind : { AddressKindReceiver, AddressKindSender }) {
        TZubBestAdress *address = page->AddressBar()->GetCurrentAddress(kind);
        ASSERT_NE(address, nullptr);
        // Fills every column of both addresses, so it does not matter which of them the project
        // makes mandatory. The e-mail gets a value with the form of an address.
        for (int field = 0; field < AddressColumnCount; ++field)
            address->SetField(field, field == AdrEmail ? u"a@b.example"_s : u"x"_s);
    }
    // Only the subject changes between the two checks, so the change from false to true can have
    // no other cause.
    SetHeaderValue(u"B_BETREFF"_s, QString());
    EXPECT_FALSE(page->CheckMandatory(false));
    SetHeaderValue(u"B_BETREFF"_s, u"Pumpe"_s);
    EXPECT_TRUE(page->CheckMandatory(false));
}

// --- the addresses tab -----------------------------------------------------------------

class AddressesTab : public OrderWindow
{
protected:
    // Works on the address bar alone, without the order page. The two settings must be written
    // before CreatePanels(), which makes the delivery and billing panels according to them.
    void SetUp() override
    {
        OrderWindow::SetUp();
        config.WriteBool(u"DATABASE\\Bestellung\\Lieferadresse"_s, true);
        config.WriteBool(u"DATABASE\\Bestellung\\Rechnungsadresse"_s, true);
        owner = std::make_unique<TPluginOwnerForm>();
        demo.Attach(*owner);
        // A plain pointer, because the bar is given the owner as its parent and is deleted
        // together with it.
        bar = new TFormBestAdrBar(owner.get());
        bar->CreatePanels();
    }

    // Makes a header in which all address kinds have the same name and street and are otherwise
    // empty. The customer numbers in column 12 then decide whether the delivery address equals the
    // sender's.
    static TZubRecord Header(const QString &senderId, const QString &deliveryId)
    {
        TZubRecord record;
        for (int kind = 0; kind < AddressKindCount; ++kind) {
            const QString prefix = AddressKindColumnPrefix(kind);
            // Every column is set, if only to an empty text, so the comparison of two addresses
            // meets no missing field.
            for (int n = 1; n <= 12; ++n)
                record.SetValue(prefix + QString::number(n), QString());
            record.SetValue(prefix + u"1"_s, u"Vandrel"_s);
            record.SetValue(prefix + u"4"_s, u"Werkstrasse 5"_s);
        }
        record.SetValue(u"B_ABS12"_s, senderId);
        record.SetValue(u"B_LIEF12"_s, deliveryId);
        return record;
    }

    TFormBestAdrBar *bar = nullptr;
};

TEST_F(AddressesTab, Panels_FollowTheProjectAndTheirModes)
{
    EXPECT_TRUE(bar->HasPanel(AddressKindDelivery));
    EXPECT_TRUE(bar->HasPanel(AddressKindBilling));
    EXPECT_EQ(bar->GetPanelMode(AddressKindReceiver), 5);
    EXPECT_EQ(bar->GetPanelMode(AddressKindSender), 5);
    EXPECT_EQ(bar->GetPanelMode(AddressKindDelivery), 4);
    EXPECT_TRUE(bar->Panel(AddressKindSender)->EditLinkVisible());
    EXPECT_FALSE(bar->Panel(AddressKindSender)->ListLinkVisible()) << "the book is empty";
    // The other addresses are compared with the sender, so the sender itself offers no such box.
    // isHidden() is used because the bar is never shown here, and isVisible() would be false for
    // every box.
    EXPECT_TRUE(bar->Panel(AddressKindSender)->SameAsBox()->isHidden());
    EXPECT_FALSE(bar->Panel(AddressKindDelivery)->SameAsBox()->isHidden());
}

TEST_F(AddressesTab, DeliveryColumnsEqualToTheSender_OpenTicked_OtherCustomerNumberUnticked)
{
    // With K-1 on both sides all twelve columns agree, so the delivery panel opens ticked and
    // folded.
    bar->LoadFromOrderHeader(Header(u"K-1"_s, u"K-1"_s));
    EXPECT_TRUE(bar->Panel(AddressKindDelivery)->SameAs());
    EXPECT_TRUE(bar->Panel(AddressKindDelivery)->Collapsed());

    // A second bar, so that the tick set above cannot carry over. It is loaded without a call to
    // CreatePanels(), so loading has to be enough to get the panels.
    TFormBestAdrBar fresh(owner.get());
    fresh.LoadFromOrderHeader(Header(u"K-1"_s, u"K-2"_s));
    EXPECT_FALSE(fresh.Panel(AddressKindDelivery)->SameAs());
    EXPECT_EQ(fresh.GetCurrentAddress(AddressKindDelivery)->GetField(AdrKndID), u"K-2"_s);
}

TEST_F(AddressesTab, TickingBilling_CopiesTheSenderButKeepsTheBillingCustomerNumber)
{
    TZubRecord header = Header(u"K-1"_s, u"K-1"_s);
    // Another name and another customer number than the sender's make the billing panel open
    // unticked, which the click below needs as its starting point.
    header.SetValue(u"B_RECH1"_s, u"Buchhaltung"_s);
    header.SetValue(u"B_RECH12"_s, u"R-9"_s);
    bar->LoadFromOrderHeader(header);
    TBstAdressBar *billing = bar->Panel(AddressKindBilling);
    ASSERT_FALSE(billing->SameAs());
    QTest::mouseClick(billing->SameAsBox(), Qt::LeftButton);
    EXPECT_TRUE(billing->SameAs());
    EXPECT_TRUE(billing->Collapsed());
    EXPECT_EQ(billing->Current().GetField(AdrName), u"Vandrel"_s);
    // The tick takes over the sender's address but leaves column 12 alone: the name becomes the
    // sender's while R-9 stays.
    EXPECT_EQ(billing->Current().GetField(AdrKndID), u"R-9"_s);
}

TEST_F(AddressesTab, AddressesFollowingTheSender_AreSavedIntoTheirOwnColumns)
{
    bar->LoadFromOrderHeader(Header(u"K-1"_s, u"K-1"_s));
    ASSERT_TRUE(bar->Panel(AddressKindDelivery)->SameAs());
    // the sender changes; the ticked addresses follow it
    TZubBestAdress sender = *bar->GetCurrentAddress(AddressKindSender);
    sender.SetField(AdrName, u"Vandrel Maschinenbau"_s);
    bar->Panel(AddressKindSender)->SetCurrent(sender);
    bar->SyncSameAs();
    // The copy must keep its own kind, since the kind decides the columns it is saved to; with the
    // sender's kind the values would miss B_LIEF1.
    EXPECT_EQ(bar->GetCurrentAddress(AddressKindDelivery)->Kind, AddressKindDelivery);
    EXPECT_EQ(bar->GetCurrentAddress(AddressKindDelivery)->GetField(AdrName),
        u"Vandrel Maschinenbau"_s);

    TZubRecord saved;
    bar->SaveToOrderHeader(&dbs, saved);
    EXPECT_EQ(saved.Value(u"B_ABS1"_s), u"Vandrel Maschinenbau"_s);
    EXPECT_EQ(saved.Value(u"B_ABS12"_s), u"K-1"_s) << "the sender keeps its customer number";
    EXPECT_EQ(saved.Value(u"B_LIEF1"_s), u"Vandrel Maschinenbau"_s);
}

TEST_F(AddressesTab, AddressTexts_EmptyAndMissingMandatoryField)
{
    TBstAdressBar *sender = bar->Panel(AddressKindSender);
    // With all fields empty there is a single message instead of a line for each field. The HTML
    // form puts the error picture before it, the plain text does not.
    sender->Current().Clear();
    EXPECT_TRUE(sender->AddressAsHtml().startsWith(u"<img src=\"cImgError\"> "_s));
    EXPECT_TRUE(sender->AddressAsHtml().endsWith(TranslateW(u"!!Adressfelder leer"_s)));
    EXPECT_EQ(sender->AddressAsText(), TranslateW(u"!!Adressfelder leer"_s));

    // The street is the one required field made missing here. Name and phone are filled, so the
    // address no longer counts as empty and the warning for the single field appears.
    sender->Book().SetMandatory(AdrStreet, true);
    sender->Current().SetField(AdrName, u"Vandrel & Söhne"_s);
    sender->Current().SetField(AdrPhone, u"0221 123"_s);
    const QString html = sender->AddressAsHtml();
    // The ampersand has to be escaped in the HTML form, while the plain text below keeps it as
    // typed.
    EXPECT_TRUE(html.contains(u"<img src=\"ImgLeer\"> Vandrel &amp; Söhne<BR>"_s)) << html.toStdString();
    EXPECT_TRUE(html.contains(AddressWarningPicture.toString() + AddressFieldCaption(AdrStreet)
        + u' ' + TranslateW(u"!!ergänzen"_s) + u"<BR>"_s))
        << html.toStdString();
    EXPECT_TRUE(sender->EditLinkVisible());
    // The plain text lists only the filled fields, each ended by a carriage return and line feed.
    // The missing street is left out without a warning.
    EXPECT_EQ(sender->AddressAsText(),
        u"Vandrel & Söhne\r\n"_s + TranslateW(u"!!Tel:"_s) + u" 0221 123\r\n"_s);
}

} // namespace
