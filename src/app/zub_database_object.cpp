/*
 * Holds one replaceable factory for the process and makes database objects through it, starting
 * with a default that puts a TZubDbsNat front into the base class.
 */
#include "app/zub_database_object.h"

#include "catalogue/zub_dbs_base.h"
#include "catalogue/zub_dbs_nat.h"
#include "config/zub_config.h"

#include <memory>

namespace
{

// The database object over the database front, which picks the configured
// driver.
class TZubProgramDbs : public TZubDbsBase
{
public:
    explicit TZubProgramDbs(QObject *owner)
        : TZubDbsBase(owner)
    {
        SetFront(std::make_unique<TZubDbsNat>());
    }
};

TZubDatabaseObjectFactory &FactorySlot()
{
    // Being local to the function, the default exists before its first use, even by another file's
    // static initialiser.
    static TZubDatabaseObjectFactory factory
        = [](QObject *owner) -> TZubDbsBase * { return new TZubProgramDbs(owner); };
    return factory;
}

} // namespace

void SetDatabaseObjectFactory(TZubDatabaseObjectFactory factory)
{
    FactorySlot() = std::move(factory);
}

bool HasDatabaseObjectFactory()
{
    return bool(FactorySlot());
}

TZubDbsBase *CreateProgramDatabaseObject(QObject *owner)
{
    const TZubDatabaseObjectFactory &factory = FactorySlot();
    return factory ? factory(owner) : nullptr;
}
