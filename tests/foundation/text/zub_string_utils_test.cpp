/*
 * Pins the exact results of the text helpers, edge cases included, so a change in rounding, empty
 * input or error handling shows up as a failed comparison. Most checks are direct calls or small
 * tables run in a loop, and the tests share no state. Expected values that depend on the locale
 * settings are built from DefaultFormatSettings, while other separators are literals. The CRC is
 * checked against a slow bit-by-bit calculation written here, which serves as an independent
 * reference.
 */
#include "foundation/text/zub_string_utils.h"

#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_format.h"
#include "foundation/core/zub_memory_stream.h"

#include "support/zub_test_support.h"

#include <QObject>

#include <limits>

using namespace Qt::StringLiterals;

TEST(StringUtils, BooleansAndNumberTests)
{
    // Unknown words such as "x" and "W" count as true, so a reading that accepted only known words
    // for true would fail here.
    const struct {
        QString text;
        bool expected;
    } bools[] = { { u"Ja"_s, true }, { u"x"_s, true }, { u"0"_s, false }, { u"Nein"_s, false },
        { u""_s, false }, { u"true"_s, true }, { u"Yes"_s, true }, { u"W"_s, true },
        { u"falsch"_s, false } };
    for (const auto &c : bools)
        EXPECT_EQ(TextToBool(c.text), c.expected) << c.text.toStdString();
    EXPECT_EQ(BoolToText(true), u"1"_s);
    EXPECT_EQ(OrdBool(false), 0);

    // Only the kind of characters counts, not their order: the sign at the end passes although the
    // text is no valid number, while the "e" of an exponent and an empty text do not.
    EXPECT_TRUE(IsNumberChars(u"+1.234,5-"_s));
    EXPECT_FALSE(IsNumberChars(u"1e5"_s));
    EXPECT_FALSE(IsNumberChars(QString()));
    // A lone minus passes as digits text but not as an integer. The integer check also needs the
    // value to fit 32 bits: -2147483648 is the lowest one, 2147483648 is one above the highest and
    // passes only as 64 bits.
    EXPECT_TRUE(IsDigitsText(u"-"_s));
    EXPECT_FALSE(IsDigitsText(u"1-"_s));
    EXPECT_FALSE(IsIntegerText(u"-"_s));
    EXPECT_TRUE(IsIntegerText(u"-2147483648"_s));
    EXPECT_FALSE(IsIntegerText(u"2147483648"_s));
    EXPECT_TRUE(IsInt64Text(u"2147483648"_s));
    EXPECT_FALSE(IsInt64Text(u"99999999999999999999"_s));
    EXPECT_FALSE(IsIntegerText(u"+5"_s));
}

