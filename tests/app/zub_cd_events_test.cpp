// The CD watch against a UDisks2 stand-in on a private message bus that the
// test starts: media arriving in and leaving an optical drive, volumes of
// other drives, signals from a sender that does not own the UDisks2 name, and
// the volume serial texts.

#include "app/zub_cd_events.h"

#include "support/zub_session_bus.h"
#include "support/zub_test_support.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QSignalSpy>
#include <QThread>

using namespace Qt::StringLiterals;

namespace
{

// Drives a CD watch over a private bus against a scripted object tree. The suite setup starts the
// bus once, fills the tree and claims the service name; each fixture test then gets a watch of its
// own and begins after that watch has finished its first scan. Tests send object-manager signals
// through one helper and wait on signal spies, so the order of sending decides what an arrival
// proves. The tree stays as the setup built it, so a rescan finds the same objects whatever
// signals went before. The serial number tests at the end need no bus.
const QString kDrives = u"/org/freedesktop/UDisks2/drives/"_s;
const QString kBlocks = u"/org/freedesktop/UDisks2/block_devices/"_s;

// Answers GetManagedObjects with the objects it is given.
class FakeObjectManager : public QDBusVirtualObject
{
public:
    // Filled before the object is registered on the bus and left alone afterwards, which is why
    // the service thread can read it without a lock. A test that changes it while the service runs
    // would need one.
    TDBusManagedObjects objects;

    QString introspect(const QString &) const override { return QString(); }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        // Returning false tells QtDBus that the message was not handled here.
        if (message.member() != u"GetManagedObjects"_s)
            return false;
        connection.send(message.createReply(QVariant::fromValue(objects)));
        return true;
    }
};

// Both kinds of drive claim removable media, so the list of compatible media is the only
// difference the watch can go by.
TDBusInterfaceMap DriveObject(bool optical)
{
    QVariantMap drive;
    drive.insert(u"MediaCompatibility"_s,
        optical ? QStringList { u"optical_cd"_s, u"optical_dvd"_s } : QStringList());
    drive.insert(u"MediaRemovable"_s, true);
    return { { QString::fromUtf16(udisks2::Drive), drive } };
}

TDBusInterfaceMap BlockObject(const QString &device, const QString &drive)
{
    QVariantMap block;
    // UDisks2 sends device paths as byte arrays with a terminating zero. The tests expect plain
    // "/dev/sr0", so the watch has to drop that last byte.
    block.insert(u"Device"_s, device.toUtf8() + '\0');
    // Wrapped as an object path so that it travels with that D-Bus type and not as a string. It
    // must equal the path under which the drive itself is listed, because that is the link from
    // block device to drive.
    block.insert(u"Drive"_s, QVariant::fromValue(QDBusObjectPath(kDrives + drive)));
    return { { QString::fromUtf16(udisks2::Block), block } };
}

TDBusInterfaceMap FilesystemInterface()
{
    QVariantMap filesystem;
    // The quint64 fixes the D-Bus type of the value as an unsigned 64-bit number; it comes to
    // 681574400 bytes.
    filesystem.insert(u"Size"_s, QVariant::fromValue(quint64(650) * 1024 * 1024));
    return { { QString::fromUtf16(udisks2::Filesystem), filesystem } };
}

