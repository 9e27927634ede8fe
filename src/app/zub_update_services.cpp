/*
 * Keeps one process-wide pointer to the update services and hands out a built-in object that does
 * nothing while none is registered, so callers get a usable reference either way.
 */
#include "app/zub_update_services.h"

#include "app/app_logging.h"

namespace
{

class TNoUpdateServices final : public IZubUpdateServices
{
public:
    bool IsAvailable() const override { return false; }
    bool RunManager(TZubConfig &, int cryptionMode, int mode, const QStringList *,
        TUpdateOutcome &outcome) override
    {
        // Clears what the caller left in the outcome, so that no rebuild follows from old flags.
        outcome = TUpdateOutcome();
        qCInfo(lcApp) << "no update manager is available (cryption mode" << cryptionMode
                      << ", mode" << mode << ")";
        return false;
    }
    bool IsUpdateDue(TZubConfig &, bool &scheduleOnly) override
    {
        scheduleOnly = false;
        return false;
    }
    void UpdateDone(TZubConfig &) override { }
    void RestartSchedule(TZubConfig &) override { }
    int AskForUpdates(TZubConfig &, bool) override { return 0; }
};

// Returns the pointer by reference, so that SetUpdateServices can assign through it; a static
// inside the function exists from its first use, whatever the order of start-up.
IZubUpdateServices *&Registered()
{
    static IZubUpdateServices *services = nullptr;
    return services;
}

} // namespace

IZubUpdateServices &UpdateServices()
{
    static TNoUpdateServices none;
    IZubUpdateServices *services = Registered();
    return services != nullptr ? *services : none;
}

void SetUpdateServices(IZubUpdateServices *services)
{
    Registered() = services;
}