TEST(StringUtils, GroupedAndDecimalTexts)
{
    // The lowest qint64 has no positive counterpart, so code that negates the value before
    // grouping would overflow on the last row. The point is a literal here, not the separator of
    // the settings.
    const struct {
        qint64 value;
        QString expected;
    } grouped[] = { { 999, u"999"_s }, { 1000, u"1.000"_s }, { -1000, u"-1.000"_s },
        { 1234567, u"1.234.567"_s }, { 0, u"0"_s },
        { std::numeric_limits<qint64>::min(), u"-9.223.372.036.854.775.808"_s } };
    for (const auto &c : grouped)
        EXPECT_EQ(IntToStrGrouped(c.value), c.expected);

    const TFormatSettings &user = DefaultFormatSettings();
    // The text "3,5" already has one decimal, so the padding up to CurrencyDecimals needs one zero
    // less; with two decimals the result ends in "50".
    const QString zeros(user.CurrencyDecimals - 1, u'0');
    EXPECT_EQ(NormalizeDecimalText(u"3,5"_s), u"3"_s + user.DecimalSeparator + u"5"_s + zeros);
    // A single point is taken as the decimal mark, and decimals beyond CurrencyDecimals are kept,
    // not cut. In "1.000,5" below, only the comma is exchanged and the point before it stays.
    EXPECT_EQ(NormalizeDecimalText(u"1.234567"_s), u"1"_s + user.DecimalSeparator + u"234567"_s);
    EXPECT_EQ(
        NormalizeDecimalText(u"1.000,5"_s), u"1.000"_s + user.DecimalSeparator + u"5"_s + zeros);
    // Without a decimal mark nothing is appended, so whole numbers come back unchanged.
    EXPECT_EQ(NormalizeDecimalText(u"12"_s), u"12"_s);
    EXPECT_TRUE(HasDecimalMark(u"1,0"_s));
    EXPECT_FALSE(HasDecimalMark(u"10"_s));

    EXPECT_EQ(FloatToStrDot(0.1), u"0.1"_s);
    EXPECT_EQ(FloatToStrDot(-2.5), u"-2.5"_s);
    // Fifteen significant digits are written, which also lets 0.1 appear as "0.1" without the
    // binary rest. Large values get an exponent without a plus sign.
    EXPECT_EQ(FloatToStrDot(1.0 / 3.0), u"0.333333333333333"_s);
    EXPECT_EQ(FloatToStrDot(1e20), u"1E20"_s);
    EXPECT_EQ(FloatToStrDot(42), u"42"_s);

    double value = -1;
    EXPECT_TRUE(TryStrToFloatDot(u"1,5"_s, value));
    EXPECT_DOUBLE_EQ(value, 1.5);
    EXPECT_TRUE(TryStrToFloatDot(u" 2.5e3 "_s, value));
    EXPECT_DOUBLE_EQ(value, 2500);
    // Point and comma are both decimal marks, so a grouped number has two of them and fails. The
    // failure must also set value to 0; it still held 2500 from the call before.
    EXPECT_FALSE(TryStrToFloatDot(u"1.234,5"_s, value));
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(TryStrToFloatDot(u"abc"_s, value));
    // Qt's own number parsing reads "inf" as infinity, so the refusal has to be explicit if that
    // parsing is used.
    EXPECT_FALSE(TryStrToFloatDot(u"inf"_s, value));
    EXPECT_EQ(StrToFloatDot(u"x"_s), 0);
    EXPECT_EQ(StrToFloatDot(u"-0,25"_s), -0.25);

    // The width counts the whole text: "3,14" has four characters, so four blanks fill it up to 8.
    // With 'g' the third argument counts significant digits instead of decimals, and 'n' adds the
    // thousand separators.
    EXPECT_EQ(FormatFloatWidth(u'f', 8, 2, 3.14159), u"    3"_s + user.DecimalSeparator + u"14"_s);
    EXPECT_EQ(FormatFloatWidth(u'g', 6, 3, 3.14159), u"  3"_s + user.DecimalSeparator + u"14"_s);
    EXPECT_EQ(FormatFloatWidth(u'n', 0, 1, 12345.0),
        u"12"_s + user.ThousandSeparator + u"345"_s + user.DecimalSeparator + u"0"_s);
    // other characters give the fixed form
    EXPECT_EQ(FormatFloatWidth(u'e', 0, 1, 2.25), u"2"_s + user.DecimalSeparator + u"3"_s);

    EXPECT_EQ(PercentText(1, 3), u"33%"_s);
    // A total of zero does not divide: the result is the same as for a total of 1, so 5 becomes
    // 500%.
    EXPECT_EQ(PercentText(5, 0), u"500%"_s);
    EXPECT_EQ(PercentText(-1, 2), u"-50%"_s);
}

// Plain decimals take a short way; every form must read as the C locale
// reads it (comma or point, a sign, blanks around), the others still fail.
TEST(StringUtils, TryStrToFloatDot_PlainAndOtherForms)
{
    struct TCase {
        QString Text;
        bool Valid;
        double Value;
    };
    // The thirty-digit number exceeds 64 bits, so digits gathered in an integer would overflow; it
    // must still read correctly. "1e999" is too large for a double and has to fail, not return
    // infinity. One missing side of the decimal mark is allowed, but a mark alone is not.
    const TCase cases[] = {
        { u"12"_s, true, 12 },
        { u"-3,50"_s, true, -3.5 },
        { u"+0.25"_s, true, 0.25 },
        { u"  007 "_s, true, 7 },
        { u"0.1"_s, true, 0.1 },
        { u"123456789012345678901234567890"_s, true, 1.2345678901234568e29 },
        { u"1."_s, true, 1 },
        { u".5"_s, true, 0.5 },
        { u"1e-2"_s, true, 0.01 },
        { u"-"_s, false, 0 },
        { u","_s, false, 0 },
        { u"1,2,3"_s, false, 0 },
        { u"1.5x"_s, false, 0 },
        { u"1 5"_s, false, 0 },
        { u"--1"_s, false, 0 },
        { u"1e999"_s, false, 0 },
        { QString(), false, 0 },
    };
    for (const TCase &c : cases) {
        // Starting at -1 makes the failing rows prove that the function itself writes the 0.
        double value = -1;
        EXPECT_EQ(TryStrToFloatDot(c.Text, value), c.Valid) << c.Text.toStdString();
        EXPECT_DOUBLE_EQ(value, c.Value) << c.Text.toStdString();
    }
}

