#pragma once

#include <QLoggingCategory>

// Debug tracing of the search engines and pages (not the program log).
Q_DECLARE_LOGGING_CATEGORY(lcSearch)
