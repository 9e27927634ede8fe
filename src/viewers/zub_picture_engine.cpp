/*
 * Holds one picture with its resolution and save format, and loads, edits, scales and saves it
 * through Qt and the project's own readers and writers. LoadFromStream detects the format, tries
 * DecodeReduced and falls back to DecodeBytes. A large JPEG or TIFF may be held reduced, with its
 * file bytes kept so that DecodeDetail can fetch a sharper part and LoadFullPicture the whole.
 * Editing and saving go through LoadFullPicture first, so they work on full-size pixels. Loading
 * overwrites the save format, so SetSaveFormat has to come after it.
 */
#include "viewers/zub_picture_engine.h"

#include "viewers/viewers_logging.h"
#include "viewers/zub_pcx.h"
#include "viewers/zub_picture_format.h"
#include "viewers/zub_picture_limit.h"
#include "viewers/zub_picture_ops.h"
#include "viewers/zub_png_decode.h"
#include "viewers/zub_tiff_io.h"
#include "viewers/zub_vector_drawings.h"

#include "foundation/core/zub_exception.h"
#include "platform/zub_atomic_file.h"
#include "ui/zub_translate.h"

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QtEndian>

#include <cmath>

using namespace Qt::StringLiterals;

namespace
{

constexpr double MillimetresPerInch = 25.4;
// Rounds to the nearest whole dpi: 11811 pels per metre give 299.9994, plus 0.5, cut to 300. Zero
// stands for an unknown resolution and reads as 96.
int DpiFromPels(int pels)
{
    return pels > 0 ? int(pels * MillimetresPerInch / 1000 + 0.5) : 96;
}

// The inverse of DpiFromPels: 300 dpi become 11811 pels per metre, which convert back to 300.
int PelsFromDpi(int dpi)
{
    return int(dpi * 1000 / MillimetresPerInch + 0.5);
}

// A null result tells callers that the format does not go through Qt. GIF is listed for reading;
// SaveToFile excludes it itself.
const char *QtFormatName(int code)
{
    switch (code) {
    case pfBmp:
        return "bmp";
    case pfGif:
        return "gif";
    case pfJpeg:
        return "jpeg";
    case pfPng:
        return "png";
    case pfIcon:
        return "ico";
    default:
        return nullptr;
    }
}

// Translates the save options for WriteTiff: 160, set by code 262184, gives group 4, and 192, set
// by code 65576, gives PackBits. Values not listed mean no compression.
int TiffCompressionOfClass(int compressionClass)
{
    switch (compressionClass) {
    case 128:
        return tcCcittG3;
    case 160:
        return tcCcittG4;
    case 64:
    case 32:
        return tcLzw;
    case 192:
        return tcPackBits;
    default:
        return tcNone;
    }
}

} // namespace

QString FormatCodeExtension(int code)
{
    switch (code) {
    case pfWmf:
        return u".wmf"_s;
    case pfDxf:
        return u".dxf"_s;
    case pfEps:
        return u".eps"_s;
    case pfBmp:
        return u".bmp"_s;
    case pfGif:
        return u".gif"_s;
    case pfPcx:
        return u".pcx"_s;
    case pfJpeg:
        return u".jpg"_s;
    case pfPng:
        return u".png"_s;
    case pfEmf:
        return u".emf"_s;
    case pfCgm:
        return u".cgm"_s;
    case 2048:
        return u".flt"_s;
    default:
        // TIFF and unknown codes share this extension, so LoadFromStream can build a name for
        // whatever the detection returns.
        return u".tif"_s;
    }
}

// Empty for a code it does not know; SaveToFile relies on that to show the number instead.
QString FormatCodeName(int code)
{
    switch (code) {
    case pfWmf:
        return u"WMF"_s;
    case pfDxf:
        return u"DXF"_s;
    case pfEps:
        return u"EPS"_s;
    case pfBmp:
        return u"BMP"_s;
    case pfTiff:
        return u"TIF"_s;
    case pfGif:
        return u"GIF"_s;
    case pfPcx:
        return u"PCX"_s;
    case pfJpeg:
        return u"JPG"_s;
    case pfPng:
        return u"PNG"_s;
    case pfEmf:
        return u"EMF"_s;
    case pfCgm:
        return u"CGM"_s;
    default:
        return QString();
    }
}

