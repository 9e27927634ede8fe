#pragma once

// TQKInstPanel: the main panel of small notice forms ("Start ..."): a panel
// with a coloured title bar and a 16 × 16 icon in it. The title bar drags the
// panel around inside its parent (unless Locked), and the panel can keep
// itself centred in its parent.

#include <QColor>
#include <QFrame>
#include <QImage>
#include <QPoint>
#include <QString>

class QLabel;

class TQKInstPanel : public QFrame
{
    Q_OBJECT

public:
    explicit TQKInstPanel(QWidget *owner = nullptr);

    QString Caption() const { return m_caption; }
    void SetCaption(const QString &caption);
    QColor TitleColor() const { return m_titleColor; }
    void SetTitleColor(const QColor &color);
    QColor TitleTextColor() const { return m_titleTextColor; }
    void SetTitleTextColor(const QColor &color);
    bool ShowIcon() const { return m_showIcon; }
    void SetShowIcon(bool show);
    bool Locked() const { return m_locked; }
    void SetLocked(bool locked) { m_locked = locked; }
    bool Center() const { return m_center; }
    void SetCenter(bool center);
    // The icon (32 × 32, drawn at half size).
    void SetIcon(const QImage &icon);

    QLabel *TitleBar() const { return m_titleBar; }
    QLabel *TitleIcon() const { return m_titleIcon; }
    // Moves the panel to the middle of its parent, not closer than 2 pixels
    // to the left or top edge.
    void Recenter();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void ApplyTitleColors();
    void DrawTitleIcon();

    QString m_caption;
    QColor m_titleColor;
    QColor m_titleTextColor;
    bool m_showIcon = true;
    bool m_locked = false;
    bool m_center = false;
    QImage m_icon;
    QLabel *m_titleBar = nullptr;
    QLabel *m_titleIcon = nullptr;
    bool m_dragging = false;
    QPoint m_dragOffset;
};
