#pragma once

#include <QLoggingCategory>

// Debug tracing of the platform library (not the program log).
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
