/*
 * Defines the logging category that the header declares for the library.
 */
#include "catalogue/catalogue_logging.h"

Q_LOGGING_CATEGORY(lcCatalogue, "zub.catalogue")
