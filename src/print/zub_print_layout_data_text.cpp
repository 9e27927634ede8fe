/*
 * Prints text objects whose fields are not all known while the page is being laid out. Ordinary
 * fields are filled in PreparePage and drawn by Print; fields that depend on the rest of the page
 * wait for PageFinished; page numbers and page totals wait for fill-ins, which hold a shared copy
 * of the object and draw it on its pages later. The form field reuses this course and changes only
 * the drawing, one character per box. Its print and design paths share the same box geometry.
 */
#include "print/zub_print_layout_data_text.h"

#include "print/zub_print_layout_logging.h"
#include "print/zub_print_layout_page_control.h"
#include "print/zub_print_layout_registry.h"
#include "print/zub_print_layout_structure.h"
#include "print/zub_print_layout_text_data.h"
#include "print/zub_vp_engine.h"

#include "model/zub_catalogue_schema.h"
#include "plugins/zub_plugin_manager.h"
#include "ui/zub_mixed_text.h"

#include <QPainter>

#include <algorithm>
#include <typeinfo>

using namespace Qt::StringLiterals;

namespace
{

// "[name]" with at least one character between the brackets: the name.
bool StripBrackets(const QString &part, QString &name)
{
    // The shortest match is "[a]", which gives "a"; "[]" is refused. On false the name is left
    // untouched.
    if (part.size() < 3 || !part.startsWith(u'[') || !part.endsWith(u']'))
        return false;
    name = part.mid(1, part.size() - 2);
    return true;
}

// The box of a form field's character i within the inner rectangle.
struct TFormBoxes {
    // Left and Top belong to the first box; box i starts at Left + i * Width.
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
    int Count = 0;
};

// Alignment 1 pushes the row to the right or bottom, 2 centres it, anything else leaves it at the
// left or top. Six boxes of 50 in an inner width of 500 take 300, so centring starts them at 100
// and right alignment at 200. A row wider than the rectangle gets a negative offset when centred
// or right-aligned.
TFormBoxes PlaceBoxes(
    const TPrintPropertyFormularFieldStyle &style, const TPrintRect &inner, int horz, int vert)
{
    TFormBoxes boxes;
    boxes.Count = style.GetCellCount();
    boxes.Width = style.Width;
    boxes.Height = style.Height;
    const double total = boxes.Count * boxes.Width;
    const double innerWidth = inner.Right - inner.Left;
    const double innerHeight = inner.Bottom - inner.Top;
    double x = 0;
    if (horz == 1)
        x = innerWidth - total;
    else if (horz == 2)
        x = (innerWidth - total) / 2;
    double y = 0;
    if (vert == 1)
        y = innerHeight - boxes.Height;
    else if (vert == 2)
        y = (innerHeight - boxes.Height) / 2;
    boxes.Left = inner.Left + x;
    boxes.Top = inner.Top + y;
    return boxes;
}

// The four line rectangles of box i: the outer lines of the row lie
// inside its first and last box, the lines between boxes are centred on
// their edge. Widths below 1 draw nothing.
template <class Emit>
void BoxLines(const TPrintPropertyFormularFieldElement &cell, const TPrintRect &box, bool first,
    bool last, Emit emit)
{
    // Integer halves that always add up to the full width: a line of 3 on edge 100 runs from 99 to
    // 102.
    const auto centred = [](double edge, int width, double &from, double &to) {
        from = edge - width / 2;
        to = edge + (width - width / 2);
    };
    if (cell.LineLeft > 0) {
        const int w = std::max(1, cell.LineLeft);
        double from = box.Left, to = box.Left + w;
        // Only the row's first left line stays inside its box. Elsewhere this box's left line and
        // its neighbour's right line are centred on the same edge, so they overlap and do not lie
        // side by side.
        if (!first)
            centred(box.Left, w, from, to);
        emit(TPrintRect { from, box.Top, to, box.Bottom });
    }
    if (cell.LineRight > 0) {
        const int w = std::max(1, cell.LineRight);
        double from = box.Right - w, to = box.Right;
        if (!last)
            centred(box.Right, w, from, to);
        emit(TPrintRect { from, box.Top, to, box.Bottom });
    }
    if (cell.LineTop > 0)
        emit(TPrintRect { box.Left, box.Top, box.Right, box.Top + std::max(1, cell.LineTop) });
    if (cell.LineBottom > 0)
        emit(TPrintRect {
            box.Left, box.Bottom - std::max(1, cell.LineBottom), box.Right, box.Bottom });
}

// The part of the rectangle inside the clip; false when nothing is left.
bool Clip(const TPrintRect &rect, const TPrintRect &clip, TPrintRect &out)
{
    // The output is written even when the answer is false, so it may then be an inverted
    // rectangle. Rectangles that merely touch count as nothing left.
    out.Left = std::max(rect.Left, clip.Left);
    out.Top = std::max(rect.Top, clip.Top);
    out.Right = std::min(rect.Right, clip.Right);
    out.Bottom = std::min(rect.Bottom, clip.Bottom);
    return out.Right > out.Left && out.Bottom > out.Top;
}

TPrintRect InnerOf(const TPrintRect &rect, const TPrintPropertyAlign &align)
{
    TPrintRect inner;
    GetInnerRect(rect, nullptr, &align, inner);
    return inner;
}

} // namespace

