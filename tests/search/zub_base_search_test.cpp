// What the search engines share: the wildcard settings over a table of
// cases, the default fields and pages, search-field names, matching found
// values.

#include "search/zub_base_search.h"

#include "model/zub_parts_list_layout.h"
#include "config/zub_config.h"
#include "config/zub_config_xml_fast.h"
#include "support/zub_test_files.h"

#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace
{

// A project with the settings, opened.
std::unique_ptr<TZubConfigExe> OpenProject(const QList<std::pair<QString, QVariant>> &settings)
{
    const QString path = zubtest::NewFolder() + u"/katalog.qkk"_s;
    {
        // The writer lives in this inner block so that it is destroyed before TZubConfigExe opens
        // the same path below.
        TZubConfigXMLFast project;
        project.OpenFile(path);
        project.BeginCache();
        // Every project gets this version first, and the caller's settings are written after it,
        // so a test that passes an empty list still opens a project with a version.
        project.WriteString(u"DATABASE\\Version"_s, u"6.1"_s);
        // A bool variant goes through WriteBool. Any other type is stored as the text toString()
        // gives, so a number 5 would arrive as "5".
        for (const auto &[key, value] : settings) {
            if (value.typeId() == QMetaType::Bool)
                project.WriteBool(key, value.toBool());
            else
                project.WriteString(key, value.toString());
        }
        project.EndCache();
    }
    auto config = std::make_unique<TZubConfigExe>();
    // EXPECT and not ASSERT, because the ASSERT macros return without a value and cannot stand in
    // a function that returns one. After a failed open the test is marked as failed but still runs
    // on with the returned config.
    EXPECT_TRUE(config->OpenConfigFile(path, true));
    return config;
}

// --- wildcard settings ------------------------------------------------------------------

struct WildcardCase {
    // Becomes the last part of the test's name through the generator at the end of the suite, so
    // it must be unique in the table and hold nothing but letters, digits and underscores.
    const char *name;
    int fast; // -1: SucheSchnell absent, else its value
    // Bit 0 is WildCardStart, bit 1 WildCardEnd, bit 2 NoAutoWildCard and bit 3 SpaceToWildCard,
    // in the order of the name list in the test body. 1 | 8 therefore writes WildCardStart and
    // SpaceToWildCard.
    quint8 separate; // the four WildcardSettings booleans as bits, without SucheSchnell
    const char16_t *typed;
    const char16_t *mask;
};

class WildcardTest : public testing::TestWithParam<WildcardCase>
{
};

TEST_P(WildcardTest, TypedTextBecomesMask)
{
    const WildcardCase &row = GetParam();
    QList<std::pair<QString, QVariant>> settings;
    // -1 writes no key at all, which is not the same as false: with no other setting "a b" then
    // stays "a b", while a stored false surrounds the text and fills its blanks, so "ab cd"
    // becomes "*ab*cd*".
    if (row.fast >= 0)
        settings.append({ u"DATABASE\\Suche\\SucheSchnell"_s, row.fast == 1 });
    const QStringList names { u"WildCardStart"_s, u"WildCardEnd"_s, u"NoAutoWildCard"_s,
        u"SpaceToWildCard"_s };
    // A bit that is not set writes no key instead of a false one. With separate = 3 the project
    // holds WildCardStart and WildCardEnd as true and nothing about the other two.
    for (int bit = 0; bit < 4; ++bit) {
        if (row.separate & (1 << bit))
            settings.append({ u"DATABASE\\Suche\\WildcardSettings\\"_s + names.at(bit), true });
    }
    const auto config = OpenProject(settings);
    // The row passes through both steps, from the stored settings to the flags and from the flags
    // to the mask, so a failing row can have its cause in either.
    const quint8 flags = GetWildcardSettings(*config);
    EXPECT_EQ(
        ApplyWildcardSettings(QString::fromUtf16(row.typed), flags), QString::fromUtf16(row.mask));
}

// The rows differ in how they treat a wildcard the user typed. Under SucheSchnell, true or false,
// "a*c" or "a*" stays as typed. With separate start and end settings and no NoAutoWildCard the
// stars are added all the same: "a*" becomes "*a**", and even an empty text becomes "**".
INSTANTIATE_TEST_SUITE_P(Cases, WildcardTest,
    testing::Values(WildcardCase { "fast_appends_star", 1, 0, u"abc", u"abc*" },
        WildcardCase { "fast_keeps_own_wildcards", 1, 0, u"a*c", u"a*c" },
        WildcardCase { "fast_keeps_blanks", 1, 0, u"ab cd", u"ab cd*" },
        WildcardCase { "thorough_surrounds_and_fills_blanks", 0, 0, u"ab cd", u"*ab*cd*" },
        WildcardCase { "thorough_keeps_own_wildcards", 0, 0, u"a*", u"a*" },
        WildcardCase { "thorough_question_mark_counts", 0, 0, u"a?c", u"a?c" },
        // SucheSchnell wins over the separate settings
        WildcardCase { "fast_over_separate", 1, 1 | 8, u"x y", u"x y*" },
        WildcardCase { "separate_start_end_on_empty", -1, 1 | 2, u"", u"**" },
        WildcardCase { "separate_start_end_without_noauto", -1, 1 | 2, u"a*", u"*a**" },
        WildcardCase { "separate_blanks_only", -1, 8, u"a b", u"a*b" },
        WildcardCase { "nothing_set", -1, 0, u"a b", u"a b" }),
    [](const testing::TestParamInfo<WildcardCase> &info) { return std::string(info.param.name); });

// --- default fields and the constant tables -------------------------------------------

TEST(BaseSearch, DefaultResultFieldsOfTheCatalogueHoldTheUsageColumn)
{
    const auto config = OpenProject({});
    TStuecklistenFelder layout;
    // The layout starts with a field of its own. The count of 2 after the call shows that the
    // defaults replace what was there; if they were appended, it would be 3.
    layout.Add(std::make_unique<TStuecklistenFeld>());
    AddDefaultSearchFields(*config, layout, u"Catalog"_s, true);
    ASSERT_EQ(layout.Count(), 2);
    EXPECT_EQ(layout.GetFeld(0)->Name(), u"MAT.M_TEXTNR"_s);
    // Both columns carry the same name, so UsageKind is what tells them apart: 0 for the plain
    // column, another value for the usage column behind it.
    EXPECT_EQ(layout.GetFeld(0)->UsageKind, 0);
    EXPECT_EQ(layout.GetFeld(1)->Name(), u"MAT.M_TEXTNR"_s);
    EXPECT_NE(layout.GetFeld(1)->UsageKind, 0);
    EXPECT_TRUE(layout.GetFeld(0)->MultiLanguage);
    EXPECT_GT(layout.GetFeld(0)->Width, 0);

    // The last argument decides about the usage column: the same page now gives one field instead
    // of two. A page name without defaults still empties the layout, which takes the count from 1
    // to 0.
    AddDefaultSearchFields(*config, layout, u"Catalog"_s, false);
    ASSERT_EQ(layout.Count(), 1);
    AddDefaultSearchFields(*config, layout, u"Nothing"_s, false);
    EXPECT_EQ(layout.Count(), 0);
}

TEST(BaseSearch, PagesAreOfferedByVersionAndSwitch)
{
    const auto config = OpenProject({ { u"VIEWER\\MitKombiSuche"_s, true } });
    QStringList offered;
    // The expected list is compared in order, so the order of AvailSearchPages() counts as well as
    // the choice made by IsSearchPageOffered.
    for (const TAvailSearchPageItem &page : AvailSearchPages()) {
        if (IsSearchPageOffered(*config, page))
            offered.append(page.PageId);
    }
    // EDocu and Substitution are not shown by default; the documents need
    // their switch
    EXPECT_EQ(offered, (QStringList { u"Catalog"_s, u"Combined"_s }));
}

TEST(BaseSearch, SearchFieldRemembersItsSourceUntilRenamed)
{
    TStuecklistenFelder layout;
    // The field is filled before it is handed over, since the layout owns it after the move and
    // the local pointer is null.
    auto field = std::make_unique<TStuecklistenFeld>();
    field->SetName(u"MAT.M_TEXTNR"_s);
    field->MultiLanguage = true;
    layout.Add(std::move(field));
    TSearchStuecklistenFelder search;
    // CopyFrom builds the search's own fields from the layout. They take over MultiLanguage and
    // the name, and while no SourceName is set the source table comes from that name:
    // "MAT.M_TEXTNR" gives "MAT".
    search.CopyFrom(layout);
    TSearchStuecklistenFeld *copy = search.GetSearchFeld(0);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->MultiLanguage);
    EXPECT_EQ(copy->GetSourceTableName(), u"MAT"_s);
    copy->SourceName = copy->Name();
    copy->SetName(u"s1.S_BENENN"_s);
    EXPECT_TRUE(copy->SourceName.isEmpty()); // setting the name clears it
    // SourceName has to be set after SetName, because SetName empties it. From here the two
    // differ: the source is still MAT.M_TEXTNR, while GetTableName answers with the alias s1 of
    // the new name.
    copy->SourceName = u"MAT.M_TEXTNR"_s;
    EXPECT_EQ(copy->GetSourceTableName(), u"MAT"_s);
    EXPECT_EQ(copy->GetSourceFieldName(), u"M_TEXTNR"_s);
    EXPECT_EQ(copy->GetTableName(), u"s1"_s);
}

