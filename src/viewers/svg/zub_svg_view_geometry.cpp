/*
 * Computes sizes, scale and limits for showing a drawing in a view. ReadSvgViewSize works on the
 * document and may write missing root attributes back; the other functions only calculate from
 * their arguments. The result of SvgScaleInfo is an input of ClampSvgTranslation, so both have to
 * be given the same image size, client size and scale.
 */
#include "viewers/svg/zub_svg_view_geometry.h"

#include "viewers/svg/zub_svg_objects.h"
#include "viewers/zub_svg_texts.h"

#include <algorithm>
#include <climits>
#include <cmath>

using namespace Qt::StringLiterals;

int SvgLeadingDigits(const QString &text)
{
    qint64 value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            break;
        // Capping at every step keeps the next multiplication by ten within 64 bits, however many
        // digits follow. A sign is no digit, so "-5" gives 0.
        value = std::min<qint64>(value * 10 + (c.unicode() - u'0'), INT_MAX);
    }
    return int(value);
}

double ReadSvgViewBoxPart(const QString &text)
{
    QString number = text;
    number.replace(u';', u'.');
    qsizetype end = number.size();
    // Cuts at the end only: "100px" becomes 100 and "12;5" reads as 12.5, but a stray character
    // further in makes the conversion fail and gives 0.
    while (end > 0) {
        const QChar c = number.at(end - 1);
        if ((c >= u'0' && c <= u'9') || c == u'-' || c == u'.')
            break;
        --end;
    }
    number.truncate(end);
    bool ok = false;
    const double value = number.toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0;
}

// Width and height are read first, since they stand in for a missing view box. With a percentage,
// the value the caller passed in stays in effect.
void ReadSvgViewSize(IElement &root, TSvgViewSize &size)
{
    const QString width = root.GetAttribute(u"width"_s);
    const QString height = root.GetAttribute(u"height"_s);
    if (!width.contains(u'%'))
        size.Width = SvgLeadingDigits(width);
    if (!height.contains(u'%'))
        size.Height = SvgLeadingDigits(height);

    const QString viewBox = root.GetAttribute(u"viewBox"_s);
    if (viewBox.isEmpty()) {
        size.MinX = 0;
        size.MinY = 0;
        size.MaxX = size.Width;
        size.MaxY = size.Height;
    } else {
        const QStringList parts = viewBox.split(u' ');
        const auto part = [&parts](int index) {
            return index < parts.size() ? ReadSvgViewBoxPart(parts.at(index)) : 0.0;
        };
        // The third and fourth parts are extents, turned into edges here: "10 20 100 50" gives
        // MaxX 110 and MaxY 70. Missing parts count as 0.
        size.MinX = part(0);
        size.MinY = part(1);
        size.MaxX = size.MinX + part(2);
        size.MaxY = size.MinY + part(3);
    }

    // One zero side replaces both: width 300 without a height and a view box of 100 by 50 give 100
    // by 50. The attributes keep the exact numbers, the fields are rounded.
    if (size.Width == 0 || size.Height == 0) {
        const double viewBoxWidth = size.ViewBoxWidth();
        const double viewBoxHeight = size.ViewBoxHeight();
        root.SetAttribute(u"width"_s, FormatSvgNumber(viewBoxWidth));
        root.SetAttribute(u"height"_s, FormatSvgNumber(viewBoxHeight));
        // Clamped before the cast, because converting a double outside the int range is undefined.
        size.Width = int(std::clamp<double>(std::round(viewBoxWidth), INT_MIN, INT_MAX));
        size.Height = int(std::clamp<double>(std::round(viewBoxHeight), INT_MIN, INT_MAX));
    } else if (viewBox.isEmpty()) {
        root.SetAttribute(u"viewBox"_s, u"0 0 %1 %2"_s.arg(size.Width).arg(size.Height));
    }
}

