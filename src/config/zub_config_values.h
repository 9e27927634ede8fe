#pragma once

// The value encoding of configuration files, shared by every reader and writer
// of the format.
//
// A value is the text of its key's element. Its first character is the type
// letter, the rest is the value text:
//   "s" text, "i" integer (decimal), "b" Boolean ("True"/"False"; only
//   "False" reads as false), "l" list of texts: the items joined by "|", each
//   "s" followed by the item with "|" and "#" written as "#007C" and "#0023".

#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>

enum TZubConfigValueType : int {
    cvtString = 0,
    cvtInteger = 1,
    cvtBoolean = 2,
    cvtStrings = 3,
};

namespace zubconfig
{

// The letter of a value type; a null QChar for an unknown type.
QChar TypeLetter(int type);

// The type of a value's first letter; -1 when it is none of s, i, b, l.
int TypeOfLetter(QChar letter);

// Splits a stored value into type and text; false when the value is empty or
// its first letter is of no known type.
bool SplitTypedValue(const QString &value, int &type, QString &text);

// The text of a stored value of type "s"; the default for any other value.
QString StringValueOf(const QString &stored, const QString &defaultValue);

// The value text of an integer, and its reading: a valid 32-bit decimal
// integer, otherwise false.
QString IntegerValueText(int value);
bool ParseIntegerValue(QStringView text, int &value);

// The value text of a Boolean, and its reading: false only for exactly "False".
QString BoolValueText(bool value);
bool BoolValueOf(QStringView text);

// An element text as the readers take it: without the characters up to and
// including the blank (codes 0 to 32) at either end. Other blanks (no-break
// space and the like) belong to the value.
QString TrimControlsAndBlanks(const QString &text);

// Removes one LF at the end of the text that does not follow a CR; false when
// there is none.
bool ChopLoneTrailingLf(QString &text);

} // namespace zubconfig

// A list value with its type letter ("l" alone for an empty list).
QString EncodeConfigList(const QStringList &items);
// The items of a list value given without its type letter.
QStringList DecodeConfigList(QStringView text);
