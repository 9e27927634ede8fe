#pragma once

// What the configuration update of the update import engine needs besides
// the engine: the files a configuration package may bring and the tables
// whose description changed between two data dictionaries.

#include <QString>
#include <QStringList>

#include <functional>

class TZubConfig;
class TZubDataBaseDescription;

// The project file of a configuration package; it merges into the project
// file the program has open.
inline constexpr QStringView ConfigUpdateFileName = u"Zub.qkk";

// The sections of the project file that a configuration package replaces,
// in this order (DATABASE, VIEWER and BROVAN\Update keep chosen local values).
QStringList ConfigUpdateSections();

// Removes every path whose file name, lower-cased, is one of the names
// (lower-case); the list is walked from its end.
void FilterFileNames(QStringList &list, const QStringList &names);

// A file that runs as a program or is loaded as one: an executable bit, an
// ELF or "MZ" header, a "#!" script, or the name of a program or shared
// library (.exe, .dll, .so, .so.<n>, .sh, .bat, .cmd, .com, .jar). A
// configuration package may not bring one.
bool IsProgramFile(const QString &fileName);

// The tables of the package's dictionary, in its order, that the local one
// lacks or describes differently (fields without their captions, built-in
// and user indexes).
QStringList CollectChangedTables(
    const TZubDataBaseDescription &package, const TZubDataBaseDescription &local);

// The repair of the configured field lists (parts-list columns, search,
// order, edit and export fields, filters, print layouts) of a project file
// whose data dictionary an update changed: fields of tables or columns that
// are gone leave the lists. The quotation folder registers it.
using TFieldListRepairHandler = std::function<void(TZubConfig &config)>;
void SetFieldListRepairHandler(TFieldListRepairHandler handler);
// Runs the registered repair; a configuration update whose package changed
// table descriptions calls it on the merged project file.
void RepairFieldListsAfterStructureChange(TZubConfig &config);
