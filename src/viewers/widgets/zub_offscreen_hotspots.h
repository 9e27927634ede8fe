#pragma once

// The drawing viewers' side of hotspot reading and drawing pictures: a
// drawing opened off-screen in a gear of its viewer, the pictures of vector
// and 3D drawings (through the image worker or the viewers' renderers), and
// the registration that connects the image worker client to the windows.

#include "foundation/containers/zub_maps.h"
#include "viewers/zub_link_source.h"

#include <QSize>
#include <QString>

class THotSpotLinksArray;

// Opens the drawing in a gear of its class on a host form that is not shown
// (shown only for the viewers that need it) and reads its hotspot sources
// into the table. XVL drawings are read from an unprotected copy made with
// the protection parameters of params ("FilePassword", "AccessControlUser",
// "AccessControlPassword"), or from the drawing itself when that fails; SVG
// drawings from their prepared copy. Temporary copies are deleted.
void ReadDrawingHotspotsOffscreen(const QString &drawingFile, THotSpotLinksArray &table,
    const TLinkSource &linkSource, const TMapStrToStr &params);

// A picture of the drawing in targetFile. For a vector or 3D drawing with
// useWorker the image worker makes it; only when the worker could not be
// asked (0) the viewers' renderer does. Any other drawing goes to the
// renderer at once (at the larger side of size). True when a picture was
// made; size holds the worker's answer value when the worker made it.
bool CreateDrawingPicture(const QString &drawingFile, const QString &targetFile, QSize &size,
    bool useWorker, bool option);

// Connects the image worker client and the hotspot loading to this library:
// the off-screen reader above, the program's windows disabled during a
// request, the viewers' shared resources freed before a worker starts.
void RegisterImageWorkerServices();
