/*
 * Turns an SVG text element into a flat list of characters with one cell each. A Collector first
 * walks the DOM, applying white-space rules, and then hands out the x, y, dx and dy values.
 * LayoutSvgText cuts the result into runs of one font, measures each run at a fixed large pixel
 * size and scales the offsets down to user units. It places the cells on a straight baseline or
 * along a path, and shifts each finished chunk by its text-anchor. Character index is the shared
 * key between the stages, so Walk must come before Finish, and Finish before the layout.
 */
#include "viewers/svg/zub_svg_text_layout.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QTextLayout>

#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace
{

// The fallback is static because a reference to it is returned; a local resolver would be gone by
// the time the caller uses it.
const TSvgStyleResolver &Styles(const TSvgTextLayoutContext &context)
{
    static const TSvgStyleResolver plain;
    return context.styles ? *context.styles : plain;
}

// "text" is left out on purpose of the walk: it starts at a text element, and another one nested
// inside is skipped with its content.
bool IsTextContainer(const QString &tag)
{
    return tag == u"tspan" || tag == u"textPath" || tag == u"a";
}

bool IsPreserve(const QDomElement &element)
{
    // The nearest element with a non-empty xml:space decides, so "default" inside a "preserve"
    // parent switches back to collapsing. The climb ends at the document node, for which
    // toElement() gives a null element.
    for (QDomElement e = element; !e.isNull(); e = e.parentNode().toElement()) {
        const QString space = e.attribute(u"xml:space"_s);
        if (!space.isEmpty())
            return space == u"preserve";
    }
    return false;
}

// x and y are optional because an explicit 0 differs from no value: it sets the position and
// starts a new chunk. For dx and dy, 0 and absent mean the same.
struct Positioning {
    std::optional<double> x;
    std::optional<double> y;
    double dx = 0;
    double dy = 0;
    bool HasAny() const { return x || y || dx != 0 || dy != 0; }
};

// Lists that run in parallel, one entry per character. Whoever adds or removes a character must do
// so in chars, preserve and paths alike; positions is sized only in Finish, once the count is
// final.
struct Collected {
    QList<TSvgCharCell> chars;
    QList<bool> preserve;
    QList<Positioning> positions;
    // The nearest textPath around each character (null when none).
    QList<QDomElement> paths;
};

class Collector
{
public:
    Collector(const TSvgTextLayoutContext &context, Collected &out)
        : m_context(context)
        , m_out(out)
    {
    }

    void Walk(const QDomElement &element, const QDomElement &path)
    {
        // Taken before the children are visited, so that the element's range also covers the
        // characters of the elements nested in it.
        const qsizetype first = m_out.chars.size();
        const bool preserve = IsPreserve(element);
        for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
            if (child.isText() || child.isCDATASection()) {
                AddText(child.nodeValue(), element, preserve, path);
            } else if (child.isElement()) {
                const QDomElement e = child.toElement();
                // A skipped element takes its whole subtree with it, so nothing inside it counts
                // as a character when position lists are handed out.
                if (!IsTextContainer(e.tagName()) || Styles(m_context).IsDisplayNone(e))
                    continue;
                // A nested textPath replaces the path for its content; a tspan or a link passes on
                // the path it stands on.
                Walk(e, e.tagName() == u"textPath" ? e : path);
            }
        }
        // Appending after the children puts inner elements before outer ones, the order Finish
        // relies on. A textPath or a link gets no range, so no position values are read from it,
        // but its characters still count in the ranges around it.
        if (element.tagName() == u"text" || element.tagName() == u"tspan")
            m_ranges.append({ element, first, m_out.chars.size() });
    }

    // Drops the blanks at the end that the default white-space handling
    // removes, then gives each character the position values of the text
    // and tspan elements around it (inner elements win).
    void Finish()
    {
        // Only the preserve flag of the last character counts: a blank that came from a preserving
        // element stops the trimming, even inside a text that otherwise collapses blanks.
        while (!m_out.chars.isEmpty() && !m_out.preserve.constLast()
            && m_out.chars.constLast().character == u' ') {
            m_out.chars.removeLast();
            m_out.preserve.removeLast();
            m_out.paths.removeLast();
        }
        const qsizetype count = m_out.chars.size();
        m_out.positions.resize(count);
        // The ranges stand inner elements first; backwards, every element
        // comes before those inside it, which then override its values.
        for (qsizetype r = m_ranges.size() - 1; r >= 0; --r) {
            const Range &range = m_ranges.at(r);
            // Ranges were recorded before the trimming and may reach past the end: "ab " has the
            // range 0 to 3, but only 2 characters are left.
            const qsizetype end = std::min(range.end, count);
            // Lengths are read with the font size of the element that carries the attribute, not
            // that of the character's owner.
            TSvgLengthContext lengths { m_context.viewport, SvgFontSize(range.element, m_context) };
            const auto list = [&](const QString &name, TSvgLengthAxis axis) {
                return ParseSvgLengthList(range.element.attribute(name), axis, lengths);
            };
            const QList<double> xs = list(u"x"_s, TSvgLengthAxis::X);
            const QList<double> ys = list(u"y"_s, TSvgLengthAxis::Y);
            const QList<double> dxs = list(u"dx"_s, TSvgLengthAxis::X);
            const QList<double> dys = list(u"dy"_s, TSvgLengthAxis::Y);
            // Values are counted from the element's first character, nested ones included. With
            // x="0 10 20" on the text and x="5" on a tspan around the second and third characters,
            // the second gets 5 and the third keeps 20.
            for (qsizetype i = range.first; i < end; ++i) {
                const qsizetype k = i - range.first;
                Positioning &p = m_out.positions[i];
                if (k < xs.size())
                    p.x = xs.at(k);
                if (k < ys.size())
                    p.y = ys.at(k);
                if (k < dxs.size())
                    p.dx = dxs.at(k);
                if (k < dys.size())
                    p.dy = dys.at(k);
            }
        }
    }

private:
    struct Range {
        QDomElement element;
        qsizetype first;
        qsizetype end;
    };

    // Works on a copy of each character, so the DOM text stays as it is. Blanks are collapsed
    // against the last character collected, whichever element it came from: "a " followed by a
    // tspan with " b" gives "a b".
    void AddText(const QString &text, const QDomElement &owner, bool preserve, const QDomElement &path)
    {
        for (QChar c : text) {
            if (preserve) {
                if (c == u'\n' || c == u'\r' || c == u'\t')
                    c = u' ';
            } else {
                // A line break vanishes instead of turning into a blank: "a", a break and "b" give
                // "ab". Indentation after the break still leaves one blank.
                if (c == u'\n' || c == u'\r')
                    continue;
                if (c == u'\t')
                    c = u' ';
                // Leading blanks go, and a blank after a blank.
                if (c == u' ' && (m_out.chars.isEmpty() || m_out.chars.constLast().character == u' '))
                    continue;
            }
            // The cell stays empty here; LayoutSvgText fills it in.
            m_out.chars.append({ owner, c, {} });
            m_out.preserve.append(preserve);
            m_out.paths.append(path);
        }
    }

    // Both references are only borrowed: the context and the result must outlive the collector.
    const TSvgTextLayoutContext &m_context;
    Collected &m_out;
    // The text and tspan elements with their characters, each added after
    // the elements inside it.
    QList<Range> m_ranges;
};

