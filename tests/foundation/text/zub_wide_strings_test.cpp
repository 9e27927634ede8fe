/*
 * Checks case mapping, comparison, replacement, UTF-8 conversion and zero-terminated buffers for
 * wide and narrow text. WideCompareText is held against a simple reference, the code unit
 * comparison of two upper-case copies, first over a fixed list of pairs and then over random
 * texts. The buffer tests fix which size arguments include the closing zero and that allocated
 * buffers go back through the matching dispose function.
 */
#include "foundation/text/zub_wide_strings.h"

#include "support/zub_test_support.h"

#include <QRandomGenerator>


#include <cstring>

using namespace Qt::StringLiterals;

TEST(WideCase, UsesTheFullUnicodeTables)
{
    EXPECT_EQ(WideUpperCase(u"Straße"_s), u"STRASSE"_s);
    EXPECT_EQ(WideCompareText(u"Straße"_s, u"STRASSE"_s), 0);
    // The lower case of this letter is "i" followed by a combining dot, hence two code units.
    EXPECT_EQ(WideLowerCase(u"İ"_s).size(), 2);
    EXPECT_EQ(WideUpperCase(u"ǆ ω 1-2"_s), u"Ǆ Ω 1-2"_s);
    EXPECT_EQ(WideLowerCase(u"ÄÖÜ"_s), u"äöü"_s);
}

// The comparison without copies answers as the comparison of the upper-case
// copies, also where a character grows, maps as a surrogate pair, or is a lone
// surrogate.
TEST(WideCompareText, AgreesWithTheUpperCaseCopiesForEveryPair)
{
    // The list mixes forms that become equal in upper case, such as "ß" and "SS", with near misses
    // such as "ST", plus surrogate pairs and single halves of them.
    const QStringList texts = { QString(), u"a"_s, u"A"_s, u"ab"_s, u"aB"_s, u"b"_s, u"Straße"_s,
        u"STRASSE"_s, u"strasse!"_s, u"STRASSF"_s, u"Straßf"_s, u"ß"_s, u"SS"_s, u"ST"_s, u"ŉ"_s,
        u"ʼN"_s, u"ﬀ"_s, u"FF"_s, u"ǅ"_s, u"Ǆ"_s, u"ǆ"_s, u"𐐨"_s, u"𐐀"_s, u"𐐩"_s,
        QString(QChar(0xD801)), QString(QChar(0xDC28)), u"ä"_s, u"Ä"_s, u"é"_s, u"ω"_s, u"Ω"_s,
        u"ς"_s, u"Σ"_s, u"ΐ"_s, u"i"_s, u"I"_s, u"ı"_s, u"İ"_s, u"€"_s, u"￿"_s };
    for (const QString &a : texts) {
        for (const QString &b : texts) {
            EXPECT_EQ(WideCompareText(a, b), WideCompareStr(WideUpperCase(a), WideUpperCase(b)))
                << a.toStdString() << " / " << b.toStdString();
        }
    }
}

