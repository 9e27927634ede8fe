#include "controls/zub_date_edits.h"

#include "controls_test_helpers.h"
#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_date_texts.h"
#include "support/zub_test_files.h"
#include "support/zub_test_support.h"

#include <QCalendarWidget>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace
{

// A project file with the languages DE and EN and, unless empty, the German
// date and time masks (the system's formats then switched off).
std::unique_ptr<TZubConfigExe> MakeConfig(
    const QString &dateMask = QString(), const QString &timeMask = QString())
{
    auto config = std::make_unique<TZubConfigExe>();
    const QString path = zubtest::NewFolder() + u"/katalog.qkk"_s;
    EXPECT_TRUE(config->OpenConfigFile(path, true));
    config->WriteStrings(u"VIEWER\\LANGUAGES"_s, { u"DE"_s, u"EN"_s });
    if (!dateMask.isEmpty() || !timeMask.isEmpty())
        config->WriteBool(u"VIEWER\\DateUseOsSettings"_s, false);
    if (!dateMask.isEmpty())
        config->WriteString(u"VIEWER\\DateMultiSprachMask\\DE"_s, dateMask);
    if (!timeMask.isEmpty())
        config->WriteString(u"VIEWER\\DateMultiSprachTimeMask\\DE"_s, timeMask);
    return config;
}

} // namespace

// --- pickers -------------------------------------------------------------------

TEST(DateEdit, Values_StampsInAndOut)
{
    TQKDateEdit edit;
    EXPECT_TRUE(edit.GetValue().isEmpty());
    EXPECT_TRUE(edit.IsUnassigned());
    edit.SetValue(u"20071231"_s);
    EXPECT_EQ(edit.GetValue(), u"20071231"_s);
    EXPECT_FALSE(edit.GetDisplayText().isEmpty());
    const QString invalid[] = { u"20071331"_s, u"20070230"_s, u"2007123"_s, u"abcdefgh"_s, u""_s };
    for (const QString &text : invalid) {
        edit.SetValue(u"20071231"_s);
        edit.SetValue(text);
        EXPECT_TRUE(edit.GetValue().isEmpty()) << text.toStdString();
        EXPECT_TRUE(edit.GetDisplayText().isEmpty());
    }
}

TEST(DateTimeEdit, Values_AFullStampRoundTripsAndABadTimeGivesNoValue)
{
    TQKDateTimeEdit edit;
    edit.SetValue(u"20071231235959"_s);
    EXPECT_EQ(edit.dateTime(), QDateTime(QDate(2007, 12, 31), QTime(23, 59, 59)));
    EXPECT_EQ(edit.GetValue(), u"20071231235959"_s);
    // A date alone is midnight.
    edit.SetValue(u"20080101"_s);
    EXPECT_EQ(edit.GetValue(), u"20080101000000"_s);
    edit.SetValue(u"20071231256000"_s);
    EXPECT_TRUE(edit.GetValue().isEmpty());
    edit.SetValue(u"2007123112ab00"_s);
    EXPECT_TRUE(edit.GetValue().isEmpty());
}

TEST(DateTimeEdit, EmptyPicker_BecomesNowWhenTheCalendarOpens)
{
    QWidget window;
    auto *edit = new TQKDateTimeEdit(&window);
    edit->setGeometry(10, 10, 220, 28);
    zubtest::ShowActive(window);
    ASSERT_TRUE(edit->GetValue().isEmpty());
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 5, edit->height() / 2));
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);
    ASSERT_TRUE(edit->calendarWidget()->isVisible());
    const QString value = edit->GetValue();
    ASSERT_EQ(value.size(), 14);
    const QDateTime shown = QDateTime::fromString(value, u"yyyyMMddHHmmss"_s);
    EXPECT_GE(shown, before.addMSecs(-before.time().msec()));
    EXPECT_LE(shown, after);
    EXPECT_EQ(edit->calendarWidget()->selectedDate(), shown.date());
    edit->calendarWidget()->window()->hide();
}

TEST(DateEdit, EmptyPicker_StartsFromTodayOnAStepOrAKey)
{
    QWidget window;
    auto *edit = new TQKDateEdit(&window);
    edit->setGeometry(10, 10, 200, 28);
    zubtest::ShowActive(window);
    edit->setFocus();
    edit->setCurrentSection(QDateTimeEdit::DaySection);
    edit->stepBy(1);
    // a step of the day section stays within the month: on its last day
    // the day stays
    const QDate today = QDate::currentDate();
    EXPECT_EQ(edit->GetValue(),
        DateToStamp(today.day() < today.daysInMonth() ? today.addDays(1) : today));
    edit->SetValue(QString());
    ASSERT_TRUE(edit->IsUnassigned());
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_FALSE(edit->IsUnassigned());
    // The calendar's clear button empties the picker again.
    edit->Calendar()->Button(1)->click();
    EXPECT_TRUE(edit->GetValue().isEmpty());
}

