/*
 * Checks the order, positions, visibility and click events of the button panel inside a dialog
 * that is really shown. The tests build a TPanelFixture, change the panel and compare captions
 * from left to right and pixel positions. A button hidden or shown directly is laid out later, so
 * those tests run the events before they measure, while positions after the panel's own setters
 * are read straight away.
 */
#include "ui/widgets/zub_button_panel.h"

#include "dialog_driver.h"
#include "support/zub_test_support.h"

#include <QDialog>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

namespace
{

// A dialog 700 pixels wide with the bar at its bottom.
struct TPanelFixture {
    // The dialog is shown and its events are run because the layout gives the widgets their real
    // sizes only then. Without margins the panel gets the full width of the dialog.
    TPanelFixture()
    {
        dialog = std::make_unique<QDialog>();
        dialog->resize(700, 200);
        auto *layout = new QVBoxLayout(dialog.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addStretch(1);
        panel = new TQKButtonPanel(dialog.get());
        layout->addWidget(panel);
        dialog->show();
        zubtest::ProcessEvents();
    }

    // The captions of the shown buttons, left to right.
    QStringList Order() const
    {
        QList<TQKControlButton *> shown;
        // Uses isHidden, which tells whether the button itself was hidden, whatever the state of
        // its parents. The sort by x below makes the result the order on screen and not that of
        // the panel's list.
        for (TQKControlButton *button : panel->Buttons()) {
            if (!button->isHidden())
                shown.append(button);
        }
        std::sort(shown.begin(), shown.end(),
            [](TQKControlButton *a, TQKControlButton *b) { return a->x() < b->x(); });
        QStringList captions;
        for (TQKControlButton *button : shown)
            captions.append(button->text());
        return captions;
    }

    std::unique_ptr<QDialog> dialog;
    // Owned by the dialog as its parent, so it is not deleted here and is valid as long as the
    // dialog.
    TQKButtonPanel *panel = nullptr;
};

TEST(ButtonPanel, Dialog_OkCancelApplyRightAligned)
{
    TPanelFixture f;
    EXPECT_EQ(f.Order(), (QStringList { u"Ok"_s, u"Abbruch"_s, u"Übernehmen"_s }));
    TQKControlButton *apply = f.panel->GetButton(btUebernehmen);
    EXPECT_EQ(apply->objectName(), u"btnUebernehmen"_s);
    // The last button ends 8 pixels before the right edge, and neighbours are 4 pixels apart.
    EXPECT_EQ(apply->x() + apply->width(), f.panel->InnerPanel()->width() - 8);
    // At least the designed widths; wider where the caption needs it.
    TQKControlButton *ok = f.panel->GetButton(btOK);
    TQKControlButton *cancel = f.panel->GetButton(btAbbrechen);
    EXPECT_GE(apply->width(), 81);
    EXPECT_GE(cancel->width(), 75);
    EXPECT_EQ(cancel->x() + cancel->width() + 4, apply->x());
    EXPECT_EQ(ok->x() + ok->width() + 4, cancel->x());
    EXPECT_TRUE(ok->isDefault());
    EXPECT_FALSE(cancel->isDefault());
    // The 16 are the two margins of 8, and the gap of 4 is counted for the last button too: widths
    // of 75, 75 and 81 would give 16 + 79 + 79 + 85 = 259.
    EXPECT_EQ(f.panel->GetRequiredWidth(),
        16 + (ok->width() + 4) + (cancel->width() + 4) + (apply->width() + 4));
}

TEST(ButtonPanel, Styles_WizardOrderAndInfo)
{
    TPanelFixture f;
    f.panel->SetDialogStyle(dsWizard);
    EXPECT_EQ(f.Order(),
        (QStringList { u"Übernehmen"_s, u"Abbruch"_s, u"Schließen"_s, u"< Zurück"_s, u"Weiter >"_s,
            u"Starten"_s }));
    // A style change drops the standard buttons the new style does not offer, so a pointer or a
    // lookup from before must not be relied on.
    EXPECT_EQ(f.panel->GetButton(btOK), nullptr);
    EXPECT_EQ(f.panel->GetButton(btEnde)->objectName(), u"btnEnde"_s);
    EXPECT_TRUE(f.panel->GetButton(btWeiter)->isDefault());

    f.panel->SetDialogStyle(dsInfo);
    EXPECT_EQ(f.Order(), QStringList { u"Ok"_s });
    EXPECT_TRUE(f.panel->GetButton(btOK)->isDefault());
    // A type the style does not offer is neither created nor shown.
    EXPECT_EQ(f.panel->GetOrCreateButton(btStarten), nullptr);
    f.panel->SetButtonVisible(btStarten, true);
    EXPECT_EQ(f.Order(), QStringList { u"Ok"_s });
}

TEST(ButtonPanel, HidingAButton_ClosesTheGapInOneDeferredLayout)
{
    TPanelFixture f;
    // Created after the fixture has run its events, so the first layout is not counted.
    QSignalSpy laidOut(f.panel, &TQKButtonPanel::ButtonsLaidOut);
    TQKControlButton *cancel = f.panel->GetButton(btAbbrechen);
    const int cancelBefore = cancel->x();
    f.panel->GetButton(btUebernehmen)->hide();
    EXPECT_EQ(cancel->x(), cancelBefore); // deferred, not yet
    zubtest::ProcessEvents();
    EXPECT_EQ(laidOut.count(), 1);
    EXPECT_EQ(cancel->x() + cancel->width(), f.panel->InnerPanel()->width() - 8);
    EXPECT_EQ(f.Order(), (QStringList { u"Ok"_s, u"Abbruch"_s }));

    // Several changes before the events run still give one layout.
    laidOut.clear();
    f.panel->GetButton(btUebernehmen)->show();
    f.panel->GetButton(btOK)->hide();
    zubtest::ProcessEvents();
    EXPECT_EQ(laidOut.count(), 1);
    EXPECT_EQ(f.Order(), (QStringList { u"Abbruch"_s, u"Übernehmen"_s }));
}

TEST(ButtonPanel, CustomButtons_DuplicateRefused_LeftOrInLine_KeptOnStyleChange)
{
    TPanelFixture f;
    // The leading exclamation marks do not reach the caption, and the given width is taken as it
    // is.
    TQKControlButton *extra = f.panel->AddCustomButton(u"btnDrucken"_s, u"!!Drucken"_s, 100);
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->text(), u"Drucken"_s);
    EXPECT_EQ(extra->width(), 100);
    const qsizetype count = f.panel->Buttons().size();
    // The name is the key: a second button with the same name is refused with null and the list
    // stays as it was. The lookup is case-sensitive, so the lower-case name below finds nothing.
    EXPECT_EQ(f.panel->AddCustomButton(u"btnDrucken"_s, u"Noch einer"_s, 75), nullptr);
    EXPECT_EQ(f.panel->Buttons().size(), count);
    EXPECT_EQ(f.panel->GetButtonByName(u"btnDrucken"_s), extra);
    EXPECT_EQ(f.panel->GetButtonByName(u"btndrucken"_s), nullptr);

