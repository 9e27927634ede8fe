/*
 * Turns the parameters of one CGM element into numbers, strings, points and colours, whichever
 * encoding they came in. TBinaryParams walks a bit cursor over the element's bytes with the widths
 * in TPrecisions, while TTextParams walks the tokens that TClearTextLexer has split off. Values
 * are taken strictly in order, as each call moves the cursor on. A read that cannot be met returns
 * zero or an empty value and sets a failure flag that stays set, so a caller can read a whole
 * group and ask Failed once at the end.
 */
#pragma once

// The CGM reader's parameters: the limits it keeps to, the precisions of the
// binary encoding, the clear-text lexer and the one interface over both
// encodings that the interpreter (zub_cgm_reader.cpp) reads its elements
// through. Only the reader includes it.

#include "viewers/zub_cgm_reader.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QColor>
#include <QPointF>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace zub_cgm
{

using namespace Qt::StringLiterals;


constexpr double kPi = 3.14159265358979323846;
// The most cells of one cell array (64 MB of picture) and the most colour
// table entries.
constexpr qint64 kMaxCells = 16LL * 1024 * 1024;
constexpr int kMaxColours = 65536;
// Nested metafile defaults and structured data records.
constexpr int kMaxDepth = 8;

// One member of a structured data record: its data type and its values.
struct TSdrMember {
    // Tells how the values are meant. In the binary encoding it also decides where they go: types
    // 13 and 14 fill Strings, the other types read here fill Numbers, and a direct colour adds
    // three numbers for one value.
    int Type = 0;
    std::vector<double> Numbers;
    QStringList Strings;
};

// --- the precisions of the binary encoding ------------------------------------------

struct TRealPrec {
    // Chooses how the two widths below are meant: the bits of the whole and fractional part when
    // true, those of exponent and mantissa when false.
    bool Fixed = true;
    int Whole = 16; // exponent bits of floating point
    int Fraction = 16;
};

// Widths in bits that the binary reads use. TBinaryParams holds a reference to this, so a change
// made here takes effect from the next read, and the object must outlive the reader.
struct TPrecisions {
    int Integer = 16;
    TRealPrec Real;
    int Index = 16;
    int Colour = 8;
    int ColourIndex = 8;
    int Name = 16;
    int VdcInteger = 16;
    TRealPrec VdcReal;
    bool VdcReal_ = false; // VDC TYPE real
};

inline QString DecodeText(QByteArrayView bytes)
{
    // UTF-8 where the bytes are valid UTF-8, else ISO 8859-1
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder does its work when its result is converted to a QString, so hasError has an
    // answer only after this line. Being stateless, it also counts a sequence cut off at the end
    // as an error. The single byte 0xE9 is such a case and is then read as Latin-1, where each
    // byte is a character and nothing can fail.
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes.data(), bytes.size());
}

// --- parameters: one interface over both encodings ---------------------------------

class TCgmParams
{
public:
    // Needed because the concrete readers are meant to be used, and may be destroyed, through this
    // base.
    virtual ~TCgmParams() = default;
    virtual bool Binary() const = 0;
    virtual bool AtEnd() const = 0;
    virtual qint64 Int() = 0;
    virtual qint64 Index() = 0;
    // An enumerated value; the clear text gives it as one of the words.
    virtual int Enum(std::initializer_list<const char *> words) = 0;
    virtual double Real() = 0;
    // The metric scale factor: floating point in the binary encoding.
    virtual double ScaleFactor() = 0;
    virtual double Vdc() = 0;
    virtual QString String() = 0;
    virtual quint32 ColourIndex() = 0;
    virtual void Direct(quint32 rgb[3]) = 0;
    virtual qint64 Name() = 0;
    // The cells of a cell array, row by row (count: nx * ny), as colour
    // indexes or direct values (3 each); false when the data ends before.
    virtual bool Cells(
        qint64 nx, qint64 ny, int localPrecision, bool indexed, std::vector<quint32> &values)
        = 0;
    virtual std::vector<TSdrMember> Sdr() = 0;

    QPointF Point()
    {
        // Two statements, because the order in which constructor arguments are evaluated is not
        // fixed: written as QPointF(Vdc(), Vdc()), x and y could be swapped.
        const double x = Vdc();
        const double y = Vdc();
        return QPointF(x, y);
    }
    bool Failed() const { return m_failed; }

protected:
    // Nothing in these classes sets this back to false. A value read after a failure may be a mere
    // placeholder zero, so results count only while Failed is false.
    bool m_failed = false;
};

