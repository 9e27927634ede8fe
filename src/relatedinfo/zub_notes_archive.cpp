/*
 * Carries user notes between databases as a zip archive of an XML table export with attachment
 * files. Export writes the table into a fresh temporary folder and zips that. Import unpacks,
 * picks the readable folder (deciphering into a second one if needed), parses all data files once
 * as a check and only then writes the records in one transaction. Trouble with a single record
 * goes to the error list and skips that record, while a data file that does not parse raises an
 * exception and ends the import. Temporary folders are removed by scope guards in the function
 * that uses them.
 */
#include "relatedinfo/zub_notes_archive.h"

#include "exchange/zub_export_config.h"
#include "exchange/zub_exporter.h"

#include "catalogue/zub_dbs.h"
#include "config/zub_config.h"
#include "database/zub_dbs_block_reader.h"
#include "database/zub_dbs_table_tools.h"
#include "foundation/archive/zub_crypt.h"
#include "foundation/archive/zub_zip.h"
#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_files.h"
#include "foundation/io/zub_folders.h"
#include "foundation/io/zub_paths.h"
#include "model/zub_catalogue_schema.h"
#include "model/zub_data_dictionary.h"
#include "ui/zub_translate.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace
{

const QString ReferenceFileName = u"NOTIZ.xml"_s;
const QString AttachmentFolderName = u"NotesAttachments"_s;
// How often the progress of a long phase is shown at most.
constexpr qint64 ProgressIntervalMs = 300;

// The file begins with an XML declaration (after a UTF-8 byte-order mark).
bool HasXmlDeclaration(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The first bytes are enough, and the test doubles as the sign that a file is not enciphered,
    // or was deciphered with the right password.
    QByteArray head = file.read(64);
    if (head.startsWith("\xEF\xBB\xBF"))
        head.remove(0, 3);
    return head.startsWith("<?xml");
}

// A name from an archive that may be resolved in its folder: no folder part,
// no climbing, no absolute path.
bool IsPlainFileName(const QString &name)
{
    return !name.isEmpty() && name != u"."_s && name != u".."_s && !name.contains(u'/')
        && !name.contains(u'\\') && !name.contains(QChar(0));
}

// A new folder below the temporary folder that only the user may enter: the
// notes and the deciphered files staged there are nobody else's to read.
QString NewTempFolder()
{
    QTemporaryDir folder(QDir(GetTempDir()).filePath(u"notes-XXXXXX"_s));
    if (!folder.isValid())
        throw QKException(TranslateW(u"!!Der temporäre Ordner kann nicht angelegt werden:"_s)
            + u' ' + folder.errorString());
    // The local object dies at the return, and its destructor would otherwise delete the folder
    // just handed to the caller.
    folder.setAutoRemove(false); // removed by its user, also on failure
    return folder.path();
}

void RemoveFolder(const QString &folder)
{
    // An empty path is accepted, so that cleaning up twice, or when no folder was ever made, does
    // nothing.
    if (!folder.isEmpty() && QFileInfo::exists(folder))
        DeleteDirectory(folder, true, false);
}

// Every file below the folder, full paths.
QStringList FilesBelow(const QString &folder)
{
    QStringList files;
    CollectFiles(files, folder, QString(), true, true, false);
    return files;
}

// The rows of the data file as attribute names and values of its "Record"
// elements; false with the parser's message when the file is no XML.
template <typename TVisit> bool ReadRecords(const QString &fileName, TVisit visit, QString &error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return false;
    }
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != u"Record"_s)
            continue;
        QStringList names;
        QStringList values;
        const QXmlStreamAttributes attributes = xml.attributes();
        for (const QXmlStreamAttribute &attribute : attributes) {
            names.append(attribute.name().toString());
            values.append(attribute.value().toString());
        }
        // A visitor that answers false ends the reading without an error: the result is still
        // true, and the rest of the file is not parsed.
        if (!visit(names, values))
            return true;
    }
    // A parser error shows only here, after the rows in front of it have already been visited.
    // Whoever writes rows in the visitor must be able to undo them.
    if (xml.hasError()) {
        error = xml.errorString();
        return false;
    }
    return true;
}

} // namespace

