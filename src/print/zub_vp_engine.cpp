/*
 * Builds a document as a list of pages in memory and fills them with drawing objects. The Write
 * methods copy the current font, pen and colour fields into a new object and append it to the page
 * CurrentPage names, so a later change of state does not touch what is already written. The page
 * format works alike: the setters change the engine's fields and the current page together, and
 * AppendPage hands those fields on to the next page. BeginDocument or AppendPage must therefore
 * run before the first Write call. An output gets the pages through the callbacks set in
 * ConnectDevice, which read the live document.
 */
#include "print/zub_vp_engine.h"

#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_files.h"
#include "print/print_logging.h"
#include "print/zub_output_device.h"
#include "print/zub_paper_sizes.h"
#include "ui/zub_mixed_text.h"
#include "ui/zub_translate.h"
#include "viewers/zub_picture_engine.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

// ---------------------------------------------------------------------------
// Named pictures

void TNamedGraphicObject::Assign(const QString &name, const QImage &png, int sizeA, int sizeB)
{
    // The old content goes before the null check, so assigning a null picture to an existing entry
    // leaves a known name without a picture, for which GetAsPng reports sizes of 0.
    Name = name;
    Stream.clear();
    SizeA = 0;
    SizeB = 0;
    IsPng = false;
    if (png.isNull())
        return;
    QBuffer buffer(&Stream);
    buffer.open(QIODevice::WriteOnly);
    png.save(&buffer, "PNG");
    SizeA = sizeA;
    SizeB = sizeB;
    IsPng = true;
}

void TNamedGraphicObject::GetAsPng(QImage &png, int &sizeA, int &sizeB) const
{
    // With an empty stream just the sizes are set; png keeps whatever the caller had in it, so
    // callers have to judge by the sizes.
    sizeA = 0;
    sizeB = 0;
    if (Stream.isEmpty())
        return;
    if (!png.loadFromData(Stream, "PNG")) {
        // kept for the support: the picture that could not be read
        QFile file(MakeTempFileName(u"error.png"_s));
        // Keeping the bytes is best effort: when the file cannot be opened, the warning is still
        // logged and the caller still gets the null image.
        if (file.open(QIODevice::WriteOnly))
            file.write(Stream);
        qCWarning(lcPrint) << "named picture" << Name << "cannot be read, kept in"
                           << file.fileName();
        png = QImage();
    }
    sizeA = SizeA;
    sizeB = SizeB;
}

// ---------------------------------------------------------------------------
// Document

TQKVPEngine::TQKVPEngine()
{
    ResetDefaults();
}

TQKVPEngine::~TQKVPEngine() = default;

// The drawing state and CurrentPage keep their values here. As there are no pages left, Current()
// raises on the next write until a page is appended.
bool TQKVPEngine::Clear()
{
    m_namedGraphics.clear();
    m_pages.Clear();
    PagePrinters.clear();
    CurrentPagePrinter = -1;
    return true;
}

// The order matters: the state is reset before AppendPage because the new page copies its format
// and printer index from the engine's fields. Title and the output settings are not reset and
// carry over from the previous document.
void TQKVPEngine::BeginDocument()
{
    m_pages.Clear();
    PagePrinters.clear();
    CurrentPagePrinter = -1;
    ResetDefaults();
    CurrentPage = 1;
    AppendPage();
}

// Writes the fields directly instead of through the setters, so the format of existing pages is
// not altered. CurrentPage 0 stands for no current page, since PageByNumber counts from 1.
void TQKVPEngine::ResetDefaults()
{
    ResetFont();
    PenWidth = 0;
    CurrentPage = 0;
    PageHeight = 2970;
    PageWidth = 2100;
    Orientation = 1;
    PrinterName.clear();
    Copies = 1;
    BoxTransparent = 1;
    PenColor = Qt::black;
}

// Besides the font this resets the text angle, the line alignment and the brush colour, so a fill
// colour for boxes has to be set after this call. Pen and box transparency stay.
void TQKVPEngine::ResetFont()
{
    CharPitch = 0;
    TextAngle = 0;
    FontBold = false;
    FontItalic = false;
    FontStrikeOut = false;
    FontUnderline = false;
    BrushColor = Qt::white;
    FontName = u"ARIAL"_s;
    FontSize = 10;
    LineAlignment = 0;
    FontColor = Qt::black;
}

