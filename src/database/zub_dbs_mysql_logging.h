#pragma once

#include <QLoggingCategory>

// Debug tracing of the MySQL driver (not the program log).
Q_DECLARE_LOGGING_CATEGORY(lcDatabaseMySQL)
