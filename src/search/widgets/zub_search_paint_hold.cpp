#include "search/widgets/zub_search_paint_hold.h"

#include "foundation/core/zub_clock.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <algorithm>

TSearchPaintHold::TSearchPaintHold(QWidget *widget, qint64 quietMs)
    : m_quietMs(quietMs)
{
    QWidget *window = widget ? widget->window() : nullptr;
    if (!window || quietMs <= 0)
        return;
    m_window = window;
    m_startMs = ClockMs();
    window->installEventFilter(this);
}

TSearchPaintHold::~TSearchPaintHold()
{
    Release();
}

void TSearchPaintHold::Release()
{
    // (the timer may still fire: a released hold lets go of nothing)
    QWidget *window = m_window;
    m_window = nullptr;
    if (!window)
        return;
    window->removeEventFilter(this);
    // The window asks to be painted once while anything is marked; the
    // request it made meanwhile was held back, so it is made again.
    if (m_heldBack)
        QCoreApplication::postEvent(
            window, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
}

bool TSearchPaintHold::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || event->type() != QEvent::UpdateRequest)
        return false;
    const qint64 ran = ClockMs() - m_startMs;
    if (ran >= m_quietMs) {
        // the run has lasted: this request paints everything marked so far
        m_heldBack = false;
        Release();
        return false;
    }
    m_heldBack = true;
    // the window paints once the quiet time is over, if the run still goes
    if (!m_timer) {
        m_timer = new QTimer(this);
        m_timer->setSingleShot(true);
        connect(m_timer, &QTimer::timeout, this, &TSearchPaintHold::Release);
    }
    if (!m_timer->isActive())
        m_timer->start(int(std::clamp<qint64>(m_quietMs - ran, 0, m_quietMs)));
    return true;
}
