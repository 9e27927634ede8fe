#include "model/zub_type_config.h"

#include "foundation/text/zub_display_format.h"
#include "foundation/text/zub_format.h"
#include "ui/zub_translate.h"

#include <QLocale>

#include <algorithm>

using namespace Qt::StringLiterals;

// ---------------------------------------------------------------------------
// Classes by field type

void TTypeConfig::Assign(const TTypeConfig *) { }

std::unique_ptr<TTypeConfig> CreateTypeConfig(TZubFeldTyp type)
{
    switch (type) {
    case FeldTyp::String:
        return std::make_unique<TFormatStringTypeConfig>();
    case FeldTyp::Boolean:
        return std::make_unique<TBooleanTypeConfig>();
    case FeldTyp::Preis:
        return std::make_unique<TPriceTypeConfig>();
    case FeldTyp::Datum:
    case FeldTyp::DatumMitUhrzeit:
        return std::make_unique<TDateTypeConfig>();
    case FeldTyp::Aufzaehlung:
        return std::make_unique<TEnumTypeConfig>();
    case FeldTyp::Zusatzgrafik:
        return std::make_unique<TPictureTypeConfig>();
    case FeldTyp::Aufzaehlungsliste:
        return std::make_unique<TSoEnumTypeConfig>();
    default:
        return std::make_unique<TTypeConfig>();
    }
}

void TBooleanTypeConfig::Assign(const TTypeConfig *source)
{
    TTypeConfig::Assign(source);
    if (const auto *other = dynamic_cast<const TBooleanTypeConfig *>(source))
        BoolVisVariant = other->BoolVisVariant;
}

void TPriceTypeConfig::Assign(const TTypeConfig *source)
{
    TTypeConfig::Assign(source);
    const auto *other = dynamic_cast<const TPriceTypeConfig *>(source);
    if (!other || other == this)
        return;
    PriceUseDefCurr = other->PriceUseDefCurr;
    PriceLandCode = other->PriceLandCode;
    PriceUseOsSettings = other->PriceUseOsSettings;
    PricePreDecCount = other->PricePreDecCount;
    PriceDecCount = other->PriceDecCount;
    PriceDecChar = other->PriceDecChar;
    PriceShowCurrSymbol = other->PriceShowCurrSymbol;
    PriceAlignment = other->PriceAlignment;
    PriceFontBold = other->PriceFontBold;
    PriceShowAltText = other->PriceShowAltText;
}

void TEnumTypeConfig::Assign(const TTypeConfig *source)
{
    TTypeConfig::Assign(source);
    if (const auto *other = dynamic_cast<const TEnumTypeConfig *>(source))
        EnumListBox = other->EnumListBox;
}

// ---------------------------------------------------------------------------
// Pictures

int TPicConfigs::Add(const QString &name, qint32 orderPosition)
{
    m_items.push_back(TPicConfig { name, orderPosition });
    return int(m_items.size()) - 1;
}

void TPicConfigs::Assign(const TPicConfigs &source)
{
    if (&source != this)
        m_items = source.m_items;
}

const TPicConfig *TPicConfigs::Items(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return &m_items[size_t(index)];
}

int TPicConfigs::IndexOfName(const QString &name) const
{
    for (int i = 0; i < Count(); ++i) {
        if (m_items[size_t(i)].Name == name)
            return i;
    }
    return -1;
}

QString TPicConfigs::NameOfPosition(qint32 position) const
{
    for (const TPicConfig &item : m_items) {
        if (item.OrderPosition == position)
            return item.Name;
    }
    return QString();
}

qint32 TPicConfigs::PositionOfName(const QString &name) const
{
    const int index = IndexOfName(name);
    return index < 0 ? -1 : m_items[size_t(index)].OrderPosition;
}

bool TPicConfigs::SortByPosition(const QStringList &names, QStringList &sorted) const
{
    sorted.clear();
    QStringList work;
    QStringList unconfigured;
    for (const QString &name : names) {
        if (PositionOfName(name) == -1)
            unconfigured.append(name);
        else
            work.append(name);
    }
    // The configured names by their positions. The name taken is the one
    // holding the smallest position, so that two names sharing a position
    // are both taken, one after the other.
    while (!work.isEmpty()) {
        qsizetype smallest = 0;
        for (qsizetype i = 1; i < work.size(); ++i) {
            if (PositionOfName(work.at(i)) < PositionOfName(work.at(smallest)))
                smallest = i;
        }
        sorted.append(work.takeAt(smallest));
    }
    sorted.append(unconfigured);
    return sorted.size() == names.size();
}

