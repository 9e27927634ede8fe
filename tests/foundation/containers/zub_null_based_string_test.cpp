/*
 * Checks the conversion of string lists to and from one flat buffer, in a wide and a byte form. An
 * item is stored as the tag s, its text and a NUL, and one more NUL ends the list, so an item
 * can't contain a NUL itself. Writers into a caller's buffer return the size they need, and write
 * nothing if it doesn't fit. Readers replace the content of the target list and raise on malformed
 * input, but keep the items read up to that point.
 */
#include "foundation/containers/zub_null_based_string.h"

#include "foundation/core/zub_exception.h"

#include "support/zub_test_support.h"

#include <cstring>

using namespace Qt::StringLiterals;

namespace
{

// One list with the exact buffer expected for it in both forms; wide and bytes include the closing
// NULs.
struct RoundTripCase {
    const char *name;
    QStringList items;
    std::u16string wide;
    QByteArray bytes;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of a dump of the
// object's bytes.
void PrintTo(const RoundTripCase &c, std::ostream *os)
{
    *os << c.name;
}

class NullBasedStringRoundTrip : public ::testing::TestWithParam<RoundTripCase>
{
};

TEST_P(NullBasedStringRoundTrip, WideAndAnsiForms)
{
    const RoundTripCase &c = GetParam();
    const TNullBasedString buffer = ListToNullBasedString(c.items);
    ASSERT_TRUE(buffer);
    EXPECT_EQ(std::u16string(buffer.get(), c.wide.size()), c.wide);

    QStringList read { u"stale"_s };
    NullBasedStringToList(buffer.get(), read);
    EXPECT_EQ(read, c.items);

    char bytes[64];
    // Fills the buffer with a value that the lists don't contain, so that a write beyond the end
    // shows up.
    std::memset(bytes, 0x7F, sizeof bytes);
    const qsizetype needed = WideListToAnsiNullBasedString(bytes, sizeof bytes, c.items, false);
    // Has to be an ASSERT, as needed is used as a length and an index below.
    ASSERT_EQ(needed, c.bytes.size());
    EXPECT_EQ(QByteArray(bytes, needed), c.bytes);
    EXPECT_EQ(bytes[needed], 0x7F) << "nothing written past the list";

    QStringList readAnsi { u"stale"_s };
    AnsiNullBasedStringToWideList(bytes, readAnsi, false);
    EXPECT_EQ(readAnsi, c.items);
}

// The lengths are given explicitly because the literals contain NULs. An empty list is two NULs,
// and a list with one empty item differs from it just by the tag in front.
INSTANTIATE_TEST_SUITE_P(Lists, NullBasedStringRoundTrip,
    ::testing::Values(RoundTripCase { "TwoItems", { u"A"_s, u"BC"_s },
                          std::u16string(u"sA\0sBC\0\0", 8), QByteArray("sA\0sBC\0\0", 8) },
        RoundTripCase { "EmptyList", {}, std::u16string(u"\0\0", 2), QByteArray("\0\0", 2) },
        RoundTripCase {
            "OneEmptyItem", { QString() }, std::u16string(u"s\0\0", 3), QByteArray("s\0\0", 3) }),
    [](const ::testing::TestParamInfo<RoundTripCase> &info) {
        // GoogleTest appends this to the test name, so names must be unique and consist of
        // letters, digits and underscores.
        return std::string(info.param.name);
    });

TEST(NullBasedString, Writer_CutsItemsAtNulAndKeepsNoList)
{
    const QStringList items { u"ab"_s + QChar(0) + u"cd"_s, u"ä€"_s };
    const TNullBasedString buffer = ListToNullBasedString(items);
    QStringList read;
    NullBasedStringToList(buffer.get(), read);
    EXPECT_EQ(read, (QStringList { u"ab"_s, u"ä€"_s }));

    EXPECT_EQ(ListToNullBasedString(nullptr), nullptr);
    read = { u"stale"_s };
    // A null buffer reads as an empty list and still clears the target.
    NullBasedStringToList(nullptr, read);
    EXPECT_TRUE(read.isEmpty());

    QByteArrayList ansi;
    const QByteArrayList withNul { QByteArray("ab\0cd", 5) };
    char bytes[8];
    // The size counts the cut item: s, a, b, NUL, NUL makes 5.
    EXPECT_EQ(AnsiListToNullBasedString(bytes, sizeof bytes, withNul), 5);
    AnsiNullBasedStringToList(bytes, ansi);
    EXPECT_EQ(ansi, QByteArrayList { "ab" });
}

TEST(NullBasedString, Readers_RaiseOnBadTagAfterKeepingItems)
{
    // The escape ends after the 0, so a NUL is followed by the characters x and B. The x stands
    // where a tag is expected.
    const char16_t wide[] = u"sA\0xB\0\0";
    QStringList list;
    try {
        NullBasedStringToList(wide, list);
        FAIL() << "no error";
    } catch (const QKException &e) {
        EXPECT_EQ(e.WideMessage(), u"Wrong Format NullBasedString"_s);
    }
    EXPECT_EQ(list, QStringList { u"A"_s });

    QByteArrayList ansiFromWide;
    EXPECT_THROW(NullBasedStringToAnsiList(wide, ansiFromWide), QKException);
    EXPECT_EQ(ansiFromWide, QByteArrayList { "A" });

    // Here the bad tag t comes after two complete items, and both are kept.
    const char bytes[] = "sA\0sB\0t\0";
    QByteArrayList ansi;
    EXPECT_THROW(AnsiNullBasedStringToList(bytes, ansi), QKException);
    EXPECT_EQ(ansi, (QByteArrayList { "A", "B" }));
}

TEST(NullBasedString, Readers_StopAtTheCapacity)
{
    // No end marker within the buffer the caller vouches for.
    const char16_t wide[] = { u's', u'A', 0, u's', u'B', u'C', u'D' };
    QStringList list;
    // The capacity counts characters, not bytes. The first 6 end after C, so the second item has
    // no NUL within reach and is not added.
    EXPECT_THROW(NullBasedStringToList(wide, list, 6), QKException);
    EXPECT_EQ(list, QStringList { u"A"_s });

    const char bytes[] = { 's', 'A', 0, 's', 'B', 0 };
    QByteArrayList ansi;
    // Both items are complete here, but the NUL that ends the list is missing, so the reader
    // raises after adding them.
    EXPECT_THROW(AnsiNullBasedStringToList(bytes, ansi, sizeof bytes), QKException);
    EXPECT_EQ(ansi, (QByteArrayList { "A", "B" }));

    const char complete[] = { 's', 'A', 0, 0 };
    // The closing NUL may be the very last byte of the capacity. The A and B left from the failed
    // read are replaced.
    AnsiNullBasedStringToList(complete, ansi, sizeof complete);
    EXPECT_EQ(ansi, QByteArrayList { "A" });
}

TEST(NullBasedString, AnsiWriter_NeverWritesPastTheCapacity)
{
    const QByteArrayList items { "part-1", "", "part-22" };
    const qsizetype needed = AnsiNullBasedStringSize(items);
    // Each item costs its length plus a tag and a NUL, and the list one more NUL: 8 + 2 + 9 + 1 =
    // 20.
    EXPECT_EQ(needed, (6 + 2) + (0 + 2) + (7 + 2) + 1);

    QByteArray buffer(needed + 4, '\x7F');
    // One byte too few: the return value is still the full size, which lets a caller allocate and
    // try again.
    EXPECT_EQ(AnsiListToNullBasedString(buffer.data(), needed - 1, items), needed);
    EXPECT_EQ(buffer, QByteArray(needed + 4, '\x7F')) << "a short buffer stays untouched";
    // With no buffer and capacity 0 the call is a pure size query.
    EXPECT_EQ(AnsiListToNullBasedString(nullptr, 0, items), needed);

    EXPECT_EQ(AnsiListToNullBasedString(buffer.data(), needed, items), needed);
    EXPECT_EQ(buffer.mid(needed), QByteArray(4, '\x7F'));
    QByteArrayList read;
    AnsiNullBasedStringToList(buffer.constData(), read, needed);
    EXPECT_EQ(read, items);
}

TEST(NullBasedString, AnsiForms_ChooseTheEncoding)
{
    const QStringList items { u"Maß €"_s };
    char bytes[32];
    // In Windows-1252 each of the five characters is one byte; the tag and two NULs make 8.
    ASSERT_EQ(WideListToAnsiNullBasedString(bytes, sizeof bytes, items, false), 8);
    EXPECT_EQ(QByteArray(bytes, 8), QByteArray("sMa\xDF \x80\0\0", 8));

    const qsizetype utf8Size = WideListToAnsiNullBasedString(bytes, sizeof bytes, items, true);
    // Skips the tag in front and leaves out the two NULs at the end. In UTF-8 the text takes 8
    // bytes, so utf8Size is 11.
    EXPECT_EQ(QByteArray(bytes + 1, utf8Size - 3), items.at(0).toUtf8());
    QStringList read;
    AnsiNullBasedStringToWideList(bytes, read, true);
    EXPECT_EQ(read, items);
}

TEST(NullBasedString, Growth_FollowsTheSteps)
{
    // The steps grow with the size: 512 up to 2048, then 4096 up to 18432, then 16384.
    std::vector<qsizetype> steps { 512 };
    while (steps.back() < 40000)
        steps.push_back(NextNullBasedStringCapacity(steps.back()));
    EXPECT_EQ(steps,
        (std::vector<qsizetype> {
            512, 1024, 1536, 2048, 6144, 10240, 14336, 18432, 34816, 51200 }));

    // A list whose buffer needs n characters: "s", n - 3 characters, NUL, NUL.
    const struct {
        qsizetype characters;
        qsizetype capacity;
    } sizes[] = { { 3, 512 }, { 256, 512 }, { 257, 1024 }, { 600, 1536 }, { 1024, 2048 },
        { 1025, 6144 }, { 3000, 6144 }, { 9000, 18432 }, { 9217, 34816 } };
    // The capacity is in bytes and a character takes two: 256 characters fill 512 exactly, while
    // 257 need 514 and move up to 1024.
    for (const auto &size : sizes) {
        const QString item(size.characters - 3, QLatin1Char('x'));
        qsizetype capacity = 0;
        const TNullBasedString buffer = ListToNullBasedString(QStringList { item }, &capacity);
        EXPECT_EQ(capacity, size.capacity) << size.characters << " characters";
        QStringList read;
        // Halved because the reader counts in characters.
        NullBasedStringToList(buffer.get(), read, capacity / 2);
        EXPECT_EQ(read, QStringList { item });
    }
}

} // namespace
