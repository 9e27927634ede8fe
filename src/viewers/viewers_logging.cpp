/*
 * Defines the lcViewers logging category, which filter rules address as "zub.viewers".
 */
#include "viewers/viewers_logging.h"

Q_LOGGING_CATEGORY(lcViewers, "zub.viewers")