// --- data text --------------------------------------------------------------------------------

TPrintDataTextObject::TPrintDataTextObject(TPrintConfigBaseObject *owner)
    : TPrintNodeClass(owner)
{
    Text = new TPrintPropertyTextData(u"Text"_s, this, u"!!Text"_s);
    Text->SetTables(
        { ZubTable::KATALOG.toString(), ZubTable::MAT.toString(), ZubTable::PREISE.toString() });
    Pos->Position.AutoHeightAllowed = true;
}

QString TPrintDataTextObject::GetText()
{
    // Without a data provider the text is resolved without any print language.
    TPrintDataObjectBase *provider = DataObject();
    if (!provider)
        return Text->ResolveText(nullptr, QString());
    return Text->ResolveText(provider->GetPrintLanguages(), provider->GetPrintLanguage());
}

void TPrintDataTextObject::PreparePage()
{
    // Only the fields that are not late are filled here, before the base class prepares the page;
    // PageFinished fills the others.
    FillFields(false);
    TPrintTextObject::PreparePage();
}

bool TPrintDataTextObject::Print()
{
    if (!IsPrintable())
        return true;
    BeginPlacement();
    // The text's height is capped by the position's maximum and by the space the layout manager
    // still has, but never goes below the minimum. With a minimum of 50 and a text of 150, 120
    // available gives 120, and 30 available gives 50.
    if (RuntimePos.AutoHeight) {
        double maximum = RuntimePos.HeightMax;
        if (TPrintLayoutManager *manager = FindLayoutManager())
            maximum = std::min(maximum, manager->AvailableHeight(RuntimePos));
        RuntimePos.Height = std::max(RuntimePos.HeightMin, std::min(maximum, GetTextHeight()));
    }
    // A text with page or late fields only takes up its space here, its height measured from the
    // values known so far; the drawing follows later.
    if (!HasPageFields() && !HasLateFields())
        PrintTextIn(GetText(), GetPaperRect(), false, true);
    // Committed last, when the height is final.
    CommitPlacement();
    return true;
}

void TPrintDataTextObject::BeginRun()
{
    // The cached copy is not carried from one run to the next. Fill-ins already registered share
    // ownership of it, so dropping it here does not destroy a copy they still need.
    m_fillInCopy.reset();
    TPrintTextObject::BeginRun();
}

void TPrintDataTextObject::EndRun()
{
    m_fillInCopy.reset();
    TPrintTextObject::EndRun();
}

void TPrintDataTextObject::PageFinished()
{
    if (IsPrintable()) {
        // Late fields must be filled before RegisterFillIn, because both the key and the copy made
        // there take over the field values.
        FillFields(true);
        if (HasPageFields())
            RegisterFillIn();
        if (HasLateFields())
            PrintTextIn(GetText(), GetPaperRect(), false, true);
    }
    TPrintTextObject::PageFinished();
}

QString TPrintDataTextObject::DisplayName()
{
    return TranslateW(u"!!Textfeld"_s) + u' ' + Name();
}

bool TPrintDataTextObject::AllowsHigherLevelLookup()
{
    auto *root = dynamic_cast<TPrintConfigBase *>(FindLayoutRoot(this));
    // A root that is no TPrintConfigBase, or no root at all, means no lookup.
    return root && root->DataTextsAllowHigherLevelLookup();
}

