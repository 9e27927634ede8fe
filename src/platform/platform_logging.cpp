/*
 * Defines the logging category that receives the platform library's debug traces.
 */
#include "platform/platform_logging.h"

Q_LOGGING_CATEGORY(lcPlatform, "zub.platform")