TEST(StringUtils, HexConversions)
{
    // The length is given because the data starts with a zero byte, at which a QByteArray built
    // from the bare literal would end.
    EXPECT_EQ(BytesToHex(QByteArray("\x00\xAB\x7F", 3)), QByteArray("00AB7F"));
    // The text becomes one Windows-1252 byte per character before it is written as hex: the euro
    // sign is 80, "A" is 41.
    EXPECT_EQ(WideToHex(u"€A"_s), QByteArray("8041"));
    EXPECT_EQ(HexToByteString("00ab7F"), QByteArray("\x00\xAB\x7F", 3));
    // An odd number of digits empties the whole result; the complete pair "AB" is not delivered
    // either.
    EXPECT_EQ(HexToByteString("ABC"), QByteArray());
    EXPECT_EQ(HexToByteString("A"), QByteArray());
    // A pair that is not hex gives a zero byte and decoding goes on. The literal is split because
    // "\x00A" would be read as one escape with the value 10.
    EXPECT_EQ(HexToByteString("zz41"),
        QByteArray("\x00"
                   "A",
            2));

    EXPECT_EQ(HexToInt("FF"), 255);
    EXPECT_EQ(HexToInt("$1a"), 26);
    // Eight digits fill all 32 bits and wrap to the signed value -1. A ninth digit gives 0, as do
    // invalid and empty texts, so a caller cannot tell a failure from a real zero.
    EXPECT_EQ(HexToInt("FFFFFFFF"), -1);
    EXPECT_EQ(HexToInt("100000000"), 0);
    EXPECT_EQ(HexToInt("xyz"), 0);
    EXPECT_EQ(HexToInt(""), 0);
    EXPECT_EQ(HexToInt("1$"), 0);
    EXPECT_EQ(IntToHexW(255, 4), u"00FF"_s);
    // The second argument is a minimum width, so 12345 keeps its five digits. A negative number is
    // written as 64 bits, hence sixteen times "F".
    EXPECT_EQ(IntToHexW(0x12345, 2), u"12345"_s);
    EXPECT_EQ(IntToHexW(-1, 4), u"FFFFFFFFFFFFFFFF"_s);

    // The stream already holds text, so "Hello" at its front shows that the decoded bytes go to
    // the start and are not appended. Only the first bytes are compared, which leaves open what
    // follows them.
    TFastMemoryStream stream;
    stream.write("previous content");
    HexToStream("48656C6C6F7", &stream); // the last single digit is ignored
    EXPECT_EQ(stream.Data().left(5), QByteArray("Hello"));
    EXPECT_EQ(StreamToHex(&stream).left(10), QByteArray("48656C6C6F"));
    try {
        // In contrast to HexToByteString, a bad pair raises an error here. "41" is fine, and the
        // message names the failing pair "G1" with a "$" in front.
        HexToStream("41G1", &stream);
        FAIL() << "no error raised";
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.WideMessage(), u"'$G1' ist kein gültiger Integerwert"_s);
    }
}

TEST(StringUtils, NumeralsAndLetters)
{
    EXPECT_EQ(IntToRoman(1994), u"MCMXCIV"_s);
    EXPECT_EQ(IntToRoman(3999, true), u"mmmcmxcix"_s);
    EXPECT_EQ(IntToRoman(4), u"IV"_s);
    EXPECT_EQ(IntToRoman(0), QString());
    // The letters count like spreadsheet columns, in base 26 without a zero digit: 52 is 1*26 + 26
    // and gives "AZ", 703 is 1*676 + 1*26 + 1 and gives "AAA". Zero gives a blank, but a negative
    // number gives an empty text.
    const struct {
        qint64 number;
        QString letters;
    } letters[]
        = { { 26, u"Z"_s }, { 27, u"AA"_s }, { 28, u"AB"_s }, { 52, u"AZ"_s }, { 53, u"BA"_s },
              { 702, u"ZZ"_s }, { 703, u"AAA"_s }, { 1, u"A"_s }, { 0, u" "_s }, { -3, u""_s } };
    for (const auto &c : letters)
        EXPECT_EQ(IntToLetters(c.number), c.letters) << c.number;
    EXPECT_EQ(IntToLetters(28, true), u"ab"_s);
    EXPECT_EQ(LetterOfNumber(0), u" "_s);
    EXPECT_EQ(LetterOfNumber(1), u"A"_s);
    EXPECT_EQ(LetterOfNumber(26), u"Z"_s);
    // LetterOfNumber knows a single letter only; where IntToLetters goes on with "AA", it returns
    // an empty text.
    EXPECT_EQ(LetterOfNumber(27), QString());
}

