/*
 * Loads, converts, resizes, rotates and joins picture files, often by way of a 24-bit bitmap with
 * an optional key colour. One private loader picks a reader by the detected content and fills
 * either a bitmap or an image; the public load calls wrap it, and the measuring and resizing code
 * builds on those. Transparency questions are answered from the GIF information or the PNG header.
 * The copy and conversion routines report failure through an empty target name, while resizing,
 * rotating and GIF loading throw QKException.
 */
#include "viewers/zub_picture_loading.h"

#include "viewers/viewers_logging.h"
#include "viewers/zub_gif_io.h"
#include "viewers/zub_picture_engine.h"
#include "viewers/zub_picture_format.h"
#include "viewers/zub_picture_ops.h"
#include "viewers/zub_picture_convert.h"

#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_files.h"
#include "platform/zub_atomic_file.h"
#include "ui/zub_pictures.h"
#include "ui/zub_translate.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <png.h>

#include <algorithm>
#include <csetjmp>

using namespace Qt::StringLiterals;

QString PictureFileInFolder(const QString &folder, const QString &name)
{
    QString f = QDir::fromNativeSeparators(folder);
    while (f.size() > 1 && f.endsWith(u'/'))
        f.chop(1);
    return f.isEmpty() ? name : f + u'/' + name;
}

