#pragma once

// The hotspot links of a drawing view and the small types every gear shares:
// how a link is drawn, how a 3D model is fitted after loading, and where 3D
// drawings take the link keys of their parts from.

#include "viewers/zub_link_source.h"

#include <QColor>
#include <QRect>
#include <QString>

enum TLinkStyle { lsNone, lsLine, lsRect, lsEllipse, lsEllipseFull, lsFull };

enum TImageFitMode { ifmAlways, ifmSet, ifmNever };

// "ifmAllways" and "ifmAlways" give ifmAlways, "ifmSet" ifmSet, "ifmNever"
// ifmNever; any other text (the comparison is exact) gives ifmAlways.
TImageFitMode FitModeFromText(const QString &text);

// One hotspot link of a drawing: its rectangle in drawing coordinates, its
// key, its HTML hint, its kind ("N" position, "G" assembly) and how it is
// drawn. Each colour and style has a default flag; while it is set the view's
// own value applies.
class TGearLink
{
public:
    TGearLink() = default;

    QColor HintColor;
    bool HintColorDefault = true;
    QColor HintFontColor;
    bool HintFontColorDefault = true;

    QColor LinkColor() const { return m_linkColor; }
    bool LinkColorDefault() const { return m_linkColorDefault; }
    TLinkStyle LinkStyle() const { return m_linkStyle; }
    bool LinkStyleDefault() const { return m_linkStyleDefault; }
    QColor MarkedColor() const { return m_markedColor; }
    bool MarkedColorDefault() const { return m_markedColorDefault; }
    TLinkStyle MarkedStyle() const { return m_markedStyle; }
    bool MarkedStyleDefault() const { return m_markedStyleDefault; }

    // Each setter also clears the matching default flag.
    void SetLinkColor(const QColor &color);
    void SetLinkStyle(TLinkStyle style);
    void SetMarkedColor(const QColor &color);
    void SetMarkedStyle(TLinkStyle style);

    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    QString Key;
    QString TextVer;
    // Always HTML.
    QString Hint;
    QString Kind;
    QString ExtInfo;
    bool Marked = false;

    // The rectangle from (Left, Top) to (Right, Bottom), the right and bottom
    // edges outside it (width Right - Left).
    QRect GetRect() const;

    // Copies the rectangle, Key, Kind, Hint, Marked and every colour and
    // style with its flag; TextVer and ExtInfo stay.
    void CopyFrom(const TGearLink &source);

private:
    QColor m_linkColor;
    bool m_linkColorDefault = true;
    TLinkStyle m_linkStyle = lsNone;
    bool m_linkStyleDefault = true;
    QColor m_markedColor;
    bool m_markedColorDefault = true;
    TLinkStyle m_markedStyle = lsNone;
    bool m_markedStyleDefault = true;
};

// Chooses among the links under the pointer the one a user means: the
// innermost, that is the one of the smallest rectangle, so that an item drawn
// inside a larger one (a device inside its cabinet, a detail inside its
// assembly) is reached wherever the pointer is on it. Of equal rectangles the
// one offered last wins: the gears offer their links in drawing order, so
// that is the one drawn on top.
class TInnermostLinkChoice
{
public:
    // Offers a link under the pointer.
    void Offer(TGearLink *link);
    // Offers the link when its rectangle holds the point, edges inclusive.
    void OfferIfHolds(TGearLink *link, const QPoint &point);
    TGearLink *Chosen() const { return m_chosen; }

    static bool Holds(const TGearLink &link, const QPoint &point);
    static qint64 Area(const TGearLink &link);

private:
    TGearLink *m_chosen = nullptr;
    qint64 m_area = 0;
};
