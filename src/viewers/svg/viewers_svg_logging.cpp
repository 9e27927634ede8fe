#include "viewers/svg/viewers_svg_logging.h"

Q_LOGGING_CATEGORY(lcViewersSvg, "zub.viewers.svg")
