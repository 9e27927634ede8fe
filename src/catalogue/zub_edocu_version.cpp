#include "catalogue/zub_edocu_version.h"

#include "config/zub_config.h"

namespace
{

// Versions are stored as decimal texts; a little slack keeps 4.8 at 4.8.
constexpr double VersionSlack = 1e-9;

} // namespace

bool EDocuVersionAtLeast(TZubConfig &config, double version)
{
    return config.GetDatabaseVersion() >= version - VersionSlack;
}

bool EDocuAvailable(TZubConfig &config)
{
    return EDocuVersionAtLeast(config, EDocuVersion::Schematics);
}