bool CopyDibToClipboard(const QImage &picture)
{
    // The clipboard belongs to the GUI application, so a program running with a plain
    // QCoreApplication gets false here.
    if (picture.isNull() || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    clipboard->setImage(picture.copy());
    return true;
}

// Resets the picture and all that describes it, including the kept bytes and the sharper part. The
// save format, the file name and the last result stay, so an error can still be read afterwards.
// Changed is not called; that is left to the caller.
void PictureEngine::FreeImage()
{
    m_picture = QImage();
    m_pelsPerMeterX = 0;
    m_pelsPerMeterY = 0;
    m_reduction = 1;
    m_logicalSize = QSize();
    m_sourceBits = 0;
    m_source.clear();
    m_sourceFormat = 0;
    m_detail = TReducedPicture();
    m_refusedDetail = 0;
}

void PictureEngine::Changed()
{
    if (m_onChange)
        m_onChange();
}

// A null picture, as from a failed operation, leaves the current one in place and notifies nobody.
// The resolution is kept either way.
void PictureEngine::ReplacePicture(const QImage &picture)
{
    if (picture.isNull())
        return;
    m_picture = picture;
    Changed();
}

bool PictureEngine::LoadFromFile(const QString &fileName)
{
    bool result = false;
    if (!fileName.isEmpty() && QFileInfo(fileName).isFile()) {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            throw QKException(u"%1: %2"_s.arg(fileName, file.errorString()));
        result = LoadFromStream(&file);
        // Set after the load, because LoadFromStream puts its own "FileStream" name there or
        // clears it.
        m_fileName = fileName;
    } else {
        FreeImage();
        m_fileName.clear();
        Changed();
    }
    return result;
}

bool PictureEngine::LoadFromStream(QIODevice *stream)
{
    FreeImage();
    QByteArray bytes;
    // A random-access device is read from its start, a sequential one from where it stands. If
    // nothing can be read, bytes stays empty and DecodeBytes reports it as damaged.
    if (stream && stream->isReadable() && (stream->isSequential() || stream->seek(0)))
        bytes = stream->readAll();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    int code = DetectPictureFormatCode(&buffer, m_saveOptions);
    // the detection reports vector drawings as TIFF
    if (code == pfTiff) {
        if (const int vector = DetectVectorDrawing(bytes)) {
            code = vector;
            m_saveOptions = 0;
        }
    }
    m_fileName = u"FileStream"_s + FormatCodeExtension(code);
    m_lastDetail.clear();
    // A negative result means the reduced way does not apply or could not read the file, so the
    // whole-picture readers take over. Any other result is final, out of memory included.
    m_lastResult = DecodeReduced(bytes, code);
    if (m_lastResult < 0) {
        // Drops text left by the reduced reader, so that a message describes the attempt that
        // decided the result.
        m_lastDetail.clear();
        m_lastResult = DecodeBytes(bytes, code);
    }
    const bool ok = m_lastResult == plrOk;
    if (ok) {
        // The picture will be saved in the format it came in unless SetSaveFormat is called later.
        m_saveFormat = code;
    } else {
        // Also clears resolution values that a decoder may have set before it failed; m_lastResult
        // survives for GetLastErrorText.
        FreeImage();
        m_saveFormat = pfTiff;
        m_fileName.clear();
        qCDebug(lcViewers) << "picture not loaded, result" << m_lastResult;
    }
    Changed();
    return ok;
}

// Returns a plr code. m_picture is assigned only at the very end, while the resolution is written
// on the way, so a failure needs the FreeImage in LoadFromStream.
int PictureEngine::DecodeBytes(const QByteArray &bytes, int code)
{
    if (bytes.isEmpty())
        return plrDamaged;
    QImage picture;
    if (code == pfWmf || code == pfEmf || code == pfEps || code == pfDxf || code == pfCgm) {
        QString error;
        if (!RenderVectorDrawing(bytes, code, picture, error)) {
            qCDebug(lcViewers) << "vector drawing not read:" << error;
            return plrDamaged;
        }
        const int pels = picture.dotsPerMeterX();
        m_pelsPerMeterX = pels;
        // A drawing without a vertical resolution takes the horizontal one.
        m_pelsPerMeterY = picture.dotsPerMeterY() > 0 ? picture.dotsPerMeterY() : pels;
    } else if (code == pfTiff) {
        switch (ReadTiff(bytes, picture, m_pelsPerMeterX, m_pelsPerMeterY, &m_lastDetail)) {
        case TiffReadStatus::Ok:
            break;
        case TiffReadStatus::OutOfMemory:
            return plrOutOfMemory;
        case TiffReadStatus::Damaged:
            return plrDamaged;
        }
    } else if (code == pfPcx) {
        int dpiX = 0;
        int dpiY = 0;
        QString error;
        picture = ReadPcx(bytes, dpiX, dpiY, &error);
        if (picture.isNull()) {
            // The result code hangs on the wording of the error from ReadPcx: text that starts
            // differently is reported as damage, not as lack of memory.
            const bool tooLarge = error.startsWith(u"picture too large");
            if (tooLarge)
                m_lastDetail = error;
            return tooLarge ? plrOutOfMemory : plrDamaged;
        }
        // Zero is passed on as unknown rather than converted, so GetResolutionX answers 96 and a
        // later save writes no made-up value.
        m_pelsPerMeterX = dpiX > 0 ? PelsFromDpi(dpiX) : 0;
        m_pelsPerMeterY = dpiY > 0 ? PelsFromDpi(dpiY) : 0;
    } else if (code == pfPng && !(picture = DecodeGreyPng(bytes)).isNull()) {
        // a grey drawing read by our own reader, as Qt's makes it
        m_pelsPerMeterX = picture.dotsPerMeterX();
        m_pelsPerMeterY = picture.dotsPerMeterY();
    } else if (const char *format = QtFormatName(code)) {
        // A PNG for which DecodeGreyPng gave a null image arrives here too.
        QByteArray data = bytes;
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, format);
        // the size from the header, in the format the reader will make; Qt
        // tells a GIF's first frame, but makes a picture of its screen
        QSize size = reader.size();
        // The width and height of a GIF screen are little-endian 16-bit numbers at offsets 6 and
        // 8, hence the minimum of 10 bytes. Bytes 40 01 in hexadecimal read as 0x0140, a width of
        // 320.
        if (code == pfGif && bytes.size() >= 10)
            size = QSize(qFromLittleEndian<quint16>(bytes.constData() + 6),
                qFromLittleEndian<quint16>(bytes.constData() + 8));
        // (a damaged file may report no format, or one out of range: Qt's
        // JPEG reader tells an unset one for a file cut after its start
        // marker, so the value is looked at as a number first)
        const int made = static_cast<int>(reader.imageFormat());
        // Without a usable format the size rule is applied with 32 bits per pixel.
        const int bits = made > QImage::Format_Invalid && made < QImage::NImageFormats
            ? QImage::toPixelFormat(static_cast<QImage::Format>(made)).bitsPerPixel()
            : 32;
        // Must come before read(), which allocates the pixels.
        if (size.isValid() && !PictureFitsLimit(size.width(), size.height(), bits)) {
            m_lastDetail = PictureTooLargeText(size.width(), size.height(), bits);
            return plrOutOfMemory;
        }
        if (!reader.read(&picture))
            return plrDamaged;
        m_pelsPerMeterX = picture.dotsPerMeterX();
        m_pelsPerMeterY = picture.dotsPerMeterY();
    } else {
        return plrNotReadable;
    }
    // The other methods work on the normalized form; a null result is treated as lack of memory.
    picture = NormalizePicture(std::move(picture));
    if (picture.isNull())
        return plrOutOfMemory;
    m_picture = picture;
    return plrOk;
}

