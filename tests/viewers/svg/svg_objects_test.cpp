// The SVG object layer over our document model.

#include "svg_test_support.h"

#include "foundation/archive/zub_compression.h"
#include "foundation/containers/zub_2d_string_array.h"
#include "foundation/text/zub_string_utils.h"

#include <QBuffer>
#include <QtMath>

#include <array>
#include <cmath>

using namespace Qt::StringLiterals;
using svgtest::Drawing;

namespace
{

// The numbers stand in SVG order, which is also the order QTransform's constructor takes: x' = a*x
// + c*y + e and y' = b*x + d*y + f. Matrix(0, 1, -1, 0, 0, 0) thus sends (10, 0) to (0, 10).
std::shared_ptr<ISvgMatrix> Matrix(double a, double b, double c, double d, double e, double f)
{
    return std::make_shared<TSvgMatrix>(
        std::make_shared<TSvgDomMatrix>(QTransform(a, b, c, d, e, f)));
}

// The smallest rectangle around the four corners mapped by the matrix.
TSvgBounds BruteForce(const TSvgBounds &b, const QTransform &m)
{
    // All four corners have to be mapped: under a rotation or a skew the outermost points need not
    // be the images of the top left and bottom right ones.
    const QPolygonF corners = m.map(QPolygonF({ QPointF(b.Left, b.Top), QPointF(b.Right, b.Top),
        QPointF(b.Right, b.Bottom), QPointF(b.Left, b.Bottom) }));
    const QRectF box = corners.boundingRect();
    return { box.left(), box.top(), box.right(), box.bottom() };
}

// The matrix objects answer in float while the expected boxes are computed in double, so the
// default tolerance leaves room for that rounding.
void ExpectNear(const TSvgBounds &actual, const TSvgBounds &expected, double tolerance = 1e-4)
{
    EXPECT_NEAR(actual.Left, expected.Left, tolerance);
    EXPECT_NEAR(actual.Top, expected.Top, tolerance);
    EXPECT_NEAR(actual.Right, expected.Right, tolerance);
    EXPECT_NEAR(actual.Bottom, expected.Bottom, tolerance);
}

// Turns position and size into edges, the form TSvgBounds compares in. The rectangle must not be
// null, so callers pass extents of characters that exist.
TSvgBounds ExtentBounds(const std::shared_ptr<ISvgRect> &r)
{
    const double x = r->GetX();
    const double y = r->GetY();
    return { x, y, x + r->GetWidth(), y + r->GetHeight() };
}

// Lists the direct children in order as name=value, without going deeper. An element has an empty
// value, so "tspan=" tells that the tspan is there but nothing about its content.
QStringList Children(const std::shared_ptr<INode> &node)
{
    QStringList names;
    for (auto child = node->GetFirstChild(); child; child = child->GetNextSibling())
        names.append(child->GetNodeName() + u'=' + child->GetNodeValue());
    return names;
}

// One element of each kind, found by its id from the rows below. The path in defs is there for the
// textPath, which refers to it.
const QString kShapes = uR"(
    <circle id='circle' cx='5' cy='5' r='2'/>
    <line id='line' x1='0' y1='0' x2='5' y2='5'/>
    <rect id='rect' x='1' y='2' width='3' height='4'/>
    <ellipse id='ellipse' cx='10' cy='10' rx='3' ry='2'/>
    <path id='path' d='M0 0 L10 10'/>
    <polygon id='polygon' points='0,0 10,0 10,10'/>
    <g id='g'><rect x='0' y='0' width='1' height='1'/></g>
    <svg id='nested' x='5' y='5' width='10' height='10'/>
    <text id='text' x='10' y='40' font-size='20'>Ab<tspan id='tspan'>c</tspan></text>
    <defs><path id='curve' d='M0 100 L300 100'/></defs>
    <text id='onpath'><textPath id='textPath' xlink:href='#curve'>xy</textPath></text>
)"_s;

// The inner braces of a row fill the base with the test's name. It is kept apart from the id, as
// the two may differ: the row "nested_svg" looks up the element "nested".
struct ObjectWrapRow : zubtest::NamedRow {
    const char *id;
    bool locatable;
    bool textContent;
};

class SvgWrapping : public ::testing::TestWithParam<ObjectWrapRow>
{
};

