// The order quantity dialog on the demo catalogue in a real H2 database:
// the quantity the user may confirm, the quantity it proposes, order fields
// shown as editors or text, the material search of a hand-made line against
// the demo's materials, the order-detail page and the plug-ins' say through
// the menus-and-windows test plug-in.

#include "orders/widgets/zub_std_dlg_menge.h"

#include "zub_basket_test_support.h"

#include "controls/zub_edit_controls.h"
#include "orders/zub_order_items.h"
#include "relatedinfo/widgets/zub_form_related_info.h"
#include "relatedinfo/widgets/zub_form_related_info_embed.h"
#include "relatedinfo/widgets/zub_related_info_base.h"
#include "relatedinfo/zub_related_info_registry.h"

#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>

using namespace baskettest;
using namespace Qt::StringLiterals;

namespace
{

// Matched as a substring of the captured log lines, so the tests keep working if the dialog puts
// more text around this phrase. A change of its wording in the dialog has to be repeated here.
const QString InvalidQuantity = u"Geben Sie eine gültige Menge ein"_s;

// A dialog for a line of the basket, set up by the test.
struct TDialogRun {
    // Held by reference only: the fixture's basket must outlive the run, which it does because
    // runs are locals of the test body.
    TSimpleSB &basket;
    // Declared before the dialog and therefore destroyed after it, so the entry given to the
    // dialog in Setup still exists while the dialog is torn down.
    std::unique_ptr<TSimpleEntry> entry;
    std::unique_ptr<TFormStdDlgMengeNeu> dialog;

    TDialogRun(zubtest::TDemoH2Catalogue &demo, TSimpleSB &model)
        : basket(model)
        , entry(model.NewDetachedEntry())
        , dialog(std::make_unique<TFormStdDlgMengeNeu>())
    {
        demo.Attach(*dialog);
    }
    // Fills the dialog from the entry first and shows it afterwards. What the dialog should read
    // from the entry, such as the old quantity or ManPart, has to be set before this call.
    void Setup(const QString &quantity, bool manualEntry, bool editExisting)
    {
        dialog->SetupForBasketEntry(basket, *entry, quantity, manualEntry, editExisting);
        dialog->show();
        // Lets the events caused by show() run, so that positions, visibility and focus are
        // settled before a test looks at them or clicks.
        QCoreApplication::processEvents();
    }
    // Presses OK; true when the dialog closed with OK.
    bool PressOk()
    {
        // Clicks the real button, so the dialog's own checks run as they would for a user. Nothing
        // is written to the entry here for the test to rely on; a test that checks stored values
        // calls ApplyToBasketEntry afterwards.
        QTest::mouseClick(dialog->ButtonOk(), Qt::LeftButton);
        QCoreApplication::processEvents();
        // Both conditions are needed: a refused input leaves the dialog visible, and a dialog
        // closed by cancelling is hidden but has another result.
        return !dialog->isVisible() && dialog->result() == QDialog::Accepted;
    }
    // Unwraps the edit control that stands for a field key. The cast gives null when the control
    // inside is not a QLineEdit, so use it only for fields the layout shows as editors.
    QLineEdit *LineEditOf(const QString &key)
    {
        return qobject_cast<QLineEdit *>(EditControlGetControl(dialog->EditorOf(key)));
    }
};

class MengeDialog : public zubtest::TDemoH2Test
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, before the basket is pointed at dbs and given its fields.
        TDemoH2Test::SetUp();
        vis.Reload();
        basket.SetDatabase(&dbs);
        TStuecklistenFelderTyp layout;
        MakeLayout(layout, StandardFields());
        // This is only the starting layout. A test that needs other field flags calls
        // SetFieldLayout again, and does so before the dialog's set-up.
        basket.SetFieldLayout(layout);
    }

    TSimpleSB basket;
};

// --- what the user may confirm -------------------------------------------------------

struct QuantityCase {
    // Becomes the last part of the test's name, so it must be unique within the suite and may
    // contain only letters and digits.
    const char *Name;
    QString Typed;
    bool Accepted;
    // Compared only for accepted cases, hence {} in the refused ones. It is written with a decimal
    // point whatever the locale: "2,5" typed under "de" is stored as "2.5".
    QString Stored; // the line's quantity after OK
    QString Locale = {}; // the interface language's locale; the system's when empty
};

