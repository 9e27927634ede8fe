#include "foundation/text/zub_date_texts.h"

#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_format.h"

#include "support/zub_test_support.h"

using namespace Qt::StringLiterals;

namespace
{
const QDateTime kSample(QDate(2024, 3, 7), QTime(9, 5, 2, 45));
}

TEST(HexStamp, RoundTripsTheDocumentedExample)
{
    const QDateTime noon(QDate(2000, 1, 1), QTime(12, 0));
    EXPECT_DOUBLE_EQ(DateTimeToSerial(noon), 36526.5);
    EXPECT_EQ(DateTimeToHexStamp(noon), u"39228000"_s);
    const QDateTime back = HexStampToDateTime(u"39228000");
    EXPECT_LE(qAbs(back.secsTo(noon)), 1);

    EXPECT_EQ(HexStampToDateTime(u"00000000").date(), QDate(1959, 12, 16));
    EXPECT_EQ(HexStampToDateTime(u"FFFF0000").date(), QDate(2139, 5, 21));
    EXPECT_EQ(
        HexStampToDateTime(u"XXXX8000"), QDateTime(QDate(1959, 12, 16), QTime(12, 0, 0, 659)));

    // every stamp of a day reads back to the same stamp
    for (const QTime time : { QTime(0, 0), QTime(0, 0, 1), QTime(6, 30), QTime(23, 59, 59) }) {
        const QString stamp = DateTimeToHexStamp(QDateTime(QDate(2023, 8, 14), time));
        EXPECT_EQ(DateTimeToHexStamp(HexStampToDateTime(stamp)), stamp) << stamp.toStdString();
    }
    EXPECT_EQ(NowHexStamp().size(), 8);
}

TEST(HexStamp, FormatPassesMarkersThrough)
{
    EXPECT_EQ(FormatHexStamp(u"DEL"_s), u"DEL"_s);
    EXPECT_EQ(FormatHexStamp(u"UPD"_s, u"yyyy"_s), u"UPD"_s);
    EXPECT_EQ(FormatHexStamp(u"   "_s), QString());
    EXPECT_EQ(FormatHexStamp(QString()), QString());
    EXPECT_EQ(FormatHexStamp(u"39228000"_s, u"yyyy-mm-dd hh:nn"_s), u"2000-01-01 12:00"_s);
    EXPECT_EQ(FormatHexStamp(u"39228000"_s), DateTimeToStr(HexStampToDateTime(u"39228000")));
}

