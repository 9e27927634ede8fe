#pragma once

// What the large demo catalogue carries for the measures of the program's
// speed on a catalogue of its size (scripts/bench.sh): a standard part used
// in a thousand assemblies, whose where-used list the user waits for.

struct TDemoContent;

namespace ZubDemo
{
// The assemblies that list the standard part, in a catalogue with that many
// units at least; smaller catalogues are left as they are.
inline constexpr int CommonPartAssemblies = 1000;
} // namespace ZubDemo

// Adds a row of the first part material to each of the first
// CommonPartAssemblies units (the assemblies of depth 3), before the content
// is written; deterministic, it draws no random numbers.
void AddDemoCommonPart(TDemoContent &content);
