#pragma once

// The demo catalogue's update source, as a vendor publishes one: the folder
// "Updates" beside the project file (the catalogue's "file:" update source)
// holds update.txt, one data update that gives the first part of the first
// machine's parts list a new order number, and the signed list
// update.manifest, all signed with the demo's vendor key through the routines
// of the signing tool zub-update-sign. The key's public half stands in the
// catalogue's signed configuration; updates are switched on, their reports
// shown.

#include "zub_demo_content.h"

#include <QByteArray>
#include <QString>

class TZubConfig;

namespace ZubDemo
{
// The update source's folder inside the catalogue folder.
QString UpdateFolder();
// The number of the demo's update.
QString UpdateNumber();
// The demo vendor's private key: published with the generator, it protects
// nothing but the demo. A vendor makes its own with "zub-update-sign keygen".
QByteArray UpdateSigningKey();
// The material the update changes, and its order number afterwards.
QString UpdatedMaterial(const TDemoContent &content);
QString UpdatedOrderNumber(const TDemoContent &content);
} // namespace ZubDemo

// Writes the file of the update source whole, or raises.
void WriteDemoFile(const QString &fileName, const QByteArray &bytes);

// Writes the update source into the source folder (relative to the catalogue
// folder, <folder>/Updates by default) for the catalogue's identifier and
// configures the catalogue to use it.
void WriteDemoUpdateSource(TZubConfig &config, const TDemoContent &content, const QString &folder,
    const QString &sourceFolder = ZubDemo::UpdateFolder());
