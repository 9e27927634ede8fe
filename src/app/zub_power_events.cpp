/*
 * Follows logind's sleep signal and holds the descriptor that delays a suspend. The constructor
 * connects the signal and asks for the descriptor; OnPrepareForSleep gives it up for a suspend and
 * asks again after the resume. The request is asynchronous, so HoldsInhibitor turns true only once
 * the reply is in. Without a bus or a signal connection the object stays idle.
 */
#include "app/zub_power_events.h"

#include "app/app_logging.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

using namespace Qt::StringLiterals;

namespace
{

QString Str(const char16_t *text)
{
    return QString::fromUtf16(text);
}

} // namespace

TPowerEvents::TPowerEvents(QObject *owner)
    : TPowerEvents(QDBusConnection::systemBus(), owner)
{
}

TPowerEvents::TPowerEvents(const QDBusConnection &bus, QObject *owner)
    : QObject(owner)
    , m_bus(bus)
{
    if (!m_bus.isConnected()) {
        qCDebug(lcApp) << "power events: no bus," << m_bus.lastError().message();
        return;
    }
    // With the service name given, only the name's owner is heard.
    m_watching = m_bus.connect(Str(login1::Service), Str(login1::Path), Str(login1::Manager),
        u"PrepareForSleep"_s, this, SLOT(OnPrepareForSleep(bool)));
    if (m_watching)
        TakeInhibitor();
}

TPowerEvents::~TPowerEvents()
{
    if (m_watching)
        m_bus.disconnect(Str(login1::Service), Str(login1::Path), Str(login1::Manager),
            u"PrepareForSleep"_s, this, SLOT(OnPrepareForSleep(bool)));
}

void TPowerEvents::TakeInhibitor()
{
    // Keeps to one request at a time: m_asking covers the wait for the reply, HoldsInhibitor the
    // time after it.
    if (m_asking || HoldsInhibitor())
        return;
    m_asking = true;
    QDBusMessage call = QDBusMessage::createMethodCall(
        Str(login1::Service), Str(login1::Path), Str(login1::Manager), u"Inhibit"_s);
    // The arguments are what, who, why and mode; "delay" holds the sleep back only for the limited
    // time logind allows.
    call << u"sleep"_s << u"zubviewer"_s << u"Close the catalogue database"_s << u"delay"_s;
    auto *pending = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this,
        [this](QDBusPendingCallWatcher *watcher) {
            watcher->deleteLater();
            // Cleared on failure too, so the next resume can ask again.
            m_asking = false;
            const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *watcher;
            if (reply.isError() || !reply.value().isValid()) {
                qCDebug(lcApp) << "power events: no sleep inhibitor," << reply.error().message();
                Q_EMIT InhibitorChanged(false);
                return;
            }
            m_inhibitor = reply.value();
            Q_EMIT InhibitorChanged(true);
        });
}

void TPowerEvents::ReleaseInhibitor()
{
    if (!HoldsInhibitor())
        return;
    // closing our copy of the descriptor lets the suspend go on
    m_inhibitor = QDBusUnixFileDescriptor();
    Q_EMIT InhibitorChanged(false);
}

void TPowerEvents::OnPrepareForSleep(bool start)
{
    if (start) {
        // Directly connected handlers finish before the emit returns; releasing first could let
        // the machine sleep during their work.
        Q_EMIT Suspending();
        ReleaseInhibitor();
    } else {
        Q_EMIT Resumed();
        TakeInhibitor();
    }
}

#include "moc_zub_power_events.cpp"
