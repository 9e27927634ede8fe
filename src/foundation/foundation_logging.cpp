/*
 * Defines the logging category under which the foundation sources write their messages.
 */
#include "foundation/foundation_logging.h"

Q_LOGGING_CATEGORY(lcFoundation, "zub.foundation")