// Sets the interface language's locale for one case and puts the old one back.
class TLocaleScope
{
public:
    explicit TLocaleScope(const QString &name)
    {
        if (!name.isEmpty())
            QLocale::setDefault(QLocale(name));
    }
    // Runs on each way out of the test body, including a failed ASSERT, so one case's locale
    // cannot leak into the next. With an empty name it merely sets the same default again.
    ~TLocaleScope() { QLocale::setDefault(m_saved); }

private:
    // A default-constructed QLocale copies the current default. Members are initialised before the
    // constructor's body runs, so this holds the old locale before setDefault replaces it.
    QLocale m_saved;
};

// Adds the case parameter to the dialog fixture; TEST_P needs a class that is both a test and a
// WithParamInterface.
class MengeDialogQuantity : public MengeDialog, public testing::WithParamInterface<QuantityCase>
{
};

TEST_P(MengeDialogQuantity, TypedQuantity_IsStoredOrRefusedWithItsMessage)
{
    const QuantityCase &c = GetParam();
    // Set before the dialog is built and destroyed after it, so proposing, typing, checking and
    // storing the quantity happen under one locale.
    const TLocaleScope locale(c.Locale);
    TDialogRun run(demo, basket);
    // Starts from the valid quantity 1, so a refusal can only come from the text typed next.
    run.Setup(u"1"_s, false, false);
    TypeInto(run.dialog->EditDlgMenge(), c.Typed);
    // Capturing starts after the typing, so the message looked for below was caused by pressing
    // OK.
    zubtest::TUiLogCapture log;
    const bool accepted = run.PressOk();
    EXPECT_EQ(accepted, c.Accepted);
    const bool told = log.Lines.join(u'\n').contains(InvalidQuantity);
    // Checks both directions: a refused quantity must be reported, and an accepted one must not
    // produce the message.
    EXPECT_EQ(told, !c.Accepted) << log.Lines.join(u'\n').toStdString();
    if (accepted) {
        run.dialog->ApplyToBasketEntry(basket, *run.entry);
        EXPECT_EQ(run.entry->Fixed.Quantity, c.Stored);
    } else {
        EXPECT_TRUE(run.dialog->isVisible()) << "invalid input never closes the dialog";
        // After a refusal the cursor is back in the quantity edit, where the user can correct it
        // at once.
        EXPECT_EQ(run.dialog->focusWidget(), run.dialog->EditDlgMenge());
    }
}

// The limits are tested on both sides: 9999999 passes and 10000000 does not, and 0 is already too
// small. Under "de" the point in "1.000" has three digits after it and counts as grouping, giving
// 1000, while "2.5" cannot be grouping and gives 2.5. Under "en" the comma is treated the same
// way: "1,500" becomes 1500 and "2,5" becomes 2.5.
INSTANTIATE_TEST_SUITE_P(Cases, MengeDialogQuantity,
    testing::Values(QuantityCase { "DecimalComma", u"2,5"_s, true, u"2.5"_s },
        QuantityCase { "Largest", u"9999999"_s, true, u"9999999"_s },
        QuantityCase { "Blanks", u" 3 "_s, true, u"3"_s },
        QuantityCase { "Zero", u"0"_s, false, {} }, QuantityCase { "Negative", u"-1"_s, false, {} },
        QuantityCase { "Empty", u""_s, false, {} }, QuantityCase { "Word", u"viele"_s, false, {} },
        QuantityCase { "TooLarge", u"10000000"_s, false, {} },
        // read in the interface language's form, the other decimal character
        // where it cannot be grouping
        QuantityCase { "GermanComma", u"2,5"_s, true, u"2.5"_s, u"de"_s },
        QuantityCase { "GermanPoint", u"2.5"_s, true, u"2.5"_s, u"de"_s },
        QuantityCase { "GermanThousand", u"1.000"_s, true, u"1000"_s, u"de"_s },
        QuantityCase { "EnglishPoint", u"2.5"_s, true, u"2.5"_s, u"en"_s },
        QuantityCase { "EnglishComma", u"2,5"_s, true, u"2.5"_s, u"en"_s },
        QuantityCase { "EnglishThousand", u"1,500"_s, true, u"1500"_s, u"en"_s }),
    [](const testing::TestParamInfo<QuantityCase> &info) { return info.param.Name; });

