/*
 * Recognises vector drawings by their leading bytes and rasterises them into a picture on white.
 * The caller detects the format first and passes the code to the renderer, which dispatches on
 * that code and does not detect again. WMF and EMF are checked, turned into SVG in memory and
 * drawn by one shared SVG step; EPS is rendered by Ghostscript in a forked child that hands its
 * result back as a PNG file; DXF and CGM go to their own readers. The resolution, pixel bound and
 * time limit are process-wide settings, read when a drawing is rendered.
 */
#include "viewers/zub_vector_drawings.h"

#include "viewers/viewers_logging.h"
#include "viewers/zub_cgm_render.h"
#include "viewers/zub_dxf_reader.h"
#include "viewers/zub_picture_format.h"
#include "viewers/zub_picture_limit.h"

#include "foundation/io/zub_files.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QImageReader>
#include <QMutex>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>

#include <emf2svg.h>
#include <ghostscript/iapi.h>
#include <ghostscript/ierrors.h>
#include <libwmf/api.h>
#include <libwmf/svg.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cmath>

using namespace Qt::StringLiterals;

namespace
{

// The settings are atomic, so one thread may change them while another renders. The SVG and EPS
// paths read the resolution once into a local, so the size and the recorded resolution of a
// picture come from the same value.
std::atomic<int> g_dpi{ 300 };
std::atomic<qint64> g_pixelLimit{ 400LL * 1000 * 1000 };
std::atomic<int> g_epsTimeLimit{ 60000 };

// The length is compared first because slicing past the end of the array is not allowed; content
// too short for the mark simply does not match.
bool At(const QByteArray &bytes, qsizetype offset, QByteArrayView text)
{
    return bytes.size() >= offset + text.size()
        && QByteArrayView(bytes).sliced(offset, text.size()) == text;
}

// The size at the resolution, shrunk to the pixel bound.
QSize BoundedSize(double width, double height)
{
    // Both sides shrink by the square root of the excess, which keeps the proportions. With a
    // bound of 25 million, 10000 x 10000 gives a factor of 0.5 and so 5000 x 5000. A side that
    // would round down to 0 becomes 1, since an image without width or height is null.
    const double limit = double(VectorDrawingPixelLimit());
    if (width * height > limit) {
        const double shrink = std::sqrt(limit / (width * height));
        width *= shrink;
        height *= shrink;
    }
    return QSize(std::max(1, int(std::floor(width))), std::max(1, int(std::floor(height))));
}

// QImage keeps dots per metre, and an inch is 0.0254 m: 300 dpi is stored as 11811.
void SetResolution(QImage &picture, double dpi)
{
    picture.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    picture.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
}

// Renders SVG data whose own size is given in pixels at 96 dpi.
bool RenderSvg(const QByteArray &svg, QImage &picture, QString &error)
{
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) {
        error = u"SVG"_s;
        return false;
    }
    // A drawing without a usable size of its own falls back to its view box. With neither there is
    // nothing to scale, and the divisions by the width below need it above zero.
    QSizeF size = renderer.defaultSize();
    if (size.isEmpty())
        size = renderer.viewBoxF().size();
    if (size.isEmpty()) {
        error = u"empty drawing"_s;
        return false;
    }
    const double dpi = VectorDrawingResolution();
    // SVG pixels are 1/96 inch, so a drawing 960 wide becomes 960 * 300 / 96 = 3000 pixels at 300
    // dpi, before the bound is applied.
    const QSize pixels = BoundedSize(size.width() * dpi / 96, size.height() * dpi / 96);
    QImage image(pixels, QImage::Format_RGB888);
    // QImage reports a failed allocation as a null image, which must be caught before painting.
    if (image.isNull()) {
        error = u"out of memory"_s;
        return false;
    }
    // New image memory is uninitialised, and an SVG leaves the places it does not draw untouched.
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    painter.end();
    // The recorded resolution falls with the width, so the printed size stays the same: when 3000
    // pixels were cut to 1500, 300 dpi becomes 150.
    SetResolution(image, dpi * pixels.width() / (size.width() * dpi / 96));
    picture = image;
    return true;
}

// --- EMF ------------------------------------------------------------------------

