#pragma once

#include <QLoggingCategory>

// Debug tracing of the SVG view and its renderer host (not the program log).
Q_DECLARE_LOGGING_CATEGORY(lcViewersSvgWidgets)
