#pragma once

// The display settings of a field's data type: the decimals of a price, the
// picture variant of a Boolean, the date and time masks, the reformatting
// rules of a string. Every field of the data dictionary owns the object that
// fits its type (CreateTypeConfig); the value display copies a field's
// settings into a shared instance with Assign.
//
// Date and time masks use the letters d, dd, M, MM, yy, yyyy and H, HH, h, hh,
// mm, ss, am/pm, with literal text in double quotes (dd"."MM"."yyyy). The
// system's formats come from QLocale and are converted to this form; their
// separators stand bare (dd.MM.yyyy).

#include "model/zub_field_types.h"
#include "model/zub_multi_sprache.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TTypeConfig
{
public:
    TTypeConfig() = default;
    TTypeConfig(const TTypeConfig &) = delete;
    TTypeConfig &operator=(const TTypeConfig &) = delete;
    virtual ~TTypeConfig() = default;

    // Copies the settings of a source of the same class (or one derived from
    // it); any other source, or nullptr, leaves the object unchanged.
    virtual void Assign(const TTypeConfig *source);
};

// The type configuration class of a field type.
std::unique_ptr<TTypeConfig> CreateTypeConfig(TZubFeldTyp type);

class TBooleanTypeConfig : public TTypeConfig
{
public:
    // The picture pair for true and false: 0 true only, 1 check boxes, 2
    // points, 3 points inverted.
    qint32 BoolVisVariant = 0;

    void Assign(const TTypeConfig *source) override;
};

class TPriceTypeConfig : public TTypeConfig
{
public:
    bool PriceUseDefCurr = true; // the currency of the current price country
    QString PriceLandCode; // else the currency of this country
    bool PriceUseOsSettings = true; // decimals and decimal character of the system
    qint32 PricePreDecCount = 8; // digits before the decimal point
    qint32 PriceDecCount = 2; // decimals without the system settings
    QString PriceDecChar = QStringLiteral(","); // decimal character without them
    bool PriceShowCurrSymbol = true; // the currency code in front
    quint8 PriceAlignment = 2; // HTML: 0 left, 1 center, 2 right, other left
    bool PriceFontBold = false; // HTML: bold
    bool PriceShowAltText = false; // the country's text instead of a zero price

    void Assign(const TTypeConfig *source) override;
};

// A picture name of the ICONS table with its position (-1: none).
class TPicConfig
{
public:
    QString Name;
    qint32 OrderPosition = -1;
};

class TPicConfigs
{
public:
    int Add(const QString &name, qint32 orderPosition);
    void Assign(const TPicConfigs &source);
    void Clear() { m_items.clear(); }
    int Count() const { return int(m_items.size()); }
    // nullptr for an index outside the list.
    const TPicConfig *Items(int index) const;
    // The first entry of that name (case-sensitive); -1 when none.
    int IndexOfName(const QString &name) const;
    // The name of the first entry with that position; empty when none.
    QString NameOfPosition(qint32 position) const;
    // The position of the first entry of that name; -1 when missing.
    qint32 PositionOfName(const QString &name) const;
    // The names of one field value in the configured order: the configured
    // names by position, then the others in their given order. True when
    // sorted holds as many names as names; callers keep the given order
    // otherwise.
    bool SortByPosition(const QStringList &names, QStringList &sorted) const;

private:
    std::vector<TPicConfig> m_items;
};

class TPictureTypeConfig : public TTypeConfig
{
public:
    bool UseConfigOrder = false;
    TPicConfigs PicConfigs;

    void AddPicConfig(const QString &name, qint32 orderPosition)
    {
        PicConfigs.Add(name, orderPosition);
    }
    void Assign(const TTypeConfig *source) override;
};

class TEnumTypeConfig : public TTypeConfig
{
public:
    bool EnumListBox = false; // the editor offers a list box, not a drop-down

    void Assign(const TTypeConfig *source) override;
};

class TSoEnumTypeConfig : public TTypeConfig
{
public:
    const QString &Separator() const { return m_separator; }
    bool IsLineBreak() const { return m_isLineBreak; }
    // Stores the text, or clears the separator while IsLineBreak is set.
    void SetSeparator(const QString &text);
    // True also clears the separator.
    void SetLineBreak(bool value);
    // The separator; with a line break " " for storage, else "<br>" for HTML,
    // else CR LF.
    QString GetSeparatorText(bool forStorage, bool forHtml) const;

    bool SoEnumListBox = false; // the editor offers a list box

    void Assign(const TTypeConfig *source) override;

private:
    QString m_separator = QStringLiteral(", ");
    bool m_isLineBreak = false;
};

class TDateTypeConfig : public TTypeConfig
{
public:
    bool UseOsSettings = true; // system short date and long time formats
    TZubMultiSprache DateMask; // per language
    TZubMultiSprache TimeMask; // per language

