// The address dialog and the address book offscreen: mandatory fields stop
// OK, an address the book already holds reopens the dialog, the default
// address follows ticks and deletions, the book and the default address go
// to a real user file; and the order-kind selector of order headers shows
// the kinds the orders folder registers.

#include "orders/widgets/zub_address_book.h"
#include "orders/widgets/zub_address_dialog.h"
#include "orders/widgets/zub_orders_services.h"

#include "authoring/widgets/zub_edit_tool_bar.h"

#include "catalogue/zub_dbs_exe.h"
#include "config/zub_config.h"
#include "config/zub_config_xml_fast.h"
#include "controls/zub_edit_control.h"
#include "controls/zub_value_edits.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_string_grid.h"
#include "ui/widgets/zub_title.h"
#include "ui/zub_grid_model.h"
#include "ui/zub_interaction.h"

#include "support/zub_h2_project.h"
#include "support/zub_test_support.h"
#include "zub_order_address_support.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace
{

using ordertest::SampleAddress;

// The user's answers to messages: OK, with the texts kept.
class TRecordingSink : public IQKMessageSink
{
public:
    // The constructor registers this object as the message sink and the destructor puts null back,
    // so messages are answered here exactly as long as the object lives. There is one sink for the
    // whole program, so two of these must not overlap.
    TRecordingSink() { SetMessageSink(this); }
    ~TRecordingSink() override { SetMessageSink(nullptr); }
    int Message(const QString &text, TMsgDlgType, TMsgDlgButtons, TMsgDlgBtn) override
    {
        // The text is kept before the answer is given, so a test can check both the wording and
        // the number of messages. Returning at once means that no message waits for a user.
        Texts.append(text);
        return mrOk;
    }
    QStringList Texts;
};

// Answers the next address dialog once it shows, inside its own loop: the
// user's part in a dialog that a command opens.
void WhenDialog(std::function<void(TFormBestAdress &)> answer)
{
    // A class local to a function cannot use Q_OBJECT, and this one needs no signals or slots:
    // overriding the virtual eventFilter is enough.
    class TWatch : public QObject
    {
    public:
        explicit TWatch(std::function<void(TFormBestAdress &)> answer)
            : QObject(qApp)
            , m_answer(std::move(answer))
        {
            // The filter sits on the application because the dialog does not exist yet when the
            // watcher is set up. An application filter sees the events of all objects in the main
            // thread.
            qApp->installEventFilter(this);
        }

    protected:
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            auto *dialog = qobject_cast<TFormBestAdress *>(watched);
            // Only the Show event of a top-level address dialog counts, so a page embedded in
            // another widget is passed over. Returning false lets each event go on to its
            // receiver.
            if (dialog == nullptr || event->type() != QEvent::Show || !dialog->isWindow())
                return false;
            // The filter goes before the answer is queued, so one watcher answers one dialog. An
            // answer may call WhenDialog again, and that second watcher then waits for the next
            // dialog.
            qApp->removeEventFilter(this);
            // The answer is queued rather than called here because the dialog is still in the
            // middle of being shown. It runs when the dialog's own loop takes the next events, and
            // the QPointer skips it if the dialog has gone by then.
            QMetaObject::invokeMethod(
                qApp,
                [this, shown = QPointer<TFormBestAdress>(dialog)] {
                    if (shown)
                        m_answer(*shown);
                    // The watcher goes last: m_answer is its member and may run a nested dialog
                    // loop before it returns.
                    deleteLater();
                },
                Qt::QueuedConnection);
            return false;
        }

    private:
        std::function<void(TFormBestAdress &)> m_answer;
    };
    // Nobody keeps the pointer. The watcher deletes itself after its answer, and qApp, its parent,
    // deletes it if no dialog ever shows.
    new TWatch(std::move(answer));
}

// Replaces the edit's text as the user types it (umlauts are put in as the
// keyboard's compose step would, which QTest cannot simulate).
void Type(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    for (QChar c : text) {
        // ASCII goes through key events, the rest is inserted at the cursor. In "Hauptstraße 1"
        // the ß is 223, so it is inserted, and the cursor stands behind it for the next key.
        if (c.unicode() < 128)
            QTest::keyClick(edit, char(c.unicode()));
        else
            edit->insert(QString(c));
    }
}

// The click is delivered directly, so this returns only after the button's handler has run,
// including any further dialog that the handler opens and waits for.
void ClickButton(TQKButtonPanel *panel, TQKButtonType type)
{
    QTest::mouseClick(panel->GetButton(type), Qt::LeftButton);
}

