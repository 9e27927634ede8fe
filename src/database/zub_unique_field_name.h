#pragma once

// Unique names for the columns of a result, so that two columns named alike
// ("ID" of two joined tables) can both be addressed by name.

#include <QString>
#include <QStringList>

// The name, upper-cased when it holds a lower-case ASCII letter, made unique
// against the earlier names (compared without regard to case) by appending
// "_<n>": with earlier names "ID" and "ID_1", "id" becomes "ID_2"; with "ID"
// and "ID_5" it becomes "ID_1".
QString MakeUniqueFieldName(const QStringList &earlierNames, const QString &name);
