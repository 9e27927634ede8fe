// The print layouts from the options menu: the user opens the window of the
// layouts, picks the heading of the parts-list print's drawing page in the
// node tree, gives it another font through the font dialog and another
// running width typed in place, and saves. The parts-list print's stored
// layout then holds both.

#include "zub_journey_helpers.h"

#include "controls/zub_param_list_box.h"
#include "print/editor/widgets/zub_print_layouts_form.h"
#include "print/editor/widgets/zub_print_object_properties.h"
#include "print/editor/widgets/zub_print_property_dlg_font.h"
#include "print/runs/zub_print_stk_liste.h"
#include "print/zub_print_layout_objects.h"
#include "print/zub_print_partslist_objects.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/zub_interaction.h"

#include "config/zub_config.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeWidget>

using namespace zubtest;
using namespace Qt::StringLiterals;

namespace
{

class LayoutEditorJourney : public TProgramTest
{
protected:
    void TearDown() override
    {
        SetNonInteractive(true);
        TProgramTest::TearDown();
    }

    void ChooseFromOptionsMenu(const QString &entry)
    {
        auto *bar = window->findChild<QMenuBar *>();
        ASSERT_NE(bar, nullptr);
        QAction *menuAction = window->MenuItem(u"Optionen1"_s);
        ASSERT_NE(menuAction, nullptr);
        QMenu *menu = menuAction->menu();
        ASSERT_NE(menu, nullptr);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menuAction).center());
        Settle();
        ASSERT_TRUE(menu->isVisible());
        QAction *item = window->MenuItem(entry);
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isVisible() && item->isEnabled()) << entry.toStdString();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    }

    // A click on the value link of the property's line.
    static void ClickValueOf(TFormPrintObjectProperties &inspector, const QString &key)
    {
        const int line = inspector.LineOfKey(key);
        ASSERT_GE(line, 0) << key.toStdString();
        TQKMyHTMLListBox *list = inspector.ParameterList->ListBox();
        list->scrollToItem(list->item(line));
        const QRect link = list->FirstLinkRect(line);
        ASSERT_FALSE(link.isEmpty());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, link.center());
    }
};

TEST_F(LayoutEditorJourney, FontAndWidthOfTheHeading_AreSavedWithTheLayout)
{
    StartProgram();
    ChooseFromOptionsMenu(u"mnu_PrintLayouts"_s);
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
    ASSERT_TRUE(QFontDatabase::hasFamily(family));
    bool answered = false;
    SetNonInteractive(false);
    WhenModal<TFormPrintPropertyDlgFont>([&](TFormPrintPropertyDlgFont &dialog) {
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
    EXPECT_TRUE(node->Font->Font.Style() & 1);
    EXPECT_EQ(inspector->ParameterList->GetParamValue(inspector->LineOfKey(u"Font"_s), u"Font"_s),
        node->Font->DisplayText());

    // the running width typed in place: 1.25 cm
    ClickValueOf(*inspector, u"Placement"_s);
    TQKPopupSpinEdit *spin = inspector->ParameterList->SpinPopup();
    ASSERT_NE(spin, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return spin->isVisible(); }));
    spin->selectAll();
    QTest::keyClicks(spin, u"1"_s + spin->locale().decimalPoint() + u"25"_s);
    QTest::keyClick(spin, Qt::Key_Return);
    Settle();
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

} // namespace
