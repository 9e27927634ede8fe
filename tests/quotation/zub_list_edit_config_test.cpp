// The lookup-list editor page offscreen, on a catalogue project and a
// quotation project of the test's own: the built-in lists, new values, key
// editing with its duplicate check, text editing and saving.

#include "quotation/widgets/zub_list_edit_config.h"

#include "controls/zub_sprach_edit.h"
#include "quotation/zub_quotation_database.h"
#include "ui/zub_interaction.h"

#include "zub_quotation_project.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// Stands in for the user reading the information boxes.
class TRecordingSink : public IQKMessageSink
{
public:
    // Answers OK at once, so a message box cannot stop the offscreen run, and keeps the text so
    // that a test can count the messages.
    int Message(const QString &text, TMsgDlgType, TMsgDlgButtons, TMsgDlgBtn) override
    {
        Texts.append(text);
        return mrOk;
    }
    QStringList Texts;
};

// The page gets two configurations: the catalogue, which supplies the viewer languages, and the
// quotation project, in whose file the saved lists are found. The grid is driven with real mouse
// and key events, and CurrentList() is compared with it to show that grid and list stay in step.
class ListEditConfig : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        ASSERT_TRUE(quotationtest::OpenCatalogueProject(catalogue, m_tmp.path()));
        m_quotationPath = quotationtest::WriteQuotationProject(m_quotationDir.path(), u"2.3"_s);
        ASSERT_TRUE(quotation.OpenConfigFile(m_quotationPath, true));
        quotation.SetCatalogueConfig(&catalogue);
        // Installed before the page exists, so a message raised while it loads is recorded too.
        SetMessageSink(&sink);
        page = std::make_unique<TfrmListEditConfig>();
        page->SetConfig(&catalogue);
        page->SetSecondConfig(&quotation);
        page->resize(600, 400);
        // Comes last, as loading needs both configurations to be set.
        page->LoadData();
    }
    void TearDown() override
    {
        // The page goes first, while the sink and both configurations still exist. The global sink
        // is then cleared because it points to a member of this fixture, which ends with the test.
        page.reset();
        SetMessageSink(nullptr);
    }

    // Types the text into the open key editor and confirms it.
    void TypeKey(const QString &text)
    {
        // A QPointer turns null when the editor is deleted, which is what the wait at the end
        // looks for.
        QPointer<QLineEdit> editor = page->gridValues->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        // Selects the old key so that the typed text replaces it instead of being added to it.
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // the view commits and closes the editor through a queued call
        EXPECT_TRUE(QTest::qWaitFor([&editor] { return editor.isNull(); }, 60000));
    }

    TZubConfigExe catalogue;
    TOrderZubConfig quotation;
    TRecordingSink sink;
    std::unique_ptr<TfrmListEditConfig> page;
    // Kept so that a test can open the same file a second time and read what was really saved.
    QString m_quotationPath;

private:
    QTemporaryDir m_tmp;
    QTemporaryDir m_quotationDir;
};

TEST_F(ListEditConfig, FreshConfiguration_ShowsTheBuiltInLists)
{
    ASSERT_EQ(page->cbxListTypes->count(), 2);
    // The lists' captions carry a leading "!!" in the data; the combo box must show them without
    // it.
    EXPECT_FALSE(page->cbxListTypes->itemText(0).startsWith(u"!!"_s));
    EXPECT_EQ(page->cbxListTypes->currentIndex(), 0);
    EXPECT_EQ(page->gridValues->rowCount(), 13);
    EXPECT_FALSE(page->gridValues->isColumnHidden(TfrmListEditConfig::ColumnKey));
    EXPECT_EQ(page->gridValues->item(0, TfrmListEditConfig::ColumnKey)->text(), u"EXW"_s);
    EXPECT_FALSE(page->gridValues->item(0, TfrmListEditConfig::ColumnText)->text().isEmpty());
    EXPECT_TRUE(page->btnNew->isEnabled());
    // Delete needs a selected row: it is disabled here and enabled after selectRow further down.
    EXPECT_FALSE(page->btnDelete->isEnabled());

    // The second list works without keys, so its key column is hidden.
    page->cbxListTypes->setCurrentIndex(1);
    EXPECT_EQ(page->gridValues->rowCount(), 3);
    EXPECT_TRUE(page->gridValues->isColumnHidden(TfrmListEditConfig::ColumnKey));
    page->gridValues->selectRow(1);
    EXPECT_TRUE(page->btnDelete->isEnabled());
    QTest::mouseClick(page->btnDelete, Qt::LeftButton);
    EXPECT_EQ(page->gridValues->rowCount(), 2);
    // The row must leave the list behind the grid too, not just the display: 3 - 1 = 2 in both.
    EXPECT_EQ(page->CurrentList()->Count(), 2);
}

