/*
 * Drives a multi-row file name editor with simulated keys and focus changes, then checks its rows,
 * its lookups on disk and the messages raised for a bad selection. The fixture builds a fresh
 * editor in an active window for each of its tests, since focus decides when an emptied row goes
 * and shows which row an error points to. Small files created in the scratch folder separate
 * present names from missing ones. The tests at the end need no editor and call the dialog, line
 * edit and redraw helpers directly.
 */
#include "ui/widgets/zub_file_dialogs.h"
#include "ui/widgets/zub_file_selection.h"
#include "ui/widgets/zub_multi_file_edit.h"

#include "support/zub_test_support.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;

namespace
{

// Includes the blank last row, which Files() leaves out, so the two give different lists for the
// same editor.
QStringList RowTexts(const TQKMultiFileEdit &edit)
{
    QStringList texts;
    for (int i = 0; i < edit.RowCount(); ++i)
        texts.append(edit.Row(i)->Text());
    return texts;
}

// Creates an empty file, or empties an existing one, and returns its path. The folder must already
// exist, because opening a file does not create directories.
QString Touch(const QString &folder, const QString &name)
{
    const QString path = folder + u'/' + name;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    return path;
}

class MultiFileEdit : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_window.resize(400, 200);
        // Owned by m_window as its Qt parent, so the fixture never deletes it.
        m_edit = new TQKMultiFileEdit(&m_window);
        m_edit->resize(400, 200);
        m_window.show();
        m_window.activateWindow();
        // Focus checks hold only in an active window. The long timeout is just an upper limit; the
        // wait ends as soon as activation arrives.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window, 120000));
    }
    // The handler is set outside the fixture and may capture a test's locals by reference, so it
    // must be replaced before another test runs.
    void TearDown() override { SetFileSelectionMessageBox({}); }

    QWidget m_window;
    TQKMultiFileEdit *m_edit = nullptr;
};

} // namespace

TEST_F(MultiFileEdit, TypingGrowsAndShrinksRows)
{
    EXPECT_EQ(m_edit->RowCount(), 1);
    EXPECT_EQ(m_edit->GetFilledFileCount(), 0);

    QLineEdit *first = m_edit->Row(0)->Edit();
    first->setFocus();
    QTest::keyClicks(first, u"a"_s);
    EXPECT_EQ(m_edit->RowCount(), 2);
    EXPECT_EQ(m_edit->Files(), QStringList { u"a"_s });
    // Adding the second row must not disturb the line edit being typed in: the same pointer goes
    // on taking keys, and the cursor ends at 3 after "abc".
    QTest::keyClicks(first, u"bc"_s);
    EXPECT_EQ(first->text(), u"abc"_s);
    EXPECT_EQ(first->cursorPosition(), 3);

    QTest::keyClick(first, Qt::Key_Home);
    QTest::keyClick(first, Qt::Key_Delete);
    EXPECT_EQ(first->cursorPosition(), 0);
    QTest::keyClick(first, Qt::Key_Delete);
    QTest::keyClick(first, Qt::Key_Delete);
    EXPECT_EQ(m_edit->Files(), QStringList());
    // The emptied row and the blank one below it collapse into a single row, even though focus
    // never moved.
    EXPECT_EQ(m_edit->RowCount(), 1);

    // Typing into the empty last row adds the next one.
    m_edit->SetFiles({ u"x"_s });
    QTest::keyClicks(m_edit->Row(1)->Edit(), u"y"_s);
    EXPECT_EQ(RowTexts(*m_edit), (QStringList { u"x"_s, u"y"_s, QString() }));
}

TEST_F(MultiFileEdit, EmptiedRowGoesWhenLeft)
{
    // A blank entry between names is kept as a row but not counted as filled: three entries plus
    // the trailing blank make four rows, two of them filled.
    m_edit->SetFiles({ u"a"_s, QString(), u"c"_s });
    EXPECT_EQ(RowTexts(*m_edit), (QStringList { u"a"_s, QString(), u"c"_s, QString() }));
    EXPECT_EQ(m_edit->GetFilledFileCount(), 2);

    m_edit->SetFiles({ u"a"_s, u"b"_s, u"c"_s });
    QLineEdit *first = m_edit->Row(0)->Edit();
    first->setFocus();
    first->selectAll();
    QTest::keyClick(first, Qt::Key_Backspace);
    // Still there while the row has the focus.
    EXPECT_EQ(m_edit->Files(), (QStringList { QString(), u"b"_s, u"c"_s }));
    EXPECT_EQ(m_edit->RowCount(), 4);

    m_edit->Row(2)->Edit()->setFocus();
    // The row is not expected to be gone right after the focus change, so events are processed
    // until the count drops from 4 to 3.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_edit->RowCount() == 3; }, 120000));
    EXPECT_EQ(RowTexts(*m_edit), (QStringList { u"b"_s, u"c"_s, QString() }));
}

