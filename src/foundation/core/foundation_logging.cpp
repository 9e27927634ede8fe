/*
 * Defines the logging category behind lcFoundation, named zub.foundation for filter rules.
 */
#include "foundation/core/foundation_logging.h"

Q_LOGGING_CATEGORY(lcFoundation, "zub.foundation")
