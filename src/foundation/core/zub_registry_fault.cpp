/*
 * Keeps one process-wide set of slot names behind a mutex, so that a missing registration is
 * logged once per name, whichever thread meets it first.
 */
#include "foundation/core/zub_registry_fault.h"

#include <QByteArray>
#include <QMutex>
#include <QSet>

namespace
{

QMutex g_lock;

QSet<QByteArray> &Reported()
{
    static QSet<QByteArray> reported;
    return reported;
}

} // namespace

void ReportUnregistered(QMessageLogger::CategoryFunction category, const char *slot)
{
    const QByteArray name(slot);
    {
        // Test and insert share one lock; otherwise two threads could both log the same name.
        QMutexLocker locker(&g_lock);
        if (Reported().contains(name))
            return;
        Reported().insert(name);
    }
    qCWarning(category).nospace() << "program fault: no handler registered for " << slot;
}