QStringList NotesArchiveFallbackPasswords(TZubConfig &config)
{
    const QString text
        = config.ReadEncrypted(u"BROVAN\\NotesArchive\\FallbackPasswords"_s, QString());
    // Both kinds of line end count, so "one\r\n\r\n two " gives "one" and "two". Lines of blanks
    // only become empty by the trimming and are removed after it.
    QStringList passwords = text.split(QRegularExpression(u"[\r\n]+"_s), Qt::SkipEmptyParts);
    for (QString &password : passwords)
        password = password.trimmed();
    passwords.removeAll(QString());
    return passwords;
}

// --- TZubNotizImporter -----------------------------------------------------------------

bool TZubNotizImporter::Progress(int position, const QString &text, int total, bool throttled)
{
    if (!OnProgress)
        return false;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // After a report at 1000 ms a throttled one at 1200 is dropped and one at 1300 goes through. A
    // dropped report answers "not cancelled", so a cancel is noticed at the next one that is
    // shown. The value -1 lets the first report pass.
    if (throttled && m_lastProgress >= 0 && now - m_lastProgress < ProgressIntervalMs)
        return false;
    m_lastProgress = now;
    bool cancel = false;
    OnProgress(cancel, position, text, total);
    return cancel;
}

bool TZubNotizImporter::ListDataFiles(
    const QString &referenceFile, QStringList &files, TQKErrorCascade &errors)
{
    // Data files are looked up beside the reference file, in no other folder.
    const QString folder = QFileInfo(referenceFile).absolutePath();
    QFile file(referenceFile);
    if (!file.open(QIODevice::ReadOnly)) {
        errors.AddError(
            TranslateW(u"!!Datei %s existiert nicht"_s).replace(u"%s"_s, referenceFile));
        return false;
    }
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != u"File"_s)
            continue;
        const QString name = xml.attributes().value(u"Name"_s).toString();
        // One refused or absent data file ends the whole import before anything is read from the
        // others.
        if (!IsPlainFileName(name)) {
            errors.AddError(TranslateW(u"!!Ungültiger Dateiname im Notizarchiv:"_s) + u' ' + name);
            return false;
        }
        const QString path = folder + u'/' + name;
        if (!QFileInfo::exists(path)) {
            errors.AddError(TranslateW(u"!!Datei wurde nicht gefunden:"_s) + u' ' + name);
            return false;
        }
        // Paths found before a later failure stay in the list, so callers must go by the result.
        files.append(path);
    }
    if (xml.hasError()) {
        errors.AddError(xml.errorString() + u": "_s + referenceFile);
        return false;
    }
    return true;
}

