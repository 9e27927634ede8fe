#include "viewers/svg/widgets/viewers_svg_widgets_logging.h"

Q_LOGGING_CATEGORY(lcViewersSvgWidgets, "zub.viewers.svg.widgets")
