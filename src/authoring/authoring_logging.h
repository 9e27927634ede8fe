#pragma once

#include <QLoggingCategory>

// Debug tracing of the authoring library (not the program log).
Q_DECLARE_LOGGING_CATEGORY(lcAuthoring)
