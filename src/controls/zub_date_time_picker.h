#pragma once

// TQKDateTimePicker: the program's date-time picker, a QDateTimeEdit with a
// drop-down calendar whose day and month names come from the translation
// ("!!So" ... "!!Sa", "!!Januar" ... "!!Dezember") rather than from the
// system, and with four buttons under the calendar (today, clear, OK,
// cancel). It can be left without a value (unassigned): it then shows no
// date. Display formats follow the widget's own locale.

#include <QCalendarWidget>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QLocale>
#include <QString>
#include <QStringList>

class QPushButton;

// The display formats of the picker.
enum TElDatePickerFormat {
    edfShortDate, // the locale's short date
    edfLongDate, // the locale's long date
    edfShortDateLongTime, // short date, one blank, the locale's long time
    edfCustom, // the format string set with SetCustomFormat
};

// The locale's short date format with a two-digit year widened to four
// digits, so that a date shown in it reads back as the same date.
QString ShortDateFormat(const QLocale &locale);
// The locale's long time format without a time zone.
QString LongTimeFormat(const QLocale &locale);

// The calendar of the picker: a QCalendarWidget with the translated names and
// a row of four buttons below the month view.
class TQKCalendarWidget : public QCalendarWidget
{
    Q_OBJECT

public:
    explicit TQKCalendarWidget(QWidget *parent = nullptr);

    // The translated short day names (Sunday first) and month names.
    QStringList DayNames() const { return m_dayNames; }
    QStringList MonthNames() const { return m_monthNames; }
    // Translates the names again (after a language change).
    void TranslateNames();
    // The name the month view shows over a day column (an empty text for
    // the week-number column).
    QString HeaderName(int column) const;
    // The caption of the month button (the shown month's name).
    QString MonthButtonText() const;

    // Today, clear, OK, cancel: first and second at the left edge, third
    // and fourth at the right edge.
    QPushButton *Button(int index) const;
    // Sizes the four buttons to the widest caption and widens the calendar
    // so that they fit.
    void LayoutCalendarButtons();

    // The calendar's own size with room for the buttons.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void TodayClicked();
    void ClearClicked();
    void OkClicked();
    void CancelClicked();

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void ApplyMonthNames();
    void PlaceButtons();

    QStringList m_dayNames;
    QStringList m_monthNames;
    QWidget *m_buttonBar = nullptr;
    QPushButton *m_buttons[4] = {};
};

class TQKDateTimePicker : public QDateTimeEdit
{
    Q_OBJECT

public:
    explicit TQKDateTimePicker(QWidget *parent = nullptr);

    TQKCalendarWidget *Calendar() const { return m_calendar; }

    // --- display format
    TElDatePickerFormat Format() const { return m_format; }
    void SetFormat(TElDatePickerFormat format);
    // A format in the program's mask letters (dd"."MM"."yyyy HH":"mm":"ss);
    // switches the format to edfCustom.
    void SetCustomFormat(const QString &mask);
    QString CustomFormat() const { return m_customFormat; }

    // --- no value
    // Whether the picker may be without a value.
    bool UnassignedAllowed() const { return m_unassignedAllowed; }
    void SetUnassignedAllowed(bool allowed);
    bool IsUnassigned() const;
    // Shows no value (when allowed).
    void SetUnassigned();
    // A null date-time while unassigned.
    QDateTime Value() const;
    // A null or invalid date-time leaves the picker unassigned (when allowed).
    void SetValue(const QDateTime &value);
    // The text the picker shows; empty while unassigned.
    QString DisplayText() const;

Q_SIGNALS:
    // The calendar is about to drop down.
    void CalendarDropDown();

protected:
    // Called right before the calendar shows.
    virtual void DropDown();
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    // The earliest date the picker stands for "no value".
    static QDateTime UnassignedStamp();

private:
    void ApplyFormat();
    void CloseCalendar();

    TQKCalendarWidget *m_calendar = nullptr;
    TElDatePickerFormat m_format = edfShortDate;
    QString m_customFormat;
    bool m_unassignedAllowed = false;
};
