#pragma once

// Where a 3D drawing takes the link keys of its parts from, as the project
// configuration says below DATABASE\IMAGES\XVL. Every gear carries the link
// source; the viewer form fills it before each load, the image worker's
// requests carry it and the hotspot import reads it.

#include <QString>

class TZubConfig;

// Where a 3D drawing keeps the link key of a part. The empty record is the
// value of a gear that never received one.
struct TLinkSource {
    QString Section;
    QString Key;
    QString RegExValue;
    int RegExGroup = 0;
    int ImportLevel = 0;
    bool LinkTopLevel = false;

    bool operator==(const TLinkSource &) const = default;
};

// Section and Key from LinkField when its attribute "Typ" is exactly
// "CustomProp" (else both empty); RegExValue and RegExGroup from RegEx while
// its attribute "Active" is set (else empty and 0); ImportLevel (default 1)
// and LinkTopLevel (default false).
void ReadLinkSource(TZubConfig &config, TLinkSource &linkSource);
