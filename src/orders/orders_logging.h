#pragma once

#include <QLoggingCategory>

// Debug tracing of the basket and the order rules (not the program log).
Q_DECLARE_LOGGING_CATEGORY(lcOrders)
