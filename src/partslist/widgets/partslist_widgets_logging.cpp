/*
 * Defines the logging category the parts-list windows write their traces to.
 */
#include "partslist/widgets/partslist_widgets_logging.h"

Q_LOGGING_CATEGORY(lcPartslistWidgets, "zub.partslist.widgets")
