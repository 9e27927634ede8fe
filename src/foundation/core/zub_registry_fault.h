#pragma once

// The registries of the program: global slots for a service, a factory or a
// handler that a lower library reads and the composition root fills at
// start-up (RegisterProgramServices). A slot the running program needs that
// is read while still empty means a registration is missing: a program
// fault, logged once per slot so that the fault shows without flooding the
// log. Slots whose empty default is right (test seams, optional plug-in
// claims, features not built yet) do not report.

#include <QLoggingCategory>

#include <utility>

// Logs "no handler registered for <slot>" as a warning of the library's
// category, once per slot name for the life of the process.
void ReportUnregistered(QMessageLogger::CategoryFunction category, const char *slot);

// Whether the slot is set; an empty one is reported (above).
template <class TSlot>
bool IsRegistered(const TSlot &value, QMessageLogger::CategoryFunction category, const char *slot)
{
    if (value)
        return true;
    ReportUnregistered(category, slot);
    return false;
}
