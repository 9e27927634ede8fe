/*
 * Stands in for a database server by looking up each statement in a scripted list and logging it,
 * so tests can check what a driver sent. Prepared commands and direct execution both end in
 * FakeServer::Run, which returns rows, returns no cursor or throws. The script and log live in the
 * FakeServer, which sessions reference and which must outlive them. Open state, auto-commit and
 * pending changes belong to each session. A test fills in the answers before the driver runs the
 * statements that need them.
 */
#pragma once

// A scripted SQL session for the drivers whose servers cannot run here (SQL
// Server, Oracle): it records every statement with its values and answers
// from a script of results chosen by a piece of the statement's text.

#include "database/zub_sql_session.h"

#include "foundation/core/zub_exception.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace zubtest
{

// One executed statement, kept with the values bound for that execution; a command run twice
// leaves two entries.
struct FakeRun {
    QString Sql;
    TZubSqlParams Params;
    bool Direct = false;

    // The first parameter whose name matches in any case wins. The marker text tells a parameter
    // that was not bound from one bound to an empty value, which gives an empty string.
    QString Param(const QString &name) const
    {
        for (const TZubSqlParam &param : Params) {
            if (param.Name.compare(name, Qt::CaseInsensitive) == 0)
                return param.Value.toString();
        }
        return QStringLiteral("<none>");
    }
};

// The fields decide the outcome in order: a non-empty Error throws, no Columns means a statement
// without a result set, and Columns with no Rows gives an empty result set.
struct FakeAnswer {
    QString Match; // a piece of the statement's text
    std::vector<TZubSqlColumn> Columns;
    std::deque<TZubSqlRowsCursor::TRow> Rows;
    QString Error; // raised instead when set
};

// What all sessions of one test share: the script and what ran.
struct FakeServer {
    std::vector<FakeAnswer> Answers;
    std::vector<FakeRun> Runs;
    QStringList OpenedWith;
    QString OpenError;
    QString ServerVersion;
    // Counts prepared commands, not executions, so a test can tell whether a driver reuses a
    // command.
    int Prepares = 0;
    int Commits = 0;
    int Rollbacks = 0;

    // Text columns of the given names, and their rows.
    void Answer(const QString &match, const QStringList &columns,
        const std::vector<QVariantList> &rows = {})
    {
        FakeAnswer answer;
        answer.Match = match;
        for (const QString &name : columns)
            answer.Columns.push_back({ name, TZubSqlColumnKind::Text, 50, 0 });
        for (const QVariantList &row : rows)
            answer.Rows.push_back(TZubSqlRowsCursor::TRow(row.begin(), row.end()));
        // Inserted at the front, so the newest matching answer wins and a test can override an
        // earlier one. After Answer("from A") and then Answer("from A where"), the longer piece is
        // tried first; added the other way round, the shorter one would hide it.
        Answers.insert(Answers.begin(), answer);
    }
    void Fail(const QString &match, const QString &error)
    {
        FakeAnswer answer;
        answer.Match = match;
        answer.Error = error;
        Answers.insert(Answers.begin(), answer);
    }
    // The statements that ran, in order.
    QStringList Statements() const
    {
        QStringList list;
        for (const FakeRun &run : Runs)
            list.append(run.Sql);
        return list;
    }
    // Searches from the newest run backwards and gives null if no statement contains the piece.
    // The pointer goes into the Runs vector, so it may dangle as soon as another statement runs.
    const FakeRun *LastRunWith(const QString &piece) const
    {
        for (auto it = Runs.rbegin(); it != Runs.rend(); ++it) {
            if (it->Sql.contains(piece))
                return &*it;
        }
        return nullptr;
    }

    std::unique_ptr<IZubSqlCursor> Run(const QString &sql, const TZubSqlParams &params, bool direct)
    {
        // Logged before the lookup, so statements that are answered with an error appear in the
        // log too.
        Runs.push_back({ sql, params, direct });
        for (const FakeAnswer &answer : Answers) {
            // The comparison is case-sensitive, and an answer with an empty Match fits every
            // statement.
            if (!sql.contains(answer.Match))
                continue;
            if (!answer.Error.isEmpty())
                throw QKDBException(answer.Error);
            if (answer.Columns.empty())
                return nullptr;
            // The answer stays in the script, so the same statement can be run again and gets the
            // same rows.
            return std::make_unique<TZubSqlRowsCursor>(answer.Columns, answer.Rows);
        }
        return nullptr;
    }
};

class FakeSession : public IZubSqlSession
{
public:
    explicit FakeSession(FakeServer &server)
        : m_server(server)
    {
    }

    void Open(const QString &connectionString, int) override
    {
        // Recorded before the error check, so failed attempts to connect are visible as well.
        m_server.OpenedWith.append(connectionString);
        if (!m_server.OpenError.isEmpty())
            throw QKDBException(m_server.OpenError);
        m_open = true;
    }
    void Close() override { m_open = false; }
    bool IsOpen() const override { return m_open; }

    std::unique_ptr<IZubSqlCommand> Prepare(const QString &sql) override
    {
        ++m_server.Prepares;
        return std::make_unique<Command>(*this, sql);
    }
    void ExecuteDirect(const QString &sql) override
    {
        // The returned cursor is dropped, and the statement counts as a write even if its answer
        // has rows. If Run throws, Written is not reached and the pending state stays as it was.
        m_server.Run(sql, {}, true);
        Written();
    }
    void SetAutoCommit(bool on) override { m_autoCommit = on; }
    bool AutoCommit() const override { return m_autoCommit; }
    void Commit() override
    {
        ++m_server.Commits;
        m_pending = false;
    }
    void Rollback() override
    {
        ++m_server.Rollbacks;
        m_pending = false;
    }
    bool HasPendingChanges() const override { return m_pending; }
    void SetQueryTimeout(int seconds) override { m_timeout = seconds; }
    int QueryTimeout() const override { return m_timeout; }
    QString ServerVersionText() const override { return m_server.ServerVersion; }
    QString ClientVersionText() const override { return QStringLiteral("fake 1.0"); }

private:
    // Only with auto-commit off does a write leave something pending; Commit or Rollback clears it
    // again.
    void Written()
    {
        if (!m_autoCommit)
            m_pending = true;
    }

    // Holds a reference to its session, so it must be destroyed before the session is.
    class Command : public IZubSqlCommand
    {
    public:
        Command(FakeSession &session, const QString &sql)
            : m_session(session)
            , m_sql(sql)
        {
        }
        const QString &SqlText() const override { return m_sql; }
        std::unique_ptr<IZubSqlCursor> Execute(const TZubSqlParams &params, bool) override
        {
            auto cursor = m_session.m_server.Run(m_sql, params, false);
            // A null cursor means no result set, which is taken as a write. A statement that
            // matches no answer therefore also marks changes as pending.
            if (!cursor)
                m_session.Written();
            return cursor;
        }
        qint64 RowsAffected() const override { return 1; }

    private:
        FakeSession &m_session;
        QString m_sql;
    };

    FakeServer &m_server;
    bool m_open = false;
    bool m_autoCommit = true;
    bool m_pending = false;
    int m_timeout = 0;
};

} // namespace zubtest
