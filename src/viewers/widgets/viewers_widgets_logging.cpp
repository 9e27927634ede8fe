/*
 * Defines the lcViewersWidgets category; the filter rule "zub.viewers.*" matches it too.
 */
#include "viewers/widgets/viewers_widgets_logging.h"

Q_LOGGING_CATEGORY(lcViewersWidgets, "zub.viewers.widgets")
