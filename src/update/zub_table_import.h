#pragma once

// The import of one catalogue table from an unpacked data update package.
//
// The package folder holds for a changed table the reference file
// "<TABLE>.xml", whose root lists the data files ("File" elements with the
// attribute "Name"); each data file's root holds one "Record" element per
// row with the fields as attributes. A blob field's bytes lie in a side file
// named by the attribute "<FIELD>.blob". A row whose T_STAMP is "DEL" is a
// deletion. Rows of DOKU name their document in D_FILE; the documents come
// from the package's "Doku" folder (or the document folder of the package's
// own "update.qkk"). Every XML file is read with the package password, so
// enciphered files are read as plain ones.
//
// Every name a package gives (data files, side files, documents and their
// companions, the document folder of update.qkk) must stay inside its
// folder; another is refused and nothing outside is read or written. The
// rows of one table are written in one transaction: all of them or none. A
// row without all its key fields, or with a value its column cannot hold
// (text in a number field, a text longer than its field), fails the table.

#include "foundation/core/zub_progress.h"

#include "model/zub_record.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QDomElement;
class TAPIPluginManager;
class TZubConfigXML;
class TZubDbsBase;

class TImportXMLToTable
{
public:
    // The largest XML file of a package that is read.
    static constexpr qint64 MaxXmlFileBytes = qint64(512) * 1024 * 1024;
    // The record count per data file shown when the files are not checked.
    static constexpr int UncheckedRecordsPerFile = 10000;

    TImportXMLToTable();
    virtual ~TImportXMLToTable();
    TImportXMLToTable(const TImportXMLToTable &) = delete;
    TImportXMLToTable &operator=(const TImportXMLToTable &) = delete;

    // Not owned; the database must be set before Run.
    TZubDbsBase *Database = nullptr;
    // Optional, not owned: told about every copied document.
    TAPIPluginManager *PluginManager = nullptr;
    // Every message goes here; setting abort stops the current step.
    TAbbruchCallBackFunc2 OnProgress;
    QString Password;
    // DOKU: copy the package's document folder as a whole (else document by
    // document, as the rows name them).
    bool CopyPoolAsWhole = true;
    // Checks every data file and side file before anything is written.
    bool CheckBeforeImport = true;

    // Stores the table and both folders (without trailing separators) and
    // imports. True when nothing failed or was aborted. A missing data or
    // side file, or one named outside the package, raises QKException
    // before anything is written.
    bool Run(const QString &table, const QString &packageFolder, const QString &targetDocFolder);

    int RecordCount() const { return m_recordCount; }
    const QString &Table() const { return m_table; }
    const QString &PackageFolder() const { return m_packageFolder; }
    const QString &TargetDocFolder() const { return m_targetDocFolder; }
    const QString &DocSourceFolder() const { return m_docSourceFolder; }
    bool HasUpdateQkk() const { return m_hasUpdateQkk; }

protected:
    // Copies the folder tree into the target document folder.
    virtual bool CopyDocumentPool(const QString &folder);
    virtual bool Import();
    // Copies the document the row names, with its companion file; false
    // when it was not copied or the progress asked to stop.
    virtual bool CopyDocument(const TZubRecord &record);
    // Whether the row is imported at all; true here.
    virtual bool AcceptRecord(TZubRecord &record);
    // Changes an accepted row before it is written; nothing here.
    virtual void PrepareRecord(TZubRecord &record);

    // Hands the message to OnProgress; false when it asked to stop.
    bool Report(int position, int maximum, const QString &message = QString(), int kind = 0);
    // A file the package names, resolved inside the package folder; raises
    // "!!Datei wurde nicht gefunden:" when it is named outside or missing.
    QString PackageFile(const QString &name) const;

private:
    // Loads a package XML file; on failure reports the "Updatedatei" message
    // (kind 2) and answers false.
    bool LoadXml(const QString &fileName, TZubConfigXML &xml);
    // Checks the rows and side files of every data file and counts the rows.
    bool CheckDataFiles(const QStringList &files);
    // Writes every row; false when one failed or the progress asked to stop.
    bool ImportRows(const QStringList &files);
    // Writes the row (the number-th of the table); raises, naming it, for a
    // row without all its key fields or with a value its column cannot hold.
    void ImportRow(QDomElement row, int number);
    // The row as a report names it: its key fields with their values.
    QString RowName(QDomElement row, int number) const;
    void WriteBlobs(QDomElement row, const QStringList &keyValues);
    QString ReadDocSourceFolder();
    // The companion file "<document>.xml" (or the newer "<document>.xmlz").
    void CopyCompanion(const QString &relative, const QString &docName);

    QString m_table;
    QString m_packageFolder;
    QString m_targetDocFolder;
    QString m_docSourceFolder;
    bool m_hasUpdateQkk = false;
    QStringList m_keyFields;
    QStringList m_plainFields;
    QStringList m_blobFields;
    QStringList m_integerFields;
    int m_recordCount = 0;
};

using TImportXMLToTableFactory = std::function<std::unique_ptr<TImportXMLToTable>()>;

// Creates an importer (through the factory, else a plain TImportXMLToTable),
// gives it the database, plug-in manager, password and callback, runs it and
// hands back its record count. Raises what Run raises.
bool ImportTableFromPackage(TZubDbsBase &database, TAPIPluginManager *pluginManager,
    const QString &table, const TImportXMLToTableFactory &factory,
    const TAbbruchCallBackFunc2 &onProgress, int &recordCount, const QString &password,
    const QString &targetDocFolder, const QString &packageFolder);

// The text after the host of a document address on the local document
// server ("http://127.0.0.1..."), from the first "/" on; empty for another
// text.
bool IsLocalServerUrl(const QString &text);
QString LocalServerUrlPath(const QString &text);