quint32 TPrintDataTextObject::GetAllowedFieldKinds(TPrintProperty *)
{
    return LayoutRootFieldKinds(this);
}

void TPrintDataTextObject::RegisterFillIn()
{
    TPrintDataObjectBase *provider = DataObject();
    if (!provider)
        return;
    // Rectangle and page number are taken now, while this page is current; the fill-in draws by
    // them after the object has moved on.
    provider->AddAfterPrintObject(NewFillIn(GetPaperRect(), provider->GetCurrentPage()));
}

std::unique_ptr<TAfterPrintObject> TPrintDataTextObject::NewFillIn(const TPrintRect &rect, int page)
{
    return std::make_unique<TAfterPrintDataTextObjectObject>(FillInCopy(), rect, page);
}

QString TPrintDataTextObject::FillInKey() const
{
    // what the copy prints besides its properties and the page fields: the
    // other fields' values and the object's place
    QString key;
    const TPrintPosition &position = Pos->Position;
    key += QString::number(position.X) + u' ' + QString::number(position.Y) + u' '
        + QString::number(position.Width) + u' ' + QString::number(position.Height);
    for (int i = 0; i < Text->GetFieldCount(); ++i) {
        const TPrintPropertyTextDataField &field = *Text->GetField(i);
        // These values differ from page to page. Including them would give each page a key of its
        // own and so prevent the sharing of one copy.
        if (IsFunctionField(field, u"Page") || IsFunctionField(field, u"AllPages"))
            continue;
        // The separators keep neighbouring values apart: without them "ab" and "c" would give the
        // same key as "a" and "bc".
        key += QChar(0x1F) + field.DbValue.Text + QChar(0x1E) + field.DbValue.SourceField;
    }
    return key;
}

std::shared_ptr<TPrintDataTextObject> TPrintDataTextObject::FillInCopy()
{
    QString key = FillInKey();
    // A new copy is made only when the field values, the place or the properties changed since the
    // last one. An unchanged footer on 500 pages therefore shares a single copy, which is also
    // what allows JoinPageOf to merge its fill-ins.
    if (!m_fillInCopy || key != m_fillInKey || !m_fillInCopy->IsEqual(*this)) {
        std::unique_ptr<TPrintConfigBaseObject> copy = CloneUnowned();
        // The replaced copy lives on as long as a fill-in still holds it. The cast relies on the
        // clone having this object's own class.
        m_fillInCopy.reset(static_cast<TPrintDataTextObject *>(copy.release()));
        m_fillInKey = std::move(key);
    }
    return m_fillInCopy;
}

bool TPrintDataTextObject::HasPageFields() const
{
    for (int i = 0; i < Text->GetFieldCount(); ++i) {
        const TPrintPropertyTextDataField &field = *Text->GetField(i);
        if (IsFunctionField(field, u"Page") || IsFunctionField(field, u"AllPages"))
            return true;
    }
    return false;
}

bool TPrintDataTextObject::IsLateField(const TPrintPropertyTextDataField &field) const
{
    if (field.ValueTyp != tdkDatabase)
        return false;
    // Splits at the first dot: "[tab].[fld]" gives table "[tab]" and column "[fld]". Without a dot
    // the whole value is the table, which can still match the image table but not a plug-in field.
    const qsizetype dot = field.Value.indexOf(u'.');
    const QString table = dot < 0 ? field.Value : field.Value.left(dot);
    const QString column = dot < 0 ? QString() : field.Value.mid(dot + 1);
    if (table == ZubTable::IMAGES)
        return true;
    QString pluginTable;
    QString pluginField;
    if (!StripBrackets(table, pluginTable) || !StripBrackets(column, pluginField))
        return false;
    // DataObject is not const; the cast is only for the lookup.
    TPrintDataObjectBase *provider = const_cast<TPrintDataTextObject *>(this)->DataObject();
    TAPIPluginManager *manager = provider ? provider->GetApiPluginManager() : nullptr;
    // Without a provider or plug-in manager a plug-in field counts as not late and is filled with
    // the ordinary ones.
    if (!manager)
        return false;
    // The plug-in host answers whether a plug-in fills its field late
    // through its check of a virtual field.
    for (int index = 0; index < manager->PluginCount(); ++index) {
        if (manager->IsPluginVirtualField(index, pluginTable, pluginField)
            && manager->CheckVirtualField(index, pluginTable, pluginField))
            return true;
    }
    return false;
}