bool TZubNotizImporter::ImportRecord(TZubDbs &database, const QString &folder,
    const QStringList &names, const QStringList &values, TQKErrorCascade &errors)
{
    const QString table = ZubTable::NOTIZ.toString();
    // Tells an absent attribute from an empty one: both give an empty text, but only the first
    // clears the flag.
    const auto attribute = [&](const QString &name, bool &present) {
        const qsizetype at = names.indexOf(name);
        present = at >= 0;
        return present ? values.at(at) : QString();
    };

    // the attachment, by a plain name in the attachment folder or beside
    // the reference file
    bool present = false;
    // The second name is tried only when the first attribute is absent; if it is there but empty,
    // the note has no attachment.
    QString attachment = attribute(u"N_ATTACH_FILE"_s, present);
    if (!present)
        attachment = attribute(u"N_ATTACH.blob"_s, present);
    QString attachmentPath;
    if (!attachment.isEmpty()) {
        if (!IsPlainFileName(attachment)) {
            errors.AddErrorArrays(
                TranslateW(u"!!Ungültiger Dateiname im Notizarchiv:"_s) + u' ' + attachment, names,
                values);
            return false;
        }
        attachmentPath = folder + u'/' + AttachmentFolderName + u'/' + attachment;
        if (!QFileInfo::exists(attachmentPath))
            attachmentPath = folder + u'/' + attachment;
        // A note whose attachment cannot be found is left out as a whole, with an error entry, and
        // the import goes on with the next record.
        if (!QFileInfo::exists(attachmentPath)) {
            errors.AddErrorArrays(
                TranslateW(u"!!Datei wurde nicht gefunden:"_s) + u' ' + attachment, names, values);
            return false;
        }
    }

    TZubRecord row;
    const IRefZubDataBaseDescription dictionary = database.GetConfig().GetDataBaseDescriptionRef();
    // The row is built from the table's description, not from the file: attributes that are no
    // field are ignored, and each field other than a blob gets a value.
    if (const TZubDataBaseTable *description = dictionary->GetDescription()->FindTable(table)) {
        for (int i = 0; i < description->FieldCount(); ++i) {
            const TZubDataBaseField *field = description->GetField(i);
            if (field->Type() == FeldTyp::Blob)
                continue;
            QString value = attribute(field->Name(), present);
            // Only an absent integer becomes 0; one that is present but empty stays empty.
            if (!present && field->IsInteger())
                value = u"0"_s;
            row.SetValue(field->Name(), value);
        }
    }
    // The file holds a line break as the two characters backslash and n. They are turned into real
    // line ends before the comparison with stored notes, which would otherwise miss duplicates of
    // several lines.
    if (TZubField *text = row.FieldByName(u"N_TEXT"_s))
        text->SetValue(QString(text->Value()).replace(u"\\n"_s, u"\r\n"_s));

    // the notes on the same object, to find a duplicate and the next number
    const QStringList objectKeys { u"N_SPRACH"_s, u"N_TYP"_s, u"N_KVARI"_s, u"N_KVER"_s,
        u"N_DVER"_s, u"N_KLFDNR"_s };
    QStringList objectValues;
    row.GetValuesOrEmpty(objectKeys, objectValues, false);
    TZubRecords existing;
    database.ReadRecordsWithoutBlobs(existing, table, false, objectValues, objectKeys);
    int highest = 0;
    const QStringList ignored { u"N_LFDNR"_s, TimeStampField.toString() };
    for (int i = 0; i < existing.Count(); ++i) {
        const TZubRecord &note = *existing.GetRecord(i);
        // A number that is no integer counts as 0. The maximum is taken before the comparison, so
        // that notes with other contents count too.
        highest = qMax(highest, note.ValueOrEmpty(u"N_LFDNR"_s).toInt());
        // The running number and the time stamp are left out, since they may differ between two
        // databases for the same note.
        if (!note.SameValues(row, ignored, true, true))
            continue;
        QStringList keyValues;
        note.GetValuesOrEmpty(TZubNoteKey::Names(), keyValues, false);
        // The key takes its seven parts by position, so the order of the names must match that of
        // the key's members.
        const TZubNoteKey key { keyValues.at(0), keyValues.at(1), keyValues.at(2), keyValues.at(3),
            keyValues.at(4), keyValues.at(5), keyValues.at(6) };
        const QString stored = MakeTempFileName(u"zip"_s);
        const auto removeStored = qScopeGuard([&stored] { DeleteFileIfExists(stored); });
        // An empty stored attachment counts as none.
        const bool hasStored
            = database.ReadNoteAttachmentToFile(key, stored) && QFileInfo(stored).size() > 0;
        // Equal means that neither note has an attachment, or that both have one with the same
        // contents. Notes with equal fields but different attachments are both kept.
        const bool same = hasStored == !attachmentPath.isEmpty()
            && (!hasStored || CompareFiles(stored, attachmentPath));
        if (same)
            return false;
    }

    // The number from the archive is replaced by the next free one on this object, padded to five
    // digits: after a highest number of 7 comes "00008", and the first note gets "00001".
    const QString lfdnr = u"%1"_s.arg(highest + 1, 5, 10, QChar(u'0'));
    row.SetValue(u"N_LFDNR"_s, lfdnr);
    TInsertCacheXMLImport cache(database, table);
    // Kind 1 becomes a warning and kind 2 an error; messages of other kinds are dropped.
    cache.OnMessage = [&errors](const QString &text, quint8 kind, int) {
        if (kind == 1)
            errors.AddWarning(text);
        else if (kind == 2)
            errors.AddError(text);
    };
    cache.Add(row);
    // Flushed for each row, before its attachment is written under the same key and before the
    // next record looks for duplicates and the highest number.
    cache.Flush();
    if (!attachmentPath.isEmpty()) {
        const TZubNoteKey key { objectValues.at(0), objectValues.at(1), objectValues.at(2),
            objectValues.at(3), objectValues.at(4), objectValues.at(5), lfdnr };
        QStringList messages;
        // Trouble with writing the attachment is only a warning; the note itself stays and counts
        // as added.
        database.WriteNoteAttachmentFromFile(key, &messages, attachmentPath);
        for (const QString &message : std::as_const(messages))
            errors.AddWarning(message);
    }
    return true;
}

