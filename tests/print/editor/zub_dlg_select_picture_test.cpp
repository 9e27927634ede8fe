// The graphic source dialog offscreen: the sources each layout kind and the
// plug-in fields offer, the plug-in tree, the language slots of a graphic
// file, and the property written after OK and read back through its stored
// form.

#include "print/editor/widgets/zub_dlg_select_picture.h"

#include "print_editor_fixture.h"

#include "print/zub_print_layout_geometry.h"

#include "controls/zub_sprach_edit.h"
#include "ui/widgets/zub_multi_file_edit.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace editortest;

namespace
{

// Checks which graphic sources the dialog offers and what it writes to a graphic property. Tests
// set the layout kind and languages on Root and the starting values on Picture(), then call
// LoadProperty, operate the controls and call StoreProperty. FillSources is called directly where
// only the offered list or the plug-in tree matters. The last test goes through DoEdit with a
// modal dialog and reads the property back from the project file.
class SelectPicture : public TEditorDialogTest
{
protected:
    void SetUp() override
    {
        TEditorDialogTest::SetUp();
        // The project's languages have to be in the configuration before a dialog is loaded, as
        // the language slots of a graphic file go by them.
        Config->WriteStrings(u"DATABASE\\LANGUAGES"_s, { u"DE"_s, u"EN"_s, u"FR"_s });
    }
    // Returns the entries in the order shown, so the comparisons below check the order as well as
    // the content.
    static QStringList Sources(const TFormDlgSelectPicture &dialog)
    {
        QStringList texts;
        for (int i = 0; i < dialog.ComboArt->count(); ++i)
            texts.append(dialog.ComboArt->itemText(i));
        return texts;
    }
    TPrintPropertyGraphic &Picture() { return *Node->Picture; }
};

TEST_F(SelectPicture, PartsListLayoutWithoutPlugins_OffersOnlyAGraphicFile)
{
    // The property hangs below Root, so LoadProperty finds this kind without being given it.
    Root->Kind = 1;
    Picture().SourceTyp = gsControlFile;
    Picture().FileName = u"LOGO"_s;
    TFormDlgSelectPicture dialog;
    dialog.LoadProperty(Picture());
    EXPECT_EQ(Sources(dialog), QStringList({ u"Grafikdatei"_s }));
    // a source the layout no longer offers opens on the graphic file and stores it
    EXPECT_EQ(dialog.Notebook->currentWidget(), dialog.tshVorgabe);
    dialog.StoreProperty(Picture());
    EXPECT_EQ(Picture().SourceTyp, gsFile);
}

TEST_F(SelectPicture, CatalogueLayout_OffersControlFileAndMainDrawing_PluginsWithFieldsOnly)
{
    TFormDlgSelectPicture dialog;
    dialog.FillSources(0, {});
    EXPECT_EQ(Sources(dialog),
        QStringList(
            { u"Grafikdatei"_s, u"Wert aus Steuerdatei"_s, u"Zeichnung der Hauptbaugruppe"_s }));
    // The four texts are table, field and then the caption of each. A plug-in field adds its
    // source even to kind 1, and a second call replaces the earlier list instead of extending it.
    dialog.FillSources(1, { { u"PLUG"_s, u"LOGO"_s, u"Plug"_s, u"Logo"_s } });
    EXPECT_EQ(Sources(dialog), QStringList({ u"Grafikdatei"_s, u"Grafik aus Plug-in"_s }));
}

TEST_F(SelectPicture, PluginTree_OneNodePerTable_PathOfTheFocusedField)
{
    TFormDlgSelectPicture dialog;
    dialog.FillSources(0,
        { { u"PLUG"_s, u"LOGO"_s, u"Plug"_s, u"Logo"_s },
            { u"PLUG"_s, u"STAMP"_s, u"Plug"_s, u"Stempel"_s } });
    QTreeWidget *tree = dialog.TreeApiSelection;
    // Both fields name the table PLUG, so they share one top node.
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem *table = tree->topLevelItem(0);
    EXPECT_EQ(table->text(0), u"Plug"_s);
    ASSERT_EQ(table->childCount(), 2);
    EXPECT_TRUE(table->isExpanded());
    EXPECT_TRUE(table->child(1)->isExpanded());
    tree->setCurrentItem(table->child(1));
    // The path is put together from the names, PLUG and STAMP, not from the captions "Plug" and
    // "Stempel" that the tree shows.
    EXPECT_EQ(dialog.LabelApiFieldName->text(), u"PLUG.STAMP"_s);

    // a table node stores an empty path
    dialog.ComboArt->setCurrentIndex(dialog.ComboArt->findData(int(gsPlugin)));
    EXPECT_EQ(dialog.Notebook->currentWidget(), dialog.tshApiSelection);
    tree->setCurrentItem(table);
    EXPECT_EQ(dialog.LabelApiFieldName->text(), QString());
    TPrintPropertyGraphic &picture = Picture();
    // A value set beforehand shows that storing really clears the name and does not just leave it
    // empty.
    picture.FileName = u"old"_s;
    dialog.StoreProperty(picture);
    EXPECT_EQ(picture.SourceTyp, gsPlugin);
    EXPECT_EQ(picture.FileName, QString());
}

TEST_F(SelectPicture, NotMultilingual_LanguageChoiceHidden_FileStoredLanguageNeutral)
{
    // Root has no languages here, so this selected language cannot be offered and has to fall back
    // to 0, the neutral value.
    Picture().UserLanguage = 2;
    Picture().FileName = u"bild.png"_s;
    Picture().Files.SetText(u"DE"_s, u"bild_de.png"_s);
    TFormDlgSelectPicture dialog;
    dialog.LoadProperty(Picture());
    EXPECT_TRUE(dialog.PanelSprache->isHidden());
    EXPECT_EQ(dialog.LanguageValue(), 0);
    EXPECT_FALSE(dialog.Fne1->isHidden());
    EXPECT_TRUE(dialog.MultiFileName->isHidden());
    // the file of the selected language went into the plain file name
    EXPECT_EQ(dialog.MultiFileName->GetLanguage(), u"DE"_s);
    // The German file wins over "bild.png", the plain name stored beside it.
    EXPECT_EQ(dialog.Fne1->Text(), u"bild_de.png"_s);
    dialog.StoreProperty(Picture());
    EXPECT_EQ(Picture().UserLanguage, 0);
    EXPECT_EQ(Picture().FileName, u"bild_de.png"_s);
}

TEST_F(SelectPicture, NeutralToLanguageSlot_CopiesThePlainFileIntoTheSelectedLanguage)
{
    Root->Languages = 3;
    Picture().FileName = u"logo.png"_s;
    TFormDlgSelectPicture dialog;
    dialog.LoadProperty(Picture());
    EXPECT_FALSE(dialog.PanelSprache->isHidden());
    EXPECT_EQ(dialog.LanguageIndex(), 0);
    EXPECT_EQ(dialog.Fne1->Text(), u"logo.png"_s);
    // The language is asked for and not assumed, since the checks below look up the same slot in
    // the dialog and in the property.
    const QString language = dialog.MultiFileName->GetLanguage();
    ASSERT_FALSE(language.isEmpty());

    dialog.show();
    auto *second
        = dialog.ComboUserLanguage1->findChild<QAbstractButton *>(u"ComboUserLanguage1_2"_s);
    ASSERT_NE(second, nullptr);
    // The button with the ending _2 stands for language value 2. Leaving the neutral value hides
    // the plain file edit and carries its file over to the language slot, so the user need not
    // choose it again.
    second->click();
    EXPECT_EQ(dialog.LanguageValue(), 2);
    EXPECT_TRUE(dialog.Fne1->isHidden());
    EXPECT_EQ(dialog.MultiFileName->GetLanguageText(language), u"logo.png"_s);
    dialog.StoreProperty(Picture());
    EXPECT_EQ(Picture().UserLanguage, 2);
    EXPECT_EQ(Picture().Files.GetText(language), u"logo.png"_s);
}

TEST_F(SelectPicture, OkThroughDoEdit_StoresTheChoice_CancelLeavesTheProperty)
{
    Picture().SourceTyp = gsControlFile;
    Picture().FileName = u"LOGO"_s;
    zubtest::WhenModalShown([](QWidget *shown) {
        auto *dialog = qobject_cast<TFormDlgSelectPicture *>(shown);
        ASSERT_NE(dialog, nullptr);
        dialog->EditSteuerFeld->setText(u"OTHER"_s);
        ClickButton(dialog->ButtonPanel, btAbbrechen);
    });
    // The handler typed OTHER before cancelling, so LOGO below shows that the edit never reached
    // the property.
    EXPECT_EQ(Picture().DoEdit(QPoint()), 2);
    EXPECT_EQ(Picture().FileName, u"LOGO"_s);

    zubtest::WhenModalShown([](QWidget *shown) {
        auto *dialog = qobject_cast<TFormDlgSelectPicture *>(shown);
        ASSERT_NE(dialog, nullptr);
        // A new dialog starts from the property, not from the text dropped with the first one.
        EXPECT_EQ(dialog->EditSteuerFeld->text(), u"LOGO"_s);
        EXPECT_EQ(dialog->Notebook->currentWidget(), dialog->tshSteuerdatei);
        dialog->EditSteuerFeld->setText(u"TITELBILD"_s);
        ClickButton(dialog->ButtonPanel, btOK);
    });
    EXPECT_EQ(Picture().DoEdit(QPoint()), 1);
    // A fresh property that shares nothing with Picture(), so the values checked below can come
    // only from the project file.
    TPrintPropertyGraphic stored(u"FileName"_s, nullptr, u"!!Datei"_s);
    StoreAndRead(Picture(), stored);
    EXPECT_EQ(stored.SourceTyp, gsControlFile);
    EXPECT_EQ(stored.FileName, u"TITELBILD"_s);
}

} // namespace
