/*
 * Exercises the navigation path, an ordered list of entries with module, version and row, then the
 * related-info data and the chapter tree that use similar keys. A path runs from the top down, and
 * its last entry is the current place, not an ancestor. It can be turned into text or into three
 * null-based strings and read back. The text leaves the rows out, so paths with rows are compared
 * by SameModules after that trip, whereas the null-based strings keep the rows and allow SameAs.
 */
#include "model/zub_navigation_path.h"

#include "foundation/core/zub_exception.h"

#include "support/zub_test_support.h"

using namespace Qt::StringLiterals;

namespace
{

TNavigationPath MakePath(std::initializer_list<TModuleId> entries)
{
    TNavigationPath path;
    for (const TModuleId &entry : entries)
        path.AddModule(entry.Module, entry.Version, entry.Row);
    return path;
}

} // namespace

TEST(NavigationPath, TextForm_LeavesRowsOutAndReadsThemBack)
{
    const TNavigationPath path
        = MakePath({ { u"A"_s, u"1"_s, u"3"_s }, { u"B"_s, u"2"_s, u""_s } });
    // A tab separates module and version, a line break separates entries, and none follows the
    // last one. Row 3 of the first entry does not appear.
    EXPECT_EQ(path.GetAsText(), u"A\t1\r\nB\t2"_s);

    TNavigationPath parsed;
    // The old entry has to disappear: ParseText replaces the content of its target.
    parsed.AddModule(u"stale"_s, u"0"_s);
    TNavigationPath::ParseText(path.GetAsText(), parsed);
    EXPECT_TRUE(parsed.SameModules(path));
    EXPECT_EQ(parsed.GetModuleId(0).Row, QString());

    // A third part per line is read as the row.
    TNavigationPath::ParseText(u"A\t1\t00003\r\nB"_s, parsed);
    ASSERT_EQ(parsed.Count(), 2);
    EXPECT_EQ(parsed.GetModuleId(0).Row, u"00003"_s);
    // "B" has no tab, so the missing version is read as empty and the entry is kept.
    EXPECT_EQ(parsed.GetModuleId(1).Version, QString());

    // An empty text means no entries, not one entry with empty keys.
    TNavigationPath::ParseText(QString(), parsed);
    EXPECT_EQ(parsed.Count(), 0);
}

TEST(NavigationPath, TextForm_KeepsEntriesWithEmptyKeys)
{
    const TNavigationPath path = MakePath({ { u""_s, u""_s, u""_s }, { u"B"_s, u"2"_s, u""_s } });
    // An entry with empty keys still writes its tab. That tab is what tells it apart from no entry
    // at all when the text is read back.
    EXPECT_EQ(path.GetAsText(), u"\t\r\nB\t2"_s);
    TNavigationPath parsed;
    TNavigationPath::ParseText(path.GetAsText(), parsed);
    EXPECT_TRUE(parsed.SameAs(path));

    const TNavigationPath lastEmpty
        = MakePath({ { u"A"_s, u"1"_s, u""_s }, { u""_s, u""_s, u""_s } });
    // The text ends in a line break and a lone tab. Trimming the text or skipping blank lines
    // while parsing would lose this last entry.
    TNavigationPath::ParseText(lastEmpty.GetAsText(), parsed);
    EXPECT_TRUE(parsed.SameAs(lastEmpty));
}

TEST(NavigationPath, NullBasedStrings_RoundTrip)
{
    const TNavigationPath path
        = MakePath({ { u"A"_s, u"1"_s, u"3"_s }, { u"B"_s, u"2"_s, u""_s } });
    TNullBasedString modules;
    TNullBasedString versions;
    TNullBasedString rows;
    // The three strings run in parallel: the same position in each belongs to the same entry.
    path.ToNullBasedStrings(modules, versions, rows);
    ASSERT_TRUE(modules && versions && rows);

    TNavigationPath back;
    back.FromNullBasedStrings(modules.get(), versions.get(), rows.get());
    EXPECT_TRUE(back.SameAs(path));

    // The rows are optional. Without them the entries are complete except for an empty row.
    back.FromNullBasedStrings(modules.get(), versions.get(), nullptr);
    EXPECT_TRUE(back.SameModules(path));
    EXPECT_EQ(back.GetModuleId(0).Row, QString());

    back.FromNullBasedStrings(nullptr, nullptr, nullptr);
    EXPECT_EQ(back.Count(), 0);

    // The three strings still hold the lists from above; an empty path has to set them back to
    // null.
    TNavigationPath().ToNullBasedStrings(modules, versions, rows);
    EXPECT_FALSE(modules || versions || rows);
}

TEST(NavigationPath, NullBasedStrings_FewerVersionsThanModulesRaise)
{
    TNullBasedString modules = ListToNullBasedString(QStringList { u"A"_s, u"B"_s });
    TNullBasedString versions = ListToNullBasedString(QStringList { u"1"_s });
    TNavigationPath path;
    path.AddModule(u"old"_s, u"0"_s);
    EXPECT_THROW(path.FromNullBasedStrings(modules.get(), versions.get(), nullptr), QKException);
    // Two modules meet one version, so reading raises. The old entry is gone as well, so a caller
    // that catches the exception finds an empty path, neither the former one nor half of the new
    // one.
    EXPECT_EQ(path.Count(), 0);
}

