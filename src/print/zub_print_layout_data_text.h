#pragma once

// Page texts whose content comes from data: the data text, a text object
// whose text is a data-bound text, and the form field, which prints one
// character per box of a row of boxes.
//
// A text that shows the page number or the page count cannot print before
// the run knows all its pages: it leaves a deferred fill-in with the
// provider, which prints it into its page after the pass. A text with
// fields that are known only when its page is finished (pictures of the
// IMAGES table, plug-in fields the plug-in fills late) prints when the page
// is finished, after every other object of the page.

#include "print/zub_print_layout_objects.h"
#include "print/zub_print_layout_provider.h"
#include "print/zub_print_layout_text_data.h"

#include <vector>

class TPrintPropertyFormularFieldStyle;

class TPrintDataTextObject : public TPrintNodeClass<TPrintDataTextObject, TPrintTextObject>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintDataTextObject";

    explicit TPrintDataTextObject(TPrintConfigBaseObject *owner);

    // The data-bound text for the provider's print language.
    QString GetText() override;
    // Fills the fields that are known now; whether the object prints on this page.
    void PreparePage() override;
    // Prints the text unless it has page or late fields; always true.
    bool Print() override;
    // Late fields print now; page fields leave their fill-in.
    void PageFinished() override;
    // A run starts and ends without a fill-in copy of an earlier one.
    void BeginRun() override;
    void EndRun() override;
    QString DisplayName() override;
    bool AllowsHigherLevelLookup() override;
    quint32 GetAllowedFieldKinds(TPrintProperty *textProperty) override;

    // Hands the deferred fill-in of the current page to the provider.
    virtual void RegisterFillIn();

    // A function field "Page" or "AllPages".
    bool HasPageFields() const;
    // A field of the IMAGES table, or a plug-in field that its plug-in fills
    // when the page is finished.
    bool IsLateField(const TPrintPropertyTextDataField &field) const;
    bool HasLateFields() const;
    // Fills the fields whose lateness is late through the provider.
    void FillFields(bool late);

    TPrintPropertyTextData *Text;

protected:
    // The fill-in for the page and rectangle, holding a copy of the object.
    virtual std::unique_ptr<TAfterPrintObject> NewFillIn(const TPrintRect &rect, int page);
    // The copy a fill-in holds: the previous fill-in's where the object
    // differs from it in nothing but its page fields (which each fill-in
    // sets itself), so that a footer on every page of a long print keeps one
    // copy instead of one a page.
    std::shared_ptr<TPrintDataTextObject> FillInCopy();

private:
    QString FillInKey() const;

    std::shared_ptr<TPrintDataTextObject> m_fillInCopy;
    QString m_fillInKey;
};

// The form field: one character per box; the boxes' lines come from the
// form-field style.
class TPrintDataTextFormularObject
    : public TPrintNodeClass<TPrintDataTextFormularObject, TPrintDataTextObject>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintDataTextFormularObject";

    explicit TPrintDataTextFormularObject(TPrintConfigBaseObject *owner);

    void PaintText(TPrintPainter &painter, const QString &text) override;
    void PrintTextIn(
        const QString &text, const TPrintRect &rect, bool frameOnly, bool withFrame) override;
    QString DisplayName() override;

    TPrintPropertyFormularFieldStyle *FormularFieldOptions;

protected:
    std::unique_ptr<TAfterPrintObject> NewFillIn(const TPrintRect &rect, int page) override;
    // The design shows the empty boxes.
    QString DesignText() override { return QString(); }
};

// The deferred fill-in of a data text: an ownerless copy of the object
// (independent of later changes to the layout) and where it printed.
class TAfterPrintDataTextObjectObject : public TAfterPrintObject
{
public:
    // The pages one fill-in takes on at most: the fill-ins' progress and
    // the check for cancelling go on between them.
    static constexpr int MaxPages = 64;

    TAfterPrintDataTextObjectObject(
        std::shared_ptr<TPrintDataTextObject> copy, const TPrintRect &rect, qint32 page);
    ~TAfterPrintDataTextObjectObject() override;

    // Fills the page fields for each of the fill-in's pages and prints the
    // text into it, in the order of the pages taken on.
    void Fill(TPrintConfigBaseObject *layout, TQKVPEngine *engine) override;
    void PageMoved(int from, int to) override;
    // The same copy of the same kind of text at the same place.
    bool JoinPageOf(const TAfterPrintObject &next) override;
    bool HasPage(int page) const override;
    bool DropPages(int first, int last) override;

    const TPrintDataTextObject &Copy() const { return *m_copy; }
    const TPrintRect &Rect() const { return m_rect; }
    // Page and the pages taken on after it.
    std::vector<qint32> Pages() const;

private:
    void FillPage(int page, TPrintConfigBaseObject *layout);

    // shared with the other fill-ins of the same text (see FillInCopy)
    std::shared_ptr<TPrintDataTextObject> m_copy;
    TPrintRect m_rect;
    // the pages taken on after Page
    std::vector<qint32> m_laterPages;
};

// The fill-in of a form field; its copy prints as a form field.
class TAfterPrintDataTextFormularObjectObject : public TAfterPrintDataTextObjectObject
{
public:
    using TAfterPrintDataTextObjectObject::TAfterPrintDataTextObjectObject;
};

// Registers the data text and the form field.
void RegisterDataTextClasses();