bool RenderEmf(const QByteArray &bytes, QImage &picture, QString &error)
{
    // the header's record size and the file size must fit what is there
    if (bytes.size() < 88) {
        error = u"EMF header"_s;
        return false;
    }
    // The file size from the header. Bytes after the declared end are accepted; a declared end
    // beyond the data is not.
    const quint32 declared = qFromLittleEndian<quint32>(bytes.constData() + 48);
    if (declared > quint32(bytes.size())) {
        error = u"EMF truncated"_s;
        return false;
    }
    // the header record, and the description and pixel format it points
    // to, must lie inside what is there: libemf2svg reads them unchecked (a
    // description of no length is read up to a zero that may never come)
    const auto word = [&bytes](int offset) {
        // Widened to 64 bits so that the doubling and the sums below cannot wrap round. The offset
        // is not checked here; the caller must know that four bytes are there.
        return quint64(qFromLittleEndian<quint32>(bytes.constData() + offset));
    };
    const quint64 headerSize = word(4);
    // Offset and length both zero mean the part is absent. Otherwise it must start after the fixed
    // 88 bytes and end within the header record: in a header of 108 bytes, a description at 88 may
    // have 10 characters of two bytes (88 + 20 = 108), but not 11.
    const auto within = [headerSize](quint64 offset, quint64 length) {
        return (offset == 0 && length == 0)
            || (offset >= 88 && length > 0 && offset + length <= headerSize);
    };
    // The order matters: the header size is held against the data before the words at 88 and 92
    // are read, as these lie beyond the 88 bytes already proved. A header shorter than 100 bytes
    // is taken to have no pixel format fields.
    const bool inside = headerSize >= 88 && headerSize <= quint64(bytes.size())
        && within(word(64), 2 * word(60)) && (headerSize < 100 || within(word(92), word(88)));
    if (!inside) {
        error = u"EMF header"_s;
        return false;
    }
    // The library takes a writable buffer, so it works on a copy and the caller's bytes stay as
    // they are.
    QByteArray data = bytes;
    char nameSpace[] = "";
    generatorOptions options{};
    options.nameSpace = nameSpace;
    options.verbose = false;
    options.emfplus = true;
    options.svgDelimiter = true;
    options.imgHeight = 0;
    options.imgWidth = 0;
    char *out = nullptr;
    size_t length = 0;
    const int ok = emf2svg(data.data(), size_t(data.size()), &out, &length, &options);
    // The output is copied before it is freed. It was allocated with malloc, so it goes back
    // through free, which also accepts the null left by a failed conversion.
    const QByteArray svg = out ? QByteArray(out, qsizetype(length)) : QByteArray();
    free(out);
    if (!ok || svg.isEmpty()) {
        error = u"EMF"_s;
        return false;
    }
    return RenderSvg(svg, picture, error);
}

// --- WMF ------------------------------------------------------------------------

// The header's size fields must fit what is there before libwmf sees them:
// it allocates by them (a 19-byte file asked for gigabytes).
bool WmfHeaderFits(const QByteArray &bytes, QString &error)
{
    // a placeable header of 22 bytes comes before the standard one
    const qsizetype start = At(bytes, 0, "\xD7\xCD\xC6\x9A") ? 22 : 0;
    // The sizes in the standard header do not count the placeable one, so they are held against
    // the length without it.
    const qsizetype length = bytes.size() - start;
    if (length < 18) {
        error = u"WMF header"_s;
        return false;
    }
    const char *header = bytes.constData() + start;
    const quint16 headerWords = qFromLittleEndian<quint16>(header + 2);
    // WMF sizes count 16-bit words. Doubling in 64 bits keeps a huge count huge: 2147483648 words
    // become 4294967296 bytes, where 32 bits would give 0 and pass the check.
    const quint64 fileBytes = quint64(qFromLittleEndian<quint32>(header + 6)) * 2;
    const quint64 recordBytes = quint64(qFromLittleEndian<quint32>(header + 12)) * 2;
    // The standard header is 9 words, the 18 bytes required above.
    if (headerWords != 9) {
        error = u"WMF header"_s;
        return false;
    }
    if (fileBytes > quint64(length) || recordBytes > quint64(length)) {
        error = u"WMF truncated"_s;
        return false;
    }
    return true;
}

