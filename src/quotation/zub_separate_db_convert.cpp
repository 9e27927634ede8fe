/*
 * Rebuilds a database's tables one by one in the structure of the target version, inside a single
 * configuration update. Cancelling and exceptions both put the old version number back before that
 * update ends.
 */
#include "quotation/zub_separate_db_convert.h"

#include "catalogue/zub_dbs_base.h"
#include "config/zub_config.h"
#include "database/zub_dbs_table_tools.h"
#include "model/zub_data_dictionary.h"
#include "ui/zub_translate.h"

using namespace Qt::StringLiterals;

TConversionResult ConvertSeparateDatabase(TZubDbsBase &database, double targetVersion,
    const TConversionProgress &progress, const TConversionLog &log,
    const TTableRecordHook &onRecord, const QStringList *chosenTables)
{
    TZubConfig &config = database.GetConfig();
    // Read before the target is set, as both ways out of an unfinished run need it.
    const double oldVersion = config.GetDatabaseVersion();
    // the project file sees the new version only after the last table: the
    // batch writes it once, at its end, and a run that does not finish puts
    // the old version back before
    config.BeginUpdate();
    bool finished = false;
    try {
        // Set before the description is read, so that the dictionary is asked for under the target
        // version.
        config.SetDatabaseVersion(targetVersion);
        TZubDataBaseDescription target;
        config.GetDataBaseDescription(target);
        const int count = target.TableCount();
        if (log)
            log(TranslateW(u"!!Daten werden importiert"_s), 0);
        bool cancelled = false;
        for (int i = 0; i < count && !cancelled; ++i) {
            const TZubDataBaseTable *table = target.GetTable(i);
            // A table outside the choice is skipped only if it exists; a missing one is still
            // created.
            if (chosenTables && !chosenTables->contains(table->Name, Qt::CaseInsensitive)
                && database.TableExists(table->Name))
                continue;
            const QString caption = table->GetCaption();
            if (log)
                log(caption, 0);
            if (progress && progress(caption, i, count)) {
                cancelled = true;
                break;
            }
            const bool done = RebuildTableThroughCopy(database, table->Name,
                [&](bool &cancel, int rowsDone, const QString &, int rowsTotal) {
                    Q_UNUSED(rowsDone);
                    Q_UNUSED(rowsTotal);
                    // Reports the table's index, not its rows, so progress advances table by table
                    // while cancelling stays possible within one.
                    if (progress && progress(caption, i, count))
                        cancel = true;
                },
                onRecord);
            cancelled = !done;
        }
        if (cancelled) {
            config.SetDatabaseVersion(oldVersion);
        } else {
            finished = true;
            // The closing call has an empty caption and the full count; its answer is ignored, as
            // nothing is left to cancel.
            if (progress)
                progress(QString(), count, count);
        }
    } catch (...) {
        // Must come before EndUpdate, or the batch would write the target version for an
        // unfinished conversion.
        config.SetDatabaseVersion(oldVersion);
        config.EndUpdate();
        throw;
    }
    config.EndUpdate();
    return finished ? TConversionResult::Converted : TConversionResult::Cancelled;
}
