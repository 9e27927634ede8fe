// The print layouts from the options menu: the user opens the window of the
// layouts, picks the heading of the parts-list print's drawing page in the
// node tree, gives it another font through the font dialog and another
// running width typed in place, and saves. The parts-list print's stored
// layout then holds both. Layouts of the list are made, renamed, copied and
// deleted; saving them stores nothing of the prints' own layouts.

#include "zub_journey_helpers.h"
#include "zub_user_stand_in.h"

#include "controls/zub_param_list_box.h"
#include "print/editor/widgets/zub_print_bookmark_dialogs.h"
#include "print/editor/widgets/zub_print_layouts_form.h"
#include "print/editor/widgets/zub_print_object_properties.h"
#include "print/editor/widgets/zub_print_page_view.h"
#include "print/editor/widgets/zub_print_property_dlg_font.h"
#include "print/editor/widgets/zub_print_table_config.h"
#include "print/runs/zub_print_stk_liste.h"
#include "print/zub_print_catalog_indexes.h"
#include "print/zub_print_catalog_layout.h"
#include "print/zub_print_layout_structure.h"
#include "print/zub_print_layout_objects.h"
#include "print/zub_print_partslist_objects.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/zub_interaction.h"

#include "config/zub_config.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QContextMenuEvent>
#include <QFontDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QToolButton>
#include <QTableWidget>
#include <QTreeWidget>

using namespace zubtest;
using namespace Qt::StringLiterals;

namespace
{

// Fixture of the journeys through the layouts window itself: inspector, table editor, layout
// management and page view. ClickNode selects a node, after which PropertyForm() is the form for
// it; ClickValueOf then works on that form when it is the inspector. Dialogs are answered by
// handlers registered before the click that opens them, or by a TUserStandIn for the program's
// questions. The stored result is checked by loading the configuration into new layout objects.
class LayoutEditorJourney : public TProgramTest
{
protected:
    void TearDown() override
    {
        // A failed ASSERT can leave a test while its dialogs are still allowed. The mode is put
        // back here because TearDown runs in that case too.
        SetNonInteractive(true);
        TProgramTest::TearDown();
    }

    // A click on the node's line in the tree.
    static void ClickNode(TFormPrintLayouts &layouts, const TPrintConfigBaseObject *node)
    {
        QTreeWidget *tree = layouts.TreeNodes;
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            // The node is matched by its address, not by name or class, so equal headings on
            // different pages are told apart.
            if (TFormPrintLayouts::NodeOf(*it) != node)
                continue;
            tree->scrollToItem(*it);
            QTest::mouseClick(
                tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(*it).center());
            // Selecting a node changes the property form. The events are processed before
            // returning, so that callers can ask for PropertyForm() on their next line.
            TProgramTest::Settle();
            return;
        }
        // Reached when the loop ends without a match. The failure is recorded, but FAIL leaves the
        // helper alone and the calling test goes on; callers therefore check the form or the node
        // they get afterwards.
        FAIL() << "no line for the node";
    }

    // A click on the value link of the property's line.
    static void ClickValueOf(TFormPrintObjectProperties &inspector, const QString &key)
    {
        const int line = inspector.LineOfKey(key);
        ASSERT_GE(line, 0) << key.toStdString();
        TQKMyHTMLListBox *list = inspector.ParameterList->ListBox();
        // Scrolling comes before the rectangle is read, as the rectangle is used as a place in the
        // viewport and changes with the scroll position.
        list->scrollToItem(list->item(line));
        const QRect link = list->FirstLinkRect(line);
        ASSERT_FALSE(link.isEmpty());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, link.center());
    }
};

