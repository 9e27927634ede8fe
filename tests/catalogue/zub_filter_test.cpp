// The display filter: the row decision over a table of cases, head rows,
// plug-ins, and the user's state saved to and loaded from a real user
// configuration file, with its signature, the change event and the reset to
// the project's defaults.

#include "catalogue/zub_filter.h"

#include "catalogue/zub_filter_plugins.h"
#include "model/zub_record.h"
#include "config/zub_config.h"
#include "config/zub_config_xml_fast.h"
#include "foundation/core/zub_exception.h"

#include "config_test_util.h"

using namespace Qt::StringLiterals;
using namespace configtest;

namespace
{

// --- the row decision ------------------------------------------------------------

struct PassCase : NamedRow {
    // The cases use 0 for numbers, 1 for texts, 2 for dates and 4 for the enumeration whose range
    // is ignored.
    quint8 art;
    // With 0 a match lets the row pass, with 1 a match keeps it out.
    quint8 logic;
    // With 0 only the Von field is compared; with 1 Von and Bis are the limits of a range.
    quint8 itemTyp;
    const char16_t *von; // nullptr: the row lacks the field
    const char16_t *bis;
    const char16_t *values; // separated by "|"
    bool passes;
};

// Holds no state: each case builds its own filter and record, so the cases cannot influence one
// another.
class FilterPassTest : public testing::TestWithParam<PassCase>
{
};

// Puts one active type with one item on MAT into a filter and asks it about a single row, so the
// expected result depends on nothing but the values of the case.
TEST_P(FilterPassTest, RowOfTableMAT)
{
    const PassCase &row = GetParam();
    TZubFilter filter;
    auto typ = std::make_unique<TZubFilterTyp>();
    typ->Filtername = u"T"_s;
    typ->Art = row.art;
    typ->FilterLogic = row.logic;
    typ->FilterAktiv = true;
    typ->FilterValue = QString::fromUtf16(row.values).split(u'|');
    auto item = std::make_unique<TZubFilterItem>();
    item->Tabelle = u"MAT"_s;
    item->Von = u"M_VON"_s;
    item->Bis = u"M_BIS"_s;
    item->Typ = row.itemTyp;
    // Ownership moves to the type here and to the filter below, so the fields have to be set
    // before these moves.
    typ->Items.Add(std::move(item));
    filter.AddFilterTyp(std::move(typ));
    filter.SetEnabled(true);
    // An inactive filter passes every row, so without this check the cases that expect true would
    // succeed without comparing anything.
    ASSERT_TRUE(filter.IsActive());

    TZubRecord record;
    record.SetValue(u"M_NR"_s, u"1"_s);
    // A null pointer leaves the field out, while an empty text writes it with an empty value. The
    // two are different inputs, and the table has cases for both.
    if (row.von)
        record.SetValue(u"M_VON"_s, QString::fromUtf16(row.von));
    if (row.bis)
        record.SetValue(u"M_BIS"_s, QString::fromUtf16(row.bis));
    EXPECT_EQ(filter.RecordPasses(u"MAT"_s, record), row.passes);
    // rows of other tables are not compared
    EXPECT_TRUE(filter.RecordPasses(u"IMAGES"_s, record));
}

// Row values that are empty, negative or no number do not restrict a numeric filter. In ranges 0
// counts as no limit: 10 to 0 lets 25 pass, while 0 to 20 stops it. One chosen value inside is
// enough, so 25 and 12 against 10 to 20 pass because of 12. A lone lower limit of 100 stops 50
// under both logics. A text without wildcard must be equal, but "A?C" already matches the start of
// "ABCDEF". Excluding A stops the row "A" but not the list "A;B".
INSTANTIATE_TEST_SUITE_P(Cases, FilterPassTest,
    testing::Values(
        // numbers, single values
        PassCase { { "include_hit" }, 0, 0, 0, u"7", nullptr, u"5|7", true },
        PassCase { { "include_miss" }, 0, 0, 0, u"6", nullptr, u"5|7", false },
        PassCase { { "exclude_hit" }, 0, 1, 0, u"7", nullptr, u"5|7", false },
        PassCase { { "exclude_miss" }, 0, 1, 0, u"6", nullptr, u"5|7", true },
        PassCase { { "number_row_empty" }, 0, 0, 0, u"", nullptr, u"5", true },
        PassCase { { "number_row_no_number" }, 0, 0, 0, u"x", nullptr, u"5", true },
        PassCase { { "number_row_negative" }, 0, 0, 0, u"-4", nullptr, u"5", true },
        PassCase { { "number_row_without_field" }, 0, 0, 0, nullptr, nullptr, u"5", true },
        PassCase { { "date_equal" }, 2, 0, 0, u"20240131", nullptr, u"20240131", true },
        PassCase { { "date_differs" }, 2, 0, 0, u"20240130", nullptr, u"20240131", false },
        // numbers, ranges
        PassCase { { "range_only_lower_include" }, 0, 0, 1, u"100", nullptr, u"50", false },
        PassCase { { "range_only_lower_exclude" }, 0, 1, 1, u"100", u"", u"50", false },
        PassCase { { "range_only_upper" }, 0, 0, 1, nullptr, u"100", u"50", true },
        PassCase { { "range_both_zero" }, 0, 0, 1, u"0", u"0", u"50", true },
        PassCase { { "range_lower_zero_inside" }, 0, 0, 1, u"0", u"20", u"5", true },
        PassCase { { "range_lower_zero_above" }, 0, 0, 1, u"0", u"20", u"25", false },
        PassCase { { "range_upper_zero_above" }, 0, 0, 1, u"10", u"0", u"25", true },
        PassCase { { "range_inside" }, 0, 0, 1, u"10", u"20", u"15", true },
        PassCase { { "range_outside" }, 0, 0, 1, u"10", u"20", u"25", false },
        PassCase { { "range_one_of_two_inside" }, 0, 0, 1, u"10", u"20", u"25|12", true },
        PassCase { { "range_exclude_inside" }, 0, 1, 1, u"10", u"20", u"15", false },
        PassCase { { "range_exclude_outside" }, 0, 1, 1, u"10", u"20", u"25", true },
        PassCase { { "range_equal_limits" }, 0, 0, 1, u"10", u"10", u"11", false },
        PassCase { { "range_no_limits" }, 0, 0, 1, u"", u"", u"11", true },
        PassCase { { "range_limit_no_number" }, 0, 0, 1, u"ab", u"20", u"25", true },
        PassCase { { "range_chosen_no_number" }, 0, 0, 1, u"10", u"20", u"x", true },
        // texts, single values and lists
        PassCase { { "list_second_value" }, 1, 0, 0, u"A;B", nullptr, u"B", true },
        PassCase { { "list_wildcard" }, 1, 0, 0, u"A;B", nullptr, u"A*", true },
        PassCase { { "list_case_sensitive" }, 1, 0, 0, u"A;B", nullptr, u"a", false },
        PassCase { { "list_with_commas" }, 1, 0, 0, u"X, Y", nullptr, u"Y", true },
        PassCase { { "list_empty_parts_only" }, 1, 0, 0, u" ; ", nullptr, u"Y", false },
        PassCase { { "text_plain_needs_equality" }, 1, 0, 0, u"ABCDEF", nullptr, u"ABC", false },
        PassCase { { "text_pattern_star" }, 1, 0, 0, u"ABCDEF", nullptr, u"ABC*", true },
        PassCase { { "text_pattern_as_prefix" }, 1, 0, 0, u"ABCDEF", nullptr, u"A?C", true },
        PassCase { { "text_row_empty" }, 1, 0, 0, u"", nullptr, u"A", true },
        PassCase { { "text_exclude_hit" }, 1, 1, 0, u"A", nullptr, u"A", false },
        PassCase { { "text_exclude_miss" }, 1, 1, 0, u"A", nullptr, u"B", true },
        PassCase { { "text_exclude_list" }, 1, 1, 0, u"A;B", nullptr, u"A", true },
        // texts, ranges
        PassCase { { "text_range_inside" }, 1, 0, 1, u"B", u"D", u"C", true },
        PassCase { { "text_range_outside" }, 1, 0, 1, u"B", u"D", u"E", false },
        PassCase { { "text_range_only_upper" }, 1, 0, 1, u"", u"D", u"E", false },
        PassCase { { "text_range_enumeration_ignored" }, 4, 0, 1, u"B", u"D", u"E", true }),
    RowName);

TZubRecord KatalogRow(const QString &vari, const QString &sach, const QString &value)
{
    TZubRecord record;
    record.SetValue(u"K_VARI"_s, vari);
    record.SetValue(u"K_SACH"_s, sach);
    // Both versions are fixed at 1, so the rows differ only in the three arguments.
    record.SetValue(u"K_VER"_s, u"1"_s);
    record.SetValue(u"K_SVER"_s, u"1"_s);
    record.SetValue(u"K_SNR"_s, value);
    return record;
}

// Builds an active type with the single chosen value 5 on the given field; Art, FilterLogic and
// the item's Typ keep their defaults. The filter it is added to still has to be enabled by the
// caller.
std::unique_ptr<TZubFilterTyp> SerialType(const QString &table, const QString &field)
{
    auto typ = std::make_unique<TZubFilterTyp>();
    typ->Filtername = u"Serie"_s;
    typ->FilterAktiv = true;
    typ->FilterValue = QStringList { u"5"_s };
    auto item = std::make_unique<TZubFilterItem>();
    item->Tabelle = table;
    item->Von = field;
    typ->Items.Add(std::move(item));
    return typ;
}

TEST(Filter, InactiveFilterPassesEveryRow)
{
    TZubFilter filter;
    filter.AddFilterTyp(SerialType(u"KATALOG"_s, u"K_SNR"_s));
    // the project defines no filter: nothing is active
    EXPECT_FALSE(filter.IsActive());
    // An empty row lacks the module fields whose absence makes an active filter raise in the next
    // test, so passing it also shows that the row is not examined.
    TZubRecord bare;
    EXPECT_TRUE(filter.RecordPasses(u"KATALOG"_s, bare));
    filter.SetEnabled(true);
    // The filter is enabled now, but its only type is switched off: it takes both to make it
    // active.
    filter.GetFilterTyp(0)->FilterAktiv = false;
    EXPECT_FALSE(filter.IsActive());
    EXPECT_TRUE(filter.RecordPasses(u"KATALOG"_s, bare));
}

TEST(Filter, HeadRowsPassAndRowsWithoutModuleFieldsRaise)
{
    TZubFilter filter;
    filter.AddFilterTyp(SerialType(u"KATALOG"_s, u"K_SNR"_s));
    filter.SetEnabled(true);
    // The value 9 is not the chosen 5, yet the row passes because K_VARI equals K_SACH, which
    // makes it a head row. The same value under P7 is stopped by the next check.
    EXPECT_TRUE(filter.RecordPasses(u"KATALOG"_s, KatalogRow(u"M1"_s, u"M1"_s, u"9"_s)));
    EXPECT_FALSE(filter.RecordPasses(u"KATALOG"_s, KatalogRow(u"P7"_s, u"M1"_s, u"9"_s)));
    EXPECT_TRUE(filter.RecordPasses(u"KATALOG"_s, KatalogRow(u"P7"_s, u"M1"_s, u"5"_s)));

    TZubRecord partial;
    partial.SetValue(u"K_VARI"_s, u"M1"_s);
    // The row has K_VARI but no K_SACH, so it cannot be told whether it is a head row; the filter
    // raises instead of guessing.
    EXPECT_THROW(filter.RecordPasses(u"KATALOG"_s, partial), QKException);

    TZubRecords rows;
    rows.Add(KatalogRow(u"M1"_s, u"M1"_s, u"9"_s));
    rows.Add(KatalogRow(u"P1"_s, u"M1"_s, u"9"_s));
    rows.Add(KatalogRow(u"P2"_s, u"M1"_s, u"5"_s));
    rows.Add(KatalogRow(u"P3"_s, u"M1"_s, u"6"_s));
    // Works on the list in place and keeps the order. M1 stays as a head row and P2 for its value
    // 5, while P1 with 9 and P3 with 6 go. As a removed row lies between the two kept ones, a slip
    // of the index after a removal would show.
    filter.FilterRecords(u"KATALOG"_s, rows);
    ASSERT_EQ(rows.Count(), 2);
    EXPECT_EQ(rows.GetRecord(0)->Value(u"K_VARI"_s), u"M1"_s);
    EXPECT_EQ(rows.GetRecord(1)->Value(u"K_VARI"_s), u"P2"_s);
}

// A plug-in manager with one plug-in that rejects exactly one kind of row: those of MAT whose M_NR
// is X. The test can switch off its announcement and count the questions it gets.
class FakePlugins : public IZubFilterPlugins
{
public:
    int PluginCount() override { return 1; }
    bool HasPluginFilter() override { return filters; }
    bool PluginAcceptsRecord(const QString &table, const TZubRecord *record) override
    {
        // Counted before the decision, so accepted rows count as well.
        ++asked;
        // A null record is accepted before anything is read from it.
        return !record || table != u"MAT"_s || record->ValueOrEmpty(u"M_NR"_s) != u"X"_s;
    }
    bool GetPluginFilterFields(int, QStringList &fields) override
    {
        fields = { u"MAT.M_NR"_s };
        return true;
    }
    bool filters = true;
    int asked = 0;
};

TEST(Filter, PluginsFilterOnlyWhenTheyAnnounceIt)
{
    TZubFilter filter;
    FakePlugins plugins;
    // Works without a configuration and still takes over the plug-ins. No filter type is added in
    // this test, so whether the filter is active depends on the plug-in alone.
    filter.LoadFromConfig(nullptr, &plugins);
    EXPECT_EQ(filter.PluginManager(), &plugins);
    TZubRecord rejected;
    rejected.SetValue(u"M_NR"_s, u"X"_s);
    EXPECT_TRUE(filter.IsActive());
    EXPECT_FALSE(filter.RecordPasses(u"MAT"_s, rejected));
    // Switched off on the filter's side, while the plug-in still announces its filter. The other
    // direction follows below.
    filter.UsePluginFilters = false;
    EXPECT_FALSE(filter.IsActive());
    EXPECT_TRUE(filter.RecordPasses(u"MAT"_s, rejected));
    filter.UsePluginFilters = true;
    plugins.filters = false;
    // Set back so that only the next call is counted; the earlier checks have already asked the
    // plug-in.
    plugins.asked = 0;
    EXPECT_TRUE(filter.RecordPasses(u"MAT"_s, rejected));
    // The row passing is not the whole point: the plug-in must not even be asked once it announces
    // no filter.
    EXPECT_EQ(plugins.asked, 0);
}

// --- the configured filter and the user's state --------------------------------------

class FilterConfigTest : public testing::Test
{
protected:
    // Writes three filter definitions under DATABASE and their default state under USER into the
    // project file, and only then opens it. The definitions include values that cannot be read, so
    // that loading has something to drop.
    void SetUp() override
    {
        folder = NewFolder();
        hooks.personalDir = folder + u"/personal"_s;
        projectPath = folder + u"/katalog.qkk"_s;
        ChangeInBatch<TZubConfigXMLFast>(projectPath, [](TZubConfigXMLFast &project) {
            project.WriteString(u"VIEWER\\Kennung"_s, u"Demo"_s);
            // Has to agree with the Filter0 to Filter2 keys written below; the tests expect three
            // types.
            project.WriteAttribute(u"DATABASE\\SNRFilter"_s, u"Count"_s, u"3"_s);
            const QString f0 = u"DATABASE\\SNRFilter\\Filter0"_s;
            project.WriteAttribute(f0, u"Art"_s, u"0"_s);
            project.WriteString(f0 + u"\\Filtername"_s, u"Serie"_s);
            project.WriteStrings(f0 + u"\\FilterPreValues"_s, { u"1"_s, u"2"_s, u"zwei"_s });
            project.WriteAttribute(f0 + u"\\Filteritems"_s, u"Count"_s, u"1"_s);
            project.WriteAttribute(f0 + u"\\Filteritems\\Item0"_s, u"Tabelle"_s, u"KATALOG"_s);
            project.WriteAttribute(f0 + u"\\Filteritems\\Item0"_s, u"Von"_s, u"K_SNRV"_s);
            project.WriteAttribute(f0 + u"\\Filteritems\\Item0"_s, u"Bis"_s, u"K_SNRB"_s);
            // Read back as fiBereichsgrenzen, which makes K_SNRV and K_SNRB the two limits of a
            // range.
            project.WriteAttribute(f0 + u"\\Filteritems\\Item0"_s, u"Typ"_s, u"1"_s);
            const QString f1 = u"DATABASE\\SNRFilter\\Filter1"_s;
            project.WriteAttribute(f1, u"Art"_s, u"1"_s);
            project.WriteString(f1 + u"\\Filtername"_s, u"Ausfuehrung"_s);
            project.WriteInteger(f1 + u"\\FilterLogic"_s, 1);
            // Deliberately no integer: the type has to load all the same, with no items.
            project.WriteAttribute(f1 + u"\\Filteritems"_s, u"Count"_s, u"kein"_s);
            const QString f2 = u"DATABASE\\SNRFilter\\Filter2"_s;
            project.WriteAttribute(f2, u"Art"_s, u"2"_s);
            project.WriteString(f2 + u"\\Filtername"_s, u"Datum"_s);
            // the project's default state: Ausfuehrung active with X
            project.WriteBool(u"USER\\SNRFilter\\Filter1\\FilterAktiv"_s, true);
            project.WriteStrings(u"USER\\SNRFilter\\Filter1\\FilterValue"_s, { u"X"_s });
            // Only the form with eight digits survives loading; the one with hyphens is dropped.
            project.WriteStrings(
                u"USER\\SNRFilter\\Filter2\\FilterValue"_s, { u"2024-01-31"_s, u"20240131"_s });
        });
        config = Open();
    }

