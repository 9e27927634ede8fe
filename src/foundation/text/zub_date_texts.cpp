/*
 * Converts dates and times between Qt values, day-count serials, digit stamps, hexadecimal stamps
 * and texts in given or user formats. Most writing runs through DateTimeFormatter, which walks a
 * format string and calls itself for the formats nested in the settings. Reading comes in two
 * manners: routines built on ParseIntOrThrow and the Encode functions raise EConvertError, while
 * the Decode and Try routines return false. Writers replace an invalid value by day 0 of the
 * serial count, 1899-12-30; the stamp readers StampToDate and StampToDateTime fall back to the
 * current moment.
 */
#include "foundation/text/zub_date_texts.h"

#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_format.h"
#include "foundation/text/zub_string_utils.h"
#include "foundation/core/zub_value_helpers.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace
{

constexpr qint64 kMsecsPerDay = 86400000;
// Subtracted when a hexadecimal stamp is written and added again when it is read, so both
// directions must share it. Day 0 of such a stamp is serial day 21900, 1959-12-16.
constexpr int kHexStampDayOffset = 21900;

// Serial day 0. As a local static it is built on first use and does not depend on the
// initialisation order of other files.
const QDate &SerialBase()
{
    static const QDate base(1899, 12, 30);
    return base;
}

// The date-time 0 for a null value.
QDateTime Normalized(const QDateTime &dateTime)
{
    if (dateTime.isValid())
        return dateTime;
    return QDateTime(SerialBase(), QTime(0, 0));
}

QDate NormalizedDate(const QDate &date)
{
    return date.isValid() ? date : SerialBase();
}

QString Digits(int value, int width)
{
    // Pads but does not cut: a value wider than width keeps all its digits, which is why the
    // two-digit year is reduced by % 100 before the call.
    return QString::number(value).rightJustified(width, u'0');
}

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    static const int days[12] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    // The month must already be known to lie in 1 to 12, since it indexes the array; the callers
    // test it earlier in the same condition.
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// The run time's integer conversion: blanks in front, a sign, decimal
// digits; raises EConvertError for anything else.
int ParseIntOrThrow(QStringView text)
{
    QStringView t = text;
    while (!t.isEmpty() && t.front() == u' ')
        t = t.mid(1);
    bool ok = false;
    const int value = t.toInt(&ok, 10);
    // A blank behind the digits is tested for separately, so "7 " raises even where toInt would
    // tolerate it. An empty text fails as well.
    if (!ok || t.isEmpty() || t.front() == u' ' || t.back() == u' ')
        throw EConvertError(u"'"_s + text.toString() + u"' ist kein gültiger Integerwert"_s);
    return value;
}

QTime EncodeTime(int hour, int minute, int second)
{
    // Checked here because QTime does not raise for bad parts but becomes invalid; a leap second
    // 60 is refused too.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        throw EConvertError(u"Ungültiges Argument zum Codieren der Uhrzeit"_s);
    return QTime(hour, minute, second);
}

bool TryEncodeDate(int year, int month, int day, QDate &date)
{
    // The order of the tests keeps DaysInMonth from seeing a month outside 1 to 12. On false, date
    // is left as it was.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1
        || day > DaysInMonth(year, month))
        return false;
    date = QDate(year, month, day);
    return true;
}

QDate EncodeDate(int year, int month, int day)
{
    QDate date;
    if (!TryEncodeDate(year, month, day, date))
        throw EConvertError(u"Ungültiges Argument zum Codieren des Datums"_s);
    return date;
}

// Stricter than an integer conversion: no sign, no blanks, no digits of other scripts, and an
// empty text is refused.
bool AreDigits(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (const QChar ch : text) {
        if (ch < u'0' || ch > u'9')
            return false;
    }
    return true;
}

// The field with the given index of the value split at the separator; the
// whole value without a separator.
QString FieldOf(const QString &value, QChar separator, qsizetype index)
{
    // index counts from 0 while NthField is given a number from 1.
    return separator.isNull() ? value : NthField(value, int(index) + 1, separator);
}