void TPictureTypeConfig::Assign(const TTypeConfig *source)
{
    TTypeConfig::Assign(source);
    const auto *other = dynamic_cast<const TPictureTypeConfig *>(source);
    if (!other || other == this)
        return;
    UseConfigOrder = other->UseConfigOrder;
    PicConfigs.Assign(other->PicConfigs);
}

// ---------------------------------------------------------------------------
// Sets of enumeration values

void TSoEnumTypeConfig::SetSeparator(const QString &text)
{
    m_separator = m_isLineBreak ? QString() : text;
}

void TSoEnumTypeConfig::SetLineBreak(bool value)
{
    m_isLineBreak = value;
    if (value)
        m_separator.clear();
}

QString TSoEnumTypeConfig::GetSeparatorText(bool forStorage, bool forHtml) const
{
    if (!m_isLineBreak)
        return m_separator;
    if (forStorage)
        return u" "_s;
    if (forHtml)
        return u"<br>"_s;
    return u"\r\n"_s;
}

void TSoEnumTypeConfig::Assign(const TTypeConfig *source)
{
    TTypeConfig::Assign(source);
    const auto *other = dynamic_cast<const TSoEnumTypeConfig *>(source);
    if (!other || other == this)
        return;
    m_separator = other->m_separator;
    m_isLineBreak = other->m_isLineBreak;
    SoEnumListBox = other->SoEnumListBox;
}

// ---------------------------------------------------------------------------
// Strings

void TFormatStringTypeConfig::AddFormat(
    const QString &formatInDb, const TZubMultiSprache &formatVis)
{
    m_formatInDb.append(formatInDb);
    m_formatVis.emplace_back(formatVis);
}

void TFormatStringTypeConfig::Clear()
{
    FormatStringDB.clear();
    FormatStringDBRegex.clear();
    CharsToRemoveAtVisToDBConversion.clear();
    FormatStringVisualMultiSprach.Clear();
    m_formatInDb.clear();
    m_formatVis.clear();
}

QString TFormatStringTypeConfig::GetFormatInDB(int index) const
{
    return m_formatInDb.value(index);
}

const TZubMultiSprache *TFormatStringTypeConfig::GetFormatVis(int index) const
{
    if (index < 0 || index >= FormatCount())
        return nullptr;
    return &m_formatVis[size_t(index)];
}

bool TFormatStringTypeConfig::IsEmpty() const
{
    return FormatStringDB.isEmpty() && m_formatInDb.isEmpty()
        && CharsToRemoveAtVisToDBConversion.isEmpty();
}

bool TFormatStringTypeConfig::HasData() const
{
    if (!FormatStringDB.isEmpty() || !FormatStringDBRegex.isEmpty()
        || !CharsToRemoveAtVisToDBConversion.isEmpty() || !FormatStringVisualMultiSprach.IsEmpty())
        return true;
    for (int i = 0; i < FormatCount(); ++i) {
        if (!m_formatInDb.at(i).isEmpty() || !m_formatVis[size_t(i)].IsEmpty())
            return true;
    }
    return false;
}

void TFormatStringTypeConfig::Assign(const TTypeConfig *source)
{
    TTypeConfig::Assign(source);
    const auto *other = dynamic_cast<const TFormatStringTypeConfig *>(source);
    if (!other || other == this)
        return;
    Clear();
    FormatStringDB = other->FormatStringDB;
    FormatStringDBRegex = other->FormatStringDBRegex;
    CharsToRemoveAtVisToDBConversion = other->CharsToRemoveAtVisToDBConversion;
    FormatStringVisualMultiSprach.Assign(&other->FormatStringVisualMultiSprach);
    m_formatInDb = other->m_formatInDb;
    m_formatVis = other->m_formatVis;
}

// ---------------------------------------------------------------------------
// Masks and the system's formats

