#include "plugins/plugins_logging.h"

Q_LOGGING_CATEGORY(lcPlugins, "zub.plugins")