TEST_P(SvgWrapping, AnswersTheInterfacesOfItsKind)
{
    const auto drawing = Drawing(kShapes);
    const auto element = drawing.Element(QString::fromLatin1(GetParam().id));
    ASSERT_TRUE(element);
    EXPECT_TRUE(SvgQuery<IElement>(element));
    EXPECT_TRUE(SvgQuery<ISvgElement>(element));
    EXPECT_TRUE(SvgQuery<IEnumAttributes>(element));
    // An interface the object does not answer comes back as a null pointer. The cast is needed
    // because a shared pointer converts to bool explicitly.
    EXPECT_EQ(bool(SvgQuery<ISvgLocatable>(element)), GetParam().locatable);
    EXPECT_EQ(bool(SvgQuery<ISvgTextContentElement>(element)), GetParam().textContent);
}

// Being drawn does not make an element locatable: circle, line, path, polygon and a nested svg
// answer no ISvgLocatable, while rect, ellipse, g and text do. Code that wants a box must
// therefore check the query's result.
INSTANTIATE_TEST_SUITE_P(Kinds, SvgWrapping,
    ::testing::Values(ObjectWrapRow { { "circle" }, "circle", false, false },
        ObjectWrapRow { { "line" }, "line", false, false },
        ObjectWrapRow { { "rect" }, "rect", true, false },
        ObjectWrapRow { { "ellipse" }, "ellipse", true, false },
        ObjectWrapRow { { "path" }, "path", false, false },
        ObjectWrapRow { { "polygon" }, "polygon", false, false },
        ObjectWrapRow { { "g" }, "g", true, false },
        ObjectWrapRow { { "nested_svg" }, "nested", false, false },
        ObjectWrapRow { { "text" }, "text", true, true },
        ObjectWrapRow { { "tspan" }, "tspan", false, true },
        ObjectWrapRow { { "textPath" }, "textPath", false, true }),
    zubtest::RowName);

TEST(SvgObjects, RootIsKeptAndAnswersNoLocatable)
{
    const auto drawing = Drawing(kShapes);
    const auto root = drawing.document->GetRootElement();
    ASSERT_TRUE(root);
    // The same pointer both times: the document holds on to its root object, unlike child nodes,
    // which get a new wrapper at each call.
    EXPECT_EQ(root, drawing.document->GetRootElement());
    EXPECT_EQ(root->GetNodeName(), u"svg"_s);
    EXPECT_FALSE(SvgQuery<ISvgLocatable>(root));
    // The document node above it is a plain element named "#document",
    // whose attributes are empty without asking the DOM.
    const auto documentNode = SvgQuery<IElement>(root->GetParentNode());
    ASSERT_TRUE(documentNode);
    EXPECT_EQ(documentNode->GetNodeName(), u"#document"_s);
    // QString compares null and empty as equal, so this asks for no text and leaves open which of
    // the two comes back.
    EXPECT_EQ(documentNode->GetAttribute(u"width"_s), QString());
}

TEST(SvgObjects, TwoWrappersOfOneNodeAreDifferentObjectsButTheSame)
{
    const auto drawing = Drawing(kShapes);
    const auto root = drawing.document->GetRootElement();
    const auto first = root->GetFirstChild();
    const auto again = root->GetFirstChild();
    ASSERT_TRUE(first && again);
    // Comparing pointers says nothing about nodes here, as each call makes a new wrapper. IsSame
    // compares what is wrapped, and takes null as a different node instead of raising.
    EXPECT_NE(first, again);
    EXPECT_TRUE(first->IsSame(again));
    EXPECT_FALSE(first->IsSame(first->GetNextSibling()));
    EXPECT_FALSE(first->IsSame(nullptr));

    const auto ownerA = first->GetOwnerDocument();
    const auto ownerB = first->GetOwnerDocument();
    EXPECT_NE(ownerA, ownerB);
    EXPECT_TRUE(ownerA->IsSame(ownerB));
    EXPECT_TRUE(ownerA->IsSame(drawing.document));
}

TEST(SvgObjects, AttributeOfATextNodeOrARefusedCallIsEmpty)
{
    // The elements follow each other without blanks, so that the next sibling of the text is the
    // comment and not a text node of white space.
    const auto drawing = Drawing(u"<text id='t' x='1'>A</text><!--note--><g id='g'/>"_s);
    const auto textNode = SvgQuery<IElement>(drawing.Element(u"t"_s)->GetFirstChild());
    ASSERT_TRUE(textNode);
    EXPECT_EQ(textNode->GetNodeName(), u"#text"_s);
    EXPECT_EQ(textNode->GetAttribute(u"x"_s), QString());
    const auto comment = SvgQuery<IElement>(drawing.Element(u"t"_s)->GetNextSibling());
    ASSERT_TRUE(comment);
    EXPECT_EQ(comment->GetNodeName(), u"#comment"_s);
    EXPECT_EQ(comment->GetAttribute(u"x"_s), QString());
    // Other calls the DOM refuses raise.
    EXPECT_THROW(comment->SetAttribute(u"x"_s, u"1"_s), ESvgDomError);
}

