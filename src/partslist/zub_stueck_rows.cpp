#include "partslist/zub_stueck_rows.h"

#include <algorithm>

void TStueckRow::Resize(int columns)
{
    columns = std::max(columns, 0);
    while (Values.size() < columns)
        Values.append(QString());
    while (Texts.size() < columns)
        Texts.append(QString());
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