bool RenderWmf(const QByteArray &bytes, QImage &picture, QString &error)
{
    if (!WmfHeaderFits(bytes, error))
        return false;
    QByteArray data = bytes;
    wmfAPI *api = nullptr;
    wmfAPI_Options options{};
    options.function = wmf_svg_function;
    const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL;
    if (wmf_api_create(&api, flags, &options) != wmf_E_None) {
        // A failed creation may still leave an API object, which has to be released here too.
        if (api)
            wmf_api_destroy(api);
        error = u"WMF"_s;
        return false;
    }
    QByteArray svg;
    bool ok = false;
    unsigned int width = 0;
    unsigned int height = 0;
    wmfD_Rect bbox{};
    // Each step needs the one before: the scan finds the bounding box, and the display size
    // follows from it. The size is asked for at 96 dpi because RenderSvg takes SVG pixels as 1/96
    // inch. The data array must live until the API is destroyed, as the file is read from it in
    // place.
    if (wmf_mem_open(api, reinterpret_cast<unsigned char *>(data.data()), long(data.size()))
            == wmf_E_None
        && wmf_scan(api, 0, &bbox) == wmf_E_None
        && wmf_display_size(api, &width, &height, 96, 96) == wmf_E_None && width > 0
        && height > 0) {
        wmf_svg_t *svgData = WMF_SVG_GetData(api);
        // Without a file the stream collects the SVG in memory.
        svgData->out = wmf_stream_create(api, nullptr);
        svgData->Description = const_cast<char *>("drawing");
        svgData->bbox = bbox;
        svgData->width = width;
        svgData->height = height;
        if (svgData->out) {
            ok = wmf_play(api, 0, &bbox) == wmf_E_None;
            char *buffer = nullptr;
            unsigned long length = 0;
            // The stream is closed even when playing failed, and closing it hands over the buffer.
            // The text must be copied before wmf_api_destroy below.
            wmf_stream_destroy(api, svgData->out, &buffer, &length);
            // the buffer belongs to the API and goes with it
            if (buffer)
                svg = QByteArray(buffer, qsizetype(length));
        }
    }
    wmf_api_destroy(api);
    if (!ok || svg.isEmpty()) {
        error = u"WMF"_s;
        return false;
    }
    return RenderSvg(svg, picture, error);
}

// --- EPS ------------------------------------------------------------------------

// One Ghostscript child at a time.
QMutex g_ghostscriptMutex;

// Zero bytes means end of input, so the interpreter cannot wait for someone to type.
int GSDLLCALL GhostscriptIn(void *, char *, int)
{
    return 0;
}

// Claims that everything was written, which discards messages without making Ghostscript see an
// output error.
int GSDLLCALL GhostscriptOut(void *, const char *, int length)
{
    return length;
}

// Runs in the child: 0 when the drawing was rendered.
int RunGhostscript(int argc, char **argv)
{
    void *instance = nullptr;
    if (gsapi_new_instance(&instance, nullptr) < 0)
        return 2;
    gsapi_set_stdio(instance, GhostscriptIn, GhostscriptOut, GhostscriptOut);
    gsapi_set_arg_encoding(instance, GS_ARG_ENCODING_UTF8);
    // gsapi_exit has to follow this call even when it failed, and come before the instance is
    // deleted. Its code counts only when the run ended normally or by quit, so an earlier error is
    // not hidden by a successful exit.
    int code = gsapi_init_with_args(instance, argc, argv);
    const int exitCode = gsapi_exit(instance);
    if (code == 0 || code == gs_error_Quit)
        code = exitCode;
    gsapi_delete_instance(instance);
    return code == 0 || code == gs_error_Quit ? 0 : 1;
}

// The PostScript part of a DOS EPS file (binary header C5 D0 D3 C6).
QByteArray PostScriptPart(const QByteArray &bytes)
{
    // Plain PostScript has no binary header and is used whole. A header that does not fit gives an
    // empty result, which RenderEps refuses.
    if (!At(bytes, 0, "\xC5\xD0\xD3\xC6"))
        return bytes;
    if (bytes.size() < 12)
        return QByteArray();
    const quint32 offset = qFromLittleEndian<quint32>(bytes.constData() + 4);
    const quint32 length = qFromLittleEndian<quint32>(bytes.constData() + 8);
    // The offset is checked first so that the subtraction cannot go below zero, and no sum is
    // formed that could overflow. With 1000 bytes and offset 32, a length of 968 fits and 969 is
    // refused.
    if (offset > quint32(bytes.size()) || length > quint32(bytes.size()) - offset)
        return QByteArray();
    return bytes.mid(offset, length);
}

