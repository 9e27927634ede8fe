#pragma once

#include <QLoggingCategory>

// Debug tracing of the foundation library (not the program log).
Q_DECLARE_LOGGING_CATEGORY(lcFoundation)
