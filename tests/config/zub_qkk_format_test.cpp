// The configuration file format: escaping, reading rules, value encoding, key
// paths, and golden files written and read back byte by byte.

#include "config/zub_config_xml_fast.h"
#include "config/zub_qkk_connector.h"
#include "foundation/core/zub_exception.h"

#include "config_golden_cases.h"
#include "config_test_util.h"

#include <QBuffer>
#include <QRandomGenerator>

#include <functional>

using namespace Qt::StringLiterals;
using namespace configtest;

namespace
{

// --- the escaping rule --------------------------------------------------------

struct EscapeCase : NamedRow {
    // Given as UTF-16 characters, while written holds the exact UTF-8 bytes expected, so the
    // encoding step is compared along with the escaping.
    QString text;
    QByteArray written;
};

using QKKEscapeTest = testing::TestWithParam<EscapeCase>;

TEST_P(QKKEscapeTest, WritesTheFixedBytes)
{
    EXPECT_EQ(QKKEscape(GetParam().text), GetParam().written);
}

// A tab survives only in a text that holds no other control character. Once one occurs, as in a,
// U+0001, tab, b, each of the two becomes a blank and the result is a, two blanks, b. CR and LF do
// not count as such controls: they become character references. The literal for Größe is split in
// two because \x9F followed directly by e would be read as one longer hex escape.
INSTANTIATE_TEST_SUITE_P(Rule, QKKEscapeTest,
    testing::Values(EscapeCase { "plain", u"abc 123"_s, "abc 123" },
        EscapeCase { "markup", u"&\"'<>"_s, "&amp;&quot;&apos;&lt;&gt;" },
        EscapeCase { "non_ascii_as_utf8", u"Größe €"_s,
            "Gr\xC3\xB6\xC3\x9F"
            "e \xE2\x82\xAC" },
        EscapeCase { "line_breaks", u"a\r\nb\nc"_s, "a&#x0D;&#x0A;b&#x0A;c" },
        EscapeCase { "tab_alone_stays", u"a\tb"_s, "a\tb" },
        EscapeCase { "controls_and_tab_become_blanks", u"a\u0001\tb"_s, "a  b" },
        EscapeCase { "tab_before_a_control_becomes_blank", u"a\tb\u001F"_s, "a b " },
        EscapeCase { "controls_after_line_breaks", u"\u0001\r\n<"_s, " &#x0D;&#x0A;&lt;" }),
    RowName);

// --- reading rules ------------------------------------------------------------

struct ReadCase : NamedRow {
    // Markup placed inside the root element R, so a case may hold several elements, white space or
    // CDATA.
    QByteArray xml;
    // The path starts below the root: the element a inside R is found as "a", not as "R\a".
    QString key;
    QString text; // the node's text after parsing
    QString attributeValue; // the attribute "v" when not empty
};

using QKKReadTest = testing::TestWithParam<ReadCase>;

// Feeds one snippet through a complete parse, so what is compared is the joint result of the XML
// reader's line end handling and the connector's own text rules.
TEST_P(QKKReadTest, BuildsTextAsTheFormatSays)
{
    const ReadCase &c = GetParam();
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<R>" + c.xml + "</R>";
    QBuffer buffer(&xml);
    buffer.open(QIODevice::ReadOnly);
    TQKKConnector connector;
    QStringList errors;
    ASSERT_TRUE(connector.Parse(&buffer, errors, u"case.qkk"_s))
        << errors.join(u'\n').toStdString();
    const TQKKNodeElement *node = connector.FindNode(c.key);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Text(), c.text);
    // An empty expected value means that no attribute is looked at, so a case in this table cannot
    // demand an attribute that is present but empty.
    if (!c.attributeValue.isEmpty()) {
        QString value;
        ASSERT_TRUE(connector.GetAttribute(c.key, u"v"_s, value));
        EXPECT_EQ(value, c.attributeValue);
    }
}

