#pragma once

// Numbers and colours as SVG attribute text. Numbers always have "." as
// decimal separator and at most three decimals, whatever the user's locale;
// colours are "#" and six upper-case hexadecimal digits.

#include <QColor>
#include <QString>

// The value with three decimals, trailing zeros after the point and then a
// lone point removed: 2.5 -> "2.5", 3 -> "3", 100 -> "100", -0.0001 -> "-0".
QString FormatSvgNumber(double value);
// The text read as a number, "," and "." both taken as decimal separator;
// 0 for anything that is not a plain number ("12px", "50%", "1,234.5").
double ParseSvgNumber(const QString &text);
// "#RRGGBB" of the colour.
QString ColorToSvgColor(const QColor &color);
// The same for a stored colour value; a system colour gives its current RGB.
QString ColorToSvgColor(int color);