TEST(BaseSearch, FoundValueMatchesEitherValueOfADisjunctiveField)
{
    TZubBaseSearch search;
    TStuecklistenFelder fields;
    // The same name comes twice on purpose: fields 0 and 1 are two disjunctive entries for
    // MAT.M_MATNR. M_BESTNR does not end in "MATNR" and so stays a plain field.
    for (const QString &name : { u"MAT.M_MATNR"_s, u"MAT.M_MATNR"_s, u"MAT.M_BESTNR"_s }) {
        auto field = std::make_unique<TStuecklistenFeld>();
        field->SetName(name);
        field->SearchDisjunctive = name.endsWith(u"MATNR"_s);
        fields.Add(std::move(field));
    }
    // Values belong to the fields by position: "AB*" and "x?z" to the two M_MATNR entries, "77" to
    // M_BESTNR.
    const QStringList values { u"AB*"_s, u"x?z"_s, u"77"_s };
    const TStuecklistenFeld &matnr = *fields.GetFeld(0);
    EXPECT_TRUE(search.FieldMatches(matnr, u"abc"_s, 0, &values, &fields));
    // Asked for index 0, whose own value "AB*" does not fit, "XYZ" still matches through "x?z" of
    // the second entry of that name. "77" fails below, because that value belongs to a field with
    // another name.
    EXPECT_TRUE(search.FieldMatches(matnr, u"XYZ"_s, 0, &values, &fields));
    EXPECT_FALSE(search.FieldMatches(matnr, u"77"_s, 0, &values, &fields));
    // a plain field: its own value, as a prefix mask without case
    const TStuecklistenFeld &bestnr = *fields.GetFeld(2);
    // The value "77" holds no wildcard and is taken as the beginning of the text: "7712" fits,
    // while "177" has the digits in the wrong place.
    EXPECT_TRUE(search.FieldMatches(bestnr, u"7712"_s, 2, &values, &fields));
    EXPECT_FALSE(search.FieldMatches(bestnr, u"177"_s, 2, &values, &fields));
}

} // namespace