// Each test gets its own project file, user file and message sink. SetUp writes the project, then
// Reopened reads it into config, on which the address books and dialogs work.
class AddressWindows : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        TZubConfigXMLFast project;
        m_path = zubtest::BeginH2Project(project, m_tmp.path());
        project.WriteString(u"VIEWER\\LANGUAGES"_s, u"DE,EN"_s);
        // The cached writes are ended before Reopened opens the same path through a second object.
        project.EndCache();
        config = Reopened();
    }
    // Opens the project and its user file afresh. SetUp uses it for the working configuration, and
    // tests call it again after a save, to see what reached the files and not what config holds in
    // memory. The checks are EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    std::unique_ptr<TZubConfigExe> Reopened()
    {
        auto opened = std::make_unique<TZubConfigExe>();
        EXPECT_TRUE(opened->OpenConfigFile(m_path, true));
        EXPECT_TRUE(opened->OpenUserFile());
        return opened;
    }
    // A receiver book of three addresses, the second the default.
    void WriteReceiverBook()
    {
        TBestAdressRecords book;
        for (const QString &name : { u"Alpha"_s, u"Beta"_s, u"Gamma"_s })
            book.AddCopy(SampleAddress(AddressKindReceiver, name, u"Köln"_s));
        book.Save(*config, AddressBookKey(AddressKindReceiver));
        // The default is stored as a copy of the address under its own prefix, not as an index
        // into the book. The window therefore has to find it again among the loaded rows; here it
        // is Beta, row 1.
        book.Items(1)->SaveNumbered(*config, DefaultAddressPrefix(AddressKindReceiver));
    }
    // The address book window of the receiver kind on the configuration.
    std::unique_ptr<TFormBestAdrGrid> OpenBook(int mode = TFormBestAdrGrid::ModeEdit)
    {
        auto grid = std::make_unique<TFormBestAdrGrid>();
        // Configuration and kind must be set before LoadData, which reads the book they name.
        grid->SetConfig(config.get());
        grid->SetKind(AddressKindReceiver);
        grid->SetMode(mode);
        grid->LoadData();
        // Connected after LoadData, so that defaultChanges starts from 0 with the loaded default
        // and counts only what a test does afterwards.
        grid->SetOnDefaultChanged([this](TFormBestAdrGrid &) { ++defaultChanges; });
        grid->show();
        return grid;
    }

    // The order of the members matters: m_personal builds its path from m_tmp, so m_tmp must be
    // declared first. Destruction runs backwards, so config is gone before the folder is removed.
    QTemporaryDir m_tmp;
    ordertest::TPersonalFolder m_personal { m_tmp.path() + u"/personal"_s };
    QString m_path;
    std::unique_ptr<TZubConfigExe> config;
    TRecordingSink sink;
    int defaultChanges = 0;
};

