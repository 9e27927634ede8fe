// The layout editor's property dialogs from the print layouts window: the
// user picks the heading of the parts-list print's drawing page, gives it a
// frame line on top by clicking the side in the frame editor, makes it wider
// in the position dialog, and saves. The stored layout holds both. The
// heading's filter is built in the row filter editor through its popup menu.
// The page number's format is typed into the data-bound text editor, and a
// form field inserted on the drawing page gets four boxes with thicker
// bottom lines in the form-field style editor.

#include "zub_journey_helpers.h"

#include "controls/zub_adv_string_grid.h"
#include "controls/zub_float_spin_edit.h"
#include "controls/zub_param_list_box.h"
#include "controls/zub_pen_width_combo.h"
#include "controls/zub_sprach_edit.h"
#include "print/editor/widgets/zub_dlg_print_row_property.h"
#include "print/editor/widgets/zub_formular_field_dlg.h"
#include "print/editor/widgets/zub_print_layouts_form.h"
#include "print/editor/widgets/zub_print_object_properties.h"
#include "print/editor/widgets/zub_print_property_dlg_database_field.h"
#include "print/editor/widgets/zub_print_property_dlg_database_field_help_dlg.h"
#include "print/editor/widgets/zub_print_property_dlg_grouping.h"
#include "print/editor/widgets/zub_print_property_dlg_index_data.h"
#include "print/editor/widgets/zub_print_property_dlg_position.h"
#include "print/editor/widgets/zub_print_property_dlg_sort_field.h"
#include "print/editor/widgets/zub_rahmen_dlg.h"
#include "print/runs/zub_print_stk_liste.h"
#include "print/zub_print_catalog_layout.h"
#include "print/zub_print_layout_data_text.h"
#include "print/zub_print_layout_field_lists.h"
#include "print/zub_print_layout_objects.h"
#include "print/zub_print_layout_page_control.h"
#include "print/zub_print_layout_structure.h"
#include "print/zub_print_partslist_objects.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"

#include "config/zub_config.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>

using namespace zubtest;
using namespace Qt::StringLiterals;

namespace
{

// Fixture of the dialog journeys. The tests open the layouts window from the menu, click a node in
// its tree so that PropertyForm() shows that node, and click a value link there to open a modal
// dialog. The dialog is answered by a handler handed to WhenModal beforehand, with non-interactive
// mode switched off for that stretch. Results are read from the live node first; where the journey
// saves, they are read again from layouts freshly loaded out of the configuration.
class LayoutDialogsJourney : public TProgramTest
{
protected:
    void TearDown() override
    {
        // The tests switch this off around their dialogs, and a failed ASSERT leaves the test body
        // before it is switched on again. TearDown still runs in that case, so the mode is
        // restored here, ahead of the base class's own teardown.
        SetNonInteractive(true);
        TProgramTest::TearDown();
    }

    // The picture of one window, build/journeys/<name>.png.
    static void SaveWidgetPicture(QWidget &widget, const QString &name)
    {
        const QString pictures = QString::fromUtf8(ZUB_JOURNEY_PICTURES);
        // QImage::save does not create directories and would return false without this one. mkpath
        // also succeeds when the path already exists, so repeated calls do no harm.
        QDir().mkpath(pictures);
        EXPECT_TRUE(widget.grab().toImage().save(pictures + u'/' + name + u".png"_s, "PNG"));
    }

    // A click on the value link of the property's line.
    static void ClickValueOf(TFormPrintObjectProperties &inspector, const QString &key)
    {
        const int line = inspector.LineOfKey(key);
        // A negative line means the inspector has no property with this key. The ASSERT leaves
        // just this helper, not the calling test; the caller then fails at its wait, because the
        // dialog's handler has not run and its flag is still false.
        ASSERT_GE(line, 0) << key.toStdString();
        TQKMyHTMLListBox *list = inspector.ParameterList->ListBox();
        // The link rectangle is used in viewport coordinates, so the line has to be scrolled into
        // view before the rectangle is taken. In the other order the click would go to where the
        // link was before scrolling.
        list->scrollToItem(list->item(line));
        const QRect link = list->FirstLinkRect(line);
        ASSERT_FALSE(link.isEmpty());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, link.center());
    }
};

