#pragma once

// A set of the elements of a small enumeration (ordinals 0 to 31), kept as a
// bit mask in which the element with ordinal n is bit n. Used for the sets of
// buttons, flags and kinds the dialogs take.

#include <QtGlobal>

#include <initializer_list>

template <typename E> class TSmallSet
{
public:
    constexpr TSmallSet() = default;
    constexpr TSmallSet(std::initializer_list<E> elements)
    {
        for (E e : elements)
            m_bits |= Bit(e);
    }

    static constexpr TSmallSet FromBits(quint32 bits)
    {
        TSmallSet set;
        set.m_bits = bits;
        return set;
    }
    constexpr quint32 ToBits() const { return m_bits; }

    constexpr bool Contains(E e) const { return (m_bits & Bit(e)) != 0; }
    constexpr bool IsEmpty() const { return m_bits == 0; }
    constexpr int Count() const
    {
        int n = 0;
        for (quint32 b = m_bits; b != 0; b &= b - 1)
            ++n;
        return n;
    }

    constexpr TSmallSet &Include(E e)
    {
        m_bits |= Bit(e);
        return *this;
    }
    constexpr TSmallSet &Exclude(E e)
    {
        m_bits &= ~Bit(e);
        return *this;
    }

    constexpr TSmallSet operator+(TSmallSet other) const { return FromBits(m_bits | other.m_bits); }
    constexpr TSmallSet operator-(TSmallSet other) const
    {
        return FromBits(m_bits & ~other.m_bits);
    }
    constexpr TSmallSet operator*(TSmallSet other) const { return FromBits(m_bits & other.m_bits); }
    constexpr bool operator==(const TSmallSet &other) const = default;

private:
    static constexpr quint32 Bit(E e) { return quint32(1) << static_cast<int>(e); }

    quint32 m_bits = 0;
};
