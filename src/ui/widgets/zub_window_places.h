#pragma once

// Where the program's windows open. Every dialog and window opens centred
// over the window it belongs to (its parent's window, else the active one,
// else the main window) and inside the available room of that window's
// screen; a window the user moved or sized opens again where the user left
// it, kept inside the screens that exist. The places are kept by a store the
// program registers (the user's own settings); without one every window is
// centred and nothing is kept.

#include <QByteArray>
#include <QString>

#include <functional>

class QRect;
class QWidget;

struct TWindowPlaceStore {
    // The geometry kept for the window's key (Qt's saveGeometry form);
    // empty when none is kept.
    std::function<QByteArray(const QString &key)> Read;
    std::function<void(const QString &key, const QByteArray &geometry)> Write;
};

// Watches every window of the application from now on (once).
void InstallWindowPlaces(TWindowPlaceStore store);

// The window's present place and size are the program's (a display mode
// applied after the window showed), not the user's: they are not kept.
void WindowPlacedByProgram(QWidget &window);
// Whether the window opened at the place the user left it (a place the
// program would give it otherwise yields to it).
bool OpenedAtKeptPlace(const QWidget &window);

// The key a window's place is kept under: its object name, else its class.
QString WindowPlaceKey(const QWidget &window);

// The window's frame moved (and, when larger, shrunk) to lie inside area.
void KeepWindowInside(QWidget &window, const QRect &area);