bool TPrintDataTextObject::HasLateFields() const
{
    for (int i = 0; i < Text->GetFieldCount(); ++i) {
        if (IsLateField(*Text->GetField(i)))
            return true;
    }
    return false;
}

void TPrintDataTextObject::FillFields(bool late)
{
    TPrintDataObjectBase *provider = DataObject();
    if (!provider)
        return;
    // Each field falls into exactly one of the two passes, late or not, as IsLateField decides.
    // The provider gets a pass's fields together in one call, and none when the pass is empty.
    std::vector<TPrintPropertyTextDataField *> fields;
    for (int i = 0; i < Text->GetFieldCount(); ++i) {
        TPrintPropertyTextDataField *field = Text->GetField(i);
        if (IsLateField(*field) == late)
            fields.push_back(field);
    }
    if (!fields.empty())
        provider->FillTextFields(fields);
}

// --- form field -------------------------------------------------------------------------------

TPrintDataTextFormularObject::TPrintDataTextFormularObject(TPrintConfigBaseObject *owner)
    : TPrintNodeClass(owner)
{
    FormularFieldOptions = new TPrintPropertyFormularFieldStyle(
        u"FormularFieldOptions"_s, this, u"!!Feldformatierung"_s);
    // These inherited settings have no part in drawing one character per box, so they are hidden;
    // the properties themselves remain.
    for (TPrintProperty *hidden :
        std::initializer_list<TPrintProperty *> { Option, FillChar, WordWrap, Placement })
        hidden->Visible = false;
}

QString TPrintDataTextFormularObject::DisplayName()
{
    return TranslateW(u"!!Formularfeld"_s) + u' ' + Name();
}

std::unique_ptr<TAfterPrintObject> TPrintDataTextFormularObject::NewFillIn(
    const TPrintRect &rect, int page)
{
    // Uses the same shared copy as the base class but a fill-in class of its own, which JoinPageOf
    // tells apart by its type.
    return std::make_unique<TAfterPrintDataTextFormularObjectObject>(FillInCopy(), rect, page);
}

void TPrintDataTextFormularObject::PrintTextIn(
    const QString &text, const TPrintRect &rect, bool frameOnly, bool withFrame)
{
    TQKVPEngine *engine = Engine();
    if (!engine)
        return;
    TPrintPropertyColor *back = GetBackColor();
    // The frame and background go first so that box lines and characters lie on top of them.
    if (withFrame)
        DrawFrame(GetFrame(), rect, *engine, back->Color, back->Transparent);
    if (frameOnly)
        return;

    const TQKPrintFont &font = Font->Font;
    engine->FontName = font.DrawnFamily();
    engine->FontSize = font.Size();
    engine->FontColor = ColorRefToColor(quint32(font.Color()));
    // Style is a bit set: 1 bold, 2 italic, 4 underlined, 8 struck out; 3 is bold and italic.
    engine->FontBold = (font.Style() & 1) != 0;
    engine->FontItalic = (font.Style() & 2) != 0;
    engine->FontUnderline = (font.Style() & 4) != 0;
    engine->FontStrikeOut = (font.Style() & 8) != 0;
    engine->BoxTransparent = 1;
    engine->TextAngle = 0;

    const TPrintRect inner = InnerOf(rect, *Align);
    const int horz = HorzAlign();
    engine->LineAlignment = horz;
    // Done once for the whole text, before its characters are written singly.
    RegisterInlinePictures(text);
    const TPrintPropertyFormularFieldStyle &style = *FormularFieldOptions;
    const TFormBoxes boxes = PlaceBoxes(style, inner, horz, VertAlign());
    for (int i = 0; i < boxes.Count; ++i) {
        const double left = boxes.Left + i * boxes.Width;
        const TPrintRect box { left, boxes.Top, left + boxes.Width, boxes.Top + boxes.Height };
        // Lines are cut to the inner rectangle, so a row of boxes larger than the object does not
        // draw lines outside it.
        BoxLines(*style.GetCell(i), box, i == 0, i == boxes.Count - 1, [&](const TPrintRect &line) {
            TPrintRect clipped;
            if (!Clip(line, inner, clipped))
                return;
            // A line is drawn as a filled black box. Pen, brush and transparency are set back
            // afterwards, otherwise the character written next would inherit the black filling.
            engine->BrushColor = Qt::black;
            engine->BoxTransparent = 0;
            engine->PenWidth = 1;
            engine->PenColor = Qt::black;
            engine->WriteBox(EngineLength(clipped.Left), EngineLength(clipped.Top),
                EngineLength(clipped.Right), EngineLength(clipped.Bottom));
            engine->PenWidth = 0;
            engine->PenColor = Qt::white;
            engine->BoxTransparent = 1;
            engine->BrushColor = Qt::white;
        });
        // Boxes beyond the end of the text stay empty, and characters beyond the last box are not
        // printed: "AB12" in three boxes shows A, B and 1.
        if (i < text.size()) {
            engine->LineAlignment = horz;
            engine->WriteTextWithPictures(EngineLength(box.Left), EngineLength(box.Top),
                EngineLength(box.Right), EngineLength(box.Bottom), text.mid(i, 1), 2, 2, false,
                1.0);
        }
    }
    engine->TextAngle = 0;
}

