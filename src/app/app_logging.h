#pragma once

#include <QLoggingCategory>

// Debug tracing of the program's start-up and main window (not the program
// log and not the start-up trace).
Q_DECLARE_LOGGING_CATEGORY(lcApp)
