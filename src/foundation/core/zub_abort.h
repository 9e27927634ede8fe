#pragma once

// The silent abort: an exception that ends an operation without a message to
// the user. The crash log still records it when it carries a message.

#include "foundation/core/zub_exception.h"

class EAbort : public QKException
{
public:
    explicit EAbort(const QString &message = QStringLiteral("Operation aborted"))
        : QKException(message)
    {
    }
};

// Raises the silent abort.
[[noreturn]] inline void Abort()
{
    throw EAbort();
}
