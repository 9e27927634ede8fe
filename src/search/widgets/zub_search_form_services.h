#pragma once

// What the search forms ask of higher layers, registered at start-up: the
// assembly picker of the parts-list folder (without it the search scope
// cannot be changed), the part-history page that offers newer or older parts
// when a material number finds nothing, and whether the main window can show
// a found row, and whether a found part may be ordered.

#include <QList>
#include <QString>

#include <functional>
#include <utility>

class QWidget;
class TZubDbs;
class TZubRecord;

// Lets the user choose an assembly below the root; true with the chosen
// number, version and caption.
using TAssemblyPickerService = std::function<bool(QString &number, QString &version,
    QString &caption, bool useDisplayFilter, QWidget *owner, const QString &rootNumber,
    const QString &rootVersion, const QString &language, int depthLimit)>;
void SetAssemblyPickerService(TAssemblyPickerService service);
const TAssemblyPickerService &AssemblyPickerService();

// Offers the parts history of the material (newer or older parts); true
// when the user confirmed parts, given as (K_MATNR, K_MVER) pairs.
using TPartHistoryService = std::function<bool(QWidget *owner, const QString &matNr,
    const QString &mVer, bool newer, QList<std::pair<QString, QString>> &confirmed)>;
void SetPartHistoryService(TPartHistoryService service);
const TPartHistoryService &PartHistoryService();

// Whether the main window can show the assembly (the link command "M" in
// check-only mode); without a service every assembly is shown.
using TAssemblyLinkCheckService
    = std::function<bool(const QString &assembly, const QString &version)>;
void SetAssemblyLinkCheckService(TAssemblyLinkCheckService service);
const TAssemblyLinkCheckService &AssemblyLinkCheckService();

// Whether a found part (its KATALOG row; its MAT row when read already, else
// null) may be ordered: the order rules of the orders folder. The service
// gives the question for a batch of hits, with the rules' settings read once
// for them all. Without a service a row with a material whose K_BESTFLAG is
// not false may be.
using TEntryOrderable = std::function<bool(const TZubRecord &row, const TZubRecord *material)>;
using TEntryOrderableService = std::function<TEntryOrderable(TZubDbs &database)>;
void SetEntryOrderableService(TEntryOrderableService service);
const TEntryOrderableService &EntryOrderableService();
