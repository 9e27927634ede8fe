#pragma once

// The small base of the program's exporters (the hooks and the password an
// export hands on to its writers), and the export of all user notes (table
// NOTIZ) with their attachments into one CSV or XML file.

#include "exchange/zub_record_writer.h"

#include "ui/zub_error_cascade.h"

#include <QString>

#include <functional>
#include <memory>

class TZubDbs;
class TZubExportConfigAnyTableBase;

class TZubBaseExporter
{
public:
    // cancel starts false; setting it stops the export.
    using TProgressEvent
        = std::function<void(bool &cancel, int position, const QString &text, int total)>;
    // Called for each row after the exporter's own preparation.
    using TPrepareRecordEvent
        = std::function<void(const QString &table, TZubRecord &row, TQKErrorCascade &errors)>;

    TZubBaseExporter();
    virtual ~TZubBaseExporter();

    TProgressEvent OnProgress;
    // Handed to every writer.
    TRecordToFileWriter::TRecordFilter RecordFilter;
    TPrepareRecordEvent OnPrepareRecord;
    TRecordToFileWriter::TFieldNameEvent OnFieldName;
    // Side files and export files are enciphered with it when it is set.
    QString Password;
};

// The notes table export: every NOTIZ row through the NOTIZ writer, the
// attachments into the folder "NotesAttachments" beside the file.
class TZubExportAnyTable
{
public:
    explicit TZubExportAnyTable(const TZubExportConfigAnyTableBase &config);
    ~TZubExportAnyTable();

    // The number of rows handled; the run's errors are appended to the
    // caller's list afterwards. cancelled tells whether OnProgress stopped it.
    int Run(TZubDbs &database, const QString &fileName, bool &cancelled, TQKErrorCascade &errors);

    TZubBaseExporter::TProgressEvent OnProgress;
    TRecordToFileWriter::TRecordFilter RecordFilter;
    QString Password;
    TQKErrorCascade Errors;

private:
    int WriteRows(TZubDbs &database, TRecordToFileWriterNotizen &writer, bool &cancelled);
    QString StatusText() const;

    const TZubExportConfigAnyTableBase &m_config;
};

// Runs a TZubExportAnyTable with the exporter's record filter, progress hook
// and password; the number of notes handled.
int ExportAnyTable(const TZubBaseExporter &exporter, TZubDbs &database, const QString &fileName,
    TQKErrorCascade &errors, bool &cancelled, const TZubExportConfigAnyTableBase &config);