TEST_F(AddressWindows, AddressDialog_MandatoryFieldsStopOk)
{
    TBestAdressRecords list;
    list.LoadMandatory(*config, AddressKindName(AddressKindReceiver));
    TFormBestAdress dialog;
    dialog.SetKind(AddressKindReceiver);
    dialog.SetAddressList(&list);
    TZubBestAdress address = SampleAddress(AddressKindReceiver, u"Vandrel"_s, u"Köln"_s);
    // The street is the one mandatory field left empty, so the first OK has a single reason to
    // stop.
    address.SetField(AdrStreet, QString());
    dialog.SetAddress(address);
    dialog.show();
    // Bold marks the mandatory part of a label. Street, postcode and city are mandatory here,
    // while country and the telephone line are not.
    EXPECT_EQ(dialog.Label_E_Postfach->text(), u"<b>Straße / Postfach</b>"_s);
    EXPECT_EQ(dialog.Label_E_Plz->text(), u"<b>PLZ</b> / <b>Ort</b> / Land"_s);
    EXPECT_EQ(dialog.Label_E_TelFax->text(), u"Telefon / Fax"_s);
    EXPECT_FALSE(dialog.pan_kundenid->isVisible());
    // the buttons sit below the fields, in the dialog's layout
    ASSERT_NE(dialog.layout(), nullptr);
    // indexOf gives -1 for a widget that the layout does not hold.
    EXPECT_GE(dialog.layout()->indexOf(dialog.Buttons), 0);

    ClickButton(dialog.Buttons, btOK);
    EXPECT_TRUE(dialog.isVisible());
    // focusWidget of the dialog names the child that was given the focus even if the offscreen
    // window is not the active one.
    EXPECT_EQ(dialog.focusWidget(), dialog.Edit_E_Strasse);
    EXPECT_EQ(sink.Texts, QStringList { u"Feld Straße / Postfach darf nicht leer sein"_s });

    Type(dialog.Edit_E_Strasse, u"Ring 2"_s);
    // The e-mail address becomes mandatory after the list was handed over, so the list is set
    // again before the next OK. A text without an at sign is then refused with a message different
    // from the one for an empty field.
    list.SetMandatory(AdrEmail, true);
    dialog.SetAddressList(&list);
    Type(dialog.Edit_E_EMAIL, u"kein-at-zeichen"_s);
    ClickButton(dialog.Buttons, btOK);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.focusWidget(), dialog.Edit_E_EMAIL);
    EXPECT_EQ(sink.Texts.constLast(), u"Bitte geben Sie eine gültige E-Mail-Adresse an"_s);

    Type(dialog.Edit_E_EMAIL, u"info@vandrel.de"_s);
    ClickButton(dialog.Buttons, btOK);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    TZubBestAdress typed;
    // The id has no edit in the dialog. GetAddress must fill in the typed fields and leave this
    // one in the target as it was.
    typed.SetField(AdrAdressId, u"kept"_s);
    dialog.GetAddress(typed);
    EXPECT_EQ(typed.GetField(AdrStreet), u"Ring 2"_s);
    EXPECT_EQ(typed.GetField(AdrAdressId), u"kept"_s);

    dialog.SetKind(AddressKindSender);
    // The accepted dialog is closed, so isVisible would be false for any child. isVisibleTo asks
    // whether the panel would show together with the dialog.
    EXPECT_TRUE(dialog.pan_kundenid->isVisibleTo(&dialog));
}

TEST_F(AddressWindows, AddressDialog_EmbeddedPageHasNoTitleAndButtons)
{
    QWidget host;
    TFormBestAdress page(&host, TFormBestAdress::ModeEmbedded);
    page.SetKind(AddressKindSender);
    // EmbedInto moves PanelMain under the host, and only the host is shown. That is why the
    // panel's contents are checked with isVisible, but the buttons and title, against the page,
    // with isVisibleTo.
    page.EmbedInto(&host);
    host.show();
    EXPECT_EQ(page.PanelMain->parentWidget(), &host);
    EXPECT_TRUE(page.pan_kundenid->isVisible());
    EXPECT_FALSE(page.Buttons->isVisibleTo(&page));
    EXPECT_FALSE(page.Title->isVisibleTo(&page));
    page.SetEditable(false);
    EXPECT_FALSE(page.Edit_E_Ort->isEnabled());
}