// --- reading search values from field editors --------------------------------------------

namespace
{

// An editor that holds a text and a list of chosen values.
struct FakeEditor {
    QString text;
    QStringList chosen;
    QStringList patterns; // the patterns the list was asked with

    // The callbacks keep a pointer to this object, so the FakeEditor must outlive the view and
    // must not be moved while the view is in use.
    TSearchValueEditor View()
    {
        TSearchValueEditor editor;
        editor.GetValue = [this] { return text; };
        editor.SetValue = [this](const QString &value) { text = value; };
        editor.GetValueList = [this](const QString &pattern) {
            patterns.append(pattern);
            QStringList list;
            // An empty pattern returns the values bare. Otherwise each %s is replaced by the
            // value, so "*%s*" and "R" give "*R*". The replacement works on a copy, as
            // QString::replace changes the string it is called on.
            for (const QString &value : std::as_const(chosen))
                list.append(pattern.isEmpty() ? value : QString(pattern).replace(u"%s"_s, value));
            return list;
        };
        return editor;
    }
};

struct CollectCase {
    const char *name;
    const char16_t *typed;
    int fieldType;
    bool exact;
    bool disjunctive;
    bool keepSingle;
    QStringList expected;
};

} // namespace

TEST(CollectSearchValue, CriteriaByFieldType)
{
    const QStringList chosen { u"<SOE>R</SOE>"_s, u"<SOE>G</SOE>"_s };
    // Each row runs with start, end and blank wildcards switched on, so a row that expects its
    // text unchanged shows that its type or its exact flag overrides them. The first row also
    // trims: "  ab cd " loses its outer blanks before the masks are set, otherwise they would turn
    // into stars too. The last row sets keepSingle and still expects both chosen values, so that
    // flag does not hold back an enumeration list.
    const CollectCase rows[] = {
        { "text gets wildcards", u"  ab cd ", 0, false, false, false, { u"*ab*cd*"_s } },
        { "exact text as typed", u"ab cd", 0, true, false, false, { u"ab cd"_s } },
        { "integer as typed", u"12", 4, false, false, false, { u"12"_s } },
        { "boolean as typed", u"1", 3, false, false, false, { u"1"_s } },
        { "unknown type as typed", u"ab", -1, false, false, false, { u"ab"_s } },
        { "empty adds nothing", u"   ", 0, false, false, false, {} },
        { "enumeration: one value", u"R", 8, false, false, false, { u"R"_s } },
        { "disjunctive enumeration: each chosen", u"R", 8, false, true, false, chosen },
        { "disjunctive enumeration kept single", u"R", 8, false, true, true, { u"R"_s } },
        { "enumeration list: each chosen as mask", u"x", 11, false, false, true,
            { u"*<SOE>R</SOE>*"_s, u"*<SOE>G</SOE>*"_s } },
    };
    for (const CollectCase &row : rows) {
        FakeEditor editor;
        editor.text = QString::fromUtf16(row.typed);
        editor.chosen = chosen;
        const TSearchValueEditor view = editor.View();
        TStuecklistenFeld field;
        field.SetName(u"MAT.M_BESTNR"_s);
        field.ExactSearch = row.exact;
        field.SearchDisjunctive = row.disjunctive;
        TStuecklistenFelder fields;
        QStringList values;
        CollectSearchValue(&fields, &values, &field, {}, {}, row.keepSingle,
            WildCardStart | WildCardEnd | SpaceToWildCard, row.fieldType, &view);
        EXPECT_EQ(values, row.expected) << row.name;
        // Fields and values are parallel lists with one field for each value. A disjunctive
        // enumeration with two chosen values therefore adds the same field twice, and a text of
        // blanks adds neither a field nor a value.
        ASSERT_EQ(fields.Count(), values.size()) << row.name;
        for (int i = 0; i < fields.Count(); ++i)
            EXPECT_EQ(fields.GetFeld(i)->Name(), u"MAT.M_BESTNR"_s);
    }
}