// The style is the whole attribute before the call and expected the whole attribute after it, so
// changes to the other items show as well.
struct StyleRow : zubtest::NamedRow {
    const char16_t *style;
    const char16_t *property;
    const char16_t *value;
    const char16_t *expected;
};

class SvgStyle : public ::testing::TestWithParam<StyleRow>
{
};

TEST_P(SvgStyle, SetStyleReplacesOrAppendsOneProperty)
{
    const auto drawing
        = Drawing(u"<rect id='r' style='"_s + QString::fromUtf16(GetParam().style) + u"'/>"_s);
    const auto rect = drawing.Element(u"r"_s);
    rect->SetStyle(QString::fromUtf16(GetParam().property), QString::fromUtf16(GetParam().value));
    EXPECT_EQ(rect->GetAttribute(u"style"_s), QString::fromUtf16(GetParam().expected));
}

// A found item is replaced where it stands, with the blanks around its name: " fill : green"
// becomes "fill:red", while "stroke: blue" keeps its blank. A new item goes to the end, and a
// closing separator is used rather than doubled. Names are compared with case, so "Fill" stays and
// "fill" is added.
INSTANTIATE_TEST_SUITE_P(Vectors, SvgStyle,
    ::testing::Values(StyleRow { { "no_style" }, u"", u"fill", u"red", u"fill:red" },
        StyleRow {
            { "replaces" }, u"fill:green;stroke:blue", u"fill", u"red", u"fill:red;stroke:blue" },
        StyleRow { { "appends_after_closing_separator" }, u"stroke:blue;", u"fill", u"red",
            u"stroke:blue;fill:red" },
        StyleRow { { "keeps_blanks_of_other_items" }, u"stroke: blue; fill : green", u"fill",
            u"red", u"stroke: blue;fill:red" },
        StyleRow { { "case_sensitive" }, u"Fill:green", u"fill", u"red", u"Fill:green;fill:red" }),
    zubtest::RowName);

TEST(SvgObjects, GetStyleGivesTheValueAsItStands)
{
    const auto drawing = Drawing(
        u"<rect id='a' style='stroke:blue; fill: red'/><rect id='b' style='display:none'/><rect id='c'/>"_s);
    // Blanks around the name are ignored in the search, but the value keeps its own: "fill: red"
    // gives " red". A caller comparing with a plain word has to trim first.
    EXPECT_EQ(drawing.Element(u"a"_s)->GetStyle(u"fill"_s), u" red"_s);
    EXPECT_EQ(drawing.Element(u"a"_s)->GetStyle(u"stroke"_s), u"blue"_s);
    EXPECT_EQ(drawing.Element(u"a"_s)->GetStyle(u"color"_s), QString());
    EXPECT_EQ(drawing.Element(u"b"_s)->GetStyle(u"display"_s), u"none"_s);
    EXPECT_EQ(drawing.Element(u"c"_s)->GetStyle(u"fill"_s), QString());
}

TEST(SvgObjects, InheritedLookupsTakeTheNearestNonEmptyValue)
{
    const auto drawing = Drawing(uR"(
        <g fill='blue' style='stroke:red'><g fill='' id='mid'><rect id='r'/></g></g>
        <g fill='green'><rect id='own' fill='black'/></g>)"_s);
    const auto rect = drawing.Element(u"r"_s);
    // The search starts at the element itself and climbs. The empty fill of "mid" does not stop
    // it, so the blue of the outer group is found; "own" below answers with its own black.
    EXPECT_EQ(rect->GetInheritedAttribute(u"fill"_s), u"blue"_s);
    EXPECT_EQ(rect->GetInheritedStyle(u"stroke"_s), u"red"_s);
    EXPECT_EQ(rect->GetInheritedAttribute(u"opacity"_s), QString());
    EXPECT_EQ(drawing.Element(u"own"_s)->GetInheritedAttribute(u"fill"_s), u"black"_s);
}

