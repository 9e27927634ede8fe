/*
 * Keeps two tables of UDisks2 block objects and a set of optical drives up to date, and turns file
 * systems coming and going on them into arrival and removal signals. The tables are filled from
 * one asynchronous snapshot and then changed by the two D-Bus slots, all through NoteObject when
 * something is added. The rest stands apart from that state: free functions and one static method
 * find a volume's device, type and UUID and reduce them to a serial text, and the mount table
 * reader works on whatever open device it is given.
 */
#include "app/zub_cd_events.h"

#include "app/app_logging.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRegularExpression>
#include <QStorageInfo>

#include <array>

using namespace Qt::StringLiterals;

void RegisterUDisksTypes()
{
    // The static's initialiser runs on the first call only, so each further TCDEvents passes
    // straight through.
    static const bool registered = [] {
        qDBusRegisterMetaType<TDBusInterfaceMap>();
        qDBusRegisterMetaType<TDBusManagedObjects>();
        return true;
    }();
    Q_UNUSED(registered);
}

namespace
{

QString Str(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// A value of a message argument that arrived as a QDBusArgument.
template <class T> T Demarshall(const QVariant &value)
{
    // Qt delivers simple types as ready values and leaves compound ones, such as the nested maps,
    // packed in a QDBusArgument, so both forms are handled. A missing property arrives here as an
    // invalid variant and gives a default-constructed T.
    T result;
    if (value.canConvert<QDBusArgument>())
        value.value<QDBusArgument>() >> result;
    else
        result = value.value<T>();
    return result;
}

// The device file of a Block interface: its "Device" property (bytes ending
// in a zero), else /dev/ and the last part of the object path.
QString DeviceOfBlock(const QString &path, const QVariantMap &block)
{
    QByteArray device = Demarshall<QByteArray>(block.value(u"Device"_s));
    while (device.endsWith('\0'))
        device.chop(1);
    if (!device.isEmpty())
        return QString::fromUtf8(device);
    // For example, an object path ending in "/block_devices/sr0" gives "/dev/sr0".
    return u"/dev/"_s + path.section(u'/', -1);
}

bool IsOpticalDrive(const QVariantMap &drive)
{
    if (drive.value(u"Optical"_s).toBool())
        return true;
    // The drive also counts when any medium kind it can take begins with "optical", for example
    // "optical_cd".
    const QStringList compatibility = Demarshall<QStringList>(drive.value(u"MediaCompatibility"_s));
    for (const QString &kind : compatibility)
        if (kind.startsWith(u"optical"_s))
            return true;
    return false;
}

} // namespace

TCDEvents::TCDEvents(QObject *owner)
    : TCDEvents(QDBusConnection::systemBus(), owner)
{
}

TCDEvents::TCDEvents(const QDBusConnection &bus, QObject *owner)
    : QObject(owner)
    , m_bus(bus)
{
    RegisterUDisksTypes();
    // Subscribing comes before asking for the snapshot: in the reverse order a change between the
    // snapshot and the subscription would be lost.
    Connect();
    Rescan();
}

TCDEvents::~TCDEvents() = default;

void TCDEvents::Connect()
{
    if (!m_bus.isConnected()) {
        qCDebug(lcApp) << "CD watch: no bus," << m_bus.lastError().message();
        return;
    }
    // With the service name given, only the name's owner is heard.
    const bool added
        = m_bus.connect(Str(udisks2::Service), Str(udisks2::RootPath), Str(udisks2::ObjectManager),
            u"InterfacesAdded"_s, this, SLOT(OnInterfacesAdded(QDBusMessage)));
    const bool removed
        = m_bus.connect(Str(udisks2::Service), Str(udisks2::RootPath), Str(udisks2::ObjectManager),
            u"InterfacesRemoved"_s, this, SLOT(OnInterfacesRemoved(QDBusMessage)));
    // One signal alone would report arrivals without removals or the reverse, so the watch counts
    // as running only when both are connected.
    m_watching = added && removed;
}

void TCDEvents::Rescan()
{
    if (!m_bus.isConnected()) {
        // The signal is queued, not emitted directly, because the constructor calls this method
        // and nobody can have connected to Scanned by then.
        QMetaObject::invokeMethod(
            this, [this] { Q_EMIT Scanned(this); }, Qt::QueuedConnection);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(Str(udisks2::Service),
        Str(udisks2::RootPath), Str(udisks2::ObjectManager), u"GetManagedObjects"_s);
    // The watcher is a child of this object, so destroying the watch drops a pending answer with
    // it.
    auto *pending = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this,
        [this](QDBusPendingCallWatcher *watcher) {
            // The watcher is still emitting its own signal here, so it must not be deleted
            // directly.
            watcher->deleteLater();
            TakeManagedObjects(watcher->reply());
            Q_EMIT Scanned(this);
        });
}

void TCDEvents::TakeManagedObjects(const QDBusMessage &answer)
{
    // The tables are emptied before the answer is checked, so a failed rescan leaves an empty
    // drive list and not a stale one.
    m_opticalDrives.clear();
    m_blockDrive.clear();
    m_blockDevice.clear();
    if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty()) {
        qCDebug(lcApp) << "CD watch: UDisks2 gave no objects," << answer.errorMessage();
        return;
    }
    const auto objects = Demarshall<TDBusManagedObjects>(answer.arguments().constFirst());
    // Drives first, so that their block devices find them.
    for (auto it = objects.cbegin(); it != objects.cend(); ++it)
        if (it.value().contains(Str(udisks2::Drive)))
            NoteObject(it.key().path(), it.value());
    for (auto it = objects.cbegin(); it != objects.cend(); ++it)
        if (!it.value().contains(Str(udisks2::Drive)))
            NoteObject(it.key().path(), it.value());
}

