#pragma once

// The part history without a window: which material numbers replaced a part
// (newer parts) and which it replaced (older parts), read from the HISTORY
// table. Each step is one row from the older part (H_MATNR_A, H_MVER_A) to
// the newer part (H_MATNR_N, H_MVER_N). The options are read from the
// catalogue's configuration below the history page's key.

#include <QString>
#include <QStringView>

class TZubConfig;
class TZubDbsBase;
class TZubRecords;

namespace PartHistory
{
// The history page's key; its options lie below it.
inline constexpr QStringView PageKey = u"DATABASE\\RelatedInfo\\Stueckliste\\History";
inline constexpr QStringView ShowOlderPartsOption = u"\\Options\\ShowOlderParts";
inline constexpr QStringView ShowNewerPartsOption = u"\\Options\\ShowNewerParts";
inline constexpr QStringView BestHistoryOption = u"\\Options\\BestHistory";
inline constexpr QStringView BackChainUniqueOption = u"\\Options\\HistoryBackChainUnique";
inline constexpr QStringView DetailInfoKey = u"\\DetailInfo";

// The fields of a HISTORY row.
inline constexpr QStringView OldNumber = u"H_MATNR_A";
inline constexpr QStringView OldVersion = u"H_MVER_A";
inline constexpr QStringView NewNumber = u"H_MATNR_N";
inline constexpr QStringView NewVersion = u"H_MVER_N";
inline constexpr QStringView Kind = u"H_TYPE";
inline constexpr QStringView Quantity = u"H_MENGE";
inline constexpr QStringView Orderable = u"H_BESTFLAG";
inline constexpr QStringView CountsBack = u"H_BACKFLAG";

// The HISTORY rows whose two key fields hold the part, in the order read.
void ReadRows(TZubDbsBase &database, QStringView numberField, QStringView versionField,
    const QString &number, const QString &version, TZubRecords &rows);
} // namespace PartHistory

// Deletes, from the last to the first, every row whose H_BACKFLAG field
// exists and reads false: such a step does not count looking back.
void RemoveBackRows(TZubRecords &rows);

// The attribute "Visible" of the history page's key (default true).
bool IsHistoryPageEnabled(TZubConfig &config);

// Whether HISTORY rows name the part as the newer part (rows that do not
// count looking back left out). With checkUnique, unique stays true only
// when every part on the way back has at most one such row; a chain that
// comes back to a part already passed ends the walk there.
bool HasOlderParts(TZubDbsBase &database, const QString &number, const QString &version,
    bool &unique, bool checkUnique);

// Whether the part has older parts (when asked and the option ShowOlderParts
// is on; with HistoryBackChainUnique only along a chain of single
// predecessors) or, when none, newer parts (when asked and ShowNewerParts is
// on).
bool HasHistory(TZubDbsBase &database, const QString &number, const QString &version,
    bool older, bool newer);

// HasHistory in the directions the options ShowOlderParts (default true)
// and ShowNewerParts (default false) name.
bool HasConfiguredHistory(TZubDbsBase &database, const QString &number, const QString &version);

// The version to ask the history about for a part number given without one:
// empty when a HISTORY row of the number in that direction has no version,
// else the first version (in text order) for which HasHistory answers true,
// empty when none does.
QString HistoryVersionOf(TZubDbsBase &database, const QString &number, bool older);
