/*
 * Collects the texts of an SVG drawing as rows of a hotspot table, each with the box of its
 * characters. ReadSvgHotspotSources walks the text elements, gathers the sources of one element in
 * a list, separates boxes that overlap within that list and only then writes the rows. IsPlainSvg
 * answers the question behind the plainSvg flag, which the caller passes in and which decides
 * whether an element counts as a whole or by its tspan children.
 */
#include "viewers/svg/zub_svg_hotspot_sources.h"

#include "viewers/svg/zub_svg_objects.h"
#include "viewers/zub_hotspot_files.h"

#include <cmath>
#include <vector>

using namespace Qt::StringLiterals;

namespace
{

struct TSource {
    QString text;
    TSvgBounds box;
};

bool IsHidden(const std::shared_ptr<ISvgTextContentElement> &element)
{
    // GetStyle returns the value as written after the colon, so "display: none" arrives with a
    // leading blank and needs the trim.
    return element->GetStyle(u"display"_s).trimmed() == u"none"
        || element->GetAttribute(u"display"_s).trimmed() == u"none";
}

void AddSource(
    const std::shared_ptr<ISvgTextContentElement> &element, std::vector<TSource> &sources)
{
    const QString text = element->GetText().trimmed();
    if (text.isEmpty())
        return;
    // The renderer drops the blanks around a text, so the trimmed text's
    // characters are the element's first ones.
    sources.push_back({ text, element->GetCharRangeBounds(0, int(text.size()) - 1) });
}

// Two sources that overlap share the overlap: across when they stand on
// about the same line, else one above the other.
void SplitOverlaps(std::vector<TSource> &sources)
{
    for (size_t i = 0; i < sources.size(); ++i) {
        for (size_t j = i + 1; j < sources.size(); ++j) {
            TSvgBounds &a = sources[i].box;
            TSvgBounds &b = sources[j].box;
            // Boxes that merely touch do not count as overlapping. A box cut for one pair goes
            // into the next comparison with its new edges.
            if (!(b.Left < a.Right && b.Bottom > a.Top && b.Right > a.Left && b.Top < a.Bottom))
                continue;
            const double height = std::max(b.Bottom - b.Top, a.Bottom - a.Top);
            // With heights of 10, bottoms at 100 and 102 differ by less than 2.5 and count as one
            // line.
            if (0.25 * height > std::abs(a.Bottom - b.Bottom)) {
                // A box from 0 to 10 followed by one from 8 to 18 gives w = 1, and both then meet
                // at 9.
                const double w = (a.Right - b.Left) / 2;
                a.Right -= w;
                b.Left += w;
            } else {
                const double w = (a.Bottom - b.Top) / 2;
                a.Bottom -= w;
                b.Top += w;
            }
        }
    }
}

QString Thousandths(double value)
{
    // Rounds to a whole number: 12.3456 becomes "12346".
    return QString::number(value * 1000, 'f', 0);
}

} // namespace

bool IsPlainSvg(const std::shared_ptr<ISvgSvgElement> &root)
{
    if (!root)
        return true;
    for (std::shared_ptr<INode> child = root->GetFirstChild(); child;
         child = child->GetNextSibling()) {
        if (child->GetNodeName() == u"svgmaker:init")
            return false;
    }
    return true;
}

void ReadSvgHotspotSources(
    const std::shared_ptr<ISvgSvgElement> &root, bool plainSvg, THotSpotLinksArray &table)
{
    // Cleared before the root is checked, so a missing root leaves no rows of an earlier drawing.
    table.Clear();
    if (!root)
        return;
    for (const QString &tag : { u"text"_s, u"textPath"_s }) {
        const std::shared_ptr<INodeList> list = root->GetElementsByTagName(tag);
        const int count = list ? list->GetLength() : 0;
        for (int index = 0; index < count; ++index) {
            const auto element = SvgQuery<ISvgTextContentElement>(list->Item(index));
            if (!element || IsHidden(element))
                continue;
            std::vector<TSource> sources;
            if (plainSvg) {
                AddSource(element, sources);
            } else {
                for (std::shared_ptr<INode> child = element->GetFirstChild(); child;
                     child = child->GetNextSibling()) {
                    if (child->GetNodeName() != u"tspan")
                        continue;
                    if (const auto span = SvgQuery<ISvgTextContentElement>(child))
                        AddSource(span, sources);
                }
            }
            SplitOverlaps(sources);
            for (const TSource &source : sources) {
                table.AddSenRow(source.text, u"N"_s, Thousandths(source.box.Left),
                    Thousandths(source.box.Top), Thousandths(source.box.Right),
                    Thousandths(source.box.Bottom));
            }
        }
    }
}