// Answers -1 when the caller should go on to DecodeBytes: no box to fit, a format other than JPEG
// and TIFF, or a reader that did not deliver a reduced picture.
int PictureEngine::DecodeReduced(const QByteArray &bytes, int code)
{
    if (m_fitBox.isEmpty() || (code != pfJpeg && code != pfTiff))
        return -1;
    const QSize box = m_fitBox;
    // The reader calls this with the picture's size once it knows it, and gets back the reduction
    // that suits the box.
    const auto choose = [box](const QSize &size) { return ReductionToFit(size, box); };
    TReducedPicture reduced;
    const TReducedStatus status = code == pfJpeg
        ? DecodeJpegReduced(bytes, QRect(), choose, reduced, &m_lastDetail)
        : ReadTiffReduced(bytes, QRect(), choose, reduced, &m_lastDetail);
    switch (status) {
    case TReducedStatus::Ok:
        break;
    case TReducedStatus::OutOfMemory:
        return plrOutOfMemory;
    case TReducedStatus::Damaged: // the whole-picture readers say why
    case TReducedStatus::NotReduced:
        return -1;
    }
    // From here m_picture has fewer pixels than the picture it stands for; m_logicalSize carries
    // the full size, and code that maps coordinates must use it.
    m_picture = reduced.image;
    m_reduction = reduced.reduction;
    m_logicalSize = reduced.pictureSize;
    m_sourceBits = reduced.bitsPerPixel;
    m_pelsPerMeterX = reduced.pelsPerMeterX;
    m_pelsPerMeterY = reduced.pelsPerMeterY;
    // Kept for as long as the picture is held reduced: DecodePart, LoadFullPicture and
    // CopyToClipboard decode from these bytes again. The byte array is shared, not duplicated.
    m_source = bytes;
    m_sourceFormat = code;
    qCDebug(lcViewers) << "picture" << m_logicalSize << "held reduced by" << m_reduction;
    return plrOk;
}

