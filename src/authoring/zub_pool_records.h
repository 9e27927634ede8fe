#pragma once

// The drawings of the catalogue: the drawing pool (POOLENTRY, one entry per
// drawing and version; POOL, the stored picture of an entry per language and
// usage, with its hotspots in LINKS) and the sheets of an assembly (IMAGES,
// a pool drawing assigned to an assembly under a sheet number).
//
// Renaming a pool drawing carries its new key into its hotspots and, where
// the pool has no language-and-usage key, into the sheets that show it; a
// pool entry gives its key to its drawings and its sheets. A drawing can take
// a new picture file, which replaces its stored picture and its hotspots. A
// pool entry still shown as a sheet of a stored assembly is not deleted.

#include "authoring/zub_hotspot_records.h"
#include "catalogue/zub_datensatz.h"
#include "ui/zub_error_cascade.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TZubDbsBase;

class TPoolZeichnung : public TZubDatenSatz
{
public:
    TPoolZeichnung();
    ~TPoolZeichnung() override;

    void Clear() override;
    void InitNew(TZubDbsBase &database) override;
    void Assign(TZubDbsBase *database, const TZubDatenSatz &other) override;
    void LoadFromRecord(TZubDbsBase &database, const TZubRecord &record, bool remember) override;
    void LoadByKey(TZubDbsBase &database, const QStringList &keyValues) override;
    void SetFieldValue(const QString &table, const QString &field, const QString &value) override;
    bool IsModified() const override;
    bool IsValidLanguage(TZubDbsBase &database, const QString &code) override;
    bool IsValidKeyValue(const QString &field, const QString &value) override;
    bool IsInUse(TZubDbsBase &database) override;
    void UpdateReferences(TZubDbsBase &database) override;
    void DeleteReferences(TZubDbsBase &database) override;
    void Insert(TZubDbsBase &database, QStringList *errorLines) override;
    void Update(TZubDbsBase &database, QStringList *errorSink) override;
    void Delete(TZubDbsBase &database) override;
    void GetDisplayValues(
        TZubDbsBase &database, const TStuecklistenFelder &layout, QStringList &texts) override;

    QString GetImages() const;
    QString GetVer() const;
    // Empty without the language-and-usage key.
    QString GetSprach() const;
    QString GetUsage() const;
    void SetImages(const QString &text);
    void SetVer(const QString &text);
    // The key fields include P_SPRACH and P_USAGE.
    bool HasLanguageUsageKey() const;
    void CopyFrom(TZubDbsBase *database, const TPoolZeichnung &other);

    // Stores the file as the drawing's picture and takes the hotspots it
    // carries; an empty name removes the hotspots. False for a file that
    // does not exist or cannot be stored: then nothing changed.
    bool LoadPictureFile(TZubDbsBase &database, const QString &file);
    void ClearPicture(TZubDbsBase &database);
    // Forgets the picture file (removing a temporary one) and the hotspots;
    // the drawing counts as modified.
    void ResetPicture();

    // A file to become the picture on the next save; with temporary the
    // record owns the file and its ".SEN" companion.
    void SetPictureFile(const QString &file, bool temporary);
    const QString &PictureFile() const { return m_pictureFile; }
    bool IsTemporaryFile() const { return m_temporaryFile; }
    bool IsPictureChanged() const { return m_pictureChanged; }
    void SetPictureChanged(bool value) { m_pictureChanged = value; }
    bool IsHotspotsChanged() const { return m_hotspotsChanged; }
    void SetHotspotsChanged(bool value) { m_hotspotsChanged = value; }
    THotSpotListe &Hotspots() { return m_hotspots; }

private:
    QString OldKeyValue(const QString &field) const;
    void TakeKeysIntoHotspots(TZubDbsBase *database);
    void RemoveTemporaryPicture();
    // Writes the file into P_DATA of this drawing's row; false when it
    // could not be prepared, with the messages in the list.
    bool StorePicture(TZubDbsBase &database, const QString &file, QStringList *messages);
    // The row was stored under its key at load.
    bool IsStored(TZubDbsBase &database) const;
    friend class TPoolEntry;

