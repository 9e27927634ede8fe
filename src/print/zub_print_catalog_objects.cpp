/*
 * Prints the objects that stand in an assembly's section of a catalogue: the parts-list table, the
 * assembly drawing and the gallery of part pictures. Table and gallery read from the catalogue
 * provider behind DataObject, whose cursors are shared state: the table follows the current
 * assembly and entry, while the gallery moves the row cursor itself. For a table, PreparePage
 * widens the matrix columns, FillCells fills and resolves the cell texts, RowsPlaced records
 * keywords and page numbers to be printed later, and SkipPage takes the extra columns out again.
 * Without a catalogue provider, filling and row filters fall back to the table's base class.
 */
#include "print/zub_print_catalog_objects.h"

#include "print/zub_print_catalog_provider.h"
#include "print/zub_print_layout_drawing.h"
#include "print/zub_print_layout_registry.h"
#include "print/zub_print_stk_section.h"
#include "print/zub_vp_engine.h"

#include "catalogue/zub_vis_object.h"
#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_display_format.h"
#include "ui/zub_mixed_text.h"
#include "ui/zub_translate.h"

#include <QImage>
#include <QLocale>

#include <cmath>

using namespace Qt::StringLiterals;

namespace
{

// The one placement rule shared by the three object classes here: a parent is accepted only if it
// lies inside a TPrintStkLstTypSection.
bool InsideTypeSection(TPrintConfigBaseObject *parent)
{
    return LiesInsideClass(parent, { TPrintStkLstTypSection::StaticClassName });
}

// Turns the field values of the cells into their final CellText, so the fields must have been
// filled before. A negative column means all columns; with column 2 only the cell at index 2 of
// each row is touched. Rows marked Skip keep their old text.
void ResolveColumnCells(TPrintConfigBaseObject &node, TPrintTableObjectRows &rows, int column,
    TPrintDataObjectBase *provider)
{
    const QString language = ViewerLanguageOf(node);
    for (int r = 0; r < rows.GetRowCount(); ++r) {
        TPrintTableObjectRow *row = rows.GetRow(r);
        if (row->Skip)
            continue;
        for (int c = 0; c < row->GetCellCount(); ++c) {
            if (column >= 0 && c != column)
                continue;
            TPrintTableObjectCell *cell = row->GetCell(c);
            // Without a provider there are no print languages to pass, and the text is resolved
            // with the viewer language alone.
            cell->CellText = cell->Text->ResolveText(
                provider ? provider->GetPrintLanguages() : nullptr, language);
        }
    }
}

} // namespace

// Searches depth first and stops at the first hit: the node's own columns are tested if it is a
// parts-list table, then its children in turn.
bool HasMatrixColumnBelow(TPrintConfigBaseObject &node)
{
    if (auto *table = dynamic_cast<TPrintStkLstObject *>(&node)) {
        for (int c = 0; c < table->GetColumnCount(); ++c) {
            if (table->GetColumnInfo(c).Matrix)
                return true;
        }
    }
    for (int i = 0; i < node.GetChildCount(); ++i) {
        if (HasMatrixColumnBelow(*node.GetChild(i)))
            return true;
    }
    return false;
}

// --- parts-list table ----------------------------------------------------------------------------

TPrintDataObjectCatalog *TPrintStkLstObject::Catalog()
{
    // Gives null when there is no data object or it is of another kind, so each caller has to test
    // the result.
    return dynamic_cast<TPrintDataObjectCatalog *>(DataObject());
}

bool TPrintStkLstObject::CanBeChildOf(TPrintConfigBaseObject *parent)
{
    return InsideTypeSection(parent);
}

QString TPrintStkLstObject::AmountText(double amount)
{
    // A zero amount gives an empty text, so a matrix cell stays blank where a variant does not
    // contain the part.
    if (amount == 0)
        return QString();
    return DisplayNumberText(amount);
}

