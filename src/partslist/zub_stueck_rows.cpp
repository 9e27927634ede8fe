/*
 * Keeps a row's raw and display lists equally long and measures how far its icons reach.
 */
#include "partslist/zub_stueck_rows.h"

#include <algorithm>

void TStueckRow::Resize(int columns)
{
    // A negative count empties both lists.
    columns = std::max(columns, 0);
    // new columns are empty texts
    Values.resize(columns);
    Texts.resize(columns);
}

int TStueckRow::IconWidth() const
{
    if (Icons.isEmpty())
        return 0;
    const TImagePosRec &last = Icons.constLast();
    return last.Position + last.Picture.width();
}
