#include "database/database_logging.h"

Q_LOGGING_CATEGORY(lcDatabase, "zub.database")
