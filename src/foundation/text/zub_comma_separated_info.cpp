/*
 * Keeps a list of text fields and converts it to and from one line of comma text. The strings in
 * the list are the only state: the typed readers and writers convert on each call and go through
 * Text and SetText. TCSIFont gives fixed positions a meaning and carries them from and to a QFont.
 */
#include "foundation/text/zub_comma_separated_info.h"

#include "foundation/text/zub_color_text.h"
#include "foundation/text/zub_string_utils.h"

using namespace Qt::StringLiterals;

namespace
{

bool IsBlankOrControl(QChar ch)
{
    return ch.unicode() <= u' ';
}

// An empty field needs no quotes; between commas it is written as nothing.
bool NeedsQuotes(const QString &field)
{
    for (const QChar ch : field) {
        if (IsBlankOrControl(ch) || ch == u',' || ch == u'"')
            return true;
    }
    return false;
}

// A quoted field from pos (at the opening quote); pos ends behind the closing
// quote, or at the end of an unclosed field.
QString ExtractQuoted(const QString &text, qsizetype &pos)
{
    QString field;
    ++pos;
    while (pos < text.size()) {
        const QChar ch = text.at(pos);
        if (ch == u'"') {
            // Must be tested before the closing quote: "a""b" yields a"b, and the first inner
            // quote does not end the field.
            if (pos + 1 < text.size() && text.at(pos + 1) == u'"') {
                field += u'"';
                pos += 2;
                continue;
            }
            ++pos;
            break;
        }
        field += ch;
        ++pos;
    }
    return field;
}

// Hexadecimal digits only, at most 32 bits after leading zeros.
bool HexFieldValue(const QString &text, int &value)
{
    if (text.isEmpty())
        return false;
    quint32 result = 0;
    int digits = 0;
    for (const QChar ch : text) {
        const int digit = HexDigitValue(ch.unicode());
        if (digit < 0)
            return false;
        // Counting starts at the first non-zero digit, so "00000000FF" gives 255 while "1FFFFFFFF"
        // with nine digits is refused before result can overflow.
        if (result != 0 || digit != 0)
            ++digits;
        if (digits > 8)
            return false;
        result = result * 16 + quint32(digit);
    }
    value = static_cast<int>(result);
    return true;
}

} // namespace

QString TCommaSeparatedInfo::CommaText() const
{
    // Without the quotes one empty field would give the same empty text as no field at all.
    if (m_fields.size() == 1 && m_fields.first().isEmpty())
        return u"\"\""_s;
    QStringList parts;
    parts.reserve(m_fields.size());
    for (const QString &field : m_fields) {
        if (NeedsQuotes(field))
            parts.append(u'"' + QString(field).replace(u"\""_s, u"\"\""_s) + u'"');
        else
            parts.append(field);
    }
    return parts.join(u',');
}

void TCommaSeparatedInfo::SetCommaText(const QString &text)
{
    m_fields.clear();
    qsizetype pos = 0;
    const qsizetype size = text.size();
    // Stops at NUL although that counts as a control character, because the loop below takes NUL
    // as the end of the text.
    const auto skipBlanks = [&] {
        while (pos < size && text.at(pos).unicode() != 0 && IsBlankOrControl(text.at(pos)))
            ++pos;
    };
    skipBlanks();
    while (pos < size && text.at(pos).unicode() != 0) {
        if (text.at(pos) == u'"') {
            m_fields.append(ExtractQuoted(text, pos));
        } else {
            // At a comma this adds an empty field, so "a,,b" gives three fields. A quote inside an
            // unquoted field is an ordinary character.
            const qsizetype start = pos;
            while (pos < size && !IsBlankOrControl(text.at(pos)) && text.at(pos) != u',')
                ++pos;
            m_fields.append(text.mid(start, pos - start));
        }
        skipBlanks();
        if (pos < size && text.at(pos) == u',') {
            // A comma as the last character still announces a field; the loop would end without
            // adding it, so "a," gets its second field here.
            if (pos + 1 >= size)
                m_fields.append(QString());
            ++pos;
            skipBlanks();
        }
    }
}

QString TCommaSeparatedInfo::Text(int index) const
{
    return m_fields.value(index);
}

void TCommaSeparatedInfo::SetText(int index, const QString &text)
{
    if (index < 0)
        return;
    // Index 3 on an empty list creates four fields, the first three empty.
    while (m_fields.size() <= index)
        m_fields.append(QString());
    m_fields[index] = text;
}

int TCommaSeparatedInfo::Integer(int index) const
{
    bool ok = false;
    // A field that holds "-1" gives the same result as one that is no number.
    const int value = Text(index).toInt(&ok, 10);
    return ok ? value : -1;
}

void TCommaSeparatedInfo::SetInteger(int index, int value)
{
    SetText(index, QString::number(value));
}

bool TCommaSeparatedInfo::Boolean(int index) const
{
    return Text(index) == u"1"_s;
}

void TCommaSeparatedInfo::SetBoolean(int index, bool value)
{
    SetText(index, value ? u"1"_s : QString());
}

int TCommaSeparatedInfo::Color(int index) const
{
    const QString field = Text(index);
    int color = 0;
    // The order decides how plain digits are read: "255" is hexadecimal here and gives 597.
    // Decimal is reached when the hexadecimal reading fails, as for the ten digits of
    // "4294967295".
    if (HexFieldValue(field, color) || TextToColorValue(field, color))
        return color;
    return 0;
}

void TCommaSeparatedInfo::SetColor(int index, int color)
{
    SetText(index, ColorValueToText(color));
}

int TCSIFont::Style() const
{
    int style = 0;
    if (Boolean(2))
        style |= Bold;
    if (Boolean(3))
        style |= Italic;
    if (Boolean(4))
        style |= Underline;
    if (Boolean(5))
        style |= StrikeOut;
    return style;
}

void TCSIFont::SetStyle(int style)
{
    SetBoolean(2, style & Bold);
    SetBoolean(3, style & Italic);
    SetBoolean(4, style & Underline);
    SetBoolean(5, style & StrikeOut);
}

void TCSIFont::Assign(const QFont &font, int color, int charSet)
{
    SetName(font.family());
    // Qt reports -1 for a font sized in pixels; that is stored as it is, and ApplyTo then leaves
    // the target's size alone.
    SetSize(font.pointSize());
    int style = 0;
    if (font.bold())
        style |= Bold;
    if (font.italic())
        style |= Italic;
    if (font.underline())
        style |= Underline;
    if (font.strikeOut())
        style |= StrikeOut;
    SetStyle(style);
    SetFontColor(color);
    SetCharSet(charSet);
    SetPitch(font.fixedPitch() ? 2 : 0);
}

void TCSIFont::ApplyTo(QFont &font) const
{
    font.setFamily(Name());
    // Also skips a missing size field, which reads as -1; QFont requires a positive point size.
    if (Size() > 0)
        font.setPointSize(Size());
    const int style = Style();
    font.setBold(style & Bold);
    font.setItalic(style & Italic);
    font.setUnderline(style & Underline);
    font.setStrikeOut(style & StrikeOut);
    font.setFixedPitch(Pitch() == 2);
}
