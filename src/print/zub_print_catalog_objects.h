#pragma once

// The page objects on the pages of a parts-list type section of catalogue
// layouts: the parts-list table (one row group per entry, the matrix column
// expanded to one column per variant of a product family), the assembly
// drawing (one sheet after the other) and the part-picture gallery (a grid
// of single-part pictures with a text below each). The table feeds the
// keyword data and registers the deferred page references of its cells.

#include "print/zub_print_layout_data_text.h"
#include "print/zub_print_layout_geometry.h"
#include "print/zub_print_partslist_objects.h"

class TPrintDataObjectCatalog;

// Whether the node or one below it is a parts-list table with a matrix column.
bool HasMatrixColumnBelow(TPrintConfigBaseObject &node);

class TPrintStkLstObject : public TPrintNodeClass<TPrintStkLstObject, TPrintViewerStkLstObject>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintStkLstObject";
    using TPrintNodeClass::TPrintNodeClass;

    bool CanBeChildOf(TPrintConfigBaseObject *parent) override;
    int GetDataContext() override { return 3; }
    bool OffersVariantColumns() override { return true; }

    void FillCells(int kind, TPrintTableObjectRows &rows) override;
    void RowsPlaced(int kind, TPrintTableObjectRows &rows) override;
    void ApplyRowFilters(int kind, TPrintTableObjectRows &rows) override;
    int GetSplitCount(int kind) override;
    void SetSplitLimit(int kind, int lines) override;
    void ClearSplitLimit(int kind) override;
    // One column per variant: copies of the first matrix column.
    void PreparePage() override;
    void SkipPage() override;

    // The quantity text of a variant column ("" for 0 or outside the matrix).
    static QString AmountText(double amount);

private:
    TPrintDataObjectCatalog *Catalog();
    const TZubRecord *RecordFor(int kind, const TLineRangeInfo **range);
    void FillAndResolve(TPrintTableObjectRows &rows, int column, const TZubRecord *record,
        const TLineRangeInfo *range);
};

class TPrintStkDrawingObject
    : public TPrintNodeClass<TPrintStkDrawingObject, TPrintViewerDrawingObject>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintStkDrawingObject";
    using TPrintNodeClass::TPrintNodeClass;

    bool CanBeChildOf(TPrintConfigBaseObject *parent) override;
    bool Print() override;
    // A skipped page does not give its drawing back.
    void SkipPage() override { }
    bool HasMoreDrawings() override;
    void ResetSection() override;

    bool FilterFailed = false;
};

class TPrintPartsImagesObject : public TPrintNodeClass<TPrintPartsImagesObject, TPrintPageObject>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintPartsImagesObject";

    explicit TPrintPartsImagesObject(TPrintConfigBaseObject *owner);

    QString DisplayName() override;
    bool CanBeChildOf(TPrintConfigBaseObject *parent) override;
    quint32 GetAllowedFieldKinds(TPrintProperty *textProperty) override;
    quint32 GetDataFieldOptions(TPrintProperty *textProperty) override;
    bool Print() override;
    void SkipPage() override { }
    bool HasMoreDrawings() override { return PicturesLeft(); }
    bool HasMoreRows() override { return false; }
    void GetDataState(int &state, bool &complete, bool &hasData) override;

    // The picture of the current module row into the image; false without.
    virtual bool LoadPicture(QImage &image);
    void SkipToPicture();
    void NextPicture();
    bool PicturesLeft();

    TPrintPropertyFrame *Frame;
    TPrintPropertyInteger *NumOfColumns;
    TPrintPropertyGalleryDirection *Direction;
    TPrintPropertyAlign *PictureAlign;
    TPrintPropertyDimension *PictureHeight;
    TPrintPropertyTextData *PictureText;
    TPrintPropertyFrame *PictureFrame;
    TPrintPropertyColor *PictureBackColor;
    TPrintPropertyFont *TextFont;
    TPrintPropertyDimension *TextPlacement;
    TPrintPropertyDimension *TextHeight;
    TPrintPropertyFlagOption *TextOption;
    TPrintPropertyFillChar *TextFillChar;
    TPrintPropertyBool *TextWordWrap;
    TPrintPropertyAlign *TextAlign;
    TPrintPropertyFrame *TextFrame;
    TPrintPropertyColor *TextBackColor;
    TPrintPropertyTextData *TextText;

private:
    TPrintDataObjectCatalog *Catalog();
};

void RegisterCatalogObjectClasses();
