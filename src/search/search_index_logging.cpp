/*
 * Defines the category that logging filter rules address as zub.search.index.
 */
#include "search/search_index_logging.h"

Q_LOGGING_CATEGORY(lcSearchIndex, "zub.search.index")
