/*
 * Draws the text and picture objects of a print layout on paper through the engine, and paints
 * text objects in the designer through QPainter. Text printing and height measurement use the same
 * inner rectangle and picture registration, and the design view shares the alignment and rotation
 * helpers, so the three agree. A picture passes through preparation, an optional automatic height,
 * the frame and then placement inside it. The fixed graphic first settles its file in PreparePage
 * and prints only after that has finished. The engine is shared and keeps its settings, so font,
 * pen and angle are set before use.
 */
#include "print/zub_print_layout_objects.h"

#include "print/zub_print_layout_logging.h"
#include "print/zub_print_layout_provider.h"
#include "print/zub_print_layout_registry.h"
#include "print/zub_vp_engine.h"

#include "catalogue/zub_value_pictures.h"
#include "catalogue/zub_vis_object.h"
#include "foundation/core/zub_exception.h"
#include "ui/zub_color_theme.h"
#include "ui/zub_mixed_text.h"
#include "ui/zub_translate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace
{

// 0 and 1 exchanged, 2 kept.
int Mirrored(int code)
{
    return code == 0 ? 1 : code == 1 ? 0 : code;
}

// The rectangle less the alignment's inner margins (never the frame).
TPrintRect Shrunk(const TPrintRect &rect, const TPrintPropertyAlign &align)
{
    TPrintRect inner;
    GetInnerRect(rect, nullptr, &align, inner);
    return inner;
}

// Rounds down to the grid, also below zero, where integer division would round towards zero: 47
// with step 20 gives 40, and -5 gives -20. The step must not be 0.
int FloorToMultiple(int value, int step)
{
    return int(std::floor(double(value) / step)) * step;
}

} // namespace

// --- text object -----------------------------------------------------------------------------

TPrintTextObject::TPrintTextObject(TPrintConfigBaseObject *owner)
    : TPrintPageObject(owner)
{
    Font = new TPrintPropertyFont(u"Font"_s, this, u"!!Schriftart"_s);
    Frame = new TPrintPropertyFrame(u"Frame"_s, this, u"!!Rahmen"_s);
    Placement = new TPrintPropertyDimension(u"Placement"_s, this, u"!!Laufweite"_s);
    Option = new TPrintPropertyFlagOption(u"Option"_s, this, u"!!Drehung"_s);
    BackColor = new TPrintPropertyColor(u"BackColor"_s, this, u"!!Hintergrundfarbe"_s);
    FillChar = new TPrintPropertyFillChar(u"FillChar"_s, this, u"!!Füllzeichen"_s);
    WordWrap = new TPrintPropertyBool(u"WordWrap"_s, this, u"!!automatischer Zeilenumbruch"_s);
    // Wrapping is on for a new object. Value and Default are set together so that the two agree.
    WordWrap->Value = true;
    WordWrap->Default = true;
}

// Turns the option's choice 1, 2 or 3 into quarter turns in tenths of a degree, so 2 gives 1800.
// Other values mean unrotated text. LineAlignmentFor and the fill characters compare against
// exactly these numbers.
int TPrintTextObject::GetRotation()
{
    switch (Option->Value()) {
    case 1:
        return 900;
    case 2:
        return 1800;
    case 3:
        return 2700;
    default:
        return 0;
    }
}

int TPrintTextObject::HorzAlign() const
{
    return Align->GetHorzAlign();
}

int TPrintTextObject::VertAlign() const
{
    return Align->GetVertAlign();
}

// Picks the alignment that acts along the direction in which a line runs. After a quarter turn the
// lines run vertically, so the vertical alignment decides; at 1800 and 2700 they run backwards, so
// start and end change places. Horizontal alignment 0 at 1800 thus gives 1, while centred (2)
// stays 2.
int TPrintTextObject::LineAlignmentFor(int rotation) const
{
    switch (rotation) {
    case 900:
        return VertAlign();
    case 1800:
        return Mirrored(HorzAlign());
    case 2700:
        return Mirrored(VertAlign());
    default:
        return HorzAlign();
    }
}

