#pragma once

// One picture of a strip of small row pictures (the icon cell of a parts-list
// row, the stripes of the substitution graph): its name, the picture, where it
// starts in the strip, whether it belongs to a picture container, and the
// plug-in icon it stands for.

#include <QByteArray>
#include <QImage>

struct TImagePosRec {
    // The picture's name; empty for a plug-in picture.
    QByteArray Name;
    QImage Picture;
    // Horizontal position (left edge) in the strip, in pixels.
    int Position = 0;
    // 0: the picture belongs to the strip; otherwise it is shared with a
    // picture container.
    quint8 SharedPicture = 0;
    // The plug-in icon number; -1 for a named picture.
    int PluginIconNumber = 0;
};
