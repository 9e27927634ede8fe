/*
 * Defines the logging category that carries the schematics' debug tracing.
 */
#include "schematics/schematics_logging.h"

Q_LOGGING_CATEGORY(lcSchematics, "zub.schematics")
