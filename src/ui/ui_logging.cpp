/*
 * Defines lcUi, the logging category with the name zub.ui.
 */
#include "ui/ui_logging.h"

Q_LOGGING_CATEGORY(lcUi, "zub.ui")
