/*
 * Prepares SVG drawings for safekeeping and turns them into pictures. PrepareSvgFile reads a file
 * whole, inflates it, lets CleanSvgData take out script and embed linked pictures, and writes the
 * result to a temporary file when it differs from the source. For pictures, ConvertSvgToPng first
 * tries an external converter process and then falls back to the Qt Svg path, in which
 * RenderSvgData parses the data, fits the size and has RenderSvgDom paint it. DrawSvgFile paints
 * straight onto a caller's painter instead. The picture limit and the converter settings are
 * static values shared by all calls, so a setter affects every later call.
 */
#include "viewers/svg/zub_svg_convert.h"

#include "viewers/svg/viewers_svg_logging.h"
#include "viewers/svg/zub_svg_dom.h"
#include "viewers/svg/zub_svg_objects.h"
#include "viewers/svg/zub_svg_source.h"
#include "viewers/svg/zub_svg_view_geometry.h"
#include "viewers/zub_picture_limit.h"

#include "foundation/archive/zub_compression.h"
#include "foundation/core/zub_exception.h"
#include "foundation/core/zub_file_save.h"
#include "foundation/gui/zub_open_document.h"
#include "foundation/io/zub_files.h"
#include "foundation/io/zub_paths.h"
#include "ui/zub_error_cascade.h"
#include "ui/zub_translate.h"

#include <QBuffer>
#include <QDir>
#include <QDomDocument>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTimer>
#include <QUrl>

#include <cmath>
#include <limits>
#include <optional>

using namespace Qt::StringLiterals;

namespace
{

// Holds the one copy of the limit. It is returned by reference so that SetSvgEmbeddedPictureLimit
// can write through it.
qint64 &PictureLimit()
{
    // In bytes of the picture file, before base64 makes it about a third longer: 16 * 1024 * 1024
    // = 16777216.
    static qint64 limit = 16 * 1024 * 1024;
    return limit;
}

// The set flag tells "not looked up yet" from "looked up and not found"; both leave program empty.
struct TConverterSettings {
    bool set = false;
    QString program;
    // 300000 ms, that is five minutes. Zero or less means no limit, because the timer is then not
    // started.
    int timeLimitMs = 5 * 60 * 1000;
};

TConverterSettings &ConverterSettings()
{
    static TConverterSettings settings;
    return settings;
}

// --- reading ----------------------------------------------------------------------

QByteArray ReadWholeFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw QKException(u"%1: %2"_s.arg(fileName, file.errorString()));
    return file.readAll();
}

// The drawing's text: a UTF-8 mark dropped, gzip and zlib inflated. changed
// tells whether the bytes are those of the file.
QByteArray PlainDrawing(const QByteArray &raw, bool *changed = nullptr)
{
    // Set at once, so that the flag is defined on each way out, the exception included.
    if (changed)
        *changed = false;
    if (raw.startsWith("\xEF\xBB\xBF")) {
        if (changed)
            *changed = true;
        return raw.mid(3);
    }
    // Inflating works in place on the buffer's byte array, so it is given a copy: the inflated
    // text ends up in copy, and raw can still be returned as it was read.
    QByteArray copy = raw;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    if (!IsCompressedStream(&buffer))
        return raw;
    buffer.close();
    if (!DecompressMemoryStream(&buffer, true))
        throw QKException(u"The drawing cannot be decompressed."_s);
    if (changed)
        *changed = true;
    return copy;
}

// --- cleaning ---------------------------------------------------------------------

QString LocalName(const QString &name)
{
    // The XML is parsed without namespace processing, so names still carry their prefix:
    // "xlink:href" gives "href", and "href" stays as it is.
    const qsizetype colon = name.lastIndexOf(u':');
    return colon < 0 ? name : name.mid(colon + 1);
}

// The link as a browser reads it: blanks and control characters inside the
// scheme count for nothing.
bool IsScriptLink(const QString &value)
{
    // For example " JAVA SCRIPT:f()" is compacted to "javascript:f()" and is recognised.
    QString compact;
    for (const QChar c : value) {
        if (c.unicode() > 0x20)
            compact += c.toLower();
    }
    return compact.startsWith(u"javascript:"_s) || compact.startsWith(u"vbscript:"_s);
}

