#pragma once

// The page objects that put a text or a picture on a page: the text object
// (table cells and data texts derive from it), the drawing object (the
// drawings of the parts-list prints derive from it), the fixed graphic, and
// the printer setup of an output device.
//
// Every drawing is prepared by the print raster view (zub_print_gear.h)
// before it reaches the page engine; the files it makes belong to the run's
// provider.

#include "print/zub_print_gear.h"
#include "print/zub_print_layout_drawing.h"
#include "print/zub_print_layout_page_objects.h"

#include "ui/zub_translate.h"

#include <QSize>

class TPrintTextObject : public TPrintPageObject, public IPrintDesignDrawing
{
public:
    explicit TPrintTextObject(TPrintConfigBaseObject *owner);

    // The text to print.
    virtual QString GetText() = 0;
    virtual const TPrintFrame &GetFrame() { return Frame->Frame; }
    // The engine's character pitch.
    virtual int GetCharSpacing() { return Placement->Value; }
    // 0, 900, 1800 or 2700 tenths of a degree.
    virtual int GetRotation();
    // "[ROT 900]" and the like; empty at 0 degrees.
    virtual QString GetRotationOption() { return Option->GetFlagText(); }
    virtual TPrintPropertyColor *GetBackColor() { return BackColor; }
    // Draws the text in the layout editor.
    virtual void PaintText(TPrintPainter &painter, const QString &text);
    // Puts the text into the rectangle of the current engine page: with
    // frame the background and the frame first; frame only stops there.
    virtual void PrintTextIn(
        const QString &text, const TPrintRect &rect, bool frameOnly, bool withFrame);

    // Always true.
    bool Print() override;
    void DrawDesign(TPrintPainter &painter) override;
    // The height the text needs at the object's width, inner margins included.
    double GetTextHeight();
    // The size the text prints in within the width: the font's, smaller when a
    // word of a wrapped text would not fit its width otherwise.
    int FittingFontSize(const QString &text, int width);

    // The engine's horizontal and vertical codes of the alignment, and the
    // line alignment that follows the rotation.
    int HorzAlign() const;
    int VertAlign() const;
    int LineAlignmentFor(int rotation) const;

    TPrintPropertyFont *Font;
    TPrintPropertyFrame *Frame;
    TPrintPropertyDimension *Placement;
    TPrintPropertyFlagOption *Option;
    TPrintPropertyColor *BackColor;
    TPrintPropertyFillChar *FillChar;
    TPrintPropertyBool *WordWrap;

protected:
    // What the layout editor shows in the object: its display name.
    virtual QString DesignText() { return TranslateW(DisplayName()); }
    // Puts the pictures the text names between "#" into the engine's cache.
    void RegisterInlinePictures(const QString &text);
    void DrawFillChars(const QString &text, const TPrintRect &outer, const TPrintRect &inner);
};

// PrintTextIn of the text object without frame only: how page numbers
// filled in afterwards print with a text object's settings.
void PrintTextInRect(
    TPrintTextObject &object, const QString &text, const TPrintRect &rect, bool withFrame);

class TPrintDrawingObject : public TPrintPageObject
{
public:
    explicit TPrintDrawingObject(TPrintConfigBaseObject *owner);
    // Frees the print raster view.
    ~TPrintDrawingObject() override;

    // The drawing file for the current page.
    virtual QString GetFileName() = 0;
    virtual const TPrintFrame &GetFrame() { return Frame->Frame; }
    virtual bool GetFitToArea() { return Scale->Value; }
    virtual bool GetAutoTurn() { return Turn->Value; }
    // Only subclasses crop.
    virtual void GetCropSettings(TPrintCropSettings &settings) { settings = {}; }

    // True when the drawing was placed or the object does not print on
    // this page; false without a file or for a file that cannot be printed
    // (the message is then on the page).
    bool Print() override;
    // The larger of the drawing's width and height in tenth-millimetres.
    int GetDrawingExtent(const QString &fileName);

    // Where a picture of that size (as it lies on the page) goes in the
    // area.
    TPrintRect PlacePicture(const TPrintRect &area, QSize size);
    // A box of the size placed in the area by the alignment position.
    TPrintRect AlignInRect(const TPrintRect &area, const QSizeF &size) const;
    // A picture of that size scaled into the rectangle (aspect kept).
    TPrintRect FitToRect(const TPrintRect &rect, const QSize &pixels) const;
    // The height the drawing needs at the object's width.
    double GetHeightForWidth(const QSize &size);

    TPrintPropertyFrame *Frame;
    TPrintPropertyBool *Scale;
    TPrintPropertyBool *Turn;
    TPrintPropertyColor *BackColor;

private:
    void PrintMessage(const QString &text);
};

// A fixed picture: a file, a file per print language, a control-file value,
// the drawing of the main assembly or a plug-in value.
class TPrintStaticDrawingObject
    : public TPrintNodeClass<TPrintStaticDrawingObject, TPrintDrawingObject>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintStaticDrawingObject";

    explicit TPrintStaticDrawingObject(TPrintConfigBaseObject *owner);

    void PreparePage() override;
    // Prints as a drawing once prepared; always true.
    bool Print() override;
    QString GetFileName() override { return m_file; }
    QString DisplayName() override;
    // Copies a fixed file (or each language's file) into the folder and
    // points the property at the copy.
    void CopyFilesTo(const QString &folder, const TPrintCopyFilesCallback &callback) override;

    TPrintPropertyGraphic *FileName;

private:
    QString m_file;
    bool m_ready = false;
};

// A named printer setup of an output device.
class TPrintDevSetup : public TPrintNodeClass<TPrintDevSetup, TPrintDeviceObject>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintDevSetup";

    explicit TPrintDevSetup(TPrintConfigBaseObject *owner);

    virtual QString GetSetupName() { return Setup->Name; }
    QString DisplayName() override;

    TPrintPropertySetup *Setup;
};

// Registers the fixed graphic and the printer setup.
void RegisterLayoutObjectClasses();