// A private bus, a UDisks2 stand-in owning the service name, and a second
// connection as the watch's own.
class CdEventsTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // QtDBus cannot marshal custom container types that are not registered, so this comes
        // before the first message.
        RegisterUDisksTypes();
        bus = new zubtest::TTestSessionBus;
        QString error;
        ASSERT_TRUE(bus->Start(&error)) << error.toStdString();
        address = bus->Address();
        ASSERT_FALSE(address.isEmpty());

        // The stand-in answers from a thread of its own, as a separate
        // service would.
        serviceThread = new QThread;
        serviceThread->start();
        manager = new FakeObjectManager;
        manager->moveToThread(serviceThread);
        manager->objects.insert(QDBusObjectPath(kDrives + u"DVD"_s), DriveObject(true));
        manager->objects.insert(QDBusObjectPath(kDrives + u"Disk"_s), DriveObject(false));
        manager->objects.insert(
            QDBusObjectPath(kBlocks + u"sr0"_s), BlockObject(u"/dev/sr0"_s, u"DVD"_s));
        manager->objects.insert(
            QDBusObjectPath(kBlocks + u"sda1"_s), BlockObject(u"/dev/sda1"_s, u"Disk"_s));

        QDBusConnection service = QDBusConnection::connectToBus(address, u"udisks"_s);
        ASSERT_TRUE(service.isConnected());
        ASSERT_TRUE(service.registerVirtualObject(QString::fromUtf16(udisks2::RootPath), manager));
        // The name is claimed last, so that whoever finds the service on the bus also finds an
        // object that answers.
        ASSERT_TRUE(service.registerService(QString::fromUtf16(udisks2::Service)));
    }

    static void TearDownTestSuite()
    {
        QDBusConnection::disconnectFromBus(u"udisks"_s);
        QDBusConnection::disconnectFromBus(u"watch"_s);
        QDBusConnection::disconnectFromBus(u"intruder"_s);
        serviceThread->quit();
        serviceThread->wait();
        delete manager;
        delete serviceThread;
        delete bus;
    }

    void SetUp() override
    {
        // QtDBus hands out the existing connection when a name is used again, so the watches of
        // successive tests share one connection.
        watch = std::make_unique<TCDEvents>(
            QDBusConnection::connectToBus(address, u"watch"_s), nullptr);
        // The spy can be attached only once the constructor has returned, so this relies on the
        // first scan reporting from the event loop and not from inside the constructor.
        QSignalSpy scanned(watch.get(), &TCDEvents::Scanned);
        ASSERT_TRUE(scanned.wait(60000));
        ASSERT_TRUE(watch->IsWatching());
    }

    // Sends an object-manager signal from the connection, which first waits
    // until the bus has routed everything it sent before.
    static void Send(const QString &connectionName, const QString &member, const QString &path,
        const QVariant &payload)
    {
        // Opens the connection on first use and finds it again later: "udisks" is the one that
        // owns the service name, while "intruder" comes into being here. The local variable hides
        // the fixture's static member of the same name.
        QDBusConnection bus = QDBusConnection::connectToBus(address, connectionName);
        QDBusMessage signal = QDBusMessage::createSignal(QString::fromUtf16(udisks2::RootPath),
            QString::fromUtf16(udisks2::ObjectManager), member);
        // A QVariant appended to a message becomes an argument of its contained type, not a nested
        // variant. The payload therefore has to hold exactly the interface map or the string list
        // that the signal carries.
        signal << QVariant::fromValue(QDBusObjectPath(path)) << payload;
        ASSERT_TRUE(bus.send(signal));
        // A call to the bus itself returns only after the signal was routed.
        bus.call(QDBusMessage::createMethodCall(u"org.freedesktop.DBus"_s,
            u"/org/freedesktop/DBus"_s, u"org.freedesktop.DBus"_s, u"GetId"_s));
    }
    static void Added(
        const QString &path, const TDBusInterfaceMap &interfaces, const QString &from = u"udisks"_s)
    {
        Send(from, u"InterfacesAdded"_s, path, QVariant::fromValue(interfaces));
    }
    static void Removed(
        const QString &path, const QStringList &interfaces, const QString &from = u"udisks"_s)
    {
        Send(from, u"InterfacesRemoved"_s, path, QVariant::fromValue(interfaces));
    }

    // Argument 0 of the arrival and removal signals is the sending object; the device name is
    // argument 1.
    static QStringList Drives(const QSignalSpy &spy)
    {
        QStringList drives;
        for (const QList<QVariant> &args : spy)
            drives.append(args.at(1).toString());
        return drives;
    }

    // The static members last for the whole suite, while the watch is made anew for each test.
    static inline zubtest::TTestSessionBus *bus = nullptr;
    static inline QString address;
    static inline QThread *serviceThread = nullptr;
    static inline FakeObjectManager *manager = nullptr;
    std::unique_ptr<TCDEvents> watch;
};

// The scan also finds sda1, whose drive lists no optical media, so the result shows that block
// devices are filtered by the drive they point to.
TEST_F(CdEventsTest, DriveListHoldsTheOpticalDrivesOnly)
{
    EXPECT_EQ(watch->DriveList(), QStringList { u"/dev/sr0"_s });
}

TEST_F(CdEventsTest, MediumInsertedAndEjectedRaiseArrivalAndRemovalWithTheDrive)
{
    QSignalSpy arrived(watch.get(), &TCDEvents::AfterArrival);
    QSignalSpy removed(watch.get(), &TCDEvents::AfterRemove);

    // The signal carries neither device nor drive, only the new interface. The name "/dev/sr0" can
    // therefore come only from what the scan learned about this object path.
    Added(kBlocks + u"sr0"_s, FilesystemInterface());
    ASSERT_TRUE(arrived.wait(60000));
    EXPECT_EQ(Drives(arrived), QStringList { u"/dev/sr0"_s });

    // Only the file system goes; the block device object stays, as when a disc leaves a drive that
    // remains connected.
    Removed(kBlocks + u"sr0"_s, { QString::fromUtf16(udisks2::Filesystem) });
    ASSERT_TRUE(removed.wait(60000));
    EXPECT_EQ(Drives(removed), QStringList { u"/dev/sr0"_s });
    EXPECT_EQ(arrived.size(), 1);
    // The drive itself stays watched.
    EXPECT_EQ(watch->DriveList(), QStringList { u"/dev/sr0"_s });
}

