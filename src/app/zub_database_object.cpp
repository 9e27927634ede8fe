#include "app/zub_database_object.h"

#include "catalogue/zub_dbs_base.h"

namespace
{

TZubDatabaseObjectFactory &FactorySlot()
{
    static TZubDatabaseObjectFactory factory;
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
