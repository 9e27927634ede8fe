#pragma once

// What the two prebuilt index builders share: progress and log callbacks,
// the cancel flag, and the guard in the database's key/value table that
// records an index's state ("Valid", "InCreation" or empty) and which build
// owns it, so that two program instances never build the same index at once.

#include <QString>

#include <functional>

class TZubDbsBase;

// position and maximum are -1 when only a text is shown; (-1, empty, -1)
// resets the display. Setting cancel asks the builder to stop.
using TSearchIndexProgressEvent
    = std::function<void(bool &cancel, int position, const QString &text, int maximum)>;
// level 0 information, 1 warning, 2 error; flag is always 1.
using TSearchIndexLogEvent = std::function<void(const QString &text, int level, int flag)>;

// The entries of the guard.
namespace SearchIndexKeys
{
inline const QString Valid = QStringLiteral("Valid");
inline const QString InCreation = QStringLiteral("InCreation");
inline const QString IndexKey = QStringLiteral("SearchIndexKey");
inline const QString IndexIdentifier = QStringLiteral("SearchIndexCreateIdentifier");
inline const QString IndexValidDate = QStringLiteral("SearchIndexValidDate");
inline const QString IndexInvalidDate = QStringLiteral("SearchIndexInvalidDate");
inline const QString MatKey = QStringLiteral("SearchMatIndexKey");
inline const QString MatIdentifier = QStringLiteral("SearchMatIndexCreateIdentifier");
inline const QString MatGuid = QStringLiteral("SearchMatIndexGUID");
} // namespace SearchIndexKeys

// The build modes: 0 checks the guard first, 1 takes over without a check,
// 2 asks before taking over a running build.
enum TSearchIndexBuildMode : int {
    simCheck = 0,
    simTakeOver = 1,
    simAsk = 2,
};

class TZubSearchIndexBuild
{
public:
    // Progress is shown at most this often, ownership tested at most this
    // often (both on the program clock).
    static constexpr qint64 ProgressIntervalMs = 300;
    static constexpr qint64 OwnerCheckIntervalMs = 10000;

    virtual ~TZubSearchIndexBuild() = default;

    bool IsCancelled() const { return m_cancelled; }
    const QString &Identifier() const { return m_identifier; }

protected:
    TZubSearchIndexBuild(const QString &stateKey, const QString &identifierKey);

    // Clears the cancel flag, sets both times to now and resets the display.
    void StartBuild(TZubDbsBase &database, TSearchIndexProgressEvent progress,
        TSearchIndexLogEvent log);
    // The mode against the guard; false when no build may run, with the
    // result in result (true for an index that is already valid).
    bool ApplyMode(int mode, bool &result);
    // A new identifier, written with "InCreation".
    void TakeOwnership();
    // The guard reads "InCreation" with this build's identifier.
    bool IsOwner();
    // Another build holds the guard ("InCreation" with its identifier) or
    // finished after taking it over ("Valid").
    bool IsTakenOver();
    // Logs why a build that is no longer the owner ends.
    void LogOwnershipLost();
    // On failure the guard is cleared, unless another build took it over
    // (its entries stay, also the "Valid" of one that finished meanwhile).
    void ClearGuardUnlessTakenOver();

    bool ProgressDue() const;
    void ReportProgress(int position, int maximum, const QString &text);
    void ResetProgress() { ReportProgress(-1, -1, QString()); }
    // "<rows> !!Datensätze wurden verarbeitet", at position rows or (without
    // atPosition) as a text alone.
    void ReportRows(qint64 rows, bool atPosition);
    // The text is prefixed with the translated "!!Suchindex:".
    void Log(const QString &text, int level);
    void LogError(const QString &text) { Log(text, 2); }

    TZubDbsBase &Database() const { return *m_database; }
    QString ReadGuard(const QString &key);

    bool m_cancelled = false;

private:
    QString m_stateKey;
    QString m_identifierKey;
    TZubDbsBase *m_database = nullptr;
    TSearchIndexProgressEvent m_progress;
    TSearchIndexLogEvent m_log;
    qint64 m_lastProgress = 0;
    qint64 m_lastOwnerCheck = 0;
    QString m_identifier;
};

// A count with "." between groups of three digits ("1.234.567").
QString FormatRowCount(qint64 count);
// Today as "yyyymmdd" on the program's wall clock.
QString SearchIndexToday();