void TQKVPEngine::SetTitle(const QString &title)
{
    Title = title;
}

QString TQKVPEngine::PreviewCaption() const
{
    // QString::replace works in place, so it runs on a copy and the document's own title keeps its
    // line breaks.
    QString title = Title;
    return TranslateW(u"!!Druckvorschau"_s) + u" - "_s + title.replace(u"\r\n"_s, u" "_s);
}

// ---------------------------------------------------------------------------
// Page format

void TQKVPEngine::ApplyPageFormat()
{
    // Without a current page nothing happens, yet the setters have already stored their values in
    // the fields. A format set then reaches the next page through AppendPage.
    if (TVPEPage *page = PageByNumber(CurrentPage)) {
        page->PaperKind = PaperKind;
        page->Orientation = Orientation;
        page->Width = PageWidth;
        page->Height = PageHeight;
    }
}

// Puts the orientation back to 1, so a caller wanting another one calls SetOrientation after
// SetPaper, not before.
void TQKVPEngine::SetPaper(int kind)
{
    PaperKind = kind;
    Orientation = 1;
    GetPaperSize(kind, PageWidth, PageHeight);
    ApplyPageFormat();
}

void TQKVPEngine::SetOrientation(int value)
{
    // Width and height swap just on a change of value: going from 1 to 2 turns 2100 x 2970 into
    // 2970 x 2100, and setting 2 again leaves it so. Without the test a repeated call would turn
    // the page back.
    if (value != Orientation)
        std::swap(PageWidth, PageHeight);
    Orientation = value;
    ApplyPageFormat();
}

void TQKVPEngine::SetPageWidth(int value)
{
    PageWidth = value;
    ApplyPageFormat();
}

void TQKVPEngine::SetPageHeight(int value)
{
    PageHeight = value;
    ApplyPageFormat();
}

void TQKVPEngine::AddPagePrinter(const QString &name, const QString &setupFile)
{
    // The first definition of a name wins; a second call with another setup file is ignored.
    if (!HasPagePrinter(name))
        PagePrinters.push_back({ name, setupFile });
}

bool TQKVPEngine::HasPagePrinter(const QString &name) const
{
    return std::any_of(PagePrinters.begin(), PagePrinters.end(),
        [&](const TQKPagePrinter &printer) { return printer.Name == name; });
}

void TQKVPEngine::SetPagePrinter(const QString &name)
{
    // Starting from -1 makes an unknown name select the normal printer. Pages remember an index
    // into PagePrinters, not the name, so entries must not be removed or reordered while pages
    // refer to them.
    CurrentPagePrinter = -1;
    for (int i = 0; i < int(PagePrinters.size()); ++i)
        if (PagePrinters[i].Name == name)
            CurrentPagePrinter = i;
    if (TVPEPage *page = PageByNumber(CurrentPage))
        page->PrinterIndex = CurrentPagePrinter;
}

void TQKVPEngine::GetPagePrinter(int pageNo, QString &name, QString &setupFile) const
{
    name.clear();
    setupFile.clear();
    const TVPEPage *page = PageByNumber(pageNo);
    // PagePrinters is a public field and may have shrunk since the page stored its index, hence
    // the upper bound check as well.
    if (!page || page->PrinterIndex < 0 || page->PrinterIndex >= int(PagePrinters.size()))
        return;
    name = PagePrinters[page->PrinterIndex].Name;
    setupFile = PagePrinters[page->PrinterIndex].SetupFile;
}

void TQKVPEngine::NewPage()
{
    AppendPage();
}

// The new page goes to the end and becomes current, even if an earlier page was being written.
// CurrentPage must be set before ApplyPageFormat, which finds its page by that number.
void TQKVPEngine::AppendPage()
{
    TVPEPage *page = m_pages.Add();
    CurrentPage = m_pages.Count();
    ApplyPageFormat();
    page->PrinterIndex = CurrentPagePrinter;
}

