// The program log on real files: line format, the file name from the clock,
// continuing and starting files at the size limit, keeping the newest files,
// and a folder that cannot be written.

#include "foundation/core/zub_exception.h"
#include "ui/zub_interaction.h"
#include "ui/zub_log.h"

#include "support/zub_test_clock.h"
#include "support/zub_test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;
using zubtest::NewFolder;
using zubtest::ReadBytes;
using zubtest::WriteBytes;

namespace
{

// Month, day, hour, minute and second have one digit here, so missing zero padding would show at
// once: the expected forms are "2024-03-01 08:05:09" in a line and "20240301_080509" in a file
// name.
const QDateTime kStart(QDate(2024, 3, 1), QTime(8, 5, 9));

// Records the boxes a log shows.
class RecordingSink : public IQKMessageSink
{
public:
    // The object installs itself as the message sink for as long as it lives. The destructor sets
    // null instead of putting an earlier sink back, so two of these must not be nested.
    RecordingSink() { SetMessageSink(this); }
    ~RecordingSink() override { SetMessageSink(nullptr); }
    int Message(const QString &text, TMsgDlgType kind, TMsgDlgButtons, TMsgDlgBtn) override
    {
        shown.append(text);
        kinds.append(kind);
        return mrOk;
    }
    QStringList shown;
    QList<TMsgDlgType> kinds;
};

// A file of the log with the given size and last-write time.
QString PutLogFile(const QString &folder, const QString &name, qint64 size, const QDateTime &time)
{
    const QString path = folder + u'/' + name;
    // SetUp merely composes the folder's path, and one test removes the folder between rounds, so
    // this call relies on WriteBytes to create missing folders.
    WriteBytes(path, QByteArray(size, 'x'));
    QFile file(path);
    // ReadWrite keeps the bytes just written, whereas WriteOnly alone would cut the file to size
    // 0. The time is set last because writing the contents would change it again.
    EXPECT_TRUE(file.open(QIODevice::ReadWrite));
    EXPECT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
    return path;
}

QString StampName(const QString &log, const QDateTime &time)
{
    return log + time.toString(u"_yyyyMMdd_HHmmss"_s) + u".log"_s;
}

QStringList FileNames(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

class LogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The "Log" folder does not exist yet, so the first line written to it also shows that the
        // log creates its folder.
        folder = NewFolder() + u"/Log"_s;
        log.Name = u"ServiceStart"_s;
        log.Folder = folder;
    }

    // Declared before the log, the clock is built first and destroyed last. It is not handed to
    // the log; it takes effect by existing, so it must be alive whenever a line is written.
    zubtest::TManualNow clock { kStart };
    QString folder;
    TZubLog log;
};

TEST(ZubLogFormat, FormatLine_TagKindAndTime)
{
    zubtest::TManualNow clock(kStart);
    TZubLog log;
    struct Case {
        QString tag;
        QString text;
        int kind;
        bool withTime;
        QString expected;
    };
    // In the last two rows a ruler of dashes and an empty text come out bare, although a tag, a
    // kind and a time are given.
    const Case cases[] = {
        { QString(), u"DB version check failed"_s, lkError, true,
            u"[2024-03-01 08:05:09] [E] DB version check failed"_s },
        { u"SRV"_s, u"Start"_s, lkWarning, false, u"SRV [W] Start"_s },
        { u"SRV"_s, u"Start"_s, lkPlain, true, u"[2024-03-01 08:05:09] SRV Start"_s },
        { QString(), u"Start"_s, lkPlain, false, u"Start"_s },
        { u"SRV"_s, u"----------"_s, lkError, true, u"----------"_s },
        { u"SRV"_s, QString(), lkWarning, true, QString() },
    };
    for (const Case &c : cases) {
        log.Tag = c.tag;
        EXPECT_EQ(log.FormatLine(c.text, c.kind, c.withTime), c.expected) << c.text.toStdString();
    }
}

TEST_F(LogTest, FirstLine_NewUtf8FileNamedByTheClock)
{
    log.WriteLine(u"Größe"_s);
    const QString expected = folder + u"/ServiceStart_20240301_080509.log"_s;
    EXPECT_EQ(log.FileName(), expected);
    EXPECT_EQ(ReadBytes(expected), QByteArray("\xEF\xBB\xBF") + u"Größe"_s.toUtf8() + "\r\n");

    // A minute later a new file would be called ..._080609.log, so the unchanged name shows that
    // the log carried on with the first one.
    clock.AdvanceSeconds(60);
    log.WriteLine(u"zwei"_s);
    EXPECT_EQ(log.FileName(), expected) << "a file below the limit is continued";
    EXPECT_TRUE(ReadBytes(expected).endsWith("Größe\r\nzwei\r\n"_ba));
}

TEST_F(LogTest, ContinuedFile_KeepsItsEncoding)
{
    const QString path = folder + u'/' + StampName(log.Name, kStart.addDays(-1));
    // The file starts with the UTF-16 little-endian mark. The length 6 is passed because the
    // literal contains zero bytes, at which a plain C string would end. The line "b" must then add
    // 6 bytes in the same encoding and no second mark.
    WriteBytes(path, QByteArray("\xFF\xFE") + QByteArray("a\0\r\0\n\0", 6));
    log.WriteLine(u"b"_s);
    EXPECT_EQ(ReadBytes(path), QByteArray("\xFF\xFE") + QByteArray("a\0\r\0\n\0b\0\r\0\n\0", 12));
}

