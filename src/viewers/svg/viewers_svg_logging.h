#pragma once

#include <QLoggingCategory>

// Debug tracing of the SVG document model (not the program log).
Q_DECLARE_LOGGING_CATEGORY(lcViewersSvg)