// Line feeds standing alone at either end of a text are dropped, even when written as character
// references, and one inside becomes CR LF. A line feed that follows a CR belongs to a pair and
// stays, which is why "sx&#x0D;&#x0A;" keeps its end. Attributes follow another rule: their line
// feed stays a bare LF. Blanks directly before text are kept, while a run of white space that ends
// at a child element is dropped.
INSTANTIATE_TEST_SUITE_P(Rules, QKKReadTest,
    testing::Values(ReadCase { "trailing_lf_removed", "<a>sx\n\n</a>", u"a"_s, u"sx"_s, {} },
        ReadCase { "leading_lf_removed", "<a>&#x0A;&#x0A;sx</a>", u"a"_s, u"sx"_s, {} },
        ReadCase { "crlf_kept", "<a>sx&#x0D;&#x0A;y</a>", u"a"_s, u"sx\r\ny"_s, {} },
        ReadCase { "lf_becomes_crlf", "<a>sx&#x0A;y</a>", u"a"_s, u"sx\r\ny"_s, {} },
        ReadCase { "literal_line_break", "<a>sx\r\ny</a>", u"a"_s, u"sx\r\ny"_s, {} },
        ReadCase { "cr_alone_kept", "<a>sx&#x0D;y</a>", u"a"_s, u"sx\ry"_s, {} },
        ReadCase { "trailing_crlf_kept", "<a>sx&#x0D;&#x0A;</a>", u"a"_s, u"sx\r\n"_s, {} },
        ReadCase { "entities", "<a>s&lt;&amp;&gt;&apos;&quot;</a>", u"a"_s, u"s<&>'\""_s, {} },
        ReadCase { "cdata", "<a><![CDATA[s<b>]]></a>", u"a"_s, u"s<b>"_s, {} },
        ReadCase { "white_space_before_text_skipped", "<a>\r\n  <b>sy</b>  sx</a>", u"a"_s,
            u"  sx"_s, {} },
        ReadCase { "attribute_decoded_once", "<a v=\"&amp;lt;\">s</a>", u"a"_s, u"s"_s, u"&lt;"_s },
        ReadCase {
            "attribute_line_break", "<a v=\"x&#x0A;y\"></a>", u"a"_s, QString(), u"x\ny"_s }),
    RowName);

TEST(QKKConnector, Parse_KeepsTheOldTreeAndReportsAnError)
{
    TQKKConnector connector;
    connector.SetText(u"A\\B"_s, u"skept"_s);
    // The element a is never closed, so the error shows up only after the parser has already gone
    // through the root and some text. A half-built tree must not replace the one in use.
    QByteArray broken = "<?xml version=\"1.0\"?><R><a>sx</R>";
    QBuffer buffer(&broken);
    buffer.open(QIODevice::ReadOnly);
    QStringList errors;
    EXPECT_FALSE(connector.Parse(&buffer, errors, u"broken.qkk"_s));
    // Asserted rather than expected, because first() on an empty list is undefined.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().contains(u"broken.qkk"_s));
    EXPECT_EQ(connector.GetText(u"A\\B"_s, QString()), u"skept"_s);
}

// --- reading back what was written -----------------------------------------------

// The tree as one text: names, attributes and texts, every character shown.
QString DumpTree(const TQKKNodeElement &node)
{
    // Values stand in square brackets so that leading, trailing or lone blanks make two dumps
    // differ. The element's text comes before its children, so the dump does not show where among
    // the children the text stood.
    QString out = u'<' + node.Name();
    for (const TQKKNodeElement::Attribute &attribute : node.Attributes())
        out += u' ' + attribute.first + u"=["_s + attribute.second + u']';
    out += u">["_s + node.Text() + u']';
    // Children are dumped recursively in document order, so two trees that differ just in the
    // order of siblings give different dumps.
    for (const auto &child : node.Children())
        out += DumpTree(*child);
    return out + u"</>"_s;
}

// The two answers may differ in one direction only. Judging a tree as changed when it would in
// fact survive costs an extra parse, as with the tab in a text. Judging it unchanged when the file
// reads differently would leave the tree in memory and the file apart, so no row may have both
// flags true.
struct ReadBackCase : NamedRow {
    std::function<void(TQKKConnector &)> change;
    bool unchanged; // what ParsesBackUnchanged answers
    bool parseChanges; // whether a parse of the written bytes gives another tree
};

using QKKReadBackTest = testing::TestWithParam<ReadBackCase>;