// --- what it proposes -------------------------------------------------------------------

struct ProposalCase {
    const char *Name;
    QString Old; // the line's quantity
    QString Passed;
    bool EditExisting;
    // Expected text of the edit, in the locale's form, unlike Old, which is in the stored form
    // with a decimal point.
    QString Proposed;
    QString Locale = {};
};

class MengeDialogProposal : public MengeDialog, public testing::WithParamInterface<ProposalCase>
{
};

TEST_P(MengeDialogProposal, OldAndPassedQuantity_GiveTheProposal)
{
    const ProposalCase &c = GetParam();
    const TLocaleScope locale(c.Locale);
    TDialogRun run(demo, basket);
    // Has to precede Setup, which works out the proposal from this value and the passed quantity.
    run.entry->Fixed.Quantity = c.Old;
    run.Setup(c.Passed, false, c.EditExisting);
    EXPECT_EQ(run.dialog->EditDlgMenge()->text(), c.Proposed);
    // The old quantity's edit, caption and unit appear or disappear together. The list type is
    // spelled out because QLineEdit and QLabel pointers have no common type the compiler could
    // deduce.
    for (const QWidget *old : std::initializer_list<const QWidget *> { run.dialog->EditOldMenge(),
             run.dialog->findChild<QLabel *>(u"LabelOldMenge"_s),
             run.dialog->findChild<QLabel *>(u"LabelOldMengeArt"_s) })
        EXPECT_EQ(old->isVisibleTo(run.dialog.get()), c.EditExisting)
            << old->objectName().toStdString();
    if (c.EditExisting) {
        EXPECT_EQ(run.dialog->EditDlgMenge()->selectedText(), c.Proposed)
            << "typing replaces the proposal";
    }
    EXPECT_EQ(run.dialog->LabelNeuBestell()->text().contains(u"Neue"_s), c.EditExisting);
}

// When a line is edited the proposal is old plus passed: 3 and 2 give 5, 3 and 0 leave 3. Text
// that is no number is replaced differently on each side: a stored "viele" counts as 0, so 0 + 2
// gives 2, but a passed "x" counts as 1, so 3 + 1 gives 4. With "de", the stored 1.5 plus 1 is
// shown as "2,5".
INSTANTIATE_TEST_SUITE_P(Cases, MengeDialogProposal,
    testing::Values(ProposalCase { "EditWithNothingPassed", u"3"_s, u"0"_s, true, u"3"_s },
        ProposalCase { "AddTwoToThree", u"3"_s, u"2"_s, true, u"5"_s },
        ProposalCase { "StoredWordCountsAsZero", u"viele"_s, u"2"_s, true, u"2"_s },
        ProposalCase { "NewLine", u"0"_s, u"4"_s, false, u"4"_s },
        ProposalCase { "PassedWordCountsAsOne", u"3"_s, u"x"_s, true, u"4"_s },
        // shown in the interface language's form
        ProposalCase { "GermanDecimals", u"1.5"_s, u"1"_s, true, u"2,5"_s, u"de"_s },
        ProposalCase { "EnglishDecimals", u"1.5"_s, u"1"_s, true, u"2.5"_s, u"en"_s }),
    [](const testing::TestParamInfo<ProposalCase> &info) { return info.param.Name; });

TEST_F(MengeDialog, EditingALine_ShowsTheOldQuantityAboveTheNewOneWithItsUnitBeside)
{
    TDialogRun run(demo, basket);
    run.entry->Fixed.Quantity = u"3"_s;
    run.Setup(u"2"_s, false, true);
    const QLineEdit *old = run.dialog->EditOldMenge();
    const QLineEdit *proposed = run.dialog->EditDlgMenge();
    const auto *unit = run.dialog->findChild<QLabel *>(u"LabelOldMengeArt"_s);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(old->text(), u"3"_s);
    EXPECT_TRUE(old->isReadOnly());
    // x(), y() and geometry() are relative to the parent widget, so these comparisons hold only
    // while the three widgets share one parent. Moving one of them into a panel of its own would
    // change what is compared.
    EXPECT_EQ(old->x(), proposed->x()) << "both quantities in one column";
    EXPECT_LT(old->geometry().bottom(), proposed->y());
    EXPECT_GT(unit->x(), old->geometry().right()) << "the unit stands beside the old quantity";
}

