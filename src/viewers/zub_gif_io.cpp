#include "viewers/zub_gif_io.h"

#include "viewers/zub_picture_ops.h"

#include "foundation/core/zub_exception.h"

#include <QFile>

#include <gif_lib.h>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace
{

struct GifCloser {
    void operator()(GifFileType *gif) const
    {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

int ReadFromQFile(GifFileType *gif, GifByteType *bytes, int length)
{
    auto *file = static_cast<QFile *>(gif->UserData);
    return int(file->read(reinterpret_cast<char *>(bytes), length));
}

int WriteToQFile(GifFileType *gif, const GifByteType *bytes, int length)
{
    auto *file = static_cast<QFile *>(gif->UserData);
    return int(file->write(reinterpret_cast<const char *>(bytes), length));
}

// Reads the whole file; null on any error.
std::unique_ptr<GifFileType, GifCloser> Slurp(QFile &file)
{
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&file, ReadFromQFile, &error));
    if (!gif || DGifSlurp(gif.get()) != GIF_OK)
        return nullptr;
    return gif;
}

} // namespace

QImage ReadGifFrame(const QString &fileName, TGifInfo &info)
{
    info = TGifInfo();
    QFile file(fileName);
    const auto gif = Slurp(file);
    if (!gif)
        return QImage();
    info.Ok = true;
    info.Frames = gif->ImageCount;
    info.Width = gif->SWidth;
    info.Height = gif->SHeight;
    if (gif->ImageCount < 1 || gif->SWidth <= 0 || gif->SHeight <= 0)
        return QImage();
    const SavedImage &frame = gif->SavedImages[0];
    GraphicsControlBlock gcb;
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(gif.get(), 0, &gcb);
    const ColorMapObject *map = frame.ImageDesc.ColorMap ? frame.ImageDesc.ColorMap : gif->SColorMap;
    if (!map)
        return QImage();
    QList<QRgb> table;
    for (int i = 0; i < map->ColorCount; ++i)
        table.append(qRgb(map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue));
    const int background = gif->SBackGroundColor < table.size() ? gif->SBackGroundColor : 0;
    if (gcb.TransparentColor >= 0 && gcb.TransparentColor < table.size()) {
        info.TransparentIndex = gcb.TransparentColor;
        info.TransparentColor = table.at(gcb.TransparentColor);
    }
    QImage picture(gif->SWidth, gif->SHeight, QImage::Format_Indexed8);
    if (picture.isNull())
        return QImage();
    picture.setColorTable(table);
    picture.fill(info.TransparentIndex >= 0 ? info.TransparentIndex : background);
    const GifImageDesc &d = frame.ImageDesc;
    for (int y = 0; y < d.Height; ++y) {
        const int ty = d.Top + y;
        if (ty < 0 || ty >= picture.height())
            continue;
        uchar *line = picture.scanLine(ty);
        for (int x = 0; x < d.Width; ++x) {
            const int tx = d.Left + x;
            if (tx < 0 || tx >= picture.width())
                continue;
            const int index = frame.RasterBits[qsizetype(y) * d.Width + x];
            if (index == info.TransparentIndex || index >= table.size())
                continue;
            line[tx] = uchar(index);
        }
    }
    return picture;
}

TGifInfo ReadGifInfo(const QString &fileName)
{
    TGifInfo info;
    ReadGifFrame(fileName, info);
    return info;
}

void WriteGif(const QImage &picture, int transparentIndex, const QString &fileName)
{
    QImage indexed = picture;
    if (indexed.format() != QImage::Format_Indexed8 || indexed.colorCount() > 256)
        indexed = ReduceTo8(picture.convertToFormat(QImage::Format_RGB888), 256);
    if (indexed.isNull())
        throw QKException(u"GIF: "_s + fileName);
    QList<QRgb> table = indexed.colorTable();
    int bits = 1;
    while ((1 << bits) < table.size())
        ++bits;
    while (table.size() < (1 << bits))
        table.append(qRgb(0, 0, 0));
    std::vector<GifColorType> colours(table.size());
    for (qsizetype i = 0; i < table.size(); ++i)
        colours[i] = { GifByteType(qRed(table[i])), GifByteType(qGreen(table[i])),
            GifByteType(qBlue(table[i])) };

    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw QKException(fileName + u": "_s + file.errorString());
    int error = 0;
    GifFileType *gif = EGifOpen(&file, WriteToQFile, &error);
    if (!gif)
        throw QKException(fileName + u": "_s + QString::fromUtf8(GifErrorString(error)));
    ColorMapObject *map = GifMakeMapObject(int(colours.size()), colours.data());
    bool ok = map != nullptr;
    EGifSetGifVersion(gif, true);
    ok = ok && EGifPutScreenDesc(gif, indexed.width(), indexed.height(), bits, 0, map) == GIF_OK;
    if (ok && transparentIndex >= 0 && transparentIndex < table.size()) {
        GraphicsControlBlock gcb;
        gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
        gcb.UserInputFlag = false;
        gcb.DelayTime = 0;
        gcb.TransparentColor = transparentIndex;
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&gcb, extension);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_OK;
    }
    ok = ok
        && EGifPutImageDesc(gif, 0, 0, indexed.width(), indexed.height(), false, nullptr)
            == GIF_OK;
    for (int y = 0; ok && y < indexed.height(); ++y)
        ok = EGifPutLine(gif, const_cast<GifPixelType *>(indexed.constScanLine(y)), indexed.width())
            == GIF_OK;
    GifFreeMapObject(map);
    if (EGifCloseFile(gif, &error) != GIF_OK)
        ok = false;
    file.close();
    if (!ok || file.error() != QFileDevice::NoError) {
        QFile::remove(fileName);
        throw QKException(fileName + u": "_s + QString::fromUtf8(GifErrorString(error) ? GifErrorString(error) : "GIF"));
    }
}