    QString m_pictureFile;
    bool m_temporaryFile = false;
    bool m_modifiedFlag = false;
    bool m_hotspotsChanged = false;
    THotSpotListe m_hotspots;
    bool m_pictureChanged = false;
};

class TPoolZeichnungList
{
public:
    TPoolZeichnungList() = default;
    TPoolZeichnungList(const TPoolZeichnungList &) = delete;
    TPoolZeichnungList &operator=(const TPoolZeichnungList &) = delete;

    TPoolZeichnung *Add(std::unique_ptr<TPoolZeichnung> drawing);
    TPoolZeichnung *GetItem(int index) const { return m_items.at(size_t(index)).get(); }
    int Count() const { return int(m_items.size()); }
    void Clear() { m_items.clear(); }
    void Delete(int index) { m_items.erase(m_items.begin() + index); }
    void CopyFrom(TZubDbsBase *database, const TPoolZeichnungList &other);
    // Every POOL row of the drawing name and version, as loaded.
    void LoadForDrawing(TZubDbsBase &database, const QString &name, const QString &version);

private:
    std::vector<std::unique_ptr<TPoolZeichnung>> m_items;
};

class TPoolEntry : public TZubDatenSatz
{
public:
    TPoolEntry();

    void Clear() override;
    void InitNew(TZubDbsBase &database) override;
    void LoadByKey(TZubDbsBase &database, const QStringList &keyValues) override;
    void LoadFromRecord(TZubDbsBase &database, const TZubRecord &record, bool remember) override;
    bool HasData() const override;
    bool IsValidKeyValue(const QString &field, const QString &value) override;
    bool IsInUse(TZubDbsBase &database) override;
    void GetDisplayValues(
        TZubDbsBase &database, const TStuecklistenFelder &layout, QStringList &texts) override;
    void UpdateReferences(TZubDbsBase &database) override;
    // Deletes the sheet assignments; raises when a stored assembly still
    // shows the entry.
    void DeleteReferences(TZubDbsBase &database) override;
    void Insert(TZubDbsBase &database, QStringList *errorLines) override;
    void Update(TZubDbsBase &database, QStringList *errorSink) override;
    // Refused with a message while a stored assembly shows the entry as a
    // sheet; otherwise the drawings, their hotspots, the sheet assignments
    // and the entry go together.
    void Delete(TZubDbsBase &database) override;

    QString GetImages() const;
    QString GetVer() const;
    void CopyFrom(TZubDbsBase *database, const TPoolEntry &other);
    void LoadDrawings();
    // A sheet of a stored assembly (or of the root) shows the entry as it
    // was loaded.
    bool IsUsedByExistingAssembly(TZubDbsBase &database) const;

    TPoolZeichnungList &Drawings() { return m_drawings; }
    const TPoolZeichnungList &Drawings() const { return m_drawings; }
    bool IsLoaded() const { return m_loaded; }
    TZubDbsBase *Database() const { return m_database; }

private:
    QString OldKeyValue(const QString &field) const;
    void EnsureDrawings();

    TPoolZeichnungList m_drawings;
    bool m_loaded = false;
    TZubDbsBase *m_database = nullptr;
};

// One sheet of an assembly with the pool entry it shows. Only table IMAGES
// is served; any other table gives empty answers and sets nothing.
class TKnotenZeichnung : public TZubDatensatzMultTables
{
public:
    TKnotenZeichnung();
    ~TKnotenZeichnung() override;

