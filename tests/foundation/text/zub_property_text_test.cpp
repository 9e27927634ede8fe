/*
 * Exercises access to QObject properties by name, for ordinal, text and boolean values, and the
 * reading of set texts into bit masks. TPropTarget supplies one property for each kind that the
 * helpers must tell apart. A missing property, one of another kind or a null object leads to a
 * default result or to no change, not to an error. Only the set reader raises one, and only when
 * asked to.
 */
#include "foundation/text/zub_property_text.h"

#include "foundation/core/zub_exception.h"

#include "support/zub_test_support.h"

#include <QObject>

using namespace Qt::StringLiterals;

namespace
{

// Each property reads and writes its member directly, so a test can set through the property and
// check the member. Since Q_OBJECT stands in a source file, the moc output has to be included at
// the end of it.
class TPropTarget : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString text MEMBER m_text)
    Q_PROPERTY(QByteArray ansiText MEMBER m_ansiText)
    Q_PROPERTY(int number MEMBER m_number)
    Q_PROPERTY(double ratio MEMBER m_ratio)
    Q_PROPERTY(bool flag MEMBER m_flag)
    Q_PROPERTY(Shape shape MEMBER m_shape)
    Q_PROPERTY(Answer answer MEMBER m_answer)

public:
    // Has no False and True names, so the boolean helpers must not treat it as a boolean; Answer
    // has both and must be accepted.
    enum Shape { Circle, Square, Triangle };
    Q_ENUM(Shape)
    enum Answer { False, True };
    Q_ENUM(Answer)
    enum Element { a, b, c };
    Q_ENUM(Element)
    enum Option { Bold = 0x1, Italic = 0x4 };
    // Here the enumerators are bits already, unlike Element, whose values are positions.
    Q_DECLARE_FLAGS(Options, Option)
    Q_FLAG(Options)

    QString m_text;
    QByteArray m_ansiText;
    // Starts away from zero, so that a write which should be ignored but stores 0 is noticed.
    int m_number = 5;
    double m_ratio = 0.5;
    bool m_flag = false;
    Shape m_shape = Circle;
    Answer m_answer = False;
};

TEST(PropertyByName, Ordinal_IntegersEnumerationsAndBooleans)
{
    TPropTarget target;
    EXPECT_EQ(GetOrdPropByName(&target, "number"), 5);
    SetOrdPropByName(&target, "number", -12);
    EXPECT_EQ(target.m_number, -12);

    SetOrdPropByName(&target, "shape", 2);
    EXPECT_EQ(target.m_shape, TPropTarget::Triangle);
    EXPECT_EQ(GetOrdPropByName(&target, "shape"), 2);

    SetOrdPropByName(&target, "flag", 1);
    EXPECT_TRUE(target.m_flag);
    EXPECT_EQ(GetOrdPropByName(&target, "flag"), 1);

    // Missing properties, other kinds and no object.
    EXPECT_EQ(GetOrdPropByName(&target, "nothing"), -1);
    // -1 also stands for "not readable as an ordinal", so a property that really holds -1 cannot
    // be told apart from it.
    EXPECT_EQ(GetOrdPropByName(&target, "ratio"), -1);
    EXPECT_EQ(GetOrdPropByName(&target, "text"), -1);
    EXPECT_EQ(GetOrdPropByName(nullptr, "number"), -1);
    SetOrdPropByName(&target, "ratio", 3);
    EXPECT_EQ(target.m_ratio, 0.5);
    // Checks nothing but that a null object is tolerated.
    SetOrdPropByName(nullptr, "number", 3);
}

TEST(PropertyByName, Strings_WideOrAnsi)
{
    TPropTarget target;
    SetStrPropByName(&target, "text", u"Größe €"_s);
    EXPECT_EQ(target.m_text, u"Größe €"_s);
    SetStrPropByName(&target, "ansiText", u"Größe €"_s);
    // The literal is split after \xDF because the following "e" is a hex digit and would be taken
    // into the escape.
    EXPECT_EQ(target.m_ansiText,
        QByteArray("Gr\xF6\xDF"
                   "e \x80"));
    // Text is not converted for a number property; the starting 5 stays.
    SetStrPropByName(&target, "number", u"77"_s);
    EXPECT_EQ(target.m_number, 5);
    SetStrPropByName(&target, "missing", u"x"_s);
}

TEST(PropertyByName, Booleans_BoolOrFalseTrueEnumeration)
{
    TPropTarget target;
    SetBoolPropByName(&target, "flag", true);
    EXPECT_TRUE(target.m_flag);
    EXPECT_TRUE(GetBoolPropByName(&target, "flag"));

    SetBoolPropByName(&target, "answer", true);
    EXPECT_EQ(target.m_answer, TPropTarget::True);
    EXPECT_TRUE(GetBoolPropByName(&target, "answer"));
    SetBoolPropByName(&target, "answer", false);
    EXPECT_FALSE(GetBoolPropByName(&target, "answer"));

    // An enumeration without False/True and other kinds stay as they are.
    SetBoolPropByName(&target, "shape", true);
    EXPECT_EQ(target.m_shape, TPropTarget::Circle);
    // The number is 5, yet the result is false: a property of another kind is not read as a
    // boolean.
    EXPECT_FALSE(GetBoolPropByName(&target, "number"));
    EXPECT_FALSE(GetBoolPropByName(&target, "missing"));
}

TEST(StringToSetValue, DelimitersAndUnknownNames)
{
    const QMetaEnum elements = QMetaEnum::fromType<TPropTarget::Element>();
    // An element sets the bit at its value: a is 0 and b is 1, so 1 + 2 gives 3. The brackets and
    // separators only divide the names.
    EXPECT_EQ(StringToSetValue("[a, b]", elements, false), 3u);
    EXPECT_EQ(StringToSetValue("a;b", elements, false), 3u);
    EXPECT_EQ(StringToSetValue("{a}{c}", elements, false), 5u);
    // Names are matched without regard to case.
    EXPECT_EQ(StringToSetValue("( C )", elements, true), 4u);
    EXPECT_EQ(StringToSetValue("[]", elements, true), 0u);
    // With the flag off an unknown name is skipped; with it on, the call below raises an error
    // naming it.
    EXPECT_EQ(StringToSetValue("[a, x]", elements, false), 1u);
    try {
        StringToSetValue("[a, x]", elements, true);
        FAIL() << "no error";
    } catch (const QKException &e) {
        EXPECT_EQ(e.WideMessage(), u"Ungültes Element \"x\" im Set"_s);
    }

    const QMetaEnum options = QMetaEnum::fromType<TPropTarget::Options>();
    // Flag values enter the mask as they are, 1 + 4. Shifting them like elements would give 2 +
    // 16.
    EXPECT_EQ(StringToSetValue("[Bold,Italic]", options, true), 5u);
}

} // namespace

#include "zub_property_text_test.moc"
