#include "viewers/import/zub_picture_import.h"

#include "viewers/svg/zub_svg_convert.h"
#include "viewers/viewers_logging.h"
#include "viewers/zub_picture_convert.h"
#include "viewers/zub_picture_engine.h"
#include "viewers/zub_picture_format.h"
#include "viewers/zub_picture_loading.h"
#include "viewers/zub_viewer_kinds.h"
#include "viewers/zub_xvl_protection.h"

#include "config/zub_config.h"
#include "foundation/containers/zub_maps.h"
#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_files.h"
#include "foundation/io/zub_paths.h"
#include "foundation/text/zub_format.h"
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

const QString kWarningsEnabled = u"BROVAN\\ImgWarn\\ImageWarningsEnabled"_s;
const QString kWarningsSize = u"BROVAN\\ImgWarn\\ImageWarningsSize"_s;
const QString kWarningsBw = u"BROVAN\\ImgWarn\\ImageWarningsBW"_s;
const QString kWarningsColor = u"BROVAN\\ImgWarn\\ImageWarningsColor"_s;

QString Message(const QString &text, const QString &file)
{
    return WideFormat(TranslateW(text), { file });
}

void Add(QStringList *messages, const QString &line)
{
    if (messages)
        messages->append(line);
}

QString FileInFolder(const QString &folder, const QString &name)
{
    QString f = QDir::fromNativeSeparators(folder);
    while (f.size() > 1 && f.endsWith(u'/'))
        f.chop(1);
    return f.isEmpty() ? name : f + u'/' + name;
}

void SavePng(const QImage &png, const QString &fileName)
{
    QString detail;
    const TSaveResult saved = SaveFileAtomically(fileName, [&](QIODevice &file) {
        QImageWriter writer(&file, "png");
        if (writer.write(png))
            return true;
        detail = writer.errorString();
        return false;
    });
    if (!saved.Ok())
        throw QKException(TranslateW(u"!!Fehler beim Speichern."_s) + u' ' + fileName + u": "_s
            + (detail.isEmpty() ? saved.errorText : detail));
}

qint64 FileSize(const QString &fileName)
{
    return QFileInfo(fileName).size();
}

} // namespace

void ImportIconFile(const QString &source, const QString &folder, const QString &baseName,
    QString &target, QStringList *messages, bool gifJpegToPng, bool shrinkTo16,
    bool makeTransparent)
{
    target.clear();
    QString work = MakeTempFileName(u"png"_s);
    if (!QFileInfo(source).isFile()) {
        Add(messages, Message(u"!!Kann Datei %s nicht finden"_s, source));
        return;
    }
    const QString notImported = Message(u"!!Grafik (%s) konnte nicht importiert werden."_s, source);
    const QFileInfo workInfo(work);
    ConvertPictureForImport(source, workInfo.absolutePath(), workInfo.completeBaseName(), work,
        gifJpegToPng, makeTransparent);
    if (work.isEmpty() || !QFileInfo(work).isFile()) {
        Add(messages, notImported);
        return;
    }
    try {
        if (shrinkTo16)
            ResizePictureFile(work, work, 16, true, 16);
        QImage png;
        if (LoadPictureFileAsPng(work, png) && (png.width() > 1300 || png.height() > 1000))
            ResizePictureFile(
                work, work, std::min(png.width(), 1300), false, std::min(png.height(), 1000));
    } catch (const std::exception &e) {
        Add(messages, notImported);
        Add(messages, GetExceptionMessage(e));
    }
    try {
        target = FileInFolder(folder, baseName + u'.' + QFileInfo(work).suffix());
        QFile::remove(target);
        if (!QFile::copy(work, target))
            target.clear();
    } catch (const std::exception &) {
        target.clear();
    }
    QFile::remove(work);
}

