// The H2 engine's warm-up at start: it runs every statement on its in-memory
// databases while a catalogue file opens beside it, leaves none of its
// databases behind and runs once per process.

#include "database/zub_h2_warm_up.h"

#include "database/java/zub_jdbc.h"
#include "database/zub_dbs_h2.h"
#include "java_test_util.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

TEST(H2EngineWarmUp, RunsBesideAnOpeningAndLeavesNothingBehind)
{
    javatest::EnsureTestJavaVM();
    QTemporaryDir tmp { zubtest::ScratchDir() + u"/h2warmup-XXXXXX"_s };
    ASSERT_TRUE(tmp.isValid());
    const QString user = u"qk"_s;
    const QString password = QString::fromUtf16(h2::DefaultUserPassword);

    ASSERT_TRUE(StartH2EngineWarmUp());
    {
        // a catalogue file made and read while the worker runs
        auto connection = OpenH2Connection(
            BuildH2Url(u"jdbc:h2:split:"_s, tmp.path() + u"/ZQData"_s, QString(), false), user,
            password);
        connection->ExecuteSQL(u"create table katalog (k_vari varchar(24) primary key)"_s);
        connection->ExecuteSQL(u"insert into katalog values ('100.360.00')"_s);
        auto select = connection->PrepareStatement(u"select k_vari from katalog"_s);
        auto rows = select->ExecuteQuery();
        ASSERT_FALSE(rows->IsEof());
        EXPECT_EQ(rows->GetString(0), u"100.360.00"_s);
    }
    EXPECT_TRUE(WaitForH2EngineWarmUp());

    // once per process: a second start answers as the first did
    EXPECT_TRUE(StartH2EngineWarmUp());
    EXPECT_TRUE(WaitForH2EngineWarmUp());

    // the named database its linked table read from went with its connection
    EXPECT_THROW(
        OpenH2Connection(u"jdbc:h2:mem:zub_engine_warm_up;IFEXISTS=TRUE"_s, QString(), QString()),
        EQKJNIException);
    const TOpenJdbcObjects open = OpenJdbcObjects();
    EXPECT_EQ(open.Connections, 0);
}

} // namespace
