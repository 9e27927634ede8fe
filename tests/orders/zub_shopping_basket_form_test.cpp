// The basket grid on the demo catalogue in a real H2 database, with the
// menus-and-windows test plug-in loaded: parts added and merged into lines of
// BESTELL, the quantity dialog on the way, manual lines, deleting, the tool
// bar of an order list, totals with the plug-ins' labels, the copy of the
// whole grid and its spreadsheet.

#include "orders/widgets/zub_shopping_basket_form.h"
#include "orders/widgets/zub_std_dlg_menge.h"

#include "zub_basket_test_support.h"

#include "controls/zub_edit_controls.h"
#include "exchange/zub_excel_files.h"
#include "ui/widgets/zub_string_grid.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

using namespace baskettest;
using namespace Qt::StringLiterals;

namespace
{

// Drives the basket form as a user would, through its buttons, menus and modal dialogs, and
// compares three views of the result: the model in memory, the grid and the stored rows of
// BESTELL. A new line is stored at once, while merged quantities and deletions stay in memory
// until SaveBasket or a change of the order list. Tests that look at the table therefore have to
// save first wherever such a change matters. Dialogs are answered by handlers set up before the
// action that opens them.
const QString User = u"tester"_s;
const QString Order = u"1"_s;

// Each test gets a new form on the demo catalogue, showing the order list 1 of one user, and one
// demo part to add to it.
class BasketForm : public TDemoWithPlugins
{
protected:
    void SetUp() override
    {
        TDemoWithPlugins::SetUp();
        // the quantity dialog shows, the test answers it
        SetNonInteractive(false);
        form = std::make_unique<TShoppingBasketForm>(owner.get());
        demo.Attach(*form);
        // Layout, user and list are set before LoadBasket, because user and list select the rows
        // that belong to the basket.
        SetLayout(StandardFields());
        form->SetUser(User);
        form->SetSatzId(Order);
        form->LoadBasket();
        // The quantity has to be above 1, or an addition of the row quantity could not be told
        // from an addition of one piece, as the Menge1 test needs.
        const std::optional<TDemoPart> found = FindDemoPart(dbs, true, true);
        ASSERT_TRUE(found) << "the demo catalogue has an orderable part with a quantity above 1";
        part = *found;
    }
    void TearDown() override
    {
        // The form is destroyed first, while the owner and the database of the base class still
        // exist. The interaction mode is reset so that the switch made in SetUp does not reach
        // other tests.
        form.reset();
        ResetInteractionMode();
        TDemoWithPlugins::TearDown();
    }

    // Replaces the layout in the model only. A test that then looks at the columns of the grid
    // calls BuildColumns as well.
    void SetLayout(const QList<TFieldSpec> &fields)
    {
        TStuecklistenFelderTyp layout;
        MakeLayout(layout, fields);
        form->Model().SetFieldLayout(layout);
    }
    QString Value(const QString &name) const { return part.Row.ValueOrEmpty(name); }
    // Quantities are compared as numbers throughout, because the same amount can be written in
    // more than one way.
    double RowQuantity() const { return StrToFloatDot(Value(u"K_MENGE"_s)); }
    // With the default quantity 0 the form finds the quantity itself: normally K_MENGE of the row,
    // and one piece for a repeated addition under Menge1.
    bool AddPart(bool showDialog, const QString &quantity = u"0"_s)
    {
        return form->AddCatalogueLine(Value(u"K_VARI"_s), Value(u"K_VER"_s), boCatalog, nullptr,
            showDialog, config.GetDataBaseSprache(), quantity, Value(u"K_MVER"_s),
            Value(u"K_MATNR"_s), Value(u"K_LFDNR"_s));
    }
    // Reads the list 1 whatever list the form shows at the moment; the test that switches lists
    // relies on this.
    TZubRecords StoredLines()
    {
        TZubRecords rows;
        dbs.ReadRecords(rows, u"BESTELL"_s, { User, Order }, { u"B_USER"_s, u"B_SATZID"_s });
        rows.Sort({ u"B_LFDNR"_s });
        return rows;
    }
    // Confirms the next quantity dialog with the quantity it offers (or the
    // one given); the offer is kept.
    void ConfirmNextDialog(QString *offered, const QString &typed = QString())
    {
        // This has to be called before the action that opens the dialog, since a modal dialog
        // returns only once it is closed. The target of offered must live until then, while typed
        // is captured as a copy.
        zubtest::WhenModalShown([offered, typed](QWidget *shown) {
            auto *dialog = qobject_cast<TFormStdDlgMengeNeu *>(shown);
            ASSERT_NE(dialog, nullptr);
            *offered = dialog->EditDlgMenge()->text();
            if (!typed.isEmpty())
                TypeInto(dialog->EditDlgMenge(), typed);
            QTest::mouseClick(dialog->ButtonOk(), Qt::LeftButton);
        });
    }