// --- order fields -------------------------------------------------------------------------

TEST_F(MengeDialog, FieldWithoutEditing_IsTextForACatalogueLineAndNoManEditForAManualOne)
{
    TStuecklistenFelderTyp layout;
    // After the key come the flags Editing and NoManEdit. The two material fields are set up as
    // opposites: M_MATNR has neither flag, M_BESTNR has both. A catalogue line follows Editing and
    // a manual line follows NoManEdit, so each field is an editor in one dialog and text in the
    // other.
    MakeLayout(layout,
        { { u"MAT.M_MATNR"_s, false, false }, { u"MAT.M_BESTNR"_s, true, true },
            { u"KATALOG.K_MENGE"_s, true }, { u"KATALOG.K_MENGEART"_s } });
    basket.SetFieldLayout(layout);
    {
        TDialogRun catalogue(demo, basket);
        catalogue.entry->Fixed.KVari = u"A"_s;
        basket.SetFieldValue(*catalogue.entry, u"KATALOG.K_MENGEART"_s, u"Stk"_s);
        // Manual entry is allowed here just as for the manual line below, so the different outcome
        // comes from the entry and not from this argument.
        catalogue.Setup(u"1"_s, true, false);
        EXPECT_FALSE(IsEditControl(catalogue.dialog->EditorOf(u"MAT.M_MATNR"_s)))
            << "a catalogue line's field without Editing is text even when editing is allowed";
        EXPECT_TRUE(IsEditControl(catalogue.dialog->EditorOf(u"MAT.M_BESTNR"_s)));
        EXPECT_EQ(catalogue.dialog->LabelNeuMengeArt()->text(), u"Stk"_s);
        // The layout lists the quantity field, yet EditorOf gives null for it. Code that walks the
        // layout's keys must expect that and use EditDlgMenge for the quantity.
        EXPECT_EQ(catalogue.dialog->EditorOf(u"KATALOG.K_MENGE"_s), nullptr)
            << "the quantity has its own edit";
    }
    TDialogRun manual(demo, basket);
    manual.entry->Fixed.ManPart = true;
    manual.Setup(u"1"_s, true, false);
    EXPECT_TRUE(IsEditControl(manual.dialog->EditorOf(u"MAT.M_MATNR"_s)));
    EXPECT_FALSE(IsEditControl(manual.dialog->EditorOf(u"MAT.M_BESTNR"_s)))
        << "a manual line's field with NoManEdit is text";
}

TEST_F(MengeDialog, MandatoryField_KeepsTheDialogOpenUntilFilled)
{
    TStuecklistenFelderTyp layout;
    // The fifth value of M_BESTNR makes the field mandatory; it is also editable, so the user is
    // able to fill it.
    MakeLayout(layout,
        { { u"MAT.M_MATNR"_s }, { u"MAT.M_BESTNR"_s, true, false, false, true },
            { u"KATALOG.K_MENGE"_s, true } });
    basket.SetFieldLayout(layout);
    TDialogRun run(demo, basket);
    run.Setup(u"1"_s, false, false);
    zubtest::TUiLogCapture log;
    EXPECT_FALSE(run.PressOk());
    EXPECT_TRUE(log.Lines.join(u'\n').contains(u"Feld darf nicht leer sein"_s));
    EXPECT_EQ(run.dialog->focusWidget(), run.LineEditOf(u"MAT.M_BESTNR"_s))
        << "the empty field takes the focus";
    TypeInto(run.LineEditOf(u"MAT.M_BESTNR"_s), u"B-77"_s);
    // The same dialog is confirmed after its refusal, which shows that a failed OK leaves it
    // usable and that the check is made afresh on each press.
    ASSERT_TRUE(run.PressOk());
    run.dialog->ApplyToBasketEntry(basket, *run.entry);
    EXPECT_EQ(basket.GetFieldValue(*run.entry, u"MAT.M_BESTNR"_s), u"B-77"_s);
}

