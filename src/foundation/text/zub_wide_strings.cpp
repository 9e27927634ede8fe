#include "foundation/text/zub_wide_strings.h"

#include "foundation/core/foundation_logging.h"
#include "foundation/core/zub_codepage.h"

#include <QHash>
#include <QStringDecoder>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

QString WideLowerCase(const QString &text)
{
    return text.toLower();
}

QString WideUpperCase(const QString &text)
{
    return text.toUpper();
}

int WideCompareStr(QStringView a, QStringView b)
{
    const int c = a.compare(b, Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

namespace
{

// Marks a code unit whose upper-case form is not one code unit: the ones that
// grow (the sharp s becomes "SS") and the surrogates, which map as pairs.
constexpr char16_t kNotOneUnit = 0xD800;

bool IsSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit < 0xE000;
}

// The upper-case form of every code unit that has one of one unit, by the
// same tables as WideUpperCase, and the longer forms of the units that grow.
struct TUpperCaseTables {
    std::vector<char16_t> units;
    QHash<char16_t, QString> longer;
};

const TUpperCaseTables &UpperCaseTables()
{
    static const TUpperCaseTables tables = [] {
        TUpperCaseTables made;
        std::vector<char16_t> &units = made.units;
        units.resize(0x10000);
        constexpr int kBlock = 256;
        for (int first = 0; first < 0x10000; first += kBlock) {
            if (first >= 0xD800 && first < 0xE000) {
                std::fill_n(units.begin() + first, kBlock, kNotOneUnit);
                continue;
            }
            QString block(kBlock, Qt::Uninitialized);
            for (int i = 0; i < kBlock; ++i)
                block[i] = QChar(char16_t(first + i));
            const QString upper = block.toUpper();
            if (upper.size() == kBlock) {
                // No character of the block grows, so they map one to one.
                for (int i = 0; i < kBlock; ++i)
                    units[size_t(first + i)] = upper.at(i).unicode();
                continue;
            }
            for (int i = 0; i < kBlock; ++i) {
                const auto unit = char16_t(first + i);
                const QString one = QString(QChar(unit)).toUpper();
                units[size_t(unit)] = one.size() == 1 ? one.at(0).unicode() : kNotOneUnit;
                if (one.size() != 1)
                    made.longer.insert(unit, one);
            }
        }
        return made;
    }();
    return tables;
}

// The units of a text's upper-case form, one at a time, for a text without
// surrogates: the case mapping goes character by character, so the form of
// a text is the forms of its characters one after the other.
class TUpperCaseUnits
{
public:
    TUpperCaseUnits(const TUpperCaseTables &tables, QStringView text)
        : m_tables(tables)
        , m_next(text.utf16())
        , m_end(text.utf16() + text.size())
    {
    }

    // False at the end of the text.
    bool Next(char16_t &unit)
    {
        if (m_grown < m_grownEnd) {
            unit = *m_grown++;
            return true;
        }
        if (m_next == m_end)
            return false;
        const char16_t source = *m_next++;
        unit = m_tables.units[source];
        if (unit == kNotOneUnit) {
            // every unit that grows has its form there
            const auto longer = m_tables.longer.constFind(source);
            m_grown = reinterpret_cast<const char16_t *>(longer->utf16());
            m_grownEnd = m_grown + longer->size();
            unit = *m_grown++;
        }
        return true;
    }

private:
    const TUpperCaseTables &m_tables;
    const char16_t *m_next;
    const char16_t *m_end;
    const char16_t *m_grown = nullptr;
    const char16_t *m_grownEnd = nullptr;
};

// WideCompareStr of the upper-case forms of two texts that are the same up to
// a position: their forms are the same up to there, so the rest decides. Texts
// with surrogates after that position are compared by their copies.
int CompareUpperCaseFrom(const QString &a, const QString &b, qsizetype from)
{
    const QStringView restA = QStringView(a).mid(from);
    const QStringView restB = QStringView(b).mid(from);
    if (std::any_of(restA.utf16(), restA.utf16() + restA.size(), IsSurrogate)
        || std::any_of(restB.utf16(), restB.utf16() + restB.size(), IsSurrogate))
        return WideCompareStr(WideUpperCase(a), WideUpperCase(b));
    const TUpperCaseTables &tables = UpperCaseTables();
    TUpperCaseUnits unitsA(tables, restA);
    TUpperCaseUnits unitsB(tables, restB);
    for (;;) {
        char16_t ua = 0;
        char16_t ub = 0;
        const bool moreA = unitsA.Next(ua);
        const bool moreB = unitsB.Next(ub);
        if (!moreA || !moreB)
            return moreA == moreB ? 0 : (moreA ? 1 : -1);
        if (ua != ub)
            return ua < ub ? -1 : 1;
    }
}

} // namespace

int WideCompareText(const QString &a, const QString &b)
{
    // Up to the first difference both texts map unit by unit, as long as no
    // unit that differs has an upper-case form of several units; from such a
    // unit on, the texts' upper-case forms are compared.
    const char16_t *upper = UpperCaseTables().units.data();
    const auto *pa = reinterpret_cast<const char16_t *>(a.constData());
    const auto *pb = reinterpret_cast<const char16_t *>(b.constData());
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t ca = pa[i];
        const char16_t cb = pb[i];
        if (ca == cb)
            continue;
        const char16_t ua = upper[ca];
        const char16_t ub = upper[cb];
        if (ua == kNotOneUnit || ub == kNotOneUnit)
            return CompareUpperCaseFrom(a, b, i);
        if (ua != ub)
            return ua < ub ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

QString WideStringReplace(
    const QString &text, const QString &pattern, const QString &replacement, int flags)
{
    if (text.isEmpty())
        return QString();
    if (pattern.isEmpty())
        return text;
    // Qt compares case-insensitively character by character, so positions
    // found stay positions of the given text even where an upper-case copy
    // would grow (sharp s).
    const Qt::CaseSensitivity cs = (flags & rfIgnoreCase) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    QString result;
    qsizetype from = 0;
    for (;;) {
        const qsizetype found = text.indexOf(pattern, from, cs);
        if (found < 0)
            break;
        result += QStringView(text).mid(from, found - from);
        result += replacement;
        from = found + pattern.size();
        if (!(flags & rfReplaceAll))
            break;
    }
    result += QStringView(text).mid(from);
    return result;
}

QByteArray WideToUtf8(QStringView text)
{
    return text.toUtf8();
}

QString Utf8ToWide(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8,
        QStringDecoder::Flag::ConvertInitialBom | QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return QString();
    return text;
}

QByteArray WideToLowBytes(QStringView text)
{
    QByteArray result(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        result[i] = char(text.at(i).unicode() & 0xFF);
    return result;
}

void TrimAtNul(QByteArray &text)
{
    const qsizetype nul = text.indexOf('\0');
    if (nul >= 0)
        text.truncate(nul);
}

void TrimAtNulW(QString &text)
{
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    if (nul >= 0)
        text.truncate(nul);
}

namespace
{

// Copies at most capacity - 1 characters and the closing zero.
template <typename Char>
Char *CopyTerminated(Char *dest, qsizetype capacity, const Char *source, qsizetype size)
{
    if (dest == nullptr || capacity <= 0)
        return dest;
    const qsizetype count = qMin<qsizetype>(size, capacity - 1);
    if (count > 0)
        std::copy_n(source, count, dest);
    dest[count] = Char(0);
    return dest;
}

char *CopyTerminated(char *dest, qsizetype capacity, QByteArrayView text)
{
    return CopyTerminated(dest, capacity, text.data(), text.size());
}

} // namespace

char *StrCopyFromString(char *dest, qsizetype capacity, QByteArrayView text)
{
    return CopyTerminated(dest, capacity, text);
}

char16_t *WideStrCopy(char16_t *dest, qsizetype capacity, QStringView source)
{
    return CopyTerminated(dest, capacity, source.utf16(), source.size());
}

char *WideStrToAnsiBuf(char *dest, qsizetype capacity, QStringView text)
{
    return CopyTerminated(dest, capacity, QByteArrayView(WideToCp1252(text)));
}

char *StrPLCopyFromString(char *dest, QByteArrayView text, qsizetype maxLength)
{
    return CopyTerminated(dest, maxLength + 1, text);
}

int StrCompWithWide(const char *buffer, QStringView text)
{
    const QByteArray ansi = WideToCp1252(text);
    const int c = std::strcmp(buffer ? buffer : "", ansi.constData());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

QByteArray StringFromPChar(const char *buffer)
{
    return buffer ? QByteArray(buffer) : QByteArray();
}

qsizetype WideStrLen(const char16_t *buffer)
{
    if (buffer == nullptr)
        return 0;
    qsizetype n = 0;
    while (buffer[n] != 0)
        ++n;
    return n;
}

char16_t *WideStrAlloc(qsizetype characters)
{
    if (characters < 0)
        characters = 0;
    const size_t bytes = size_t(characters) * 2 + 4;
    auto *block = static_cast<char *>(std::calloc(1, bytes));
    if (block == nullptr)
        throw std::bad_alloc();
    const quint32 size = quint32(bytes);
    std::memcpy(block, &size, sizeof size);
    return reinterpret_cast<char16_t *>(block + 4);
}

void WideStrDispose(char16_t *buffer)
{
    if (buffer != nullptr)
        std::free(reinterpret_cast<char *>(buffer) - 4);
}

char16_t *WideStrNew(QStringView text)
{
    if (text.isEmpty())
        return nullptr;
    char16_t *buffer = WideStrAlloc(text.size() + 1);
    std::memcpy(buffer, text.utf16(), size_t(text.size()) * sizeof(char16_t));
    return buffer;
}

char *StrNewFromString(QByteArrayView text)
{
    auto *buffer = new char[size_t(text.size()) + 1];
    if (!text.isEmpty())
        std::memcpy(buffer, text.data(), size_t(text.size()));
    buffer[text.size()] = '\0';
    return buffer;
}

void StrDispose(char *buffer)
{
    delete[] buffer;
}

char16_t *WideStrPLCopy(QStringView text, char16_t *dest, qsizetype capacity)
{
    return WideStrCopy(dest, capacity, text);
}
