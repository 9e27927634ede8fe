#pragma once

#include <QLoggingCategory>

// Debug tracing of the controls library (not the program log).
Q_DECLARE_LOGGING_CATEGORY(lcControls)
