/*
 * Detects the format of a source file and sends it down one route per format, each ending in a new
 * file in the target folder or in no file. Converter holds the folder and base name and does the
 * common steps by loading, converting and saving through a PictureEngine of its own. Failures
 * travel as exceptions to the single handler in ConvertPictureForImport, which turns them into an
 * empty target. Intermediate files belong to a TempFile guard, so they also go when a step throws.
 */
#include "viewers/zub_picture_convert.h"

#include "viewers/viewers_logging.h"
#include "viewers/zub_picture_engine.h"
#include "viewers/zub_picture_format.h"
#include "viewers/zub_picture_loading.h"

#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_files.h"
#include "platform/zub_atomic_file.h"
#include "ui/zub_translate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

using namespace Qt::StringLiterals;

namespace
{

// Turns a false result into an exception, because the steps that follow need a loaded picture:
// SaveToFile returns silently when there is none.
void LoadOrRaise(PictureEngine &engine, const QString &fileName)
{
    if (!engine.LoadFromFile(fileName))
        throw QKException(TranslateW(u"!!Fehler in Datei:"_s) + u' ' + fileName + u", "_s
            + engine.GetLastErrorText());
}

// Removes the file when the guard ends.
struct TempFile {
    QString name;
    // Runs on normal exit and on unwinding alike; an empty name removes nothing.
    ~TempFile()
    {
        if (!name.isEmpty())
            QFile::remove(name);
    }
};

class Converter
{
public:
    Converter(const QString &folder, const QString &baseName)
        : m_folder(folder), m_baseName(baseName)
    {
    }

    // folder/base.png through the engine; then the transparency step when
    // asked.
    QString ToPng(const QString &file, bool transparencyStep, bool makeTransparent)
    {
        PictureEngine engine;
        LoadOrRaise(engine, file);
        engine.ConvertColorDepth(24);
        // Must follow the load, since loading sets the engine's save format to that of the source.
        engine.SetSaveFormat(33);
        const QString png = PictureFileInFolder(m_folder, m_baseName + u".png"_s);
        engine.SaveToFile(png);
        if (!transparencyStep)
            return png;
        QString target;
        // Reads the PNG just written and works with the same folder and base name; the name it
        // puts in target is the result, not png.
        MakeTransparentCopy(png, m_folder, m_baseName, target, makeTransparent);
        return target;
    }

    QString ToJpeg(const QString &file)
    {
        PictureEngine engine;
        LoadOrRaise(engine, file);
        engine.SetSaveFormat(21);
        const QString jpeg = PictureFileInFolder(m_folder, m_baseName + u".jpg"_s);
        engine.SaveToFile(jpeg);
        return jpeg;
    }

    QString Keep(const QString &source)
    {
        const QString suffix = QFileInfo(source).suffix();
        const QString target = PictureFileInFolder(
            m_folder, m_baseName + (suffix.isEmpty() ? QString() : u'.' + suffix));
        // QFile::copy does not overwrite, so an existing target is returned as it stands instead
        // of counting as a failure.
        if (!QFileInfo::exists(target) && !QFile::copy(source, target))
            throw QKException(TranslateW(u"!!Fehler beim Speichern."_s) + u' ' + target);
        return target;
    }

private:
    QString m_folder;
    QString m_baseName;
};

} // namespace

void ConvertPictureForImport(const QString &source, const QString &folder, const QString &baseName,
    QString &target, bool gifJpegToPng, bool makeTransparent)
{
    // Cleared first, so a branch that breaks without assigning it reports that no file was made.
    target.clear();
    try {
        int compressionClass = 0;
        int variant = 0;
        int bitsPerSample = 0;
        const int format = GetPictureFileFormat(source, compressionClass, variant, bitsPerSample);
        Converter convert(folder, baseName);
        switch (format) {
        case pfBmp:
        case pfPcx:
            target = convert.ToPng(source, true, makeTransparent);
            break;
        case pfTiff:
            if (compressionClass == 64)
                break;
            if ((compressionClass == 3 || compressionClass == 192) && bitsPerSample == 1) {
                // Declared before the engine, so the engine is destroyed first and the file is
                // removed last, after ToPng has read it.
                TempFile g4{ MakeTempFileName(u"tif"_s) };
                PictureEngine engine;
                LoadOrRaise(engine, source);
                // Code 262184 selects save options 160, which the engine maps to tcCcittG4.
                engine.SetSaveFormat(262184);
                engine.SaveToFile(g4.name);
                target = convert.ToPng(g4.name, true, makeTransparent);
            } else {
                target = convert.ToPng(source, true, makeTransparent);
            }
            break;
        case pfGif:
            if (gifJpegToPng) {
                QString bmp;
                GifToBmpFile(source, folder, baseName, bmp);
                if (bmp.isEmpty())
                    break;
                TempFile guard{ bmp };
                target = convert.ToPng(bmp, true, true);
            } else {
                MakeTransparentGifCopy(source, folder, baseName, target, makeTransparent);
                // An empty target here means no transparent copy was made, so the source itself is
                // kept.
                target = target.isEmpty() ? convert.Keep(source) : target;
            }
            break;
        case pfJpeg:
            if (gifJpegToPng)
                target = convert.ToPng(source, false, false);
            else if (variant == jvExif || variant == jvPhotoshop)
                target = convert.ToJpeg(source);
            else
                target = convert.Keep(source);
            break;
        case pfPng: {
            QImageReader reader(source, "png");
            // imageFormat() tells the pixel format without decoding the picture, so PNGs without a
            // palette are copied without being read whole.
            if (reader.imageFormat() == QImage::Format_Indexed8) {
                QImage png;
                if (!reader.read(&png))
                    throw QKException(u"Invalid PNG file"_s);
                png = png.convertToFormat(QImage::Format_ARGB32);
                const QString file = PictureFileInFolder(folder, baseName + u".png"_s);
                QString detail;
                const TSaveResult saved = SaveFileAtomically(file, [&](QIODevice &device) {
                    QImageWriter writer(&device, "png");
                    if (writer.write(png))
                        return true;
                    // The writer lives only inside the lambda, so its error text is carried out
                    // for the exception below.
                    detail = writer.errorString();
                    return false;
                });
                if (!saved.Ok())
                    throw QKException(file + u": "_s + detail + saved.errorText);
                target = file;
            } else {
                target = convert.Keep(source);
            }
            break;
        }
        case pfIcon: {
            const QString temp = MakeTempFileName(u"bmp"_s);
            QString bmp;
            // Only the folder and base name of the temporary name are passed on; the guard below
            // removes the file named in bmp.
            IcoToBmpFile(source, QFileInfo(temp).absolutePath(), QFileInfo(temp).completeBaseName(),
                bmp, makeTransparent);
            if (bmp.isEmpty())
                break;
            TempFile guard{ bmp };
            target = convert.ToPng(bmp, true, makeTransparent);
            break;
        }
        default:
            break;
        }
    } catch (const std::exception &e) {
        qCDebug(lcViewers) << "picture not converted" << source << e.what();
        target.clear();
    }
}
