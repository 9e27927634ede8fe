#pragma once

// The hourglass for a scope: set while the object lives, where there is a
// screen (a program without one, the service or a test's core application,
// shows nothing).

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

class TWaitCursor
{
public:
    TWaitCursor()
        : m_shown(qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr)
    {
        if (m_shown)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~TWaitCursor()
    {
        if (m_shown)
            QGuiApplication::restoreOverrideCursor();
    }
    TWaitCursor(const TWaitCursor &) = delete;
    TWaitCursor &operator=(const TWaitCursor &) = delete;

private:
    bool m_shown;
};
