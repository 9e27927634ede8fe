// Data-bound texts and row filters: the printed text from filled field
// values, the stored forms (current and older) in a real project file, the
// check against the catalogue's data dictionary, the higher-level record
// and the filter condition.

#include "print_layout_property_nodes.h"

#include "catalogue/zub_vis_object.h"
#include "ui/zub_error_cascade.h"

#include "support/zub_test_support.h"

using namespace Qt::StringLiterals;
using namespace printtest;

namespace
{

// Builds text properties and row filters out of hand-made fields, then compares what they print,
// store and evaluate with fixed expectations. A field carries two strings: the stored Value, such
// as a column name or function name, and the filled DbValue, which is what printing and filtering
// read. The DataText fixture opens a new project file for each test, and all keys lie below one
// node path. Save empties that path before it writes, and the loads read the same path back.
// RowFilter builds on DataText, so filters share the file and its helpers.
const QString TextDataNodePath = u"PRINT\\Objects\\o1"_s;

// Leaving out filled gives a field with an empty DbValue, which is enough for tests that only
// store, show or validate fields. Tests that print or compare must pass it, because Value is not
// what gets printed.
std::unique_ptr<TPrintPropertyTextDataField> MakeField(
    quint8 kind, const QString &value, const QString &filled = QString())
{
    auto field = std::make_unique<TPrintPropertyTextDataField>();
    field->ValueTyp = kind;
    field->Value = value;
    field->DbValue.SetText(filled);
    return field;
}

// A provider without a value formatter, as a run outside a program window has.
class TProviderWithoutFormatter : public TPrintDataObjectBase
{
public:
    // GetVisObject is deliberately not overridden here. That alone makes ResolveText throw in the
    // test that uses this provider.
    QString GetLanguageCode(const QString &spec) override { return spec; }
};

// A provider with a value formatter that has no catalogue yet (it hands
// values through); it notes the language choices it is asked for.
class TRecordingProvider : public TPrintDataObjectBase
{
public:
    // Hands out a reference to the member, so the provider must live as long as anything that uses
    // the formatter.
    TVisObject &GetVisObject() override { return Formatter; }
    QString GetLanguageCode(const QString &spec) override
    {
        // Noted before the fallback to DE, so an empty request shows up in the list as an empty
        // entry.
        Asked << spec;
        return spec.isEmpty() ? u"DE"_s : spec;
    }
    TVisObject Formatter;
    QStringList Asked;
};

class DataText : public testing::Test
{
protected:
    // Runs before every test of the fixture, so registering the classes must tolerate being
    // repeated within one process.
    void SetUp() override
    {
        RegisterPropertyTestClasses();
        config = OpenProject(NewProjectFile());
    }
    void Write(const QString &key, const QString &value)
    {
        // The key is relative to the node: "Filter\Values\No4\Typ" ends up as
        // "PRINT\Objects\o1\Filter\Values\No4\Typ".
        config->WriteString(TextDataNodePath + u'\\' + key, value);
    }
    void Save(TPrintConfigBaseObject &node)
    {
        // Without this, keys of an earlier save could remain, and the checks that a key does not
        // exist would say nothing about this save.
        config->DeleteSubKeys(TextDataNodePath);
        node.SaveToConfig(*config, TextDataNodePath);
    }

