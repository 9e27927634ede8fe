/*
 * Makes a column name unique among the earlier ones by collecting those that start with it and
 * counting up a suffix until a free name is found.
 */
#include "database/zub_unique_field_name.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

QString UpperAscii(const QString &name)
{
    QString result = name;
    for (QChar &c : result) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    }
    return result;
}

} // namespace

QString MakeUniqueFieldName(const QStringList &earlierNames, const QString &name)
{
    const QString base = UpperAscii(name);
    QStringList collected;
    for (const QString &earlier : earlierNames) {
        if (earlier.startsWith(base, Qt::CaseSensitive))
            collected.append(earlier);
    }
    if (collected.isEmpty())
        return base;
    collected.sort(Qt::CaseInsensitive);
    const auto taken = [&](const QString &candidate) {
        return collected.contains(candidate, Qt::CaseInsensitive);
    };
    if (!taken(base))
        return base;

    // The count of collected names is tried first as a shortcut: with ID, ID_2 and ID_3, n is 2,
    // ID_2 is taken, and counting on gives ID_4. If that first try is free, counting restarts at 1
    // to find the lowest free number.
    const qsizetype n = collected.size() - 1;
    QString candidate = n > 0 ? base + u'_' + QString::number(n) : base;
    qsizetype counter = n;
    if (n == 0 || !taken(candidate)) {
        candidate = base;
        counter = 0;
    }
    while (taken(candidate)) {
        ++counter;
        candidate = base + u'_' + QString::number(counter);
    }
    return candidate;
}