bool RenderEps(const QByteArray &bytes, QImage &picture, QString &error)
{
    const QByteArray ps = PostScriptPart(bytes);
    if (ps.isEmpty()) {
        error = u"EPS"_s;
        return false;
    }
    // The bounding box gives the size; the resolution is lowered to keep the
    // picture within the bound.
    double dpi = VectorDrawingResolution();
    // Only numbers match, so a box given as "(atend)" is passed over and a later numeric one is
    // used if it lies within the first 64 KB.
    static const QRegularExpression boxPattern(
        uR"(%%BoundingBox:\s*(-?[\d.]+)\s+(-?[\d.]+)\s+(-?[\d.]+)\s+(-?[\d.]+))"_s);
    const QRegularExpressionMatch box
        = boxPattern.match(QString::fromLatin1(ps.left(64 * 1024)));
    // an EPS file without its bounding box is no drawing
    const double w = box.hasMatch()
        ? std::abs(box.captured(3).toDouble() - box.captured(1).toDouble())
        : 0;
    const double h = box.hasMatch()
        ? std::abs(box.captured(4).toDouble() - box.captured(2).toDouble())
        : 0;
    // A missing box leaves both sides at 0, so this refuses it together with a flat one.
    if (!(w > 0 && h > 0)) {
        error = u"EPS without bounding box"_s;
        return false;
    }
    // The box is in points, 72 to the inch: 612 x 792 at 300 dpi is 2550 x 3300 pixels. The count
    // grows with the square of the resolution, so four times too many pixels halve the dpi.
    const double pixels = w * dpi / 72 * h * dpi / 72;
    if (pixels > double(VectorDrawingPixelLimit()))
        dpi *= std::sqrt(double(VectorDrawingPixelLimit()) / pixels);
    // The folder and both files in it are removed when this object goes, on the failing returns as
    // well.
    QTemporaryDir folder(GetTempDir() + u"/zubepsXXXXXX"_s);
    if (!folder.isValid()) {
        error = u"temporary folder"_s;
        return false;
    }
    const QString input = folder.filePath(u"in.eps"_s);
    const QString output = folder.filePath(u"out.png"_s);
    {
        // The inner block closes the file, and so flushes it, before Ghostscript opens it.
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly) || file.write(ps) != ps.size()) {
            error = file.errorString();
            return false;
        }
    }
    // These arrays must stay named variables, because args keeps bare pointers into them. The
    // paths are UTF-8 to match the encoding set in RunGhostscript.
    const QByteArray outputArg = "-sOutputFile=" + output.toUtf8();
    const QByteArray resolution = "-r" + QByteArray::number(dpi, 'f', 3);
    const QByteArray inputArg = input.toUtf8();
    const char *args[] = { "zub", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dNOPROMPT",
        "-dNOINTERPOLATE", "-dEPSCrop", "-sDEVICE=png16m", "-dTextAlphaBits=4",
        "-dGraphicsAlphaBits=4", resolution.constData(), outputArg.constData(), "-f",
        inputArg.constData() };
    // Ghostscript's library runs in a child of this process: a drawing that
    // runs too long is stopped there, and a fault in it cannot take the
    // program down.
    QMutexLocker lock(&g_ghostscriptMutex);
    const pid_t child = fork();
    if (child < 0) {
        error = u"fork"_s;
        return false;
    }
    // _exit ends the child without destructors or exit handlers. A normal return or exit would let
    // the child remove the temporary folder and carry on with the parent's work.
    if (child == 0)
        _exit(RunGhostscript(int(sizeof(args) / sizeof(args[0])), const_cast<char **>(args)));
    const QDeadlineTimer deadline(EpsTimeLimit());
    int status = 0;
    pid_t done = 0;
    // waitpid gives 0 while the child still runs, so it is polled every 5 ms until it ends or the
    // deadline passes.
    while ((done = waitpid(child, &status, WNOHANG)) == 0 && !deadline.hasExpired())
        QThread::msleep(5);
    if (done == 0) {
        kill(child, SIGKILL);
        // A killed child stays as a zombie until it is waited for; this wait blocks, but only
        // until the kill has taken effect.
        waitpid(child, &status, 0);
        error = u"Ghostscript time limit"_s;
        return false;
    }
    // A child ended by a signal has no exit status, so a crash inside Ghostscript arrives here as
    // an ordinary load error.
    if (done < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = u"Ghostscript failed"_s;
        return false;
    }
    QImageReader reader(output, "png");
    QImage image;
    if (!reader.read(&image)) {
        error = u"EPS"_s;
        return false;
    }
    image = image.convertToFormat(QImage::Format_RGB888);
    // This is the resolution after any lowering, the one Ghostscript was given, so the picture
    // keeps the drawing's printed size.
    SetResolution(image, dpi);
    picture = image;
    return true;
}

} // namespace