bool TZubNotizImporter::ImportFile(TZubDbs &database, const QString &file, const QString &folder,
    TQKErrorCascade &errors, int &done, int total, int &added)
{
    const QString ofText = u' ' + TranslateW(u"!!von"_s) + u' ';
    const QString doneText = u' ' + TranslateW(u"!!Datensätze wurden verarbeitet"_s);
    bool cancel = false;
    QString error;
    const bool read = ReadRecords(
        file,
        [&](const QStringList &names, const QStringList &values) {
            if (ImportRecord(database, folder, names, values, errors))
                ++added;
            // Counts each record handled, including duplicates and refused ones, so that the
            // progress reaches the total; only stored notes raise the other counter.
            ++done;
            cancel = Progress(done,
                QString::number(done) + ofText + QString::number(total) + doneText, total, true);
            return !cancel;
        },
        error);
    // The exception makes Import roll back the records of this file and of those before it.
    if (!read)
        throw QKException(error + u": "_s + file);
    // Unthrottled, so that the final count of the file is shown even when the last reports were
    // dropped.
    if (!cancel)
        cancel = Progress(
            done, QString::number(done) + ofText + QString::number(total) + doneText, total, false);
    return !cancel;
}

int TZubNotizImporter::Import(TZubDbs &database, const QString &referenceFile,
    TQKErrorCascade &errors, bool &cancelled, bool emptyFirst)
{
    cancelled = false;
    // Makes the first report of a second import show at once, however soon it follows the first.
    m_lastProgress = -1;
    const QString table = ZubTable::NOTIZ.toString();
    if (emptyFirst) {
        try {
            database.DeleteAllRecords(table);
        } catch (const std::exception &e) {
            errors.AddError(
                TranslateW(u"!!Datenbank erzeugen"_s) + u": "_s + GetExceptionMessage(e));
        }
    }
    if (!QFileInfo::exists(referenceFile)) {
        errors.AddError(
            TranslateW(u"!!Datei %s existiert nicht"_s).replace(u"%s"_s, referenceFile));
        return 0;
    }
    if (!HasXmlDeclaration(referenceFile)) {
        errors.AddError(TranslateW(u"!!Der XML-Header ist unvollständig oder fehlt in Datei:"_s)
            + u' ' + referenceFile);
        return 0;
    }

    // check phase: every data file is there and parses
    const QString checkText = TranslateW(u"!!Importdaten werden geprüft"_s);
    if (Progress(0, checkText, 0, false)) {
        cancelled = true;
        return 0;
    }
    QStringList files;
    if (!ListDataFiles(referenceFile, files, errors))
        return 0;
    int total = 0;
    for (qsizetype i = 0; i < files.size(); ++i) {
        QString error;
        // This pass only counts the records, for the total of the later progress. A file that does
        // not parse is thereby found before the transaction starts.
        if (!ReadRecords(
                files.at(i),
                [&total](const QStringList &, const QStringList &) {
                    ++total;
                    return true;
                },
                error))
            throw QKException(error + u": "_s + files.at(i));
        if (Progress(int(i) + 1, checkText + u" (%1/%2)"_s.arg(i + 1).arg(files.size()),
                int(files.size()), true)) {
            cancelled = true;
            return 0;
        }
    }

    // import phase, in one transaction
    const QString folder = QFileInfo(referenceFile).absolutePath();
    // The earlier setting is restored by the guard on leaving, thus after the commit or the
    // rollback and also when an exception passes through.
    const bool events = database.GetChangeEventsEnabled();
    database.SetChangeEventsEnabled(false);
    const auto restoreEvents
        = qScopeGuard([&database, events] { database.SetChangeEventsEnabled(events); });
    int done = 0;
    int added = 0;
    database.StartTransaction();
    try {
        for (const QString &file : std::as_const(files)) {
            // False means cancelled here, not failed; failures arrive as exceptions.
            if (!ImportFile(database, file, folder, errors, done, total, added)) {
                cancelled = true;
                break;
            }
        }
    } catch (...) {
        database.Rollback();
        throw;
    }
    // Notes may already have been added by then, but the rollback takes them back, hence the
    // result 0.
    if (cancelled) {
        database.Rollback();
        return 0;
    }
    database.Commit();
    return added;
}