// Also serves as the list of embeddable types: an unknown suffix gives an empty string, which
// EmbeddablePicture takes as a refusal. "PNG" gives image/png, "webp" gives nothing.
QString PictureMimeType(const QString &suffix)
{
    static const QHash<QString, QString> types {
        { u"png"_s, u"image/png"_s },
        { u"jpg"_s, u"image/jpeg"_s },
        { u"jpeg"_s, u"image/jpeg"_s },
        { u"gif"_s, u"image/gif"_s },
        { u"bmp"_s, u"image/bmp"_s },
        { u"tif"_s, u"image/tiff"_s },
        { u"tiff"_s, u"image/tiff"_s },
        { u"svg"_s, u"image/svg+xml"_s },
    };
    return types.value(suffix.toLower());
}

// The picture file an image names, when it may be embedded: a picture
// type, inside the root after links are resolved, within the limit.
std::optional<QString> EmbeddablePicture(
    const QString &href, const QString &sourceFolder, const QString &rootCanonical)
{
    QString path = href.trimmed();
    const QUrl url(path);
    const QString scheme = url.scheme();
    // A one-letter scheme is a drive letter of a stored Windows path.
    if (scheme.size() > 1) {
        // Of the real schemes only file: goes on; a web address is refused here and its link stays
        // in the drawing as it was.
        if (scheme.compare(u"file"_s, Qt::CaseInsensitive) != 0)
            return std::nullopt;
        path = url.toLocalFile();
    }
    path = StoredPathToNative(path);
    // The path is tried as written first, then percent-decoded, since a stored link may be either:
    // "a%20b.png" is looked for under that very name and then as "a b.png".
    QStringList candidates { path };
    const QString decoded = QUrl::fromPercentEncoding(path.toUtf8());
    if (decoded != path)
        candidates << decoded;
    for (QString candidate : candidates) {
        if (!QFileInfo(candidate).isAbsolute())
            candidate = sourceFolder + u'/' + candidate;
        candidate = FindPathNoCase(QDir::cleanPath(candidate));
        const QFileInfo info(candidate);
        // Resolves symbolic links and ".." and is empty when nothing exists there. The checks
        // below must use this path and not the candidate, or a link inside the root could lead out
        // of it.
        const QString canonical = info.canonicalFilePath();
        if (canonical.isEmpty() || !QFileInfo(canonical).isFile())
            continue;
        // The slash keeps a sibling folder out: with the root /data/svg, /data/svg2/a.png does not
        // match. The root "/" needs its own case because appending a slash would give "//". The
        // first candidate that exists decides; a refusal here does not go on to the next one.
        if (!canonical.startsWith(rootCanonical + u'/') && rootCanonical != u"/"_s)
            return std::nullopt;
        if (PictureMimeType(QFileInfo(canonical).suffix()).isEmpty())
            return std::nullopt;
        if (QFileInfo(canonical).size() > PictureLimit())
            return std::nullopt;
        return canonical;
    }
    return std::nullopt;
}

// Cleans one parsed document in place. An object is meant for a single Clean call, as m_removed
// and m_changed are not reset.
class TSvgCleaner
{
public:
    TSvgCleaner(const QString &sourceFolder, const QString &root)
        : m_sourceFolder(sourceFolder)
        , m_rootCanonical(QFileInfo(root).canonicalFilePath())
    {
    }

    // Returns whether the document was altered, which CleanSvgData uses to decide if the text has
    // to be written anew.
    bool Clean(QDomElement root)
    {
        // The root keeps its onload attribute with an empty value instead of losing it;
        // CleanAttributes is told by isRoot to leave it in place.
        if (root.hasAttribute(u"onload"_s)) {
            root.setAttribute(u"onload"_s, QString());
            m_changed = true;
        }
        CleanAttributes(root, true);
        Walk(root);
        // Elements are taken out only after the walk: removing one during it would cut the sibling
        // chain that Walk follows. The list holds handles to the same nodes, not copies of them.
        for (QDomElement &element : m_removed)
            element.parentNode().removeChild(element);
        return m_changed;
    }

private:
    void Walk(const QDomElement &parent)
    {
        for (QDomElement element = parent.firstChildElement(); !element.isNull();
             element = element.nextSiblingElement()) {
            const QString name = LocalName(element.tagName());
            // A doomed element is not descended into, as its children go with it.
            if (name.compare(u"script"_s, Qt::CaseInsensitive) == 0 || SetsScriptLink(element)) {
                m_removed.append(element);
                m_changed = true;
                continue;
            }
            CleanAttributes(element, false);
            if (name == u"image")
                EmbedPicture(element);
            Walk(element);
        }
    }