// The font is at the measuring size, while ascent and descent are already in user units; scale
// converts advances from the one to the other.
struct FontInfo {
    QFont font;
    double scale = 0;
    double ascent = 0;
    double descent = 0;
    QString key;
};

FontInfo MeasureInfo(const QDomElement &owner, const TSvgTextLayoutContext &context)
{
    FontInfo info;
    const double size = SvgFontSize(owner, context);
    info.font = SvgMeasureFont(owner, context);
    // A font size of 16 gives 16 / 1000 = 0.016, so an advance of 500 measured pixels becomes 8
    // user units.
    info.scale = size / kSvgMeasureSize;
    const QFontMetricsF metrics(info.font);
    info.ascent = metrics.ascent() * info.scale;
    info.descent = metrics.descent() * info.scale;
    // Every measuring font has the same pixel size, so its key cannot tell a size of 12 from one
    // of 16. The real size is appended with 17 digits, enough to tell any two doubles apart.
    info.key = info.font.key() + u'/' + QString::number(size, 'g', 17);
    return info;
}

// The advance offsets of the run's characters at the measuring size: entry
// k is where character k starts, the last entry the end of the run.
QList<double> RunOffsets(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    QTextOption option;
    // Design metrics keep the advances fractional instead of rounded to whole pixels.
    option.setUseDesignMetrics(true);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // One line has to hold the whole run, hence no wrapping and a width far beyond real text.
    if (line.isValid())
        line.setLineWidth(1e9);
    layout.endLayout();
    QList<double> offsets;
    offsets.reserve(text.size() + 1);
    // One entry more than there are characters: "AV" gives three offsets, and the last character's
    // advance is the last entry minus the one before.
    for (qsizetype k = 0; k <= text.size(); ++k)
        offsets.append(line.isValid() ? line.cursorToX(int(k)) : 0);
    // A character inside a cluster (the low half of a surrogate pair) gets
    // no width of its own.
    for (qsizetype k = 1; k < offsets.size(); ++k)
        offsets[k] = std::max(offsets[k], offsets[k - 1]);
    return offsets;
}

