// WideFormat("%s-%5d-%.2f") against the QString::arg chain that gives the
// same text, a million times each over the same arguments.

#include "foundation/text/zub_format.h"
#include "support/zub_bench_support.h"

#include <QList>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace
{

constexpr int kCalls = 1000000;
// The loops rely on this to wrap the index with a mask.
constexpr int kVariants = 1024; // a power of two

struct FormatInput {
    QList<QString> texts;
    QList<int> numbers;
    QList<double> amounts;
};

const FormatInput &Input()
{
    static const FormatInput input = [] {
        zubbench::Random random(5);
        FormatInput in;
        for (int i = 0; i < kVariants; ++i) {
            in.texts.append(u"Teil"_s + QString::number(random.Below(100000)));
            // From -100000 to 99999. Short numbers get padded to the width of 5, as 42 does with
            // three spaces; longer ones such as -100000 are kept whole.
            in.numbers.append(random.Below(200000) - 100000);
            // Three decimals, from -1000.000 to 999.999, so that formatting with two has to round:
            // 1.234 gives 1.23.
            in.amounts.append((random.Below(2000000) - 1000000) / 1000.0);
        }
        return in;
    }();
    return input;
}

void FormatOurs(benchmark::State &state)
{
    const FormatInput &in = Input();
    const QString format = u"%s-%5d-%.2f"_s;
    // The separators of the invariant settings, as QString::arg uses.
    const TFormatSettings &settings = InvariantFormatSettings();
    for (auto _ : state) {
        for (int i = 0; i < kCalls; ++i) {
            // Same as i % 1024 for these values: 1023 stays 1023, 1024 becomes 0 and 1030 becomes
            // 6.
            const int k = i & (kVariants - 1);
            QString text
                = WideFormat(settings, format, { in.texts[k], in.numbers[k], in.amounts[k] });
            benchmark::DoNotOptimize(text);
        }
    }
}

void FormatReference(benchmark::State &state)
{
    const FormatInput &in = Input();
    const QString format = u"%1-%2-%3"_s;
    for (auto _ : state) {
        for (int i = 0; i < kCalls; ++i) {
            const int k = i & (kVariants - 1);
            // Each arg() replaces the lowest marker still in the string. This works in a chain
            // because the texts, such as Teil123, contain no percent sign that a later call could
            // take for a marker.
            QString text
                = format.arg(in.texts[k]).arg(in.numbers[k], 5).arg(in.amounts[k], 0, 'f', 2);
            benchmark::DoNotOptimize(text);
        }
    }
}

} // namespace

BENCHMARK(FormatOurs)->Name("WideFormat/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(FormatReference)->Name("WideFormat/reference")->Unit(benchmark::kMillisecond);
