// The stored forms of the field-list properties (sort, grouping, page
// index, table of contents) and of the page-control properties (data flow,
// module filter, form-field style), read from and written to a real project
// file; the plug-in property against a real test plug-in library.

#include "print_layout_property_nodes.h"
#include "print_layout_run_nodes.h"
#include "plugin_test_support.h"

#include "print/zub_print_layout_data_text.h"
#include "print/zub_print_layout_field_lists.h"
#include "print/zub_print_layout_page_control.h"

#include "ui/zub_error_cascade.h"

using namespace Qt::StringLiterals;
using namespace printtest;

namespace
{

// The tests build their keys by appending to this path, and the doubled backslash in the literal
// is a single separator, so properties land two levels deep.
const QString P = u"PRINT\\Prop"_s;

// The value decides what the field means, since ValueTyp stays tdkDatabase even for bracketed
// plug-in names such as "[PLUG].[LATE]". A call written inside AddField hands the new field over
// to the list; one that is dereferenced in place lives only until the end of that statement.
std::unique_ptr<TPrintPropertyTextDataField> Column(const QString &value)
{
    auto field = std::make_unique<TPrintPropertyTextDataField>();
    field->ValueTyp = tdkDatabase;
    field->Value = value;
    return field;
}

class FieldLists : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterPropertyTestClasses();
        config = OpenProject(NewProjectFile());
    }
    // Takes a key relative to P, without a leading backslash.
    bool Exists(const QString &key) { return config->KeyExists(P + u'\\' + key); }

    // The framework creates a new fixture object for each test and each parameter row, so a key
    // written by one test can't be seen by another.
    std::unique_ptr<TZubConfigExe> config;
};

// --- grouping ---------------------------------------------------------------------------------

struct SeparatorCase {
    // Becomes part of the test's name, so it must be unique within the rows and made of letters
    // and digits.
    const char *name;
    const char *separator;
    // The exact text expected in the project file, including the double quotes around the
    // separator.
    const char *stored;
};

// The test framework finds this function through the namespace of its argument. Without it a
// failing row would be printed as raw bytes.
void PrintTo(const SeparatorCase &row, std::ostream *os)
{
    *os << row.name;
}

class GroupingSeparators : public FieldLists, public testing::WithParamInterface<SeparatorCase>
{
};

// The quotes let blanks and emptiness be stored: one blank becomes three characters and an empty
// separator becomes two, which differs from a key that is absent.
TEST_P(GroupingSeparators, SurviveASaveAndLoad)
{
    TPrintPropertyGrouping grouping(u"StichWortGrouping"_s, nullptr, QString());
    // A disabled grouping reports NotStored, as a later test expects, so the rows switch it on
    // before saving.
    grouping.Enabled = true;
    grouping.Separator = QString::fromUtf8(GetParam().separator);
    grouping.Sort->AddField(Column(u"KATALOG.K_MATNR"_s));
    grouping.SaveToConfig(*config, P);
    EXPECT_EQ(config->ReadString(P + u"\\Separator"_s, u"<none>"_s),
        QString::fromUtf8(GetParam().stored));
    // the grouping fields live one level deeper than a sort's
    EXPECT_TRUE(Exists(u"Fields\\Fields\\No1"_s));

    // With nothing stored the separator loads as ", ". The rows with one blank and with an empty
    // text therefore show that loading really takes the value from the key.
    TPrintPropertyGrouping loaded(u"StichWortGrouping"_s, nullptr, QString());
    loaded.LoadFromConfig(*config, P);
    EXPECT_EQ(loaded.Separator, grouping.Separator);
    EXPECT_TRUE(loaded.IsEqual(grouping));
    // Stops the test here if the list is empty, because the next line reads its first field.
    ASSERT_EQ(loaded.Sort->GetFieldCount(), 1);
    EXPECT_EQ(loaded.Sort->GetField(0)->Value, u"KATALOG.K_MATNR"_s);
}