// Gives an empty outline when the reference leads nowhere; its length is then 0. Of the two
// attributes, xlink:href wins over href.
QPainterPath TextPathOutline(const QDomElement &textPath, const TSvgTextLayoutContext &context)
{
    // Calling an empty std::function would throw.
    if (!context.resolveReference)
        return {};
    QString reference = textPath.attribute(u"xlink:href"_s);
    if (reference.isEmpty())
        reference = textPath.attribute(u"href"_s);
    const QDomElement target = context.resolveReference(reference);
    if (target.isNull())
        return {};
    const TSvgLengthContext lengths { context.viewport, SvgFontSize(target, context) };
    const QPainterPath outline = SvgShapeOutline(target, lengths);
    // The target's own transform is applied before the length is taken, so a path under scale(2)
    // is twice as long for startOffset and for the characters on it.
    return ParseSvgTransform(target.attribute(u"transform"_s)).map(outline);
}

} // namespace

// A link counts as a container during the walk but not here.
bool IsSvgTextContentTag(const QString &tagName)
{
    return tagName == u"text" || tagName == u"tspan" || tagName == u"textPath";
}

// Climbs the ancestors until one has a size of its own. Relative values are resolved on the way
// back, each against its parent's result; above the root element the size is 16.
double SvgFontSize(const QDomElement &element, const TSvgTextLayoutContext &context)
{
    if (element.isNull())
        return 16;
    const QDomElement parent = element.parentNode().toElement();
    const QString value = Styles(context).Own(element, u"font-size"_s);
    if (value.isEmpty())
        return parent.isNull() ? 16 : SvgFontSize(parent, context);
    const double inherited = parent.isNull() ? 16 : SvgFontSize(parent, context);
    static const std::pair<const char16_t *, double> keywords[] = {
        { u"xx-small", 9 }, { u"x-small", 10 }, { u"small", 13 }, { u"medium", 16 },
        { u"large", 18 }, { u"x-large", 24 }, { u"xx-large", 32 },
    };
    for (const auto &[name, size] : keywords) {
        if (value == QStringView(name))
            return size;
    }
    if (value == u"larger")
        return inherited * 1.2;
    if (value == u"smaller")
        return inherited / 1.2;
    if (value.endsWith(u'%')) {
        // "150%" under a parent size of 20 gives 30; an unreadable percentage leaves 20.
        const std::optional<double> percent = ParseSvgLength(value.chopped(1));
        return percent ? inherited * *percent / 100 : inherited;
    }
    // The inherited size goes in where other callers pass the element's own, since a font size
    // cannot be relative to itself.
    const std::optional<double> size
        = ParseSvgLength(value, TSvgLengthAxis::Other, { context.viewport, inherited });
    // Negative and unreadable sizes fall back to the inherited one. Zero is accepted and yields
    // cells without extent.
    return size && *size >= 0 ? *size : inherited;
}

