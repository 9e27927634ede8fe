#pragma once

// A search that ends within a frame or two needs no picture of its searching
// state: while a search run is young, the window it runs in does not paint.
// What the run changes meanwhile (the stop button, the emptied grid, the
// first rows, the status) stays marked for painting and is painted once, when
// the run has lasted the quiet time or when it ends, whichever comes first.

#include <QObject>
#include <QPointer>
#include <QWidget>

class QTimer;

class TSearchPaintHold : public QObject
{
public:
    // The quiet time of a search run unless a caller sets another: about
    // three frames, less than a user notices.
    static constexpr qint64 DefaultQuietMs = 50;

    // Holds the painting of the widget's window for quietMs (measured on
    // the program's clock, ClockMs); 0 or less holds nothing.
    TSearchPaintHold(QWidget *widget, qint64 quietMs);
    ~TSearchPaintHold() override;
    TSearchPaintHold(const TSearchPaintHold &) = delete;
    TSearchPaintHold &operator=(const TSearchPaintHold &) = delete;

    // Ends the hold: the window paints what changed at its next turn.
    void Release();
    bool Holding() const { return m_window != nullptr; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_window;
    qint64 m_startMs = 0;
    qint64 m_quietMs = 0;
    bool m_heldBack = false; // a paint of the window was held back
    QTimer *m_timer = nullptr;
};
