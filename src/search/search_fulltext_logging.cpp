/*
 * Defines the category that logging filter rules address as zub.search.fulltext.
 */
#include "search/search_fulltext_logging.h"

Q_LOGGING_CATEGORY(lcFullText, "zub.search.fulltext")
