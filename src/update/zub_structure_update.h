#pragma once

// The structure update of changed tables after a configuration update: each
// table named in the pending list is rebuilt in the layout its (new) data
// dictionary gives, through the working copy "DUT_" + table, keeping its
// rows and their time stamps. The pending list lives in the project
// configuration under DATABASE\UpdateTables and is shortened after every
// finished table, so that an interrupted update leaves exactly the
// unfinished tables behind.
//
// It runs while the program's own connection to the catalogue database is
// closed: it opens a connection of its own.

#include "database/zub_dbs_table_tools.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TZubConfig;
class TZubDbsBase;

// The configuration key of the pending list.
inline constexpr QStringView UpdateTablesKey = u"DATABASE\\UpdateTables";

// A log line: its text, its kind (0 information, 1 warning, 2 error) and a
// flag (always false here).
using TStructureLogEvent = std::function<void(const QString &text, int kind, bool flag)>;
// The table progress: kind 1, the tables done and their total.
using TStructureOverallProgress = std::function<void(int kind, int position, int count)>;
// Makes the database object the update connects with (not yet connected);
// the program's own when none is set.
using TStructureDatabaseFactory = std::function<std::unique_ptr<TZubDbsBase>()>;

// Rebuilds the tables of the pending list in order and writes the shortened
// list to DATABASE\UpdateTables after each one. onProgress is handed to the
// row copy; setting its cancel flag stops the update (false) with that table
// and all later ones still pending. True when every table was rebuilt (also
// for an empty list, which opens nothing and logs nothing). A failure raises
// with the table being worked on still in the list.
bool UpdateTableStructures(TZubConfig &config, QStringList &pendingTables,
    const TStructureLogEvent &onLog, const TTableProgressCallback &onProgress,
    const TStructureOverallProgress &onOverallProgress,
    const TStructureDatabaseFactory &makeDatabase = {});
