// The schematic search page as a real widget on the demo catalogue.

#include "catalogue/zub_dbs_exe.h"
#include "config/zub_config.h"
#include "database/zub_dbs_drivers.h"
#include "java_test_util.h"
#include "schematics/widgets/zub_edocu_schematics_tree.h"
#include "schematics/widgets/zub_edocu_search_form.h"
#include "schematics/zub_edocu_search.h"
#include "search/widgets/zub_search_result_grid.h"
#include "support/zub_test_files.h"
#include "ui/widgets/zub_form.h"
#include "ui/widgets/zub_string_grid.h"
#include "controls/zub_auto_complete.h"
#include "schematics_demo_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// Drives the search page through its public calls and buttons and compares the grid, the field
// positions and the scope with what the engine found. The host form gets configuration and
// database before the page is created below it, and DatabaseStateChanged then lets the page take
// up the open database. The scope test replaces the picker dialog's user by a runner function,
// which the fixture removes afterwards.
class DemoSchematicSearchForm : public schematicstest::DemoCatalogueTest
{
protected:
    void SetUp() override
    {
        DemoCatalogueTest::SetUp();
        if (HasFatalFailure())
            return;
        host.SetConfig(&config);
        host.SetDbs(&dbs);
        form = new TFormStdSearchEDocu(&host);
        form->DatabaseStateChanged();
    }

    void TearDown() override
    {
        SetEDocuPickerRunner({});
        // GoogleTest calls TearDown even when SetUp stopped early; form is then still null and
        // delete does nothing. Otherwise the page goes before the base class cleans up and before
        // its host.
        delete form;
        DemoCatalogueTest::TearDown();
    }

    TZubForm host;
    TFormStdSearchEDocu *form = nullptr;
};

TEST_F(DemoSchematicSearchForm, SearchValue_RunsAndFillsTheGridWithOneRowPerHit)
{
    // A field of the parts catalogue is refused, and the refused text must not reach the edit
    // field.
    EXPECT_FALSE(form->SetSearchValue(u"x"_s, u"KATALOG.K_BENENN"_s));
    EXPECT_TRUE(form->EditBenenn->text().isEmpty());
    ASSERT_TRUE(form->SetSearchValueAndRun(false, u"Motorschutz*"_s, u"ESTRUCT$$EDocuField$$"_s));
    EXPECT_EQ(form->EditBenenn->text(), u"Motorschutz*"_s);
    EXPECT_EQ(form->GetRowCount(), form->Engine().HitCount());
    // The mask finds texts that begin with Motorschutz; the exact number is left open.
    EXPECT_GE(form->GetRowCount(), 2);
    QString text, field;
    form->GetSearchText(text, field);
    EXPECT_EQ(field, u"ESTRUCT$$EDocuField$$"_s);
    EXPECT_TRUE(form->KnowsField(field));
    EXPECT_FALSE(form->KnowsField(u"ESTRUCT.ES_TITLE"_s));

    form->Btn_Clear->click();
    EXPECT_TRUE(form->EditBenenn->text().isEmpty());
    EXPECT_FALSE(form->OKBtn->isEnabled());
}

TEST_F(DemoSchematicSearchForm, Fields_StandRightOfTheirLabelsInOneColumn)
{
    form->resize(600, 400);
    form->show();
    // The layout gives the widgets their final places only once the form is shown and the pending
    // events are handled.
    QApplication::processEvents();
    const auto inForm = [this](const QWidget *widget) {
        // Label and field may have different parents, so both are converted to the form's
        // coordinates before they are compared.
        return QRect(widget->mapTo(form, QPoint(0, 0)), widget->size());
    };
    const struct {
        const char *name;
        QLabel *label;
        QWidget *field;
    } rows[] = { { "name", form->LabelBenenn, form->EditBenenn },
        { "scope", form->LabelSucheIn, form->ComboSucheIn } };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const QRect label = inForm(row.label);
        const QRect field = inForm(row.field);
        EXPECT_LT(label.right(), field.left()) << "the field stands right of its label";
        // The field's centre has to lie within the label's height; equal tops are not asked for,
        // as the two may differ in height.
        EXPECT_TRUE(label.top() <= field.center().y() && field.center().y() <= label.bottom())
            << "on the label's line";
    }
    EXPECT_EQ(inForm(form->EditBenenn).left(), inForm(form->ComboSucheIn).left())
        << "both fields start in one column";
    EXPECT_EQ(inForm(form->EditBenenn).right(), inForm(form->ComboSucheIn).right());
}

TEST_F(DemoSchematicSearchForm, ScopeChosenInThePicker_LimitsTheSearch)
{
    // the picker chooses the first schematic's structure entry
    SetEDocuPickerRunner([](TFormEDocuDlgSelectSchematic &dialog) {
        QTreeWidget *tree = dialog.Tree()->Tree();
        QTreeWidgetItem *root = tree->topLevelItem(0);
        // Children are read on demand, so each level is loaded before its items can be reached:
        // the root, then the section, then its first entry.
        dialog.Tree()->LoadChildren(root);
        QTreeWidgetItem *section = root->child(0);
        dialog.Tree()->LoadChildren(section);
        tree->setCurrentItem(section->child(0));
        return true;
    });
    form->ChooseScope();
    EXPECT_FALSE(form->ScopePosition().IsRoot());
    EXPECT_FALSE(form->ComboSucheIn->text().isEmpty());
    form->SetSearchValueAndRun(false, u"*Motorschutz*"_s, u"ESTRUCT$$EDocuField$$"_s);
    // The same mask gives one row below the chosen entry and two from the root.
    EXPECT_EQ(form->GetRowCount(), 1);

    TEDocuPosition root;
    root.SetRoot();
    // The second argument false locks the scope, so the field for it is disabled while the search
    // itself still runs.
    form->SetScope(root, false);
    EXPECT_FALSE(form->ComboSucheIn->isEnabled());
    form->SetSearchValueAndRun(false, u"*Motorschutz*"_s, u"ESTRUCT$$EDocuField$$"_s);
    EXPECT_EQ(form->GetRowCount(), 2);
}

} // namespace