// The number of separators in the format before the component's position.
qsizetype FieldIndexOf(const QString &format, qsizetype position, QChar separator)
{
    if (position <= 0 || separator.isNull())
        return 0;
    // In "dd.mm.yyyy" the month starts at position 3 with one "." before it, so it is field 1. A
    // component that is absent (position -1) yields field 0 above.
    return QStringView(format).left(position).count(separator);
}

// ---------------------------------------------------------------------------
// FormatDateTime

class DateTimeFormatter
{
public:
    // The settings are held by reference and must outlive the formatter; FormatDateTime uses it as
    // a temporary within one statement.
    DateTimeFormatter(const QDateTime &dateTime, const TFormatSettings &settings)
        : m_date(dateTime.date())
        , m_time(dateTime.time())
        , m_settings(settings)
    {
    }

    // Appends to out, one token per pass. The length of a run of equal letters selects the form,
    // quoted text is copied literally, and the tokens t, c and d from five letters on expand a
    // format from the settings by a nested call.
    void Append(QString &out, QStringView format, int depth)
    {
        // Ends the recursion when a settings format refers to itself, for instance a short date
        // format that contains "ddddd".
        if (depth > 2)
            return;
        QChar lastToken = u' ';
        qsizetype i = 0;
        const qsizetype n = format.size();
        while (i < n) {
            const QChar starter = format.at(i);
            QChar token = starter.toUpper();
            const bool letter = token >= u'A' && token <= u'Z';
            if (letter) {
                // An m directly after an hour token means minutes: "hh:mm" gives minutes, "dd.mm"
                // the month. Separators and quoted text between them do not reset lastToken; any
                // other letter token does, so a second mm after "hh:mm" is the month again.
                if (token == u'M' && lastToken == u'H')
                    token = u'N';
                lastToken = token;
            }
            qsizetype count = 1;
            if (letter) {
                // Compares with the character from the format, not with token, which may have
                // become N while the run consists of m.
                while (i + count < n && format.at(i + count).toUpper() == starter.toUpper())
                    ++count;
            }
            switch (token.unicode()) {
            case u'Y':
                // For 2024, "y" and "yy" give 24; three or more letters give 2024.
                out += count <= 2 ? Digits(m_date.year() % 100, 2) : Digits(m_date.year(), 4);
                i += count;
                break;
            case u'G':
                i += count; // era names: the Gregorian calendar has none
                break;
            case u'E':
                out += QString::number(m_date.year());
                i += count;
                break;
            case u'M':
                // The count doubles as the width: March is "3" for m and "03" for mm. Three
                // letters take the short name, more the long one.
                if (count <= 2)
                    out += Digits(m_date.month(), int(count));
                else
                    out += Name(count == 3 ? m_settings.ShortMonthNames : m_settings.LongMonthNames,
                        m_date.month() - 1);
                i += count;
                break;
            case u'D':
                // Qt numbers the days from Monday 1 to Sunday 7; % 7 moves Sunday to index 0, so
                // the name lists must begin with Sunday. Five letters expand the short date
                // format, six or more the long one.
                if (count <= 2)
                    out += Digits(m_date.day(), int(count));
                else if (count <= 4)
                    out += Name(count == 3 ? m_settings.ShortDayNames : m_settings.LongDayNames,
                        m_date.dayOfWeek() % 7);
                else
                    Append(out, count == 5 ? m_settings.ShortDateFormat : m_settings.LongDateFormat,
                        depth + 1);
                i += count;
                break;
            case u'H': {
                int hour = m_time.hour();
                // On the 12-hour clock 0 and 12 both become 12, and 13 becomes 1.
                if (Uses12HourClock(format, i + count)) {
                    hour %= 12;
                    if (hour == 0)
                        hour = 12;
                }
                out += Digits(hour, count >= 2 ? 2 : 1);
                i += count;
                break;
            }
            case u'N':
                out += Digits(m_time.minute(), count >= 2 ? 2 : 1);
                i += count;
                break;
            case u'S':
                out += Digits(m_time.second(), count >= 2 ? 2 : 1);
                i += count;
                break;
            case u'Z':
                // 7 milliseconds are "7" for z and "007" for zz or longer.
                out += Digits(m_time.msec(), count >= 2 ? 3 : 1);
                i += count;
                break;
            case u'T':
                Append(out, count == 1 ? m_settings.ShortTimeFormat : m_settings.LongTimeFormat,
                    depth + 1);
                i += count;
                break;
            case u'C':
                Append(out, m_settings.ShortDateFormat, depth + 1);
                // The time is left out at exactly midnight, so a pure date prints without
                // "00:00:00".
                if (m_time.msecsSinceStartOfDay() != 0) {
                    out += u' ';
                    Append(out, m_settings.LongTimeFormat, depth + 1);
                }
                i += count;
                break;
            case u'A': {
                const QStringView rest = format.mid(i);
                const bool pm = m_time.hour() >= 12;
                // The marker is cut out of the format itself, so its case is kept: "AM/PM" prints
                // "PM" and "am/pm" prints "pm". Only "ampm" takes the texts from the settings.
                if (rest.startsWith(u"am/pm", Qt::CaseInsensitive)) {
                    out += pm ? rest.mid(3, 2) : rest.mid(0, 2);
                    i += 5;
                } else if (rest.startsWith(u"a/p", Qt::CaseInsensitive)) {
                    out += pm ? rest.mid(2, 1) : rest.mid(0, 1);
                    i += 3;
                } else if (rest.startsWith(u"ampm", Qt::CaseInsensitive)) {
                    out += pm ? m_settings.TimePMString : m_settings.TimeAMString;
                    i += 4;
                } else {
                    // An a that starts no marker is copied alone; the rest of its run is looked at
                    // again in the next pass.
                    out += starter;
                    i += 1;
                }
                break;
            }
            case u'/':
                out += m_settings.DateSeparator;
                ++i;
                break;
            case u':':
                out += m_settings.TimeSeparator;
                ++i;
                break;
            case u'\'':
            case u'"': {
                // The quote ends at the same kind of quote, so the other kind can stand inside.
                // Without a closing quote the rest of the format is literal, and i ends beyond n.
                const qsizetype end = format.indexOf(starter, i + 1);
                const qsizetype stop = end < 0 ? n : end;
                out += format.mid(i + 1, stop - i - 1);
                i = stop + 1;
                break;
            }
            default:
                if (letter) {
                    out += format.mid(i, count);
                    i += count;
                } else {
                    out += starter;
                    ++i;
                }
                break;
            }
        }
    }

private:
    static QString Name(const QStringList &names, qsizetype index)
    {
        // A name list that is too short yields an empty text instead of an access beyond its end.
        return index >= 0 && index < names.size() ? names.at(index) : QString();
    }

