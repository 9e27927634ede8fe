/*
 * Connects the database object to its front and makes catalogue writes invalidate the search index
 * once per outermost bracket. Each write helper opens a bracket, sets the dirty flag and then
 * writes; the flag, the nesting level and the last known index validity sit in one shared state.
 * When the level returns to 0 with the flag set, the index is marked invalid, provided it was
 * valid and the configuration uses it.
 */
#include "catalogue/zub_dbs_exe.h"

#include "catalogue/catalogue_logging.h"
#include "catalogue/zub_dbs_nat.h"
#include "config/zub_config.h"

#include "foundation/core/zub_exception.h"

#include <exception>

using namespace Qt::StringLiterals;

TZubDbsExe::TZubDbsExe(QObject *owner)
    : TZubDbs(owner)
{
    auto front = std::make_unique<TZubDbsNat>();
    // The pointer is taken before ownership moves to SetFront; m_nat only borrows the front and
    // must not delete it.
    m_nat = front.get();
    SetFront(std::move(front));
}

TZubDbsExe::~TZubDbsExe() = default;

// --- the bracket around catalogue writes -------------------------------------------------

namespace
{
// One per program, shared by every database object.
struct TCatalogWriteState {
    int Level = 0;
    bool Dirty = false;
    bool IndexValid = false;
};

TCatalogWriteState &WriteState()
{
    static TCatalogWriteState state;
    return state;
}

// The order matters: an outermost begin clears the dirty flag, so marking has to follow the
// bracket. Marking before the write means that a write which raises halfway still counts as one.
template <class Write> void Bracketed(TZubDbsBase &dbs, Write write)
{
    TZubCatalogWriteBracket bracket(dbs);
    MarkCatalogWritten();
    write();
}
} // namespace

bool IsSearchIndexUsed(TZubConfig &config)
{
    // The default of 2 means that a configuration without this setting does not use the prebuilt
    // index.
    return config.GetDatabaseVersion() >= 4.3
        && config.ReadInteger(u"DATABASE\\Suche\\SucheStrategy"_s, 2) == 3;
}

bool BeginCatalogWrite(TZubDbsBase &dbs)
{
    TCatalogWriteState &state = WriteState();
    if (state.Level < 0)
        state.Level = 0;
    // Asked at every begin, nested ones too, and before the level is raised, so an exception here
    // leaves the nesting depth as it was.
    state.IndexValid = dbs.IsSearchIndexValid();
    if (state.Level == 0)
        state.Dirty = false;
    ++state.Level;
    return state.IndexValid;
}

void EndCatalogWrite(TZubDbsBase &dbs)
{
    TCatalogWriteState &state = WriteState();
    // An end without a begin stays at 0 instead of going negative. With two nested brackets the
    // level runs 1, 2, 1, 0, and only the step to 0 can invalidate.
    state.Level = qMax(0, state.Level - 1);
    if (state.Level == 0 && state.Dirty) {
        state.Dirty = false;
        InvalidateSearchIndexIfValid(dbs);
    }
}

void InvalidateSearchIndexIfValid(TZubDbsBase &dbs)
{
    TCatalogWriteState &state = WriteState();
    if (!state.IndexValid)
        return;
    // Cleared before the database call, so further calls do nothing until a begin step finds the
    // index valid again.
    state.IndexValid = false;
    if (IsSearchIndexUsed(dbs.GetConfig()))
        dbs.InvalidateSearchIndex();
}

void MarkCatalogWritten()
{
    // A mark set outside a bracket is discarded by the next outermost begin.
    WriteState().Dirty = true;
}

int CatalogWriteLevel()
{
    return WriteState().Level;
}

TZubCatalogWriteBracket::TZubCatalogWriteBracket(TZubDbsBase &dbs)
    : m_dbs(dbs)
    , m_indexWasValid(BeginCatalogWrite(dbs))
    , m_uncaught(std::uncaught_exceptions())
{
}

// Destructors are noexcept by default, so without noexcept(false) a failing end step would
// terminate the program instead of reaching the caller.
TZubCatalogWriteBracket::~TZubCatalogWriteBracket() noexcept(false)
{
    // Comparing with the count at construction, not with 0, lets a bracket opened during another
    // unwinding end normally: 1 at the start and 1 here is no new exception.
    if (std::uncaught_exceptions() == m_uncaught) {
        EndCatalogWrite(m_dbs);
        return;
    }
    // Unwinding: the end step's own failure must not replace the exception
    // under way.
    try {
        EndCatalogWrite(m_dbs);
    } catch (const std::exception &e) {
        qCWarning(lcCatalogue) << "marking the search index invalid failed:"
                               << GetExceptionMessage(e);
    }
}

void InsertKatalogRecord(TZubDbsBase &dbs, TZubRecord &record, QStringList *errors)
{
    // The lambda may capture by reference because Bracketed runs it before returning. The empty
    // text is the table prefix, so the write goes to the table itself and not a working copy.
    Bracketed(dbs, [&] { dbs.InsertRecord(u"KATALOG"_s, record, QString(), errors); });
}

void UpdateKatalogRecord(TZubDbsBase &dbs, const QStringList &keyNames,
    const QStringList &keyValues, QStringList *errors, TZubRecord &record)
{
    Bracketed(dbs, [&] { dbs.UpdateRecord(u"KATALOG"_s, keyNames, errors, record, keyValues); });
}

void DeleteKatalogRecord(
    TZubDbsBase &dbs, const QStringList &keyNames, const QStringList &keyValues)
{
    Bracketed(dbs, [&] { dbs.DeleteRecordWithTexts(u"KATALOG"_s, keyNames, keyValues); });
}

void DeleteKatalogRecordByLists(
    TZubDbsBase &dbs, const QStringList &keyNames, const QStringList &keyValues)
{
    DeleteKatalogRecord(dbs, keyNames, keyValues);
}

void InsertMatRecord(TZubDbsBase &dbs, TZubRecord &record, QStringList *errors)
{
    Bracketed(dbs, [&] { dbs.InsertRecord(u"MAT"_s, record, QString(), errors); });
}

void UpdateMatRecord(TZubDbsBase &dbs, const QStringList &keyNames, const QStringList &keyValues,
    QStringList *errors, TZubRecord &record)
{
    Bracketed(dbs, [&] { dbs.UpdateRecord(u"MAT"_s, keyNames, errors, record, keyValues); });
}

void DeleteMatRecordByLists(
    TZubDbsBase &dbs, const QStringList &keyNames, const QStringList &keyValues)
{
    // Uses the same delete with texts as KATALOG.
    Bracketed(dbs, [&] { dbs.DeleteRecordWithTexts(u"MAT"_s, keyNames, keyValues); });
}

#include "moc_zub_dbs_exe.cpp"
