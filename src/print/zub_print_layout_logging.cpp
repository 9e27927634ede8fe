/*
 * Defines the logging category that traces print layouts under zub.print.layout.
 */
#include "print/zub_print_layout_logging.h"

Q_LOGGING_CATEGORY(lcPrintLayout, "zub.print.layout")