TEST(SerialDates, FollowTheRunTimeDayNumbers)
{
    EXPECT_EQ(DateTimeToSerial(QDateTime()), 0);
    EXPECT_EQ(SerialToDateTime(0), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    EXPECT_EQ(SerialToDateTime(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    EXPECT_DOUBLE_EQ(DateTimeToSerial(QDateTime(QDate(1899, 12, 29), QTime(6, 0))), -1.25);
    EXPECT_EQ(SerialToDateTime(45358.25), QDateTime(QDate(2024, 3, 7), QTime(6, 0)));
}

TEST(DigitStamps, WriteFixedWidthTexts)
{
    EXPECT_EQ(DateToStamp(kSample.date()), u"20240307"_s);
    EXPECT_EQ(FormatDateStamp(kSample.date()), u"20240307"_s);
    EXPECT_EQ(DateTimeToStamp(kSample), u"20240307090502"_s);
    EXPECT_EQ(DateTimeToIsoBasic(kSample), u"20240307T090502"_s);
    EXPECT_EQ(DateTimeToIsoText(kSample), u"2024-03-07 09:05:02"_s);
    EXPECT_EQ(DateToStamp(QDate(812, 1, 2)), u"08120102"_s);
    EXPECT_EQ(NowStamp(false), QDate::currentDate().toString(u"yyyyMMdd"_s));
    EXPECT_EQ(NowStamp(true).size(), 12);
    const QString appended = AppendTimeStamp(u"Bestellung"_s);
    EXPECT_TRUE(appended.startsWith(u"Bestellung ("_s));
    EXPECT_TRUE(appended.endsWith(u')'));
}

TEST(DigitStamps, RoundTripThroughTheReaders)
{
    EXPECT_EQ(StampToDate(DateToStamp(kSample.date())), kSample.date());
    EXPECT_EQ(StampToDateTime(DateTimeToStamp(kSample)), kSample.addMSecs(-45));
    EXPECT_EQ(ParseDateTimeText(DateTimeToIsoBasic(kSample), QDateTime()), kSample.addMSecs(-45));
    EXPECT_EQ(ParseDateTimeText(DateTimeToStamp(kSample), QDateTime()), kSample.addMSecs(-45));
}

TEST(DigitStamps, ValidityTests)
{
    const struct {
        QString text;
        bool valid;
    } stamps[] = { { u"20240229"_s, true }, { u"20230229"_s, false }, { u"20240431"_s, false },
        { u"20241300"_s, false }, { u"2024AB01"_s, false }, { u"2024022"_s, false },
        { u"19000229"_s, false }, { u"20000229"_s, true }, { u"20240229xyz"_s, true },
        { u"20240100"_s, false }, { u"20241231"_s, true } };
    for (const auto &c : stamps) {
        EXPECT_EQ(IsValidDateStamp(c.text), c.valid) << c.text.toStdString();
        if (c.text.size() >= 8) {
            EXPECT_EQ(IsValidDateTimeStamp(c.text + u"999999"_s), c.valid) << c.text.toStdString();
        }
    }
    EXPECT_FALSE(IsDateText(u"20240300"_s));
    EXPECT_TRUE(IsDateText(u"20241399"_s));
    EXPECT_FALSE(IsDateText(u"2024030"_s));
    EXPECT_TRUE(IsTimeText(u"235959"_s));
    EXPECT_FALSE(IsTimeText(u"23:59"_s));
    EXPECT_TRUE(IsDateTimeText(u"20240307093000"_s));
    EXPECT_FALSE(IsDateTimeText(u"20240300093000"_s));
}

TEST(DigitStamps, DecodeTakesTimePartsWhereDigitsStand)
{
    int y, m, d, h, n, s;
    EXPECT_TRUE(DecodeDateTimeStamp(u"202403071230", y, m, d, h, n, s));
    EXPECT_EQ(QList<int>({ y, m, d, h, n, s }), QList<int>({ 2024, 3, 7, 12, 30, 0 }));
    EXPECT_TRUE(DecodeDateTimeStamp(u"2024030712", y, m, d, h, n, s));
    EXPECT_EQ(h, 0); // fewer than 12 characters: no time
    EXPECT_TRUE(DecodeDateTimeStamp(u"20240307xx3045", y, m, d, h, n, s));
    EXPECT_EQ(QList<int>({ h, n, s }), QList<int>({ 0, 0, 0 }));
    EXPECT_TRUE(DecodeDateTimeStamp(u"2024030712xx45", y, m, d, h, n, s));
    EXPECT_EQ(QList<int>({ h, n, s }), QList<int>({ 12, 0, 0 }));
    EXPECT_FALSE(DecodeDateTimeStamp(u"20241307123045", y, m, d, h, n, s));
    EXPECT_EQ(h, 12);
}

TEST(DigitStamps, InvalidStampsFallBackToNow)
{
    EXPECT_EQ(StampToDate(u"20230229"), QDate::currentDate());
    EXPECT_EQ(StampToDate(u"00000101"), QDate::currentDate());
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime fallback = StampToDateTime(u"20240307256000");
    EXPECT_GE(fallback, before.addSecs(-1));
    EXPECT_LE(fallback, QDateTime::currentDateTime().addSecs(1));
    EXPECT_EQ(StampToDateTime(u"20240307"), QDateTime(QDate(2024, 3, 7), QTime(0, 0)));
}

TEST(DateTexts, ParseDateTextAndDateTextToDate)
{
    const QDate fallback(1999, 9, 9);
    EXPECT_EQ(ParseDateText(u"2024-03-07"_s, fallback), QDate(2024, 3, 7));
    EXPECT_EQ(ParseDateText(u"20240307"_s, fallback), QDate(2024, 3, 7));
    EXPECT_EQ(ParseDateText(u"20240230"_s, fallback), fallback);
    EXPECT_EQ(ParseDateText(QString(), fallback), QDate(1, 1, 1));
    EXPECT_EQ(ParseDateText(u"2024-3-7"_s, fallback), fallback); // 8 characters: month "-3"
    EXPECT_EQ(ParseDateText(u"2024-03-7"_s, fallback), QDate(1, 1, 1));
    EXPECT_THROW(ParseDateText(u"2024AB07"_s, fallback), EConvertError);

    EXPECT_EQ(DateTextToDate(u"20240307"_s), QDate(2024, 3, 7));
    try {
        DateTextToDate(u"20240230"_s);
        FAIL() << "no error raised";
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.WideMessage(), u"Ungültiges Argument zum Codieren des Datums"_s);
    }
    try {
        DateTextToDate(u"2024XX30"_s);
        FAIL() << "no error raised";
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.WideMessage(), u"'XX' ist kein gültiger Integerwert"_s);
    }
}

TEST(DateTexts, ParseDateTimeTextNeverRaises)
{
    const QDateTime fallback(QDate(1999, 9, 9), QTime(9, 9));
    const struct {
        QString text;
        QDateTime expected;
    } cases[] = {
        { u"2024-03-07"_s, QDateTime(QDate(2024, 3, 7), QTime(0, 0)) },
        { u"20240307"_s, QDateTime(QDate(2024, 3, 7), QTime(0, 0)) },
        { u"20240307T093015"_s, QDateTime(QDate(2024, 3, 7), QTime(9, 30, 15)) },
        { u"20240307093015"_s, QDateTime(QDate(2024, 3, 7), QTime(9, 30, 15)) },
        { u"20240307X093015"_s, fallback },
        { u"20240307256000"_s, fallback },
        { u"20241307"_s, fallback },
        { u"2024-0A-07"_s, fallback },
        { u"bad"_s, fallback },
        { QString(), fallback },
    };
    for (const auto &c : cases)
        EXPECT_EQ(ParseDateTimeText(c.text, fallback), c.expected) << c.text.toStdString();
}

TEST(DateTexts, ParseByFormat)
{
    EXPECT_EQ(ParseDateByFormat(u"07.03.2024"_s, u"dd.MM.yyyy"_s, u"."_s), QDate(2024, 3, 7));
    EXPECT_EQ(ParseDateByFormat(u"2024-03-07"_s, u"yyyy-mm-dd"_s, u"-"_s), QDate(2024, 3, 7));
    const int century = QDate::currentDate().year() / 100 * 100;
    EXPECT_EQ(ParseDateByFormat(u"3/7/24"_s, u"M/d/yy"_s, u"/"_s), QDate(century + 24, 3, 7));
    try {
        ParseDateByFormat(u"07.03.4"_s, u"dd.mm.yy"_s, u"."_s);
        FAIL() << "no error raised";
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.WideMessage(), u"Wrong year format"_s);
    }
    EXPECT_THROW(ParseDateByFormat(u"31.02.2024"_s, u"dd.mm.yyyy"_s, u"."_s), EConvertError);
    EXPECT_THROW(ParseDateByFormat(u"aa.02.2024"_s, u"dd.mm.yyyy"_s, u"."_s), EConvertError);

    const struct {
        QString value, format;
        QTime expected;
    } times[] = {
        { u"12:30 pm"_s, u"hh:mm am/pm"_s, QTime(12, 30) },
        { u"12:05 am"_s, u"hh:mm am/pm"_s, QTime(0, 5) },
        { u"1:15 pm"_s, u"h:mm am/pm"_s, QTime(13, 15) },
        { u"1:15:20 PM"_s, u"h:mm:ss AM/PM"_s, QTime(13, 15, 20) },
        { u"10:20:30"_s, u"hh:mm:ss"_s, QTime(10, 20, 30) },
        { u"10:20"_s, u"hh:mm"_s, QTime(10, 20) },
    };
    for (const auto &c : times)
        EXPECT_EQ(ParseTimeByFormat(c.value, c.format, u":"_s), c.expected)
            << c.value.toStdString();
    try {
        ParseTimeByFormat(u"25:00"_s, u"hh:mm"_s, u":"_s);
        FAIL() << "no error raised";
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.WideMessage(), u"Ungültiges Argument zum Codieren der Uhrzeit"_s);
    }
}

