#pragma once

// The substitution graph: the anchor set's block in the middle, the sets
// reached by backward links in columns to its left, those reached by forward
// links in columns to its right, each set a rounded block with a head line
// and one line (stripe) per material, joined by arrows that always point to
// the right. The layout is computed once; painting draws from the stored
// rectangles into a bitmap the page supplies. The objects copy what they
// paint, so the display model may go once the graph is built.

#include "relatedinfo/zub_subst_sets.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QPainter;
class TFlyer;
class TVisObject;
class TZubConfig;
class TSubstAnz;

class TSubstAnzObject
{
public:
    virtual ~TSubstAnzObject() = default;
    bool Hovered = false;
    bool HasDetails = false;
    QString Text;
    TDetailObjects Details;

    virtual void Paint(QPainter &painter, const TSubstAnz &graph) = 0;
    virtual void Offset(int dx, int dy) = 0;
    virtual bool HitTest(int x, int y) = 0;
};

class TSubstBlockStripe
{
public:
    // 0 head, 1 material
    int Kind = 0;
    QString Text;
    QRect TextRect;
    // Empty when the stripe has no pictures.
    QRect PictureRect;
    int PictureX = 0;
    TStueckRowIcons Pictures;
    TDetailObjects Details;
    bool Hovered = false;
    bool Highlighted = false;
    // The material and its set (material stripes).
    QString SetNr, SetVer, Row, MatNr, MatVer, MatText, OrderNr, Menge, Mengeart;
    bool Orderable = false;
    TSubstIconClickHandler ClickHandler;

    bool HitTest(int x, int y);
    void Offset(int dx, int dy);
};

class TSubstBlock : public TSubstAnzObject
{
public:
    QString SetNr;
    QString SetVer;
    // 0 right of its parent, 1 left of it.
    int Direction = 0;
    bool IsAnchorBlock = false;
    bool Orderable = false;
    int Index = 0;
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    static constexpr int InnerMargin = 8;
    static constexpr int PictureGap = 3;
    static constexpr int HeadPictureGap = 2;
    // The head stripe first, then one per material in set order.
    std::vector<std::unique_ptr<TSubstBlockStripe>> Stripes;
    QList<QImage> HeadPictures;
    int PictureStripWidth = 0;
    TSubstBlockStripe *HoveredStripe = nullptr;

    QRect Rect() const { return QRect(Left, Top, Width, Height); }
    int Right() const { return Left + Width; }
    int Bottom() const { return Top + Height; }
    int Middle() const { return Top + Height / 2; }
    // The stripe whose text or picture rectangle holds the point, marking
    // every stripe hovered or not; null when none.
    TSubstBlockStripe *StripeAt(int x, int y);
    void ArrangeStripes();

    void Paint(QPainter &painter, const TSubstAnz &graph) override;
    void Offset(int dx, int dy) override;
    bool HitTest(int x, int y) override;
};

class TSubstArrow : public TSubstAnzObject
{
public:
    TSubstBlock *Source = nullptr;
    TSubstBlock *Target = nullptr;
    // 1 when the target lies to the left.
    int Direction = 0;
    QPoint Start;
    QPoint End;
    int PenWidth = 1;
    static constexpr int BendOffset = 15;
    static constexpr int PictureOffset = 3;
    QImage Picture;

    // Start and end from the blocks (arrows always point right).
    void ComputePoints();
    // The details picture, the arrow's hit area; empty without details.
    QRect PictureRect() const;

    void Paint(QPainter &painter, const TSubstAnz &graph) override;
    void Offset(int dx, int dy) override;
    bool HitTest(int x, int y) override;
};

class TSubstAnz
{
public:
    TSubstAnz();
    ~TSubstAnz();
    TSubstAnz(const TSubstAnz &) = delete;
    TSubstAnz &operator=(const TSubstAnz &) = delete;

    static constexpr int Margin = 8;
    static constexpr int ColumnGap = 45;
    static constexpr int BlockGap = 5;

    bool HoverTracking = true;
    bool PressToggle = true;
    std::function<void(TSubstAnz *sender)> OnChange;
    std::function<void(TSubstAnz *sender, TSubstBlock *block)> OnBasketClick;
    std::function<void(TSubstAnz *sender, TSubstBlock *block)> OnAnchorClick;
    std::function<void(TSubstAnz *sender, TSubstBlock *block)> OnAnchorBlockClick;

    // Lays the anchor out; nothing without canvas.
    void Build(TSubstAnker &anchor, QImage *canvas, bool orderEnabled, const QFont &font);
    void ClearObjects(QImage *canvas);
    void PaintAll(QImage *canvas);
    QRect GetExtent() const;
    TSubstAnzObject *ObjectAt(int x, int y) const;
    void MouseMove(QImage *canvas, int x, int y);
    void MouseDown(QImage *canvas, int x, int y, Qt::MouseButton button);
    void MouseUp(QImage *canvas, Qt::MouseButton button, int x, int y);
    bool HasHint(int x, int y) const;
    void FillHint(TFlyer &flyer, int x, int y, TVisObject *vis, TZubConfig *config,
        const QString &language) const;

    int ObjectCount() const { return int(m_objects.size()); }
    TSubstAnzObject *Object(int index) const { return m_objects.at(size_t(index)).get(); }
    // The blocks and arrows in creation order.
    QList<TSubstBlock *> Blocks() const;
    QList<TSubstArrow *> Arrows() const;
    TSubstAnzObject *HoveredObject() const { return m_hovered; }

    // The colours the graph paints with (the palette's).
    QColor BlockColor() const;

    // Measuring and the column layout (public for the layout's checks).
    QSize MeasureSet(TSubstSet &set) const;
    QSize MeasureSetList(TSubstSetList &list) const;
    void LayoutSetList(
        TSubstBlock *parent, int depth, int direction, TSubstSetList &list, bool orderEnabled);

private:
    bool FillBlock(TSubstBlock &block, TSubstSet &set, int index, bool orderable, int direction,
        bool anchor);
    QSize TextSize(const QString &text) const;
    void Normalize();
    void PropagateBoldArrows();
    void Changed();
    void Unmark(TSubstAnzObject *object);

    std::vector<std::unique_ptr<TSubstAnzObject>> m_objects;
    TSubstAnzObject *m_hovered = nullptr;
    TSubstBlock *m_anchorBlock = nullptr;
    TIconCalculatorSubstitution m_headIcons;
    QFont m_font;
    QImage m_relatedInfo;
};
