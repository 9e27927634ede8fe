#pragma once

#include <QLoggingCategory>

// Debug tracing of the plug-in host (not the program log).
Q_DECLARE_LOGGING_CATEGORY(lcPlugins)
