#include "platform/zub_system_info.h"

#include "support/zub_test_support.h"

#include <cerrno>

using namespace Qt::StringLiterals;

TEST(ProcessorPackages, CountedFromCpuInfo)
{
    const QByteArray twoSockets = "processor\t: 0\nphysical id\t: 0\ncpu cores\t: 2\n\n"
                                  "processor\t: 1\nphysical id\t: 0\ncpu cores\t: 2\n\n"
                                  "processor\t: 2\nphysical id\t: 1\ncpu cores\t: 2\n\n";
    EXPECT_EQ(CountProcessorPackages(twoSockets), 2);
    EXPECT_EQ(CountProcessorPackages("processor\t: 0\nBogoMIPS\t: 50.00\n\n"), 0);
    EXPECT_GE(ProcessorPackageCount(), 1);
}

TEST(SystemErrors, TextOfKnownAndUnknownCodes)
{
    EXPECT_FALSE(SystemErrorText(ENOENT).isEmpty());
    EXPECT_TRUE(SystemErrorText(999999).isEmpty());
}

TEST(Accounts, RootAndUnknownAccounts)
{
    quint32 uid = 99;
    ASSERT_TRUE(LookupAccountId(QString(), u"root"_s, &uid));
    EXPECT_EQ(uid, 0u);
    EXPECT_EQ(AccountIdText(uid), u"S-1-22-1-0"_s);
    EXPECT_FALSE(LookupAccountId(QString(), u"no-such-account-here"_s, &uid));
    EXPECT_EQ(GetLastSystemError(), ENOENT);
    EXPECT_FALSE(LookupAccountId(u"some-other-host.example"_s, u"root"_s, &uid));
}