    // An animation that writes a script link into an attribute.
    static bool SetsScriptLink(const QDomElement &element)
    {
        const QString name = LocalName(element.tagName());
        if (name != u"set" && name != u"animate")
            return false;
        // The text is searched anywhere, not just at the start, because "values" holds a list
        // separated by semicolons. "script:" covers both javascript: and vbscript:.
        for (const QString &attribute : { u"to"_s, u"values"_s, u"from"_s, u"by"_s }) {
            if (element.attribute(attribute).contains(u"script:"_s, Qt::CaseInsensitive))
                return true;
        }
        return false;
    }

    // Drops event handlers (names that begin with "on" after any prefix) and links that run
    // script. isRoot spares only the attribute named exactly onload.
    void CleanAttributes(QDomElement &element, bool isRoot)
    {
        const QDomNamedNodeMap attributes = element.attributes();
        // Names are gathered first and removed afterwards, because the attribute map is live and
        // removing inside the loop would shift the indexes and skip an entry.
        QStringList doomed;
        for (int i = 0; i < attributes.count(); ++i) {
            const QDomAttr attribute = attributes.item(i).toAttr();
            const QString local = LocalName(attribute.name());
            if (local.startsWith(u"on"_s, Qt::CaseInsensitive)) {
                if (!(isRoot && attribute.name() == u"onload"))
                    doomed << attribute.name();
            } else if (local.compare(u"href"_s, Qt::CaseInsensitive) == 0
                && IsScriptLink(attribute.value())) {
                doomed << attribute.name();
            }
        }
        for (const QString &name : doomed)
            element.removeAttribute(name);
        if (!doomed.isEmpty())
            m_changed = true;
    }

    // Replaces the link of an image by a data: address with the file's content. When a step fails,
    // the link is left untouched and cleaning goes on.
    void EmbedPicture(QDomElement &image)
    {
        QString attribute = u"xlink:href"_s;
        if (!image.hasAttribute(attribute))
            attribute = u"href"_s;
        const QString href = image.attribute(attribute);
        // The test for an empty root matters: canonicalFilePath is empty for a folder that does
        // not exist, and the prefix test in EmbeddablePicture would then accept any absolute path.
        if (href.isEmpty() || href.trimmed().startsWith(u"data:"_s, Qt::CaseInsensitive)
            || m_rootCanonical.isEmpty())
            return;
        const std::optional<QString> picture
            = EmbeddablePicture(href, m_sourceFolder, m_rootCanonical);
        if (!picture) {
            qCDebug(lcViewersSvg) << "picture not embedded:" << href;
            return;
        }
        QFile file(*picture);
        if (!file.open(QIODevice::ReadOnly))
            return;
        // One byte more than the limit is asked for, so that a file that has grown since its size
        // was checked is noticed without being read whole.
        const QByteArray content = file.read(PictureLimit() + 1);
        if (content.size() > PictureLimit())
            return;
        image.setAttribute(attribute,
            u"data:"_s + PictureMimeType(QFileInfo(*picture).suffix()) + u";base64,"_s
                + QString::fromLatin1(content.toBase64()));
        m_changed = true;
    }

    QString m_sourceFolder;
    // Links resolved, with no trailing slash except for "/" itself; empty when the root folder
    // does not exist.
    QString m_rootCanonical;
    // Filled by Walk, emptied out of the document at the end of Clean.
    QList<QDomElement> m_removed;
    bool m_changed = false;
};

// A new empty temporary file with the extension (no dot); its path.
QString NewTempFile(const QString &extension)
{
    QTemporaryFile file(GetTempDir() + u"/svgXXXXXX."_s + extension);
    // The file has to outlive this object: it reserves the name for the caller, who must write it
    // and delete it in the end.
    file.setAutoRemove(false);
    if (!file.open())
        throw QKException(u"%1: %2"_s.arg(file.fileName(), file.errorString()));
    return file.fileName();
}

// --- rendering --------------------------------------------------------------------------

