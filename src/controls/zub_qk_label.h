#pragma once

// TQKLabel: a text label that draws its caption rotated by any whole angle
// (counter-clockwise), aligned vertically as well as horizontally, and with an
// engraved or embossed look made of a highlight copy and shadow copies of the
// text, each shifted by whole steps in a direction. The print-layout dialogs
// show font and fill samples in it.
//
// Colours that are not set (an invalid QColor) follow the widget's palette:
// the highlight colour is the palette's light colour, the shadow colour its
// dark colour, the font colour its window text and the background its window
// colour.

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

class QPainter;

enum TDirection {
    drNone,
    drUp,
    drDown,
    drLeft,
    drRight,
    drUpLeft,
    drUpRight,
    drDownLeft,
    drDownRight,
};

// The one-pixel step of a direction.
QPoint DirectionStep(TDirection direction);

enum TVerticalAlignment { vaTop, vaCenter, vaBottom };

enum TShadowStyle {
    ssNone,
    ssCustom,
    ssRaised,
    ssRaisedColor,
    ssRaisedShadow,
    ssRaisedThickShadow,
    ssRecessed,
    ssRecessedColor,
    ssRecessedShadow,
    ssShadow,
    ssThickShadow,
};

// Shadow and highlight depths and the shadow size: 0 .. 1280.
inline constexpr int MaxShadowDepth = 1280;

// Where the caption goes, as the label paints it.
struct TQKLabelTextLayout {
    bool Rotated = false;
    // Unrotated: the rectangle the text is drawn into. Rotated: the box the
    // turned text fills.
    QRect TextRect;
    // Rotated: the point where the text's top-left corner goes.
    QPoint Origin;
};

class TQKCustomLabel : public QWidget
{
    Q_OBJECT

public:
    explicit TQKCustomLabel(QWidget *parent = nullptr);

    QString Caption() const { return m_caption; }
    void SetCaption(const QString &caption);
    // Qt::AlignLeft, Qt::AlignRight or Qt::AlignHCenter.
    Qt::Alignment Alignment() const { return m_alignment; }
    void SetAlignment(Qt::Alignment alignment);
    bool WordWrap() const { return m_wordWrap; }
    void SetWordWrap(bool wrap);
    // "&" marks the next character as the accelerator (and "&&" stands for
    // "&") while on.
    bool ShowAccelChar() const { return m_showAccelChar; }
    void SetShowAccelChar(bool show);
    // The background is left as it is while on; otherwise it is filled with
    // Color().
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool transparent);
    QColor Color() const;
    void SetColor(const QColor &color);
    QColor FontColor() const;
    void SetFontColor(const QColor &color);
    // The label takes the size of its caption while on.
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool autoSize);

    // Degrees, counter-clockwise; stored as 0 .. 359.
    int Angle() const { return m_angle; }
    void SetAngle(int angle);
    double AngleCos() const { return m_cos; }
    double AngleSin() const { return m_sin; }
    int OffsetX() const { return m_offsetX; }
    void SetOffsetX(int offset);
    int OffsetY() const { return m_offsetY; }
    void SetOffsetY(int offset);

    TShadowStyle ShadowStyle() const { return m_shadowStyle; }
    void SetShadowStyle(TShadowStyle style);
    TDirection HighlightDirection() const { return m_highlightDirection; }
    void SetHighlightDirection(TDirection direction);
    int HighlightDepth() const { return m_highlightDepth; }
    void SetHighlightDepth(int depth);
    QColor HighlightColor() const;
    void SetHighlightColor(const QColor &color);
    TDirection ShadowDirection() const { return m_shadowDirection; }
    void SetShadowDirection(TDirection direction);
    int ShadowDepth() const { return m_shadowDepth; }
    void SetShadowDepth(int depth);
    int ShadowSize() const { return m_shadowSize; }
    void SetShadowSize(int size);
    QColor ShadowColor() const;
    void SetShadowColor(const QColor &color);

    TVerticalAlignment VerticalAlignment() const { return m_verticalAlignment; }
    void SetVerticalAlignment(TVerticalAlignment alignment);
    // The same value as VerticalAlignment.
    TVerticalAlignment Layout() const { return m_verticalAlignment; }
    void SetLayout(TVerticalAlignment alignment) { SetVerticalAlignment(alignment); }

    // Where the caption goes in the current size, font and settings.
    TQKLabelTextLayout LayoutText() const;
    // Paints the label as its paint event does.
    void PaintLabel(QPainter &painter) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void MouseEnter();
    void MouseLeave();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    int TextFlags() const;
    void SetCustomStyle();
    void ApplyAutoSize();

    QString m_caption;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    bool m_wordWrap = false;
    bool m_showAccelChar = true;
    bool m_transparent = false;
    bool m_autoSize = true;
    QColor m_color;
    QColor m_fontColor;

    int m_angle = 0;
    double m_cos = 1;
    double m_sin = 0;
    int m_offsetX = 0;
    int m_offsetY = 0;
    TShadowStyle m_shadowStyle = ssNone;
    TDirection m_highlightDirection = drNone;
    int m_highlightDepth = 0;
    QColor m_highlightColor;
    TDirection m_shadowDirection = drNone;
    int m_shadowDepth = 0;
    int m_shadowSize = 0;
    QColor m_shadowColor;
    TVerticalAlignment m_verticalAlignment = vaTop;
    // Set while a shadow style applies its preset.
    bool m_applyingPreset = false;
};

class TQKLabel : public TQKCustomLabel
{
    Q_OBJECT

public:
    explicit TQKLabel(QWidget *parent = nullptr);
};
