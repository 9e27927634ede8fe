/*
 * Shows a date-time editor whose drop-down calendar carries translated day and month names and
 * four buttons of its own. A delegate laid over the calendar's view paints the day names, while
 * the month names are written into Qt's navigation button and its menu again after page and
 * language changes. The buttons emit signals, which the picker turns into a new value, no value or
 * a plain close. "No value" is a reserved early stamp, so the minimum, the special text and the
 * checks must agree on it. When the calendar shows, the picker runs DropDown first and then copies
 * its date into the calendar.
 */
#include "controls/zub_date_time_picker.h"

#include "foundation/text/zub_display_format.h"
#include "model/zub_type_config.h"
#include "ui/zub_translate.h"

#include <QAction>
#include <QBoxLayout>
#include <QEvent>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

// Paints the day names over the month view; every other cell is painted by
// the calendar's own delegate.
class TCalendarHeaderDelegate : public QStyledItemDelegate
{
public:
    TCalendarHeaderDelegate(
        TQKCalendarWidget *calendar, QAbstractItemDelegate *original, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_calendar(calendar)
        , m_original(original)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override
    {
        const QString name = HeaderCellName(index);
        // An empty name means an ordinary day cell, the week-number column or names not loaded
        // yet; the original delegate then paints as if this one were not there.
        if (name.isEmpty()) {
            m_original->paint(painter, option, index);
            return;
        }
        // The painter is shared with the cells painted afterwards, so pen and font are put back by
        // restore.
        painter->save();
        // Colours and font set on the model win; the option's palette and font fill in where the
        // model gives none.
        const QVariant background = index.data(Qt::BackgroundRole);
        painter->fillRect(option.rect,
            background.canConvert<QBrush>() ? background.value<QBrush>()
                                            : option.palette.brush(QPalette::Window));
        const QVariant foreground = index.data(Qt::ForegroundRole);
        painter->setPen(foreground.canConvert<QBrush>() ? foreground.value<QBrush>().color()
                                                        : option.palette.color(QPalette::Text));
        const QVariant font = index.data(Qt::FontRole);
        painter->setFont(font.canConvert<QFont>() ? font.value<QFont>() : option.font);
        painter->drawText(option.rect, Qt::AlignCenter, name);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = m_original->sizeHint(option, index);
        const QString name = HeaderCellName(index);
        // The original delegate measures its own text, so a longer translated name has to widen
        // the column here or it would be cut off; 4 pixels keep neighbouring names apart.
        if (!name.isEmpty())
            size.setWidth(std::max(size.width(), option.fontMetrics.horizontalAdvance(name) + 4));
        return size;
    }

private:
    QString HeaderCellName(const QModelIndex &index) const
    {
        // The day names occupy row 0 only while the horizontal header is switched on; without it
        // row 0 already holds days.
        if (index.row() != 0
            || m_calendar->horizontalHeaderFormat() == QCalendarWidget::NoHorizontalHeader)
            return QString();
        return m_calendar->HeaderName(index.column());
    }

    TQKCalendarWidget *m_calendar;
    // Borrowed from the view, not owned; it has to stay alive as long as this delegate paints.
    QAbstractItemDelegate *m_original;
};

QToolButton *MonthButton(const QCalendarWidget *calendar)
{
    // Finds the button by the object name Qt gives it internally. The answer may be null, and both
    // callers check for that.
    return calendar->findChild<QToolButton *>(u"qt_calendar_monthbutton"_s);
}

// The marked captions of the calendar's buttons.
const char16_t *const ButtonCaptions[4] = { u"!!Heute", u"!!Löschen", u"!!OK", u"!!Abbrechen" };

} // namespace

QString ShortDateFormat(const QLocale &locale)
{
    return DisplayShortDateFormat(locale);
}

QString LongTimeFormat(const QLocale &locale)
{
    return DisplayLongTimeFormat(locale);
}

// ---------------------------------------------------------------------------