// The last argument turns each row into a readable suffix, so a row runs as
// Rows/GroupingSeparators.SurviveASaveAndLoad/OneBlank and can be filtered by that name.
INSTANTIATE_TEST_SUITE_P(Rows, GroupingSeparators,
    testing::Values(SeparatorCase { "OneBlank", " ", "\" \"" },
        SeparatorCase { "Empty", "", "\"\"" }, SeparatorCase { "CommaBlank", ", ", "\", \"" }),
    [](const auto &info) { return std::string(info.param.name); });

// Only a surrounding pair of double quotes is stripped when loading. A bare ";" has none, a lone
// quote is no pair, and the slashes around a blank are ordinary text.
TEST_F(FieldLists, GroupingSeparatorWrittenByHand_LoadsAsWritten)
{
    // Each pass overwrites the same key but loads into a new grouping, so a result can't be left
    // over from the pass before.
    for (const auto &[stored, loaded] : { std::pair { u";"_s, u";"_s },
             std::pair { u"\""_s, u"\""_s }, std::pair { u"/ /"_s, u"/ /"_s } }) {
        config->WriteString(P + u"\\Separator"_s, stored);
        TPrintPropertyGrouping grouping(u"G"_s, nullptr, QString());
        grouping.LoadFromConfig(*config, P);
        EXPECT_EQ(grouping.Separator, loaded) << stored.toStdString();
    }
}

TEST_F(FieldLists, GroupingDisabled_IsNotStoredAndLoadsTheDefaults)
{
    TPrintPropertyGrouping grouping(u"G"_s, nullptr, QString());
    grouping.Separator = u"-"_s;
    // The separator "-" was changed from its default, yet the switched-off grouping still counts
    // as nothing to store.
    EXPECT_TRUE(grouping.NotStored());
    // mid(2) cuts off the two leading exclamation marks, so the text compared is "Nein".
    EXPECT_EQ(grouping.DisplayText(), u"!!Nein"_s.mid(2));
    // Nothing has been saved in this test, so these values are what loading yields when the keys
    // are absent.
    TPrintPropertyGrouping loaded(u"G"_s, nullptr, QString());
    loaded.LoadFromConfig(*config, P);
    EXPECT_EQ(loaded.Separator, u", "_s);
    EXPECT_EQ(loaded.MaxNumValues, 10);
    EXPECT_EQ(loaded.PlaceHolder, u"..."_s);

    // With a limit of 2, three values give the first two joined by "-" and then the placeholder
    // without a separator before it: "a-b...". Exactly two values don't exceed the limit, so no
    // placeholder follows.
    grouping.Enabled = true;
    grouping.LimitNumValues = true;
    grouping.MaxNumValues = 2;
    EXPECT_EQ(grouping.JoinValues({ u"a"_s, u"b"_s, u"c"_s }), u"a-b..."_s);
    EXPECT_EQ(grouping.JoinValues({ u"a"_s, u"b"_s }), u"a-b"_s);
}

// --- sort, page index, table of contents --------------------------------------------------------

TEST_F(FieldLists, PageIndexWithFlagButNoFields_IsNotWrittenAndLoadsWithoutFlag)
{
    TTestLayout layout(nullptr);
    auto *page = new TPrintPage(new TPrintSection(&layout));
    // The flag alone is not enough to be stored; the property also needs at least one field.
    page->PageIndexData->PageIsInPageIndex = true;
    EXPECT_TRUE(page->PageIndexData->NotStored());
    config->DeleteSubKeys(P);
    page->SaveToConfig(*config, P);
    EXPECT_FALSE(Exists(u"PageIndexData\\PageIsInPageIndex"_s));

    // The flag is set beforehand so that false afterwards proves loading resets it when the key is
    // absent, and isn't just the initial state.
    TPrintPage loaded(nullptr);
    loaded.PageIndexData->PageIsInPageIndex = true;
    loaded.LoadFromConfig(*config, P);
    EXPECT_FALSE(loaded.PageIndexData->PageIsInPageIndex);

    // with a field both are written and read back
    page->PageIndexData->AddField(Column(u"KATALOG.K_MATNR"_s));
    // Clears the results of the first save, so that whatever is loaded next comes from the second
    // one.
    config->DeleteSubKeys(P);
    page->SaveToConfig(*config, P);
    TPrintPage again(nullptr);
    again.LoadFromConfig(*config, P);
    EXPECT_TRUE(again.PageIndexData->PageIsInPageIndex);
    EXPECT_TRUE(again.PageIndexData->IsEqual(*page->PageIndexData));
    // The only field added belongs to KATALOG, so IMAGES is a table the page index brings along by
    // itself.
    EXPECT_TRUE(again.PageIndexData->Tables.contains(u"IMAGES"_s));
}