TEST(NavigationPath, Comparisons)
{
    const TNavigationPath path
        = MakePath({ { u"A"_s, u"1"_s, u"3"_s }, { u"B"_s, u"2"_s, u"5"_s } });
    EXPECT_FALSE(path.ContainsAncestor(u"B"_s, u"2"_s, u"5"_s)); // the last entry does not count
    // An empty row matches whatever row the entry has; a given row has to agree, so 3 is found and
    // 4 is not. The version has to agree too.
    EXPECT_TRUE(path.ContainsAncestor(u"A"_s, u"1"_s, QString()));
    EXPECT_TRUE(path.ContainsAncestor(u"A"_s, u"1"_s, u"3"_s));
    EXPECT_FALSE(path.ContainsAncestor(u"A"_s, u"1"_s, u"4"_s));
    EXPECT_FALSE(path.ContainsAncestor(u"A"_s, u"2"_s, QString()));

    const TNavigationPath a = MakePath({ { u"A"_s, u"1"_s, u"3"_s } });
    const TNavigationPath b = MakePath({ { u"A"_s, u"1"_s, u"7"_s } });
    // The two paths differ only in their rows, 3 and 7, which SameModules ignores and SameAs does
    // not.
    EXPECT_TRUE(a.SameModules(b));
    EXPECT_FALSE(a.SameAs(b));
    EXPECT_FALSE(a.SameModules(path));

    EXPECT_EQ(path.GetLastModule(), u"B"_s);
    EXPECT_EQ(path.GetLastVersion(), u"2"_s);
    // An empty path has no last entry and answers with an empty string; nothing is raised.
    EXPECT_EQ(TNavigationPath().GetLastModule(), QString());
    EXPECT_EQ(path.GetDebugText(), u"Path: (A,1,3) (B,2,5)"_s);

    TNavigationPath copy;
    copy.Assign(&path);
    // Inserting into the copy leaves the original at two entries, so the entries are not shared.
    copy.InsertModule(0, u"ROOT"_s, u""_s);
    EXPECT_EQ(copy.Count(), 3);
    EXPECT_EQ(path.Count(), 2);
    copy.Assign(nullptr);
    EXPECT_EQ(copy.Count(), 0);
}

TEST(RelatedInfo, OptionsFromText_IgnoreUnknownNames)
{
    // The brackets around the list and the blank after a comma are accepted; the unknown name is
    // skipped without an error.
    const TRelatedInfoEntryOptions options
        = StringToRelatedInfoEntryOptions(u"[reoDefVisible, reoTreeVisible,reoNoSuchOption]"_s);
    EXPECT_EQ(options, (TRelatedInfoEntryOptions { reoDefVisible, reoTreeVisible }));
    EXPECT_TRUE(StringToRelatedInfoEntryOptions(QString()).IsEmpty());
    EXPECT_EQ(StringToRelatedInfoEntryOptions(RelatedInfoEntryOptionsToString(options)), options);
}

TEST(RelatedInfo, PartsListKey_FillsKeysTwoToEight)
{
    TRelInfoData data;
    data.SetKey(1, u"first"_s);
    data.SetKey(9, u"ninth"_s);
    const TNavigationPath path = MakePath({ { u"A"_s, u"1"_s, u"3"_s } });
    // Seven values go to keys 2 to 8, from "V" in key 2 to "3" in key 8. Keys 1 and 9 on either
    // side were filled before and must keep their values.
    data.SetPartsListKey({ u"V"_s, u"1"_s, u"00010"_s, u"S"_s, u"2"_s, u"M"_s, u"3"_s }, &path);
    EXPECT_EQ(data.Section, u"DATABASE\\RelatedInfo\\Stueckliste"_s);
    EXPECT_EQ(data.Key(1), u"first"_s);
    EXPECT_EQ(data.Key(2), u"V"_s);
    EXPECT_EQ(data.Key(8), u"3"_s);
    EXPECT_EQ(data.Key(9), u"ninth"_s);
    EXPECT_TRUE(data.Path.SameAs(path));
    data.Clear();
    EXPECT_EQ(data.Key(1), QString());
    EXPECT_EQ(data.Path.Count(), 0);
    EXPECT_EQ(data.Key(22), QString());
}

TEST(KapitelHierarchie, IsInAncestors_LooksAboveTheNodeOnly)
{
    TKapitelHierarchie root;
    // The empty keys equal the root's own, but the root has nothing above it, so the answer is
    // still false.
    EXPECT_FALSE(root.IsInAncestors(QString(), QString(), QString()));

    auto chapter = std::make_unique<TKapitelHierarchie>();
    chapter->Language = u"DE"_s;
    chapter->Node = u"K1"_s;
    chapter->NodeVersion = u"1"_s;
    // The parent takes over the child and returns a plain pointer. Once root is cleared at the
    // end, k1 and below must not be used.
    TKapitelHierarchie *k1 = root.AddChild(std::move(chapter));
    TKapitelHierarchie *below = k1->AddChild(std::make_unique<TKapitelHierarchie>());
    EXPECT_EQ(below->Parent(), k1);
    EXPECT_TRUE(below->IsInAncestors(u"DE"_s, u"K1"_s, u"1"_s));
    EXPECT_FALSE(below->IsInAncestors(u"EN"_s, u"K1"_s, u"1"_s));
    EXPECT_FALSE(k1->IsInAncestors(u"DE"_s, u"K1"_s, u"1"_s)); // not the node itself

    root.Clear();
    EXPECT_EQ(root.Count(), 0);
}
