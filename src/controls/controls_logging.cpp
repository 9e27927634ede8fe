/*
 * Debug output of the controls can be filtered by the name zub.controls.
 */
#include "controls/controls_logging.h"

Q_LOGGING_CATEGORY(lcControls, "zub.controls")
