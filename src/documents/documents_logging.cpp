/*
 * Defines the logging category that the documents code traces to.
 */
#include "documents/documents_logging.h"

Q_LOGGING_CATEGORY(lcDocuments, "zub.documents")
