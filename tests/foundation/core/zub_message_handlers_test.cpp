/*
 * Sends events through QCoreApplication and checks that registered handlers see them before the
 * receiver does. Handlers run in the order they were created, until one of them sets its handled
 * flag, which also keeps the event from the receiver. As handlers are told about events for other
 * objects too, the closures compare the target with their own receiver. Lifetime is the other
 * subject: a handler may be freed by its owner or in the middle of a dispatch.
 */
#include "foundation/core/zub_message_handlers.h"

#include "support/zub_test_support.h"

#include <QCoreApplication>
#include <QEvent>

#include <memory>

namespace
{

// Types above QEvent::User are left to applications, so Qt itself sends no such events to the
// receiver.
const QEvent::Type kKeyEvent = QEvent::Type(QEvent::User + 11);
const QEvent::Type kOtherEvent = QEvent::Type(QEvent::User + 12);

// A receiver that counts what reaches it.
class TReceiver : public QObject
{
public:
    int received = 0;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == kKeyEvent || event->type() == kOtherEvent) {
            ++received;
            return true;
        }
        return QObject::event(event);
    }
};

void Send(QObject *receiver, QEvent::Type type)
{
    // The event can live on the stack because sendEvent delivers it before returning and does not
    // take ownership.
    QEvent event(type);
    QCoreApplication::sendEvent(receiver, &event);
}

} // namespace

TEST(ObjectMethodeHandler, FirstHandlerThatHandlesStopsTheDispatchAndTheDelivery)
{
    TReceiver receiver;
    QList<QString> calls;
    TObjectMethodeHandler first;
    // This one has no function set, and the dispatch has to pass over it to reach the next
    // handler.
    TObjectMethodeHandler silent;
    TObjectMethodeHandler second;
    first.SetHandler([&](QObject *target, QEvent *event, bool &handled) {
        if (target == &receiver) {
            calls.append(QStringLiteral("first"));
            // For kOtherEvent the flag stays false, so the second handler and then the receiver
            // get their turn.
            handled = event->type() == kKeyEvent;
        }
    });
    second.SetHandler([&](QObject *target, QEvent *, bool &) {
        if (target == &receiver)
            calls.append(QStringLiteral("second"));
    });

    Send(&receiver, kKeyEvent);
    EXPECT_EQ(calls, QList<QString> { QStringLiteral("first") });
    EXPECT_EQ(receiver.received, 0); // a handled event is swallowed

    calls.clear();
    Send(&receiver, kOtherEvent);
    EXPECT_EQ(calls, (QList<QString> { QStringLiteral("first"), QStringLiteral("second") }));
    EXPECT_EQ(receiver.received, 1);

    // Registering again keeps one entry.
    TObjectMethodeManager *manager = TObjectMethodeManager::Instance();
    const qsizetype count = manager->Handlers().size();
    manager->Register(&first);
    EXPECT_EQ(manager->Handlers().size(), count);
}

TEST(ObjectMethodeHandler, FreeingTheOwningWindowEndsItsHandler)
{
    TReceiver receiver;
    int seen = 0;
    auto window = std::make_unique<QObject>();
    // The window owns the handler as its QObject parent, so nothing here deletes it directly.
    auto *handler = new TObjectMethodeHandler(window.get());
    handler->SetHandler([&](QObject *target, QEvent *, bool &) {
        if (target == &receiver)
            ++seen;
    });
    Send(&receiver, kKeyEvent);
    EXPECT_EQ(seen, 1);
    const qsizetype count = TObjectMethodeManager::Instance()->Handlers().size();

    window.reset();
    Send(&receiver, kKeyEvent);
    EXPECT_EQ(seen, 1);
    // Deleting the window deleted the handler, which took itself off the manager's list.
    EXPECT_EQ(TObjectMethodeManager::Instance()->Handlers().size(), count - 1);
    // The handler left its flag false, so both events arrived, with and without it.
    EXPECT_EQ(receiver.received, 2);
}

TEST(ObjectMethodeHandler, AHandlerMayFreeAnotherWhileTheEventIsDispatched)
{
    TReceiver receiver;
    int laterCalls = 0;
    auto first = std::make_unique<TObjectMethodeHandler>();
    // Created after the first, so its turn is still to come when the first handler frees it.
    auto later = std::make_unique<TObjectMethodeHandler>();
    later->SetHandler([&](QObject *target, QEvent *, bool &) {
        if (target == &receiver)
            ++laterCalls;
    });
    first->SetHandler([&](QObject *target, QEvent *, bool &) {
        if (target == &receiver)
            later.reset();
    });
    Send(&receiver, kKeyEvent);
    EXPECT_EQ(laterCalls, 0);
    // The dispatch goes on past the freed handler and still delivers the event.
    EXPECT_EQ(receiver.received, 1);
}