// --- binary -------------------------------------------------------------------------

class TBinaryParams : public TCgmParams
{
public:
    TBinaryParams(QByteArrayView data, const TPrecisions &prec)
        : m_data(data)
        , m_prec(prec)
    {
    }

    bool Binary() const override { return true; }
    // Counts in bits, so unread bits of a last, partly used byte still count as data.
    bool AtEnd() const override { return m_bit >= m_data.size() * 8; }
    qint64 Int() override { return Signed(m_prec.Integer); }
    qint64 Index() override { return Signed(m_prec.Index); }
    // The word list is not looked at: the binary encoding holds the number itself, as 16 signed
    // bits. That is why calls inside this class pass an empty list.
    int Enum(std::initializer_list<const char *>) override { return int(Signed(16)); }
    double Real() override { return RealOf(m_prec.Real); }
    double ScaleFactor() override
    {
        if (!m_prec.Real.Fixed)
            return RealOf(m_prec.Real);
        // With fixed-point reals in force the scale factor is still read as floating point, here
        // in the 32-bit form with 9 and 23 bits.
        return RealOf(TRealPrec { false, 9, 23 });
    }
    double Vdc() override
    {
        return m_prec.VdcReal_ ? RealOf(m_prec.VdcReal) : double(Signed(m_prec.VdcInteger));
    }
    QString String() override { return DecodeText(StringBytes()); }
    quint32 ColourIndex() override { return quint32(Unsigned(m_prec.ColourIndex)); }
    void Direct(quint32 rgb[3]) override
    {
        for (int i = 0; i < 3; ++i)
            rgb[i] = quint32(Unsigned(m_prec.Colour));
    }
    qint64 Name() override { return Signed(m_prec.Name); }
    bool Cells(qint64 nx, qint64 ny, int localPrecision, bool indexed,
        std::vector<quint32> &values) override
    {
        // The mode comes before the cells: 0 means runs, a count followed by one colour, and any
        // other value means a colour for each cell. It has to be read even where the caller does
        // not need it, or the cells would start two bytes early.
        const int mode = Enum({});
        // A local precision of zero or less stands for the metafile's own width for this kind of
        // colour.
        const int bits
            = localPrecision > 0 ? localPrecision : (indexed ? m_prec.ColourIndex : m_prec.Colour);
        if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16 && bits != 24
            && bits != 32) {
            m_failed = true;
            return false;
        }
        const int perCell = indexed ? 1 : 3;
        // The product is taken as given, so both sizes must be bounded before the call. When false
        // is returned, the list may hold the cells read so far.
        values.reserve(size_t(nx * ny * perCell));
        for (qint64 row = 0; row < ny && !m_failed; ++row) {
            // Each row starts on a 16-bit boundary. With 3 cells of 4 bits a row uses 12 bits, and
            // the next one starts at bit 16, not 12.
            AlignWord();
            qint64 column = 0;
            while (column < nx && !m_failed) {
                qint64 run = 1;
                if (mode == 0) {
                    run = Signed(m_prec.Integer);
                    // A run may not cross the end of its row: with 10 columns and 7 filled, a run
                    // of 4 fails because only 3 are left. A run of zero must fail too, since the
                    // column would not move on.
                    if (run <= 0 || run > nx - column) {
                        m_failed = true;
                        break;
                    }
                }
                quint32 cell[3] = { 0, 0, 0 };
                for (int c = 0; c < perCell; ++c)
                    cell[c] = quint32(Unsigned(bits));
                if (m_failed)
                    break;
                for (qint64 i = 0; i < run; ++i)
                    values.insert(values.end(), cell, cell + perCell);
                column += run;
            }
        }
        return !m_failed;
    }
    std::vector<TSdrMember> Sdr() override
    {
        // the record is a string of its own encoding
        const QByteArray bytes = StringBytes();
        std::vector<TSdrMember> members;
        // The record is read by a reader of its own, so broken content inside it does not set this
        // reader's failure flag; the members read before the break are returned.
        if (!m_failed)
            ReadSdr(bytes, members, 0);
        return members;
    }