// Decodes an area, given in full-size coordinates, from the kept bytes. The reduction is fixed by
// the caller, so the callback ignores the size.
TReducedStatus PictureEngine::DecodePart(const QRect &area, int reduction, TReducedPicture &part)
{
    const auto choose = [reduction](const QSize &) { return reduction; };
    QString error;
    TReducedStatus status = m_sourceFormat == pfJpeg
        ? DecodeJpegReduced(m_source, area, choose, part, &error)
        : ReadTiffReduced(m_source, area, choose, part, &error);
    if (status != TReducedStatus::NotReduced)
        return status;
    // the whole picture at full size, within the size rule
    PictureEngine whole;
    QBuffer buffer(&m_source);
    buffer.open(QIODevice::ReadOnly);
    if (!whole.LoadFromStream(&buffer))
        return whole.GetLastResult() == plrOutOfMemory ? TReducedStatus::OutOfMemory
                                                       : TReducedStatus::Damaged;
    part.image = whole.m_picture;
    // Area and reduction describe the whole picture, so NeedsDetail finds this part good enough
    // for every later view.
    part.area = WholeRect();
    part.reduction = 1;
    part.pictureSize = m_logicalSize;
    return TReducedStatus::Ok;
}

int PictureEngine::NeededReduction(const QRect &source, int width, int height) const
{
    const QRect want = source.isEmpty() ? WholeRect() : source;
    // Answering the present reduction for an empty view makes NeedsDetail say no.
    if (want.isEmpty() || width <= 0 || height <= 0)
        return m_reduction;
    // The smaller ratio counts: 4000 x 3000 shown at 1000 x 600 gives 0.25 and 0.2, and 0.2 is
    // passed on.
    return ReductionForScale(
        std::min(double(width) / want.width(), double(height) / want.height()));
}

bool PictureEngine::NeedsDetail(const QRect &source, int width, int height) const
{
    if (!IsReduced() || m_source.isEmpty())
        return false;
    const int need = NeededReduction(source, width, height);
    // A reduction that failed is not tried again, nor is a finer one, which needs more pixels.
    // With m_reduction 8 and a refusal at 2, needs of 1 and 2 stop here while 4 may still be
    // decoded.
    if (need >= m_reduction || (m_refusedDetail > 0 && need <= m_refusedDetail))
        return false;
    const QRect want = source.isEmpty() ? WholeRect() : source.intersected(WholeRect());
    return m_detail.image.isNull() || m_detail.reduction > need || !m_detail.area.contains(want);
}

