#pragma once

// A step of the H2 driver whose failure does not matter (a close, a rollback,
// a drop of what may not be there): the failure is logged and passed over.

#include "database/database_logging.h"
#include "foundation/core/zub_exception.h"

#include <exception>

template <typename F> void Quietly(F &&step)
{
    try {
        step();
    } catch (const std::exception &e) {
        qCDebug(lcDatabase) << "H2: ignored:" << GetExceptionMessage(e);
    }
}
