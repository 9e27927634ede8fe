#pragma once

// CGM drawings as models of the CGM gear: every application structure of
// the first picture (grobject, layer, para, subpara) is a group with its
// name, its identifier and its attributes as custom properties, nested as in
// the file. The drawing itself is shown by the raster engine; the model
// carries the objects the gear binds links to, highlights, hides and
// isolates.

#include "viewers/3d/zub_3d_model.h"

#include <QByteArray>
#include <QString>

#include <memory>

// The model of the CGM data; null when it is no CGM with a picture.
std::unique_ptr<I3DModel> ReadCgmModel(const QByteArray &bytes);
// The model of a CGM file; null when it cannot be read.
std::unique_ptr<I3DModel> OpenCgmModel(const QString &fileName);

// Registers OpenCgmModel as the model provider of CGM drawings.
void RegisterCgmModelProvider();