TEST_F(AddressWindows, AddressBook_IdenticalAddressReopensTheDialog)
{
    WriteReceiverBook();
    auto grid = OpenBook();
    ASSERT_EQ(grid->RowCount(), 3);
    EXPECT_EQ(grid->DefaultRow(), 1);
    // The selection starts on the first row, not on the default row.
    EXPECT_EQ(grid->SelectedRow(), 0);
    EXPECT_TRUE(grid->GridAdr->isColumnHidden(1)); // the customer number: sender only

    // a new address typed equal to Beta, then changed
    bool reopenedWithTypedValues = false;
    // The answer must be set up before the command is triggered, because trigger returns only when
    // the dialogs have been closed.
    WhenDialog([&](TFormBestAdress &first) {
        EXPECT_TRUE(first.Edit_E_Firma1->text().isEmpty());
        // These values have to equal those SampleAddress gives Beta, or the book would not find an
        // identical address. A change there must be repeated here.
        Type(first.Edit_E_Firma1, u"Beta"_s);
        Type(first.Edit_E_Firma2, u"Erika Muster"_s);
        Type(first.Edit_E_Strasse, u"Hauptstraße 1"_s);
        Type(first.Edit_E_PLZ, u"50667"_s);
        Type(first.Edit_E_Ort, u"Köln"_s);
        // Set up before OK is clicked: that click opens the second dialog from within the first
        // answer.
        WhenDialog([&](TFormBestAdress &second) {
            reopenedWithTypedValues = second.Edit_E_Firma1->text() == u"Beta"_s;
            Type(second.Edit_E_Ort, u"Bonn"_s);
            ClickButton(second.Buttons, btOK);
        });
        ClickButton(first.Buttons, btOK);
    });
    grid->miNeu->trigger();
    EXPECT_TRUE(reopenedWithTypedValues);
    EXPECT_EQ(sink.Texts, QStringList { u"Identische Adresse vorhanden!"_s });
    ASSERT_EQ(grid->RowCount(), 4);
    // The new address is appended behind rows 0 to 2 and becomes the selected row.
    EXPECT_EQ(grid->SelectedRow(), 3);
    EXPECT_EQ(grid->CurrentAddress().GetField(AdrCity), u"Bonn"_s);

    // editing without a change is refused as well; Cancel leaves the row
    grid->SelectRow(1);
    // Beta left unchanged is identical to an address in the book, its own row, so OK brings the
    // message and a second dialog.
    WhenDialog([&](TFormBestAdress &first) {
        WhenDialog([&](TFormBestAdress &second) { ClickButton(second.Buttons, btAbbrechen); });
        ClickButton(first.Buttons, btOK);
    });
    grid->miBearbeiten->trigger();
    EXPECT_EQ(sink.Texts.size(), 2);
    EXPECT_EQ(grid->RowAddress(1).GetField(AdrName), u"Beta"_s);

    // editing the default row changes the default address
    WhenDialog([&](TFormBestAdress &dialog) {
        Type(dialog.Edit_E_Firma1, u"Beta GmbH"_s);
        ClickButton(dialog.Buttons, btOK);
    });
    grid->miBearbeiten->trigger();
    EXPECT_EQ(grid->DefaultAddress().GetField(AdrName), u"Beta GmbH"_s);
    // Adding a row and the cancelled edit did not report a change of the default; only this edit
    // did.
    EXPECT_EQ(defaultChanges, 1);
}

TEST_F(AddressWindows, AddressBook_DefaultFollowsTicksAndDeletions)
{
    WriteReceiverBook();
    auto grid = OpenBook();

    grid->SelectRow(2);
    grid->miLoeschen->trigger(); // not the default
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(grid->DefaultAddress().GetField(AdrName), u"Beta"_s);

    // a click on the tick of row 0 makes it the default; a second click
    // leaves none
    const QModelIndex tick = grid->Model->index(0, TFormBestAdrGrid::ColumnDefault);
    // Setting the check state in the model is what a click on the box ends in.
    grid->Model->setData(tick, int(Qt::Checked), Qt::CheckStateRole);
    EXPECT_EQ(grid->DefaultRow(), 0);
    EXPECT_EQ(grid->DefaultAddress().GetField(AdrName), u"Alpha"_s);
    grid->Model->setData(tick, int(Qt::Unchecked), Qt::CheckStateRole);
    EXPECT_EQ(grid->DefaultRow(), -1);
    EXPECT_TRUE(grid->DefaultAddress().IsEmpty());
    // Ticking and unticking count one each. Deleting Gamma left the default alone and counted
    // nothing.
    EXPECT_EQ(defaultChanges, 2);

    grid->SelectRow(1);
    grid->miStandard->trigger();
    EXPECT_EQ(grid->DefaultRow(), 1);
    // Rows are Alpha and Beta, and Beta is the default. With Beta gone Alpha moves into its place
    // as the default, although nobody ticked it.
    grid->miLoeschen->trigger(); // the default: the first row takes over
    EXPECT_EQ(grid->DefaultRow(), 0);
    EXPECT_EQ(grid->DefaultAddress().GetField(AdrName), u"Alpha"_s);

    // the tool bar's buttons follow the commands
    const auto buttonOf = [&](QAction *item) -> QToolButton * {
        // The tool bar has its own buttons, found here by the command's text in either the tool
        // tip or the label.
        for (QToolButton *button : grid->SpinToolbar->Bar->findChildren<QToolButton *>())
            if (button->toolTip() == item->text() || button->text() == item->text())
                return button;
        return nullptr;
    };
    QToolButton *deleteButton = buttonOf(grid->miLoeschen);
    ASSERT_NE(deleteButton, nullptr);
    EXPECT_TRUE(deleteButton->isEnabled());
    // Alpha is the last row: with it go the default address and the right to delete.
    grid->miLoeschen->trigger();
    EXPECT_EQ(grid->RowCount(), 0);
    EXPECT_TRUE(grid->DefaultAddress().IsEmpty());
    EXPECT_FALSE(grid->miLoeschen->isEnabled());
    EXPECT_FALSE(deleteButton->isEnabled()) << "the tool bar follows the commands";
    ASSERT_TRUE(grid->Save());

    auto reopened = Reopened();
    EXPECT_EQ(reopened->ReadAttribute(AddressBookKey(AddressKindReceiver), u"Count"_s), u"0"_s);
    TZubBestAdress stored;
    // The default was stored when the book was set up, so saving has to remove it too; otherwise
    // Beta would still be loaded here.
    stored.LoadNumbered(*reopened, AddressKindReceiver, DefaultAddressPrefix(AddressKindReceiver));
    EXPECT_TRUE(stored.IsEmpty());
}

