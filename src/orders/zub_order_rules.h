#pragma once

// Whether a catalogue row may be ordered at all. The parts lists and the
// search results ask it for every row to show the basket symbol and to allow
// the order command; the basket asks it again before it takes a row.
//
// A row is orderable when its parts-list level is not one of the levels
// "DATABASE\Bestellung\PartListTypesNoOrder" names (a level the catalogue
// does not configure counts as the standard level) and its material's
// M_BESTFLAG reads true; with "DATABASE\Bestellung\BestellStkLst" the row's
// own K_BESTFLAG must read true as well. A row without a material row, or
// whose material row has no M_BESTFLAG, is not orderable.

#include <QString>

class TZubDbs;
class TZubRecord;

// row: the KATALOG row (K_VARI, K_VER, K_MATNR, K_MVER, K_BESTFLAG).
// material: its MAT row when the caller has read it already (with M_BESTFLAG),
// else null and the MAT row is read here. level: the row's parts-list level
// when levelGiven is set; otherwise the level of the row's assembly is read.
// Database errors reach the caller.
bool IsOrderable(TZubDbs &database, const TZubRecord &row, const TZubRecord *material,
    const QString &level, bool levelGiven);
