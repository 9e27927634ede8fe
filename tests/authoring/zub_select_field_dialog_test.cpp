// The field chooser offscreen: which fields a small dictionary offers for
// the allowed types, multilingual and system fields, T_STAMP, the virtual
// tables of the caller, the virtual fields of a real test plug-in, and the
// whole dialog run against a project's own dictionary.

#include "authoring/widgets/zub_select_field_dialog.h"

#include "plugins/zub_plugin_manager.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/zub_interaction.h"

#include "dialog_driver.h"
#include "zub_authoring_fixture.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

using namespace Qt::StringLiterals;

namespace
{

using Picture = QPair<QString, int>;

// MAT (built in) with a field of each interesting kind; the user table UTAB.
void FillDictionary(TZubDataBaseDescription &d)
{
    // The captions start with "!!", which is not part of what the tree shows: "!!Material" appears
    // as "Material".
    d.AddTable(u"MAT"_s, u"!!Material"_s, TableFlag::BuiltIn, 0);
    d.AddField(u"MAT"_s, u"M_MATNR"_s, u"!!Materialnummer"_s, 24, FeldTyp::String, 5, 1, false);
    d.AddField(u"MAT"_s, u"M_VER"_s, u"!!Version"_s, 5, FeldTyp::String, 13, 6, false);
    // A String field like M_MATNR, but flagged as multilingual by the last argument, so the type
    // filter alone does not decide whether it is offered.
    d.AddField(u"MAT"_s, u"M_TEXTNR"_s, u"!!Benennung"_s, 24, FeldTyp::String, 21, 1, true);
    d.AddField(u"MAT"_s, u"M_BESTFLAG"_s, u"!!Bestellbar"_s, 1, FeldTyp::Boolean, 5, 9, false);
    d.AddField(u"MAT"_s, u"M_NOTE"_s, u"!!Notiz"_s, 10, FeldTyp::Memo, 5, 0, false);
    d.AddField(u"MAT"_s, u"M_ANZ"_s, u"!!Anzahl"_s, 10, FeldTyp::Integer, 5, 4, false);
    d.AddField(u"MAT"_s, u"M_BILD"_s, u"!!Bild"_s, 10, FeldTyp::Blob, 5, 0, false);
    // Also a String field, so allowing strings would let it in; the dialog has to leave it out by
    // a rule of its own.
    d.AddField(u"MAT"_s, u"T_STAMP"_s, u"!!Zeitstempel-Feld"_s, 8, FeldTyp::String, 15, 0, false);
    // A user table, without the BuiltIn flag and without a caption; the tree shows its name and
    // another picture.
    d.AddTable(u"UTAB"_s, QString(), 0, 0);
    d.AddField(u"UTAB"_s, u"U_TEXT"_s, QString(), 50, FeldTyp::String, 16, 0, false);
    // Is in the dictionary but not among the allowed tables of the fixture, so its field shows
    // whether that list is respected.
    d.AddTable(u"KATALOG"_s, u"!!Katalog"_s, TableFlag::BuiltIn, 0);
    d.AddField(u"KATALOG"_s, u"K_VARI"_s, u"!!Baugruppe"_s, 24, FeldTyp::String, 5, 1, false);
}

// Works on the dialog without running it modally. A test sets the options, calls FillTree to
// rebuild the tree from them and reads the result through Items or FieldValues.
class SelectFieldDialog : public testing::Test
{
protected:
    void SetUp() override
    {
        // The dictionary is written straight into the dialog, so no project has to be opened.
        FillDictionary(dialog.Description);
        dialog.AllowedTables = { u"MAT"_s, u"UTAB"_s };
    }

