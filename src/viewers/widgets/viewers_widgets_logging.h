#pragma once

#include <QLoggingCategory>

// Debug tracing of the viewers' windows (not the program log).
Q_DECLARE_LOGGING_CATEGORY(lcViewersWidgets)