bool TPrintTextObject::Print()
{
    // An object that is not to be printed counts as done, not as failed, and no placement is begun
    // for it.
    if (!IsPrintable())
        return true;
    BeginPlacement();
    PrintTextIn(GetText(), GetPaperRect(), false, true);
    TPrintConfigBaseObject::Print();
    CommitPlacement();
    return true;
}

// Makes the pictures named in the text known to the engine. This has to come before the text is
// measured or written, so both PrintTextIn and GetTextHeight call it. Text without a # is left at
// once, which spares the search for references.
void TPrintTextObject::RegisterInlinePictures(const QString &text)
{
    TQKVPEngine *engine = Engine();
    TPrintDataObjectBase *provider = DataObject();
    if (!engine || !provider || !text.contains(u'#'))
        return;
    QStringList names;
    ListPictureReferences(text, names);
    for (const QString &name : std::as_const(names)) {
        // A name already registered is not fetched again, so a picture used in many texts is
        // loaded once.
        if (engine->HasNamedGraphic(name))
            continue;
        try {
            TQKPng picture;
            int height = 0;
            int width = 0;
            // Height comes before width in this call and in the next one; swapping them in just
            // one place would distort the picture.
            provider->GetVisObject().GetPrintPicture(name, picture, false, height, width);
            engine->AddNamedGraphic(name, picture.Image, height, width);
        } catch (const QKException &e) {
            // A picture that cannot be fetched is logged and skipped, so the remaining pictures
            // and the text itself still print. Its name stays unregistered, so the next call tries
            // again.
            qCWarning(lcPrintLayout).noquote() << "inline picture not found:" << e.WideMessage();
        }
    }
}

// Draws frame and background first and the text over them. With frameOnly the text is left out,
// without withFrame the frame and background are; frameOnly without withFrame draws nothing.
void TPrintTextObject::PrintTextIn(
    const QString &text, const TPrintRect &rect, bool frameOnly, bool withFrame)
{
    TQKVPEngine *engine = Engine();
    if (!engine)
        return;
    TPrintPropertyColor *back = GetBackColor();
    if (withFrame)
        DrawFrame(GetFrame(), rect, *engine, back->Color, back->Transparent);
    if (frameOnly)
        return;

    const TQKPrintFont &font = Font->Font;
    engine->FontName = font.DrawnFamily();
    engine->FontSize = font.Size();
    engine->FontColor = ColorRefToColor(quint32(font.Color()));
    // The style is a set of bits: 1 bold, 2 italic, 4 underlined, 8 struck out. A style of 5 is
    // therefore bold and underlined. Each flag is assigned, not just switched on, so nothing
    // carries over from the text before.
    engine->FontBold = (font.Style() & 1) != 0;
    engine->FontItalic = (font.Style() & 2) != 0;
    engine->FontUnderline = (font.Style() & 4) != 0;
    engine->FontStrikeOut = (font.Style() & 8) != 0;
    engine->CharPitch = GetCharSpacing();
    const int rotation = GetRotation();
    engine->TextAngle = rotation;
    // The text box must not paint over the background that DrawFrame has just laid down.
    engine->BoxTransparent = 1;

    // The frame never narrows the text; only the inner margins do.
    const TPrintRect inner = Shrunk(rect, *Align);
    engine->LineAlignment = LineAlignmentFor(rotation);
    RegisterInlinePictures(text);
    engine->WriteTextWithPictures(EngineLength(inner.Left), EngineLength(inner.Top),
        EngineLength(inner.Right), EngineLength(inner.Bottom), text, HorzAlign(), VertAlign(),
        WordWrap->Value, Font->RowHeight);
    // The fill characters are reckoned along the horizontal axis from a width measured at angle 0,
    // so rotated text gets none.
    if (FillChar->Active && rotation == 0)
        DrawFillChars(text, rect, inner);
    // The angle would otherwise stay in the engine and turn whatever is written next.
    engine->TextAngle = 0;
}

