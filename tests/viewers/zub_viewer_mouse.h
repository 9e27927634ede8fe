// A mouse event sent straight to a widget, as the tests of the viewers' gears
// and views press, drag and release on them.
#pragma once

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

namespace zubtest {

inline void SendMouse(QWidget *widget, QEvent::Type type, const QPoint &pos,
    Qt::MouseButton button, Qt::MouseButtons buttons,
    Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(
        type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button, buttons, modifiers);
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace zubtest