TQKCalendarWidget::TQKCalendarWidget(QWidget *parent)
    : QCalendarWidget(parent)
    , m_buttonBar(new QWidget(this))
{
    setObjectName(u"QKCalendar"_s);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // The old delegate is read before setItemDelegate replaces it, and it goes on painting the day
    // cells. If the view is not found under this name, the calendar keeps Qt's own day names.
    if (auto *view = findChild<QTableView *>(u"qt_calendar_calendarview"_s))
        view->setItemDelegate(new TCalendarHeaderDelegate(this, view->itemDelegate(), view));
    for (int i = 0; i < 4; ++i) {
        m_buttons[i] = new QPushButton(m_buttonBar);
        // Without this, Return in a dialog could press one of these buttons instead of reaching
        // the month view; together with NoFocus the keyboard stays with the days.
        m_buttons[i]->setAutoDefault(false);
        m_buttons[i]->setFocusPolicy(Qt::NoFocus);
    }
    connect(m_buttons[0], &QPushButton::clicked, this, &TQKCalendarWidget::TodayClicked);
    connect(m_buttons[1], &QPushButton::clicked, this, &TQKCalendarWidget::ClearClicked);
    connect(m_buttons[2], &QPushButton::clicked, this, &TQKCalendarWidget::OkClicked);
    connect(m_buttons[3], &QPushButton::clicked, this, &TQKCalendarWidget::CancelClicked);
    if (auto *box = qobject_cast<QBoxLayout *>(layout()))
        box->addWidget(m_buttonBar);
    // Turning a page makes QCalendarWidget write the month name of its locale into the button, so
    // the translated one is put back each time.
    connect(this, &QCalendarWidget::currentPageChanged, this, [this] { ApplyMonthNames(); });
    // Needs the buttons and their bar, because it sets the captions and measures them.
    TranslateNames();
}

void TQKCalendarWidget::TranslateNames()
{
    // Both lists are rebuilt from scratch; appending to the old ones would break the size checks
    // for 7 and 12 names, and the calendar would fall back to Qt's names.
    m_dayNames.clear();
    for (const QString &name : TranslatableDayNames())
        m_dayNames.append(TranslateW(name));
    m_monthNames.clear();
    for (const QString &name : TranslatableMonthNames())
        m_monthNames.append(TranslateW(name));
    for (int i = 0; i < 4; ++i)
        m_buttons[i]->setText(TranslateW(QString::fromUtf16(ButtonCaptions[i])));
    ApplyMonthNames();
    // New captions can have another width, so the buttons are measured again after the texts are
    // set.
    LayoutCalendarButtons();
    update();
}

QString TQKCalendarWidget::HeaderName(int column) const
{
    // Week numbers take column 0 and push the days one column to the right.
    const int firstColumn = verticalHeaderFormat() == QCalendarWidget::ISOWeekNumbers ? 1 : 0;
    if (column < firstColumn || m_dayNames.size() != 7)
        return QString();
    // Qt counts the days from Monday (1) to Sunday (7); the names start on
    // Sunday.
    const int day = (column - firstColumn + int(firstDayOfWeek()) - 1) % 7 + 1;
    // The modulo turns Qt's Sunday (7) into index 0. With Monday as first day, column 0 gives day
    // 1 and index 1, and column 6 gives day 7 and index 0. With Sunday first, column 0 gives (0 +
    // 7 - 1) % 7 + 1 = 7, again index 0.
    return m_dayNames.at(day % 7);
}

QString TQKCalendarWidget::MonthButtonText() const
{
    const QToolButton *button = MonthButton(this);
    return button ? button->text() : QString();
}

void TQKCalendarWidget::ApplyMonthNames()
{
    if (m_monthNames.size() != 12)
        return;
    QToolButton *button = MonthButton(this);
    if (!button)
        return;
    // The lists start at 0 and Qt's months at 1; the range check keeps a month outside 1 to 12
    // from reading past the list.
    const int month = monthShown();
    if (month >= 1 && month <= 12)
        button->setText(m_monthNames.at(month - 1));
    // The menu entries are taken to be in calendar order, January first, because they are matched
    // to the names by position alone.
    if (QMenu *menu = button->menu()) {
        const QList<QAction *> actions = menu->actions();
        for (int i = 0; i < actions.size() && i < 12; ++i)
            actions.at(i)->setText(m_monthNames.at(i));
    }
}

QPushButton *TQKCalendarWidget::Button(int index) const
{
    return index >= 0 && index < 4 ? m_buttons[index] : nullptr;
}