// Repeats the fill character beside the text: after left-aligned text, before right-aligned text,
// not at all for centred text. The positions are multiples of the spacing counted from coordinate
// zero, not from the object's edge, so the characters of objects below one another line up when
// their spacing is equal.
void TPrintTextObject::DrawFillChars(
    const QString &text, const TPrintRect &outer, const TPrintRect &inner)
{
    TQKVPEngine *engine = Engine();
    const int h = HorzAlign();
    // A spacing below one tenth-millimetre would never advance.
    const int s = EngineLength(FillChar->Space);
    if (s < 1 || h == 2)
        return;
    const int v = VertAlign();
    int w = 0;
    // Blank text takes up no width, so it is not measured and the characters can run through the
    // whole field.
    if (!text.trimmed().isEmpty()) {
        w = engine
                ->MeasureTextWithPictures(text, Font->Font.Font(), Font->RowHeight,
                    EngineLength(inner.Right - inner.Left), WordWrap->Value, h, v, GetCharSpacing(),
                    0)
                .width();
    }
    const int top = EngineLength(inner.Top);
    const int bottom = EngineLength(inner.Bottom);
    // Centres one character on x in a box that reaches one spacing to either side, so characters
    // of different widths still sit on the grid.
    const auto printAt = [&](int x) {
        engine->LineAlignment = 2;
        engine->BoxTransparent = 1;
        engine->WriteTextWithPictures(
            x - s, top, x + s, bottom, FillChar->Zeichen, 2, v, false, 1.0);
    };
    if (h == 0) {
        const int g = FloorToMultiple(EngineLength(inner.Left), s);
        // The text's start and its width are both rounded down to the grid, which can lose almost
        // two steps. With s = 20, inner left 47 and w = 130, g is 40 and e is 160, while the text
        // ends at 177. Starting at e + 2 * s = 200 keeps the first character's centre beyond the
        // text.
        const int e = (w / s) * s + g;
        int x = e;
        if (!text.isEmpty())
            x = e + 2 * s;
        else if (EngineLength(outer.Left) > e)
            x = e + s;
        // The outer edge ends the row, so the characters also fill the right inner margin.
        for (; x <= outer.Right; x += s)
            printAt(x);
    } else {
        const int left = EngineLength(outer.Left);
        int x = FloorToMultiple(left, s);
        // Takes the first grid position at or after the left edge: 47 with s = 20 becomes 60,
        // while 60 stays 60.
        if (x < left)
            x += s;
        // Stops half a step short of the text. With inner right 400, w = 130 and s = 20 the last
        // position is 260, and the text begins at 270.
        for (; x <= inner.Right - w - (s / 2); x += s)
            printAt(x);
    }
}

// Gives the height the text needs at the object's present width, inner margins included, or 0
// without an engine. The rectangle is moved to the origin because only its size matters here.
double TPrintTextObject::GetTextHeight()
{
    TQKVPEngine *engine = Engine();
    if (!engine)
        return 0;
    TPrintRect rect = GetPrintRect(false);
    OffsetPrintRect(rect, -rect.Left, -rect.Top);
    const TPrintRect inner = Shrunk(rect, *Align);
    const QString text = GetText();
    // Inline pictures have to be known before measuring, or they could not count towards the
    // height.
    RegisterInlinePictures(text);
    const QRect measured = engine->MeasureTextWithPictures(text, Font->Font.Font(), Font->RowHeight,
        EngineLength(inner.Right - inner.Left), WordWrap->Value, HorzAlign(), VertAlign(),
        GetCharSpacing(), GetRotation());
    // The text was measured inside the margins, so the upper and lower margin are added back. The
    // frame adds nothing, since it does not narrow the text either.
    double margins = 0;
    if (Align->HasMargins())
        margins = EngineLength(Align->Margins.Y) + EngineLength(Align->Margins.Height);
    return measured.height() + margins;
}

