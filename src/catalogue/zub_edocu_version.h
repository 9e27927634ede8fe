#pragma once

// The catalogue database versions (DATABASE\Version) from which the
// electrical schematics' tables and fields exist:
//   4.8  schematics exist at all
//   5.5  hotspots carry a link type and a description
//   5.6  a schematic carries a data version; from data version 2 its display
//        texts are text ids translated through ETRANS
//   6.1  parts-list rows carry equipment identifiers (KATALOG.K_BMK)
// Every folder that reads or writes the schematic tables (the schematics
// themselves, the price import, the parts lists) asks here.

#include <QtGlobal>

class TZubConfig;

namespace EDocuVersion
{
inline constexpr double Schematics = 4.8;
inline constexpr double HotspotLinkTypes = 5.5;
inline constexpr double DataVersions = 5.6;
inline constexpr double EquipmentIds = 6.1;
// The data version from which display texts are text ids.
inline constexpr qint64 TranslatedData = 2;
} // namespace EDocuVersion

// The catalogue database version is at least the given one.
bool EDocuVersionAtLeast(TZubConfig &config, double version);

// Schematics are available from database version 4.8.
bool EDocuAvailable(TZubConfig &config);