void PrepareRasterPictureForImport(const QString &source, const QString &description,
    QStringList *messages, QString &target, bool keepTransparency, bool keepExtension,
    TZubConfig *config, bool &failed, bool verbose)
{
    QString extension = QFileInfo(source).suffix();
    int compressionClass = 0;
    int variant = 0;
    int bitsPerSample = 0;
    const bool warnings = config && config->ReadBool(kWarningsEnabled, false);
    int height = 0;
    int width = 0;
    int depth = 0;
    QStringList *out = verbose ? messages : nullptr;
    PictureEngine engine;
    const auto load = [&] {
        if (engine.LoadFromFile(source) && engine.GetLastErrorText().isEmpty())
            return true;
        Add(out, TranslateW(u"!!Fehler in Datei:"_s) + u' ' + source + u", "_s
                + engine.GetLastErrorText());
        failed = true;
        return false;
    };
    const auto measure = [&] {
        height = engine.GetImageHeight();
        width = engine.GetImageWidth();
        depth = engine.GetBitsPerPixel();
    };
    const auto saveTemp = [&](int saveFormat, const QString &ext) {
        const QString file = MakeTempFileName(ext);
        engine.SetSaveFormat(saveFormat);
        engine.SaveToFile(file);
        return file;
    };
    try {
        const int format = GetPictureFileFormat(source, compressionClass, variant, bitsPerSample);
        switch (format) {
        case pfBmp:
        case pfGif: {
            if (!keepExtension)
                extension = u"png"_s;
            QImage picture;
            if (!LoadPictureFromTempCopy(picture, source)) {
                // the extension may not name the content
                TQKBitmap bitmap;
                if (!LoadPictureFileAsBitmap(source, bitmap))
                    throw QKException(
                        TranslateW(u"!!Fehler in Datei:"_s) + u' ' + source);
                picture = bitmap.Image;
            }
            QImage png = picture.convertToFormat(QImage::Format_RGB32);
            QRgb key = png.isNull() ? 0 : png.pixel(0, png.height() - 1);
            if (format == pfGif) {
                const int colour = GetPictureTransparentColor(source);
                key = colour >= 0 ? QRgb(colour) : key;
                if (!IsTransparentPicture(source))
                    key = 0xFFFFFFFFu; // no transparent colour
            }
            if (key != 0xFFFFFFFFu)
                PngSetTransparentColor(png, QColor(QRgb(key) | 0xFF000000u));
            height = png.height();
            width = png.width();
            depth = png.hasAlphaChannel() ? 32 : 24;
            target = MakeTempFileName(extension);
            SavePng(png, target);
            break;
        }
        case pfTiff: {
            int angle = 0;
            GetTiffOrientation(source, angle);
            if (compressionClass == 3 || compressionClass == 64 || compressionClass == 192) {
                if (load()) {
                    if (angle != 0)
                        engine.Rotate(angle);
                    if (bitsPerSample == 1) {
                        target = saveTemp(262184, u"tif"_s);
                    } else {
                        const QString png = saveTemp(33, u"png"_s);
                        const QString jpeg = saveTemp(21, u"jpg"_s);
                        if (FileSize(jpeg) < FileSize(png)) {
                            target = jpeg;
                            QFile::remove(png);
                        } else {
                            target = png;
                            QFile::remove(jpeg);
                        }
                    }
                    measure();
                }
            } else if ((warnings || angle != 0) && load()) {
                if (angle != 0)
                    engine.Rotate(angle);
                measure();
                if (angle != 0) {
                    target = MakeTempFileName(extension);
                    engine.SaveToFile(target);
                }
            }
            break;
        }
        case pfPcx:
            if (!keepExtension)
                extension = u"png"_s;
            if (load()) {
                engine.SetSaveFormat(33);
                measure();
                target = MakeTempFileName(extension);
                engine.SaveToFile(target);
            }
            break;
        case pfJpeg:
            if (variant == jvPhotoshop || variant == jvExif) {
                const QString text = variant == jvPhotoshop
                    ? u"!!JPEG mit IPTC-Header wird gewandelt"_s
                    : u"!!JPEG mit EXIF-Header wird gewandelt"_s;
                Add(out,
                    description.isEmpty() ? TranslateW(text)
                                          : WideFormat(u"%s (%s)"_s, { TranslateW(text), description }));
                if (load()) {
                    engine.SetSaveFormat(21);
                    measure();
                    target = MakeTempFileName(extension);
                    engine.SaveToFile(target);
                }
            } else if (load()) {
                measure();
            }
            break;
        case pfPng:
            if (warnings && load())
                measure();
            if (IsTransparentPicture(source) && !keepTransparency) {
                QImageReader reader(source, "png");
                QImage png;
                if (!reader.read(&png))
                    throw QKException(u"Invalid PNG file"_s);
                QImage flat;
                FlattenPng(png, flat);
                target = MakeTempFileName(extension);
                SavePng(flat, target);
            }
            break;
        default:
            break;
        }
        if (warnings) {
            const qint64 sizeLimit = qint64(config->ReadInteger(kWarningsSize, 33554432)) * 1024;
            if (FileSize(source) > sizeLimit)
                Add(out, Message(u"!!Datei %s überschreitet Grenzwert Dateigröße"_s, source));
            const int limit = depth < 2 ? config->ReadInteger(kWarningsBw, 9000)
                                        : config->ReadInteger(kWarningsColor, 3000);
            if (height > limit || width > limit)
                Add(out, Message(u"!!Datei %s überschreitet Grenzwerte"_s, source));
        }
    } catch (const std::exception &e) {
        failed = true;
        Add(out, GetExceptionMessage(e));
    }
}

