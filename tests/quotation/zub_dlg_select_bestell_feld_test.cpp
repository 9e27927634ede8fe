// The order field choice dialog offscreen: the groups and fields of a
// source as a tree, the preselected field, double clicks on group and field
// nodes, and the name it answers on OK and on Cancel.

#include "quotation/widgets/zub_dlg_select_bestell_feld.h"
#include "quotation/widgets/zub_order_print_services.h"
#include "quotation/zub_bestell_liste.h"
#include "quotation/zub_print_bestell.h"

#include "orders/zub_order_kinds.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/zub_interaction.h"

#include "zub_quotation_project.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// Two groups: G1 with A (caption "Feld A") and B (no caption), G2 with C.
class TTwoGroupSource : public TZubBestellListeBase
{
public:
    // Layout, order, logo and value requests do nothing or answer with nothing; the tests of the
    // dialog rely on the groups, fields and captions only.
    void BuildDefaultLayout(TPrintConfigBestell &) override { }
    void LoadFieldConfig(TZubConfig &) override { }
    void LoadOrder(const QString &, TZubConfig &, quint8, TZubDbsBase *) override { }
    void GetGroups(QStringList &list, int mode) override
    {
        // Keeps the mode handed in, so a test can check that the last argument of Fill arrives
        // here.
        LastMode = mode;
        list = { u"G1"_s, u"G2"_s };
    }
    bool IsOrder() override { return false; }
    bool IsQuote() override { return false; }
    bool IsRequest() override { return false; }
    int GetOrderKind() override { return -1; }
    void GetOrderKinds(TBestellTypList &list, TZubConfig &) override { list.clear(); }
    QString GetLogoFile(const QString &, TZubConfig &, TZubDbsBase *) override { return {}; }
    QString NormalizeFieldName(const QString &name) override
    {
        // One spelling is corrected, "G1.a" to "G1.A"; other names pass unchanged. The ChooseField
        // test uses it to see that the current name is normalized before it is looked up.
        return name == u"G1.a"_s ? u"G1.A"_s : name;
    }
    void GetFields(const QString &group, QStringList &list, int) override
    {
        list = group == u"G1"_s ? QStringList { u"A"_s, u"B"_s } : QStringList { u"C"_s };
    }
    QString GetGroupCaption(const QString &group) override { return u"Gruppe "_s + group; }
    QString GetFieldCaption(
        TZubConfig &, const QString &, const QString &, const QString &field) override
    {
        // B has no caption on purpose: the empty answer makes the tree fall back to the field
        // name.
        return field == u"A"_s ? u"Feld A"_s : field == u"C"_s ? u"Feld C"_s : QString();
    }
    QString GetValue(int, int, const QString &, TZubConfig &, TZubDbsBase *, const QString &,
        const QString &, QString &) override
    {
        return {};
    }
    int GetPositionCount() override { return 0; }
    int GetChargeCount() override { return 0; }

    int LastMode = -1;
};

class SelectBestellFeld : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        ASSERT_TRUE(quotationtest::OpenCatalogueProject(config, m_tmp.path()));
        // The project has to be open first, since Fill receives the configuration. Each test
        // therefore starts with a filled tree, read with mode 2.
        dialog.Fill(source, &config, 2);
    }

    // Searches groups and fields at any depth by the caption shown, not by the field name, and
    // gives the first match or null.
    QTreeWidgetItem *Node(const QString &text)
    {
        const auto found = dialog.TreeView->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }

    void DoubleClick(QTreeWidgetItem *item)
    {
        QTreeWidget *tree = dialog.TreeView;
        // Scrolling also expands a collapsed group. Without it a field inside would have no
        // visible rectangle and the click would miss it.
        tree->scrollToItem(item);
        const QPoint at = tree->visualItemRect(item).center();
        // visualItemRect answers in viewport coordinates, so the events go to the viewport and not
        // to the tree itself.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    }

    TZubConfigExe config;
    TTwoGroupSource source;
    TFormDlgSelectBestellFeld dialog;

private:
    QTemporaryDir m_tmp;
};

TEST_F(SelectBestellFeld, Tree_GroupsWithTheirFields)
{
    EXPECT_EQ(dialog.windowTitle(), u"Wählen Sie das gewünschte Feld aus"_s);
    EXPECT_EQ(source.LastMode, 2);
    ASSERT_EQ(dialog.TreeView->topLevelItemCount(), 2);
    QTreeWidgetItem *first = dialog.TreeView->topLevelItem(0);
    EXPECT_EQ(first->text(0), u"Gruppe G1"_s);
    ASSERT_EQ(first->childCount(), 2);
    EXPECT_EQ(first->child(0)->text(0), u"Feld A"_s);
    // a field without caption is listed under its name
    EXPECT_EQ(first->child(1)->text(0), u"B"_s);
    EXPECT_EQ(dialog.TreeView->topLevelItem(1)->child(0)->text(0), u"Feld C"_s);
}