TEST_F(LayoutDialogsJourney, FrameAndWidthOfTheHeading_AreSavedWithTheLayout)
{
    StartProgram();
    ChooseFromMenu(*window, u"Optionen1"_s, u"mnu_PrintLayouts"_s);
    TFormPrintLayouts *layouts = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        // The lookup is repeated until the window exists and shows, since it may not be there
        // directly after the menu choice. The pointer is tested before isVisible, and through the
        // reference capture it stays set for the rest of the test.
        layouts = window->findChild<TFormPrintLayouts *>();
        return layouts && layouts->isVisible();
    }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(layouts));

    QTreeWidget *tree = layouts->TreeNodes;
    QTreeWidgetItem *heading = nullptr;
    // The iterator walks the tree from top to bottom, parents before children, and the cast gives
    // null for nodes of other classes. The break keeps the first heading; a later one on another
    // page is not looked at.
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if (dynamic_cast<TPrintViewerStkLstHeading *>(TFormPrintLayouts::NodeOf(*it))) {
            heading = *it;
            break;
        }
    }
    ASSERT_NE(heading, nullptr);
    // Scrolling also opens collapsed parents of the item. Without it visualItemRect could be empty
    // or lie outside the viewport, and the click would miss the line.
    tree->scrollToItem(heading);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(heading).center());
    Settle();
    auto *node = dynamic_cast<TPrintViewerStkLstHeading *>(TFormPrintLayouts::NodeOf(heading));
    auto *inspector = qobject_cast<TFormPrintObjectProperties *>(layouts->PropertyForm());
    ASSERT_NE(inspector, nullptr);
    // Makes sure the inspector has followed the click. Otherwise the dialogs below would edit one
    // node while the checks read another.
    ASSERT_EQ(inspector->GetNode(0), node);
    // Whatever frame the heading came with is cleared, so that the drawn top side and the undrawn
    // left side checked later come from the dialog alone.
    node->Frame->Frame.Reset();

    // the frame: width 3, then a click on the top side of the drawing
    SetNonInteractive(false);
    bool framed = false;
    // The handler is registered before the click that opens the dialog, because a modal dialog can
    // hold that click until it is closed. Code placed after the click would come too late to
    // answer it.
    WhenModal<TFormRahmenDlg>([&](TFormRahmenDlg &dialog) {
        dialog.PenWidthCombo->setFocus();
        // Two Down keys move two entries on from the preset width. The check of the text pins the
        // entry reached, since the same 3 is expected as the width of the stored side; a change to
        // the entries or the preset shows up here first.
        QTest::keyClick(dialog.PenWidthCombo, Qt::Key_Down);
        QTest::keyClick(dialog.PenWidthCombo, Qt::Key_Down);
        EXPECT_EQ(dialog.PenWidthCombo->currentText(), u"3"_s);
        // The point is in the preview's own pixels and has to lie on the top side as drawn there,
        // so it depends on the layout of that drawing. The click must also take the list to row 2,
        // its third entry, which fits the custom kind checked after OK.
        QTest::mouseClick(dialog.pbPreview, Qt::LeftButton, {}, QPoint(66, 18));
        EXPECT_EQ(dialog.List->currentRow(), 2);
        framed = true;
        QTest::mouseClick(dialog.ButtonPanel->GetButton(btOK), Qt::LeftButton);
    });
    ClickValueOf(*inspector, u"Frame"_s);
    // Both conditions are needed. Before the dialog opens there is no modal widget either, so that
    // half alone would be true at once; the flag alone is set while the dialog is still open,
    // before its OK is clicked.
    ASSERT_TRUE(WaitUntil([&] { return framed && QApplication::activeModalWidget() == nullptr; }));
    EXPECT_EQ(node->Frame->Frame.Kind, fkCustom);
    // The side compares as a pair: drawn, with width 3. The left side checked next shows that
    // clicking one side did not draw its neighbour.
    EXPECT_EQ(node->Frame->Frame.Top, (TPrintFrameSide { true, 3 }));
    EXPECT_FALSE(node->Frame->Frame.Left.Drawn);

    // the width typed into the position dialog: 12.5 cm
    bool placed = false;
    WhenModal<TFormPrintPropertyDlgPosition>([&](TFormPrintPropertyDlgPosition &dialog) {
        // The present width is selected so that the typed digits replace it instead of being added
        // to it.
        dialog.EditWidth->selectAll();
        // The decimal sign comes from the locale of the field itself, giving 12,5 or 12.5. A fixed
        // sign could be refused or misread under another locale, and the width would come out
        // wrong.
        QTest::keyClicks(
            dialog.EditWidth, u"12"_s + dialog.EditWidth->locale().decimalPoint() + u"5"_s);
        EXPECT_FALSE(dialog.PaintBox->isHidden());
        placed = true;
        QTest::mouseClick(dialog.ButtonPanel->GetButton(btOK), Qt::LeftButton);
    });
    ClickValueOf(*inspector, u"Pos"_s);
    ASSERT_TRUE(WaitUntil([&] { return placed && QApplication::activeModalWidget() == nullptr; }));
    SetNonInteractive(true);
    // The dialog takes centimetres while the node holds tenths of a millimetre: 12.5 cm is 125 mm,
    // so 1250. The same unit is expected after reloading.
    EXPECT_DOUBLE_EQ(node->Pos->Position.Width, 1250);

    // saved
    TQKControlButton *save = layouts->ButtonPanel->GetButtonByName(u"btnSave"_s);
    ASSERT_NE(save, nullptr);
    // The enabled button is checked before the click, since a click on a disabled button does
    // nothing and the failure would then first show up in IsModified or in the reloaded layout.
    ASSERT_TRUE(save->isEnabled());
    QTest::mouseClick(save, Qt::LeftButton);
    Settle();
    EXPECT_FALSE(layouts->IsModified());

    // A second layout object is filled straight from the configuration. It shares no nodes with
    // the window, so the checks on it see what was written and not what the editor still holds in
    // memory. It gets a list as its parent before it is loaded.
    TPrintConfigStkListe stored(nullptr);
    TPrintConfigList list(nullptr, window->Config());
    stored.SetParent(&list);
    stored.LoadLayout(*window->Config());
    TPrintViewerStkLstHeading *storedHeading = nullptr;
    // The search calls itself, which a lambda held in an auto variable could not do by name, hence
    // std::function. It goes depth first, and the test of storedHeading in the loop ends the
    // search on every level once a heading is found.
    std::function<void(TPrintConfigBaseObject &)> find = [&](TPrintConfigBaseObject &at) {
        for (int i = 0; i < at.GetChildCount() && !storedHeading; ++i) {
            storedHeading = dynamic_cast<TPrintViewerStkLstHeading *>(at.GetChild(i));
            if (!storedHeading)
                find(*at.GetChild(i));
        }
    };
    find(stored);
    ASSERT_NE(storedHeading, nullptr);
    EXPECT_EQ(storedHeading->Frame->Frame.Top, (TPrintFrameSide { true, 3 }));
    EXPECT_DOUBLE_EQ(storedHeading->Pos->Position.Width, 1250);

    const QString pictures = QString::fromUtf8(ZUB_JOURNEY_PICTURES);
    QDir().mkpath(pictures);
    EXPECT_TRUE(layouts->grab().toImage().save(pictures + u"/layout_dialogs.png"_s, "PNG"));
    layouts->close();
    // The journey also fails if the program logged a missing handler on the way, even when the
    // results checked above are right.
    EXPECT_TRUE(TProgramLog::Instance().LinesWith(u"no handler registered"_s).isEmpty());
}

