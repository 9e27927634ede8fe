#pragma once

// Small steps the reference rules of the catalogue records share.

#include <QString>

#include <functional>

class TZubDbsBase;
class TZubRecord;

// False for an empty key; true for the catalogue root ("0", empty version);
// otherwise whether the assembly's head row exists.
bool AssemblyExists(TZubDbsBase &database, const QString &kVari, const QString &kVer);
// Runs the work inside a nested transaction: committed when it returns,
// rolled back and passed on when it raises.
void InTransaction(TZubDbsBase &database, const std::function<void()> &work);
// Deletes one KATALOG row by K_VARI, K_VER and K_LFDNR.
void DeleteKatalogRow(TZubDbsBase &database, const TZubRecord &row);
