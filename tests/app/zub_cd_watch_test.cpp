// The watch of the catalogue's medium over a mount table the test writes:
// which mount a folder lies on, the medium's serial, and one report per
// removal until the medium is back.

#include "app/widgets/zub_cd_watch.h"
#include "app/zub_cd_events.h"

#include "support/zub_test_files.h"

#include <QBuffer>
#include <QDBusConnection>
#include <QDir>

using namespace Qt::StringLiterals;

namespace
{

// Checks how a mount table is parsed, and how a watch built on such a table judges folders, drives
// and removals. The fixture writes a small ISO image and a table file naming it as a mounted
// device; rewriting the file with or without that line plays the part of inserting and removing
// the medium. The tests call the table check themselves, since no event loop runs that could fire
// a poll timer.
TEST(MountTable, Entries_DecodeEscapesAndSkipShortLines)
{
    // The table escapes special characters as three octal digits: 040 is a space, 134 a backslash,
    // 011 a tab. The empty line and the one with a single field yield no entry, and the last line
    // counts although no newline ends it.
    QByteArray text = "proc /proc proc rw,nosuid 0 0\n"
                      "/dev/sr0 /media/user/Katalog\\040CD iso9660 ro,nosuid 0 0\n"
                      "\n"
                      "broken-line\n"
                      "/dev/disk\\134one /mnt/a\\011b ext4 rw 0 0";
    QBuffer buffer(&text);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    const QList<TMountEntry> table = ReadMountTable(&buffer);
    ASSERT_EQ(table.size(), 3);
    EXPECT_EQ(table.at(1).device, u"/dev/sr0"_s);
    EXPECT_EQ(table.at(1).mountPoint, u"/media/user/Katalog CD"_s);
    EXPECT_EQ(table.at(1).fileSystem, u"iso9660"_s);
    EXPECT_EQ(table.at(2).device, u"/dev/disk\\one"_s);
    EXPECT_EQ(table.at(2).mountPoint, u"/mnt/a\tb"_s);

    EXPECT_TRUE(IsOpticalMount(table.at(1)));
    // Either sign is enough: an sr device name with an undecided file system, or a disc file
    // system on a plain image file.
    EXPECT_TRUE(IsOpticalMount({ u"/dev/sr1"_s, u"/mnt"_s, u"auto"_s }));
    EXPECT_TRUE(IsOpticalMount({ u"/tmp/image.iso"_s, u"/mnt"_s, u"udf"_s }));
    EXPECT_FALSE(IsOpticalMount(table.at(2)));
    EXPECT_FALSE(IsOpticalMount({ u"/dev/sda1"_s, u"/"_s, u"ext4"_s }));
}

class CdWatchTest : public testing::Test
{
protected:
    void SetUp() override
    {
        folder = zubtest::NewFolder();
        image = folder + u"/medium.iso"_s;
        // Eighteen sectors of 2048 bytes. The first 16 are the unused system area, so the primary
        // volume descriptor starts at byte 32768, with type 1 followed by the identifier "CD001".
        QByteArray bytes(18 * 2048, '\0');
        bytes[16 * 2048] = 1;
        bytes.replace(16 * 2048 + 1, 5, "CD001");
        bytes[16 * 2048 + 40] = 'Z';
        zubtest::WriteBytes(image, bytes);
        medium = folder + u"/cd"_s;
        QDir().mkpath(medium + u"/Katalog/Data"_s);
        mounts = folder + u"/mounts"_s;
        Mount(true);
        // no bus: the mount table alone tells
        watch = std::make_unique<TZubCdWatch>(
            QDBusConnection(u"none"_s), mounts, TZubCdWatch::DefaultPollMs);
        watch->OnAfterRemove = [this](const QString &drive) { removed += drive; };
    }

    // The disk's line stands before the medium's, so taking the last matching line would give the
    // wrong mount for Katalog/Data; the deepest mount point has to win.
    void Mount(bool withMedium)
    {
        QByteArray table = "/dev/sda1 / ext4 rw 0 0\n";
        // a disk mounted inside the medium's folder is no part of it
        table += "/dev/sdb1 " + QFile::encodeName(medium) + "/Katalog/Data ext4 rw 0 0\n";
        if (withMedium)
            table += QFile::encodeName(image) + ' ' + QFile::encodeName(medium) + " iso9660 ro 0 0\n";
        zubtest::WriteBytes(mounts, table);
    }

    QString folder;
    QString image;
    QString medium;
    QString mounts;
    std::unique_ptr<TZubCdWatch> watch;
    QStringList removed;
};

TEST_F(CdWatchTest, FolderOnTheMedium_NamesItsDriveAndSerial)
{
    QString drive;
    EXPECT_FALSE(watch->OpticalDriveOf(medium + u"/Katalog/Data"_s, drive))
        << "the nearest mount is the disk";
    EXPECT_FALSE(watch->OpticalDriveOf(folder, drive));
    ASSERT_TRUE(watch->OpticalDriveOf(medium + u"/Katalog"_s, drive));
    // The drive is the device column of the table, here the path of the image file.
    EXPECT_EQ(drive, image);
    EXPECT_TRUE(watch->IsDriveReady(drive));
    const QString serial = watch->VolumeIdentification(drive);
    EXPECT_NE(serial, u"-1"_s);
    // Summed by byte position, the descriptor gives 0x8B744430, which makes eight digits.
    EXPECT_EQ(serial.size(), 8);

    Mount(false);
    EXPECT_FALSE(watch->IsDriveReady(drive));
    EXPECT_EQ(watch->VolumeIdentification(drive), u"-1"_s);
}

TEST_F(CdWatchTest, MediumTakenOut_IsReportedOnceUntilItIsBack)
{
    QString drive;
    // This lookup is the only place where the test points the watch at a drive, so it has to
    // precede the checks.
    ASSERT_TRUE(watch->OpticalDriveOf(medium, drive));
    watch->CheckMountTable();
    Mount(false);
    watch->CheckMountTable();
    EXPECT_TRUE(removed.isEmpty()) << "a watch that is off reports nothing";

    Mount(true);
    // The check with the medium back in place comes before switching on, so that the next one sees
    // it disappear.
    watch->CheckMountTable();
    watch->SetEnabled(true);
    Mount(false);
    watch->CheckMountTable();
    // A second check with the medium still missing must not add another report.
    watch->CheckMountTable();
    EXPECT_EQ(removed, QStringList { image });

    Mount(true);
    watch->CheckMountTable();
    Mount(false);
    watch->CheckMountTable();
    EXPECT_EQ(removed, (QStringList { image, image }));
}

TEST_F(CdWatchTest, RemovalReportedByTheBus_CountsOnlyForItsDriveWhileOn)
{
    QString drive;
    ASSERT_TRUE(watch->OpticalDriveOf(medium, drive));
    // The bus watch is a child object of this one, so its signal can be raised by hand without a
    // bus.
    auto *events = watch->findChild<TCDEvents *>();
    ASSERT_NE(events, nullptr);
    // what the bus reports while the watch is off, or for another drive, is no removal
    Q_EMIT events->AfterRemove(events, drive);
    watch->SetEnabled(true);
    Q_EMIT events->AfterRemove(events, u"/dev/sr9"_s);
    // The removal raised while the watch was off is dropped for good, not held back until it is
    // switched on.
    EXPECT_TRUE(removed.isEmpty());
    Q_EMIT events->AfterRemove(events, drive);
    EXPECT_EQ(removed, QStringList { image });
}

} // namespace
