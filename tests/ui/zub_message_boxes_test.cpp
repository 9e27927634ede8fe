/*
 * Opens the message boxes and file dialogs as modal windows and answers them from within the test.
 * WhenModalShown takes a callback before the blocking call; the callback runs while the window is
 * up, notes what it shows and closes it, and the checks follow once the call has returned. A
 * callback that left its window open would keep the test waiting. Interaction mode, message sink,
 * main form and application title are state of the whole program, so the order of the calls that
 * set them matters. Other tests cover the answers given when no box may appear, and the conversion
 * of file filters.
 */
#include "ui/widgets/zub_message_boxes.h"

#include "foundation/core/zub_exception.h"
#include "ui/widgets/zub_file_dialogs.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/widgets/zub_qkform.h"
#include "ui/widgets/zub_task_dialog_form.h"
#include "ui/zub_interaction.h"

#include "dialog_driver.h"
#include "support/zub_test_support.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGuiApplication>
#include <QScreen>
#include <QCommandLinkButton>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using zubtest::PushButtons;
using zubtest::WhenModalShown;

namespace
{

using MessageBoxTest = zubtest::TInteractiveDialogTest;

TEST_F(MessageBoxTest, AskYesNo_YesLeftOfNo_NoDefault_EscapeAnswersNo)
{
    QStringList captions;
    // Starting from true makes the test fail if the callback does not run; the callback itself
    // begins by clearing the flag.
    bool anyDefault = true;
    WhenModalShown([&](QWidget *shown) {
        anyDefault = false;
        for (QPushButton *button : PushButtons(shown)) {
            captions.append(button->text());
            anyDefault = anyDefault || button->isDefault();
        }
        QTest::keyClick(shown, Qt::Key_Escape);
    });
    EXPECT_EQ(AskYesNo(u"Datei löschen?"_s), mrNo);
    // PushButtons must list the buttons from left to right, since the order of the captions is
    // what proves that Yes stands left of No.
    EXPECT_EQ(captions, (QStringList { u"&Ja"_s, u"&Nein"_s }));
    EXPECT_FALSE(anyDefault);
}

struct TEscapeCase {
    const char *name;
    TMsgDlgButtons buttons;
    int expected;
};

// googletest finds this by name when it prints a parameter; without it a failure would show the
// raw bytes of the struct.
void PrintTo(const TEscapeCase &c, std::ostream *os)
{
    *os << c.name;
}

// The fixture base is already a test class, so the parameter comes in through WithParamInterface.
// TestWithParam would add a second test base.
class MessageBoxEscape : public MessageBoxTest, public ::testing::WithParamInterface<TEscapeCase>
{
};

TEST_P(MessageBoxEscape, AnswersTheCancellingButton)
{
    WhenModalShown([](QWidget *shown) { QTest::keyClick(shown, Qt::Key_Escape); });
    EXPECT_EQ(MessageBox(u"Meldung"_s, mtInformation, GetParam().buttons), GetParam().expected);
}

// Escape answers Cancel where there is one, OK where that is the sole button, and Abort in a box
// of Abort, Retry and Ignore. The names become part of the test names, so they must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, MessageBoxEscape,
    ::testing::Values(TEscapeCase { "OkCancel", mbOKCancel, mrCancel },
        TEscapeCase { "OkAlone", TMsgDlgButtons { mbOK }, mrOk },
        TEscapeCase { "YesNoCancel", mbYesNoCancel, mrCancel },
        TEscapeCase { "AbortRetryIgnore", mbAbortRetryIgnore, mrAbort }),
    [](const ::testing::TestParamInfo<TEscapeCase> &info) { return info.param.name; });

