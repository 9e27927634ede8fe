// The quotation database's tables created from its project file on the
// MariaDB server of the tests.

#include "quotation/zub_quotation_database.h"

#include "database/zub_dbs_drivers.h"

#include "zub_quotation_database_checks.h"
#include "zub_quotation_mysql_project.h"

#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace
{

TEST(QuotationDatabaseMySql, ProjectOfVersion23_CreatesTheFiveTables)
{
    RegisterDatabaseDrivers();
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    TOrderZubConfig config;
    TOrderZubDbs dbs;
    {
        const quotationtest::TMySqlQuotation quotation(tmp.path(), u"quotation23"_s, config, dbs);
        ASSERT_TRUE(dbs.IsConnected());
        ASSERT_EQ(dbs.GetDataBaseTyp(), u"MySQLNative"_s);
        quotationtest::CheckStructureCreated(dbs);
        dbs.SetConnected(false);
    }
}

} // namespace