void TQKCalendarWidget::LayoutCalendarButtons()
{
    int widest = 0;
    // All four buttons get the width of the longest caption plus 8 pixels, so that the row looks
    // even in every language.
    for (QPushButton *button : m_buttons)
        widest = std::max(widest, button->fontMetrics().horizontalAdvance(button->text()) + 8);
    // The buttons are at least as high as the style wants them.
    int height = 0;
    for (QPushButton *button : m_buttons) {
        button->resize(widest, button->sizeHint().height());
        height = std::max(height, button->height());
    }
    m_buttonBar->setFixedHeight(height);
    int leftMargin = 0;
    if (layout())
        leftMargin = layout()->contentsMargins().left();
    // Room for four buttons, the margins on both sides and 8 pixels for the gaps. With a widest
    // button of 60 and no margin this asks for 4 * 60 + 8 = 248, unless the calendar itself needs
    // more.
    setMinimumWidth(
        std::max(QCalendarWidget::minimumSizeHint().width(), 4 * widest + 2 * leftMargin + 8));
    updateGeometry();
    PlaceButtons();
}

QSize TQKCalendarWidget::sizeHint() const
{
    QSize size = QCalendarWidget::sizeHint();
    size.rheight() += m_buttonBar->height();
    size.setWidth(std::max(size.width(), minimumWidth()));
    return size;
}

QSize TQKCalendarWidget::minimumSizeHint() const
{
    QSize size = QCalendarWidget::minimumSizeHint();
    size.rheight() += m_buttonBar->height();
    return size;
}

void TQKCalendarWidget::PlaceButtons()
{
    const int width = m_buttonBar->width();
    m_buttons[0]->move(0, 0);
    // QRect::right() is the last pixel inside the button, so 1 leads to the first free pixel and 2
    // is the gap. A button 60 wide ends at 59, and the next one starts at 62.
    m_buttons[1]->move(m_buttons[0]->geometry().right() + 1 + 2, 0);
    m_buttons[3]->move(width - m_buttons[3]->width(), 0);
    // Placed from the fourth button leftwards, so that button has to be moved first. In a bar 248
    // wide with buttons of 60 they land at 188 and 126.
    m_buttons[2]->move(m_buttons[3]->x() - 2 - m_buttons[2]->width(), 0);
}

void TQKCalendarWidget::changeEvent(QEvent *event)
{
    // The base class goes first, since it may write its own names on these events; the translated
    // ones then replace them.
    QCalendarWidget::changeEvent(event);
    if (event->type() == QEvent::LocaleChange || event->type() == QEvent::FontChange
        || event->type() == QEvent::LanguageChange)
        TranslateNames();
}

void TQKCalendarWidget::resizeEvent(QResizeEvent *event)
{
    QCalendarWidget::resizeEvent(event);
    PlaceButtons();
}

// ---------------------------------------------------------------------------

TQKDateTimePicker::TQKDateTimePicker(QWidget *parent)
    : QDateTimeEdit(parent)
    , m_calendar(new TQKCalendarWidget(this))
{
    setCalendarPopup(true);
    setCalendarWidget(m_calendar);
    // Seeing the calendar's Show event is how the picker learns that the drop-down opens.
    m_calendar->installEventFilter(this);
    setMaximumDate(QDate(9999, 12, 31));
    connect(m_calendar, &TQKCalendarWidget::TodayClicked, this, [this] {
        // An existing time of day is kept and only the date changes. Without a value the stored
        // time is the placeholder's midnight, so the current time is taken instead.
        const QTime time = IsUnassigned() ? QTime::currentTime() : this->time();
        setDateTime(QDateTime(QDate::currentDate(), time));
        CloseCalendar();
    });
    connect(m_calendar, &TQKCalendarWidget::ClearClicked, this, [this] {
        SetUnassigned();
        CloseCalendar();
    });
    connect(m_calendar, &TQKCalendarWidget::OkClicked, this, [this] {
        const QTime time = IsUnassigned() ? QTime::currentTime() : this->time();
        setDateTime(QDateTime(m_calendar->selectedDate(), time));
        CloseCalendar();
    });
    connect(m_calendar, &TQKCalendarWidget::CancelClicked, this, &TQKDateTimePicker::CloseCalendar);
    ApplyFormat();
}

QDateTime TQKDateTimePicker::UnassignedStamp()
{
    return QDateTime(QDate(100, 1, 1), QTime(0, 0));
}

