// The small property dialogs on real widgets: what they show of a value,
// what OK writes back and that cancel writes nothing.

#include "print/editor/widgets/zub_print_property_dlg_color.h"
#include "print/editor/widgets/zub_print_property_dlg_column.h"
#include "print/editor/widgets/zub_print_property_dlg_font.h"
#include "print/editor/widgets/zub_print_property_dlg_offset.h"
#include "print/editor/widgets/zub_print_property_dlg_options.h"
#include "print/editor/widgets/zub_print_property_dlg_setup.h"

#include "print/zub_print_layout_data_text.h"
#include "print/zub_print_layout_objects.h"
#include "print/zub_print_layout_structure.h"
#include "print/zub_print_layout_table.h"

#include "controls/zub_float_spin_edit.h"
#include "controls/zub_qk_label.h"
#include "foundation/text/zub_base64.h"
#include "ui/zub_translate.h"

#include "support/zub_test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

using namespace Qt::StringLiterals;

namespace
{

// The dialog works in centimetres and the property in tenths of a millimetre. A fixed kind
// overwrites whatever was typed, here 100 by 100, with its own 21 by 29.7; index 0 leaves the
// fields to the user.
TEST(PrintPropertyDialogs, PageSize_FixedKindTakesItsSizeAndUserDefinedKeepsTypedOnes)
{
    TPrintPropertyPageSize property(u"PageSize"_s, nullptr, u"!!Seitengröße"_s);
    TFormPrintPropertyDlgPageSize dialog(MassSystemCm);
    dialog.Load(property);
    dialog.EditWidth->SetValue(100);
    dialog.EditHeight->SetValue(100);
    dialog.ComboTyp->setCurrentIndex(1);
    dialog.KindChosen();
    EXPECT_DOUBLE_EQ(dialog.EditWidth->Value(), 21);
    EXPECT_DOUBLE_EQ(dialog.EditHeight->Value(), 29.7);
    // nothing reached the property before OK
    EXPECT_EQ(property.PageSize.GetPaperType(), 1);

    // The index is switched before the sizes are typed, and KindChosen is not called again, so the
    // typed values are what OK stores: 12.34 cm becomes 1234 and 5 cm becomes 500.
    dialog.ComboTyp->setCurrentIndex(0);
    dialog.EditWidth->SetValue(12.34);
    dialog.EditHeight->SetValue(5);
    dialog.ClickOk();
    EXPECT_EQ(dialog.result(), mrOk);
    EXPECT_EQ(property.PageSize.GetPaperType(), 0);
    EXPECT_DOUBLE_EQ(property.PageSize.GetWidth(), 1234);
    EXPECT_DOUBLE_EQ(property.PageSize.GetHeight(), 500);
}

TEST(PrintPropertyDialogs, PageCounter_SamplesFollowTheStartNumber)
{
    // 26 is the last single letter, so the letter samples must roll over from Z to AA rather than
    // to a zero digit, and the Roman ones reach the subtractive XXIX within the four numbers
    // shown.
    const QStringList samples = TFormPrintPropertyDlgPageCounter::Samples(26);
    ASSERT_EQ(samples.size(), 5);
    EXPECT_EQ(samples.at(0), u"26, 27, 28, 29, ..."_s);
    EXPECT_EQ(samples.at(1), u"Z, AA, AB, AC, ..."_s);
    EXPECT_EQ(samples.at(2), u"z, aa, ab, ac, ..."_s);
    EXPECT_EQ(samples.at(3), u"XXVI, XXVII, XXVIII, XXIX, ..."_s);

    TPrintPropertyPageCounter property(u"PageCounter"_s, nullptr, QString());
    TFormPrintPropertyDlgPageCounter dialog;
    dialog.Load(property);
    dialog.EditStartNum->setValue(26);
    // The radio group has to be refilled when the start number changes; its entries are the same
    // list the static Samples() gives for 26.
    EXPECT_EQ(dialog.RG_PageNr->Items(), samples);
    dialog.RG_PageNr->SetItemIndex(1);
    dialog.cb_newPagecounter->setChecked(true);
    dialog.ClickOk();
    EXPECT_EQ(property.StartValue, 26);
    // The position in the radio group is stored as the style, so reordering the samples would
    // change the meaning of stored layouts.
    EXPECT_EQ(property.Style, 1);
    EXPECT_TRUE(property.Restart);
}

// Both setups belong to one device, and added has neither name nor data. Load offers it a name
// that existing already uses, so the first click must be refused before the printer setup is
// started. The second click, with a free name, runs the whole path: file handed out, filled, read
// back, encoded and removed.
TEST(PrintPropertyDialogs, Setup_RefusesANameAnotherSetupOfTheDeviceHas)
{
    TPrintPDFDevice device(nullptr);
    auto *existing = new TPrintDevSetup(&device);
    existing->Setup->Name = u"PDF-Drucker1"_s;
    existing->Setup->DataB64 = QString::fromLatin1(Base64Encode("old"));
    auto *added = new TPrintDevSetup(&device);

    TFormPrintPropertyDlgSetup dialog;
    int edits = 0;
    QString edited;
    // Takes the place of the printer's own setup: it gets a file name, may read or write that
    // file, and answers with a modal result that decides whether the dialog takes the contents
    // over.
    dialog.EditSetupFile = [&](const QString &fileName) {
        ++edits;
        edited = fileName;
        QFile file(fileName);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // No close() is needed: the QFile is destroyed when the lambda returns, which flushes the
        // text before the dialog reads the file.
        file.write("printer setup");
        return int(mrOk);
    };
    dialog.Load(*added->Setup);
    EXPECT_EQ(dialog.ed_SetupName->text(), u"PDF-Drucker1"_s);
    EXPECT_TRUE(dialog.ed_SetupName->isEnabled());
    dialog.BtnSetupClick();
    // The refusal leaves no trace: the callback was not called, the dialog has not ended with OK
    // and the setup is still unnamed.
    EXPECT_EQ(edits, 0);
    EXPECT_NE(dialog.result(), mrOk);
    EXPECT_TRUE(added->Setup->Name.isEmpty());

    dialog.ed_SetupName->setText(u"PDF-Drucker2"_s);
    dialog.BtnSetupClick();
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(dialog.result(), mrOk);
    EXPECT_EQ(added->Setup->Name, u"PDF-Drucker2"_s);
    EXPECT_EQ(Base64Decode(added->Setup->DataB64.toLatin1()), QByteArray("printer setup"));
    // The file exists just for the time of the callback, which is why its name is kept in edited
    // to look for it afterwards.
    EXPECT_FALSE(QFile::exists(edited));
    EXPECT_TRUE(edited.endsWith(u".prs"_s));
}

TEST(PrintPropertyDialogs, Setup_CancelledPrinterSetupKeepsTheStoredSetup)
{
    TPrintPaperDevice device(nullptr);
    auto *setup = new TPrintDevSetup(&device);
    setup->Setup->Name = u"Büro"_s;
    setup->Setup->DataB64 = QString::fromLatin1(Base64Encode("stored"));
    TFormPrintPropertyDlgSetup dialog;
    QByteArray handedOver;
    dialog.EditSetupFile = [&](const QString &fileName) {
        QFile file(fileName);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        // Read inside the callback because the dialog must have written the stored setup to the
        // file before calling it, decoded from Base64, so that editing starts from the current
        // settings.
        handedOver = file.readAll();
        return int(mrCancel);
    };
    dialog.Load(*setup->Setup);
    // The data decide whether the name can be edited, not the name itself: this setup has data and
    // is locked, while the one called Lager further down has a name but no data and stays open.
    EXPECT_FALSE(dialog.ed_SetupName->isEnabled());
    EXPECT_EQ(dialog.ed_SetupName->text(), u"Büro"_s);
    dialog.BtnSetupClick();
    EXPECT_EQ(handedOver, QByteArray("stored"));
    EXPECT_NE(dialog.result(), mrOk);
    EXPECT_EQ(Base64Decode(setup->Setup->DataB64.toLatin1()), QByteArray("stored"));
    EXPECT_EQ(setup->Setup->Name, u"Büro"_s);

    // a named setup without data offers a new name; Abbrechen keeps the old
    auto *unset = new TPrintDevSetup(&device);
    unset->Setup->Name = u"Lager"_s;
    TFormPrintPropertyDlgSetup fresh;
    fresh.EditSetupFile = [](const QString &) { return int(mrCancel); };
    fresh.Load(*unset->Setup);
    ASSERT_TRUE(fresh.ed_SetupName->isEnabled());
    // A typed name is written together with the data on OK, so after a cancel neither may have
    // changed.
    fresh.ed_SetupName->setText(u"Versand"_s);
    fresh.BtnSetupClick();
    EXPECT_NE(fresh.result(), mrOk);
    EXPECT_EQ(unset->Setup->Name, u"Lager"_s);
    EXPECT_TRUE(unset->Setup->DataB64.isEmpty());
}

TEST(PrintPropertyDialogs, Color_TransparentStoresWhiteAndCancelNothing)
{
    TPrintPropertyColor property(u"BackColor"_s, nullptr, QString());
    property.Transparent = false;
    // The lowest byte is red, so 0x0000FF is QColor(255, 0, 0), and the blue chosen at the end of
    // the test is stored as 0xFF0000.
    property.Color = 0x0000FF;
    {
        TFormPrintPropertyDlgColor dialog;
        dialog.Load(property);
        EXPECT_EQ(dialog.ButtonColor(), QColor(255, 0, 0));
        // click() toggles as a user would. The box starts unchecked, since Transparent is false,
        // and checking it has to disable the colour button.
        dialog.CheckBoxTrans->click();
        EXPECT_FALSE(dialog.ColorBtn->isEnabled());
        dialog.ClickCancel();
        EXPECT_FALSE(property.Transparent);
        EXPECT_EQ(property.Color, 0x0000FF);
    }
    TFormPrintPropertyDlgColor dialog;
    dialog.Load(property);
    dialog.CheckBoxTrans->click();
    dialog.ClickOk();
    EXPECT_TRUE(property.Transparent);
    // The red loaded before is not kept beside the flag; white replaces it.
    EXPECT_EQ(property.Color, 0xFFFFFF);

    TPrintPropertyColorSecondRow second(u"BackColorSecondRow"_s, nullptr, QString());
    TFormPrintPropertyDlgColor rows;
    rows.LoadSecondRow(second);
    // isHidden() is asked because the dialog is not shown: isVisible() would be false for the
    // children of an unshown window in either case.
    EXPECT_FALSE(rows.cb_Active->isHidden());
    EXPECT_FALSE(rows.CheckBoxTrans->isEnabled());
    rows.cb_Active->click();
    rows.SetButtonColor(QColor(0, 0, 255));
    // A checked box would store white, as above, and the blue set on the button would be lost.
    rows.CheckBoxTrans->setChecked(false);
    rows.ClickOk();
    EXPECT_TRUE(second.IsActive);
    EXPECT_EQ(second.Color, 0xFF0000);
}

TEST(PrintPropertyDialogs, Offset_ShowsMarginsInTheUnitAndWritesTenthMillimetresBack)
{
    TPrintOffset offset;
    offset.FrontX = 150;
    offset.BackY = -20;
    TFormPrintPropertyDlgOffset cm(MassSystemCm);
    cm.Load(offset);
    // 150 tenths are 15 mm, so 1.5 cm; in inches 15 / 25.4 is 0.59055, shown with four decimals as
    // 0.5906.
    EXPECT_DOUBLE_EQ(cm.EditLiX->Value(), 1.5);
    EXPECT_DOUBLE_EQ(cm.EditREY->Value(), -0.2);
    TFormPrintPropertyDlgOffset inch(MassSystemInch);
    inch.Load(offset);
    EXPECT_DOUBLE_EQ(inch.EditLiX->Value(), 0.5906);
    EXPECT_EQ(inch.findChild<QLabel *>(u"EditLiXUnit"_s)->text(), u"inch"_s);
    cm.EditREX->SetValue(2);
    cm.ClickOk();
    EXPECT_DOUBLE_EQ(offset.BackX, 200);
    // A field nobody touched comes back exactly. The inch dialog is never confirmed, so its
    // rounded 0.5906, which would be 150.0124, does not reach the offset.
    EXPECT_DOUBLE_EQ(offset.FrontX, 150);
    // the preview of a negative margin starts at the edge
    EXPECT_EQ(TFormPrintPropertyDlgOffset::PreviewRect(
                  MassSystemCm, -21, 29.7, QSize(210, 297), QSize(210, 297)),
        QRect(QPoint(0, 297), QPoint(-1, 296)));
}

TEST(PrintPropertyDialogs, Align_ObjectWithoutWidthLimitsTheMarginsToTenMillimetres)
{
    TPrintPage page(nullptr);
    auto *text = new TPrintDataTextObject(&page);
    text->Pos->Position.Width = 0;
    // The static_cast is unchecked and relies on the property called Align having this type; the
    // assertion catches just a missing one.
    auto *align = static_cast<TPrintPropertyAlign *>(text->FindProperty(u"Align"_s));
    ASSERT_NE(align, nullptr);
    align->SetAlign(5);
    TPropertyDlgAlign dialog(MassSystemCm);
    dialog.Load(*align);
    // With a width of 0 there is nothing to measure the side margins against, so both fields get
    // the fixed limit of 1 cm.
    EXPECT_DOUBLE_EQ(dialog.EditLeft->maximum(), 1);
    EXPECT_DOUBLE_EQ(dialog.EditRight->maximum(), 1);
    EXPECT_EQ(dialog.PressedAlign(), 5);
    // The index in Buttons is the alignment value that OK stores, and 0.5 cm at the top becomes 50
    // tenths.
    dialog.Buttons[7]->click();
    dialog.EditTop->SetValue(0.5);
    dialog.ClickOk();
    EXPECT_EQ(align->Align, 7);
    EXPECT_DOUBLE_EQ(align->Margins.Y, 50);
}

TEST(PrintPropertyDialogs, Align_PreviewShowsTheMarginsInTheCell)
{
    TPrintPage page(nullptr);
    auto *text = new TPrintDataTextObject(&page);
    text->Pos->Position.Width = 1000;
    text->Pos->Position.Height = 100;
    auto *align = static_cast<TPrintPropertyAlign *>(text->FindProperty(u"Align"_s));
    align->SetMargins(100, 10, 250, 20);
    TPropertyDlgAlign dialog(MassSystemCm);
    dialog.Load(*align);
    const int cw = dialog.PanelCell->width();
    const int ch = dialog.PanelCell->height();
    const QRect inner = dialog.Pan_in->geometry();
    // The cell stands for the whole object, with a separate scale for each direction. If the cell
    // were 200 pixels wide, the left margin of 100 out of 1000 would take 20 pixels and the right
    // one of 250 would take 50, leaving 130. Each margin is rounded by itself before it is
    // subtracted; rounding the remaining width instead could differ by a pixel.
    EXPECT_EQ(inner.left(), qRound(cw / 1000.0 * 100));
    EXPECT_EQ(inner.top(), qRound(ch / 100.0 * 10));
    EXPECT_EQ(inner.width(), cw - inner.left() - qRound(cw / 1000.0 * 250));
    EXPECT_EQ(inner.height(), ch - inner.top() - qRound(ch / 100.0 * 20));
    // the sample follows the pressed button: bottom right
    dialog.Buttons[8]->click();
    EXPECT_EQ(dialog.Lb_BSP->Alignment(), Qt::AlignRight);
    EXPECT_EQ(dialog.Lb_BSP->VerticalAlignment(), vaBottom);
}

// The dialog edits a working copy of the font. The page carries a font that differs from the
// text's in size and row height, so that a value taken from the page can be told from the text's
// own.
TEST(PrintPropertyDialogs, Font_OkTakesTheChosenFontAndCancelKeepsTheProperty)
{
    TPrintPage page(nullptr);
    page.Font->Font.SetName(u"DejaVu Sans"_s);
    page.Font->Font.SetSize(11);
    page.Font->RowHeight = 1.5;
    auto *text = new TPrintDataTextObject(&page);
    text->Font->Font.SetSize(30);
    QFont chosen(u"DejaVu Serif"_s);
    chosen.setPointSize(9);
    chosen.setItalic(true);
    {
        TFormPrintPropertyDlgFont dialog;
        dialog.Load(*text->Font);
        dialog.TakeChosenFont(chosen);
        dialog.ClickCancel();
        EXPECT_EQ(text->Font->Font.Size(), 30);
    }
    TFormPrintPropertyDlgFont dialog;
    dialog.Load(*text->Font);
    EXPECT_TRUE(dialog.PanelActive->isHidden());
    dialog.TakeChosenFont(chosen);
    EXPECT_EQ(dialog.lb_name->text(), u"DejaVu Serif"_s);
    // the sample shows the chosen font
    EXPECT_EQ(dialog.LabelBeispiel->font().family(), u"DejaVu Serif"_s);
    EXPECT_TRUE(dialog.LabelBeispiel->font().italic());
    EXPECT_EQ(dialog.lb_Style->text(), TranslateW(u"!!Kursiv"_s));
    dialog.ClickOk();
    EXPECT_EQ(text->Font->Font.Name(), u"DejaVu Serif"_s);
    EXPECT_EQ(text->Font->Font.Size(), 9);
    // Italic alone gives 2, as the style is a set of bits.
    EXPECT_EQ(text->Font->Font.Style(), 2);

    // the standard font is the one of the page above
    TFormPrintPropertyDlgFont standard;
    standard.Load(*text->Font);
    // By now the text has 9 point DejaVu Serif, so the 11 and the row height of 1.5 can come only
    // from the page.
    standard.TakeStandardFont();
    EXPECT_EQ(standard.WorkingFont().Size(), 11);
    EXPECT_DOUBLE_EQ(standard.EditZeilenAbstand->Value(), 1.5);
    standard.ClickOk();
    EXPECT_EQ(text->Font->Font.Name(), u"DejaVu Sans"_s);
    EXPECT_DOUBLE_EQ(text->Font->RowHeight, 1.5);

    // the page itself has none above it: nothing happens
    TFormPrintPropertyDlgFont top;
    top.Load(*page.Font);
    top.TakeChosenFont(chosen);
    top.TakeStandardFont();
    // Without a parent the chosen 9 points must survive the request for the standard font.
    EXPECT_EQ(top.WorkingFont().Size(), 9);
}

TEST(PrintPropertyDialogs, HeadlineFont_SwitchStoredAndControlsFollowIt)
{
    TPrintPropertyFontHeadline property(u"HeaderFont"_s, nullptr, QString());
    TFormPrintPropertyDlgFont dialog;
    dialog.LoadHeadline(property);
    EXPECT_FALSE(dialog.PanelActive->isHidden());
    // The switch starts off and locks the font button; clicking it must release the button at
    // once, before OK.
    EXPECT_FALSE(dialog.ButtonSelectFont->isEnabled());
    dialog.cb_Active->click();
    EXPECT_TRUE(dialog.ButtonSelectFont->isEnabled());
    dialog.ClickOk();
    EXPECT_TRUE(property.IsActive);
}

TEST(PrintPropertyDialogs, FillChar_SpacingNeverBelowOneTenthMillimetre)
{
    TPrintPropertyFillChar property(u"FillChar"_s, nullptr, QString());
    TFormPrintPropertyDlgFillChar dialog(MassSystemCm);
    dialog.Load(property);
    // 0.15 cm is the property's initial spacing. An entry of 0 ends up as 1, a tenth of a
    // millimetre, instead of letting the fill characters have no spacing.
    EXPECT_DOUBLE_EQ(dialog.EditSpace->Value(), 0.15);
    dialog.cb_FillChar->setChecked(true);
    dialog.ComboFillChar->setCurrentIndex(5);
    dialog.EditSpace->SetValue(0);
    dialog.OKBtnClick();
    EXPECT_EQ(dialog.result(), mrOk);
    EXPECT_TRUE(property.Active);
    EXPECT_EQ(property.Zeichen, u"="_s);
    EXPECT_DOUBLE_EQ(property.Space, 1);
}

TEST(PrintPropertyDialogs, FlagOption_ChosenRotationStoredAndNoneKeepsIt)
{
    TPrintPropertyFlagOption property(u"Option"_s, nullptr, QString());
    property.SetFlagValue(2);
    TFormPrintPropertyDlgFlagOption dialog;
    dialog.Load(property);
    EXPECT_EQ(dialog.Rg_Rotate->ItemIndex(), 2);
    // -1 means that no button is pressed. OK then has nothing to store and must leave the 2 in
    // place rather than write -1.
    dialog.Rg_Rotate->SetItemIndex(-1);
    dialog.ClickOk();
    EXPECT_EQ(property.Value(), 2);
    dialog.Rg_Rotate->SetItemIndex(1);
    dialog.ClickOk();
    EXPECT_EQ(property.Value(), 1);
    EXPECT_EQ(property.FlagText(), u"ROT 900"_s);
}

TEST(PrintPropertyDialogs, Column_WithoutVariantColumnsNeverSetsTheVariantFlag)
{
    TPrintColumnInfo column;
    column.Width = 333.3;
    column.Matrix = false;
    TFormDlgColumnProperties dialog(MassSystemCm);
    dialog.Load(column, false);
    EXPECT_TRUE(dialog.cb_Matrix->isHidden());
    // The switch is set by force although it is hidden, then the column is loaded again: a
    // leftover state of the control must not reach the column through Store.
    dialog.cb_Matrix->setChecked(true);
    dialog.Load(column, false);
    dialog.EditSize->SetValue(1.2345);
    dialog.Store(column);
    // both buttons are laid out side by side
    dialog.show();
    auto *ok = dialog.findChild<QPushButton *>(u"Btn_OK"_s);
    auto *cancel = dialog.findChild<QPushButton *>(u"BitBtn2"_s);
    ASSERT_TRUE(ok && cancel);
    EXPECT_FALSE(ok->geometry().intersects(cancel->geometry()));
    cancel->click();
    EXPECT_EQ(dialog.result(), mrCancel);
    EXPECT_FALSE(column.Matrix);
    // 1.2345 cm are 123.45 tenths, and the column gets whole tenths. The cancel comes after Store,
    // so it does not take the stored width back.
    EXPECT_DOUBLE_EQ(column.Width, 123);
}

TEST(PrintPropertyDialogs, AutoPageSize_BothBoundsStoredAsChosen)
{
    TPrintPropertyAutoPageSize property(u"AutoPageSize"_s, nullptr, QString());
    TFormPrintPropertyAutoPageSize dialog;
    dialog.Load(property);
    EXPECT_EQ(dialog.ComboFrom->count(), 8);
    EXPECT_EQ(dialog.ComboTo->itemText(7), u"DIN 4A0"_s);
    dialog.ComboFrom->setCurrentIndex(3);
    dialog.ComboTo->setCurrentIndex(1);
    dialog.ClickOk();
    // The bounds are kept as chosen, even with From at a higher index than To; they are not
    // swapped.
    EXPECT_EQ(property.From, 3);
    EXPECT_EQ(property.To, 1);
}

} // namespace