TEST(StringUtils, CuttingAndPadding)
{
    EXPECT_EQ(CopyBefore(u"key=value"_s, u'='), u"key"_s);
    // Without the separator the two functions differ: CopyBefore returns nothing, CopyAfter the
    // whole text. If the separator occurs more than once, the first one counts.
    EXPECT_EQ(CopyBefore(u"key"_s, u'='), QString());
    EXPECT_EQ(CopyAfter(u"key=value=x"_s, u'='), u"value=x"_s);
    EXPECT_EQ(CopyAfter(u"key"_s, u'='), u"key"_s);
    // Fields are counted from 1. An empty field and a field behind the end both give an empty
    // text, so the result does not tell them apart.
    EXPECT_EQ(NthField(u"a;b;c"_s, 2, u';'), u"b"_s);
    EXPECT_EQ(NthField(u"a;b;c"_s, 3, u';'), u"c"_s);
    EXPECT_EQ(NthField(u"a;b;c"_s, 4, u';'), QString());
    EXPECT_EQ(NthField(u"a;;c"_s, 2, u';'), QString());
    EXPECT_EQ(LeftStr(u"abc"_s, 5), u"abc"_s);
    EXPECT_EQ(RightStr(u"abcdef"_s, 2), u"ef"_s);
    EXPECT_EQ(RightStr(u"abc"_s, 0), QString());

    const QString hundred = QString(25, u'a') + QString(50, u'm') + QString(25, u'z');
    // The limit counts the kept characters, not the marker: 25 from either end remain, and with
    // the eight characters of the marker the result has 58.
    EXPECT_EQ(AbbreviateMiddle(hundred, 50), QString(25, u'a') + u" ...... "_s + QString(25, u'z'));
    // Two characters are kept on either side, "a " and " d"; the blanks at the cut go away, so
    // that only those of the marker remain.
    EXPECT_EQ(AbbreviateMiddle(u"a b  c d"_s, 4), u"a ...... d"_s);
    EXPECT_EQ(AbbreviateMiddle(u"short"_s, 5), u"short"_s);
    EXPECT_EQ(AbbreviateEnd(u"Kurbelwelle"_s, 7), u"Kurbelw..."_s);
    EXPECT_EQ(AbbreviateEnd(u"ab cd"_s, 3), u"ab..."_s);

    EXPECT_EQ(PadLeft(u"42"_s, 5, '0'), u"00042"_s);
    // The narrow fill character is read as Windows-1252, so byte 80 pads with the euro sign.
    EXPECT_EQ(PadRight(u"ab"_s, 4, '\x80'), u"ab€€"_s);
    // A text longer than the width is returned whole, never cut.
    EXPECT_EQ(PadLeftW(u"toolong"_s, 3, u'*'), u"toolong"_s);
    EXPECT_EQ(PadRightW(u"x"_s, 3, u'·'), u"x··"_s);
}