// A tree judged to parse back unchanged must do so; the others show why the
// write reads them back.
TEST_P(QKKReadBackTest, JudgesWhetherTheWrittenTreeParsesBackUnchanged)
{
    // Each change is applied to the same small tree, which already holds an attribute, markup
    // characters, quotes and non-ASCII text. The row plain_values shows that this base alone is
    // judged unchanged, so another answer comes from the row's own change.
    const ReadBackCase &c = GetParam();
    TQKKConnector connector;
    connector.Root().SetAttribute(u"Version"_s, u"1.1"_s);
    connector.SetText(u"Ansicht\\Breite"_s, u"i120"_s);
    connector.SetText(u"Ansicht\\Titel"_s, u"sA & B <C> \"'x'\" Größe €"_s);
    c.change(connector);
    EXPECT_EQ(connector.ParsesBackUnchanged(), c.unchanged);

    TQKKConnector parsed;
    QStringList errors;
    const bool parses = parsed.Parse(connector.SaveToBytes(), errors, u"back.qkk"_s);
    // Bytes that do not parse at all count as a changed tree, which is how the row with the empty
    // attribute name gets its true.
    EXPECT_EQ(!parses || DumpTree(parsed.Root()) != DumpTree(connector.Root()), c.parseChanges)
        << DumpTree(parsed.Root()).toStdString() << errors.join(u'\n').toStdString();
}

// Some rows differ for reasons in the format: a literal tab in an attribute is normalised to a
// blank by XML, a control character is written as a blank, and a text of blanks alone is skipped
// on reading. The text LF sa LF b LF comes back as sa CR LF b. Umlauts are accepted in a text but
// make the judgement cautious in an element name, although that tree does read back the same.
INSTANTIATE_TEST_SUITE_P(Trees, QKKReadBackTest,
    testing::Values(ReadBackCase { "plain_values", [](TQKKConnector &) {}, true, false },
        ReadBackCase { "attributes_and_empty_elements",
            [](TQKKConnector &c) {
                // Covers digits, underscore, dot and hyphen in a name, and blanks at both ends of
                // an attribute value, which must survive here although a text of blanks does not.
                c.SetAttribute(u"Liste\\Spalte_1.a-b"_s, u"Breite"_s, u" 12 & <13> "_s);
                c.SetText(u"Liste\\Leer"_s, QString());
            },
            true, false },
        ReadBackCase { "text_of_blanks_only",
            [](TQKKConnector &c) { c.SetText(u"A\\B"_s, u"   "_s); }, false, true },
        ReadBackCase { "tab", [](TQKKConnector &c) { c.SetText(u"A\\B"_s, u"sa\tb"_s); },
            false, false },
        ReadBackCase { "tab_in_an_attribute",
            [](TQKKConnector &c) { c.SetAttribute(u"A"_s, u"v"_s, u"a\tb"_s); }, false, true },
        ReadBackCase { "control_character",
            [](TQKKConnector &c) { c.SetText(u"A\\B"_s, u"sa\u0001b"_s); }, false, true },
        ReadBackCase { "line_breaks",
            [](TQKKConnector &c) { c.SetText(u"A\\B"_s, u"\nsa\nb\n"_s); }, false, true },
        ReadBackCase { "text_beside_children",
            [](TQKKConnector &c) {
                // A gets both a text and a child element. The judgement is cautious about this
                // mixture even though the dump after parsing is the same.
                c.SetText(u"A"_s, u"sx"_s);
                c.SetText(u"A\\B"_s, u"sy"_s);
            },
            false, false },
        ReadBackCase { "lone_surrogate",
            [](TQKKConnector &c) { c.SetText(u"A\\B"_s, QString(QChar(0xD800))); }, false, true },
        ReadBackCase { "empty_attribute_name", // the file does not parse
            [](TQKKConnector &c) { c.SetAttribute(u"A"_s, QString(), u"x"_s); }, false, true },
        ReadBackCase { "name_with_umlaut",
            [](TQKKConnector &c) { c.SetText(u"Größe"_s, u"s1"_s); }, false, false }),
    RowName);

// A change whose tree parses back unchanged is not parsed again, and the file
// still holds it; one that does not parse back unchanged reads as the file.
TEST(QKKReadBack, WriteKeepsTheTreeOrTakesTheFilesReading)
{
    const QString path = NewFolder() + u"/back.cfg"_s;
    TZubConfigXMLFast config;
    config.OpenFile(path);
    config.WriteString(u"A\\B"_s, u"eins"_s);
    const TQKKNodeElement *node = config.Connector().FindNode(u"A\\B"_s);
    config.WriteString(u"A\\C"_s, u"zwei"_s);
    // The same address shows that the second write did not rebuild the tree, so pointers to nodes
    // outlive such a write.
    EXPECT_EQ(config.Connector().FindNode(u"A\\B"_s), node);
    // The control character reaches the file as a blank, so the tree must take that blank over
    // too: the stored text is the type letter s, then drei and a blank. The pointer fetched before
    // is not used again after this write.
    config.WriteString(u"A\\D"_s, u"drei\u0001"_s);
    EXPECT_EQ(config.Connector().GetText(u"A\\D"_s, QString()), u"sdrei "_s);

    // A second object reading the same file must agree with the first on each key, including the
    // one whose text was altered by the writing.
    TZubConfigXMLFast reread;
    reread.OpenFile(path);
    for (const QString &key : { u"A\\B"_s, u"A\\C"_s, u"A\\D"_s })
        EXPECT_EQ(reread.Connector().GetText(key, QString()), config.Connector().GetText(key, QString()))
            << key.toStdString();
}