namespace
{

// Converts a QLocale format to mask letters. Quoted literal text becomes
// double-quoted; the letters are kept as they are except where the caller
// maps them.
QString FromQtFormat(const QString &qtFormat, bool isTime)
{
    // A format with an am/pm marker (outside quoted text) counts hours 1 to 12.
    bool twelveHour = false;
    if (isTime) {
        bool quoted = false;
        for (const QChar ch : qtFormat) {
            if (ch == u'\'')
                quoted = !quoted;
            else if (!quoted && (ch == u'a' || ch == u'A'))
                twelveHour = true;
        }
    }
    QString mask;
    for (qsizetype i = 0; i < qtFormat.size(); ++i) {
        const QChar ch = qtFormat.at(i);
        if (ch == u'\'') {
            // '' is a literal quote; 'text' is literal text.
            if (i + 1 < qtFormat.size() && qtFormat.at(i + 1) == u'\'') {
                mask += u'\'';
                ++i;
                continue;
            }
            QString literal;
            qsizetype j = i + 1;
            for (; j < qtFormat.size(); ++j) {
                if (qtFormat.at(j) == u'\'') {
                    if (j + 1 < qtFormat.size() && qtFormat.at(j + 1) == u'\'') {
                        literal += u'\'';
                        ++j;
                        continue;
                    }
                    break;
                }
                literal += qtFormat.at(j);
            }
            i = j;
            const bool hasLetter
                = std::any_of(literal.begin(), literal.end(), [](QChar c) { return c.isLetter(); });
            mask += hasLetter ? u'"' + literal + u'"' : literal;
            continue;
        }
        if (!isTime) {
            mask += ch;
            continue;
        }
        switch (ch.unicode()) {
        case u'h':
            mask += twelveHour ? QChar(u'h') : QChar(u'H');
            break;
        case u'A':
        case u'a':
            if (i + 1 < qtFormat.size()
                && (qtFormat.at(i + 1) == u'P' || qtFormat.at(i + 1) == u'p'))
                ++i;
            mask += u"am/pm"_s;
            break;
        case u't':
        case u'z':
            // time zone and milliseconds are not part of the program's masks;
            // the blank or point before them goes too
            while (!mask.isEmpty() && (mask.back() == u' ' || mask.back() == u'.'))
                mask.chop(1);
            break;
        default:
            mask += ch;
        }
    }
    return mask.trimmed();
}

// Replaces every occurrence of the part by a placeholder, so that texts put
// in later are not taken for mask letters.
void Mark(QString &mask, const QString &part, QChar placeholder)
{
    mask.replace(part, QString(placeholder));
}

const QChar FirstPlaceholder(0xE000);
const QChar SecondPlaceholder(0xE001);
const QChar ThirdPlaceholder(0xE002);

QString Fill(QString text, const QString &first, const QString &second, const QString &third)
{
    text.replace(FirstPlaceholder, first);
    text.replace(SecondPlaceholder, second);
    text.replace(ThirdPlaceholder, third);
    return text;
}

QString EscapeEachChar(const QString &separator)
{
    QString escaped;
    for (const QChar ch : separator) {
        escaped += u'\\';
        escaped += ch;
    }
    return escaped;
}

// The text between the first two double quotes; the default when the mask
// holds fewer than two.
QString QuotedSeparator(const QString &mask, const QString &defaultSeparator)
{
    const qsizetype first = mask.indexOf(u'"');
    const qsizetype second = first < 0 ? -1 : mask.indexOf(u'"', first + 1);
    if (second < 0)
        return defaultSeparator;
    return mask.mid(first + 1, second - first - 1);
}

int Position(const QString &order, const QString &part)
{
    return int(order.indexOf(part)) + 1;
}

} // namespace

QString DateMaskFromQtFormat(const QString &qtFormat)
{
    return FromQtFormat(qtFormat, false);
}

QString TimeMaskFromQtFormat(const QString &qtFormat)
{
    return FromQtFormat(qtFormat, true);
}

QString MaskToQtFormat(const QString &mask)
{
    QString format;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar ch = mask.at(i);
        if (ch == u'"') {
            const qsizetype end = mask.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? mask.size() : end;
            QString literal = mask.mid(i + 1, stop - i - 1);
            literal.replace(u"'"_s, u"''"_s);
            if (!literal.isEmpty())
                format += u'\'' + literal + u'\'';
            i = stop;
            continue;
        }
        if (QStringView(mask).mid(i, 5).compare(u"am/pm", Qt::CaseInsensitive) == 0) {
            format += u"AP"_s;
            i += 4;
            continue;
        }
        if (ch == u'\'') {
            format += u"''"_s;
        } else if (ch.isLetter() && !QStringView(u"dMyHhms").contains(ch)) {
            format += u'\'' + QString(ch) + u'\'';
        } else {
            format += ch;
        }
    }
    return format;
}

