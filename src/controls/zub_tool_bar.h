#pragma once

// TQKToolBar and TQKToolButton: the program's tool bar with three looks. In
// the marker look a pressed button is drawn as a framed tile with a coloured
// bar and a small triangle at its bottom edge, the way the main window's
// page buttons show which page is open; the other looks paint the buttons
// the platform's way. PaintToolBarWithLogo draws the bar's background with
// the product logo at its right end.

#include <QColor>
#include <QImage>
#include <QList>
#include <QToolButton>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QPainter;

enum TQKToolbarStyleType { tstWindows = 0, tstMarker = 1, tstSmall = 2 };
enum TElToolButtonType { ebtButton, ebtSeparator, ebtDivider };
enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

// The system colours the looks are drawn with, from the widget's palette.
QColor ClBtnFace(const QWidget *w);
QColor ClBtnShadow(const QWidget *w);
QColor ClWindow(const QWidget *w);
QColor ClInactiveCaption();

class TQKToolButton : public QToolButton
{
    Q_OBJECT

public:
    explicit TQKToolButton(QWidget *owner = nullptr);

    TQKToolbarStyleType StyleType() const { return m_styleType; }
    void SetStyleType(TQKToolbarStyleType style);
    QColor HighlightColor() const { return m_highlightColor; }
    void SetHighlightColor(const QColor &color) { m_highlightColor = color; }
    QColor HighlightTextColor() const { return m_highlightTextColor; }
    void SetHighlightTextColor(const QColor &color) { m_highlightTextColor = color; }
    TElToolButtonType ButtonType() const { return m_buttonType; }
    void SetButtonType(TElToolButtonType type);
    TButtonLayout Layout() const { return m_layout; }
    void SetLayout(TButtonLayout layout);
    bool UseXPThemes() const { return m_useXPThemes; }
    void SetUseXPThemes(bool use) { m_useXPThemes = use; }
    // The glyph: one picture, or several side by side (the second for the
    // disabled state).
    void SetGlyph(const QImage &glyph, int numGlyphs = 1);
    const QImage &Glyph() const { return m_glyph; }
    int NumGlyphs() const { return m_numGlyphs; }
    bool Highlighted() const { return m_highlighted; }
    void SetHighlighted(bool on);
    // Down: pressed, or checked (a page button whose page is open).
    bool IsDown() const { return isDown() || isChecked(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void PaintMarker(QPainter &p);
    QImage GlyphImage() const;

    TQKToolbarStyleType m_styleType = tstWindows;
    QColor m_highlightColor;
    QColor m_highlightTextColor;
    TElToolButtonType m_buttonType = ebtButton;
    TButtonLayout m_layout = blGlyphLeft;
    bool m_useXPThemes = false;
    bool m_highlighted = false;
    QImage m_glyph;
    int m_numGlyphs = 1;
};

class TQKToolBar : public QWidget
{
    Q_OBJECT

public:
    explicit TQKToolBar(QWidget *owner = nullptr);
    ~TQKToolBar() override;

    // The bar owns the button; a button freed elsewhere leaves the bar.
    TQKToolButton *AddButton(TElToolButtonType type);
    // Takes a button made elsewhere (of a class of its own) into the bar, in
    // the bar's look, behind the others; freeing it elsewhere is allowed.
    void InsertButton(TQKToolButton *button);
    const QList<TQKToolButton *> &Buttons() const { return m_buttons; }
    // Shows the bar's buttons given first, in that order, before all others.
    void SetButtonOrder(const QList<TQKToolButton *> &order);

    TQKToolbarStyleType ToolbarStyleType() const { return m_styleType; }
    void SetToolbarStyleType(TQKToolbarStyleType style);
    QColor ColorHighLight() const { return m_colorHighLight; }
    void SetColorHighLight(const QColor &color) { m_colorHighLight = color; }
    QColor ColorHighLightText() const { return m_colorHighLightText; }
    void SetColorHighLightText(const QColor &color) { m_colorHighLightText = color; }
    bool UseXPThemes() const { return m_useXPThemes; }
    void SetUseXPThemes(bool value);
    TButtonLayout GlyphLayout() const { return m_glyphLayout; }
    void SetGlyphLayout(TButtonLayout layout);
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool on);

    // Called after the background is painted.
    std::function<void(TQKToolBar *, QPainter &)> OnPaint;
    std::function<void(TQKToolBar *)> OnResize;

    // Lays the buttons out again (and fits the height when sizing itself).
    void UpdateButtons();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QHBoxLayout *m_layout;
    QList<TQKToolButton *> m_buttons;
    TQKToolbarStyleType m_styleType = tstMarker;
    QColor m_colorHighLight { 0, 0, 0 };
    QColor m_colorHighLightText { 0, 0, 0 };
    bool m_useXPThemes = false;
    bool m_autoSize = true;
    TButtonLayout m_glyphLayout = blGlyphLeft;
};

// Where PaintToolBarWithLogo draws a logo of logoSize on the bar: at its
// right end, right of the last row of buttons, shrunk to the bar's height
// when the bar is lower than the logo.
QRect ToolBarLogoRect(const TQKToolBar *bar, const QSize &logoSize, int rightMargin);
// Paints the bar's background and the logo (none when logoVisible is false
// or the logo is empty); called from the bar's OnPaint.
void PaintToolBarWithLogo(
    QPainter &p, TQKToolBar *bar, const QImage &logo, bool logoVisible, int rightMargin);