// --- typed values ----------------------------------------------------------------

struct ValueCase : NamedRow {
    // The stored text as it stands in the element, with the type letter in front of the value: i5
    // is the integer 5, s5 the text 5.
    QString raw;
    QString asString; // ReadString with default "DEF"
    int asInteger; // ReadInteger with default -1
    bool asBool; // ReadBool with default true
    QStringList asList; // ReadStrings
    // -1 serves as the mark for "no type"; the reading side of the test puts it in whenever
    // ReadRawData answers false, whatever was left in the variable.
    int type; // ReadRawData type, -1 when it answers false
};

using ConfigValueTest = testing::TestWithParam<ValueCase>;

TEST_P(ConfigValueTest, ReadsTheTypedValue)
{
    const ValueCase &c = GetParam();
    TZubConfigXMLFast config; // no file: the tree alone
    // Set directly on the tree, so that malformed values which the typed write methods would not
    // produce can be tested too.
    config.Connector().SetText(u"K"_s, c.raw);
    EXPECT_EQ(config.ReadString(u"K"_s, u"DEF"_s), c.asString);
    EXPECT_EQ(config.ReadInteger(u"K"_s, -1), c.asInteger);
    // With true as the default, a true answer may be the default or a value that was read. A false
    // answer can come only from the stored text.
    EXPECT_EQ(config.ReadBool(u"K"_s, true), c.asBool);
    EXPECT_EQ(config.ReadStrings(u"K"_s), c.asList);
    int type = -1;
    QString text;
    EXPECT_EQ(config.ReadRawData(u"K"_s, type, text) ? type : -1, c.type);
}

// The type follows from the letter alone: i5x and i2147483648, one more than a 32-bit int can
// hold, are still reported as integers although ReadInteger falls back to -1. White space around
// the whole raw text is cut before the letter is looked at, while blanks inside the value stay.
// Lists are split at the bars first and decoded afterwards, so #007C inside an item does not split
// it. An escape is # with exactly four hex digits: #00231 gives # followed by 1.
INSTANTIATE_TEST_SUITE_P(Types, ConfigValueTest,
    testing::Values(ValueCase { "integer", u"i5"_s, u"DEF"_s, 5, true, {}, cvtInteger },
        ValueCase { "integer_negative", u"i-12"_s, u"DEF"_s, -12, true, {}, cvtInteger },
        ValueCase {
            "integer_beyond_32_bits", u"i2147483648"_s, u"DEF"_s, -1, true, {}, cvtInteger },
        ValueCase { "integer_no_number", u"i5x"_s, u"DEF"_s, -1, true, {}, cvtInteger },
        ValueCase { "text", u"s5"_s, u"5"_s, -1, true, {}, cvtString },
        ValueCase { "text_trimmed", u" \r\n sa b \t"_s, u"a b"_s, -1, true, {}, cvtString },
        ValueCase { "bool_False", u"bFalse"_s, u"DEF"_s, -1, false, {}, cvtBoolean },
        ValueCase { "bool_FALSE_is_true", u"bFALSE"_s, u"DEF"_s, -1, true, {}, cvtBoolean },
        ValueCase { "bool_true_is_true", u"btrue"_s, u"DEF"_s, -1, true, {}, cvtBoolean },
        ValueCase { "list_escapes", u"lsa#007Cb|s#00231"_s, u"DEF"_s, -1, true,
            { u"a|b"_s, u"#1"_s }, cvtStrings },
        ValueCase { "list_bad_escape_stays", u"ls#zz|s#0041"_s, u"DEF"_s, -1, true,
            { u"#zz"_s, u"A"_s }, cvtStrings },
        ValueCase { "list_any_type_letter_lower_hex", u"lx#007c|y"_s, u"DEF"_s, -1, true,
            { u"|"_s, QString() }, cvtStrings },
        ValueCase { "list_empty", u"l"_s, u"DEF"_s, -1, true, {}, cvtStrings },
        ValueCase { "unknown_type", u"x5"_s, u"DEF"_s, -1, true, {}, -1 },
        ValueCase { "empty", QString(), u"DEF"_s, -1, true, {}, -1 }),
    RowName);

