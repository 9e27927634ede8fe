// The multilingual text edit, its character filters and the multi-line dialog.

#include "controls/zub_sprach_edit.h"

#include "ui/widgets/zub_button_panel.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// DE goes in before EN, and that order counts: the Up and Down test relies on EN being the last
// language. Empty strings still give a value with both languages present, so the editor can be
// typed into.
TZubMultiSprache DeEn(const QString &de, const QString &en)
{
    TZubMultiSprache value;
    value.SetText(u"DE"_s, de);
    value.SetText(u"EN"_s, en);
    return value;
}

// The kind is stronger than the flags. A folder edit with the file name flag still keeps the colon
// and backslash, and a file edit with the directory flag still drops them. For EditCtrl the flags
// decide, and with neither set nothing is filtered.
struct FilterCase {
    const char *name;
    TQKSprachEditorType kind;
    bool fileNameChars;
    bool directoryChars;
    QString typed;
    QString kept;
};

class SprachEditFilter : public testing::TestWithParam<FilterCase>
{
};

TEST_P(SprachEditFilter, PastedTextLosesCharactersOutsideTheSet)
{
    const FilterCase &c = GetParam();
    TQKSprachEdit edit;
    edit.SetEditorType(c.kind);
    edit.SetUseFilenameChar(c.fileNameChars);
    edit.SetUseDirectoryChar(c.directoryChars);
    edit.AssignValue(DeEn(QString(), QString()));
    edit.SelectLanguage(u"DE"_s);
    // The whole string arrives in one change, as with a paste, so no single key can be refused.
    // The unwanted characters have to be taken out of the finished text, and the stored value must
    // match what the editor then shows.
    edit.Editor()->setText(c.typed);
    EXPECT_EQ(edit.Editor()->text(), c.kept);
    EXPECT_EQ(edit.Value().GetText(u"DE"_s), c.kept);
}

// In the first case the colon, backslash, star, angle brackets and ü go, which leaves Cab.txt. The
// directory case loses just the star and the ü, and its trailing space stays.
INSTANTIATE_TEST_SUITE_P(Kinds, SprachEditFilter,
    testing::Values(
        FilterCase { "OneLineFileName", EditCtrl, true, false, u"C:\\a*b<ü>.txt"_s, u"Cab.txt"_s },
        FilterCase { "OneLineDirectory", EditCtrl, false, true, u"C:\\a*b ü"_s, u"C:\\ab "_s },
        FilterCase { "FolderWithFileNameFlag", DirEditCtrl, true, false, u"C:\\Dir?ä"_s,
            u"C:\\Dir"_s },
        FilterCase { "FileWithDirectoryFlag", FileEditCtrl, false, true, u"C:\\x.pdf"_s,
            u"Cx.pdf"_s },
        FilterCase { "NoFlag", EditCtrl, false, false, u"a:*ü"_s, u"a:*ü"_s }),
    [](const testing::TestParamInfo<FilterCase> &info) { return std::string(info.param.name); });

TEST(SprachEditCharacters, SetsHaveTheirSizes)
{
    int fileNames = 0;
    int directories = 0;
    for (int code = 0; code < 256; ++code) {
        fileNames += IsFileNameChar(QChar(code)) ? 1 : 0;
        directories += IsDirectoryChar(QChar(code)) ? 1 : 0;
    }
    // The difference of two fits the colon and the backslash, which the filter cases above keep in
    // a directory and drop from a file name.
    EXPECT_EQ(fileNames, 85);
    EXPECT_EQ(directories, 87);
}

TEST(SprachEdit, TypedColonIsRefusedWithFileNameChars)
{
    TQKSprachEdit edit;
    edit.SetUseFilenameChar(true);
    edit.AssignValue(DeEn(QString(), QString()));
    edit.SelectLanguage(u"DE"_s);
    edit.show();
    // Here the characters come as separate key presses. Refusing the colon must not block the b
    // that follows it.
    QTest::keyClicks(edit.Editor(), u"a:b"_s);
    EXPECT_EQ(edit.Value().GetText(u"DE"_s), u"ab"_s);
}

TEST(SprachEdit, MissingLanguageFallsBackToEnglishThenTheFirst)
{
    TQKSprachEdit edit;
    edit.AssignValue(DeEn(u"Schraube"_s, u"screw"_s));
    edit.SelectLanguage(u"FR"_s);
    EXPECT_EQ(edit.GetLanguage(), u"EN"_s);
    EXPECT_EQ(edit.Editor()->text(), u"screw"_s);

    // IT is set before DE, so the fallback goes by the order in which the languages were added and
    // not by the alphabet, which would give DE.
    TZubMultiSprache noEnglish;
    noEnglish.SetText(u"IT"_s, u"vite"_s);
    noEnglish.SetText(u"DE"_s, u"Schraube"_s);
    edit.AssignValue(noEnglish);
    edit.SelectLanguage(u"FR"_s);
    EXPECT_EQ(edit.GetLanguage(), u"IT"_s);
    EXPECT_EQ(edit.Editor()->text(), u"vite"_s);
}

