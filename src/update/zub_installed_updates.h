#pragma once

// Three small operations the update import, the update managers, the report
// windows and the main window share: storing the list of installed updates,
// deciding whether data changed by updates is marked, and preparing the local
// folder of update reports.

#include <QString>
#include <QStringList>

class TZubConfig;

// The project file's list of the installed updates' numbers.
inline constexpr QStringView InstalledUpdatesKey = u"BROVAN\\Update\\UpdateList";
// The shared store of update reports the user may name.
inline constexpr QStringView DestUpdateReportFolderKey = u"USER\\Update\\DestUpdateReportFolder";

// Sorts the numbers in place in natural order and stores them as
// BROVAN\Update\UpdateList, in one batch of changes.
void StoreInstalledUpdates(TZubConfig &config, QStringList &numbers);

// Whether data changed by updates is marked: the user's own choice
// (USER\Update\MitUpdateMarks) when BROVAN\Update\MitUpdateMarksCanUserChange
// (default on) allows it and the user has made one, else the catalogue's
// BROVAN\Update\MitUpdateMarks (default off).
bool IsUpdateMarksOn(TZubConfig &config);

// <folder of the project file>/UpdateReports: one sub-folder per update
// number, each holding UpdateReport.html.
QString GetUpdateReportFolder(TZubConfig &config);

// Creates the report folder when it is missing. When it is empty and the
// user names a shared store (USER\Update\DestUpdateReportFolder) whose
// "update" folder holds reports, those are copied in. A folder that cannot be
// made or files that cannot be copied are logged; the reports then stay as
// they are.
void PrepareUpdateReportFolder(TZubConfig &config);

class TZubUpdateItem;

// The highest number installed of each kind: <key>\<kind letter>.
inline constexpr QStringView HighestInstalledKey = u"BROVAN\\Update\\HighestInstalled";

// Keeps the number as the highest installed of the kind when it is above
// the one kept (natural order).
void RecordHighestInstalled(TZubConfig &config, const QString &kind, const QString &number);

// Why the item may not be installed: its number is at or below the highest
// installed of its kind and its signed row does not mark it as a
// re-installation. Empty when it may.
QString ReplayRefusal(TZubConfig &config, const TZubUpdateItem &item);