// On false the four output values are left as the caller passed them.
bool TQKVPEngine::GetPageFormat(
    int pageNo, int &paper, int &orientation, int &width, int &height) const
{
    const TVPEPage *page = PageByNumber(pageNo);
    if (!page)
        return false;
    paper = page->PaperKind;
    orientation = page->Orientation;
    width = page->Width;
    height = page->Height;
    return true;
}

// Changes that one page and not the engine's fields, so pages appended later keep the previous
// format.
void TQKVPEngine::SetPageFormat(int pageNo, int paper, int orientation, int width, int height)
{
    if (TVPEPage *page = PageByNumber(pageNo)) {
        page->PaperKind = paper;
        page->Orientation = orientation;
        page->Width = width;
        page->Height = height;
    }
}

// The one place where page numbers from 1 become indexes from 0. Null for a number out of range is
// what lets the format and printer methods ignore missing pages quietly.
TVPEPage *TQKVPEngine::PageByNumber(int pageNo) const
{
    if (pageNo < 1 || pageNo > m_pages.Count())
        return nullptr;
    return m_pages.Item(pageNo - 1);
}

// CurrentPage is public, so a client can set it to an earlier page and write there. Zero or a
// number past the end raises here, before the Write methods create their object.
TVPEPage &TQKVPEngine::Current()
{
    TVPEPage *page = PageByNumber(CurrentPage);
    if (!page)
        throw QKException(u"Kein Dokument begonnen: es gibt keine aktuelle Seite"_s);
    return *page;
}

// ---------------------------------------------------------------------------
// Writing

int TQKVPEngine::WriteTextWithPictures(int left, int top, int right, int bottom,
    const QString &text, int hAlign, int vAlign, bool wordWrap, double lineSpacing)
{
    TVPEPage &page = Current();
    auto object = std::make_unique<TVPEWideStringTextObject>();
    object->Text = text;
    // -1 is a marker and not a coordinate. On a page 2100 wide, left and right both -1 give -100
    // and 2200, thus a Width of 2300. The size comes from the engine's PageWidth and PageHeight,
    // not from the page object.
    if (left == -1)
        left = -100;
    if (top == -1)
        top = -100;
    if (right == -1)
        right = PageWidth + 100;
    if (bottom == -1)
        bottom = PageHeight + 100;
    object->Left = left;
    object->Top = top;
    object->Width = right - left;
    object->Height = bottom - top;
    object->FontName = FontName;
    object->FontSize = FontSize;
    // Values other than 1 and 2 fall back to 0, so 3 is stored as 0 and does not reach the byte
    // field.
    object->LineAlignment = quint8(LineAlignment == 1 || LineAlignment == 2 ? LineAlignment : 0);
    object->HAlign = quint8(hAlign);
    object->VAlign = quint8(vAlign);
    object->WordWrap = wordWrap;
    object->Color = ColorToColorRef(FontColor);
    object->Bold = FontBold;
    object->Underline = FontUnderline;
    object->Italic = FontItalic;
    object->StrikeOut = FontStrikeOut;
    object->Pitch = CharPitch;
    object->Angle = TextAngle;
    object->LineSpacing = lineSpacing;
    page.Add(std::move(object));
    // The result is 0 for any text; a caller that needs the height of the text asks MeasureText.
    return 0;
}

int TQKVPEngine::WriteText(int left, int top, int right, int bottom, const QString &text,
    int hAlign, int vAlign, bool wordWrap, double lineSpacing)
{
    return WriteTextWithPictures(
        left, top, right, bottom, DoubleHashSigns(text), hAlign, vAlign, wordWrap, lineSpacing);
}

// The edges are stored as given: -1 has no special meaning here, unlike in the text methods.
void TQKVPEngine::WriteBox(int left, int top, int right, int bottom)
{
    TVPEPage &page = Current();
    auto object = std::make_unique<TVPEBoxObject>();
    object->Left = left;
    object->Top = top;
    object->Right = right;
    object->Bottom = bottom;
    object->PenWidth = PenWidth;
    object->PenColor = ColorToColorRef(PenColor);
    object->Transparent = BoxTransparent;
    object->BrushColor = ColorToColorRef(BrushColor);
    page.Add(std::move(object));
}