TEST(CollectSearchValue, HookMayChangeValueAndEditor)
{
    FakeEditor editor;
    editor.text = u"abc"_s;
    const TSearchValueEditor view = editor.View();
    TStuecklistenFeld field;
    field.SetName(u"MAT.M_BESTNR"_s);
    QStringList asked;
    const TSearchValueHook hook = [&](const QString &table, const QString &name, bool &update,
                                      QString &editorText, QString &value) {
        // Recorded before the hook changes anything, so the list shows what it was given: the
        // field name split at the dot, the editor's text "abc" and the finished mask "abc*".
        asked << table << name << editorText << value;
        // The flag makes the new editor text go back into the editor. It is separate from the
        // search value, which is why the editor ends with "ABC-1" and the search with "ABC-1*".
        update = true;
        editorText = u"ABC-1"_s;
        value = u"ABC-1*"_s;
        return true;
    };
    TStuecklistenFelder fields;
    QStringList values;
    CollectSearchValue(&fields, &values, &field, {}, hook, false, WildCardEnd, 0, &view);
    EXPECT_EQ(asked, (QStringList { u"MAT"_s, u"M_BESTNR"_s, u"abc"_s, u"abc*"_s }));
    EXPECT_EQ(values, QStringList { u"ABC-1*"_s });
    EXPECT_EQ(editor.text, u"ABC-1"_s);

    // a hook that answers false changes nothing
    editor.text = u"abc"_s;
    values.clear();
    CollectSearchValue(
        &fields, &values, &field, {},
        [](const QString &, const QString &, bool &update, QString &, QString &value) {
            // The changed flag and value are dropped because of the false returned below, so the
            // search keeps "abc*".
            update = true;
            value = u"ignored"_s;
            return false;
        },
        false, WildCardEnd, 0, &view);
    EXPECT_EQ(values, QStringList { u"abc*"_s });
    EXPECT_EQ(editor.text, u"abc"_s);

    // missing pieces add nothing
    CollectSearchValue(nullptr, &values, &field, {}, {}, false, 0, 0, &view);
    // A null field list or a null editor ends the call without an entry, and the value from the
    // call before is left in place.
    CollectSearchValue(&fields, &values, &field, {}, {}, false, 0, 0, nullptr);
    EXPECT_EQ(values.size(), 1);
}

