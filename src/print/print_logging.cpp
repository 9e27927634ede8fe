/*
 * Defines the lcPrint logging category, which logs under the name "zub.print".
 */
#include "print/print_logging.h"

Q_LOGGING_CATEGORY(lcPrint, "zub.print")
