#pragma once

// The documents of the catalogue (table DOKU) and the document pool, the
// folder of the configuration value DATABASE\Doku\PDFPath that holds their
// files. A TBasisDokument edits one DOKU row and knows how a file becomes a
// document: a free document number and pool file name are chosen, a file
// already in the pool with the same contents is reused, the file is copied
// into the pool and only then is the row inserted. D_FILE is kept as the
// catalogue stores it: "\" between folders, relative to the pool folder,
// absolute, or a URL.
//
// Messages of the three import operations go to the record's error list;
// entries of kind 0 are plain messages.

#include "catalogue/zub_datensatz.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TBasisDokumentList;
class TZubDbsBase;

// The record hook of the plug-ins that may amend a DOKU row before it is
// written: every field they change is taken over except the key.
inline const QString HookAmendDocRecord = QStringLiteral("AmendDocRecord");

class TBasisDokument : public TZubDatenSatz
{
public:
    TBasisDokument();

    QString GetLanguage() const;
    QString GetNumber() const;
    QString GetVersion() const;
    QString GetTitle() const;
    QString GetFile() const;
    void SetLanguage(const QString &value);
    void SetNumber(const QString &value);
    void SetVersion(const QString &value);
    void SetTitle(const QString &value);
    // "/" becomes "\" and "\..\" is resolved against the folder before it; a
    // URL keeps its "/".
    void SetFile(const QString &value);

    // Rewrites KAPITEL and DOKULINK rows after the key changed.
    void UpdateReferences(TZubDbsBase &database) override;
    // Chapters and links stay when a document goes.
    void DeleteReferences(TZubDbsBase &database) override;
    void LoadByKey(TZubDbsBase &database, const QStringList &keyValues) override;
    // The plug-ins may amend every field but the key before the row is written.
    void Insert(TZubDbsBase &database, QStringList *errorLines) override;
    void Update(TZubDbsBase &database, QStringList *errorSink) override;
    bool IsInUse(TZubDbsBase &database) override;
    bool IsValidKeyValue(const QString &field, const QString &value) override;
    // Raises "!!Funktion ist nicht realisiert".
    void GetDisplayValues(
        TZubDbsBase &database, const TStuecklistenFelder &layout, QStringList &texts) override;

    // Rows that refer to the document by its key as loaded.
    int ChapterUsageCount(TZubDbsBase &database) const;
    int LinkUsageCount(TZubDbsBase &database) const;

    // Starts this record new with the key; true when that row exists and its
    // pool file has the same contents as the source (the record then holds
    // the row). A relative pool file that would lie outside the pool folder
    // never counts as the same.
    bool IsSameFileInPool(TZubDbsBase &database, const QString &source, const QString &poolDir,
        const QString &language, const QString &number, const QString &version);
    // SplitSourcePath, then IsSameFileInPool with the source's file name as
    // number and the empty version.
    bool IsSameFileInPoolBelow(TZubDbsBase &database, const QString &baseDir, const QString &source,
        const QString &language);

    // Puts a file into the pool folder itself (a file already below the pool
    // stays where it is).
    void ImportToPool(TZubDbsBase &database, const QString &source, const QString &language);
    // Puts a file into the pool under the path it has below baseDir; a source
    // outside baseDir raises "Source not in Basepath".
    void ImportToPoolKeepingTree(TZubDbsBase &database, const QString &baseDir,
        const QString &language, const QString &source);
    // A document for a file that stays where it is: an existing one for the
    // file, else a new row (in a transaction of its own).
    void FindOrCreateForFile(TZubDbsBase &database, const QString &file, const QString &language);

    // Work on the database and the pool ------------------------------------------

    // The pool folder from the configuration, native, without trailing "/".
    static QString PoolDir(TZubDbsBase &database);
    // Raises "Source not in Basepath" when the source is not below baseDir;
    // relPath is relative to the pool when the source lies below it
    // (insidePool), else relative to baseDir.
    static void SplitSourcePath(TZubDbsBase &database, const QString &baseDir,
        const QString &source, QString &relPath, QString &poolDir, bool &insidePool);
    // A document number for the name that no document of the language with
    // the empty version has: the name cut to the length of D_NR, then with
    // "(1)", "(2)" … replacing its end.
    static QString NewDocumentNumber(
        TZubDbsBase &database, const QString &language, const QString &name);
    // The same for a file name, keeping its extension; empty when the pool
    // folder is missing or read-only. With askOnExisting the name must also
    // be free in the pool folder; when only the file of the first candidate
    // exists the user chooses between overwriting it (overwrite set), the
    // next name, and Cancel (empty). firstSuffix skips the candidates before
    // "(firstSuffix)"; usedSuffix receives the number of the one chosen.
    static QString NewPoolFileName(TZubDbsBase &database, const QString &language,
        bool askOnExisting, const QString &fileName, bool *overwrite = nullptr, int firstSuffix = 0,
        int *usedSuffix = nullptr);
    // The list holds one loaded document per DOKU row with the file (stored
    // form) and, when given, the language.
    static void ListByFile(TZubDbsBase &database, TBasisDokumentList &list, const QString &file,
        const QString &language, bool ignoreCase);

private:
    // Language, number and version as loaded.
    QStringList KeyValuesLoaded() const;
    // Lets the plug-ins change the row; the key stays.
    void AmendByPlugins(TZubDbsBase &database);
    // The pool folder exists and can be written; else the plain message.
    bool CheckPool(TZubDbsBase &database, QString &poolDir);
    // Back to the language with empty number, version, file and title.
    void ResetTo(const QString &language);
    void AddPlain(const QString &message);
    void AddException(const std::exception &e);
    // Copies the source to the pool file; on failure the file claimed for it
    // is removed and an error entry added.
    bool CopyIntoPool(const QString &source, const QString &target, bool claimed);
};

// The documents a list owns.
class TBasisDokumentList
{
public:
    int Count() const { return int(m_items.size()); }
    TBasisDokument *GetItem(int index) const { return m_items.at(size_t(index)).get(); }
    TBasisDokument *Add(std::unique_ptr<TBasisDokument> item);
    void Delete(int index);
    void Clear() { m_items.clear(); }
    std::vector<std::unique_ptr<TBasisDokument>> &Items() { return m_items; }

private:
    std::vector<std::unique_ptr<TBasisDokument>> m_items;
};

// A relative pool path (stored form, "\" between folders) that names no
// existing file below the pool folder: the path itself, else its name with
// "(1)", "(2)" … before the extension.
QString FreePoolPath(const QString &poolDir, const QString &relPath);
// The native path of a pool file (stored form); absolute paths are kept; a
// relative one that would leave the pool folder gives the empty text.
QString PoolFilePath(const QString &poolDir, const QString &storedFile);