// Paints background and text for the designer, shifted by the scroll position. The text is a
// parameter, so DrawDesign can pass its design text instead of the printed one.
void TPrintTextObject::PaintText(TPrintPainter &painter, const QString &text)
{
    QPainter *canvas = painter.Canvas;
    if (!canvas)
        return;
    TPrintRect rect = GetDesignRect();
    TPrintPoint offset;
    painter.GetScrollOffset(offset);
    OffsetPrintRectByPoint(rect, offset);
    const TPrintRect inner = Shrunk(rect, *Align);
    const QRectF pixels(QPointF(painter.XToPixels(inner.Left), painter.YToPixels(inner.Top)),
        QPointF(painter.XToPixels(inner.Right), painter.YToPixels(inner.Bottom)));
    TPrintPropertyColor *back = GetBackColor();
    if (!back->Transparent)
        canvas->fillRect(pixels, ColorRefToColor(quint32(back->Color)));
    // At least one pixel, so that a small zoom cannot bring the font size down to 0.
    TMixedTextFormat format = MixedTextFormatOfFont(
        Font->Font.Font(), std::max(1, painter.ToPixels(Font->Font.Size() * 2.55)));
    // These values come from the same helpers and properties that PrintTextIn uses; a change there
    // has to be followed here, or the design view will differ from the paper.
    format.HAlign = HorzAlign();
    format.VAlign = VertAlign();
    format.Angle = GetRotation();
    format.LineAlignment = LineAlignmentFor(format.Angle);
    format.Pitch = painter.ToPixels(GetCharSpacing());
    format.WordWrap = WordWrap->Value;
    format.LineSpacing = Font->RowHeight;
    format.Color = ColorRefToColor(quint32(Font->Font.Color()));
    DrawMixedText(*canvas, pixels, text, format);
}

// Paints in layers: background and text, then the object's own frame lines, and DrawDesignFrame
// last so that it lies on top.
void TPrintTextObject::DrawDesign(TPrintPainter &painter)
{
    PaintText(painter, DesignText());
    if (QPainter *canvas = painter.Canvas) {
        TPrintRect rect = GetDesignRect();
        TPrintPoint offset;
        painter.GetScrollOffset(offset);
        OffsetPrintRectByPoint(rect, offset);
        const TPrintFrame &frame = GetFrame();
        const auto side = [&](bool drawn, int width, double x1, double y1, double x2, double y2) {
            if (!drawn)
                return;
            // Thin lines keep at least one pixel and so stay visible when zoomed out.
            const int pixels = std::max(1, painter.ToPixels(width));
            QPen pen(Qt::black);
            pen.setWidth(pixels);
            canvas->setPen(pen);
            canvas->drawLine(painter.XToPixels(x1), painter.YToPixels(y1), painter.XToPixels(x2),
                painter.YToPixels(y2));
        };
        // Saving and restoring gives the painter back with the pen it had before.
        canvas->save();
        // A contour frame has one width for all four sides, while a custom frame has a switch and
        // a width for each side. Other kinds draw no lines here.
        if (frame.Kind == fkContour) {
            const int width = frame.LineWidth;
            side(true, width, rect.Left, rect.Top, rect.Right, rect.Top);
            side(true, width, rect.Right, rect.Top, rect.Right, rect.Bottom);
            side(true, width, rect.Left, rect.Bottom, rect.Right, rect.Bottom);
            side(true, width, rect.Left, rect.Top, rect.Left, rect.Bottom);
        } else if (frame.Kind == fkCustom) {
            side(frame.Top.Drawn, frame.Top.Width, rect.Left, rect.Top, rect.Right, rect.Top);
            side(frame.Right.Drawn, frame.Right.Width, rect.Right, rect.Top, rect.Right,
                rect.Bottom);
            side(frame.Bottom.Drawn, frame.Bottom.Width, rect.Left, rect.Bottom, rect.Right,
                rect.Bottom);
            side(frame.Left.Drawn, frame.Left.Width, rect.Left, rect.Top, rect.Left, rect.Bottom);
        }
        canvas->restore();
    }
    DrawDesignFrame(*this, painter);
}