TEST(ConfigValue, ListEncoding_EscapesBarAndNumberSign)
{
    // The bar separates items and the number sign starts an escape, so both must be escaped inside
    // an item. Otherwise a|b would come back as two items.
    EXPECT_EQ(EncodeConfigList({ u"a|b"_s, u"#1"_s }), u"lsa#007Cb|s#00231"_s);
    EXPECT_EQ(EncodeConfigList({}), u"l"_s);
    // The letter in front of each item keeps a list holding one empty text, ls, apart from a list
    // without items, l.
    EXPECT_EQ(EncodeConfigList({ QString() }), u"ls"_s);
}

TEST(ConfigValue, WriteRawData_RejectsAnUnknownType)
{
    TZubConfigXMLFast config;
    try {
        config.WriteRawData(u"K"_s, 4, u"x"_s);
        FAIL() << "no exception";
    } catch (const QKException &e) {
        EXPECT_EQ(e.WideMessage(), u"Unbekannter Typ in TZubConfigXMLFast.WriteRawData"_s);
    }
    // The type must be refused before the path is created; otherwise the failed write would leave
    // an empty element behind.
    EXPECT_FALSE(config.KeyExists(u"K"_s));
}

// --- key paths --------------------------------------------------------------------

TEST(ConfigKeyPath, EmptyName_ReadsAsMissingAndCannotBeWritten)
{
    TZubConfigXMLFast config;
    config.WriteString(u"A\\B"_s, u"x"_s);
    // Two backslashes in a row make an empty name in the middle of the path. It must not be
    // skipped, or the lookup would end at the existing A\B and return x.
    EXPECT_FALSE(config.KeyExists(u"A\\\\B"_s));
    EXPECT_EQ(config.ReadString(u"A\\\\B"_s, u"DEF"_s), u"DEF"_s);
    try {
        config.WriteString(u"A\\\\B"_s, u"y"_s);
        FAIL() << "no exception";
    } catch (const QKException &e) {
        EXPECT_EQ(e.WideMessage(), u"Leere Tagnamen sind nicht zulässig"_s);
    }
}

TEST(ConfigKeyPath, TrailingBackslash_IsTheSameKey)
{
    TZubConfigXMLFast config;
    // Just one backslash at the end is dropped, unlike an empty name in the middle, which is
    // refused on writing. The subkeys of A then show a single B.
    config.WriteString(u"A\\B\\"_s, u"x"_s);
    EXPECT_EQ(config.ReadString(u"A\\B"_s, QString()), u"x"_s);
    EXPECT_EQ(config.ReadSubKeys(u"A"_s), QStringList { u"B"_s });
}

TEST(ConfigKeyPath, DuplicateSiblings_FirstIsUsedAllAreKept)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<VANDREL>"
                     "\r\n<A>sfirst</A>\r\n<A>ssecond</A>\r\n</VANDREL>";
    QBuffer in(&xml);
    in.open(QIODevice::ReadOnly);
    TZubConfigXMLFast config;
    QStringList errors;
    ASSERT_TRUE(config.Connector().Parse(&in, errors, u"dup.qkk"_s));
    EXPECT_EQ(config.ReadString(u"A"_s, QString()), u"first"_s);
    config.WriteString(u"A"_s, u"changed"_s);
    // The bytes are compared so that the second A is shown to be neither lost, merged nor
    // reordered when the first is changed.
    EXPECT_EQ(config.Connector().SaveToBytes(),
        QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<VANDREL>"
                   "\r\n<A>schanged</A>\r\n<A>ssecond</A>\r\n</VANDREL>"));
}

