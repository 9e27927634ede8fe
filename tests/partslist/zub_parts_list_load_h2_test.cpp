// Reading an assembly's parts list into grid rows, on a copy of the demo
// catalogue in a real H2 database with a small module of our own.

#include "zub_parts_list_h2_fixture.h"

using namespace Qt::StringLiterals;
using namespace plh2;

namespace
{

using PartsListLoad = PartsListH2;

#include "zub_parts_list_load_cases.inc"

} // namespace