    std::unique_ptr<TShoppingBasketForm> form;
    TDemoPart part;
};

TEST_F(BasketForm, SameRowTwice_IsOneStoredLineWithTheSummedQuantity)
{
    EXPECT_TRUE(AddPart(false));
    ASSERT_EQ(StoredLines().Count(), 1) << "a new line is saved at once";
    EXPECT_TRUE(AddPart(false));
    // The second addition only raised the quantity in memory, so without this save the stored row
    // would still hold the quantity of the first one.
    form->SaveBasket();
    const TZubRecords rows = StoredLines();
    ASSERT_EQ(rows.Count(), 1);
    EXPECT_DOUBLE_EQ(
        StrToFloatDot(rows.GetRecord(0)->ValueOrEmpty(u"B_QUANTITY"_s)), 2 * RowQuantity());
    EXPECT_EQ(rows.GetRecord(0)->ValueOrEmpty(u"B_PARTNO"_s), Value(u"K_MATNR"_s));
    EXPECT_EQ(form->Grid()->RowCount(), 1);
    EXPECT_EQ(form->SelectedRow(), 0);
}

TEST_F(BasketForm, MaterialWithoutMasterRecord_TheLineShowsTheNumberItWasAddedWith)
{
    // the material columns of the parts list, not of the material table
    SetLayout({ { u"KATALOG.K_MATNR"_s }, { u"KATALOG.K_MVER"_s }, { u"KATALOG.K_MENGE"_s, true } });
    // Material number and version are handed in and differ from those of the row. No material
    // exists under them, so the columns can show them only if the line keeps what it was given.
    ASSERT_TRUE(form->AddCatalogueLine(Value(u"K_VARI"_s), Value(u"K_VER"_s), boCatalog, nullptr,
        false, config.GetDataBaseSprache(), u"1"_s, u"7"_s, u"NO-MASTER"_s, Value(u"K_LFDNR"_s)));
    ASSERT_EQ(form->Model().Count(), 1);
    QStringList values;
    form->Model().GetFieldValues(*form->Model().GetItem(0), values);
    ASSERT_GE(values.size(), 2);
    EXPECT_EQ(values.at(0), u"NO-MASTER"_s) << "not the row's own material";
    EXPECT_EQ(values.at(1), u"7"_s);
}

TEST_F(BasketForm, SameRowTwiceThroughTheDialog_OffersTheRowQuantityAndThenTheSum)
{
    QString offered;
    ConfirmNextDialog(&offered);
    ASSERT_TRUE(AddPart(true));
    EXPECT_DOUBLE_EQ(StrToFloatDot(offered), RowQuantity());
    ConfirmNextDialog(&offered);
    ASSERT_TRUE(AddPart(true));
    // On a repeated addition the dialog offers the whole new quantity, not the increase. With a
    // row quantity of 4 it offers 4, then 8, and confirming the 8 leaves 8 in the line, not 12.
    EXPECT_DOUBLE_EQ(StrToFloatDot(offered), 2 * RowQuantity());
    ASSERT_EQ(form->Model().Count(), 1);
    EXPECT_DOUBLE_EQ(StrToFloatDot(form->Model().GetItem(0)->Fixed.Quantity), 2 * RowQuantity());
}

TEST_F(BasketForm, WithoutAUser_TheDialogTakesItsProposal)
{
    // No handler is set up here: a dialog that opened all the same would have nobody to close it.
    SetNonInteractive(true);
    ASSERT_TRUE(AddPart(true));
    ASSERT_TRUE(AddPart(true));
    ASSERT_EQ(form->Model().Count(), 1);
    EXPECT_DOUBLE_EQ(StrToFloatDot(form->Model().GetItem(0)->Fixed.Quantity), 2 * RowQuantity());
}

TEST_F(BasketForm, Menge1_OffersOneWhateverTheRowQuantity)
{
    config.WriteBool(u"DATABASE\\Bestellung\\Menge1"_s, true);
    ASSERT_TRUE(AddPart(false));
    ASSERT_TRUE(AddPart(false));
    ASSERT_EQ(form->Model().Count(), 1);
    // With a row quantity of 4 the two additions make 4 + 1 = 5, and the dialog then offers 6.
    EXPECT_DOUBLE_EQ(StrToFloatDot(form->Model().GetItem(0)->Fixed.Quantity), RowQuantity() + 1);
    QString offered;
    ConfirmNextDialog(&offered);
    ASSERT_TRUE(AddPart(true));
    EXPECT_DOUBLE_EQ(StrToFloatDot(offered), RowQuantity() + 2)
        << "the dialog proposes the line's quantity plus 1";
}

TEST_F(BasketForm, WithoutMaterialOrOrderNumberColumn_EveryAdditionIsANewLine)
{
    // Lines are merged by material or order number. With only the position and the quantity in the
    // layout there is nothing to compare, so the same part gives two lines, both stored at once.
    SetLayout({ { u"KATALOG.K_POS"_s }, { u"KATALOG.K_MENGE"_s, true } });
    ASSERT_TRUE(AddPart(false));
    ASSERT_TRUE(AddPart(false));
    EXPECT_EQ(StoredLines().Count(), 2);
    EXPECT_EQ(form->Grid()->RowCount(), 2);
}

TEST_F(BasketForm, DeletingTheLastRow_SelectsTheNewLastRow)
{
    // The layout without a material column is used on purpose: it keeps the two additions apart as
    // two rows.
    SetLayout({ { u"KATALOG.K_POS"_s }, { u"KATALOG.K_MENGE"_s, true } });
    ASSERT_TRUE(AddPart(false));
    ASSERT_TRUE(AddPart(false));
    // Rows count from 0, so this is the second and last one. When it is gone the selection moves
    // up to row 0.
    form->Grid()->SelectRow(1);
    QTest::mouseClick(form->BitBtnEintragLoeschen(), Qt::LeftButton);
    EXPECT_EQ(form->Grid()->RowCount(), 1);
    EXPECT_EQ(form->SelectedRow(), 0);
    EXPECT_EQ(StoredLines().Count(), 2) << "a deletion waits for the next save";
    QTest::mouseClick(form->BitBtnEintragLoeschen(), Qt::LeftButton);
    EXPECT_EQ(form->Grid()->RowCount(), 0);
    EXPECT_EQ(form->SelectedRow(), -1) << "deleting the only row leaves no selection";
    form->SaveBasket();
    EXPECT_EQ(StoredLines().Count(), 0);
}

TEST_F(BasketForm, OrderListId_DecidesWhetherTheToolBarIsUsable)
{
    // Reads the state of the three buttons anew on each call, so that one comparison covers them
    // together.
    const auto buttons = [this] {
        return std::vector<bool> { form->BitBtnBearbeiten()->isEnabled(),
            form->BitBtnEintragLoeschen()->isEnabled(), form->BitBtnNeuPosition()->isEnabled() };
    };
    EXPECT_EQ(buttons(), std::vector<bool>({ true, true, true }));
    // The id -1 and an empty id both stand for no usable order list and lock all three buttons.
    form->SetSatzId(u"-1"_s);
    EXPECT_EQ(buttons(), std::vector<bool>({ false, false, false }));
    form->SetSatzId(QString());
    EXPECT_EQ(buttons(), std::vector<bool>({ false, false, false }));
}

TEST_F(BasketForm, SwitchingTheOrderList_SavesTheOneShownBefore)
{
    ASSERT_TRUE(AddPart(false));
    ASSERT_TRUE(AddPart(false)); // merged in memory only
    // Changing the id has to save the old list first. Without that the table would still hold the
    // single quantity of the first addition, as the merge was never written.
    form->SetSatzId(u"2"_s);
    const TZubRecords rows = StoredLines();
    ASSERT_EQ(rows.Count(), 1);
    EXPECT_DOUBLE_EQ(
        StrToFloatDot(rows.GetRecord(0)->ValueOrEmpty(u"B_QUANTITY"_s)), 2 * RowQuantity());
}

TEST_F(BasketForm, ManualLineEqualInItsAccumulationFields_RaisesTheQuantity)
{
    config.WriteBool(u"DATABASE\\Bestellung\\ManuelleEingabe"_s, true);
    SetLayout({ { u"MAT.M_BESTNR"_s, true, false, true }, { u"MAT.M_MATNR"_s },
        { u"KATALOG.K_MENGE"_s, true } });
    // The form was loaded in SetUp, before the setting was written, so it is loaded again before
    // the button for manual lines is expected.
    form->LoadBasket();
    // The form itself is never shown here, so isVisible would be false for every child;
    // isVisibleTo asks whether the button would show together with the form.
    EXPECT_TRUE(form->BitBtnNeuPosition()->isVisibleTo(form.get()));
    for (const QString &typed : { u"2"_s, u"3"_s }) {
        zubtest::WhenModalShown([typed](QWidget *shown) {
            auto *dialog = qobject_cast<TFormStdDlgMengeNeu *>(shown);
            ASSERT_NE(dialog, nullptr);
            // EditorOf gives the edit control of a column and EditControlGetControl the widget
            // inside it. The cast gives null if that is not a line edit.
            auto *number = qobject_cast<QLineEdit *>(
                EditControlGetControl(dialog->EditorOf(u"MAT.M_BESTNR"_s)));
            ASSERT_NE(number, nullptr) << "a manual line edits its order number";
            TypeInto(number, u"HAND-1"_s);
            TypeInto(dialog->EditDlgMenge(), typed);
            QTest::mouseClick(dialog->ButtonOk(), Qt::LeftButton);
        });
        // The click returns only after the dialog is closed, so each pass needs its own handler.
        // Both passes type HAND-1, and the second raises the quantity from 2 by 3 to 5.
        QTest::mouseClick(form->BitBtnNeuPosition(), Qt::LeftButton);
    }
    ASSERT_EQ(form->Model().Count(), 1);
    EXPECT_EQ(form->Model().GetItem(0)->Fixed.Quantity, u"5"_s);
    EXPECT_TRUE(form->Model().GetItem(0)->Fixed.ManPart);
    EXPECT_EQ(form->Model().GetItem(0)->Fixed.Origin, int(boManual));
}

TEST_F(BasketForm, EditButton_OpensTheDialogOnTheSelectedLine)
{
    ASSERT_TRUE(AddPart(false));
    QString offered;
    ConfirmNextDialog(&offered, u"9"_s);
    QTest::mouseClick(form->BitBtnBearbeiten(), Qt::LeftButton);
    // Editing offers the quantity as it stands, and the typed 9 replaces it. An addition would
    // have offered twice the row quantity.
    EXPECT_DOUBLE_EQ(StrToFloatDot(offered), RowQuantity()) << "nothing is added on an edit";
    EXPECT_EQ(form->Model().GetItem(0)->Fixed.Quantity, u"9"_s);
}

TEST_F(BasketForm, SchematicPartTwice_IsOneLineWithItsTranslatedDescription)
{
    TStuecklistenFelderTyp layout;
    const QList<std::pair<QString, QString>> names { { u"MAT.M_BESTNR"_s, u"EPARTS.EP_ORDERNO"_s },
        { u"MAT.M_TEXTNR"_s, u"EPARTS.EP_DESCRIPTION"_s },
        { u"KATALOG.K_MENGE"_s, u"EPARTLINK.EP_QUANT"_s } };
    // Every column gets two names, one for catalogue parts and one for schematic parts, so that
    // lines of both kinds can share it. A line of the kind EDocu is read through its EPARTS and
    // EPARTLINK names.
    for (const auto &[mechanik, edocu] : names) {
        auto field = std::make_unique<TStuecklistenFeldTyp>();
        field->SetTypName(BasketItemKind::Mechanik, mechanik);
        field->SetTypName(BasketItemKind::EDocu, edocu);
        layout.Add(std::move(field));
    }
    layout.AddDataInfos.AddKind(BasketItemKind::Mechanik);
    layout.AddDataInfos.AddKind(BasketItemKind::EDocu);
    form->Model().SetFieldLayout(layout);
    TZubRecords links;
    dbs.ReadAllRecords(links, u"EPARTLINK"_s);
    // The first record is dereferenced below, so an empty table has to end the test here.
    ASSERT_GT(links.Count(), 0) << "the demo catalogue has schematic parts";
    const TZubRecord &link = *links.GetRecord(0);
    const auto add = [&] {
        return form->AddSchematicLine(link.ValueOrEmpty(u"EP_SCHEMA"_s),
            link.ValueOrEmpty(u"EP_SCHEMAVER"_s), false, u"1"_s, link.ValueOrEmpty(u"EP_PARTVER"_s),
            link.ValueOrEmpty(u"EP_PARTNO"_s), link.ValueOrEmpty(u"EP_ITEMID"_s),
            link.ValueOrEmpty(u"EP_ITEMTYPE"_s));
    };
    ASSERT_TRUE(add());
    ASSERT_TRUE(add());
    ASSERT_EQ(form->Model().Count(), 1);
    const TSimpleEntry &line = *form->Model().GetItem(0);
    EXPECT_EQ(line.ItemKind, BasketItemKind::EDocu);
    // The schematic line is added twice with the quantity 1, and the merge gives 2 in a single
    // line.
    EXPECT_EQ(line.Fixed.Quantity, u"2"_s);
    EXPECT_EQ(line.Fixed.Origin, int(boEdoku));
    TZubRecord part;
    ASSERT_TRUE(dbs.ReadRecord(part, u"EPARTS"_s,
        { link.ValueOrEmpty(u"EP_PARTNO"_s), link.ValueOrEmpty(u"EP_PARTVER"_s) },
        { u"EP_PARTNO"_s, u"EP_PARTVER"_s }));
    EXPECT_EQ(form->Model().GetFieldValue(line, u"EPARTS.EP_ORDERNO"_s),
        part.ValueOrEmpty(u"EP_ORDERNO"_s));
    // EPARTS holds a text id in this field, while the line shows the text found for it. The two
    // must therefore differ, and the text must not be empty.
    const QString description = form->Model().GetFieldValue(line, u"EPARTS.EP_DESCRIPTION"_s);
    EXPECT_FALSE(description.isEmpty());
    EXPECT_NE(description, part.ValueOrEmpty(u"EP_DESCRIPTION"_s))
        << "the description is the text of its text id";
    EXPECT_EQ(StoredLines().Count(), 1);
}

// --- the plug-ins --------------------------------------------------------------------------

TEST_F(BasketForm, PluginThatRefusesTheAddition_LeavesTheBasketUnchanged)
{
    // An answer of 0 in this slot refuses the line. The addition then returns false before
    // anything reaches the model or the table, although a new line is otherwise stored at once.
    Arm(0, 77, 0);
    EXPECT_FALSE(AddPart(false));
    EXPECT_EQ(form->Model().Count(), 0);
    EXPECT_EQ(StoredLines().Count(), 0);
    EXPECT_EQ(Argument(0, 77), Value(u"K_VARI"_s));

    Arm(0, 77, 1);
    ASSERT_TRUE(AddPart(false));
    EXPECT_EQ(Seen(0, 77), 0) << "the last question comes with the first flag 0";
    EXPECT_EQ(form->Model().Count(), 1);
}

TEST_F(BasketForm, PluginEditOptions_ShowTheDialogOnAMergedAddition)
{
    ASSERT_TRUE(AddPart(false));
    // The addition below asks for no dialog, so it opens only because of this answer. The handler
    // has to be in place before that call.
    Arm(0, 121, 1 | 2); // answered: show the dialog, ask the plug-ins
    QString offered;
    ConfirmNextDialog(&offered);
    ASSERT_TRUE(AddPart(false));
    EXPECT_EQ(Calls(0, 121), 1);
    // ~3 masks out the two lowest bits, 1 and 2; the bits above them must have arrived as 0.
    EXPECT_EQ(Seen(0, 121) & ~3, 0) << "the five flags the window does not use come as false";
    EXPECT_DOUBLE_EQ(StrToFloatDot(offered), 2 * RowQuantity());
}

TEST_F(BasketForm, TotalsPanel_ShowsTheSumAndThePluginsLabels)
{
    EXPECT_FALSE(form->HasTotalColumn()) << "prices are not shown";
    EXPECT_FALSE(form->PanGesamt()->isVisibleTo(form.get()));

    config.WriteBool(u"DATABASE\\Bestellung\\Gesamtpreis"_s, true);
    SetLayout({ { u"MAT.M_MATNR"_s }, { u"MAT.M_VER"_s }, { u"PREISE.P_PREIS"_s },
        { u"KATALOG.K_MENGE"_s, true } });
    // The total column needs prices to be active as well as the setting. Both are in place before
    // BuildColumns, which lays out the grid anew.
    form->Model().PricesActive = true;
    Arm(0, 117, 1);
    Arm(0, 118, 5);
    // The first text becomes the caption of the label and the second its object name, as the
    // checks below show.
    SetTexts(0, 118, u"Fracht frei"_s, u"LbFracht"_s);
    form->BuildColumns();
    ASSERT_TRUE(AddPart(false));
    EXPECT_TRUE(form->HasTotalColumn());
    // The line number, the four fields of the layout and the total make 6 columns.
    EXPECT_EQ(form->Grid()->GridModel()->ColumnCount(), 1 + 4 + 1);
    EXPECT_TRUE(form->PanGesamt()->isVisibleTo(form.get()));
    const QList<QLabel *> labels = form->PluginLabels();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.first()->objectName(), u"LbFracht"_s);
    EXPECT_EQ(labels.first()->text(), u"Fracht frei"_s);
    form->RefreshGrid();
    EXPECT_EQ(form->PluginLabels().size(), 1) << "a label is made once and then updated";
}