namespace
{

// Failure of any kind, a picture over Qt's allocation limit included, comes back as a null image,
// so callers test isNull().
QImage ReadImageFile(const QString &fileName, const char *format = nullptr)
{
    QImageReader reader(fileName, format);
    reader.setAutoTransform(false);
    QImage image;
    if (!reader.read(&image))
        return QImage();
    return image;
}

// Turns a failed save into an exception. The writer's message is copied to detail because the
// writer ends with the lambda; errorText is used when the writer reported nothing.
void WriteImageFile(const QImage &image, const QString &fileName, const char *format)
{
    QString detail;
    const TSaveResult saved = SaveFileAtomically(fileName, [&](QIODevice &file) {
        QImageWriter writer(&file, format);
        if (writer.write(image))
            return true;
        detail = writer.errorString();
        return false;
    });
    if (!saved.Ok())
        throw QKException(TranslateW(u"!!Fehler beim Speichern."_s) + u' ' + fileName + u": "_s
            + (detail.isEmpty() ? saved.errorText : detail));
}

QRgb BottomLeft(const QImage &image)
{
    return image.isNull() ? qRgb(255, 255, 255) : (image.pixel(0, image.height() - 1) | 0xFF000000u);
}

// The picture held by the engine after it loaded the file; null when it could
// not.
QImage LoadThroughEngine(const QString &fileName)
{
    PictureEngine engine;
    if (!engine.LoadFromFile(fileName))
        return QImage();
    return engine.Picture();
}

// The bitmap of a picture drawn on white (alpha) or converted (opaque).
QImage To24(const QImage &picture)
{
    if (!picture.hasAlphaChannel())
        return picture.convertToFormat(QImage::Format_RGB888);
    TBitmap24 bitmap;
    PictureToBitmap24(picture, bitmap);
    return bitmap.Image;
}

struct PngReadState {
    QByteArray data;
    qsizetype offset = 0;
};

// libpng calls this for each run of bytes it wants. png_error does not return but jumps to the
// setjmp in ReadPngFacts, so a file cut short never reaches the memcpy.
void ReadPngBytes(png_structp png, png_bytep out, png_size_t length)
{
    auto *state = static_cast<PngReadState *>(png_get_io_ptr(png));
    if (state->offset + qsizetype(length) > state->data.size())
        png_error(png, "Invalid PNG file");
    memcpy(out, state->data.constData() + state->offset, length);
    state->offset += qsizetype(length);
}

// hasTrns says that a tRNS chunk exists, hasTrnsColor that a fully transparent colour was found in
// it. A palette with only partly transparent entries sets the first and not the second.
struct PngFacts {
    int width = 0;
    int height = 0;
    int bitDepth = 0;
    int colorType = 0;
    bool hasTrns = false;
    bool hasTrnsColor = false;
    QRgb trnsColor = 0;
};

// The header and the chunks up to the picture data, through libpng; false
// for anything that is no PNG or ends early. No C++ object lives across the
// jump.
bool ReadPngFacts(PngReadState *state, PngFacts *facts)
{
    if (state->data.size() < 8
        || png_sig_cmp(reinterpret_cast<png_const_bytep>(state->data.constData()), 0, 8) != 0)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // libpng reports errors by jumping here, so this must be set before the first call that reads.
    // png and info are not reassigned while reading, which keeps them valid for the clean-up after
    // a jump.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, state, ReadPngBytes);
    png_read_info(png, info);
    facts->width = int(png_get_image_width(png, info));
    facts->height = int(png_get_image_height(png, info));
    facts->bitDepth = png_get_bit_depth(png, info);
    facts->colorType = png_get_color_type(png, info);
    png_bytep alpha = nullptr;
    int count = 0;
    png_color_16p colour = nullptr;
    if (png_get_tRNS(png, info, &alpha, &count, &colour) != 0) {
        facts->hasTrns = true;
        if (facts->colorType == PNG_COLOR_TYPE_PALETTE) {
            png_colorp palette = nullptr;
            int entries = 0;
            if (png_get_PLTE(png, info, &palette, &entries) != 0) {
                // A palette tRNS holds one alpha per entry and may be shorter than the palette,
                // hence both bounds. The first entry with alpha 0 wins: alphas 255, 128, 0, 0 pick
                // entry 2.
                for (int i = 0; i < count && i < entries; ++i) {
                    if (alpha[i] == 0) {
                        facts->hasTrnsColor = true;
                        facts->trnsColor
                            = qRgb(palette[i].red, palette[i].green, palette[i].blue);
                        break;
                    }
                }
            }
        } else if (colour) {
            // Brings the sample to 8 bits. At 16 bits the high byte is kept (0x1234 gives 0x12);
            // below 8 bits the value is stretched: at 4 bits the scale is 255 / 15 = 17, so gray
            // 10 becomes 170.
            const int shift = facts->bitDepth == 16 ? 8 : 0;
            const int scale = facts->bitDepth < 8 ? 255 / ((1 << facts->bitDepth) - 1) : 1;
            if (facts->colorType == PNG_COLOR_TYPE_GRAY) {
                const int g = (colour->gray >> shift) * scale;
                facts->trnsColor = qRgb(g, g, g);
            } else {
                facts->trnsColor = qRgb(colour->red >> shift, colour->green >> shift,
                    colour->blue >> shift);
            }
            facts->hasTrnsColor = true;
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

bool ReadPngFile(const QString &fileName, PngFacts &facts)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    PngReadState state;
    // The header chunks sit at the start; the picture data is not needed.
    state.data = file.read(1 << 20);
    return ReadPngFacts(&state, &facts);
}

// The bitmap in at most 256 colours; index is the entry nearest to the key
// colour of a transparent bitmap, else -1.
QImage ReduceGifColours(const TBitmap24 &bitmap, int &index)
{
    const QImage indexed = ReduceTo8(bitmap.Image, 256);
    index = -1;
    if (bitmap.Transparent && !indexed.isNull()) {
        const QRgb key = bitmap.TransparentColor ? *bitmap.TransparentColor : BottomLeft(bitmap.Image);
        // The distance is the sum of the three channel differences, at most 3 x 255 = 765, so the
        // first entry always beats this start value. On a tie the lower index stays.
        int best = 1 << 30;
        const QList<QRgb> table = indexed.colorTable();
        for (int i = 0; i < table.size(); ++i) {
            const int d = std::abs(qRed(table[i]) - qRed(key)) + std::abs(qGreen(table[i]) - qGreen(key))
                + std::abs(qBlue(table[i]) - qBlue(key));
            if (d < best) {
                best = d;
                index = i;
            }
        }
    }
    return indexed;
}

// Strips the alpha byte, so a colour is never negative and -1 stays free to mean none: 0xFFFF00FF
// becomes 0x00FF00FF.
int ColourValue(QRgb rgb)
{
    return int(rgb & 0xFFFFFF);
}

// Fills the output that is given; the callers pass exactly one. Cases that do not return early
// leave a 24-bit picture and perhaps a key colour in result, delivered in one place at the end. A
// PNG wanted as an image is handed over as read, so its alpha survives. Failure gives false and
// leaves the outputs untouched; standard exceptions are logged, not passed on.
bool LoadPictureFile(const QString &fileName, TQKBitmap *bitmap, QImage *png)
{
    if (!QFileInfo(fileName).isFile() || (!bitmap && !png))
        return false;
    try {
        const int transparent = GetPictureTransparentColor(fileName);
        QImage picture;
        TBitmap24 result;
        switch (SafeGetPictureFileFormat(fileName)) {
        case pfBmp:
            result.Image = ReadImageFile(fileName, "bmp").convertToFormat(QImage::Format_RGB888);
            if (result.Image.isNull())
                return false;
            result.Transparent = true;
            result.TransparentColor = BottomLeft(result.Image);
            break;
        case pfGif: {
            TGifInfo info;
            const QImage frame = ReadGifFrame(fileName, info);
            if (frame.isNull())
                return false;
            result.Image = frame.convertToFormat(QImage::Format_RGB888);
            result.Transparent = info.TransparentIndex >= 0;
            if (result.Transparent)
                result.TransparentColor = qRgb(
                    qRed(QRgb(transparent)), qGreen(QRgb(transparent)), qBlue(QRgb(transparent)));
            break;
        }
        case pfJpeg:
            picture = LoadThroughEngine(fileName);
            if (picture.isNull())
                return false;
            result.Image = To24(picture);
            break;
        case pfPng:
            picture = ReadImageFile(fileName, "png");
            if (picture.isNull())
                return false;
            if (png) {
                *png = picture;
                return true;
            }
            PngToBitmap(picture, result);
            break;
        // An icon goes through a temporary BMP and then through this function again, where the BMP
        // case takes the bottom-left pixel as key colour. The temporary file is removed whether or
        // not the second load worked.
        case pfIcon: {
            const QString folder = QDir::tempPath();
            const QString base = QFileInfo(MakeTempFileName(u"bmp"_s)).completeBaseName();
            QString bmp;
            IcoToBmpFile(fileName, folder, base, bmp, true);
            if (bmp.isEmpty())
                return false;
            const bool ok = LoadPictureFile(bmp, bitmap, png);
            QFile::remove(bmp);
            return ok;
        }
        default:
            picture = LoadThroughEngine(fileName);
            if (picture.isNull())
                return false;
            result.Image = To24(picture);
            if (!IsJpegFile(fileName)) {
                result.Transparent = true;
                result.TransparentColor = BottomLeft(result.Image);
            }
            break;
        }
        if (bitmap) {
            bitmap->Image = result.Image;
            bitmap->Transparent = result.Transparent;
            bitmap->TransparentColor = result.TransparentColor;
        }
        if (png)
            *png = result.Transparent ? result.ToImage() : result.Image;
        return true;
    } catch (const std::exception &e) {
        qCDebug(lcViewers) << "picture not loaded" << fileName << e.what();
        return false;
    }
}

} // namespace

TQKBitmap::TQKBitmap()
{
    Image = QImage(0, 0, QImage::Format_RGB888);
}

void TQKBitmap::Assign(const TQKBitmap *source)
{
    if (!source) {
        Image = QImage();
        Transparent = false;
        TransparentColor.reset();
        Variants.Clear();
        return;
    }
    Image = source->Image;
    Transparent = source->Transparent;
    TransparentColor = source->TransparentColor;
    Variants = source->Variants;
}

void TPngTransHelperObject::LoadHeaderFromFile(const QString &fileName)
{
    PngFacts facts;
    if (!ReadPngFile(fileName, facts))
        throw QKException(u"Invalid PNG file"_s);
    Width = facts.width;
    Height = facts.height;
    BitDepth = facts.bitDepth;
    ColorType = facts.colorType;
    HasTransparencyChunk = facts.hasTrns;
}

// Colour types 4 and 6 carry the alpha bit; types 0, 2 and 3 are transparent only through a tRNS
// chunk. Pixels are not looked at: an RGBA picture with alpha 255 everywhere still counts as
// transparent.
bool TPngTransHelperObject::Transparent() const
{
    return (ColorType & PNG_COLOR_MASK_ALPHA) != 0 || HasTransparencyChunk;
}

// The result is 0xRRGGBB, or -1 for other formats and on failure. A GIF without a transparent
// index gives 0, the same as a black key, so a caller needs TransparentIndex to tell them apart,
// as LoadPictureFile does.
int GetPictureTransparentColor(const QString &fileName)
{
    try {
        if (IsGifFile(fileName)) {
            const TGifInfo info = ReadGifInfo(fileName);
            return info.Ok && info.Frames > 0
                ? ColourValue(info.TransparentIndex >= 0 ? info.TransparentColor : 0)
                : -1;
        }
        if (IsPngFile(fileName)) {
            PngFacts facts;
            if (!ReadPngFile(fileName, facts))
                return -1;
            if (facts.hasTrnsColor && ColourValue(facts.trnsColor) != 0)
                return ColourValue(facts.trnsColor);
            const QImage image = ReadImageFile(fileName, "png");
            if (image.isNull() || image.height() < 1)
                return -1;
            // Reached without a tRNS colour, or with a black one. The answer is a neighbour of the
            // top-left pixel, moved by 2 per channel and clamped: white (255, 255, 255) gives
            // (255, 253, 255), or 0xFFFDFF.
            const QRgb p = image.pixel(0, 0);
            return ColourValue(qRgb(std::min(qRed(p) + 2, 255), std::max(qGreen(p) - 2, 0),
                std::min(qBlue(p) + 2, 255)));
        }
    } catch (const std::exception &) {
    }
    return -1;
}

bool LoadPictureFileAsPng(const QString &fileName, QImage &png)
{
    return LoadPictureFile(fileName, nullptr, &png);
}

bool LoadPictureFileAsBitmap(const QString &fileName, TQKBitmap &bitmap)
{
    return LoadPictureFile(fileName, &bitmap, nullptr);
}

// An existing file wins over a named picture of the same name. A PNG file keeps its own alpha;
// other formats pass through a 24-bit bitmap. When a file fails to load, picture is left as it
// was.
bool LoadPictureFromFileOrNamed(const QString &name, QImage &picture)
{
    if (!QFileInfo(name).isFile()) {
        if (!HasNamedPicture(name))
            return false;
        GetNamedPicture(name, picture);
        return !picture.isNull();
    }
    if (IsPngFile(name)) {
        const QImage png = ReadImageFile(name, "png");
        if (png.isNull())
            return false;
        picture = png;
        return true;
    }
    TQKBitmap bitmap;
    if (!LoadPictureFileAsBitmap(name, bitmap))
        return false;
    picture = bitmap.ToImage();
    return true;
}

// The palette indices are gone after the conversion to RGB32, so the key is passed as a colour and
// not as TransparentIndex. png is assigned last: an exception leaves the caller's image unchanged.
void LoadGifAsPng(const QString &fileName, QImage &png)
{
    TGifInfo info;
    const QImage frame = ReadGifFrame(fileName, info);
    if (frame.isNull())
        throw QKException(TranslateW(u"!!Fehler beim Laden des Bildes"_s) + u": "_s + fileName);
    QImage result = frame.convertToFormat(QImage::Format_RGB32);
    if (info.TransparentIndex >= 0)
        PngSetTransparentColor(result, QColor(info.TransparentColor));
    png = result;
}

// Other formats and files that cannot be read give false as well, so false does not prove that the
// file was readable.
bool IsTransparentPicture(const QString &fileName)
{
    try {
        if (IsGifFile(fileName))
            return ReadGifInfo(fileName).TransparentIndex >= 0;
        if (IsPngFile(fileName)) {
            TPngTransHelperObject helper;
            helper.LoadHeaderFromFile(fileName);
            return helper.Transparent();
        }
    } catch (const std::exception &) {
    }
    return false;
}

// Rewrites a PNG in place without its alpha channel when that channel hides nothing. The scan
// stops at the first pixel below 255 and leaves the file alone; only a picture opaque throughout
// is saved again as RGB888.
void DropOpaqueAlpha(const QString &fileName)
{
    if (!IsTransparentPicture(fileName))
        return;
    const QImage png = ReadImageFile(fileName, "png");
    if (png.isNull())
        throw QKException(u"Invalid PNG file"_s);
    const QImage argb = png.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) != 255)
                return;
        }
    }
    WriteImageFile(argb.convertToFormat(QImage::Format_RGB888), fileName, "png");
}

