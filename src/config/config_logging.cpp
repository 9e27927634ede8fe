/*
 * Defines the logging category that the header declares, under the name "zub.config".
 */
#include "config/config_logging.h"

Q_LOGGING_CATEGORY(lcConfig, "zub.config")