// --- copies and the spreadsheet ------------------------------------------------------------

TEST_F(BasketForm, CopyAll_WritesCaptionsAndLinesWithHiddenColumns)
{
    SetLayout({ { u"MAT.M_MATNR"_s }, { u"MAT.M_BESTNR"_s }, { u"KATALOG.K_MENGE"_s, true } });
    // Index 1 is M_BESTNR. The column is hidden in the grid but is still copied as long as
    // CopyHiddenFields is not switched off.
    form->Model().Layout.GetItem(1)->Visible = false;
    form->BuildColumns();
    ASSERT_TRUE(AddPart(false));
    form->menuCopyGridToClipBoardClick();
    QStringList lines = QApplication::clipboard()->text().split(u"\r\n"_s);
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines.at(0), u"Nr.\tMAT.M_MATNR\tMAT.M_BESTNR\tKATALOG.K_MENGE"_s);
    EXPECT_TRUE(lines.at(1).startsWith(u"1\t"_s + Value(u"K_MATNR"_s) + u'\t'))
        << lines.at(1).toStdString();

    // The setting is read with each copy: the next one leaves out M_BESTNR without the columns
    // being built again.
    config.WriteBool(u"DATABASE\\Bestellung\\CopyHiddenFields"_s, false);
    form->menuCopyGridToClipBoardClick();
    lines = QApplication::clipboard()->text().split(u"\r\n"_s);
    EXPECT_EQ(lines.at(0), u"Nr.\tMAT.M_MATNR\tKATALOG.K_MENGE"_s);
}

