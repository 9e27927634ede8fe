/*
 * Checks file locks between two objects in one process and against a second process run by
 * THolder. Failures come back as errno values, with 0 for success, and a deadline decides how long
 * Lock waits.
 */
#include "platform/zub_file_lock.h"

#include "support/zub_lock_holder.h"
#include "support/zub_test_files.h"

#include <cerrno>

using namespace Qt::StringLiterals;
using zubtest::THolder;

TEST(FileLock, HeldElsewhere_DeadlinePassesWithETimedOut)
{
    const QString path = zubtest::NewFolder() + u"/x.lock"_s;
    TFileLock first(path);
    ASSERT_EQ(first.Lock(), 0);
    TFileLock second(path);
    // A deadline of 0 has already expired, so this cannot block even though the same thread holds
    // the first lock.
    EXPECT_EQ(second.Lock(QDeadlineTimer(0)), ETIMEDOUT);
    EXPECT_FALSE(second.IsLocked());
    first.Unlock();
    EXPECT_EQ(second.Lock(QDeadlineTimer(0)), 0);
    EXPECT_TRUE(second.IsLocked());
}

TEST(FileLock, OtherProcessLetsGo_WaitWithoutDeadlineGetsTheLock)
{
    const QString path = zubtest::NewFolder() + u"/x.lock"_s;
    THolder holder(path, false);
    ASSERT_TRUE(holder.Holds());
    TFileLock lock(path);
    EXPECT_EQ(lock.Lock(QDeadlineTimer(0)), ETIMEDOUT);
    holder.Release();
    EXPECT_EQ(lock.Lock(), 0);
}

TEST(TryLockDescriptor, SharedBesideSharedAndNotBesideExclusive)
{
    const QString path = zubtest::NewFolder() + u"/data"_s;
    THolder reader(path, true);
    ASSERT_TRUE(reader.Holds());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    EXPECT_EQ(TryLockDescriptor(file.handle(), true), 0);
    // A second open gives a descriptor with a lock state of its own; reusing the first handle
    // could convert its shared lock instead of competing with it.
    QFile other(path);
    ASSERT_TRUE(other.open(QIODevice::ReadWrite));
    EXPECT_EQ(TryLockDescriptor(other.handle(), false), EWOULDBLOCK);
}