void FlattenPng(const QImage &source, QImage &target)
{
    if (!source.hasAlphaChannel()) {
        target = source.copy();
        return;
    }
    QImage flat(source.size(), QImage::Format_RGB888);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, source);
    painter.end();
    flat.setDotsPerMeterX(source.dotsPerMeterX());
    flat.setDotsPerMeterY(source.dotsPerMeterY());
    target = flat;
}

// An empty target on return means that there is no copy. With makeTransparent, a PNG that is
// already transparent keeps its alpha; otherwise the key is the top-left pixel for palette files
// and the bottom-left one for true colour. Without it, the picture is flattened to 24 bits.
void MakeTransparentPngCopy(const QString &source, const QString &folder, const QString &baseName,
    QString &target, bool makeTransparent)
{
    target.clear();
    if (!IsPngFile(source))
        return;
    try {
        target = PictureFileInFolder(folder, baseName + u".png"_s);
        QImage png = ReadImageFile(source, "png");
        if (png.isNull())
            throw QKException(u"Invalid PNG file"_s);
        const bool transparent = IsTransparentPicture(source);
        if (!makeTransparent) {
            png = To24(png);
        } else if (!transparent) {
            PngFacts facts;
            ReadPngFile(source, facts);
            if (facts.colorType == PNG_COLOR_TYPE_PALETTE) {
                TQKBitmap bitmap;
                if (!LoadPictureFileAsBitmap(source, bitmap) || bitmap.Image.isNull())
                    throw QKException(u"Invalid PNG file"_s);
                PngSetTransparentColor(png, QColor(bitmap.Image.pixel(0, 0)));
            } else if (png.format() == QImage::Format_Indexed8) {
                target.clear();
                return;
            } else {
                png = png.convertToFormat(QImage::Format_RGB32);
                PngSetTransparentColor(png, QColor(BottomLeft(png)));
            }
        }
        WriteImageFile(png, target, "png");
    } catch (const std::exception &e) {
        qCDebug(lcViewers) << "transparent PNG copy failed" << source << e.what();
        target.clear();
    }
}