// With no language there is nowhere to store a typed text, so the editor has to be locked as well
// as empty.
TEST(SprachEdit, ValueWithoutLanguagesIsReadOnly)
{
    TQKSprachEdit edit;
    edit.AssignValue(TZubMultiSprache());
    EXPECT_EQ(edit.Selector()->count(), 0);
    EXPECT_TRUE(edit.Editor()->text().isEmpty());
    EXPECT_TRUE(edit.Editor()->isReadOnly());
}

TEST(SprachEdit, TypingStoresAtOnceAndKeepsTheCaret)
{
    TQKSprachEdit edit;
    int changes = 0;
    // The counter is connected before the value is assigned. A final count of one therefore also
    // shows that AssignValue and SelectLanguage do not report a change.
    QObject::connect(&edit, &TQKSprachEdit::Changed, &edit, [&] { ++changes; });
    edit.AssignValue(DeEn(u"Mutter"_s, u"nut"_s));
    edit.SelectLanguage(u"DE"_s);
    edit.show();
    edit.Editor()->setCursorPosition(3);
    QTest::keyClicks(edit.Editor(), u"X"_s);
    EXPECT_EQ(edit.Value().GetText(u"DE"_s), u"MutXter"_s);
    EXPECT_EQ(edit.Value().GetText(u"EN"_s), u"nut"_s);
    // Position 3 lies between Mut and ter, so after the X the caret must be at 4. Writing the
    // stored text back with a plain setText would move it to the end, position 7.
    EXPECT_EQ(edit.Editor()->cursorPosition(), 4);
    EXPECT_EQ(changes, 1);
}

TEST(SprachEdit, UpAndDownSwitchLanguages)
{
    TQKSprachEdit edit;
    edit.AssignValue(DeEn(u"Mutter"_s, u"nut"_s));
    edit.SelectLanguage(u"DE"_s);
    edit.show();
    QTest::keyClick(edit.Editor(), Qt::Key_Down);
    EXPECT_EQ(edit.GetLanguage(), u"EN"_s);
    EXPECT_EQ(edit.Editor()->text(), u"nut"_s);
    // EN is the last language, so a second Down stays there and does not wrap round to DE.
    QTest::keyClick(edit.Editor(), Qt::Key_Down);
    EXPECT_EQ(edit.GetLanguage(), u"EN"_s);
    QTest::keyClick(edit.Editor(), Qt::Key_Up);
    EXPECT_EQ(edit.GetLanguage(), u"DE"_s);
}

TEST(SprachEdit, EditorTypeKeepsCharCase)
{
    TQKSprachEdit edit;
    edit.SetCharCase(eecUpperCase);
    // The case is set first on purpose: changing the editor type afterwards must not reset it. The
    // memo type also brings the button that opens the dialog.
    edit.SetEditorType(MemoCtrl);
    EXPECT_EQ(edit.CharCase(), eecUpperCase);
    ASSERT_NE(edit.EditorButton(), nullptr);
    edit.AssignValue(DeEn(QString(), QString()));
    edit.SelectLanguage(u"DE"_s);
    edit.Editor()->setText(u"abc"_s);
    EXPECT_EQ(edit.Value().GetText(u"DE"_s), u"ABC"_s);
}