// Prints a text other than the object's own with its font, alignment and fill character in a
// rectangle chosen by the caller. It neither begins nor commits a placement, so that remains with
// the caller.
void PrintTextInRect(
    TPrintTextObject &object, const QString &text, const TPrintRect &rect, bool withFrame)
{
    object.PrintTextIn(text, rect, false, withFrame);
}

// --- drawing object ---------------------------------------------------------------------------

TPrintDrawingObject::TPrintDrawingObject(TPrintConfigBaseObject *owner)
    : TPrintPageObject(owner)
{
    Frame = new TPrintPropertyFrame(u"Frame"_s, this, u"!!Rahmen"_s);
    Scale = new TPrintPropertyBool(u"Scale"_s, this, u"!!Zeichnung einpassen"_s);
    // Pictures smaller than their area are enlarged by default; Value and Default are kept equal.
    Scale->Value = true;
    Scale->Default = true;
    Turn = new TPrintPropertyBool(u"Turn"_s, this, u"!!automatische Zeichnungsdrehung"_s);
    BackColor = new TPrintPropertyColor(u"BackColor"_s, this, u"!!Hintergrundfarbe"_s);
    // Permits the automatic height, which Print works out from the picture's proportions.
    Pos->Position.AutoHeightAllowed = true;
}

TPrintDrawingObject::~TPrintDrawingObject()
{
    FreePrintGear();
}

int TPrintDrawingObject::GetDrawingExtent(const QString &fileName)
{
    return GetPrintGear().GetDrawingExtent(DataObject(), fileName);
}

// Writes a message where the picture would have stood. The pen is set to black because Print has
// already made it white, and the font is reset so that the last text's font does not carry over.
// The caller must have made sure that there is an engine.
void TPrintDrawingObject::PrintMessage(const QString &text)
{
    TQKVPEngine *engine = Engine();
    engine->PenColor = Qt::black;
    engine->ResetFont();
    const TPrintRect rect = GetPaperRect();
    engine->WriteText(EngineLength(rect.Left), EngineLength(rect.Top), EngineLength(rect.Right),
        EngineLength(rect.Bottom), text, 0, 0, true, 1.0);
}

