/*
 * Exercises a text kept per language, along with a small key-value store, an info header and the
 * lookup of type prefixes. Language codes are upper-cased when stored and when looked up, so "de"
 * and "DE" name one entry, and entries keep the order in which they were added. A language can be
 * present with an empty text; many of the checks turn on how that differs from a missing language.
 */
#include "model/zub_multi_sprache.h"

#include "foundation/core/zub_exception.h"

#include "support/zub_test_support.h"

using namespace Qt::StringLiterals;

TEST(ZubMultiSprache, LanguageCodes_AreUpperCased)
{
    TZubMultiSprache text;
    text.SetText(u"de"_s, u"Schraube"_s);
    EXPECT_EQ(text.Languages(), QStringList { u"DE"_s });
    EXPECT_EQ(text.GetText(u"De"_s), u"Schraube"_s);
    EXPECT_TRUE(text.HasLanguage(u"dE"_s));
    text.SetText(u"DE"_s, u"Mutter"_s); // replaces, does not add
    EXPECT_EQ(text.Count(), 1);
    EXPECT_EQ(text.GetTextAt(0), u"Mutter"_s);
    EXPECT_EQ(text.GetText(u"EN"_s), QString());
}

TEST(ZubMultiSprache, Fallback_RequestedThenListThenEnDeFr)
{
    TZubMultiSprache text;
    text.SetText(u"DE"_s, u"Deutsch"_s);
    // EN is present but empty. The fallback treats that like a missing text and goes on to DE.
    text.SetText(u"EN"_s, QString());
    EXPECT_EQ(text.GetTextWithFallback(u"EN"_s), u"Deutsch"_s);

    TZubMultiSprache french;
    french.SetText(u"FR"_s, u"Vis"_s);
    // The lower-case code still finds IT. As long as there is no IT text, the fixed order EN, DE,
    // FR yields "Vis"; once there is one, the list goes first and yields "Vite".
    const QStringList fallback { u"it"_s };
    EXPECT_EQ(french.GetTextWithFallback(u"ES"_s, &fallback), u"Vis"_s);
    french.SetText(u"IT"_s, u"Vite"_s);
    EXPECT_EQ(french.GetTextWithFallback(u"ES"_s, &fallback), u"Vite"_s);
    EXPECT_EQ(TZubMultiSprache().GetTextWithFallback(u"DE"_s), QString());
}

TEST(ZubMultiSprache, Equality_WithAndWithoutMissingLanguages)
{
    TZubMultiSprache german;
    german.SetText(u"DE"_s, u"Rad"_s);
    TZubMultiSprache withEmptyEnglish;
    withEmptyEnglish.SetText(u"DE"_s, u"Rad"_s);
    withEmptyEnglish.SetText(u"EN"_s, QString());
    // IsEqual compares the languages as well, so an extra empty EN makes a difference. The other
    // comparison takes a missing language for an empty text, whichever side lacks it.
    EXPECT_FALSE(german.IsEqual(withEmptyEnglish));
    EXPECT_TRUE(german.IsEqualIgnoringMissing(withEmptyEnglish));
    EXPECT_TRUE(withEmptyEnglish.IsEqualIgnoringMissing(german));

    withEmptyEnglish.SetText(u"EN"_s, u"wheel"_s);
    EXPECT_FALSE(german.IsEqualIgnoringMissing(withEmptyEnglish));

    TZubMultiSprache otherId(german);
    // The text id counts in both comparisons, even when the texts agree.
    otherId.SetTextId(u"T1"_s);
    EXPECT_FALSE(german.IsEqual(otherId));
    EXPECT_FALSE(german.IsEqualIgnoringMissing(otherId));

    TZubMultiSprache otherCase(german);
    otherCase.SetText(u"DE"_s, u"RAD"_s);
    EXPECT_FALSE(german.IsEqual(otherCase));
}

