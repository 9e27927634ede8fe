// The property inspector on real widgets: which properties it lists for a
// selection, what its lines show, and how a change made in a line reaches
// every selected node and their children.

#include "print/editor/widgets/zub_print_editor_services.h"
#include "print/editor/widgets/zub_print_object_properties.h"

#include "print/zub_print_layout_data_text.h"
#include "print/zub_print_layout_objects.h"
#include "print/zub_print_layout_structure.h"

#include "controls/zub_param_list_box.h"
#include "ui/zub_translate.h"

#include "support/zub_test_support.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace
{

// Runs the inspector against small node trees built below a section or a layout root. A test hands
// the selected nodes to the inspector, changes a value by clicking its line or by committing a
// text, and then reads the nodes' own properties to see what arrived. Font changes go through a
// registered callback that answers in place of the dialog, so the answer has to be set before the
// click; TearDown takes it out again. Lengths and options go through CommitValue on the parameter
// list. The final test looks at the editor registry without an inspector.
class PrintObjectProperties : public testing::Test
{
protected:
    void TearDown() override
    {
        // the dialogs of the program back in place of the test's answers
        RegisterPrintEditorServices();
    }

    // The user's answer to the font dialog: the size given, or cancel (0).
    static void AnswerFontDialog(int size)
    {
        // Captured by value, since the callback runs only when a line is clicked. It edits the one
        // property it is given; bringing the size to the other selected nodes is left to the
        // inspector.
        RegisterPrintPropertyEditor(
            u"TPrintPropertyFont"_s, [size](TPrintProperty &property, const QPoint &) {
                // Returning before the assignment keeps the property as it was, as a cancelled
                // dialog would; 2 stands for cancel and 1 for OK.
                if (size == 0)
                    return 2;
                static_cast<TPrintPropertyFont &>(property).Font.SetSize(size);
                return 1;
            });
    }

    // A missing line yields a marker text, so a comparison fails with a readable message and
    // GetParamValue is not asked for line -1.
    static QString LineValue(TFormPrintObjectProperties &inspector, const QString &key)
    {
        const int line = inspector.LineOfKey(key);
        return line < 0 ? u"<no line>"_s : inspector.ParameterList->GetParamValue(line, key);
    }

    // Has to return void because ASSERT_GE leaves the function with a plain return. A failure
    // there ends only this helper, and the calling test goes on.
    static void ClickValueOf(TFormPrintObjectProperties &inspector, const QString &key)
    {
        const int line = inspector.LineOfKey(key);
        ASSERT_GE(line, 0) << key.toStdString();
        TQKMyHTMLListBox *list = inspector.ParameterList->ListBox();
        // The event goes to the viewport, where a Qt scroll area receives its mouse input. The
        // link needs a real rectangle to hit, so the inspector must be sized and shown beforehand.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->FirstLinkRect(line).center());
    }

    // A value typed in the line, as the popup editors hand it over.
    static void Type(TFormPrintObjectProperties &inspector, const QString &key, const QString &text)
    {
        inspector.ParameterList->SetItemIndex(inspector.LineOfKey(key));
        inspector.ParameterList->CommitValue(key, text);
    }

    // As a fixture member it outlives the test body, so an inspector local to the test is gone
    // before the section is destroyed.
    TPrintSection section { nullptr };
};

TEST_F(PrintObjectProperties, DifferentFonts_ConfirmedDialogSetsBothAndTheirChildren)
{
    auto *first = new TPrintPage(&section);
    auto *second = new TPrintPage(&section);
    first->Font->Font.SetSize(10);
    second->Font->Font.SetSize(12);
    // The texts are created after the page sizes are set. The check that the second one starts at
    // 12 makes sure that a later 20 can only come from the dialog.
    auto *firstText = new TPrintDataTextObject(first);
    auto *secondText = new TPrintDataTextObject(second);
    ASSERT_EQ(secondText->Font->Font.Size(), 12);

    TFormPrintObjectProperties inspector;
    inspector.resize(500, 400);
    inspector.show();
    int notices = 0;
    inspector.OnPropertyChanged = [&](TPrintPropertyForm *) { ++notices; };
    inspector.SetNodes({ first, second });
    EXPECT_EQ(LineValue(inspector, u"Font"_s), TranslateW(u"!!verschiedene Werte"_s));

    // cancelled: nothing changes, the line is shown again
    AnswerFontDialog(0);
    // Plants a wrong text in the line. Without it the check after the cancel would pass even if
    // the inspector never refreshed the line.
    inspector.ParameterList->SetParamValue(u"Font"_s, u"stale"_s);
    ClickValueOf(inspector, u"Font"_s);
    EXPECT_EQ(LineValue(inspector, u"Font"_s), TranslateW(u"!!verschiedene Werte"_s));
    EXPECT_EQ(first->Font->Font.Size(), 10);
    EXPECT_EQ(second->Font->Font.Size(), 12);
    EXPECT_EQ(notices, 0);

    AnswerFontDialog(20);
    ClickValueOf(inspector, u"Font"_s);
    // One confirmed dialog has to reach both pages and the text below each. The casts give the
    // list a single element type, which a braced list in a range loop needs.
    for (TPrintConfigBaseObject *node : { static_cast<TPrintConfigBaseObject *>(first),
             static_cast<TPrintConfigBaseObject *>(second),
             static_cast<TPrintConfigBaseObject *>(firstText),
             static_cast<TPrintConfigBaseObject *>(secondText) })
        EXPECT_EQ(
            static_cast<TPrintPropertyFont *>(node->FindProperty(u"Font"_s))->Font.Size(), 20);
    // Both fonts are now equal, so the line shows the font itself and no longer the text for
    // differing values. The change counts as one notice, not one for each node.
    EXPECT_EQ(LineValue(inspector, u"Font"_s), first->Font->DisplayText());
    EXPECT_EQ(notices, 1);
}

TEST_F(PrintObjectProperties, Lines_OnlyWhatEverySelectedNodeShows_SortedWithBlanksForEmpty)
{
    auto *page = new TPrintPage(&section);
    auto *text = new TPrintDataTextObject(page);
    auto *drawing = new TPrintStaticDrawingObject(page);
    auto *hidden = new TPrintDataTextObject(page);
    // One selected node that hides a property is enough to drop its line, although the other node
    // still shows it.
    hidden->BackColor->Visible = false;

    TFormPrintObjectProperties inspector;
    inspector.SetNodes({ text, drawing });
    QStringList keys;
    for (const TPrintProperty *property : inspector.ListedProperties())
        keys << property->Key;
    for (const QString &key : keys)
        EXPECT_NE(drawing->FindProperty(key), nullptr) << key.toStdString();
    EXPECT_TRUE(keys.contains(u"Pos"_s));
    EXPECT_TRUE(keys.contains(u"BackColor"_s));
    EXPECT_FALSE(keys.contains(u"Font"_s));
    EXPECT_FALSE(keys.contains(u"FileName"_s));
    // lines sorted by their translated names
    QStringList lines = inspector.ParameterList->Items();
    QStringList sorted = lines;
    // QString's default comparison goes by code unit and not by locale, so a name starting with Ä
    // (U+00C4) is expected behind one starting with z.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(lines, sorted);
    // the empty name shows an ellipsis to click on, not a link of blanks
    // (drawn as underscores)
    EXPECT_EQ(LineValue(inspector, u"Name"_s), QString(QChar(0x2026)));

    inspector.SetNodes({ text, hidden });
    EXPECT_EQ(inspector.LineOfKey(u"BackColor"_s), -1);
    EXPECT_GE(inspector.LineOfKey(u"Font"_s), 0);

    inspector.SetNodes({});
    EXPECT_EQ(inspector.ParameterList->ItemCount(), 0);
    // A value can still be committed after the selection was cleared. It must not reach the node
    // selected last, so Placement stays at 0.
    inspector.ParameterList->CommitValue(u"Placement"_s, u"3"_s);
    EXPECT_EQ(text->Placement->Value, 0);
}

// One typed length and the value it should leave in the property, in tenths of a millimetre. With
// massSystem 0 the text is read as centimetres, so 1,25 is 12.5 mm and is stored as 125; with 1 it
// is read as inches, so 0.5 is 12.7 mm and is stored as 127.
struct TypedValue {
    // Becomes the end of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char *name;
    int massSystem;
    QString typed;
    int stored;
};

// Combines the fixture's helpers and TearDown with GetParam, which TEST_P needs.
class PrintObjectPropertiesTyped : public PrintObjectProperties,
                                   public testing::WithParamInterface<TypedValue>
{
};

TEST_P(PrintObjectPropertiesTyped, LengthTypedInPlace_StoresTenthMillimetres)
{
    auto *config = new TPrintConfigBase(nullptr);
    const std::unique_ptr<TPrintConfigBase> root(config);
    // The unit is set once at the root, while the edited texts hang three levels below it, under
    // page and section. The typed text must be converted by the root's setting.
    root->MassSystemProperty->Value = quint8(GetParam().massSystem);
    auto *page = new TPrintPage(new TPrintSection(config));
    auto *text = new TPrintDataTextObject(page);
    auto *other = new TPrintDataTextObject(page);
    // 77 is not the result of converting any of the other inputs, so a kept value can be told
    // apart from a stored 0.
    text->Placement->Value = 77;
    other->Placement->Value = 77;
    TFormPrintObjectProperties inspector;
    inspector.SetNodes({ text, other });
    Type(inspector, u"Placement"_s, GetParam().typed);
    EXPECT_EQ(text->Placement->Value, GetParam().stored);
    EXPECT_EQ(other->Placement->Value, GetParam().stored);
    // the line shows the stored value once the list is done
    QCoreApplication::processEvents();
    EXPECT_EQ(LineValue(inspector, u"Placement"_s), text->Placement->DisplayText());
}

// Bad input is treated in two ways: a negative number is a number and becomes 0, while a text that
// is no number leaves the 77 set beforehand. Comma and point both work as the decimal sign.
INSTANTIATE_TEST_SUITE_P(Values, PrintObjectPropertiesTyped,
    testing::Values(TypedValue { "comma_cm", 0, u"1,25"_s, 125 },
        TypedValue { "point_cm", 0, u"1.25"_s, 125 },
        TypedValue { "negative_is_zero", 0, u"-3"_s, 0 },
        TypedValue { "inch_rounded", 1, u"0.5"_s, 127 },
        TypedValue { "not_a_number_keeps", 0, u"abc"_s, 77 }),
    [](const testing::TestParamInfo<TypedValue> &info) { return std::string(info.param.name); });

TEST_F(PrintObjectProperties, OptionChosen_SetsTheIndexAndAnUnknownTextChangesNothing)
{
    auto *page = new TPrintPage(&section);
    auto *text = new TPrintDataTextObject(page);
    // The test relies on word wrap being on at the start. Option 0 turns it off, and from a start
    // at false the last check would prove nothing.
    ASSERT_TRUE(text->WordWrap->Value);
    TFormPrintObjectProperties inspector;
    inspector.SetNode(text);
    // Matches none of the option texts, so there is no index to store and the value must stay.
    Type(inspector, u"WordWrap"_s, u"Unsinn"_s);
    EXPECT_TRUE(text->WordWrap->Value);
    QStringList options;
    text->WordWrap->GetOptions(options);
    Type(inspector, u"WordWrap"_s, options.at(0));
    EXPECT_FALSE(text->WordWrap->Value);
}

} // namespace

