/*
 * Answers which wildcard flags a search uses, through one process-wide settings object that can be
 * replaced. Without a replacement the built-in object passes the question to ReadWildcardSettings,
 * which reads the configuration anew on each call.
 */
#include "config/zub_search_settings.h"

#include "config/zub_config_nat_intf.h"

using namespace Qt::StringLiterals;

IZubSearchSettings::~IZubSearchSettings() = default;

namespace
{

class TDefaultSearchSettings : public IZubSearchSettings
{
public:
    int GetWildcardSettings(IZubConfigNat &config) override { return ReadWildcardSettings(config); }
};

TDefaultSearchSettings g_defaultSettings;
IZubSearchSettings *g_settings = nullptr;

} // namespace

IZubSearchSettings &SearchSettings()
{
    return g_settings ? *g_settings : g_defaultSettings;
}

void SetSearchSettings(IZubSearchSettings *settings)
{
    g_settings = settings;
}

int ReadWildcardSettings(IZubConfigNat &config)
{
    const QString quick = u"DATABASE\\Suche\\SucheSchnell"_s;
    // Presence alone decides: once this key exists, the four switches below are not read. 6 is
    // AtEnd | NoAuto (2 + 4), 15 sets all four flags.
    if (config.KeyExists(quick))
        return config.ReadBool(quick, false) ? 6 : 15;
    const QString root = u"DATABASE\\Suche\\WildcardSettings\\"_s;
    int flags = 0;
    if (config.ReadBool(root + u"WildCardStart"_s, false))
        flags |= WildcardFlag::AtStart;
    if (config.ReadBool(root + u"WildCardEnd"_s, false))
        flags |= WildcardFlag::AtEnd;
    if (config.ReadBool(root + u"NoAutoWildCard"_s, false))
        flags |= WildcardFlag::NoAuto;
    if (config.ReadBool(root + u"SpaceToWildCard"_s, false))
        flags |= WildcardFlag::SpaceToWildcard;
    return flags;
}