void TQKDateTimePicker::SetFormat(TElDatePickerFormat format)
{
    // The mask of an earlier SetCustomFormat stays stored and is used again when edfCustom is
    // chosen here.
    m_format = format;
    ApplyFormat();
}

void TQKDateTimePicker::SetCustomFormat(const QString &mask)
{
    m_customFormat = mask;
    m_format = edfCustom;
    ApplyFormat();
}

void TQKDateTimePicker::ApplyFormat()
{
    const QLocale locale = this->locale();
    switch (m_format) {
    case edfShortDate:
        setDisplayFormat(ShortDateFormat(locale));
        break;
    case edfLongDate:
        setDisplayFormat(locale.dateFormat(QLocale::LongFormat));
        break;
    case edfShortDateLongTime:
        setDisplayFormat(ShortDateFormat(locale) + u' ' + LongTimeFormat(locale));
        break;
    case edfCustom:
        setDisplayFormat(MaskToQtFormat(m_customFormat));
        break;
    }
}

void TQKDateTimePicker::SetUnassignedAllowed(bool allowed)
{
    if (m_unassignedAllowed == allowed)
        return;
    // Must be read before the flag changes, because IsUnassigned answers false as soon as the flag
    // is off.
    const bool wasUnassigned = IsUnassigned();
    m_unassignedAllowed = allowed;
    if (allowed) {
        // Qt shows the special text exactly when the value equals the minimum, so the minimum has
        // to be the placeholder stamp itself.
        setMinimumDateTime(UnassignedStamp());
        // A blank: an empty special text would switch the special value off.
        setSpecialValueText(u" "_s);
    } else {
        setSpecialValueText(QString());
        // The minimum moves to 2 January 100, which keeps the placeholder out of reach. An
        // unassigned picker would be pushed to that day, so it gets the current date and time
        // instead.
        setMinimumDate(UnassignedStamp().date().addDays(1));
        if (wasUnassigned)
            setDateTime(QDateTime::currentDateTime());
    }
}

bool TQKDateTimePicker::IsUnassigned() const
{
    return m_unassignedAllowed && dateTime() <= UnassignedStamp();
}

void TQKDateTimePicker::SetUnassigned()
{
    if (m_unassignedAllowed)
        setDateTime(UnassignedStamp());
}

QDateTime TQKDateTimePicker::Value() const
{
    return IsUnassigned() ? QDateTime() : dateTime();
}

void TQKDateTimePicker::SetValue(const QDateTime &value)
{
    // Where no value is allowed, SetUnassigned does nothing and the picker keeps its previous
    // value.
    if (!value.isValid()) {
        SetUnassigned();
        return;
    }
    setDateTime(value);
}

QString TQKDateTimePicker::DisplayText() const
{
    // While unassigned, text() would return the blank used as special text, so the empty string is
    // returned explicitly.
    return IsUnassigned() ? QString() : text();
}

void TQKDateTimePicker::DropDown()
{
    Q_EMIT CalendarDropDown();
}

void TQKDateTimePicker::CloseCalendar()
{
    // Before its first drop-down the calendar can still belong to the picker's own window; the
    // comparison keeps that window from being hidden.
    if (QWidget *popup = m_calendar->window(); popup && popup != window())
        popup->hide();
}

bool TQKDateTimePicker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_calendar && event->type() == QEvent::Show) {
        // Runs before the date is copied, so that an override can still give an empty picker a
        // value, which the calendar then shows.
        DropDown();
        // An unassigned picker leaves the calendar on its page rather than sending it to the year
        // 100.
        if (!IsUnassigned()) {
            m_calendar->setSelectedDate(date());
            m_calendar->setCurrentPage(date().year(), date().month());
        }
        m_calendar->LayoutCalendarButtons();
    }
    return QDateTimeEdit::eventFilter(watched, event);
}

void TQKDateTimePicker::changeEvent(QEvent *event)
{
    QDateTimeEdit::changeEvent(event);
    // QLocale() is the default locale, which must already be switched when LanguageChange arrives.
    // setLocale then triggers LocaleChange, and that second pass through this method applies the
    // new format.
    if (event->type() == QEvent::LocaleChange)
        ApplyFormat();
    // a new interface language brings its date format along
    if (event->type() == QEvent::LanguageChange && locale() != QLocale())
        setLocale(QLocale());
}

#include "moc_zub_date_time_picker.cpp"