// Eleven fields are needed to tell the two orders apart. Sorted as text, No10 and No11 would come
// before No2 and index 9 would hold F8; by number it holds F10.
TEST_F(FieldLists, SortLoadsItsFieldsInNumberOrder)
{
    TPrintPropertySort sort(u"StuecklistenSort"_s, nullptr, QString());
    for (int i = 1; i <= 11; ++i)
        sort.AddField(Column(u"KATALOG.F"_s + QString::number(i)));
    sort.SaveToConfig(*config, P);
    TPrintPropertySort loaded(u"StuecklistenSort"_s, nullptr, QString());
    loaded.LoadFromConfig(*config, P);
    ASSERT_EQ(loaded.GetFieldCount(), 11);
    EXPECT_EQ(loaded.GetField(9)->Value, u"KATALOG.F10"_s);
    EXPECT_TRUE(loaded.IsEqual(sort));
    // The same fields in another order are not equal, since the order of a sort is part of its
    // meaning.
    loaded.ExchangeFields(0, 1);
    EXPECT_FALSE(loaded.IsEqual(sort));
    EXPECT_TRUE(loaded.UsesField(u"KATALOG.F3"_s));
}

// Validation starts at the root and reaches the properties of the node below it. One missing
// column empties the whole list it stands in, and each emptied list adds one error.
TEST_F(FieldLists, ValidateFields_ClearsListsWithAMissingColumnAndSaysSo)
{
    TRunRoot root(nullptr);
    // The root gets a plain pointer; the fixture keeps ownership of the configuration.
    root.Configuration = config.get();
    auto *node = new TPropertyNode(&root);
    auto *sort = new TPrintPropertySort(u"Sort"_s, node, u"!!Sortierung"_s);
    // Only the second column is named in the expected error, yet the count expected afterwards is
    // 0 and not 1: a sort with a gap is dropped as a whole.
    sort->AddField(Column(u"KATALOG.K_MATNR"_s));
    sort->AddField(Column(u"KATALOG.NO_SUCH_COLUMN"_s));
    auto *plugin = new TPrintPropertySort(u"PluginSort"_s, node, QString());
    // A bracketed plug-in name is not looked up among the database columns, so this list keeps its
    // field and causes no error.
    plugin->AddField(Column(u"[PLUGIN].[FIELD]"_s));
    auto *contents = new TPrintPropertyMainIndexData(u"MainIndexData"_s, node, QString());
    // An index entry without fields would have nothing to show, so clearing the list must also
    // take back this flag.
    contents->SectionIsInIndex = true;
    contents->AddField(Column(u"MAT.GONE"_s));
    auto *grouping = new TPrintPropertyGrouping(u"Grouping"_s, node, QString());
    grouping->Enabled = true;
    grouping->Separator = u"/"_s;
    grouping->Sort->AddField(Column(u"KATALOG.GONE"_s));

    TQKErrorCascade errors;
    root.ValidateFields(*config, &errors);
    EXPECT_EQ(sort->GetFieldCount(), 0);
    EXPECT_EQ(plugin->GetFieldCount(), 1);
    EXPECT_EQ(contents->GetFieldCount(), 0);
    EXPECT_FALSE(contents->SectionIsInIndex);
    // the grouping loses its fields but keeps its other settings
    EXPECT_EQ(grouping->Sort->GetFieldCount(), 0);
    EXPECT_TRUE(grouping->Enabled);
    EXPECT_EQ(grouping->Separator, u"/"_s);
    // The three errors come from the sort, the table of contents and the grouping. The count is
    // asserted first because the next line reads entry 0, which belongs to the sort, the first
    // property created.
    ASSERT_EQ(errors.Count(), 3);
    EXPECT_TRUE(errors.Items(0).Details.join(u' ').contains(u"KATALOG.NO_SUCH_COLUMN"_s));
}

