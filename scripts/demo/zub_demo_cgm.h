#pragma once

// The demo's CGM drawing: the sheet of the first machine's first group as a
// clear-text CGM whose named objects are its parts. Everything lies in one
// layer (so that the CGM gear's detail window can isolate an object beside
// its siblings); each position is a grobject named by its position text
// that holds the part's own outline at the end of its leader line, the
// leader and the numbered balloon, with the balloon's rectangle as its
// region, so that the objects are the same hotspots as the sheet's hotspot
// file; a framed sub-assembly is a grobject of its own.

#include "zub_demo_drawings.h"

#include <QByteArray>
#include <QString>

// The sheet as a clear-text CGM drawing (UTF-8): metric, one VDC unit a
// pixel at 300 dpi.
QByteArray DemoSheetCgm(const TDemoSheet &sheet);

// The extra info of the hotspot row of a CGM object: the selection string
// that ties the link to the objects of that name.
QString DemoCgmLinkInfo(const QString &objectName);