// Prepares the picture for the largest permitted area, then settles the height, and only then
// draws frame and picture. An object not to be printed returns true; no engine, no file name or an
// unusable picture returns false. CommitPlacement is reached only once the picture has been
// written.
bool TPrintDrawingObject::Print()
{
    if (!IsPrintable())
        return true;
    TQKVPEngine *engine = Engine();
    if (!engine)
        return false;
    BeginPlacement();
    double maxHeight = RuntimePos.Height;
    if (RuntimePos.AutoHeight) {
        // With automatic height the object first takes the most it may have, the smaller of its
        // maximum and the space still available: 800 and 500 give 500. The picture's real need is
        // known only after preparation.
        maxHeight = RuntimePos.HeightMax;
        if (TPrintLayoutManager *manager = FindLayoutManager())
            maxHeight = std::min(maxHeight, manager->AvailableHeight(RuntimePos));
        RuntimePos.Height = maxHeight;
    }
    QString file = GetFileName();
    if (file.isEmpty())
        return false;

    TPrintRect area = MakePrintRect(0, 0, RuntimePos.Width, maxHeight);
    GetInnerRect(area, Frame, Align, area);
    QSize size;
    TPrintCropSettings crop;
    GetCropSettings(crop);
    // PrepareDrawing receives the variable file itself, so the name is kept aside for the
    // messages, which should show the drawing the user chose.
    const QString original = file;
    int turn = 0;
    GetPrintGear().PrepareDrawing(DataObject(), GetAutoTurn(), size, crop,
        QSizeF(area.Right - area.Left, area.Bottom - area.Top), file, turn);
    engine->PenWidth = 0;
    engine->PenColor = Qt::white;

    if (!QFile::exists(file)) {
        PrintMessage(TranslateW(u"!!Zeichnung %s nicht gefunden!"_s).replace(u"%s"_s, original));
        return false;
    }
    if (size.width() == 0 || size.height() == 0) {
        const QString text = TranslateW(u"!!Zeichnung %s kann nicht gedruckt werden!"_s) + u"\r\n"_s
            + GetPrintGear().GetLastError();
        PrintMessage(QString(text).replace(u"%s"_s, original));
        return false;
    }
    // Shrinks the height to what the picture needs at this width. With a limit of 500 and a need
    // of 300 the result is 300; a minimum of 350 raises it to 350. The minimum is applied last and
    // so wins even over the available height.
    if (RuntimePos.AutoHeight) {
        const double needed = GetHeightForWidth(size);
        RuntimePos.Height = std::max(RuntimePos.HeightMin, std::min(maxHeight, needed));
    }

    // Fetched only after the height is settled, so that frame and picture use the final size.
    const TPrintRect rect = GetPaperRect();
    DrawFrame(GetFrame(), rect, *engine, BackColor->Color, BackColor->Transparent);
    // DrawFrame works on the same engine and may leave another pen behind, so the pen is set again
    // before the picture.
    engine->PenWidth = 0;
    engine->PenColor = Qt::white;
    engine->TextAngle = 0;
    const TPrintRect picture = PlacePicture(rect, size);
    engine->BoxTransparent = 1;
    engine->WritePicture(EngineLength(picture.Left), EngineLength(picture.Top),
        EngineLength(picture.Right), EngineLength(picture.Bottom), file, 1040, turn);
    engine->PenWidth = 0;
    engine->PenColor = Qt::white;
    CommitPlacement();
    return true;
}

// Places the picture inside frame and margins. One that is too large is always reduced: 800 by 400
// in an area of 400 by 300 becomes 400 by 200. A smaller one is enlarged only if fitting is on,
// otherwise each pixel counts as one unit of length. Scaling changes the size, so the result is
// aligned a second time.
TPrintRect TPrintDrawingObject::PlacePicture(const TPrintRect &area, QSize size)
{
    TPrintRect inner;
    GetInnerRect(area, Frame, Align, inner);
    TPrintRect r = AlignInRect(inner, QSizeF(size));
    if (size.width() > r.Right - r.Left || size.height() > r.Bottom - r.Top) {
        const TPrintRect fitted = FitToRect(r, size);
        r = AlignInRect(inner, QSizeF(fitted.Right - fitted.Left, fitted.Bottom - fitted.Top));
    } else if (GetFitToArea()) {
        const TPrintRect fitted = FitToRect(inner, size);
        r = AlignInRect(inner, QSizeF(fitted.Right - fitted.Left, fitted.Bottom - fitted.Top));
    }
    return r;
}

// Aligns a box in the area and cuts it off at the right and bottom edges. An oversized box starts
// at the left or top edge instead of before it; PlacePicture recognises it because the result is
// smaller than the size asked for.
TPrintRect TPrintDrawingObject::AlignInRect(const TPrintRect &area, const QSizeF &size) const
{
    const double width = size.width();
    const double height = size.height();
    const double areaWidth = area.Right - area.Left;
    const double areaHeight = area.Bottom - area.Top;
    // The alignment numbers a grid of three columns, row by row: 5 gives column 2 and row 1, so
    // right and halfway down. Numbers from 9 on fall into the bottom row.
    const int column = Align->Align % 3;
    const int row = std::min(Align->Align / 3, 2);
    double x = area.Left;
    if (column == 1)
        x = std::max(area.Left + areaWidth / 2 - width / 2, area.Left);
    else if (column == 2)
        x = std::max(area.Right - width, area.Left);
    double y = area.Top;
    if (row == 1)
        y = std::max(area.Top + areaHeight / 2 - height / 2, area.Top);
    else if (row == 2)
        y = std::max(area.Bottom - height, area.Top);
    return MakePrintRect(x, y, std::min(area.Right, x + width), std::min(area.Bottom, y + height));
}

