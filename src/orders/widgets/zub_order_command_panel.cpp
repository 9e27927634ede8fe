/*
 * Makes a tool button look and react like a link: the mouse events switch between the plain and
 * the highlighted look through ShowHover(), and the key handler adds Return to the keys that click
 * it.
 */
#include "orders/widgets/zub_order_command_panel.h"

#include "ui/zub_pictures.h"

#include <QKeyEvent>
#include <QPalette>

TOrderCommandLink::TOrderCommandLink(QWidget *parent)
    : QToolButton(parent)
{
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setAutoRaise(true);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ShowHover(false);
}

// Sets font, palette and cursor together, so the constructor can use it for the plain look too.
void TOrderCommandLink::ShowHover(bool hovered)
{
    m_hovered = hovered;
    QFont shown = font();
    shown.setUnderline(hovered);
    setFont(shown);
    QPalette colours = palette();
    colours.setColor(QPalette::ButtonText,
        hovered ? palette().color(QPalette::Highlight) : palette().color(QPalette::WindowText));
    setPalette(colours);
    setCursor(hovered ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TOrderCommandLink::enterEvent(QEnterEvent *event)
{
    // A disabled entry is not highlighted. Leaving resets the look without this test, so an entry
    // disabled under the mouse does not stay underlined.
    if (isEnabled())
        ShowHover(true);
    QToolButton::enterEvent(event);
}

void TOrderCommandLink::leaveEvent(QEvent *event)
{
    ShowHover(false);
    QToolButton::leaveEvent(event);
}

void TOrderCommandLink::keyPressEvent(QKeyEvent *event)
{
    // Both Return keys are consumed here; Space is left to the base class.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QToolButton::keyPressEvent(event);
}

QIcon OrderCommandIcon(const QString &pictureName)
{
    const QImage picture = NamedPictureList().GetPicture(pictureName, false);
    return picture.isNull() ? QIcon() : QIcon(QPixmap::fromImage(picture));
}