QString SystemDateMask()
{
    return DateMaskFromQtFormat(DisplayShortDateFormat(DisplayLocale()));
}

QString SystemTimeMask()
{
    return TimeMaskFromQtFormat(DisplayLocale().timeFormat(QLocale::LongFormat));
}

QString SystemDateSeparator()
{
    return QString(DisplayFormatSettings().DateSeparator);
}

QString SystemTimeSeparator()
{
    return QString(DisplayFormatSettings().TimeSeparator);
}

// ---------------------------------------------------------------------------
// Dates

void TDateTypeConfig::Assign(const TTypeConfig *source)
{
    TTypeConfig::Assign(source);
    const auto *other = dynamic_cast<const TDateTypeConfig *>(source);
    if (!other || other == this)
        return;
    UseOsSettings = other->UseOsSettings;
    DateMask.Assign(&other->DateMask);
    TimeMask.Assign(&other->TimeMask);
}

QString TDateTypeConfig::GetDateMask(const QString &language) const
{
    if (UseOsSettings)
        return SystemDateMask();
    if (DateMask.HasLanguage(language)) {
        QString mask = DateMask.GetText(language);
        mask.replace(u'm', u'M');
        if (!mask.isEmpty())
            return mask;
    }
    return QString::fromUtf16(DefaultDateMask);
}

QString TDateTypeConfig::GetTimeMask(const QString &language) const
{
    if (UseOsSettings)
        return SystemTimeMask();
    const QString mask = TimeMask.GetText(language);
    return mask.isEmpty() ? QString::fromUtf16(DefaultTimeMask) : mask;
}

QString TDateTypeConfig::GetDateMaskPlain(const QString &language, bool removeQuotes) const
{
    QString mask = GetDateMask(language);
    if (removeQuotes)
        mask.remove(u'"');
    return mask;
}

QString TDateTypeConfig::GetTimeMaskPlain(const QString &language, bool removeQuotes) const
{
    QString mask = GetTimeMask(language);
    if (removeQuotes)
        mask.remove(u'"');
    return mask;
}

QString TDateTypeConfig::GetDateSeparator(const QString &language) const
{
    if (UseOsSettings)
        return SystemDateSeparator();
    return QuotedSeparator(GetDateMask(language), u"."_s);
}

QString TDateTypeConfig::GetTimeSeparator(const QString &language) const
{
    if (UseOsSettings)
        return SystemTimeSeparator();
    return QuotedSeparator(GetTimeMask(language), u":"_s);
}

bool TDateTypeConfig::HasDay(const QString &language) const
{
    return GetDateMask(language).contains(u'd');
}

bool TDateTypeConfig::HasMonth(const QString &language) const
{
    return GetDateMask(language).contains(u'M');
}

bool TDateTypeConfig::HasYear(const QString &language) const
{
    return GetDateMask(language).contains(u"yy"_s);
}

bool TDateTypeConfig::IsDayTwoDigit(const QString &language) const
{
    return GetDateMask(language).contains(u"dd"_s);
}

bool TDateTypeConfig::IsMonthTwoDigit(const QString &language) const
{
    return GetDateMask(language).contains(u"MM"_s);
}

bool TDateTypeConfig::IsYearFourDigit(const QString &language) const
{
    return GetDateMask(language).contains(u"yyyy"_s);
}

bool TDateTypeConfig::HasDateMask(const QString &language) const
{
    return DateMask.HasLanguage(language);
}

bool TDateTypeConfig::Is24Hour(const QString &language) const
{
    return !GetTimeMask(language).contains(u"am/pm"_s, Qt::CaseInsensitive);
}

bool TDateTypeConfig::HasSeconds(const QString &language) const
{
    return GetTimeMask(language).contains(u"ss"_s);
}

bool TDateTypeConfig::IsHourOneDigit(const QString &language) const
{
    const QString mask = GetTimeMask(language);
    return !mask.contains(u"hh"_s) && !mask.contains(u"HH"_s);
}

QString TDateTypeConfig::SeparatorInMask(const QString &separator) const
{
    return UseOsSettings ? separator : u'"' + separator + u'"';
}

