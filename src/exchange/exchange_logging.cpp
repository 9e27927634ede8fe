#include "exchange/exchange_logging.h"

Q_LOGGING_CATEGORY(lcExchange, "zub.exchange")
