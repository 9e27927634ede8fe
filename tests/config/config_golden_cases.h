#pragma once

// The changes behind the golden files "typed_values" and "list_escapes" and
// the reads that check them. The fast class writes the golden files; the DOM
// class must write the very same bytes from the same changes, so both tests
// make them through these scripts.

#include "config/zub_config_values.h"
#include "config/zub_config_xml_fast.h"

#include "support/zub_test_support.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <utility>

namespace configtest
{

// The root attribute and the rectangle go through the class's own operations
// where it has them, otherwise they are written as the fast class stores them.
inline constexpr auto WriteTypedValues = [](auto &c) {
    using namespace Qt::StringLiterals;
    if constexpr (requires { c.SetProgVersion(QString()); })
        c.SetProgVersion(u"6.1.0.12"_s);
    else
        c.WriteAttribute(QString(), u"ProgVersion"_s, u"6.1.0.12"_s);
    c.WriteString(u"VIEWER\\Kennung"_s, u"Katalog 2024"_s);
    c.WriteInteger(u"VIEWER\\Anzahl"_s, -42);
    c.WriteBool(u"VIEWER\\Aktiv"_s, true);
    c.WriteBool(u"VIEWER\\Passiv"_s, false);
    c.WriteStrings(u"VIEWER\\Leer"_s, {});
    c.WriteAttribute(u"TEXT"_s, u"Count"_s, u"5"_s);
    c.WriteString(u"TEXT\\Markup"_s, u"a<b & \"c\" 'd' >e"_s);
    c.WriteAttribute(u"TEXT\\Markup"_s, u"Note"_s, u"x<y\r\nz &lt;"_s);
    c.WriteString(u"TEXT\\Umlaut"_s, u"Größe 5 € – ок"_s);
    c.WriteString(u"TEXT\\Zeilen"_s, u"Zeile 1\r\nZeile 2\r\nZeile 3"_s);
    c.WriteString(u"TEXT\\Steuer"_s, u"x\u0001y\tz"_s);
    c.WriteString(u"TEXT\\Tab"_s, u"a\tb"_s);
    if constexpr (requires { c.WriteRects(QString(), QList<QRect>()); }) {
        c.WriteRects(u"WINDOW"_s, { QRect(10, 20, 300, 200) });
    } else {
        c.WriteAttribute(u"WINDOW\\Rect"_s, u"Count"_s, u"0"_s);
        for (const auto &[name, value] : { std::pair { u"Top"_s, u"20"_s }, { u"Left"_s, u"10"_s },
                 { u"Right"_s, u"310"_s }, { u"Bottom"_s, u"220"_s } })
            c.WriteAttribute(u"WINDOW\\Rect\\TRect0"_s, name, value);
    }
    c.WriteRaw(u"EMPTY"_s, QString());
};

// The reads of "typed_values" through the operations both classes share.
inline constexpr auto CheckTypedValues = [](auto &c) {
    using namespace Qt::StringLiterals;
    EXPECT_EQ(c.ReadString(u"VIEWER\\Kennung"_s, QString()), u"Katalog 2024"_s);
    EXPECT_EQ(c.ReadInteger(u"VIEWER\\Anzahl"_s, 0), -42);
    EXPECT_TRUE(c.ReadBool(u"VIEWER\\Aktiv"_s, false));
    EXPECT_FALSE(c.ReadBool(u"VIEWER\\Passiv"_s, true));
    int type = -1;
    QString text;
    EXPECT_TRUE(c.ReadRawData(u"VIEWER\\Leer"_s, type, text));
    EXPECT_EQ(type, cvtStrings);
    EXPECT_EQ(c.ReadString(u"TEXT\\Markup"_s, QString()), u"a<b & \"c\" 'd' >e"_s);
    EXPECT_EQ(c.ReadString(u"TEXT\\Umlaut"_s, QString()), u"Größe 5 € – ок"_s);
    EXPECT_EQ(c.ReadString(u"TEXT\\Zeilen"_s, QString()), u"Zeile 1\r\nZeile 2\r\nZeile 3"_s);
    EXPECT_EQ(c.ReadString(u"TEXT\\Tab"_s, QString()), u"a\tb"_s);
    EXPECT_EQ(c.ReadString(u"EMPTY"_s, u"DEF"_s), u"DEF"_s);
};

// The reads of "typed_values" through the fast class.
inline void CheckTypedValuesFast(TZubConfigXMLFast &c)
{
    using namespace Qt::StringLiterals;
    CheckTypedValues(c);
    QString progVersion;
    EXPECT_TRUE(c.ReadAttribute(QString(), u"ProgVersion"_s, progVersion));
    EXPECT_EQ(progVersion, u"6.1.0.12"_s);
    EXPECT_EQ(c.ReadAttributeInteger(u"TEXT"_s, u"Count"_s, 0), 5);
    QString note;
    EXPECT_TRUE(c.ReadAttribute(u"TEXT\\Markup"_s, u"Note"_s, note));
    EXPECT_EQ(note, u"x<y\r\nz &lt;"_s);
    EXPECT_EQ(c.ReadString(u"TEXT\\Steuer"_s, QString()), u"x y z"_s);
    EXPECT_EQ(c.ReadRectCount(u"WINDOW"_s), 0);
    EXPECT_EQ(c.ReadRects(u"WINDOW"_s), QList<QRect> { QRect(10, 20, 300, 200) });
    EXPECT_TRUE(c.KeyExists(u"EMPTY"_s));
}

inline constexpr auto WriteListEscapes = [](auto &c) {
    using namespace Qt::StringLiterals;
    c.WriteStrings(u"LIST\\Bar"_s, { u"a|b"_s, u"#1"_s });
    c.WriteStrings(u"LIST\\Mixed"_s, { QString(), u"x y"_s, u"ü|#<"_s });
    c.WriteStrings(u"LIST\\Single"_s, { QString() });
    c.WriteStrings(u"LIST\\Lines"_s, { u"1\r\n2"_s, u"3"_s });
};

inline constexpr auto CheckListEscapes = [](auto &c) {
    using namespace Qt::StringLiterals;
    EXPECT_EQ(c.ReadStrings(u"LIST\\Bar"_s), (QStringList { u"a|b"_s, u"#1"_s }));
    EXPECT_EQ(c.ReadStrings(u"LIST\\Mixed"_s), (QStringList { QString(), u"x y"_s, u"ü|#<"_s }));
    EXPECT_EQ(c.ReadStrings(u"LIST\\Single"_s), QStringList { QString() });
    EXPECT_EQ(c.ReadStrings(u"LIST\\Lines"_s), (QStringList { u"1\r\n2"_s, u"3"_s }));
};

} // namespace configtest
