#pragma once

#include <QLoggingCategory>

// Debug tracing of the viewers library (not the program log).
Q_DECLARE_LOGGING_CATEGORY(lcViewers)
