/*
 * Resets column settings, other user data or both, while the database is disconnected and the live
 * filter is silent. ResetUserSettings first loads a copy of the filter state, then resets the
 * parts asked for, and reconnects at the end or after an exception. The copy gives locked filters
 * their state back once the user file has been refreshed and the live filter has gone to its
 * defaults.
 */
#include "app/zub_user_settings_reset.h"

#include "catalogue/zub_dbs_base.h"
#include "catalogue/zub_filter.h"
#include "config/zub_api_global_params.h"
#include "config/zub_config.h"
#include "config/zub_user_settings.h"

#include <QSignalBlocker>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

// The two callbacks hold a reference to dbs, so the target must not outlive the catalogue it was
// made from.
TUserSettingsResetTarget ResetTargetOf(
    TZubDbsBase &dbs, TZubUserSettings *settings, IZubFilterPlugins *plugins)
{
    TUserSettingsResetTarget target;
    target.Config = &dbs.GetConfig();
    target.UserSettings = settings;
    target.Filter = dbs.GetFilter();
    target.FilterPlugins = plugins;
    target.Disconnect = [&dbs] { dbs.SetConnected(false); };
    target.Reconnect = [&dbs] { dbs.SetConnected(true); };
    return target;
}

void ResetUserData(TZubConfig &config)
{
    // The caches go after the refresh, so that later reads do not meet values cached before it.
    config.RefreshUserConfigFile();
    config.ClearCaches();
}

namespace
{

// Gives the live type the kept copy's state; true when that changed it.
bool TakeState(TZubFilterTyp &live, const TZubFilterTyp &kept)
{
    if (live.FilterAktiv == kept.FilterAktiv && live.FilterValue == kept.FilterValue)
        return false;
    live.FilterAktiv = kept.FilterAktiv;
    live.FilterValue = kept.FilterValue;
    return true;
}

// The order matters: the user file is refreshed, the live filter reads it and goes to its
// defaults, and only then are the locked types copied back, since the earlier steps would
// overwrite them.
void ResetOtherSettings(
    const TUserSettingsResetTarget &target, const TZubFilter *kept, const QStringList &lockedNames)
{
    TZubConfig &config = *target.Config;
    ResetUserData(config);
    TZubFilter *filter = target.Filter;
    if (!filter)
        return;
    filter->LoadFromConfig(&config, target.FilterPlugins, TZubFilter::UserStateSection.toString());
    // Types not locked by name go back to the project's state; hidden types
    // (locked by the catalogue) stay on.
    filter->ResetToDefaults(&config, false, false);
    if (kept) {
        // Types locked by name get their kept state back whether it was on or off; a name missing
        // in either filter is skipped.
        for (const QString &name : lockedNames) {
            TZubFilterTyp *live = filter->FindFilterTyp(name);
            const TZubFilterTyp *copy = kept->FindFilterTyp(name);
            if (live && copy)
                TakeState(*live, *copy);
        }
        // Hidden types are copied back only when the kept copy had them active, so an inactive
        // copy does not switch off a type that the reset left on.
        for (int i = 0; i < filter->FilterTypCount(); ++i) {
            TZubFilterTyp *live = filter->GetFilterTyp(i);
            const TZubFilterTyp *copy = kept->FindFilterTyp(live->Filtername);
            if (live->FilterHidden && copy && copy->FilterAktiv)
                TakeState(*live, *copy);
        }
    }
    // The reset state is what the user file keeps from now on, also for the
    // types that only went back to their defaults.
    if (filter->Enabled())
        filter->SaveUserState(config, TZubFilter::UserStateSection.toString());
}

} // namespace

void ResetUserSettings(const TUserSettingsResetTarget &target, TUserSettingsResetParts parts)
{
    if (!target.Config || (!parts.ColumnSettings && !parts.OtherSettings))
        return;
    TZubConfig &config = *target.Config;

    // The locked filters as they are now.
    std::unique_ptr<TZubFilter> kept;
    // This copy has to be loaded before ResetUserData refreshes the user file it is read from. It
    // holds the state saved in the configuration, not unsaved changes of the live filter.
    QStringList lockedNames;
    if (parts.OtherSettings && target.Filter) {
        GetApiGlobalParam(u"LockedFilter"_s, lockedNames);
        kept = std::make_unique<TZubFilter>();
        kept->LoadFromConfig(
            &config, target.FilterPlugins, TZubFilter::UserStateSection.toString());
    }

    // Optional, so that the blocker can be lifted by hand before Reconnect; the filter's signals
    // work again by the time the database opens.
    std::optional<QSignalBlocker> quiet;
    if (target.Filter)
        quiet.emplace(target.Filter);
    if (target.Disconnect)
        target.Disconnect();
    const auto reconnect = [&] {
        quiet.reset();
        if (target.Reconnect)
            target.Reconnect();
    };
    try {
        if (parts.ColumnSettings && target.UserSettings) {
            TZubUserSettings &settings = *target.UserSettings;
            // In authoring mode the settings are just emptied; otherwise they are reset in the
            // configuration and loaded again from there.
            if (config.IsAuthoringMode()) {
                settings.Clear();
            } else {
                settings.Reset(config);
                settings.Load(config);
            }
        }
        if (parts.OtherSettings)
            ResetOtherSettings(target, kept.get(), lockedNames);
    } catch (...) {
        // The connection comes back before the error travels on, so the caller does not handle it
        // with a closed database.
        reconnect();
        throw;
    }
    reconnect();
}
