#pragma once

// The drawings of the drawing pool (POOL.P_DATA) written out as files of an
// export: converted into the configured format under a unique name, with
// their hotspot file, their link rows and their POOL row naming the file.
// Each drawing is exported once; meeting it again gives its first name (an
// empty one when it failed).

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

class TRecordToFileWriterLinks;
class TRecordToFileWriterPool;
class TZubDbs;
class TZubExportConfigAssembly;
class TZubRecord;

class TPoolMitBlobWriter
{
public:
    // A drawing that could not be read or converted, with the row's key
    // values and names.
    using TProblemEvent = std::function<void(
        const QString &text, const QStringList &values, const QStringList &names)>;

    // Normalised.
    void SetFolder(const QString &folder);
    const QString &Folder() const { return m_folder; }
    // Neither writer nor the configuration is owned.
    void SetLinksWriter(TRecordToFileWriterLinks *writer) { m_linksWriter = writer; }
    void SetPoolWriter(TRecordToFileWriterPool *writer) { m_poolWriter = writer; }
    void SetConfig(const TZubExportConfigAssembly *config) { m_config = config; }
    // Also handed to the links and pool writers.
    void SetPassword(const QString &password);

    // The drawing of the POOL row as a file in the folder (when drawing
    // files are wanted), its hotspot file, link rows and POOL row as the
    // configuration says; fileName receives the file's name (without
    // folder), empty when the drawing could not be exported: its rows are
    // written all the same (naming its stored file), the failure goes to
    // OnProblem once and the drawing is not tried again. Raises
    // "TPoolMitBlobWriter.ExportImage: ExportConfig is missing." without a
    // configuration.
    void ExportImage(TZubDbs &database, const TZubRecord &row, QString &fileName);
    // True with the file name when the drawing was exported before.
    bool FindDoneForRecord(const TZubRecord &row, QString &fileName) const;

    TProblemEvent OnProblem;

private:
    // P_IMAGES, P_VER, P_SPRACH, P_USAGE joined by TAB.
    static QString DrawingKey(const TZubRecord &row);
    // Reads and converts the drawing data; empty on failure. scale receives
    // the converter's factor.
    QString ExportDrawingFile(TZubDbs &database, const TZubRecord &row, double &scale);

    QString m_folder;
    TRecordToFileWriterLinks *m_linksWriter = nullptr;
    TRecordToFileWriterPool *m_poolWriter = nullptr;
    const TZubExportConfigAssembly *m_config = nullptr;
    QString m_password;
    QHash<QString, QString> m_done;
};