TEST_F(MultiFileEdit, MissingEntriesAndPatterns)
{
    const QString dir = zubtest::ScratchDir() + u"/import"_s;
    QDir().mkpath(dir);
    const QString a = Touch(dir, u"preise.xls"_s);
    const QString b = Touch(dir, u"rabatte.XLSX"_s);
    // This name also fits the pattern *.xls* used below, yet it must not turn up among the
    // resolved files.
    Touch(dir, u"~$preise.xls"_s);
    const QString notes = Touch(dir, u"notes.txt"_s);

    // Row 0 is blank and does not count as missing, row 1 names no file, row 2 is a pattern with
    // matches and row 3 exists. The first missing index is therefore 1.
    m_edit->SetFiles({ QString(), dir + u"/fehlt.xls"_s, dir + u"/*.xls*"_s, a });
    EXPECT_EQ(m_edit->GetFirstMissingIndex(), 1);
    EXPECT_FALSE(m_edit->AllFilesExist());
    // The old entry proves that the output list is replaced, not appended to.
    QStringList missing { u"stale"_s };
    m_edit->GetMissingFiles(missing);
    EXPECT_EQ(missing, QStringList { dir + u"/fehlt.xls"_s });

    m_edit->FocusFirstMissing();
    QLineEdit *row = m_edit->Row(1)->Edit();
    EXPECT_TRUE(row->hasFocus());
    EXPECT_EQ(row->selectedText(), dir + u"/fehlt.xls"_s);

    QStringList resolved;
    m_edit->GetResolvedFiles(resolved);
    // The pattern yields a and b, then the plain entry yields a again: duplicates stay, and the
    // missing name is dropped.
    EXPECT_EQ(resolved, (QStringList { a, b, a }));
    EXPECT_FALSE(m_edit->HasNonSpreadsheetFile());

    // Matching ignores case, so .XLSX is found too. A pattern without any match counts as missing,
    // here index 2.
    m_edit->SetFiles({ dir + u"/*.x?s*"_s, dir + u"/*.txt"_s, dir + u"/nothing*.pdf"_s });
    EXPECT_TRUE(m_edit->AllFilesExist() == false);
    EXPECT_EQ(m_edit->GetFirstMissingIndex(), 2);
    m_edit->GetResolvedFiles(resolved);
    EXPECT_EQ(resolved, (QStringList { a, b, notes }));
    EXPECT_TRUE(m_edit->HasNonSpreadsheetFile());

    m_edit->SetFiles({});
    EXPECT_FALSE(m_edit->HasNonSpreadsheetFile());
}

TEST_F(MultiFileEdit, DisablingGreysEveryRow)
{
    m_edit->SetFiles({ u"a"_s, u"b"_s });
    m_edit->setEnabled(false);
    for (int i = 0; i < m_edit->RowCount(); ++i) {
        QLineEdit *row = m_edit->Row(i)->Edit();
        EXPECT_FALSE(row->isEnabled());
        EXPECT_EQ(
            row->palette().color(QPalette::Disabled, QPalette::Base), FileNameEditColor(false));
    }
    m_edit->setEnabled(true);
    EXPECT_EQ(m_edit->Row(2)->Edit()->palette().color(QPalette::Active, QPalette::Base),
        FileNameEditColor(true));
    EXPECT_TRUE(m_edit->Row(2)->Edit()->isEnabled());

    // Focus given to the container is passed on to its first row.
    m_edit->setFocus();
    EXPECT_TRUE(m_edit->Row(0)->Edit()->hasFocus());
}