// Draws the form field in the designer, with the placing and line rules of the print.
void TPrintDataTextFormularObject::PaintText(TPrintPainter &painter, const QString &text)
{
    QPainter *canvas = painter.Canvas;
    if (!canvas)
        return;
    TPrintRect rect = GetDesignRect();
    TPrintPoint offset;
    painter.GetScrollOffset(offset);
    // The scroll offset is applied before the inner rectangle is taken, so boxes, lines and clip
    // all move together.
    OffsetPrintRectByPoint(rect, offset);
    const TPrintRect inner = InnerOf(rect, *Align);
    const auto pixels = [&](const TPrintRect &r) {
        return QRectF(QPointF(painter.XToPixels(r.Left), painter.YToPixels(r.Top)),
            QPointF(painter.XToPixels(r.Right), painter.YToPixels(r.Bottom)));
    };
    TPrintPropertyColor *back = GetBackColor();
    if (!back->Transparent)
        canvas->fillRect(pixels(inner), ColorRefToColor(quint32(back->Color)));
    const TPrintPropertyFormularFieldStyle &style = *FormularFieldOptions;
    const TFormBoxes boxes = PlaceBoxes(style, inner, HorzAlign(), VertAlign());
    // The font height is converted to the painter's scale and kept at 1 pixel or more, however far
    // the view is zoomed out.
    TMixedTextFormat format = MixedTextFormatOfFont(
        Font->Font.Font(), std::max(1, painter.ToPixels(Font->Font.Size() * 2.55)));
    format.HAlign = 2;
    format.VAlign = 2;
    format.WordWrap = false;
    format.Color = ColorRefToColor(quint32(Font->Font.Color()));
    // Saved and restored around the loop so that the clip does not affect what is painted on this
    // canvas afterwards.
    canvas->save();
    canvas->setClipRect(pixels(inner));
    for (int i = 0; i < boxes.Count; ++i) {
        const double left = boxes.Left + i * boxes.Width;
        const TPrintRect box { left, boxes.Top, left + boxes.Width, boxes.Top + boxes.Height };
        BoxLines(*style.GetCell(i), box, i == 0, i == boxes.Count - 1, [&](const TPrintRect &line) {
            QRectF area = pixels(line);
            // A line thinner than a pixel is widened to one, so it stays visible at small scales.
            if (area.width() < 1)
                area.setWidth(1);
            if (area.height() < 1)
                area.setHeight(1);
            canvas->fillRect(area, Qt::black);
        });
        if (i < text.size())
            DrawMixedText(*canvas, pixels(box), text.mid(i, 1), format);
    }
    canvas->restore();
}

// --- fill-ins ---------------------------------------------------------------------------------

TAfterPrintDataTextObjectObject::TAfterPrintDataTextObjectObject(
    std::shared_ptr<TPrintDataTextObject> copy, const TPrintRect &rect, qint32 page)
    : TAfterPrintObject(page)
    , m_copy(std::move(copy))
    , m_rect(rect)
{
}

