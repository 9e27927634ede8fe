/*
 * Defines the logging category that Qt filter rules address as "zub.orders".
 */
#include "orders/orders_logging.h"

Q_LOGGING_CATEGORY(lcOrders, "zub.orders")
