#include "foundation/text/zub_string_list.h"

#include "foundation/core/zub_codepage.h"

#include <QSet>

#include <algorithm>

namespace
{

const QChar Blank = QLatin1Char(' ');

// A finished field of the quote mode: when its first and its last character
// other than blank are both the quote character, the text between them.
QString TrimQuotes(const QString &field, QChar quote)
{
    qsizetype first = 0;
    while (first < field.size() && field.at(first) == Blank)
        ++first;
    qsizetype last = field.size() - 1;
    while (last >= 0 && field.at(last) == Blank)
        --last;
    if (first < last && field.at(first) == quote && field.at(last) == quote)
        return field.mid(first + 1, last - first - 1);
    return field;
}

bool OnlyBlanks(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c == Blank; });
}

void SplitQuoted(QStringList &list, const QString &text, const QString &separator,
    bool keepTrailingEmpty, QChar quote, bool &balanced)
{
    QString field;
    bool inQuote = false;
    qsizetype pos = 0;
    const qsizetype length = text.size();
    while (pos < length) {
        const QChar c = text.at(pos);
        if (inQuote) {
            if (c == quote) {
                if (pos + 1 < length && text.at(pos + 1) == quote) {
                    field += quote;
                    pos += 2;
                    continue;
                }
                inQuote = false;
            }
            field += c;
            ++pos;
            continue;
        }
        if (!separator.isEmpty() && QStringView(text).mid(pos).startsWith(separator)) {
            list.append(TrimQuotes(field, quote));
            field.clear();
            pos += separator.size();
            continue;
        }
        if (c == quote && OnlyBlanks(field))
            inQuote = true;
        field += c;
        ++pos;
    }
    if (inQuote) {
        balanced = false;
        list.append(field);
        return;
    }
    const QString last = TrimQuotes(field, quote);
    if (!last.isEmpty() || keepTrailingEmpty)
        list.append(last);
}

// Appends the piece before each occurrence of the (non-empty) separator and
// answers where the rest after the last one starts.
template <typename TList, typename TText>
qsizetype AppendPiecesBeforeSeparators(TList &list, const TText &text, const TText &separator)
{
    qsizetype start = 0;
    for (;;) {
        const qsizetype found = text.indexOf(separator, start);
        if (found < 0)
            return start;
        list.append(text.mid(start, found - start));
        start = found + separator.size();
    }
}

} // namespace

void SplitStringEx(QStringList &list, const QString &text, const QString &separator,
    bool keepTrailingEmpty, QChar quote, bool &balanced)
{
    list.clear();
    balanced = true;
    if (!quote.isNull()) {
        SplitQuoted(list, text, separator, keepTrailingEmpty, quote, balanced);
        return;
    }
    if (separator.isEmpty()) {
        if (!text.isEmpty())
            list.append(text);
        return;
    }
    if (separator.size() == 1) {
        list = text.split(separator.at(0));
        // The piece after a separator that ends the text (or of an empty text)
        // stays only on request.
        if (list.constLast().isEmpty() && !keepTrailingEmpty)
            list.removeLast();
        return;
    }
    const QString rest = text.mid(AppendPiecesBeforeSeparators(list, text, separator));
    if (!rest.isEmpty())
        list.append(rest);
    else if (keepTrailingEmpty && text.endsWith(separator))
        list.append(QString());
}

void SplitString(QStringList &list, const QString &text, const QString &separator,
    bool keepTrailingEmpty, QChar quote)
{
    bool balanced = true;
    SplitStringEx(list, text, separator, keepTrailingEmpty, quote, balanced);
}

void TextToStrings(QStringList &list, const QString &text)
{
    SplitString(list, text, CrLf);
}

int LineCount(const QString &text)
{
    QStringList lines;
    TextToStrings(lines, text);
    return std::max(1, int(lines.size()));
}

void SplitAtAnySeparator(QStringList &list, const QString &text, const QStringList &separators)
{
    if (separators.isEmpty()) {
        SplitString(list, text, QString());
        return;
    }
    QString unified = text;
    for (qsizetype i = 1; i < separators.size(); ++i) {
        if (!separators.at(i).isEmpty())
            unified.replace(separators.at(i), separators.at(0));
    }
    SplitString(list, unified, separators.at(0));
}

void SplitReplacing(QStringList &list, const QString &text, const QString &oldText,
    const QString &separator) noexcept
{
    try {
        QString replaced = text;
        if (!oldText.isEmpty())
            replaced.replace(oldText, separator);
        SplitString(list, replaced, separator);
    } catch (...) {
        // The list keeps what it got.
    }
}

void SplitAnsiString(QByteArrayList &list, const QByteArray &text, const QByteArray &separator)
{
    list.clear();
    const qsizetype start
        = separator.isEmpty() ? 0 : AppendPiecesBeforeSeparators(list, text, separator);
    const QByteArray rest = text.mid(start);
    if (!rest.isEmpty())
        list.append(rest);
}

QString JoinStrings(const QStringList &list, const QString &separator, bool trailing)
{
    QString result = list.join(separator);
    if (trailing && !list.isEmpty())
        result += separator;
    return result;
}

QByteArray JoinAnsiStrings(const QByteArrayList &list, const QByteArray &separator, bool trailing)
{
    QByteArray result = list.join(separator);
    if (trailing && !list.isEmpty())
        result += separator;
    return result;
}

QString StringsToText(const QStringList &list)
{
    return JoinStrings(list, CrLf, false);
}

void ListFromArray(QStringList &list, const QStringList &items)
{
    list = items;
}

void AnsiListFromArray(QByteArrayList &list, const QByteArrayList &items)
{
    list = items;
}

void ListToStringArray(const QStringList &list, TQKStringArray &array)
{
    array = list;
}

void RemoveItems(QStringList &list, const QStringList &texts)
{
    list.removeIf([&texts](const QString &item) { return texts.contains(item); });
}

void RemoveDuplicates(QStringList &list, bool sorted)
{
    if (sorted) {
        list.sort(Qt::CaseSensitive);
        list.erase(std::unique(list.begin(), list.end()), list.end());
        return;
    }
    QSet<QString> seen;
    list.removeIf([&seen](const QString &item) {
        if (seen.contains(item))
            return true;
        seen.insert(item);
        return false;
    });
}

int IndexOfInt(int number, const QList<int> &numbers)
{
    return int(numbers.indexOf(number));
}

bool IntInArray(int number, const QList<int> &numbers)
{
    return IndexOfInt(number, numbers) >= 0;
}

void WideListToAnsiList(QByteArrayList &ansiList, const QStringList &wideList, bool utf8)
{
    ansiList.clear();
    ansiList.reserve(wideList.size());
    for (const QString &item : wideList)
        ansiList.append(utf8 ? item.toUtf8() : WideToAnsi(item));
}

void AnsiListToWideList(QStringList &wideList, const QByteArrayList *ansiList, bool utf8)
{
    wideList.clear();
    if (!ansiList)
        return;
    wideList.reserve(ansiList->size());
    for (const QByteArray &item : *ansiList)
        wideList.append(utf8 ? QString::fromUtf8(item) : AnsiToWide(item));
}
