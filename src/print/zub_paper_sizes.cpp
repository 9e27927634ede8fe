#include "print/zub_paper_sizes.h"

#include <array>

namespace
{

struct TPaperSize {
    int width;
    int height;
};

// Codes 1 to 118; the inch sizes rounded to whole tenth-millimetres. The
// reserved codes 48 and 49 print on A4; 91 and 92 are the program's own.
constexpr std::array<TPaperSize, 118> g_papers { {
    { 2159, 2794 }, // 1 Letter
    { 2159, 2794 }, // 2 Letter small
    { 2794, 4318 }, // 3 Tabloid
    { 4318, 2794 }, // 4 Ledger
    { 2159, 3556 }, // 5 Legal
    { 1397, 2159 }, // 6 Statement
    { 1842, 2667 }, // 7 Executive
    { 2970, 4200 }, // 8 A3
    { 2100, 2970 }, // 9 A4
    { 2100, 2970 }, // 10 A4 small
    { 1480, 2100 }, // 11 A5
    { 2500, 3540 }, // 12 B4 (JIS)
    { 1820, 2570 }, // 13 B5 (JIS)
    { 2159, 3302 }, // 14 Folio
    { 2150, 2750 }, // 15 Quarto
    { 2540, 3556 }, // 16 10 x 14 in
    { 2794, 4318 }, // 17 11 x 17 in
    { 2159, 2794 }, // 18 Note
    { 984, 2254 }, // 19 Envelope #9
    { 1048, 2413 }, // 20 Envelope #10
    { 1143, 2635 }, // 21 Envelope #11
    { 1207, 2794 }, // 22 Envelope #12
    { 1270, 2921 }, // 23 Envelope #14
    { 4318, 5588 }, // 24 C size sheet
    { 5588, 8636 }, // 25 D size sheet
    { 8636, 11176 }, // 26 E size sheet
    { 1100, 2200 }, // 27 Envelope DL
    { 1620, 2290 }, // 28 Envelope C5
    { 3240, 4580 }, // 29 Envelope C3
    { 2290, 3240 }, // 30 Envelope C4
    { 1140, 1620 }, // 31 Envelope C6
    { 1140, 2290 }, // 32 Envelope C65
    { 2500, 3530 }, // 33 Envelope B4
    { 1760, 2500 }, // 34 Envelope B5
    { 1760, 1250 }, // 35 Envelope B6
    { 1100, 2300 }, // 36 Envelope Italy
    { 984, 1905 }, // 37 Envelope Monarch
    { 921, 1651 }, // 38 Envelope 6 3/4
    { 3778, 2794 }, // 39 US standard fanfold
    { 2159, 3048 }, // 40 German standard fanfold
    { 2159, 3302 }, // 41 German legal fanfold
    { 2500, 3530 }, // 42 B4 (ISO)
    { 1000, 1480 }, // 43 Japanese postcard
    { 2286, 2794 }, // 44 9 x 11 in
    { 2540, 2794 }, // 45 10 x 11 in
    { 3810, 2794 }, // 46 15 x 11 in
    { 2200, 2200 }, // 47 Envelope invite
    { 2100, 2970 }, // 48 reserved: A4
    { 2100, 2970 }, // 49 reserved: A4
    { 2413, 3048 }, // 50 Letter extra
    { 2413, 3810 }, // 51 Legal extra
    { 2969, 4572 }, // 52 Tabloid extra
    { 2355, 3223 }, // 53 A4 extra
    { 2794, 2159 }, // 54 Letter transverse
    { 2970, 2100 }, // 55 A4 transverse
    { 3048, 2413 }, // 56 Letter extra transverse
    { 2270, 3560 }, // 57 Super A
    { 3050, 4870 }, // 58 Super B
    { 2159, 3223 }, // 59 Letter plus
    { 2100, 3300 }, // 60 A4 plus
    { 2100, 1480 }, // 61 A5 transverse
    { 2570, 1820 }, // 62 B5 (JIS) transverse
    { 3220, 4450 }, // 63 A3 extra
    { 1740, 2350 }, // 64 A5 extra
    { 2010, 2760 }, // 65 B5 (ISO) extra
    { 4200, 5940 }, // 66 A2
    { 4200, 2970 }, // 67 A3 transverse
    { 4450, 3220 }, // 68 A3 extra transverse
    { 2000, 1480 }, // 69 Japanese double postcard
    { 1050, 1480 }, // 70 A6
    { 2400, 3320 }, // 71 Japanese envelope Kaku #2
    { 2160, 2770 }, // 72 Japanese envelope Kaku #3
    { 1200, 2350 }, // 73 Japanese envelope Chou #3
    { 900, 2050 }, // 74 Japanese envelope Chou #4
    { 2794, 2159 }, // 75 Letter rotated
    { 4200, 2970 }, // 76 A3 rotated
    { 2970, 2100 }, // 77 A4 rotated
    { 2100, 1480 }, // 78 A5 rotated
    { 3640, 2570 }, // 79 B4 (JIS) rotated
    { 2570, 1820 }, // 80 B5 (JIS) rotated
    { 1480, 1000 }, // 81 Japanese postcard rotated
    { 1480, 2000 }, // 82 Japanese double postcard rotated
    { 1480, 1050 }, // 83 A6 rotated
    { 3320, 2400 }, // 84 Kaku #2 rotated
    { 2770, 2160 }, // 85 Kaku #3 rotated
    { 2350, 1200 }, // 86 Chou #3 rotated
    { 2050, 900 }, // 87 Chou #4 rotated
    { 1280, 1820 }, // 88 B6 (JIS)
    { 1820, 1280 }, // 89 B6 (JIS) rotated
    { 3048, 2794 }, // 90 12 x 11 in
    { 2350, 1050 }, // 91 the program's own
    { 1050, 2350 }, // 92 the program's own
    { 1460, 2150 }, // 93 PRC 16K
    { 970, 1510 }, // 94 PRC 32K
    { 970, 1510 }, // 95 PRC 32K big
    { 1020, 1650 }, // 96 PRC envelope #1
    { 1020, 1760 }, // 97 PRC envelope #2
    { 1250, 1760 }, // 98 PRC envelope #3
    { 1100, 2080 }, // 99 PRC envelope #4
    { 1100, 2200 }, // 100 PRC envelope #5
    { 1200, 2300 }, // 101 PRC envelope #6
    { 1600, 2300 }, // 102 PRC envelope #7
    { 1200, 3090 }, // 103 PRC envelope #8
    { 2290, 3240 }, // 104 PRC envelope #9
    { 3240, 4580 }, // 105 PRC envelope #10
    { 2150, 1460 }, // 106 PRC 16K rotated
    { 1510, 970 }, // 107 PRC 32K rotated
    { 1510, 970 }, // 108 PRC 32K big rotated
    { 1650, 1020 }, // 109 PRC envelope #1 rotated
    { 1760, 1020 }, // 110 PRC envelope #2 rotated
    { 1760, 1250 }, // 111 PRC envelope #3 rotated
    { 2080, 1100 }, // 112 PRC envelope #4 rotated
    { 2200, 1100 }, // 113 PRC envelope #5 rotated
    { 2300, 1200 }, // 114 PRC envelope #6 rotated
    { 2300, 1600 }, // 115 PRC envelope #7 rotated
    { 3090, 1200 }, // 116 PRC envelope #8 rotated
    { 3240, 2290 }, // 117 PRC envelope #9 rotated
    { 4580, 3240 }, // 118 PRC envelope #10 rotated
} };

} // namespace

bool GetPaperSize(int code, int &width, int &height)
{
    if (code < 1 || code > static_cast<int>(g_papers.size()))
        return false;
    width = g_papers[code - 1].width;
    height = g_papers[code - 1].height;
    return true;
}
