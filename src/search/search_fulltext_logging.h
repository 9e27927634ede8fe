#pragma once

#include <QLoggingCategory>

// Debug tracing of the full-text index engines (not the program log).
Q_DECLARE_LOGGING_CATEGORY(lcFullText)
