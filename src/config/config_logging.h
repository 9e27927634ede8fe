#pragma once

#include <QLoggingCategory>

// Debug tracing of the configuration library (not the program log).
Q_DECLARE_LOGGING_CATEGORY(lcConfig)
