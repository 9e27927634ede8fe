/*
 * Keeps pictures that all share one cell size and fills such lists from named pictures. Add brings
 * whatever it gets to the cell size, so the stored images always match the list. The routines
 * without a picture list argument hand the process-wide list to their overloads, which do the
 * work. Setting the size must come before adding, because SetSize empties the list.
 */
#include "ui/zub_pictures_image_list.h"

#include "ui/zub_pictures.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>

TPngImageList::TPngImageList(int width, int height)
    : m_width(std::max(width, 1))
    , m_height(std::max(height, 1))
{
}

void TPngImageList::SetSize(int width, int height)
{
    // The lower bound of 1 also keeps the division by the width in FillImageListFromStrip away
    // from zero.
    m_width = std::max(width, 1);
    m_height = std::max(height, 1);
    m_images.clear();
}

int TPngImageList::Add(const QImage &picture)
{
    const QSize cell(m_width, m_height);
    if (picture.size() == cell) {
        m_images.append(
            picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                              : QImage::Format_RGB32));
        return Count() - 1;
    }
    QImage image(cell, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (!picture.isNull()) {
        // Smaller pictures are not enlarged. In a 16 × 16 cell a 32 × 16 picture shrinks to 16 × 8
        // and is drawn at (0, 4).
        QSize size = picture.size();
        if (size.width() > m_width || size.height() > m_height)
            size.scale(cell, Qt::KeepAspectRatio);
        const QRect target(
            QPoint((m_width - size.width()) / 2, (m_height - size.height()) / 2), size);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, picture);
    }
    m_images.append(image);
    return Count() - 1;
}

void TPngImageList::Delete(int index)
{
    if (index >= 0 && index < Count())
        m_images.removeAt(index);
}

QIcon TPngImageList::Icon(int index) const
{
    return QIcon(QPixmap::fromImage(Image(index)));
}

void FillImageList(TPngImageList &list, const QStringList &names)
{
    FillImageList(NamedPictureList(), list, names);
}

void FillImageList(TNamedPictureList &pictures, TPngImageList &list, const QStringList &names)
{
    // The largest size must be known before the first Add, so the pictures are gathered first. If
    // GetNamedPng raises, the list is still as it was.
    QList<QImage> images;
    images.reserve(names.size());
    int width = 1;
    int height = 1;
    for (const QString &name : names) {
        QImage png;
        pictures.GetNamedPng(name, png);
        width = std::max(width, png.width());
        height = std::max(height, png.height());
        images.append(png);
    }
    list.SetSize(width, height);
    for (const QImage &png : std::as_const(images))
        list.Add(png);
}

void FillImageListFromStrip(TPngImageList &list, const QString &name)
{
    FillImageListFromStrip(NamedPictureList(), list, name);
}

void FillImageListFromStrip(TNamedPictureList &pictures, TPngImageList &list, const QString &name)
{
    const int width = list.Width();
    list.Clear();
    QImage strip;
    pictures.GetNamedPng(name, strip);
    // Only whole frames count: at width 16 a strip 50 wide gives 3 frames, and its last 2 columns
    // are dropped.
    const int frames = strip.width() / width;
    for (int i = 0; i < frames; ++i) {
        QImage frame(width, strip.height(), QImage::Format_RGB32);
        frame.fill(Qt::white);
        QPainter painter(&frame);
        painter.drawImage(-i * width, 0, strip);
        painter.end();
        list.Add(frame);
    }
}

bool AddNamedPictureToImageList(TPngImageList &list, const QString &name)
{
    return AddNamedPictureToImageList(NamedPictureList(), list, name);
}

bool AddNamedPictureToImageList(
    TNamedPictureList &pictures, TPngImageList &list, const QString &name)
{
    // GetNamedPng would deliver "ImgError" for an unknown name, so the name is checked first.
    if (!pictures.HasNamedPicture(name))
        return false;
    QImage png;
    pictures.GetNamedPng(name, png);
    list.Add(png);
    return true;
}
