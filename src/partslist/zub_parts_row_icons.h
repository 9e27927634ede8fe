#pragma once

// The row icons of the parts grid: in which order a row's icon kinds are
// drawn, where each picture lies, and the idle work that computes the icons
// of pending rows in short slices, the rows in view first.

#include "partslist/zub_stueck_rows.h"

#include <QList>

#include <functional>

class TQKIconOrderList;

// Row icon kinds, in kind order.
namespace RowIconKind
{
inline constexpr quint8 Part = 0; // part or assembly
inline constexpr quint8 RelatedInfo = 1;
inline constexpr quint8 Order = 2;
inline constexpr quint8 History = 3; // history or substitutions
inline constexpr quint8 Updated = 4;
inline constexpr quint8 Documents = 5;
inline constexpr quint8 Schematics = 6;
inline constexpr quint8 Notes = 7;
inline constexpr quint8 Plugin = 8;
inline constexpr quint8 LastBuiltIn = Notes;
} // namespace RowIconKind

struct TRowIconSlot {
    quint8 Kind = 0;
    int PluginIcon = -1;
    bool operator==(const TRowIconSlot &) const = default;
};

// The configured entries in their order (kinds that draw nothing left out),
// then the built-in kinds the order does not name, in kind order, then the
// plug-in icons it does not name.
QList<TRowIconSlot> PlanRowIcons(const TQKIconOrderList &order, int pluginIconCount);

// Lays the icons out from the left: the first at 0, each further one 2
// pixels behind the previous picture.
void PlaceRowIcons(QList<TImagePosRec> &icons);

// Whether a flag column reads true: its first character is one of 1 J T W X Y.
bool IsTrueFlagText(const QString &text);

// One slice of the idle icon work. Computes pending rows, first those in
// view, then every other; each computed row is no longer pending. Stops
// once more than budgetMs have passed on the program's clock. Finished is
// true when no row is left pending. An exception from compute leaves that
// row pending and ends the slice (Failed).
struct TIconSliceResult {
    bool Finished = false;
    bool Failed = false;
    int Computed = 0;
};
TIconSliceResult ComputePendingRowIcons(TStueckRowList &rows,
    const std::function<bool(int row)> &isInView, const std::function<void(int row)> &compute,
    qint64 budgetMs = 100);
// The same over rows that another list holds (rowAt answers row i).
TIconSliceResult ComputePendingRowIcons(int rowCount,
    const std::function<TStueckRow *(int row)> &rowAt,
    const std::function<bool(int row)> &isInView, const std::function<void(int row)> &compute,
    qint64 budgetMs = 100);