// --- TNoteImExporter -------------------------------------------------------------------

TNoteImExporter::TNoteImExporter(TZubDbs &database)
    : m_database(database)
{
}

TNoteImExporter::~TNoteImExporter()
{
    CleanTempFolder();
}

void TNoteImExporter::ShowText(const QString &text)
{
    if (!Progress)
        return;
    // The event needs a flag to write to, but its answer is not used: these texts only announce a
    // phase.
    bool cancel = false;
    Progress(cancel, 0, TranslateW(text), 0);
}

void TNoteImExporter::CleanTempFolder()
{
    RemoveFolder(TempFolder);
    // With the name cleared, a second call, such as the destructor's after an import, finds
    // nothing to remove.
    TempFolder.clear();
}

int TNoteImExporter::Export(const QString &zipFile, TQKErrorCascade &errors, bool &cancelled)
{
    cancelled = false;
    ShowText(u"!!Dateien werden exportiert"_s);
    TZubExportConfigAnyTable config;
    config.InitTables(m_database.GetConfig());
    config.AlwaysLanguageSuffix = true;
    const QString folder = NewTempFolder();
    const auto removeFolder = qScopeGuard([&folder] { RemoveFolder(folder); });

    TZubExporter exporter;
    exporter.OnProgress = Progress;
    const int count = ExportAnyTable(exporter, m_database,
        folder + u"/NOTIZ."_s + config.XmlSyntax()->Extension, errors, cancelled, config);
    // Leaves before the target is touched, so a cancelled export keeps an existing zip file of
    // that name.
    if (cancelled)
        return count;

    ShowText(u"!!Die Exportdateien werden gezippt."_s);
    try {
        // From here on an older archive is gone. If zipping then fails, the count is still
        // returned, and only the error list tells of the failure.
        DeleteFileIfExists(zipFile);
        if (!ZipFiles(FilesBelow(folder), folder, zipFile))
            errors.AddError(
                TranslateW(u"!!ZIP-Datei kann nicht erstellt werden"_s) + u' ' + zipFile);
    } catch (const std::exception &e) {
        errors.AddError(TranslateW(u"Fehler bei Zippen der Notizen: %s"_s)
                            .replace(u"%s"_s, GetExceptionMessage(e)));
    }
    return count;
}

