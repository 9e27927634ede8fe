#pragma once

#include <QLoggingCategory>

// Debug tracing of the layout editor (not the program log).
Q_DECLARE_LOGGING_CATEGORY(lcPrintEditor)
