/*
 * Checks the conversion between plain text and small HTML labels, along with helpers for picture
 * references, alignment, colour, links and path names. Text counts as HTML only when it begins
 * with the html tag and ends with its closing tag, and several helpers return other text
 * unchanged. The conversion to a label and back is expected to lose nothing for the texts tried
 * here.
 */
#include "foundation/text/zub_html_snippets.h"

#include "support/zub_test_support.h"

using namespace Qt::StringLiterals;

namespace
{

// The first flag turns blanks into hard blanks, the second turns line breaks into br tags. With
// both off, CR and LF vanish; with only the first on, a CR LF pair becomes a single hard blank.
TEST(TextToHtml, EscapesAndLineBreaks)
{
    EXPECT_EQ(TextToHtml(u"a<ä"_s, false, false), u"a&#60;&#228;"_s);
    EXPECT_EQ(TextToHtml(u"\"&>"_s, false, false), u"&#34;&#38;&#62;"_s);
    EXPECT_EQ(TextToHtml(u"a b\r\nc\r\n"_s, false, true), u"a b<br>c<br>"_s);
    EXPECT_EQ(TextToHtml(u"a b\r\nc"_s, true, false), u"a&#160;b&#160;c"_s);
    EXPECT_EQ(TextToHtml(u"a\r\nb\nc\rd"_s, false, false), u"abcd"_s);
    // A character outside the basic plane is one reference.
    EXPECT_EQ(TextToHtml(u"😀"_s, false, false), u"&#128512;"_s);
    EXPECT_EQ(TextToHtmlLabel(u"x y"_s), u"<html>x&#160;y</html>"_s);
}

TEST(HtmlToText, TagsBreaksAndReferences)
{
    // Reference 160 comes back as an ordinary blank, which the round trip below depends on.
    EXPECT_EQ(HtmlToText(u"<html>a<br>b&#160;&#228;</html>"_s), u"a\r\nb ä"_s);
    EXPECT_EQ(HtmlToText(u"<html><font color=\"#ff0000\">x</font></html>"_s), u"x"_s);
    // A reference that is not a number stops the decoding there.
    EXPECT_EQ(HtmlToText(u"&#60;&#xyz;&#62;"_s), u"<&#xyz;&#62;"_s);
    // Without the closing semicolon it is no reference, and the text stays as it is.
    EXPECT_EQ(HtmlToText(u"a &#60 b"_s), u"a &#60 b"_s);
    // A "<" without a later ">" ends the tag removal.
    EXPECT_EQ(HtmlToText(u"<b>x</b> < y"_s), u"x < y"_s);
}

TEST(HtmlToText, ReversesTextToHtml)
{
    // The second text holds a literal reference. Its "&" is escaped to "&#38;", so decoding must
    // happen once only; a second pass would turn "&#60;" into "<".
    const QString texts[]
        = { u"a < b & c > d"_s, u"literal &#60; stays"_s, u"Größe 😀\r\nZeile"_s, u"\"quoted\""_s };
    for (const QString &text : texts)
        EXPECT_EQ(HtmlToText(TextToHtmlLabel(text)), text);
}

TEST(HtmlWrap, FrameChecks)
{
    EXPECT_TRUE(IsHtmlText(u"<html>x</html>"_s));
    EXPECT_FALSE(IsHtmlText(u" <html>x</html>"_s));
    EXPECT_FALSE(IsHtmlText(u"<html>x"_s));
    EXPECT_EQ(HtmlWrap(u"x"_s, false), u"x"_s);
    // Frames that follow each other are all removed and their contents joined.
    EXPECT_EQ(HtmlUnwrap(u"<html>a</html><html>b</html>"_s), u"ab"_s);
    EXPECT_EQ(HtmlUnwrap(u"a</html>"_s), u"a</html>"_s);
    EXPECT_TRUE(HasHtmlImage(HtmlImage(u"p"_s)));
    EXPECT_EQ(HtmlImage(u"pic"_s, true), u"<html><img src=\"pic\"></html>"_s);
}

// -1 gives the whole source. 0 gives what follows the first separator, 1 what follows the second,
// and an index past the last separator gives the whole source again. A semicolon separates like a
// comma.
TEST(HtmlImageSource, FieldsOfThePictureReference)
{
    const QString text = u"<html><img src=\"p,1,BOOL_TRUE\"> x</html>"_s;
    EXPECT_EQ(HtmlImageSource(text, -1), u"p,1,BOOL_TRUE"_s);
    EXPECT_EQ(HtmlImageSource(text, 1), u"BOOL_TRUE"_s);
    EXPECT_EQ(HtmlImageSource(text, 0), u"1,BOOL_TRUE"_s);
    EXPECT_EQ(HtmlImageSource(text, 2), u"p,1,BOOL_TRUE"_s);
    EXPECT_EQ(HtmlImageSource(u"<html><img src=\"p;1,BOOL_X\"></html>"_s, 1), u"BOOL_X"_s);
    EXPECT_EQ(HtmlImageSource(u"<img src=\"p\">"_s, -1), QString());
    EXPECT_EQ(HtmlImageSource(u"<html>no picture</html>"_s, -1), QString());

    EXPECT_EQ(HtmlImageSources(u"<html><img src=\"a\"></html><html>x</html>"
                               "<html><img src=\"b\"></html>"_s),
        u"a;b"_s);
}

// A check box picture gives its last field without the "BOOL_" prefix, several are joined with
// semicolons. The flag turns line breaks into blanks.
TEST(HtmlLabelToText, CheckBoxValuesThenText)
{
    EXPECT_EQ(HtmlLabelToText(u"<html><img src=\"c,0,BOOL_TRUE\"></html>"_s, false), u"TRUE"_s);
    EXPECT_EQ(HtmlLabelToText(u"<html>a<br>b</html>"_s, true), u"a b"_s);
    EXPECT_EQ(HtmlLabelToText(u"<html>a<br>b</html>"_s, false), u"a\r\nb"_s);
    EXPECT_EQ(HtmlLabelToText(u"<html><img src=\"c,0,BOOL_TRUE\"></html>"
                              "<html><img src=\"c,0,BOOL_FALSE\"></html>"_s,
                  false),
        u"TRUE;FALSE"_s);
    EXPECT_EQ(HtmlLabelToText(u"plain <b>"_s, true), u"plain <b>"_s);
}

TEST(HtmlAlign, ParagraphColourAndLink)
{
    EXPECT_EQ(HtmlAlign(u"plain"_s, HtmlAlignLeft), u"plain"_s);
    EXPECT_EQ(
        HtmlAlign(u"<html>x</html>"_s, HtmlAlignLeft), u"<html><p align=\"left\">x</p></html>"_s);
    EXPECT_EQ(
        HtmlAlign(u"<html>x</html>"_s, HtmlAlignRight), u"<html><p align=\"right\">x</p></html>"_s);
    // A value that is neither left nor right is centred.
    EXPECT_EQ(HtmlAlign(u"<html>x</html>"_s, 0), u"<html><p align=\"center\">x</p></html>"_s);
    // The "%1" must survive, so that a caller can still fill it in afterwards.
    EXPECT_EQ(HtmlFontColor(u"<html>%1</html>"_s, QColor(255, 0, 0)),
        u"<html><font color=\"#ff0000\">%1</font></html>"_s);
    EXPECT_EQ(HtmlFontColor(u"plain"_s, QColor(255, 0, 0)), u"plain"_s);
    EXPECT_EQ(HtmlLink(u"Text"_s, u"http://host/x"_s), u"<a href=\"http://host/x\">Text</a>"_s);
}

TEST(EscapeToPathName, KeepsSafeBytes)
{
    // An underscore starts an escape, so a real one is doubled. The drive's colon and the
    // backslash stay, while a blank becomes "_20".
    EXPECT_EQ(EscapeToPathName(u"C:\\a_b c"_s), u"C:\\a__b_20c"_s);
    // A colon after the second character is escaped, and "ä" is written as its two UTF-8 bytes, C3
    // and A4.
    EXPECT_EQ(EscapeToPathName(u"ab:c/ä~.-"_s), u"ab_3Ac_2F_C3_A4~.-"_s);
}

} // namespace