private:
    // The bytes of a string: a length byte, or 255 and then partitions of
    // 15-bit lengths with a continuation flag.
    QByteArray StringBytes()
    {
        Align();
        const qint64 length = qint64(Unsigned(8));
        if (length != 255)
            return Bytes(length);
        QByteArray bytes;
        bool more = true;
        while (more && !m_failed) {
            const quint64 word = Unsigned(16);
            // The top bit says that another partition follows and the other 15 give this one's
            // length: 0x8100 means 256 bytes and then a further length word.
            more = word & 0x8000;
            bytes += Bytes(qint64(word & 0x7FFF));
        }
        return bytes;
    }

    // Rounds up to the next byte and leaves a position already on one alone: bit 13 becomes 16,
    // and 16 stays 16.
    void Align() { m_bit = (m_bit + 7) / 8 * 8; }
    void AlignWord() { m_bit = (m_bit + 15) / 16 * 16; }

    quint64 Unsigned(int bits)
    {
        if (bits <= 0 || bits > 64 || m_bit + bits > m_data.size() * 8) {
            m_failed = true;
            // Moving to the end makes AtEnd true, so loops that run until the end stop after a
            // failure as well.
            m_bit = m_data.size() * 8;
            return 0;
        }
        quint64 value = 0;
        // Whole bytes on a byte boundary are joined directly, the most significant first. Other
        // widths go bit by bit from the top of each byte: 0xB4 read as two 4-bit values gives 11
        // and then 4. No alignment is done here, so that packed colours can follow one another.
        if (bits % 8 == 0 && m_bit % 8 == 0) {
            const qsizetype start = m_bit / 8;
            for (int i = 0; i < bits / 8; ++i)
                value = (value << 8) | quint8(m_data[start + i]);
            m_bit += bits;
            return value;
        }
        for (int i = 0; i < bits; ++i, ++m_bit) {
            const quint8 byte = quint8(m_data[m_bit / 8]);
            value = (value << 1) | ((byte >> (7 - m_bit % 8)) & 1);
        }
        return value;
    }

    qint64 Signed(int bits)
    {
        if (bits != 8 && bits != 16 && bits != 24 && bits != 32 && bits != 64) {
            m_failed = true;
            return 0;
        }
        // Signed values start on a byte boundary, unlike unsigned ones, so leftover bits of a
        // packed value are skipped.
        Align();
        const quint64 raw = Unsigned(bits);
        if (bits == 64)
            return qint64(raw);
        const quint64 sign = quint64(1) << (bits - 1);
        // Two's complement by hand: the 16 bits 0xFFFE are 65534 with the sign bit set, and 65534
        // - 65536 gives -2.
        return (raw & sign) ? qint64(raw) - qint64(sign << 1) : qint64(raw);
    }

    double RealOf(const TRealPrec &prec)
    {
        Align();
        if (prec.Fixed) {
            if (prec.Whole == 32 && prec.Fraction == 32) {
                const qint64 whole = Signed(32);
                const quint64 fraction = Unsigned(32);
                return double(whole) + double(fraction) / 4294967296.0;
            }
            // Fixed precisions other than 32 and 32 are read as 16 and 16. The whole part has the
            // sign and the fraction is added to it: 0xFFFF 0x8000 is -1 + 0.5 = -0.5.
            const qint64 whole = Signed(16);
            const quint64 fraction = Unsigned(16);
            return double(whole) + double(fraction) / 65536.0;
        }
        if (prec.Whole == 12 && prec.Fraction == 52) {
            const quint64 raw = Unsigned(64);
            double value = 0;
            std::memcpy(&value, &raw, sizeof(value));
            // An infinity or NaN becomes 0 without counting as a failure, which keeps non-finite
            // numbers out of later geometry.
            return std::isfinite(value) ? value : 0;
        }
        const quint32 raw = quint32(Unsigned(32));
        float value = 0;
        std::memcpy(&value, &raw, sizeof(value));
        return std::isfinite(value) ? double(value) : 0;
    }

    QByteArray Bytes(qint64 length)
    {
        Align();
        if (length < 0 || m_bit / 8 + length > m_data.size()) {
            m_failed = true;
            m_bit = m_data.size() * 8;
            return QByteArray();
        }
        // A copy of the bytes, so the result does not depend on the element's data staying alive.
        const QByteArray bytes = m_data.sliced(m_bit / 8, length).toByteArray();
        m_bit += length * 8;
        return bytes;
    }

    void ReadSdr(const QByteArray &bytes, std::vector<TSdrMember> &members, int depth)
    {
        // Reads with the same precisions as the element around it, but with its own cursor and
        // failure flag.
        TBinaryParams inner(bytes, m_prec);
        while (!inner.AtEnd() && !inner.Failed()) {
            TSdrMember member;
            member.Type = int(inner.Index());
            const qint64 count = inner.Int();
            // The count comes from the data, so it is held to the record's length in bytes before
            // the loop trusts it.
            if (inner.Failed() || count < 0 || count > bytes.size())
                break;
            for (qint64 i = 0; i < count && !inner.Failed(); ++i) {
                switch (member.Type) {
                case 1: { // a nested record, its members read as this one's
                    const QByteArray nested = inner.StringBytes();
                    // The outermost record has depth 0, so records nested to depth 7 are read and
                    // one at depth 8 fails. This bounds the recursion.
                    if (depth + 1 < kMaxDepth && !inner.Failed())
                        ReadSdr(nested, members, depth + 1);
                    else
                        inner.m_failed = true;
                    break;
                }
                case 2:
                    member.Numbers.push_back(inner.ColourIndex());
                    break;
                case 3: {
                    quint32 rgb[3];
                    inner.Direct(rgb);
                    member.Numbers.insert(
                        member.Numbers.end(), { double(rgb[0]), double(rgb[1]), double(rgb[2]) });
                    break;
                }
                case 4:
                    member.Numbers.push_back(double(inner.Name()));
                    break;
                case 5:
                    member.Numbers.push_back(inner.Enum({}));
                    break;
                case 6:
                    member.Numbers.push_back(double(inner.Int()));
                    break;
                case 8:
                    member.Numbers.push_back(double(inner.Signed(8)));
                    break;
                case 9:
                    member.Numbers.push_back(double(inner.Signed(16)));
                    break;
                case 10:
                    member.Numbers.push_back(double(inner.Signed(32)));
                    break;
                case 11:
                    member.Numbers.push_back(double(inner.Index()));
                    break;
                case 12:
                    member.Numbers.push_back(inner.Real());
                    break;
                case 13:
                case 14:
                    member.Strings.append(inner.String());
                    break;
                case 15:
                    member.Numbers.push_back(double(inner.Int()));
                    break;
                case 16:
                    member.Numbers.push_back(inner.Vdc());
                    break;
                case 17:
                    member.Numbers.push_back(double(inner.Unsigned(m_prec.Colour)));
                    break;
                case 18:
                    member.Numbers.push_back(double(inner.Unsigned(8)));
                    break;
                case 19:
                    inner.Align();
                    member.Numbers.push_back(double(inner.Unsigned(32)));
                    break;
                case 22:
                    inner.Align();
                    member.Numbers.push_back(double(inner.Unsigned(16)));
                    break;
                default:
                    // a type that says nothing about its size ends the record
                    return;
                }
            }
            if (inner.Failed())
                break;
            // Members of a nested record have already been added to the same list, so the member
            // that held it is not added itself. A member that broke off halfway never gets here.
            if (member.Type != 1)
                members.push_back(std::move(member));
        }
    }

    QByteArrayView m_data;
    const TPrecisions &m_prec;
    qint64 m_bit = 0;
};