TEST(SvgObjects, NumbersAreReadAndWrittenAsSvgNumberTexts)
{
    const auto drawing = Drawing(
        u"<rect id='a' x='12.5' y='12,5' width='12px' height='50%'/><ellipse id='e' cx='1e3'/>"_s);
    const auto rect = drawing.Element(u"a"_s);
    EXPECT_EQ(rect->GetX(), 12.5);
    // A comma counts as a decimal point, so "12,5" reads as 12.5. A number with a unit or a
    // percent sign is not read in part: "12px" and "50%" give 0, which the caller cannot tell from
    // a real zero.
    EXPECT_EQ(rect->GetY(), 12.5);
    EXPECT_EQ(rect->GetWidth(), 0);
    EXPECT_EQ(rect->GetHeight(), 0);
    rect->SetX(2.5);
    EXPECT_EQ(rect->GetAttribute(u"x"_s), u"2.5"_s);
    rect->SetX(3);
    EXPECT_EQ(rect->GetAttribute(u"x"_s), u"3"_s);

    const auto ellipse = drawing.Query<ISvgEllipseElement>(u"e"_s);
    ASSERT_TRUE(ellipse);
    EXPECT_EQ(ellipse->GetCx(), 1000);
    ellipse->SetRy(0.25);
    EXPECT_EQ(ellipse->GetAttribute(u"ry"_s), u"0.25"_s);
}

TEST(SvgObjects, AttributeMapListsTheAttributesAndKeepsTheOwner)
{
    const auto drawing = Drawing(u"<rect id='r' x='1'/><g id='g'><rect/><rect/></g>"_s);
    const auto attributes = drawing.Query<IEnumAttributes>(u"r"_s);
    ASSERT_TRUE(attributes);
    ASSERT_EQ(attributes->GetLength(), 2);
    QStringList seen;
    for (int i = 0; i < 2; ++i)
        seen.append(attributes->Item(i)->GetName() + u'=' + attributes->Item(i)->GetValue());
    // The attribute map promises no order, so the names are sorted before they are compared.
    seen.sort();
    EXPECT_EQ(seen, QStringList({ u"id=r"_s, u"x=1"_s }));
    EXPECT_FALSE(attributes->Item(2));
    EXPECT_FALSE(attributes->Item(-1));

    const auto attr = attributes->Item(0);
    const auto owner = attr->GetOwnerElement();
    // Asking twice gives the same pointer: the attribute keeps its owner object instead of
    // wrapping the element anew.
    EXPECT_EQ(owner, attr->GetOwnerElement());
    EXPECT_TRUE(owner->IsSame(drawing.Element(u"r"_s)));
    // Item 0 may be the id itself, so the search for "r" above has to come before the value is
    // changed.
    attr->SetValue(u"changed"_s);
    EXPECT_EQ(attr->GetValue(), u"changed"_s);

    // A text node has no attribute map: nothing, and no error.
    const auto text = drawing.document->CreateTextNode(u"t"_s);
    // Even a text node answers IEnumAttributes, so the query can be used without a null check; the
    // map is just empty.
    EXPECT_EQ(SvgQuery<IEnumAttributes>(text)->GetLength(), 0);
    EXPECT_FALSE(SvgQuery<IEnumAttributes>(text)->Item(0));

    const auto list = drawing.Element(u"g"_s)->GetElementsByTagName(u"rect"_s);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->GetLength(), 2);
    // List items are wrapped by their kind, just as elements found by id are: a rect from the list
    // answers ISvgLocatable.
    EXPECT_TRUE(SvgQuery<ISvgLocatable>(list->Item(1)));
    EXPECT_FALSE(list->Item(2));
}

TEST(SvgObjects, NodesAreInsertedRemovedAndRefusedAsTheDomDoes)
{
    const auto drawing = Drawing(u"<g id='g'><text id='t'>A</text></g><g id='other'/>"_s);
    const auto g = drawing.Element(u"g"_s);
    const auto text = drawing.Element(u"t"_s);
    const auto shape = drawing.document->CreateElement(u"rect"_s);
    ASSERT_TRUE(SvgQuery<ISvgLocatable>(shape));
    const auto inserted = g->InsertBefore(shape, text);
    EXPECT_TRUE(inserted->IsSame(shape));
    EXPECT_EQ(Children(g), QStringList({ u"rect="_s, u"text="_s }));
    EXPECT_TRUE(text->GetPreviousSibling()->IsSame(shape));

    // The reference must be a child; a node cannot go into itself or below.
    EXPECT_THROW(drawing.Element(u"other"_s)->InsertBefore(shape, text), ESvgDomError);
    EXPECT_THROW(text->AppendChild(g), ESvgDomError);
    EXPECT_THROW(drawing.Element(u"other"_s)->RemoveChild(text), ESvgDomError);
    EXPECT_EQ(Children(g), QStringList({ u"rect="_s, u"text="_s }));

    g->RemoveChild(shape);
    EXPECT_EQ(Children(g), QStringList({ u"text="_s }));
    // A removed node lives on through its wrapper and has no parent, so it could be inserted
    // again.
    EXPECT_FALSE(shape->GetParentNode());
}