TEST_F(SelectBestellFeld, Selection_ShowsTheValueNameOfAFieldOnly)
{
    dialog.show();
    dialog.TreeView->setCurrentItem(Node(u"Feld C"_s));
    // The label shows group and field name joined by a point, not the captions; a group node has
    // no such name and clears it.
    EXPECT_EQ(dialog.Label1->text(), u"G2.C"_s);
    dialog.TreeView->setCurrentItem(Node(u"Gruppe G1"_s));
    EXPECT_TRUE(dialog.Label1->text().isEmpty());
    dialog.Preselect(u"G1.B"_s);
    EXPECT_EQ(dialog.TreeView->currentItem(), Node(u"B"_s));
    EXPECT_EQ(dialog.Result(), u"G1.B"_s);
    // a name the tree does not hold changes nothing
    dialog.Preselect(u"G9.Z"_s);
    // The earlier choice G1.B survives the unknown name.
    EXPECT_EQ(dialog.Result(), u"G1.B"_s);
}

TEST_F(SelectBestellFeld, DoubleClick_OnAFieldAcceptsOnAGroupNot)
{
    dialog.show();
    // Set up before the clicks, because the spy counts only signals sent after its creation.
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    DoubleClick(Node(u"Gruppe G2"_s));
    EXPECT_EQ(accepted.count(), 0);
    EXPECT_TRUE(dialog.isVisible());
    DoubleClick(Node(u"Feld A"_s));
    EXPECT_EQ(accepted.count(), 1);
    // The result can still be read after the dialog has closed.
    EXPECT_EQ(dialog.Result(), u"G1.A"_s);
}

TEST_F(SelectBestellFeld, ChooseField_CancelAnswersNothingOkTheChosenName)
{
    // Installs the chooser that opens the dialog; ChooseField of the source reaches it from there.
    RegisterQuotationPrintServices();
    // nobody in front of the program: no dialog, no name
    EXPECT_EQ(source.ChooseField(u"G1.a"_s, 0), QString());
    // From here on ChooseField really opens the dialog and blocks until it is closed.
    SetNonInteractive(false);
    for (const bool ok : { false, true }) {
        // Queued before ChooseField is called, because that call does not return while the dialog
        // is open. The timer fires inside the dialog's own event loop and presses the button from
        // there.
        QTimer::singleShot(0, [ok] {
            auto *shown
                = qobject_cast<TFormDlgSelectBestellFeld *>(QApplication::activeModalWidget());
            ASSERT_NE(shown, nullptr);
            // the normalized current name is preselected
            EXPECT_EQ(shown->Result(), u"G1.A"_s);
            QTest::mouseClick(
                shown->ButtonPanel->GetButton(ok ? btOK : btAbbrechen), Qt::LeftButton);
        });
        // OK gives the normalized G1.A although G1.a was passed in; Cancel gives an empty name and
        // not the current one.
        EXPECT_EQ(source.ChooseField(u"G1.a"_s, 0), ok ? u"G1.A"_s : QString()) << ok;
    }
    // The mode belongs to the whole program; left interactive, a later test could wait on a dialog
    // nobody closes.
    ResetInteractionMode();
}

} // namespace

TEST_F(SelectBestellFeld, LayoutRoot_ReachesTheSourcesChoiceThroughTheLayoutModel)
{
    // the layout editor asks the root through the base class of every layout
    QString asked;
    // A value no call passes, so a chooser that is not reached shows up in the check for 2.
    int mode = -1;
    // Replaces the dialog with a function that records what it is asked and answers a fixed name,
    // so no window opens.
    SetOrderFieldChooser([&](TZubBestellListeBase &, const QString &current, int given) {
        asked = current;
        mode = given;
        return u"MISC.TOTAL-PRICE"_s;
    });
    TPrintConfigBestell root(nullptr, &config);
    // The call goes through the base class, so it has to be dispatched to the order layout's own
    // override to reach the chooser.
    TPrintConfigBase &layout = root;
    EXPECT_EQ(layout.ChooseDataField({}, u"MISC.CURRENCY"_s, 0, 2), u"MISC.TOTAL-PRICE"_s);
    EXPECT_EQ(asked, u"MISC.CURRENCY"_s);
    EXPECT_EQ(mode, 2) << "the charges table's data context is the source's mode";
    // Puts the regular chooser back. The one set above holds references to local variables of this
    // test and must not be called after it ends.
    RegisterQuotationPrintServices();
}
