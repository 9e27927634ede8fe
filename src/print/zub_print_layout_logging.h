#pragma once

#include <QLoggingCategory>

// Debug tracing of the print layout library (not the program log).
Q_DECLARE_LOGGING_CATEGORY(lcPrintLayout)
