#include "exchange/zub_base_exporter.h"

#include "exchange/zub_export_config.h"

#include "catalogue/zub_dbs.h"
#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_files.h"
#include "foundation/io/zub_wide_files.h"
#include "model/zub_catalogue_schema.h"
#include "ui/zub_translate.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

// --- TZubBaseExporter -----------------------------------------------------------------

TZubBaseExporter::TZubBaseExporter() = default;
TZubBaseExporter::~TZubBaseExporter() = default;

// --- TZubExportAnyTable ---------------------------------------------------------------

TZubExportAnyTable::TZubExportAnyTable(const TZubExportConfigAnyTableBase &config)
    : m_config(config)
{
}

TZubExportAnyTable::~TZubExportAnyTable() = default;

QString TZubExportAnyTable::StatusText() const
{
    if (Errors.ErrorCount() == 0 && Errors.WarningCount() == 0)
        return QString();
    return TranslateW(u"!!Fehler: %d"_s).replace(u"%d"_s, QString::number(Errors.ErrorCount()))
        + u"\r\n"_s
        + TranslateW(u"!!Warnungen: %d"_s).replace(u"%d"_s, QString::number(Errors.WarningCount()));
}

int TZubExportAnyTable::WriteRows(
    TZubDbs &database, TRecordToFileWriterNotizen &writer, bool &cancelled)
{
    const QString table = ZubTable::NOTIZ.toString();
    const int total = database.GetRecordCount(table);
    bool cancel = false;
    if (OnProgress)
        OnProgress(cancel, 0, QString(), total);
    if (cancel) {
        cancelled = true;
        return 0;
    }
    TZubRecords rows;
    database.ReadRecordsWithoutBlobs(rows, table, false, {}, {});
    int done = 0;
    for (int i = 0; i < rows.Count() && !cancelled; ++i) {
        const TZubRecord &row = *rows.GetRecord(i);
        try {
            writer.WriteNote(row);
        } catch (const std::exception &e) {
            QStringList names;
            QStringList values;
            for (int f = 0; f < row.FieldCount(); ++f) {
                names.append(row.GetField(f)->Name());
                values.append(row.GetField(f)->Value());
            }
            Errors.AddError(GetExceptionMessage(e));
            Errors.AddErrorArrays(u"!!Fehler beim Schreiben eines Datensatzes"_s, names, values);
        }
        ++done;
        if (OnProgress) {
            OnProgress(cancel, done, StatusText(), total);
            if (cancel)
                cancelled = true;
        }
    }
    return done;
}

int TZubExportAnyTable::Run(
    TZubDbs &database, const QString &fileName, bool &cancelled, TQKErrorCascade &errors)
{
    cancelled = false;
    Errors.Clear();
    int result = 0;
    const QString folder = QFileInfo(fileName).absolutePath();
    if (!IsDirectoryWritable(folder)) {
        Errors.AddError(TranslateW(u"!!Exportverzeichnis %s ist nicht schreibbar"_s)
                            .replace(u"%s"_s, fileName));
        errors.AddCascade(&Errors);
        return 0;
    }
    std::unique_ptr<TRecordToFileWriterNotizen> writer;
    try {
        if (!m_config.Syntax())
            throw QKException(u"File Format is not supported."_s);
        writer = std::make_unique<TRecordToFileWriterNotizen>(database, *m_config.Syntax());
        writer->SetRecordFilter(RecordFilter);
        writer->AttachmentFolder = folder + u"/NotesAttachments"_s;
        WideForceDirectories(writer->AttachmentFolder);
        // an empty table still gives its (empty) export file
        writer->SetWriteEmptyPart(true);
        try {
            writer->Open(fileName);
        } catch (const std::exception &e) {
            Errors.AddError(GetExceptionMessage(e));
            Errors.AddError(TranslateW(u"!!Die Datei %s kann nicht zum schreiben geöffnet weden!"_s)
                                .replace(u"%s"_s, fileName));
        }
        writer->OnError
            = [this](TRecordToFileWriter &, const QString &text, const QStringList &values,
                  const QStringList &names) { Errors.AddErrorArrays(text, names, values); };
        writer->OnWarning
            = [this](TRecordToFileWriter &, const QString &text, const QStringList &values,
                  const QStringList &names) { Errors.AddArrays(text, names, ekWarning, values); };
        writer->SetPassword(Password);
        TStuecklistenFelder fields;
        m_config.FieldsForTable(database.GetConfig(), ZubTable::NOTIZ.toString(), fields);
        writer->SetExportFields(fields);
        writer->SetAlwaysLanguageSuffix(m_config.AlwaysLanguageSuffix);
        result = WriteRows(database, *writer, cancelled);
    } catch (const std::exception &e) {
        Errors.AddError(GetExceptionMessage(e));
        result = 0;
    }
    if (writer) {
        try {
            writer->Close();
        } catch (const std::exception &e) {
            Errors.AddError(GetExceptionMessage(e));
            result = 0;
        }
    }
    errors.AddCascade(&Errors);
    return result;
}

int ExportAnyTable(const TZubBaseExporter &exporter, TZubDbs &database, const QString &fileName,
    TQKErrorCascade &errors, bool &cancelled, const TZubExportConfigAnyTableBase &config)
{
    TZubExportAnyTable run(config);
    if (exporter.RecordFilter)
        run.RecordFilter = exporter.RecordFilter;
    run.OnProgress = exporter.OnProgress;
    run.Password = exporter.Password;
    return run.Run(database, fileName, cancelled, errors);
}