bool PictureEngine::DecodeDetail(const QRect &source, int width, int height)
{
    if (!IsReduced() || m_source.isEmpty())
        return false;
    const int need = NeededReduction(source, width, height);
    const QRect want = source.isEmpty() ? WholeRect() : source;
    // Half the view is added on each side, so small moves stay inside the decoded part. A view of
    // 400 x 300 at (1000, 800) becomes 800 x 600 at (800, 650), cut to the picture's bounds.
    const QRect area
        = want.adjusted(-want.width() / 2, -want.height() / 2, want.width() / 2, want.height() / 2)
              .intersected(WholeRect());
    TReducedPicture part;
    if (DecodePart(area, need, part) != TReducedStatus::Ok || part.image.isNull()) {
        qCDebug(lcViewers) << "no sharper part of the picture at reduction" << need;
        // The refusal holds until FreeImage; a part decoded earlier stays in use.
        m_refusedDetail = std::max(m_refusedDetail, need);
        return false;
    }
    m_detail = std::move(part);
    return true;
}

// Replaces the reduced picture by the whole one. On failure the reduced picture stays as it was
// and the error is taken over; this is also the outcome after SetReducedImage, which keeps no
// bytes to decode.
bool PictureEngine::LoadFullPicture()
{
    if (!IsReduced())
        return true;
    // Loading into this object would not work: LoadFromStream starts with FreeImage, which clears
    // the bytes the buffer reads from.
    PictureEngine whole;
    QBuffer buffer(&m_source);
    buffer.open(QIODevice::ReadOnly);
    if (!whole.LoadFromStream(&buffer)) {
        m_lastResult = whole.m_lastResult;
        m_lastDetail = whole.m_lastDetail;
        return false;
    }
    // Saved across FreeImage, which zeroes them, so a resolution set since loading is not lost.
    const int pelsX = m_pelsPerMeterX;
    const int pelsY = m_pelsPerMeterY;
    FreeImage();
    m_picture = whole.m_picture;
    m_pelsPerMeterX = pelsX;
    m_pelsPerMeterY = pelsY;
    return true;
}

// The gate for the editing methods. On false they leave the picture alone instead of changing the
// reduced pixels.
bool PictureEngine::WholeForEditing()
{
    if (LoadFullPicture())
        return true;
    qCDebug(lcViewers) << "the whole picture cannot be held:" << GetLastErrorText();
    return false;
}

// Takes over a picture that was reduced elsewhere. Since m_source stays empty, it can be drawn but
// gets no sharper part, and editing and saving are refused.
void PictureEngine::SetReducedImage(const QImage &image, const QSize &logicalSize, int reduction)
{
    if (reduction <= 1 || image.isNull() || logicalSize.isEmpty()) {
        SetImage(image);
        return;
    }
    FreeImage();
    m_picture = NormalizePicture(image);
    m_reduction = reduction;
    m_logicalSize = logicalSize;
    m_sourceBits = PictureBitsPerPixel(m_picture);
    Changed();
}

void PictureEngine::SaveToFile(const QString &fileName)
{
    if (m_picture.isNull())
        return;
    // Keeps a reduced picture from being written as if it were the whole; the caller gets an
    // exception instead.
    if (!LoadFullPicture())
        throw QKException(TranslateW(u"!!Fehler beim Speichern."_s) + u' ' + fileName + u": "_s
            + GetLastErrorText());
    // A save format of 0 means that the options hold the format: after SetSaveFormat(31) that is
    // 64. After 65576 the format is 16 and the options, 192, are left to choose the compression.
    const int format = m_saveFormat != 0 ? m_saveFormat : m_saveOptions;
    const auto fail = [&fileName](const QString &detail) {
        throw QKException(
            TranslateW(u"!!Fehler beim Speichern."_s) + u' ' + fileName + u": "_s + detail);
    };

    // The picture replaces the file only when it was written whole.
    QString detail;
    const TSaveResult saved = SaveFileAtomically(fileName, [&](QIODevice &file) {
        if (format == pfTiff) {
            try {
                WriteTiff(m_picture, TiffCompressionOfClass(m_saveOptions), m_pelsPerMeterX,
                    m_pelsPerMeterY, &file);
            } catch (const QKException &e) {
                // The exception ends inside the callback; returning false reports the failure, and
                // the text goes out through detail.
                detail = e.WideMessage();
                return false;
            }
            return true;
        }
        if (format == pfPcx) {
            // GetResolutionX would turn an unknown resolution into 96, so 0 is passed on instead.
            const int dpiX = m_pelsPerMeterX > 0 ? GetResolutionX() : 0;
            const int dpiY = m_pelsPerMeterY > 0 ? GetResolutionY() : 0;
            if (WritePcx(m_picture, dpiX, dpiY, &file))
                return true;
            detail = file.errorString();
            return false;
        }
        if (const char *qtFormat = QtFormatName(format); qtFormat && format != pfGif) {
            // The resolution is set on a local copy, so the picture held here does not change.
            QImage picture = m_picture;
            if (m_pelsPerMeterX > 0)
                picture.setDotsPerMeterX(m_pelsPerMeterX);
            if (m_pelsPerMeterY > 0)
                picture.setDotsPerMeterY(m_pelsPerMeterY);
            QImageWriter writer(&file, qtFormat);
            if (format == pfJpeg)
                writer.setQuality(90);
            if (writer.write(picture))
                return true;
            detail = writer.errorString();
            return false;
        }
        // The format cannot be written. The message names it, as "GIF", or gives its number where
        // FormatCodeName knows none, as for 2048.
        detail
            = FormatCodeName(format).isEmpty() ? QString::number(format) : FormatCodeName(format);
        return false;
    });
    // The writer's own text is preferred; the general one serves when the callback left none.
    if (!saved.Ok())
        fail(detail.isEmpty() ? saved.errorText : detail);
}