void PreparePictureForImport(const QString &source, const QString &description,
    QStringList *messages, QString &target, bool keepTransparency, bool keepExtension,
    TZubConfig *config, bool &failed, bool verbose)
{
    target = source;
    failed = false;
    if (QFileInfo(source).isFile()) {
        const QString ext = GearExtension(source);
        if (ext == u"XV3"_s || ext == u"XV2"_s) {
            target = MakeTempFileName(ext.toLower());
            QFile::remove(target);
            bool ok = QFile::copy(source, target);
            if (ok) {
                try {
                    TMapStrToStr params;
                    if (config)
                        ReadXvlProtectionParams(*config, params);
                    QString password;
                    QString user;
                    QString userPassword;
                    params.TryGetValue(kXvlFilePassword.toString(), password);
                    params.TryGetValue(kXvlAccessControlUser.toString(), user);
                    params.TryGetValue(kXvlAccessControlPassword.toString(), userPassword);
                    ok = XvlRemoveProtection(target, password, user, userPassword);
                } catch (const std::exception &e) {
                    Add(verbose ? messages : nullptr, GetExceptionMessage(e));
                    ok = false;
                }
            }
            if (!ok) {
                QFile::remove(target);
                target.clear();
                failed = true;
            }
        } else if (GetGearClass(source).gearClass == TGearClass::Raster) {
            PrepareRasterPictureForImport(source, description, messages, target,
                keepTransparency, keepExtension, config, failed, verbose);
        } else if (ext == u"SVG"_s || ext == u"SVGZ"_s) {
            TQKErrorCascade *none = nullptr;
            PrepareSvgFile(source, none, target, true, failed);
            if (failed)
                Add(verbose ? messages : nullptr,
                    TranslateW(u"!!Fehler in Datei:"_s) + u' ' + source);
        }
    }
    if (target.isEmpty() || !QFileInfo::exists(target))
        target = source;
}

bool ImportPictureFile(const TPicturePoolStore &store, TZubConfig *config,
    const QString &imageNumber, const QString &version, bool verbose, QStringList *messages,
    const QString &source, const QString &usage, const QString &language)
{
    if (!QFileInfo(source).isFile()) {
        Add(messages, Message(u"!!Kann Datei %s nicht finden"_s, source));
        return false;
    }
    const QString description = WideFormat(u"%s/%s"_s, { imageNumber, version });
    QString target;
    bool failed = false;
    PreparePictureForImport(
        source, description, messages, target, false, true, config, failed, verbose);
    const bool converted = target != source;
    if (failed) {
        Add(messages, TranslateW(u"!!Fehler beim Konvertieren der Datei: "_s) + source);
        if (converted)
            QFile::remove(target);
        return false;
    }
    QStringList lines;
    try {
        lines = store(imageNumber, version, usage, language, target);
    } catch (...) {
        if (converted)
            QFile::remove(target);
        throw;
    }
    for (QString line : std::as_const(lines)) {
        if (converted) {
            const qsizetype at = line.indexOf(target);
            if (at >= 0)
                line.replace(at, target.size(), source);
        }
        Add(messages, line);
    }
    if (converted)
        QFile::remove(target);
    return true;
}

QImage LoadConfiguredPicture(TZubConfig &config, const QString &key)
{
    QImage picture;
    try {
        const QString file = config.ReadFileNameNoDefault(key);
        if (file.isEmpty() || !QFileInfo(file).isFile())
            return picture;
        QString target;
        bool failed = false;
        PreparePictureForImport(
            file, QString(), nullptr, target, true, false, &config, failed, false);
        if (!LoadPictureFromTempCopy(picture, target))
            LoadPictureFileAsPng(target, picture);
        if (target != file)
            QFile::remove(target);
    } catch (const std::exception &e) {
        qCDebug(lcViewers) << "configured picture not loaded" << key << e.what();
    }
    return picture;
}

QString ApplicationIconFileName(TZubConfig &config)
{
    return config.ReadFileName(u"VIEWER\\Icon"_s, GetProgramDir() + u"/Vandrel.ico"_s);
}
