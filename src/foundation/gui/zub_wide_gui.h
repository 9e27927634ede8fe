#pragma once

// Wide texts on the screen: drawing, the clipboard and the message box.

#include <QString>

class QObject;
class QPainter;
class QRect;

// Draws the text into the rectangle with the Qt alignment and text flags;
// with Qt::TextDontPrint nothing is drawn and the rectangle becomes the one
// the text needs. Returns the height of the text.
int WideDrawText(QPainter *painter, const QString &text, QRect &rect, int flags);
// Draws the text with its top left corner at the point, in the painter's
// font, without clipping.
void WideTextOut(QPainter *painter, int x, int y, const QString &text);

// Puts the text on the clipboard as Unicode text.
void CopyTextToClipboard(const QString &text);

// Message-box flags and results (the values the program stores and passes).
enum TMessageBoxFlag {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_ABORTRETRYIGNORE = 0x2,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_DEFBUTTON1 = 0x000,
    MB_DEFBUTTON2 = 0x100,
    MB_DEFBUTTON3 = 0x200,
};
enum TModalResult {
    IDOK = 1,
    IDCANCEL = 2,
    IDABORT = 3,
    IDRETRY = 4,
    IDIGNORE = 5,
    IDYES = 6,
    IDNO = 7,
    IDCLOSE = 8,
};

// The button a message box with these flags has as default.
int MessageBoxDefaultResult(int flags);

// Shows the message box through the handler the window library registers;
// without one (daemon mode, tests) it logs the text and answers with the
// default button. Returns the button pressed.
using TWideMessageBoxHandler
    = int (*)(QObject *owner, const QString &text, const QString &caption, int flags);
void SetWideMessageBoxHandler(TWideMessageBoxHandler handler);
int WideMessageBox(QObject *owner, const QString &text, const QString &caption, int flags);
