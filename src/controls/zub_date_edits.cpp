/*
 * Date and time edits whose values are digit stamps in the order year, month, day and, with time,
 * hour, minute, second. The pickers convert between stamp and date, and an unassigned one starts
 * from the current time when it is opened, stepped or typed into. The search edits show text
 * behind an input mask and turn it into a pattern in which open positions are "?"; SetValue goes
 * the opposite way. Their Configure has to come first, since it loads the orders, separators and
 * mask that both directions need. Failures while configuring reach the caller as QKException.
 */
#include "controls/zub_date_edits.h"

#include "model/zub_type_config.h"
#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_date_texts.h"

#include <QKeyEvent>

using namespace Qt::StringLiterals;

namespace
{

const QString InvalidDate = u"Invalid date"_s;

// A valid date stamp, optionally followed by a valid time of day in digits.
bool IsValidStampText(const QString &text, bool withTime)
{
    if (!IsValidDateStamp(text))
        return false;
    if (!withTime || text.size() == 8)
        return true;
    const QString time = text.mid(8);
    if (time.size() > 6)
        return false;
    for (const QChar ch : time) {
        if (!ch.isDigit())
            return false;
    }
    // Missing parts count as 0: "1230" is 12:30:00 and "07" is 07:00:00. "2460" fails, as QTime
    // allows hours only up to 23.
    const int hour = time.left(2).toInt();
    const int minute = time.size() > 2 ? time.mid(2, 2).toInt() : 0;
    const int second = time.size() > 4 ? time.mid(4, 2).toInt() : 0;
    return QTime::isValid(hour, minute, second, 0);
}

// The text of a 2-character part of a pattern at a 1-based position (0:
// the part is missing and stays "??").
QString PartAt(const QString &text, int position, int length)
{
    if (position <= 0)
        return QString(length, u'?');
    // Positions count from 1, mid() from 0: in "15032024" position 3 with length 2 gives "03".
    return text.mid(position - 1, length);
}

bool DigitAbove(QChar ch, char16_t limit)
{
    // An open position is no digit and so is never above the limit; it cannot rule a pattern out.
    return ch.isDigit() && ch.unicode() > limit;
}

} // namespace

// ---------------------------------------------------------------------------

TQKStampPicker::TQKStampPicker(bool withTime, QWidget *parent)
    : TQKDateTimePicker(parent)
    , m_withTime(withTime)
    , m_config(std::make_unique<TDateTypeConfig>())
{
    SetFormat(withTime ? edfShortDateLongTime : edfShortDate);
    SetUnassignedAllowed(true);
    Calendar()->setFirstDayOfWeek(Qt::Monday);
    setToolTip(QString());
    SetUnassigned();
}

TQKStampPicker::~TQKStampPicker() = default;

void TQKStampPicker::Configure(TZubConfig *config, const QString &language)
{
    m_language = language;
    if (!config)
        return;
    try {
        config->ReadDateTypeConfig(m_config.get());
        // With the system's settings the picker uses its built-in formats and the configured masks
        // are not read; the hint comes from the configuration in both cases.
        if (m_config->UseOsSettings) {
            SetFormat(m_withTime ? edfShortDateLongTime : edfShortDate);
        } else {
            QString mask = m_config->GetDateMask(language);
            if (m_withTime)
                mask += u' ' + m_config->GetTimeMask(language);
            SetCustomFormat(mask);
        }
        QString hint = m_config->BuildDateHint(language);
        if (m_withTime)
            hint += u' ' + m_config->BuildTimeHint(language);
        setToolTip(hint);
    } catch (const std::exception &) {
        // Callers get one exception type and text, whatever failed inside. Settings made before
        // the failure stay in place.
        throw QKException(InvalidDate);
    }
}

QString TQKStampPicker::GetValue() const
{
    const QDateTime value = Value();
    if (!value.isValid())
        return QString();
    // The date-only picker drops the time of day, which StartFromNow may have put in.
    return m_withTime ? DateTimeToStamp(value) : DateToStamp(value.date());
}

