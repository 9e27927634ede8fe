#pragma once

// Everything that prints on a page: the page object base with its design
// position and its place on the current page, and the band, a group of
// page objects with an area of its own. Objects find their place through
// the layout manager of the page or band they sit in: docked objects take
// an edge of the free area, objects with automatic height grow down to the
// limit.

#include "print/zub_print_layout_structure.h"

class TPrintPageObject : public TPrintPropertyObject
{
public:
    explicit TPrintPageObject(TPrintConfigBaseObject *owner);

    // Whether the object prints on the current page: its filter, its page
    // side, and every page object above it.
    bool IsPrintable();
    // The manager of the page or band the object sits in; none otherwise.
    TPrintLayoutManager *FindLayoutManager() const;
    // The layout step: a docked object's design position becomes its docked place.
    void PlaceIn(TPrintLayoutManager *manager) override;
    // Where the object goes on the current page (without taking the space).
    virtual void BeginPlacement();
    // Takes the space of the placed object.
    virtual void CommitPlacement();

    TPrintRect GetDesignRect();
    TPrintRect GetDesignRectRelative();
    // With useMaximumHeight an object with automatic height counts with its
    // largest height.
    virtual TPrintRect GetPrintRect(bool useMaximumHeight);
    virtual TPrintRect GetPrintRectRelative();
    // The rectangle on the engine page: moved by the page margins of the
    // current side, its left and right edges kept on the paper.
    TPrintRect GetPaperRect();

    // Placed on the current page.
    bool Printed = false;
    // Where the object prints on the current page.
    TPrintPosition RuntimePos;

    TPrintPropertyPosition *Pos;
    TPrintPropertyAlign *Align;
    TPrintPropertyRowFilter *Filter;
    TPrintPropertySatz *PrintOnPages;

protected:
    TPrintConfigBaseObject *Ancestor() const { return GetParent(); }
};

class TPrintBand : public TPrintNodeClass<TPrintBand, TPrintPageObject>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintBand";

    explicit TPrintBand(TPrintConfigBaseObject *owner);

    QString DisplayName() override;
    bool AcceptsChildClass(const QString &className) override;
    void GetDesignOrigin(TPrintPoint &point) override;
    void GetPrintOrigin(TPrintPoint &point) override;
    void GetDesignBounds(TPrintRect &rect) override;
    void GetPrintBounds(TPrintRect &rect) override;
    void ResetSection() override;
    bool HasMoreData() override;
    bool HasMoreDrawings() override;
    bool HasMoreRows() override;
    void PageFinished() override;
    void Arrange() override;
    void AdjustSize() override;
    bool Print() override;

    // The band did not fit and wants the page printed again.
    bool Pending = false;
    TPrintLayoutManager LayoutManager;

    TPrintPropertyFont *Font;
    TPrintPropertyBandDataControl *BandDataControl;
};