QStringList TCDEvents::DriveList() const
{
    QStringList list;
    for (auto it = m_blockDevice.cbegin(); it != m_blockDevice.cend(); ++it)
        if (IsOpticalBlock(it.key()))
            list.append(it.value());
    // The order is that of plain text, so "/dev/sr10" comes before "/dev/sr2".
    list.sort();
    return list;
}

// Touches only what the given interfaces speak of: an object that merely gains a file system
// carries no Block here and keeps its earlier entries.
void TCDEvents::NoteObject(const QString &path, const TDBusInterfaceMap &interfaces)
{
    const auto drive = interfaces.constFind(Str(udisks2::Drive));
    if (drive != interfaces.cend()) {
        if (IsOpticalDrive(drive.value()))
            m_opticalDrives.insert(path);
        else
            m_opticalDrives.remove(path);
    }
    const auto block = interfaces.constFind(Str(udisks2::Block));
    if (block != interfaces.cend()) {
        m_blockDrive.insert(
            path, Demarshall<QDBusObjectPath>(block.value().value(u"Drive"_s)).path());
        m_blockDevice.insert(path, DeviceOfBlock(path, block.value()));
    }
}

// Both tables are consulted at the time of the question, so a block noted before its drive becomes
// optical as soon as the drive is noted.
bool TCDEvents::IsOpticalBlock(const QString &path) const
{
    const auto drive = m_blockDrive.constFind(path);
    return drive != m_blockDrive.cend() && m_opticalDrives.contains(drive.value());
}

void TCDEvents::OnInterfacesAdded(const QDBusMessage &message)
{
    const QList<QVariant> args = message.arguments();
    if (args.size() < 2)
        return;
    const QString path = Demarshall<QDBusObjectPath>(args.at(0)).path();
    const auto interfaces = Demarshall<TDBusInterfaceMap>(args.at(1));
    // Noting comes first, since one signal may bring the Block and the Filesystem interface
    // together and the test below needs the block's entry. The tables are also kept current while
    // notifying is switched off.
    NoteObject(path, interfaces);
    if (!interfaces.contains(Str(udisks2::Filesystem)) || !IsOpticalBlock(path))
        return;
    if (CanNotify())
        Q_EMIT AfterArrival(this, m_blockDevice.value(path));
}