void PictureEngine::ExportImage(const QString &fileName)
{
    if (QFileInfo::exists(fileName))
        QFile::remove(fileName);
    if (m_picture.isNull())
        return;
    // One-bit pictures get group 4 compression, others PackBits. GetBitsPerPixel reports the
    // source's depth for a reduced picture, so the choice is right before SaveToFile loads the
    // whole.
    SetSaveFormat(GetBitsPerPixel() == 1 ? 262184 : 65576);
    EnsureResolution();
    SaveToFile(fileName);
}

// Translates a save code into the pair SaveToFile reads. A code that is not in the table leaves
// both values as they were.
void PictureEngine::SetSaveFormat(int code)
{
    struct Entry {
        int code;
        int options;
        int format;
    };
    static constexpr Entry table[] = { { 2, 8, 0 }, { 21, 128, 0 }, { 31, 64, 0 }, { 33, 2, 256 },
        { 40, 32, 16 }, { 65576, 192, 16 }, { 262184, 160, 16 } };
    for (const Entry &e : table) {
        if (e.code == code) {
            m_saveOptions = e.options;
            m_saveFormat = e.format;
            return;
        }
    }
}

QString PictureEngine::GetFormatName() const
{
    return FormatCodeName(m_saveFormat);
}

int PictureEngine::GetBitsPerPixel() const
{
    if (IsReduced())
        return m_sourceBits;
    return m_picture.isNull() ? 1 : PictureBitsPerPixel(m_picture);
}

void PictureEngine::ReduceColors(int bits, int threshold)
{
    if (!m_picture.isNull() && WholeForEditing()) {
        if (bits == 1)
            ReplacePicture(DitherTo1(m_picture, ThresholdTable(threshold)));
        else if (bits == 8)
            ReplacePicture(ReduceTo8(m_picture, 236));
        else
            throw QKException(u"ReduceColor darf nur mit Bitwerten 1 und 8 aufgerufen werden"_s);
    }
    // Reached also when there is no picture or it could not be loaded whole; after a successful
    // reduction the callback runs a second time.
    Changed();
}

void PictureEngine::ReduceToBilevel(int value)
{
    if (value == 1)
        ReduceColors(1, 128);
}

void PictureEngine::Resize(int width, int height)
{
    // WholeForEditing stands last because it may decode the whole picture, which the cheaper tests
    // can spare.
    if (m_picture.isNull() || width <= 0 || height <= 0
        || QSize(width, height) == QSize(GetImageWidth(), GetImageHeight()) || !WholeForEditing())
        return;
    // One shrinking side is enough for ScaleToGray, even if the other side grows.
    if (width < m_picture.width() || height < m_picture.height())
        ReplacePicture(ScaleToGray(m_picture, width, height));
    else
        ReplacePicture(StretchPicture(m_picture, width, height));
}

