/*
 * Carries one build from its first guard check to its end, for a derived class that calls the
 * steps in order. StartBuild comes first, since it sets the database that the guard reads and
 * writes go through. ApplyMode decides whether to go on, and TakeOwnership then writes the guard
 * and the identifier. While rows are processed, ReportProgress passes on the user's cancel and
 * also polls the guard, so both reasons to stop end up in m_cancelled.
 */
#include "search/zub_search_index_build.h"

#include "search/search_index_logging.h"

#include "catalogue/zub_dbs_base.h"
#include "foundation/core/zub_clock.h"
#include "foundation/text/zub_string_utils.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

TZubSearchIndexBuild::TZubSearchIndexBuild(const QString &stateKey, const QString &identifierKey)
    : m_stateKey(stateKey)
    , m_identifierKey(identifierKey)
{
}

void TZubSearchIndexBuild::StartBuild(
    TZubDbsBase &database, TSearchIndexProgressEvent progress, TSearchIndexLogEvent log)
{
    m_database = &database;
    m_progress = std::move(progress);
    m_log = std::move(log);
    m_cancelled = false;
    m_identifier.clear();
    m_lastProgress = ClockMs();
    m_lastOwnerCheck = m_lastProgress;
    ResetProgress();
}

QString TZubSearchIndexBuild::ReadGuard(const QString &key)
{
    QString value;
    m_database->ReadKeyValue(key, value);
    return value;
}

// result is written only when the return value is false. A "Valid" state stops simCheck alone:
// simAsk goes on to rebuild and asks only for "InCreation", and simTakeOver passes whatever the
// guard reads.
bool TZubSearchIndexBuild::ApplyMode(int mode, bool &result)
{
    const QString state = ReadGuard(m_stateKey);
    if (mode == simCheck) {
        if (state == SearchIndexKeys::Valid) {
            Log(TranslateW(u"!!Suchindex ist bereits gültig"_s), 0);
            result = true;
            return false;
        }
        if (state == SearchIndexKeys::InCreation) {
            LogError(TranslateW(u"!!Eine andere Programminstanz erzeugt gerade den Suchindex"_s));
            result = false;
            return false;
        }
    } else if (mode == simAsk && state == SearchIndexKeys::InCreation) {
        if (!AskUserYesNo(TranslateW(
                u"!!Eine andere Programminstanz erzeugt gerade den Suchindex, soll die Erstellung trotzdem gestartet werden?"_s))) {
            result = false;
            return false;
        }
    }
    return true;
}

void TZubSearchIndexBuild::TakeOwnership()
{
    m_identifier = CreateGuidId();
    m_database->WriteKeyValue(m_stateKey, SearchIndexKeys::InCreation);
    m_database->WriteKeyValue(m_identifierKey, m_identifier);
    qCDebug(lcSearchIndex) << "build" << m_identifier << "owns" << m_stateKey;
}

bool TZubSearchIndexBuild::IsOwner()
{
    return ReadGuard(m_stateKey) == SearchIndexKeys::InCreation
        && ReadGuard(m_identifierKey) == m_identifier;
}

void TZubSearchIndexBuild::LogOwnershipLost()
{
    if (ReadGuard(m_stateKey) != SearchIndexKeys::InCreation)
        LogError(TranslateW(
            u"!!Eine andere Programminstanz hat Daten geändert, die Indexerzeugung muss neu gestartet werden"_s));
    else
        LogError(TranslateW(u"!!Eine andere Programminstanz erzeugt gerade den Index"_s));
}

bool TZubSearchIndexBuild::IsTakenOver()
{
    // Once this build set "InCreation" with its identifier, only another
    // build writes "Valid" or another identifier.
    const QString state = ReadGuard(m_stateKey);
    // An empty state is not a takeover, so ClearGuardUnlessTakenOver then writes its empty values
    // over it.
    return (state == SearchIndexKeys::InCreation && ReadGuard(m_identifierKey) != m_identifier)
        || state == SearchIndexKeys::Valid;
}

void TZubSearchIndexBuild::ClearGuardUnlessTakenOver()
{
    if (IsTakenOver()) {
        qCDebug(lcSearchIndex) << "build" << m_identifier << "leaves the guard to another build";
        return;
    }
    m_database->WriteKeyValue(m_stateKey, QString());
    m_database->WriteKeyValue(m_identifierKey, QString());
}

bool TZubSearchIndexBuild::ProgressDue() const
{
    return ClockMs() - m_lastProgress > ProgressIntervalMs;
}

void TZubSearchIndexBuild::ReportProgress(int position, int maximum, const QString &text)
{
    m_lastProgress = ClockMs();
    if (m_progress) {
        // The callback starts with the current flag and can only raise it. Setting cancel back to
        // false does not revive a stopped build, and the warning is logged once.
        bool cancel = m_cancelled;
        m_progress(cancel, position, text, maximum);
        if (cancel && !m_cancelled) {
            Log(TranslateW(u"!!Erstellung wurde vom Benutzer abgebrochen"_s), 1);
            m_cancelled = true;
        }
    }
    // A build whose guard another instance took over stops quietly; the
    // end of the build tells why.
    if (!m_cancelled && !m_identifier.isEmpty()
        && ClockMs() - m_lastOwnerCheck > OwnerCheckIntervalMs) {
        m_lastOwnerCheck = ClockMs();
        if (!IsOwner())
            m_cancelled = true;
    }
}

void TZubSearchIndexBuild::ReportRows(qint64 rows, bool atPosition)
{
    // The count has 64 bits but the position is an int, so larger counts stay at INT_MAX while the
    // text still shows the full number.
    ReportProgress(atPosition ? int(qMin<qint64>(rows, INT_MAX)) : -1, -1,
        FormatRowCount(rows) + u' ' + TranslateW(u"!!Datensätze wurden verarbeitet"_s));
}

void TZubSearchIndexBuild::Log(const QString &text, int level)
{
    qCDebug(lcSearchIndex) << "level" << level << text;
    if (m_log)
        m_log(TranslateW(u"!!Suchindex:"_s) + u' ' + text, level, 1);
}

QString FormatRowCount(qint64 count)
{
    const bool negative = count < 0;
    QString digits = QString::number(negative ? -count : count);
    // Working from the right keeps the remaining insert positions valid: 1234567 has 7 digits, so
    // dots go in at 4 and then at 1, giving 1.234.567. With three digits i starts at 0 and nothing
    // is inserted.
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, u'.');
    return negative ? u'-' + digits : digits;
}

QString SearchIndexToday()
{
    return ClockNow().date().toString(u"yyyyMMdd"_s);
}