// --- clear text -----------------------------------------------------------------------

struct TToken {
    // Value belongs to Number and String to the other two. A Word is put in upper case by the
    // lexer, while quoted Text keeps its spelling.
    enum Kind { Number, Text, Word };
    Kind Type = Number;
    double Value = 0;
    QString String;
};

// Splits clear text into elements: a keyword and its parameters, ended by
// ";" or "/". Commas and parentheses separate; "%" starts and ends a comment.
class TClearTextLexer
{
public:
    // Only a view is kept, so the text must outlive the lexer.
    explicit TClearTextLexer(QStringView text)
        : m_text(text)
    {
    }

    // The next element; false at the end.
    bool Next(QString &keyword, std::vector<TToken> &tokens)
    {
        keyword.clear();
        tokens.clear();
        while (m_pos < m_text.size()) {
            const QChar c = m_text[m_pos];
            if (c == u';' || c == u'/') {
                ++m_pos;
                if (!keyword.isEmpty())
                    return true;
                continue;
            }
            if (c.isSpace() || c == u',' || c == u'(' || c == u')') {
                ++m_pos;
                continue;
            }
            if (c == u'%') {
                const qsizetype end = m_text.indexOf(u'%', m_pos + 1);
                // A comment that is never closed takes the rest of the text.
                m_pos = end < 0 ? m_text.size() : end + 1;
                continue;
            }
            TToken token;
            if (c == u'\'' || c == u'"') {
                token.Type = TToken::Text;
                token.String = QuotedString(c);
            } else if (c.isDigit() || c == u'+' || c == u'-' || c == u'.') {
                token.Type = TToken::Number;
                token.Value = NumberToken();
            } else {
                token.Type = TToken::Word;
                const qsizetype start = m_pos;
                while (m_pos < m_text.size()
                    && (m_text[m_pos].isLetterOrNumber() || m_text[m_pos] == u'_'
                        || m_text[m_pos] == u'.' || m_text[m_pos] == u'#'))
                    ++m_pos;
                // Without this step the position would not change on such a character and the
                // outer loop would never end.
                if (m_pos == start)
                    ++m_pos; // a character of no token is passed over
                token.String = m_text.sliced(start, m_pos - start).toString().toUpper();
            }
            if (keyword.isEmpty()) {
                if (token.Type == TToken::Word)
                    keyword = token.String;
                // parameters before a keyword belong to no element
                continue;
            }
            tokens.push_back(std::move(token));
        }
        // A last element without its terminator is still delivered.
        return !keyword.isEmpty();
    }

private:
    QString QuotedString(QChar quote)
    {
        QString text;
        ++m_pos;
        while (m_pos < m_text.size()) {
            const QChar c = m_text[m_pos++];
            if (c == quote) {
                // A doubled quote stands for one quote inside the string, so 'it''s' gives it's.
                // The other kind of quote is an ordinary character, and an unclosed string runs to
                // the end of the text.
                if (m_pos < m_text.size() && m_text[m_pos] == quote) {
                    text += quote;
                    ++m_pos;
                    continue;
                }
                break;
            }
            text += c;
        }
        return text;
    }