TEST(SvgObjects, LocatableGivesBoxAndMatrixIntoTheDrawing)
{
    const auto drawing = Drawing(
        u"<g transform='translate(10 20) scale(2)'><rect id='r' x='1' y='2' width='3' height='4' "
        "transform='translate(5)'/></g>"_s);
    const auto locatable = drawing.Query<ISvgLocatable>(u"r"_s);
    ASSERT_TRUE(locatable);
    const auto box = locatable->GetBBox();
    // The box is in the element's own coordinates, before its transform: x from 1 to 1 + 3, y from
    // 2 to 2 + 4.
    EXPECT_EQ(ExtentBounds(box), (TSvgBounds { 1, 2, 4, 6 }));
    const auto ctm = locatable->GetCTM();
    EXPECT_EQ(ctm->GetA(), 2);
    EXPECT_EQ(ctm->GetD(), 2);
    // The element's own transform is part of the matrix: its shift by 5 is doubled by the group's
    // scale and added to the group's 10, giving 20. Point (1, 2) then lands on (2*1 + 20, 2*2 +
    // 20) = (22, 24).
    EXPECT_EQ(ctm->GetE(), 20);
    EXPECT_EQ(ctm->GetF(), 20);
    ExpectNear(TransformSvgBounds({ 1, 2, 4, 6 }, ctm), { 22, 24, 28, 32 });
    // The product applies the second matrix first.
    const auto product = ctm->Multiply(Matrix(1, 0, 0, 1, 1, 0));
    // The shift by 1 is applied before the scale, so it counts double: 20 + 2*1 = 22. The other
    // order would give 21.
    EXPECT_EQ(product->GetE(), 22);
}

TEST(SvgTransformBounds, PartVectors)
{
    ExpectNear(TransformSvgBounds({ 0, 0, 10, 20 }, Matrix(1, 0, 0, 1, 5, 7)), { 5, 7, 15, 27 });
    // A quarter turn has x' = -y and y' = x, so the height 0..20 becomes x from -20 to 0 and the
    // width 0..10 becomes y. Edges have to be sorted anew, as the mapped bottom is now the left.
    ExpectNear(TransformSvgBounds({ 0, 0, 10, 20 }, Matrix(0, 1, -1, 0, 0, 0)), { -20, 0, 0, 10 });
}

TEST(SvgTransformBounds, AgreesWithTheCornersForSkewsAndMirrors)
{
    const TSvgBounds box { 2, 3, 12, 8 };
    // QTransform's product applies its left operand first, the reverse of ISvgMatrix::Multiply.
    // Read from left to right: mirror, turn, then shift.
    const QTransform mirrorThenRotate = QTransform(-1, 0, 0, 1, 0, 0) * QTransform().rotate(30)
        * QTransform::fromTranslate(100, 50);
    // In the first case x' = 40 - y and y' = 60 - x, so the box 2..12 by 3..8 becomes 32..37 by
    // 48..58. Under the skewX case the left edge, 2 + 0.5*3 = 3.5, comes from the top and the
    // right edge, 12 + 0.5*8 = 16, from the bottom.
    const QTransform cases[] = {
        QTransform(
            0, -1, -1, 0, 40, 60), // mirror combined with a rotation, as CAD exports write it
        mirrorThenRotate, QTransform(1, 0, 0.5, 1, 0, 0), // skewX
        QTransform(1, 0.25, 0, 1, 3, 4), // skewY
    };
    for (const QTransform &m : cases) {
        const TSvgBounds actual
            = TransformSvgBounds(box, Matrix(m.m11(), m.m12(), m.m21(), m.m22(), m.dx(), m.dy()));
        ExpectNear(actual, BruteForce(box, m));
    }
    // A missing matrix raises; it is not taken as the identity.
    EXPECT_THROW(TransformSvgBounds(box, nullptr), ESvgDomError);
}

TEST(SvgTransformBounds, MatrixOfAMirroredElementMapsItsBoxIntoTheDrawing)
{
    const auto drawing = Drawing(
        u"<g transform='matrix(0 -1 -1 0 200 100)'><rect id='r' x='10' y='5' width='30' height='8' "
        "transform='skewX(20)'/></g><g transform='translate(50 0) rotate(90)'><rect id='turned'/></g>"_s);
    // The group's matrix times the skew: (0 -1 -1 0 200 100) (1 0 tan20 1 0 0).
    const double t = std::tan(qDegreesToRadians(20.0));
    // The skew adds t*y to x before the group's matrix turns x into -y'. That puts -t into the d
    // element and leaves the others as the group has them.
    const QTransform expected(0, -1, -1, -t, 200, 100);
    const auto ctm = drawing.Query<ISvgLocatable>(u"r"_s)->GetCTM();
    EXPECT_FLOAT_EQ(ctm->GetD(), float(-t));
    ExpectNear(TransformSvgBounds({ 10, 5, 40, 13 }, ctm), BruteForce({ 10, 5, 40, 13 }, expected));
    // A rotation by 90 degrees turns x into y.
    const auto turned = drawing.Query<ISvgLocatable>(u"turned"_s)->GetCTM();
    // The comparison is exact on purpose: a cosine of 90 degrees taken through rounded radians,
    // about 6e-17, would not pass as 0. The rect has no size, which the matrix does not need.
    EXPECT_EQ((std::array { turned->GetA(), turned->GetB(), turned->GetC(), turned->GetD(),
                  turned->GetE(), turned->GetF() }),
        (std::array { 0.0f, 1.0f, -1.0f, 0.0f, 50.0f, 0.0f }));
}