void SaveImage(const QImage &image, const QString &fileName, const char *format)
{
    // The callback throws instead of returning false so that the writer's own message reaches the
    // caller.
    SaveFileOrRaise(fileName, [&](QIODevice &target) {
        QImageWriter writer(&target, format);
        if (!writer.write(image))
            throw QKException(u"%1: %2"_s.arg(fileName, writer.errorString()));
        return true;
    });
}

// An unreadable file is traced and becomes empty data, so the failed open does not leave the
// rendering functions as an exception.
QByteArray ReadDrawingOrEmpty(const QString &fileName)
{
    try {
        return ReadWholeFile(fileName);
    } catch (const QKException &error) {
        qCDebug(lcViewersSvg) << "drawing not readable:" << error.what();
        return QByteArray();
    }
}

} // namespace

// --- preparing -------------------------------------------------------------------------------

qint64 SvgEmbeddedPictureLimit()
{
    return PictureLimit();
}

// In bytes; counts for pictures embedded from now on.
void SetSvgEmbeddedPictureLimit(qint64 bytes)
{
    PictureLimit() = bytes;
}

// Changes data only when it returns true. Throws when data is not well-formed XML, with data left
// as it was.
bool CleanSvgData(QByteArray &data, const QString &sourceFolder, const QString &root)
{
    QDomDocument document;
    QString message;
    int line = 0;
    if (!document.setContent(data, false, &message, &line))
        throw QKException(u"XML error in line %1: %2"_s.arg(line).arg(message));
    if (!TSvgCleaner(sourceFolder, root).Clean(document.documentElement()))
        return false;
    // The text is written as UTF-8, whatever the declaration said before.
    const QDomNode first = document.firstChild();
    if (first.isProcessingInstruction() && first.nodeName() == u"xml") {
        QDomProcessingInstruction declaration = first.toProcessingInstruction();
        declaration.setData(u"version=\"1.0\" encoding=\"UTF-8\""_s);
    }
    // An indent of -1 adds no white space at all; line breaks or blanks put between elements could
    // show up in the drawing's text.
    data = document.toByteArray(-1);
    return true;
}

// On success target is either source itself or a new temporary file that the caller owns, so
// compare the two before deleting target. On failure target is empty and failed is set; errors may
// be null.
void PrepareSvgFile(const QString &source, TQKErrorCascade *errors, QString &target, bool compress,
    bool &failed, const QString &catalogueRoot)
{
    failed = false;
    target.clear();
    try {
        const QByteArray raw = ReadWholeFile(source);
        bool inflated = false;
        QByteArray data = PlainDrawing(raw, &inflated);
        // A plain drawing always gets a new (compressed) copy.
        bool changed = !inflated;
        const QFileInfo info(source);
        const QString folder = info.absolutePath();
        // Without a catalogue root only pictures in the drawing's own folder or below it can be
        // embedded.
        if (CleanSvgData(data, folder, catalogueRoot.isEmpty() ? folder : catalogueRoot))
            changed = true;
        // A drawing that came compressed and needed no cleaning is handed back as the source path,
        // whatever compress says.
        if (!changed) {
            target = source;
            return;
        }
        // The suffix is the source's whether or not the content is compressed, so a packed copy of
        // a.svg is also named .svg.
        const QString fileName = NewTempFile(info.suffix());
        try {
            if (compress) {
                QBuffer in(&data);
                in.open(QIODevice::ReadOnly);
                QByteArray packed;
                QBuffer out(&packed);
                out.open(QIODevice::WriteOnly);
                CompressStream(&in, &out, ckZlibDefault);
                SaveFileOrRaise(fileName, packed);
            } else {
                SaveFileOrRaise(fileName, data);
            }
        } catch (...) {
            // NewTempFile has already created the file, so it must go when writing fails; the
            // outer handler then reports the error.
            QFile::remove(fileName);
            throw;
        }
        target = fileName;
    } catch (const std::exception &error) {
        qCWarning(lcViewersSvg) << "SVG drawing not prepared:" << source << error.what();
        target.clear();
        failed = true;
        if (errors)
            errors->AddError(TranslateW(u"!!Fehler in Datei:"_s) + u' ' + source);
    }
}

// Compresses the result and gives no error report; a failure shows only in an empty target.
void PrepareSvgFile(const QString &source, QString &target)
{
    bool failed = false;
    PrepareSvgFile(source, nullptr, target, true, failed);
}

// --- the converter --------------------------------------------------------------------------

