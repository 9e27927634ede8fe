/*
 * Connects the update code to its windows through one registered service object and two callbacks.
 * RegisterUpdateManagerServices installs them; later calls open dialogs or load the reminder
 * schedule from the given configuration. In non-interactive runs the calls that would open a
 * window return without one, because nobody could close it.
 */
#include "app/widgets/zub_update_manager_services.h"

#include "app/app_logging.h"
#include "app/widgets/zub_main_window_services.h"

#include "config/zub_config.h"
#include "config/zub_date_slice.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/zub_interaction.h"
#include "update/widgets/zub_ask_for_updates_dlg.h"
#include "update/widgets/zub_update_manager.h"
#include "update/widgets/zub_update_manager_new.h"
#include "update/widgets/zub_update_report_forms.h"
#include "update/zub_update_importer.h"

#include <QApplication>

using namespace Qt::StringLiterals;

namespace
{

// The reminder's settings lie below the catalogue's update section.
const QString ScheduleSection = u"BROVAN\\Update"_s;

} // namespace

bool TZubUpdateManagerServices::IsAvailable() const
{
    return true;
}

bool TZubUpdateManagerServices::RunManager(
    TZubConfig &, int cryptionMode, int mode, const QStringList *pending, TUpdateOutcome &outcome)
{
    // Reset first, so the caller gets a defined outcome even when no manager runs.
    outcome = TUpdateOutcome();
    if (IsNonInteractive()) {
        qCInfo(lcApp) << "the update manager is not shown: nobody can see it";
        return false;
    }
    QWidget *owner = GetMainForm();
    // Only mode 1 takes the pending list; mode 0 has its own manager without it. Any other value,
    // such as 2, is logged and returns false.
    if (cryptionMode == 1) {
        ExecuteUpdateManager(owner, mode, outcome.DataUpdated, pending, outcome.MarksChanged);
        return true;
    }
    if (cryptionMode == 0) {
        ExecuteUpdateManagerMode0(owner, mode, outcome.DataUpdated, outcome.MarksChanged);
        return true;
    }
    qCInfo(lcApp) << "no update manager for cryption mode" << cryptionMode;
    return false;
}

bool TZubUpdateManagerServices::IsUpdateDue(TZubConfig &config, bool &scheduleOnly)
{
    TQKDateSlice schedule(&config);
    schedule.Load(ScheduleSection);
    scheduleOnly = schedule.Reset();
    // Asked after Reset, so the answer reflects the schedule as Reset leaves it.
    return schedule.IsDue();
}

void TZubUpdateManagerServices::UpdateDone(TZubConfig &config)
{
    TQKDateSlice schedule(&config);
    schedule.Load(ScheduleSection);
    schedule.StoreUpdate(QString());
}

void TZubUpdateManagerServices::RestartSchedule(TZubConfig &config)
{
    UpdateDone(config);
}

int TZubUpdateManagerServices::AskForUpdates(TZubConfig &, bool scheduleOnly)
{
    if (IsNonInteractive())
        return 0;
    // The leading :: is needed, since the member of the same name hides the free function.
    return ::AskForUpdates(GetMainForm(), scheduleOnly);
}

void RegisterUpdateManagerServices()
{
    // Static because only its address is handed over, which must stay valid after this function
    // returns.
    static TZubUpdateManagerServices services;
    SetUpdateServices(&services);
    // the reports of a run's data updates, over the update manager
    SetUpdateReportsDisplay([](TZubConfig &, const QStringList &numbers) {
        if (IsNonInteractive())
            return;
        // Owned by the topmost modal window, or else by the main form, so the reports are not
        // blocked behind an open dialog.
        QWidget *owner = QApplication::activeModalWidget();
        ShowUpdateReportsNew(owner != nullptr ? owner : GetMainForm(), &numbers);
    });
    MainWindowFactories().updateReport = [](QWidget *owner, bool newer) {
        if (IsNonInteractive()) {
            qCInfo(lcApp) << "the update reports are not shown: nobody can see them";
            return;
        }
        if (newer)
            ShowUpdateReportsNew(owner, nullptr);
        else
            ShowUpdateReports(owner, nullptr);
    };
}