// Many siblings are found through an index of their names: it must follow
// every change, and keep answering with the first of several of one name.
TEST(ConfigKeyPath, ManySiblings_KeyFoundAfterRenameAndRemoval)
{
    TQKKConnector connector;
    for (int i = 0; i < 20; ++i)
        connector.SetText(u"S\\K"_s + QString::number(i), u"s"_s + QString::number(i));
    TQKKNodeElement &section = *connector.FindNode(u"S"_s);
    // Guards the purpose of the test: below IndexedFrom children the index would not be exercised,
    // so 20 keys must be enough to reach it.
    ASSERT_GE(section.Children().size(), TQKKNodeElement::IndexedFrom);
    // Appended behind the first K3, so the index now has two entries for one name and the earlier
    // one must win. The text carries no type letter because GetText returns it raw.
    section.AddChild(u"K3"_s)->SetText(u"second K3"_s);
    EXPECT_EQ(connector.GetText(u"S\\K3"_s, QString()), u"s3"_s);

    // Removing the first of two: the second answers.
    connector.DeleteNode(u"S\\K3"_s);
    EXPECT_EQ(connector.GetText(u"S\\K3"_s, QString()), u"second K3"_s);
    connector.DeleteNode(u"S\\K3"_s);
    EXPECT_EQ(connector.FindNode(u"S\\K3"_s), nullptr);
    // K4 stood behind the removed child and has moved up by one place; an index of positions left
    // as it was would now answer with a neighbour.
    EXPECT_EQ(connector.GetText(u"S\\K4"_s, QString()), u"s4"_s);

    // A rename: the old name is gone, the new one found; of two children of
    // the new name the first in the file answers.
    connector.FindNode(u"S\\K5"_s)->SetName(u"Neu"_s);
    EXPECT_EQ(connector.FindNode(u"S\\K5"_s), nullptr);
    EXPECT_EQ(connector.GetText(u"S\\Neu"_s, QString()), u"s5"_s);
    // The renamed child stands behind the original K1, so s1 still answers. After K1 is deleted
    // the renamed one takes its place and the text is s9.
    connector.FindNode(u"S\\K9"_s)->SetName(u"K1"_s);
    EXPECT_EQ(connector.GetText(u"S\\K1"_s, QString()), u"s1"_s);
    connector.DeleteNode(u"S\\K1"_s);
    EXPECT_EQ(connector.GetText(u"S\\K1"_s, QString()), u"s9"_s);

    // Keys added behind a removal are found; every remaining key still is.
    connector.SetText(u"S\\K3"_s, u"new K3"_s);
    EXPECT_EQ(connector.GetText(u"S\\K3"_s, QString()), u"new K3"_s);
    // The numbers 1, 3, 5 and 9 are left out because those keys were renamed, removed or created
    // anew above.
    for (int i : { 0, 2, 4, 6, 7, 8, 10, 19 })
        EXPECT_EQ(connector.GetText(u"S\\K"_s + QString::number(i), QString()),
            u"s"_s + QString::number(i))
            << i;
}

// Random additions, removals and renames among siblings of a few names: the
// child found is always the first of its name in document order.
TEST(ConfigKeyPath, ManySiblings_IndexAgreesWithTheDocumentOrder)
{
    TQKKNodeElement parent(u"P"_s);
    // The fixed seed repeats the same sequence on each run, so the step and name number printed on
    // a failure lead back to the same state.
    QRandomGenerator random(3);
    const auto name = [&random] { return u"N"_s + QString::number(random.bounded(60)); };
    // About half the steps add, three in ten remove and two in ten rename, so the parent grows by
    // roughly 0.2 children per step, to some 600 at the end. Spread over 60 names, this gives many
    // duplicates, where the order matters.
    for (int step = 0; step < 3000; ++step) {
        const auto &children = parent.Children();
        const int choice = int(random.bounded(10));
        // Adding is forced while there are fewer than two children, so that the branches below
        // have a child to pick.
        if (choice < 5 || children.size() < 2) {
            parent.AddChild(name());
        } else if (choice < 8) {
            parent.RemoveChild(children.at(random.bounded(quint32(children.size()))).get());
        } else {
            children.at(random.bounded(quint32(children.size())))->SetName(name());
        }
        // All names are asked for after each step, also those without a child, for which nullptr
        // is expected. The plain search from the front serves as the reference for the index.
        for (int n = 0; n < 60; ++n) {
            const QString wanted = u"N"_s + QString::number(n);
            const auto first = std::find_if(children.begin(), children.end(),
                [&wanted](const auto &child) { return child->Name() == wanted; });
            const TQKKNodeElement *expected = first == children.end() ? nullptr : first->get();
            ASSERT_EQ(parent.FindChild(wanted), expected) << "step " << step << " " << n;
        }
    }
}

