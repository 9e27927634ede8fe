#include "foundation/core/zub_message_handlers.h"

#include <QCoreApplication>

namespace
{

QPointer<TObjectMethodeManager> g_manager;

} // namespace

TObjectMethodeHandler::TObjectMethodeHandler(QObject *owner)
    : QObject(owner)
{
    TObjectMethodeManager::Instance()->Register(this);
}

TObjectMethodeHandler::~TObjectMethodeHandler()
{
    if (TObjectMethodeManager *manager = TObjectMethodeManager::Instance(false))
        manager->Unregister(this);
}

TObjectMethodeManager::TObjectMethodeManager(QObject *parent)
    : QObject(parent)
{
}

TObjectMethodeManager *TObjectMethodeManager::Instance(bool create)
{
    if (g_manager.isNull() && create) {
        // A child of the application: when the application ends, the manager
        // and with it the event filter go first, so no event reaches a freed
        // manager.
        g_manager = new TObjectMethodeManager(QCoreApplication::instance());
    }
    return g_manager.data();
}

void TObjectMethodeManager::Register(TObjectMethodeHandler *handler)
{
    if (!m_handlers.contains(handler))
        m_handlers.append(handler);
    // Installing again moves the filter in front of the others.
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
}

void TObjectMethodeManager::Unregister(TObjectMethodeHandler *handler)
{
    m_handlers.removeAll(handler);
    // Entries of handlers that are gone already (a handler freed while its
    // owner is being freed) leave too.
    m_handlers.removeAll(nullptr);
}

void TObjectMethodeManager::Dispatch(QObject *receiver, QEvent *event, bool &handled)
{
    if (m_handlers.isEmpty())
        return;
    // A handler may free windows (and so handlers) while it runs: work on a
    // copy whose entries turn null when their handler goes.
    const QList<QPointer<TObjectMethodeHandler>> handlers = m_handlers;
    for (const QPointer<TObjectMethodeHandler> &handler : handlers) {
        if (handler.isNull() || !handler->Handler())
            continue;
        const TObjectMethode method = handler->Handler();
        method(receiver, event, handled);
        if (handled)
            return;
    }
}

bool TObjectMethodeManager::eventFilter(QObject *watched, QEvent *event)
{
    bool handled = false;
    Dispatch(watched, event, handled);
    return handled;
}

#include "moc_zub_message_handlers.cpp"
