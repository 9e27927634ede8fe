/*
 * Sorts abstract items by heap sort through virtual Count, Compare and Exchange, and compares
 * texts for such sorts. Sort first scans neighbours and leaves ordered items alone; otherwise
 * HeapSort builds a heap with the greatest item at index 0 and repeatedly moves that item to the
 * end. CompareTexts picks numeric, natural or plain order; natural order compares keys in which
 * digit runs are padded to eight digits.
 */
#include "foundation/containers/zub_sort.h"

#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_wide_strings.h"

#include <QLocale>

namespace
{

bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The "-" at the end of the key makes the following number negative when it
// starts the key or follows a blank, comma, point or semicolon.
bool EndsWithMinusSign(const QString &key)
{
    if (!key.endsWith(QLatin1Char('-')))
        return false;
    if (key.size() == 1)
        return true;
    const QChar before = key.at(key.size() - 2);
    return before == QLatin1Char(' ') || before == QLatin1Char(',') || before == QLatin1Char('.')
        || before == QLatin1Char(';');
}

void AppendDigitSegment(QString &key, const QString &segment)
{
    // Up to 8 digits fit an int and the padded width; longer runs are kept as they are.
    if (segment.isEmpty() || segment.size() > 8) {
        key += segment;
        return;
    }
    int value = segment.toInt();
    // Zero is left out because 100000000 has nine digits. After a "-", 12 becomes 99999988 and 5
    // becomes 99999995, so -12 sorts before -5.
    if (value > 0 && EndsWithMinusSign(key))
        value = 100000000 - value;
    // eight digits, leading zeros
    char16_t digits[8];
    for (int i = 7; i >= 0; --i) {
        digits[i] = char16_t(u'0' + value % 10);
        value /= 10;
    }
    key.append(QStringView(digits, 8));
}

} // namespace

void TSortObject::Exchange(int, int) { }

int TSortObject::Compare(int, int)
{
    return 0;
}

int TSortObject::Count()
{
    throw QKException(QStringLiteral("Virtuelle Function wurde aufgerufen"));
}

void TSortObject::Sort()
{
    if (!IsSorted())
        HeapSort();
}

bool TSortObject::IsSorted()
{
    const int count = Count();
    for (int i = 0; i + 1 < count; ++i) {
        if (Compare(i, i + 1) > 0)
            return false;
    }
    return true;
}

// The heap has the parent of item i at i / 2, the children of item d at 2d and
// 2d + 1, and item 0 with the single child item 1.
void TSortObject::HeapSort()
{
    const int count = Count();
    for (int a = 1; a < count; ++a) {
        int child = a;
        // Item 0 is its own parent, so the climb ends there only if Compare(0, 0) is not above 0.
        while (Compare(child, child / 2) > 0) {
            Exchange(child / 2, child);
            child /= 2;
        }
    }
    for (int last = count - 1; last >= 1; --last) {
        Exchange(0, last);
        int d = 0;
        for (;;) {
            // For d = 0 this gives item 0 itself: c moves on to item 1 if that is greater, or else
            // Compare(0, 0) ends the descent.
            int c = 2 * d;
            if (c > last - 1)
                break;
            if (c + 1 <= last - 1 && Compare(c + 1, c) > 0)
                ++c;
            if (Compare(d, c) >= 0)
                break;
            Exchange(d, c);
            d = c;
        }
    }
}

int TSortObject::CompareTexts(const QString &first, const QString &second, quint8 compareType)
{
    switch (compareType) {
    case SortNumeric: {
        QLocale locale = QLocale::system();
        locale.setNumberOptions(QLocale::RejectGroupSeparator);
        bool firstOk = false;
        bool secondOk = false;
        const double a = locale.toDouble(first.isEmpty() ? QStringLiteral("0") : first, &firstOk);
        const double b
            = locale.toDouble(second.isEmpty() ? QStringLiteral("0") : second, &secondOk);
        // If either text is not a number, the pair is compared as text.
        if (firstOk && secondOk)
            return a < b ? -1 : (a > b ? 1 : 0);
        return WideCompareText(first, second);
    }
    case 2:
    case 3:
    case 4:
    case 5: {
        auto keyOf = [this](const QString &text) {
            QString key;
            // A sort meets the same text many times, so its key is built once and kept for the
            // life of the object.
            if (!m_naturalKeys.TryGetValue(text, key)) {
                key = MakeNaturalSortKey(text);
                m_naturalKeys.SetValue(text, key);
            }
            return key;
        };
        return WideCompareText(keyOf(first), keyOf(second));
    }
    case SortTextCaseSensitive:
        return WideCompareStr(first, second);
    default:
        return WideCompareText(first, second);
    }
}

QString MakeNaturalSortKey(const QString &text)
{
    QString key;
    key.reserve(text.size() + 16);
    QString segment;
    for (QChar c : text) {
        if (IsDigit(c)) {
            segment += c;
            continue;
        }
        AppendDigitSegment(key, segment);
        segment.clear();
        key += c;
    }
    // Digits at the end of the text have no following character to flush them.
    AppendDigitSegment(key, segment);
    return key;
}

int CompareNaturalTexts(const QString &first, const QString &second)
{
    return WideCompareText(MakeNaturalSortKey(first), MakeNaturalSortKey(second));
}
