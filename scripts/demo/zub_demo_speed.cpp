/*
 * Gives one shared material a row in a fixed number of depth-3 assemblies of a content already
 * built in memory.
 */
#include "zub_demo_speed.h"

#include "zub_demo_content.h"

using namespace Qt::StringLiterals;

void AddDemoCommonPart(TDemoContent &content)
{
    std::vector<size_t> units;
    for (size_t i = 0; i < content.Assemblies.size(); ++i) {
        if (content.Assemblies[i].Depth == 3)
            units.push_back(i);
    }
    // Left before the first change, so a small content is never extended halfway.
    if (int(units.size()) < ZubDemo::CommonPartAssemblies || content.Materials.empty())
        return;
    for (int u = 0; u < ZubDemo::CommonPartAssemblies; ++u) {
        TDemoAssembly &assembly = content.Assemblies[units[size_t(u)]];
        TDemoRow row;
        // Numbered behind the existing rows: an assembly with 12 rows gets row 13.
        row.Lfdnr = int(assembly.Rows.size()) + 1;
        row.Pos = QString::number(row.Lfdnr);
        row.Material = 0;
        row.Quantity = u"4"_s;
        assembly.Rows.push_back(row);
        // the content's own rule: a list of more than 30 rows has two sheets
        assembly.Sheets = assembly.Rows.size() > 30 ? 2 : 1;
    }
}
