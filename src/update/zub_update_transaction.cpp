#include "update/zub_update_transaction.h"

#include "catalogue/zub_dbs_base.h"
#include "foundation/core/zub_exception.h"
#include "ui/zub_translate.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace
{

// Per database object: the levels open through this class and whether one
// of them ended in a rollback. Main thread only, as the import itself.
struct TLevels {
    int open = 0;
    bool rollbackOnly = false;
};

QHash<const TZubDbsBase *, TLevels> &Levels()
{
    static QHash<const TZubDbsBase *, TLevels> levels;
    return levels;
}

void CloseLevel(const TZubDbsBase *database)
{
    auto it = Levels().find(database);
    if (it == Levels().end())
        return;
    if (--it->open <= 0)
        Levels().erase(it);
}

} // namespace

TZubUpdateTransaction::TZubUpdateTransaction(TZubDbsBase &database)
    : m_database(database)
{
    m_database.StartTransaction();
    ++Levels()[&m_database].open;
    m_open = true;
}

TZubUpdateTransaction::~TZubUpdateTransaction()
{
    if (!m_open)
        return;
    try {
        Rollback();
    } catch (...) {
        // a destructor must not raise; the connection reports it next time
    }
}

bool TZubUpdateTransaction::IsRollbackOnly() const
{
    const auto it = Levels().constFind(&m_database);
    return it != Levels().constEnd() && it->rollbackOnly;
}

void TZubUpdateTransaction::Commit()
{
    if (!m_open)
        return;
    if (IsRollbackOnly()) {
        Rollback();
        throw QKException(TranslateW(u"!!Die Änderungen wurden zurückgenommen"_s));
    }
    m_open = false;
    CloseLevel(&m_database);
    m_database.Commit();
}

void TZubUpdateTransaction::Rollback()
{
    if (!m_open)
        return;
    m_open = false;
    auto it = Levels().find(&m_database);
    if (it != Levels().end() && it->open > 1)
        it->rollbackOnly = true;
    CloseLevel(&m_database);
    m_database.Rollback();
}
