#pragma once

// Closes a query of the database object when it goes out of scope, also when
// the reading raised; a failure to close is only traced, so that it never
// hides the first error.

#include "catalogue/zub_dbs_base.h"
#include "foundation/core/zub_exception.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcSearchQuery)

class TSearchQueryGuard
{
public:
    TSearchQueryGuard(TZubDbsBase &database, TZubQueryHandle query)
        : m_database(database)
        , m_query(query)
    {
    }
    ~TSearchQueryGuard()
    {
        if (m_query == 0)
            return;
        try {
            m_database.AbfrageClose(m_query);
        } catch (const std::exception &e) {
            qCWarning(lcSearchQuery) << "closing a query failed:" << GetExceptionMessage(e);
        }
    }
    TSearchQueryGuard(const TSearchQueryGuard &) = delete;
    TSearchQueryGuard &operator=(const TSearchQueryGuard &) = delete;

private:
    TZubDbsBase &m_database;
    TZubQueryHandle m_query;
};
