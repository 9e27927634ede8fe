#include "update/zub_table_import.h"

#include "update/zub_update_transaction.h"

#include "catalogue/zub_dbs_base.h"
#include "config/zub_config.h"
#include "config/zub_config_xml.h"
#include "documents/zub_doku_copy.h"
#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_path_copy.h"
#include "foundation/io/zub_paths.h"
#include "foundation/text/zub_format.h"
#include "model/zub_catalogue_schema.h"
#include "model/zub_data_dictionary.h"
#include "plugins/zub_plugin_manager.h"
#include "ui/zub_translate.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomElement>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace
{

const QString RecordElement = u"Record"_s;
const QString FileElement = u"File"_s;
const QString BlobSuffix = u".blob"_s;
const QString DocumentField = u"D_FILE"_s;
const QString LocalServerPrefix = u"http://127.0.0.1"_s;

// "!!Datei wurde nicht gefunden:" and the path.
QKException FileNotFound(const QString &path)
{
    return QKException(TranslateW(u"!!Datei wurde nicht gefunden:"_s) + u' ' + path);
}

QKException NameRefused(const QString &name)
{
    return QKException(
        WideFormat(TranslateW(u"!!Ungültiger Dateiname in Updatedatei: %s"_s), { name }));
}

bool SameFileContent(const QString &first, const QString &second)
{
    QFile a(first);
    QFile b(second);
    if (a.size() != b.size() || !a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly))
        return false;
    while (!a.atEnd()) {
        if (a.read(1 << 16) != b.read(1 << 16))
            return false;
    }
    return true;
}

// Restores the change-event switch of the database object.
class TChangeEventsOff
{
public:
    explicit TChangeEventsOff(TZubDbsBase &database)
        : m_database(database)
        , m_enabled(database.GetChangeEventsEnabled())
    {
        m_database.SetChangeEventsEnabled(false);
    }
    ~TChangeEventsOff() { m_database.SetChangeEventsEnabled(m_enabled); }
    TChangeEventsOff(const TChangeEventsOff &) = delete;
    TChangeEventsOff &operator=(const TChangeEventsOff &) = delete;

private:
    TZubDbsBase &m_database;
    bool m_enabled;
};

} // namespace

bool IsLocalServerUrl(const QString &text)
{
    return text.startsWith(LocalServerPrefix, Qt::CaseInsensitive);
}

QString LocalServerUrlPath(const QString &text)
{
    if (!IsLocalServerUrl(text))
        return QString();
    const qsizetype slash = text.indexOf(u'/', LocalServerPrefix.size());
    return slash < 0 ? QString() : text.mid(slash);
}

TImportXMLToTable::TImportXMLToTable() = default;
TImportXMLToTable::~TImportXMLToTable() = default;

bool TImportXMLToTable::Report(int position, int maximum, const QString &message, int kind)
{
    if (!OnProgress)
        return true;
    bool abort = false;
    OnProgress(abort, position, kind, message, maximum);
    return !abort;
}

QString TImportXMLToTable::PackageFile(const QString &name) const
{
    const QString path = ResolveInsideFolder(name, m_packageFolder);
    if (path.isEmpty())
        throw NameRefused(name);
    if (!QFileInfo(path).isFile())
        throw FileNotFound(path);
    return path;
}

bool TImportXMLToTable::Run(
    const QString &table, const QString &packageFolder, const QString &targetDocFolder)
{
    if (!Database)
        throw QKException(u"TImportXMLToTable: no database"_s);
    m_table = table;
    m_packageFolder = NormalizePath(packageFolder);
    m_targetDocFolder = NormalizePath(targetDocFolder);
    return Import();
}

bool TImportXMLToTable::LoadXml(const QString &fileName, TZubConfigXML &xml)
{
    const QString fmt = Password.isEmpty()
        ? TranslateW(u"!!Fehler in Updatedatei: %s"_s)
        : TranslateW(u"!!Falsches Passwort oder Fehler in Updatedatei: %s"_s);
    if (QFileInfo(fileName).size() > MaxXmlFileBytes) {
        Report(0, 0, WideFormat(fmt, { fileName }), 2);
        return false;
    }
    xml.SetShowErrors(false);
    xml.SetPassword(Password);
    try {
        xml.LoadFile(fileName);
    } catch (const std::exception &e) {
        Report(0, 0, WideFormat(fmt, { GetExceptionMessage(e) }), 2);
        return false;
    }
    if (xml.Loaded() && !xml.RootElement().isNull())
        return true;
    const QString detail = xml.Errors().isEmpty() ? fileName : xml.Errors().join(u' ');
    Report(0, 0, WideFormat(fmt, { detail }), 2);
    return false;
}

