#include "viewers/widgets/zub_gear_link.h"

#include <cstdlib>

using namespace Qt::StringLiterals;

TImageFitMode FitModeFromText(const QString &text)
{
    if (text == u"ifmSet"_s)
        return ifmSet;
    if (text == u"ifmNever"_s)
        return ifmNever;
    return ifmAlways;
}

void TGearLink::SetLinkColor(const QColor &color)
{
    m_linkColor = color;
    m_linkColorDefault = false;
}

void TGearLink::SetLinkStyle(TLinkStyle style)
{
    m_linkStyle = style;
    m_linkStyleDefault = false;
}

void TGearLink::SetMarkedColor(const QColor &color)
{
    m_markedColor = color;
    m_markedColorDefault = false;
}

void TGearLink::SetMarkedStyle(TLinkStyle style)
{
    m_markedStyle = style;
    m_markedStyleDefault = false;
}

QRect TGearLink::GetRect() const
{
    return QRect(Left, Top, Right - Left, Bottom - Top);
}

void TGearLink::CopyFrom(const TGearLink &source)
{
    Left = source.Left;
    Top = source.Top;
    Right = source.Right;
    Bottom = source.Bottom;
    Key = source.Key;
    Kind = source.Kind;
    Hint = source.Hint;
    Marked = source.Marked;
    HintColor = source.HintColor;
    HintColorDefault = source.HintColorDefault;
    HintFontColor = source.HintFontColor;
    HintFontColorDefault = source.HintFontColorDefault;
    m_linkColor = source.m_linkColor;
    m_linkColorDefault = source.m_linkColorDefault;
    m_linkStyle = source.m_linkStyle;
    m_linkStyleDefault = source.m_linkStyleDefault;
    m_markedColor = source.m_markedColor;
    m_markedColorDefault = source.m_markedColorDefault;
    m_markedStyle = source.m_markedStyle;
    m_markedStyleDefault = source.m_markedStyleDefault;
}

void TInnermostLinkChoice::Offer(TGearLink *link)
{
    if (link == nullptr)
        return;
    const qint64 area = Area(*link);
    if (m_chosen == nullptr || area <= m_area) {
        m_chosen = link;
        m_area = area;
    }
}

void TInnermostLinkChoice::OfferIfHolds(TGearLink *link, const QPoint &point)
{
    if (link != nullptr && Holds(*link, point))
        Offer(link);
}

bool TInnermostLinkChoice::Holds(const TGearLink &link, const QPoint &point)
{
    return link.Left <= point.x() && point.x() <= link.Right && link.Top <= point.y()
        && point.y() <= link.Bottom;
}

qint64 TInnermostLinkChoice::Area(const TGearLink &link)
{
    return std::abs(qint64(link.Right) - link.Left) * std::abs(qint64(link.Bottom) - link.Top);
}