void TCDEvents::OnInterfacesRemoved(const QDBusMessage &message)
{
    const QList<QVariant> args = message.arguments();
    if (args.size() < 2)
        return;
    const QString path = Demarshall<QDBusObjectPath>(args.at(0)).path();
    const QStringList interfaces = Demarshall<QStringList>(args.at(1));
    // The device file and the optical test are taken before the entries are erased; afterwards the
    // removal signal would have no drive to name.
    const QString device = m_blockDevice.value(path);
    const bool medium = interfaces.contains(Str(udisks2::Filesystem)) && IsOpticalBlock(path);
    if (interfaces.contains(Str(udisks2::Block))) {
        m_blockDrive.remove(path);
        m_blockDevice.remove(path);
    }
    if (interfaces.contains(Str(udisks2::Drive)))
        m_opticalDrives.remove(path);
    if (medium && CanNotify())
        Q_EMIT AfterRemove(this, device);
}

// --- volume serial numbers ------------------------------------------------------

QString FormatVolumeSerial(quint32 serial)
{
    // The widths are minimums: 0x0012ABCD gives "012ABCD", while 0x1234ABCD keeps all its digits
    // and gives "1234ABCD".
    return u"%1%2"_s.arg(serial >> 16, 3, 16, QLatin1Char('0'))
        .arg(serial & 0xFFFFu, 4, 16, QLatin1Char('0'))
        .toUpper();
}

bool VolumeSerialFromUuid(const QString &fileSystem, const QString &uuid, quint32 &serial)
{
    // A UUID of the wrong shape or with a character that is not hexadecimal gives false. The
    // serial may have been set to 0 by then, so callers must look at the result first.
    const QString kind = fileSystem.toLower();
    QString digits = uuid;
    bool ok = false;
    if (kind == u"vfat"_s || kind == u"msdos"_s || kind == u"fat"_s || kind == u"exfat"_s) {
        // "1234-ABCD"
        if (digits.size() != 9 || digits.at(4) != u'-')
            return false;
        digits.remove(4, 1);
        serial = digits.toUInt(&ok, 16);
        return ok;
    }
    // NTFS mounted through FUSE shows up as "fuseblk", a name other file systems can share; the
    // length of 16 digits tells them apart.
    if (kind == u"ntfs"_s || kind == u"ntfs3"_s || kind == u"fuseblk"_s) {
        if (digits.size() != 16)
            return false;
        serial = digits.right(8).toUInt(&ok, 16);
        return ok;
    }
    return false;
}

quint32 Iso9660VolumeSerial(const QByteArray &descriptor)
{
    std::array<quint8, 4> sum { 0, 0, 0, 0 };
    const qsizetype size = std::min<qsizetype>(descriptor.size(), 2048);
    // Each sum wraps within its own byte and never carries into its neighbour. The bytes 1, 2, 3,
    // 4, 5 give the sums 6, 2, 3, 4 and so 0x06020304; an empty descriptor gives 0.
    for (qsizetype i = 0; i < size; ++i)
        sum[size_t(i % 4)] = quint8(sum[size_t(i % 4)] + quint8(descriptor.at(i)));
    return (quint32(sum[0]) << 24) | (quint32(sum[1]) << 16) | (quint32(sum[2]) << 8)
        | quint32(sum[3]);
}

QString VolumeSerialTextOf(const QString &device, const QString &fileSystem, const QString &uuid)
{
    quint32 serial = 0;
    if (VolumeSerialFromUuid(fileSystem, uuid, serial))
        return FormatVolumeSerial(serial);
    const QString kind = fileSystem.toLower();
    if (kind == u"iso9660"_s || kind == u"udf"_s) {
        QFile file(device);
        // ISO 9660 places its volume descriptors from sector 16 on, at byte 32768. Type 1 with the
        // mark "CD001" is the primary one. If the device cannot be read or holds something else
        // there, the UUID is used below.
        if (file.open(QIODevice::ReadOnly) && file.seek(16 * 2048)) {
            const QByteArray descriptor = file.read(2048);
            if (descriptor.size() == 2048 && descriptor.at(0) == 1
                && descriptor.mid(1, 5) == QByteArrayLiteral("CD001"))
                return FormatVolumeSerial(Iso9660VolumeSerial(descriptor));
        }
    }
    // Other file systems: the first eight hexadecimal digits of their UUID.
    QString hex;
    // Separators are skipped, so "2024-05-01-10-20-30-00" gives "20240501". Fewer than eight
    // digits end in "-1".
    for (const QChar c : uuid) {
        if (hex.size() == 8)
            break;
        if (c.isDigit() || (c.toLower() >= u'a' && c.toLower() <= u'f'))
            hex.append(c);
    }
    bool ok = false;
    if (hex.size() == 8) {
        serial = hex.toUInt(&ok, 16);
        if (ok)
            return FormatVolumeSerial(serial);
    }
    return u"-1"_s;
}