// Texts built from every character whose upper-case form grows, their forms
// and plain letters, sharing prefixes, so that they differ first at growing
// characters in every position: still the comparison of the copies.
TEST(WideCompareText, AgreesWithTheUpperCaseCopiesWhereCharactersGrow)
{
    QList<QChar> alphabet { u'a', u'A', u's', u'S', u'f', u'F', u'i', u'I', u'n', QChar(0x2BC),
        QChar(0x399), QChar(0x308), QChar(0x301), u'ä', u'z' };
    for (int unit = 0; unit < 0x10000; ++unit) {
        // A surrogate is only half a character and has no case mapping of its own.
        if (unit >= 0xD800 && unit < 0xE000)
            continue;
        const QString upper = QString(QChar(char16_t(unit))).toUpper();
        if (upper.size() > 1) {
            alphabet.append(QChar(char16_t(unit)));
            for (QChar c : upper)
                alphabet.append(c);
        }
    }
    // If no growing characters were found, the random texts below would test nothing of interest,
    // so the test stops here.
    ASSERT_GT(alphabet.size(), 100);
    // The fixed seed repeats the same texts in each run, so a failure can be reproduced.
    QRandomGenerator random(210);
    auto randomText = [&](int length) {
        QString text;
        for (int i = 0; i < length; ++i)
            text += alphabet.at(random.bounded(int(alphabet.size())));
        return text;
    };
    for (int round = 0; round < 20000; ++round) {
        const QString prefix = randomText(int(random.bounded(4)));
        QString a = prefix + randomText(int(random.bounded(5)));
        QString b = prefix + randomText(int(random.bounded(5)));
        if (round % 50 == 0)
            b += QChar(0xD801); // a surrogate behind the difference
        // Here b becomes a beginning of the upper-case form of a, which may end in the middle of a
        // grown character. The added 1 keeps the bound above zero when a is empty.
        if (round % 3 == 0)
            b = WideUpperCase(a).left(int(random.bounded(int(a.size()) * 2 + 1)));
        ASSERT_EQ(WideCompareText(a, b), WideCompareStr(WideUpperCase(a), WideUpperCase(b)))
            << a.toStdString() << " / " << b.toStdString();
        // The swapped call catches errors that show only when the growing character is on the
        // other side.
        ASSERT_EQ(WideCompareText(b, a), WideCompareStr(WideUpperCase(b), WideUpperCase(a)))
            << b.toStdString() << " / " << a.toStdString();
    }
}

