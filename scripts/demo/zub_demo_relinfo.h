#pragma once

// What the demo catalogue shows of a parts-list entry's related information
// without the related-information window: the schematic items of the
// selected entry in the flyer over the parts list.

#include <QString>

namespace ZubDemo
{
// The related-information page the flyer over the parts list shows.
QString FlyerPageKey();
} // namespace ZubDemo

// Writes the settings into the catalogue's project file.
void WriteDemoRelatedInfo(const QString &projectFile);