QString DeviceUuid(const QString &device)
{
    // Both sides are resolved through their symbolic links, so a link to the drive's device file
    // matches as well. An empty result must stop here, or it would equal a dangling entry, whose
    // canonical path is empty too.
    const QString canonical = QFileInfo(device).canonicalFilePath();
    if (canonical.isEmpty())
        return QString();
    const QDir byUuid(u"/dev/disk/by-uuid"_s);
    // The entries lead to device nodes, which QDir lists only with the System flag.
    for (const QFileInfo &entry : byUuid.entryInfoList(QDir::Files | QDir::System)) {
        if (entry.canonicalFilePath() == canonical)
            return entry.fileName();
    }
    return QString();
}

QString TCDEvents::GetVolumeSerialText(const QString &drive)
{
    try {
        if (drive.isEmpty())
            return u"-1"_s;
        // A device file is looked up among the mounted volumes, and any other text is taken as a
        // path on the volume. A device that is not mounted leaves the volume invalid, which gives
        // "-1".
        const bool isDevice = drive.startsWith(u"/dev/"_s);
        QStorageInfo volume;
        if (isDevice) {
            const QString wanted = QFileInfo(drive).canonicalFilePath();
            for (const QStorageInfo &mounted : QStorageInfo::mountedVolumes()) {
                const QString device = QString::fromLocal8Bit(mounted.device());
                // Sources such as "tmpfs" usually resolve to an empty path, so an empty wanted
                // path must not count as a match.
                if (QFileInfo(device).canonicalFilePath() == wanted && !wanted.isEmpty()) {
                    volume = mounted;
                    break;
                }
            }
        } else {
            volume = QStorageInfo(drive);
        }
        if (!volume.isValid() || !volume.isReady())
            return u"-1"_s;
        const QString device = QString::fromLocal8Bit(volume.device());
        return VolumeSerialTextOf(
            device, QString::fromLatin1(volume.fileSystemType()), DeviceUuid(device));
    } catch (...) {
        return u"-1"_s;
    }
}

// --- the mount table ------------------------------------------------------------

namespace
{

// A field of the mount table with its octal escapes ("\040") decoded.
QString MountField(const QByteArray &field)
{
    // Bytes are collected first and decoded together, because several escapes can form one
    // multi-byte character. "My\040Disc" becomes "My Disc", octal 40 being 32, the blank; "\777"
    // would be 511, does not fit a byte and stays as written.
    QByteArray bytes;
    bytes.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field.at(i) == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int value = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok && value < 256) {
                bytes.append(char(value));
                // Skips the three digits; the loop's own step moves past the backslash.
                i += 3;
                continue;
            }
        }
        bytes.append(field.at(i));
    }
    return QFile::decodeName(bytes);
}

} // namespace

QList<TMountEntry> ReadMountTable(QIODevice *device)
{
    QList<TMountEntry> entries;
    if (device == nullptr)
        return entries;
    const QList<QByteArray> lines = device->readAll().split('\n');
    for (const QByteArray &line : lines) {
        // The split must precede the unescaping: blanks inside a field are still "\040" here and
        // do not separate. The empty piece after the last new line falls to the field count.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 3)
            continue;
        entries.append({ MountField(fields.at(0)), MountField(fields.at(1)),
            QString::fromLatin1(fields.at(2)) });
    }
    return entries;
}

bool IsOpticalMount(const TMountEntry &entry)
{
    // The file system alone decides first, so an ISO image mounted from a loop device counts as
    // optical too.
    const QString kind = entry.fileSystem.toLower();
    if (kind == u"iso9660"_s || kind == u"udf"_s)
        return true;
    // The pattern covers the whole name: "/dev/sr0" and "/dev/cdrom" match, "/dev/sr" without a
    // number does not.
    static const QRegularExpression drive(u"^/dev/(sr|scd)\\d+$|^/dev/cdrom\\d*$"_s);
    return drive.match(entry.device).hasMatch();
}

#include "moc_zub_cd_events.cpp"
