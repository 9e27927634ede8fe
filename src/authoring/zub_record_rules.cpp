#include "authoring/zub_record_rules.h"

#include "catalogue/zub_dbs_base.h"
#include "catalogue/zub_dbs_exe.h"
#include "model/zub_record.h"

using namespace Qt::StringLiterals;

bool AssemblyExists(TZubDbsBase &database, const QString &kVari, const QString &kVer)
{
    if (kVari.isEmpty() && kVer.isEmpty())
        return false;
    if (kVari == u"0"_s && kVer.isEmpty())
        return true;
    return database.RecordExists(u"KATALOG"_s, { u"K_VARI"_s, u"K_VER"_s, u"K_SACH"_s, u"K_SVER"_s },
        { kVari, kVer, kVari, kVer });
}

void InTransaction(TZubDbsBase &database, const std::function<void()> &work)
{
    database.StartTransaction();
    try {
        work();
        database.Commit();
    } catch (...) {
        database.Rollback();
        throw;
    }
}

void DeleteKatalogRow(TZubDbsBase &database, const TZubRecord &row)
{
    DeleteKatalogRecord(database, { u"K_VARI"_s, u"K_VER"_s, u"K_LFDNR"_s },
        { row.ValueOrEmpty(u"K_VARI"_s), row.ValueOrEmpty(u"K_VER"_s),
            row.ValueOrEmpty(u"K_LFDNR"_s) });
}
