/*
 * Decodes the first frame of a GIF into an 8-bit picture through giflib, and writes a picture back
 * as a one-frame GIF. Reading by name opens the file and hands it to the device overload, which
 * opens the giflib handle and lets ReadFrames walk the records up to the terminator. The outcome
 * of reading travels in TGifInfo, which is reset at the start, while writing reports failure by
 * exception. The two callbacks link giflib to Qt: the pointer given at opening comes back as
 * UserData.
 */
#include "viewers/zub_gif_io.h"

#include "viewers/viewers_logging.h"
#include "viewers/zub_picture_limit.h"
#include "viewers/zub_picture_ops.h"

#include "foundation/core/zub_exception.h"

#include <QFile>

#include <gif_lib.h>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace
{

// Lets a unique_ptr own the reading handle, so that each return path closes it. The close error is
// dropped because the result of reading is already settled by then.
struct GifCloser {
    void operator()(GifFileType *gif) const
    {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

// A short count or the -1 of a failed read differs from the length asked for, which giflib takes
// as a read error.
int ReadFromDevice(GifFileType *gif, GifByteType *bytes, int length)
{
    auto *device = static_cast<QIODevice *>(gif->UserData);
    return int(device->read(reinterpret_cast<char *>(bytes), length));
}

// UserData is a void pointer, so the cast must name the very type WriteGif passed to EGifOpen, a
// QFile pointer.
int WriteToQFile(GifFileType *gif, const GifByteType *bytes, int length)
{
    auto *file = static_cast<QFile *>(gif->UserData);
    return int(file->write(reinterpret_cast<const char *>(bytes), length));
}

// Reads the GIF's frames one by one: the first is decoded line by line into
// the picture of the screen, the others are only counted (their data is
// skipped without decoding). The screen is checked against the picture-size
// rule before the picture is allocated, so a header of a few bytes cannot ask
// for gigabytes. False (with the reason in info.Error) when the file is
// damaged or too large; true with a null picture when the first frame has
// no colours or there is none.
bool ReadFrames(GifFileType *gif, TGifInfo &info, QImage &picture)
{
    // Stored before the checks, so a refused GIF still tells its size.
    info.Width = gif->SWidth;
    info.Height = gif->SHeight;
    if (gif->SWidth <= 0 || gif->SHeight <= 0) {
        info.Error = u"GIF without screen"_s;
        return false;
    }
    if (!PictureFitsLimit(gif->SWidth, gif->SHeight, 8)) {
        info.Error = PictureTooLargeText(gif->SWidth, gif->SHeight, 8);
        return false;
    }
    GraphicsControlBlock gcb;
    // Stays in force when no control block precedes the first frame; being negative, it fails the
    // range test further down.
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    std::vector<GifPixelType> line;
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    // Each break leaves record at something other than the terminator, and the check after the
    // loop relies on that to recognise damage. A continue goes through the loop condition.
    do {
        if (DGifGetRecordType(gif, &record) != GIF_OK)
            break;
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType *block = nullptr;
            if (DGifGetExtension(gif, &code, &block) != GIF_OK)
                break;
            // the control block before the first frame is that frame's
            if (code == GRAPHICS_EXT_FUNC_CODE && info.Frames == 0 && block)
                DGifExtensionToGCB(block[0], block + 1, &gcb);
            // The remaining sub-blocks must be consumed to reach the next record. giflib sets
            // block to null at the end of the chain, so a block left over means that a read
            // failed.
            while (block && DGifGetExtensionNext(gif, &block) == GIF_OK) { }
            if (block)
                break;
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE)
            continue;
        if (DGifGetImageDesc(gif) != GIF_OK)
            break;
        ++info.Frames;
        const GifImageDesc &d = gif->Image;
        // A frame's own colour table takes precedence over the one shared by the whole file.
        const ColorMapObject *map = d.ColorMap ? d.ColorMap : gif->SColorMap;
        // A first frame without colours is counted and skipped too; later frames do not take its
        // place, so the picture then stays null.
        if (info.Frames > 1 || !map) {
            int codeSize = 0;
            GifByteType *block = nullptr;
            if (DGifGetCode(gif, &codeSize, &block) != GIF_OK)
                break;
            while (block && DGifGetCodeNext(gif, &block) == GIF_OK) { }
            if (block)
                break;
            continue;
        }
        if (d.Width <= 0 || d.Height <= 0)
            break;
        QList<QRgb> table;
        for (int i = 0; i < map->ColorCount; ++i)
            table.append(qRgb(map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue));
        // A background index past the table falls back to entry 0.
        const int background = gif->SBackGroundColor < table.size() ? gif->SBackGroundColor : 0;
        // An index outside the table counts as no transparency: 200 with a table of 16 colours
        // leaves TransparentIndex at -1.
        if (gcb.TransparentColor >= 0 && gcb.TransparentColor < table.size()) {
            info.TransparentIndex = gcb.TransparentColor;
            info.TransparentColor = table.at(gcb.TransparentColor);
        }
        picture = QImage(gif->SWidth, gif->SHeight, QImage::Format_Indexed8);
        if (picture.isNull())
            break;
        picture.setColorTable(table);
        // The frame may cover only part of the screen, and its transparent pixels are not copied
        // below, so both show this fill.
        picture.fill(info.TransparentIndex >= 0 ? info.TransparentIndex : background);
        // Lines come in four passes when the frame is interlaced.
        static constexpr int offsets[] = { 0, 4, 2, 1 };
        static constexpr int jumps[] = { 8, 8, 4, 2 };
        line.resize(size_t(d.Width));
        bool ok = true;
        // With 10 rows the passes bring rows 0 and 8, then 4, then 2 and 6, then 1, 3, 5, 7 and 9.
        // A plain frame enters at pass 3 and so runs once, from row 0 in steps of 1.
        for (int pass = d.Interlace ? 0 : 3; ok && pass < 4; ++pass) {
            const int first = d.Interlace ? offsets[pass] : 0;
            const int jump = d.Interlace ? jumps[pass] : 1;
            for (int y = first; ok && y < d.Height; y += jump) {
                // Decoded before the bounds test, because the rows form one compressed stream: a
                // row outside the screen must still be read to get at the next.
                ok = DGifGetLine(gif, line.data(), d.Width) == GIF_OK;
                const int ty = d.Top + y;
                if (!ok || ty < 0 || ty >= picture.height())
                    continue;
                uchar *target = picture.scanLine(ty);
                for (int x = 0; x < d.Width; ++x) {
                    const int tx = d.Left + x;
                    const int index = line[size_t(x)];
                    if (tx < 0 || tx >= picture.width() || index == info.TransparentIndex
                        || index >= table.size())
                        continue;
                    target[tx] = uchar(index);
                }
            }
        }
        if (!ok)
            break;
    } while (record != TERMINATE_RECORD_TYPE);
    // The whole file has to be walkable: damage in a later frame also discards a first frame that
    // was already decoded.
    if (record != TERMINATE_RECORD_TYPE) {
        picture = QImage();
        info.Error = u"damaged GIF"_s;
        return false;
    }
    // The result is still true here, so a caller must test the picture for null and not rely on
    // info.Ok alone.
    if (picture.isNull())
        info.Error = u"GIF without a frame to show"_s;
    return true;
}

} // namespace

QImage ReadGifFrame(QIODevice *device, TGifInfo &info)
{
    info = TGifInfo();
    int error = 0;
    // DGifOpen already reads the signature and the screen descriptor, so data that is no GIF fails
    // here. Only the giflib handle is released at the end; the device stays open.
    const std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(device, ReadFromDevice, &error));
    if (!gif) {
        info.Error = u"damaged GIF"_s;
        return QImage();
    }
    QImage picture;
    info.Ok = ReadFrames(gif.get(), info, picture);
    return picture;
}

