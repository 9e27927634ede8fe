/*
 * Settles one page's size from the owner's callback, the default paper and the paper table.
 */
#include "print/zub_output_device.h"

#include "print/zub_paper_sizes.h"

#include <utility>

QSize TQKPrinterBasic::GetPageSize(int pageIndex, int defaultPaper) const
{
    if (!OnGetPageFormat)
        return QSize(2100, 2970);
    int paper = PaperNone;
    int orientation = 1;
    int width = 2100;
    int height = 2970;
    OnGetPageFormat(pageIndex, paper, orientation, width, height);
    if (paper == PaperNone)
        paper = defaultPaper == PaperUser ? PaperA4 : defaultPaper;
    // Code 9 with orientation 2 reads 2100 x 2970 and gives 2970 x 2100.
    if (paper != PaperUser && GetPaperSize(paper, width, height) && orientation == 2)
        std::swap(width, height);
    return QSize(width, height);
}
