/*
 * Gives SVG DOM event objects typed wrappers and delivers them to a listener's handler. Each
 * wrapper getter rests on one checked cast to the DOM event, which throws when the wrapped object
 * is something else. A listener's Invoke has the wrapper class chosen, stores the result in a slot
 * shared by the whole process and then calls the handler. The slot keeps that event alive until
 * the next one or an explicit release.
 */
#include "viewers/svg/zub_svg_events.h"

#include "viewers/svg/viewers_svg_logging.h"

using namespace Qt::StringLiterals;

namespace
{

std::shared_ptr<IEvent> &LastEvent()
{
    static std::shared_ptr<IEvent> last;
    return last;
}

// A null dispatch fails the cast as well and ends in the same exception; member only fills in the
// message.
TSvgDomEvent &EventOf(const TSvgDispatch &object, const char *member)
{
    auto *event = dynamic_cast<TSvgDomEvent *>(object.get());
    if (!event)
        throw ESvgDomError(
            u"SVG DOM: the object has no member %1"_s.arg(QString::fromLatin1(member)));
    return *event;
}

} // namespace

QString TEvent::GetType() const
{
    return EventOf(GetDispatch(), "type").Type();
}

std::shared_ptr<ISvgElement> TEvent::GetTarget() const
{
    return WrapSvgNode(EventOf(GetDispatch(), "getTarget").Target());
}

int TUIEvent::GetDetail() const
{
    return EventOf(GetDispatch(), "detail").Detail();
}

bool TMouseEvent::GetCtrlKey() const
{
    return EventOf(GetDispatch(), "ctrlKey").CtrlKey();
}

bool TMouseEvent::GetShiftKey() const
{
    return EventOf(GetDispatch(), "shiftKey").ShiftKey();
}

bool TMouseEvent::GetAltKey() const
{
    return EventOf(GetDispatch(), "altKey").AltKey();
}

int TMouseEvent::GetButton() const
{
    return EventOf(GetDispatch(), "button").Button();
}

int TMouseEvent::GetClientX() const
{
    return EventOf(GetDispatch(), "clientX").ClientX();
}

int TMouseEvent::GetClientY() const
{
    return EventOf(GetDispatch(), "clientY").ClientY();
}

TShiftState TMouseEvent::GetShiftState() const
{
    TShiftState state;
    if (GetCtrlKey())
        state |= ssCtrl;
    if (GetShiftKey())
        state |= ssShift;
    if (GetAltKey())
        state |= ssAlt;
    return state;
}

TMouseButton TMouseEvent::GetMouseButton() const
{
    switch (GetButton()) {
    case 1:
        return TMouseButton::Middle;
    case 2:
        return TMouseButton::Right;
    default:
        return TMouseButton::Left;
    }
}

std::shared_ptr<IEvent> WrapSvgEvent(const TSvgDispatch &event)
{
    // Null is answered here, before EventOf would throw; a non-null object that is no DOM event
    // still throws.
    if (!event)
        return nullptr;
    const QString type = EventOf(event, "type").Type();
    switch (TSvgDomEvent::KindOfType(type)) {
    case TSvgDomEvent::TKind::MouseEvent:
        return std::make_shared<TMouseEvent>(event);
    case TSvgDomEvent::TKind::UIEvent:
        return std::make_shared<TUIEvent>(event);
    case TSvgDomEvent::TKind::Event:
        break;
    }
    return std::make_shared<TEvent>(event);
}

std::shared_ptr<TEventListener> TEventListener::Create()
{
    // The constructor is private, so std::make_shared could not reach it.
    return std::shared_ptr<TEventListener>(new TEventListener());
}

void TEventListener::SetOnEvent(TSvgEvent handler)
{
    m_handler = std::move(handler);
}

void TEventListener::Invoke(const TSvgDispatch &event)
{
    // Anything but an event object is no call for the handler.
    if (!dynamic_cast<const TSvgDomEvent *>(event.get()))
        return;
    try {
        LastEvent() = WrapSvgEvent(event);
        // The local copy keeps the event alive if the handler causes another event or releases the
        // last one, since both change the shared slot.
        const std::shared_ptr<IEvent> last = LastEvent();
        const std::shared_ptr<ISvgElement> target = last->GetTarget();
        if (target && m_handler)
            m_handler(this, last, target);
    } catch (const std::exception &e) {
        qCWarning(lcViewersSvg) << "SVG event handler failed:" << e.what();
    } catch (...) {
        qCWarning(lcViewersSvg) << "SVG event handler failed";
    }
}

std::shared_ptr<IEvent> LastSvgEvent()
{
    return LastEvent();
}

void ReleaseLastSvgEvent()
{
    // Otherwise the static slot would hold the event until the next one or the end of the process.
    LastEvent().reset();
}
