// The quick search bar on the demo catalogue in a real H2 database: the term
// edit fits the chosen column's field, and the combined search's column
// counts for a kind of page only where the catalogue switches it on.

#include "search/widgets/zub_fast_search.h"

#include "model/zub_data_dictionary.h"
#include "catalogue/zub_dbs_exe.h"
#include "catalogue/zub_vis_object.h"
#include "config/zub_config.h"
#include "controls/zub_edit_controls.h"

#include "support/zub_test_files.h"
#include "support/zub_test_support.h"
#include "zub_demo_h2.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// Gives each test a page form attached to the demo database. The bars are built inside the tests,
// so a test decides which columns its bar offers.
class FastSearchH2 : public zubtest::TDemoH2Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in the base only leaves the base's own SetUp(); the macro stops here
        // too, before the page is attached to a database that did not come up.
        ASSERT_NO_FATAL_FAILURE(TDemoH2Test::SetUp());
        demo.Attach(page);
    }

    // Offers the names in the given order and without captions, so chooser index 0 is the first
    // name passed in.
    void SetColumns(TFastSearch &bar, const QStringList &names)
    {
        TStuecklistenFelder fields;
        for (const QString &name : names) {
            auto field = std::make_unique<TStuecklistenFeld>();
            field->SetName(name);
            fields.Add(std::move(field));
        }
        bar.SetColumns(fields, u"DE"_s);
    }

    // Parent of the bars, which are locals of the test bodies and therefore gone before the page
    // is destroyed.
    TZubForm page;
};

} // namespace

TEST_F(FastSearchH2, TermEdit_FitsTheColumnsField)
{
    const IRefZubDataBaseDescription dictionary = config.GetDataBaseDescriptionRef();
    const TZubDataBaseField *flag
        = dictionary->GetDescription()->FindField(u"KATALOG"_s, u"K_BESTFLAG"_s);
    // The test rests on this field being Boolean in the dictionary, so a changed demo database
    // fails here and not in the editor checks below.
    ASSERT_NE(flag, nullptr);
    ASSERT_EQ(flag->Type(), FeldTyp::Boolean);

    TFastSearch bar(&page);
    SetColumns(bar, { u"MAT.M_MATNR"_s, u"KATALOG.K_BESTFLAG"_s });
    EXPECT_NE(qobject_cast<QLineEdit *>(EditControlGetControl(bar.TermEditor())), nullptr);

    // a yes/no choice, and the page gets the stored value
    bar.SetSearch(u"1"_s, u"KATALOG.K_BESTFLAG"_s);
    // Fetched again because the change of column has replaced the line edit with a combo box.
    QWidget *control = EditControlGetControl(bar.TermEditor());
    ASSERT_NE(qobject_cast<QComboBox *>(control), nullptr);
    EXPECT_EQ(control->parentWidget(), bar.Form()->pnlEdit);
    QString term;
    QString field;
    ASSERT_TRUE(bar.GetSearch(term, field));
    EXPECT_EQ(term, u"1"_s);
    EXPECT_EQ(field, u"KATALOG.K_BESTFLAG"_s);
    EXPECT_TRUE(bar.Form()->btnSearch->isEnabled());

    // without a connection the term is plain text
    dbs.SetConnected(false);
    // Column 1 is already selected, and setting the same index again would signal no change. Going
    // through 0 makes the bar choose the editor anew.
    bar.Form()->cbxSearchColumn->setCurrentIndex(0);
    bar.Form()->cbxSearchColumn->setCurrentIndex(1);
    EXPECT_NE(qobject_cast<QLineEdit *>(EditControlGetControl(bar.TermEditor())), nullptr);
}

TEST_F(FastSearchH2, CombinedColumn_CountsWhereTheCatalogueSwitchesItOn)
{
    const QString combined = QString::fromUtf16(CombiSearchTableName) + u".$$CombiSearchField$$"_s;
    TFastSearch bar(&page);
    SetColumns(bar, { u"MAT.M_MATNR"_s, combined, u"ESTRUCT.$$EDocuField$$"_s });

    bar.SelectColumnForPageType(u"Catalog"_s);
    EXPECT_EQ(bar.SelectedColumn()->Name(), u"MAT.M_MATNR"_s);
    config.WriteAttributeBool(u"DATABASE\\Suche\\CombinedSearch\\EDocu"_s, u"Active"_s, true);
    bar.SelectColumnForPageType(u"EDocu"_s);
    EXPECT_EQ(bar.SelectedColumn()->Name(), combined);

    // The combined column is still selected from the step before. With the flag off it no longer
    // fits this kind of page, so the selection moves on to the ESTRUCT column.
    config.WriteAttributeBool(u"DATABASE\\Suche\\CombinedSearch\\EDocu"_s, u"Active"_s, false);
    bar.SelectColumnForPageType(u"EDocu"_s);
    EXPECT_EQ(bar.SelectedColumn()->Name(), u"ESTRUCT.$$EDocuField$$"_s);
}