    void Assign(const TTypeConfig *source) override;

    // With UseOsSettings the language is ignored.
    QString GetDateMask(const QString &language) const;
    QString GetTimeMask(const QString &language) const;
    QString GetDateMaskPlain(const QString &language, bool removeQuotes) const;
    QString GetTimeMaskPlain(const QString &language, bool removeQuotes) const;
    // The system separator; else the text between the first two double
    // quotes of the mask; else "." (":" for times).
    QString GetDateSeparator(const QString &language) const;
    QString GetTimeSeparator(const QString &language) const;

    bool HasDay(const QString &language) const;
    bool HasMonth(const QString &language) const;
    bool HasYear(const QString &language) const;
    bool IsDayTwoDigit(const QString &language) const;
    bool IsMonthTwoDigit(const QString &language) const;
    bool IsYearFourDigit(const QString &language) const;
    bool HasDateMask(const QString &language) const;
    bool Is24Hour(const QString &language) const;
    bool HasSeconds(const QString &language) const;
    bool IsHourOneDigit(const QString &language) const;

    // The date mask with its parts replaced by the texts and the separator
    // (quoted when quotedSeparator, else bare) by separatorText.
    QString BuildDateText(const QString &language, const QString &dayText, const QString &monthText,
        const QString &yearText, const QString &separatorText, bool quotedSeparator) const;
    QString BuildTimeText(const QString &language, const QString &hourText,
        const QString &minuteText, const QString &secondText, const QString &separatorText,
        bool quotedSeparator) const;
    // "Tag.Monat.Jahr" and "Stunde:Minute:Sekunde" in the language.
    QString BuildDateHint(const QString &language) const;
    QString BuildTimeHint(const QString &language) const;
    // Edit masks: "99" per part ("9999" for a four-digit year), each
    // separator character escaped with "\".
    QString BuildDateEditMask(const QString &language) const;
    QString BuildTimeEditMask(const QString &language) const;
    // The mask without separators, one-digit parts widened (d.M.yy gives
    // ddMMyy).
    QString GetDateOrder(const QString &language) const;
    QString GetTimeOrder(const QString &language) const;
    // 1-based positions in the orders; 0 when missing.
    int PosDay(const QString &language) const;
    int PosMonth(const QString &language) const;
    int PosYear(const QString &language) const;
    int PosHour(const QString &language) const;
    int PosMinute(const QString &language) const;
    int PosSecond(const QString &language) const;

private:
    QString SeparatorInMask(const QString &separator) const;
};

class TFormatStringTypeConfig : public TTypeConfig
{
public:
    QString FormatStringDB; // format of the stored value, for the editors
    QString FormatStringDBRegex; // a stored value matching it as a whole is reformatted
    TZubMultiSprache FormatStringVisualMultiSprach; // replacement template per language
    QString CharsToRemoveAtVisToDBConversion; // removed before export

    // Appends a pair; the template is copied.
    void AddFormat(const QString &formatInDb, const TZubMultiSprache &formatVis);
    // Empties the texts, the template and the pairs.
    void Clear();
    int FormatCount() const { return int(m_formatInDb.size()); }
    // Empty outside the list.
    QString GetFormatInDB(int index) const;
    // nullptr outside the list.
    const TZubMultiSprache *GetFormatVis(int index) const;
    // FormatStringDB, the pairs and the characters to remove are all empty.
    bool IsEmpty() const;
    // Any text, template text or pair text is non-empty.
    bool HasData() const;
    void SetCharsToRemove(const QString &text) { CharsToRemoveAtVisToDBConversion = text; }

    // Clears, then copies the texts, the template and every pair.
    void Assign(const TTypeConfig *source) override;

private:
    QStringList m_formatInDb;
    std::vector<TZubMultiSprache> m_formatVis;
};

// ---------------------------------------------------------------------------
// Masks and the system's formats

// The default masks of configured fields.
inline constexpr char16_t DefaultDateMask[] = u"dd\".\"MM\".\"yyyy";
inline constexpr char16_t DefaultTimeMask[] = u"HH\":\"mm\":\"ss";

// A QLocale date format in mask letters: single-quoted literal text becomes
// double-quoted, separators stay bare.
QString DateMaskFromQtFormat(const QString &qtFormat);
// A QLocale time format in mask letters: a 24-hour "h" becomes "H", "AP"
// becomes "am/pm", time zone and milliseconds are dropped.
QString TimeMaskFromQtFormat(const QString &qtFormat);
// A date or time mask as a QDateTime format (literal text single-quoted,
// "am/pm" as "AP").
QString MaskToQtFormat(const QString &mask);

// The short date format (four-digit year), the long time format and their
// separators of the interface language: the "system settings" of a date field.
QString SystemDateMask();
QString SystemTimeMask();
QString SystemDateSeparator();
QString SystemTimeSeparator();
