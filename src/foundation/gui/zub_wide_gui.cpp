/*
 * Draws text, fills the clipboard and routes message boxes. WideMessageBox() calls the handler
 * held in an atomic pointer; when there is none, MessageBoxDefaultResult() works out the answer
 * from the flags.
 */
#include "foundation/gui/zub_wide_gui.h"

#include "foundation/core/foundation_logging.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QRect>

#include <atomic>

namespace
{
std::atomic<TWideMessageBoxHandler> g_messageBoxHandler { nullptr };
} // namespace

int WideDrawText(QPainter *painter, const QString &text, QRect &rect, int flags)
{
    if (flags & Qt::TextDontPrint) {
        rect = painter->boundingRect(rect, flags & ~Qt::TextDontPrint, text);
        return rect.height();
    }
    QRect used;
    painter->drawText(rect, flags, text, &used);
    return used.height();
}

void WideTextOut(QPainter *painter, int x, int y, const QString &text)
{
    const QFontMetrics metrics(painter->font());
    // drawText() takes the baseline, not the top: with y = 10 and an ascent of 12 the text is
    // drawn at 22.
    painter->drawText(QPoint(x, y + metrics.ascent()), text);
}

void CopyTextToClipboard(const QString &text)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

int MessageBoxDefaultResult(int flags)
{
    static const int buttons[6][3] = {
        { IDOK, IDOK, IDOK },
        { IDOK, IDCANCEL, IDCANCEL },
        { IDABORT, IDRETRY, IDIGNORE },
        { IDYES, IDNO, IDCANCEL },
        { IDYES, IDNO, IDNO },
        { IDRETRY, IDCANCEL, IDCANCEL },
    };
    // The low four bits choose the row, bits 8 to 11 the column: MB_YESNO | MB_DEFBUTTON2 is
    // 0x104, row 4, column 1, IDNO. Rows with fewer than three buttons repeat their last one;
    // values out of range fall back to row or column 0.
    const int kind = flags & 0xF;
    const int def = (flags >> 8) & 0xF;
    return buttons[kind < 6 ? kind : 0][def < 3 ? def : 0];
}

void SetWideMessageBoxHandler(TWideMessageBoxHandler handler)
{
    g_messageBoxHandler = handler;
}

int WideMessageBox(QObject *owner, const QString &text, const QString &caption, int flags)
{
    // Read once into a local, so that a change by another thread cannot slip between test and
    // call.
    if (const TWideMessageBoxHandler handler = g_messageBoxHandler)
        return handler(owner, text, caption, flags);
    qCInfo(lcFoundation).noquote() << "message box:" << caption << "-" << text;
    return MessageBoxDefaultResult(flags);
}
