#include "foundation/system/zub_system_wrappers.h"

#include "support/zub_test_support.h"

#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

TEST(SystemWrappers, ShellAndSystemQuestions)
{
    const int missing
        = ShellExecuteFile(zubtest::ScratchDir() + u"/missing.pdf"_s, {}, QString(), 1);
    EXPECT_LE(missing, 32);
    EXPECT_GE(GetProcessorSocketCount(), 1);
    EXPECT_EQ(DeleteUrlCacheEntryW(u"http://127.0.0.1/x"_s), 0);

    // An ordinary user is not the system account.
    if (::geteuid() == 0) {
        EXPECT_TRUE(IsRunningAsLocalSystem());
        const pid_t child = ::fork();
        if (child == 0) {
            if (::setuid(65534) != 0)
                ::_exit(2);
            ::_exit(IsRunningAsLocalSystem() ? 1 : 0);
        }
        int status = -1;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    } else {
        EXPECT_FALSE(IsRunningAsLocalSystem());
    }
}
