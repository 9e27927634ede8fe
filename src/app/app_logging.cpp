/*
 * Defines the category, which Qt's logging rules address as zub.app.
 */
#include "app/app_logging.h"

Q_LOGGING_CATEGORY(lcApp, "zub.app")