QImage ReadGifFrame(const QString &fileName, TGifInfo &info)
{
    // Needed here as well, since a failed open returns before the device overload does its own
    // reset.
    info = TGifInfo();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        info.Error = file.errorString();
        return QImage();
    }
    QImage picture = ReadGifFrame(&file, info);
    if (!info.Ok)
        qCDebug(lcViewers) << "GIF not read:" << fileName << info.Error;
    return picture;
}

// Costs a full decode of the first frame, whose picture is then dropped.
TGifInfo ReadGifInfo(const QString &fileName)
{
    TGifInfo info;
    ReadGifFrame(fileName, info);
    return info;
}

// transparentIndex counts in the colour table that gets written, which is the picture's own only
// if no reduction takes place.
void WriteGif(const QImage &picture, int transparentIndex, const QString &fileName)
{
    QImage indexed = picture;
    if (indexed.format() != QImage::Format_Indexed8 || indexed.colorCount() > 256)
        indexed = ReduceTo8(picture.convertToFormat(QImage::Format_RGB888), 256);
    if (indexed.isNull())
        throw QKException(u"GIF: "_s + fileName);
    QList<QRgb> table = indexed.colorTable();
    // GIF colour tables hold a power of two of entries, and GifMakeMapObject refuses other counts.
    // Five colours give 3 bits and a table of 8, the last three filled with black; a single colour
    // still gets 1 bit and two entries.
    int bits = 1;
    while ((1 << bits) < table.size())
        ++bits;
    while (table.size() < (1 << bits))
        table.append(qRgb(0, 0, 0));
    std::vector<GifColorType> colours(table.size());
    for (qsizetype i = 0; i < table.size(); ++i)
        colours[i] = { GifByteType(qRed(table[i])), GifByteType(qGreen(table[i])),
            GifByteType(qBlue(table[i])) };

    // Opening empties an existing file, so the conversion comes first: a picture that cannot be
    // converted leaves the old file untouched.
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw QKException(fileName + u": "_s + file.errorString());
    int error = 0;
    GifFileType *gif = EGifOpen(&file, WriteToQFile, &error);
    if (!gif)
        throw QKException(fileName + u": "_s + QString::fromUtf8(GifErrorString(error)));
    ColorMapObject *map = GifMakeMapObject(int(colours.size()), colours.data());
    // Once ok is false the remaining writing steps are skipped, but control still reaches the
    // freeing of the map and the closing of the handle.
    bool ok = map != nullptr;
    // Must precede the screen descriptor, because the version is written along with it.
    EGifSetGifVersion(gif, true);
    ok = ok && EGifPutScreenDesc(gif, indexed.width(), indexed.height(), bits, 0, map) == GIF_OK;
    // The control block applies to the image that follows it, so it has to go out before the image
    // descriptor.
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
    // Row by row, since QImage pads its rows to four bytes and giflib must get only the width.
    for (int y = 0; ok && y < indexed.height(); ++y)
        ok = EGifPutLine(gif, const_cast<GifPixelType *>(indexed.constScanLine(y)), indexed.width())
            == GIF_OK;
    // giflib made its own copy for the screen descriptor, so this one is ours to free.
    GifFreeMapObject(map);
    // Writes the GIF's trailer, so the file must still be open.
    if (EGifCloseFile(gif, &error) != GIF_OK)
        ok = false;
    // Closing flushes Qt's buffer, so a full disk may show only now; hence file.error() is asked
    // afterwards.
    file.close();
    if (!ok || file.error() != QFileDevice::NoError) {
        // No half-written file is left behind.
        QFile::remove(fileName);
        throw QKException(fileName + u": "_s + QString::fromUtf8(GifErrorString(error) ? GifErrorString(error) : "GIF"));
    }
}
