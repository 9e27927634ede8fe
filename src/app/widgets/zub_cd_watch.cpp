/*
 * Finds the optical drive a folder lies on and reports when its medium goes away. OpticalDriveOf
 * sets the watched drive; bus events and the polled mount table then both feed m_mounted, and
 * MediumGone turns its change from true to false into one callback. Polling runs only while the
 * watch is enabled and a drive is known, so SetEnabled and OpticalDriveOf can come in either
 * order.
 */
#include "app/widgets/zub_cd_watch.h"

#include "app/app_logging.h"
#include "app/zub_cd_events.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace
{

QString &MountTableOverride()
{
    static QString file;
    return file;
}

// The same device file, also through links (/dev/cdrom -> /dev/sr0).
bool SameDevice(const QString &a, const QString &b)
{
    if (a == b)
        return true;
    const QString canonical = QFileInfo(a).canonicalFilePath();
    // The canonical path of a missing file is empty; without the first test two missing devices
    // would count as the same one.
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

// The folder's path with its links resolved, where it exists.
QString RealPath(const QString &folder)
{
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

// The added slash keeps /media/cd2 from counting as below /media/cd. The root is handled apart,
// because adding a slash to it would give "//", which no ordinary path starts with.
bool LiesBelow(const QString &path, const QString &mountPoint)
{
    if (mountPoint == u"/"_s)
        return path.startsWith(u'/');
    return path == mountPoint || path.startsWith(mountPoint + u'/');
}

} // namespace

void SetCdWatchMountTable(const QString &file)
{
    // Reaches only watches made afterwards, since each keeps its own copy of the path.
    MountTableOverride() = file;
}

QString CdWatchMountTable()
{
    const QString &file = MountTableOverride();
    return file.isEmpty() ? QString::fromUtf16(TZubCdWatch::SystemMountTable) : file;
}

std::unique_ptr<IZubCdWatch> CreateCdWatch()
{
    return std::make_unique<TZubCdWatch>(
        QDBusConnection::systemBus(), CdWatchMountTable(), TZubCdWatch::DefaultPollMs);
}

TZubCdWatch::TZubCdWatch(
    const QDBusConnection &bus, const QString &mountTable, int pollMs, QObject *owner)
    : QObject(owner)
    , m_events(new TCDEvents(bus, this))
    , m_poll(new QTimer(this))
    , m_mountTable(mountTable)
{
    // Events stay off until SetEnabled, so a new watch reports nothing.
    m_events->SetEnabled(false);
    connect(m_events, &TCDEvents::AfterRemove, this, [this](TCDEvents *, const QString &drive) {
        if (m_enabled && !m_drive.isEmpty() && SameDevice(drive, m_drive))
            MediumGone();
    });
    connect(m_events, &TCDEvents::AfterArrival, this, [this](TCDEvents *, const QString &drive) {
        // An arrival in the watched drive arms the next report, even before the next look at the
        // mount table.
        if (!m_drive.isEmpty() && SameDevice(drive, m_drive))
            m_mounted = true;
    });
    m_poll->setInterval(pollMs);
    connect(m_poll, &QTimer::timeout, this, &TZubCdWatch::CheckMountTable);
}

TZubCdWatch::~TZubCdWatch() = default;

void TZubCdWatch::SetEnabled(bool enabled)
{
    m_enabled = enabled;
    m_events->SetEnabled(enabled);
    UpdatePolling();
}

void TZubCdWatch::UpdatePolling()
{
    if (m_enabled && !m_drive.isEmpty())
        m_poll->start();
    else
        m_poll->stop();
}

QList<TMountEntry> TZubCdWatch::MountTable() const
{
    QFile file(m_mountTable);
    if (!file.open(QIODevice::ReadOnly)) {
        // An empty table means to the callers that no drive is mounted.
        qCDebug(lcApp) << "CD watch: the mount table cannot be read:" << m_mountTable;
        return {};
    }
    return ReadMountTable(&file);
}

bool TZubCdWatch::IsMounted(const QString &drive, TMountEntry *entry) const
{
    if (drive.isEmpty())
        return false;
    const QList<TMountEntry> table = MountTable();
    for (const TMountEntry &mounted : table) {
        if (SameDevice(mounted.device, drive)) {
            if (entry != nullptr)
                *entry = mounted;
            return true;
        }
    }
    return false;
}

bool TZubCdWatch::OpticalDriveOf(const QString &folder, QString &drive)
{
    const QString path = RealPath(folder);
    const QList<TMountEntry> table = MountTable();
    // the mount nearest to the folder; a later line covers an earlier one
    const TMountEntry *best = nullptr;
    // For /media/cd/data and the mounts /, /media and /media/cd, the lengths 1, 6 and 9 make
    // /media/cd the best. The pointer goes into table, which therefore has to live as long as best
    // is used.
    for (const TMountEntry &entry : table) {
        if (LiesBelow(path, entry.mountPoint)
            && (best == nullptr || entry.mountPoint.size() >= best->mountPoint.size()))
            best = &entry;
    }
    if (best == nullptr)
        return false;
    bool optical = IsOpticalMount(*best);
    // A mount that does not look optical by itself still counts when its device is among the
    // drives the event source lists.
    if (!optical) {
        const QStringList drives = m_events->DriveList();
        optical = std::any_of(drives.cbegin(), drives.cend(),
            [&](const QString &device) { return SameDevice(device, best->device); });
    }
    if (!optical)
        return false;
    // From here on the call changes the watch; a call that returned false left the drive, the
    // argument and the polling as they were.
    drive = best->device;
    m_drive = drive;
    m_mounted = true;
    qCInfo(lcApp).noquote() << "CD watch:" << folder << "lies on the medium in" << drive;
    UpdatePolling();
    return true;
}

QString TZubCdWatch::VolumeIdentification(const QString &drive)
{
    TMountEntry entry;
    if (!IsMounted(drive, &entry))
        return u"-1"_s;
    // Uses the device name from the mount table, so a drive given by a link is looked up under the
    // name it was mounted by.
    return VolumeSerialTextOf(entry.device, entry.fileSystem, DeviceUuid(entry.device));
}

bool TZubCdWatch::IsDriveReady(const QString &drive)
{
    return IsMounted(drive);
}

void TZubCdWatch::CheckMountTable()
{
    if (m_drive.isEmpty())
        return;
    const bool mounted = IsMounted(m_drive);
    // Reports only the step from mounted to gone. Called while the watch is off, this just notes
    // the state.
    if (!mounted && m_mounted && m_enabled) {
        MediumGone();
        return;
    }
    m_mounted = mounted;
}

void TZubCdWatch::MediumGone()
{
    // one report per removal, whichever source tells first
    if (!m_mounted)
        return;
    // Cleared before the callback, so a check made from within the handler does not report the
    // same removal again.
    m_mounted = false;
    qCInfo(lcApp).noquote() << "CD watch: the medium left" << m_drive;
    if (OnAfterRemove)
        OnAfterRemove(m_drive);
}

#include "moc_zub_cd_watch.cpp"