    double NumberToken()
    {
        const qsizetype start = m_pos;
        ++m_pos;
        while (m_pos < m_text.size()) {
            const QChar c = m_text[m_pos];
            // A sign belongs to the number only right after an E: 1.5E-3 is one token, while 10-5
            // splits into 10 and -5.
            const bool exponentSign = (c == u'+' || c == u'-')
                && (m_text[m_pos - 1] == u'E' || m_text[m_pos - 1] == u'e');
            if (!(c.isLetterOrNumber() || c == u'.' || c == u'#' || exponentSign))
                break;
            ++m_pos;
        }
        const QString text = m_text.sliced(start, m_pos - start).toString();
        const qsizetype hash = text.indexOf(u'#');
        // The part before the hash is the base in decimal, so 16#FF gives 255. A base outside 2 to
        // 16, or a digit that the base does not have, gives 0.
        if (hash > 0) {
            // a based integer: base#digits
            bool ok = false;
            const int base = QStringView(text).left(hash).toInt(&ok);
            QString digits = text.mid(hash + 1);
            const bool negative = digits.startsWith(u'-');
            if (negative)
                digits.remove(0, 1);
            if (ok && base >= 2 && base <= 16) {
                const qlonglong value = digits.toLongLong(&ok, base);
                if (ok)
                    return negative ? -double(value) : double(value);
            }
            return 0;
        }
        bool ok = false;
        const double value = text.toDouble(&ok);
        // Letters were let in for exponents and based digits, so the text may be no number at all;
        // it then counts as 0 and not as a failure.
        return ok && std::isfinite(value) ? value : 0;
    }

    QStringView m_text;
    qsizetype m_pos = 0;
};

class TTextParams : public TCgmParams
{
public:
    explicit TTextParams(std::vector<TToken> tokens)
        : m_tokens(std::move(tokens))
    {
    }

