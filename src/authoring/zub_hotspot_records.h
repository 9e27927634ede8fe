#pragma once

// The hotspots of the drawings in the catalogue: rows of table LINKS, each a
// rectangle of a pool drawing with the link text (a parts-list position or
// another assembly) the drawing view shows over the picture.
//
// THotSpot edits one row. Its key is L_IMAGES, L_VER, L_SPRACH, L_USAGE
// (the language-and-usage key, only where the catalogue's LINKS key has
// them) and L_LFDNR, the running number as five digits. A hotspot is never
// updated under a changed key: the list deletes its stored rows and inserts
// them again.
//
// THotSpotListe holds the hotspots of one pool drawing in running-number
// order. It reads them on first access (repairing duplicate or disordered
// numbers), follows key changes of its drawing, fills itself from a drawing
// file and is saved as a whole: DeleteStored removes the rows under the keys
// they were stored with, Save inserts the current hotspots.

#include "catalogue/zub_datensatz.h"
#include "ui/zub_error_cascade.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TZubDbsBase;
class TZubRecords;

// The hotspot rows of one pool drawing version as a drawing view shows them,
// in one statement with only the fields a view reads: L_SPRACH, L_USAGE, the
// four L_KOORD_ fields, L_ART, L_TEXT, L_TEXTVER and L_EXTINFO (a field the
// catalogue's table lacks reads empty). Rows marked deleted are left out; the
// language and usage are the caller's to choose.
void ReadViewHotspots(
    TZubDbsBase &database, const QString &drawing, const QString &version, TZubRecords &links);

class THotSpot : public TZubDatenSatz
{
public:
    THotSpot();

    // "!!Funktion ist nicht realisiert": the list deletes and inserts instead.
    void UpdateReferences(TZubDbsBase &database) override;
    bool IsValidKeyValue(const QString &field, const QString &value) override;
    void GetDisplayValues(
        TZubDbsBase &database, const TStuecklistenFelder &layout, QStringList &texts) override;
    void DeleteReferences(TZubDbsBase &database) override;
    bool IsInUse(TZubDbsBase &database) override;

    // L_LFDNR as an integer; a text that is no integer raises EConvertError.
    int GetLfdNr() const;
    // Five digits with leading zeros, straight into the row; a negative
    // number raises "!!Ungültige L_LFDNR".
    void SetLfdNr(int number);
    void SetImages(const QString &text);
    void SetVer(const QString &text);
    // Only with the language-and-usage key; otherwise nothing.
    void SetSprach(const QString &text);
    void SetUsage(const QString &text);
    // The key fields include L_SPRACH and L_USAGE.
    bool HasLanguageUsageKey() const;
};

class THotSpotListe
{
public:
    THotSpotListe();
    THotSpotListe(const THotSpotListe &) = delete;
    THotSpotListe &operator=(const THotSpotListe &) = delete;
    ~THotSpotListe();

    // Emptied, not modified, not loaded, no errors.
    void Clear();
    void SetDatabase(TZubDbsBase *database) { m_database = database; }
    // Emptied and marked loaded: no stored hotspot is read.
    void StartEmpty();
    // Current and stored keys take the values; not loaded.
    void SetKeys(TZubDbsBase *database, const QString &name, const QString &usage,
        const QString &language, const QString &version);

    // Both load the stored hotspots first when they are not loaded.
    int Count();
    THotSpot *GetItem(int index);

    // The hotspot takes the list's name and version, is appended (the list
    // loads first) and the list is marked modified; renumber renumbers it.
    THotSpot *Add(std::unique_ptr<THotSpot> hotspot, bool renumber);
    // Each loads first, sets the current key and passes it to every hotspot.
    void SetImages(const QString &text);
    void SetVer(const QString &text);
    void SetSprach(const QString &text);
    void SetUsage(const QString &text);

    // Deletes the rows (and their texts) stored under the stored keys, in a
    // nested transaction.
    void DeleteStored(TZubDbsBase &database);
    // Loads first, inserts every hotspot in a nested transaction (a failure
    // rolls back and is passed on); the stored keys then take the current
    // ones. Warnings go to the list when given.
    void Save(TZubDbsBase &database, QStringList *warnings);
    // Takes the database, state, copies of the hotspots, errors and keys of
    // the other list; the other list's modified flag.
    bool CopyFrom(TZubDbsBase *database, const THotSpotListe &other);

    // Empties the list and fills it from the hotspots of a drawing file (the
    // SEN file beside a raster drawing, else what the drawing's viewer or the
    // image worker finds), numbered 1, 2, 3 … and skipping empty link texts;
    // the keys take the values. Nothing is written. The loading's success.
    bool ImportFromDrawingFile(TZubDbsBase &database, const QString &file, const QString &usage,
        const QString &language, const QString &version, const QString &name);
    // Without usage and language.
    bool ImportFromFile(
        TZubDbsBase &database, const QString &file, const QString &version, const QString &name);

    // Gives every hotspot a running number: gaps filled, duplicates and
    // disordered numbers repaired with the fewest changes (step 10 in the
    // usual case). Nothing is written.
    void Renumber();

    bool IsModified() const { return m_modified; }
    bool IsLoaded() const { return m_loaded; }
    const QString &Name() const { return m_name; }
    const QString &Version() const { return m_version; }
    const QString &Language() const { return m_language; }
    const QString &Usage() const { return m_usage; }
    const QString &StoredName() const { return m_storedName; }
    const QString &StoredVersion() const { return m_storedVersion; }
    const QString &StoredLanguage() const { return m_storedLanguage; }
    const QString &StoredUsage() const { return m_storedUsage; }
    TQKErrorCascade &Errors() { return m_errors; }

private:
    void EnsureLoaded();
    void Load();
    // The key fields and values that select the rows under the keys.
    void SelectionKeys(TZubDbsBase &database, const QString &name, const QString &version,
        const QString &language, const QString &usage, QStringList &names,
        QStringList &values) const;

    TZubDbsBase *m_database = nullptr;
    bool m_modified = false;
    std::vector<std::unique_ptr<THotSpot>> m_items;
    QString m_name;
    QString m_version;
    QString m_language;
    QString m_usage;
    bool m_loaded = false;
    QString m_storedName;
    QString m_storedVersion;
    QString m_storedLanguage;
    QString m_storedUsage;
    TQKErrorCascade m_errors;
};