QString SvgConverterProgram()
{
    TConverterSettings &settings = ConverterSettings();
    // The search runs once; even when nothing is found the result is kept, and a converter
    // installed later is not noticed.
    if (!settings.set) {
        settings.program = QStandardPaths::findExecutable(u"rsvg-convert"_s);
        settings.set = true;
    }
    return settings.program;
}

// An empty program switches the converter off: set stops the search, and ConvertSvgWithConverter
// returns false.
void SetSvgConverterProgram(const QString &program)
{
    ConverterSettings().program = program;
    ConverterSettings().set = true;
}

int SvgConverterTimeLimit()
{
    return ConverterSettings().timeLimitMs;
}

void SetSvgConverterTimeLimit(int milliseconds)
{
    ConverterSettings().timeLimitMs = milliseconds;
}

// Returns false when there is no usable converter or it gives no picture, so that the caller can
// render by itself. Throws when the program cannot be started or the finished picture cannot be
// saved.
bool ConvertSvgWithConverter(const QString &svgFile, const QString &pngFile, int size)
{
    const QString program = SvgConverterProgram();
    if (program.isEmpty() || size <= 0)
        return false;
    const QFileInfo programInfo(program);
    if (!programInfo.isFile() || !programInfo.isExecutable())
        return false;

    // The folder is deleted with everything in it on each way out. It is declared before the
    // process, so the process object is destroyed first.
    const QTemporaryDir work(GetTempDir() + u"/svgconvertXXXXXX"_s);
    if (!work.isValid())
        return false;
    const QString input = work.filePath(u"drawing.svg"_s);
    const QString output = work.filePath(u"drawing.png"_s);
    try {
        // The converter gets an inflated copy under a fixed name, so it need not handle compressed
        // drawings or unusual file names.
        const QByteArray data = PlainDrawing(ReadWholeFile(svgFile));
        SaveFileOrRaise(input, data);
    } catch (const QKException &error) {
        qCDebug(lcViewersSvg) << "drawing not given to the converter:" << error.what();
        return false;
    }

    QProcess process;
    process.setProgram(programInfo.absoluteFilePath());
    // Both sides get the same number, so the drawing is fitted into a square: with size 300, a
    // drawing of 400 x 200 comes out as 300 x 150.
    process.setArguments({ u"--format=png"_s, u"--keep-aspect-ratio"_s, u"--width=%1"_s.arg(size),
        u"--height=%1"_s.arg(size), u"--background-color=white"_s, u"--output=%1"_s.arg(output),
        input });
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());

    process.start();
    if (!process.waitForStarted(-1)) {
        throw QKException(u"%1: %2"_s.arg(programInfo.absoluteFilePath(), process.errorString()));
    }
    // The caller waits, the application goes on.
    QEventLoop loop;
    // The loop ends only through this signal. The time limit does not quit it but kills the
    // process, which then reports finished as well and fails the exit status test below.
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, [&process] {
        qCWarning(lcViewersSvg) << "SVG converter stopped after its time limit";
        process.kill();
    });
    if (SvgConverterTimeLimit() > 0)
        limit.start(SvgConverterTimeLimit());
    // The process may already have ended while it was being started. Its signal is then gone, and
    // the loop would wait for good.
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    limit.stop();
    // The loop can also return early, for instance when the application quits; exit status and
    // output count only once the process has ended.
    if (process.state() != QProcess::NotRunning)
        process.waitForFinished(-1);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qCDebug(lcViewersSvg) << "SVG converter failed with exit code" << process.exitCode();
        return false;
    }
    // An exit code of zero is not enough: a missing or empty output also counts as failure.
    if (!QFileInfo(output).isFile() || QFileInfo(output).size() == 0)
        return false;
    const QString targetFolder = QFileInfo(pngFile).absolutePath();
    QDir().mkpath(targetFolder);
    SaveFileOrRaise(pngFile, ReadWholeFile(output));
    return true;
}

// --- rendering --------------------------------------------------------------------------------

bool ConvertSvgToPng(const QString &svgFile, const QString &pngFile, QSize &size, bool speed)
{
    const std::shared_ptr<TScreenCursorGuard> waitCursor = SetScreenCursor(Qt::WaitCursor);
    // The converter gets the longer side for its square box: 800 x 600 passes 800. When it
    // succeeds, size stays as the caller gave it; only the fallback adjusts it.
    if (ConvertSvgWithConverter(svgFile, pngFile, std::max(size.width(), size.height())))
        return true;
    bool written = false;
    SvgToPngFile(svgFile, pngFile, size, speed, &written);
    return written;
}