void PictureEngine::CropToRect(const QRect &rect)
{
    if (m_picture.isNull() || !WholeForEditing())
        return;
    const int imageWidth = m_picture.width();
    const int imageHeight = m_picture.height();
    const int left = rect.left();
    const int top = rect.top();
    const int right = rect.right();
    const int bottom = rect.bottom();
    // The corners are inclusive, so right and bottom must lie below the size, and a cut is at
    // least 2 pixels each way. A rectangle that fails this leaves the picture unchanged.
    if (left >= 0 && top >= 0 && right < imageWidth && bottom < imageHeight && left < right
        && top < bottom) {
        const int w = right - left + 1;
        const int h = bottom - top + 1;
        const QImage cut = m_picture.copy(left, top, w, h);
        if (!cut.isNull()) {
            // The resolution shrinks with the smaller ratio. A cut of 1000 x 750 from 2000 x 3000
            // at 300 dpi has ratios 0.5 and 0.25, giving 75 dpi for both axes; 10 is the floor.
            const double factor = std::min(double(h) / imageHeight, double(w) / imageWidth);
            const int dpi = std::max(int(GetResolutionX() * factor), 10);
            m_picture = cut;
            SetResolutionX(dpi);
            SetResolutionY(dpi);
        }
    }
    Changed();
}

void PictureEngine::ConvertColorDepth(int kind)
{
    if (!m_picture.isNull() && WholeForEditing())
        ReplacePicture(ConvertPictureDepth(m_picture, kind));
}

void PictureEngine::Rotate(double degrees)
{
    if (m_picture.isNull() || !WholeForEditing())
        return;
    // The sign is turned and the angle brought into the range above -180 up to 180. A call with
    // 270 gives -270, then 90; one with 180 gives -180, then 180.
    double a = std::fmod(-degrees, 360.0);
    if (a <= -180)
        a += 360;
    if (a > 180)
        a -= 360;
    const int tenths = int(std::lround(a * 10));
    QImage turned;
    // Quarter turns of one-bit pictures have their own routine. Rotate(90) arrives as -900 tenths
    // and passes true for the direction.
    if (std::abs(tenths) == 900 && m_picture.format() == QImage::Format_Mono)
        turned = RotateBilevel90(m_picture, tenths < 0);
    else
        turned = RotateTenths(m_picture, tenths);
    ReplacePicture(turned);
}

int PictureEngine::GetResolutionX() const
{
    return m_picture.isNull() ? 96 : DpiFromPels(m_pelsPerMeterX);
}

int PictureEngine::GetResolutionY() const
{
    return m_picture.isNull() ? 96 : DpiFromPels(m_pelsPerMeterY);
}

void PictureEngine::SetResolutionX(int dpi)
{
    // Without a picture the value is dropped, so a resolution has to be set after the picture.
    if (!m_picture.isNull())
        m_pelsPerMeterX = PelsFromDpi(dpi);
}

void PictureEngine::SetResolutionY(int dpi)
{
    if (!m_picture.isNull())
        m_pelsPerMeterY = PelsFromDpi(dpi);
}

void PictureEngine::EnsureResolution()
{
    const int dpi = GetResolutionX();
    // An unknown resolution reads as 96 and is left alone. Zero comes from 1 to 19 pels per metre,
    // which round down to nothing. The horizontal value alone decides for both axes.
    if (dpi == 0 || dpi > 2000) {
        SetResolutionX(300);
        SetResolutionY(300);
    }
}

void PictureEngine::SetPelsPerMeter(int x, int y)
{
    if (m_picture.isNull())
        return;
    // Negative values become 0, the mark for an unknown resolution.
    m_pelsPerMeterX = std::max(0, x);
    m_pelsPerMeterY = std::max(0, y);
}

void PictureEngine::SetImage(const QImage &image)
{
    FreeImage();
    if (!image.isNull()) {
        m_picture = NormalizePicture(image.copy());
        // Read from the image passed in, after FreeImage has zeroed the fields.
        m_pelsPerMeterX = image.dotsPerMeterX();
        m_pelsPerMeterY = image.dotsPerMeterY();
    }
    Changed();
}

void PictureEngine::DrawTo(QPainter &painter, int x, int y) const
{
    // Stretched to the full size, so callers draw at the same coordinates whether or not the
    // picture is reduced.
    if (IsReduced())
        painter.drawImage(QRect(QPoint(x, y), m_logicalSize), m_picture);
    else if (!m_picture.isNull())
        painter.drawImage(x, y, m_picture);
}