QString TDateTypeConfig::BuildDateText(const QString &language, const QString &dayText,
    const QString &monthText, const QString &yearText, const QString &separatorText,
    bool quotedSeparator) const
{
    QString text = GetDateMask(language);
    if (HasDay(language))
        Mark(text, IsDayTwoDigit(language) ? u"dd"_s : u"d"_s, FirstPlaceholder);
    if (HasMonth(language))
        Mark(text, IsMonthTwoDigit(language) ? u"MM"_s : u"M"_s, SecondPlaceholder);
    if (HasYear(language))
        Mark(text, IsYearFourDigit(language) ? u"yyyy"_s : u"yy"_s, ThirdPlaceholder);
    const QString separator = GetDateSeparator(language);
    if (!separator.isEmpty())
        text.replace(quotedSeparator ? u'"' + separator + u'"' : separator, separatorText);
    return Fill(text, dayText, monthText, yearText);
}

QString TDateTypeConfig::BuildTimeText(const QString &language, const QString &hourText,
    const QString &minuteText, const QString &secondText, const QString &separatorText,
    bool quotedSeparator) const
{
    QString text = GetTimeMask(language);
    const bool oneDigit = IsHourOneDigit(language);
    const QString hour
        = Is24Hour(language) ? (oneDigit ? u"H"_s : u"HH"_s) : (oneDigit ? u"h"_s : u"hh"_s);
    Mark(text, hour, FirstPlaceholder);
    Mark(text, u"mm"_s, SecondPlaceholder);
    if (HasSeconds(language))
        Mark(text, u"ss"_s, ThirdPlaceholder);
    const QString separator = GetTimeSeparator(language);
    if (!separator.isEmpty())
        text.replace(quotedSeparator ? u'"' + separator + u'"' : separator, separatorText);
    return Fill(text, hourText, minuteText, secondText);
}

QString TDateTypeConfig::BuildDateHint(const QString &language) const
{
    return BuildDateText(language, TranslateW(u"!!Tag"_s, language),
        TranslateW(u"!!Monat"_s, language), TranslateW(u"!!Jahr"_s, language),
        GetDateSeparator(language), true);
}

QString TDateTypeConfig::BuildTimeHint(const QString &language) const
{
    return BuildTimeText(language, TranslateW(u"!!Stunde"_s, language),
        TranslateW(u"!!Minute"_s, language), TranslateW(u"!!Sekunde"_s, language),
        GetTimeSeparator(language), true);
}

QString TDateTypeConfig::BuildDateEditMask(const QString &language) const
{
    return BuildDateText(language, u"99"_s, u"99"_s,
        IsYearFourDigit(language) ? u"9999"_s : u"99"_s, EscapeEachChar(GetDateSeparator(language)),
        !UseOsSettings);
}

QString TDateTypeConfig::BuildTimeEditMask(const QString &language) const
{
    return BuildTimeText(language, u"99"_s, u"99"_s, u"99"_s,
        EscapeEachChar(GetTimeSeparator(language)), !UseOsSettings);
}

QString TDateTypeConfig::GetDateOrder(const QString &language) const
{
    QString order = GetDateMask(language);
    const QString separator = GetDateSeparator(language);
    if (!separator.isEmpty())
        order.remove(SeparatorInMask(separator));
    if (!IsDayTwoDigit(language))
        order.replace(u"d"_s, u"dd"_s);
    if (!IsMonthTwoDigit(language))
        order.replace(u"M"_s, u"MM"_s);
    return order;
}

QString TDateTypeConfig::GetTimeOrder(const QString &language) const
{
    QString order = GetTimeMask(language);
    const QString separator = GetTimeSeparator(language);
    if (!separator.isEmpty())
        order.remove(SeparatorInMask(separator));
    if (IsHourOneDigit(language)) {
        if (Is24Hour(language))
            order.replace(u"H"_s, u"HH"_s);
        else
            order.replace(u"h"_s, u"hh"_s);
    }
    return order;
}

int TDateTypeConfig::PosDay(const QString &language) const
{
    return Position(GetDateOrder(language), u"d"_s);
}

int TDateTypeConfig::PosMonth(const QString &language) const
{
    return Position(GetDateOrder(language), u"M"_s);
}

int TDateTypeConfig::PosYear(const QString &language) const
{
    return Position(GetDateOrder(language), u"yy"_s);
}

int TDateTypeConfig::PosHour(const QString &language) const
{
    return Position(GetTimeOrder(language), Is24Hour(language) ? u"H"_s : u"h"_s);
}

int TDateTypeConfig::PosMinute(const QString &language) const
{
    return Position(GetTimeOrder(language), u"mm"_s);
}

int TDateTypeConfig::PosSecond(const QString &language) const
{
    return Position(GetTimeOrder(language), u"ss"_s);
}