// Text values read before are given again only while nothing has changed.
TEST(ConfigKeyPath, ReadAgain_AfterEveryKindOfChangeGivesTheNewValue)
{
    TZubConfigXMLFast config;
    config.WriteString(u"A\\B"_s, u"eins"_s);
    EXPECT_EQ(config.ReadString(u"A\\B"_s, QString()), u"eins"_s);

    // Inside a batch the read must still give the value just written, not the one remembered
    // before it.
    config.BeginCache();
    config.WriteString(u"A\\B"_s, u"zwei"_s);
    EXPECT_EQ(config.ReadString(u"A\\B"_s, QString()), u"zwei"_s);
    config.EndCache();

    // Changes the node behind the configuration object's back. A remembered text must be given up
    // for this route as well as for the object's own write methods.
    config.Connector().FindNode(u"A\\B"_s)->SetText(u"sdrei"_s);
    EXPECT_EQ(config.ReadString(u"A\\B"_s, QString()), u"drei"_s);
    config.Connector().FindNode(u"A\\B"_s)->AppendText(u"!");
    EXPECT_EQ(config.ReadString(u"A\\B"_s, QString()), u"drei!"_s);
    // The key now holds an integer, so ReadString must return its default instead of the text
    // remembered from before.
    config.WriteInteger(u"A\\B"_s, 4);
    EXPECT_EQ(config.ReadString(u"A\\B"_s, u"keine"_s), u"keine"_s);

    config.WriteString(u"A\\C"_s, u"fünf"_s);
    EXPECT_EQ(config.ReadString(u"A\\C"_s, QString()), u"fünf"_s);
    // A rename affects two keys at once: the old path must stop answering and the new one must
    // give the value.
    config.Connector().FindNode(u"A\\C"_s)->SetName(u"D"_s);
    EXPECT_EQ(config.ReadString(u"A\\C"_s, u"weg"_s), u"weg"_s);
    EXPECT_EQ(config.ReadString(u"A\\D"_s, QString()), u"fünf"_s);
    // Deleting the parent must also end what is remembered for keys below it.
    config.DeleteKey(u"A"_s);
    EXPECT_EQ(config.ReadString(u"A\\D"_s, u"weg"_s), u"weg"_s);

    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<VANDREL>"
                     "\r\n<A>\r\n<D>sneu</D>\r\n</A>\r\n</VANDREL>";
    QStringList errors;
    // Replaces the whole tree, and the same path now leads to a different node with a new text.
    ASSERT_TRUE(config.Connector().Parse(xml, errors, u"neu.qkk"_s));
    EXPECT_EQ(config.ReadString(u"A\\D"_s, QString()), u"neu"_s);
}

TEST(ConfigKeyPath, AttributeOnPath_LooksAtRootAndEveryElementOnTheWay)
{
    TZubConfigXMLFast config;
    config.WriteAttribute(u"Variants\\V1"_s, u"Valid"_s, u"true"_s);
    // X and Y do not exist; the attribute on V1 further up is enough, so the walk must look at
    // each element before going deeper.
    EXPECT_TRUE(config.AttributeOnPath(u"Variants\\V1\\X\\Y"_s, u"Valid"_s, u"true"_s));
    EXPECT_FALSE(config.AttributeOnPath(u"Variants\\V2\\X"_s, u"Valid"_s, u"true"_s));
    // The value is compared with regard to case, so True does not match true.
    EXPECT_FALSE(config.AttributeOnPath(u"Variants\\V1"_s, u"Valid"_s, u"True"_s));
    // An empty key addresses the root, whose attribute then holds for a path that has no element
    // at all.
    config.WriteAttribute(QString(), u"Valid"_s, u"true"_s);
    EXPECT_TRUE(config.AttributeOnPath(u"Other"_s, u"Valid"_s, u"true"_s));
}

// --- golden files -------------------------------------------------------------------

struct GoldenCase : NamedRow {
    std::function<void(TZubConfigXMLFast &)> write;
    std::function<void(TZubConfigXMLFast &)> check;
};

using ConfigGoldenTest = testing::TestWithParam<GoldenCase>;

// Writes through a real file, compares with the golden bytes, lets xmllint
// parse the file, reads the values back from a fresh object and writes the
// read tree again unchanged.
TEST_P(ConfigGoldenTest, WritesTheGoldenFileAndReadsItBack)
{
    const GoldenCase &c = GetParam();
    const QString path = NewFolder() + u"/golden.cfg"_s;
    // Write functions run as one batch on a new file, and the bytes returned are the reference
    // both for the golden file and for the later rewrite.
    const QByteArray written = ChangeInBatch<TZubConfigXMLFast>(path, c.write);
    ExpectGoldenBytes(written, GoldenFile(c.name));

    const QString lint = XmlLintErrors(path);
    EXPECT_TRUE(lint.isEmpty()) << lint.toStdString();

    TZubConfigXMLFast reread;
    reread.OpenFile(path);
    c.check(reread);
    // Saving the tree just read must give the same bytes, so opening and saving a file without a
    // change does not alter it.
    EXPECT_EQ(reread.Connector().SaveToBytes(), written);
}