// --- page control -------------------------------------------------------------------------------

TEST_F(FieldLists, ModuleFilter_RewritesItsRulesFromNo0AndDropsStaleOnes)
{
    // Four rules occupy No0 to No3, counting from zero, whereas the field lists count from No1.
    TPrintPropertyModuleFilterList filter(u"NichtAufzuloesendeTypen"_s, nullptr, QString());
    for (int i = 0; i < 4; ++i)
        filter.AddRule()->Value = u"T"_s + QString::number(i);
    filter.SaveToConfig(*config, P);
    // Shows that No3 existed after the first save, so its absence later is the work of the second
    // save.
    EXPECT_TRUE(Exists(u"Typen\\No3"_s));
    // T0, T1 and T2 remain. The two changes that follow make T1 and T2 differ from the defaults,
    // so the comparison after loading has something to catch.
    filter.DeleteRule(3);
    filter.GetRule(1)->FilterFunction = 1;
    filter.GetRule(2)->HideModule = true;
    filter.SaveToConfig(*config, P);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Exists(u"Typen\\No"_s + QString::number(i))) << i;
    // A leftover key could return as a fourth rule at the next load, so saving has to remove
    // numbers beyond the current count.
    EXPECT_FALSE(Exists(u"Typen\\No3"_s));

    TPrintPropertyModuleFilterList loaded(u"NichtAufzuloesendeTypen"_s, nullptr, QString());
    loaded.LoadFromConfig(*config, P);
    EXPECT_TRUE(loaded.IsEqual(filter));
    ASSERT_EQ(loaded.GetRuleCount(), 3);
    // The test never sets these two flags; a new rule starts with both on, and they survive the
    // file.
    EXPECT_TRUE(loaded.GetRule(0)->HideChilds);
    EXPECT_TRUE(loaded.GetRule(0)->UseSubModulesForPageNo);
    // Rules are joined by "; ". The label follows FilterFunction: 0 shows the type with its value,
    // while 1 shows a fixed text and leaves out the value T1. Five flags follow, "x" for set and a
    // blank otherwise; HideModule is the first, which is why only T2 has an "x" there.
    EXPECT_EQ(loaded.DisplayText(),
        u"Stücklistentyp (T0)  | | |x|x; ohne Zeichnungen  | | |x|x; Stücklistentyp (T2) x| | |x|x"_s);
}

