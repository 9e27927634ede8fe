// What the composition root's database part leaves behind: every driver with
// its settings dialog, the login prompt and the H2 engine's jar on the Java
// class path, once however often it is called.

#include "database/widgets/zub_database_services.h"

#include "database/java/zub_java_bridge.h"
#include "database/java/zub_java_runtime.h"
#include "catalogue/zub_dbs_driver_registry.h"

#include <gtest/gtest.h>

TEST(DatabaseServices, RegisterDriversTheirDialogsAndTheH2JarOnce)
{
    RegisterDatabaseServices();
    RegisterDatabaseServices();

    const QString jar = SystemH2JarPath();
    ASSERT_FALSE(jar.isEmpty());
    QStringList jars;
    GetJavaJarList(jars);
    EXPECT_EQ(jars.count(jar), 1) << jars.join(u' ').toStdString();

    for (const QStringView kind : { ZubDbsKind::H2, ZubDbsKind::MySQL, ZubDbsKind::MSSQL, ZubDbsKind::Oracle }) {
        const auto entry = TZubDbsDriverRegistry::FindEntry(kind.toString());
        ASSERT_TRUE(entry.has_value()) << kind.toString().toStdString();
        EXPECT_TRUE(bool(entry->CreateSettings)) << kind.toString().toStdString();
    }
}
