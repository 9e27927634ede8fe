#pragma once

#include <QLoggingCategory>

// Debug tracing of the parts-list windows (not the program log).
Q_DECLARE_LOGGING_CATEGORY(lcPartslistWidgets)