// Picks the record a row group stands for: the current assembly for the header, the current entry
// otherwise. Null means there is no provider or the cursor is past the end. Only entries set the
// line range, and both pointers then lead into the provider's current entry.
const TZubRecord *TPrintStkLstObject::RecordFor(int kind, const TLineRangeInfo **range)
{
    *range = nullptr;
    TPrintDataObjectCatalog *provider = Catalog();
    if (!provider)
        return nullptr;
    if (kind == HeaderGroup)
        return provider->AssembliesDone() ? nullptr : provider->GetCurrentRecord();
    if (provider->EntriesDone())
        return nullptr;
    TPrintPartsListEntry *entry = provider->GetCurrentEntry();
    if (!entry)
        return nullptr;
    *range = &entry->LineRange;
    return &entry->Record;
}

// Only the field values change here; the visible cell text follows when ResolveColumnCells runs,
// so the two are called in that order. Column -1 takes in the fields of all cells, and without a
// provider nothing happens.
void TPrintStkLstObject::FillAndResolve(
    TPrintTableObjectRows &rows, int column, const TZubRecord *record, const TLineRangeInfo *range)
{
    TPrintDataObjectCatalog *provider = Catalog();
    if (provider)
        provider->FillTextFieldsFor(
            record, provider->GetCurrentDrawingRecord(), false, CellFields(rows, column), range);
}

void TPrintStkLstObject::FillCells(int kind, TPrintTableObjectRows &rows)
{
    TPrintDataObjectCatalog *provider = Catalog();
    if (!provider) {
        TPrintViewerStkLstObject::FillCells(kind, rows);
        return;
    }
    const TLineRangeInfo *range = nullptr;
    const TZubRecord *record = RecordFor(kind, &range);
    // A first pass fills all cells from the row's own record. The loop below then goes over the
    // matrix columns again, since these need a variant's record or amount instead.
    FillAndResolve(rows, -1, record, range);
    ResolveColumnCells(*this, rows, -1, provider);

    const TPrintMatrixData *matrix = provider->MatrixData.get();
    const int variants = matrix ? matrix->GetVariantCount() : 0;
    // Counts matrix columns only, and so serves as the variant number: if columns 2 and 3 are the
    // matrix columns, they show variants 0 and 1.
    int k = 0;
    for (int column = 0; column < GetColumnCount(); ++column) {
        const TPrintColumnInfo info = GetColumnInfo(column);
        if (!info.Matrix)
            continue;
        // In the header a matrix column shows its variant, or no record if there are more columns
        // than variants. In other rows it keeps the record of the row.
        const TZubRecord *columnRecord
            = kind == HeaderGroup ? (k < variants ? matrix->GetVariant(k) : nullptr) : record;
        FillAndResolve(rows, column, columnRecord, range);
        if (kind == DataGroup) {
            // With no entry left the index becomes -1, which the test below turns into an empty
            // amount.
            const int entry = provider->EntriesDone() ? -1 : provider->GetEntryCursor();
            for (TPrintPropertyTextDataField *field : CellFields(rows, column)) {
                // Only the amount field is replaced by the matrix value, and only if it is not
                // taken from the root node. Other fields in the column keep the entry's values.
                if (field->ValueTyp != tdkDatabase || field->HigherLevel.AusRootKnoten
                    || field->Value != u"KATALOG.K_MENGE"_s)
                    continue;
                // Keeps the access within the matrix. It also covers a missing matrix, because
                // variants is then 0 and k is not below it.
                const bool inside = k >= 0 && entry >= 0 && k < variants;
                field->DbValue.SetText(
                    inside ? AmountText(matrix->GetAmount(entry, k)) : QString());
            }
        }
        // Must run again because the field values of this column have changed since the first pass
        // resolved them.
        ResolveColumnCells(*this, rows, column, provider);
        // Variants reach the keyword index from here, and only through columns marked
        // OnColumnPage. Keywords of data rows are added in RowsPlaced.
        if (kind == HeaderGroup && info.OnColumnPage && k < variants)
            provider->AddKeywordRow(*matrix->GetVariant(k), provider->GetCurrentIndex());
        ++k;
    }
}

