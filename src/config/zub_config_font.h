#pragma once

// A font as the configuration stores it: below "<key>\TFont" the values
// CharSet, Color, Name, Pitch, Size (points) and Style (bit 0 bold, bit 1
// italic, bit 2 underline, bit 3 strike-out). Colours are Windows colour
// values (0x00BBGGRR, or a system colour 0xFF0000nn) written as colour names
// ("clBlack") or "$" and eight hexadecimal digits, so that project files stay
// readable for the program's other editions.

#include <QColor>
#include <QFont>
#include <QString>

enum TZubFontStyle : int {
    fsBold = 1,
    fsItalic = 2,
    fsUnderline = 4,
    fsStrikeOut = 8,
};

enum TZubFontPitch : int {
    fpDefault = 0,
    fpVariable = 1,
    fpFixed = 2,
};

struct TZubFont {
    QString Name = QStringLiteral("Arial");
    int Size = 8;
    int CharSet = 1;
    int Pitch = fpDefault;
    int Color = 0; // black
    int Style = 0;

    bool operator==(const TZubFont &) const = default;

    QFont ToQFont() const;
    QColor ToQColor() const;
};

// The text of a colour value: its name where it has one, else "$" and eight
// upper-case hexadecimal digits.
QString ColorToString(int color);
// A colour name, "$" and hexadecimal digits, or a decimal number; false when
// the text is none of them.
bool StringToColor(const QString &text, int &color);

QColor TColorToQColor(int color);
int QColorToTColor(const QColor &color);