    bool Binary() const override { return false; }
    bool AtEnd() const override { return m_next >= m_tokens.size(); }
    // Rounds to the nearest whole number. The clamp comes first because llround has no defined
    // result for values beyond the 64-bit range.
    qint64 Int() override { return qint64(std::llround(Clamped(Number()))); }
    qint64 Index() override { return Int(); }
    int Enum(std::initializer_list<const char *> words) override
    {
        if (AtEnd()) {
            m_failed = true;
            return 0;
        }
        const TToken &token = m_tokens[m_next++];
        // A number in place of a word is taken as the value itself.
        if (token.Type == TToken::Number)
            return int(std::llround(Clamped(token.Value)));
        int index = 0;
        for (const char *word : words) {
            // The result is the word's place in the list, so the caller must list the words in the
            // order of their binary values, and in upper case as the lexer delivers them. With
            // "OFF" and "ON", ON gives 1.
            if (token.String == QLatin1StringView(word))
                return index;
            ++index;
        }
        m_failed = true;
        return 0;
    }
    double Real() override { return Number(); }
    double ScaleFactor() override { return Number(); }
    double Vdc() override { return Number(); }
    QString String() override
    {
        // Takes quoted text and bare words alike. A number fails and stays unread.
        if (AtEnd() || m_tokens[m_next].Type == TToken::Number) {
            m_failed = true;
            return QString();
        }
        return m_tokens[m_next++].String;
    }
    // Brought into the unsigned range before the cast, so a negative index becomes 0 and does not
    // wrap round to a huge one.
    quint32 ColourIndex() override { return quint32(std::clamp<qint64>(Int(), 0, 0xFFFFFFFF)); }
    void Direct(quint32 rgb[3]) override
    {
        for (int i = 0; i < 3; ++i)
            rgb[i] = ColourIndex();
    }
    qint64 Name() override { return Int(); }
    bool Cells(qint64 nx, qint64 ny, int, bool indexed, std::vector<quint32> &values) override
    {
        // The local precision has no use in clear text, as numbers carry their own length. For 4
        // by 2 direct colours this expects 24 numbers. The list must come in empty, since its size
        // is compared with the count.
        const qint64 count = nx * ny * (indexed ? 1 : 3);
        for (qint64 i = 0; i < count && !AtEnd(); ++i)
            values.push_back(ColourIndex());
        return qint64(values.size()) == count && !m_failed;
    }
    std::vector<TSdrMember> Sdr() override
    {
        const QString text = String();
        std::vector<TSdrMember> members;
        if (m_failed)
            return members;
        // the record's clear text: data type, count, values; again and again
        QString keyword;
        std::vector<TToken> tokens;
        // the lexer wants a keyword first
        const QString wrapped = u"SDR "_s + text;
        // The wrapped text has a name because the lexer only views it; a temporary would be gone
        // before Next runs.
        TClearTextLexer wrappedLexer(wrapped);
        if (!wrappedLexer.Next(keyword, tokens))
            return members;
        TTextParams inner(std::move(tokens));
        while (!inner.AtEnd() && !inner.Failed()) {
            TSdrMember member;
            member.Type = int(inner.Int());
            const qint64 count = inner.Int();
            // A count above the number of tokens ends the reading, and the members found so far
            // are kept.
            if (inner.Failed() || count < 0 || count > qint64(inner.m_tokens.size()))
                break;
            for (qint64 i = 0; i < count && !inner.AtEnd(); ++i) {
                const TToken &token = inner.m_tokens[inner.m_next++];
                // Here the token's kind, not the member's type, decides the list. The record 11 1
                // 5 14 1 "door" gives type 11 with the number 5 and type 14 with the string door.
                if (token.Type == TToken::Number)
                    member.Numbers.push_back(token.Value);
                else
                    member.Strings.append(token.String);
            }
            members.push_back(std::move(member));
        }
        return members;
    }

private:
    // The limit lies within the 64-bit range and just below 2 to the power of 53, where a double
    // still holds each whole number exactly.
    static double Clamped(double value) { return std::clamp(value, -9.0e15, 9.0e15); }

    double Number()
    {
        // A token of the wrong kind is not consumed, so AtEnd can stay false after a failure.
        // Unlike with the binary reader, a loop that reads until the end must test Failed too.
        if (AtEnd() || m_tokens[m_next].Type != TToken::Number) {
            m_failed = true;
            return 0;
        }
        return m_tokens[m_next++].Value;
    }

    std::vector<TToken> m_tokens;
    size_t m_next = 0;
};

// The clear-text keywords and their class and element id.
struct TKeyword {
    const char *Word;
    int Class;
    int Id;
};