void TQKStampPicker::SetValue(const QString &text)
{
    // A text that is no valid stamp empties the picker instead of leaving the former value
    // standing.
    if (!IsValidStampText(text, m_withTime)) {
        SetUnassigned();
        return;
    }
    if (m_withTime)
        setDateTime(StampToDateTime(text));
    else
        setDateTime(QDateTime(StampToDate(text), QTime(0, 0)));
}

QString TQKStampPicker::GetDisplayText() const
{
    return DisplayText();
}

void TQKStampPicker::StartFromNow()
{
    if (!IsUnassigned())
        return;
    QDateTime now = QDateTime::currentDateTime();
    // Rebuilding the time from hour, minute and second drops the milliseconds, which a stamp has
    // no place for.
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    setDateTime(now);
}

void TQKStampPicker::DropDown()
{
    // The start value has to be there before the base class opens the calendar.
    StartFromNow();
    TQKDateTimePicker::DropDown();
}

void TQKStampPicker::stepBy(int steps)
{
    StartFromNow();
    TQKDateTimePicker::stepBy(steps);
}

void TQKStampPicker::keyPressEvent(QKeyEvent *event)
{
    // Only these three modifiers count; the keypad modifier is masked out, so digits from the
    // number pad are treated as typing.
    const Qt::KeyboardModifiers modifiers
        = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // Printable characters and the stepping keys enter a value. Others, such as Tab, must not fill
    // an unassigned picker while the user just passes through.
    const bool entersValue = (!event->text().isEmpty() && event->text().at(0).isPrint())
        || event->key() == Qt::Key_Up || event->key() == Qt::Key_Down
        || event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown;
    if (modifiers == Qt::NoModifier && entersValue && IsUnassigned()
        && currentSection() != QDateTimeEdit::NoSection)
        StartFromNow();
    TQKDateTimePicker::keyPressEvent(event);
}

TQKDateEdit::TQKDateEdit(QWidget *parent)
    : TQKStampPicker(false, parent)
{
}

TQKDateTimeEdit::TQKDateTimeEdit(QWidget *parent)
    : TQKStampPicker(true, parent)
{
}

// ---------------------------------------------------------------------------

bool IsPlausibleSearchDate(const QString &pattern)
{
    // The pattern is YYYYMMDD with "?" for open positions, and a part is judged only when its
    // first character is known. Month "13" and "2?" fail, "1?" passes because 10 to 12 are still
    // possible. Day and month are not compared with each other, so day 31 in month 02 passes.
    const QString month = pattern.mid(4, 2);
    const QString day = pattern.mid(6, 2);
    if (month.size() == 2 && month.at(0) != u'?') {
        if (DigitAbove(month.at(0), u'1') || (month.at(0) == u'1' && DigitAbove(month.at(1), u'2'))
            || month == u"00"_s)
            return false;
    }
    if (day.size() == 2 && day.at(0) != u'?') {
        if (DigitAbove(day.at(0), u'3') || (day.at(0) == u'3' && DigitAbove(day.at(1), u'1'))
            || day == u"00"_s)
            return false;
    }
    return true;
}

bool IsPlausibleSearchTime(const QString &pattern)
{
    const QString hour = pattern.mid(0, 2);
    const QString minute = pattern.mid(2, 2);
    if (hour.size() == 2 && hour.at(0) != u'?') {
        // Hours up to 24 pass, 25 to 29 do not. For minutes the first digit decides, since any
        // second digit fits after 0 to 5.
        if (DigitAbove(hour.at(0), u'2') || (hour.at(0) == u'2' && DigitAbove(hour.at(1), u'4')))
            return false;
    }
    if (minute.size() == 2 && minute.at(0) != u'?' && DigitAbove(minute.at(0), u'5'))
        return false;
    return true;
}

QString QtInputMask(const QString &editMask, QChar blank)
{
    // The program's "9" is an optional digit, Qt's "0"; escaped characters
    // are literals in both.
    QString mask;
    for (qsizetype i = 0; i < editMask.size(); ++i) {
        const QChar ch = editMask.at(i);
        // An escaped pair is copied whole, so that an escaped 9 stays a literal. With the blank
        // "_", 99\.99 becomes 00\.00;_ where the part after the semicolon tells Qt the blank
        // character.
        if (ch == u'\\' && i + 1 < editMask.size()) {
            mask += ch;
            mask += editMask.at(++i);
        } else if (ch == u'9') {
            mask += u'0';
        } else {
            mask += ch;
        }
    }
    return mask + u';' + blank;
}

