#include "database/h2lock/h2lock_logging.h"

Q_LOGGING_CATEGORY(lcDatabaseH2Lock, "zub.database.h2lock")