TEST(StringUtils, SearchingNeverLoopsOnEmptyPatterns)
{
    // Removal goes on until no match is left: taking "ab" out of "aabb" forms a new "ab", which
    // goes as well. An empty pattern would match endlessly, so it must leave the text as it is.
    EXPECT_EQ(RemoveAll(u"aabb"_s, u"ab"_s), QString());
    EXPECT_EQ(RemoveAll(u"xaabby"_s, u"ab"_s), u"xy"_s);
    EXPECT_EQ(RemoveAll(u"abc"_s, QString()), u"abc"_s);
    EXPECT_EQ(ReplaceAll(u"a-b-c"_s, u"-"_s, u"+"_s), u"a+b+c"_s);
    EXPECT_EQ(ReplaceAll(u"abc"_s, QString(), u"+"_s), u"abc"_s);
    // The replacement contains the pattern, so a search that started again at the inserted text
    // would not end.
    EXPECT_EQ(ReplaceAllAnsi("a-b", "-", "--"), QByteArray("a--b"));
    EXPECT_EQ(ReplaceAllAnsi("ab", "", "x"), QByteArray("ab"));
    // The pattern comes first, then the text. Positions count from 1 and 0 means not found; "aa"
    // starts last at position 2.
    EXPECT_EQ(LastPos(u"aa"_s, u"aaa"_s), 2);
    EXPECT_EQ(LastPos(u"x"_s, u"aaa"_s), 0);
    EXPECT_EQ(LastPos(QString(), u"aaa"_s), 0);
    // Overlapping matches count: "aa" starts at positions 1, 2 and 3 of "aaaa".
    EXPECT_EQ(CountSubStr(u"aa"_s, u"aaaa"_s), 3);
    EXPECT_EQ(CountSubStr(QString(), u"aaaa"_s), 0);
    // CountChar reports -1 when the character is missing, CountCharExact reports 0, so they cannot
    // be exchanged where counts are added up.
    EXPECT_EQ(CountChar(u"abc"_s, u'x'), -1);
    EXPECT_EQ(CountChar(u"a;b;c"_s, u';'), 2);
    EXPECT_EQ(CountCharExact(u"abc"_s, u'x'), 0);
    // The low byte of U+0131 is 0x31, the digit "1". Cutting characters to one byte before the
    // lookup would count 3 instead of 2.
    EXPECT_EQ(CountCharsInSet(u"a1b2€\u0131"_s, "0123456789"), 2);
    EXPECT_EQ(CountCharsInSet(u"äx"_s, "\xE4"), 1);
    EXPECT_EQ(RemoveChar(u"a.b.c"_s, u'.'), u"abc"_s);
    EXPECT_EQ(BackslashToSlash(u"a\\b"_s), u"a/b"_s);
    EXPECT_EQ(SlashToBackslash(u"a/b"_s), u"a\\b"_s);
    EXPECT_TRUE(AnsiContainsChar("abc", 'b'));
    EXPECT_TRUE(StartsWith(u"abc"_s, QString()));
    EXPECT_TRUE(EndsWith(u"abc"_s, u"bc"_s));
    EXPECT_EQ(RemovePrefix(u"prefix.name"_s, u"prefix."), u"name"_s);
    EXPECT_EQ(RemoveSuffix(u"name.bak"_s, u".bak"), u"name"_s);
    EXPECT_EQ(RemoveSuffix(u"name"_s, u".bak"), u"name"_s);
    EXPECT_EQ(EnsurePrefix(u"x"_s, u"-"_s), u"-x"_s);
    EXPECT_EQ(EnsurePrefix(u"-x"_s, u"-"_s), u"-x"_s);
    // The first argument is a character range, not a text to find: the last digit of "ab12cd"
    // stands at position 4.
    EXPECT_EQ(LastCharPos(u"0..9"_s, u"ab12cd"_s), 4);
    EXPECT_EQ(LastCharPos(u"xyz"_s, u"ab"_s), 0);

    char buffer[4];
    // The size includes the closing zero, so three of the four characters fit, and the returned
    // count leaves the zero out.
    EXPECT_EQ(CopyToBuffer(buffer, sizeof buffer, u"€uro"_s), 3);
    EXPECT_STREQ(buffer, "\x80ur");
}

TEST(StringUtils, VariantsLineBreaksAndEscapes)
{
    EXPECT_EQ(VarToWideStr(QVariant()), QString());
    EXPECT_EQ(VarToWideStr(QVariant(42)), u"42"_s);
    EXPECT_EQ(VarToWideStr(QVariant(u"Text"_s)), u"Text"_s);
    // A QObject pointer has no text form; it must give an empty text like an empty variant.
    QObject object;
    EXPECT_EQ(VarToWideStr(QVariant::fromValue(&object)), QString());

    // A lone carriage return inside the text gets its line feed and a complete pair is not
    // doubled, but one at the very end stays alone.
    EXPECT_EQ(CompleteLineBreaks(u"a\rb\r\nc\r"_s), u"a\r\nb\r\nc\r"_s);
    EXPECT_EQ(DecodeLineEscapes(u"Zeile 1\\nZeile 2"_s), u"Zeile 1\r\nZeile 2"_s);
    // The text holds two backslashes before "new". They must be consumed as a pair, or the second
    // one and the "n" would turn into a line break.
    EXPECT_EQ(DecodeLineEscapes(u"C:\\\\new"_s), u"C:\\new"_s);
    EXPECT_EQ(DecodeLineEscapes(u"\\n\\n"_s), u"\r\n\r\n"_s);
}

