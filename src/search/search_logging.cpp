/*
 * Defines the category that logging filter rules address as zub.search.
 */
#include "search/search_logging.h"

Q_LOGGING_CATEGORY(lcSearch, "zub.search")