// The results are exactly -1, 0 or 1. U+10000 sorts before U+FFFF because its first code unit is
// 0xD800, although its code point is larger.
TEST(WideCompareStr, OrdersByCodeUnits)
{
    const struct {
        QString a, b;
        int expected;
    } cases[] = {
        { u"a"_s, u"b"_s, -1 },
        { u"b"_s, u"a"_s, 1 },
        { u"ab"_s, u"abc"_s, -1 },
        { u""_s, u""_s, 0 },
        { u"B"_s, u"a"_s, -1 },
        { u"\U00010000"_s, u"\uFFFF"_s, -1 },
        { u"x"_s, u""_s, 1 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(WideCompareStr(c.a, c.b), c.expected)
            << c.a.toStdString() << " " << c.b.toStdString();
    EXPECT_EQ(WideCompareText(u"abc"_s, u"ABD"_s), -1);
}

TEST(WideStringReplace, ReplacesLeftToRightWithoutOverlap)
{
    // The search goes on behind the match: "aa" is replaced at the start and the single "a" left
    // over no longer matches.
    EXPECT_EQ(WideStringReplace(u"aaa"_s, u"aa"_s, u"b"_s, rfReplaceAll), u"ba"_s);
    EXPECT_EQ(WideStringReplace(u"abab"_s, u"ab"_s, u"x"_s, 0), u"xab"_s);
    EXPECT_EQ(
        WideStringReplace(u"Hallo HALLO hallo"_s, u"hallo"_s, u"-"_s, rfReplaceAll | rfIgnoreCase),
        u"- - -"_s);
    // Kept parts come from the given text, not from an upper-case copy.
    EXPECT_EQ(WideStringReplace(u"aÄbäc"_s, u"Ä"_s, u""_s, rfReplaceAll | rfIgnoreCase), u"abc"_s);
    // The upper-case form "MASSE X" is one character longer, so a position found in it would miss
    // the "x" of the given text.
    EXPECT_EQ(WideStringReplace(u"Maße x"_s, u"X"_s, u"y"_s, rfIgnoreCase), u"Maße y"_s);
    // An empty pattern finds nothing, an empty text gives an empty result.
    EXPECT_EQ(WideStringReplace(u"abc"_s, QString(), u"x"_s, rfReplaceAll), u"abc"_s);
    EXPECT_EQ(WideStringReplace(QString(), u"a"_s, u"x"_s, rfReplaceAll), QString());
    // A replacement that contains the pattern is not searched again.
    EXPECT_EQ(WideStringReplace(u"a.b"_s, u"."_s, u".."_s, rfReplaceAll), u"a..b"_s);
}

TEST(Utf8, ConvertsAndRejectsInvalidBytes)
{
    EXPECT_EQ(WideToUtf8(u"ä€"_s), QByteArray("\xC3\xA4\xE2\x82\xAC"));
    EXPECT_EQ(Utf8ToWide("\xC3\xA4\xE2\x82\xAC"), u"ä€"_s);
    // One invalid byte empties the whole result; the readable "ok " is not delivered.
    EXPECT_EQ(Utf8ToWide("ok \xC3"), QString());
    EXPECT_EQ(Utf8ToWide("\xFF\xFE"), QString());
    EXPECT_EQ(Utf8ToWide("\xEF\xBB\xBFx"), u"\uFEFFx"_s); // nothing lost
    // Only the low byte is kept, so U+0141 turns into 0x41, a plain "A".
    EXPECT_EQ(WideToLowBytes(u"AB\u0141"_s), QByteArray("AB\x41"));
}

TEST(ZeroTerminatedBuffers, StayTerminatedWithinTheirCapacity)
{
    char16_t wide[4];
    // The buffer is filled with non-zero bytes, so a terminator found later must have been written
    // by the function.
    std::memset(wide, 0xAB, sizeof wide);
    WideStrPLCopy(u"abcdef"_s, wide, 4);
    EXPECT_EQ(QStringView(wide), u"abc");
    WideStrPLCopy(QString(), wide, 4);
    EXPECT_EQ(wide[0], 0);
    WideStrCopy(wide, 4, u"xy");
    EXPECT_EQ(WideStrLen(wide), 2);
    EXPECT_EQ(WideStrLen(nullptr), 0);

    char narrow[4];
    // Here the 2 counts characters without the closing zero, so three bytes are written.
    // StrCopyFromString below takes the full buffer size instead and keeps three characters of
    // "longer".
    StrPLCopyFromString(narrow, "abcdef", 2);
    EXPECT_STREQ(narrow, "ab");
    StrCopyFromString(narrow, sizeof narrow, "longer");
    EXPECT_STREQ(narrow, "lon");
    WideStrToAnsiBuf(narrow, sizeof narrow, u"€ä"_s);
    EXPECT_STREQ(narrow, "\x80\xE4");
    EXPECT_EQ(StrCompWithWide("\x80", u"€"_s), 0);
    EXPECT_EQ(StrCompWithWide("abc", u"abd"_s), -1);
    EXPECT_EQ(StringFromPChar("text"), QByteArray("text"));
    EXPECT_EQ(StringFromPChar(nullptr), QByteArray());

    QByteArray a("ab\0cd", 5);
    TrimAtNul(a);
    EXPECT_EQ(a, QByteArray("ab"));
    QString w = u"ab"_s + QChar(u'\0') + u"cd"_s;
    TrimAtNulW(w);
    EXPECT_EQ(w, u"ab"_s);
}

TEST(ZeroTerminatedBuffers, AllocatedBuffersCarryTheirSize)
{
    // The size in bytes stands in the four bytes before the returned pointer: 10 characters of 2
    // bytes plus the 4 of the header give 24. The pointer is therefore not the start of the block
    // and has to go back through WideStrDispose.
    char16_t *buffer = WideStrAlloc(10);
    quint32 header = 0;
    std::memcpy(&header, reinterpret_cast<char *>(buffer) - 4, 4);
    EXPECT_EQ(header, 24u);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(buffer[i], 0);
    WideStrDispose(buffer);

    // Empty text gives a null pointer instead of an empty buffer, so WideStrDispose must accept
    // null.
    EXPECT_EQ(WideStrNew(QString()), nullptr);
    WideStrDispose(nullptr);
    char16_t *copy = WideStrNew(u"Öl"_s);
    EXPECT_EQ(QStringView(copy), u"Öl");
    WideStrDispose(copy);

    char *narrow = StrNewFromString("abc");
    EXPECT_STREQ(narrow, "abc");
    StrDispose(narrow);
}