TEST_F(CdEventsTest, VolumesOfOtherDrivesRaiseNothing)
{
    QSignalSpy arrived(watch.get(), &TCDEvents::AfterArrival);
    QSignalSpy removed(watch.get(), &TCDEvents::AfterRemove);
    // A USB stick: a new drive that is not optical, with its block device
    // and file system.
    Added(kDrives + u"Stick"_s, DriveObject(false));
    TDBusInterfaceMap stick = BlockObject(u"/dev/sdb1"_s, u"Stick"_s);
    // Merges the file system into the same map, so that block device and file system arrive in a
    // single signal.
    stick.insert(FilesystemInterface());
    Added(kBlocks + u"sdb1"_s, stick);
    Removed(kBlocks + u"sdb1"_s,
        { QString::fromUtf16(udisks2::Filesystem), QString::fromUtf16(udisks2::Block) });
    // A disk partition of a known drive getting a file system.
    Added(kBlocks + u"sda1"_s, FilesystemInterface());
    // A block device change on the optical drive without a file system.
    Added(kBlocks + u"sr0"_s, { { u"org.freedesktop.UDisks2.PartitionTable"_s, QVariantMap() } });

    // The medium after them marks the end: only it is raised.
    Added(kBlocks + u"sr0"_s, FilesystemInterface());
    // Signals from one connection keep their order, so this arrival shows that the earlier ones
    // were handled. Had one of them been raised by mistake, its device would stand in the list
    // compared below.
    ASSERT_TRUE(arrived.wait(60000));
    EXPECT_EQ(Drives(arrived), QStringList { u"/dev/sr0"_s });
    EXPECT_EQ(removed.size(), 0);
    EXPECT_EQ(watch->DriveList(), QStringList { u"/dev/sr0"_s });
}

// The drive, its block device and the file system are announced in three signals, in that order.
// The last one can be given a name only if the watch kept what the first two told it.
TEST_F(CdEventsTest, NewOpticalDriveIsWatchedFromItsArrival)
{
    QSignalSpy arrived(watch.get(), &TCDEvents::AfterArrival);
    Added(kDrives + u"UsbDvd"_s, DriveObject(true));
    Added(kBlocks + u"sr1"_s, BlockObject(u"/dev/sr1"_s, u"UsbDvd"_s));
    Added(kBlocks + u"sr1"_s, FilesystemInterface());
    ASSERT_TRUE(arrived.wait(60000));
    EXPECT_EQ(Drives(arrived), QStringList { u"/dev/sr1"_s });
    // The drive is taken apart again from the block device up. The medium in sr0 that follows
    // serves as the end mark, and by then sr1 must be gone from the list.
    Removed(kBlocks + u"sr1"_s, { QString::fromUtf16(udisks2::Block) });
    Removed(kDrives + u"UsbDvd"_s, { QString::fromUtf16(udisks2::Drive) });
    Added(kBlocks + u"sr0"_s, FilesystemInterface());
    ASSERT_TRUE(arrived.wait(60000));
    EXPECT_EQ(watch->DriveList(), QStringList { u"/dev/sr0"_s });
}

TEST_F(CdEventsTest, DisabledOrNotInEventModeRaisesNothing)
{
    QSignalSpy arrived(watch.get(), &TCDEvents::AfterArrival);
    QSignalSpy removed(watch.get(), &TCDEvents::AfterRemove);
    watch->SetEnabled(false);
    Added(kBlocks + u"sr0"_s, FilesystemInterface());
    watch->SetEnabled(true);
    watch->SetNotifyMode(nmScan);
    Removed(kBlocks + u"sr0"_s, { QString::fromUtf16(udisks2::Filesystem) });
    // Attached before the rescan is requested, so that its end cannot be missed.
    QSignalSpy scanned(watch.get(), &TCDEvents::Scanned);
    // A scan round trip through the stand-in: everything sent before it has
    // been delivered once it answers.
    watch->Rescan();
    ASSERT_TRUE(scanned.wait(60000));
    EXPECT_EQ(arrived.size(), 0);
    EXPECT_EQ(removed.size(), 0);

    watch->SetNotifyMode(nmEvent);
    // Back in event mode the same watch reports again, which shows that the silence before was not
    // due to a lost connection.
    Added(kBlocks + u"sr0"_s, FilesystemInterface());
    ASSERT_TRUE(arrived.wait(60000));
}

