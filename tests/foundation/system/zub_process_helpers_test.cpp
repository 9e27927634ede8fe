#include "foundation/system/zub_process_helpers.h"

#include "platform/zub_system_info.h"
#include "support/zub_test_support.h"

#include <QFileInfo>
#include <QProcess>

#include <algorithm>

using namespace Qt::StringLiterals;

TEST(ErrorTexts, LastErrorAndCodeTexts)
{
    SetLastSystemError(0);
    EXPECT_EQ(GetLastErrorText(), QString());
    SetLastSystemError(2);
    EXPECT_EQ(
        GetLastErrorText(), u"\nMessage: "_s + SystemErrorText(2) + u", ErrorCode = 0x00000002"_s);
    SetLastSystemError(0);

    EXPECT_TRUE(GetErrorText(5).endsWith(u" (5)"_s)) << GetErrorText(5).toStdString();
    EXPECT_GT(GetErrorText(5).size(), 4);
    EXPECT_EQ(GetErrorText(999999), QString());
}

TEST(ProcessHelpers, LoadedModulesListTheProgramFile)
{
    QList<QStringList> table { { u"stale"_s } };
    ListLoadedModules(table);
    const QString self = QFileInfo(u"/proc/self/exe"_s).canonicalFilePath();
    const auto row = std::find_if(
        table.cbegin(), table.cend(), [&](const QStringList &r) { return r.value(0) == self; });
    ASSERT_NE(row, table.cend());
    ASSERT_EQ(row->size(), 5);
    EXPECT_EQ(row->at(1), u"<Unknown>"_s);
    EXPECT_EQ(row->at(2), u"<Unknown>"_s);
    for (int column : { 3, 4 }) {
        EXPECT_TRUE(row->at(column).startsWith(u'$'));
        EXPECT_GE(row->at(column).size(), 9);
    }
}

TEST(ProcessHelpers, OneProcessorUntilReleased)
{
    const QList<int> before = GetProcessAffinity();
    ASSERT_FALSE(before.isEmpty());
    {
        const auto inactive = RunOnOneProcessor(false, false);
        EXPECT_TRUE(inactive->SavedAffinity().isEmpty());
        EXPECT_EQ(GetProcessAffinity(), before);
    }
    {
        const auto restricted = RunOnOneProcessor(false, true);
        EXPECT_EQ(GetProcessAffinity(), QList<int> { before.constFirst() });
        EXPECT_EQ(restricted->SavedAffinity(), before);
    }
    EXPECT_EQ(GetProcessAffinity(), before);
}

TEST(ProcessHelpers, WithoutAnAccountNoIdentifier)
{
    quint32 uid = 1;
    EXPECT_TRUE(GetAccountSid(QString(), u"root"_s, uid));
    EXPECT_EQ(GetAccountSidString(QString(), u"root"_s), u"S-1-22-1-0"_s);
    EXPECT_FALSE(GetAccountSid(QString(), u"no-such-account-here"_s, uid));
    EXPECT_EQ(GetAccountSidString(QString(), u"no-such-account-here"_s), QString());
}

TEST(ProcessHelpers, SpawnedSleepIsFoundByExecutableNameAndEnded)
{
    QProcess sleeper;
    sleeper.start(u"sleep"_s, { u"30"_s });
    ASSERT_TRUE(sleeper.waitForStarted());
    const int pid = int(sleeper.processId());

    for (const QString &name : { u"sleep"_s, u"SLEEP"_s, u"/usr/bin/sleep"_s }) {
        QList<int> ids { -1 };
        GetProcessIdsByExeName(name, ids);
        EXPECT_TRUE(ids.contains(pid)) << name.toStdString();
        EXPECT_FALSE(ids.contains(-1));
    }
    QList<int> none;
    GetProcessIdsByExeName(u"slee"_s, none);
    EXPECT_FALSE(none.contains(pid));

    ASSERT_TRUE(KillProcess(pid));
    ASSERT_TRUE(sleeper.waitForFinished(120000));
    EXPECT_EQ(sleeper.exitStatus(), QProcess::CrashExit);
    QList<int> after;
    GetProcessIdsByExeName(u"sleep"_s, after);
    EXPECT_FALSE(after.contains(pid));
}