void TPrintStkLstObject::RowsPlaced(int kind, TPrintTableObjectRows &rows)
{
    TPrintDataObjectCatalog *provider = Catalog();
    if (!provider)
        return;
    const TLineRangeInfo *range = nullptr;
    const TZubRecord *record = RecordFor(kind, &range);
    // Header rows are left out because their variants were already added in FillCells.
    if (kind == DataGroup && record)
        provider->AddKeywordRow(*record, provider->GetCurrentIndex());
    for (int r = 0; r < rows.GetRowCount(); ++r) {
        TPrintTableObjectRow *row = rows.GetRow(r);
        if (row->Skip)
            continue;
        for (int c = 0; c < row->GetCellCount(); ++c) {
            TPrintTableObjectCell *cell = row->GetCell(c);
            // The cells are used again for the next row, so a suppression left from an earlier row
            // has to be lifted before anything else is decided.
            cell->SuppressText = false;
            if (!record)
                continue;
            bool pageField = false;
            // One field of the three page kinds is enough to hold back the whole cell, so the
            // search ends at the first.
            for (int f = 0; f < cell->Text->GetFieldCount() && !pageField; ++f) {
                const TPrintPropertyTextDataField &field = *cell->Text->GetField(f);
                pageField = IsFunctionField(field, u"Page") || IsFunctionField(field, u"Chapters")
                    || IsFunctionField(field, u"AllPages");
            }
            if (!pageField)
                continue;
            // The page an assembly falls on may not be known yet, so the cell stays empty for now
            // and an after-print object takes over its text.
            cell->SuppressText = true;
            // The header refers to the current assembly itself. A data row refers to the assembly
            // with the same K_SACH and K_SVER, looked up from the index after the current one: at
            // index 4 the search begins at 5. Records lacking either field keep -1.
            int assembly = -1;
            if (kind == HeaderGroup)
                assembly = provider->GetCurrentIndex();
            else if (record->HasField(u"K_SACH"_s) && record->HasField(u"K_SVER"_s))
                assembly = provider->FindAssembly(record->Value(u"K_SACH"_s),
                    record->Value(u"K_SVER"_s), provider->GetCurrentIndex() + 1);
            // The paper position and page are captured now, because the cell will have moved on to
            // other rows by the time the text is printed.
            provider->AddAfterPrintObject(std::make_unique<TAfterPrintObjectBaugruppenPage>(
                *cell, assembly, cell->GetPaperRect(), provider->GetCurrentPage()));
        }
    }
}

void TPrintStkLstObject::ApplyRowFilters(int kind, TPrintTableObjectRows &rows)
{
    TPrintDataObjectCatalog *provider = Catalog();
    if (!provider) {
        TPrintViewerStkLstObject::ApplyRowFilters(kind, rows);
        return;
    }
    const TLineRangeInfo *range = nullptr;
    const TZubRecord *record = RecordFor(kind, &range);
    // The callback fills the fields it is handed from the same record that supplies the cells, so
    // a filter judges the values the row would show.
    MarkFilteredRows(rows, [&](const std::vector<TPrintPropertyTextDataField *> &fields) {
        provider->FillTextFieldsFor(
            record, provider->GetCurrentDrawingRecord(), false, fields, range);
        // the structure depth of the assembly the row refers to
        for (TPrintPropertyTextDataField *field : fields) {
            if (!IsFunctionField(*field, u"Hirarchy"))
                continue;
            // Written after FillTextFieldsFor, so it replaces whatever that call left in the
            // field. Without a record the depth is 0; otherwise the assembly is looked up from
            // index 0, not from the current position.
            int depth = 0;
            if (record) {
                const int found = provider->FindAssembly(
                    record->ValueOrEmpty(u"K_SACH"_s), record->ValueOrEmpty(u"K_SVER"_s), 0);
                depth = provider->GetPathLength(found, false);
            }
            field->DbValue.SetText(QString::number(depth));
        }
    });
}

int TPrintStkLstObject::GetSplitCount(int kind)
{
    TPrintDataObjectCatalog *provider = Catalog();
    // Only data rows can be divided between pages; a header, a missing provider or a finished list
    // counts as one piece.
    if (kind != DataGroup || !provider || provider->EntriesDone())
        return 1;
    return provider->GetEntryLineCount(CellFields(GetDataRows(), -1));
}

// The limit is applied to the provider's current entry and not to the table, so it must be taken
// back with ClearSplitLimit while that entry is still current. Row groups other than the data rows
// are ignored.
void TPrintStkLstObject::SetSplitLimit(int kind, int lines)
{
    if (TPrintDataObjectCatalog *provider = Catalog(); provider && kind == DataGroup)
        provider->SplitEntry(lines);
}

