#pragma once

#include <QLoggingCategory>

// Debug tracing of the documents folder (not the program log).
Q_DECLARE_LOGGING_CATEGORY(lcDocuments)