TEST_F(LayoutEditorJourney, FontAndWidthOfTheHeading_AreSavedWithTheLayout)
{
    StartProgram();
    ChooseFromMenu(*window, u"Optionen1"_s, u"mnu_PrintLayouts"_s);
    TFormPrintLayouts *layouts = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        layouts = window->findChild<TFormPrintLayouts *>();
        return layouts && layouts->isVisible();
    }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(layouts));

    // the heading of the first page in the tree, clicked
    QTreeWidget *tree = layouts->TreeNodes;
    QTreeWidgetItem *heading = nullptr;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        // The cast picks out headings by class and the break keeps the first, so the result
        // depends on the order of the tree.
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
    ASSERT_EQ(inspector->GetNode(0), node);

    // the font: the font dialog through the layout font's dialog
    const QString family = u"DejaVu Sans"_s;
    // The font has to be installed. Without it Qt would fall back to another family, and the name
    // checks below would fail for a reason that has nothing to do with the editor.
    ASSERT_TRUE(QFontDatabase::hasFamily(family));
    bool answered = false;
    SetNonInteractive(false);
    WhenModal<TFormPrintPropertyDlgFont>([&](TFormPrintPropertyDlgFont &dialog) {
        // the dialog shows in the middle of the screen
        const QPoint middle = dialog.screen()->availableGeometry().center();
        // The distance is the horizontal plus the vertical offset, with room for rounding and the
        // window frame: 2 and 2 pixels give 4 and pass, 3 and 2 give 5 and fail.
        EXPECT_LE((dialog.frameGeometry().center() - middle).manhattanLength(), 4);
        // The handler for the font dialog is registered inside the one for the layout font's
        // dialog, because the second dialog opens on top of the first. It has to be in place
        // before the select button is clicked.
        WhenModal<QFontDialog>([&](QFontDialog &fonts) {
            QFont chosen(family);
            chosen.setPointSize(14);
            chosen.setBold(true);
            fonts.setCurrentFont(chosen);
            auto *buttons = fonts.findChild<QDialogButtonBox *>();
            ASSERT_NE(buttons, nullptr);
            QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        QTest::mouseClick(dialog.ButtonSelectFont, Qt::LeftButton);
        // The labels are read without a wait. That works because the click above comes back after
        // the font dialog has been answered, so the chosen font must be shown by now.
        EXPECT_EQ(dialog.lb_name->text(), family);
        EXPECT_EQ(dialog.lb_size->text(), u"14"_s);
        answered = true;
        QTest::mouseClick(dialog.ButtonPanel->GetButton(btOK), Qt::LeftButton);
    });
    ClickValueOf(*inspector, u"Font"_s);
    ASSERT_TRUE(
        WaitUntil([&] { return answered && QApplication::activeModalWidget() == nullptr; }));
    SetNonInteractive(true);
    EXPECT_EQ(node->Font->Font.Name(), family);
    EXPECT_EQ(node->Font->Font.Size(), 14);
    // Bold was chosen in the font dialog, and bit 1 of the style has to be set for it. The other
    // bits are left unchecked.
    EXPECT_TRUE(node->Font->Font.Style() & 1);
    // The inspector's own line must show the new font as well; a changed node with an old text in
    // the list would fail here.
    EXPECT_EQ(inspector->ParameterList->GetParamValue(inspector->LineOfKey(u"Font"_s), u"Font"_s),
        node->Font->DisplayText());

    // the running width typed in place: 1.25 cm
    ClickValueOf(*inspector, u"Placement"_s);
    TQKPopupSpinEdit *spin = inspector->ParameterList->SpinPopup();
    ASSERT_NE(spin, nullptr);
    // The spin field appears over the list after the click on the link. Keys sent before it is
    // visible might not be taken.
    ASSERT_TRUE(WaitUntil([&] { return spin->isVisible(); }));
    spin->selectAll();
    // The old value is selected and replaced, with the decimal sign of the field's locale. Return
    // then ends the entry, as there is no OK button for editing in place.
    QTest::keyClicks(spin, u"1"_s + spin->locale().decimalPoint() + u"25"_s);
    QTest::keyClick(spin, Qt::Key_Return);
    Settle();
    // 1.25 cm is 12.5 mm, held as 125 tenths of a millimetre.
    EXPECT_EQ(node->Placement->Value, 125);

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
    // Loading must have brought in something before the search starts. This tells a layout that
    // was not stored at all from one that was stored without the heading.
    ASSERT_FALSE(stored.IsEmpty());
    TPrintViewerStkLstHeading *storedHeading = nullptr;
    std::function<void(TPrintConfigBaseObject &)> find = [&](TPrintConfigBaseObject &at) {
        for (int i = 0; i < at.GetChildCount() && !storedHeading; ++i) {
            storedHeading = dynamic_cast<TPrintViewerStkLstHeading *>(at.GetChild(i));
            if (!storedHeading)
                find(*at.GetChild(i));
        }
    };
    find(stored);
    ASSERT_NE(storedHeading, nullptr);
    EXPECT_EQ(storedHeading->Font->Font.Name(), family);
    EXPECT_EQ(storedHeading->Font->Font.Size(), 14);
    EXPECT_EQ(storedHeading->Placement->Value, 125);

    const QString pictures = QString::fromUtf8(ZUB_JOURNEY_PICTURES);
    QDir().mkpath(pictures);
    EXPECT_TRUE(layouts->grab().toImage().save(pictures + u"/layout_editor.png"_s, "PNG"));
    SavePicture(u"layout_editor_main"_s);
    layouts->close();
    EXPECT_TRUE(TProgramLog::Instance().LinesWith(u"no handler registered"_s).isEmpty());
}

TEST_F(LayoutEditorJourney, TableInsertedAndItsRowPasted_BookmarkLanguagesChosen_AllSaved)
{
    StartProgram();
    // the catalogue brings a catalogue layout of its own
    TZubConfig &config = *window->Config();
    ChooseFromMenu(*window, u"Optionen1"_s, u"mnu_PrintLayouts"_s);
    TFormPrintLayouts *layouts = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        layouts = window->findChild<TFormPrintLayouts *>();
        return layouts && layouts->isVisible();
    }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(layouts));
    QTreeWidget *tree = layouts->TreeNodes;

    // the parts-list page gets a parts-list table through the insert button
    TPrintPage *listPage = nullptr;
    // The page is recognised by what it holds, a child of the automatic parts-list class, and not
    // by its name. The loop ends at the first such page.
    for (QTreeWidgetItemIterator it(tree); *it && !listPage; ++it) {
        auto *page = dynamic_cast<TPrintPage *>(TFormPrintLayouts::NodeOf(*it));
        if (page && page->GetChildOfClass<TPrintViewerStkLstAutoObject>(0))
            listPage = page;
    }
    ASSERT_NE(listPage, nullptr);
    ClickNode(*layouts, listPage);
    TQKControlButton *insert = layouts->ButtonPanel->GetButtonByName(u"btnInsert"_s);
    ASSERT_NE(insert, nullptr);
    ASSERT_TRUE(insert->isEnabled());
    QTest::mouseClick(insert, Qt::LeftButton);
    QMenu *menu = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        menu = layouts->findChild<QMenu *>(u"MenuInsert"_s);
        return menu && menu->isVisible();
    }));
    QAction *tableEntry = menu->findChild<QAction *>(u"TPrintViewerStkLstObject"_s);
    ASSERT_NE(tableEntry, nullptr);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(tableEntry).center());
    Settle();
    auto *table
        = dynamic_cast<TPrintViewerStkLstObject *>(TFormPrintLayouts::NodeOf(tree->currentItem()));
    ASSERT_NE(table, nullptr);
    // For a table the window shows the table editor in place of the inspector, so the cast also
    // proves that the new table is the selected node.
    auto *editor = qobject_cast<TFormPrintPropertyDlgTableConfig *>(layouts->PropertyForm());
    ASSERT_NE(editor, nullptr);
    // The row header's geometry is used for the popup below, so the grid must be on the screen
    // first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor->DataGrid));
    const int rows = table->GetDataRows().GetRowCount();
    // The new table needs a row of its own, since its first row is the one copied. The count is
    // kept and later compared with the table, the grid and the stored table.
    ASSERT_GE(rows, 1);

    // the first data row copied and pasted through the row header's popup menu
    QHeaderView *rowHeader = editor->DataGrid->verticalHeader();
    const auto popupOnFirstRow = [&](const QString &entry) {
        // The point lies in the middle of the header's width and 2 pixels below the top edge of
        // row 0, in the coordinates of the header's viewport. The event carries it in global
        // coordinates as well.
        const QPoint at(rowHeader->width() / 2, rowHeader->sectionViewportPosition(0) + 2);
        QContextMenuEvent event(
            QContextMenuEvent::Mouse, at, rowHeader->viewport()->mapToGlobal(at));
        // The context menu event is sent by hand, because a right click simulated by QTest on a
        // widget does not bring one about. It goes to the viewport, which is where a scrolling
        // view receives such events.
        QApplication::sendEvent(rowHeader->viewport(), &event);
        ASSERT_TRUE(WaitUntil([&] { return editor->PopupMenuGrid->isVisible(); }));
        QAction *action = editor->PopupMenuGrid->findChild<QAction *>(entry);
        ASSERT_NE(action, nullptr);
        // The enabled state is part of the check: a greyed entry would swallow the click and the
        // row count would simply stay the same.
        ASSERT_TRUE(action->isEnabled()) << entry.toStdString();
        QTest::mouseClick(editor->PopupMenuGrid, Qt::LeftButton, {},
            editor->PopupMenuGrid->actionGeometry(action).center());
        Settle();
    };
    popupOnFirstRow(u"Kopieren1"_s);
    // The order matters, as pasting needs the row copied by the line before. The row number is the
    // same for both, so the copy comes from row 0 and the paste is called on row 0.
    popupOnFirstRow(u"Einfgen1"_s);
    EXPECT_EQ(table->GetDataRows().GetRowCount(), rows + 1);
    // The table's data and the grid are counted separately, so a row added to one without the
    // other is noticed.
    EXPECT_EQ(editor->DataGrid->rowCount(), rows + 1);

    // the catalogue layout's bookmarks: language 2 added in their dialog
    TPrintConfig *catalogue = nullptr;
    for (QTreeWidgetItemIterator it(tree); *it && !catalogue; ++it)
        catalogue = dynamic_cast<TPrintConfig *>(TFormPrintLayouts::NodeOf(*it));
    ASSERT_NE(catalogue, nullptr);
    ClickNode(*layouts, catalogue);
    auto *inspector = qobject_cast<TFormPrintObjectProperties *>(layouts->PropertyForm());
    ASSERT_NE(inspector, nullptr);
    bool answered = false;
    SetNonInteractive(false);
    WhenModal<TFormPrintPropertyDlgPDFBookmarks>([&](TFormPrintPropertyDlgPDFBookmarks &dialog) {
        // The boxes are counted from 0 and the languages from 1, so index 1 is language 2. The
        // click toggles the box, which therefore has to be unchecked when the dialog opens.
        QTest::mouseClick(dialog.CheckBoxLanguage[1], Qt::LeftButton);
        answered = true;
        QTest::mouseClick(dialog.ButtonPanel->GetButton(btOK), Qt::LeftButton);
    });
    ClickValueOf(*inspector, u"PDFBookMarks"_s);
    ASSERT_TRUE(
        WaitUntil([&] { return answered && QApplication::activeModalWidget() == nullptr; }));
    SetNonInteractive(true);
    EXPECT_TRUE(catalogue->PDFBookMarks->Languages.contains(2));

    QTest::mouseClick(layouts->ButtonPanel->GetButtonByName(u"btnSave"_s), Qt::LeftButton);
    Settle();
    EXPECT_FALSE(layouts->IsModified());

    TPrintConfigList stored(nullptr, &config);
    stored.LoadLayouts(config);
    ASSERT_EQ(stored.GetLayoutCount(), 1);
    auto *storedCatalogue = dynamic_cast<TPrintConfig *>(stored.GetLayout(0));
    ASSERT_NE(storedCatalogue, nullptr);
    EXPECT_TRUE(storedCatalogue->PDFBookMarks->Languages.contains(2));
    TPrintConfigStkListe storedList(nullptr);
    storedList.SetParent(&stored);
    storedList.LoadLayout(config);
    TPrintViewerStkLstObject *storedTable = nullptr;
    std::function<void(TPrintConfigBaseObject &)> find = [&](TPrintConfigBaseObject &at) {
        for (int i = 0; i < at.GetChildCount() && !storedTable; ++i) {
            auto *child = at.GetChild(i);
            // The page already had an automatic parts-list object. It is left out before the cast,
            // as it could otherwise be taken for the inserted table if it passes the cast too, and
            // its row count would be compared instead.
            if (!dynamic_cast<TPrintViewerStkLstAutoObject *>(child))
                storedTable = dynamic_cast<TPrintViewerStkLstObject *>(child);
            if (!storedTable)
                find(*child);
        }
    };
    find(storedList);
    ASSERT_NE(storedTable, nullptr);
    // For example, a new table with 2 rows must come back with 3: the pasted row is stored along
    // with the ones it started with.
    EXPECT_EQ(storedTable->GetDataRows().GetRowCount(), rows + 1);

    const QString pictures = QString::fromUtf8(ZUB_JOURNEY_PICTURES);
    QDir().mkpath(pictures);
    EXPECT_TRUE(layouts->grab().toImage().save(pictures + u"/layout_editor_table.png"_s, "PNG"));
    layouts->close();
    EXPECT_TRUE(TProgramLog::Instance().LinesWith(u"no handler registered"_s).isEmpty());
}

