#pragma once

// The substitution mark of many parts-list places at once: whether each has
// a substitution chain (its position, else its material in the assembly,
// else its material), answered as the single question of each place would
// be, but read once per assembly and by batches of material keys instead of
// up to three statements a place.

#include <QString>

#include <vector>

class TZubDbsBase;

struct TSubstPlace {
    QString Vari;
    QString Ver;
    QString Lfdnr;
    QString Matnr;
    QString Mver;
};

// One answer per place, in the order of the places. With listed the places
// are parts-list rows of their assemblies with the key values the catalogue
// holds (a loaded parts list's): the material chains of such rows are read
// in one statement per assembly, joined to its rows, instead of by batches
// of material keys.
std::vector<bool> ReadSubstitutionMarks(
    TZubDbsBase &database, const std::vector<TSubstPlace> &places, bool listed = false);
