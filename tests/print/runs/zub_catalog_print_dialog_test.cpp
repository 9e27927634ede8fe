// The catalogue print's dialog on real widgets: what it offers and what the
// user's choice reads as.

#include "print/runs/widgets/zub_catalog_print_run.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

TEST(CatalogPrintDialog, OffersTheCurrentAssembly_ReadsTheChoice_NeedsALanguage)
{
    // Three languages are offered with only EN preselected, and two stored layouts, which give the
    // combo box three entries together with the default.
    TFormCatalogPrint dialog(nullptr, u"310010 Maschine"_s, { u"DE"_s, u"EN"_s, u"FR"_s },
        { u"EN"_s }, { u"Katalog A"_s, u"Katalog B"_s });
    EXPECT_TRUE(dialog.CurrentButton()->isChecked());
    EXPECT_TRUE(dialog.CurrentButton()->text().contains(u"310010 Maschine"_s));
    QPushButton *ok = dialog.Buttons()->button(QDialogButtonBox::Ok);
    EXPECT_TRUE(ok->isEnabled());

    TCatalogPrintChoice choice = dialog.Choice();
    EXPECT_FALSE(choice.WholeCatalogue);
    EXPECT_EQ(choice.Languages, QStringList({ u"EN"_s }));
    EXPECT_TRUE(choice.UseDisplayFilter);
    EXPECT_EQ(choice.Layout, 0) << "the catalogue's first layout is chosen";
    // mid(2) cuts the two leading exclamation marks, so the comparison is with the bare text.
    EXPECT_EQ(dialog.LayoutCombo()->itemText(0), u"!!Standardlayout"_s.mid(2))
        << "the program's default is offered first";

    dialog.WholeButton()->setChecked(true);
    dialog.LanguageList()->item(0)->setCheckState(Qt::Checked);
    dialog.FilterBox()->setChecked(false);
    // Choice().Layout is the combo index less one, because the default takes entry 0: index 2 is
    // the second stored layout and reads as 1, and the default reads as -1.
    dialog.LayoutCombo()->setCurrentIndex(2);
    choice = dialog.Choice();
    EXPECT_TRUE(choice.WholeCatalogue);
    // The languages come back in the order of the list, not of the clicks: EN was checked first,
    // yet DE leads.
    EXPECT_EQ(choice.Languages, QStringList({ u"DE"_s, u"EN"_s }));
    EXPECT_FALSE(choice.UseDisplayFilter);
    EXPECT_EQ(choice.Layout, 1);

    // no language, no print
    dialog.LanguageList()->item(0)->setCheckState(Qt::Unchecked);
    dialog.LanguageList()->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(ok->isEnabled());
    dialog.LanguageList()->item(2)->setCheckState(Qt::Checked);
    EXPECT_TRUE(ok->isEnabled());
}

TEST(CatalogPrintDialog, TheRequestStartsAtTheAssemblyUnlessTheWholeCatalogueIsChosen)
{
    TCatalogPrintChoice choice;
    choice.Languages = { u"EN"_s, u"FR"_s };
    choice.UseDisplayFilter = false;
    TCatalogPrintRequest request = CatalogPrintRequest(choice, u"A1"_s, u"V2"_s, u"A1 Pumpe"_s);
    EXPECT_EQ(request.RootModule, u"A1"_s);
    EXPECT_EQ(request.RootVersion, u"V2"_s);
    EXPECT_EQ(request.Languages, choice.Languages);
    EXPECT_FALSE(request.UseDisplayFilter);
    EXPECT_EQ(request.ProgressCaption, u"A1 Pumpe"_s);

    choice.WholeCatalogue = true;
    // The whole catalogue wins over the names passed in: A1 and V2 are dropped for root "0" with
    // an empty version.
    request = CatalogPrintRequest(choice, u"A1"_s, u"V2"_s, QString());
    EXPECT_EQ(request.RootModule, u"0"_s);
    EXPECT_TRUE(request.RootVersion.isEmpty());
    // no assembly: the catalogue's root
    choice.WholeCatalogue = false;
    // An empty module has the same effect although the whole catalogue is not chosen.
    EXPECT_EQ(CatalogPrintRequest(choice, QString(), QString(), QString()).RootModule, u"0"_s);
}

TEST(CatalogPrintDialog, WithoutACurrentAssemblyOnlyTheWholeCatalogue)
{
    // An empty caption stands for no current assembly, so the dialog has to preselect the only
    // button left.
    TFormCatalogPrint dialog(nullptr, QString(), { u"DE"_s }, { u"DE"_s }, {});
    EXPECT_FALSE(dialog.CurrentButton()->isEnabled());
    EXPECT_TRUE(dialog.WholeButton()->isChecked());
    EXPECT_TRUE(dialog.Choice().WholeCatalogue);
    EXPECT_EQ(dialog.LayoutCombo()->count(), 1);
    EXPECT_EQ(dialog.Choice().Layout, -1) << "no stored layout: the default one";
}

} // namespace
