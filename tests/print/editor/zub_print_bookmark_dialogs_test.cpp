// The PDF bookmark and named text dialogs: what OK stores, and that cancel
// and a cancelled new entry leave the setting as it was.

#include "print/editor/widgets/zub_print_bookmark_dialogs.h"
#include "print/editor/widgets/zub_print_editor_services.h"

#include "print/zub_print_catalog_layout.h"

#include "config/zub_config.h"
#include "controls/zub_sprach_edit.h"

#include "support/zub_test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace
{

// Checks how the two dialogs pass edits between widgets and data. Each fixture test calls Init on
// a property holding languages 1 and 3 and the texts A, B and C, then works the dialog's widgets
// directly. Changes to the text list gather in the dialog's WorkingCopy; ClickOk carries them to
// the property and ClickCancel drops them. btnNew asks a registered callback for the new entry, so
// its answer has to be set before the click. The last test runs the named text dialog itself on a
// plain TNamedTextData.
class PrintBookmarkDialogs : public testing::Test
{
protected:
    void SetUp() override
    {
        // Languages count from 1 while the check boxes count from 0, so 1 and 3 tick boxes 0 and 2
        // of the five.
        property.Languages = { 1, 3 };
        property.UserModuleTextsActive = true;
        for (const QString &name : { u"A"_s, u"B"_s, u"C"_s })
            property.UserModuleTexts.AddNew()->Name = name;
    }
    // The registration is not part of the fixture and would outlast the test, so the program's own
    // editors are put back here.
    void TearDown() override { RegisterPrintEditorServices(); }

    // The user's answer to the named text dialog: a name, or cancel (empty).
    static void AnswerNamedText(const QString &name)
    {
        // The name is captured by value because the callback runs later, on the btnNew click. A
        // second call replaces the first answer, which lets one test cancel first and confirm
        // afterwards.
        RegisterPrintPropertyEditor(
            u"TNamedTextData"_s, [name](TPrintProperty &text, const QPoint &) {
                // 2 reports a cancelled entry and 1 a confirmed one; on cancel the text is not
                // touched.
                if (name.isEmpty())
                    return 2;
                static_cast<TNamedTextData &>(text).Name = name;
                return 1;
            });
    }

    static QStringList Names(const TNamedTextDataList &texts)
    {
        QStringList names;
        for (int i = 0; i < texts.Count(); ++i)
            names << texts.GetItem(i)->Name;
        return names;
    }

    TPrintPropertyPDFBookMarks property { u"PDFBookmarks"_s, nullptr, QString() };
};

TEST_F(PrintBookmarkDialogs, Languages_CheckedAsStoredAndStoredAsChecked)
{
    TFormPrintPropertyDlgPDFBookmarks dialog;
    dialog.Init(property);
    QList<bool> checked;
    for (QCheckBox *box : dialog.CheckBoxLanguage)
        checked << box->isChecked();
    EXPECT_EQ(checked, (QList<bool> { true, false, true, false, false }));
    dialog.ClickOk();
    EXPECT_EQ(property.Languages, (QList<qint32> { 1, 3 }));

    // A second dialog starts from what the first one stored. Unticking every box has to store an
    // empty list, not keep 1 and 3, and the named texts must come through OK unchanged.
    TFormPrintPropertyDlgPDFBookmarks none;
    none.Init(property);
    for (QCheckBox *box : none.CheckBoxLanguage)
        box->setChecked(false);
    none.GroupBoxUseRootNode->setChecked(true);
    none.ClickOk();
    EXPECT_TRUE(property.Languages.isEmpty());
    EXPECT_TRUE(property.RootNodeActive);
    EXPECT_EQ(Names(property.UserModuleTexts), (QStringList { u"A"_s, u"B"_s, u"C"_s }));
}

TEST_F(PrintBookmarkDialogs, CancelAfterDeleting_KeepsEveryNamedText)
{
    TFormPrintPropertyDlgPDFBookmarks dialog;
    dialog.Init(property);
    // Row 1 is B. Once it is deleted C moves up to row 1, so the second click deletes C without a
    // new selection; A remains in the list but is not selected in its place.
    dialog.ListBoxUserDefinedModuleTexts->setCurrentRow(1);
    dialog.btnDelete->click();
    // the one that followed is selected
    EXPECT_EQ(dialog.ListBoxUserDefinedModuleTexts->currentRow(), 1);
    EXPECT_EQ(Names(dialog.WorkingCopy().UserModuleTexts), (QStringList { u"A"_s, u"C"_s }));
    dialog.btnDelete->click();
    // the last one gone: nothing selected, nothing to edit or move
    EXPECT_EQ(dialog.ListBoxUserDefinedModuleTexts->currentRow(), -1);
    for (QPushButton *button : { dialog.btnEdit, dialog.btnDelete, dialog.btnUp, dialog.btnDown })
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    dialog.ClickCancel();
    EXPECT_EQ(Names(property.UserModuleTexts), (QStringList { u"A"_s, u"B"_s, u"C"_s }));
}

TEST_F(PrintBookmarkDialogs, NewCancelled_LeavesTheListAndNewConfirmedIsSelected)
{
    TFormPrintPropertyDlgPDFBookmarks dialog;
    dialog.Init(property);
    AnswerNamedText(QString());
    dialog.btnNew->click();
    EXPECT_EQ(dialog.ListBoxUserDefinedModuleTexts->count(), 3);
    EXPECT_EQ(
        Names(dialog.WorkingCopy().UserModuleTexts), (QStringList { u"A"_s, u"B"_s, u"C"_s }));

    AnswerNamedText(u"D"_s);
    // D is added behind C at row 3 and selected, so btnUp acts on it at once: A, B, C, D becomes
    // A, B, D, C and the selection follows D to row 2.
    dialog.btnNew->click();
    EXPECT_EQ(dialog.ListBoxUserDefinedModuleTexts->currentRow(), 3);
    dialog.btnUp->click();
    EXPECT_EQ(Names(dialog.WorkingCopy().UserModuleTexts),
        (QStringList { u"A"_s, u"B"_s, u"D"_s, u"C"_s }));
    EXPECT_EQ(dialog.ListBoxUserDefinedModuleTexts->currentRow(), 2);
    dialog.ClickOk();
    EXPECT_EQ(Names(property.UserModuleTexts), (QStringList { u"A"_s, u"B"_s, u"D"_s, u"C"_s }));
}

TEST(PrintNamedTextDialog, TypedPartsListTypeIsStoredAsTypedAndCancelStoresNothing)
{
    TNamedTextData text;
    text.Name = u"Standard"_s;
    text.FormatString = u"Text"_s;
    {
        TFormPrintPropertyDlgNamedTextData dialog;
        dialog.Init(text);
        EXPECT_EQ(dialog.ComboBoxTyp->currentText(), u"Standard"_s);
        dialog.ComboBoxTyp->setCurrentText(u"Eigene Liste"_s);
        dialog.ClickCancel();
        EXPECT_EQ(text.Name, u"Standard"_s);
    }
    TFormPrintPropertyDlgNamedTextData dialog;
    dialog.Init(text);
    // For a text that is not among its entries, setCurrentText has an effect only while the combo
    // box is editable.
    dialog.ComboBoxTyp->setCurrentText(u"Eigene Liste"_s);
    dialog.ClickOk();
    EXPECT_EQ(text.Name, u"Eigene Liste"_s);
    EXPECT_EQ(text.FormatString, u"Text"_s);
}

} // namespace