    // Opens the project together with the user file, which also merges the project's state into
    // the user's. The checks are EXPECT because ASSERT needs a function that returns nothing;
    // after a failure the configuration is still handed back.
    std::unique_ptr<TZubConfigExe> Open()
    {
        auto opened = std::make_unique<TZubConfigExe>();
        EXPECT_TRUE(opened->OpenConfigFile(projectPath, true));
        EXPECT_TRUE(opened->OpenUserFile());
        return opened;
    }

    // Declared before the configuration and therefore destroyed after it.
    RecordingHooks hooks;
    QString folder;
    QString projectPath;
    std::unique_ptr<TZubConfigExe> config;
};

TEST_F(FilterConfigTest, LoadsDefinitionsAndTheProjectsDefaultState)
{
    TZubFilter filter;
    // Nothing has been saved by a user yet, so the state comes from the project's defaults.
    filter.LoadFromConfig(config.get(), nullptr);
    EXPECT_TRUE(filter.Enabled());
    EXPECT_TRUE(filter.AutoSave());
    ASSERT_EQ(filter.FilterTypCount(), 3);
    const TZubFilterTyp *serie = filter.FindFilterTyp(u"Serie"_s);
    ASSERT_NE(serie, nullptr);
    EXPECT_EQ(serie->Art, faNumerisch);
    // "zwei" is no number and is dropped
    EXPECT_EQ(serie->FilterPreValues, (QStringList { u"1"_s, u"2"_s }));
    ASSERT_EQ(serie->Items.Count(), 1);
    EXPECT_EQ(serie->Items.GetItem(0)->Bis, u"K_SNRB"_s);
    EXPECT_EQ(serie->Items.GetItem(0)->Typ, fiBereichsgrenzen);
    const TZubFilterTyp *ausf = filter.GetFilterTyp(1);
    EXPECT_TRUE(ausf->FilterAktiv);
    EXPECT_EQ(ausf->FilterLogic, 1);
    EXPECT_EQ(ausf->FilterValue, QStringList { u"X"_s });
    EXPECT_EQ(ausf->Items.Count(), 0); // the item count is no integer
    EXPECT_EQ(filter.GetFilterTyp(2)->FilterValue, QStringList { u"20240131"_s });
    // The second type alone is active and contributes 4. The third has a value but is not active,
    // so it adds nothing.
    EXPECT_EQ(filter.ActiveSignature(), 4);
    // With no import file stored, the folder of the project file is offered.
    EXPECT_EQ(filter.ImportFileName(), folder);
    QStringList names;
    filter.GetActiveFilterNames(names);
    EXPECT_EQ(names, QStringList { u"Ausfuehrung"_s });
}

// Follows the state through one full cycle: load, edit, save, read again from disk, compare, and
// finally damage it. The count of change events is checked along the way, because loading may
// raise one only when the set of active types differs from before.
TEST_F(FilterConfigTest, UserStateRoundTripsThroughTheUserFileAndIsSigned)
{
    TZubFilter filter;
    int changes = 0;
    // Sender and receiver live in the same thread, so the lambda runs directly and the count is
    // right as soon as LoadFromConfig returns.
    QObject::connect(&filter, &TZubFilter::Changed, &filter, [&changes] { ++changes; });
    filter.LoadFromConfig(config.get(), nullptr);
    // From no active type to Ausfuehrung is a change, so the first load raises the event.
    EXPECT_EQ(changes, 1);
    filter.LoadFromConfig(config.get(), nullptr);
    EXPECT_EQ(changes, 1) << "the same active types raise no change";

    // Points to the type inside the filter, so the edits below take effect in it without being
    // written back.
    TZubFilterTyp *serie = filter.GetFilterTyp(0);
    serie->FilterAktiv = true;
    serie->FilterValue = { u"5"_s, u"7"_s };
    serie->AddLookupValue(u"9"_s);
    filter.GetFilterTyp(1)->FilterValue = { u"Y"_s };
    filter.GetFilterTyp(1)->FilterHidden = true;
    filter.SetImportFileName(folder + u"/import/werte.txt"_s);
    ASSERT_TRUE(filter.SaveUserState(*config, u"USER\\SNRFilter"_s));
    // The project file has USER keys of its own, so this makes sure that the saved state went into
    // the user file instead.
    EXPECT_EQ(config->GetFileNameOfKey(u"USER\\SNRFilter\\Filter0\\FilterAktiv"_s),
        config->GetUserFileName());
    EXPECT_TRUE(TZubFilter::VerifyUserState(*config, u"USER\\SNRFilter"_s));

    // read back from the files on disk (opening the project again would merge
    // the project's hidden flags and offered values into the user file)
    TZubConfigExe *other = config.get();
    // The pointer refers to the same object as config, so what is written through it further down
    // is seen by both.
    other->Reload();
    EXPECT_TRUE(TZubFilter::VerifyUserState(*other, u"USER\\SNRFilter"_s));
    TZubFilter loaded;
    int loadedChanges = 0;
    QObject::connect(&loaded, &TZubFilter::Changed, &loaded, [&] { ++loadedChanges; });
    loaded.LoadFromConfig(other, nullptr);
    EXPECT_EQ(loadedChanges, 1);
    ASSERT_EQ(loaded.FilterTypCount(), 3);
    // The third type was not edited and is compared as well, so saving must not disturb types the
    // user left alone.
    for (int n = 0; n < 3; ++n) {
        const TZubFilterTyp &a = *filter.GetFilterTyp(n);
        const TZubFilterTyp &b = *loaded.GetFilterTyp(n);
        EXPECT_EQ(a.Filtername, b.Filtername);
        EXPECT_EQ(a.FilterAktiv, b.FilterAktiv);
        EXPECT_EQ(a.FilterHidden, b.FilterHidden);
        EXPECT_EQ(a.FilterValue, b.FilterValue);
        EXPECT_EQ(a.FilterPreValues, b.FilterPreValues);
        EXPECT_EQ(a.FilterLookupValues, b.FilterLookupValues);
    }
    EXPECT_EQ(loaded.ImportFileName(), filter.ImportFileName());
    // The first type contributes 1 now that it is active, the second still 4, which makes 5.
    EXPECT_EQ(loaded.ActiveSignature(), 1 + 4);

    // loading the same state into the first filter changes the active set
    filter.LoadFromConfig(config.get(), nullptr);
    EXPECT_EQ(changes, 2);
    filter.LoadFromConfig(config.get(), nullptr);
    EXPECT_EQ(changes, 2);

    // a value changed outside the program breaks the signature
    other->WriteStrings(u"USER\\SNRFilter\\Filter0\\FilterValue"_s, { u"6"_s });
    // The value was written without SaveUserState, so the stored signature still belongs to the
    // values 5 and 7.
    EXPECT_FALSE(TZubFilter::VerifyUserState(*other, u"USER\\SNRFilter"_s));
}

// Opening a project rewrites parts of the user's state. This must not make a validly signed state
// look altered, nor give a new signature to one that really was.
TEST_F(FilterConfigTest, SignedStateStaysVerifiedAfterTheMergeAtOpen)
{
    TZubFilter filter;
    filter.LoadFromConfig(config.get(), nullptr);
    filter.GetFilterTyp(0)->FilterAktiv = true;
    filter.GetFilterTyp(0)->FilterValue = { u"5"_s };
    filter.GetFilterTyp(1)->FilterHidden = true;
    ASSERT_TRUE(filter.SaveUserState(*config, u"USER\\SNRFilter"_s));
    // Closed before the project file is changed, so that Open reads the new content and merges it.
    config.reset();

    // The project now offers other values; opening it merges them (and the
    // project's hidden flags) into the user's signed state.
    ChangeInBatch<TZubConfigXMLFast>(projectPath, [](TZubConfigXMLFast &project) {
        project.WriteStrings(u"USER\\SNRFilter\\Filter0\\FilterPreValues"_s, { u"3"_s, u"4"_s });
    });
    config = Open();
    EXPECT_EQ(config->ReadStrings(u"USER\\SNRFilter\\Filter0\\FilterPreValues"_s),
        (QStringList { u"3"_s, u"4"_s }));
    // The user had hidden this type and the project does not, so the merge sets it back. The
    // default passed is true, so a missing key would fail the check as well.
    EXPECT_FALSE(config->ReadBool(u"USER\\SNRFilter\\Filter1\\FilterHidden"_s, true));
    EXPECT_TRUE(TZubFilter::VerifyUserState(*config, u"USER\\SNRFilter"_s));
    TZubFilter loaded;
    loaded.LoadFromConfig(config.get(), nullptr);
    // The merge covers hidden flags and offered values only; the user's own switch and chosen
    // value have to survive it.
    EXPECT_TRUE(loaded.GetFilterTyp(0)->FilterAktiv);
    EXPECT_EQ(loaded.GetFilterTyp(0)->FilterValue, QStringList { u"5"_s });

    // A state changed behind the program's back is not signed again by the
    // merge.
    config->WriteStrings(u"USER\\SNRFilter\\Filter0\\FilterValue"_s, { u"6"_s });
    // Closing and opening again runs the merge once more, this time over a state whose signature
    // no longer fits.
    config.reset();
    config = Open();
    EXPECT_FALSE(TZubFilter::VerifyUserState(*config, u"USER\\SNRFilter"_s));
}

// Edits two types, of which only Serie is locked, and resets twice: first sparing locked types,
// then including them.
TEST_F(FilterConfigTest, ResetToDefaultsKeepsLockedTypes)
{
    TZubFilter filter;
    filter.LoadFromConfig(config.get(), nullptr);
    filter.GetFilterTyp(0)->FilterAktiv = true;
    filter.GetFilterTyp(0)->FilterValue = { u"5"_s };
    filter.GetFilterTyp(1)->FilterValue = { u"Y"_s };
    // Saved first, so the user file holds the edited state that the final reset has to replace.
    filter.SaveUserState(*config, u"USER\\SNRFilter"_s);

    // The reader is global and would stay in force for later tests, so it is removed again below.
    SetApiGlobalParamReader([](const QString &name, QStringList &values) {
        // Returning false reports that the parameter is not supplied; only the list of locked
        // filters is answered.
        if (name != u"LockedFilter"_s)
            return false;
        values = { u"Serie"_s };
        return true;
    });
    // The last argument decides about locked types: with false, Serie keeps its 5, while
    // Ausfuehrung goes from Y back to the project's X.
    filter.ResetToDefaults(config.get(), true, false);
    EXPECT_TRUE(filter.GetFilterTyp(0)->FilterAktiv);
    EXPECT_EQ(filter.GetFilterTyp(0)->FilterValue, QStringList { u"5"_s });
    EXPECT_TRUE(filter.GetFilterTyp(1)->FilterAktiv);
    EXPECT_EQ(filter.GetFilterTyp(1)->FilterValue, QStringList { u"X"_s });

    // The lock is still in force here, but the last argument is true, so Serie is reset too. This
    // call also writes the result and signs it.
    filter.ResetAndSave(config.get(), true, true);
    // Removed only after the reset that has to run under the lock. The checks before it are
    // EXPECT, which do not leave the test on failure; an ASSERT there could skip this line.
    SetApiGlobalParamReader({});
    EXPECT_FALSE(filter.GetFilterTyp(0)->FilterAktiv);
    EXPECT_TRUE(TZubFilter::VerifyUserState(*config, u"USER\\SNRFilter"_s));
    TZubFilter loaded;
    // The temporary configuration lives until the end of this statement, so afterwards the filter
    // is asked only for values it has already loaded.
    loaded.LoadFromConfig(Open().get(), nullptr);
    EXPECT_FALSE(loaded.GetFilterTyp(0)->FilterAktiv);
    EXPECT_EQ(loaded.GetFilterTyp(1)->FilterValue, QStringList { u"X"_s });
}

} // namespace