TEST(StringUtils, CharacterClassesAndWords)
{
    EXPECT_TRUE(IsBlankChar(u'\t'));
    EXPECT_TRUE(IsBlankChar(QChar(0x3000)));
    EXPECT_TRUE(IsBlankChar(QChar(0xFEFF)));
    EXPECT_FALSE(IsBlankChar(u'a'));
    EXPECT_EQ(TrimBlanks(u"\u00A0 text\u3000"_s), u"text"_s);
    EXPECT_EQ(TrimBlanksLeft(u"  x "_s), u"x "_s);
    EXPECT_EQ(TrimBlanksRight(u"  x "_s), u"  x"_s);
    EXPECT_TRUE(IsWordSeparator(QChar(0x200B)));
    // Blank characters and word separators are different sets: U+3000 was accepted as blank above
    // but does not separate words.
    EXPECT_FALSE(IsWordSeparator(QChar(0x3000)));
    EXPECT_TRUE(IsCjkChar(QChar(0x4E2D)));
    // U+4DB6 lies inside the block of CJK Extension A, so a check by whole blocks would wrongly
    // accept it.
    EXPECT_FALSE(IsCjkChar(QChar(0x4DB6)));

    QStringList words;
    SplitWords(u"ab cd"_s, &words);
    EXPECT_EQ(words, (QStringList { u"AB"_s, u"CD"_s }));
    // Words come back in upper case, and a CJK character ends the word it stands in: "x中文y" gives
    // "X中", "文" and "Y". The words of the previous call must be gone.
    SplitWords(u"  Straße\u00A0x中文y "_s, &words);
    EXPECT_EQ(words, (QStringList { u"STRASSE"_s, u"X中"_s, u"文"_s, u"Y"_s }));
    SplitWords(QString(), &words);
    EXPECT_TRUE(words.isEmpty());
    try {
        SplitWords(u"a"_s, nullptr);
        FAIL() << "no error raised";
    } catch (const QKException &e) {
        EXPECT_EQ(e.WideMessage(), u"Keine Wortliste zum Speichern übergeben"_s);
    }

    // Two points form a range that may be open on one side: "..c" reaches up to "c", "x.." starts
    // at "x". Otherwise the pattern is a list of single characters, in which one point stands for
    // itself. An empty pattern matches nothing.
    const struct {
        QString pattern;
        QChar ch;
        bool expected;
    } patterns[] = {
        { u""_s, u'a', false },
        { u"a"_s, u'a', true },
        { u"ab"_s, u'b', true },
        { u"..c"_s, u'b', true },
        { u"..c"_s, u'd', false },
        { u"x.."_s, u'y', true },
        { u"x.."_s, u'a', false },
        { u"abc"_s, u'c', true },
        { u"a..f"_s, u'c', true },
        { u"a..f"_s, u'g', false },
        { u"a.bf"_s, u'.', true },
        { u"aeiou"_s, u'o', true },
        { u"aeiou"_s, u'x', false },
    };
    for (const auto &c : patterns)
        EXPECT_EQ(CharMatchesPattern(c.ch, QStringView(c.pattern)), c.expected)
            << c.pattern.toStdString() << " " << char(c.ch.unicode());
    EXPECT_TRUE(CharMatchesPattern(u'5', QStringList { u"a..z"_s, u"0..9"_s }));

    EXPECT_TRUE(HasWildcards(u"a?"_s));
    EXPECT_TRUE(IsWildcardOnly(u"* ?"_s));
    // An empty text counts as wildcards only, and blanks between the wildcards do not matter.
    EXPECT_TRUE(IsWildcardOnly(QString()));
    EXPECT_FALSE(IsWildcardOnly(u"*a"_s));
    EXPECT_TRUE(HasListSeparator(u"a;b"_s));
    EXPECT_TRUE(HasLowerAsciiLetter(u"ABc"_s));
    EXPECT_FALSE(HasLowerAsciiLetter(u"ABÄ"_s));
    EXPECT_TRUE(HasNoLetters(u"12-34"_s));
    EXPECT_FALSE(HasNoLetters(u"12a"_s));
    EXPECT_TRUE(IsMailLikeName(u"max.muster@firma.de"_s));
    EXPECT_FALSE(IsMailLikeName(u"a@b@c"_s));
    EXPECT_FALSE(IsMailLikeName(u"ä@b.de"_s));

    QString text = u"(\"Hallo!?\")."_s;
    TrimPunctuation(text);
    EXPECT_EQ(text, u"Hallo"_s);

    // The old entry shows that the list is emptied first. Removed characters follow in order of
    // appearance, and the repeated "/" of the second call is listed once.
    QStringList rejected { u"old"_s };
    EXPECT_EQ(FilterFileNameChars(u"Bäcker/Preis?.txt"_s, &rejected), u"BckerPreis.txt"_s);
    EXPECT_EQ(rejected, (QStringList { u"ä"_s, u"/"_s, u"?"_s }));
    EXPECT_EQ(FilterFileNameChars(u"a//b"_s, &rejected), u"ab"_s);
    EXPECT_EQ(rejected, QStringList { u"/"_s });
    EXPECT_EQ(FilterFileNameChars(u"[ok] (1) {2}~"_s), u"[ok] (1) {2}~"_s);
}

