#pragma once

#include <QLoggingCategory>

// Debug tracing of the catalogue library (not the program log).
Q_DECLARE_LOGGING_CATEGORY(lcCatalogue)