// With makeTransparent, the palette index of the top-left pixel becomes the transparent one,
// wherever else it occurs; otherwise -1 is passed, the value ReduceGifColours also uses for no
// key. pixelIndex needs an indexed frame.
void MakeTransparentGifCopy(const QString &source, const QString &folder, const QString &baseName,
    QString &target, bool makeTransparent)
{
    target.clear();
    if (!IsGifFile(source))
        return;
    try {
        TGifInfo info;
        const QImage frame = ReadGifFrame(source, info);
        if (!info.Ok)
            throw QKException(TranslateW(u"!!Fehler beim Laden des Bildes"_s));
        target = PictureFileInFolder(folder, baseName + u".gif"_s);
        if (frame.isNull()) {
            // The GIF information was readable but gave no frame, so the file is passed on
            // unchanged. QFile::copy does not overwrite, so an old target goes first; the path
            // check keeps that removal from deleting the source.
            if (QFileInfo(source).canonicalFilePath() != QFileInfo(target).canonicalFilePath()) {
                QFile::remove(target);
                QFile::copy(source, target);
            }
            return;
        }
        WriteGif(frame, makeTransparent ? frame.pixelIndex(0, 0) : -1, target);
    } catch (const std::exception &e) {
        qCDebug(lcViewers) << "transparent GIF copy failed" << source << e.what();
        target.clear();
    }
}