// ---- texts

const QString kRuns
    = u"<text id='t' x='10' y='50' font-size='20'>A<tspan style='display:none'>B</tspan><tspan>C</tspan></text>"_s;

TEST(SvgText, HiddenTSpanIsNoRunAndTakesNoCharacter)
{
    const auto drawing = Drawing(kRuns);
    const auto text = drawing.Query<ISvgTextContentElement>(u"t"_s);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->GetText(), u"AC"_s);
    // Indexes count just the characters that are laid out, so C has index 1 although B stands
    // before it in the source.
    ASSERT_EQ(text->GetNumberOfChars(), 2);
    // The table starts with a row of its own. Two rows afterwards, not three, show that
    // GetTextRuns empties it first.
    T2DStringArray runs;
    runs.AddRow({ u"old row"_s });
    text->GetTextRuns(runs);
    ASSERT_EQ(runs.RowCount(), 2);
    const TSvgBounds a = ExtentBounds(text->GetExtentOfChar(0));
    const TSvgBounds c = ExtentBounds(text->GetExtentOfChar(1));
    // A run is one row of texts: the characters, then left, top, right and bottom, written with a
    // decimal point.
    EXPECT_EQ(runs.GetRow(0),
        QStringList({ u"A"_s, FloatToStrDot(a.Left), FloatToStrDot(a.Top), FloatToStrDot(a.Right),
            FloatToStrDot(a.Bottom) }));
    EXPECT_EQ(runs.GetRow(1),
        QStringList({ u"C"_s, FloatToStrDot(c.Left), FloatToStrDot(c.Top), FloatToStrDot(c.Right),
            FloatToStrDot(c.Bottom) }));
    EXPECT_LT(a.Right, c.Left + 0.01); // C follows A directly: B takes no room
    EXPECT_EQ(text->GetTextBounds(), (TSvgBounds { a.Left, a.Top, c.Right, c.Bottom }));
}

TEST(SvgText, TSpanHiddenAsTheRendererHidesItIsNoRun)
{
    // A blank after the colon, a style sheet class or the display attribute
    // hide the tspan as well; its characters are not drawn, so they are no
    // run either.
    const QString hidden[] = {
        u"style='display: none'"_s,
        u"class='off'"_s,
        u"display='none'"_s,
    };
    for (const QString &how : hidden) {
        const auto drawing
            = Drawing(u"<style>.off { display: none }</style><text id='t' font-size='20'>A<tspan "_s
                + how + u">B</tspan><tspan>C</tspan></text>"_s);
        const auto text = drawing.Query<ISvgTextContentElement>(u"t"_s);
        EXPECT_EQ(text->GetText(), u"AC"_s) << how.toStdString();
        T2DStringArray runs;
        text->GetTextRuns(runs);
        ASSERT_EQ(runs.RowCount(), 2) << how.toStdString();
        // Row 1 is the run of C and column 1 its left edge. It must match the extent of character
        // 1, so runs and character indexes skip the same hidden B.
        EXPECT_EQ(runs.GetCell(1, 1), FloatToStrDot(text->GetExtentOfChar(1)->GetX()))
            << how.toStdString();
    }
}

