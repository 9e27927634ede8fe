#pragma once

// The files of the local user database "ZQLocal" of the H2 driver, which
// holds the user data tables (orders, notes, prices and the like) in the
// folder the configuration names (TZubConfig::GetH2LocalDirectory). When
// that folder cannot be written (a catalogue started from a CD) the start-up
// moves the local database into a folder of the user; these are the file
// operations it uses for that:
//
//     if (IsLocalDatabaseReadOnly(config)) {
//         if (!LocalDatabaseExistsFor(config, userFolder))
//             CopyLocalDatabase(config, configuredFolder, userFolder);
//         else
//             UpdateLocalPrices(&dbs, config, configuredFolder, userFolder);
//         config.SetH2LocalDirectory(userFolder);
//     }
//
// Everything but IsLocalDatabaseReadOnly acts only when the configured
// database kind is "H2Database". Comparing price tables opens the databases
// through the program's database object, so the drivers must be registered
// (RegisterDatabaseDrivers).

#include <QString>

class TZubConfig;
class TZubDbsBase;

namespace localdb
{
inline constexpr char16_t Name[] = u"ZQLocal";
inline constexpr char16_t H2Kind[] = u"H2Database";
} // namespace localdb

// Whether the configured local folder (default: the catalogue's data folder)
// cannot be written: the folder itself, or, with the kind "H2Database", a
// file "ZQLocal.*.*" in it that is read-only. An empty folder: false.
bool IsLocalDatabaseReadOnly(TZubConfig &config);
// The folder holds a local database ("ZQLocal.mv.db").
bool LocalDatabaseExists(const QString &folder);
bool LocalDatabaseExistsFor(TZubConfig &config, const QString &folder);
// Copies the files "ZQLocal.*.*" and the large-object files of
// "ZQLocal.lobs.db" from the source folder into the target folder (created
// when missing). A file that cannot be copied raises.
void CopyLocalDatabase(TZubConfig &config, const QString &source, const QString &target);
// Replaces the price table PREISE of the target's local database by the
// source's when the source's prices are newer (CopyTableIfNewer). The
// database object is not used.
void UpdateLocalPrices(
    TZubDbsBase *dbs, TZubConfig &config, const QString &source, const QString &target);
// When the target folder holds a local database and the source's table is
// newer (IsSourceTableNewer), the target's rows of the table are replaced by
// the source's. Failures of the copy raise.
void CopyTableIfNewer(
    TZubConfig &config, const QString &table, const QString &source, const QString &target);
// Whether the source's table has rows and, for PREISE, whether its price
// stamp is later than that of the target's local database; true when the
// target cannot be opened.
// Any failure (the source cannot be opened, the table is missing) answers
// false. The configured local folder is the same afterwards.
bool IsSourceTableNewer(
    TZubConfig &config, const QString &table, const QString &source, const QString &target);

