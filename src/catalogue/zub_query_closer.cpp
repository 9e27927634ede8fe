/*
 * Closes the held query at scope end and keeps a std::exception inside the destructor, where an
 * escaping one would terminate the program.
 */
#include "catalogue/zub_query_closer.h"

#include "catalogue/catalogue_logging.h"
#include "foundation/core/zub_exception.h"

TZubQueryCloser::~TZubQueryCloser()
{
    if (m_query == 0)
        return;
    try {
        m_database.AbfrageClose(m_query);
    } catch (const std::exception &e) {
        qCWarning(lcCatalogue) << "closing a query failed:" << GetExceptionMessage(e);
    }
}
