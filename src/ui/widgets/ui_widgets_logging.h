#pragma once

#include <QLoggingCategory>

// Debug tracing of the ui widgets library (not the program log).
Q_DECLARE_LOGGING_CATEGORY(lcUiWidgets)
