#pragma once

// The rules by which the update managers accept the user's choice of updates
// when the catalogue fixes their order (BROVAN\Update\Fixed): a choice in
// ascending order above the last installed update, or, with single steps
// (BROVAN\Update\UpdateSelSingle), exactly the next updates not installed yet.

#include <QString>
#include <QStringList>

class TZubConfig;
class TZubUpdates;

namespace zubupdate
{

// The last installed update belongs to this catalogue: true when its entry is
// not in the list or names the configured catalogue identifier. Otherwise
// the installed list is started anew (USER\Update\AktUpdCdId := the
// configured identifier, BROVAN\Update\UpdateList empty, installed emptied)
// and the answer is false.
bool CheckCatalogOfLastInstalled(
    TZubConfig &config, const TZubUpdates &updates, const QString &number, QStringList &installed);

// The fixed order: the checked numbers, sorted, ascend and begin above the
// last installed number (0 when that is no integer or belongs to another
// catalogue, see above); with nothing installed any ascending choice holds.
// Numbers that are no integers count as 0. False for an empty choice.
bool CheckOrder(
    TZubConfig &config, const TZubUpdates &updates, QStringList checked, QStringList &installed);

// Single steps: the checked numbers, sorted, are the lowest of the numbers
// not installed yet, one after the other. False for an empty choice.
bool CheckNextSingle(QStringList notInstalled, QStringList checked);

} // namespace zubupdate