// Gives clear-text elements the class and id pair that identifies an element in the binary
// encoding: LINE is class 4, id 1. The words are in upper case to match the lexer's keywords.
constexpr TKeyword kKeywords[] = {
    { "BEGMF", 0, 1 },
    { "ENDMF", 0, 2 },
    { "BEGPIC", 0, 3 },
    { "BEGPICBODY", 0, 4 },
    { "ENDPIC", 0, 5 },
    { "BEGFIGURE", 0, 8 },
    { "ENDFIGURE", 0, 9 },
    { "BEGAPS", 0, 21 },
    { "BEGAPSBODY", 0, 22 },
    { "ENDAPS", 0, 23 },
    { "MFVERSION", 1, 1 },
    { "MFDESC", 1, 2 },
    { "VDCTYPE", 1, 3 },
    { "INTEGERPREC", 1, 4 },
    { "REALPREC", 1, 5 },
    { "INDEXPREC", 1, 6 },
    { "COLRPREC", 1, 7 },
    { "COLRINDEXPREC", 1, 8 },
    { "MAXCOLRINDEX", 1, 9 },
    { "COLRVALUEEXT", 1, 10 },
    { "MFELEMLIST", 1, 11 },
    { "FONTLIST", 1, 13 },
    { "CHARSETLIST", 1, 14 },
    { "CHARCODING", 1, 15 },
    { "NAMEPREC", 1, 16 },
    { "MAXVDCEXT", 1, 17 },
    { "COLRMODEL", 1, 19 },
    { "SCALEMODE", 2, 1 },
    { "COLRMODE", 2, 2 },
    { "LINEWIDTHMODE", 2, 3 },
    { "MARKERSIZEMODE", 2, 4 },
    { "EDGEWIDTHMODE", 2, 5 },
    { "VDCEXT", 2, 6 },
    { "BACKCOLR", 2, 7 },
    { "VDCINTEGERPREC", 3, 1 },
    { "VDCREALPREC", 3, 2 },
    { "TRANSPARENCY", 3, 4 },
    { "CLIPRECT", 3, 5 },
    { "CLIP", 3, 6 },
    { "LINE", 4, 1 },
    { "DISJTLINE", 4, 2 },
    { "MARKER", 4, 3 },
    { "TEXT", 4, 4 },
    { "RESTRTEXT", 4, 5 },
    { "APNDTEXT", 4, 6 },
    { "POLYGON", 4, 7 },
    { "POLYGONSET", 4, 8 },
    { "CELLARRAY", 4, 9 },
    { "RECT", 4, 11 },
    { "CIRCLE", 4, 12 },
    { "ARC3PT", 4, 13 },
    { "ARC3PTCLOSE", 4, 14 },
    { "ARCCTR", 4, 15 },
    { "ARCCTRCLOSE", 4, 16 },
    { "ELLIPSE", 4, 17 },
    { "ELLIPARC", 4, 18 },
    { "ELLIPARCCLOSE", 4, 19 },
    { "ARCCTRREV", 4, 20 },
    { "POLYBEZIER", 4, 26 },
    { "LINEINDEX", 5, 1 },
    { "LINETYPE", 5, 2 },
    { "LINEWIDTH", 5, 3 },
    { "LINECOLR", 5, 4 },
    { "MARKERTYPE", 5, 6 },
    { "MARKERSIZE", 5, 7 },
    { "MARKERCOLR", 5, 8 },
    { "TEXTFONTINDEX", 5, 10 },
    { "TEXTPREC", 5, 11 },
    { "CHAREXPAN", 5, 12 },
    { "CHARSPACE", 5, 13 },
    { "TEXTCOLR", 5, 14 },
    { "CHARHEIGHT", 5, 15 },
    { "CHARORI", 5, 16 },
    { "TEXTPATH", 5, 17 },
    { "TEXTALIGN", 5, 18 },
    { "INTSTYLE", 5, 22 },
    { "FILLCOLR", 5, 23 },
    { "HATCHINDEX", 5, 24 },
    { "PATINDEX", 5, 25 },
    { "EDGETYPE", 5, 27 },
    { "EDGEWIDTH", 5, 28 },
    { "EDGECOLR", 5, 29 },
    { "EDGEVIS", 5, 30 },
    { "COLRTABLE", 5, 34 },
    { "LINECAP", 5, 37 },
    { "LINEJOIN", 5, 38 },
    { "RESTRTEXTTYPE", 5, 43 },
    { "ESCAPE", 6, 1 },
    { "MESSAGE", 7, 1 },
    { "APPLDATA", 7, 2 },
    { "APSATTR", 9, 1 },
};

} // namespace zub_cgm