TSvgScaleInfo SvgScaleInfo(
    int imageWidth, int imageHeight, int clientWidth, int clientHeight, double scale)
{
    // An empty client area counts as one pixel to keep the divisions defined.
    const double cw = std::max(clientWidth, 1);
    const double ch = std::max(clientHeight, 1);
    const double rw = imageWidth / cw;
    const double rh = imageHeight / ch;
    // The zoom in whole percent, as the renderer reports it.
    const double zoom = std::max(1.0, std::round(scale * 100));
    TSvgScaleInfo info;
    // The side with the larger ratio limits the fit. For 400 by 100 in a 200 by 200 view at scale
    // 1, rw is 2 and rh 0.5, so p is 2 and oy is (400 - 100) / 2 = 150. At scale 2, p drops to 1
    // and the margin stays.
    if (rh < rw) {
        info.p = rw * 100 / zoom;
        info.oy = (ch * rw - imageHeight) / 2;
    } else {
        info.p = rh * 100 / zoom;
        info.ox = (cw * rh - imageWidth) / 2;
    }
    return info;
}

QPointF ClampSvgTranslation(const QPointF &translation, double scale, const TSvgScaleInfo &info,
    int imageWidth, int imageHeight, int clientWidth, int clientHeight)
{
    const double s = scale;
    const double cw = clientWidth;
    const double ch = clientHeight;
    const double W = imageWidth;
    const double H = imageHeight;
    const double p = info.p;
    // At s = 2 and a width of 200, x may range from -200 to 0, so the scaled page always covers
    // the view.
    double tx = std::max(cw * (1 - s), std::min(translation.x(), 0.0));
    double ty = std::max(ch * (1 - s), std::min(translation.y(), 0.0));
    // Leaves before the divisions by W, H and p below.
    if (W <= 0 || H <= 0 || !(p > 0))
        return QPointF(tx, ty);

    if (info.oy > 0) {
        // The drawing fills the width: margins above and below.
        const double m = (ch - cw / W * H) / 2;
        // With 400 by 100 in 200 by 200, m is 75. At s = 5 and p = 0.4, top is -375 and low is
        // -425, so ty stays between them. At s = 2 and p = 1, they are -150 and -50: the drawing
        // is lower than the view and gets centred at ty = -100.
        const double top = -s * m;
        const double low = ch - (m * s + H / p);
        if (top > low)
            ty = std::max(low, std::min(top, ty));
        else
            ty = ch / 2 - (H / 2 / p + m * s);
    } else if (info.ox > 0) {
        // The same calculation with the axes swapped, for margins at the left and right.
        const double m = (cw - ch / H * W) / 2;
        const double left = -s * m;
        const double low = cw - (m * s + W / p);
        if (left > low)
            tx = std::max(low, std::min(left, tx));
        else
            tx = cw / 2 - (W / 2 / p + m * s);
    }

    if (s < 1) {
        // Smaller than the view: centred across the side the margins leave
        // alone too (both sides when the drawing has the view's proportions).
        if (info.oy > 0) {
            tx = (cw - W / p) / 2;
        } else if (info.ox > 0) {
            ty = (ch - H / p) / 2;
        } else {
            tx = (cw - W / p) / 2;
            ty = (ch - H / p) / 2;
        }
    }
    return QPointF(tx, ty);
}

QSizeF SvgPanRectSize(
    double viewBoxWidth, double viewBoxHeight, int viewWidth, int viewHeight, double zoom)
{
    const double vw = viewBoxWidth;
    const double vh = viewBoxHeight;
    double a = vw;
    double b = vh;
    if (vw > 0 && vh > 0) {
        // View pixels per view box unit; the smaller one decides the fit, and the other side shows
        // more than the view box. A 100 by 100 box in a 200 by 100 view gives a = 200, so zoom 4
        // shows 50 by 25.
        const double f = viewWidth / vw;
        const double g = viewHeight / vh;
        // A view without width or height shows the whole view box across.
        if (f > 0 && g > 0) {
            if (f > g)
                a = vw * f / g;
            else
                b = vh * g / f;
        }
    }
    // Written as a negation so that NaN is caught along with zero and negative zooms.
    if (!(zoom > 0))
        return QSizeF(vw, vh);
    return QSizeF(std::min(vw, a / zoom), std::min(vh, b / zoom));
}
