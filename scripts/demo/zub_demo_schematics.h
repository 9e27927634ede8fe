#pragma once

// The electrical schematics of the demo catalogue: one schematic for each of
// the first two machines, reached through the schematics structure (root ->
// "EDOCU" -> one entry per schematic), each documenting its machine's main
// assembly. A schematic has a content tree, sheets painted as PNG pictures
// (stored in the sheet rows and beside the catalogue in "Schaltplaene/"),
// equipment items with hotspots, further locations, connections and
// properties, and parts linked to materials of the machine's parts lists.
// Its display texts are text ids translated in German, English and French.

#include "zub_demo_content.h"

#include <QString>

#include <functional>

class TZubDbsBase;
class TZubRecord;

namespace ZubDemo
{
// The folder of the sheet pictures inside the catalogue folder.
QString SchematicsFolder();
} // namespace ZubDemo

// How the rows reach the database: Insert queues a row of a table, Flush
// writes the queued rows of a table (before its blobs are written).
struct TDemoRowSink {
    std::function<void(const QString &table, TZubRecord &record)> Insert;
    std::function<void(const QString &table)> Flush;
};

// The schematic keys of a machine's schematic, for tests.
QString DemoSchematicKey(const TDemoMachine &machine);

// The schematics-structure entry (node, sequence number) of the machine's
// schematic; false for a machine without one.
bool DemoSchematicStructEntry(int machineIndex, QString &node, QString &lfdNr);

// Writes the schematics, their sheet pictures into folder/SchematicsFolder()
// and the sheet blobs; returns the number of picture files.
int WriteDemoSchematics(
    const TDemoContent &content, const QString &folder, TZubDbsBase &dbs, const TDemoRowSink &out);
