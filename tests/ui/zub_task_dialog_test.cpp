/*
 * Opens task dialogs modally and checks what they show and what they return. Some tests go through
 * TQKTaskDialog and Execute, others pass a TTaskDialogConfig straight to ShowTaskDialog. Both
 * calls block while the dialog is open, so a test that has to act on it first hands WhenModalShown
 * a lambda, which runs inside the blocking call and has to get the dialog closed. The lambda
 * stores what it sees in locals captured by reference, and the checks on them follow after the
 * call has returned.
 */
#include "ui/widgets/zub_task_dialog.h"
#include "ui/widgets/zub_task_dialog_form.h"

#include "foundation/core/zub_exception.h"
#include "ui/zub_interaction.h"

#include "dialog_driver.h"
#include "support/zub_test_support.h"

#include <QCheckBox>
#include <QClipboard>
#include <QCommandLinkButton>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

#include <stdexcept>

using namespace Qt::StringLiterals;
using zubtest::PushButtons;
using zubtest::WhenModalShown;

namespace
{

using TaskDialogTest = zubtest::TInteractiveDialogTest;

TEST_F(TaskDialogTest, NewDialog_ShowsOneOkButton_ExecuteTrueWhenPressed)
{
    TQKTaskDialog dialog;
    QStringList captions;
    WhenModalShown([&](QWidget *shown) {
        // Captions are collected before the click, because the click ends the dialog.
        for (QPushButton *button : PushButtons(shown))
            captions.append(button->text());
        PushButtons(shown).first()->click();
    });
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(captions, QStringList { u"OK"_s });
    EXPECT_EQ(dialog.ButtonResult(), IDOK);
}

TEST_F(TaskDialogTest, ButtonHandler_KeepOpen_LeavesDialogOnScreen)
{
    TQKTaskDialog dialog;
    dialog.SetCommonButtons({});
    TQKTaskDlgBaseButton *button = dialog.Buttons().Add(u"Weiter"_s);
    EXPECT_EQ(button->ButtonId(), 200);
    int clicks = 0;
    // The first click raises clicks to 1, so keepOpen becomes true and the dialog stays. The
    // second raises it to 2, keepOpen becomes false and Execute returns.
    button->OnClick = [&](TQKTaskDlgBaseButton *, bool &keepOpen) { keepOpen = ++clicks == 1; };
    bool openAfterFirst = false;
    WhenModalShown([&](QWidget *shown) {
        QPushButton *pushButton = PushButtons(shown).first();
        pushButton->click();
        openAfterFirst = shown->isVisible();
        pushButton->click();
    });
    EXPECT_TRUE(dialog.Execute());
    EXPECT_TRUE(openAfterFirst);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(dialog.ButtonResult(), 200);
}

TEST_F(TaskDialogTest, ProgressBarAndContent_ChangeTheShownDialogAtOnce)
{
    TQKTaskDialog dialog;
    dialog.SetFlags(dialog.Flags().Include(tdfShowProgressBar));
    dialog.SetMainInstruction(u"Kopieren"_s);
    dialog.SetContent(u"eine Zeile"_s);
    // No dialog exists yet, so the position is only stored; bar->value() later proves that it
    // reached the widget on opening.
    dialog.ProgressBar().SetPosition(40);
    int stateSent = 0;
    int positionShown = -1;
    int maximumWithMarquee = -1;
    int heightBefore = 0;
    int heightAfter = 0;
    QString contentShown;
    WhenModalShown([&](QWidget *shown) {
        auto *form = qobject_cast<TQKCustomTaskDialog *>(shown);
        auto *bar = form->findChild<QProgressBar *>(u"ProgressBar"_s);
        positionShown = bar->value();
        dialog.ProgressBar().SetState(tdpsError);
        stateSent = form->ProgressBarState();
        dialog.ProgressBar().SetMarquee(true);
        // A QProgressBar whose minimum and maximum are both 0 shows a busy indicator, so a maximum
        // of 0 tells that the marquee took effect.
        maximumWithMarquee = bar->maximum();
        heightBefore = form->height();
        // Going from one line to five must make the open form higher, and each CRLF must reach the
        // label as a br tag.
        dialog.SetContent(u"eins\r\nzwei\r\ndrei\r\nvier\r\nfünf"_s);
        heightAfter = form->height();
        contentShown = form->findChild<QLabel *>(u"Content"_s)->text();
        form->ClickButton(IDOK);
    });
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(positionShown, 40);
    EXPECT_EQ(dialog.ProgressBar().State(), tdpsError);
    EXPECT_EQ(stateSent, PBST_ERROR);
    EXPECT_EQ(maximumWithMarquee, 0);
    EXPECT_GT(heightAfter, heightBefore);
    EXPECT_EQ(contentShown, u"eins<br>zwei<br>drei<br>vier<br>fünf"_s);
    // Without a shown dialog the setters only store.
    EXPECT_EQ(dialog.Window(), nullptr);
    dialog.SetContent(u"danach"_s);
    EXPECT_EQ(dialog.Content(), u"danach"_s);
}

TEST_F(TaskDialogTest, RadioButtons_DefaultCheckedAndResultIsPosition)
{
    TQKTaskDialog dialog;
    dialog.SetFlags(dialog.Flags().Exclude(tdfNoDefaultRadioButton));
    dialog.RadioButtons().Add(u"erste"_s);
    dialog.RadioButtons().Add(u"zweite"_s)->SetIsDefault(true);
    dialog.RadioButtons().Add(u"dritte"_s);
    // The default is reported as an id: position 1 has id 301. RadioResult reports the position
    // instead, so the button with id 302 comes back as 2.
    EXPECT_EQ(dialog.DefaultRadioButton(), 301);
    int clickedId = 0;
    dialog.RadioButtons().Items(2)->OnClick
        = [&](TQKTaskDlgBaseButton *sender, bool &) { clickedId = sender->ButtonId(); };
    bool defaultChecked = false;
    WhenModalShown([&](QWidget *shown) {
        defaultChecked = shown->findChild<QRadioButton *>(u"Radio301"_s)->isChecked();
        // Clicks the item of the component, not the widget; this must both select the radio button
        // in the open dialog and run OnClick.
        dialog.RadioButtons().Items(2)->Click();
        qobject_cast<TQKCustomTaskDialog *>(shown)->ClickButton(IDOK);
    });
    EXPECT_TRUE(dialog.Execute());
    EXPECT_TRUE(defaultChecked);
    EXPECT_EQ(clickedId, 302);
    EXPECT_EQ(dialog.RadioResult(), 2);
    // Three items occupy positions 0 to 2, so 3 is the first position out of range.
    EXPECT_THROW(dialog.RadioButtons().Items(3), QKException);
}

TEST_F(TaskDialogTest, DisabledButtonAndCancel_ExecuteFalseOnCancel)
{
    TQKTaskDialog dialog;
    dialog.SetCommonButtons({ tdcbOk, tdcbCancel });
    dialog.Buttons().Add(u"Gesperrt"_s)->SetEnabled(false);
    bool customEnabled = true;
    int commonId = 0;
    dialog.OnCommonButtonClick = [&](TQKTaskDialog *, int id, bool &) { commonId = id; };
    WhenModalShown([&](QWidget *shown) {
        customEnabled = shown->findChild<QPushButton *>(u"Button200"_s)->isEnabled();
        // The object name ends in the result id, and IDCANCEL is 2.
        shown->findChild<QPushButton *>(u"CommonButton2"_s)->click();
    });
    // Cancel fills ButtonResult like any other button here, but Execute turns it into false.
    EXPECT_FALSE(dialog.Execute());
    EXPECT_FALSE(customEnabled);
    EXPECT_EQ(commonId, IDCANCEL);
    EXPECT_EQ(dialog.ButtonResult(), IDCANCEL);
}

// Renderer ------------------------------------------------------------------------

struct TTaskEscapeCase {
    // Becomes the suffix of the generated test's name, so it must be unique within the table and
    // made of characters GoogleTest accepts there.
    const char *name;
    QList<int> customIds;
    quint32 commonButtons;
    int expected; // 0: Escape does nothing
};

// GoogleTest finds this overload through the namespace of its argument and prints the case name
// instead of the raw bytes of the struct.
void PrintTo(const TTaskEscapeCase &c, std::ostream *os)
{
    *os << c.name;
}

class TaskDialogEscape : public TaskDialogTest,
                         public ::testing::WithParamInterface<TTaskEscapeCase>
{
};

// Escape may or may not close the dialog, so the lambda handles both outcomes. If the dialog is
// still open, it presses the last button itself, as ShowTaskDialog would otherwise never return;
// that button's id is then the expected result.
TEST_P(TaskDialogEscape, PressesTheCancellingButton)
{
    const TTaskEscapeCase &c = GetParam();
    TTaskDialogConfig config;
    config.WindowTitle = u"Titel"_s;
    config.MainInstruction = u"Frage"_s;
    config.CommonButtons = c.commonButtons;
    for (int id : c.customIds)
        config.Buttons.append({ id, u"Knopf "_s + QString::number(id) });
    bool stillOpen = false;
    int fallback = 0;
    WhenModalShown([&](QWidget *shown) {
        QTest::keyClick(shown, Qt::Key_Escape);
        zubtest::ProcessEvents();
        stillOpen = shown->isVisible();
        if (stillOpen) {
            QPushButton *last = PushButtons(shown).last();
            // Read before the click, while the dialog is certain to be open.
            fallback = last->property("ButtonId").toInt();
            last->click();
        }
    });
    int button = -1;
    ASSERT_EQ(ShowTaskDialog(config, &button, nullptr, nullptr), TD_S_OK);
    if (c.expected != 0) {
        EXPECT_FALSE(stillOpen);
        EXPECT_EQ(button, c.expected);
    } else {
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(button, fallback);
    }
}

// Custom and common buttons differ: custom ids 6 and 7 let Escape answer 7, while the common Yes
// and No leave it without effect. Without a cancel or no button, 3 is taken from { 3, 4, 5 } and a
// lone 1 answers itself, but { 6, 8 } offers nothing that Escape could press.
INSTANTIATE_TEST_SUITE_P(Cases, TaskDialogEscape,
    ::testing::Values(TTaskEscapeCase { "CommonYesNo", {}, TDCBF_YES_BUTTON | TDCBF_NO_BUTTON, 0 },
        TTaskEscapeCase { "CustomYesNo", { 6, 7 }, 0, 7 },
        TTaskEscapeCase { "CustomOkCancel", { 1, 2 }, 0, 2 },
        TTaskEscapeCase { "CustomOkAlone", { 1 }, 0, 1 },
        TTaskEscapeCase { "AbortRetryIgnore", { 3, 4, 5 }, 0, 3 },
        TTaskEscapeCase { "YesAll", { 6, 8 }, 0, 0 },
        TTaskEscapeCase { "CommonCancel", {}, TDCBF_OK_BUTTON | TDCBF_CANCEL_BUTTON, 2 }),
    [](const ::testing::TestParamInfo<TTaskEscapeCase> &info) { return info.param.name; });

TEST_F(TaskDialogTest, CtrlC_PutsTitleContentAndButtonsOnClipboard)
{
    TTaskDialogConfig config;
    config.WindowTitle = u"Katalog"_s;
    config.MainInstruction = u"Datei &#246;ffnen?\r\nJetzt"_s;
    // Custom buttons come before common ones in the copied text, and the ampersands that mark the
    // shortcut letters are dropped.
    config.Buttons = { { 6, u"&Ja"_s }, { 7, u"&Nein"_s } };
    config.CommonButtons = TDCBF_CANCEL_BUTTON;
    QString clipboard;
    WhenModalShown([&](QWidget *shown) {
        // Emptied first, so that text left over from earlier cannot satisfy the comparison.
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(shown, Qt::Key_C, Qt::ControlModifier);
        clipboard = QGuiApplication::clipboard()->text();
        QTest::keyClick(shown, Qt::Key_Escape);
    });
    int button = 0;
    ASSERT_EQ(ShowTaskDialog(config, &button, nullptr, nullptr), TD_S_OK);
    // Escape picks the custom button 7 although a common Cancel button is present too.
    EXPECT_EQ(button, 7);
    EXPECT_EQ(clipboard,
        u"[Window Title]\r\nKatalog\r\n\r\n[Content]\r\nDatei öffnen?\r\nJetzt\r\n\r\n"
        "[Ja] [Nein] [Abbrechen] "_s);
}

// Logs each notification and presses OK on the third timer tick. The data pointer must be the
// address of a list of exactly this pair type, since the cast cannot check it.
qint32 RecordingCallback(TQKCustomTaskDialog *dialog, quint32 notification, quintptr parameter,
    const QString &, void *data)
{
    auto *log = static_cast<QList<QPair<quint32, quintptr>> *>(data);
    log->append({ notification, parameter });
    int timerTicks = 0;
    for (const auto &entry : *log)
        timerTicks += entry.first == TDN_TIMER ? 1 : 0;
    // The test for TDN_TIMER matters: the click is logged as well, and at that point the log still
    // holds three ticks, so the count alone would press OK again.
    if (notification == TDN_TIMER && timerTicks == 3)
        dialog->ClickButton(IDOK);
    return TD_S_OK;
}

// Needs no WhenModalShown, because the callback closes the dialog itself. That relies on
// TDF_CALLBACK_TIMER: without ticks nothing would press OK.
TEST_F(TaskDialogTest, Callback_ReceivesConstructedCreatedTimerAndClick)
{
    QList<QPair<quint32, quintptr>> log;
    TTaskDialogConfig config;
    config.Flags = TDF_CALLBACK_TIMER;
    config.CommonButtons = TDCBF_OK_BUTTON;
    config.Callback = &RecordingCallback;
    config.CallbackData = &log;
    int button = 0;
    ASSERT_EQ(ShowTaskDialog(config, &button, nullptr, nullptr), TD_S_OK);
    EXPECT_EQ(button, IDOK);
    // One constructed, one created, three timer entries and one click make six. ASSERT stops the
    // test here, as the at() calls below need those entries to exist.
    ASSERT_GE(log.size(), 6);
    EXPECT_EQ(log.at(0).first, TDN_DIALOG_CONSTRUCTED);
    EXPECT_EQ(log.at(1).first, TDN_CREATED);
    quintptr lastMs = 0;
    for (qsizetype i = 2; i < 5; ++i) {
        EXPECT_EQ(log.at(i).first, TDN_TIMER);
        EXPECT_GE(log.at(i).second, lastMs); // counted from the start, never reset
        lastMs = log.at(i).second;
    }
    EXPECT_EQ(log.last(), qMakePair(TDN_BUTTON_CLICKED, quintptr(IDOK)));
}

// Throws on the click only, so the dialog is still constructed and shown normally.
qint32 FailingCallback(
    TQKCustomTaskDialog *, quint32 notification, quintptr, const QString &, void *)
{
    if (notification == TDN_BUTTON_CLICKED)
        throw std::runtime_error("handler failed");
    return TD_S_OK;
}

// An exception from the callback must not leave ShowTaskDialog. It becomes a failure code, and the
// output keeps its starting value of -5, which shows that nothing was written to it.
TEST_F(TaskDialogTest, FailingCallback_ClosesAndReportsFailure_OutputsUntouched)
{
    TTaskDialogConfig config;
    config.CommonButtons = TDCBF_OK_BUTTON;
    config.Callback = &FailingCallback;
    // FailingCallback ignores its data, so any valid address will do.
    config.CallbackData = &config;
    WhenModalShown([](QWidget *shown) { PushButtons(shown).first()->click(); });
    int button = -5;
    EXPECT_EQ(ShowTaskDialog(config, &button, nullptr, nullptr), TD_E_OUTOFMEMORY);
    EXPECT_EQ(button, -5);
    // Called directly with neither dialog nor data, the callback answers with a failure code.
    EXPECT_EQ(TQKTaskDialog::Callback(nullptr, TDN_CREATED, 0, QString(), nullptr), TD_E_FAIL);
}

TEST_F(TaskDialogTest, LongMainInstruction_WidensUpToScreenWidthLess100)
{
    // The limit depends on the machine: an available width of 1920 caps the dialog at 1820.
    const int screenWidth = QGuiApplication::primaryScreen()->availableGeometry().width();
    // Three words fit into the 444 pixels of the normal width, while 400 unbreakable ones exceed
    // the limit.
    struct {
        int words;
        bool capped;
    } cases[] = { { 3, false }, { 400, true } };
    for (const auto &c : cases) {
        TTaskDialogConfig config;
        // Non-breaking blanks: the text never wraps at them.
        config.MainInstruction = QStringList(c.words, u"Wort"_s).join(u"&#160;"_s);
        config.CommonButtons = TDCBF_OK_BUTTON;
        int width = 0;
        // Registered anew on each pass, as each pass opens a dialog of its own.
        WhenModalShown([&](QWidget *shown) {
            width = shown->width();
            PushButtons(shown).first()->click();
        });
        int button = 0;
        ASSERT_EQ(ShowTaskDialog(config, &button, nullptr, nullptr), TD_S_OK);
        if (c.capped)
            EXPECT_EQ(width, screenWidth - 100);
        else
            EXPECT_EQ(width, 444);
    }
}

// The first line break in a button's text separates the caption of the command link from its note.
TEST_F(TaskDialogTest, CommandLinks_CaptionAndNote_DefaultAndVerification)
{
    TTaskDialogConfig config;
    config.Flags = TDF_USE_COMMAND_LINKS | TDF_VERIFICATION_FLAG_CHECKED;
    config.Buttons = { { 200, u"Öffnen\nDie Datei wird geöffnet"_s }, { 201, u"Löschen"_s } };
    // The default is 201 but the lambda clicks 200, so the result shows that the click decides and
    // not the default.
    config.DefaultButton = 201;
    config.VerificationText = u"Nicht mehr fragen"_s;
    QString caption;
    QString note;
    bool isDefault = false;
    WhenModalShown([&](QWidget *shown) {
        auto *link = shown->findChild<QCommandLinkButton *>(u"CommandLink200"_s);
        caption = link->text();
        note = link->description();
        isDefault = shown->findChild<QCommandLinkButton *>(u"CommandLink201"_s)->isDefault();
        // The flag starts the box checked, so a single click clears it. The output variable starts
        // as true, hence false can only come from the dialog.
        shown->findChild<QCheckBox *>(u"Verification"_s)->click();
        link->click();
    });
    int button = 0;
    bool verification = true;
    ASSERT_EQ(ShowTaskDialog(config, &button, nullptr, &verification), TD_S_OK);
    EXPECT_EQ(caption, u"Öffnen"_s);
    EXPECT_EQ(note, u"Die Datei wird geöffnet"_s);
    EXPECT_TRUE(isDefault);
    EXPECT_EQ(button, 200);
    EXPECT_FALSE(verification);
}

// No lambda is registered, since both Execute calls must return by themselves.
TEST_F(TaskDialogTest, NonInteractive_AnswersDefaultWithoutShowing)
{
    SetNonInteractive(true);
    TQKTaskDialog dialog;
    dialog.SetCommonButtons({ tdcbYes, tdcbNo });
    dialog.SetMainInstruction(u"Weiter?"_s);
    EXPECT_TRUE(dialog.Execute());
    // With no default set, Yes and No are answered with No. Execute is still true, because No is
    // not Cancel.
    EXPECT_EQ(dialog.ButtonResult(), IDNO);
    // A custom button marked as default takes precedence over the common buttons.
    dialog.Buttons().Add(u"Später"_s)->SetIsDefault(true);
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.ButtonResult(), 200);
    for (QWidget *window : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TQKCustomTaskDialog *>(window), nullptr);
}

} // namespace