void TPrintStkLstObject::ClearSplitLimit(int kind)
{
    if (TPrintDataObjectCatalog *provider = Catalog(); provider && kind == DataGroup)
        provider->UnsplitEntry();
}

void TPrintStkLstObject::PreparePage()
{
    // Columns added for the previous page carry the matrix flag too and would be counted below, so
    // they have to go first.
    RemoveTemporaryColumns();
    int first = -1;
    int count = 0;
    for (int c = 0; c < GetColumnCount(); ++c) {
        if (GetColumnInfo(c).Matrix) {
            if (first < 0)
                first = c;
            ++count;
        }
    }
    TPrintDataObjectCatalog *provider = Catalog();
    const int variants
        = provider && provider->MatrixData ? provider->MatrixData->GetVariantCount() : 0;
    if (first >= 0) {
        // Adds one column for each variant that has none yet: with one matrix column at index 2
        // and four variants, three columns are inserted at index 3. If there are already enough
        // columns, nothing is added or removed.
        for (; count < variants; ++count) {
            InsertColumn(first + 1);
            // Only the header and data groups are copied, the two that FillCells fills with
            // variants and amounts.
            for (int group : { int(HeaderGroup), int(DataGroup) }) {
                TPrintTableObjectRows &rows = *GetRowGroup(group);
                for (int r = 0; r < rows.GetRowCount(); ++r) {
                    TPrintTableObjectCell *source = rows.GetCell(first, r);
                    TPrintTableObjectCell *copy = rows.GetCell(first + 1, r);
                    if (source && copy)
                        copy->AssignKeepColumn(*source);
                }
            }
            // Copying the column information also copies the matrix flag, by which FillCells finds
            // the new column. The Temporary mark tells it apart from the designed columns, so that
            // it can be removed again.
            TPrintColumnInfo info = GetColumnInfo(first);
            info.Temporary = true;
            SetColumnInfo(first + 1, info);
        }
    }
    // Comes last so that the base class prepares the page with the widened set of columns.
    TPrintViewerStkLstObject::PreparePage();
}

void TPrintStkLstObject::SkipPage()
{
    // The base class goes first and so still sees the columns the page was prepared with.
    TPrintViewerStkLstObject::SkipPage();
    RemoveTemporaryColumns();
}

// --- assembly drawing ----------------------------------------------------------------------------

bool TPrintStkDrawingObject::CanBeChildOf(TPrintConfigBaseObject *parent)
{
    return InsideTypeSection(parent);
}

bool TPrintStkDrawingObject::Print()
{
    if (IsPrintable())
        return TPrintViewerDrawingObject::Print();
    // An object can be unprintable for other reasons too. Only a refusal by the filter is
    // remembered, and it holds until ResetSection.
    if (!FilterAllows(DataObject(), *Filter))
        FilterFailed = true;
    return false;
}

bool TPrintStkDrawingObject::HasMoreDrawings()
{
    // A drawing refused by the filter will not be printed, so it must not count as outstanding, or
    // the section would go on waiting for it.
    return !FilterFailed && TPrintViewerDrawingObject::HasMoreDrawings();
}

void TPrintStkDrawingObject::ResetSection()
{
    // every assembly starts with its own drawings
    FilterFailed = false;
    TPrintViewerDrawingObject::ResetSection();
}

// --- part-picture gallery ------------------------------------------------------------------------

