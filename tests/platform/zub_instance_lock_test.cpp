/*
 * Checks that an instance name counts as held only while a live owner has its lock, and that a
 * lock file left by a dead process does not block a new owner. IsHeld asks by name without taking
 * the lock.
 */
#include "platform/zub_instance_lock.h"

#include "support/zub_test_support.h"

#include <QFile>
#include <QSysInfo>

using namespace Qt::StringLiterals;

TEST(InstanceLock, HeldWhileItsHolderLives)
{
    const QString name = u"XLVVIEWERlock-test"_s;
    EXPECT_FALSE(TInstanceLock::IsHeld(name));
    {
        TInstanceLock first(name);
        ASSERT_TRUE(first.TryLock());
        EXPECT_TRUE(TInstanceLock::IsHeld(name));
        TInstanceLock second(name);
        EXPECT_FALSE(second.TryLock());
        EXPECT_FALSE(TInstanceLock::IsHeld(u"XLVVIEWERother"_s));
    }
    // The lock went with its holder at the end of the scope, without an explicit unlock.
    EXPECT_FALSE(TInstanceLock::IsHeld(name));
}

TEST(InstanceLock, LockOfAnEndedProcessIsTakenOver)
{
    // A process id above the system's largest cannot belong to a live process.
    QFile pidMax(u"/proc/sys/kernel/pid_max"_s);
    ASSERT_TRUE(pidMax.open(QIODevice::ReadOnly));
    const qint64 deadPid = pidMax.readAll().trimmed().toLongLong() + 1;

    const QString name = u"XLVVIEWERstale"_s;
    TInstanceLock lock(name);
    QFile file(lock.FilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The host name must be this machine's, since a process id can be checked for life only on its
    // own host.
    file.write(
        QByteArray::number(deadPid) + "\nzub\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    file.close();

    EXPECT_FALSE(TInstanceLock::IsHeld(name));
    EXPECT_TRUE(lock.TryLock());
    EXPECT_TRUE(TInstanceLock::IsHeld(name));
}