TEST(SvgText, CharRangeBoundsAreCutToTheCharactersThatExist)
{
    // U+200B is not white space to XML, so it survives the collapsing of blanks and stays a
    // character, though one without width.
    const auto drawing = Drawing(u"<text id='t' x='10' y='50' font-size='20'>ABC</text>"
                                 "<text id='z' font-size='20'>&#x200B;</text>"_s);
    const auto text = drawing.Query<ISvgTextContentElement>(u"t"_s);
    // Both ends belong to the range, so 0 to 2 covers all three letters.
    const TSvgBounds all = text->GetCharRangeBounds(0, 2);
    EXPECT_GT(all.Right - all.Left, 20);
    // An end past the text is cut to the last character and a start below 0 to the first. When
    // nothing is left, as for 3 to 5 or the reversed 2 to 1, the bounds are all zero rather than
    // an error.
    EXPECT_EQ(text->GetCharRangeBounds(1, 99),
        (TSvgBounds {
            ExtentBounds(text->GetExtentOfChar(1)).Left, all.Top, all.Right, all.Bottom }));
    EXPECT_EQ(text->GetCharRangeBounds(-5, 0), ExtentBounds(text->GetExtentOfChar(0)));
    EXPECT_EQ(text->GetCharRangeBounds(3, 5), (TSvgBounds { 0, 0, 0, 0 }));
    EXPECT_EQ(text->GetCharRangeBounds(2, 1), (TSvgBounds { 0, 0, 0, 0 }));
    // A single index is not cut as a range is: past the end there is no rectangle, and the caller
    // must check for null.
    EXPECT_FALSE(text->GetExtentOfChar(3));
    // A character without width counts not.
    const auto zeroWidth = drawing.Query<ISvgTextContentElement>(u"z"_s);
    ASSERT_EQ(zeroWidth->GetNumberOfChars(), 1);
    EXPECT_EQ(zeroWidth->GetExtentOfChar(0)->GetWidth(), 0);
    EXPECT_EQ(zeroWidth->GetTextBounds(), (TSvgBounds { 0, 0, 0, 0 }));
}

TEST(SvgText, WhiteSpaceIsTakenAsTheRendererTakesIt)
{
    const auto drawing = Drawing(uR"(
        <text id='plain' font-size='20'>  a  b
            c </text>
        <text id='kept' font-size='20' xml:space='preserve'>  a  b </text>
        <text id='across' font-size='20'>a <tspan> b</tspan> </text>)"_s);
    EXPECT_EQ(drawing.Query<ISvgTextContentElement>(u"plain"_s)->GetNumberOfChars(), 5); // "a b c"
    // Nothing is dropped under xml:space='preserve': 2 blanks, a, 2 blanks, b and 1 blank make 7.
    EXPECT_EQ(drawing.Query<ISvgTextContentElement>(u"kept"_s)->GetNumberOfChars(), 7);
    // Here the two views of one text differ. The blanks at the end of "a " and at the start of "
    // b" are laid out as one, giving 3 characters, while GetText keeps both and is 4 long.
    // Positions in GetText are therefore no indexes for GetExtentOfChar.
    EXPECT_EQ(drawing.Query<ISvgTextContentElement>(u"across"_s)->GetNumberOfChars(), 3);
    EXPECT_EQ(drawing.Query<ISvgTextContentElement>(u"across"_s)->GetText(), u"a  b"_s);
}

TEST(SvgText, TextOnAPathStandsAlongThePath)
{
    const auto drawing = Drawing(uR"(
        <defs><path id='flat' d='M 20 100 L 300 100'/><path id='down' d='M 100 20 L 100 300'/></defs>
        <text id='straight' x='20' y='100' font-size='20'>xy</text>
        <text font-size='20'><textPath id='along' xlink:href='#flat'>xy</textPath></text>
        <text font-size='20'><textPath id='downwards' xlink:href='#down' startOffset='10'>xy</textPath></text>)"_s);
    const auto straight = drawing.Query<ISvgTextContentElement>(u"straight"_s);
    const auto along = drawing.Query<ISvgTextContentElement>(u"along"_s);
    const auto downwards = drawing.Query<ISvgTextContentElement>(u"downwards"_s);
    ASSERT_EQ(along->GetNumberOfChars(), 2);
    // The flat path starts at (20, 100), where the straight text has its origin, so both must give
    // the same box.
    ExpectNear(along->GetTextBounds(), straight->GetTextBounds());
    // Going down, each cell is turned a quarter clockwise: the glyph's top
    // faces right, its advance runs down from the start offset.
    const TSvgBounds first = ExtentBounds(straight->GetExtentOfChar(0));
    // The baseline of the straight text is y = 100, so the cell's edges give ascent and descent
    // without asking the font.
    const double ascent = 100 - first.Top;
    const double descent = first.Bottom - 100;
    // The path runs down x = 100, so the ascent reaches to the right of it and the descent to the
    // left. The character starts at y = 20 + 10, the path's start plus the offset, and its width
    // becomes its height.
    ExpectNear(ExtentBounds(downwards->GetExtentOfChar(0)),
        { 100 - descent, 30, 100 + ascent, 30 + first.Right - first.Left });
}