// Returns a null image on failure. The result has exactly the asked size, with white beside or
// above and below the drawing where the proportions differ.
QImage RenderSvgDom(const TSvgDom &dom, const TSvgViewSize &viewSize, const QSize &size, bool speed)
{
    const double vw = viewSize.ViewBoxWidth();
    const double vh = viewSize.ViewBoxHeight();
    // Written as a negation so that a view box side that is not a number is refused too.
    if (!(vw > 0) || !(vh > 0) || size.width() <= 0 || size.height() <= 0)
        return QImage();
    // Checked before the image is allocated; 24 is the bits per pixel of Format_RGB888.
    if (!PictureFitsLimit(size.width(), size.height(), 24)) {
        qCWarning(lcViewersSvg) << "drawing not rendered:"
                                << PictureTooLargeText(size.width(), size.height(), 24);
        return QImage();
    }
    QSvgRenderer renderer(dom.ToData());
    if (!renderer.isValid())
        return QImage();
    renderer.setViewBox(QRectF(viewSize.MinX, viewSize.MinY, vw, vh));
    QImage image(size, QImage::Format_RGB888);
    if (image.isNull())
        return QImage();
    // A new QImage holds undefined pixels, and the drawing need not cover them all.
    image.fill(Qt::white);
    // The view box keeps its proportions, centred.
    const double scale = std::min(size.width() / vw, size.height() / vh);
    const QSizeF drawn(vw * scale, vh * scale);
    const QRectF bounds(
        QPointF((size.width() - drawn.width()) / 2, (size.height() - drawn.height()) / 2), drawn);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, !speed);
    painter.setRenderHint(QPainter::TextAntialiasing, !speed);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !speed);
    renderer.render(&painter, bounds);
    return image;
}

namespace
{

// The drawing parsed with its view box; false (and a trace) when it cannot
// be read or has no view box to render.
bool ReadRenderableSvg(const QByteArray &data, const QString &password,
    std::shared_ptr<TSvgDom> &dom, TSvgViewSize &viewSize)
{
    try {
        dom = ReadSvgDocument(data, password, QString());
        const auto document = std::make_shared<TSvgDocument>(dom->DocumentObject());
        if (const std::shared_ptr<ISvgSvgElement> root = document->GetRootElement())
            ReadSvgViewSize(*root, viewSize);
    } catch (const std::exception &error) {
        qCDebug(lcViewersSvg) << "drawing not rendered:" << error.what();
        return false;
    }
    // Tested outside the try block, so a drawing that parses but has no usable view box fails
    // without a trace line.
    return viewSize.ViewBoxWidth() > 0 && viewSize.ViewBoxHeight() > 0;
}

} // namespace

// Returns the scale from view box units to pixels, or 1 on failure. As 1 is also a real scale,
// only rendered tells the two apart. bitmap is set on success only, but size may already be
// adjusted when painting fails.
double RenderSvgData(const QByteArray &data, QImage &bitmap, QSize &size, bool speed,
    bool *rendered, const QString &password)
{
    if (rendered)
        *rendered = false;
    std::shared_ptr<TSvgDom> dom;
    TSvgViewSize viewSize;
    if (!ReadRenderableSvg(data, password, dom, viewSize))
        return 1;
    const double vw = viewSize.ViewBoxWidth();
    const double vh = viewSize.ViewBoxHeight();
    // For example size 200 x 100 and a view box of 100 x 100: a = 2, c = 1, so the height limits,
    // the scale is 1 and the width becomes 100 * 100 / 100 = 100.
    const double a = size.width() > 0 ? size.width() / vw : 1;
    const double c = size.height() > 0 ? size.height() / vh : 1;
    const double scale = std::min(a, c);
    if (size.width() <= 0 || size.height() <= 0)
        return 1;
    // Fitted to the drawing's proportions inside the asked size (a side of
    // an extreme view box that no int can hold is no picture).
    const double fitted = a > c ? size.height() * vw / vh : size.width() * vh / vw;
    // 0.5 is the smallest value that lround takes to 1. The upper bound keeps the conversion to
    // int defined, and the negation also refuses a value that is not a number.
    if (!(fitted >= 0.5 && fitted < double(std::numeric_limits<int>::max())))
        return 1;
    if (a > c)
        size.setWidth(int(std::lround(fitted)));
    else
        size.setHeight(int(std::lround(fitted)));
    if (size.width() <= 0 || size.height() <= 0)
        return 1;

    const QImage image = RenderSvgDom(*dom, viewSize, size, speed);
    if (image.isNull())
        return 1;
    bitmap = image;
    if (rendered)
        *rendered = true;
    return scale;
}