TPrintPartsImagesObject::TPrintPartsImagesObject(TPrintConfigBaseObject *owner)
    : TPrintNodeClass(owner)
{
    const QStringList tables = { u"KATALOG"_s, u"MAT"_s, u"PREISE"_s };
    Frame = new TPrintPropertyFrame(u"Frame"_s, this, u"!!Rahmen"_s);
    NumOfColumns = new TPrintPropertyInteger(u"NumOfColumns"_s, this, u"!!Anzahl Spalten"_s);
    NumOfColumns->Value = 3;
    NumOfColumns->Default = 3;
    Direction = new TPrintPropertyGalleryDirection(u"Direction"_s, this, u"!!Laufrichtung"_s);
    PictureAlign
        = new TPrintPropertyAlign(u"PictureAlign"_s, this, u"!!Einzelteilgrafik: Ausrichtung"_s);
    PictureHeight
        = new TPrintPropertyDimension(u"PictureHeight"_s, this, u"!!Einzelteilgrafik: Höhe"_s);
    // Together with TextHeight this makes the height of a gallery cell, by default 400 + 200 =
    // 600.
    PictureHeight->Value = 400;
    PictureHeight->Default = 400;
    PictureText
        = new TPrintPropertyTextData(u"PictureText"_s, this, u"!!Einzelteilgrafik: Daten"_s);
    PictureText->SetTables(tables);
    PictureFrame
        = new TPrintPropertyFrame(u"PictureFrame"_s, this, u"!!Einzelteilgrafik: Rahmen"_s);
    PictureBackColor = new TPrintPropertyColor(
        u"PictureBackColor"_s, this, u"!!Einzelteilgrafik: Hintergrundfarbe"_s);
    TextFont = new TPrintPropertyFont(u"TextFont"_s, this, u"!!Textfeld: Schriftart"_s);
    TextPlacement
        = new TPrintPropertyDimension(u"TextPlacement"_s, this, u"!!Textfeld: Laufweite"_s);
    TextHeight = new TPrintPropertyDimension(u"TextHeight"_s, this, u"!!Textfeld: Höhe"_s);
    TextHeight->Value = 200;
    TextHeight->Default = 200;
    TextOption = new TPrintPropertyFlagOption(u"TextOption"_s, this, u"!!Textfeld: Drehung"_s);
    TextFillChar
        = new TPrintPropertyFillChar(u"TextFillChar"_s, this, u"!!Textfeld: Füllzeichen"_s);
    TextWordWrap = new TPrintPropertyBool(
        u"TextWordWrap"_s, this, u"!!Textfeld: automatischer Zeilenumbruch"_s);
    TextWordWrap->Value = true;
    TextWordWrap->Default = true;
    TextAlign = new TPrintPropertyAlign(u"TextAlign"_s, this, u"!!Textfeld: Ausrichtung"_s);
    TextFrame = new TPrintPropertyFrame(u"TextFrame"_s, this, u"!!Textfeld: Rahmen"_s);
    TextBackColor
        = new TPrintPropertyColor(u"TextBackColor"_s, this, u"!!Textfeld: Hintergrundfarbe"_s);
    TextText = new TPrintPropertyTextData(u"TextText"_s, this, u"!!Textfeld: Daten"_s);
    // The text below a picture and the picture field draw on the same tables, since both are
    // filled from the same row.
    TextText->SetTables(tables);
}

TPrintDataObjectCatalog *TPrintPartsImagesObject::Catalog()
{
    return dynamic_cast<TPrintDataObjectCatalog *>(DataObject());
}

QString TPrintPartsImagesObject::DisplayName()
{
    return TranslateW(u"!!Einzelteilgrafiken"_s) + u' ' + Name();
}

bool TPrintPartsImagesObject::CanBeChildOf(TPrintConfigBaseObject *parent)
{
    return InsideTypeSection(parent);
}

quint32 TPrintPartsImagesObject::GetAllowedFieldKinds(TPrintProperty *textProperty)
{
    // The picture has to come from a database field because LoadPicture splits the field's value
    // into table and column.
    return textProperty == PictureText ? tdbDatabase : tdbAll;
}

quint32 TPrintPartsImagesObject::GetDataFieldOptions(TPrintProperty *textProperty)
{
    return textProperty == PictureText ? 512 : TPrintPageObject::GetDataFieldOptions(textProperty);
}

