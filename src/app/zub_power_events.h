#pragma once

// The machine's sleep as logind announces it on the system bus: the signal
// PrepareForSleep(true) comes before a suspend, PrepareForSleep(false) after
// the resume. While it watches, the program holds a delay inhibitor, so the
// suspend waits until the program has closed what must be closed (the
// catalogue database); the inhibitor is let go once Suspending has been
// handled and taken again after the resume. Only the owner of logind's name
// is heard: another peer on the bus cannot fake a suspend.

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>

namespace login1
{
inline constexpr char16_t Service[] = u"org.freedesktop.login1";
inline constexpr char16_t Path[] = u"/org/freedesktop/login1";
inline constexpr char16_t Manager[] = u"org.freedesktop.login1.Manager";
} // namespace login1

class TPowerEvents : public QObject
{
    Q_OBJECT

public:
    // Watches logind on the system bus.
    explicit TPowerEvents(QObject *owner = nullptr);
    // Watches the logind service on the given bus.
    TPowerEvents(const QDBusConnection &bus, QObject *owner);
    ~TPowerEvents() override;

    // Whether the bus was reached and the signal is connected.
    bool IsWatching() const { return m_watching; }
    // Whether the delay inhibitor is held.
    bool HoldsInhibitor() const { return m_inhibitor.isValid(); }

Q_SIGNALS:
    // Before the suspend: the handlers close what must be closed; the
    // suspend goes on when they return.
    void Suspending();
    // After the resume.
    void Resumed();
    // The inhibitor was taken (true) or let go (false); also false when
    // logind refused it.
    void InhibitorChanged(bool held);

private Q_SLOTS:
    void OnPrepareForSleep(bool start);

private:
    void TakeInhibitor();
    void ReleaseInhibitor();

    QDBusConnection m_bus;
    QDBusUnixFileDescriptor m_inhibitor;
    bool m_watching = false;
    bool m_asking = false;
};
