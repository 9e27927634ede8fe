/*
 * Decides whether the updates a user ticked may be installed in that choice. Both order checks
 * sort their own copies in natural order and walk them once. The fixed-order check compares
 * numeric values and, through the catalogue check, can reset the installed list in the
 * configuration and in the caller's variable; the single-step check compares texts and changes
 * nothing.
 */
#include "update/widgets/zub_update_selection.h"

#include "update/zub_installed_updates.h"
#include "update/zub_update_list.h"

#include "config/zub_config.h"
#include "config/zub_config_batch.h"

using namespace Qt::StringLiterals;

namespace zubupdate
{

namespace
{

int NumberValue(const QString &number)
{
    bool ok = false;
    const int value = number.trimmed().toInt(&ok);
    return ok ? value : 0;
}

} // namespace

bool CheckCatalogOfLastInstalled(
    TZubConfig &config, const TZubUpdates &updates, const QString &number, QStringList &installed)
{
    const int index = updates.IndexOf(number);
    if (index < 0)
        return true;
    const QString catalogue = config.GetCatalogIdentifier(false);
    if (updates.Items(index).CatalogId.compare(catalogue, Qt::CaseInsensitive) == 0)
        return true;
    // Both values go into one batch, so the new catalogue identifier and the emptied list belong
    // together.
    zubconfig::InUpdate(config, [&] {
        config.WriteString(u"USER\\Update\\AktUpdCdId"_s, catalogue);
        config.WriteStrings(InstalledUpdatesKey.toString(), QStringList());
    });
    installed.clear();
    return false;
}

bool CheckOrder(
    TZubConfig &config, const TZubUpdates &updates, QStringList checked, QStringList &installed)
{
    SortNatural(checked);
    QStringList sortedInstalled = installed;
    SortNatural(sortedInstalled);
    if (checked.isEmpty())
        return false;
    int bound = 0;
    if (sortedInstalled.isEmpty()) {
        // The bound lies one below the lowest choice, so that choice passes the loop: 5 and 7 give
        // bound 4. A first value of 0 gives -1 and is refused below.
        bound = NumberValue(checked.constFirst()) - 1;
    } else {
        const QString last = sortedInstalled.constLast();
        bound = NumberValue(last);
        // The check may empty installed, so last comes from the sorted copy. With bound 0 any
        // ascending choice of positive numbers passes.
        if (!CheckCatalogOfLastInstalled(config, updates, last, installed))
            bound = 0;
    }
    if (bound < 0)
        return false;
    int previous = bound;
    for (const QString &number : std::as_const(checked)) {
        const int value = NumberValue(number);
        // Equal values fail too, so a duplicate rejects the whole choice.
        if (value <= previous)
            return false;
        previous = value;
    }
    return true;
}

bool CheckNextSingle(QStringList notInstalled, QStringList checked)
{
    SortNatural(notInstalled);
    SortNatural(checked);
    if (checked.isEmpty())
        return false;
    qsizetype next = 0;
    for (const QString &number : std::as_const(checked)) {
        // With 3, 4 and 6 not installed, the choice 3, 4 passes and 3, 6 fails at its second
        // number.
        if (next >= notInstalled.size() || number != notInstalled.at(next))
            return false;
        ++next;
    }
    return true;
}

} // namespace zubupdate