// Cuts source, in full-size coordinates, and scales it to width x height; an empty source means
// the whole picture. For a reduced picture it reads whatever DecodeDetail fetched before and
// decodes nothing itself.
QImage PictureEngine::ScaledPart(const QRect &source, int width, int height, bool reduce) const
{
    if (m_picture.isNull() || width <= 0 || height <= 0)
        return QImage();
    if (!IsReduced()) {
        if (!reduce)
            return StretchPicture(m_picture, width, height, source);
        // greys shrink by area in place, without a colour copy of the part
        if (m_picture.format() == QImage::Format_Indexed8
            && m_picture.colorTable() == GreyColorTable()) {
            const QRect part = source.isEmpty() ? m_picture.rect() : source;
            if (QImage shrunk = ShrinkGreyByArea(m_picture, part, width, height); !shrunk.isNull())
                return shrunk;
        }
        return ScaleToGray(m_picture, width, height, source);
    }
    // the sharper part where it covers the source, else the reduced whole
    const QRect want = source.isEmpty() ? WholeRect() : source.intersected(WholeRect());
    // The part must cover all of the wanted area; otherwise the coarser whole is used, so no view
    // is left with gaps.
    const bool detail = !m_detail.image.isNull() && m_detail.reduction < m_reduction
        && m_detail.area.contains(want);
    const QImage &raster = detail ? m_detail.image : m_picture;
    const QPoint at = detail ? m_detail.area.topLeft() : QPoint(0, 0);
    const int r = detail ? m_detail.reduction : m_reduction;
    // Full-size coordinates become raster coordinates by taking off the part's origin and dividing
    // by its reduction. With origin 800 and reduction 4, columns 1000 to 1399 become 50 to 149.
    const int left = (want.left() - at.x()) / r;
    const int top = (want.top() - at.y()) / r;
    // The raster's last column is the limit, since rounding in the reduction can put the computed
    // edge beyond it; left as lower bound keeps the part at least one pixel wide.
    const int right = std::clamp((want.right() - at.x()) / r, left, raster.width() - 1);
    const int bottom = std::clamp((want.bottom() - at.y()) / r, top, raster.height() - 1);
    const QRect part(QPoint(left, top), QPoint(right, bottom));
    // Too few pixels in either direction means enlarging, whatever reduce says.
    if (part.width() < width || part.height() < height)
        return StretchPicture(raster, width, height, part);
    // the reduced greys straight to the view's size
    if (raster.format() == QImage::Format_Indexed8 && raster.colorTable() == GreyColorTable()) {
        if (QImage shrunk = ShrinkGreyByArea(raster, part, width, height); !shrunk.isNull())
            return shrunk;
    }
    return ScaleToGray(raster, width, height, part);
}

bool PictureEngine::CopyToClipboard() const
{
    if (IsReduced()) {
        // the whole picture where it can be held, else what is shown
        PictureEngine whole;
        // The method is const and QBuffer needs an array it may write to, so it gets a local one.
        QByteArray bytes = m_source;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        if (!bytes.isEmpty() && whole.LoadFromStream(&buffer))
            return CopyDibToClipboard(whole.Picture());
    }
    return CopyDibToClipboard(m_picture);
}

QString PictureEngine::GetLastErrorText() const
{
    const QString text = PictureLoadErrorText(m_lastResult);
    // A result of 0 has no text, so a leftover detail is not shown alone.
    return m_lastDetail.isEmpty() || text.isEmpty() ? text : text + u": "_s + m_lastDetail;
}

QString PictureLoadErrorText(int code)
{
    if (code == 0)
        return QString();
    QString text;
    if (code == 1)
        text = u"!!Abbruch durch Benutzer!"_s;
    else if (code == 8)
        text = u"!!Nicht genügend Speicher verfügbar"_s;
    else if (code >= 2 && code <= 16 && code != 4 && code != 6)
        text = u"!!Fehler beim Laden:"_s;
    else
        text = u"!!Unbekannter Fehler!"_s;
    return TranslateW(text) + u" ("_s + QString::number(code) + u')';
}
