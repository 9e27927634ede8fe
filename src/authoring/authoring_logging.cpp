/*
 * Defines the logging category whose name selects the authoring library's messages in Qt's logging
 * rules.
 */
#include "authoring/authoring_logging.h"

Q_LOGGING_CATEGORY(lcAuthoring, "zub.authoring")