void MakeTransparentCopy(const QString &source, const QString &folder, const QString &baseName,
    QString &target, bool makeTransparent)
{
    try {
        // A file the conversion only keeps under the source's suffix may have
        // been there before: it is not ours to remove.
        const QString suffix = QFileInfo(source).suffix();
        const QString kept = PictureFileInFolder(
            folder, baseName + (suffix.isEmpty() ? QString() : u'.' + suffix));
        // Has to be asked before the conversion runs, since the conversion may create this very
        // file.
        const bool keptExisted = QFileInfo::exists(kept);
        ConvertPictureForImport(source, folder, baseName, target, false, makeTransparent);
        const bool gif = IsGifFile(source);
        if (!gif && !IsPngFile(source))
            return;
        // GIF and PNG pictures get their transparent copy in place of the
        // conversion: a conversion under another name (the source's suffix in
        // capitals) would be left behind in the folder.
        const QString converted = target;
        if (gif)
            MakeTransparentGifCopy(source, folder, baseName, target, makeTransparent);
        else
            MakeTransparentPngCopy(source, folder, baseName, target, makeTransparent);
        // The converted file goes only when it has a name, differs from the new target, was not
        // there before the call and is not the source itself.
        if (!converted.isEmpty() && converted != target && !(converted == kept && keptExisted)
            && QFileInfo(converted).canonicalFilePath() != QFileInfo(source).canonicalFilePath())
            QFile::remove(converted);
    } catch (const std::exception &) {
        target.clear();
    }
}

