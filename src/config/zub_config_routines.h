#pragma once

// Free routines on the configuration object for the start-up, the database
// drivers, the parts-list pages and the update importer: whether the
// catalogue database has a version this program opens, whether a database
// server is recent enough, the price switch, the icon of a parts-list level,
// the removal of pseudo-columns from a field layout, the copy of a key
// below USER\CDORG and the name of a key below another.

#include <QString>
#include <QStringView>

class TStuecklistenDescription;
class TStuecklistenFelder;
class TZubConfig;

// Database versions are decimal numbers with a digit or two after the
// point: they compare equal when they agree that far. -1, 0 or 1.
int CompareDatabaseVersions(double a, double b);

// Whether the catalogue database (DATABASE\Version) can be opened: a version
// below MinDatabaseVersion or above CurrentDatabaseVersion shows an error box
// and answers false; in authoring mode a version below
// ConversionDatabaseVersion first advises the conversion (a warning box).
// The start-up runs it after opening the project file and stops opening the
// catalogue when it fails.
bool CheckDatabaseVersion(TZubConfig &config);

// Whether the server's version is at least the lowest supported one (the
// parts compared as numbers); otherwise an error box names both.
bool CheckDbmsVersion(const QString &serverVersion, const QString &lowestVersion);

// DATABASE\Version is 4.6 or more.
bool IsDatabaseVersion46(TZubConfig &config);

// The plug-ins' global parameter "PriceEnabled" when it holds a text (read as
// a Boolean), else VIEWER\Preis\aktiv (default off).
bool IsPriceDisplayActive(TZubConfig &config);

// The icon file of the level of the shared parts-list description (the
// standard level when the name is missing, the first level when there is no
// standard level); empty when there is no level, no icon name or no such
// file.
QString GetLevelIcon(TZubConfig &config, const QString &levelName);
QString GetLevelIcon(const TStuecklistenDescription *levels, const QString &levelName);
// The transparency flag of that level's icon; true when there is no level.
bool IsLevelIconTransparent(TZubConfig &config, const QString &levelName);
bool IsLevelIconTransparent(const TStuecklistenDescription *levels, const QString &levelName);

// Removes, from the last field to the first, every field of the pseudo-tables
// INFO, ZUSATZ and BAUGRUPPEN. Nothing for no layout.
void RemoveSpecialColumns(TStuecklistenFelder *layout);

// Replaces USER\CDORG\<key> by a copy of the key (its value with its type,
// its attributes and, recursively, its sub-keys; the root key without its
// sub-keys), all through the configuration's redirects, in one batch. True.
bool CopyToCdOrg(TZubConfig &config, const QString &key);

// The name of the key or value below the key: "key\name".
inline QString ConfigSubKey(QStringView key, QStringView name)
{
    QString result;
    result.reserve(key.size() + 1 + name.size());
    result += key;
    result += u'\\';
    result += name;
    return result;
}