TEST(MatchesMask, MatchesLikeTheCatalogueSearch)
{
    // In "abcbc" the first "bc" leaves a rest, so the star must be able to try a later one. "ab*?"
    // fails because "?" needs a character of its own. The last row makes a simple recursive
    // matcher try very many splits before it finds that there is no "c".
    const struct {
        QString text, mask;
        // With 1 the case is ignored through the full upper-case mapping, so "straße" fits
        // "STRASSE" although the lengths differ.
        int caseMode;
        // When false, text may remain behind the mask: "A" then fits "ABC".
        bool exact;
        bool expected;
    } cases[] = {
        { u"ABC"_s, u"a*"_s, 1, true, true },
        { u"ABC"_s, u"a*"_s, 0, true, false },
        { u"ABC"_s, u"A"_s, 0, false, true },
        { u"ABC"_s, u"A"_s, 0, true, false },
        { u""_s, u""_s, 0, true, true },
        { u"x"_s, u""_s, 0, true, false },
        { u"abcbc"_s, u"a*bc"_s, 0, true, true },
        { u"abcbd"_s, u"a*bc"_s, 0, true, false },
        { u"abc"_s, u"a?c"_s, 0, true, true },
        { u"ac"_s, u"a?c"_s, 0, true, false },
        { u"abc"_s, u"***"_s, 0, true, true },
        { u""_s, u"*"_s, 0, true, true },
        { u"ab"_s, u"ab*?"_s, 0, true, false },
        { u"straße"_s, u"STRASSE"_s, 1, true, true },
        { u"M8x20"_s, u"m8*"_s, 1, false, true },
        { u"aaaaaaaaaaaaaaaaaaaaaaaaab"_s, u"*a*a*a*a*a*c"_s, 0, true, false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(MatchesMask(c.text, c.mask, c.caseMode, c.exact), c.expected)
            << c.text.toStdString() << " / " << c.mask.toStdString();
}

TEST(StringUtils, PlaceholdersRecordsAndKeys)
{
    // Twelve items make "%12" a valid placeholder; replacing "%1" first would turn it into "<1>2".
    QStringList items;
    for (int i = 1; i <= 12; ++i)
        items << u"<"_s + QString::number(i) + u">"_s;
    EXPECT_EQ(ReplacePlaceholders(u"%12 %1 %2"_s, items), u"<12> <1> <2>"_s);

    EXPECT_EQ(IndexOfStr(u"b"_s, { u"a"_s, u"b"_s }), 1);
    EXPECT_EQ(IndexOfStr(u"B"_s, { u"a"_s, u"b"_s }), -1);
    EXPECT_TRUE(StrInArray(u"a"_s, { u"a"_s }));
    EXPECT_EQ(TabJoin({ u"a"_s, u""_s, u"c"_s }), u"a\t\tc"_s);
    EXPECT_EQ(TabJoin4(u"a"_s, u"b"_s, u"c"_s, u"d"_s), u"a\tb\tc\td"_s);
    EXPECT_EQ(JoinListWithTabs({ u"x"_s }), u"x"_s);

    QString first, rest;
    EXPECT_FALSE(TabSplit(u"no tab"_s, first, rest));
    EXPECT_EQ(first, u"no tab"_s);
    // On failure the rest is not empty but holds this fixed text, so callers have to look at the
    // return value.
    EXPECT_EQ(rest, u"Invalid String"_s);
    EXPECT_TRUE(TabSplit(u"a\tb\tc"_s, first, rest));
    EXPECT_EQ(rest, u"b\tc"_s);
    QString a, b, c, d;
    EXPECT_TRUE(TabSplit3(u"1\t2\t3"_s, a, b, c));
    EXPECT_EQ(QStringList({ a, b, c }), (QStringList { u"1"_s, u"2"_s, u"3"_s }));
    EXPECT_FALSE(TabSplit4(u"1\t2\t3"_s, a, b, c, d));
    // Surplus tabs are no error: the last part keeps whatever follows the third tab. Too few tabs,
    // as in the call before, make the split fail.
    EXPECT_TRUE(TabSplit4(u"1\t2\t3\t4\t5"_s, a, b, c, d));
    EXPECT_EQ(d, u"4\t5"_s);

    QStringList list { u"old"_s };
    // The former content is replaced, and a tab at the end adds an empty last entry.
    TabSplitToList(u"a\tb\t"_s, list);
    EXPECT_EQ(list, (QStringList { u"a"_s, u"b"_s, u""_s }));
    TabSplitToList(u"single"_s, list);
    EXPECT_EQ(list, QStringList { u"single"_s });

    // No values at all count as all empty, and null and empty texts are treated alike.
    EXPECT_TRUE(AllEmpty({}));
    EXPECT_TRUE(AllEmpty({ u""_s, QString() }));
    EXPECT_FALSE(AllEmpty({ u""_s, u"x"_s }));
    EXPECT_TRUE(ListAllEmpty(QStringList()));
    EXPECT_TRUE(BothEmpty(QString(), u""_s));
    EXPECT_TRUE(StringArraysEqual({}, {}));
    EXPECT_FALSE(StringArraysEqual({ u"a"_s }, { u"a"_s, u"b"_s }));
    EXPECT_FALSE(StringArraysEqual({ u"a"_s }, { u"A"_s }));

    const QString guid = CreateGuidId();
    // The 32 characters leave no room for the braces and hyphens of the usual GUID notation.
    EXPECT_EQ(guid.size(), 32);
    EXPECT_EQ(guid, guid.toUpper());
    EXPECT_NE(guid, CreateGuidId());
}

namespace
{

// The CRC by its definition: the bits of the message followed by 32 zero
// bits enter the register one by one, most significant first.
quint32 BitwiseCrc(const QByteArray &bytes)
{
    quint32 reg = 0xFFFFFFFFu;
    // The four zero bytes push the last message bits through the register; without them the final
    // 32 bits would never take part in the division.
    QByteArray message = bytes + QByteArray(4, '\0');
    for (const char byte : std::as_const(message)) {
        for (int bit = 7; bit >= 0; --bit) {
            // The top bit must be read before the shift, which drops it; it decides whether the
            // polynomial is subtracted.
            const bool top = reg & 0x80000000u;
            reg = (reg << 1) | ((static_cast<unsigned char>(byte) >> bit) & 1u);
            if (top)
                reg ^= 0x04C11DB7u;
        }
    }
    return reg;
}

} // namespace

TEST(WideTextCrc, MatchesTheBitwiseDefinition)
{
    // Empty text is a special case outside the loop: the bitwise calculation would not give 0 for
    // it, because zero bits alone never turn the all-ones register into zero.
    EXPECT_EQ(WideTextCrc(QString()), 0u);
    for (const QString &text : { u"A"_s, u"Zylinderkopfdichtung"_s, u"中文 ä€"_s }) {
        QByteArray utf16le;
        for (const QChar ch : text) {
            // The bytes are put together by hand, low byte first, so the expected value does not
            // depend on the byte order of the machine.
            utf16le.append(char(ch.unicode() & 0xFF));
            utf16le.append(char(ch.unicode() >> 8));
        }
        EXPECT_EQ(WideTextCrc(text), BitwiseCrc(utf16le)) << text.toStdString();
    }
    EXPECT_NE(WideTextCrc(u"ab"_s), WideTextCrc(u"ba"_s));
}