TEST(SprachEdit, AutoSelectSelectsTheTextWhenTheEditorIsEnteredWithoutTheMouse)
{
    struct TCase {
        const char *name;
        TQKSprachEditorType kind;
        bool autoSelect;
        bool byMouse;
        bool selected;
    };
    // Each row gives the kind, the AutoSelect setting, whether the mouse gives the focus, and
    // whether the text ends up selected. A click keeps the caret where the user put it, and a file
    // name is not selected even with the setting on.
    const TCase cases[] = {
        { "off for a new editor", EditCtrl, false, false, false },
        { "one line", EditCtrl, true, false, true },
        { "memo", MemoCtrl, true, false, true },
        { "not by a mouse click", EditCtrl, true, true, false },
        { "not for a file name", FileEditCtrl, true, false, false },
    };
    for (const TCase &c : cases) {
        QWidget window;
        auto *other = new QLineEdit(&window);
        auto *edit = new TQKSprachEdit(&window);
        edit->move(0, 40);
        edit->SetEditorType(c.kind);
        edit->SetAutoSelect(c.autoSelect);
        edit->AssignValue(DeEn(u"Mutter"_s, u"nut"_s));
        edit->SelectLanguage(u"DE"_s);
        window.show();
        QApplication::setActiveWindow(&window);
        // Focus takes effect only in an active window, so a failure here would make the checks
        // below meaningless.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window)) << c.name;
        // The plain line edit takes the focus first, so that moving to the tested edit is a real
        // entry from another field.
        other->setFocus();
        if (c.byMouse)
            edit->Editor()->setFocus(Qt::MouseFocusReason);
        else
            edit->FocusEdit();
        QApplication::processEvents();
        ASSERT_TRUE(edit->Editor()->hasFocus()) << c.name;
        EXPECT_EQ(edit->Editor()->selectedText(), c.selected ? u"Mutter"_s : QString()) << c.name;
    }
}

class MultilineDialog : public testing::Test
{
protected:
    // The runner is shared by all dialogs, and the lambdas below capture local variables by
    // reference. Left in place, it would be called after those variables are gone.
    void TearDown() override { SetMultilineDialogRunner(nullptr); }
};

TEST_F(MultilineDialog, LineCountShownFromTwoLines)
{
    TDlgMultilineEditForm dialog;
    dialog.SetText(u"one\r\ntwo"_s);
    dialog.show();
    EXPECT_TRUE(dialog.StatusLine()->isVisible());
    // The pair of carriage return and line feed counts as one break, so the text has two lines and
    // not three. The dialog is shown beforehand because isVisible is false for a child of a hidden
    // window.
    EXPECT_EQ(dialog.StatusLine()->text(), u"2 Zeilen"_s);
    dialog.SetText(u"one"_s);
    EXPECT_FALSE(dialog.StatusLine()->isVisible());
    EXPECT_EQ(dialog.Text(), u"one"_s);
}

TEST_F(MultilineDialog, ConfirmedTextGoesToTheSelectedLanguage)
{
    TQKSprachEdit edit;
    edit.SetEditorType(MemoCtrl);
    edit.AssignValue(DeEn(u"alt"_s, u"old"_s));
    edit.SelectLanguage(u"EN"_s);
    int changes = 0;
    QObject::connect(&edit, &TQKSprachEdit::Changed, &edit, [&] { ++changes; });
    bool openFlag = false;
    // The runner stands in for the modal dialog, and returning true means the user confirmed. It
    // runs inside the click, which is why the open flag is read here and must be cleared again
    // once the click returns.
    SetMultilineDialogRunner([&](TDlgMultilineEditForm &dialog) {
        openFlag = edit.IsDialogOpen();
        EXPECT_EQ(dialog.Text(), u"old"_s);
        dialog.Edit()->setPlainText(u"new"_s);
        return true;
    });
    edit.EditorButton()->click();
    EXPECT_TRUE(openFlag);
    EXPECT_FALSE(edit.IsDialogOpen());
    EXPECT_EQ(edit.Value().GetText(u"EN"_s), u"new"_s);
    EXPECT_EQ(edit.Value().GetText(u"DE"_s), u"alt"_s);
    EXPECT_EQ(changes, 1);
}

TEST_F(MultilineDialog, ReadOnlyPanelOpensWithOneButtonCaptionedLikeOk)
{
    TQKSprachEdit edit;
    edit.SetEditorType(MemoCtrl);
    edit.AssignValue(DeEn(u"alt"_s, u"old"_s));
    edit.SetReadOnly(true);
    SetMultilineDialogRunner([&](TDlgMultilineEditForm &dialog) {
        // Showing the dialog makes the visibility checks on the buttons meaningful.
        dialog.show();
        TQKControlButton *ok = dialog.ButtonPanel()->GetButton(btOK);
        TQKControlButton *cancel = dialog.ButtonPanel()->GetButton(btAbbrechen);
        EXPECT_FALSE(ok->isVisible());
        EXPECT_TRUE(cancel->isVisible());
        EXPECT_EQ(cancel->text(), ok->text());
        EXPECT_TRUE(dialog.Edit()->isReadOnly());
        // Read-only stops the user but not setPlainText, so the text really differs when the
        // runner returns false. The stored value must still be the old one.
        dialog.Edit()->setPlainText(u"changed"_s);
        return false;
    });
    edit.OpenMultiLineEditor();
    EXPECT_EQ(edit.Value().GetText(u"DE"_s), u"alt"_s);
}

} // namespace