TEST_F(MessageBoxTest, MessageBox_OkIsDefault_LineBreaksAndBlanksKept)
{
    QString instruction;
    bool okDefault = false;
    WhenModalShown([&](QWidget *shown) {
        instruction = shown->findChild<QLabel *>(u"MainInstruction"_s)->text();
        // Button1 is the OK button. Return is pressed on the box, not on the button, so the answer
        // mrOk comes from its being the default.
        okDefault = shown->findChild<QPushButton *>(u"Button1"_s)->isDefault();
        QTest::keyClick(shown, Qt::Key_Return);
    });
    EXPECT_EQ(MessageBox(u"Zeile eins\nZeile <2>"_s, mtWarning, mbOKCancel), mrOk);
    EXPECT_TRUE(okDefault);
    // The label holds rich text, so the message is escaped: a blank becomes &#160; and is not
    // collapsed, the line feed becomes <br>, and "<2>" becomes &#60;2&#62; instead of being read
    // as a tag.
    EXPECT_EQ(instruction, u"Zeile&#160;eins<br>Zeile&#160;&#60;2&#62;"_s);
}

// An error's details for support stay behind the box's "Details"; a message
// longer than the screen wraps within it.
TEST_F(MessageBoxTest, ShowException_DetailsBehindTheControl_LongMessageWithinTheScreen)
{
    // The sentence has 36 characters with its last blank, so the message is 1080 characters long
    // and cannot fit on one line of an ordinary screen.
    const QString longMessage = QString(u"Die Datenbank ist schreibgeschützt. "_s).repeated(30);
    QString instruction;
    QString expandedText;
    bool expandedVisible = true;
    QRect shownAt;
    int lines = 0;
    WhenModalShown([&](QWidget *shown) {
        auto *label = shown->findChild<QLabel *>(u"MainInstruction"_s);
        instruction = label->text();
        // The height the text needs at the label's present width, divided by the height of one
        // line, gives the number of lines; the division rounds down.
        lines = label->heightForWidth(label->width()) / QFontMetrics(label->font()).lineSpacing();
        for (QWidget *child : shown->findChildren<QWidget *>()) {
            // The control is looked for by its text among buttons of every kind, because
            // PushButtons might not list it. If no visible one is found, expandedText stays empty
            // and the check below fails.
            if (auto *button = qobject_cast<QAbstractButton *>(child);
                button && button->text() == u"Details"_s && button->isVisible())
                expandedText = button->text();
        }
        // As with a flag that starts true elsewhere, false is set here so that a callback that did
        // not run cannot pass for hidden details.
        expandedVisible = false;
        for (QLabel *label : shown->findChildren<QLabel *>()) {
            if (label->isVisible() && label->text().contains(u"O_ID"_s))
                expandedVisible = true;
        }
        // Taken while the box is on the screen, since the widget may be gone after ShowException
        // returns.
        shownAt = shown->frameGeometry();
        QTest::keyClick(shown, Qt::Key_Return);
    });
    // "O_ID" occurs in the details and not in the message, so finding it in a label tells which of
    // the two texts that label shows.
    EXPECT_EQ(ShowException(QKDBException(longMessage, u"O_ID = AF42; O_BASEID = "_s)), mrOk);
    EXPECT_FALSE(instruction.contains(u"O_ID"_s)) << instruction.toStdString();
    EXPECT_EQ(expandedText, u"Details"_s);
    EXPECT_FALSE(expandedVisible) << "the details are shown before they are asked for";
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(shownAt.width(), screen.width()) << "the message runs past the screen";
    EXPECT_GE(lines, 2) << "the long message does not wrap";
}

TEST_F(MessageBoxTest, MessageBoxDetails_DetailsLeftOfOk_Answers7)
{
    QStringList captions;
    WhenModalShown([&](QWidget *shown) {
        for (QPushButton *button : PushButtons(shown))
            captions.append(button->text());
        // The first button is "Details...". It closes the box, and the caller gets 7 and has to
        // show the details itself.
        PushButtons(shown).first()->click();
    });
    EXPECT_EQ(MessageBoxDetails(u"Fehler beim Import"_s, u"Details..."_s, mtError), 7);
    EXPECT_EQ(captions, (QStringList { u"Details..."_s, u"OK"_s }));
}