// Takes the second way into the dialog: SetupForOrderItem and ApplyToOrderItem work on a
// TBasketItem and are given the layout, where the other tests pass a basket and an entry.
TEST_F(MengeDialog, OrderItem_TakesTheEditedFieldsAndTheQuantity)
{
    TBasketItem item;
    item.SetItemKind(BasketItemKind::Mechanik);
    item.SetKVari(QString());
    item.SetKVer(QString());
    item.SetKLfdNr(QString());
    item.SetMatNr(u"HAND-7"_s);
    item.SetMVer(QString());
    // Guards the precondition: with assembly, version and running number emptied, the item must
    // count as manual, or the test would exercise a catalogue item instead.
    ASSERT_TRUE(item.IsManualItem());
    TFormStdDlgMengeNeu dialog;
    demo.Attach(dialog);
    dialog.SetupForOrderItem(basket.Layout, item, u"2"_s, true, false);
    dialog.show();
    EXPECT_EQ(dialog.EditDlgMenge()->text(), u"2"_s);
    auto *number
        = qobject_cast<QLineEdit *>(EditControlGetControl(dialog.EditorOf(u"MAT.M_BESTNR"_s)));
    ASSERT_NE(number, nullptr);
    TypeInto(number, u"B-HAND"_s);
    TypeInto(dialog.EditDlgMenge(), u"3"_s);
    QTest::mouseClick(dialog.ButtonOk(), Qt::LeftButton);
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    dialog.ApplyToOrderItem(basket.Layout, item);
    EXPECT_EQ(item.GetFieldValue(u"MAT.M_BESTNR"_s, false), u"B-HAND"_s);
    EXPECT_EQ(item.GetFieldValue(u"KATALOG.K_MENGE"_s, false), u"3"_s);
    // The material number was not edited, so applying the dialog must leave it as it was.
    EXPECT_EQ(item.MatNr(), u"HAND-7"_s);
}

// --- the material search of a hand-made line ----------------------------------------------

class MengeDialogSearch : public MengeDialog
{
protected:
    void SetUp() override
    {
        MengeDialog::SetUp();
        // Switches the material search on before a test builds its dialog. The tests below also
        // set ManPart on the entry, because the search belongs to hand-made lines.
        config.WriteBool(u"DATABASE\\Bestellung\\ManuelleEingabeMatSuche"_s, true);
    }
};

TEST_F(MengeDialogSearch, UnknownNumber_CannotBeConfirmed)
{
    TDialogRun run(demo, basket);
    run.entry->Fixed.ManPart = true;
    run.Setup(u"1"_s, true, false);
    QObject *number = run.dialog->EditorOf(u"MAT.M_MATNR"_s);
    ASSERT_TRUE(EditControlIsButtonVisible(number));
    TypeInto(run.LineEditOf(u"MAT.M_MATNR"_s), u"NO-SUCH-PART-4711"_s);
    zubtest::TUiLogCapture log;
    // Neither the search button nor Tab was used, so pressing OK has to run the search itself and
    // stop at its result.
    EXPECT_FALSE(run.PressOk());
    EXPECT_EQ(run.dialog->SearchState(), ssNotFound);
    EXPECT_EQ(run.dialog->focusWidget(), run.LineEditOf(u"MAT.M_MATNR"_s));
    EXPECT_TRUE(log.Lines.join(u'\n').contains(u"wurde kein Teil gefunden"_s))
        << log.Lines.join(u'\n').toStdString();
    EXPECT_TRUE(run.dialog->isVisible());
}