    std::unique_ptr<TZubConfigExe> config;
};

// --- the printed text ---------------------------------------------------------------------

struct ResolveCase {
    // Also becomes the suffix of the generated test name, so it must be unique within the suite
    // and hold only letters, digits and underscores.
    const char *name;
    QStringList values;
    const char *format;
    const char *expected;
};

// GoogleTest finds this overload by argument-dependent lookup and shows the case name in its
// messages instead of the raw bytes of the struct.
void PrintTo(const ResolveCase &row, std::ostream *os)
{
    *os << row.name;
}

class ResolveForms : public testing::TestWithParam<ResolveCase>
{
};

TEST_P(ResolveForms, PlacesEveryValueOnce)
{
    const ResolveCase &row = GetParam();
    TPrintPropertyTextData text(u"Text"_s, nullptr, u"!!Text"_s);
    // All fields name the same column and differ only in their filled value, so the result depends
    // on the field's position alone.
    for (const QString &value : row.values)
        text.AddField(MakeField(tdkDatabase, u"KATALOG.K_MATNR"_s, value));
    text.FormatString = QString::fromUtf8(row.format);
    EXPECT_EQ(text.ResolveText(nullptr, u"DE"_s), QString::fromUtf8(row.expected));
}

// Numbered(12) gives v1 to v12, enough to need placeholders with two digits.
QStringList Numbered(int count)
{
    QStringList values;
    for (int i = 1; i <= count; ++i)
        values << u"v"_s + QString::number(i);
    return values;
}

// Without a format the values are joined by single blanks. A placeholder takes two digits only if
// that field exists: with twelve fields, %12 gives v12, but %13 is read as %1 followed by a 3 and
// gives v13. Replacement is a single pass, so a value of "%2" put in for %1 stays as it is. "#" is
// doubled both in the format and in the values: "#%1#" with "a#b" gives "##a##b##". %0, %01 and
// numbers without a field remain plain text.
INSTANTIATE_TEST_SUITE_P(Values, ResolveForms,
    testing::Values(ResolveCase { "NoFields", {}, "", "" },
        ResolveCase { "OneFieldNoFormat", { u"A"_s }, "", "A" },
        ResolveCase { "ThreeFieldsNoFormat", { u"A"_s, u"B"_s, u"C"_s }, "", "A B C" },
        ResolveCase { "TwelveFields", Numbered(12), "%12/%1/%13", "v12/v1/v13" },
        ResolveCase { "HashSignsDoubled", { u"a#b"_s }, "#%1#", "##a##b##" },
        ResolveCase { "ValueHoldingAPlaceholder", { u"%2"_s, u"x"_s }, "%1-%2", "%2-x" },
        ResolveCase { "NotAPlaceholder", { u"A"_s }, "100% %0 %01 %2", "100% %0 %01 %2" },
        ResolveCase { "SeveralLines", { u"A"_s }, "Nr.\r\n%1", "Nr.\r\nA" }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DataTextLanguages, FormatOfTheChosenPrintLanguage)
{
    TPrintPropertyTextData text(u"Text"_s, nullptr, u"!!Text"_s);
    text.AddField(MakeField(tdkDatabase, u"KATALOG.K_MATNR"_s, u"4711"_s));
    text.FormatStringMulti.SetText(u"DE"_s, u"Teil %1"_s);
    text.FormatStringMulti.SetText(u"EN"_s, u"Part %1"_s);
    const QStringList languages { u"DE"_s, u"EN"_s };

    // The choice counts from 1 within the list, so 2 picks EN even though DE is passed as the
    // print language.
    text.UserLanguage = 2;
    EXPECT_EQ(text.ResolveText(&languages, u"DE"_s), u"Part 4711"_s);
    text.UserLanguage = 3; // beyond the list: the current print language
    EXPECT_EQ(text.ResolveText(&languages, u"DE"_s), u"Teil 4711"_s);
    // With -1 the passed print language decides, and no list is needed.
    text.UserLanguage = -1;
    EXPECT_EQ(text.ResolveText(nullptr, u"EN"_s), u"Part 4711"_s);
    EXPECT_EQ(text.ResolveText(nullptr, u"FR"_s), u"4711"_s); // no text: the default format
}

TEST_F(DataText, ProviderWithoutFormatter_FailsForEveryText)
{
    TRunRoot root(nullptr);
    TProviderWithoutFormatter provider;
    root.Provider = &provider;
    auto *node = new TPropertyNode(&root);
    // Even a fixed text, which needs no lookup in the catalogue, must fail once a provider without
    // a formatter is set.
    node->Text->AddField(MakeField(tdkFixedText, u"fest"_s, u"fest"_s));
    EXPECT_THROW(node->Text->ResolveText(nullptr, u"DE"_s), QKException);
    // With no provider at all the same text resolves to its filled value, which shows that the
    // exception comes from the provider and not from the field.
    root.Provider = nullptr;
    EXPECT_EQ(node->Text->ResolveText(nullptr, u"DE"_s), u"fest"_s);
}

TEST_F(DataText, ProviderWithoutCatalogue_KeepsTheFilledValues)
{
    TRunRoot root(nullptr);
    TRecordingProvider provider;
    root.Provider = &provider;
    auto *node = new TPropertyNode(&root);
    auto column = MakeField(tdkDatabase, u"KATALOG.K_BEN"_s);
    column->Sprache = u"EN"_s;
    column->DbValue.SetTexts(u"Bo#lt"_s, u"KATALOG.K_BEN"_s);
    node->Text->AddField(std::move(column));
    node->Text->AddField(MakeField(tdkFunction, u"Page"_s, u"#3"_s));
    node->Text->AddField(MakeField(tdkDatabase, u"KATALOG.K_MATNR"_s, u"4711"_s));
    // Without a catalogue the formatter is not asked, and values keep their
    // "#" doubled.
    EXPECT_EQ(node->Text->ResolveText(nullptr, u"DE"_s), u"Bo##lt ##3 4711"_s);
    // The column asks for EN through Sprache, yet the provider is never asked to turn that into a
    // language code.
    EXPECT_TRUE(provider.Asked.isEmpty());
}

// --- stored forms ---------------------------------------------------------------------------

TEST_F(DataText, RoundTrip_KeepsFieldsInOrderAndLanguageMinusOne)
{
    TPropertyNode node(nullptr);
    TPrintPropertyTextData &text = *node.Text;
    EXPECT_TRUE(text.NotStored());
    // Eleven columns take the numbered keys past No9. Read in text order, No10 would come before
    // No2 and index 9 would hold F6; the check below expects F10 there.
    for (int i = 1; i <= 11; ++i)
        text.AddField(MakeField(tdkDatabase, u"KATALOG.F"_s + QString::number(i)));
    // Value stays empty because the text of this field lies in ValueMulti under its language.
    auto fixed = MakeField(tdkFixedText, QString());
    fixed->UserLanguage = 1;
    fixed->ValueMulti.SetText(u"EN"_s, u"Page"_s);
    text.AddField(std::move(fixed));
    auto higher = MakeField(tdkDatabase, u"KATALOG.K_BEN"_s);
    // The switch for the whole record: while it is off, loading ignores Type and the other keys,
    // and the comparison below would fail.
    higher->HigherLevel.AusRootKnoten = true;
    higher->HigherLevel.Type = 3;
    higher->HigherLevel.TypeName = u"BG"_s;
    higher->HigherLevel.TypeCorrection = -1;
    text.AddField(std::move(higher));
    text.FormatStringMulti.SetText(u"EN"_s, u"%1 %12"_s);
    text.UserLanguage = -1;
    Save(node);

    TPropertyNode loaded(nullptr);
    loaded.LoadFromConfig(*config, TextDataNodePath);
    // Stops the test here if fields are missing, since the checks below use indexes up to 12.
    ASSERT_EQ(loaded.Text->GetFieldCount(), 13);
    EXPECT_EQ(loaded.Text->GetField(9)->Value, u"KATALOG.F10"_s);
    EXPECT_EQ(loaded.Text->UserLanguage, -1);
    EXPECT_EQ(loaded.Text->GetField(11)->UserLanguage, 1);
    EXPECT_EQ(loaded.Text->GetField(12)->HigherLevel, text.GetField(12)->HigherLevel);
    EXPECT_TRUE(loaded.Text->IsEqual(text));
    // Only the format per language was filled. The plain format was never set and must not leave a
    // key behind.
    EXPECT_FALSE(config->KeyExists(TextDataNodePath + u"\\Text\\FormatString"_s));
}

TEST_F(DataText, HigherLevelKeys_AreIgnoredWhileTheSwitchIsOff)
{
    Write(u"Text\\Fields\\No1\\Value"_s, u"KATALOG.K_BEN"_s);
    // The type is in the file but AusRootKnoten is not, and a missing switch counts as off, so the
    // record must equal a newly built one.
    config->WriteInteger(TextDataNodePath + u"\\Text\\Fields\\No1\\UseHigherLevel\\Type"_s, 2);
    TPropertyNode node(nullptr);
    node.LoadFromConfig(*config, TextDataNodePath);
    ASSERT_EQ(node.Text->GetFieldCount(), 1);
    EXPECT_EQ(node.Text->GetField(0)->HigherLevel, TPrintConfigDataFromHigherLevel());

    config->WriteBool(TextDataNodePath + u"\\Text\\Fields\\No1\\AusRootKnoten"_s, true);
    node.LoadFromConfig(*config, TextDataNodePath);
    EXPECT_EQ(node.Text->GetField(0)->HigherLevel.Type, 2);
    EXPECT_EQ(node.Text->GetField(0)->HigherLevel.EbenenNo, 1); // missing key
}

TEST_F(DataText, OlderForms_BecomeOneFieldOrTheFormat)
{
    // Stored as a list of lines; loading joins them with CR LF into one string.
    config->WriteStrings(TextDataNodePath + u"\\Text\\Value"_s, { u"Seite"_s, u"eins"_s });
    // The older form has one value and a kind number. Here 4 becomes a fixed text and 2, further
    // down, a function.
    config->WriteInteger(TextDataNodePath + u"\\Text\\ValueTyp"_s, 4);
    TPropertyNode node(nullptr);
    node.LoadFromConfig(*config, TextDataNodePath);
    ASSERT_EQ(node.Text->GetFieldCount(), 1);
    EXPECT_EQ(node.Text->GetField(0)->ValueTyp, tdkFixedText);
    EXPECT_EQ(node.Text->GetField(0)->Value, u"Seite\r\neins"_s);
    EXPECT_EQ(node.Text->UserLanguage, 0);

    // Kind 0 yields no field: the whole value becomes the format.
    config->WriteInteger(TextDataNodePath + u"\\Text\\ValueTyp"_s, 0);
    // Loads into the node that already holds a field from the first load. The count of 0 shows
    // that loading replaces the old contents and does not add to them.
    node.LoadFromConfig(*config, TextDataNodePath);
    EXPECT_EQ(node.Text->GetFieldCount(), 0);
    EXPECT_EQ(node.Text->FormatString, u"Seite\r\neins"_s);

    config->WriteInteger(TextDataNodePath + u"\\Text\\ValueTyp"_s, 2);
    node.LoadFromConfig(*config, TextDataNodePath);
    EXPECT_EQ(node.Text->GetField(0)->ValueTyp, tdkFunction);
}

TEST_F(DataText, DisplayText_ShowsEveryKindInItsShortForm)
{
    TRunRoot root(nullptr);
    root.Configuration = config.get();
    auto *node = new TPropertyNode(&root);
    TPrintPropertyTextData &text = *node->Text;
    auto column = MakeField(tdkDatabase, u"KATALOG.K_BEN"_s);
    column->Sprache = u"EN"_s;
    text.AddField(std::move(column));
    text.AddField(MakeField(tdkFunction, u"Page"_s));
    text.AddField(MakeField(tdkFunction, u"NoSuchFunction"_s));
    text.AddField(MakeField(tdkControlFile, u"KEY"_s));
    text.AddField(MakeField(tdkFixedText, u"fest"_s));
    // The tab and the CR LF each appear as one blank in the display. The fields have no filled
    // value, so what is shown comes from Value; a function appears under its display name, and an
    // unknown one as empty braces.
    text.FormatString = u"%1\t%2%3\r\n%4 %5"_s;
    EXPECT_EQ(text.DisplayText(), u"[KATALOG.K_BEN (EN)] {Seitennummer}{} <KEY> 'fest'"_s);
}

// --- the data dictionary ------------------------------------------------------------------------

TEST_F(DataText, ValidateFields_ClearsATextWithAMissingColumnAndSaysSo)
{
    TRunRoot root(nullptr);
    root.Configuration = config.get();
    auto *kept = new TPropertyNode(&root);
    kept->Text->AddField(MakeField(tdkDatabase, u"KATALOG.K_MATNR"_s));
    // A name beginning with a bracket is virtual and is accepted although the catalogue has no
    // such column.
    kept->Text->AddField(MakeField(tdkDatabase, u"[PLUGIN].[FIELD]"_s));
    kept->Text->AddField(MakeField(tdkFunction, u"Page"_s));
    auto *cleared = new TPropertyNode(&root);
    cleared->Text->AddField(MakeField(tdkDatabase, u"KATALOG.K_MATNR"_s));
    // One missing column costs the whole text: the valid field before it and the format are
    // dropped as well.
    cleared->Text->AddField(MakeField(tdkDatabase, u"KATALOG.NO_SUCH_COLUMN"_s));
    cleared->Text->FormatString = u"%1 %2"_s;
    auto *empty = new TPropertyNode(&root);
    // A database field without a column name is treated like a missing column, and its text is
    // cleared too.
    empty->Text->AddField(MakeField(tdkDatabase, QString()));

    TQKErrorCascade errors;
    root.ValidateFields(*config, &errors);
    EXPECT_EQ(kept->Text->GetFieldCount(), 3);
    EXPECT_EQ(cleared->Text->GetFieldCount(), 0);
    EXPECT_TRUE(cleared->Text->FormatString.isEmpty());
    EXPECT_EQ(empty->Text->GetFieldCount(), 0);
    ASSERT_EQ(errors.Count(), 2);
    EXPECT_TRUE(errors.Items(0).Details.join(u' ').contains(u"KATALOG.NO_SUCH_COLUMN"_s));
    EXPECT_TRUE(kept->Text->UsesField(u"KATALOG.K_MATNR"_s));
    // Column names are compared with regard to case.
    EXPECT_FALSE(kept->Text->UsesField(u"katalog.k_matnr"_s));
}

// --- the higher-level record
// ----------------------------------------------------------------------

TEST(HigherLevel, FindsTheEntryOfEachType)
{
    // The top of the catalogue first, the current assembly last.
    const QStringList path { u"ROOT"_s, u"BG"_s, u"GRP"_s, u"BG"_s, u"TEIL"_s };
    TPrintConfigDataFromHigherLevel level;
    // Output of FindTarget, reused by all calls below. It is checked only where an entry of the
    // path is expected.
    int index = -1;
    level.Type = 0;
    EXPECT_EQ(level.FindTarget(path, index), TPrintConfigDataFromHigherLevel::htRoot);
    // Type 1 means the entry directly above the last one: the path has five entries, the last is
    // index 4, so the target is 3. A path with a single entry has nothing above it and gets a
    // result of its own, and an empty path has no target.
    level.Type = 1;
    EXPECT_EQ(level.FindTarget(path, index), TPrintConfigDataFromHigherLevel::htPathEntry);
    EXPECT_EQ(index, 3);
    EXPECT_EQ(
        level.FindTarget({ u"TEIL"_s }, index), TPrintConfigDataFromHigherLevel::htHeadOfOnlyEntry);
    EXPECT_EQ(level.FindTarget({}, index), TPrintConfigDataFromHigherLevel::htNone);
    level.Type = 2;
    // In this path level 2 leads to index 2, while level 4 finds no target.
    level.EbenenNo = 2;
    EXPECT_EQ(level.FindTarget(path, index), TPrintConfigDataFromHigherLevel::htPathEntry);
    EXPECT_EQ(index, 2);
    level.EbenenNo = 4;
    EXPECT_EQ(level.FindTarget(path, index), TPrintConfigDataFromHigherLevel::htNone);

    // Type 3 searches by name. BG stands at index 1 and again at index 3.
    level.Type = 3;
    level.TypeName = u"BG"_s;
    EXPECT_EQ(level.FindTarget(path, index), TPrintConfigDataFromHigherLevel::htPathEntry);
    EXPECT_EQ(index, 1); // the match nearest the top decides
    // The correction is added to the index of the match: 1 + 1 = 2.
    level.TypeCorrection = 1;
    level.FindTarget(path, index);
    EXPECT_EQ(index, 2);
    // 1 - 2 would be -1. The call before left 2 in index, so the 1 checked below is a new result.
    level.TypeCorrection = -2; // outside the path: the next match is kept
    level.FindTarget(path, index);
    EXPECT_EQ(index, 1);
    // The name must match in case as well.
    level.TypeName = u"bg"_s;
    EXPECT_EQ(level.FindTarget(path, index), TPrintConfigDataFromHigherLevel::htNone);
}

// --- row filter
// ----------------------------------------------------------------------------------------

class RowFilter : public DataText
{
protected:
    // Appends three items: a column with the left value, the operator and a fixed text with the
    // right value. GetItem counts all three, whereas GetField counts only the fields, so the right
    // side is item 2 but field 1.
    static void AddCondition(TPrintPropertyRowFilter &filter, const QString &left,
        const QString &token, const QString &right)
    {
        filter.InsertItem(filter.GetItemCount(),
            TPrintRowFilterItem::MakeField(MakeField(tdkDatabase, u"KATALOG.K_MATNR"_s, left)));
        filter.InsertItem(filter.GetItemCount(), TPrintRowFilterItem::MakeOperator(token));
        // The right value is passed twice because the comparison reads the filled value; Value
        // alone would compare as empty.
        filter.InsertItem(filter.GetItemCount(),
            TPrintRowFilterItem::MakeField(MakeField(tdkFixedText, right, right)));
    }
};

TEST_F(RowFilter, Empty_LetsEverythingPrintAndIsNotWritten)
{
    TPropertyNode node(nullptr);
    QString error;
    // Evaluate reports a syntax error for an empty filter and still returns true, so a caller must
    // not take an error text to mean that the row is dropped.
    EXPECT_TRUE(node.Filter->Evaluate(error));
    EXPECT_EQ(error, u"Syntaxfehler"_s);
    EXPECT_TRUE(node.Filter->IsTrue());
    Save(node);
    EXPECT_FALSE(config->KeyExists(TextDataNodePath + u"\\Filter"_s));
    EXPECT_EQ(node.Filter->DisplayText(), u"Filter"_s);
}

TEST_F(RowFilter, Comparison_OfTheFilledValues)
{
    TPropertyNode node(nullptr);
    AddCondition(*node.Filter, u"4711"_s, u"="_s, u"4711"_s);
    QString error;
    EXPECT_TRUE(node.Filter->Evaluate(error));
    EXPECT_TRUE(error.isEmpty());
    // Changing the filled value is enough: the condition is worked out anew on each call, as 4711
    // = 4711 before and 4712 = 4711 now.
    node.Filter->GetField(0)->DbValue.SetText(u"4712"_s);
    EXPECT_FALSE(node.Filter->IsTrue());
    // Fields are found by their column name, whatever value is filled in.
    EXPECT_TRUE(node.Filter->UsesField(u"KATALOG.K_MATNR"_s));
}

TEST_F(RowFilter, Stored_RoundTripsAndSkipsUnknownEntries)
{
    TPropertyNode node(nullptr);
    AddCondition(*node.Filter, u"A"_s, u"<>"_s, u"B"_s);
    Save(node);
    // Entries are numbered from 1 and share one sequence, so the operator between the two fields
    // is No2.
    EXPECT_EQ(
        config->ReadString(TextDataNodePath + u"\\Filter\\Values\\No2\\Typ"_s, {}), u"Operator"_s);
    EXPECT_EQ(
        config->ReadString(TextDataNodePath + u"\\Filter\\Values\\No2\\Value"_s, {}), u"<>"_s);
    EXPECT_EQ(
        config->ReadString(TextDataNodePath + u"\\Filter\\Values\\No3\\Typ"_s, {}), u"Feld"_s);
    // Adds an entry of a kind the loader does not know. It must be skipped without disturbing the
    // three before it.
    Write(u"Filter\\Values\\No4\\Typ"_s, u"Klammer"_s);

    TPropertyNode loaded(nullptr);
    loaded.LoadFromConfig(*config, TextDataNodePath);
    EXPECT_EQ(loaded.Filter->GetItemCount(), 3);
    EXPECT_TRUE(loaded.Filter->IsEqual(*node.Filter));
    EXPECT_EQ(loaded.Filter->GetField(1)->ValueTyp, tdkFixedText);
    // Asking for a field past the last one gives null.
    EXPECT_EQ(loaded.Filter->GetField(2), nullptr);
}

TEST_F(RowFilter, ItemEditing_IgnoresIndexesOutsideTheList)
{
    TPropertyNode node(nullptr);
    TPrintPropertyRowFilter &filter = *node.Filter;
    AddCondition(filter, u"A"_s, u"="_s, u"B"_s);
    // An independent copy that serves as the reference for the unchanged state below.
    const std::unique_ptr<TPrintProperty> copy = filter.Clone();
    EXPECT_TRUE(copy->IsEqual(filter));

    // With three items the valid indexes are 0 to 2. An exchange needs both indexes to be valid,
    // otherwise nothing moves.
    filter.DeleteItem(-1);
    filter.DeleteItem(3);
    filter.ExchangeItems(0, 3);
    EXPECT_TRUE(copy->IsEqual(filter));
    filter.ExchangeItems(0, 1); // same tokens, a field and an operator swapped
    EXPECT_FALSE(copy->IsEqual(filter));
    // Unlike deleting and exchanging, inserting past the end is not ignored: the item is appended,
    // here at index 3.
    filter.InsertItem(99, TPrintRowFilterItem::MakeOperator(u"and"_s));
    ASSERT_EQ(filter.GetItemCount(), 4);
    EXPECT_EQ(filter.GetItem(3)->Operator->Operator, u"and"_s);
    filter.DeleteItem(3);
    EXPECT_EQ(filter.GetItemCount(), 3);
}

} // namespace
