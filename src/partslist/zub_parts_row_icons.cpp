/*
 * Plans the order of a row's icons, sets their horizontal offsets and fills in the icons of
 * waiting rows in time-limited slices. The IconsPending flag on each row is the only progress kept
 * between slices. A new slice starts again at row 0 and skips the rows already done, so repeated
 * calls work through the list.
 */
#include "partslist/zub_parts_row_icons.h"

#include "foundation/core/zub_clock.h"
#include "viewers/zub_icon_containers.h"

QList<TRowIconSlot> PlanRowIcons(const TQKIconOrderList &order, int pluginIconCount)
{
    // With Notes and plug-in icon 1 configured and two plug-in icons, the plan is Notes, plug-in
    // 1, kinds 0 to 6, plug-in 0. Entries with a kind above Plugin or a negative plug-in index are
    // dropped.
    QList<TRowIconSlot> slots;
    for (int i = 0; i < order.Count(); ++i) {
        const TQKIconOrder &entry = *order.GetItem(i);
        if (entry.Kind <= RowIconKind::LastBuiltIn)
            slots.append({ entry.Kind, -1 });
        else if (entry.Kind == RowIconKind::Plugin && entry.PluginIcon >= 0)
            slots.append({ entry.Kind, entry.PluginIcon });
    }
    for (quint8 kind = 0; kind <= RowIconKind::LastBuiltIn; ++kind) {
        bool named = false;
        for (int i = 0; i < order.Count() && !named; ++i)
            named = order.GetItem(i)->Kind == kind;
        if (!named)
            slots.append({ kind, -1 });
    }
    for (int icon = 0; icon < pluginIconCount; ++icon) {
        if (!order.Contains(RowIconKind::Plugin, icon))
            slots.append({ RowIconKind::Plugin, icon });
    }
    return slots;
}

void PlaceRowIcons(QList<TImagePosRec> &icons)
{
    int position = 0;
    for (TImagePosRec &icon : icons) {
        icon.Position = position;
        // Widths 16 and 10 give positions 0 and 18, and a third icon starts at 30.
        position += icon.Picture.width() + 2;
    }
}

bool IsTrueFlagText(const QString &text)
{
    if (text.isEmpty())
        return false;
    // Nothing is trimmed: "j" reads true, " 1" does not.
    return QStringLiteral("1JTWXY").contains(text.at(0).toUpper());
}

TIconSliceResult ComputePendingRowIcons(TStueckRowList &rows,
    const std::function<bool(int row)> &isInView, const std::function<void(int row)> &compute,
    qint64 budgetMs)
{
    return ComputePendingRowIcons(
        int(rows.size()), [&rows](int row) { return rows[size_t(row)].get(); }, isInView, compute,
        budgetMs);
}

TIconSliceResult ComputePendingRowIcons(int rowCount,
    const std::function<TStueckRow *(int row)> &rowAt,
    const std::function<bool(int row)> &isInView, const std::function<void(int row)> &compute,
    qint64 budgetMs)
{
    TIconSliceResult result;
    const qint64 start = ClockMs();
    for (int pass = 0; pass < 2; ++pass) {
        for (int row = 0; row < rowCount; ++row) {
            TStueckRow *found = rowAt(row);
            if (!found || !found->IconsPending)
                continue;
            TStueckRow &item = *found;
            if (pass == 0 && !(isInView && isInView(row)))
                continue;
            try {
                compute(row);
            } catch (...) {
                result.Failed = true;
                return result;
            }
            // Cleared only after compute returns, so a throwing row stays pending. The row object
            // must outlive the compute call.
            item.IconsPending = false;
            ++result.Computed;
            // Tested after the work, so even a budget of 0 cannot stop a slice before its first
            // row. Running out on the last pending row leaves Finished false; the next call then
            // finds nothing and sets it.
            if (ClockMs() - start > budgetMs)
                return result;
        }
    }
    result.Finished = true;
    return result;
}
