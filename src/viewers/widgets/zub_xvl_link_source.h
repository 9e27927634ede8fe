#pragma once

// Where a 3D drawing takes the link keys of its parts from, as the project
// configuration says below DATABASE\IMAGES\XVL. Every gear carries the link
// source; the viewer form fills it before each load and the image worker's
// requests carry it.

#include "viewers/widgets/zub_gear_link.h"

class TZubConfig;

// Section and Key from LinkField when its attribute "Typ" is exactly
// "CustomProp" (else both empty); RegExValue and RegExGroup from RegEx while
// its attribute "Active" is set (else empty and 0); ImportLevel (default 1)
// and LinkTopLevel (default false).
void ReadLinkSource(TZubConfig &config, TLinkSource &linkSource);
