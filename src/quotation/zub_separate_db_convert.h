#pragma once

// The conversion of a separate database (the quotation database) to the
// structure of a newer version: every table of that version's dictionary is
// rebuilt through its working copy "DUT_" + table, its rows kept. The new
// version is written into the project file only once every table was
// converted; a cancelled or failed run leaves the version as it was (the
// tables converted before stay converted, no working copy stays behind).

#include "database/zub_dbs_table_tools.h"

#include <QString>
#include <QStringList>

#include <functional>

class TZubDbsBase;

// The progress of a run: the text, the position and the maximum; answering
// true cancels before the next step.
using TConversionProgress = std::function<bool(const QString &text, int position, int maximum)>;
// A line of the run's log: its text and kind (0 information, 1 warning, 2
// error).
using TConversionLog = std::function<void(const QString &text, int kind)>;

enum class TConversionResult { Converted, Cancelled };

// The database must be open. Failures raise after the version was put back.
// The record hook sees every row before it is written into its new table.
// With a table choice only the chosen tables are converted, and the tables
// the database does not have yet are made.
TConversionResult ConvertSeparateDatabase(TZubDbsBase &database, double targetVersion,
    const TConversionProgress &progress = {}, const TConversionLog &log = {},
    const TTableRecordHook &onRecord = {}, const QStringList *chosenTables = nullptr);