TEST_F(FieldLists, FormFieldStyle_DefaultsAndCellsWithoutKeys)
{
    TPrintPropertyFormularFieldStyle style(u"FormularFieldOptions"_s, nullptr, QString());
    // A new style already has one cell and is stored even when nothing was changed, unlike the
    // other properties tested here.
    ASSERT_EQ(style.GetCellCount(), 1);
    EXPECT_EQ(style.GetCell(0)->LineTop, 0);
    EXPECT_FALSE(style.NotStored());
    // The sketch shows left, bottom and right lines and no top one, in keeping with LineTop being
    // 0.
    EXPECT_EQ(style.DisplayText(), u"Format: |_|"_s);

    // a stored style without cells gets one default cell
    config->WriteFloat(P + u"\\Width"_s, 40);
    style.LoadFromConfig(*config, P);
    EXPECT_EQ(style.GetCellCount(), 1);
    EXPECT_EQ(style.Width, 40);
    // No Height key was written, so 80 is the value used in its absence.
    EXPECT_EQ(style.Height, 80);

    // a cell without a LineTop key has no top line
    config->WriteInteger(P + u"\\Fields\\No1\\LineLeft\\Size"_s, 3);
    // A stored 0 must stay 0 and not be replaced by the default for a missing key. The numbers
    // count from 1, so No2 becomes cell 1.
    config->WriteInteger(P + u"\\Fields\\No2\\LineBottom\\Size"_s, 0);
    style.LoadFromConfig(*config, P);
    // Loading into the same object replaces its cells: two keys give two cells, not three with the
    // earlier default one.
    ASSERT_EQ(style.GetCellCount(), 2);
    EXPECT_EQ(style.GetCell(0)->LineLeft, 3);
    EXPECT_EQ(style.GetCell(0)->LineTop, 0);
    EXPECT_EQ(style.GetCell(1)->LineBottom, 0);

    TPrintPropertyFormularFieldStyle copy(u"FormularFieldOptions"_s, nullptr, QString());
    copy.Assign(style);
    EXPECT_TRUE(copy.IsEqual(style));
    // Saving under a separate key keeps the hand-written entries at P out of the reloaded style.
    copy.SaveToConfig(*config, P + u"2"_s);
    TPrintPropertyFormularFieldStyle reloaded(u"FormularFieldOptions"_s, nullptr, QString());
    reloaded.LoadFromConfig(*config, P + u"2"_s);
    EXPECT_TRUE(reloaded.IsEqual(style));
}

TEST_F(FieldLists, PageDataFlow_ShowsBothConditionsAndRoundTrips)
{
    // Stands in for the owner that DisplayText asks for the readable text of each condition. It
    // knows a single condition.
    class TFlowNode : public TPropertyNode
    {
    public:
        using TPropertyNode::TPropertyNode;
        void GetPageDataFlowText(const QString &key, QString &text) override
        {
            // Assigns in both cases, because text is passed by reference and could otherwise keep
            // an earlier condition's text.
            text = key == u"EndOfModuleEntry"_s ? u"Ende"_s : QString();
        }
    } node(nullptr);
    auto *flow = new TPrintPropertyPageDataFlow(u"PageDataFlow"_s, &node, QString());
    EXPECT_TRUE(flow->NotStored());
    flow->Value.PageDoNotPrintCondition = u"EndOfModuleEntry"_s;
    flow->Value.PageDoOnlyPrintCondition = u"Unknown"_s;
    // "EndOfModuleEntry" is shown as "Ende". "Unknown" has no text, so the expected string ends
    // right after the second label and its blank.
    EXPECT_EQ(flow->DisplayText(),
        u"Bei dieser Bedingung die Seite nicht drucken: Ende "
        "Nur bei dieser Bedingung die Seite drucken: "_s);
    flow->SaveToConfig(*config, P);
    TPrintPropertyPageDataFlow loaded(u"PageDataFlow"_s, nullptr, QString());
    loaded.LoadFromConfig(*config, P);
    // The loaded property has no owner to translate its conditions; equality rests on the stored
    // keys.
    EXPECT_TRUE(loaded.IsEqual(*flow));
}

// A provider that keeps pages out while a condition holds.
class TFlowProvider : public TTestProvider
{
public:
    // Returning true lets the page print. Only a page whose condition is exactly "Always" is
    // refused.
    bool CheckPageDataFlow(const TPageDataFlowValue &value) override
    {
        return value.PageDoNotPrintCondition != u"Always"_s;
    }
};

TEST_F(FieldLists, PageDataFlow_TheProviderKeepsAPageOut)
{
    RegisterRunTestClasses();
    TQKVPEngine engine;
    engine.BeginDocument();
    TFlowProvider provider;
    TTestLayout layout(nullptr);
    layout.SetEngine(&engine);
    layout.SetDataObject(&provider);
    auto *section = new TPrintSection(&layout);
    auto *kept = new TPrintPage(section);
    // Both pages get the same kind of content, so the condition is the only thing that sets them
    // apart.
    new TTestTextObject(kept);
    auto *dropped = new TPrintPage(section);
    new TTestTextObject(dropped);
    dropped->PageDataFlow->Value.PageDoNotPrintCondition = u"Always"_s;
    layout.Print();
    // Two pages were created and one refused, which leaves a single page in the engine.
    EXPECT_EQ(engine.PageCount(), 1);
}

