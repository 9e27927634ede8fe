/*
 * Defines the logging category lcUpdate, which filter rules address as zub.update.
 */
#include "update/update_logging.h"

Q_LOGGING_CATEGORY(lcUpdate, "zub.update")