double SvgToPngFile(
    const QString &svgFile, const QString &pngFile, QSize &size, bool speed, bool *written)
{
    if (written)
        *written = false;
    // Each side is capped by itself before fitting: 3000 x 1000 becomes 2000 x 1000. The caller
    // sees the capped and fitted size.
    size = QSize(std::min(size.width(), 2000), std::min(size.height(), 2000));
    QImage bitmap;
    bool rendered = false;
    const double scale = RenderSvgData(ReadDrawingOrEmpty(svgFile), bitmap, size, speed, &rendered);
    if (rendered && bitmap.width() > 0) {
        SaveImage(bitmap, pngFile, "PNG");
        if (written)
            *written = true;
    }
    return scale;
}

// Unlike SvgToPngFile this sets no cap of 2000 on a side; the picture limit in RenderSvgDom still
// holds.
bool SvgToBitmap(const QString &svgFile, QImage &bitmap, QSize &size, bool speed)
{
    bool rendered = false;
    RenderSvgData(ReadDrawingOrEmpty(svgFile), bitmap, size, speed, &rendered);
    return rendered;
}

// There is no flag for success: when the drawing cannot be rendered, the target is not written and
// 1 is returned.
double SvgToBitmapFile(const QString &svgFile, const QString &targetFile, QSize &size, bool speed)
{
    QImage bitmap;
    bool rendered = false;
    const double scale = RenderSvgData(ReadDrawingOrEmpty(svgFile), bitmap, size, speed, &rendered);
    if (rendered && bitmap.width() > 0)
        SaveImage(bitmap, targetFile, "BMP");
    return scale;
}

// --- drawing as vectors ----------------------------------------------------------------

QSize SvgRenderSize(const QString &svgFile, int maxSide)
{
    std::shared_ptr<TSvgDom> dom;
    TSvgViewSize viewSize;
    if (maxSide <= 0 || !ReadRenderableSvg(ReadDrawingOrEmpty(svgFile), QString(), dom, viewSize))
        return QSize();
    const double vw = viewSize.ViewBoxWidth();
    const double vh = viewSize.ViewBoxHeight();
    // The longer side gets maxSide: a view box of 400 x 100 with maxSide 200 has the scale 0.5 and
    // gives 200 x 50. A very thin drawing keeps at least one pixel on its short side.
    const double scale = maxSide / std::max(vw, vh);
    const QSize size(std::max(1, int(std::lround(vw * scale))), std::max(1, int(std::lround(vh * scale))));
    return size;
}

// Each way to return false comes before the first painting call, so the target is then untouched
// and the caller can draw something else there.
bool DrawSvgFile(QPainter &painter, const QString &svgFile, const QRectF &target)
{
    std::shared_ptr<TSvgDom> dom;
    TSvgViewSize viewSize;
    if (target.isEmpty() || !ReadRenderableSvg(ReadDrawingOrEmpty(svgFile), QString(), dom, viewSize))
        return false;
    QSvgRenderer renderer(dom->ToData());
    if (!renderer.isValid())
        return false;
    const double vw = viewSize.ViewBoxWidth();
    const double vh = viewSize.ViewBoxHeight();
    renderer.setViewBox(QRectF(viewSize.MinX, viewSize.MinY, vw, vh));
    // on white, the view box keeping its proportions, centred (as a rendering would be)
    const double scale = std::min(target.width() / vw, target.height() / vh);
    // For example a target of 300 x 100 and a view box of 100 x 100: the scale is 1, and 100 units
    // stay white on the left and on the right.
    QRectF bounds(0, 0, vw * scale, vh * scale);
    bounds.moveCenter(target.center());
    // The render hints set below belong to the caller's painter; save and restore keep them from
    // affecting what it draws next.
    painter.save();
    painter.fillRect(target, Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    renderer.render(&painter, bounds);
    painter.restore();
    return true;
}