    // Every item as (caption or value, picture): table items by caption,
    // field items by value; hidden items marked with a "-".
    QList<Picture> Items() const
    {
        // The iterator visits a table before its fields, so the list has the order seen on screen
        // with everything expanded.
        QList<Picture> items;
        for (QTreeWidgetItemIterator it(dialog.TreeView); *it; ++it) {
            // Table items have no value, which is why the caption takes its place for them.
            const QString value = (*it)->data(0, TFormDlgSelectFeld::ValueRole).toString();
            QString name = value.isEmpty() ? (*it)->text(0) : value;
            if ((*it)->isHidden())
                name.prepend(u'-');
            items.append({ name, (*it)->data(0, TFormDlgSelectFeld::PictureRole).toInt() });
        }
        return items;
    }
    // Picks out the fields by the dot in "TABLE.FIELD", which the table captions used here do not
    // have. Hidden fields are included with their "-" in front, so a search for the plain name
    // does not match them.
    QStringList FieldValues() const
    {
        QStringList values;
        for (const Picture &item : Items()) {
            if (item.first.contains(u'.'))
                values.append(item.first);
        }
        return values;
    }
    bool OkEnabled() const { return dialog.ButtonPanel->GetButton(btOK)->isEnabled(); }

    TFormDlgSelectFeld dialog;
};

TEST_F(SelectFieldDialog, BasicTypes_OfferStringMemoAndBooleanButNeverTheStamp)
{
    dialog.AllowedTypes = BasicFieldTypes;
    dialog.FillTree();
    // M_VER is in the tree but hidden, as the system box is not checked. M_ANZ and M_BILD fail on
    // their type, and M_TEXTNR is missing because it is multilingual.
    EXPECT_EQ(Items(),
        QList<Picture>({ { u"Material"_s, 0 }, { u"MAT.M_MATNR"_s, 3 }, { u"-MAT.M_VER"_s, 2 },
            { u"MAT.M_BESTFLAG"_s, 3 }, { u"MAT.M_NOTE"_s, 3 }, { u"UTAB"_s, 1 },
            { u"UTAB.U_TEXT"_s, 4 } }));

    // every type allowed: Integer and Blob come in, T_STAMP stays out
    dialog.AllowedTypes = 0xFFFF;
    // Options are read when the tree is filled, so each change needs another FillTree to show.
    dialog.FillTree();
    EXPECT_TRUE(FieldValues().contains(u"MAT.M_ANZ"_s));
    EXPECT_TRUE(FieldValues().contains(u"MAT.M_BILD"_s));
    EXPECT_FALSE(FieldValues().contains(u"MAT.T_STAMP"_s));
    EXPECT_FALSE(FieldValues().contains(u"KATALOG.K_VARI"_s)) << "not an allowed table";
}

TEST_F(SelectFieldDialog, NoTypes_OnlyTheTablesShow)
{
    // No type is allowed yet, so the tables are listed without children.
    dialog.FillTree();
    EXPECT_EQ(Items(), QList<Picture>({ { u"Material"_s, 0 }, { u"UTAB"_s, 1 } }));
    EXPECT_FALSE(dialog.TreeView->topLevelItem(0)->isExpanded()) << "two tables: none expanded";

    dialog.AllowedTables = { u"MAT"_s };
    dialog.FillTree();
    EXPECT_TRUE(dialog.TreeView->topLevelItem(0)->isExpanded()) << "a single table opens";
}

TEST_F(SelectFieldDialog, MultilingualAndExcludedFields_OnlyWhenAllowed)
{
    // M_TEXTNR passes this type mask, so what keeps it out is the multilingual flag.
    dialog.AllowedTypes = FieldTypeBit(FeldTyp::String);
    dialog.FillTree();
    EXPECT_FALSE(FieldValues().contains(u"MAT.M_TEXTNR"_s));

    dialog.MultiLangAllowed = true;
    // Excluded fields are given by their full name and are left out of the tree, even when their
    // type is allowed.
    dialog.ExcludedFields = { u"MAT.M_MATNR"_s };
    dialog.FillTree();
    EXPECT_TRUE(FieldValues().contains(u"MAT.M_TEXTNR"_s));
    EXPECT_FALSE(FieldValues().contains(u"MAT.M_MATNR"_s));
}

TEST_F(SelectFieldDialog, InitialSystemField_ChecksTheBoxAndSelectsIt)
{
    dialog.AllowedTypes = BasicFieldTypes;
    dialog.FillTree();
    ASSERT_FALSE(dialog.CheckBoxSystem->isChecked());
    EXPECT_FALSE(OkEnabled());

    // The field is in the tree but hidden. Selecting it checks the system box first, which makes
    // the item visible and so possible to select.
    ASSERT_TRUE(dialog.SelectField(u"MAT.M_VER"_s));
    EXPECT_TRUE(dialog.CheckBoxSystem->isChecked());
    EXPECT_FALSE(dialog.FindItem(u"MAT.M_VER"_s)->isHidden());
    EXPECT_EQ(dialog.SelectedField(), u"MAT.M_VER"_s);
    EXPECT_EQ(dialog.Label1->text(), u"MAT.M_VER"_s);
    EXPECT_TRUE(OkEnabled());

    // unchecking hides the system field again; a table item disables OK
    dialog.CheckBoxSystem->setChecked(false);
    // Unchecking hides the item but does not remove it, so FindItem still returns it.
    EXPECT_TRUE(dialog.FindItem(u"MAT.M_VER"_s)->isHidden());
    dialog.TreeView->setCurrentItem(dialog.TreeView->topLevelItem(0));
    EXPECT_TRUE(dialog.Label1->text().isEmpty());
    EXPECT_FALSE(OkEnabled());
    // The hint joins the captions of table and field, not the names: MAT.M_NOTE gives
    // "Material.Notiz".
    EXPECT_EQ(
        TFormDlgSelectFeld::ScrollHintText(dialog.FindItem(u"MAT.M_NOTE"_s)), u"Material.Notiz"_s);

    // An unknown field is reported by the return value.
    EXPECT_FALSE(dialog.SelectField(u"MAT.NOPE"_s));
}

TEST_F(SelectFieldDialog, VirtualTables_FieldWithoutCaptionShowsItsName)
{
    TVirtualUserTables tables;
    TVirtualUserTable *page = FindOrAddTable(tables, u"PAGE"_s, u"Seite"_s);
    page->AddField(u"NR"_s, u"Seitennummer"_s);
    page->AddField(u"COUNT"_s, QString());
    // A known name gives back the existing table. The new caption is ignored, as the tree below
    // still shows "Seite".
    EXPECT_EQ(FindOrAddTable(tables, u"PAGE"_s, u"other"_s), page);
    // The dialog gets its own copy: the source is cleared right after, and the tree can still be
    // filled.
    CopyTables(dialog.VirtualTables, &tables);
    tables.Clear();

    // Without allowed tables only the virtual one is left, and as a single table it opens by
    // itself.
    dialog.AllowedTables.clear();
    dialog.FillTree();
    ASSERT_EQ(dialog.TreeView->topLevelItemCount(), 1);
    QTreeWidgetItem *table = dialog.TreeView->topLevelItem(0);
    EXPECT_EQ(table->text(0), u"Seite"_s);
    EXPECT_TRUE(table->isExpanded());
    ASSERT_EQ(table->childCount(), 2);
    EXPECT_EQ(table->child(0)->text(0), u"Seitennummer"_s);
    EXPECT_EQ(table->child(1)->text(0), u"COUNT"_s);
    EXPECT_EQ(table->child(1)->data(0, TFormDlgSelectFeld::ValueRole).toString(), u"PAGE.COUNT"_s);
    EXPECT_EQ(table->child(1)->data(0, TFormDlgSelectFeld::PictureRole).toInt(), 4);

    // A null source empties the target, so a caller without virtual tables needs no special case.
    CopyTables(dialog.VirtualTables, nullptr);
    EXPECT_EQ(dialog.VirtualTables.Count(), 0);
}

// A real plug-in offering two virtual fields of MAT, one without caption,
// and one of KATALOG.
class SelectFieldPlugins : public SelectFieldDialog
{
protected:
    void SetUp() override
    {
        SelectFieldDialog::SetUp();
        // The plug-in is copied into a new folder of its own, so the manager finds exactly this
        // one.
        const QString folder = zubtest::NewFolder();
        ASSERT_TRUE(QFile::copy(
            QString::fromUtf8(ZUB_TEST_FIELDS_PLUGIN), folder + u"/ZubPlugFields.so"_s));
        manager = std::make_unique<TAPIPluginManager>(&owner);
        manager->SetPluginFolder(folder);
        ASSERT_TRUE(manager->Init(0x1234, 0x5678, 1));
        ASSERT_EQ(manager->PluginCount(), 1);
    }
    // The manager is released while the owner form it was created with still exists.
    void TearDown() override { manager.reset(); }