TEST_F(LogTest, SizeLimit_FullAt500KB)
{
    struct Case {
        qint64 size;
        int limit;
        bool continued;
    };
    // The limit counts in units of 1024 bytes: 500 * 1024 = 512000. A file of 511999 bytes still
    // takes a line, one of exactly 512000 is full, and -1 switches the limit off.
    const Case cases[] = {
        { 511999, 500, true },
        { 512000, 500, false },
        { 5000000, -1, true },
    };
    int round = 0;
    for (const Case &c : cases) {
        // Files of the previous round would upset the count of 1 or 2 files below.
        QDir(folder).removeRecursively();
        log.SizeLimit = c.limit;
        const QString old = PutLogFile(
            folder, StampName(log.Name, kStart.addDays(-1)), c.size, kStart.addDays(-1));
        clock.Set(kStart.addSecs(++round));
        log.WriteLine(u"next"_s);
        EXPECT_EQ(log.FileName() == old, c.continued) << c.size;
        EXPECT_EQ(QFileInfo(old).size() > c.size, c.continued) << c.size;
        EXPECT_EQ(FileNames(folder).size(), c.continued ? 1 : 2) << c.size;
    }
}

TEST_F(LogTest, ElevenFiles_LeaveTheTenNewest_OtherLogsUntouched)
{
    QStringList own;
    for (int i = 0; i < 11; ++i) {
        // The stamps run from 20 days to 10 days before the start, so own.at(0) is the oldest
        // file.
        const QDateTime time = kStart.addDays(-20 + i);
        // Full files, so that the line starts a twelfth one.
        own.append(PutLogFile(folder, StampName(log.Name, time), 600000, time));
    }
    // A year back makes these files older than the log's own, so they would be the first to go if
    // they were counted as belonging to it.
    const QDateTime old = kStart.addYears(-1);
    const QStringList others {
        PutLogFile(folder, StampName(u"Other"_s, old), 10, old),
        // Its name begins with this log's name followed by "_".
        PutLogFile(folder, StampName(u"ServiceStart_Extra"_s, old), 10, old),
        PutLogFile(folder, u"ServiceStart_notes.log"_s, 10, old),
    };

    log.WriteLine(u"line"_s);

    EXPECT_EQ(log.ListLogFiles().size(), 10);
    // The new line makes twelve files and ten are kept, so the two oldest, at 0 and 1, go.
    EXPECT_FALSE(QFile::exists(own.at(0)));
    EXPECT_FALSE(QFile::exists(own.at(1)));
    for (int i = 2; i < 11; ++i)
        EXPECT_TRUE(QFile::exists(own.at(i))) << i;
    EXPECT_TRUE(QFile::exists(log.FileName()));
    for (const QString &other : others)
        EXPECT_TRUE(QFile::exists(other)) << other.toStdString();
}

TEST_F(LogTest, KeptCountMinusOne_DeletesNothing)
{
    log.FilesKept = -1;
    for (int i = 0; i < 12; ++i) {
        const QDateTime time = kStart.addDays(-20 + i);
        PutLogFile(folder, StampName(log.Name, time), 600000, time);
    }
    log.WriteLine(u"line"_s);
    EXPECT_EQ(log.ListLogFiles().size(), 13);
}

TEST_F(LogTest, UnwritableFolder_ReportedOnce_LinesDropped)
{
    RecordingSink sink;
    // A file stands where the log's folder would be: no user can write there.
    const QString blocked = NewFolder() + u"/blocked"_s;
    WriteBytes(blocked, "file");
    log.Folder = blocked + u"/Log"_s;

    log.WriteLine(u"one"_s);
    // The second line fails in the same way, but ReportOnce is on by default, so no second box
    // appears.
    log.WriteLine(u"two"_s);

    EXPECT_EQ(sink.shown, QStringList { u"Cannot write log file!"_s });
    ASSERT_EQ(sink.kinds.size(), 1);
    EXPECT_EQ(sink.kinds.first(), mtError);
    EXPECT_TRUE(log.FileName().isEmpty());
}

TEST_F(LogTest, FileThatCannotBeCreated_RaisesTheWriteError)
{
    // The folder is fine, but no file system takes a name that long.
    log.Name = QString(300, u'a');
    try {
        log.WriteLine(u"x"_s);
        FAIL() << "no exception";
    } catch (const QKException &e) {
        // The start of the message is compared and the remainder is left open.
        EXPECT_TRUE(e.WideMessage().startsWith(u"Fehler beim Schreiben der Logdatei: "_s))
            << e.what();
    }
}

TEST(ZubLogDefaults, DefaultsAndDataFolder)
{
    TZubLog log;
    EXPECT_EQ(log.Name, u"Log"_s);
    EXPECT_EQ(log.SizeLimit, 500);
    EXPECT_EQ(log.FilesKept, 10);
    EXPECT_TRUE(log.ReportOnce);
    EXPECT_FALSE(log.UseEventLog);
    EXPECT_TRUE(log.Folder.endsWith(u"/Log"_s));

    SetDataFolderForLogs(u"/srv/zub"_s);
    EXPECT_EQ(DefaultLogFolder(), u"/srv/zub/Log"_s);
    // The data folder is a setting of the whole program and would otherwise stay in force for the
    // tests that run later.
    SetDataFolderForLogs(QString());
}

} // namespace