TEST(FormatDateTime, UsesTheProgramsFormatLetters)
{
    TFormatSettings settings = TFormatSettings::Invariant();
    settings.DateSeparator = u'.';
    settings.TimeSeparator = u':';
    settings.ShortDateFormat = u"dd/mm/yyyy"_s;
    settings.LongTimeFormat = u"hh:nn:ss"_s;
    const QDateTime afternoon(QDate(2024, 3, 7), QTime(13, 5, 2, 45));
    const struct {
        QString format, expected;
    } cases[] = {
        { u"dd.mm.yyyy hh:nn:ss"_s, u"07.03.2024 13:05:02"_s },
        { u"d/m/yy"_s, u"7.3.24"_s },
        { u"hh:mm"_s, u"13:05"_s }, // m after h is the minute
        { u"h:nn am/pm"_s, u"1:05 pm"_s },
        { u"h:nn A/P"_s, u"1:05 P"_s },
        { u"hh ampm"_s, u"01 PM"_s },
        { u"yyyy\"T\"hh 'h'"_s, u"2024T13 h"_s },
        { u"mmm mmmm ddd dddd"_s, u"Mar March Thu Thursday"_s },
        { u"s.zzz z"_s, u"2.045 45"_s },
        { u"c"_s, u"07.03.2024 13:05:02"_s },
        { u"ddddd"_s, u"07.03.2024"_s },
        { u"YYYY-MM-DD"_s, u"2024-03-07"_s },
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatDateTime(c.format, afternoon, settings), c.expected)
            << c.format.toStdString();
    EXPECT_EQ(FormatDateTime(u"c"_s, QDateTime(QDate(2024, 3, 7), QTime(0, 0)), settings),
        u"07.03.2024"_s);
}