TEST(DateEdit, Configure_TakesTheMaskAndTheHintOfTheLanguage)
{
    const auto config = MakeConfig(u"dd\".\"MM\".\"yyyy"_s);
    TQKDateTimeEdit edit;
    edit.Configure(config.get(), u"DE"_s);
    EXPECT_EQ(edit.Format(), edfCustom);
    EXPECT_EQ(edit.displayFormat(), u"dd'.'MM'.'yyyy HH':'mm':'ss"_s);
    EXPECT_EQ(edit.toolTip(), u"Tag.Monat.Jahr Stunde:Minute:Sekunde"_s);
    edit.SetValue(u"20071231235959"_s);
    EXPECT_EQ(edit.GetDisplayText(), u"31.12.2007 23:59:59"_s);

    // Without a configuration only the language is taken.
    TQKDateEdit date;
    date.Configure(nullptr, u"EN"_s);
    EXPECT_EQ(date.Language(), u"EN"_s);
    EXPECT_EQ(date.Format(), edfShortDate);
}

// --- search pattern edits --------------------------------------------------------

struct PatternCase {
    const char *name;
    const char16_t *dateMask;
    const char16_t *pattern;
    const char16_t *maskText;
    // The pattern GetValue gives back (the pattern itself when null).
    const char16_t *value;
};

class SearchDateEditPatterns : public testing::TestWithParam<PatternCase>
{
};

