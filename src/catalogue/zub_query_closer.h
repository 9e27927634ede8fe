#pragma once

// Closes a query of a database object when the scope ends, also after an
// exception.

#include "catalogue/zub_dbs_intf.h"

class TZubQueryCloser
{
public:
    TZubQueryCloser(IZubDbs &database, TZubQueryHandle query)
        : m_database(database)
        , m_query(query)
    {
    }
    // A failure to close is logged, never thrown; the handle 0 closes nothing.
    ~TZubQueryCloser();
    TZubQueryCloser(const TZubQueryCloser &) = delete;
    TZubQueryCloser &operator=(const TZubQueryCloser &) = delete;

private:
    IZubDbs &m_database;
    TZubQueryHandle m_query;
};