int DetectVectorDrawing(const QByteArray &bytes)
{
    // Marks containing zero bytes need their length spelled out, as a view made from a literal
    // stops at the first zero. The two without the placeable mark are the standard header's type,
    // 1 or 2, followed by its size of 9 words.
    if (At(bytes, 0, "\xD7\xCD\xC6\x9A") || At(bytes, 0, QByteArrayView("\x01\x00\x09\x00", 4))
        || At(bytes, 0, QByteArrayView("\x02\x00\x09\x00", 4)))
        return pfWmf;
    // The first four bytes are too common to decide alone, so the signature at offset 40 must be
    // there as well.
    if (At(bytes, 0, QByteArrayView("\x01\x00\x00\x00", 4)) && At(bytes, 40, " EMF"))
        return pfEmf;
    if (At(bytes, 0, "%!PS") || At(bytes, 0, "\xC5\xD0\xD3\xC6"))
        return pfEps;
    if (At(bytes, 0, "AutoCAD Binary DXF"))
        return pfDxf;
    // Text DXF varies in blanks and line ends. Simplifying turns "  0", a line break and "SECTION"
    // into "0 SECTION".
    const QByteArray start = bytes.left(64).simplified();
    if (start.startsWith("0 SECTION"))
        return pfDxf;
    return IsCgm(bytes) ? pfCgm : 0;
}

int VectorDrawingResolution()
{
    return g_dpi;
}

void SetVectorDrawingResolution(int dpi)
{
    // At 0 dpi RenderSvg would divide zero by zero when it records the resolution.
    g_dpi = std::clamp(dpi, 1, 9600);
}

qint64 VectorDrawingPixelLimit()
{
    // The picture-size rule is asked at every call, so a larger value that was set is kept but
    // comes back lowered.
    return std::min<qint64>(g_pixelLimit, PictureLimitPixels(4));
}

void SetVectorDrawingPixelLimit(qint64 pixels)
{
    // A bound of 0 would bring the EPS resolution down to 0.
    g_pixelLimit = std::max<qint64>(1, pixels);
}

int EpsTimeLimit()
{
    return g_epsTimeLimit;
}

void SetEpsTimeLimit(int milliseconds)
{
    // A value of -1 would make a QDeadlineTimer that never expires, and the wait for the child
    // would have no end.
    g_epsTimeLimit = std::max(1, milliseconds);
}

bool RenderVectorDrawing(const QByteArray &bytes, int code, QImage &picture, QString &error)
{
    // Cleared first, and set by the renderers only on success, so a failed call leaves a null
    // picture and not an earlier one.
    picture = QImage();
    switch (code) {
    case pfWmf:
        return RenderWmf(bytes, picture, error);
    case pfEmf:
        return RenderEmf(bytes, picture, error);
    case pfEps:
        return RenderEps(bytes, picture, error);
    case pfDxf: {
        TDxfRenderResult result = RenderDxf(bytes, VectorDrawingResolution(), VectorDrawingPixelLimit());
        // A null picture is what marks failure here. Skipped entities are only logged, and the
        // drawing still counts as read.
        if (result.Picture.isNull()) {
            error = result.Error;
            return false;
        }
        if (result.Skipped > 0)
            qCDebug(lcViewers) << "DXF entities skipped:" << result.Skipped;
        picture = result.Picture;
        return true;
    }
    case pfCgm: {
        TCgmRenderResult result
            = RenderCgm(bytes, VectorDrawingResolution(), VectorDrawingPixelLimit());
        if (result.Picture.isNull()) {
            error = result.Error;
            return false;
        }
        if (result.Skipped > 0)
            qCDebug(lcViewers) << "CGM elements skipped:" << result.Skipped;
        picture = result.Picture;
        return true;
    }
    default:
        error = u"not a vector drawing"_s;
        return false;
    }
}
