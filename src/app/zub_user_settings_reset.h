#pragma once

// Puts the user's own settings back to the state of a new installation: the
// column widths and alignments of the windows, and the other user data of the
// user configuration file. Display filters that the catalogue locks keep
// their state through the reset.

#include <functional>

class IZubFilterPlugins;
class TZubConfig;
class TZubDbsBase;
class TZubFilter;
class TZubUserSettings;

struct TUserSettingsResetParts {
    bool ColumnSettings = true; // column widths and alignments
    bool OtherSettings = true; // the other user data
};

// What the reset works on. The filter's change signal is blocked while the
// reset runs; Disconnect runs first and Reconnect last, also after a failure.
struct TUserSettingsResetTarget {
    TZubConfig *Config = nullptr;
    TZubUserSettings *UserSettings = nullptr;
    TZubFilter *Filter = nullptr; // the live display filter (may be null)
    IZubFilterPlugins *FilterPlugins = nullptr;
    std::function<void()> Disconnect;
    std::function<void()> Reconnect;
};

// The target of an open catalogue: its configuration, display filter and
// connection.
TUserSettingsResetTarget ResetTargetOf(
    TZubDbsBase &dbs, TZubUserSettings *settings, IZubFilterPlugins *plugins);

// Runs the reset. Errors of the configuration or the filter reach the caller
// (after the database is reopened); settings already reset stay reset.
void ResetUserSettings(const TUserSettingsResetTarget &target, TUserSettingsResetParts parts);

// The user's data of the user configuration back to the project's: the keys
// the project file gives every new user and the filter values, copied again.
void ResetUserData(TZubConfig &config);
