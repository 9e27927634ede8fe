// A case-insensitive sort of a million texts: TListSortObject with
// WideCompareText against std::sort with the same comparison.

#include "foundation/containers/zub_sort.h"
#include "foundation/text/zub_wide_strings.h"
#include "support/zub_bench_support.h"

#include <QList>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

constexpr int kTexts = 1000000;

// Part names in mixed case, some with umlauts, a few with the sharp s.
const QList<QString> &Texts()
{
    // Built once and never changed afterwards; both benchmarks sort copies of this same list.
    static const QList<QString> texts = [] {
        static const QStringList syllables
            = { u"schrau"_s, u"BE"_s, u"dich"_s, u"Tung"_s, u"ge"_s, u"TRIE"_s, u"be"_s, u"Öl"_s,
                  u"fil"_s, u"ter"_s, u"Pum"_s, u"pe"_s, u"Flan"_s, u"sch"_s, u"Mut"_s, u"ter"_s,
                  u"ä"_s, u"Ü"_s, u"ring"_s, u"-"_s, u"M8"_s, u"x20"_s, u"Stra"_s, u"ße"_s };
        zubbench::Random random(3);
        QList<QString> list;
        list.reserve(kTexts);
        for (int i = 0; i < kTexts; ++i) {
            QString text;
            // Two to five syllables. Two parts allow at most 576 combinations, so the million
            // texts contain many duplicates.
            const int parts = 2 + random.Below(4);
            for (int p = 0; p < parts; ++p)
                text += syllables.at(random.Below(int(syllables.size())));
            list.append(text);
        }
        return list;
    }();
    return texts;
}

void PrepareTexts(const benchmark::State &)
{
    Texts();
}

// A private copy of the unsorted texts, made outside the measurement.
QList<QString> FreshCopy(benchmark::State &state)
{
    state.PauseTiming();
    QList<QString> list = Texts();
    // The assignment above only shares the data. Without this call the list would be copied at its
    // first change, inside the measured time. The strings themselves stay shared.
    list.detach();
    state.ResumeTiming();
    return list;
}

void SortOurs(benchmark::State &state)
{
    for (auto _ : state) {
        QList<QString> list = FreshCopy(state);
        // The sorter takes the comparison result as it is, with its sign, and works on list
        // directly.
        TListSortObject<QString> sorter(
            list, [](const QString &a, const QString &b) { return WideCompareText(a, b); });
        sorter.Sort();
        benchmark::DoNotOptimize(list.constData());
    }
}

void SortReference(benchmark::State &state)
{
    for (auto _ : state) {
        QList<QString> list = FreshCopy(state);
        // std::sort needs a strict less-than. With <= 0, equal texts would each count as before
        // the other, which breaks its precondition.
        std::sort(list.begin(), list.end(),
            [](const QString &a, const QString &b) { return WideCompareText(a, b) < 0; });
        benchmark::DoNotOptimize(list.constData());
    }
}

} // namespace

// One sort per run, instead of a number of iterations chosen by the library. The list is destroyed
// with the timer running, in both benchmarks alike.
BENCHMARK(SortOurs)
    ->Name("SortTextCaseInsensitive/ours")
    ->Setup(PrepareTexts)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(SortReference)
    ->Name("SortTextCaseInsensitive/reference")
    ->Setup(PrepareTexts)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