TEST_F(MessageBoxTest, MessageBoxWithCheck_ReturnsCheckBoxState)
{
    WhenModalShown([](QWidget *shown) {
        // The check box comes first: the click on Button6, which is Yes, closes the box.
        shown->findChild<QCheckBox *>(u"Verification"_s)->click();
        shown->findChild<QPushButton *>(u"Button6"_s)->click();
    });
    bool checked = false;
    EXPECT_EQ(MessageBoxWithCheck(
                  u"Fortfahren?"_s, mtConfirmation, mbYesNo, u"Nicht mehr fragen"_s, checked),
        mrYes);
    EXPECT_TRUE(checked);
}

TEST_F(MessageBoxTest, TaskMessageBox_CaptionsListReplacesStandardCaptions)
{
    QStringList captions;
    WhenModalShown([&](QWidget *shown) {
        for (QPushButton *button : PushButtons(shown))
            captions.append(button->text());
        QTest::keyClick(shown, Qt::Key_Escape);
    });
    // The captions go to the buttons in order. "Speichern" replaces the first one, the empty entry
    // leaves "&Nein" as it is, and the third button, for which the list has no entry, keeps
    // "Abbrechen".
    EXPECT_EQ(TaskMessageBoxCaptions(nullptr, u"Titel"_s, { u"Speichern"_s, QString() }, mbYes,
                  mbYesNoCancel, mtConfirmation, u"Änderungen speichern?"_s),
        mrCancel);
    EXPECT_EQ(captions, (QStringList { u"Speichern"_s, u"&Nein"_s, u"Abbrechen"_s }));
}

TEST_F(MessageBoxTest, ChoiceDialog_NoteUnderCaption_DisabledItem_CancelIsMinusOne)
{
    QString caption;
    QString note;
    bool secondEnabled = true;
    WhenModalShown([&](QWidget *shown) {
        // The links are named by 200 plus the item's index, so a click on CommandLink202 makes the
        // dialog return 2.
        auto *first = shown->findChild<QCommandLinkButton *>(u"CommandLink200"_s);
        caption = first->text();
        note = first->description();
        secondEnabled = shown->findChild<QCommandLinkButton *>(u"CommandLink201"_s)->isEnabled();
        shown->findChild<QCommandLinkButton *>(u"CommandLink202"_s)->click();
    });
    const QStringList items { u"Drucken\r\nAuf dem Standarddrucker"_s, u"Senden"_s,
        u"Speichern"_s };
    // The list of enabled flags may be shorter than the items: the third item has no flag and can
    // still be clicked.
    EXPECT_EQ(ChoiceDialog(u"Was soll geschehen?"_s, items, { true, false }), 2);
    EXPECT_EQ(caption, u"Drucken"_s);
    EXPECT_EQ(note, u"Auf dem Standarddrucker"_s);
    EXPECT_FALSE(secondEnabled);

    WhenModalShown([](QWidget *shown) { QTest::keyClick(shown, Qt::Key_Escape); });
    EXPECT_EQ(ChoiceDialog(u"Was soll geschehen?"_s, items), -1);
    // QCommandLinkButton is itself a QPushButton, so the expected -1 depends on PushButtons
    // leaving the links out and giving the dialog's cancelling button first.
    WhenModalShown([](QWidget *shown) { PushButtons(shown).first()->click(); });
    // Starting from true shows that the state of the check box is written back even when the
    // dialog is cancelled.
    bool checked = true;
    EXPECT_EQ(ChoiceDialogWithCheck(u"Was?"_s, items, u"Merken"_s, &checked), -1);
    EXPECT_FALSE(checked);
}

TEST_F(MessageBoxTest, GetMessageTitle_MainFormTitleWithAmpersandsDoubled)
{
    TQKForm main;
    main.setWindowTitle(u"Teile & Preise"_s);
    // The title is read from the registered form, so the form must be alive as long as it is
    // registered; it is taken out again before it goes out of scope.
    SetMainForm(&main);
    EXPECT_EQ(GetMessageTitle(), u"Teile && Preise"_s);
    SetMainForm(nullptr);
    SetApplicationTitle(u"Katalog"_s);
    EXPECT_EQ(GetMessageTitle(), u"Katalog"_s);
}