TPrintRect TPrintDrawingObject::FitToRect(const TPrintRect &rect, const QSize &pixels) const
{
    // the picture's size as it lies on the page (turned or not), read once
    // when it was prepared
    const int w = pixels.width();
    const int h = pixels.height();
    // Without a valid size there is no ratio to work out, and dividing by 0 is avoided; the area
    // is returned unchanged.
    if (w <= 0 || h <= 0)
        return rect;
    // The smaller ratio keeps the proportions and lets both sides fit: 800 by 400 in 400 by 300
    // takes 0.5, not 0.75. The result sits at the top left, so the caller still has to align it.
    const double scale = std::min((rect.Right - rect.Left) / w, (rect.Bottom - rect.Top) / h);
    return MakePrintRect(rect.Left, rect.Top, rect.Left + EngineLength(w * scale),
        rect.Top + EngineLength(h * scale));
}

// Works out the height at which the picture fills the available width, plus the upper and lower
// margin. An inner width of 400 and a picture of 800 by 400 give 200, and two margins of 10 make
// it 220. A picture without a size gives 0.
double TPrintDrawingObject::GetHeightForWidth(const QSize &size)
{
    TPrintRect rect = GetPrintRect(false);
    OffsetPrintRect(rect, -rect.Left, -rect.Top);
    TPrintRect inner;
    GetInnerRect(rect, Frame, Align, inner);
    if (size.width() <= 0 || size.height() <= 0)
        return 0;
    double margins = 0;
    if (Align->HasMargins())
        margins = EngineLength(Align->Margins.Y) + EngineLength(Align->Margins.Height);
    return (inner.Right - inner.Left) * size.height() / size.width() + margins;
}

// --- fixed graphic ------------------------------------------------------------------------------

TPrintStaticDrawingObject::TPrintStaticDrawingObject(TPrintConfigBaseObject *owner)
    : TPrintNodeClass(owner)
{
    FileName = new TPrintPropertyGraphic(u"FileName"_s, this, u"!!Datei"_s);
    FileName->FileFilter = u"!!Dateien (*.tif, *.tiff, *.bmp, *.jpg, *.jpeg, *.png)|"
                           u"*.tif;*.tiff;*.bmp;*.jpg;*.jpeg;*.png"_s;
}

// Finds the file for the page anew from the chosen source. A source that yields nothing, or a
// missing provider, leaves the name empty.
void TPrintStaticDrawingObject::PreparePage()
{
    TPrintDrawingObject::PreparePage();
    // Stays false until the source has been read. If a provider call throws, Print then skips the
    // object instead of using a half-prepared one.
    m_ready = false;
    m_file.clear();
    TPrintDataObjectBase *provider = DataObject();
    switch (FileName->SourceTyp) {
    case gsFile:
        if (FileName->IsSingleFile()) {
            m_file = FileName->FileName;
        } else if (provider) {
            const QStringList *languages = provider->GetPrintLanguages();
            const int number = FileName->UserLanguage;
            // The language number counts from 1, so 1 picks the first print language. A number
            // outside the list leaves the file empty.
            if (languages && number >= 1 && number <= languages->size())
                m_file = FileName->Files.GetText(languages->at(number - 1));
        }
        break;
    case gsControlFile:
        if (provider)
            m_file = provider->GetControlFileValue(FileName->FileName);
        break;
    case gsMainDrawing:
        if (provider)
            m_file = provider->GetRootDrawingFile();
        break;
    case gsPlugin:
        if (provider) {
            const QString &source = FileName->FileName;
            // Splits at the first dot only: a.b.c gives a and b.c. Without a dot the whole name is
            // passed with an empty second part.
            const qsizetype dot = source.indexOf(u'.');
            if (dot >= 0)
                m_file = provider->GetPluginFieldValue(source.left(dot), source.mid(dot + 1));
            else
                m_file = provider->GetPluginFieldValue(source, QString());
        }
        break;
    default:
        break;
    }
    m_ready = true;
}

