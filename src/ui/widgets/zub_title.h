#pragma once

// TQKTitle: the header strip at the top (or bottom) of the program's dialogs.
// It shows a bold caption, optionally a smaller second line and a picture on
// its right, over a colour gradient (tsShade), a plain window-coloured strip
// with an etched separator line (tsFlat) or a cool bar (tsCool). Caption and
// SubCaption are translated with the form.

#include <QColor>
#include <QFrame>
#include <QPixmap>
#include <QString>

class QLabel;

enum TTitleStyle { tsShade, tsCool, tsFlat };

class TQKTitle : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString SubCaption READ SubCaption WRITE SetSubCaption)

public:
    // Where the panel sits in its parent; the separator lines and the
    // gradient bands depend on it.
    enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

    explicit TQKTitle(QWidget *parent = nullptr);
    ~TQKTitle() override;

    QColor FromColor() const { return m_fromColor; }
    void SetFromColor(const QColor &color);
    QColor ToColor() const { return m_toColor; }
    void SetToColor(const QColor &color);
    // True: the gradient runs from left to right; false: from top to bottom.
    bool Direction() const { return m_direction; }
    void SetDirection(bool leftToRight);
    TTitleStyle TitleStyle() const { return m_titleStyle; }
    void SetTitleStyle(TTitleStyle style);
    // The picture at the right end (drawn in tsFlat); copied.
    const QPixmap &Glyph() const { return m_glyph; }
    void SetGlyph(const QPixmap &glyph);
    QString Caption() const { return m_caption; }
    void SetCaption(const QString &caption);
    QString SubCaption() const { return m_subCaption; }
    void SetSubCaption(const QString &subCaption);

    TAlign Align() const { return m_align; }
    void SetAlign(TAlign align);
    // Horizontal alignment of the texts (left by default).
    Qt::Alignment Alignment() const { return m_alignment; }
    void SetAlignment(Qt::Alignment alignment);
    int BorderWidth() const { return m_borderWidth; }
    void SetBorderWidth(int width);
    QColor Color() const { return m_color; }
    void SetColor(const QColor &color);

    // 256 bands on a screen of more than 8 bits per pixel, else 1.
    int BandCount() const { return m_bandCount; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void UpdateBandCount();
    void PaintGradient(QPainter &painter);
    void PaintFlat(QPainter &painter);
    void PaintCaption(QPainter &painter);
    void PlaceCoolLabel();
    void FreeCoolBar();

    QColor m_fromColor;
    QColor m_toColor;
    QColor m_color;
    bool m_direction = true;
    TTitleStyle m_titleStyle = tsShade;
    QPixmap m_glyph;
    QString m_caption;
    QString m_subCaption;
    TAlign m_align = alNone;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    int m_borderWidth = 0;
    quint16 m_bandCount = 256;
    QFrame *m_coolBar = nullptr;
    QLabel *m_coolLabel = nullptr;
};
