#pragma once

// An output device of the page engine: it asks its owner for the pages and
// their formats through callbacks and converts tenth-millimetres into its
// own device units.

#include <QSize>

#include <functional>

class QPainter;
class TVPEPage;

class TQKPrinterBasic
{
public:
    virtual ~TQKPrinterBasic() = default;

    // Set by the owner.
    std::function<int()> OnGetPageCount;
    // Draws the page (index from 0) onto the painter.
    std::function<void(int pageIndex, QPainter &painter)> OnDrawPage;
    // The page's paper code (-1 none), orientation (1 portrait, 2 landscape),
    // width and height in tenth-millimetres.
    std::function<void(int pageIndex, int &paperKind, int &orientation, int &width, int &height)>
        OnGetPageFormat;
    std::function<const TVPEPage *(int pageIndex)> OnGetPage;

    virtual bool IsPreview() const { return false; }
    // Device units per inch.
    virtual int ResolutionX() const = 0;
    virtual int ResolutionY() const = 0;
    virtual double ConvertX(double value) const { return value * ResolutionX() / 254.0; }
    virtual double ConvertY(double value) const { return value * ResolutionY() / 254.0; }
    // The page's size in tenth-millimetres: the paper table's size of its
    // code (default paper for a page without one), turned for landscape, or
    // its own size for a paper of the user's own.
    virtual QSize GetPageSize(int pageIndex, int defaultPaper) const;

    // 0 without callback.
    int GetPageCount() const { return OnGetPageCount ? OnGetPageCount() : 0; }
};

// A device of a fixed resolution: a picture of a page, or the preview.
class TQKPrinterCanvas : public TQKPrinterBasic
{
public:
    TQKPrinterCanvas(int resolutionX, int resolutionY, bool preview = false)
        : m_resolutionX(resolutionX)
        , m_resolutionY(resolutionY)
        , m_preview(preview)
    {
    }
    bool IsPreview() const override { return m_preview; }
    int ResolutionX() const override { return m_resolutionX; }
    int ResolutionY() const override { return m_resolutionY; }

private:
    int m_resolutionX;
    int m_resolutionY;
    bool m_preview;
};
