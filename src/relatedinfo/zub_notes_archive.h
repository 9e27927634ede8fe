#pragma once

// The notes archive: every user note (table NOTIZ) with its attachment
// carried from one installation to another as a zip file. The archive holds
// the reference file "NOTIZ.xml" of the XML table export, its numbered data
// files and the folder "NotesAttachments" with one zip file per attached
// note; an enciphered archive has every file enciphered with the file
// cipher. Export writes such an archive; import unpacks it, deciphers it
// when needed and adds the notes the database does not hold yet, in one
// transaction.
//
// Names taken from an archive (data files, attachment files) must be plain
// file names; anything else is refused with an error entry and never read.

#include "exchange/zub_base_exporter.h"

#include "ui/zub_error_cascade.h"

#include <QString>
#include <QStringList>

class TZubConfig;
class TZubDbs;

// The XML import of notes from a reference file and its data files.
class TZubNotizImporter
{
public:
    // Adds the notes of the data files the reference file lists that the
    // database does not hold yet; the number of notes added. With emptyFirst
    // the table is emptied first. Runs in one transaction: committed when the
    // import ran to its end, rolled back on cancel or on an exception (which
    // goes on).
    int Import(TZubDbs &database, const QString &referenceFile, TQKErrorCascade &errors,
        bool &cancelled, bool emptyFirst);

    TZubBaseExporter::TProgressEvent OnProgress;

private:
    bool Progress(int position, const QString &text, int total, bool throttled);
    // The data files' paths; empty (with an error entry) when a name is not
    // plain or a file is missing.
    bool ListDataFiles(const QString &referenceFile, QStringList &files, TQKErrorCascade &errors);
    bool ImportFile(TZubDbs &database, const QString &file, const QString &folder,
        TQKErrorCascade &errors, int &done, int total, int &added);
    bool ImportRecord(TZubDbs &database, const QString &folder, const QStringList &names,
        const QStringList &values, TQKErrorCascade &errors);

    qint64 m_lastProgress = -1;
};

class TNoteImExporter
{
public:
    explicit TNoteImExporter(TZubDbs &database);
    // Removes the temporary folder.
    ~TNoteImExporter();
    TNoteImExporter(const TNoteImExporter &) = delete;
    TNoteImExporter &operator=(const TNoteImExporter &) = delete;

    // Writes every note with its attachment into the zip file; the number of
    // notes handled. Errors and warnings go to the list.
    int Export(const QString &zipFile, TQKErrorCascade &errors, bool &cancelled);
    // Adds the archive's notes that the database does not hold yet; the
    // number added. An archive that cannot be unpacked, is none or cannot be
    // deciphered raises QKException with the reason; nothing is imported then.
    int Import(const QString &zipFile, TQKErrorCascade &errors, bool &cancelled);

    // The progress of both directions (cancel, position, text, total).
    TZubBaseExporter::TProgressEvent Progress;
    // Tried after the database password on an enciphered archive, in order.
    QStringList FallbackPasswords;
    // Where the archive is unpacked while an import runs (user only); empty
    // again when it ends.
    QString TempFolder;

private:
    void ShowText(const QString &text);
    void CleanTempFolder();
    // The folder holding the readable archive: the unpack folder, or a
    // second folder with every file deciphered.
    QString DecipheredFolder(QString &secondFolder);

    TZubDbs &m_database;
};

// The installation's fallback pass phrases of notes archives: the enciphered
// setting BROVAN\NotesArchive\FallbackPasswords, one pass phrase per line.
QStringList NotesArchiveFallbackPasswords(TZubConfig &config);