// Layouts managed in the window: a catalogue layout made from the default,
// renamed, copied, the copy deleted; a keyword index section and a PDF
// printer inserted through the insert menu; saved. Another change is left
// unsaved and the program is quit: the window asks, the user's answer
// (save) keeps the change.
TEST_F(LayoutEditorJourney, LayoutsMadeRenamedCopiedDeleted_ThenQuitAsksForTheUnsavedChange)
{
    StartProgram();
    TZubConfig &config = *window->Config();
    ChooseFromMenu(*window, u"Optionen1"_s, u"mnu_PrintLayouts"_s);
    TFormPrintLayouts *layouts = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        layouts = window->findChild<TFormPrintLayouts *>();
        return layouts && layouts->isVisible();
    }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(layouts));
    // Finds a button of the panel by name and requires it to be enabled. The ASSERTs leave just
    // the lambda, so after a failure the test runs on to its next wait or check.
    const auto click = [&](const QString &button) {
        TQKControlButton *found = layouts->ButtonPanel->GetButtonByName(button);
        ASSERT_NE(found, nullptr) << button.toStdString();
        ASSERT_TRUE(found->isEnabled()) << button.toStdString();
        QTest::mouseClick(found, Qt::LeftButton);
    };
    // the name dialog answered as a user would: the kind, the name typed, OK
    const auto answerName = [&](const QString &kind, const QString &name, bool &answered) {
        // The handler runs later, when answerName has already returned, so kind and name are
        // copied into it. The flag stays a reference to the test's own variable, which outlives
        // the handler and is what the test waits on.
        WhenModal<TFormPrintLayoutName>([&, kind, name](TFormPrintLayoutName &dialog) {
            // An empty kind stands for renaming, where the kind is not touched. With a kind given,
            // Home goes to the first entry and Down steps on until the text fits; the number of
            // entries limits the steps.
            if (!kind.isEmpty()) {
                dialog.ComboKind->setFocus();
                QTest::keyClick(dialog.ComboKind, Qt::Key_Home);
                for (int i = 0; i < dialog.ComboKind->count() && dialog.ComboKind->currentText() != kind; ++i)
                    QTest::keyClick(dialog.ComboKind, Qt::Key_Down);
                EXPECT_TRUE(dialog.CheckDefault->isChecked()) << "the default layout to start from";
            }
            dialog.EditName->setFocus();
            // Ctrl+A selects the name already in the field, so the typed one replaces it.
            QTest::keyClick(dialog.EditName, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(dialog.EditName, name);
            // Each answered name dialog writes to the same picture, so the one from the last call
            // remains.
            SaveWindowPicture(dialog, u"layout_name"_s);
            answered = true;
            QTest::mouseClick(dialog.Buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
    };
    const auto selectedName = [&] {
        TPrintConfigBaseObject *layout = layouts->SelectedLayout();
        // With no layout selected the name is empty, so a comparison fails in the normal way
        // instead of following a null pointer.
        return layout ? TPrintConfigList::LayoutName(*layout) : QString();
    };
    SetNonInteractive(false);

    bool answered = false;
    // The answer is set up first, then the button is clicked; the dialog opened by the click finds
    // its handler waiting.
    answerName(u"Katalog"_s, u"Katalog A4"_s, answered);
    click(u"btnNewLayout"_s);
    ASSERT_TRUE(WaitUntil([&] { return answered && QApplication::activeModalWidget() == nullptr; }));
    // The layout just made has to be the selected one. Its pointer is kept for the whole test: the
    // renames and insertions below are expected to work on this same object.
    auto *made = dynamic_cast<TPrintConfig *>(layouts->SelectedLayout());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(selectedName(), u"Katalog A4"_s);
    EXPECT_GT(made->GetChildCount(), 0) << "made from the default layout";

    // The flag is still true from the dialog before. Without the reset the next wait would be over
    // before the new dialog had been answered.
    answered = false;
    answerName(QString(), u"Katalog 2026"_s, answered);
    click(u"btnRenameLayout"_s);
    ASSERT_TRUE(WaitUntil([&] { return answered && QApplication::activeModalWidget() == nullptr; }));
    EXPECT_EQ(selectedName(), u"Katalog 2026"_s);
    // The line in the tree shows the name with the kind in brackets behind it, so it must be
    // updated along with the layout's name.
    EXPECT_EQ(layouts->TreeNodes->currentItem()->text(0), u"Katalog 2026 (Katalog)"_s);

    answered = false;
    bool offered = false;
    WhenModal<TFormPrintLayoutName>([&](TFormPrintLayoutName &dialog) {
        // The name offered for the copy is noted and accepted unchanged. The comparison is
        // evaluated after the dialog, together with the name the copy really got.
        offered = dialog.EditName->text() == u"Kopie von Katalog 2026"_s;
        answered = true;
        QTest::mouseClick(dialog.Buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    click(u"btnCopyLayout"_s);
    ASSERT_TRUE(WaitUntil([&] { return answered && QApplication::activeModalWidget() == nullptr; }));
    EXPECT_TRUE(offered);
    TPrintConfigBaseObject *copy = layouts->SelectedLayout();
    ASSERT_NE(copy, made);
    EXPECT_EQ(selectedName(), u"Kopie von Katalog 2026"_s);
    // Three layouts: the catalogue's own, the renamed one and its copy. Deleting the copy brings
    // the count back to 2.
    EXPECT_EQ(layouts->Layouts().GetLayoutCount(), 3);

    // the copy deleted: the question answered with its default (yes)
    {
        TUserStandIn user;
        click(u"btnDelete"_s);
        ASSERT_TRUE(WaitUntil([&] { return !user.SeenWith(u"löschen?"_s).isEmpty(); }));
    }
    Settle();
    EXPECT_EQ(layouts->Layouts().GetLayoutCount(), 2);

    // a keyword index and a PDF printer inserted into the new layout
    const auto insert = [&](const TPrintConfigBaseObject *into, const QString &className) {
        ClickNode(*layouts, into);
        click(u"btnInsert"_s);
        QMenu *menu = nullptr;
        // EXPECT is used here because the lambda returns a node, and the ASSERT macros work only
        // where nothing is returned. The menu and the entry are therefore tested for null by hand
        // in the lines that follow.
        EXPECT_TRUE(WaitUntil([&] {
            menu = layouts->findChild<QMenu *>(u"MenuInsert"_s);
            return menu && menu->isVisible();
        }));
        QAction *entry = menu ? menu->findChild<QAction *>(className) : nullptr;
        EXPECT_NE(entry, nullptr) << className.toStdString();
        if (entry)
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
        Settle();
        // If nothing was inserted, the current item is still the node that was clicked, and the
        // caller's cast to the new class gives null. So a failed insertion shows up there.
        return TFormPrintLayouts::NodeOf(layouts->TreeNodes->currentItem());
    };
    const int sections = made->GetChildCount();
    EXPECT_NE(dynamic_cast<TPrintKeywordIndexSection *>(insert(made, u"TPrintKeywordIndexSection"_s)),
        nullptr);
    EXPECT_EQ(made->GetChildCount(), sections + 1);
    // The insertion is done in two steps, since the printer goes into the device list: the node
    // returned by the first call is the place for the second.
    TPrintConfigBaseObject *devices = insert(made, u"TPrintDeviceList"_s);
    ASSERT_NE(dynamic_cast<TPrintDeviceList *>(devices), nullptr);
    EXPECT_NE(dynamic_cast<TPrintPDFDevice *>(insert(devices, u"TPrintPDFDevice"_s)), nullptr);
    ClickNode(*layouts, made);
    SaveWindowPicture(*layouts, u"layout_management"_s);
    click(u"btnSave"_s);
    Settle();
    EXPECT_FALSE(layouts->IsModified());
    {
        TPrintConfigList stored(nullptr, &config);
        stored.LoadLayouts(config);
        QStringList names;
        for (int i = 0; i < stored.GetLayoutCount(); ++i)
            names << TPrintConfigList::LayoutName(*stored.GetLayout(i));
        // The order is checked too: the catalogue's own layout first, the new one second, under
        // its last saved name. The deleted copy must not have been stored.
        EXPECT_EQ(names, QStringList({ u"Ersatzteilkatalog"_s, u"Katalog 2026"_s }));
        TPrintConfigBaseObject *saved = stored.GetLayout(1);
        ASSERT_NE(saved, nullptr);
        // Two sections: one came with the default layout the new one was made from, the other was
        // inserted above.
        EXPECT_EQ(saved->CountChildrenOfClass<TPrintKeywordIndexSection>(), 2);
        auto *savedDevices = saved->GetChildOfClass<TPrintDeviceList>(0);
        ASSERT_NE(savedDevices, nullptr);
        EXPECT_EQ(savedDevices->CountChildrenOfClass<TPrintPDFDevice>(), 1);
    }
    // only the catalogue layouts changed: the parts-list and order prints
    // keep following the program's default, nothing of theirs is stored
    for (const QString &key :
        { TPrintConfigStkListe::LayoutKey.toString(), u"VIEWER\\Print\\Bestell"_s }) {
        EXPECT_FALSE(config.KeyExists(key)) << key.toStdString();
        // The key itself and its subkeys are asked for separately, so neither a value holder nor a
        // nested part of a layout may have been written.
        EXPECT_TRUE(config.ReadSubKeys(key).isEmpty()) << key.toStdString();
    }

    // an unsaved rename, then the program quit: the window asks first
    answered = false;
    answerName(QString(), u"Katalog Ende"_s, answered);
    ClickNode(*layouts, made);
    click(u"btnRenameLayout"_s);
    ASSERT_TRUE(WaitUntil([&] { return answered && QApplication::activeModalWidget() == nullptr; }));
    // There has to be an unsaved change before quitting, otherwise no question would be due and
    // the check for it would prove nothing.
    ASSERT_TRUE(layouts->IsModified());
    QStringList asked;
    QStringList seen;
    {
        TUserStandIn user;
        window->close();
        ASSERT_TRUE(WaitUntil([&] { return !window->isVisible(); }));
        asked = user.SeenWith(u"Drucklayouts"_s);
        seen = user.Seen();
    }
    SetNonInteractive(true);
    ASSERT_EQ(asked.size(), 1) << "the question of the layouts window; seen: "
                               << seen.join(u" / "_s).toStdString();
    EXPECT_TRUE(asked.first().contains(u"Die Änderungen an den Drucklayouts speichern?"_s))
        << asked.first().toStdString();
    TPrintConfigList stored(nullptr, &config);
    stored.LoadLayouts(config);
    // Still two layouts: saving on quitting replaced the stored name, from Katalog 2026 to Katalog
    // Ende, and did not add a further layout.
    ASSERT_EQ(stored.GetLayoutCount(), 2);
    EXPECT_EQ(TPrintConfigList::LayoutName(*stored.GetLayout(1)), u"Katalog Ende"_s)
        << "the answer saved the change";
    EXPECT_TRUE(TProgramLog::Instance().LinesWith(u"no handler registered"_s).isEmpty());
}

// The page view: the heading of the parts-list page shown to scale beside the
// tree; the user drags it 5 mm right and down with the mouse, takes the step
// back and again with the window's buttons, and saves.
TEST_F(LayoutEditorJourney, HeadingMovedOnThePageView_UndoneRedoneAndSaved)
{
    StartProgram();
    TZubConfig &config = *window->Config();
    ChooseFromMenu(*window, u"Optionen1"_s, u"mnu_PrintLayouts"_s);
    TFormPrintLayouts *layouts = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        layouts = window->findChild<TFormPrintLayouts *>();
        return layouts && layouts->isVisible();
    }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(layouts));
    TPrintViewerStkLstHeading *heading = nullptr;
    for (QTreeWidgetItemIterator it(layouts->TreeNodes); *it && !heading; ++it)
        heading = dynamic_cast<TPrintViewerStkLstHeading *>(TFormPrintLayouts::NodeOf(*it));
    ASSERT_NE(heading, nullptr);
    // The heading's owner is clicked, not the heading, so that the later click on the page is what
    // selects the heading in the tree.
    ClickNode(*layouts, heading->Owner());
    TPrintPageView *view = layouts->PageView;
    ASSERT_EQ(view->Page(), heading->Owner()) << "the page of the node clicked";
    // Snapping has to be on, because the drag below is a whole number of pixels and the position
    // is still expected to be exact.
    ASSERT_TRUE(layouts->CheckSnap->isChecked());
    // This is a copy of the position, so it keeps the old values while the heading moves. The
    // drag, the undo and the stored layout are measured against it.
    const TPrintPosition before = heading->Pos->Position;

    // the heading picked on the page: the tree and the inspector follow
    auto *scroll = qobject_cast<QScrollArea *>(view->parentWidget()->parentWidget());
    // A widget in a QScrollArea has the viewport as its parent and the area as the viewport's
    // parent, hence two steps up. A different nesting of the view would give null here.
    ASSERT_NE(scroll, nullptr);
    // a point of the heading that no object above it covers
    const QRect outline = view->PixelRect(*heading);
    // The negative point means that nothing has been found yet; it also ends both loops once a
    // point is set, and afterwards tells a covered heading.
    QPoint at(-1, -1);
    // The outline is searched in steps of 2 pixels down and 4 across, a little inside its edges.
    // With top 10 and bottom 29, the rows tried are 12, 14 and so on up to 26.
    for (int y = outline.top() + 2; y < outline.bottom() - 1 && at.x() < 0; y += 2) {
        for (int x = outline.left() + 2; x < outline.right() - 1 && at.x() < 0; x += 4) {
            if (view->ObjectAt(QPoint(x, y)) == heading)
                at = QPoint(x, y);
        }
    }
    ASSERT_GE(at.x(), 0) << "the heading is covered";
    // The point is in the view's own coordinates, so it stays right after scrolling; the area just
    // moves the view until the point can be seen.
    scroll->ensureVisible(at.x(), at.y());
    Settle();
    QTest::mouseClick(view, Qt::LeftButton, {}, at);
    Settle();
    EXPECT_EQ(TFormPrintLayouts::NodeOf(layouts->TreeNodes->currentItem()), heading);
    auto *inspector = qobject_cast<TFormPrintObjectProperties *>(layouts->PropertyForm());
    ASSERT_NE(inspector, nullptr);
    EXPECT_EQ(inspector->GetNode(0), heading);

    // 5 mm are 50 units, drawn at 0.2 pixels a unit and multiplied by the zoom: 10 pixels at zoom
    // 1. At zoom 0.75 the 7.5 is rounded to 8, which is about 53 units, so the exact 50 expected
    // below depends on snapping.
    const int step = int(std::lround(50 * 0.2 * view->Zoom()));
    // Press, move and release are sent one by one to make a drag. The press must be on the free
    // point found above, or another object would be picked up.
    QTest::mousePress(view, Qt::LeftButton, {}, at);
    QTest::mouseMove(view, at + QPoint(step, step));
    QTest::mouseRelease(view, Qt::LeftButton, {}, at + QPoint(step, step));
    Settle();
    EXPECT_DOUBLE_EQ(heading->Pos->Position.X, before.X + 50);
    EXPECT_DOUBLE_EQ(heading->Pos->Position.Y, before.Y + 50);
    EXPECT_TRUE(layouts->IsModified());
    SaveWindowPicture(*layouts, u"layout_page_view"_s);

    auto *undo = layouts->findChild<QToolButton *>(u"btnUndo"_s);
    auto *redo = layouts->findChild<QToolButton *>(u"btnRedo"_s);
    ASSERT_NE(undo, nullptr);
    ASSERT_NE(redo, nullptr);
    ASSERT_TRUE(undo->isEnabled());
    QTest::mouseClick(undo, Qt::LeftButton);
    // One click has to restore the whole position, so the drag counts as a single step for both
    // directions. The redo button is asserted after this, as there is nothing to redo before.
    EXPECT_TRUE(heading->Pos->Position.IsEqual(before));
    ASSERT_TRUE(redo->isEnabled());
    QTest::mouseClick(redo, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(heading->Pos->Position.X, before.X + 50);

    QTest::mouseClick(layouts->ButtonPanel->GetButtonByName(u"btnSave"_s), Qt::LeftButton);
    Settle();
    EXPECT_FALSE(layouts->IsModified());
    TPrintConfigList list(nullptr, &config);
    TPrintConfigStkListe stored(nullptr);
    stored.SetParent(&list);
    stored.LoadLayout(config);
    TPrintViewerStkLstHeading *storedHeading = nullptr;
    std::function<void(TPrintConfigBaseObject &)> find = [&](TPrintConfigBaseObject &at) {
        for (int i = 0; i < at.GetChildCount() && !storedHeading; ++i) {
            storedHeading = dynamic_cast<TPrintViewerStkLstHeading *>(at.GetChild(i));
            // The call is made even when this child was the heading. The loop inside then ends at
            // once because storedHeading is set, so the find is not overwritten.
            find(*at.GetChild(i));
        }
    };
    find(stored);
    ASSERT_NE(storedHeading, nullptr);
    EXPECT_DOUBLE_EQ(storedHeading->Pos->Position.X, before.X + 50);
    // The stored values must be those after the redo. If the undone state had been saved, both
    // coordinates would be 50 units short.
    EXPECT_DOUBLE_EQ(storedHeading->Pos->Position.Y, before.Y + 50);
    layouts->close();
}

} // namespace