TEST(ZubMultiSprache, AssignAndMerge)
{
    TZubMultiSprache source;
    source.SetTextId(u"T7"_s);
    source.SetIsFile(true);
    source.SetText(u"DE"_s, u"a.pdf"_s);
    source.SetText(u"EN"_s, QString());

    TZubMultiSprache target;
    target.SetText(u"FR"_s, u"f.pdf"_s);
    // Assign replaces the languages and does not merge them, so FR is gone afterwards.
    target.Assign(&source);
    EXPECT_EQ(target.TextId(), u"T7"_s);
    EXPECT_TRUE(target.IsFile());
    EXPECT_EQ(target.Languages(), (QStringList { u"DE"_s, u"EN"_s }));

    target.Assign(nullptr); // keeps the text id, drops the languages
    EXPECT_EQ(target.TextId(), u"T7"_s);
    EXPECT_EQ(target.Count(), 0);
    EXPECT_TRUE(target.IsEmpty());

    TZubMultiSprache merged;
    merged.SetText(u"EN"_s, u"old"_s);
    merged.SetText(u"IT"_s, u"it"_s);
    merged.AddNonEmptyTexts(source); // the empty EN does not overwrite
    EXPECT_EQ(merged.GetText(u"EN"_s), u"old"_s);
    // EN and IT keep their places and the new DE goes to the end.
    EXPECT_EQ(merged.Languages(), (QStringList { u"EN"_s, u"IT"_s, u"DE"_s }));
    // Unlike AddNonEmptyTexts, this takes over empty texts too, and the text id with them.
    merged.MergeFrom(source);
    EXPECT_EQ(merged.GetText(u"EN"_s), QString());
    EXPECT_EQ(merged.TextId(), u"T7"_s);

    TZubMultiSprache existing;
    existing.SetText(u"EN"_s, u"x"_s);
    // Touches only languages that are already there: EN becomes empty, DE is not added and the
    // text id stays as it was.
    existing.UpdateExistingTexts(source);
    EXPECT_EQ(existing.Languages(), QStringList { u"EN"_s });
    EXPECT_EQ(existing.GetText(u"EN"_s), QString());
    EXPECT_EQ(existing.TextId(), QString());
}

TEST(ZubMultiSprache, ChangeEvent_FiresOnChangesOnly)
{
    TZubMultiSprache text;
    int changes = 0;
    text.OnChange = [&changes, &text](TZubMultiSprache *sender) {
        EXPECT_EQ(sender, &text);
        ++changes;
    };
    text.SetText(u"DE"_s, u"a"_s);
    EXPECT_EQ(changes, 1);
    // "de" is already there as DE, so only EN is new.
    text.AddMissingLanguages({ u"EN"_s, u"de"_s });
    EXPECT_EQ(changes, 1); // adding missing languages does not fire
    EXPECT_EQ(text.Languages(), (QStringList { u"DE"_s, u"EN"_s }));
    text.ClearTexts();
    // Only a lower bound: how often clearing fires for two languages is left open, here and for
    // SetLanguages below.
    EXPECT_GE(changes, 2);
    // ClearTexts empties the texts but keeps the languages.
    EXPECT_EQ(text.Count(), 2);
    EXPECT_TRUE(text.IsEmpty());
    const int before = changes;
    text.SetLanguages({ u"fr"_s });
    EXPECT_GT(changes, before);
    EXPECT_EQ(text.Languages(), QStringList { u"FR"_s });

    // A copy does not take the event along.
    TZubMultiSprache copy(text);
    // A copied handler would be called with the copy as sender, while it expects the original.
    EXPECT_FALSE(copy.OnChange);
}

TEST(ZubMemoryConfig, KeysInOrderAndDefaults)
{
    TZubMemoryConfig config;
    EXPECT_TRUE(config.IsEmpty());
    config.WriteValue(u"b"_s, u"2"_s);
    config.WriteValue(u"a"_s, u"1"_s);
    config.WriteValue(u"b"_s, u"3"_s);
    QStringList keys { u"stale"_s };
    config.GetKeys(keys);
    // Keys come out sorted, not in the order of writing, and the old content of the list is gone.
    EXPECT_EQ(keys, (QStringList { u"a"_s, u"b"_s }));
    EXPECT_EQ(config.ReadValue(u"b"_s, u"d"_s), u"3"_s);
    EXPECT_EQ(config.ReadValue(u"c"_s, u"d"_s), u"d"_s);

    TZubMemoryConfig copy;
    copy.Assign(config);
    config.Clear();
    EXPECT_TRUE(config.IsEmpty());
    EXPECT_EQ(copy.ReadValue(u"a"_s, QString()), u"1"_s);
}

TEST(ZubMultiSprache, InfoHeaderAndTypePrefixes)
{
    TInfoHeader header;
    header.Caption.SetText(u"DE"_s, u"Kopf"_s);
    header.Lines = { u"MAT.M_MATNR"_s };
    TInfoHeader copy;
    copy.Assign(&header);
    // Differs from the multilingual text above, where assigning nullptr drops the languages.
    copy.Assign(nullptr); // nothing happens
    header.Caption.SetText(u"DE"_s, u"geändert"_s);
    EXPECT_EQ(copy.Caption.GetText(u"DE"_s), u"Kopf"_s);
    EXPECT_EQ(copy.Lines, QStringList { u"MAT.M_MATNR"_s });

    EXPECT_EQ(PrefixForConfigFeldTyp(0), u"s"_s);
    EXPECT_EQ(PrefixForConfigFeldTyp(3), u"l"_s);
    // 3 still has a prefix; 4 lies outside the range and raises.
    try {
        PrefixForConfigFeldTyp(4);
        FAIL() << "no exception";
    } catch (const QKException &e) {
        EXPECT_EQ(e.WideMessage(), u"PrefixForConfigFeldTyp: Wrong Type"_s);
    }
}