TEST_F(AddressWindows, AddressBook_SavesTheGridAndADefaultOutsideTheBookIsDropped)
{
    // a book whose addresses carry their ids: saving the grid keeps them
    TBestAdressRecords withIds;
    for (const QString &name : { u"Alpha"_s, u"Beta"_s, u"Gamma"_s }) {
        TZubBestAdress address = SampleAddress(AddressKindReceiver, name, u"Köln"_s);
        address.SetField(AdrAdressId, u"ID-"_s + name);
        withIds.AddCopy(address);
    }
    withIds.Save(*config, AddressBookKey(AddressKindReceiver));
    // This default matches no row of the book, so loading must end with no default instead of
    // showing an address the user cannot see.
    SampleAddress(AddressKindReceiver, u"Nirgends"_s, u"Irgendwo"_s)
        .SaveNumbered(*config, DefaultAddressPrefix(AddressKindReceiver));
    auto grid = OpenBook();
    EXPECT_EQ(grid->DefaultRow(), -1);
    EXPECT_TRUE(grid->DefaultAddress().IsEmpty());

    grid->SelectRow(2);
    grid->miStandard->trigger();
    ASSERT_TRUE(grid->Save());
    auto reopened = Reopened();
    TBestAdressRecords book;
    book.Load(*reopened, AddressBookKey(AddressKindReceiver));
    ASSERT_EQ(book.Count(), 3);
    EXPECT_EQ(book.Items(2)->GetField(AdrName), u"Gamma"_s);
    // The id is not shown in the dialog, so it would be lost if the rows were saved from displayed
    // fields alone.
    EXPECT_EQ(book.Items(2)->GetField(AdrAdressId), u"ID-Gamma"_s);
    TZubBestAdress stored;
    stored.LoadNumbered(*reopened, AddressKindReceiver, DefaultAddressPrefix(AddressKindReceiver));
    EXPECT_EQ(stored.GetField(AdrName), u"Gamma"_s);
}

TEST_F(AddressWindows, OrderKindSelector_ShowsTheRegisteredKinds)
{
    // The services are global to the program, so the earlier ones are kept to be put back.
    const TQKEditControlServices before = EditControlServices();
    RegisterOrdersServices();
    config->WriteInteger(u"DATABASE\\Bestellung\\BestellTypen\\K1\\Nr"_s, 7);
    config->WriteString(u"DATABASE\\Bestellung\\BestellTypen\\K1\\Texte\\DE"_s, u"Eilauftrag"_s);
    config->WriteInteger(u"DATABASE\\Bestellung\\BestellTypen\\K2\\Nr"_s, 9);
    config->WriteBool(u"DATABASE\\Bestellung\\BestellTypen\\K2\\Checked"_s, true);
    config->WriteString(u"DATABASE\\Bestellung\\BestellTypen\\K2\\Texte\\DE"_s, u"Muster"_s);
    TZubDbsExe dbs;
    dbs.SetConfig(config.get());
    QWidget parent;
    TQKEditControl control(&parent, &dbs, nullptr, u"BEST_H"_s, u"B_ART"_s, u"DE"_s, u"DE"_s,
        QString(), &parent, ekOrder, false, u"DE"_s);
    auto *combo = qobject_cast<TQKComboNrSprachBox *>(control.Control());
    // Put back before the ASSERT lines, since a failing one leaves the test at once and later
    // tests would run with the registered services.
    SetEditControlServices(before);
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->KindCount(), 2);
    EXPECT_EQ(combo->GetItemText(0), u"Eilauftrag"_s);
    // K2 is marked Checked, so its number 9 is selected and not the 7 of the first kind.
    EXPECT_EQ(combo->GetValue(), 9); // the preselected kind
}

} // namespace
