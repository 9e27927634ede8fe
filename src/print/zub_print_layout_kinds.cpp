/*
 * Keeps one process-wide list of layout kinds, sorted by number with each number held once.
 * Registration keeps that order, and lookups read the same list.
 */
#include "print/zub_print_layout_kinds.h"

#include <algorithm>

namespace
{

std::vector<TPrintLayoutKind> &Kinds()
{
    // Created on the first call, so a registration during static initialisation finds it ready.
    static std::vector<TPrintLayoutKind> kinds;
    return kinds;
}

} // namespace

void RegisterPrintLayoutKind(TPrintLayoutKind kind)
{
    std::vector<TPrintLayoutKind> &kinds = Kinds();
    const auto same = std::find_if(
        kinds.begin(), kinds.end(), [&](const TPrintLayoutKind &k) { return k.Kind == kind.Kind; });
    if (same != kinds.end()) {
        *same = std::move(kind);
        return;
    }
    kinds.push_back(std::move(kind));
    std::sort(kinds.begin(), kinds.end(),
        [](const TPrintLayoutKind &a, const TPrintLayoutKind &b) { return a.Kind < b.Kind; });
}

const std::vector<TPrintLayoutKind> &PrintLayoutKinds()
{
    return Kinds();
}

// The pointer aims into the vector: registering another kind may move or reorder the elements.
const TPrintLayoutKind *FindPrintLayoutKind(int kind)
{
    for (const TPrintLayoutKind &k : Kinds()) {
        if (k.Kind == kind)
            return &k;
    }
    return nullptr;
}
