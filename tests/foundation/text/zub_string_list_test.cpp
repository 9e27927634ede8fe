/*
 * Tests splitting text into lists, joining it again, removing entries and converting between wide
 * and byte strings. The table covers the splitting rules for trailing separators, long separators
 * and quotes; the tests after it check helpers that build on similar rules. Output lists are
 * passed by reference and are replaced, not appended to, so several tests reuse a list that still
 * holds earlier results.
 */
#include "foundation/text/zub_string_list.h"

#include "support/zub_test_support.h"

using namespace Qt::StringLiterals;

namespace
{

// One call of SplitString with the list it must leave behind.
struct SplitCase {
    const char *name;
    QString text;
    QString separator;
    bool keepTrailingEmpty;
    QChar quote;
    QStringList expected;
};

// Shows a failing row by its name; it has to share the namespace of SplitCase to be found.
void PrintTo(const SplitCase &c, std::ostream *os)
{
    *os << c.name;
}

// The null character switches quote handling off.
const QChar NoQuote(0);
const QChar Apostrophe(u'\'');

class SplitStringTable : public ::testing::TestWithParam<SplitCase>
{
};

TEST_P(SplitStringTable, GivesFields)
{
    const SplitCase &c = GetParam();
    // The old entry must be gone afterwards, even for an empty text that yields no items.
    QStringList list { QStringLiteral("left over") };
    SplitString(list, c.text, c.separator, c.keepTrailingEmpty, c.quote);
    EXPECT_EQ(list, c.expected);
}

// A trailing separator adds an empty last field only on request: "a;" gives one item or two. An
// empty text with that request gives one empty item for a single-character separator but none for
// a longer one. Quotes count only when they enclose the whole field, apart from blanks around
// them: "'a''b'" becomes a'b, while "a 'b'" and "'a'b" keep their quotes as plain text.
INSTANTIATE_TEST_SUITE_P(Cases, SplitStringTable,
    ::testing::Values(
        SplitCase { "EmptyMiddleField", u"a,,b"_s, u","_s, false, NoQuote, { u"a"_s, {}, u"b"_s } },
        SplitCase { "EmptyFirstField", u",a"_s, u","_s, false, NoQuote, { {}, u"a"_s } },
        SplitCase { "TrailingSeparatorDropped", u"a;"_s, u";"_s, false, NoQuote, { u"a"_s } },
        SplitCase { "TrailingSeparatorKept", u"a;"_s, u";"_s, true, NoQuote, { u"a"_s, {} } },
        SplitCase { "EmptyTextNoItem", {}, u";"_s, false, NoQuote, {} },
        SplitCase { "EmptyTextKeptOneItem", {}, u";"_s, true, NoQuote, { QString() } },
        SplitCase { "LongSeparator", u"a::b::"_s, u"::"_s, false, NoQuote, { u"a"_s, u"b"_s } },
        SplitCase {
            "LongSeparatorKept", u"a::b::"_s, u"::"_s, true, NoQuote, { u"a"_s, u"b"_s, {} } },
        SplitCase { "LongSeparatorEmptyMiddle", u"a::::b"_s, u"::"_s, false, NoQuote,
            { u"a"_s, {}, u"b"_s } },
        SplitCase { "LongSeparatorEmptyTextKept", {}, u"::"_s, true, NoQuote, {} },
        SplitCase {
            "QuotedSeparator", u"'x, y',z"_s, u","_s, false, Apostrophe, { u"x, y"_s, u"z"_s } },
        SplitCase {
            "DoubledQuote", u"'a''b',c"_s, u","_s, false, Apostrophe, { u"a'b"_s, u"c"_s } },
        SplitCase {
            "BlanksAroundQuotes", u"  'q'  ,z"_s, u","_s, false, Apostrophe, { u"q"_s, u"z"_s } },
        SplitCase { "QuoteAfterTextIsPlain", u"a 'b',c"_s, u","_s, false, Apostrophe,
            { u"a 'b'"_s, u"c"_s } },
        SplitCase { "TextAfterClosingQuote", u"'a'b,c"_s, u","_s, false, Apostrophe,
            { u"'a'b"_s, u"c"_s } },
        SplitCase { "QuotedEmptyField", u"'',x"_s, u","_s, false, Apostrophe, { {}, u"x"_s } },
        SplitCase { "QuoteModeTrailingKept", u"a,"_s, u","_s, true, Apostrophe, { u"a"_s, {} } },
        SplitCase { "QuoteModeLongSeparator", u"'a::b'::c"_s, u"::"_s, false, Apostrophe,
            { u"a::b"_s, u"c"_s } }),
    [](const ::testing::TestParamInfo<SplitCase> &info) { return std::string(info.param.name); });

// An open quote runs to the end of the text. The field is then kept raw, with its quote and any
// separators inside it, so "x,'a,b" gives two items and not three.
TEST(SplitStringEx, Balanced_FalseForOpenQuote)
{
    QStringList list;
    bool balanced = true;
    SplitStringEx(list, u"'abc"_s, u","_s, false, Apostrophe, balanced);
    EXPECT_FALSE(balanced);
    EXPECT_EQ(list, QStringList { u"'abc"_s });

    SplitStringEx(list, u"x,'a,b"_s, u","_s, false, Apostrophe, balanced);
    EXPECT_FALSE(balanced);
    EXPECT_EQ(list, (QStringList { u"x"_s, u"'a,b"_s }));

    // The flag is still false from the call before, so a balanced text must be seen to set it to
    // true.
    SplitStringEx(list, u"'a',b"_s, u","_s, false, Apostrophe, balanced);
    EXPECT_TRUE(balanced);
}

TEST(SplitString, Helpers_FollowTheSameRules)
{
    QStringList list;
    // The empty line in the middle is kept, and the break at the end adds no further item.
    TextToStrings(list, u"a\r\n\r\nb\r\n"_s);
    EXPECT_EQ(list, (QStringList { u"a"_s, {}, u"b"_s }));
    // An empty text counts as one line, and a final line break does not start another.
    EXPECT_EQ(LineCount(QString()), 1);
    EXPECT_EQ(LineCount(u"a\r\nb\r\n"_s), 2);
    EXPECT_EQ(LineCount(u"a\r\nb\r\nc"_s), 3);

    // Each of the given separators ends a field, in whatever mixture they occur.
    SplitAtAnySeparator(list, u"a;b,c|d"_s, { u";"_s, u","_s, u"|"_s });
    EXPECT_EQ(list, (QStringList { u"a"_s, u"b"_s, u"c"_s, u"d"_s }));

    SplitReplacing(list, u"a<br>b<br>"_s, u"<br>"_s, u"\n"_s);
    EXPECT_EQ(list, (QStringList { u"a"_s, u"b"_s }));

    QByteArrayList bytes;
    SplitAnsiString(bytes, "a;b;;", ";");
    // Just one trailing separator is dropped: of the two at the end, the first still closes an
    // empty field.
    EXPECT_EQ(bytes, (QByteArrayList { "a", "b", "" }));
    SplitAnsiString(bytes, "a;;b", ";");
    EXPECT_EQ(bytes, (QByteArrayList { "a", "", "b" }));
}

// The optional last separator is written only if there are items; an empty list gives an empty
// text, not a lone separator.
TEST(JoinStrings, Trailing_OnlyWithItems)
{
    const QStringList items { u"a"_s, {}, u"b"_s };
    EXPECT_EQ(JoinStrings(items, u";"_s), u"a;;b"_s);
    EXPECT_EQ(JoinStrings(items, u";"_s, true), u"a;;b;"_s);
    EXPECT_EQ(JoinStrings({}, u";"_s, true), QString());
    EXPECT_EQ(JoinAnsiStrings({ "x", "y" }, "\t", true), QByteArray("x\ty\t"));
    EXPECT_EQ(StringsToText(items), u"a\r\n\r\nb"_s);

    QStringList list;
    // The list survives because its last item is not empty. An empty one would leave a break at
    // the end, which the splitting drops.
    TextToStrings(list, StringsToText(items));
    EXPECT_EQ(list, items);
}

TEST(RemoveDuplicates, KeepsFirstOccurrenceOrSorts)
{
    QStringList list { u"b"_s, u"a"_s, u"b"_s, u"A"_s };
    // Comparison is case-sensitive, so "A" stays beside "a", and the order of first occurrence is
    // kept.
    RemoveDuplicates(list, false);
    EXPECT_EQ(list, (QStringList { u"b"_s, u"a"_s, u"A"_s }));

    list = { u"b"_s, u"a"_s, u"b"_s, u"A"_s, u"a"_s };
    RemoveDuplicates(list, true);
    // Sorted by character code, which puts capitals before small letters.
    EXPECT_EQ(list, (QStringList { u"A"_s, u"a"_s, u"b"_s }));

    list = { u"x"_s, u"y"_s, u"X"_s, u"x"_s };
    // Removes each occurrence of a listed item, again by exact case; "z" is not in the list and
    // has no effect.
    RemoveItems(list, { u"x"_s, u"z"_s });
    EXPECT_EQ(list, (QStringList { u"y"_s, u"X"_s }));

    // The first of two equal values counts; -1 means not found.
    EXPECT_EQ(IndexOfInt(7, { 3, 7, 7 }), 1);
    EXPECT_EQ(IndexOfInt(4, { 3, 7 }), -1);
    EXPECT_FALSE(IntInArray(4, {}));
}

TEST(WideListToAnsiList, AnsiAndUtf8_RoundTrip)
{
    const QStringList wide { u"Größe €"_s, QString() };
    QByteArrayList ansi;
    WideListToAnsiList(ansi, wide, false);
    // Without the flag the bytes are Windows-1252. The literal is split so that "e" does not
    // become part of the hex escape.
    EXPECT_EQ(ansi,
        (QByteArrayList { "Gr\xF6\xDF"
                          "e \x80",
            "" }));
    WideListToAnsiList(ansi, wide, true);
    EXPECT_EQ(ansi.at(0), wide.at(0).toUtf8());

    QStringList back { u"stale"_s };
    // Reads the UTF-8 bytes written just above, so the flag has to match the one used for writing.
    // The stale entry must disappear.
    AnsiListToWideList(back, &ansi, true);
    EXPECT_EQ(back, wide);
    // A null source list counts as empty and clears the target.
    AnsiListToWideList(back, nullptr, false);
    EXPECT_TRUE(back.isEmpty());

    // The ANSI path is the program's lossless Windows-1252 table: the five
    // bytes the code page leaves unassigned come back unchanged.
    const QByteArrayList gaps { QByteArray("\x81\x8D\x8F\x90\x9D"), QByteArray("x\x80") };
    AnsiListToWideList(back, &gaps, false);
    // The unassigned bytes map to the code points of the same number, 0x81 to U+0081, which is
    // what lets the way back restore them.
    EXPECT_EQ(back, (QStringList { u"\u0081\u008D\u008F\u0090\u009D"_s, u"x€"_s }));
    WideListToAnsiList(ansi, back, false);
    EXPECT_EQ(ansi, gaps);
}

} // namespace