TEST_F(BasketForm, SpreadsheetExport_WritesTheVisibleColumnsWithoutCaptions)
{
    ASSERT_TRUE(AddPart(false));
    QString written;
    // stands in for the desktop's spreadsheet program
    SetWorkbookOpener([&written](const QString &fileName) {
        written = fileName;
        return true;
    });
    form->menuExcelExportClick();
    // The opener applies to the whole program and refers to the local variable written, so it is
    // taken back as soon as the export is done.
    SetWorkbookOpener(nullptr);
    ASSERT_FALSE(written.isEmpty());
    TQKIntExcel reader;
    reader.Open(written);
    EXPECT_EQ(reader.GetCell(0, 0), u"1"_s) << "the line number, no caption row";
    // GetCell takes the column first and then the row, both from 0: column 0 is the line number
    // and column 1 the material.
    EXPECT_EQ(reader.GetCell(1, 0), Value(u"K_MATNR"_s));
    EXPECT_EQ(reader.ColCount(), form->Grid()->GridModel()->ColumnCount());
}

TEST_F(BasketForm, PopupMenu_OffersRelatedInformationOnlyForARealLine)
{
    // The popup handler sets the state of the menu entries, so it has to run again after the part
    // was added, before they are read.
    form->PopupGridPopup(QPoint(5, 5));
    EXPECT_FALSE(form->MenuZusatzinformationen()->isEnabled());
    EXPECT_FALSE(form->MenuVerwendung()->isEnabled());
    ASSERT_TRUE(AddPart(false));
    form->PopupGridPopup(QPoint(5, 5));
    EXPECT_TRUE(form->MenuZusatzinformationen()->isEnabled());
    EXPECT_TRUE(form->MenuVerwendung()->isEnabled());
}

