#pragma once

#include <QLoggingCategory>

// Debug tracing of the prebuilt search indexes (not the program log).
Q_DECLARE_LOGGING_CATEGORY(lcSearchIndex)