TEST_F(LayoutDialogsJourney, FilterOfTheHeading_BuiltThroughTheGridsMenu_IsTakenOnOk)
{
    StartProgram();
    ChooseFromMenu(*window, u"Optionen1"_s, u"mnu_PrintLayouts"_s);
    TFormPrintLayouts *layouts = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        // As in the test before, the window is looked up again until it exists and is visible.
        layouts = window->findChild<TFormPrintLayouts *>();
        return layouts && layouts->isVisible();
    }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(layouts));
    QTreeWidget *tree = layouts->TreeNodes;
    QTreeWidgetItem *heading = nullptr;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        // The first heading in tree order is taken, the same node that the frame journey edits.
        if (dynamic_cast<TPrintViewerStkLstHeading *>(TFormPrintLayouts::NodeOf(*it))) {
            heading = *it;
            break;
        }
    }
    ASSERT_NE(heading, nullptr);
    tree->scrollToItem(heading);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(heading).center());
    Settle();
    auto *node = dynamic_cast<TPrintViewerStkLstHeading *>(TFormPrintLayouts::NodeOf(heading));
    auto *inspector = qobject_cast<TFormPrintObjectProperties *>(layouts->PropertyForm());
    ASSERT_NE(inspector, nullptr);

    // "(" and ")" through the popup menu of the grid, then moved left
    SetNonInteractive(false);
    bool filtered = false;
    WhenModal<TFormDlgPrintRowProperty>([&](TFormDlgPrintRowProperty &dialog) {
        // With no filter entry yet the row panel has to be hidden; it is checked before the first
        // token is added.
        EXPECT_TRUE(dialog.pnlRow->isHidden());
        for (const QString &token : { u"("_s, u")"_s }) {
            // The submenu is found by its object name and its entries by their text. They are
            // triggered directly, so the menu need not be open, and a missing submenu stops the
            // handler before a null pointer is used.
            QMenu *newMenu = dialog.popGrid->findChild<QMenu *>(u"PopupButtonNew"_s);
            ASSERT_NE(newMenu, nullptr);
            for (QAction *action : newMenu->actions()) {
                if (action->text() == token)
                    action->trigger();
            }
        }
        // The two tokens were added as "(" and then ")". Moving the current one, the last added,
        // to the left exchanges them, so ")" comes first. The grid shows it here, and item 0 of
        // the node's filter shows it after OK.
        dialog.MoveLeft();
        EXPECT_EQ(dialog.GridFilter->Cell(0, 1), u")"_s);
        filtered = true;
        QTest::mouseClick(dialog.ButtonPanel->GetButton(btOK), Qt::LeftButton);
    });
    const int line = inspector->LineOfKey(u"Filter"_s);
    ASSERT_GE(line, 0);
    TQKMyHTMLListBox *list = inspector->ParameterList->ListBox();
    list->scrollToItem(list->item(line));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->FirstLinkRect(line).center());
    ASSERT_TRUE(
        WaitUntil([&] { return filtered && QApplication::activeModalWidget() == nullptr; }));
    SetNonInteractive(true);
    // Exactly the two tokens must be there, so the heading is expected to have had no filter
    // before. The count is asserted because item 0 is read on the next line.
    ASSERT_EQ(node->Filter->GetItemCount(), 2);
    EXPECT_EQ(node->Filter->GetItem(0)->Operator->Operator, u")"_s);

    const QString pictures = QString::fromUtf8(ZUB_JOURNEY_PICTURES);
    QDir().mkpath(pictures);
    EXPECT_TRUE(layouts->grab().toImage().save(pictures + u"/layout_filter.png"_s, "PNG"));
    // The filter was checked in the node and has not been saved. Non-interactive mode is back on
    // before this close, which happens with the change still pending.
    layouts->close();
}

