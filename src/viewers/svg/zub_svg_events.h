#pragma once

// DOM events of an SVG drawing: the event wrappers (an event, a UI event
// with a detail, a mouse event with keys, button and position) and the
// event listener that the drawing calls, which hands every event with a
// target to its handler.

#include "foundation/gui/zub_window_helpers.h"
#include "viewers/svg/zub_svg_objects.h"

#include <QObject>

#include <functional>
#include <memory>

class IEvent : public virtual ISvgBase
{
public:
    static constexpr bool Queryable = true;
    virtual QString GetType() const = 0;
    // Null when the event has no target.
    virtual std::shared_ptr<ISvgElement> GetTarget() const = 0;
};

class IUIEvent : public virtual IEvent
{
public:
    static constexpr bool Queryable = true;
    // For clicks the click count.
    virtual int GetDetail() const = 0;
};

class IMouseEvent : public virtual IUIEvent
{
public:
    static constexpr bool Queryable = true;
    virtual bool GetCtrlKey() const = 0;
    virtual bool GetShiftKey() const = 0;
    virtual bool GetAltKey() const = 0;
    // DOM numbering: 0 left, 1 middle, 2 right.
    virtual int GetButton() const = 0;
    virtual int GetClientX() const = 0;
    virtual int GetClientY() const = 0;
    // Ctrl, Shift and Alt as they are pressed (no mouse buttons).
    virtual TShiftState GetShiftState() const = 0;
    // 1 middle, 2 right, every other button left.
    virtual TMouseButton GetMouseButton() const = 0;
};

class TEvent : public TSvgBase, public virtual IEvent
{
public:
    using TSvgBase::TSvgBase;
    QString GetType() const override;
    std::shared_ptr<ISvgElement> GetTarget() const override;
};

class TUIEvent : public TEvent, public virtual IUIEvent
{
public:
    using TEvent::TEvent;
    int GetDetail() const override;
};

class TMouseEvent : public TUIEvent, public virtual IMouseEvent
{
public:
    using TUIEvent::TUIEvent;
    bool GetCtrlKey() const override;
    bool GetShiftKey() const override;
    bool GetAltKey() const override;
    int GetButton() const override;
    int GetClientX() const override;
    int GetClientY() const override;
    TShiftState GetShiftState() const override;
    TMouseButton GetMouseButton() const override;
};

// The wrapper of a DOM event by its type (exactly, case-sensitive): the
// mouse event types give a TMouseEvent, "SVGZoom" and "SVGScroll" a
// TUIEvent, every other type a TEvent. Null for no object.
std::shared_ptr<IEvent> WrapSvgEvent(const TSvgDispatch &event);

class TEventListener;

// The handler of a listener: the listener, the event, its target.
using TSvgEvent = std::function<void(
    TEventListener *sender, const std::shared_ptr<IEvent> &event, const std::shared_ptr<ISvgElement> &target)>;
// The events an SVG view publishes: the view, the event, its target.
using TSvgUIEvent = std::function<void(
    QObject *sender, const std::shared_ptr<IUIEvent> &event, const std::shared_ptr<ISvgElement> &target)>;
using TSvgMouseEvent = std::function<void(QObject *sender, const std::shared_ptr<IMouseEvent> &event,
    const std::shared_ptr<ISvgElement> &target)>;

// Registered on an element of a drawing (ISvgSvgElement::AddEventListener)
// for the event types wanted; the drawing holds it from then on, and it
// lives until the drawing and every other holder have let it go.
class TEventListener final : public ISvgDomListener
{
public:
    static std::shared_ptr<TEventListener> Create();
    // Sets or replaces the handler.
    void SetOnEvent(TSvgEvent handler);

    // One event: wrapped by its type, kept as the last event, and handed to
    // the handler with its target. An event without target (or no event)
    // reaches no handler. Nothing raised while delivering leaves here: it is
    // logged.
    void Invoke(const TSvgDispatch &event) override;

private:
    TEventListener() = default;

    TSvgEvent m_handler;
};

// The event most recently made by a listener; it is kept until the next one.
std::shared_ptr<IEvent> LastSvgEvent();
// Lets the last event go (when the viewers close).
void ReleaseLastSvgEvent();