QString TNoteImExporter::DecipheredFolder(QString &secondFolder)
{
    // The reference file alone decides: if it is readable, the whole archive is taken as not
    // enciphered.
    if (HasXmlDeclaration(TempFolder + u'/' + ReferenceFileName))
        return TempFolder;
    // The database's own password comes first, then the fallbacks in their order; empty ones are
    // dropped.
    QStringList passwords { GetH2DatabasePassword(m_database) };
    passwords += FallbackPasswords;
    passwords.removeAll(QString());
    const QStringList files = FilesBelow(TempFolder);
    QString failed = TempFolder + u'/' + ReferenceFileName;
    for (const QString &password : std::as_const(passwords)) {
        // Each password gets a fresh folder, so that files from a failed attempt cannot mix with
        // those of the next.
        secondFolder = NewTempFolder();
        bool good = true;
        for (const QString &file : files) {
            // Keeps the path below the unpack folder: with "/tmp/a" unpacked and "/tmp/b" as the
            // second folder, "/tmp/a/NotesAttachments/1.zip" goes to
            // "/tmp/b/NotesAttachments/1.zip".
            const QString target = secondFolder + file.mid(TempFolder.size());
            QDir().mkpath(QFileInfo(target).absolutePath());
            try {
                good = DecryptFile(file, target, password);
            } catch (const std::exception &) {
                good = false;
            }
            // Success reported by the cipher is not enough for an XML file; its beginning must
            // also be readable. One bad file rules out the password for the whole archive.
            if (good && target.endsWith(u".xml"_s, Qt::CaseInsensitive))
                good = HasXmlDeclaration(target);
            if (!good) {
                failed = file;
                break;
            }
        }
        if (good)
            return secondFolder;
        RemoveFolder(secondFolder);
        // Cleared so that the caller is never left with the name of a folder that has been
        // removed.
        secondFolder.clear();
    }
    // Names the file at which the last password failed, or the reference file when there was no
    // password to try.
    throw QKException(TranslateW(u"!!Datei %s konnte nicht entschlüsselt werden"_s)
                          .replace(u"%s"_s, QFileInfo(failed).fileName()));
}

int TNoteImExporter::Import(const QString &zipFile, TQKErrorCascade &errors, bool &cancelled)
{
    cancelled = false;
    ShowText(u"!!Dateien werden entpackt"_s);
    CleanTempFolder();
    TempFolder = NewTempFolder();
    // the unpacked archive goes when the import ends, whichever way
    const auto removeUnpacked = qScopeGuard([this] { CleanTempFolder(); });
    bool unpacked = false;
    QStringList refused;
    try {
        // A zip file that does not exist takes the same way as one that cannot be unpacked.
        unpacked = QFileInfo::exists(zipFile)
            && UnzipArchive(zipFile, TempFolder, nullptr, {}, {}, {}, &refused);
    } catch (const std::exception &) {
        unpacked = false;
    }
    // Listed before the checks below can raise, so that the refused entries are reported even if
    // the import fails.
    for (const QString &entry : std::as_const(refused))
        errors.AddError(TranslateW(u"!!Eintrag des Archivs abgelehnt:"_s) + u' ' + entry);
    if (!unpacked)
        throw QKException(TranslateW(u"!!Fehler bei entpacken der Notizen"_s));
    if (!QFileInfo::exists(TempFolder + u'/' + ReferenceFileName))
        throw QKException(TranslateW(u"!!Ausgewählte Datei ist kein Notizarchiv"_s));

    QString secondFolder;
    // The second folder's name stays empty when the archive was readable as unpacked, and its
    // guard then does nothing. Otherwise both folders last until the importer has read its files
    // from the source.
    const QString source = DecipheredFolder(secondFolder);
    const auto removeSecond = qScopeGuard([&secondFolder] { RemoveFolder(secondFolder); });
    ShowText(u"!!Import läuft..."_s);
    TZubNotizImporter importer;
    importer.OnProgress = Progress;
    // The last argument keeps the notes already in the table; the archive only adds to them.
    return importer.Import(m_database, source + u'/' + ReferenceFileName, errors, cancelled, false);
}