QString TImportXMLToTable::ReadDocSourceFolder()
{
    const QString qkk = ResolveInsideFolder(u"update.qkk"_s, m_packageFolder);
    m_hasUpdateQkk = !qkk.isEmpty() && QFileInfo(qkk).isFile();
    if (!m_hasUpdateQkk)
        return m_packageFolder;
    TZubConfigXML project;
    if (!LoadXml(qkk, project))
        return QString();
    const QString stored = project.ReadString(u"DATABASE\\Doku\\PDFPath"_s, QString());
    if (stored.isEmpty())
        return m_packageFolder;
    const QString folder = ResolveInsideFolder(stored, m_packageFolder);
    if (folder.isEmpty())
        throw NameRefused(stored);
    return folder;
}

bool TImportXMLToTable::Import()
{
    m_docSourceFolder = ReadDocSourceFolder();
    if (m_docSourceFolder.isEmpty())
        return false;

    {
        const IRefZubDataBaseDescription ref = Database->GetConfig().GetDataBaseDescriptionRef();
        const TZubDataBaseDescription *dictionary = ref->GetDescription();
        const TZubDataBaseTable *description = dictionary->FindTable(m_table);
        if (!description) {
            throw QKException(WideFormat(
                TranslateW(u"!!Die Tabelle %s ist nicht im Datenbankschema beschrieben"_s),
                { m_table }));
        }
        m_keyFields.clear();
        dictionary->GetKeyFields(m_table, m_keyFields);
        m_plainFields.clear();
        m_blobFields.clear();
        m_integerFields.clear();
        for (int i = 0; i < description->FieldCount(); ++i) {
            const TZubDataBaseField *field = description->GetField(i);
            (field->Type() == FeldTyp::Blob ? m_blobFields : m_plainFields).append(field->Name());
            if (field->Type() == FeldTyp::Integer)
                m_integerFields.append(field->Name());
        }
    }
    m_recordCount = 0;
    Report(0, 0);

    const QString reference = ResolveInsideFolder(m_table + u".xml"_s, m_packageFolder);
    if (reference.isEmpty() || !QFileInfo(reference).isFile())
        return true;
    QStringList files;
    {
        TZubConfigXML xml;
        if (!LoadXml(reference, xml))
            return false;
        for (QDomElement e = xml.RootElement().firstChildElement(FileElement); !e.isNull();
             e = e.nextSiblingElement(FileElement))
            files.append(PackageFile(TZubConfigXML::GetAttrValue(e.attributeNode(u"Name"_s))));
    }

    if (CheckBeforeImport) {
        if (!CheckDataFiles(files))
            return false;
    } else {
        m_recordCount = int(files.size()) * UncheckedRecordsPerFile;
    }
    if (files.isEmpty())
        return true;
    Report(
        0, m_recordCount, TranslateW(u"!!Daten werden importiert"_s) + u" ("_s + m_table + u')', 0);
    return ImportRows(files);
}

bool TImportXMLToTable::CheckDataFiles(const QStringList &files)
{
    int count = 0;
    for (const QString &fileName : files) {
        TZubConfigXML xml;
        if (!LoadXml(fileName, xml))
            return false;
        if (!Report(
                0, 0, WideFormat(TranslateW(u"!!Importdaten %s werden geprüft"_s), { m_table }), 0))
            return false;
        for (QDomElement row = xml.RootElement().firstChildElement(RecordElement); !row.isNull();
             row = row.nextSiblingElement(RecordElement)) {
            if (!Report(count, 0))
                return false;
            ++count;
            const QDomNamedNodeMap attributes = row.attributes();
            for (int i = 0; i < attributes.count(); ++i) {
                const QDomAttr attribute = attributes.item(i).toAttr();
                if (attribute.name().contains(BlobSuffix, Qt::CaseInsensitive))
                    PackageFile(TZubConfigXML::GetAttrValue(attribute));
            }
        }
    }
    m_recordCount = count;
    return true;
}

