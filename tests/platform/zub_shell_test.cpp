#include "platform/zub_shell.h"

#include "platform/zub_system_info.h"
#include "support/zub_test_support.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <cerrno>

using namespace Qt::StringLiterals;

TEST(ShellOpen, ResultsForMissingFilesProgramsAndDocuments)
{
    QTemporaryDir dir(zubtest::ScratchDir() + u"/shell-XXXXXX"_s);
    EXPECT_EQ(ShellOpen(dir.path() + u"/missing.pdf"_s, QString(), {}, QString()), SE_ERR_FNF);
    EXPECT_EQ(ShellOpen(QString(), QString(), {}, QString()), SE_ERR_FNF);

    // A program gets its arguments as they are, without a shell in between.
    const QString marker = dir.path() + u"/marker"_s;
    EXPECT_GT(ShellOpen(u"/bin/sh"_s, u"open"_s,
                  { u"-c"_s, u"printf '%s' \"$1\" > marker.part && mv marker.part marker"_s, u"sh"_s,
            u"a b;c"_s },
        dir.path()),
        32);
    // The marker appears whole (renamed once written); the bound only ends a
    // test whose program never ran.
    QDeadlineTimer deadline(120000);
    while (!QFile::exists(marker) && !deadline.hasExpired())
        QThread::msleep(10);
    QFile file(marker);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("a b;c"));

    // No desktop handler in a program without a GUI; a verb nothing handles.
    QFile document(dir.path() + u"/doc.txt"_s);
    ASSERT_TRUE(document.open(QIODevice::WriteOnly));
    document.close();
    EXPECT_LE(ShellOpen(document.fileName(), QString(), {}, QString()), 32);
    EXPECT_EQ(ShellOpen(document.fileName(), u"print"_s, {}, QString()), SE_ERR_NOASSOC);
}

TEST(ShellOpen, ProbeTellsMissingFromNotExecutable)
{
    QString resolved;
    EXPECT_EQ(ProbeExecutable(u"sh"_s, &resolved), 0);
    EXPECT_TRUE(QFileInfo(resolved).isAbsolute());
    EXPECT_EQ(ProbeExecutable(u"/nonexistent/program"_s), ENOENT);
    EXPECT_EQ(ProbeExecutable(u"no-such-program-anywhere"_s), ENOENT);
    QTemporaryDir dir(zubtest::ScratchDir() + u"/probe-XXXXXX"_s);
    QFile plain(dir.path() + u"/plain"_s);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    EXPECT_EQ(ProbeExecutable(plain.fileName()), EACCES);
    EXPECT_EQ(ProbeExecutable(dir.path()), EACCES);
}

TEST(UrlCache, WithoutACacheNothingIsFoundAndADeleterIsAsked)
{
    SetLastSystemError(0);
    EXPECT_FALSE(DeleteUrlCacheEntry(u"http://127.0.0.1/doc.pdf"_s));
    EXPECT_EQ(GetLastSystemError(), ENOENT);
    QString asked;
    SetUrlCacheDeleter([&](const QString &url) {
        asked = url;
        return true;
    });
    EXPECT_TRUE(DeleteUrlCacheEntry(u"http://127.0.0.1/doc.pdf"_s));
    EXPECT_EQ(asked, u"http://127.0.0.1/doc.pdf"_s);
    SetUrlCacheDeleter({});
}