TEST_F(LayoutDialogsJourney, PageNumberFormatAndFormFieldBoxes_AreSavedWithTheLayout)
{
    StartProgram();
    ChooseFromMenu(*window, u"Optionen1"_s, u"mnu_PrintLayouts"_s);
    TFormPrintLayouts *layouts = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        layouts = window->findChild<TFormPrintLayouts *>();
        return layouts && layouts->isVisible();
    }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(layouts));
    QTreeWidget *tree = layouts->TreeNodes;
    // Clicks the first node that the predicate accepts and returns it, or null when none fits. The
    // predicates cast the node and test the result, so they also cope with a null node. After the
    // click the events are processed, so the property form can be read directly.
    const auto click = [&](const std::function<bool(TPrintConfigBaseObject *)> &wanted) {
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            if (wanted(TFormPrintLayouts::NodeOf(*it))) {
                tree->scrollToItem(*it);
                QTest::mouseClick(
                    tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(*it).center());
                Settle();
                return TFormPrintLayouts::NodeOf(*it);
            }
        }
        // The cast gives this return the same type as the one in the loop. A lambda without a
        // stated return type needs both to agree, and a bare nullptr would not.
        return static_cast<TPrintConfigBaseObject *>(nullptr);
    };
    // The name goes through TranslateW so that it compares equal to the node's name in the
    // language the program runs in. It is kept for the search in the reloaded layout too.
    const QString pageNumberName = TranslateW(u"!!Seitenzahl"_s);

    // the page number of the parts-list print: two fields and a format string
    auto *number = dynamic_cast<TPrintDataTextObject *>(click([&](TPrintConfigBaseObject *node) {
        auto *text = dynamic_cast<TPrintDataTextObject *>(node);
        return text && text->Name() == pageNumberName;
    }));
    ASSERT_NE(number, nullptr);
    auto *inspector = qobject_cast<TFormPrintObjectProperties *>(layouts->PropertyForm());
    ASSERT_NE(inspector, nullptr);
    SetNonInteractive(false);
    bool formatted = false;
    QString language;
    WhenModal<TFormPrintPropertyDlgDataBaseField>([&](TFormPrintPropertyDlgDataBaseField &dialog) {
        EXPECT_EQ(dialog.ComboArtX->currentText(), TranslateW(u"!!Formatiertes Feld"_s));
        // The two fields are there before the edit and must still be there after it, as the count
        // after OK checks; the journey changes the format string alone.
        EXPECT_EQ(dialog.ListBoxFields->count(), 2);
        // no print languages in this layout: the text of a language
        EXPECT_TRUE(dialog.GroupSprache->isHidden());
        QLineEdit *edit = dialog.SprachMemoFormat->Editor();
        ASSERT_NE(edit, nullptr);
        // The language has to be noted while the dialog exists. The format is held per language,
        // and both later GetText calls need the very one that was typed into here.
        language = dialog.SprachMemoFormat->GetLanguage();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, u"%1 / %2"_s);
        formatted = true;
        QDir().mkpath(QString::fromUtf8(ZUB_JOURNEY_PICTURES));
        dialog.grab().save(QString::fromUtf8(ZUB_JOURNEY_PICTURES) + u"/layout_text_editor.png"_s);
        QTest::mouseClick(dialog.ButtonPanel->GetButton(btOK), Qt::LeftButton);
    });
    ClickValueOf(*inspector, u"Text"_s);
    ASSERT_TRUE(
        WaitUntil([&] { return formatted && QApplication::activeModalWidget() == nullptr; }));
    // The dialog did not show its language group, so OK is expected to leave the user language at
    // -1. The reloaded layout is checked for the same value.
    EXPECT_EQ(number->Text->UserLanguage, -1);
    EXPECT_EQ(number->Text->FormatStringMulti.GetText(language), u"%1 / %2"_s);
    EXPECT_EQ(number->Text->GetFieldCount(), 2);

    // a form field inserted on the drawing page
    ASSERT_NE(click([&](TPrintConfigBaseObject *node) {
        auto *page = dynamic_cast<TPrintPage *>(node);
        return page && page->Name() == TranslateW(u"!!Zeichnung"_s);
    }),
        nullptr);
    TQKControlButton *insert = layouts->ButtonPanel->GetButtonByName(u"btnInsert"_s);
    ASSERT_NE(insert, nullptr);
    // The drawing page has just been selected; inserting has to be possible there before the
    // button is clicked.
    ASSERT_TRUE(insert->isEnabled());
    QTest::mouseClick(insert, Qt::LeftButton);
    QMenu *menu = nullptr;
    // The menu is waited for until it is visible, because the click below goes to the place where
    // the entry is laid out in the open menu.
    ASSERT_TRUE(WaitUntil([&] {
        menu = layouts->findChild<QMenu *>(u"MenuInsert"_s);
        return menu && menu->isVisible();
    }));
    // The entries of the insert menu carry the class name of the object they insert as their
    // object name, so the entry is found whatever language its text is in.
    QAction *entry = menu->findChild<QAction *>(u"TPrintDataTextFormularObject"_s);
    ASSERT_NE(entry, nullptr);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    Settle();
    // The object just inserted is expected to be the tree's current item. If the insertion did
    // nothing, the current item would still be the page and the cast would give null.
    auto *field = dynamic_cast<TPrintDataTextFormularObject *>(
        TFormPrintLayouts::NodeOf(tree->currentItem()));
    ASSERT_NE(field, nullptr);
    // The form is fetched again because it belongs to the selected node, and the selection has
    // moved from the page number to the new field. The pointer from before must not be relied on.
    inspector = qobject_cast<TFormPrintObjectProperties *>(layouts->PropertyForm());
    ASSERT_NE(inspector, nullptr);
    bool boxed = false;
    WhenModal<TFormFormularFieldDlg>([&](TFormFormularFieldDlg &dialog) {
        dialog.EditCharCount->setFocus();
        dialog.EditCharCount->selectAll();
        QTest::keyClicks(dialog.EditCharCount, u"4"_s);
        // Typing 4 has to give the selection list five entries, one more than there are boxes. The
        // list is left at its preset entry, so the line width chosen next is not aimed at a box
        // picked by the test.
        EXPECT_EQ(dialog.ComboBoxFieldSelect->count(), 5);
        TPenWidthCombo *bottom = dialog.LineCombos[3];
        bottom->setFocus();
        QTest::keyClick(bottom, Qt::Key_Down);
        QTest::keyClick(bottom, Qt::Key_Down);
        // Two Down keys must end on index 3, so the preset is index 1. The same 3 is expected as
        // the bottom line of the boxes.
        EXPECT_EQ(bottom->currentIndex(), 3);
        boxed = true;
        dialog.grab().save(QString::fromUtf8(ZUB_JOURNEY_PICTURES) + u"/layout_form_field.png"_s);
        QTest::mouseClick(dialog.ButtonPanel->GetButton(btOK), Qt::LeftButton);
    });
    ClickValueOf(*inspector, u"FormularFieldOptions"_s);
    ASSERT_TRUE(WaitUntil([&] { return boxed && QApplication::activeModalWidget() == nullptr; }));
    SetNonInteractive(true);
    ASSERT_EQ(field->FormularFieldOptions->GetCellCount(), 4);
    // The last box is checked here and the first one after reloading. Together they show that the
    // width reached both ends of the row of four.
    EXPECT_EQ(field->FormularFieldOptions->GetCell(3)->LineBottom, 3);

    // saved
    TQKControlButton *save = layouts->ButtonPanel->GetButtonByName(u"btnSave"_s);
    ASSERT_NE(save, nullptr);
    ASSERT_TRUE(save->isEnabled());
    QTest::mouseClick(save, Qt::LeftButton);
    Settle();
    EXPECT_FALSE(layouts->IsModified());

    TPrintConfigStkListe stored(nullptr);
    TPrintConfigList list(nullptr, window->Config());
    stored.SetParent(&list);
    stored.LoadLayout(*window->Config());
    TPrintDataTextObject *storedNumber = nullptr;
    TPrintDataTextFormularObject *storedField = nullptr;
    // This search has no early end and visits the whole layout. The page number keeps its first
    // match, while the form field would end up as the last one found; the journey inserted a
    // single one.
    std::function<void(TPrintConfigBaseObject &)> find = [&](TPrintConfigBaseObject &at) {
        for (int i = 0; i < at.GetChildCount(); ++i) {
            TPrintConfigBaseObject *child = at.GetChild(i);
            // The form field's class is tested first, so that such an object cannot be taken for
            // the page number, even if it should also pass the cast to the text class.
            if (auto *formField = dynamic_cast<TPrintDataTextFormularObject *>(child))
                storedField = formField;
            else if (auto *text = dynamic_cast<TPrintDataTextObject *>(child);
                     text && text->Name() == pageNumberName && !storedNumber)
                storedNumber = text;
            find(*child);
        }
    };
    find(stored);
    ASSERT_NE(storedNumber, nullptr);
    EXPECT_EQ(storedNumber->Text->UserLanguage, -1);
    EXPECT_EQ(storedNumber->Text->FormatStringMulti.GetText(language), u"%1 / %2"_s);
    ASSERT_NE(storedField, nullptr);
    ASSERT_EQ(storedField->FormularFieldOptions->GetCellCount(), 4);
    EXPECT_EQ(storedField->FormularFieldOptions->GetCell(0)->LineBottom, 3);

    const QString pictures = QString::fromUtf8(ZUB_JOURNEY_PICTURES);
    QDir().mkpath(pictures);
    EXPECT_TRUE(layouts->grab().toImage().save(pictures + u"/layout_text_dialogs.png"_s, "PNG"));
    layouts->close();
    EXPECT_TRUE(TProgramLog::Instance().LinesWith(u"no handler registered"_s).isEmpty());
}