TEST_F(FieldLists, UseImageIndex_StoredWhenEnabledAndComparedByWhatCounts)
{
    TPrintPropertyUseImageIndex matching(u"UseImageIndex"_s, nullptr, QString());
    EXPECT_TRUE(matching.NotStored());
    EXPECT_EQ(matching.DisplayText(), u"wird nicht verwendet"_s);
    matching.Value = { true, 1, u"KATALOG.K_BLATT"_s };
    matching.SaveToConfig(*config, P);
    TPrintPropertyUseImageIndex loaded(u"UseImageIndex"_s, nullptr, QString());
    loaded.LoadFromConfig(*config, P);
    // Compares the complete values, which is stricter than IsEqual: that one ignores Field in some
    // cases, as the next step shows.
    EXPECT_EQ(loaded.Value, matching.Value);
    // with the parts list's own settings the field does not count
    loaded.Value.Typ = 0;
    matching.Value.Typ = 0;
    loaded.Value.Field = u"KATALOG.K_POS"_s;
    EXPECT_TRUE(loaded.IsEqual(matching));
    // Only one side changes to 2, so Typ itself now differs and the properties are unequal.
    matching.Value.Typ = 2;
    EXPECT_FALSE(loaded.IsEqual(matching));
}

// --- plug-in settings -------------------------------------------------------------------------

class PluginProperties : public plugtest::ManagerFixture
{
protected:
    void SetUp() override
    {
        RegisterRunTestClasses();
        config = OpenProject(NewProjectFile());
        // The folder holds this one library, which is why index 0 can be used later to reach its
        // exported functions.
        Start(plugtest::MakePluginFolder(QStringList { u"ZubPlugPrint.so"_s }));
        // A failed assertion during set-up keeps the test body from running, so the tests can rely
        // on the plug-in being there.
        ASSERT_EQ(manager->PluginCount(), 1);
        // The function fetches the manager from the fixture each time it is called. It has to be
        // installed before a layout is created, because the layout's plug-in properties are
        // expected right after construction.
        SetPrintPluginManagerSource([this] { return manager.get(); });
    }
    void TearDown() override
    {
        // The installed function refers to this fixture, so it is withdrawn first, before the base
        // class tears down the manager.
        SetPrintPluginManagerSource({});
        plugtest::ManagerFixture::TearDown();
    }

    std::unique_ptr<TZubConfigExe> config;
};

