#pragma once

#include <QLoggingCategory>

// Debug tracing of the schematics (not the program log).
Q_DECLARE_LOGGING_CATEGORY(lcSchematics)