namespace
{

// Does not use the fixture, so it registers the editors itself instead of counting on an earlier
// test.
TEST(PrintEditorServices, EveryDialogPropertyClassOpensItsDialog)
{
    RegisterPrintEditorServices();
    // The lookup goes by class name, so the variants such as TPrintPropertyFontHeadline and
    // TPrintPropertyColorSecondRow are asked for by their own names. Only the presence of an
    // editor is checked; none is opened in this loop.
    for (const QString &name : { u"TPrintPropertyOffset"_s, u"TPrintPropertyAlign"_s,
             u"TPrintPropertyFont"_s, u"TPrintPropertyFontHeadline"_s,
             u"TPrintPropertyFlagOption"_s, u"TPrintPropertySetup"_s, u"TPrintPropertyColor"_s,
             u"TPrintPropertyColorSecondRow"_s, u"TPrintPropertyFillChar"_s,
             u"TPrintPropertyPageCounter"_s, u"TPrintPropertyPageSize"_s,
             u"TPrintPropertyBroschuerendruck"_s, u"TPrintPropertyAutoPageSize"_s,
             u"TPrintPropertySortInhalt"_s, u"TPrintPropertyUseImageIndex"_s })
        EXPECT_TRUE(bool(FindPrintPropertyEditor(name))) << name.toStdString();
    // without a user the dialog is not shown: nothing changed
    TPrintPropertyFont font(u"Font"_s, nullptr, QString());
    EXPECT_EQ(font.DoEdit(QPoint()), 2);
}

} // namespace
