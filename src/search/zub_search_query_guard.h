#pragma once

// The searches close their queries of the database object with its query
// closer: when the scope ends, also when the reading raised; a failure to
// close is only logged, so that it never hides the first error.

#include "catalogue/zub_dbs_base.h"
#include "catalogue/zub_query_closer.h"
#include "foundation/core/zub_exception.h"

using TSearchQueryGuard = TZubQueryCloser;
