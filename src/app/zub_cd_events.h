#pragma once

// The CD watch: learns when a medium is inserted into or removed from an
// optical drive, and reads a volume's serial number so that the program can
// recognise the catalogue's own medium.
//
// The media events come from UDisks2 on the system bus. At creation the watch
// asks UDisks2 for its objects and keeps the block devices of optical drives
// (the drive list); afterwards a file system appearing on one of them is an
// arrival, a file system disappearing is a removal. Block devices of other
// drives (USB sticks, disks) raise nothing. Only signals sent by the owner of
// the UDisks2 service name are taken. Tests hand in a connection to a bus of
// their own.
//
// Nothing here blocks: the objects are asked for asynchronously.
//
// A drive is named by its device file ("/dev/sr0"), which stands where a
// drive letter would.

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantMap>

class QDBusMessage;
class QIODevice;

// The well-known UDisks2 names.
namespace udisks2
{
inline constexpr char16_t Service[] = u"org.freedesktop.UDisks2";
inline constexpr char16_t RootPath[] = u"/org/freedesktop/UDisks2";
inline constexpr char16_t ObjectManager[] = u"org.freedesktop.DBus.ObjectManager";
inline constexpr char16_t Properties[] = u"org.freedesktop.DBus.Properties";
inline constexpr char16_t Block[] = u"org.freedesktop.UDisks2.Block";
inline constexpr char16_t Drive[] = u"org.freedesktop.UDisks2.Drive";
inline constexpr char16_t Filesystem[] = u"org.freedesktop.UDisks2.Filesystem";
} // namespace udisks2

// The interfaces of one object with their properties, and the objects of the
// object manager ("a{sa{sv}}" and "a{oa{sa{sv}}}" on the bus).
using TDBusInterfaceMap = QMap<QString, QVariantMap>;
using TDBusManagedObjects = QMap<QDBusObjectPath, TDBusInterfaceMap>;
// Registers both types with Qt's D-Bus marshalling; safe to call repeatedly.
void RegisterUDisksTypes();

enum TNotifyMode { nmNone, nmEvent, nmScan };

// The options of the watch. The Windows AutoRun policy of CD drives has no
// counterpart on this system: AutoRun always reads as on, and writing it
// changes nothing.
class TCDOptions
{
public:
    bool AutoRun() const { return true; }
    void SetAutoRun(bool) { }
    bool Reset = true;
};

class TCDEvents : public QObject
{
    Q_OBJECT

public:
    // Watches UDisks2 on the system bus.
    explicit TCDEvents(QObject *owner = nullptr);
    // Watches the UDisks2 service on the given bus.
    TCDEvents(const QDBusConnection &bus, QObject *owner);
    ~TCDEvents() override;

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    TNotifyMode NotifyMode() const { return m_notifyMode; }
    void SetNotifyMode(TNotifyMode mode) { m_notifyMode = mode; }
    const TCDOptions &Options() const { return m_options; }
    void SetOptions(const TCDOptions &options) { m_options = options; }

    // Whether the bus was reached and the signals are connected.
    bool IsWatching() const { return m_watching; }
    // The device files of the optical drives' block devices, sorted.
    QStringList DriveList() const;
    // Asks UDisks2 for its objects and rebuilds the drive list when the
    // answer comes (Scanned then); creation starts it.
    void Rescan();

    // The volume serial number of the drive's medium, or "-1" when there is
    // no medium or it cannot be read.
    static QString GetVolumeSerialText(const QString &drive);
    static bool HasNoVolume(const QString &drive) { return GetVolumeSerialText(drive) == u"-1"; }

Q_SIGNALS:
    // The drive list was rebuilt (also when UDisks2 did not answer).
    void Scanned(TCDEvents *sender);
    void AfterArrival(TCDEvents *sender, const QString &drive);
    void AfterRemove(TCDEvents *sender, const QString &drive);

private Q_SLOTS:
    // The object manager's signals, with their raw arguments.
    void OnInterfacesAdded(const QDBusMessage &message);
    void OnInterfacesRemoved(const QDBusMessage &message);

private:
    void Connect();
    void TakeManagedObjects(const QDBusMessage &answer);
    // Notes a Drive or Block interface of an object; true for the block
    // device of an optical drive.
    void NoteObject(const QString &path, const TDBusInterfaceMap &interfaces);
    bool IsOpticalBlock(const QString &path) const;
    bool CanNotify() const { return m_enabled && m_notifyMode == nmEvent; }

    QDBusConnection m_bus;
    TCDOptions m_options;
    bool m_enabled = true;
    TNotifyMode m_notifyMode = nmEvent;
    bool m_watching = false;
    QSet<QString> m_opticalDrives; // Drive object paths
    QMap<QString, QString> m_blockDrive; // Block object path -> its Drive path
    QMap<QString, QString> m_blockDevice; // Block object path -> device file
};

// --- volume serial numbers ------------------------------------------------------

// The serial's text: the upper 16 bits in upper-case hexadecimal with at
// least 3 digits, then the lower 16 bits with at least 4 ("012ABCD").
QString FormatVolumeSerial(quint32 serial);
// The serial a FAT or NTFS volume carries in its file-system UUID ("1234-ABCD";
// NTFS: 16 hexadecimal digits, the lower 32 bits count); false for other
// kinds.
bool VolumeSerialFromUuid(const QString &fileSystem, const QString &uuid, quint32 &serial);
// The serial of a CD volume, a checksum of its 2048-byte primary volume
// descriptor: the bytes at positions 0, 4, 8, ... summed (modulo 256) into the
// highest byte of the number, those at 1, 5, 9, ... into the next, and so on.
quint32 Iso9660VolumeSerial(const QByteArray &descriptor);
// The file-system UUID of the volume on a device (its name in
// /dev/disk/by-uuid); empty when none is listed.
QString DeviceUuid(const QString &device);
// The serial text of the volume on a device, given its file-system type and
// UUID; "-1" when it cannot be read.
QString VolumeSerialTextOf(const QString &device, const QString &fileSystem, const QString &uuid);

// --- the mount table ------------------------------------------------------------

// One line of the mount table (the format of /proc/self/mounts: device,
// mount point, file-system type, options, separated by blanks; blanks, tabs,
// new lines and backslashes inside a field written as octal escapes "\040").
struct TMountEntry {
    QString device;
    QString mountPoint;
    QString fileSystem;
};
// The entries of a mount table, in their order; lines with fewer than three
// fields are left out.
QList<TMountEntry> ReadMountTable(QIODevice *device);
// Whether the entry is the medium of an optical drive: a CD or DVD file
// system (iso9660, udf), or a device file of such a drive (/dev/sr0,
// /dev/scd0, /dev/cdrom).
bool IsOpticalMount(const TMountEntry &entry);
