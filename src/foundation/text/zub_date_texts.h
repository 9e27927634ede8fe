#pragma once

// Dates and times as texts: digit stamps (yyyymmdd, yyyymmddhhnnss,
// yyyymmddThhnnss), the 8-digit hex stamp, dates read by a format, and
// FormatDateTime with the format letters the program stores (yyyy mm dd hh
// nn ss ...). A null QDateTime stands for the date-time 0 (30 December 1899,
// midnight).

#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTime>

struct TFormatSettings;

// ---------------------------------------------------------------------------
// Serial day numbers: days since 30 December 1899, the time of day as the
// fraction (local time).

double DateTimeToSerial(const QDateTime &dateTime);
QDateTime SerialToDateTime(double serial);

// ---------------------------------------------------------------------------
// Stamps

// "yyyymmdd".
QString DateToStamp(const QDate &date);
QString FormatDateStamp(const QDate &date);
// "yyyymmddhhnnss".
QString DateTimeToStamp(const QDateTime &dateTime);
// "yyyymmddThhnnss".
QString DateTimeToIsoBasic(const QDateTime &dateTime);
// "yyyy-mm-dd hh:nn:ss".
QString DateTimeToIsoText(const QDateTime &dateTime);
// Today as "yyyymmdd", or "yyyymmddhhnn" with the time.
QString NowStamp(bool withTime);
// "text (date and time)" with the current date and time in the user's
// short date format.
QString AppendTimeStamp(const QString &text);

// 8 characters, an integer, not ending in "00" (month and day not checked).
bool IsDateText(QStringView text);
// 6 characters and an integer.
bool IsTimeText(QStringView text);
// 14 characters: IsDateText of the first 8, IsTimeText of the last 6.
bool IsDateTimeText(QStringView text);

// True when the text starts with a calendar date yyyymmdd (leap years by
// the Gregorian rule); characters after the eighth are ignored.
bool IsValidDateStamp(QStringView text);
// The same test; the time part is not tested.
bool IsValidDateTimeStamp(QStringView text);
// The test of IsValidDateStamp, giving the parts.
bool DecodeDateStamp(QStringView text, int &year, int &month, int &day);
// DecodeDateStamp, then hour, minute and second where the text has digits
// for them (0 otherwise). The result is that of the date test alone.
bool DecodeDateTimeStamp(
    QStringView text, int &year, int &month, int &day, int &hour, int &minute, int &second);
// The date of a valid stamp; today otherwise.
QDate StampToDate(QStringView text);
// The date and time of the stamp; now when the date is not valid or a time
// part is out of range.
QDateTime StampToDateTime(QStringView text);
// The date of yyyymmdd; raises EConvertError on a part that is no number or
// a date that does not exist.
QDate DateTextToDate(const QString &text);
// yyyymmdd or yyyy-mm-dd: the date, or the default when it is no calendar
// date; any other length gives 1 January of the year 1. A part that is no
// number raises EConvertError.
QDate ParseDateText(const QString &text, const QDate &defaultValue);
// yyyy-mm-dd, yyyymmdd, yyyymmddThhnnss or yyyymmddhhnnss; the default for
// any other text and on any error.
QDateTime ParseDateTimeText(const QString &text, const QDateTime &defaultValue);
// The date read from the value by the positions of d, M (or m) and yy in
// the format, counting fields by the first character of the separator. A
// two-digit year gets the current century; a one-digit year raises
// EConvertError "Wrong year format"; invalid dates raise EConvertError.
QDate ParseDateByFormat(const QString &value, const QString &format, const QString &separator);
// The time read by the positions of h, mm and ss (a missing second is 0);
// with "am/pm" in the format the value's "am" or "pm" sets the half of the
// day. Invalid times raise EConvertError.
QTime ParseTimeByFormat(const QString &value, const QString &format, const QString &separator);

// ---------------------------------------------------------------------------
// Dates and times as the user's formats write them, read the way the system
// reads them: numbers (or month names) in the order of the short date format,
// then hour, minute and second, then an optional AM/PM marker; any separators
// are accepted, a two-digit year gets the current century. False, leaving the
// value alone, when the text does not convert.

bool TryStrToDate(const QString &text, QDate &date);
bool TryStrToDate(const QString &text, QDate &date, const TFormatSettings &settings);
bool TryStrToTime(const QString &text, QTime &time);
// A date, optionally followed by a time (midnight without one).
bool TryStrToDateTime(const QString &text, QDateTime &value);
bool TryStrToDateTime(const QString &text, QDateTime &value, const TFormatSettings &settings);

// ---------------------------------------------------------------------------
// Hex stamps: 4 hex digits of the whole days minus 21,900, then 4 of the
// day's fraction times 65,535. "UPD" and "DEL" are markers in the same field.

QString DateTimeToHexStamp(const QDateTime &dateTime);
QString NowHexStamp();
// A part that is not hex counts as 0.
QDateTime HexStampToDateTime(QStringView text);
// Empty for an empty or blank text; "UPD" and "DEL" unchanged; otherwise the
// stamp's date-time in the format (FormatDateTime letters), or
// DateTimeToStr when the format is empty.
QString FormatHexStamp(const QString &text, const QString &format = QString());

// ---------------------------------------------------------------------------
// Formatting by format letters (case does not matter):
//   c        ShortDateFormat, and LongTimeFormat when the time is not 0
//   d dd     day; ddd dddd day name; ddddd short date; dddddd long date
//   m mm     month (minute right after h or hh); mmm mmmm month name
//   yy yyyy  year
//   h hh n nn s ss z zzz   hour, minute, second, millisecond
//   t tt     ShortTimeFormat / LongTimeFormat
//   am/pm a/p ampm         12-hour clock for h, and the half of the day
//   / :      DateSeparator / TimeSeparator
//   "..." '...'            literal text
QString FormatDateTime(const QString &format, const QDateTime &dateTime);
QString FormatDateTime(
    const QString &format, const QDateTime &dateTime, const TFormatSettings &settings);
// FormatDateTime("c") with the user's settings.
QString DateTimeToStr(const QDateTime &dateTime);