void TQKVPEngine::WriteLine(int x1, int y1, int x2, int y2)
{
    TVPEPage &page = Current();
    auto object = std::make_unique<TVPELineObject>();
    object->X1 = x1;
    object->Y1 = y1;
    object->X2 = x2;
    object->Y2 = y2;
    object->PenWidth = PenWidth;
    object->PenColor = ColorToColorRef(PenColor);
    page.Add(std::move(object));
}

// The object holds the file name and not the picture, so the file has to stay in place as long as
// the document may be drawn or saved.
void TQKVPEngine::WritePicture(
    int left, int top, int right, int bottom, const QString &fileName, int /*flags*/, int turn)
{
    TVPEPage &page = Current();
    auto object = std::make_unique<TVPEPictureObject>();
    object->FileName = fileName;
    object->Turn = turn;
    object->Left = left;
    object->Top = top;
    object->Width = right - left;
    object->Height = bottom - top;
    page.Add(std::move(object));
}

void WritePictureFitted(
    TQKVPEngine &engine, int left, int top, int right, int bottom, const QString &fileName)
{
    PictureEngine picture;
    try {
        if (!picture.LoadFromFile(fileName) || !picture.HasPicture())
            return;
    } catch (const QKException &e) {
        qCWarning(lcPrint) << "picture" << fileName << "cannot be read:" << e.WideMessage();
        return;
    }
    const int w = picture.GetImageWidth();
    const int h = picture.GetImageHeight();
    // The smaller of the two ratios makes both sides fit. A 400 x 200 picture in a 1000 x 600
    // rectangle gives 2.5 and 3, so it becomes 1000 x 500 with 50 free above and below. Small
    // pictures are enlarged too.
    const double s
        = std::min(double(right - left) / w, double(bottom - top) / h);
    // Truncating instead of rounding keeps the picture from growing past the rectangle by one
    // unit.
    const int width = static_cast<int>(std::trunc(w * s));
    const int height = static_cast<int>(std::trunc(h * s));
    const int x = left + (right - left - width) / 2;
    const int y = top + (bottom - top - height) / 2;
    engine.WritePicture(
        x, y, x + width, y + height, fileName, picture.GetBitsPerPixel() == 1 ? 1040 : 16);
}

// ---------------------------------------------------------------------------
// Named pictures

void TQKVPEngine::AddNamedGraphic(const QString &name, const QImage &png, int sizeA, int sizeB)
{
    auto found = std::find_if(m_namedGraphics.begin(), m_namedGraphics.end(),
        [&](const auto &entry) { return entry->Name == name; });
    if (found == m_namedGraphics.end()) {
        m_namedGraphics.push_back(std::make_unique<TNamedGraphicObject>());
        // push_back may move the vector's storage and invalidate found, so the iterator is taken
        // anew.
        found = std::prev(m_namedGraphics.end());
    }
    (*found)->Assign(name, png, sizeA, sizeB);
}

bool TQKVPEngine::HasNamedGraphic(const QString &name) const
{
    return std::any_of(m_namedGraphics.cbegin(), m_namedGraphics.cend(),
        [&](const auto &entry) { return entry->Name == name; });
}

TMixedPictureLoader TQKVPEngine::NamedGraphics() const
{
    // The loader holds a pointer to this engine and looks the name up at each call. It must not
    // outlive the engine, and it sees pictures added after it was made.
    return [this](const QString &name, QImage &bitmap, int &width, int &height) {
        // The arguments change places on purpose: GetNamedGraphic returns the height first and the
        // width second, while the loader's signature has width before height.
        GetNamedGraphic(name, bitmap, height, width);
    };
}

void TQKVPEngine::GetNamedGraphic(
    const QString &name, QImage &bitmap, int &sizeA, int &sizeB) const
{
    sizeA = 0;
    sizeB = 0;
    for (const auto &entry : m_namedGraphics) {
        if (entry->Name == name) {
            entry->GetAsPng(bitmap, sizeA, sizeB);
            return;
        }
    }
}

// ---------------------------------------------------------------------------
// Measuring

