/*
 * Defines lcUiWidgets, the category that button creation failures are logged to.
 */
#include "ui/widgets/ui_widgets_logging.h"

Q_LOGGING_CATEGORY(lcUiWidgets, "zub.ui_widgets")