TEST_F(BasketForm, Usage_AsksForTheLinesPartsListEntry)
{
    ASSERT_TRUE(AddPart(false));
    TRelInfoData asked;
    int requests = 0;
    form->OnShowRelatedInfo = [&](QObject *, TRelInfoData *request) {
        // The request is copied, so the checks below do not depend on how long the form keeps its
        // own.
        asked = *request;
        ++requests;
    };
    // The popup call enables the entry for the line; Qt ignores a trigger on a disabled action,
    // and no request would arrive.
    form->PopupGridPopup(QPoint(5, 5));
    form->MenuVerwendung()->trigger();
    ASSERT_EQ(requests, 1);
    EXPECT_EQ(asked.Section, u"DATABASE\\RelatedInfo\\Stueckliste"_s);
    // Key 1 is the section with Usage appended and selects the page. Keys 2, 4 and 7 identify the
    // entry by assembly, running number and material.
    EXPECT_EQ(asked.Key(1), u"DATABASE\\RelatedInfo\\Stueckliste\\Usage"_s);
    EXPECT_EQ(asked.Key(2), Value(u"K_VARI"_s));
    EXPECT_EQ(asked.Key(4), Value(u"K_LFDNR"_s));
    EXPECT_EQ(asked.Key(7), Value(u"K_MATNR"_s));
    form->MenuZusatzinformationen()->trigger();
    ASSERT_EQ(requests, 2);
    EXPECT_EQ(asked.Key(1), QString()) << "the general page of the entry";
}

} // namespace
