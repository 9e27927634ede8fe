#pragma once

// A list of PNG pictures of one size, the store behind the icons of tool
// bars, trees and grids, and the routines that fill it with named pictures.

#include <QIcon>
#include <QImage>
#include <QList>
#include <QSize>
#include <QStringList>

class TNamedPictureList;

// Every picture of the list has the list's size: a picture of another size
// is centred on a transparent cell of that size, scaled down (keeping its
// proportions) when it is larger.
class TPngImageList
{
public:
    explicit TPngImageList(int width = 16, int height = 16);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // A new size empties the list, since all its pictures share one size.
    void SetSize(int width, int height);

    int Count() const { return int(m_images.size()); }
    void Clear() { m_images.clear(); }
    // Adds the picture and returns its index.
    int Add(const QImage &picture);
    void Delete(int index);
    // The picture at the index, in the list's size (ARGB32 premultiplied or,
    // for opaque pictures, RGB32).
    const QImage &Image(int index) const { return m_images.at(index); }
    // The picture as an icon (needs a QGuiApplication).
    QIcon Icon(int index) const;

private:
    int m_width;
    int m_height;
    QList<QImage> m_images;
};

// Empties the list, sizes it to the largest of the named pictures and adds
// them in the given order (names not in the picture list as "ImgError").
void FillImageList(TPngImageList &list, const QStringList &names);
void FillImageList(TNamedPictureList &pictures, TPngImageList &list, const QStringList &names);
// Cuts the named picture strip into frames of the list's width: frame i is
// the strip's part from i × width, drawn on white, as an opaque picture of
// the strip's height. The list is emptied first.
void FillImageListFromStrip(TPngImageList &list, const QString &name);
void FillImageListFromStrip(TNamedPictureList &pictures, TPngImageList &list, const QString &name);
// Adds the named picture and answers true; false when the name is not in the
// picture list.
bool AddNamedPictureToImageList(TPngImageList &list, const QString &name);
bool AddNamedPictureToImageList(
    TNamedPictureList &pictures, TPngImageList &list, const QString &name);