TEST_P(SearchDateEditPatterns, PatternAndMaskTextRoundTrip)
{
    const PatternCase &row = GetParam();
    const auto config = MakeConfig(QString::fromUtf16(row.dateMask));
    TQKSearchDateEdit edit;
    edit.Configure(config.get(), u"DE"_s);
    edit.SetValue(QString::fromUtf16(row.pattern));
    EXPECT_EQ(edit.GetMaskText(), QString::fromUtf16(row.maskText));
    const QString expected = QString::fromUtf16(row.value ? row.value : row.pattern);
    EXPECT_EQ(edit.GetValue(), expected);
    EXPECT_EQ(edit.MaskTextToValue(QString::fromUtf16(row.maskText)), expected);
    EXPECT_EQ(edit.GetDisplayText().isEmpty(), expected.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Masks, SearchDateEditPatterns,
    testing::Values(
        PatternCase { "full_date", u"dd\".\"MM\".\"yyyy", u"20071231", u"31.12.2007", nullptr },
        PatternCase { "year_only", u"dd\".\"MM\".\"yyyy", u"2007????", u"--.--.2007", nullptr },
        PatternCase { "some_digits", u"dd\".\"MM\".\"yyyy", u"20?71?0?", u"0-.1-.20-7", nullptr },
        PatternCase { "all_blank", u"dd\".\"MM\".\"yyyy", u"????????", u"--.--.----", u"" },
        PatternCase { "two_digit_year", u"dd\".\"MM\".\"yy", u"??07????", u"--.--.07", nullptr },
        PatternCase {
            "two_digit_full", u"dd\".\"MM\".\"yy", u"20071231", u"31.12.07", u"??071231" },
        PatternCase { "year_first", u"yyyy\"/\"MM\"/\"dd", u"2007??05", u"2007/--/05", nullptr }),
    [](const testing::TestParamInfo<PatternCase> &info) { return std::string(info.param.name); });

TEST(SearchDateEdit, DashSeparator_MakesTheBlankAnUnderscore)
{
    const auto config = MakeConfig(u"dd\"-\"MM\"-\"yyyy"_s);
    TQKSearchDateEdit edit;
    EXPECT_EQ(edit.BlankChar(), u'-');
    edit.Configure(config.get(), u"DE"_s);
    EXPECT_EQ(edit.BlankChar(), u'_');
    EXPECT_EQ(edit.GetMaskText(), u"__-__-____"_s);
    edit.SetValue(u"2007??24"_s);
    EXPECT_EQ(edit.GetMaskText(), u"24-__-2007"_s);
    EXPECT_EQ(edit.GetValue(), u"2007??24"_s);
    EXPECT_EQ(edit.toolTip(), u"Tag-Monat-Jahr"_s);
}

TEST(SearchDateTimeEdit, Patterns_DateAndTimeRoundTrip)
{
    const auto config = MakeConfig(u"dd\".\"MM\".\"yyyy"_s, u"HH\":\"mm\":\"ss"_s);
    TQKSearchDateTimeEdit edit;
    edit.Configure(config.get(), u"DE"_s);
    EXPECT_EQ(edit.GetMaskText(), u"--.--.---- --:--:--"_s);
    EXPECT_TRUE(edit.GetValue().isEmpty());
    edit.SetValue(u"2007123123????"_s);
    EXPECT_EQ(edit.GetMaskText(), u"31.12.2007 23:--:--"_s);
    EXPECT_EQ(edit.GetValue(), u"2007123123????"_s);
    edit.SetValue(u"20071231235959"_s);
    EXPECT_EQ(edit.GetValue(), u"20071231235959"_s);
    // Only whole 14-character patterns are shown.
    edit.SetValue(u"20071231"_s);
    EXPECT_TRUE(edit.GetValue().isEmpty());
    EXPECT_THROW(edit.MaskTextToValue(u"31.12.2007"_s), QKException);
    EXPECT_THROW(edit.MaskTextToValue(u"31.12.2007 23:5"_s), QKException);
    EXPECT_THROW(edit.MaskTextToValue(u"31.12.207 23:59:59"_s), QKException);
}

TEST(SearchDateEdit, Unconfigured_GivesNoPattern)
{
    TQKSearchDateEdit edit;
    edit.setText(u"31.12.2007"_s);
    EXPECT_TRUE(edit.GetValue().isEmpty());
    edit.Configure(nullptr, u"DE"_s);
    EXPECT_TRUE(edit.text().isEmpty());
}

TEST(SearchDates, Plausibility_OfMonthDayHourAndMinute)
{
    const std::pair<const char16_t *, bool> dates[] = { { u"????1231", true },
        { u"????2???", false }, { u"????13??", false }, { u"????00??", false },
        { u"????0?4?", false }, { u"????0?32", false }, { u"????0?00", false },
        { u"????????", true }, { u"????1?3?", true }, { u"9999?9?9", true } };
    for (const auto &[pattern, plausible] : dates)
        EXPECT_EQ(IsPlausibleSearchDate(QString::fromUtf16(pattern)), plausible)
            << QString::fromUtf16(pattern).toStdString();
    const std::pair<const char16_t *, bool> times[] = { { u"2359??", true }, { u"24????", true },
        { u"25????", false }, { u"3?????", false }, { u"??6???", false }, { u"1259??", true } };
    for (const auto &[pattern, plausible] : times)
        EXPECT_EQ(IsPlausibleSearchTime(QString::fromUtf16(pattern)), plausible)
            << QString::fromUtf16(pattern).toStdString();
}

struct KeyCase {
    const char *name;
    const char *keys; // typed from the start of the edit
    const char16_t *maskText; // the text afterwards
};

class SearchDateTimeKeys : public testing::TestWithParam<KeyCase>
{
};

TEST_P(SearchDateTimeKeys, ImpossibleDigitsAreRefused)
{
    const auto config = MakeConfig(u"dd\".\"MM\".\"yyyy"_s, u"HH\":\"mm\":\"ss"_s);
    QWidget window;
    auto *edit = new TQKSearchDateTimeEdit(&window);
    edit->Configure(config.get(), u"DE"_s);
    edit->setGeometry(10, 10, 240, 28);
    zubtest::ShowActive(window);
    edit->setFocus();
    edit->setCursorPosition(0);
    QTest::keyClicks(edit, QString::fromLatin1(GetParam().keys));
    EXPECT_EQ(edit->GetMaskText(), QString::fromUtf16(GetParam().maskText));
}

INSTANTIATE_TEST_SUITE_P(Keys, SearchDateTimeKeys,
    testing::Values(KeyCase { "day_4_refused", "4", u"--.--.---- --:--:--" },
        KeyCase { "day_32_refused_at_second_digit", "32", u"3-.--.---- --:--:--" },
        KeyCase { "day_31_passes", "31", u"31.--.---- --:--:--" },
        KeyCase { "month_2_refused", "312", u"31.--.---- --:--:--" },
        KeyCase { "month_13_refused", "3113", u"31.1-.---- --:--:--" },
        KeyCase { "hour_25_refused", "3112200725", u"31.12.2007 2-:--:--" },
        KeyCase { "hour_24_passes", "3112200724", u"31.12.2007 24:--:--" },
        KeyCase { "minute_6_refused", "31122007236", u"31.12.2007 23:--:--" },
        KeyCase { "letters_ignored", "3a1", u"31.--.---- --:--:--" }),
    [](const testing::TestParamInfo<KeyCase> &info) { return std::string(info.param.name); });