QFont SvgMeasureFont(const QDomElement &element, const TSvgTextLayoutContext &context)
{
    const TSvgStyleResolver &styles = Styles(context);
    QFont font;
    QStringList families;
    const QString familyList = styles.Computed(element, u"font-family"_s, true);
    for (QString family : familyList.split(u',', Qt::SkipEmptyParts)) {
        family = family.trimmed();
        if (family.size() >= 2
            && ((family.startsWith(u'\'') && family.endsWith(u'\''))
                || (family.startsWith(u'"') && family.endsWith(u'"'))))
            family = family.mid(1, family.size() - 2);
        if (family.isEmpty())
            continue;
        families.append(family);
        // Only the first family sets the style hint: "Arial, sans-serif" sets none, though
        // "sans-serif" stays in the list as a fallback.
        if (families.size() == 1) {
            if (family == u"serif")
                font.setStyleHint(QFont::Serif);
            else if (family == u"sans-serif")
                font.setStyleHint(QFont::SansSerif);
            else if (family == u"monospace")
                font.setStyleHint(QFont::Monospace);
            else if (family == u"cursive")
                font.setStyleHint(QFont::Cursive);
            else if (family == u"fantasy")
                font.setStyleHint(QFont::Fantasy);
        }
    }
    if (!families.isEmpty())
        font.setFamilies(families);
    const QString weight = styles.Computed(element, u"font-weight"_s, true);
    // "bolder" and "lighter" map to fixed weights, whatever weight is inherited.
    if (weight == u"bold" || weight == u"bolder") {
        font.setWeight(QFont::Bold);
    } else if (weight == u"lighter") {
        font.setWeight(QFont::Light);
    } else {
        // "normal", an empty value and numbers outside 1 to 1000, the range QFont takes, end up as
        // the normal weight.
        bool ok = false;
        const int number = weight.toInt(&ok);
        font.setWeight(ok && number >= 1 && number <= 1000 ? QFont::Weight(number) : QFont::Normal);
    }
    const QString style = styles.Computed(element, u"font-style"_s, true);
    font.setStyle(style == u"italic"         ? QFont::StyleItalic
            : style == u"oblique" ? QFont::StyleOblique
                                  : QFont::StyleNormal);
    // Must stay the size MeasureInfo divides by, or all cells would be scaled wrongly.
    font.setPixelSize(kSvgMeasureSize);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QList<TSvgCharCell> LayoutSvgText(const QDomElement &textElement, const TSvgTextLayoutContext &context)
{
    // Climbs to the enclosing text, so a call for a tspan returns the cells of the whole text, not
    // just its own. Without a text element around it the result is empty.
    QDomElement text = textElement;
    while (!text.isNull() && text.tagName() != u"text")
        text = text.parentNode().toElement();
    if (text.isNull())
        return {};

    Collected collected;
    Collector collector(context, collected);
    collector.Walk(text, {});
    collector.Finish();
    QList<TSvgCharCell> &chars = collected.chars;
    const qsizetype count = chars.size();

    // The pen position on the baseline. While a text path is active, x is the distance along that
    // path instead.
    QPointF current(0, 0);
    qsizetype chunkStart = 0;
    double chunkStartX = 0;
    // Moves the characters of the chunk that ends before index end by its
    // text-anchor.
    const auto closeChunk = [&](qsizetype end) {
        // Skips empty chunks and chunks on a text path, which are not anchored.
        if (end <= chunkStart || !collected.paths.at(chunkStart).isNull())
            return;
        // The first character's element decides the anchor for the whole chunk.
        const QString anchor
            = Styles(context).Computed(chars.at(chunkStart).owner, u"text-anchor"_s, true);
        // The width is read from the pen, so a chunk has to be closed before the pen jumps. From
        // 100 to 140 the width is 40, and "middle" moves the cells by -20.
        const double width = current.x() - chunkStartX;
        const double shift = anchor == u"middle" ? -width / 2 : anchor == u"end" ? -width : 0;
        if (shift != 0) {
            for (qsizetype i = chunkStart; i < end; ++i)
                chars[i].cell.translate(shift, 0);
        }
    };

    QDomElement currentPath;
    QPainterPath pathOutline;
    double pathLength = 0;
    QDomElement infoOwner;
    FontInfo info;
    qsizetype i = 0;
    while (i < count) {
        const QDomElement path = collected.paths.at(i);
        if (path != currentPath) {
            closeChunk(i);
            chunkStart = i;
            if (!path.isNull()) {
                // A text path starts its characters at its start offset.
                pathOutline = TextPathOutline(path, context);
                pathLength = pathOutline.length();
                // A percentage refers to the path's length: "50%" of 200 starts at 100.
                const QString offset = path.attribute(u"startOffset"_s).trimmed();
                const double start = offset.endsWith(u'%')
                    ? SvgLength(offset.chopped(1), 0) * pathLength / 100
                    : SvgLength(offset, 0);
                current = QPointF(start, 0);
            } else if (!currentPath.isNull() && pathLength > 0) {
                // After a text path, the text goes on from where it ended.
                const double at = std::clamp(current.x(), 0.0, pathLength);
                // Still uses the outline of the path just left, which is replaced only when
                // another text path begins.
                current = pathOutline.pointAtPercent(pathOutline.percentAtLength(at));
            }
            chunkStartX = current.x();
            currentPath = path;
        }
        const Positioning &p = collected.positions.at(i);
        // An absolute x or y starts a new chunk with its own anchoring; a missing coordinate keeps
        // the pen's value.
        if (p.x || p.y) {
            closeChunk(i);
            chunkStart = i;
            if (p.x)
                current.setX(*p.x);
            if (p.y)
                current.setY(*p.y);
            chunkStartX = current.x();
        }
        // Added after the chunk start is fixed: relative moves shift the characters but open no
        // new chunk.
        current += QPointF(p.dx, p.dy);

        if (chars.at(i).owner != infoOwner) {
            infoOwner = chars.at(i).owner;
            info = MeasureInfo(infoOwner, context);
        }
        // The run: this character and those after it in the same font,
        // without positions of their own and on the same path.
        qsizetype end = i + 1;
        // Remembers the last owner found to match, so that fonts are compared once per element and
        // not for every character.
        QDomElement sameFontOwner = infoOwner;
        while (end < count && !collected.positions.at(end).HasAny()
            && collected.paths.at(end) == path) {
            const QDomElement &owner = chars.at(end).owner;
            if (owner != sameFontOwner) {
                // Runs may cross element borders as long as font and size agree, so a tspan that
                // only changes the colour does not break up the shaping.
                if (MeasureInfo(owner, context).key != info.key)
                    break;
                sameFontOwner = owner;
            }
            ++end;
        }
        QString runText;
        runText.reserve(end - i);
        for (qsizetype k = i; k < end; ++k)
            runText.append(chars.at(k).character);
        // The run is measured as a whole, because kerning and ligatures make a character's advance
        // depend on its neighbours.
        const QList<double> offsets = RunOffsets(runText, info.font);
        for (qsizetype k = i; k < end; ++k) {
            const double x = current.x() + offsets.at(k - i) * info.scale;
            const double advance = (offsets.at(k - i + 1) - offsets.at(k - i)) * info.scale;
            const QRectF cell(x, current.y() - info.ascent, advance, info.ascent + info.descent);
            if (path.isNull()) {
                chars[k].cell = cell;
                continue;
            }
            // Along the path: the cell stands upright on the path's
            // direction at the middle of its advance.
            const double middle = x + advance / 2;
            // A character counts as on the path when the middle of its advance is. Others keep
            // their place in the list with an empty cell, so indexes still match the text.
            if (middle < 0 || middle > pathLength) {
                chars[k].cell = QRectF();
                continue;
            }
            const qreal percent = pathOutline.percentAtLength(middle);
            const QPointF at = pathOutline.pointAtPercent(percent);
            QTransform onPath;
            onPath.translate(at.x(), at.y());
            // QPainterPath counts angles counter-clockwise, while a positive rotation turns
            // clockwise with y pointing down, hence the minus sign.
            onPath.rotate(-pathOutline.angleAtPercent(percent));
            // The cell is centred on the path point, then replaced by the upright rectangle around
            // its rotated shape: 10 by 20 on a vertical stretch becomes 20 by 10.
            chars[k].cell
                = onPath.mapRect(QRectF(-advance / 2, cell.top() - current.y(), advance, cell.height()));
        }
        current.setX(current.x() + offsets.constLast() * info.scale);
        // A run holds at least one character, so the loop always advances.
        i = end;
    }
    // No later character closes the last chunk, so its anchor is applied here.
    closeChunk(count);
    return chars;
}