// The built-in list has 13 values. The first click makes 14 rows, the second adds none while the
// new key is empty, and once DAP is entered a third click makes 15.
TEST_F(ListEditConfig, NewTwice_AddsOneRowUntilItsKeyIsFilled)
{
    page->show();
    QTest::mouseClick(page->btnNew, Qt::LeftButton);
    EXPECT_EQ(page->gridValues->rowCount(), 14);
    EXPECT_EQ(page->gridValues->currentColumn(), TfrmListEditConfig::ColumnKey);
    QTest::mouseClick(page->btnNew, Qt::LeftButton);
    EXPECT_EQ(page->gridValues->rowCount(), 14);

    // Row 13 is the fourteenth and so the new one, as rows count from 0.
    page->gridValues->setCurrentCell(13, TfrmListEditConfig::ColumnKey);
    page->gridValues->editItem(page->gridValues->item(13, TfrmListEditConfig::ColumnKey));
    TypeKey(u"DAP"_s);
    EXPECT_EQ(page->CurrentList()->KeyAt(13), u"DAP"_s);
    QTest::mouseClick(page->btnNew, Qt::LeftButton);
    EXPECT_EQ(page->gridValues->rowCount(), 15);
    EXPECT_TRUE(sink.Texts.isEmpty());
}

TEST_F(ListEditConfig, ClosedWhileAKeyIsBeingEdited_DropsTheEditAndDoesNotCrash)
{
    // The focus must sit in the editor, as when the user closes the window
    // while typing: taking the page down then moves the focus away.
    page->show();
    page->activateWindow();
    // Keyboard focus is given to a widget of the active window, so the focus check below would
    // fail without this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    QTest::mouseClick(page->btnNew, Qt::LeftButton);
    // No editItem call is needed here: the New button itself opens the key editor of the new row.
    QPointer<QLineEdit> editor = page->gridValues->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    QTest::keyClicks(editor, u"XYZ"_s);
    ASSERT_TRUE(editor->hasFocus());
    TLookupField *list = page->CurrentList();
    // Taken before the page is destroyed, since the list is reached through it. The -1 for a
    // missing list makes the later check for more than 0 fail.
    const int count = list ? list->Count() : -1;
    page.reset();
    // The editor must have gone with the page, and the half-typed key must not have raised a
    // message on the way.
    EXPECT_TRUE(editor.isNull());
    EXPECT_GT(count, 0);
    EXPECT_TRUE(sink.Texts.isEmpty());
}

TEST_F(ListEditConfig, DuplicateKey_IsRefusedAndTheSameKeyAccepted)
{
    page->show();
    page->gridValues->setCurrentCell(1, TfrmListEditConfig::ColumnKey);
    page->gridValues->editItem(page->gridValues->item(1, TfrmListEditConfig::ColumnKey));
    TypeKey(u"EXW"_s);
    ASSERT_EQ(sink.Texts.size(), 1);
    EXPECT_FALSE(sink.Texts[0].isEmpty());
    // Row 0 already has EXW, so row 1 keeps FCA both in the list and in the grid.
    EXPECT_EQ(page->CurrentList()->KeyAt(1), u"FCA"_s);
    EXPECT_EQ(page->gridValues->item(1, TfrmListEditConfig::ColumnKey)->text(), u"FCA"_s);

    // A row's own key is no duplicate of itself: it is accepted and the message count stays at 1.
    EXPECT_TRUE(page->AcceptKey(1, u"FCA"_s));
    EXPECT_EQ(sink.Texts.size(), 1);
}

TEST_F(ListEditConfig, TextEditAndSave_WriteTheQuotationConfiguration)
{
    page->show();
    page->gridValues->setCurrentCell(0, TfrmListEditConfig::ColumnText);
    page->gridValues->editItem(page->gridValues->item(0, TfrmListEditConfig::ColumnText));
    // The text editor is a compound widget found by its object name; the keys have to go to the
    // line edit inside it.
    auto *editor = page->gridValues->findChild<TQKSprachEdit *>(u"TextEditor"_s);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetLanguage(), catalogue.GetViewerLanguage());
    auto *line = editor->findChild<QLineEdit *>();
    ASSERT_NE(line, nullptr);
    line->selectAll();
    QTest::keyClicks(line, u"Ab Werk"_s);
    editor->ShowLanguageText();
    page->gridValues->setCurrentCell(2, TfrmListEditConfig::ColumnText); // leaves the editor
    EXPECT_EQ(page->gridValues->item(0, TfrmListEditConfig::ColumnText)->text(), u"Ab Werk"_s);

    ASSERT_TRUE(page->Save());
    // A second configuration object reads the file again, so values held in memory by the first
    // cannot hide a failed save.
    TOrderZubConfig reopened;
    ASSERT_TRUE(reopened.OpenConfigFile(m_quotationPath, true));
    // The default of -1 keeps a missing attribute apart from a stored count.
    EXPECT_EQ(reopened.ReadAttributeInteger(LookupFieldsKey.toString(), u"Count"_s, -1), 2);
    TLookupFields read;
    // Load is used and not LoadOrBuiltIn, which could fill in the built-in lists if nothing had
    // been saved.
    read.Load(reopened, LookupFieldsKey.toString());
    ASSERT_EQ(read.Count(), 2);
    EXPECT_EQ(read.Field(0).KeyAt(0), u"EXW"_s);
    EXPECT_EQ(read.Field(0).TextsAt(0).GetText(catalogue.GetViewerLanguage()), u"Ab Werk"_s);
    // The second value was never edited, yet it must be stored with a text for each viewer
    // language.
    for (const QString &language : catalogue.GetViewerLanguages(false))
        EXPECT_TRUE(read.Field(0).TextsAt(1).HasLanguage(language)) << language.toStdString();
}

} // namespace