// The result of the drawing's Print is dropped on purpose of the return value here: a missing
// picture leaves its message on the page but is not reported as a failure.
bool TPrintStaticDrawingObject::Print()
{
    if (m_ready)
        TPrintDrawingObject::Print();
    return true;
}

QString TPrintStaticDrawingObject::DisplayName()
{
    return TranslateW(u"!!statische Grafik"_s) + u' ' + Name();
}

// Copies the graphic files into the folder and points this object at the copies, so the object
// itself is changed. Only the file source holds paths of its own; the other sources are left
// alone.
void TPrintStaticDrawingObject::CopyFilesTo(
    const QString &folder, const TPrintCopyFilesCallback &callback)
{
    TPrintDrawingObject::CopyFilesTo(folder, callback);
    if (FileName->SourceTyp != gsFile)
        return;
    QString base = folder;
    // Trailing separators are removed so that exactly one stands between folder and file name.
    while (base.endsWith(u'/') || base.endsWith(u'\\'))
        base.chop(1);
    // Returns the path of the copy, or an empty string on failure, which clears the reference. An
    // empty source is passed over without a message.
    const auto copy = [&](const QString &source) -> QString {
        if (source.isEmpty())
            return QString();
        const QString target = base + u'/' + QFileInfo(source).fileName();
        // A file that already lies in the folder counts as copied. Without this test the removal
        // below would delete the source itself.
        bool copied = QFileInfo(source).absoluteFilePath() == QFileInfo(target).absoluteFilePath()
            && QFile::exists(source);
        if (!copied && QFile::exists(source)) {
            // QFile::copy does not overwrite, so an older file of that name has to go first.
            QFile::remove(target);
            copied = QFile::copy(source, target);
        }
        if (copied)
            return target;
        if (callback)
            callback(
                TranslateW(u"!!Datei %s kann nicht kopiert werden"_s).replace(u"%s"_s, source), 1);
        return QString();
    };
    if (FileName->IsSingleFile()) {
        FileName->FileName = copy(FileName->FileName);
        return;
    }
    TZubMultiSprache &files = FileName->Files;
    for (int i = 0; i < files.Count(); ++i) {
        // Entries are read by index but written by language code, so the code is looked up first.
        const QString code = files.GetLanguage(i);
        files.SetText(code, copy(files.GetTextAt(i)));
    }
}

// --- printer setup ----------------------------------------------------------------------------

TPrintDevSetup::TPrintDevSetup(TPrintConfigBaseObject *owner)
    : TPrintNodeClass(owner)
{
    Setup = new TPrintPropertySetup(u"Setup"_s, this, u"!!Druckereinstellung "_s);
    // The name is not shown for editing, since DisplayName identifies the object by its setup's
    // name instead.
    NameProperty()->Visible = false;
}

QString TPrintDevSetup::DisplayName()
{
    return TranslateW(u"!!Einstellung"_s) + u' ' + GetSetupName();
}

// Registration happens only when this is called; nothing here registers itself at program start.
// The general text and drawing objects are not registered here.
void RegisterLayoutObjectClasses()
{
    RegisterPrintClass<TPrintStaticDrawingObject>(1);
    RegisterPrintClass<TPrintDevSetup>(1);
}