// Loads the picture of the current row without moving the cursor. False means that the row has no
// usable picture, which the callers take as a reason to pass it over.
bool TPrintPartsImagesObject::LoadPicture(QImage &image)
{
    TPrintDataObjectCatalog *provider = Catalog();
    // RowsDone is tested before the current row is read. The picture text must hold exactly one
    // field; with none or two, each row counts as having no picture.
    if (!provider || provider->RowsDone() || NumOfColumns->Value < 1
        || PictureText->GetFieldCount() != 1)
        return false;
    TPrintPropertyTextDataField &field = *PictureText->GetField(0);
    provider->FillTextFieldsFor(provider->GetCurrentRow(), nullptr, false, { &field }, nullptr);
    // Splits at the first dot only: A.B.C gives table A and column B.C.
    const QString table = field.Value.section(u'.', 0, 0);
    const QString column = field.Value.section(u'.', 1);
    try {
        const QString text
            = provider->GetVisObject().GetPrintText(table, column, field.DbValue.Text, u"EN"_s);
        QStringList names;
        // The text may span several lines; references are collected over all of them before they
        // are counted.
        for (const QString &line : text.split(u'\n'))
            ListPictureReferences(line.trimmed(), names);
        // Neither an absent nor an ambiguous reference gives a picture: with two names the row is
        // passed over and no choice is made.
        if (names.size() != 1)
            return false;
        TQKPng picture;
        int height = 0;
        int width = 0;
        provider->GetVisObject().GetPrintPicture(names.first(), picture, false, height, width);
        image = picture.Image;
        return !image.isNull();
    } catch (const QKException &) {
        // A picture that cannot be fetched counts as missing and does not end the print.
        // Exceptions not derived from QKException still pass through.
        return false;
    }
}

void TPrintPartsImagesObject::SkipToPicture()
{
    TPrintDataObjectCatalog *provider = Catalog();
    QImage image;
    // Stays on the current row if that has a picture, and otherwise runs on to the next one or to
    // the end of the rows. Each test loads the whole picture and then drops it, so long stretches
    // cost time.
    while (provider && !provider->RowsDone() && !LoadPicture(image))
        provider->NextRow();
}

void TPrintPartsImagesObject::NextPicture()
{
    if (TPrintDataObjectCatalog *provider = Catalog())
        provider->NextRow();
    SkipToPicture();
}

bool TPrintPartsImagesObject::PicturesLeft()
{
    TPrintDataObjectCatalog *provider = Catalog();
    if (!provider)
        return false;
    // Looking ahead moves the shared row cursor, so its position is kept and restored. This lets
    // GetDataState ask without disturbing the print.
    const int cursor = provider->GetRowCursor();
    SkipToPicture();
    const bool left = !provider->RowsDone();
    provider->SetRowCursor(cursor);
    return left;
}

void TPrintPartsImagesObject::GetDataState(int &state, bool &complete, bool &hasData)
{
    TPrintPageObject::GetDataState(state, complete, hasData);
    TPrintDataObjectCatalog *provider = Catalog();
    if (!provider)
        return;
    // Standing at the first row counts as having data, even before it is known whether a row has a
    // picture.
    if (provider->AtFirstRow())
        hasData = true;
    // Pictures still to come override the answer of the base class. When none are left, only a
    // state of 0 is raised to 1 and other values stay.
    if (PicturesLeft()) {
        state = 2;
        complete = false;
    } else if (state == 0) {
        state = 1;
    }
}

