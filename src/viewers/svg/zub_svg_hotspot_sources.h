#pragma once

// The hotspot sources of an SVG drawing: the position numbers printed in it,
// each with the box of its characters, as rows of a hotspot table.
//
// Texts count from every "text" and then every "textPath" element, in
// document order, unless the element itself is hidden by "display" "none"
// (its style property or its attribute). In a plain drawing the element is
// one source; in a drawing of our own SVG writer (marked by an
// "svgmaker:init" child of the root) each of its "tspan" children is one.
// Sources of one element that overlap are split between them. Coordinates
// are thousandths of the drawing's user units; the link type is "N".

#include <memory>

class ISvgSvgElement;
class THotSpotLinksArray;

// True unless the root has a child named "svgmaker:init".
bool IsPlainSvg(const std::shared_ptr<ISvgSvgElement> &root);

// Empties the table, then adds the sources found below the root (none
// without a root).
void ReadSvgHotspotSources(
    const std::shared_ptr<ISvgSvgElement> &root, bool plainSvg, THotSpotLinksArray &table);
