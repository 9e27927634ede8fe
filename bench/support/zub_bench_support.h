#pragma once

// Shared pieces of the benchmark programs.
//
// Every measured routine is registered twice under one topic: "<topic>/ours"
// runs the program's routine, "<topic>/reference" the Qt or library routine
// it stands on, on the same input. scripts/bench.sh pairs them by topic and
// prints the ratio of their medians.

#include <QString>

#include <cstdint>

namespace zubbench
{

// A private folder for the generated inputs, removed when the program ends.
QString ScratchDir();

// A small fixed-seed generator, so that every run measures the same input.
class Random
{
public:
    explicit Random(std::uint64_t seed)
        : m_state(seed)
    {
    }
    std::uint32_t Next()
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return std::uint32_t(m_state >> 33);
    }
    // 0 <= result < bound
    int Below(int bound) { return int(Next() % std::uint32_t(bound)); }

private:
    std::uint64_t m_state;
};

} // namespace zubbench