QRect TQKVPEngine::MeasureTextWithPictures(const QString &text, const QFont &font,
    double lineSpacing, int maxWidth, bool wordWrap, int hAlign, int vAlign, double pitch,
    int angle) const
{
    // 100 units per millimetre; a point counts as 0.36 mm
    QImage device(1, 1, QImage::Format_RGB32);
    QPainter painter(&device);
    // The font needs a point size, as pointSizeF gives -1 for a font set in pixels. A 10 point
    // font becomes 360 units, which is 3.6 mm.
    TMixedTextFormat format = MixedTextFormatOfFont(font, -(font.pointSizeF() * 36));
    format.HAlign = hAlign;
    format.VAlign = vAlign;
    format.Angle = angle;
    format.Pitch = pitch * 10;
    format.WordWrap = wordWrap;
    format.LineSpacing = lineSpacing;
    // The width limit is converted from tenth-millimetres to the finer units, and the height of
    // 1000000 units, 10 m, is there so that long text is not limited.
    const QRect bounds = MeasureMixedTextBounds(
        painter, QRectF(0, 0, maxWidth * 10.0, 1000000), text, format, NamedGraphics());
    // Back to tenth-millimetres; integer division drops the rest, so 1234 units become 123.
    return QRect(0, 0, bounds.width() / 10, bounds.height() / 10);
}

// Doubles the signs just as WriteText does, so text written with WriteText has to be measured here
// and inline-picture text with the other method.
QRect TQKVPEngine::MeasureText(const QString &text, const QFont &font, double lineSpacing,
    int maxWidth, bool wordWrap, int hAlign, int vAlign, double pitch, int angle) const
{
    return MeasureTextWithPictures(DoubleHashSigns(text), font, lineSpacing, maxWidth, wordWrap,
        hAlign, vAlign, pitch, angle);
}

// ---------------------------------------------------------------------------
// Pages

void TQKVPEngine::ExchangePages(int a, int b)
{
    // Numbers that match no page are ignored by TVPEPages::Exchange.
    m_pages.Exchange(a - 1, b - 1);
}

void TQKVPEngine::DeletePages(int first, int last)
{
    // Going backwards keeps the remaining indexes valid, since each deletion shifts the pages
    // behind it. CurrentPage is not adjusted and afterwards names whatever page stands at that
    // number.
    for (int i = last; i >= first; --i)
        m_pages.Delete(i);
}

void TQKVPEngine::MovePage(int from, int to)
{
    m_pages.Move(from, to);
}

void TQKVPEngine::OffsetPage(int pageNo, int dx, int dy)
{
    if (TVPEPage *page = PageByNumber(pageNo)) {
        for (int i = 0; i < page->Count(); ++i)
            page->Item(i)->Move(dx, dy);
        // Needed because the objects were moved behind the page's back. If the page already has a
        // copy in the spool file, it would otherwise be dropped from memory unwritten and come
        // back at the old position.
        page->Changed();
    }
}

TVPEPageAttachment *TQKVPEngine::GetPageAtEndObject(int pageNo) const
{
    const TVPEPage *page = PageByNumber(pageNo);
    return page ? page->AtEndObject() : nullptr;
}

// Ownership passes in with the call: for a page that does not exist, the attachment is destroyed
// on return.
void TQKVPEngine::SetPageAtEndObject(int pageNo, std::unique_ptr<TVPEPageAttachment> object)
{
    if (TVPEPage *page = PageByNumber(pageNo))
        page->SetAtEndObject(std::move(object));
}

// The callbacks capture this engine, and one of them the device, by address. The engine must live
// as long as the device may call them, and changes to the pages show up without connecting again.
void TQKVPEngine::ConnectDevice(TQKPrinterBasic &device) const
{
    device.OnGetPageCount = [this] { return PageCount(); };
    device.OnDrawPage = [this, &device](int index, QPainter &painter) {
        DrawPage(device, index, painter);
    };
    device.OnGetPageFormat
        = [this](int index, int &paper, int &orientation, int &width, int &height) {
              // The device counts pages from 0 and GetPageFormat from 1. For a missing page the
              // device's values stay as they were.
              GetPageFormat(index + 1, paper, orientation, width, height);
          };
    device.OnGetPage = [this](int index) -> const TVPEPage * {
        return index >= 0 && index < m_pages.Count() ? m_pages.Item(index) : nullptr;
    };
}