TAfterPrintDataTextObjectObject::~TAfterPrintDataTextObjectObject() = default;

void TAfterPrintDataTextObjectObject::Fill(TPrintConfigBaseObject *layout, TQKVPEngine *engine)
{
    // The copy was cloned without an owner. It gets the layout as its parent before anything is
    // drawn, since the copy may have been shared by fill-ins and no earlier step attached it.
    m_copy->SetParent(layout);
    // The engine page is selected before each drawing, because drawing goes to whichever page is
    // selected.
    TPrintDataObjectBase::SelectEnginePage(Page, engine);
    FillPage(Page, layout);
    for (const qint32 page : m_laterPages) {
        TPrintDataObjectBase::SelectEnginePage(page, engine);
        FillPage(page, layout);
    }
}

void TAfterPrintDataTextObjectObject::PageMoved(int from, int to)
{
    // The base class renumbers the first page; the joined pages must follow by the same rule or
    // they would be filled on the wrong page.
    TAfterPrintObject::PageMoved(from, to);
    for (qint32 &page : m_laterPages)
        page = TPrintDataObjectBase::RenumberPage(page, from, to);
}

bool TAfterPrintDataTextObjectObject::JoinPageOf(const TAfterPrintObject &next)
{
    const auto *other = dynamic_cast<const TAfterPrintDataTextObjectObject *>(&next);
    // Joining needs the very same copy, not an equal one, as well as the same class and rectangle.
    // The other fill-in may hold only its own page, and this one must hold fewer than MaxPages in
    // total. On false nothing has changed.
    if (!other || typeid(*other) != typeid(*this) || other->m_copy != m_copy
        || !(other->m_rect == m_rect) || !other->m_laterPages.empty()
        || m_laterPages.size() + 1 >= size_t(MaxPages))
        return false;
    m_laterPages.push_back(other->Page);
    return true;
}

bool TAfterPrintDataTextObjectObject::HasPage(int page) const
{
    return Page == page || std::find(m_laterPages.begin(), m_laterPages.end(), page) != m_laterPages.end();
}

bool TAfterPrintDataTextObjectObject::DropPages(int first, int last)
{
    const auto inRange = [first, last](int page) { return page >= first && page <= last; };
    std::erase_if(m_laterPages, inRange);
    // The later pages are thinned out first, so whatever remains can take over as first page.
    // Holding 3, 4 and 5 and dropping 3 to 4 leaves Page at 5 and answers false; true means that
    // no page is left.
    if (!inRange(Page))
        return false;
    if (m_laterPages.empty())
        return true;
    Page = m_laterPages.front();
    m_laterPages.erase(m_laterPages.begin());
    return false;
}

std::vector<qint32> TAfterPrintDataTextObjectObject::Pages() const
{
    std::vector<qint32> pages { Page };
    pages.insert(pages.end(), m_laterPages.begin(), m_laterPages.end());
    return pages;
}

void TAfterPrintDataTextObjectObject::FillPage(int page, TPrintConfigBaseObject *layout)
{
    TPrintDataObjectBase *provider = layout ? layout->DataObject() : nullptr;
    TPrintPropertyTextData &text = *m_copy->Text;
    if (provider) {
        // The values are written into the shared copy and overwritten by the next page, so the
        // text has to be resolved and printed before FillPage returns. Other fields keep the
        // values they had when the copy was made.
        for (int i = 0; i < text.GetFieldCount(); ++i) {
            TPrintPropertyTextDataField &field = *text.GetField(i);
            if (IsFunctionField(field, u"AllPages"))
                field.DbValue.SetText(provider->GetAllPagesText(page));
            else if (IsFunctionField(field, u"Page"))
                field.DbValue.SetText(provider->GetPageNumberText(page));
        }
    }
    // Without a provider the page fields are not refreshed and the text is resolved without a
    // language.
    const QString resolved = provider
        ? text.ResolveText(provider->GetPrintLanguages(), provider->GetPrintLanguage())
        : text.ResolveText(nullptr, QString());
    PrintTextInRect(*m_copy, resolved, m_rect, true);
}

void RegisterDataTextClasses()
{
    RegisterPrintClass<TPrintDataTextObject>(1);
    RegisterPrintClass<TPrintDataTextFormularObject>(1);
}
