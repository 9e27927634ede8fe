#pragma once

// The watch of the catalogue's medium on this system (IZubCdWatch): a drive is
// named by its device file ("/dev/sr0"), a medium by the volume serial text
// of TCDEvents. Two sources tell that the medium went away: the media events
// of UDisks2 on the system bus (TCDEvents), and the mount table, read again
// every few seconds while the watch is on, for systems without UDisks2 and
// for a medium that is unmounted before it is taken out. Whichever comes
// first raises OnAfterRemove, once per removal; a medium that is mounted
// again arms the watch for the next one.

#include "app/widgets/zub_main_window_services.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>

class QTimer;
class TCDEvents;
struct TMountEntry;

class TZubCdWatch : public QObject, public IZubCdWatch
{
    Q_OBJECT

public:
    // The system's mount table, read every two seconds while watching.
    static constexpr char16_t SystemMountTable[] = u"/proc/self/mounts";
    static constexpr int DefaultPollMs = 2000;

    TZubCdWatch(const QDBusConnection &bus, const QString &mountTable, int pollMs,
        QObject *owner = nullptr);
    ~TZubCdWatch() override;

    void SetEnabled(bool enabled) override;
    bool IsEnabled() const override { return m_enabled; }
    // The device of the mount the folder lies on, when that is the medium of
    // an optical drive; it becomes the watched drive.
    bool OpticalDriveOf(const QString &folder, QString &drive) override;
    // The serial text of the medium mounted from the drive; "-1" when none is.
    QString VolumeIdentification(const QString &drive) override;
    // A medium of the drive is mounted.
    bool IsDriveReady(const QString &drive) override;

    QString WatchedDrive() const { return m_drive; }
    // One look at the mount table (what the timer does).
    void CheckMountTable();

private:
    QList<TMountEntry> MountTable() const;
    bool IsMounted(const QString &drive, TMountEntry *entry = nullptr) const;
    void MediumGone();
    void UpdatePolling();

    TCDEvents *m_events = nullptr;
    QTimer *m_poll = nullptr;
    QString m_mountTable;
    QString m_drive;
    bool m_enabled = false;
    bool m_mounted = false;
};

// The mount table the watches the program makes read: the system's, unless
// another file was set (tests stand in for the system's with a file of their
// own). Empty: the system's again.
void SetCdWatchMountTable(const QString &file);
QString CdWatchMountTable();

// The watch the main window makes (the factory the composition root
// registers): UDisks2 on the system bus and the mount table.
std::unique_ptr<IZubCdWatch> CreateCdWatch();