TEST(CollectSearchValue, StoredFormBeforeWildcardsAndHook)
{
    // the value display turns a typed date into its stamp; the hook sees
    // the text as typed and the stamp with the wildcard added
    FakeEditor editor;
    // The outer blanks show where trimming happens: the converter and the hook receive the bare
    // date, while the editor keeps its blanks to the end, since nothing is written back to it.
    editor.text = u" 24.12.2023 "_s;
    const TSearchValueEditor view = editor.View();
    TStuecklistenFeld field;
    field.SetName(u"MAT.M_DATE"_s);
    QStringList converted;
    const TSearchValueConverter toStored
        = [&](const QString &table, const QString &name, const QString &text) {
              converted << table << name << text;
              return text == u"24.12.2023"_s ? u"20231224"_s : text;
          };
    QStringList asked;
    const TSearchValueHook hook
        = [&](const QString &, const QString &, bool &, QString &editorText, QString &value) {
              asked << editorText << value;
              return false;
          };
    TStuecklistenFelder fields;
    QStringList values;
    // The order is trim, convert, add wildcards, ask the hook: " 24.12.2023 " becomes
    // "24.12.2023", then "20231224", then "20231224*". With the wildcard set first, the converter
    // would not recognise the date.
    CollectSearchValue(&fields, &values, &field, toStored, hook, false, WildCardEnd, 7, &view);
    EXPECT_EQ(converted, (QStringList { u"MAT"_s, u"M_DATE"_s, u"24.12.2023"_s }));
    EXPECT_EQ(asked, (QStringList { u"24.12.2023"_s, u"20231224*"_s }));
    EXPECT_EQ(values, QStringList { u"20231224*"_s });
    EXPECT_EQ(editor.text, u" 24.12.2023 "_s);
}