TEST_F(CdEventsTest, SignalsFromAnotherSenderThanUDisksAreIgnored)
{
    QSignalSpy arrived(watch.get(), &TCDEvents::AfterArrival);
    Added(kBlocks + u"sr0"_s, FilesystemInterface(), u"intruder"_s);
    // The two senders use different connections, which have no common order of their own. The bus
    // call at the end of Send makes sure the foreign signal was routed first.
    Added(kBlocks + u"sr0"_s, FilesystemInterface());
    ASSERT_TRUE(arrived.wait(60000));
    // The wait above ends at the first arrival, whichever sender caused it. The rescan gives a
    // second one time to show up before the count is taken.
    QSignalSpy scanned(watch.get(), &TCDEvents::Scanned);
    watch->Rescan();
    ASSERT_TRUE(scanned.wait(60000));
    EXPECT_EQ(arrived.size(), 1);
}

// Without a connection the scan still has to report its end, or a caller waiting for it would
// hang. The watch then stays off with no drives.
TEST(CdEventsWithoutBus, ScansToAnEmptyDriveList)
{
    TCDEvents watch(
        QDBusConnection::connectToBus(u"unix:path=/nonexistent/bus"_s, u"none"_s), nullptr);
    QSignalSpy scanned(&watch, &TCDEvents::Scanned);
    ASSERT_TRUE(scanned.wait(60000));
    EXPECT_FALSE(watch.IsWatching());
    EXPECT_TRUE(watch.DriveList().isEmpty());
    QDBusConnection::disconnectFromBus(u"none"_s);
}

// --- volume serial numbers ------------------------------------------------------------

TEST(VolumeSerial, TextHasAtLeastThreeAndFourDigits)
{
    // The upper 16 bits get at least three digits and the lower 16 exactly four: 0x0012 gives
    // "012" and 0xABCD follows. The text is thus seven digits long, or eight once the upper half
    // reaches 0x1000.
    EXPECT_EQ(FormatVolumeSerial(0x0012ABCDu), u"012ABCD"_s);
    EXPECT_EQ(FormatVolumeSerial(0x1234ABCDu), u"1234ABCD"_s);
    EXPECT_EQ(FormatVolumeSerial(0x00000001u), u"0000001"_s);
    EXPECT_EQ(FormatVolumeSerial(0xFFFF0000u), u"FFFF0000"_s);
}

TEST(VolumeSerial, FromFileSystemUuids)
{
    quint32 serial = 0;
    ASSERT_TRUE(VolumeSerialFromUuid(u"vfat"_s, u"0012-ABCD"_s, serial));
    EXPECT_EQ(serial, 0x0012ABCDu);
    // NTFS has a 64-bit serial number, of which the last eight hex digits count: 01D2A3B4 is
    // dropped and 1234ABCD kept.
    ASSERT_TRUE(VolumeSerialFromUuid(u"ntfs"_s, u"01D2A3B41234ABCD"_s, serial));
    EXPECT_EQ(serial, 0x1234ABCDu);
    // A FAT serial without its hyphen is refused, and so is the date that serves as UUID on an ISO
    // 9660 volume.
    EXPECT_FALSE(VolumeSerialFromUuid(u"vfat"_s, u"0012ABCD"_s, serial));
    EXPECT_FALSE(VolumeSerialFromUuid(u"iso9660"_s, u"2024-01-31-10-00-00-00"_s, serial));
    // Other file systems give the first digits of their UUID.
    EXPECT_EQ(
        VolumeSerialTextOf(u"/nonexistent"_s, u"ext4"_s, u"0012abcd-1111-2222-3333-444455556666"_s),
        u"012ABCD"_s);
    // For ISO 9660 the UUID is no help and the device cannot be read, which leaves "-1", the text
    // for no serial.
    EXPECT_EQ(VolumeSerialTextOf(u"/nonexistent"_s, u"iso9660"_s, QString()), u"-1"_s);
}

// A byte's offset modulo 4 picks the byte of the result it is added to, offset 0 being the
// highest. Offset 2046 falls in the third byte and gives 03, while offsets 3 and 2047 share the
// lowest and give 4 + 5 = 09. The sum that wraps in the highest byte leaves the others untouched.
TEST(VolumeSerial, CdDescriptorBytesAreSummedByPosition)
{
    QByteArray descriptor(2048, '\0');
    descriptor[0] = 1;
    descriptor[4] = char(0xFF); // 1 + 255 wraps to 0 in the highest byte
    descriptor[1] = 2;
    descriptor[2046] = 3;
    descriptor[3] = 4;
    descriptor[2047] = 5;
    EXPECT_EQ(Iso9660VolumeSerial(descriptor), 0x00020309u);
}

TEST(VolumeSerial, DriveWithoutMediumGivesMinusOne)
{
    EXPECT_EQ(TCDEvents::GetVolumeSerialText(u"/dev/zub-no-such-drive"_s), u"-1"_s);
    EXPECT_TRUE(TCDEvents::HasNoVolume(u"/dev/zub-no-such-drive"_s));
    EXPECT_TRUE(TCDEvents::HasNoVolume(QString()));
}

} // namespace