TEST_F(PluginProperties, RootHasOneSettingPerKey_StoredPerNonEmptyValue_NotifiedAroundARun)
{
    TTestLayout layout(nullptr);
    ASSERT_EQ(layout.PluginProperties.size(), 1u);
    TPrintPropertyPlugin *plugin = layout.PluginProperties[0];
    EXPECT_EQ(plugin->Key, u"PlugPrintKey"_s);
    EXPECT_EQ(plugin->DisplayText(), u"Plug text"_s);
    plugin->Settings.WriteValue(u"Farbe"_s, u"rot"_s);
    plugin->Settings.WriteValue(u"Leer"_s, QString());

    // A stray key from earlier contents: saving must remove it, so that "Farbe" is the only key
    // left. "Leer" is missing too, because its value is empty.
    config->WriteString(P + u"\\Alt"_s, u"weg"_s);
    plugin->SaveToConfig(*config, P);
    EXPECT_EQ(config->ReadSubKeys(P), QStringList { u"Farbe"_s });
    EXPECT_EQ(config->ReadString(P + u"\\Farbe"_s, QString()), u"rot"_s);

    // The same rule holds for reading: an empty value found in the file does not become a setting.
    config->WriteString(P + u"\\Leer"_s, QString());
    TPrintPropertyPlugin loaded(u"PlugPrintKey"_s, nullptr, QString());
    loaded.LoadFromConfig(*config, P);
    QStringList keys;
    loaded.Settings.GetKeys(keys);
    EXPECT_EQ(keys, QStringList { u"Farbe"_s });
    // The original still holds the empty "Leer" entry that the loaded one never received.
    EXPECT_FALSE(loaded.IsEqual(*plugin));
    // without an owner there is no plug-in to ask
    EXPECT_EQ(loaded.DisplayText(), QString());
    EXPECT_EQ(loaded.DoEdit(QPoint()), 2);

    using TCount = int32_t (*)();
    using TMode = int32_t (*)(int32_t);
    // These functions are looked up by name in the library and report what the plug-in recorded.
    // They are checked for null before being called.
    const auto count = plugtest::Export<TCount>(*manager, 0, "TestStoreCount");
    const auto mode = plugtest::Export<TMode>(*manager, 0, "TestStoreMode");
    const auto wrong = plugtest::Export<TCount>(*manager, 0, "TestStoreWrong");
    ASSERT_TRUE(count && mode && wrong);
    TQKVPEngine engine;
    engine.BeginDocument();
    TTestProvider provider;
    layout.SetEngine(&engine);
    layout.SetDataObject(&provider);
    layout.Print();
    // One print run leads to two notifications, mode 1 first and mode 2 after it. The count is
    // asserted before the records are read by index.
    ASSERT_EQ(count(), 2);
    EXPECT_EQ(mode(0), 1);
    EXPECT_EQ(mode(1), 2);
    EXPECT_EQ(wrong(), 0);
}

TEST_F(PluginProperties, PluginFieldThatThePluginFillsLate_IsLate)
{
    TTestLayout layout(nullptr);
    TTestProvider provider;
    // The text object finds the plug-in through the layout's data object, so the provider needs
    // the manager for this lookup.
    provider.SetApiPluginManager(manager.get());
    layout.SetDataObject(&provider);
    auto *text = new TPrintDataTextObject(new TPrintPage(new TPrintSection(&layout)));
    const auto field = [](const QString &value) { return Column(value); };
    // A field is late only if both names are bracketed, the plug-in name is not empty and the
    // plug-in confirms the field. "PLUG.LATE" without brackets is an ordinary table column.
    EXPECT_TRUE(text->IsLateField(*field(u"[PLUG].[LATE]"_s)));
    EXPECT_FALSE(text->IsLateField(*field(u"[PLUG].[OTHER]"_s)));
    EXPECT_FALSE(text->IsLateField(*field(u"PLUG.LATE"_s)));
    EXPECT_FALSE(text->IsLateField(*field(u"[].[LATE]"_s)));
}

// Needs neither a project file nor the print manager source; here the manager reaches the layout
// through the provider alone.
class OneLetterPluginField : public plugtest::ManagerFixture
{
};

// Names of one letter are names: the late field "[P].[L]" of the plug-in
// of layout kinds is late.
TEST_F(OneLetterPluginField, IsLateWhenThePluginSaysSo)
{
    RegisterRunTestClasses();
    Start(plugtest::MakePluginFolder(QStringList { u"ZubPlugPrintKinds.so"_s }));
    ASSERT_EQ(manager->PluginCount(), 1);
    TTestLayout layout(nullptr);
    TTestProvider provider;
    provider.SetApiPluginManager(manager.get());
    layout.SetDataObject(&provider);
    auto *text = new TPrintDataTextObject(new TPrintPage(new TPrintSection(&layout)));
    EXPECT_TRUE(text->IsLateField(*Column(u"[P].[L]"_s)));
    EXPECT_TRUE(text->IsLateField(*Column(u"[PLUG].[LATE]"_s)));
    // The field name is checked together with its plug-in name: LATE is late under PLUG but not
    // under P.
    EXPECT_FALSE(text->IsLateField(*Column(u"[P].[LATE]"_s)));
}

} // namespace