bool TImportXMLToTable::ImportRows(const QStringList &files)
{
    TZubUpdateTransaction transaction(*Database);
    bool ok = true;
    {
        TChangeEventsOff eventsOff(*Database);
        try {
            if (m_table.compare(ZubTable::DOKU, Qt::CaseInsensitive) == 0 && CopyPoolAsWhole)
                ok = CopyDocumentPool(m_packageFolder + u"/Doku"_s);
            int n = 0;
            for (const QString &fileName : files) {
                if (!ok)
                    break;
                TZubConfigXML xml;
                if (!LoadXml(fileName, xml)) {
                    ok = false;
                    break;
                }
                for (QDomElement row = xml.RootElement().firstChildElement(RecordElement);
                     ok && !row.isNull(); row = row.nextSiblingElement(RecordElement)) {
                    ++n;
                    if (!Report(n, m_recordCount)) {
                        ok = false;
                        break;
                    }
                    ImportRow(row, n);
                }
            }
        } catch (const std::exception &e) {
            Report(0, 0, GetExceptionMessage(e), 2);
            ok = false;
        }
    }
    if (ok) {
        try {
            transaction.Commit();
        } catch (const std::exception &e) {
            Report(0, 0, GetExceptionMessage(e), 2);
            ok = false;
        }
    } else {
        transaction.Rollback();
    }
    return ok;
}

QString TImportXMLToTable::RowName(QDomElement row, int number) const
{
    QStringList keys;
    for (const QString &key : std::as_const(m_keyFields)) {
        const QDomAttr attribute = row.attributeNode(key);
        if (!attribute.isNull())
            keys.append(key + u'=' + TZubConfigXML::GetAttrValue(attribute));
    }
    return keys.isEmpty() ? QString::number(number) : keys.join(u", "_s);
}

void TImportXMLToTable::ImportRow(QDomElement row, int number)
{
    // a row names every key field, and each value fits its column; another
    // fails the table, the row named
    const auto refuse = [&](const QString &reason) {
        return QKException(WideFormat(
            TranslateW(u"!!Der Datensatz %s der Tabelle %s wurde nicht importiert: %s"_s),
            { RowName(row, number), m_table, reason }));
    };
    for (const QString &key : std::as_const(m_keyFields)) {
        if (row.attributeNode(key).isNull())
            throw refuse(WideFormat(TranslateW(u"!!Das Schlüsselfeld %s fehlt"_s), { key }));
    }
    TZubRecord record;
    for (const QString &field : std::as_const(m_plainFields)) {
        QString value = TZubConfigXML::GetAttrValue(row.attributeNode(field));
        if (m_integerFields.contains(field)) {
            bool whole = false;
            value.toInt(&whole);
            if (!whole && !value.isEmpty())
                throw refuse(WideFormat(
                    TranslateW(u"!!Der Wert \"%s\" passt nicht in das Feld %s"_s), { value, field }));
            // a field the row leaves out stores 0, as it always did
            if (value.isEmpty())
                value = u"0"_s;
        }
        record.SetValue(field, value);
    }
    if (!AcceptRecord(record))
        return;
    PrepareRecord(record);
    QStringList keyValues;
    record.GetValues(m_keyFields, keyValues);
    const bool deletion = record.ValueOrEmpty(TimeStampField.toString()) == TimeStampDeleted;
    QStringList warnings;
    try {
        if (Database->RecordExists(m_table, m_keyFields, keyValues)) {
            if (deletion) {
                Database->DeleteWhere(m_table, m_keyFields, keyValues);
            } else {
                Database->UpdateRecord(m_table, m_keyFields, &warnings, record, keyValues);
                WriteBlobs(row, keyValues);
            }
        } else if (!deletion) {
            Database->InsertRecord(m_table, record, QString(), &warnings);
            WriteBlobs(row, keyValues);
        }
    } catch (const std::exception &e) {
        throw refuse(GetExceptionMessage(e));
    }
    // a value cut to its column, or changed to fit it, is not what the
    // update gives
    if (!warnings.isEmpty())
        throw refuse(warnings.join(u' '));
    if (m_table.compare(ZubTable::DOKU, Qt::CaseInsensitive) == 0 && !CopyPoolAsWhole) {
        CopyDocument(record);
        QCoreApplication::processEvents();
    }
}

void TImportXMLToTable::WriteBlobs(QDomElement row, const QStringList &keyValues)
{
    const qint64 maxBlob = Database->GetMaxBlobSize();
    for (const QString &field : std::as_const(m_blobFields)) {
        const QDomAttr attribute = row.attributeNode(field + BlobSuffix);
        if (attribute.isNull())
            continue; // the row leaves this blob as it is
        const QString path = PackageFile(TZubConfigXML::GetAttrValue(attribute));
        if (maxBlob > 0 && QFileInfo(path).size() > maxBlob)
            throw QKException(TranslateW(u"!!Datei ist zu groß:"_s) + u' ' + path);
        QStringList errors;
        Database->WriteBlobFromFile(m_table, m_keyFields, &errors, path, field, keyValues);
        if (!errors.isEmpty())
            throw QKException(errors.join(u'\n'));
    }
}