TQKSearchStampEdit::TQKSearchStampEdit(bool withTime, QWidget *parent)
    : QLineEdit(parent)
    , m_withTime(withTime)
    , m_config(std::make_unique<TDateTypeConfig>())
{
    setToolTip(QString());
}

TQKSearchStampEdit::~TQKSearchStampEdit() = default;

void TQKSearchStampEdit::Configure(TZubConfig *config, const QString &language)
{
    clear();
    if (!config)
        return;
    try {
        config->ReadDateTypeConfig(m_config.get());
        m_language = language;
        // Set after the read, so a read that throws does not mark the edit as configured;
        // MaskTextToValue gives an empty value without this mark.
        m_configured = true;
        QString hint = m_config->BuildDateHint(language);
        if (m_withTime)
            hint += u' ' + m_config->BuildTimeHint(language);
        setToolTip(hint);
        // DateTextToPattern removes the separator from the text. Were it also the blank character,
        // the open positions would vanish with it and the length check would throw, so the blank
        // changes to "_".
        if (m_config->GetDateSeparator(language) == QString(m_blank) && m_blank == u'-')
            m_blank = u'_';
        QString mask = m_config->BuildDateEditMask(language);
        // The escaped blank is a literal in the mask, and TQKSearchDateTimeEdit splits the text at
        // it.
        if (m_withTime)
            mask += u"\\ "_s + m_config->BuildTimeEditMask(language);
        setInputMask(QtInputMask(mask, m_blank));
        clear();
    } catch (const std::exception &) {
        throw QKException(InvalidDate);
    }
}

QString TQKSearchStampEdit::GetMaskText() const
{
    // Qt's masks keep ":" and "/" as they are; blank positions show the
    // blank character.
    return displayText();
}

QString TQKSearchStampEdit::GetValue() const
{
    return MaskTextToValue(GetMaskText());
}

QString TQKSearchStampEdit::GetDisplayText() const
{
    return GetValue().isEmpty() ? QString() : GetMaskText();
}

QString TQKSearchStampEdit::FinishPattern(const QString &pattern) const
{
    QString result = pattern;
    result.replace(m_blank, u'?');
    for (const QChar ch : std::as_const(result)) {
        if (ch != u'?')
            return result;
    }
    return QString();
}

QString TQKSearchStampEdit::DateTextToPattern(const QString &text, const QString &failure) const
{
    const QString language = m_language;
    const QString order = m_config->GetDateOrder(language);
    QString digits = text;
    // Say the separator is ".", the order has 8 characters, and day, month and year stand at 1, 3
    // and 5: "15.03.2024" shrinks to "15032024" and comes out as "20240315".
    const QString separator = m_config->GetDateSeparator(language);
    if (!separator.isEmpty())
        digits.remove(separator);
    // The parts are cut by position, so a text of another length would put digits into the wrong
    // part.
    if (digits.size() != order.size())
        throw QKException(failure);
    const QString day = PartAt(digits, m_config->PosDay(language), 2);
    const QString month = PartAt(digits, m_config->PosMonth(language), 2);
    QString year;
    if (m_config->IsYearFourDigit(language))
        year = PartAt(digits, m_config->PosYear(language), 4);
    else
        year = u"??"_s + PartAt(digits, m_config->PosYear(language), 2);
    return year + month + day;
}

QString TQKSearchStampEdit::DatePatternToText(const QString &pattern) const
{
    // The reverse of DateTextToPattern: for a two-digit year the century is left out, so
    // "20240315" gives "24".
    const QString year
        = m_config->IsYearFourDigit(m_language) ? pattern.mid(0, 4) : pattern.mid(2, 2);
    return m_config->BuildDateText(m_language, pattern.mid(6, 2), pattern.mid(4, 2), year,
        m_config->GetDateSeparator(m_language), !m_config->UseOsSettings);
}

