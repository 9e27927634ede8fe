#pragma once

// The entries of the order window's command group: each a picture and a text
// that react like a link (the highlight colour, underlined, with the hand
// cursor while the mouse is over it; Space and Enter click it).

#include <QIcon>
#include <QString>
#include <QToolButton>

class TOrderCommandLink : public QToolButton
{
    Q_OBJECT

public:
    explicit TOrderCommandLink(QWidget *parent = nullptr);

    bool Hovered() const { return m_hovered; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void ShowHover(bool hovered);

    bool m_hovered = false;
};

// The named picture as an entry's icon; an unknown name gives none.
QIcon OrderCommandIcon(const QString &pictureName);