    void Clear() override;
    void InitNew(TZubDbsBase &database) override;
    void Assign(TZubDbsBase *database, const TZubDatenSatz &other) override;
    void LoadFromRecord(TZubDbsBase &database, const TZubRecord &record, bool remember) override;
    void LoadByKey(TZubDbsBase &database, const QStringList &keyValues) override;
    void UpdateReferences(TZubDbsBase &database) override;
    void DeleteReferences(TZubDbsBase &database) override;
    bool IsInUse(TZubDbsBase &database) override;
    bool IsValidKeyValue(const QString &field, const QString &value) override;
    void GetDisplayValues(
        TZubDbsBase &database, const TStuecklistenFelder &layout, QStringList &texts) override;
    bool IsEqual(const TZubDatenSatz &other) const override;

    QString GetFieldTextForTable(
        const QString &table, const QString &field, const QString &language) const override;
    QString GetLoadedFieldTextForTable(
        const QString &table, const QString &field, const QString &language) const override;
    TZubMultiSprache *GetFieldMultiLangForTable(
        const QString &table, const QString &field) const override;
    TZubMultiSprache *GetLoadedFieldMultiLangForTable(
        const QString &table, const QString &field, QString &value) const override;
    bool HasFieldForTable(const QString &table, const QString &field) const override;
    void SetFieldValueForTable(
        const QString &table, const QString &field, const QString &value) override;
    void SetFieldTextForTable(const QString &table, const QString &field, const QString &language,
        const QString &text) override;
    void SetFieldMultiLangForTable(
        const QString &table, const QString &field, const TZubMultiSprache &text) override;
    bool IsFieldModifiedForTable(
        const QString &table, const QString &field, const QString &language) const override;

    QString GetImages() const;
    QString GetPVer() const;
    void SetTiffName(const QString &text);
    void SetVer(const QString &text);
    TPoolEntry &GetPoolEntry() { return *m_poolEntry; }
    const TPoolEntry &GetPoolEntry() const { return *m_poolEntry; }
    bool HasDatabase() const { return m_database != nullptr; }
    void CopyFrom(TZubDbsBase *database, const TKnotenZeichnung &other);

private:
    void LoadPoolEntry(TZubDbsBase &database);

    TZubDbsBase *m_database = nullptr;
    std::unique_ptr<TPoolEntry> m_poolEntry;
};

// The sheets of one assembly, read on first access in natural sheet-number
// order, with a copy of them as loaded.
class TKnotenZeichnungen
{
public:
    TKnotenZeichnungen();
    TKnotenZeichnungen(const TKnotenZeichnungen &) = delete;
    TKnotenZeichnungen &operator=(const TKnotenZeichnungen &) = delete;
    ~TKnotenZeichnungen();

    void Clear();
    void Reset(TZubDbsBase *database);
    void SetAssembly(TZubDbsBase &database, const QString &number, const QString &version);
    // Both load first when the sheets were not read yet.
    int Count();
    TKnotenZeichnung *GetItem(int index);
    // Load first, then every sheet follows the new assembly key.
    void SetKVari(const QString &value);
    void SetKVer(const QString &value);
    void Assign(const TKnotenZeichnungen &other);
    bool IsValid() const;
    void Load();

    int StoredCount() const { return int(m_stored.size()); }
    TKnotenZeichnung *GetStoredItem(int index) const { return m_stored.at(size_t(index)).get(); }
    bool IsLoaded() const { return m_loaded; }
    bool IsModified() const { return m_modified; }
    void SetModified(bool value) { m_modified = value; }
    bool PageNumberAutomatic() const { return m_pageNumberAutomatic; }
    TZubDbsBase *Database() const { return m_database; }
    const QString &KVari() const { return m_kVari; }
    const QString &KVer() const { return m_kVer; }
    TQKErrorCascade &Errors() { return m_errors; }

private:
    void EnsureLoaded();
    void ReadPageNumberSetting();

    TZubDbsBase *m_database = nullptr;
    bool m_loaded = true;
    bool m_modified = false;
    std::vector<std::unique_ptr<TKnotenZeichnung>> m_sheets;
    std::vector<std::unique_ptr<TKnotenZeichnung>> m_stored;
    QString m_kVari;
    QString m_kVer;
    TQKErrorCascade m_errors;
    bool m_pageNumberAutomatic = true;
};