const TQKKNodeElement *Node(TZubConfigXMLFast &config, const QString &key)
{
    // Gives nullptr for a missing key, so the result may be dereferenced only for a key that the
    // write step has created.
    return config.Connector().FindNode(key);
}

INSTANTIATE_TEST_SUITE_P(Files, ConfigGoldenTest,
    testing::Values(GoldenCase { "new_project", [](TZubConfigXMLFast &) {},
                        [](TZubConfigXMLFast &c) {
                            // Even without a single value the file gets its root element and
                            // version, and nothing below the root.
                            EXPECT_EQ(c.Connector().Root().Name(), u"VANDREL"_s);
                            EXPECT_DOUBLE_EQ(c.GetFileVersion(), 1.1);
                            EXPECT_TRUE(c.Connector().Root().Children().empty());
                        } },
        GoldenCase { "typed_values", WriteTypedValues, CheckTypedValuesFast },
        GoldenCase { "list_escapes", WriteListEscapes,
            [](TZubConfigXMLFast &c) {
                // The raw text is checked before the decoded list, because an encoder and decoder
                // sharing one mistake would still agree with each other.
                EXPECT_EQ(Node(c, u"LIST\\Bar"_s)->Text(), u"lsa#007Cb|s#00231"_s);
                CheckListEscapes(c);
            } }),
    RowName);

// A file written by another program: byte-order mark, comments, processing
// instructions, indentation, entities, CDATA, another root name, no version.
TEST(ConfigGolden, ForeignFile_IsReadAndRewrittenInTheFileLayout)
{
    const QString path = NewFolder() + u"/foreign.qkk"_s;
    // Works on a copy, since the write below changes the file and the input is needed again for
    // the comparison at the end.
    WriteBytes(path, ReadBytes(zubtest::DataFile(u"foreign_file/input.qkk"_s)));
    {
        TZubConfigXMLFast config;
        config.OpenFile(path);
        EXPECT_EQ(config.Connector().Root().Name(), u"PROJEKT"_s);
        // A root without a version counts as 1.0, not as the 1.1 that a new file receives.
        EXPECT_DOUBLE_EQ(config.GetFileVersion(), 1.0);
        EXPECT_EQ(config.ReadString(u"VIEWER\\Kennung"_s, QString()), u"Demo & <Test>"_s);
        EXPECT_EQ(config.ReadString(u"VIEWER\\Titel"_s, QString()), u"Zeile 1\r\nZeile 2"_s);
        EXPECT_EQ(config.ReadString(u"VIEWER\\Roh"_s, QString()), u"<b>fett</b>"_s);
        EXPECT_EQ(config.ReadInteger(u"VIEWER\\Anzahl"_s, 0), 3);
        EXPECT_EQ(
            config.ReadStrings(u"VIEWER\\Liste"_s), (QStringList { u"eins"_s, u"zwei|drei"_s }));
        QString marker;
        EXPECT_TRUE(config.ReadAttribute(u"VIEWER"_s, u"Hinweis"_s, marker));
        EXPECT_EQ(marker, u"a&b \"c\""_s);
        EXPECT_EQ(config.ReadSubKeys(u"VIEWER"_s),
            (QStringList { u"Kennung"_s, u"Titel"_s, u"Roh"_s, u"Anzahl"_s, u"Liste"_s }));
        // One added value is enough to rewrite the whole file in the program's own layout. The
        // previous file is kept beside it under a name formed by putting ~ in front of the
        // extension: foreign.qkk becomes foreign.~qkk.
        config.WriteString(u"VIEWER\\Neu"_s, u"ja"_s);
    }
    ExpectGoldenBytes(ReadBytes(path), zubtest::DataFile(u"foreign_file/expected.qkk"_s));
    // The copy made before the write is the file as it was.
    EXPECT_EQ(ReadBytes(path.left(path.size() - 3) + u"~qkk"_s),
        ReadBytes(zubtest::DataFile(u"foreign_file/input.qkk"_s)));
}

} // namespace