void GifToBmpFile(
    const QString &source, const QString &folder, const QString &baseName, QString &target)
{
    target = PictureFileInFolder(folder, baseName + u".bmp"_s);
    try {
        TGifInfo info;
        const QImage frame = ReadGifFrame(source, info);
        if (frame.isNull())
            throw QKException(TranslateW(u"!!Fehler beim Laden des Bildes"_s));
        WriteImageFile(frame.convertToFormat(QImage::Format_RGB888), target, "bmp");
    } catch (const std::exception &) {
        target.clear();
    }
}

// The icon case of LoadPictureFile depends on this, with transparent set, and reads the BMP back.
// Failure is not thrown; the cleared target is its only sign.
void IcoToBmpFile(const QString &source, const QString &folder, const QString &baseName,
    QString &target, bool transparent)
{
    target = PictureFileInFolder(folder, baseName + u".BMP"_s);
    try {
        const QImage icon = ReadImageFile(source, "ico");
        if (icon.isNull())
            throw QKException(TranslateW(u"!!Fehler beim Laden des Bildes"_s));
        // The transparent parts get a key colour the bitmap loader finds in
        // the bottom-left corner.
        QImage bitmap(icon.size(), QImage::Format_RGB888);
        bitmap.fill(transparent ? QColor(255, 0, 255) : QColor(Qt::white));
        QPainter painter(&bitmap);
        painter.drawImage(0, 0, icon);
        painter.end();
        WriteImageFile(bitmap, target, "bmp");
    } catch (const std::exception &) {
        target.clear();
    }
}

namespace
{

// A name that is neither a file nor a named picture, or a file that fails to load, counts as 0,
// and so does an empty list.
int MaxPictureSide(const QStringList &names, bool width)
{
    int result = 0;
    for (const QString &name : names) {
        int side = 0;
        if (QFileInfo(name).isFile()) {
            TQKBitmap bitmap;
            if (LoadPictureFileAsBitmap(name, bitmap))
                side = width ? bitmap.Image.width() : bitmap.Image.height();
        } else if (HasNamedPicture(name)) {
            side = width ? GetNamedPictureWidth(name) : GetNamedPictureHeight(name);
        }
        result = std::max(result, side);
    }
    return result;
}

} // namespace

int MaxPictureWidth(const QStringList &names)
{
    return MaxPictureSide(names, true);
}

int MaxPictureHeight(const QStringList &names)
{
    return MaxPictureSide(names, false);
}

// With onlyShrink each side is limited on its own: 200 x 50 into 100 x 100 asks the engine for 100
// x 50. The image is replaced only after success, and a failure arrives as one translated
// exception. The key colour is not changed.
void ResizeBitmap(TBitmap24 &bitmap, int width, int height, bool onlyShrink)
{
    const int w = bitmap.Image.width();
    const int h = bitmap.Image.height();
    if (onlyShrink && w <= width && h <= height)
        return;
    try {
        PictureEngine engine;
        engine.SetImage(bitmap.Image);
        if (!engine.HasPicture())
            throw QKException(u"no picture"_s);
        if (onlyShrink)
            engine.Resize(std::min(w, width), std::min(h, height));
        else
            engine.Resize(width, height);
        const QImage resized = To24(engine.Picture());
        if (resized.isNull())
            throw QKException(u"no picture"_s);
        bitmap.Image = resized;
    } catch (const std::exception &) {
        throw QKException(TranslateW(u"Fehler beim Laden des Bildes"_s));
    }
}

// ResizeBitmap works on 24-bit pixels, so the image is taken apart into bitmap and key and rebuilt
// by ToImage. An image that already fits skips this round trip.
void ResizePng(QImage &png, int width, int height, bool onlyShrink)
{
    if (onlyShrink && png.width() <= width && png.height() <= height)
        return;
    TQKBitmap bitmap;
    PngToBitmap(png, bitmap);
    ResizeBitmap(bitmap, width, height, onlyShrink);
    png = bitmap.ToImage();
}

