#include "update/zub_structure_update.h"

#include "update/update_logging.h"

#include "catalogue/zub_dbs_exe.h"
#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_format.h"
#include "ui/zub_translate.h"

using namespace Qt::StringLiterals;

namespace
{

// Closes and frees the update's own connection, also when a step raises.
struct TOwnConnection {
    std::unique_ptr<TZubDbsBase> database;
    ~TOwnConnection()
    {
        if (!database)
            return;
        try {
            database->SetNoTimeStamp(false);
            database->SetConnected(false);
        } catch (const std::exception &) {
            qCDebug(lcUpdate) << "structure update: the own connection did not close cleanly";
        }
    }
};

} // namespace

bool UpdateTableStructures(TZubConfig &config, QStringList &pendingTables,
    const TStructureLogEvent &onLog, const TTableProgressCallback &onProgress,
    const TStructureOverallProgress &onOverallProgress,
    const TStructureDatabaseFactory &makeDatabase)
{
    if (pendingTables.isEmpty())
        return true;
    const auto logLine = [&](const QString &text, int kind) {
        if (onLog)
            onLog(text, kind, false);
    };
    logLine(TranslateW(u"!!Aktualisierung der Datenbankstruktur wird durchgeführt"_s), 0);

    TOwnConnection own;
    own.database = makeDatabase ? makeDatabase() : std::make_unique<TZubDbsExe>();
    TZubDbsBase &database = *own.database;
    database.SetConfig(&config);
    // the stored login: the update asks nobody
    database.SetConnectedEx(true, false, true);
    if (!database.IsConnected())
        throw QKException(TranslateW(u"!!Die Datenbank ist nicht verbunden"_s));
    logLine(TranslateW(u"!!Import des Tabelleninhalt geänderter Tabellen"_s), 0);

    const int total = int(pendingTables.size());
    int counter = 1;
    const QString key = UpdateTablesKey.toString();
    while (!pendingTables.isEmpty()) {
        const QString table = pendingTables.first();
        logLine(WideFormat(TranslateW(u"!!%s wird importiert"_s), { table }), 0);
        // The rebuild keeps the rows' time stamps, drops a leftover working
        // copy first and drops its own when it is cancelled or fails.
        if (!RebuildTableThroughCopy(database, table, onProgress)) {
            qCDebug(lcUpdate) << "structure update stopped at" << table;
            return false;
        }
        pendingTables.removeFirst();
        config.WriteStrings(key, pendingTables);
        if (onOverallProgress)
            onOverallProgress(1, counter, total);
        ++counter;
    }
    return true;
}
