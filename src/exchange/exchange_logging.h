#pragma once

#include <QLoggingCategory>

// Debug tracing of the exchange library (not the program log).
Q_DECLARE_LOGGING_CATEGORY(lcExchange)
