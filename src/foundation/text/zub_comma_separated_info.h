#pragma once

// Several fields packed into one value as comma-separated text (an INI value
// holding a font, for instance).
//
// Comma text: fields separated by commas; a field holding blanks (or other
// characters up to the blank), commas or double quotes is written in double
// quotes with inner double quotes doubled; a single empty field is written as
// "". When read, unquoted blanks separate fields too, and blanks around
// fields are skipped.

#include <QFont>
#include <QString>
#include <QStringList>

class TCommaSeparatedInfo
{
public:
    TCommaSeparatedInfo() = default;
    virtual ~TCommaSeparatedInfo() = default;

    QString CommaText() const;
    void SetCommaText(const QString &text);
    const QStringList &Fields() const { return m_fields; }

    // Readers give the empty field's meaning for a field beyond the end;
    // writers beyond the end first append empty fields.
    QString Text(int index) const;
    void SetText(int index, const QString &text);
    // Decimal; -1 when the field is not a number.
    int Integer(int index) const;
    void SetInteger(int index, int value);
    // True only for "1"; written as "1" or an empty field.
    bool Boolean(int index) const;
    void SetBoolean(int index, bool value);
    // First the field as hexadecimal digits, then as a colour name or colour
    // text; 0 when neither. Written as the colour's name or "$" and eight
    // hexadecimal digits.
    int Color(int index) const;
    void SetColor(int index, int color);

private:
    QStringList m_fields;
};

// The fields of a font: 0 name, 1 size in points, 2 bold, 3 italic,
// 4 underline, 5 strike-out, 6 colour (a Windows colour value 0x00BBGGRR),
// 7 character set, 8 pitch (0 default, 1 variable, 2 fixed).
class TCSIFont : public TCommaSeparatedInfo
{
public:
    // The style bits of Style() and SetStyle().
    enum StyleBit : int {
        Bold = 1,
        Italic = 2,
        Underline = 4,
        StrikeOut = 8,
    };

    QString Name() const { return Text(0); }
    void SetName(const QString &name) { SetText(0, name); }
    int Size() const { return Integer(1); }
    void SetSize(int points) { SetInteger(1, points); }
    int Style() const;
    void SetStyle(int style);
    int FontColor() const { return Color(6); }
    void SetFontColor(int color) { SetColor(6, color); }
    int CharSet() const { return Integer(7); }
    void SetCharSet(int charSet) { SetInteger(7, charSet); }
    int Pitch() const { return Integer(8); }
    void SetPitch(int pitch) { SetInteger(8, pitch); }

    // All fields from a font; the character set defaults to 1 (the default
    // character set).
    void Assign(const QFont &font, int color, int charSet = 1);
    // Name, size (when positive), style and fixed pitch onto the font.
    void ApplyTo(QFont &font) const;
};
