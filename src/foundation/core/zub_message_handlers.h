#pragma once

// Application message handlers. Windows that host controls which swallow
// keyboard and mouse input (embedded browser, 3D and RTF viewers, the quick
// search bar) still need to see some events before they are delivered. Each
// such window creates a TObjectMethodeHandler with one method; all handlers
// register with one process-wide TObjectMethodeManager, which is the
// application's event filter and offers every event of the main thread to the
// registered handlers in registration order until one marks it handled (a
// handled event is not delivered).
//
// Main thread only: handlers are created, changed, freed and called there.

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QEvent;

// The method of a handler: the receiver and the event, and the handled flag
// (false on entry) that stops the dispatch and swallows the event.
using TObjectMethode = std::function<void(QObject *receiver, QEvent *event, bool &handled)>;

class TObjectMethodeHandler : public QObject
{
    Q_OBJECT

public:
    // Registers the new handler with the global manager (created on first
    // use). The owner frees the handler with itself.
    explicit TObjectMethodeHandler(QObject *owner = nullptr);
    // Unregisters the handler.
    ~TObjectMethodeHandler() override;

    // An unset method makes the handler silent without unregistering it.
    void SetHandler(const TObjectMethode &method) { m_handler = method; }
    const TObjectMethode &Handler() const { return m_handler; }

private:
    TObjectMethode m_handler;
};

class TObjectMethodeManager : public QObject
{
    Q_OBJECT

public:
    // The global manager, created when asked for the first time (a child of
    // the application object, so it ends with it); null with create false
    // when there is none.
    static TObjectMethodeManager *Instance(bool create = true);

    // Appends the handler unless it is registered already; then takes the
    // application's event filter back to the front, every time.
    void Register(TObjectMethodeHandler *handler);
    void Unregister(TObjectMethodeHandler *handler);
    // Offers the event to every registered handler with a method, in
    // registration order, until one marks it handled.
    void Dispatch(QObject *receiver, QEvent *event, bool &handled);

    const QList<QPointer<TObjectMethodeHandler>> &Handlers() const { return m_handlers; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit TObjectMethodeManager(QObject *parent);

    QList<QPointer<TObjectMethodeHandler>> m_handlers;
};
