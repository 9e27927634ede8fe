#pragma once

// What the configuration asks of the catalogue search: the wildcard flags of
// searches, read from the search settings. The search folder registers its
// own implementation at start-up; until then the default reads the flags the
// way the settings store them.

#include <QtGlobal>

class IZubConfigNat;

// The wildcard flags of searches.
namespace WildcardFlag
{
inline constexpr int AtStart = 0x01; // a wildcard in front of the search text
inline constexpr int AtEnd = 0x02; // a wildcard after it
inline constexpr int NoAuto = 0x04; // no automatic wildcard
inline constexpr int SpaceToWildcard = 0x08; // blanks become wildcards
} // namespace WildcardFlag

class IZubSearchSettings
{
public:
    virtual ~IZubSearchSettings();
    // The wildcard flags of the searches of the configuration.
    virtual int GetWildcardSettings(IZubConfigNat &config) = 0;
};

// The settings in force (never null).
IZubSearchSettings &SearchSettings();
// Installs an implementation (not owned; it must outlive its use); nullptr
// restores the default.
void SetSearchSettings(IZubSearchSettings *settings);

// The flags as stored: with DATABASE\Suche\SucheSchnell present, 6 when it is
// true and 15 when false; otherwise the Booleans WildCardStart, WildCardEnd,
// NoAutoWildCard and SpaceToWildCard below DATABASE\Suche\WildcardSettings.
int ReadWildcardSettings(IZubConfigNat &config);
