#include "viewers/zub_cgm_reader.h"

#include <QStringDecoder>
#include <QTransform>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

using namespace Qt::StringLiterals;

namespace
{

constexpr double kPi = 3.14159265358979323846;
// The most cells of one cell array (64 MB of picture) and the most colour
// table entries.
constexpr qint64 kMaxCells = 16LL * 1024 * 1024;
constexpr int kMaxColours = 65536;
// Nested metafile defaults and structured data records.
constexpr int kMaxDepth = 8;

// One member of a structured data record: its data type and its values.
struct TSdrMember {
    int Type = 0;
    std::vector<double> Numbers;
    QStringList Strings;
};

// --- the precisions of the binary encoding ------------------------------------------

struct TRealPrec {
    bool Fixed = true;
    int Whole = 16; // exponent bits of floating point
    int Fraction = 16;
};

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

QString DecodeText(QByteArrayView bytes)
{
    // UTF-8 where the bytes are valid UTF-8, else ISO 8859-1
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes.data(), bytes.size());
}

// --- parameters: one interface over both encodings ---------------------------------

class TCgmParams
{
public:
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
        const double x = Vdc();
        const double y = Vdc();
        return QPointF(x, y);
    }
    bool Failed() const { return m_failed; }

protected:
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
    bool AtEnd() const override { return m_bit >= m_data.size() * 8; }
    qint64 Int() override { return Signed(m_prec.Integer); }
    qint64 Index() override { return Signed(m_prec.Index); }
    int Enum(std::initializer_list<const char *>) override { return int(Signed(16)); }
    double Real() override { return RealOf(m_prec.Real); }
    double ScaleFactor() override
    {
        if (!m_prec.Real.Fixed)
            return RealOf(m_prec.Real);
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
        const int mode = Enum({});
        const int bits
            = localPrecision > 0 ? localPrecision : (indexed ? m_prec.ColourIndex : m_prec.Colour);
        if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16 && bits != 24
            && bits != 32) {
            m_failed = true;
            return false;
        }
        const int perCell = indexed ? 1 : 3;
        values.reserve(size_t(nx * ny * perCell));
        for (qint64 row = 0; row < ny && !m_failed; ++row) {
            AlignWord();
            qint64 column = 0;
            while (column < nx && !m_failed) {
                qint64 run = 1;
                if (mode == 0) {
                    run = Signed(m_prec.Integer);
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
            more = word & 0x8000;
            bytes += Bytes(qint64(word & 0x7FFF));
        }
        return bytes;
    }

    void Align() { m_bit = (m_bit + 7) / 8 * 8; }
    void AlignWord() { m_bit = (m_bit + 15) / 16 * 16; }

    quint64 Unsigned(int bits)
    {
        if (bits <= 0 || bits > 64 || m_bit + bits > m_data.size() * 8) {
            m_failed = true;
            m_bit = m_data.size() * 8;
            return 0;
        }
        quint64 value = 0;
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
        Align();
        const quint64 raw = Unsigned(bits);
        if (bits == 64)
            return qint64(raw);
        const quint64 sign = quint64(1) << (bits - 1);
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
            const qint64 whole = Signed(16);
            const quint64 fraction = Unsigned(16);
            return double(whole) + double(fraction) / 65536.0;
        }
        if (prec.Whole == 12 && prec.Fraction == 52) {
            const quint64 raw = Unsigned(64);
            double value = 0;
            std::memcpy(&value, &raw, sizeof(value));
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
        const QByteArray bytes = m_data.sliced(m_bit / 8, length).toByteArray();
        m_bit += length * 8;
        return bytes;
    }

    void ReadSdr(const QByteArray &bytes, std::vector<TSdrMember> &members, int depth)
    {
        TBinaryParams inner(bytes, m_prec);
        while (!inner.AtEnd() && !inner.Failed()) {
            TSdrMember member;
            member.Type = int(inner.Index());
            const qint64 count = inner.Int();
            if (inner.Failed() || count < 0 || count > bytes.size())
                break;
            for (qint64 i = 0; i < count && !inner.Failed(); ++i) {
                switch (member.Type) {
                case 1: { // a nested record, its members read as this one's
                    const QByteArray nested = inner.StringBytes();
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
            const bool exponentSign = (c == u'+' || c == u'-')
                && (m_text[m_pos - 1] == u'E' || m_text[m_pos - 1] == u'e');
            if (!(c.isLetterOrNumber() || c == u'.' || c == u'#' || exponentSign))
                break;
            ++m_pos;
        }
        const QString text = m_text.sliced(start, m_pos - start).toString();
        const qsizetype hash = text.indexOf(u'#');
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
    qint64 Int() override { return qint64(std::llround(Clamped(Number()))); }
    qint64 Index() override { return Int(); }
    int Enum(std::initializer_list<const char *> words) override
    {
        if (AtEnd()) {
            m_failed = true;
            return 0;
        }
        const TToken &token = m_tokens[m_next++];
        if (token.Type == TToken::Number)
            return int(std::llround(Clamped(token.Value)));
        int index = 0;
        for (const char *word : words) {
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
        if (AtEnd() || m_tokens[m_next].Type == TToken::Number) {
            m_failed = true;
            return QString();
        }
        return m_tokens[m_next++].String;
    }
    quint32 ColourIndex() override { return quint32(std::clamp<qint64>(Int(), 0, 0xFFFFFFFF)); }
    void Direct(quint32 rgb[3]) override
    {
        for (int i = 0; i < 3; ++i)
            rgb[i] = ColourIndex();
    }
    qint64 Name() override { return Int(); }
    bool Cells(qint64 nx, qint64 ny, int, bool indexed, std::vector<quint32> &values) override
    {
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
        TClearTextLexer wrappedLexer(wrapped);
        if (!wrappedLexer.Next(keyword, tokens))
            return members;
        TTextParams inner(std::move(tokens));
        while (!inner.AtEnd() && !inner.Failed()) {
            TSdrMember member;
            member.Type = int(inner.Int());
            const qint64 count = inner.Int();
            if (inner.Failed() || count < 0 || count > qint64(inner.m_tokens.size()))
                break;
            for (qint64 i = 0; i < count && !inner.AtEnd(); ++i) {
                const TToken &token = inner.m_tokens[inner.m_next++];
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
    static double Clamped(double value) { return std::clamp(value, -9.0e15, 9.0e15); }

    double Number()
    {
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

// --- geometry -----------------------------------------------------------------------

// The ellipse of centre c and conjugate diameter end points d1, d2 as a map
// of the unit circle.
QTransform EllipseMap(QPointF c, QPointF d1, QPointF d2)
{
    const QPointF u = d1 - c;
    const QPointF v = d2 - c;
    return QTransform(u.x(), u.y(), v.x(), v.y(), c.x(), c.y());
}

// The parameter angle of a direction vector on the ellipse.
double ParameterAngle(const QTransform &map, QPointF vector)
{
    bool invertible = false;
    const QTransform linear(map.m11(), map.m12(), map.m21(), map.m22(), 0, 0);
    const QPointF unit = linear.inverted(&invertible).map(vector);
    return invertible ? std::atan2(unit.y(), unit.x()) : 0;
}

// Points of the arc from angle a0 by the sweep (radians) on the mapped unit
// circle, appended to the path (moveTo when it is empty).
// An arc whose angles are no numbers (ellipses of overflowing size) adds
// nothing.
void AddArc(QPainterPath &path, const QTransform &map, double a0, double sweep)
{
    if (!std::isfinite(a0) || !std::isfinite(sweep))
        return;
    const int steps = int(std::clamp(std::ceil(std::abs(sweep) / (kPi / 90)), 2.0, 720.0));
    for (int i = 0; i <= steps; ++i) {
        const double a = a0 + sweep * i / steps;
        const QPointF point = map.map(QPointF(std::cos(a), std::sin(a)));
        if (i == 0 && path.elementCount() == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
}

double SweepFrom(double a0, double a1)
{
    double sweep = a1 - a0;
    while (sweep <= 1e-12)
        sweep += 2 * kPi;
    return sweep;
}

// --- the interpreter ----------------------------------------------------------------

struct TAttributes {
    int LineType = 1;
    double LineWidth = 1;
    QColor LineColour = Qt::black;
    int EdgeType = 1;
    double EdgeWidth = 1;
    QColor EdgeColour = Qt::black;
    bool EdgeVisible = false;
    int InteriorStyle = 0; // hollow
    QColor FillColour = Qt::black;
    int Hatch = 1;
    int FontIndex = 1;
    double CharHeight = 0; // 0: one percent of the VDC extent
    QPointF Up { 0, 1 };
    QPointF Base { 1, 0 };
    int HAlign = 0;
    int VAlign = 0;
    double Expansion = 1;
    QColor TextColour = Qt::black;
    QRectF Clip;
    bool Clipping = true;
    // picture descriptor
    bool Metric = false;
    double MetricFactor = 1;
    bool Direct = false;
    TCgmWidthMode LineWidthMode = TCgmWidthMode::Scaled;
    TCgmWidthMode EdgeWidthMode = TCgmWidthMode::Scaled;
    QPointF ExtentFirst { 0, 0 };
    QPointF ExtentSecond { 32767, 32767 };
    QColor Background = Qt::white;
    std::vector<QColor> Colours;
    // metafile
    quint32 ColourMin[3] = { 0, 0, 0 };
    quint32 ColourMax[3] = { 255, 255, 255 };
};

std::vector<QColor> DefaultColours()
{
    std::vector<QColor> colours(256, Qt::black);
    const QColor first[]
        = { Qt::white, Qt::black, Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::magenta };
    std::copy(std::begin(first), std::end(first), colours.begin());
    return colours;
}

class TCgmInterpreter
{
public:
    TCgmInterpreter()
    {
        m_state.Colours = DefaultColours();
        m_defaults = m_state;
    }

    TCgmMetafile Result;
    TPrecisions Prec;
    bool Ended = false;

    void Element(int cls, int id, TCgmParams &p, QByteArrayView raw = {}, int depth = 0)
    {
        bool known = true;
        switch (cls) {
        case 0:
            known = Delimiter(id, p);
            break;
        case 1:
            known = MetafileDescriptor(id, p, raw, depth);
            break;
        case 2:
            known = PictureDescriptor(id, p);
            break;
        case 3:
            known = Control(id, p);
            break;
        case 4:
            known = Primitive(id, p);
            break;
        case 5:
            known = Attribute(id, p);
            break;
        case 6:
        case 7:
            break; // escapes, messages and application data change nothing drawn
        case 9:
            known = id == 1 && ApsAttribute(p);
            break;
        default:
            known = false;
        }
        if (!known || p.Failed())
            ++Result.Skipped;
    }

    void BeginDefaults() { m_inDefaults = true; }
    void EndDefaults()
    {
        m_inDefaults = false;
        m_defaults = m_state;
    }

    void Finish()
    {
        while (!m_open.empty())
            CloseObject();
    }

private:
    bool Keeping() const { return Result.Pictures == 1 && m_inPicture; }
    TCgmPicture &Picture() { return Result.First; }

    QColor ColourOfIndex(quint32 index) const
    {
        return index < m_state.Colours.size() ? m_state.Colours[index] : QColor(Qt::black);
    }

    QColor DirectColour(const quint32 rgb[3]) const
    {
        int c[3];
        for (int i = 0; i < 3; ++i) {
            const double low = m_state.ColourMin[i];
            const double high = m_state.ColourMax[i];
            const double v = high > low ? (double(rgb[i]) - low) / (high - low) : 0;
            c[i] = int(std::lround(std::clamp(v, 0.0, 1.0) * 255));
        }
        return QColor(c[0], c[1], c[2]);
    }

    QColor Colour(TCgmParams &p)
    {
        if (m_state.Direct) {
            quint32 rgb[3];
            p.Direct(rgb);
            return DirectColour(rgb);
        }
        return ColourOfIndex(p.ColourIndex());
    }

    // --- delimiters ---------------------------------------------------------------
    bool Delimiter(int id, TCgmParams &p)
    {
        switch (id) {
        case 1:
            if (!p.AtEnd())
                p.String();
            return true;
        case 2:
            Ended = true;
            return true;
        case 3:
            ++Result.Pictures;
            m_state = m_defaults;
            m_inPicture = true;
            if (Result.Pictures == 1 && !p.AtEnd())
                Picture().Name = p.String();
            return true;
        case 4:
            if (Keeping()) {
                Picture().ExtentFirst = m_state.ExtentFirst;
                Picture().ExtentSecond = m_state.ExtentSecond;
                Picture().MetricFactor = m_state.Metric ? m_state.MetricFactor : 0;
                Picture().Background = m_state.Background;
            }
            return true;
        case 5:
            if (Keeping())
                Finish();
            m_inPicture = false;
            return true;
        case 8:
            m_figure = QPainterPath();
            m_inFigure = true;
            return true;
        case 9:
            m_inFigure = false;
            if (!m_figure.isEmpty())
                AddClosed(m_figure);
            m_figure = QPainterPath();
            return true;
        case 21: {
            TCgmObject object;
            object.Id = p.String();
            object.Type = p.String().toLower();
            if (!p.AtEnd())
                p.Enum({ "STLIST", "APS" });
            if (Keeping()) {
                object.Parent = m_open.empty() ? -1 : m_open.back();
                Picture().Objects.push_back(std::move(object));
                m_open.push_back(int(Picture().Objects.size()) - 1);
            }
            return true;
        }
        case 22:
            return true;
        case 23:
            if (Keeping() && !m_open.empty())
                CloseObject();
            return true;
        case 6:
        case 7:
        case 13:
        case 14:
        case 15:
        case 16:
        case 17:
        case 18:
        case 19:
        case 20:
            return true;
        default:
            return false;
        }
    }

    void CloseObject()
    {
        const int index = m_open.back();
        m_open.pop_back();
        TCgmObject &object = Picture().Objects[size_t(index)];
        if (object.Parent >= 0 && !object.Bounds.isNull()) {
            QRectF &parent = Picture().Objects[size_t(object.Parent)].Bounds;
            parent = parent.isNull() ? object.Bounds : parent.united(object.Bounds);
        }
    }

    // --- metafile descriptor -------------------------------------------------------
    static int Bits(qint64 value)
    {
        return value == 8 || value == 16 || value == 24 || value == 32 || value == 64 ? int(value)
                                                                                      : -1;
    }

    bool SetPrecision(int &target, TCgmParams &p)
    {
        if (!p.Binary())
            return true; // the clear text gives a range; numbers are written out
        const int bits = Bits(p.Int());
        if (bits > 0 && !p.Failed())
            target = bits;
        return bits > 0;
    }

    bool SetRealPrecision(TRealPrec &target, TCgmParams &p)
    {
        if (!p.Binary())
            return true;
        const int form = int(p.Enum({}));
        const qint64 whole = p.Int();
        const qint64 fraction = p.Int();
        const bool ok
            = (form == 0 && ((whole == 9 && fraction == 23) || (whole == 12 && fraction == 52)))
            || (form == 1 && ((whole == 16 && fraction == 16) || (whole == 32 && fraction == 32)));
        if (ok && !p.Failed())
            target = TRealPrec { form == 1, int(whole), int(fraction) };
        return ok;
    }

    bool MetafileDescriptor(int id, TCgmParams &p, QByteArrayView raw, int depth);

    // --- picture descriptor and control ---------------------------------------------
    bool PictureDescriptor(int id, TCgmParams &p)
    {
        switch (id) {
        case 1: {
            m_state.Metric = p.Enum({ "ABSTRACT", "METRIC" }) == 1;
            const double factor = p.AtEnd() ? 1 : p.ScaleFactor();
            m_state.MetricFactor = factor > 0 && std::isfinite(factor) ? factor : 1;
            return true;
        }
        case 2:
            m_state.Direct = p.Enum({ "INDEXED", "DIRECT" }) == 1;
            return true;
        case 3:
        case 5: {
            const int mode = p.Enum({ "ABS", "SCALED", "FRACTIONAL", "MM" });
            const TCgmWidthMode width
                = mode >= 0 && mode <= 3 ? TCgmWidthMode(mode) : TCgmWidthMode::Scaled;
            (id == 3 ? m_state.LineWidthMode : m_state.EdgeWidthMode) = width;
            return true;
        }
        case 4:
            p.Enum({ "ABS", "SCALED", "FRACTIONAL", "MM" });
            return true;
        case 6: {
            const QPointF first = p.Point();
            const QPointF second = p.Point();
            if (!p.Failed()) {
                m_state.ExtentFirst = first;
                m_state.ExtentSecond = second;
            }
            return true;
        }
        case 7: {
            quint32 rgb[3];
            p.Direct(rgb);
            m_state.Background = DirectColour(rgb);
            if (!m_state.Colours.empty())
                m_state.Colours[0] = m_state.Background;
            return true;
        }
        default:
            return id >= 8 && id <= 20; // viewports and the rest: nothing drawn
        }
    }

    bool Control(int id, TCgmParams &p)
    {
        switch (id) {
        case 1:
            return SetPrecision(Prec.VdcInteger, p);
        case 2:
            return SetRealPrecision(Prec.VdcReal, p);
        case 5: {
            const QPointF a = p.Point();
            const QPointF b = p.Point();
            m_state.Clip = QRectF(a, b).normalized();
            return true;
        }
        case 6:
            m_state.Clipping = p.Enum({ "OFF", "ON" }) == 1;
            return true;
        default:
            return id >= 3 && id <= 20;
        }
    }

    // --- primitives ---------------------------------------------------------------
    std::vector<QPointF> Points(TCgmParams &p)
    {
        std::vector<QPointF> points;
        while (!p.AtEnd() && !p.Failed()) {
            const QPointF point = p.Point();
            if (!p.Failed())
                points.push_back(point);
        }
        return points;
    }

    static QPainterPath Polyline(const std::vector<QPointF> &points, bool close)
    {
        QPainterPath path;
        if (points.empty())
            return path;
        path.moveTo(points[0]);
        for (size_t i = 1; i < points.size(); ++i)
            path.lineTo(points[i]);
        if (close)
            path.closeSubpath();
        return path;
    }

    TCgmShape NewShape(TCgmShape::Kind kind) const
    {
        TCgmShape shape;
        shape.Type = kind;
        if (m_state.Clipping)
            shape.Clip = m_state.Clip;
        shape.Object = m_open.empty() ? -1 : m_open.back();
        return shape;
    }

    void Store(TCgmShape shape, const QRectF &bounds)
    {
        if (!Keeping())
            return;
        for (const int index : m_open) {
            QRectF &box = Picture().Objects[size_t(index)].Bounds;
            box = box.isNull() ? bounds : box.united(bounds);
        }
        Picture().Shapes.push_back(std::move(shape));
    }

    void AddOpen(const QPainterPath &path)
    {
        if (path.isEmpty())
            return;
        if (m_inFigure) {
            // the open pieces of a figure join into its boundary
            if (m_figure.isEmpty())
                m_figure.addPath(path);
            else
                m_figure.connectPath(path);
            return;
        }
        TCgmShape shape = NewShape(TCgmShape::Path);
        shape.Outline = path;
        shape.Stroked = true;
        shape.LineColour = m_state.LineColour;
        shape.LineWidth = m_state.LineWidth;
        shape.WidthMode = m_state.LineWidthMode;
        shape.LineType = m_state.LineType;
        Store(std::move(shape), path.boundingRect());
    }

    void AddClosed(const QPainterPath &path, const QPainterPath *edges = nullptr)
    {
        if (path.isEmpty())
            return;
        if (m_inFigure) {
            m_figure.addPath(path);
            return;
        }
        TCgmShape shape = NewShape(TCgmShape::Path);
        shape.Outline = path; // odd-even filled: holes stay open
        const int style = m_state.InteriorStyle;
        shape.Filled = style == 1 || style == 2 || style == 3 || style == 5 || style == 6;
        shape.FillColour = m_state.FillColour;
        shape.Hatch = style == 3 ? std::clamp(m_state.Hatch, 1, 6) : 0;
        if (m_state.EdgeVisible) {
            shape.Stroked = true;
            shape.LineColour = m_state.EdgeColour;
            shape.LineWidth = m_state.EdgeWidth;
            shape.WidthMode = m_state.EdgeWidthMode;
            shape.LineType = m_state.EdgeType;
        } else if (style == 0) {
            // hollow: the boundary in the fill colour
            shape.Stroked = true;
            shape.LineColour = m_state.FillColour;
            shape.LineWidth = 1;
            shape.WidthMode = TCgmWidthMode::Scaled;
        }
        if (edges && shape.Stroked) {
            // only some edges are visible: fill the area, stroke the edges
            TCgmShape edgeShape = shape;
            shape.Stroked = false;
            edgeShape.Filled = false;
            edgeShape.Outline = *edges;
            const QRectF bounds = path.boundingRect();
            Store(std::move(shape), bounds);
            Store(std::move(edgeShape), bounds);
            return;
        }
        Store(std::move(shape), path.boundingRect());
    }

    void AddText(TCgmParams &p, bool restricted)
    {
        QSizeF box;
        if (restricted) {
            const double dx = p.Vdc();
            const double dy = p.Vdc();
            box = QSizeF(std::abs(dx), std::abs(dy));
        }
        const QPointF at = p.Point();
        const int final = p.Enum({ "NOTFINAL", "FINAL" });
        const QString text = p.String();
        if (p.Failed())
            return;
        TCgmShape shape = NewShape(TCgmShape::Text);
        shape.String = text;
        shape.At = at;
        shape.Height = m_state.CharHeight > 0 ? m_state.CharHeight : DefaultHeight();
        shape.Up = m_state.Up;
        shape.Base = m_state.Base;
        shape.HAlign = m_state.HAlign;
        shape.VAlign = m_state.VAlign;
        shape.Expansion = m_state.Expansion;
        shape.LineColour = m_state.TextColour;
        shape.Box = box;
        const int font = m_state.FontIndex - 1;
        shape.Font = font >= 0 && font < Result.Fonts.size() ? Result.Fonts[font] : QString();
        m_textOpen = final == 0;
        const QRectF bounds = TextBounds(shape);
        Store(std::move(shape), bounds);
        m_lastText = Keeping() ? int(Picture().Shapes.size()) - 1 : -1;
    }

    static QRectF TextBounds(const TCgmShape &text)
    {
        // roughly: the box, or 0.6 of the height per character
        const double width = text.Box.isEmpty()
            ? text.Height * 0.6 * text.Expansion * std::max<qsizetype>(1, text.String.size())
            : text.Box.width();
        const double height = text.Box.isEmpty() ? text.Height : text.Box.height();
        return QRectF(text.At.x(), text.At.y(), width, height).normalized();
    }

    double DefaultHeight() const
    {
        const QPointF d = m_state.ExtentSecond - m_state.ExtentFirst;
        return std::max(std::abs(d.x()), std::abs(d.y())) / 100;
    }

    bool Primitive(int id, TCgmParams &p);
    bool CellArray(TCgmParams &p);

    // An arc open (close -1), closed to a pie through the centre (0) or by
    // its chord (1).
    void FinishArc(QPainterPath &path, QPointF centre, int close)
    {
        if (path.elementCount() == 0)
            return;
        if (close < 0) {
            AddOpen(path);
            return;
        }
        if (close == 0)
            path.lineTo(centre);
        path.closeSubpath();
        AddClosed(path);
    }

    // --- attributes -------------------------------------------------------------------
    double Width(TCgmParams &p, TCgmWidthMode mode)
    {
        const double width = mode == TCgmWidthMode::Abstract ? p.Vdc() : p.Real();
        return std::isfinite(width) ? std::abs(width) : 1;
    }

    bool Attribute(int id, TCgmParams &p)
    {
        switch (id) {
        case 2:
            m_state.LineType = int(p.Index());
            return true;
        case 3:
            m_state.LineWidth = Width(p, m_state.LineWidthMode);
            return true;
        case 4:
            m_state.LineColour = Colour(p);
            return true;
        case 10:
            m_state.FontIndex = int(p.Index());
            return true;
        case 12:
            m_state.Expansion = std::clamp(p.Real(), 0.01, 100.0);
            return true;
        case 14:
            m_state.TextColour = Colour(p);
            return true;
        case 15:
            m_state.CharHeight = std::abs(p.Vdc());
            return true;
        case 16: {
            const QPointF up = p.Point();
            const QPointF base = p.Point();
            if (!p.Failed()) {
                m_state.Up = up;
                m_state.Base = base;
            }
            return true;
        }
        case 18:
            m_state.HAlign = p.Enum({ "NORMHORIZ", "LEFT", "CTR", "RIGHT", "CONTHORIZ" });
            m_state.VAlign
                = p.Enum({ "NORMVERT", "TOP", "CAP", "HALF", "BASE", "BOTTOM", "CONTVERT" });
            return true;
        case 22:
            m_state.InteriorStyle
                = p.Enum({ "HOLLOW", "SOLID", "PAT", "HATCH", "EMPTY", "GEOPAT", "INTERP" });
            return true;
        case 23:
            m_state.FillColour = Colour(p);
            return true;
        case 24:
            m_state.Hatch = int(p.Index());
            return true;
        case 27:
            m_state.EdgeType = int(p.Index());
            return true;
        case 28:
            m_state.EdgeWidth = Width(p, m_state.EdgeWidthMode);
            return true;
        case 29:
            m_state.EdgeColour = Colour(p);
            return true;
        case 30:
            m_state.EdgeVisible = p.Enum({ "OFF", "ON" }) == 1;
            return true;
        case 34: {
            const quint32 start = p.ColourIndex();
            for (quint32 index = start; !p.AtEnd() && !p.Failed(); ++index) {
                quint32 rgb[3];
                p.Direct(rgb);
                if (p.Failed() || index >= quint32(kMaxColours))
                    break;
                if (index >= m_state.Colours.size())
                    m_state.Colours.resize(index + 1, Qt::black);
                m_state.Colours[index] = DirectColour(rgb);
            }
            return true;
        }
        default:
            // bundles, markers, patterns, text precision and path, caps
            // and joins: read, nothing of them drawn
            return id >= 1 && id <= 51;
        }
    }

    // --- application structures ------------------------------------------------------
    bool ApsAttribute(TCgmParams &p)
    {
        const QString name = p.String().toLower();
        const std::vector<TSdrMember> sdr = p.Sdr();
        if (p.Failed() || !Keeping() || m_open.empty())
            return !p.Failed();
        TCgmObject &object = Picture().Objects[size_t(m_open.back())];
        QStringList values;
        std::vector<double> numbers;
        int regionType = 0;
        for (const TSdrMember &member : sdr) {
            values += member.Strings;
            for (const double number : member.Numbers)
                values.append(QString::number(number));
            if (member.Type == 16 || member.Type == 12)
                numbers.insert(numbers.end(), member.Numbers.begin(), member.Numbers.end());
            else if ((member.Type == 11 || member.Type == 6 || member.Type == 5)
                && !member.Numbers.empty()) {
                if (name == u"region"_s && !numbers.empty())
                    AddRegion(object.Region, regionType, numbers);
                // a type past the four kinds of region is none of them
                const double type = member.Numbers.front();
                regionType = type >= 1 && type <= 4 ? int(type) : 0;
                numbers.clear();
            }
        }
        object.Attributes[name] = values.join(u'\n');
        if (name == u"name"_s)
            object.Name = values.value(0);
        else if (name == u"linkuri"_s)
            object.LinkUri = values.value(0);
        else if (name == u"region"_s)
            AddRegion(object.Region, regionType, numbers);
        else if (name == u"viewcontext"_s && numbers.size() >= 4)
            object.ViewContext
                = QRectF(QPointF(numbers[0], numbers[1]), QPointF(numbers[2], numbers[3]))
                      .normalized();
        return true;
    }

    static void AddRegion(QPainterPath &region, int type, const std::vector<double> &n)
    {
        std::vector<QPointF> points;
        for (size_t i = 0; i + 1 < n.size(); i += 2)
            points.emplace_back(n[i], n[i + 1]);
        switch (type) {
        case 1:
            if (points.size() >= 2)
                region.addRect(QRectF(points[0], points[1]).normalized());
            break;
        case 2:
            if (points.size() >= 3) {
                QPainterPath circle;
                circle.addEllipse(QPointF(0, 0), 1, 1);
                region.addPath(EllipseMap(points[0], points[1], points[2]).map(circle));
            }
            break;
        case 3:
            if (points.size() >= 3)
                region.addPath(Polyline(points, true));
            break;
        case 4:
            if (points.size() >= 4) {
                QPainterPath path;
                path.moveTo(points[0]);
                for (size_t i = 1; i + 2 < points.size(); i += 3)
                    path.cubicTo(points[i], points[i + 1], points[i + 2]);
                path.closeSubpath();
                region.addPath(path);
            }
            break;
        default:
            break;
        }
    }

    TAttributes m_state;
    TAttributes m_defaults;
    bool m_inDefaults = false;
    bool m_inPicture = false;
    bool m_inFigure = false;
    QPainterPath m_figure;
    std::vector<int> m_open; // the open application structures, innermost last
    bool m_textOpen = false;
    int m_lastText = -1;
};

void ReadBinaryElements(TCgmInterpreter &reader, QByteArrayView data, int depth);

bool TCgmInterpreter::MetafileDescriptor(int id, TCgmParams &p, QByteArrayView raw, int depth)
{
    switch (id) {
    case 1:
        Result.Version = int(std::clamp<qint64>(p.Int(), 1, 4));
        return true;
    case 2:
        Result.Description = p.String();
        return true;
    case 3:
        Prec.VdcReal_ = p.Enum({ "INTEGER", "REAL" }) == 1;
        return true;
    case 4:
        return SetPrecision(Prec.Integer, p);
    case 5:
        return SetRealPrecision(Prec.Real, p);
    case 6:
        return SetPrecision(Prec.Index, p);
    case 7:
        return SetPrecision(Prec.Colour, p);
    case 8:
        return SetPrecision(Prec.ColourIndex, p);
    case 9:
        p.ColourIndex();
        return true;
    case 10: {
        quint32 low[3];
        quint32 high[3];
        p.Direct(low);
        p.Direct(high);
        if (!p.Failed()) {
            std::copy(low, low + 3, m_state.ColourMin);
            std::copy(high, high + 3, m_state.ColourMax);
            std::copy(low, low + 3, m_defaults.ColourMin);
            std::copy(high, high + 3, m_defaults.ColourMax);
        }
        return true;
    }
    case 12:
        // the metafile defaults replacement holds elements of its own
        if (p.Binary() && depth < kMaxDepth) {
            BeginDefaults();
            ReadBinaryElements(*this, raw, depth + 1);
            EndDefaults();
        }
        return true;
    case 13:
        Result.Fonts.clear();
        while (!p.AtEnd() && !p.Failed())
            Result.Fonts.append(p.String());
        return true;
    case 16:
        return SetPrecision(Prec.Name, p);
    default:
        return id >= 11 && id <= 24;
    }
}

bool TCgmInterpreter::Primitive(int id, TCgmParams &p)
{
    switch (id) {
    case 1: // polyline
        AddOpen(Polyline(Points(p), false));
        return true;
    case 2: { // disjoint polyline
        const std::vector<QPointF> points = Points(p);
        QPainterPath path;
        for (size_t i = 0; i + 1 < points.size(); i += 2) {
            path.moveTo(points[i]);
            path.lineTo(points[i + 1]);
        }
        AddOpen(path);
        return true;
    }
    case 3: // polymarker: markers are not drawn
        Points(p);
        return true;
    case 4:
        AddText(p, false);
        return true;
    case 5:
        AddText(p, true);
        return true;
    case 6: { // append text
        p.Enum({ "NOTFINAL", "FINAL" });
        const QString text = p.String();
        if (!p.Failed() && m_lastText >= 0 && m_textOpen && Keeping()
            && m_lastText < int(Picture().Shapes.size()))
            Picture().Shapes[size_t(m_lastText)].String += text;
        return true;
    }
    case 7:
        AddClosed(Polyline(Points(p), true));
        return true;
    case 8: { // polygon set: points with edge flags
        QPainterPath area;
        QPainterPath edges;
        std::vector<QPointF> polygon;
        std::vector<int> flags;
        const auto flush = [&] {
            if (polygon.size() >= 2) {
                area.addPath(Polyline(polygon, true));
                for (size_t i = 0; i < polygon.size(); ++i) {
                    if (flags[i] == 1 || flags[i] == 3) {
                        edges.moveTo(polygon[i]);
                        edges.lineTo(polygon[(i + 1) % polygon.size()]);
                    }
                }
            }
            polygon.clear();
            flags.clear();
        };
        while (!p.AtEnd() && !p.Failed()) {
            const QPointF point = p.Point();
            const int flag = p.Enum({ "INVIS", "VIS", "CLOSEINVIS", "CLOSEVIS" });
            if (p.Failed())
                break;
            polygon.push_back(point);
            flags.push_back(flag);
            if (flag >= 2)
                flush();
        }
        flush();
        AddClosed(area, &edges);
        return true;
    }
    case 9:
        return CellArray(p);
    case 11: {
        const QPointF a = p.Point();
        const QPointF b = p.Point();
        if (!p.Failed()) {
            QPainterPath path;
            path.addRect(QRectF(a, b).normalized());
            AddClosed(path);
        }
        return true;
    }
    case 12: {
        const QPointF c = p.Point();
        const double r = std::abs(p.Vdc());
        if (!p.Failed()) {
            QPainterPath path;
            path.addEllipse(c, r, r);
            AddClosed(path);
        }
        return true;
    }
    case 13:
    case 14: { // arc through three points, open or closed
        const QPointF a = p.Point();
        const QPointF m = p.Point();
        const QPointF b = p.Point();
        const int close = id == 14 ? p.Enum({ "PIE", "CHORD" }) : -1;
        if (p.Failed())
            return true;
        const double d
            = 2 * (a.x() * (m.y() - b.y()) + m.x() * (b.y() - a.y()) + b.x() * (a.y() - m.y()));
        QPainterPath path;
        if (std::abs(d) < 1e-12) {
            path.moveTo(a);
            path.lineTo(b);
            id == 14 ? AddClosed(path) : AddOpen(path);
            return true;
        }
        const double a2 = a.x() * a.x() + a.y() * a.y();
        const double m2 = m.x() * m.x() + m.y() * m.y();
        const double b2 = b.x() * b.x() + b.y() * b.y();
        const QPointF c((a2 * (m.y() - b.y()) + m2 * (b.y() - a.y()) + b2 * (a.y() - m.y())) / d,
            (a2 * (b.x() - m.x()) + m2 * (a.x() - b.x()) + b2 * (m.x() - a.x())) / d);
        const double r = std::hypot(a.x() - c.x(), a.y() - c.y());
        const QTransform map(r, 0, 0, r, c.x(), c.y());
        const double t0 = std::atan2(a.y() - c.y(), a.x() - c.x());
        const double tm = std::atan2(m.y() - c.y(), m.x() - c.x());
        const double t1 = std::atan2(b.y() - c.y(), b.x() - c.x());
        double sweep = SweepFrom(t0, t1);
        // the other way round when the middle point is not on the way
        if (SweepFrom(t0, tm) > sweep)
            sweep -= 2 * kPi;
        AddArc(path, map, t0, sweep);
        FinishArc(path, c, close);
        return true;
    }
    case 15:
    case 16:
    case 20: { // arc by centre, start and end vectors and radius
        const QPointF c = p.Point();
        const QPointF v0 = p.Point();
        const QPointF v1 = p.Point();
        const double r = std::abs(p.Vdc());
        const int close = id == 16 ? p.Enum({ "PIE", "CHORD" }) : -1;
        if (p.Failed())
            return true;
        const QTransform map(r, 0, 0, r, c.x(), c.y());
        const double t0 = std::atan2(v0.y(), v0.x());
        const double t1 = std::atan2(v1.y(), v1.x());
        QPainterPath path;
        AddArc(path, map, t0, id == 20 ? -SweepFrom(t1, t0) : SweepFrom(t0, t1));
        FinishArc(path, c, close);
        return true;
    }
    case 17: {
        const QPointF c = p.Point();
        const QPointF d1 = p.Point();
        const QPointF d2 = p.Point();
        if (!p.Failed()) {
            QPainterPath circle;
            circle.addEllipse(QPointF(0, 0), 1, 1);
            AddClosed(EllipseMap(c, d1, d2).map(circle));
        }
        return true;
    }
    case 18:
    case 19: {
        const QPointF c = p.Point();
        const QPointF d1 = p.Point();
        const QPointF d2 = p.Point();
        const QPointF v0 = p.Point();
        const QPointF v1 = p.Point();
        const int close = id == 19 ? p.Enum({ "PIE", "CHORD" }) : -1;
        if (p.Failed())
            return true;
        const QTransform map = EllipseMap(c, d1, d2);
        const double t0 = ParameterAngle(map, v0);
        const double t1 = ParameterAngle(map, v1);
        QPainterPath path;
        AddArc(path, map, t0, SweepFrom(t0, t1));
        FinishArc(path, c, close);
        return true;
    }
    case 26: { // polybezier
        const int continuity = int(p.Index());
        const std::vector<QPointF> points = Points(p);
        QPainterPath path;
        if (continuity == 2) {
            if (points.size() >= 4) {
                path.moveTo(points[0]);
                for (size_t i = 1; i + 2 < points.size(); i += 3)
                    path.cubicTo(points[i], points[i + 1], points[i + 2]);
            }
        } else {
            for (size_t i = 0; i + 3 < points.size(); i += 4) {
                path.moveTo(points[i]);
                path.cubicTo(points[i + 1], points[i + 2], points[i + 3]);
            }
        }
        AddOpen(path);
        return true;
    }
    default:
        return false;
    }
}

bool TCgmInterpreter::CellArray(TCgmParams &p)
{
    const QPointF corner1 = p.Point();
    const QPointF corner2 = p.Point();
    const QPointF corner3 = p.Point();
    const qint64 nx = p.Int();
    const qint64 ny = p.Int();
    const qint64 precision = p.Int();
    if (p.Failed() || nx <= 0 || ny <= 0 || nx > kMaxCells || ny > kMaxCells || nx * ny > kMaxCells
        || precision < 0 || precision > 32)
        return false;
    const bool indexed = !m_state.Direct;
    std::vector<quint32> values;
    const bool complete = p.Cells(nx, ny, int(precision), indexed, values);
    if (!Keeping())
        return complete;
    // what was read is drawn; cells the data does not reach stay transparent
    QImage image(int(nx), int(ny), QImage::Format_ARGB32);
    if (image.isNull())
        return false;
    image.fill(Qt::transparent);
    const int perCell = indexed ? 1 : 3;
    const qint64 cells = std::min<qint64>(nx * ny, qint64(values.size()) / perCell);
    for (qint64 i = 0; i < cells; ++i) {
        const quint32 *v = values.data() + i * perCell;
        const QColor colour = indexed ? ColourOfIndex(v[0]) : DirectColour(v);
        image.setPixel(int(i % nx), int(i / nx), colour.rgb());
    }
    TCgmShape shape = NewShape(TCgmShape::Cells);
    shape.Image = image;
    shape.P = corner1;
    shape.Q = corner2;
    shape.R = corner3;
    QPolygonF corners;
    corners << corner1 << corner3 << corner2 << (corner1 + corner2 - corner3);
    Store(std::move(shape), corners.boundingRect());
    // a cell array whose data ends early is drawn as far as it goes and
    // counted as damaged
    return complete;
}

// --- the two encodings ------------------------------------------------------------------

void ReadBinaryElements(TCgmInterpreter &reader, QByteArrayView data, int depth)
{
    qsizetype pos = 0;
    while (pos + 2 <= data.size() && !reader.Ended) {
        const quint16 header = qFromBigEndian<quint16>(data.data() + pos);
        pos += 2;
        const int cls = header >> 12;
        const int id = (header >> 5) & 0x7F;
        qsizetype length = header & 0x1F;
        QByteArray params;
        bool truncated = false;
        if (length == 31) {
            // long form: partitions of up to 32767 bytes, each with a flag
            bool more = true;
            while (more) {
                if (pos + 2 > data.size()) {
                    truncated = true;
                    break;
                }
                const quint16 word = qFromBigEndian<quint16>(data.data() + pos);
                pos += 2;
                more = word & 0x8000;
                const qsizetype part = word & 0x7FFF;
                if (part > data.size() - pos) {
                    truncated = true;
                    break;
                }
                params.append(data.data() + pos, part);
                pos += part + (part & 1);
            }
        } else {
            if (length > data.size() - pos) {
                truncated = true;
            } else {
                params = QByteArray(data.data() + pos, length);
                pos += length + (length & 1);
            }
        }
        if (truncated) {
            ++reader.Result.Skipped;
            if (reader.Result.Pictures == 0)
                reader.Result.Error = u"CGM truncated"_s;
            break;
        }
        TBinaryParams p(params, reader.Prec);
        reader.Element(cls, id, p, params, depth);
    }
}

bool IsClearText(const QByteArray &bytes)
{
    qsizetype i = 0;
    while (i < bytes.size()) {
        const char c = bytes[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
        } else if (c == '%') {
            const qsizetype end = bytes.indexOf('%', i + 1);
            if (end < 0)
                return false;
            i = end + 1;
        } else {
            break;
        }
    }
    return bytes.mid(i, 5).toUpper() == "BEGMF";
}

void ReadClearText(TCgmInterpreter &reader, const QByteArray &bytes)
{
    const QString text = DecodeText(bytes);
    TClearTextLexer lexer(text);
    QString keyword;
    std::vector<TToken> tokens;
    while (!reader.Ended && lexer.Next(keyword, tokens)) {
        if (keyword == u"BEGMFDEFAULTS"_s) {
            reader.BeginDefaults();
            continue;
        }
        if (keyword == u"ENDMFDEFAULTS"_s) {
            reader.EndDefaults();
            continue;
        }
        const auto found = std::find_if(std::begin(kKeywords), std::end(kKeywords),
            [&keyword](const TKeyword &k) { return keyword == QLatin1StringView(k.Word); });
        if (found == std::end(kKeywords)) {
            ++reader.Result.Skipped;
            continue;
        }
        TTextParams p(std::move(tokens));
        tokens = {};
        reader.Element(found->Class, found->Id, p);
    }
}

} // namespace

bool IsCgm(const QByteArray &bytes)
{
    if (bytes.size() >= 2 && (qFromBigEndian<quint16>(bytes.constData()) & 0xFFE0) == 0x0020)
        return true;
    return IsClearText(bytes);
}

TCgmMetafile ReadCgm(const QByteArray &bytes)
{
    TCgmInterpreter reader;
    if (!IsCgm(bytes)) {
        reader.Result.Error = u"not a CGM"_s;
        return reader.Result;
    }
    if (IsClearText(bytes)) {
        reader.Result.ClearText = true;
        ReadClearText(reader, bytes);
    } else {
        ReadBinaryElements(reader, bytes, 0);
    }
    reader.Finish();
    if (reader.Result.Error.isEmpty() && reader.Result.Pictures == 0)
        reader.Result.Error = u"CGM without picture"_s;
    return reader.Result;
}
