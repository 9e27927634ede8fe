#pragma once

// Two panels with a caption bar of their own.
//
// TQKAdvancedPanel: a collapsible panel whose caption bar (30 pixels high, a
// vertical gradient from the window colour to the workspace colour) carries
// the caption, a minimise button and, at its right end, an extra clickable
// HTML text. The display filter panel derives from it.
//
// TRollUpSize: a small floating panel with a coloured title that can be
// dragged by its title and rolled up to the title alone; the floating
// related-information window over the parts list derives from it.

#include <QColor>
#include <QFrame>
#include <QPoint>
#include <QString>

class QLabel;
class QSizeGrip;
class QToolButton;

class TQKAdvancedPanel : public QFrame
{
    Q_OBJECT
    // published, so that the caption follows the interface language
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)

public:
    explicit TQKAdvancedPanel(QWidget *parent = nullptr);

    QString Caption() const { return m_caption; }
    void SetCaption(const QString &caption);
    // The caption is drawn bold (the default).
    bool CaptionBold() const { return m_captionBold; }
    void SetCaptionBold(bool bold);
    // The hosted content goes here.
    QWidget *Body() const { return m_body; }
    QWidget *CaptionBar() const { return m_captionBar; }
    QToolButton *MinimizeButton() const { return m_minimizeButton; }
    QLabel *ExtLabel() const { return m_extLabel; }

    // The extra HTML text at the right end of the caption bar; hidden while
    // empty.
    QString ExtText() const;
    void SetExtText(const QString &text);
    // The colour of its links (the highlight colour at first).
    QColor ExtTextLinkColor() const { return m_linkColor; }
    void SetExtTextLinkColor(const QColor &color);

    // Rolled up to the caption bar.
    bool Minimized() const { return m_minimized; }
    void SetMinimized(bool minimized);

    // Places the extra text in the caption bar: its right edge 8 pixels left
    // of the leftmost visible caption button, centred vertically.
    void LayoutCaptionBar();

Q_SIGNALS:
    void ExtTextLinkClick(const QString &href);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ApplyLinkColor();

    QString m_caption;
    QWidget *m_captionBar;
    QToolButton *m_minimizeButton;
    QLabel *m_extLabel;
    QWidget *m_body;
    QColor m_linkColor;
    QString m_extText;
    bool m_minimized = false;
    bool m_captionBold = true;
    int m_expandedHeight = 0;
};

class TRollUpSize : public QFrame
{
    Q_OBJECT

public:
    explicit TRollUpSize(QWidget *parent = nullptr);

    QString Caption() const { return m_caption; }
    void SetCaption(const QString &caption);
    QColor TitleColor() const;
    void SetTitleColor(const QColor &color);
    QColor TitleTextColor() const;
    void SetTitleTextColor(const QColor &color);
    // The roll button is shown.
    bool TitleButton() const { return m_titleButton; }
    void SetTitleButton(bool shown);

    // Rolled down (open); false when only the title shows.
    bool IsDown() const { return m_isDown; }
    void SetIsDown(bool down);
    // The user may resize the panel (with its size grip).
    bool CanSize() const { return m_canSize; }
    void SetCanSize(bool canSize);

    QWidget *Body() const { return m_body; }
    QLabel *TitlePanel() const { return m_title; }
    QToolButton *RollButton() const { return m_rollButton; }
    QSizeGrip *SizeGrip() const { return m_sizeGrip; }
    // "ROLL_DN" while rolled down, "ROLL_UP" while rolled up.
    QString RollGlyph() const;
    int TitleHeight() const;
    // The height rolling down returns to.
    int RestoreHeight() const { return m_restoreHeight; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void LayoutParts();
    void ApplyTitleLook();
    void ApplyGlyph();

    QString m_caption;
    QLabel *m_title;
    QToolButton *m_rollButton;
    QWidget *m_body;
    QSizeGrip *m_sizeGrip;
    QColor m_titleColor;
    QColor m_titleTextColor;
    bool m_titleButton = true;
    bool m_isDown = true;
    bool m_canSize = false;
    int m_restoreHeight = 0;
    bool m_dragging = false;
    QPoint m_dragOffset;
};
