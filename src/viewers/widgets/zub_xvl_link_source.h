#pragma once

// The link source of 3D drawings and its reader live in the logic library;
// the viewer form and the gears include them from here.

#include "viewers/widgets/zub_gear_link.h"
#include "viewers/zub_link_source.h"