    // True when an am/pm marker follows before the next hour.
    static bool Uses12HourClock(QStringView format, qsizetype from)
    {
        for (qsizetype i = from; i < format.size(); ++i) {
            const QChar ch = format.at(i).toUpper();
            // A marker belongs to the nearest hour before it: in "hh:nn hh am/pm" the first hour
            // stays on the 24-hour clock and the second does not.
            if (ch == u'H')
                return false;
            // Steps over quoted text, so letters in it count neither as an hour nor as a marker.
            if (ch == u'"' || ch == u'\'') {
                const qsizetype end = format.indexOf(format.at(i), i + 1);
                if (end < 0)
                    return false;
                i = end;
                continue;
            }
            if (ch == u'A') {
                const QStringView rest = format.mid(i);
                if (rest.startsWith(u"am/pm", Qt::CaseInsensitive)
                    || rest.startsWith(u"a/p", Qt::CaseInsensitive)
                    || rest.startsWith(u"ampm", Qt::CaseInsensitive))
                    return true;
            }
        }
        return false;
    }

    QDate m_date;
    QTime m_time;
    const TFormatSettings &m_settings;
};

} // namespace

double DateTimeToSerial(const QDateTime &dateTime)
{
    const QDateTime value = Normalized(dateTime);
    const qint64 days = SerialBase().daysTo(value.date());
    const double fraction = double(value.time().msecsSinceStartOfDay()) / double(kMsecsPerDay);
    // Before day 0 the time is counted away from zero: 1899-12-29 06:00 is day -1 with fraction
    // 0.25 and gives -1.25, not -0.75. SerialToDateTime relies on this.
    return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

QDateTime SerialToDateTime(double serial)
{
    // Truncation towards zero and the absolute fraction undo the signed form: -1.25 gives day -1
    // and 06:00.
    const double whole = std::trunc(serial);
    qint64 msecs = std::llround(std::fabs(serial - whole) * double(kMsecsPerDay));
    qint64 days = qint64(whole);
    // Rounding can reach a full day, which QTime cannot hold: 1.9999999999 rounds to 86400000 ms
    // and becomes day 2, 00:00.
    if (msecs >= kMsecsPerDay) {
        msecs -= kMsecsPerDay;
        days += serial >= 0 ? 1 : -1;
    }
    return QDateTime(SerialBase().addDays(days), QTime::fromMSecsSinceStartOfDay(int(msecs)));
}

QString DateToStamp(const QDate &date)
{
    const QDate d = NormalizedDate(date);
    return WideFormat(u"%4.4d%2.2d%2.2d"_s, d.year(), d.month(), d.day());
}

QString FormatDateStamp(const QDate &date)
{
    return FormatDateTime(u"yyyymmdd"_s, QDateTime(NormalizedDate(date), QTime(0, 0)));
}

QString DateTimeToStamp(const QDateTime &dateTime)
{
    const QDateTime value = Normalized(dateTime);
    const QTime t = value.time();
    return DateToStamp(value.date())
        + WideFormat(u"%2.2d%2.2d%2.2d"_s, t.hour(), t.minute(), t.second());
}

QString DateTimeToIsoBasic(const QDateTime &dateTime)
{
    // The T is quoted because a bare t would expand to the short time format.
    return FormatDateTime(u"yyyymmdd\"T\"hhnnss"_s, Normalized(dateTime));
}

QString DateTimeToIsoText(const QDateTime &dateTime)
{
    // Quoting the colons keeps them fixed; unquoted they would be replaced by the time separator
    // of the settings.
    return FormatDateTime(u"yyyy\"-\"mm\"-\"dd hh\":\"nn\":\"ss"_s, Normalized(dateTime));
}

QString NowStamp(bool withTime)
{
    return FormatDateTime(
        withTime ? u"yyyymmddhhnn"_s : u"yyyymmdd"_s, QDateTime::currentDateTime());
}

QString AppendTimeStamp(const QString &text)
{
    return WideFormat(u"%s (%s)"_s, text, DateTimeToStr(QDateTime::currentDateTime()));
}

bool IsDateText(QStringView text)
{
    // Tests the shape and refuses day 00; months and month lengths are left to DecodeDateStamp.
    return text.size() == 8 && IsIntegerText(text) && !text.endsWith(u"00");
}

bool IsTimeText(QStringView text)
{
    return text.size() == 6 && IsIntegerText(text);
}

bool IsDateTimeText(QStringView text)
{
    return text.size() == 14 && IsDateText(text.left(8)) && IsTimeText(text.mid(8));
}

bool DecodeDateStamp(QStringView text, int &year, int &month, int &day)
{
    // The parts are cleared first, so a text that is too short or not numeric leaves zeros. If
    // just the calendar test fails, the parts read stay in place for the caller.
    year = month = day = 0;
    // Longer texts pass and their rest is ignored, so the same routine reads the date part of a
    // 14-digit stamp.
    if (text.size() < 8)
        return false;
    const QStringView y = text.mid(0, 4);
    const QStringView m = text.mid(4, 2);
    const QStringView d = text.mid(6, 2);
    if (!IsIntegerText(y) || !IsIntegerText(m) || !IsIntegerText(d))
        return false;
    year = y.toInt();
    month = m.toInt();
    day = d.toInt();
    // The month is tested before DaysInMonth uses it as an index. The year has no range test here;
    // StampToDate and StampToDateTime add that through TryEncodeDate.
    return month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

bool IsValidDateStamp(QStringView text)
{
    int year, month, day;
    return DecodeDateStamp(text, year, month, day);
}

bool IsValidDateTimeStamp(QStringView text)
{
    return IsValidDateStamp(text);
}

bool DecodeDateTimeStamp(
    QStringView text, int &year, int &month, int &day, int &hour, int &minute, int &second)
{
    // The result speaks for the date alone. Time parts that cannot be read stay 0 and do not turn
    // it to false.
    const bool valid = DecodeDateStamp(text, year, month, day);
    hour = minute = second = 0;
    // Each part is read only if the one before it was numeric, and at least 12 characters are
    // needed: in "2024031507" the hour stays 0. The ranges are not tested here.
    if (text.size() >= 12 && AreDigits(text.mid(8, 2))) {
        hour = text.mid(8, 2).toInt();
        if (AreDigits(text.mid(10, 2))) {
            minute = text.mid(10, 2).toInt();
            if (text.size() >= 14 && AreDigits(text.mid(12, 2)))
                second = text.mid(12, 2).toInt();
        }
    }
    return valid;
}

QDate StampToDate(QStringView text)
{
    int year, month, day;
    QDate date;
    if (DecodeDateStamp(text, year, month, day) && TryEncodeDate(year, month, day, date))
        return date;
    return QDate::currentDate();
}

QDateTime StampToDateTime(QStringView text)
{
    int year, month, day, hour, minute, second;
    QDate date;
    // Upper limits are enough, because DecodeDateTimeStamp takes unsigned digits only and so
    // yields no negative time part.
    if (DecodeDateTimeStamp(text, year, month, day, hour, minute, second)
        && TryEncodeDate(year, month, day, date) && hour <= 23 && minute <= 59 && second <= 59)
        return QDateTime(date, QTime(hour, minute, second));
    return QDateTime::currentDateTime();
}

QDate DateTextToDate(const QString &text)
{
    // Characters behind the eighth are ignored. A text that is too short gives an empty piece, for
    // which ParseIntOrThrow raises.
    return EncodeDate(ParseIntOrThrow(QStringView(text).mid(0, 4)),
        ParseIntOrThrow(QStringView(text).mid(4, 2)), ParseIntOrThrow(QStringView(text).mid(6, 2)));
}

QDate ParseDateText(const QString &text, const QDate &defaultValue)
{
    qsizetype monthAt = 0;
    qsizetype dayAt = 0;
    // Eight characters are read as 20240315, ten as 2024-03-15 with any character at the two
    // separator places.
    if (text.size() == 8) {
        monthAt = 4;
        dayAt = 6;
    } else if (text.size() == 10) {
        monthAt = 5;
        dayAt = 8;
    } else {
        // Bad input has three outcomes: another length gives 0001-01-01, a piece that is no number
        // raises EConvertError, and numbers that form no calendar date give defaultValue.
        return QDate(1, 1, 1);
    }
    const int year = ParseIntOrThrow(QStringView(text).mid(0, 4));
    const int month = ParseIntOrThrow(QStringView(text).mid(monthAt, 2));
    const int day = ParseIntOrThrow(QStringView(text).mid(dayAt, 2));
    QDate date;
    return TryEncodeDate(year, month, day, date) ? date : defaultValue;
}

QDateTime ParseDateTimeText(const QString &text, const QDateTime &defaultValue)
{
    // The length selects the layout. A QKException raised while the pieces are read ends in
    // defaultValue instead of reaching the caller.
    try {
        const QStringView t(text);
        switch (text.size()) {
        case 10:
            return QDateTime(EncodeDate(ParseIntOrThrow(t.mid(0, 4)), ParseIntOrThrow(t.mid(5, 2)),
                                 ParseIntOrThrow(t.mid(8, 2))),
                QTime(0, 0));
        case 8:
            return QDateTime(DateTextToDate(text), QTime(0, 0));
        case 15:
        case 14: {
            // Fifteen characters need an upper-case T at index 8, as in "20240315T134500"; the
            // time then starts at 9 instead of 8.
            if (text.size() == 15 && text.at(8) != u'T')
                return defaultValue;
            const qsizetype timeAt = text.size() == 15 ? 9 : 8;
            const QDate date = DateTextToDate(text.left(8));
            const QTime time = EncodeTime(ParseIntOrThrow(t.mid(timeAt, 2)),
                ParseIntOrThrow(t.mid(timeAt + 2, 2)), ParseIntOrThrow(t.mid(timeAt + 4, 2)));
            return QDateTime(date, time);
        }
        default:
            return defaultValue;
        }
    } catch (const QKException &) {
        return defaultValue;
    }
}

QDate ParseDateByFormat(const QString &value, const QString &format, const QString &separator)
{
    const QChar sep = separator.isEmpty() ? QChar() : separator.at(0);
    // An upper-case M is preferred, so that a format which also uses m for minutes still yields
    // the month.
    qsizetype monthAt = format.indexOf(u'M');
    if (monthAt < 0)
        monthAt = format.indexOf(u'm');
    // Components are found by counting separators, not by position, so their width may vary:
    // "5.3.2024" fits "dd.mm.yyyy".
    const QString dayText = FieldOf(value, sep, FieldIndexOf(format, format.indexOf(u'd'), sep));
    const QString monthText = FieldOf(value, sep, FieldIndexOf(format, monthAt, sep));
    QString yearText = FieldOf(value, sep, FieldIndexOf(format, format.indexOf(u"yy"_s), sep));
    // Two digits get the century of the current year: "24" becomes "2024" while the year begins
    // with 20. A single digit is refused.
    if (yearText.size() == 2)
        yearText = QString::number(QDate::currentDate().year()).left(2) + yearText;
    else if (yearText.size() == 1)
        throw EConvertError(u"Wrong year format"_s);
    return EncodeDate(
        ParseIntOrThrow(yearText), ParseIntOrThrow(monthText), ParseIntOrThrow(dayText));
}

QTime ParseTimeByFormat(const QString &value, const QString &format, const QString &separator)
{
    const QChar sep = separator.isEmpty() ? QChar() : separator.at(0);
    const QString hourText = FieldOf(value, sep, FieldIndexOf(format, format.indexOf(u'h'), sep));
    // Here "mm" stands for minutes, and the component letters are searched in lower case only.
    QString minuteText = FieldOf(value, sep, FieldIndexOf(format, format.indexOf(u"mm"_s), sep));
    const qsizetype secondAt = format.indexOf(u"ss"_s);
    QString secondText
        = secondAt < 0 ? u"0"_s : FieldOf(value, sep, FieldIndexOf(format, secondAt, sep));
    int hour = ParseIntOrThrow(hourText);
    if (format.contains(u"am/pm"_s, Qt::CaseInsensitive)) {
        const QString lower = value.toLower();
        QString marker;
        if (lower.contains(u"pm"_s)) {
            // 7 pm becomes 19, 12 pm stays 12 and 12 am becomes 0. An hour already above 12 is
            // left unchanged.
            if (hour >= 1 && hour <= 11)
                hour += 12;
            marker = u"pm"_s;
        } else if (lower.contains(u"am"_s)) {
            if (hour == 12)
                hour = 0;
            marker = u"am"_s;
        }
        if (!marker.isEmpty()) {
            // Without a colon before it the marker ends up in the last field: "30 pm" must become
            // "30", trimmed because ParseIntOrThrow refuses a trailing blank.
            minuteText = minuteText.toLower().remove(marker).trimmed();
            secondText = secondText.toLower().remove(marker).trimmed();
        }
    }
    // Covers a seconds field that is missing from the value or held nothing but the marker.
    if (secondText.isEmpty())
        secondText = u"0"_s;
    return EncodeTime(hour, ParseIntOrThrow(minuteText), ParseIntOrThrow(secondText));
}

QString DateTimeToHexStamp(const QDateTime &dateTime)
{
    const double serial = DateTimeToSerial(dateTime);
    const double whole = std::trunc(serial);
    const qint64 days = qint64(whole) - kHexStampDayOffset;
    // The day is divided into 65535 steps of about 1.3 seconds, so seconds are not kept exactly.
    // 2024-03-15 06:00 is serial 45366.25: 45366 - 21900 = 23466 (hex 5BAA), and 0.25 * 65535 =
    // 16383.75 rounds to 16384 (hex 4000).
    const qint64 fraction = RoundHalfAwayFromZero(std::fabs(serial - whole) * 65535.0);
    return IntToHexW(days, 4) + IntToHexW(fraction, 4);
}

QString NowHexStamp()
{
    return DateTimeToHexStamp(QDateTime::currentDateTime());
}

QDateTime HexStampToDateTime(QStringView text)
{
    const QByteArray bytes = text.toLatin1();
    // Four characters hold the days and all that follow the fraction; without a fraction the time
    // is midnight.
    const int days = HexToInt(bytes.left(4));
    const int fraction = bytes.size() > 4 ? HexToInt(bytes.mid(4)) : 0;
    // Must mirror the divisor used for writing. 16384 / 65535 reads back as 06:00:00.330, and a
    // fraction of FFFF is a whole day, midnight of the next date.
    return SerialToDateTime(double(days + kHexStampDayOffset) + double(fraction) / 65535.0);
}

QString FormatHexStamp(const QString &text, const QString &format)
{
    const QString trimmed = TrimBlanks(text);
    if (trimmed.isEmpty())
        return QString();
    // These two words are passed through instead of being decoded; the text is returned as given,
    // with its surrounding blanks.
    if (trimmed == u"UPD" || trimmed == u"DEL")
        return text;
    const QDateTime dateTime = HexStampToDateTime(trimmed);
    return format.isEmpty() ? DateTimeToStr(dateTime) : FormatDateTime(format, dateTime);
}

QString FormatDateTime(const QString &format, const QDateTime &dateTime)
{
    return FormatDateTime(format, dateTime, DefaultFormatSettings());
}

QString FormatDateTime(
    const QString &format, const QDateTime &dateTime, const TFormatSettings &settings)
{
    QString out;
    DateTimeFormatter(Normalized(dateTime), settings).Append(out, format, 0);
    return out;
}

QString DateTimeToStr(const QDateTime &dateTime)
{
    // "c" is the short date followed by the long time, the latter omitted at midnight.
    return FormatDateTime(u"c"_s, dateTime);
}

// ---------------------------------------------------------------------------
// Dates and times in the user's formats

namespace
{

// Dates and times as the user's formats write them, read the way the system
// reads them: numbers (or month names) in the order the short date format
// gives, then hour, minute and second, then an optional AM/PM marker. Any
// separators are accepted.
QStringList DateTimeTokens(const QString &text)
{
    QStringList tokens;
    qsizetype i = 0;
    while (i < text.size()) {
        const bool digit = text.at(i).isDigit();
        const bool letter = text.at(i).isLetter();
        if (!digit && !letter) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        // A token is a run of digits or a run of letters, so "3pm" splits into "3" and "pm"
        // without a separator. Signs are skipped like other separators.
        while (i < text.size() && (digit ? text.at(i).isDigit() : text.at(i).isLetter()))
            ++i;
        tokens.append(text.mid(start, i - start));
    }
    return tokens;
}

// The order of day, month and year in the format, e.g. "dmy".
QString DateOrder(const QString &format)
{
    QString order;
    for (const QChar ch : format) {
        const QChar letter = ch.toLower();
        // Only the first occurrence of a letter counts: "dd.mm.yyyy" gives "dmy". A format that
        // lacks one of the three falls back to "mdy" below.
        if ((letter == u'd' || letter == u'm' || letter == u'y') && !order.contains(letter))
            order += letter;
    }
    return order.size() == 3 ? order : u"mdy"_s;
}

int MonthOf(const QString &token, const TFormatSettings &settings)
{
    bool ok = false;
    // The number is not limited to 1 to 12; the QDate check in ReadDateTokens refuses the others.
    // The same check catches the 0 returned for an unknown name.
    const int number = token.toInt(&ok);
    if (ok)
        return number;
    for (int i = 0; i < 12; ++i) {
        if (token.compare(settings.ShortMonthNames.value(i), Qt::CaseInsensitive) == 0
            || token.compare(settings.LongMonthNames.value(i), Qt::CaseInsensitive) == 0)
            return i + 1;
    }
    return 0;
}

bool ReadDateTokens(
    const QStringList &tokens, qsizetype &pos, const TFormatSettings &settings, QDate &date)
{
    const QString order = DateOrder(settings.ShortDateFormat);
    int day = 0;
    int month = 0;
    int year = QDate::currentDate().year();
    for (const QChar part : order) {
        if (pos >= tokens.size())
            return false;
        // pos moves on with each token taken, so that ReadTimeTokens can continue behind the date.
        const QString &token = tokens.at(pos++);
        bool ok = true;
        if (part == u'd') {
            day = token.toInt(&ok);
        } else if (part == u'm') {
            month = MonthOf(token, settings);
        } else {
            year = token.toInt(&ok);
            // The number of characters decides, not the value: "24" is moved into the current
            // century, "0024" stays year 24.
            if (ok && token.size() <= 2)
                year += QDate::currentDate().year() / 100 * 100;
        }
        if (!ok)
            return false;
    }
    date = QDate(year, month, day);
    return date.isValid();
}

bool ReadTimeTokens(
    const QStringList &tokens, qsizetype &pos, const TFormatSettings &settings, QTime &time)
{
    int parts[3] = { 0, 0, 0 };
    int count = 0;
    // Missing minutes and seconds stay 0, so "7" is 07:00:00. Tokens are never empty, which allows
    // at(0).
    while (count < 3 && pos < tokens.size() && tokens.at(pos).at(0).isDigit())
        parts[count++] = tokens.at(pos++).toInt();
    if (count == 0)
        return false;
    // Whatever follows the numbers must be a marker, either the one from the settings or plain
    // am/pm; a fourth number is therefore refused.
    if (pos < tokens.size()) {
        const QString &marker = tokens.at(pos++);
        const bool pm = marker.compare(settings.TimePMString, Qt::CaseInsensitive) == 0
            || marker.compare(u"pm"_s, Qt::CaseInsensitive) == 0;
        const bool am = marker.compare(settings.TimeAMString, Qt::CaseInsensitive) == 0
            || marker.compare(u"am"_s, Qt::CaseInsensitive) == 0;
        if (!pm && !am)
            return false;
        // With a marker the hour must be 1 to 12; then 12 am gives 0, 12 pm 12 and 7 pm 19.
        if (parts[0] < 1 || parts[0] > 12)
            return false;
        parts[0] = parts[0] % 12 + (pm ? 12 : 0);
    }
    time = QTime(parts[0], parts[1], parts[2]);
    return time.isValid();
}

} // namespace

bool TryStrToDate(const QString &text, QDate &date, const TFormatSettings &settings)
{
    const QStringList tokens = DateTimeTokens(text);
    qsizetype pos = 0;
    // Leftover tokens make the text invalid, so a date followed by a time is no date here.
    return ReadDateTokens(tokens, pos, settings, date) && pos == tokens.size();
}

bool TryStrToDate(const QString &text, QDate &date)
{
    return TryStrToDate(text, date, DefaultFormatSettings());
}

bool TryStrToTime(const QString &text, QTime &time)
{
    const QStringList tokens = DateTimeTokens(text);
    qsizetype pos = 0;
    return ReadTimeTokens(tokens, pos, DefaultFormatSettings(), time) && pos == tokens.size();
}

bool TryStrToDateTime(const QString &text, QDateTime &value, const TFormatSettings &settings)
{
    const QStringList tokens = DateTimeTokens(text);
    qsizetype pos = 0;
    QDate date;
    // Midnight stands when the text holds a date alone.
    QTime time(0, 0);
    if (!ReadDateTokens(tokens, pos, settings, date))
        return false;
    // Once anything follows the date it must read as a time. With day, month, year order
    // "15.3.2024 7:05 pm" gives six tokens and 2024-03-15 19:05.
    if (pos < tokens.size() && !ReadTimeTokens(tokens, pos, settings, time))
        return false;
    if (pos != tokens.size())
        return false;
    // value is written after all tests, so it is unchanged when the result is false.
    value = QDateTime(date, time);
    return true;
}

bool TryStrToDateTime(const QString &text, QDateTime &value)
{
    return TryStrToDateTime(text, value, DefaultFormatSettings());
}
