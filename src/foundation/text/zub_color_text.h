#pragma once

// Colours as texts in the form the program's files use: a Windows colour
// value (0x00BBGGRR, a system colour 0xFF0000nn, clNone 0x1FFFFFFF, clDefault
// 0x20000000) written as its colour name ("clRed") where it has one, else as
// "$" and eight upper-case hexadecimal digits.

#include <QString>

// The colour's name, or "$" and eight hexadecimal digits.
QString ColorValueToText(int color);
// A colour name (any case; clLtGray and clDkGray too), "$" or "0x" and
// hexadecimal digits, or a decimal number; false when the text is none of them.
bool TextToColorValue(const QString &text, int &color);