// Two views of the result: childrenAfter holds the direct children of the text, textAfter what
// GetText answers. They differ when the new text sits inside a tspan.
struct SetTextRow : zubtest::NamedRow {
    const char16_t *content;
    QStringList childrenAfter;
    const char16_t *textAfter;
};

class SvgSetText : public ::testing::TestWithParam<SetTextRow>
{
};

TEST_P(SvgSetText, ReplacesTheTextAndDropsLaterChildren)
{
    const auto drawing = Drawing(u"<text id='t' x='5' y='30' font-size='20'>"_s
        + QString::fromUtf16(GetParam().content) + u"</text>"_s);
    const auto text = drawing.Query<ISvgTextContentElement>(u"t"_s);
    const QString before = text->GetText();
    // Taken before the change on purpose: a layout kept from the old content would show up below
    // as unchanged bounds. The comparison is skipped when the text stays the same or ends up
    // empty.
    const TSvgBounds boundsBefore = text->GetTextBounds();
    text->SetText(u"12"_s);
    EXPECT_EQ(Children(text), GetParam().childrenAfter);
    EXPECT_EQ(text->GetText(), QString::fromUtf16(GetParam().textAfter));
    if (text->GetText() != before && !text->GetText().isEmpty()) {
        EXPECT_NE(text->GetTextBounds(), boundsBefore);
    }
    EXPECT_EQ(text->GetAttribute(u"x"_s), u"5"_s);
}

// The first child decides where the text goes. A text node is replaced, and an element without
// children gets a new one. A tspan in front stays and takes the text inside, where "a<!--x-->b"
// gives way to "12" as a whole. If that tspan is hidden or has no child, GetText is empty
// afterwards. Whatever follows the first child is dropped, "tail" included.
INSTANTIATE_TEST_SUITE_P(Cases, SvgSetText,
    ::testing::Values(SetTextRow { { "text_node_then_tspan" }, u"old<tspan>more</tspan>",
                          { u"#text=12"_s }, u"12" },
        SetTextRow { { "empty_element" }, u"", { u"#text=12"_s }, u"12" },
        SetTextRow { { "visible_tspan_first" }, u"<tspan>a<!--x-->b</tspan><tspan>c</tspan>tail",
            { u"tspan="_s }, u"12" },
        SetTextRow { { "hidden_tspan_first" }, u"<tspan style='display:none'>a</tspan>tail",
            { u"tspan="_s }, u"" },
        SetTextRow { { "tspan_without_child" }, u"<tspan/>tail", { u"tspan="_s }, u"" }),
    zubtest::RowName);

TEST(SvgText, TextContentOfACreatedTextNodeIsItsValue)
{
    const auto drawing = Drawing(u"<g id='g'/>"_s);
    const auto node = drawing.document->CreateTextNode(u"free"_s);
    ASSERT_TRUE(node);
    EXPECT_EQ(node->GetText(), u"free"_s);
    // A text node is no text content element of the DOM.
    EXPECT_THROW(node->GetNumberOfChars(), ESvgDomError);
    EXPECT_FALSE(node->GetExtentOfChar(0));
}

// ---- loading

TEST(SvgDocumentLoad, ReadsPlainAndCompressedDrawingsAndRefusesOthers)
{
    const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg'><rect id='r'/></svg>";
    QBuffer plain;
    // The data has to be set before the buffer is opened, as QBuffer ignores setData on an open
    // device.
    plain.setData(svg);
    QByteArray packed;
    QBuffer packedBuffer(&packed);
    packedBuffer.open(QIODevice::WriteOnly);
    plain.open(QIODevice::ReadOnly);
    CompressStream(&plain, &packedBuffer, ckGzip);
    // These two bytes open a gzip stream; they make sure that the load below really gets
    // compressed data.
    ASSERT_TRUE(packed.startsWith("\x1f\x8b"));

    // The caller does not say that the data is compressed: the same function takes packed and
    // plain bytes.
    EXPECT_FALSE(TSvgDom::FromData(packed)->ElementById(u"r"_s).isNull());
    // Compressing has read the buffer to its end, so without going back the loader would find
    // nothing.
    plain.seek(0);
    EXPECT_FALSE(TSvgDom::FromDevice(&plain)->ElementById(u"r"_s).isNull());

    // Three different refusals with one exception type: XML that is not well formed, well-formed
    // XML whose root is no svg, and a gzip stream that breaks off after its ten-byte header.
    EXPECT_THROW(TSvgDom::FromData("<svg><rect></svg>"), QKException);
    EXPECT_THROW(TSvgDom::FromData("<html/>"), QKException);
    EXPECT_THROW(TSvgDom::FromData(packed.left(20)), QKException);
}

} // namespace
