/*
 * Defines the one logging category that code including the header shares.
 */
#include "database/zub_dbs_mysql_logging.h"

Q_LOGGING_CATEGORY(lcDatabaseMySQL, "zub.database.mysql")