bool TImportXMLToTable::AcceptRecord(TZubRecord &)
{
    return true;
}

void TImportXMLToTable::PrepareRecord(TZubRecord &) { }

bool TImportXMLToTable::CopyDocumentPool(const QString &folder)
{
    Report(0, 0, TranslateW(u"!!Dokumentenpool kopieren"_s), 0);
    const QString source = FindPathNoCase(folder);
    if (!QFileInfo(source).isDir())
        return true; // a package without documents
    QStringList errors;
    const bool ok
        = TQKPathCopy::CopyPathEx(source, m_targetDocFolder, IgnoredCopyFiles, nullptr, &errors);
    for (const QString &error : std::as_const(errors))
        Report(0, 0, error, 2);
    return ok;
}

bool TImportXMLToTable::CopyDocument(const TZubRecord &record)
{
    const QString name = record.ValueOrEmpty(DocumentField);
    if (name.isEmpty())
        return false;
    QString relative;
    if (IsLocalServerUrl(name)) {
        relative = StoredPathToNative(LocalServerUrlPath(name));
        while (relative.startsWith(u'/'))
            relative.remove(0, 1);
    } else if (!name.contains(u"://"_s)) {
        relative = name;
    }
    QString source;
    QString target;
    if (!relative.isEmpty()) {
        source = ResolveInsideFolder(relative, m_docSourceFolder);
        target = ResolveInsideFolder(relative, m_targetDocFolder);
        if (source.isEmpty() || target.isEmpty())
            throw NameRefused(name);
    }
    if (source.isEmpty() || !QFileInfo(source).isFile()) {
        return Report(
            0, 0, WideFormat(TranslateW(u"!!Dokument nicht gefunden"_s) + u" %s"_s, { name }), 1);
    }

    bool result = false;
    QStringList messages;
    try {
        result = Password.isEmpty()
            ? CopyDokuWithReferencesEx(source, target, true, QString(), &messages, name)
            : CopyDokuThroughServer(source, target, Password, &messages, name);
    } catch (const std::exception &e) {
        messages.append(GetExceptionMessage(e));
        result = false;
    }
    for (const QString &message : std::as_const(messages))
        Report(0, 0, message, 1);
    if (result && PluginManager)
        result = PluginManager->DocumentCopied(source, target, Password, nullptr, name);
    if (result)
        result = Report(0, 0, WideFormat(TranslateW(u"!!Dokument %s kopiert"_s), { name }), 0);
    CopyCompanion(relative, name);
    return result;
}

void TImportXMLToTable::CopyCompanion(const QString &relative, const QString &docName)
{
    QString suffix;
    const QFileInfo plain(ResolveInsideFolder(relative + u".xml"_s, m_docSourceFolder));
    const QFileInfo zipped(ResolveInsideFolder(relative + u".xmlz"_s, m_docSourceFolder));
    if (zipped.isFile() && (!plain.isFile() || zipped.lastModified() > plain.lastModified()))
        suffix = u"z"_s;
    const QString from = ResolveInsideFolder(relative + u".xml"_s + suffix, m_docSourceFolder);
    const QString to = ResolveInsideFolder(relative + u".xml"_s + suffix, m_targetDocFolder);
    if (from.isEmpty() || to.isEmpty() || !QFileInfo(from).isFile() || SameFileContent(from, to))
        return;
    QDir().mkpath(QFileInfo(to).absolutePath());
    QFile::remove(to);
    if (!QFile::copy(from, to)) {
        Report(
            0, 0, WideFormat(TranslateW(u"!!Datei %s kann nicht kopiert werden"_s), { from }), 1);
        return;
    }
    Report(0, 0,
        WideFormat(TranslateW(u"!!Dokument %s kopiert"_s), { docName + u".XML"_s + suffix }), 0);
}

bool ImportTableFromPackage(TZubDbsBase &database, TAPIPluginManager *pluginManager,
    const QString &table, const TImportXMLToTableFactory &factory,
    const TAbbruchCallBackFunc2 &onProgress, int &recordCount, const QString &password,
    const QString &targetDocFolder, const QString &packageFolder)
{
    std::unique_ptr<TImportXMLToTable> importer
        = factory ? factory() : std::make_unique<TImportXMLToTable>();
    importer->Database = &database;
    importer->PluginManager = pluginManager;
    importer->Password = password;
    importer->OnProgress = onProgress;
    const bool result = importer->Run(table, packageFolder, targetDocFolder);
    recordCount = importer->RecordCount();
    return result;
}
