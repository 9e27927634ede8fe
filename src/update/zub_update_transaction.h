#pragma once

// A transaction of the update import on the catalogue database. Levels nest
// as the database object counts them: a table import runs inside the
// transaction of its whole update. A level that ends in a rollback marks
// every enclosing level of the same database object rollback-only, so that
// the update cannot commit a table that failed: the outer Commit then rolls
// back and raises.

#include <QString>

class TZubDbsBase;

class TZubUpdateTransaction
{
public:
    // Starts a level on the database object.
    explicit TZubUpdateTransaction(TZubDbsBase &database);
    // Rolls back a level still open.
    ~TZubUpdateTransaction();
    TZubUpdateTransaction(const TZubUpdateTransaction &) = delete;
    TZubUpdateTransaction &operator=(const TZubUpdateTransaction &) = delete;

    // Commits the level; a level marked rollback-only (an inner level rolled
    // back) is rolled back instead and "!!Die Änderungen wurden zurückgenommen"
    // raised.
    void Commit();
    // Rolls the level back and marks the levels around it rollback-only.
    void Rollback();
    bool IsOpen() const { return m_open; }
    // An inner level of this one was rolled back.
    bool IsRollbackOnly() const;

private:
    TZubDbsBase &m_database;
    bool m_open = false;
};