TEST_F(MengeDialogSearch, MaterialThatMayNotBeOrdered_EmptiesTheEditor)
{
    // The part is looked up in the demo data by its properties and not by a fixed number, so the
    // test depends only on such a part existing.
    const std::optional<TDemoPart> part = FindDemoPart(dbs, false, false);
    ASSERT_TRUE(part) << "the demo catalogue has a part that may not be ordered";
    TDialogRun run(demo, basket);
    run.entry->Fixed.ManPart = true;
    run.Setup(u"1"_s, true, false);
    TypeInto(run.LineEditOf(u"MAT.M_MATNR"_s), part->Material.ValueOrEmpty(u"M_MATNR"_s));
    zubtest::TUiLogCapture log;
    EXPECT_FALSE(run.PressOk());
    const QString shown = log.Lines.join(u'\n');
    EXPECT_TRUE(shown.contains(u"wurde ein Teil gefunden"_s)) << shown.toStdString();
    EXPECT_TRUE(shown.contains(u"Dieses kann jedoch nicht bestellt werden."_s));
    // The number is removed although a part was found, so the user has to enter another one before
    // the line can be confirmed.
    EXPECT_EQ(run.LineEditOf(u"MAT.M_MATNR"_s)->text(), QString());
    EXPECT_TRUE(run.dialog->isVisible());
}

TEST_F(MengeDialogSearch, OrderableMaterial_FillsTheOtherFieldsAndConfirms)
{
    const std::optional<TDemoPart> part = FindDemoPart(dbs, true, false);
    ASSERT_TRUE(part);
    TDialogRun run(demo, basket);
    run.entry->Fixed.ManPart = true;
    run.Setup(u"1"_s, true, false);
    EXPECT_EQ(run.dialog->SearchState(), ssNothing) << "showing the dialog starts afresh";
    TypeInto(run.LineEditOf(u"MAT.M_MATNR"_s), part->Material.ValueOrEmpty(u"M_MATNR"_s));
    // One click does both steps: it searches for the typed number and, since the material may be
    // ordered, closes the dialog.
    QTest::mouseClick(run.dialog->ButtonOk(), Qt::LeftButton);
    EXPECT_FALSE(run.dialog->isVisible());
    run.dialog->ApplyToBasketEntry(basket, *run.entry);
    // The test never typed an order number or version. Both must have come from the material
    // found, so they are compared with that material's own record.
    EXPECT_EQ(basket.GetFieldValue(*run.entry, u"MAT.M_BESTNR"_s),
        part->Material.ValueOrEmpty(u"M_BESTNR"_s));
    EXPECT_EQ(run.entry->Fixed.PartVer, part->Material.ValueOrEmpty(u"M_VER"_s));
}

TEST_F(MengeDialogSearch, TabInTheNumber_SearchesAsTheButtonDoes)
{
    const std::optional<TDemoPart> part = FindDemoPart(dbs, true, false);
    ASSERT_TRUE(part);
    TDialogRun run(demo, basket);
    run.entry->Fixed.ManPart = true;
    run.Setup(u"1"_s, true, false);
    QLineEdit *number = run.LineEditOf(u"MAT.M_MATNR"_s);
    TypeInto(number, part->Material.ValueOrEmpty(u"M_MATNR"_s));
    // The key goes to the line edit inside the control. The search must run on Tab alone, so the
    // order number is already in its editor while the dialog is still open.
    QTest::keyClick(number, Qt::Key_Tab);
    EXPECT_EQ(run.dialog->SearchState(), ssFound);
    EXPECT_EQ(run.LineEditOf(u"MAT.M_BESTNR"_s)->text(),
        part->Material.ValueOrEmpty(u"M_BESTNR"_s));
}

TEST_F(MengeDialogSearch, MaterialOnlyFromTable_WithoutNumber_AsksForOne)
{
    // Set before the dialog is built, since it changes the starting state: with an empty number
    // the search state is ssNoNumber straight after showing, where the test of an orderable
    // material starts with ssNothing.
    config.WriteBool(u"DATABASE\\Bestellung\\ManOrderMatInTableOnly"_s, true);
    TDialogRun run(demo, basket);
    run.entry->Fixed.ManPart = true;
    run.Setup(u"1"_s, true, false);
    EXPECT_EQ(run.dialog->SearchState(), ssNoNumber);
    zubtest::TUiLogCapture log;
    EXPECT_FALSE(run.PressOk());
    EXPECT_TRUE(log.Lines.join(u'\n').contains(u"Keine Materialnummer/Bestellnummer"_s));
}

// --- the order-detail page ----------------------------------------------------------------

