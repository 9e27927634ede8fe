/*
 * Builds a binary CGM in memory, most significant byte first. The encoder methods only return
 * bytes and leave the output alone; Element puts a header in front of such bytes and appends both,
 * and Bytes hands back what has gathered so far. The precision fields are read when an encoder is
 * called, so changing one affects later calls only. Element does not announce a changed precision
 * in the output, so the caller has to write the declaring elements itself.
 */
#pragma once

// A small writer of binary CGM for the tests: elements in the short or the
// long (partitioned) form, with the parameters encoded at the precisions the
// test chooses, written the way ISO 8632-3 lays them out.

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

namespace zubtest
{

class TCgmWriter
{
public:
    // precisions of the parameters that follow
    int IntegerBits = 16;
    int IndexBits = 16;
    int ColourIndexBits = 8;
    int ColourBits = 8;
    int VdcIntegerBits = 16;
    enum class TReal { Fixed32, Fixed64, Float32, Float64 };
    TReal Real = TReal::Fixed32;
    bool VdcReal = false;
    TReal VdcRealForm = TReal::Fixed32;
    // elements longer than this are written in partitions
    int PartitionBytes = 32767;

    // --- parameter encoders --------------------------------------------------------
    static QByteArray Signed(qint64 value, int bits)
    {
        // Whole bytes come out from the top down, so bits must be a multiple of 8: 300 at 16 bits
        // gives 01 2C, -2 gives FF FE. Higher bits that do not fit are dropped.
        QByteArray out;
        for (int shift = bits - 8; shift >= 0; shift -= 8)
            out.append(char((quint64(value) >> shift) & 0xFF));
        return out;
    }
    QByteArray I(qint64 v) const { return Signed(v, IntegerBits); }
    QByteArray IX(qint64 v) const { return Signed(v, IndexBits); }
    static QByteArray E(int v) { return Signed(v, 16); }
    QByteArray CI(quint32 v) const { return Signed(v, ColourIndexBits); }
    QByteArray CD(quint32 r, quint32 g, quint32 b) const
    {
        return Signed(r, ColourBits) + Signed(g, ColourBits) + Signed(b, ColourBits);
    }
    static QByteArray RealAs(double v, TReal form)
    {
        switch (form) {
        case TReal::Fixed32: {
            // floor keeps the fraction non-negative for negative values too: -1.25 splits into -2
            // and 0.75 and is written as FF FE C0 00.
            const double whole = std::floor(v);
            return Signed(qint64(whole), 16) + Signed(qint64((v - whole) * 65536), 16);
        }
        case TReal::Fixed64: {
            const double whole = std::floor(v);
            return Signed(qint64(whole), 32) + Signed(qint64((v - whole) * 4294967296.0), 32);
        }
        case TReal::Float32: {
            const float f = float(v);
            quint32 raw = 0;
            std::memcpy(&raw, &f, 4);
            return Signed(raw, 32);
        }
        case TReal::Float64: {
            quint64 raw = 0;
            std::memcpy(&raw, &v, 8);
            return Signed(qint64(raw), 64);
        }
        }
        return QByteArray();
    }
    QByteArray R(double v) const { return RealAs(v, Real); }
    QByteArray VDC(double v) const
    {
        return VdcReal ? RealAs(v, VdcRealForm) : Signed(qint64(std::llround(v)), VdcIntegerBits);
    }
    QByteArray P(double x, double y) const { return VDC(x) + VDC(y); }
    static QByteArray S(const QByteArray &text)
    {
        QByteArray out;
        // A one-byte count reaches 254 at most, because 255 marks that a 16-bit count follows.
        if (text.size() < 255) {
            out.append(char(text.size()));
        } else {
            out.append(char(255));
            out += Signed(text.size(), 16);
        }
        return out + text;
    }
    static QByteArray S(const char *text) { return S(QByteArray(text)); }
    // a structured data record of members (data type, count, encoded values)
    QByteArray SDR(std::initializer_list<std::pair<int, std::vector<QByteArray>>> members) const
    {
        QByteArray body;
        for (const auto &[type, values] : members) {
            body += IX(type) + I(qint64(values.size()));
            for (const QByteArray &value : values)
                body += value;
        }
        return S(body);
    }

    // --- elements ----------------------------------------------------------------------
    void Element(int cls, int id, const QByteArray &params = QByteArray())
    {
        // Class sits in the top four bits, id in the next seven, length in the low five: class 4,
        // id 11 with 8 bytes gives 0x4168. Length 31 is kept as the mark of the long form.
        const quint16 head = quint16((cls << 12) | (id << 5));
        if (params.size() < 31) {
            Word(head | quint16(params.size()));
            m_out += params;
            Pad(params.size());
            return;
        }
        Word(head | 31);
        qsizetype offset = 0;
        do {
            const qsizetype part = std::min<qsizetype>(PartitionBytes, params.size() - offset);
            const bool more = offset + part < params.size();
            // Bit 15 says that another partition follows, so PartitionBytes must lie between 1 and
            // 32767. With a limit of 30, 40 bytes get the words 0x801E and 0x000A.
            Word(quint16((more ? 0x8000 : 0) | part));
            m_out += params.mid(offset, part);
            Pad(part);
            offset += part;
        } while (offset < params.size());
    }
    void Raw(const QByteArray &bytes) { m_out += bytes; }
    QByteArray Bytes() const { return m_out; }

private:
    void Word(quint16 w)
    {
        m_out.append(char(w >> 8));
        m_out.append(char(w & 0xFF));
    }
    void Pad(qsizetype length)
    {
        // The filler byte is not counted in the length word before it; it keeps the next header on
        // an even offset.
        if (length & 1)
            m_out.append('\0');
    }

    QByteArray m_out;
};

} // namespace zubtest
