#pragma once

#include <QLoggingCategory>

// Debug tracing of the database library (not the program log).
Q_DECLARE_LOGGING_CATEGORY(lcDatabase)
