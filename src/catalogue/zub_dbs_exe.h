#pragma once

// The program's database object, and the bracket around catalogue writes.
//
// TZubDbsExe plugs the database front TZubDbsNat into the catalogue reads. The
// front creates the driver of the configured kind (DATABASE\TYP) through
// TZubDbsDriverRegistry, so the drivers must be registered first; the program
// does it once at start-up with RegisterDatabaseDrivers() of the database
// library. Opening the configured catalogue:
//
//     RegisterDatabaseDrivers();          // once, at start-up
//     TZubDbsExe dbs(owner);              // or without owner, short-lived
//     dbs.SetConfig(&config);             // the open project
//     dbs.SetConnected(true);             // raises when it cannot open
//
// Writes to KATALOG and MAT make the prebuilt search indexes stale. Writers
// bracket them with BeginCatalogWrite and EndCatalogWrite (or a
// TZubCatalogWriteBracket); the outermost end after at least one write marks
// the search indexes invalid, once. The nesting state is one per program,
// shared by every database object, and used from the user-interface thread
// only.

#include "catalogue/zub_dbs.h"

class TZubConfig;
class TZubDbsNat;

class TZubDbsExe : public TZubDbs
{
    Q_OBJECT

public:
    // The configuration is assigned afterwards (SetConfig).
    explicit TZubDbsExe(QObject *owner = nullptr);
    ~TZubDbsExe() override;

    // The front the object plugged in.
    TZubDbsNat &Nat() const { return *m_nat; }

private:
    TZubDbsNat *m_nat = nullptr;
};

// The begin step: returns whether the search index was valid when it ran.
bool BeginCatalogWrite(TZubDbsBase &dbs);
// The end step: the outermost end after a write runs the invalidation step.
void EndCatalogWrite(TZubDbsBase &dbs);
// Marks the search indexes invalid when the index was valid at the last
// begin step and the configuration uses the prebuilt index.
void InvalidateSearchIndexIfValid(TZubDbsBase &dbs);
// Notes that a catalogue write happened inside the current bracket.
void MarkCatalogWritten();
// Depth of open begin steps.
int CatalogWriteLevel();

// Whether the configuration searches through the prebuilt index: database
// version 4.3 or later and DATABASE\Suche\SucheStrategy 3.
bool IsSearchIndexUsed(TZubConfig &config);

// A begin step now and the end step when it goes out of scope, also after an
// exception (whose place the end step's own failure then does not take).
class TZubCatalogWriteBracket
{
public:
    explicit TZubCatalogWriteBracket(TZubDbsBase &dbs);
    ~TZubCatalogWriteBracket() noexcept(false);
    TZubCatalogWriteBracket(const TZubCatalogWriteBracket &) = delete;
    TZubCatalogWriteBracket &operator=(const TZubCatalogWriteBracket &) = delete;

    // What the begin step answered.
    bool IndexWasValid() const { return m_indexWasValid; }

private:
    TZubDbsBase &m_dbs;
    bool m_indexWasValid = false;
    int m_uncaught = 0;
};

// The bracketed writes: begin step, the write, end step (also when the write
// raises; the exception reaches the caller).
void InsertKatalogRecord(TZubDbsBase &dbs, TZubRecord &record, QStringList *errors);
void UpdateKatalogRecord(TZubDbsBase &dbs, const QStringList &keyNames,
    const QStringList &keyValues, QStringList *errors, TZubRecord &record);
// With the record's multilingual texts.
void DeleteKatalogRecord(
    TZubDbsBase &dbs, const QStringList &keyNames, const QStringList &keyValues);
void DeleteKatalogRecordByLists(
    TZubDbsBase &dbs, const QStringList &keyNames, const QStringList &keyValues);
void InsertMatRecord(TZubDbsBase &dbs, TZubRecord &record, QStringList *errors);
void UpdateMatRecord(TZubDbsBase &dbs, const QStringList &keyNames, const QStringList &keyValues,
    QStringList *errors, TZubRecord &record);
void DeleteMatRecordByLists(
    TZubDbsBase &dbs, const QStringList &keyNames, const QStringList &keyValues);