    TZubForm owner;
    std::unique_ptr<TAPIPluginManager> manager;
};

TEST_F(SelectFieldPlugins, PluginFields_ListedInBracketsOnlyWhenAllowed)
{
    // Counted per table: two of the plug-in's three fields belong to MAT, and a table it does not
    // extend gives 0.
    EXPECT_EQ(TableVirtualFieldCount(*manager, u"MAT"_s), 2);
    EXPECT_EQ(TableVirtualFieldCount(*manager, u"UTAB"_s), 0);

    dialog.FillTree();
    EXPECT_TRUE(FieldValues().isEmpty());

    dialog.PluginFieldsAllowed = true;
    dialog.FillTree();
    // No field type is allowed here, so the plug-in fields stand alone. Their names are bracketed
    // in the value, which sets them apart from stored fields; without a caption the brackets show
    // in the tree too.
    EXPECT_EQ(FieldValues(), QStringList({ u"MAT.[PREIS]"_s, u"MAT.[NOCAP]"_s }));
    const QTreeWidgetItem *named = dialog.FindItem(u"MAT.[NOCAP]"_s);
    EXPECT_EQ(named->text(0), u"[NOCAP]"_s);
    EXPECT_EQ(named->data(0, TFormDlgSelectFeld::PictureRole).toInt(), 6);
    EXPECT_EQ(dialog.FindItem(u"MAT.[PREIS]"_s)->text(0), u"Preis"_s);
}

// The whole dialog over a project's own dictionary, run modally.
class SelectFieldRun : public authoringtest::ProjectTest
{
protected:
    void SetUp() override
    {
        Open();
        // The dialog refuses to open in non-interactive mode, so this is switched off for the run;
        // TearDown resets the mode so that it does not carry over to other tests.
        SetNonInteractive(false);
    }
    void TearDown() override { ResetInteractionMode(); }
};

TEST_F(SelectFieldRun, OkGivesTheChosenFieldCancelKeepsTheInitialValue)
{
    QString shownValue;
    bool systemShown = false;
    // Has to be set up before the dialog is opened, because ShowSelectFieldDialog does not return
    // until the dialog is closed. The callback runs meanwhile, first noting the opening state and
    // then choosing another field.
    zubtest::WhenModalShown([&](QWidget *shown) {
        auto *dialog = qobject_cast<TFormDlgSelectFeld *>(shown);
        ASSERT_NE(dialog, nullptr);
        systemShown = dialog->CheckBoxSystem->isChecked();
        shownValue = dialog->SelectedField();
        dialog->TreeView->setCurrentItem(dialog->FindItem(u"MAT.M_MATNR"_s));
        dialog->ButtonPanel->GetButton(btOK)->click();
    });
    QString result;
    EXPECT_TRUE(ShowSelectFieldDialog(
        config, { u"MAT"_s }, u"MAT.M_VER"_s, 0, true, nullptr, false, false, result));
    EXPECT_EQ(shownValue, u"MAT.M_VER"_s);
    EXPECT_TRUE(systemShown);
    EXPECT_EQ(result, u"MAT.M_MATNR"_s);

    zubtest::WhenModalShown([](QWidget *shown) { qobject_cast<QDialog *>(shown)->reject(); });
    EXPECT_FALSE(ShowSelectFieldDialog(
        config, { u"MAT"_s }, u"MAT.M_VER"_s, 0, true, nullptr, false, false, result));
    // Cancelling writes the initial value into the result, so the field chosen in the first run is
    // not left standing.
    EXPECT_EQ(result, u"MAT.M_VER"_s);

    // without interaction nothing is shown
    SetNonInteractive(true);
    // Cleared so that the value checked below must have been set by this call, although no dialog
    // opened.
    result.clear();
    EXPECT_FALSE(ShowSelectFieldDialog(
        config, { u"MAT"_s }, u"MAT.M_VER"_s, 0, true, nullptr, false, false, result));
    EXPECT_EQ(result, u"MAT.M_VER"_s);
}

} // namespace