TEST_F(MengeDialog, OrderDetailPage_WithNothingToShow_IsHiddenAndTheDialog318High)
{
    {
        // Must run before the page is registered below, because it checks the dialog without an
        // order-detail page.
        TDialogRun without(demo, basket);
        without.Setup(u"1"_s, false, false);
        EXPECT_FALSE(without.dialog->PanelRelatedInfo()->isVisibleTo(without.dialog.get()));
        EXPECT_EQ(without.dialog->height(), TFormStdDlgMengeNeu::DesignedSize().height())
            << "without a registered page the dialog keeps its designed height";
    }
    const QString pageClass = u"TOrderDetailTestPage"_s;
    const QString pageKey = RelatedInfoSection::PartsList.toString() + u"\\OrderDetailTest"_s;
    // The class name links the two registrations: this one tells how to create the page, the next
    // one puts a page of that class into the parts list section.
    RegisterRelatedInfoPageFactory(
        pageClass, [](TZubForm *owner) { return new TRelatedInfoPendingPage(owner); });
    RegisterRelatedInfoPage(RelatedInfoSection::PartsList.toString(), pageKey,
        TRelatedInfoEntryOptions { reoOrderDetail }, RelatedInfoNoMinVersion,
        RelatedInfoNoMaxVersion, 300, 500, -1, -1, -1, -1, pageClass, u"!!Test"_s, -1, -1);
    // The option is stored as an attribute under the page's own key, so key and registration must
    // use the same string.
    config.WriteAttributeBool(pageKey, u"EmbedOrderDetail"_s, true);
    const std::optional<TDemoPart> part = FindDemoPart(dbs, true, false);
    ASSERT_TRUE(part);
    TDialogRun run(demo, basket);
    // The three key fields come from a real demo row, so the entry stands for an existing
    // catalogue line when the page is set up.
    run.entry->Fixed.KVari = part->Row.ValueOrEmpty(u"K_VARI"_s);
    run.entry->Fixed.KVer = part->Row.ValueOrEmpty(u"K_VER"_s);
    run.entry->Fixed.KLfdNr = part->Row.ValueOrEmpty(u"K_LFDNR"_s);
    // The dialog is filled but not shown, which is why the panel is checked with isVisibleTo: it
    // tells whether the panel would appear once the dialog does.
    run.dialog->SetupForBasketEntry(basket, *run.entry, u"1"_s, false, false);
    ASSERT_NE(run.dialog->RelatedInfo(), nullptr) << "the registered page is embedded";
    EXPECT_EQ(run.dialog->RelatedInfo()->DisplayMode(), 2);
    EXPECT_FALSE(run.dialog->PanelRelatedInfo()->isVisibleTo(run.dialog.get()));
    EXPECT_EQ(run.dialog->height(), 318);
    // Turns embedding off again, so the setting written above does not stay on after the test.
    config.WriteAttributeBool(pageKey, u"EmbedOrderDetail"_s, false);
}

// --- the plug-ins ------------------------------------------------------------------------------

class MengeDialogPlugins : public TDemoWithPlugins
{
protected:
    void SetUp() override
    {
        TDemoWithPlugins::SetUp();
        basket.SetDatabase(&dbs);
        // The basket gets a plain pointer; the smart pointer in the fixture keeps the manager. It
        // is set after the base set-up.
        basket.SetPluginManager(manager.get());
        TStuecklistenFelderTyp layout;
        MakeLayout(layout, StandardFields());
        basket.SetFieldLayout(layout);
    }

    TSimpleSB basket;
};

TEST_F(MengeDialogPlugins, FieldHiddenByTheFirstPlugin_ShowsWhenTheLastKeepsIt)
{
    // Arm takes the plug-in's index, the hook's number and the answer. The answers are applied in
    // turn and the last one given wins: 0 from the first and 2 from the second leave the field
    // visible.
    Arm(0, 64, 0); // hides every field
    Arm(1, 64, 2); // keeps the configured flag; C has no entry and keeps it too
    TDialogRun run(demo, basket);
    run.Setup(u"1"_s, false, false);
    QObject *text = run.dialog->EditorOf(u"MAT.M_MATNR"_s);
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(qobject_cast<QWidget *>(text)->isVisibleTo(run.dialog.get()));
    // A plug-in that hides a field does not end the round; the next one is still asked the same
    // number of times.
    EXPECT_EQ(Calls(0, 64), Calls(1, 64)) << "every plug-in is asked for every field";
    EXPECT_EQ(Argument(1, 64), u"KATALOG.K_MENGEART"_s);

    Arm(2, 64, 0); // now the last one hides them
    // A new dialog is set up because the hook's answers are taken into account during set-up. The
    // hidden field still has its object, so EditorOf can be used on it.
    TDialogRun hidden(demo, basket);
    hidden.Setup(u"1"_s, false, false);
    EXPECT_FALSE(qobject_cast<QWidget *>(hidden.dialog->EditorOf(u"MAT.M_MATNR"_s))
                     ->isVisibleTo(hidden.dialog.get()));
}

