#include "exchange/zub_pool_blob_writer.h"

#include "exchange/exchange_logging.h"
#include "exchange/zub_export_config.h"
#include "exchange/zub_record_writer.h"

#include "authoring/zub_edit_settings.h"
#include "authoring/zub_picture_export.h"
#include "catalogue/zub_dbs.h"
#include "foundation/archive/zub_crypt.h"
#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_files.h"
#include "foundation/io/zub_paths.h"
#include "model/zub_catalogue_schema.h"
#include "ui/zub_translate.h"
#include "viewers/zub_drawing_file_converter.h"

#include <QFileInfo>
#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace
{

const QStringList PoolKeyNames { u"P_IMAGES"_s, u"P_VER"_s, u"P_SPRACH"_s, u"P_USAGE"_s };

// The drawing number without folder and extension.
QString DrawingBaseName(const QString &images)
{
    return ExtractFileBaseName(StoredPathToNative(images), true);
}

} // namespace

void TPoolMitBlobWriter::SetFolder(const QString &folder)
{
    m_folder = NormalizePath(folder);
}

void TPoolMitBlobWriter::SetPassword(const QString &password)
{
    m_password = password;
    if (m_linksWriter)
        m_linksWriter->SetPassword(password);
    if (m_poolWriter)
        m_poolWriter->SetPassword(password);
}

QString TPoolMitBlobWriter::DrawingKey(const TZubRecord &row)
{
    QStringList values;
    row.GetValuesOrEmpty(PoolKeyNames, values, false);
    return values.join(u'\t');
}

bool TPoolMitBlobWriter::FindDoneForRecord(const TZubRecord &row, QString &fileName) const
{
    const auto found = m_done.constFind(DrawingKey(row));
    if (found == m_done.cend())
        return false;
    fileName = found.value();
    return true;
}

QString TPoolMitBlobWriter::ExportDrawingFile(
    TZubDbs &database, const TZubRecord &row, double &scale)
{
    const QString images = row.ValueOrEmpty(u"P_IMAGES"_s);
    const QString version = row.ValueOrEmpty(u"P_VER"_s);
    const QString language = row.ValueOrEmpty(u"P_SPRACH"_s);
    const QString usage = row.ValueOrEmpty(u"P_USAGE"_s);
    const QString imageType = row.ValueOrEmpty(u"P_IMGTYPE"_s);

    const QString tempFile
        = MakeRandomFileName(m_folder, imageType.isEmpty() ? u"blob"_s : imageType);
    const auto removeTemp = qScopeGuard([&tempFile] { DeleteFileIfExists(tempFile); });
    bool read = false;
    try {
        read = database.ReadDrawingDataToFile(images, version, tempFile, language, usage)
            && QFileInfo(tempFile).size() > 0;
    } catch (const std::exception &e) {
        qCWarning(lcExchange) << "drawing data not read:" << images << GetExceptionMessage(e);
    }
    if (!read) {
        if (OnProblem) {
            const QStringList names = PoolKeyNames + QStringList { u"P_IMGTYPE"_s };
            QStringList values;
            row.GetValuesOrEmpty(names, values, false);
            OnProblem(TranslateW(u"!!Blob kann nicht exportiert werden."_s), values, names);
        }
        return QString();
    }

    QString ext;
    if (!DetectPictureExt(imageType, tempFile, ext) || ext == u"xxx"_s)
        ext = GetFileExtNoDot(StoredPathToNative(images));
    const quint8 flags = m_config->DrawingNameParts == 0 ? 1 : m_config->DrawingNameParts;
    QStringList parts;
    if (flags & 1)
        parts.append(DrawingBaseName(images));
    if (flags & 2)
        parts.append(version);
    if (flags & 4)
        parts.append(language);
    if (flags & 8)
        parts.append(usage);
    const QString unique = MakeUniqueFileName(m_folder, ext, parts, true);
    const QString targetExt
        = m_config->DrawingTargetFormat.isEmpty() ? ext : m_config->DrawingTargetFormat;

    TDrawingFileConverter converter;
    QString outFile;
    const bool converted = converter.Convert(tempFile, ext.isEmpty() ? imageType : ext, outFile,
        scale, false, 0, targetExt, ExtractFileBaseName(unique, true), m_folder);
    if (OnProblem) {
        QStringList values;
        row.GetValuesOrEmpty(PoolKeyNames, values, false);
        for (int i = 0; i < converter.Errors.Count(); ++i)
            OnProblem(TranslateW(converter.Errors.Items(i).Message), values, PoolKeyNames);
    }
    return converted ? QFileInfo(outFile).fileName() : QString();
}

void TPoolMitBlobWriter::ExportImage(TZubDbs &database, const TZubRecord &row, QString &fileName)
{
    if (!m_config)
        throw QKException(u"TPoolMitBlobWriter.ExportImage: ExportConfig is missing."_s);
    fileName.clear();
    if (FindDoneForRecord(row, fileName))
        return;

    const QString images = row.ValueOrEmpty(u"P_IMAGES"_s);
    const QString version = row.ValueOrEmpty(u"P_VER"_s);
    const QString language = row.ValueOrEmpty(u"P_SPRACH"_s);
    const QString usage = row.ValueOrEmpty(u"P_USAGE"_s);
    double scale = 1.0;
    // a drawing that cannot be written keeps its hotspots, links and POOL
    // row under its stored name; its failure is reported once
    QString rowsName;
    if (m_config->ExportPoolFiles())
        rowsName = fileName = ExportDrawingFile(database, row, scale);
    if (fileName.isEmpty())
        rowsName = MakeUniqueFileName(m_folder, GetFileExtNoDot(StoredPathToNative(images)),
            { DrawingBaseName(images), version, language, usage }, true);
    if (!m_config->ExportPoolFiles())
        fileName = rowsName;

    QString hotspotFile;
    if (m_config->ExportHotspotFiles()) {
        hotspotFile = m_folder + u'/' + ExtractFileBaseName(rowsName, true) + u".SEN"_s;
        database.SaveLinksToFile(images, version, hotspotFile, language, usage);
    }
    if (m_config->ExportLinks() && m_linksWriter) {
        TZubRecords links;
        database.ReadRecords(links, ZubTable::LINKS.toString(),
            { images, version, language, usage },
            { u"L_IMAGES"_s, u"L_VER"_s, u"L_SPRACH"_s, u"L_USAGE"_s });
        for (int i = 0; i < links.Count(); ++i) {
            TZubRecord *link = links.GetRecord(i);
            if (m_config->LinksNameFile)
                link->SetValue(u"L_IMAGES"_s, rowsName);
            m_linksWriter->WriteLink(*link, scale);
        }
    }
    if (m_config->ExportPool() && m_poolWriter) {
        TZubRecord copy(row);
        copy.SetValue(m_config->DrawingFileColumn, rowsName);
        m_poolWriter->WritePool(copy);
    }
    if (!m_password.isEmpty()) {
        const QString drawing = m_folder + u'/' + fileName;
        if (m_config->ExportPoolFiles() && !fileName.isEmpty() && QFileInfo::exists(drawing))
            EncryptFileInPlace(drawing, m_password);
        if (!hotspotFile.isEmpty() && QFileInfo::exists(hotspotFile))
            EncryptFileInPlace(hotspotFile, m_password);
    }
    m_done.insert(DrawingKey(row), fileName);
}