// The sort of the parts-list entries, the page index of a page and the
// grouping of a catalogue layout's keyword index, each through its
// property's link in the inspector, saved with the layouts.
TEST_F(LayoutDialogsJourney, SortIndexAndGrouping_EditedThroughTheInspector_AreSaved)
{
    StartProgram();
    // the catalogue brings a catalogue layout of its own, with a keyword index
    TZubConfig &config = *window->Config();
    ChooseFromMenu(*window, u"Optionen1"_s, u"mnu_PrintLayouts"_s);
    TFormPrintLayouts *layouts = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        layouts = window->findChild<TFormPrintLayouts *>();
        return layouts && layouts->isVisible();
    }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(layouts));
    QTreeWidget *tree = layouts->TreeNodes;
    // Selects the line of a given node and returns the inspector, or null when another kind of
    // form is shown. A node without a line is not reported: the form of the earlier selection
    // would come back. Checking GetNode(0), as is done for the section, rules that out.
    const auto clickNode = [&](const auto *wanted) {
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            if (TFormPrintLayouts::NodeOf(*it) != wanted)
                continue;
            tree->scrollToItem(*it);
            QTest::mouseClick(
                tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(*it).center());
            Settle();
        }
        return qobject_cast<TFormPrintObjectProperties *>(layouts->PropertyForm());
    };
    // The node class is deduced from the pointer passed in, so one lambda serves sections, pages
    // and catalogue layouts. The pointer is cleared first because the loop runs only while nothing
    // is found; the first match in tree order wins.
    const auto findNode = [&]<class TNode>(TNode *&found) {
        found = nullptr;
        for (QTreeWidgetItemIterator it(tree); *it && !found; ++it)
            found = dynamic_cast<TNode *>(TFormPrintLayouts::NodeOf(*it));
        return found != nullptr;
    };

    // the parts-list entries sorted by the catalogue's name column
    TPrintDataObjectStkListeViewerSection *section = nullptr;
    ASSERT_TRUE(findNode(section));
    TFormPrintObjectProperties *inspector = clickNode(section);
    ASSERT_NE(inspector, nullptr);
    ASSERT_EQ(inspector->GetNode(0), section);
    // Existing sort fields are removed, so that the count of 1 after OK means exactly the field
    // added in the dialog.
    section->StuecklistenSort->Clear();
    SetNonInteractive(false);
    bool sorted = false;
    WhenModal<TFormPrintPropertyDlgSortField>([&](TFormPrintPropertyDlgSortField &dialog) {
        QTest::mouseClick(dialog.ButtonNew, Qt::LeftButton);
        // The picker is tested after the click on the new button, since the typing goes into its
        // input field. The typed name must show up in row 0 of the list at once, before OK.
        ASSERT_NE(dialog.Picker, nullptr);
        dialog.Picker->EditDataBase->setFocus();
        QTest::keyClicks(dialog.Picker->EditDataBase, u"KATALOG.K_NAME"_s);
        EXPECT_EQ(dialog.ListBoxFields->item(0)->text(), u"KATALOG.K_NAME"_s);
        SaveWidgetPicture(dialog, u"layout_sort"_s);
        sorted = true;
        QTest::mouseClick(dialog.ButtonPanel->GetButton(btOK), Qt::LeftButton);
    });
    ClickValueOf(*inspector, u"StuecklistenSort"_s);
    ASSERT_TRUE(WaitUntil([&] { return sorted && QApplication::activeModalWidget() == nullptr; }));
    ASSERT_EQ(section->StuecklistenSort->GetFieldCount(), 1);
    EXPECT_EQ(section->StuecklistenSort->GetField(0)->Value, u"KATALOG.K_NAME"_s);

    // the drawing page joins the page index with one fixed text
    TPrintPage *page = nullptr;
    ASSERT_TRUE(findNode(page));
    inspector = clickNode(page);
    ASSERT_NE(inspector, nullptr);
    bool indexed = false;
    WhenModal<TFormPrintPropertyDlgPageIndexData>([&](TFormPrintPropertyDlgPageIndexData &dialog) {
        // Space toggles the check of the group box, so this relies on the page not being in the
        // index yet. If it were, the key would switch it off and the check of PageIsInPageIndex
        // would fail.
        dialog.GroupBoxList->setFocus();
        QTest::keyClick(dialog.GroupBoxList, Qt::Key_Space);
        QTest::mouseClick(dialog.ButtonNew, Qt::LeftButton);
        ASSERT_NE(dialog.Picker, nullptr);
        QComboBox *kinds = dialog.Picker->ComboArt;
        ASSERT_GE(kinds->findData(int(tdkFixedText)), 0);
        kinds->setFocus();
        // The kind is reached with Down keys, as a user would. The loop is limited by the number
        // of entries, so it ends even if the kind is not reached; going downwards, it needs the
        // kind at or below the preset entry.
        for (int i = 0; i < kinds->count() && kinds->currentData() != int(tdkFixedText); ++i)
            QTest::keyClick(kinds, Qt::Key_Down);
        dialog.Picker->EditStatic->setFocus();
        QTest::keyClicks(dialog.Picker->EditStatic, u"Zeichnung"_s);
        indexed = true;
        QTest::mouseClick(dialog.ButtonPanel->GetButton(btOK), Qt::LeftButton);
    });
    ClickValueOf(*inspector, u"PageIndexData"_s);
    ASSERT_TRUE(WaitUntil([&] { return indexed && QApplication::activeModalWidget() == nullptr; }));
    EXPECT_TRUE(page->PageIndexData->PageIsInPageIndex);
    ASSERT_EQ(page->PageIndexData->GetFieldCount(), 1);
    EXPECT_EQ(page->PageIndexData->GetField(0)->ValueTyp, tdkFixedText);

    // the keyword index grouped, at most three values
    TPrintConfig *catalogue = nullptr;
    ASSERT_TRUE(findNode(catalogue));
    inspector = clickNode(catalogue);
    ASSERT_NE(inspector, nullptr);
    bool grouped = false;
    WhenModal<TFormPrintPropertyDlgGrouping>([&](TFormPrintPropertyDlgGrouping &dialog) {
        dialog.GroupBoxEnabled->setFocus();
        // Both groups are toggled with Space and are therefore expected to be unchecked when the
        // dialog opens. The limit has to be on for LimitNumValues to be true afterwards.
        QTest::keyClick(dialog.GroupBoxEnabled, Qt::Key_Space);
        dialog.GroupBoxLimit->setFocus();
        QTest::keyClick(dialog.GroupBoxLimit, Qt::Key_Space);
        dialog.EditMaxValues->setFocus();
        dialog.EditMaxValues->selectAll();
        QTest::keyClicks(dialog.EditMaxValues, u"3"_s);
        // The example text follows the typed limit while the dialog is still open: with 3 it lists
        // three values, 1, 2 and 3, and then dots.
        EXPECT_EQ(dialog.LabelBeispiel->text(), u"1, 2, 3..."_s);
        SaveWidgetPicture(dialog, u"layout_grouping"_s);
        grouped = true;
        QTest::mouseClick(dialog.ButtonPanel->GetButton(btOK), Qt::LeftButton);
    });
    ClickValueOf(*inspector, u"StichWortGrouping"_s);
    ASSERT_TRUE(WaitUntil([&] { return grouped && QApplication::activeModalWidget() == nullptr; }));
    SetNonInteractive(true);
    EXPECT_TRUE(catalogue->StichWortGrouping->Enabled);
    EXPECT_TRUE(catalogue->StichWortGrouping->LimitNumValues);
    EXPECT_EQ(catalogue->StichWortGrouping->MaxNumValues, 3);

    SaveWidgetPicture(*layouts, u"layout_field_lists"_s);
    QTest::mouseClick(layouts->ButtonPanel->GetButtonByName(u"btnSave"_s), Qt::LeftButton);
    Settle();
    EXPECT_FALSE(layouts->IsModified());

    TPrintConfigList stored(nullptr, &config);
    stored.LoadLayouts(config);
    // The stored list has to hold exactly the one catalogue layout. The parts-list print is not
    // counted in it and is loaded on its own below, with this list as its parent.
    ASSERT_EQ(stored.GetLayoutCount(), 1);
    auto *storedCatalogue = dynamic_cast<TPrintConfig *>(stored.GetLayout(0));
    ASSERT_NE(storedCatalogue, nullptr);
    EXPECT_TRUE(storedCatalogue->StichWortGrouping->Enabled);
    EXPECT_EQ(storedCatalogue->StichWortGrouping->MaxNumValues, 3);
    TPrintConfigStkListe storedList(nullptr);
    storedList.SetParent(&stored);
    storedList.LoadLayout(config);
    auto *storedSection = storedList.GetChildOfClass<TPrintDataObjectStkListeViewerSection>(0);
    ASSERT_NE(storedSection, nullptr);
    ASSERT_EQ(storedSection->StuecklistenSort->GetFieldCount(), 1);
    EXPECT_EQ(storedSection->StuecklistenSort->GetField(0)->Value, u"KATALOG.K_NAME"_s);
    bool storedIndex = false;
    std::function<void(TPrintConfigBaseObject &)> findIndex = [&](TPrintConfigBaseObject &at) {
        for (int i = 0; i < at.GetChildCount() && !storedIndex; ++i) {
            auto *storedPage = dynamic_cast<TPrintPage *>(at.GetChild(i));
            // A page counts when it is in the index with one field. The result is overwritten at
            // each child, but the loop condition stops as soon as it is true, also when the nested
            // call set it, so a later page cannot clear it.
            storedIndex = storedPage && storedPage->PageIndexData->PageIsInPageIndex
                && storedPage->PageIndexData->GetFieldCount() == 1;
            findIndex(*at.GetChild(i));
        }
    };
    findIndex(storedList);
    // Both layouts are searched, because the page edited was simply the first one in the tree. The
    // second call returns without looking further if the first has already found it.
    findIndex(*storedCatalogue);
    EXPECT_TRUE(storedIndex);
    layouts->close();
    EXPECT_TRUE(TProgramLog::Instance().LinesWith(u"no handler registered"_s).isEmpty());
}

} // namespace