// Non-interactive mode ------------------------------------------------------------

TEST_F(MessageBoxTest, NonInteractive_DefaultAnswersAndLogs_NothingShown)
{
    SetNonInteractive(true);
    QStringList lines;
    {
        // The capture ends with this block, so its lines are copied to the outer list before the
        // checks.
        zubtest::TUiLogCapture log;
        EXPECT_EQ(AskYesNo(u"Alles löschen?"_s), mrNo);
        EXPECT_EQ(ShowInfo(u"Fertig"_s), mrOk);
        // The same three buttons would offer other answers; the default button passed last decides
        // for Yes.
        EXPECT_EQ(
            MessageBoxEx(u"Ersetzen?"_s, mtConfirmation, mbYesNoCancel, nullptr, mbYes), mrYes);
        EXPECT_EQ(MessageBox(u"Weiter?"_s, mtConfirmation, mbOKCancel), mrOk);
        // No default is passed and there is no OK button to fall back on, so the answer is mrNone,
        // unlike the OK and Cancel box above.
        EXPECT_EQ(MessageBox(u"Nochmal?"_s, mtError, TMsgDlgButtons { mbRetry, mbIgnore }), mrNone);
        EXPECT_EQ(ChoiceDialog(u"Welche?"_s, { u"eins"_s, u"zwei"_s }), -1);
        QString name = u"x.txt"_s;
        EXPECT_FALSE(
            SaveFileDialog(nullptr, u"txt"_s, QString(), 0, QString(), u"Speichern"_s, name));
        EXPECT_EQ(name, u"x.txt"_s);
        lines = log.Lines;
    }
    // An assertion that ends the test, because at(0) and at(1) on a shorter list would abort the
    // program.
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines.at(0).contains(u"Alles löschen?"_s)) << lines.at(0).toStdString();
    EXPECT_TRUE(lines.at(1).contains(u"Fertig"_s));
    for (QWidget *window : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TQKCustomTaskDialog *>(window), nullptr);
}

TEST(InteractionMode, OffscreenWithoutExplicitSwitch_IsNonInteractive)
{
    // Clearing the explicit switch lets the platform decide, and the test expects to run on Qt's
    // offscreen platform. The second reset leaves no switch behind for later tests.
    ResetInteractionMode();
    EXPECT_TRUE(IsNonInteractive());
    SetNonInteractive(false);
    EXPECT_FALSE(IsNonInteractive());
    ResetInteractionMode();
}

TEST_F(MessageBoxTest, MessageSink_DefaultAnswersAlone_WidgetSinkShowsBox)
{
    // Before the widget sink is installed no callback waits for a box: the yes/no question is
    // answered with No and the other one with the default passed to it.
    EXPECT_FALSE(AskUserYesNo(u"Verbindung trennen?"_s));
    EXPECT_EQ(AskUser(u"Ersetzen?"_s, mtConfirmation, mbYesNoCancel, mbYes), mrYes);

    InstallWidgetMessageSink();
    WhenModalShown([](QWidget *shown) { shown->findChild<QPushButton *>(u"Button6"_s)->click(); });
    EXPECT_TRUE(AskUserYesNo(u"Verbindung trennen?"_s));
}

// File dialogs ------------------------------------------------------------------

struct TFilterCase {
    const char *name;
    QString filter;
    QStringList expected;
};

void PrintTo(const TFilterCase &c, std::ostream *os)
{
    *os << c.name;
}

class FileDialogFilter : public ::testing::TestWithParam<TFilterCase>
{
};

TEST_P(FileDialogFilter, ConvertsPairs)
{
    EXPECT_EQ(FileDialogFilters(GetParam().filter), GetParam().expected);
}