    // In line: left of OK.
    EXPECT_EQ(f.Order().first(), u"Drucken"_s);
    EXPECT_EQ(extra->x() + extra->width() + 4, f.panel->GetButton(btOK)->x());
    f.panel->SetCustomButtonsLeft(true);
    EXPECT_EQ(extra->x(), 8);

    f.panel->SetDialogStyle(dsWizard);
    // The same object is still there: custom buttons survive a style change, and so does their
    // place on the left.
    EXPECT_EQ(f.panel->GetButtonByName(u"btnDrucken"_s), extra);
    EXPECT_EQ(f.Order().first(), u"Drucken"_s);
    // The type btCustom addresses custom buttons as a group, without their names.
    f.panel->SetButtonsVisibleSet({ btCustom }, false);
    EXPECT_TRUE(extra->isHidden());
}

// Receiver for the form of AddCustomButtonClick that takes an object and a member function.
struct TClickTarget : QObject {
    int clicks = 0;
    void Clicked(QObject *) { ++clicks; }
};

TEST(ButtonPanel, ClickEvents_StandardAndCustom_EscapeClicksCancel)
{
    TPanelFixture f;
    QStringList events;
    f.panel->SetOnClickOk([&](QObject *sender) { events.append(sender->objectName()); });
    f.panel->SetOnClickAbbrechen([&](QObject *sender) { events.append(sender->objectName()); });
    TClickTarget target;
    TQKControlButton *custom
        = f.panel->AddCustomButtonClick(u"btnMehr"_s, u"Mehr"_s, &TClickTarget::Clicked, &target);
    ASSERT_NE(custom, nullptr);

    f.panel->GetButton(btOK)->click();
    custom->click();
    // The key goes to the dialog, not to the button, and still ends in the cancel handler. The
    // custom button reports to its own target, so it is missing from the events.
    QTest::keyClick(f.dialog.get(), Qt::Key_Escape);
    EXPECT_EQ(events, (QStringList { u"btnOk"_s, u"btnAbbrechen"_s }));
    EXPECT_EQ(target.clicks, 1);

    // An event set after the style change reaches the new button.
    f.panel->SetDialogStyle(dsWizard);
    f.panel->SetOnClickWeiter([&](QObject *sender) { events.append(sender->objectName()); });
    f.panel->GetButton(btWeiter)->click();
    EXPECT_EQ(events.last(), u"btnWeiter"_s);
}

TEST(ButtonPanel, SetButtonsVisible_ShowsExactlyTheSet)
{
    TPanelFixture f;
    f.panel->AddCustomButton(u"btnX"_s, u"X"_s, 75);
    // Buttons outside the set are hidden as well, here Cancel and Apply, so OK moves up to the
    // right margin. Custom buttons stay only because btCustom is in the set.
    f.panel->SetButtonsVisible({ btOK, btCustom });
    EXPECT_EQ(f.Order(), (QStringList { u"X"_s, u"Ok"_s }));
    TQKControlButton *ok = f.panel->GetButton(btOK);
    EXPECT_EQ(ok->x() + ok->width(), f.panel->InnerPanel()->width() - 8);
}

} // namespace