bool TPrintPartsImagesObject::Print()
{
    if (!IsPrintable())
        return false;
    TPrintDataObjectCatalog *provider = Catalog();
    TQKVPEngine *engine = Engine();
    // True here means there is nothing to print, in contrast to the false given for an object that
    // is not printable.
    if (!provider || !engine || !PicturesLeft() || NumOfColumns->Value <= 0)
        return true;
    BeginPlacement();
    TPrintRect outer = GetPrintRectRelative();
    DrawFrame(Frame->Frame, GetPaperRect(), *engine, 0xFFFFFF, true);
    TPrintRect area;
    GetInnerRect(outer, Frame, Align, area);
    const int columns = NumOfColumns->Value;
    const double cellHeight = PictureHeight->Value + TextHeight->Value;
    // Only whole cells are used: a height of 1500 with cells of 600 gives two rows and leaves 300
    // empty. The test for a positive height avoids dividing by zero.
    const int rows = cellHeight > 0 ? int(std::floor((area.Bottom - area.Top) / cellHeight)) : 0;
    if (cellHeight <= 0 || rows < 1) {
        // nothing fits: a picture per page would never come out
        const QStringList where = { DisplayName() };
        provider->Errors.AddWarning(u"!!nicht genug Platz"_s, &where);
        // BeginPlacement has already run, so this early way out has to close the placement as
        // well.
        CommitPlacement();
        return true;
    }
    const double cellWidth = (area.Right - area.Left) / columns;
    // i is the row and j the column of the next cell, both counted from 0.
    int i = 0;
    int j = 0;
    while (PicturesLeft()) {
        // PicturesLeft has put the cursor back, so it has to be moved to the picture for real.
        SkipToPicture();
        QImage image;
        if (!LoadPicture(image)) {
            // Moves past the row before trying again; a plain repeat would meet the same row
            // without end.
            NextPicture();
            continue;
        }
        // The drawing object takes its picture from a file, so the image is written to a temporary
        // one and that file is registered with the provider.
        const QString file = provider->MakeTempFile(u"png"_s);
        image.save(file, "PNG");
        provider->AddTempFile(file);

        const double left = area.Left + cellWidth * j;
        const double top = area.Top + cellHeight * i;
        {
            // A drawing object that lives for this one cell only. It borrows the gallery's parent
            // and copies of its picture settings, so the gallery's own properties stay unchanged.
            TPrintStaticDrawingObject picture(nullptr);
            picture.SetParent(GetParent());
            picture.FileName->SourceTyp = gsFile;
            picture.FileName->FileName = file;
            picture.Scale->Value = true;
            picture.Turn->Value = false;
            picture.Frame->Assign(*PictureFrame);
            picture.BackColor->Assign(*PictureBackColor);
            picture.Align->Assign(*PictureAlign);
            picture.Pos->Position.X = left;
            picture.Pos->Position.Y = top;
            picture.Pos->Position.Width = cellWidth;
            picture.Pos->Position.Height = PictureHeight->Value;
            picture.PreparePage();
            picture.Print();
        }
        {
            TPrintDataTextObject text(nullptr);
            text.SetParent(GetParent());
            text.Font->Assign(*TextFont);
            text.Frame->Assign(*TextFrame);
            text.Placement->Assign(*TextPlacement);
            text.Option->Assign(*TextOption);
            text.BackColor->Assign(*TextBackColor);
            text.FillChar->Assign(*TextFillChar);
            text.WordWrap->Assign(*TextWordWrap);
            text.Text->Assign(*TextText);
            text.Align->Assign(*TextAlign);
            text.Pos->Position.X = left;
            // The text field begins where the picture ends: in a cell with top 600 and a picture
            // height of 400 it starts at 1000.
            text.Pos->Position.Y = top + PictureHeight->Value;
            text.Pos->Position.Width = cellWidth;
            text.Pos->Position.Height = TextHeight->Value;
            // Fills the fields of the copied text from the row of the picture, so it has to happen
            // before NextPicture moves the cursor.
            if (text.Text->GetFieldCount() > 0)
                provider->FillTextFieldsFor(
                    provider->GetCurrentRow(), nullptr, false, text.Text->FieldPointers(), nullptr);
            text.Print();
            // Page fields may not have their final values yet, so the text is registered to be
            // filled in later.
            if (text.HasPageFields())
                text.RegisterFillIn();
        }
        // Moves on before the grid is tested for being full. When the loop then breaks, the cursor
        // already stands at the next picture, and the next Print continues there instead of
        // repeating the last one.
        NextPicture();

        // Direction 1 fills column by column: with two rows and three columns the order is (0,0),
        // (1,0), (0,1) as row and column. The loop ends once the last column is full.
        if (Direction->Value == 1) {
            if (i + 1 >= rows)
                ++j;
            if (j >= columns)
                break;
            i = i + 1 < rows ? i + 1 : 0;
        } else {
            // The other direction fills row by row: with three columns, j runs 0, 1, 2 and returns
            // to 0 as i goes up by one. i must be changed before j, because the test needs the old
            // j.
            if (j + 1 >= columns)
                ++i;
            if (i >= rows)
                break;
            j = j + 1 < columns ? j + 1 : 0;
        }
    }
    CommitPlacement();
    return true;
}

void RegisterCatalogObjectClasses()
{
    RegisterPrintClass<TPrintStkLstObject>(1);
    RegisterPrintClass<TPrintStkDrawingObject>(1);
    RegisterPrintClass<TPrintPartsImagesObject>(1);
}