void TQKSearchStampEdit::SetValue(const QString &pattern)
{
    clear();
    QString text;
    // The text stays empty, and the edit ends up blank, unless there is a date mask and the
    // pattern has 8 characters, or 14 with time.
    if (m_configured && m_config->HasDateMask(m_language)) {
        QString value = pattern;
        if (!m_withTime) {
            // A complete date goes through unchanged; otherwise each "?" turns into the blank
            // character that the mask shows for an open position.
            if (!IsDateText(value))
                value.replace(u'?', m_blank);
            if (value.size() == 8)
                text = DatePatternToText(value);
        } else if (value.size() == 14) {
            if (!IsDateTimeText(value))
                value.replace(u'?', m_blank);
            const QString time = m_config->BuildTimeText(m_language, value.mid(8, 2),
                value.mid(10, 2), value.mid(12, 2), m_config->GetTimeSeparator(m_language),
                !m_config->UseOsSettings);
            text = DatePatternToText(value.left(8)) + u' ' + time;
        }
    }
    setText(text);
}

void TQKSearchStampEdit::keyPressEvent(QKeyEvent *event)
{
    const QString typed = event->text();
    // With Ctrl or Alt a digit is a shortcut and not input, so it is not checked.
    const bool digit = typed.size() == 1 && typed.at(0).isDigit()
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (digit && !inputMask().isEmpty()) {
        try {
            // The digit is tried on a copy of the shown text first; the edit itself changes only
            // when the key reaches QLineEdit.
            QString text = GetMaskText();
            const int position = hasSelectedText() ? selectionStart() : cursorPosition();
            if (position < text.size()) {
                const QChar next = text.at(position);
                if (next.isDigit() || next == m_blank)
                    text[position] = typed.at(0);
                else if (position + 1 < text.size())
                    text[position + 1] = typed.at(0);
            }
            const QString value = MaskTextToValue(text);
            if (!value.isEmpty()
                && (!IsPlausibleSearchDate(value.left(8))
                    || (m_withTime && !IsPlausibleSearchTime(value.mid(8, 6))))) {
                // The digit would make an impossible date or time.
                event->accept();
                // Returning before the base class is called leaves text and cursor as they were.
                return;
            }
        } catch (const std::exception &) {
            // A text that does not fit the masks is not judged here.
        }
    }
    QLineEdit::keyPressEvent(event);
}

TQKSearchDateEdit::TQKSearchDateEdit(QWidget *parent)
    : TQKSearchStampEdit(false, parent)
{
}

QString TQKSearchDateEdit::MaskTextToValue(const QString &text) const
{
    // Unconfigured, there are no orders to cut the text by, so the value is empty and nothing is
    // thrown.
    if (!IsConfigured())
        return QString();
    return FinishPattern(DateTextToPattern(text, u"Search: Invalid date control"_s));
}

TQKSearchDateTimeEdit::TQKSearchDateTimeEdit(QWidget *parent)
    : TQKSearchStampEdit(true, parent)
{
}

QString TQKSearchDateTimeEdit::MaskTextToValue(const QString &text) const
{
    if (!IsConfigured())
        return QString();
    const qsizetype blank = text.indexOf(u' ');
    if (blank < 0)
        throw QKException(u"Search: Invalid datetime control"_s);
    // The time is cut off first, since DateTextToPattern accepts only a text as long as the date
    // order.
    const QString date = DateTextToPattern(text.left(blank), u"Search: Invalid date control"_s);
    const TDateTypeConfig &config = DateConfig();
    const QString language = Language();
    QString time = text.mid(blank + 1);
    const QString separator = config.GetTimeSeparator(language);
    if (!separator.isEmpty())
        time.remove(separator);
    // As with the date, the length has to match before parts are taken by position. "12:3_:__"
    // with ":" removed is "123___", which fits an order of 6 characters.
    if (time.size() != config.GetTimeOrder(language).size())
        throw QKException(u"Search: Invalid time control"_s);
    const QString hour = PartAt(time, config.PosHour(language), 2);
    const QString minute = PartAt(time, config.PosMinute(language), 2);
    const QString second = PartAt(time, config.PosSecond(language), 2);
    return FinishPattern(date + hour + minute + second);
}

#include "moc_zub_date_edits.cpp"