// PNG is resized as an image, GIF as a bitmap that is reduced to a palette again, and anything
// else by the engine. With onlyShrink, a picture that already fits is copied as a file and not
// encoded again.
void ResizePictureFile(
    const QString &source, const QString &target, int width, bool onlyShrink, int height)
{
    const auto copyToTarget = [&] {
        // Must come before the removal below, which would otherwise delete a source that is its
        // own target.
        if (QFileInfo(source).absoluteFilePath() == QFileInfo(target).absoluteFilePath())
            return;
        QFile::remove(target);
        if (!QFile::copy(source, target))
            throw QKException(TranslateW(u"!!Fehler beim Speichern."_s) + u' ' + target);
    };
    if (IsPngFile(source)) {
        QImage png = ReadImageFile(source, "png");
        if (png.isNull())
            throw QKException(u"Invalid PNG file"_s);
        if (onlyShrink && png.width() <= width && png.height() <= height) {
            copyToTarget();
            return;
        }
        // Blending needs colour values, and palette indices cannot be averaged, so indexed and
        // gray images become 32-bit first.
        if (png.format() == QImage::Format_Indexed8 || png.isGrayscale())
            png = png.convertToFormat(png.hasAlphaChannel() ? QImage::Format_ARGB32
                                                            : QImage::Format_RGB32);
        PngResizeBilinear(png, width, height);
        WriteImageFile(png, target, "png");
        return;
    }
    TQKBitmap bitmap;
    if (!LoadPictureFileAsBitmap(source, bitmap))
        throw QKException(TranslateW(u"Fehler beim Laden des Bildes"_s));
    // The loader marks BMP and other formats as transparent by their corner pixel; here the file
    // itself decides. PNG has already returned, so only a GIF can give true.
    bitmap.Transparent = IsTransparentPicture(source);
    if (onlyShrink && bitmap.Image.width() <= width && bitmap.Image.height() <= height) {
        copyToTarget();
        return;
    }
    ResizeBitmap(bitmap, width, height, onlyShrink);
    if (IsGifFile(source)) {
        int index = -1;
        // The resized bitmap is 24-bit while GIF stores palette indices. The colours are reduced
        // again and the key is searched in the new table, where the source's index means nothing.
        QImage indexed = ReduceGifColours(bitmap, index);
        WriteGif(indexed, index, target);
        return;
    }
    // For the remaining formats the resized bitmap supplies only the final size; the pixels come
    // from the source, loaded again, resized and saved by the engine.
    PictureEngine engine;
    if (!engine.LoadFromFile(source))
        throw QKException(TranslateW(u"Fehler beim Laden des Bildes"_s));
    engine.Resize(bitmap.Image.width(), bitmap.Image.height());
    engine.SaveToFile(target);
}

// The target is written as PNG whatever its extension says. Angles other than 90 and 270 throw
// before a file is touched. LoadGifAsPng throws by itself, while the other loader returns false
// and needs the check.
void RotatePictureFile(int angle, const QString &source, const QString &target)
{
    if (angle != 90 && angle != 270)
        throw QKException(u"RotateTransFile: only 270 and 90 deg is supported"_s);
    QImage png;
    if (IsGifFile(source))
        LoadGifAsPng(source, png);
    else if (!LoadPictureFileAsPng(source, png))
        throw QKException(TranslateW(u"Fehler beim Laden des Bildes"_s));
    PngRotate(png, angle);
    WriteImageFile(png, target, "png");
}

// Pictures are aligned to the top and drawn over the colour, which shows through transparent
// pixels and below shorter pictures. A negative gap means 2. target is assigned last, after the
// pictures have been drawn.
void JoinPngsInRow(QImage &target, const QList<QImage> &pictures, int gap, QRgb colour)
{
    if (gap < 0)
        gap = 2;
    int width = 0;
    int height = 0;
    for (const QImage &picture : pictures) {
        width += picture.width();
        height = std::max(height, picture.height());
    }
    // One gap follows each picture, the last included: widths 10 and 20 with gap 2 give 10 + 20 +
    // 2 x 2 = 34, with the pictures at x 0 and 12. The minimum of 1 gives an empty list a 1 x 1
    // image, since a null one cannot be painted on.
    QImage row(std::max(1, width + gap * int(pictures.size())), std::max(1, height),
        QImage::Format_RGB888);
    row.fill(QColor(colour));
    QPainter painter(&row);
    int x = 0;
    for (const QImage &picture : pictures) {
        painter.drawImage(x, 0, picture);
        x += picture.width() + gap;
    }
    painter.end();
    target = row;
}