// A filter is a chain of description|patterns pairs. Semicolons become blanks, patterns already in
// the description are not repeated, and "*.*" becomes "*", which in Qt also matches names without
// a dot. "Rest" has no patterns after it and is dropped.
INSTANTIATE_TEST_SUITE_P(Cases, FileDialogFilter,
    ::testing::Values(TFilterCase { "Empty", QString(), {} },
        TFilterCase { "OnePair", u"Texte|*.txt"_s, { u"Texte (*.txt)"_s } },
        TFilterCase { "SeveralPatternsAndDescriptionWithPatterns",
            u"Bilder (*.png;*.jpg)|*.png;*.jpg|Alle Dateien (*.*)|*.*"_s,
            { u"Bilder (*.png *.jpg)"_s, u"Alle Dateien (*)"_s } },
        TFilterCase {
            "DescriptionWithoutPatternsDropped", u"Texte|*.txt|Rest"_s, { u"Texte (*.txt)"_s } }),
    [](const ::testing::TestParamInfo<TFilterCase> &info) { return info.param.name; });

TEST_F(MessageBoxTest, SaveFileDialog_LongInitialNameKept_DefaultExtensionAdded)
{
    // Folder and file name stay below the 255 characters that file systems commonly allow for one
    // name, while the whole path exceeds 300.
    const QString folder = zubtest::ScratchDir() + u'/' + QString(200, u'd');
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString longName = folder + u'/' + QString(100, u'f') + u".txt"_s;
    ASSERT_GT(longName.size(), 300);

    // QFileDialog declares accept as protected. Through the QDialog pointer it can be called, and
    // being virtual it still runs the file dialog's own version.
    WhenModalShown([](QWidget *shown) { static_cast<QDialog *>(shown)->accept(); });
    QString name = longName;
    // No file of this name exists, so ofOverwritePrompt does not bring up a second box that nobody
    // would answer.
    ASSERT_TRUE(SaveFileDialog(nullptr, u"txt"_s, u"Texte|*.txt"_s, 1, QString(), u"Speichern"_s,
        name, ofOverwritePrompt));
    EXPECT_EQ(name, longName);

    WhenModalShown([](QWidget *shown) {
        auto *dialog = qobject_cast<QFileDialog *>(shown);
        dialog->findChild<QLineEdit *>(u"fileNameEdit"_s)->setText(u"bericht"_s);
        static_cast<QDialog *>(dialog)->accept();
    });
    // With the name empty, the folder argument says where the dialog starts, and the typed
    // "bericht" receives the extension "txt".
    name.clear();
    ASSERT_TRUE(
        SaveFileDialog(nullptr, u"txt"_s, u"Texte|*.txt"_s, 1, folder, u"Speichern"_s, name));
    EXPECT_EQ(name, folder + u"/bericht.txt"_s);

    WhenModalShown([](QWidget *shown) { qobject_cast<QFileDialog *>(shown)->reject(); });
    EXPECT_FALSE(SaveFileDialog(nullptr, QString(), QString(), 0, folder, QString(), name));
    // Cancelling leaves the name of the previous call untouched.
    EXPECT_EQ(name, folder + u"/bericht.txt"_s);
}

TEST_F(MessageBoxTest, OpenFilesDialog_ReturnsChosenFiles)
{
    const QString folder = zubtest::ScratchDir() + u"/open"_s;
    ASSERT_TRUE(QDir().mkpath(folder));
    // The files are created empty beforehand, as a dialog for opening accepts existing files.
    for (const QString &n : { u"a.txt"_s, u"b.txt"_s }) {
        QFile f(folder + u'/' + n);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    WhenModalShown([&](QWidget *shown) {
        auto *dialog = qobject_cast<QFileDialog *>(shown);
        // Several names go into the dialog as one string, each in quotation marks, the form in
        // which Qt's own dialog separates them.
        dialog->selectFile(u"\"a.txt\" \"b.txt\""_s);
        static_cast<QDialog *>(dialog)->accept();
    });
    QStringList files;
    ASSERT_TRUE(OpenFilesDialog(nullptr, QString(), u"Texte|*.txt"_s, files, u"Öffnen"_s, folder));
    // The order in which the dialog returns the files is not part of what is checked.
    files.sort();
    EXPECT_EQ(files, (QStringList { folder + u"/a.txt"_s, folder + u"/b.txt"_s }));
}

} // namespace
