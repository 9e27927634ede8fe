// Order kinds and addresses in the running program. The order window's
// addresses tab opens the address book only where the project lets the user
// pick addresses, so the journey opens the address book over the main window
// as the tab's pick link does, and drives it with the mouse and keys: a new sender address, made the
// default, is the sender of the next new order header. The order header's
// kind selector offers the kinds the project configures.

#include "zub_journey_helpers.h"

#include "authoring/widgets/zub_edit_tool_bar.h"
#include "catalogue/zub_dbs.h"
#include "config/zub_config.h"
#include "controls/zub_edit_control.h"
#include "controls/zub_value_edits.h"
#include "model/zub_record.h"
#include "orders/widgets/zub_address_book.h"
#include "orders/widgets/zub_address_dialog.h"
#include "ui/widgets/zub_button_panel.h"

#include <QDir>
#include <QLineEdit>
#include <QToolButton>

using namespace zubtest;
using namespace Qt::StringLiterals;

namespace
{

class AddressJourney : public TProgramTest
{
protected:
    TZubDbs &Database() const { return *qobject_cast<TZubDbs *>(window->Dbs()); }

    void SaveWidgetPicture(QWidget &widget, const QString &name)
    {
        const QString pictures = QString::fromUtf8(ZUB_JOURNEY_PICTURES);
        QDir().mkpath(pictures);
        const QString file = pictures + u'/' + name + u".png"_s;
        EXPECT_TRUE(widget.grab().toImage().save(file, "PNG")) << file.toStdString();
    }

    static void Click(QWidget *widget)
    {
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(widget->isEnabled()) << widget->objectName().toStdString();
        QTest::mouseClick(widget, Qt::LeftButton);
    }
};

TEST_F(AddressJourney, AddressBook_NewDefaultSenderIsTheSenderOfNewOrders)
{
    StartProgram();
    TFormBestAdrGrid book(window.get());
    book.SetKind(AddressKindSender);
    book.SetMode(TFormBestAdrGrid::ModeEditChoose);
    book.LoadData();
    book.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&book));
    ASSERT_EQ(book.RowCount(), 0);

    // the new address misses the person's name first: OK stays in the dialog
    bool stayedOnMissingName = false;
    WhenModal<TFormBestAdress>([&](TFormBestAdress &dialog) {
        QTest::keyClicks(dialog.Edit_E_KndID, u"K-4711"_s);
        QTest::keyClicks(dialog.Edit_E_Firma1, u"Vandrel Maschinenbau"_s);
        QTest::keyClicks(dialog.Edit_E_Strasse, u"Werkstrasse 5"_s);
        QTest::keyClicks(dialog.Edit_E_PLZ, u"50667"_s);
        QTest::keyClicks(dialog.Edit_E_Ort, u"Koeln"_s);
        QTest::keyClicks(dialog.Edit_E_EMAIL, u"einkauf@vandrel.example"_s);
        QTest::mouseClick(dialog.Buttons->GetButton(btOK), Qt::LeftButton);
        stayedOnMissingName = dialog.isVisible() && dialog.focusWidget() == dialog.Edit_E_Firma2;
        QTest::keyClicks(dialog.Edit_E_Firma2, u"Erika Muster"_s);
        SaveWidgetPicture(dialog, u"address_dialog"_s);
        QTest::mouseClick(dialog.Buttons->GetButton(btOK), Qt::LeftButton);
    });
    Click(book.SpinToolbar->Bar->findChild<QToolButton *>(u"miNeu"_s));
    EXPECT_TRUE(stayedOnMissingName);
    ASSERT_EQ(book.RowCount(), 1);
    EXPECT_EQ(book.SelectedRow(), 0);

    Click(book.SpinToolbar->Bar->findChild<QToolButton *>(u"miStandard"_s));
    EXPECT_EQ(book.DefaultRow(), 0);
    SaveWidgetPicture(book, u"address_book"_s);
    ASSERT_TRUE(book.Save());
    Click(book.Buttons->GetButton(btOK));
    EXPECT_EQ(book.result(), QDialog::Accepted);

    // the next order header starts with the default sender
    std::unique_ptr<TZubRecord> header = Database().NewOrderHeaderRecord(u"journey"_s, u"1"_s);
    EXPECT_EQ(header->Value(u"B_ABS1"_s), u"Vandrel Maschinenbau"_s);
    EXPECT_EQ(header->Value(u"B_ABS2"_s), u"Erika Muster"_s);
    EXPECT_EQ(header->Value(u"B_ABS12"_s), u"K-4711"_s);
    EXPECT_EQ(header->Value(u"B_ABS10"_s), u"einkauf@vandrel.example"_s);
    // the receiver is the demo's supplier
    EXPECT_EQ(header->Value(u"B_EMPF1"_s), u"Vandrel Ersatzteile GmbH"_s);
}

TEST_F(AddressJourney, OrderKindSelector_OffersTheConfiguredKinds)
{
    StartProgram();
    QWidget host;
    TQKEditControl selector(&host, window->Dbs(), nullptr, u"BEST_H"_s, u"B_ART"_s, u"DE"_s,
        u"DE"_s, QString(), &host, ekOrder, false, u"DE"_s);
    auto *combo = qobject_cast<TQKComboNrSprachBox *>(selector.Control());
    ASSERT_NE(combo, nullptr);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    // the demo's kinds, the plain order preselected
    ASSERT_EQ(combo->KindCount(), 3);
    EXPECT_EQ(combo->GetItemText(1), u"Eilauftrag"_s);
    EXPECT_EQ(combo->GetItemText(2), u"Musterbestellung"_s);
    EXPECT_EQ(combo->currentText(), u"Bestellung"_s);
    EXPECT_EQ(combo->GetValue(), 0);

    // the user picks the rush order with the keyboard
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(combo->GetValue(), 5);
    SaveWidgetPicture(host, u"order_kind_selector"_s);
}

} // namespace
