/*
 * Defines the Qt logging category zub.ui_controls, whose messages can be filtered by that name.
 */
#include "ui/controls/ui_controls_logging.h"

Q_LOGGING_CATEGORY(lcUiControls, "zub.ui_controls")
