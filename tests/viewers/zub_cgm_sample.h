#pragma once

// The sample drawing of the CGM tests, written in binary by the test writer
// at the precisions asked; tests/viewers/data/cgm/sample.cgm is its
// clear-text twin. At 100 dpi one VDC unit is one pixel (metric scaling,
// 0.254 mm a unit); the picture is 400 × 300 pixels, y growing upwards.
//
// In a layer: grobject "Bolt" (a red filled square, picture pixels 20-120 ×
// 20-100), "Nut" (a blue hatched rectangle with a larger region, 140-260 ×
// 10-110) and a second "Bolt" (a green polybezier). Outside: a green pie of
// an elliptical arc (the quadrant right of and above (100,100)), restricted
// text in the box 200-300 × 140-160 and a 2 × 2 cell array 300-380 × 200-280
// (red, blue / green, black). A second picture is all black.

#include "zub_cgm_test_writer.h"

namespace zubtest
{

inline QByteArray CgmSample(TCgmWriter w, bool declarePrecisions = true)
{
    const TCgmWriter defaults;
    TCgmWriter d = defaults; // encodes at the defaults until they change
    w.Element(0, 1, TCgmWriter::S("sample"));
    w.Element(1, 1, d.I(4));
    // precisions: each written at the precision in force before it
    if (declarePrecisions) {
        TCgmWriter::TReal realForm = w.Real;
        const auto realPrec = [&d](TCgmWriter::TReal form) {
            switch (form) {
            case TCgmWriter::TReal::Fixed32:
                return d.E(1) + d.I(16) + d.I(16);
            case TCgmWriter::TReal::Fixed64:
                return d.E(1) + d.I(32) + d.I(32);
            case TCgmWriter::TReal::Float32:
                return d.E(0) + d.I(9) + d.I(23);
            case TCgmWriter::TReal::Float64:
                return d.E(0) + d.I(12) + d.I(52);
            }
            return QByteArray();
        };
        w.Raw(QByteArray());
        TCgmWriter head = d;
        head.Element(1, 5, realPrec(realForm));
        head.Element(1, 6, d.I(w.IndexBits));
        head.Element(1, 8, d.I(w.ColourIndexBits));
        head.Element(1, 3, d.E(w.VdcReal ? 1 : 0));
        head.Element(3, 1, d.I(w.VdcIntegerBits));
        head.Element(3, 2, realPrec(w.VdcRealForm));
        // integer precision last: the ones above are written at 16 bits
        head.Element(1, 4, d.I(w.IntegerBits));
        w.Raw(head.Bytes());
    }
    w.Element(1, 2, TCgmWriter::S("test drawing"));
    w.Element(1, 13, TCgmWriter::S("Helvetica") + TCgmWriter::S("Times-Roman"));
    w.Element(0, 3, TCgmWriter::S("one"));
    // the metric scale factor is floating point whatever the real precision
    w.Element(2, 1,
        w.E(1)
            + TCgmWriter::RealAs(0.254,
                w.Real == TCgmWriter::TReal::Float64 ? TCgmWriter::TReal::Float64
                                                     : TCgmWriter::TReal::Float32));
    w.Element(2, 3, w.E(0));
    w.Element(2, 5, w.E(0));
    w.Element(2, 6, w.P(0, 0) + w.P(400, 300));
    w.Element(2, 7, w.CD(255, 255, 255));
    w.Element(0, 4);
    w.Element(5, 34, w.CI(8) + w.CD(200, 0, 0) + w.CD(0, 0, 200) + w.CD(0, 160, 0));
    const auto name = [&w](const char *text) {
        w.Element(9, 1, TCgmWriter::S("name") + w.SDR({ { 14, { TCgmWriter::S(text) } } }));
    };
    w.Element(0, 21, TCgmWriter::S("layer1") + TCgmWriter::S("layer") + w.E(0));
    w.Element(0, 22);
    w.Element(0, 21, TCgmWriter::S("obj1") + TCgmWriter::S("grobject") + w.E(0));
    name("Bolt");
    w.Element(0, 22);
    w.Element(5, 22, w.E(1));
    w.Element(5, 23, w.CI(8));
    w.Element(4, 7, w.P(20, 280) + w.P(120, 280) + w.P(120, 200) + w.P(20, 200));
    w.Element(0, 23);
    w.Element(0, 21, TCgmWriter::S("obj2") + TCgmWriter::S("grobject") + w.E(0));
    name("Nut");
    w.Element(9, 1,
        TCgmWriter::S("region")
            + w.SDR({ { 11, { w.IX(1) } },
                { 16, { w.VDC(140), w.VDC(290), w.VDC(260), w.VDC(190) } } }));
    w.Element(0, 22);
    w.Element(5, 22, w.E(3));
    w.Element(5, 24, w.IX(1));
    w.Element(5, 23, w.CI(9));
    w.Element(4, 11, w.P(150, 280) + w.P(250, 200));
    w.Element(0, 23);
    w.Element(0, 21, TCgmWriter::S("obj3") + TCgmWriter::S("grobject") + w.E(0));
    name("Bolt");
    w.Element(9, 1,
        TCgmWriter::S("linkuri")
            + w.SDR({ { 14,
                { TCgmWriter::S("parts.html"), TCgmWriter::S(""), TCgmWriter::S("_self") } } }));
    w.Element(0, 22);
    w.Element(5, 3, w.VDC(3));
    w.Element(5, 4, w.CI(10));
    w.Element(4, 26, w.IX(2) + w.P(280, 220) + w.P(300, 300) + w.P(360, 140) + w.P(380, 220));
    w.Element(0, 23);
    w.Element(0, 23);
    w.Element(5, 22, w.E(1));
    w.Element(5, 23, w.CI(10));
    w.Element(4, 19,
        w.P(100, 100) + w.P(160, 100) + w.P(100, 140) + w.VDC(1) + w.VDC(0) + w.VDC(0) + w.VDC(1)
            + w.E(0));
    w.Element(5, 14, w.CI(1));
    w.Element(5, 15, w.VDC(20));
    w.Element(5, 10, w.IX(1));
    w.Element(
        4, 5, w.VDC(100) + w.VDC(20) + w.P(200, 140) + w.E(1) + TCgmWriter::S("WIDE TEXT HERE"));
    // cells at the colour index precision, each row on a word boundary
    const auto row = [&w](quint32 a, quint32 b) {
        QByteArray bytes = w.CI(a) + w.CI(b);
        if (bytes.size() % 2)
            bytes.append('\0');
        return bytes;
    };
    QByteArray cells
        = w.P(300, 100) + w.P(380, 20) + w.P(380, 100) + w.I(2) + w.I(2) + w.I(0) + w.E(1);
    if (cells.size() % 2)
        cells.append('\0');
    w.Element(4, 9, cells + row(8, 9) + row(10, 1));
    w.Element(0, 5);
    w.Element(0, 3, TCgmWriter::S("two"));
    w.Element(2, 6, w.P(0, 0) + w.P(400, 300));
    w.Element(0, 4);
    w.Element(5, 22, w.E(1));
    w.Element(4, 11, w.P(0, 0) + w.P(400, 300));
    w.Element(0, 5);
    w.Element(0, 2);
    return w.Bytes();
}

} // namespace zubtest