TEST_F(MultiFileEdit, CheckFileSelection_Messages)
{
    struct Message {
        QString text;
        int kind;
        int flag;
    };
    std::vector<Message> messages;
    const TFileSelectionCallback callback = [&](const QString &text, int kind, int flag) {
        messages.push_back({ text, kind, flag });
    };

    // Nothing entered.
    EXPECT_TRUE(CheckFileSelection(m_edit, false, callback));
    // The second argument makes an empty selection an error. The call before it passed false,
    // returned true and sent nothing, so exactly one message has arrived by now.
    EXPECT_FALSE(CheckFileSelection(m_edit, true, callback));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, u"Bitte wählen Sie mindestens eine Datei aus!"_s);
    EXPECT_EQ(messages[0].kind, 2);
    EXPECT_EQ(messages[0].flag, 1);
    EXPECT_TRUE(m_edit->Row(0)->Edit()->hasFocus());

    // Two missing names: a heading and one call per name.
    const QString dir = zubtest::ScratchDir();
    const QString present = Touch(dir, u"da.xls"_s);
    // The existing file comes first so that focus has to land on row 1, the first missing name,
    // and not simply on the top row.
    m_edit->SetFiles({ present, dir + u"/weg1.xls"_s, dir + u"/weg2.xls"_s });
    messages.clear();
    EXPECT_FALSE(CheckFileSelection(m_edit, true, callback));
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].text, u"Datei nicht gefunden:"_s);
    EXPECT_EQ(messages[0].kind, 2);
    EXPECT_EQ(messages[1].text, dir + u"/weg1.xls"_s);
    EXPECT_EQ(messages[1].kind, 0);
    EXPECT_EQ(messages[2].flag, 0);
    EXPECT_TRUE(m_edit->Row(1)->Edit()->hasFocus());

    // Without a callback the message box shows the list.
    QString boxText;
    QStringList boxNames;
    SetFileSelectionMessageBox([&](const QString &text, const QStringList &names) {
        boxText = text;
        boxNames = names;
    });
    EXPECT_FALSE(CheckFileSelection(m_edit, true));
    EXPECT_EQ(boxText, u"Datei nicht gefunden:"_s);
    EXPECT_EQ(boxNames, (QStringList { dir + u"/weg1.xls"_s, dir + u"/weg2.xls"_s }));

    m_edit->SetFiles({ present });
    EXPECT_TRUE(CheckFileSelection(m_edit, true));
}

TEST(FileDialogHelpers, FiltersAndSaveDialog)
{
    EXPECT_EQ(BuildDialogFilter({ u"!!XML-Dateien|*.xml"_s, u"!!Alle Dateien|*.*"_s }),
        u"XML-Dateien|*.xml|Alle Dateien|*.*"_s);
    // Label and patterns alternate between the bars; semicolons become spaces, and *.* becomes a
    // plain *.
    EXPECT_EQ(FileDialogFilters(u"Tabellen|*.xls;*.xlsx|Alle Dateien|*.*"_s),
        (QStringList { u"Tabellen (*.xls *.xlsx)"_s, u"Alle Dateien (*)"_s }));

    const QString folder = zubtest::ScratchDir() + u"/export/neu"_s;
    QFileDialog dialog;
    PrepareSaveDialog(dialog, folder + u"/liste.csv"_s);
    // The test never creates this nested folder itself; preparing the dialog has to do it.
    EXPECT_TRUE(QDir(folder).exists());
    EXPECT_EQ(dialog.windowTitle(), u"Speichern unter"_s);
    EXPECT_EQ(dialog.directory().absolutePath(), folder);
}

TEST(FileDialogHelpers, FileNameEditState)
{
    QLineEdit edit;
    // Disabling clears the text even though a path is passed.
    SetFileNameEditState(&edit, false, u"/tmp/a.xml"_s);
    EXPECT_FALSE(edit.isEnabled());
    EXPECT_EQ(edit.text(), QString());
    // With an empty path, the last argument supplies the text.
    SetFileNameEditStateDef(&edit, true, QString(), u"/tmp/default.xml"_s);
    EXPECT_TRUE(edit.isEnabled());
    EXPECT_EQ(edit.text(), u"/tmp/default.xml"_s);
    EXPECT_EQ(edit.palette().color(QPalette::Active, QPalette::Base), FileNameEditColor(true));
}

TEST(SetRedraw, SuspendsOnlyControlsWithWindow)
{
    SetRedraw(nullptr, true);
    // Never shown, so it has no native window yet and its updates must stay on.
    QWidget unshown;
    SetRedraw(&unshown, true);
    EXPECT_TRUE(unshown.updatesEnabled());

    QWidget shown;
    shown.show();
    // True suspends painting and false resumes it, the reverse of what the function name suggests.
    SetRedraw(&shown, true);
    EXPECT_FALSE(shown.updatesEnabled());
    SetRedraw(&shown, false);
    EXPECT_TRUE(shown.updatesEnabled());
}
