#pragma once

// Splitting texts into string lists and joining lists into texts, by the
// program's rules for separators, quotes and empty fields, and the
// conversions between wide and 8-bit lists.
//
// The wide string list of the program is QStringList; the 8-bit string list
// is QByteArrayList.

#include <QByteArrayList>
#include <QList>
#include <QString>
#include <QStringList>

// The program's dynamic array of wide strings.
using TQKStringArray = QStringList;

// The line break of the program's texts and files.
inline const QString CrLf = QStringLiteral("\r\n");

// Clears the list and adds the fields of the text. The separator may be longer
// than one character; quote is QChar(0) for none. A quoted field may hold
// separators; two quote characters inside it stand for one. An empty last
// field is added only with keepTrailingEmpty.
void SplitString(QStringList &list, const QString &text, const QString &separator,
    bool keepTrailingEmpty = false, QChar quote = QChar(0));

// As SplitString; balanced is false when a quoted section is still open at the
// end of the text (that section, with its opening quote, is the last field).
void SplitStringEx(QStringList &list, const QString &text, const QString &separator,
    bool keepTrailingEmpty, QChar quote, bool &balanced);

// SplitString at CR LF, without quote and without a trailing empty field.
void TextToStrings(QStringList &list, const QString &text);

// The number of lines of the text split like TextToStrings, at least 1.
int LineCount(const QString &text);

// Every occurrence of the second and later separators is replaced by the first
// one, then the text is split at the first one.
void SplitAtAnySeparator(QStringList &list, const QString &text, const QStringList &separators);

// Every occurrence of oldText becomes the separator, then the text is split at
// the separator. Never raises; the list keeps what it got.
void SplitReplacing(QStringList &list, const QString &text, const QString &oldText,
    const QString &separator) noexcept;

// Clears the list and adds the part before each occurrence of the separator,
// then the rest when it is not empty.
void SplitAnsiString(QByteArrayList &list, const QByteArray &text, const QByteArray &separator);

// The items joined with the separator; with trailing (and at least one item)
// the separator is appended at the end too.
QString JoinStrings(const QStringList &list, const QString &separator, bool trailing = false);
QByteArray JoinAnsiStrings(
    const QByteArrayList &list, const QByteArray &separator, bool trailing = false);

// JoinStrings with CR LF, without a trailing separator.
QString StringsToText(const QStringList &list);

// Clear the list and add the items in order.
void ListFromArray(QStringList &list, const QStringList &items);
void AnsiListFromArray(QByteArrayList &list, const QByteArrayList &items);
void ListToStringArray(const QStringList &list, TQKStringArray &array);

// Deletes every item equal (case-sensitive) to one of the texts.
void RemoveItems(QStringList &list, const QStringList &texts);

// sorted: sorts the list, then deletes every item equal to its predecessor.
// Otherwise deletes every item equal to an earlier one, keeping the first in
// place. Equality is case-sensitive.
void RemoveDuplicates(QStringList &list, bool sorted);

// The index of the first equal number, -1 when none.
int IndexOfInt(int number, const QList<int> &numbers);
bool IntInArray(int number, const QList<int> &numbers);

// Clears the 8-bit list and adds each wide item as UTF-8 or in the ANSI code
// page (Windows-1252).
void WideListToAnsiList(QByteArrayList &ansiList, const QStringList &wideList, bool utf8);

// Clears the wide list and adds each item decoded from UTF-8 or from the ANSI
// code page; adds nothing for no list.
void AnsiListToWideList(QStringList &wideList, const QByteArrayList *ansiList, bool utf8);
