/*
 * Checks how URLs are encoded, decoded and compared. Encoding exists for wide text through UTF-8,
 * in a loose form that leaves "%" alone, and for single bytes; decoding takes a flag that selects
 * the UTF-8 reading. The two comparisons are tested with differently written forms of the same
 * address.
 */
#include "foundation/text/zub_url.h"

#include "foundation/core/zub_exception.h"

#include "support/zub_test_support.h"

using namespace Qt::StringLiterals;

TEST(UrlEncode, EscapesUtf8BytesOfUnsafeCharacters)
{
    EXPECT_EQ(UrlEncode(u" "_s), u"%20"_s);
    EXPECT_EQ(UrlEncode(u"ä"_s), u"%C3%A4"_s);
    EXPECT_EQ(UrlEncode(u"C:\\Docs/a-b_c.d"_s), u"C:\\Docs/a-b_c.d"_s);
    EXPECT_EQ(UrlEncode(u"€%#"_s), u"%E2%82%AC%25%23"_s);
    // The surrogate pair must be joined into one four-byte sequence; its halves encoded singly
    // would give six bytes.
    EXPECT_EQ(UrlEncode(u"\U0001F600"_s), u"%F0%9F%98%80"_s);
}

TEST(UrlEncode, LooseAndByteFlavours)
{
    // "%" stays and "-" is escaped; bytes are Windows-1252 characters
    EXPECT_EQ(UrlEncodeLoose("%41-\xE4 \x80"), QByteArray("%41%2D%C3%A4%20%E2%82%AC"));
    EXPECT_EQ(UrlEncodeBytes("%-\xE4/x"), QByteArray("%25%2D%E4/x"));
}

TEST(UrlDecode, ReadsEscapesInBothFlavours)
{
    // An escape cut off at the end of the text is dropped without an error, unlike the invalid
    // digits further down, which raise one.
    const struct {
        QString text;
        bool utf8;
        QString expected;
    } cases[] = {
        { u"%41"_s, false, u"A"_s },
        { u"abc%"_s, false, u"abc"_s },
        { u"abc%4"_s, true, u"abc"_s },
        { u"a%20b"_s, true, u"a b"_s },
        { u"%C3%A4"_s, true, u"ä"_s },
        { u"%C3%A4"_s, false, u"Ã¤"_s },
        { u"%80%e4"_s, false, u"€ä"_s },
        { u"%E2%82%AC"_s, true, u"€"_s },
        { u"%E4"_s, true, u"ä"_s }, // not UTF-8: the Windows-1252 reading stays
        { u"ä%20x"_s, false, u"ä x"_s },
    };
    for (const auto &c : cases)
        EXPECT_EQ(UrlDecode(c.text, c.utf8), c.expected) << c.text.toStdString();
    // every character survives encoding and decoding
    const QString mixed = u"Teile/Größe 5 € 中 \U0001F600 100%"_s;
    // The closing "%" survives only because encoding writes it as "%25"; left bare, it would be
    // dropped as a cut-off escape.
    EXPECT_EQ(UrlDecode(UrlEncode(mixed), true), mixed);
    try {
        UrlDecode(u"x%ZZ"_s, false);
        FAIL() << "no error raised";
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.WideMessage(), u"'$ZZ' ist kein gültiger Integerwert"_s);
    }
}

TEST(SameUrl, ComparesEncodedFormsWithoutCaseAndFilePrefix)
{
    EXPECT_TRUE(SameUrl("file:///C:/Docs/a b.pdf", "C:/docs/A%20B.PDF"));
    EXPECT_TRUE(SameUrl("FILE:///x.htm", "file:///X.HTM"));
    EXPECT_FALSE(SameUrl("C:/docs/a.pdf", "C:/docs/b.pdf"));
}

TEST(UrlsOverlap, CutsAnchorsAndUnifiesSlashes)
{
    EXPECT_TRUE(UrlsOverlap("docs\\a.htm#teil", "docs/a.htm"));
    // A relative path overlaps with a full address that contains it.
    EXPECT_TRUE(UrlsOverlap("http://h/docs/a.htm", "docs/a.htm#x"));
    EXPECT_FALSE(UrlsOverlap("a/b.htm", "c/d.htm"));
}