TEST_F(MengeDialogPlugins, QuantityHookThatAnswersFalse_ProposesThePassedSumOnce)
{
    // With the answer 0 the dialog keeps its own sum: 3 stored plus 2 passed gives 5. Adding the
    // old quantity again after the hook would give 8.
    Arm(0, 122, 0);
    TDialogRun run(demo, basket);
    run.entry->Fixed.Quantity = u"3"_s;
    run.Setup(u"2"_s, false, true);
    EXPECT_EQ(Argument(0, 122), u"5"_s) << "the hook sees the old quantity plus the passed one";
    EXPECT_EQ(Seen(0, 122), 1) << "the set-up call carries the flags 0 and 1";
    EXPECT_EQ(run.dialog->EditDlgMenge()->text(), u"5"_s)
        << "the old quantity is not added a second time";
}

TEST_F(MengeDialogPlugins, QuantityHookThatAnswers_SetsTheProposalAndTheStoredQuantity)
{
    Arm(0, 122, 1);
    // With the answer 1 the hook's text replaces the sum, so the proposal is 7 and not 3 + 2 = 5.
    SetTexts(0, 122, u"7"_s);
    TDialogRun run(demo, basket);
    run.entry->Fixed.Quantity = u"3"_s;
    run.Setup(u"2"_s, false, true);
    EXPECT_EQ(run.dialog->EditDlgMenge()->text(), u"7"_s);
    // The text is changed between set-up and OK to tell the two calls apart: the second one is
    // handed the 7 from the edit and returns 9, and 9 is what reaches the entry.
    SetTexts(0, 122, u"9"_s);
    ASSERT_TRUE(run.PressOk());
    run.dialog->ApplyToBasketEntry(basket, *run.entry);
    EXPECT_EQ(Argument(0, 122), u"7"_s) << "after OK the hook sees the confirmed quantity";
    EXPECT_EQ(Seen(0, 122), 0) << "the call after OK carries the flags 0 and 0";
    EXPECT_EQ(run.entry->Fixed.Quantity, u"9"_s);
}

TEST_F(MengeDialogPlugins, PluginsOwnOrderDialog_ReplacesTheStandardDialog)
{
    Arm(0, 65, 1);
    // the values come back line by line in layout order, the quantity apart
    SetTexts(0, 65, u"M-1\r\n2\r\nB-9"_s, u"6"_s);
    std::unique_ptr<TSimpleEntry> entry = basket.NewDetachedEntry();
    entry->Fixed.KVari = u"ASSEMBLY"_s;
    // Goes through the function that chooses between the plug-in's dialog and the standard one.
    // The passed quantity 1 is replaced by the 6 the plug-in returns.
    ASSERT_TRUE(EditBasketEntryOrderData(nullptr, basket, *entry, false, false, u"1"_s));
    EXPECT_EQ(Calls(0, 65), 1);
    EXPECT_EQ(Argument(0, 42), u"ASSEMBLY"_s) << "the plug-in gets the entry's assembly";
    EXPECT_EQ(basket.GetFieldValue(*entry, u"MAT.M_BESTNR"_s), u"B-9"_s);
    EXPECT_EQ(entry->Fixed.Quantity, u"6"_s);

    // The answer 0 from the plug-in's dialog makes the function return false. A fresh entry is
    // used so that the values of the first call play no part.
    Arm(0, 65, 0);
    std::unique_ptr<TSimpleEntry> refused = basket.NewDetachedEntry();
    EXPECT_FALSE(EditBasketEntryOrderData(nullptr, basket, *refused, false, false, u"1"_s));
}

} // namespace
