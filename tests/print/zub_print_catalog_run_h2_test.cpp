// Whole catalogue prints of a small structure written into a copy of the
// demo catalogue in H2, through the catalogue run: the page order of the
// parts-list type sections, the product-family matrix table, page
// references to the next occurrence of an assembly, the keyword control
// section, and the PDF outline built from the table of contents.

#include "print_catalog_fixture.h"

#include "print/zub_pdf_output.h"
#include "print/zub_print_catalog_objects.h"
#include "print/zub_print_catalog_run.h"
#include "print/zub_print_layout_data_text.h"
#include "print/zub_print_stk_section.h"

#include <QPdfBookmarkModel>
#include <QPdfDocument>

using namespace cattest;
using printtest::PageTexts;

namespace
{

// Ownership passes to the caller, who moves the field into an object's text. What Value means
// depends on kind: literal text for tdkFixedText, "TABLE.COLUMN" for tdkDatabase, a function name
// such as "Chapters" for tdkFunction.
std::unique_ptr<TPrintPropertyTextDataField> Field(quint8 kind, const QString &value)
{
    auto field = std::make_unique<TPrintPropertyTextDataField>();
    field->ValueTyp = kind;
    field->Value = value;
    return field;
}

// A text at the top of the page: a fixed text or a column.
TPrintDataTextObject *Label(TPrintPage *page, std::unique_ptr<TPrintPropertyTextDataField> field)
{
    // The page is passed as parent and the raw pointer goes back to the caller, who may still move
    // the text, as the chapter text at 2800 does. Y is not set here.
    auto *text = new TPrintDataTextObject(page);
    text->Text->AddField(std::move(field));
    text->Pos->Position.Width = 1000;
    text->Pos->Position.Height = 100;
    return text;
}

// Adds a page for one role in the type section. The tests use kind 1 for drawing pages, 2 for
// parts lists and 3 for the start page. The label is added before anything else on the page, and
// Labels() later recognises the page by it.
TPrintPage *KindPage(TPrintStkLstTypSection *type, int kind, const QString &label)
{
    auto *page = new TPrintPage(type);
    page->StkPageType->Value = quint8(kind);
    Label(page, Field(tdkFixedText, label));
    return page;
}

// A parts-list table below the label: one data row per entry with the
// cells' fields, rows of the height.
TPrintStkLstObject *Table(TPrintPage *page, const QList<QString> &dataFields, double rowHeight,
    const QList<QString> &headerFields = {})
{
    auto *table = new TPrintStkLstObject(page);
    // The label takes the top 100 units, so the table covers 100 to 2800. With rows of 800 and no
    // header, three rows fit (2400 of 2700) and a fourth would need 3200; the expected page breaks
    // rest on this.
    table->Pos->Position.Y = 100;
    table->Pos->Position.Width = 1800;
    table->Pos->Position.Height = 2700;
    // The column count has to be set before the loops below address cells by column.
    table->SetColumnCount(int(dataFields.size()));
    TPrintTableObjectRows &data = table->GetDataRows();
    data.GetRow(0)->SetHeight(rowHeight);
    for (int c = 0; c < dataFields.size(); ++c) {
        const QString &name = dataFields.at(c);
        // A dot decides the kind of field: "KATALOG.K_POS" is read as a database column, "Page" as
        // a function. Header names get no such check and are taken as columns.
        const bool function = !name.contains(u'.');
        data.GetCell(c, 0)->Text->AddField(Field(function ? tdkFunction : tdkDatabase, name));
    }
    TPrintTableObjectRows &header = *table->GetHeaderRows();
    if (headerFields.isEmpty()) {
        // Without header names the header rows are removed, which leaves the whole table height to
        // the data rows.
        header.SetRowCount(0);
    } else {
        header.GetRow(0)->SetHeight(200);
        for (int c = 0; c < headerFields.size(); ++c) {
            // An empty name keeps its place in the list and leaves that header cell blank, so the
            // later names stay above their own columns.
            if (!headerFields.at(c).isEmpty())
                header.GetCell(c, 0)->Text->AddField(Field(tdkDatabase, headerFields.at(c)));
        }
    }
    return table;
}

// The first text of every page: the page's label.
QStringList Labels(const TQKVPEngine &engine)
{
    // Pages count from 1. A page without text adds an empty string, so the list has one entry per
    // page and its size can stand for the page count.
    QStringList labels;
    for (int p = 1; p <= engine.PageCount(); ++p) {
        const QStringList texts = PageTexts(engine, p);
        labels.append(texts.isEmpty() ? QString() : texts.first());
    }
    return labels;
}

// Base for the tests that print a whole catalogue. SetUp hangs an empty parts-list section with
// one type section under the layout; a test fills the type section with pages and calls Run(),
// then reads the result from engine.
class CatalogRunH2 : public CatalogH2
{
protected:
    void SetUp() override
    {
        // The base SetUp must come first, because the lines below already use the layout. The data
        // object is then cleared, as Run() hands over runProvider instead; a test that prints the
        // layout directly has to set its own.
        CatalogH2::SetUp();
        layout->SetDataObject(nullptr);
        parts = new TPrintStkLstSection(layout);
        type = new TPrintStkLstTypSection(parts);
    }

    bool Run(const QString &root, const QStringList &languages = { u"DE"_s, u"EN"_s })
    {
        TCatalogPrintRequest request;
        request.RootModule = root;
        request.RootVersion = Ver;
        request.Languages = languages;
        return RunCatalogPrint(*layout, runProvider, dbs, vis, nullptr, engine, request, &errors);
    }

    TPrintStkLstSection *parts = nullptr;
    TPrintStkLstTypSection *type = nullptr;
    // the run's provider, which keeps the pages' drawings until the end
    TPrintDataObjectCatalog runProvider;
    // Declared after runProvider and therefore destroyed before it, so the drawings the provider
    // holds outlive the engine whose pages use them.
    TQKVPEngine engine;
    TQKErrorCascade errors;
};

TEST_F(CatalogRunH2, StartPageOnce_DrawingsAndListInSequenceOrRepeatedPerPass)
{
    Head(u"SQ"_s);
    for (int n = 1; n <= 5; ++n)
        Row(u"SQ"_s, n, QString(), 1);
    CopySheets(u"SQ"_s);
    KindPage(type, 3, u"Start"_s);
    TPrintPage *drawing = KindPage(type, 1, u"Drawing"_s);
    auto *object = new TPrintStkDrawingObject(drawing);
    // Starts below the label, which ends at 100.
    object->Pos->Position.Y = 200;
    object->Pos->Position.Width = 1800;
    object->Pos->Position.Height = 2000;
    Table(KindPage(type, 2, u"List"_s), { u"KATALOG.K_POS"_s }, 800);

    ASSERT_TRUE(Run(u"SQ"_s));
    EXPECT_EQ(Labels(engine),
        QStringList({ u"Start"_s, u"Drawing"_s, u"Drawing"_s, u"List"_s, u"List"_s }))
        << errors.Count();
    // the rows of the parts list, three to a page
    EXPECT_TRUE(PageTexts(engine, 4).contains(u"3"_s));
    // Five rows at three to a page put 1 to 3 on page 4 and leave 4 and 5 for page 5.
    EXPECT_TRUE(PageTexts(engine, 5).contains(u"5"_s));

    // With 1 the drawing and list pages take turns instead of running one kind to its end: sheet,
    // list, sheet, list. The start page still appears once. The same layout is printed again with
    // a new engine and provider, so nothing from the first run may carry over.
    type->PrintTyp->Value = 1;
    TQKVPEngine repeated;
    engine.BeginDocument();
    TCatalogPrintRequest request;
    request.RootModule = u"SQ"_s;
    request.RootVersion = Ver;
    TPrintDataObjectCatalog again;
    ASSERT_TRUE(RunCatalogPrint(*layout, again, dbs, vis, nullptr, repeated, request));
    EXPECT_EQ(Labels(repeated),
        QStringList({ u"Start"_s, u"Drawing"_s, u"List"_s, u"Drawing"_s, u"List"_s }));
}

TEST_F(CatalogRunH2, MatrixTableShowsOneColumnPerVariant_RebuiltOnTheNextPage)
{
    Head(u"FAM4"_s, u"FAM"_s);
    for (int k = 1; k <= 4; ++k) {
        const QString variant = u"V"_s + QString::number(k);
        Row(u"FAM4"_s, k, variant);
        Head(variant, u"VAR"_s);
        // The value 10 * n + k tells where a cell belongs: 34 is row 3 of variant V4, 41 is row 4
        // of V1.
        for (int n = 1; n <= 4; ++n)
            Row(variant, n, QString(), 1, QString::number(10 * n + k), n * 10);
    }
    // the variants themselves are not printed
    TPrintPropertyModuleFilterListElement *rule = layout->NichtAufzuloesendeTypen->AddRule();
    // The rule is matched against the type given to Head(), so it covers the four variants but not
    // the family, whose type is FAM.
    rule->Value = u"VAR"_s;
    rule->HideModule = true;
    TPrintStkLstObject *table = Table(KindPage(type, 2, u"List"_s),
        { u"KATALOG.K_POS"_s, u"KATALOG.K_MENGE"_s }, 800, { QString(), u"KATALOG.K_VARI"_s });
    // This is a copy of the column's info, so the flag takes effect only once SetColumnInfo writes
    // it back.
    TPrintColumnInfo matrix = table->GetColumnInfo(1);
    matrix.Matrix = true;
    table->SetColumnInfo(1, matrix);

    ASSERT_TRUE(Run(u"FAM4"_s));
    // The header of 200 and three rows of 800 use 2600 of the 2700 units, so row 4 moves to a
    // second page. There the variant columns and their headings have to be built again.
    ASSERT_EQ(engine.PageCount(), 2);
    const QStringList first = PageTexts(engine, 1);
    for (const QString &text : { u"V1"_s, u"V2"_s, u"V3"_s, u"V4"_s, u"11"_s, u"12"_s, u"13"_s,
             u"14"_s, u"31"_s, u"34"_s })
        EXPECT_TRUE(first.contains(text))
            << text.toStdString() << ": " << first.join(u'|').toStdString();
    EXPECT_FALSE(first.contains(u"41"_s));
    const QStringList second = PageTexts(engine, 2);
    for (const QString &text : { u"V1"_s, u"V4"_s, u"41"_s, u"44"_s })
        EXPECT_TRUE(second.contains(text))
            << text.toStdString() << ": " << second.join(u'|').toStdString();
    // the copies are gone once the table has no page to prepare
    EXPECT_EQ(table->GetColumnCount(), 2);
    // Removing the copies must leave the matrix flag on the original column, or a later print
    // would no longer expand it.
    EXPECT_TRUE(HasMatrixColumnBelow(*type));
}

TEST_F(CatalogRunH2, PageOfAReferencedAssemblyIsTheStartOfItsNextOccurrence)
{
    SharedStructure();
    // S hangs under both A and B. Repeating it gives the second occurrence that the page
    // references have to tell from the first.
    layout->RepeatBaugruppen->Value = true;
    TPrintPage *page = KindPage(type, 2, u"List"_s);
    TPrintStkLstObject *table = Table(page, { u"KATALOG.K_SACH"_s, u"Page"_s }, 200);
    (void)table;
    auto *chapter = Label(page, Field(tdkFunction, u"Chapters"_s));
    // Directly below the table, which ends at 100 + 2700 = 2800.
    chapter->Pos->Position.Y = 2800;

    ASSERT_TRUE(Run(u"CR"_s));
    // CR, A, S, B, S: one page each
    ASSERT_EQ(engine.PageCount(), 5);
    EXPECT_TRUE(PageTexts(engine, 1).contains(u"2"_s))
        << PageTexts(engine, 1).join(u'|').toStdString();
    EXPECT_TRUE(PageTexts(engine, 1).contains(u"4"_s));
    // A's row to S leads to page 3, B's row to the second S on page 5
    EXPECT_TRUE(PageTexts(engine, 2).contains(u"3"_s))
        << PageTexts(engine, 2).join(u'|').toStdString();
    EXPECT_TRUE(PageTexts(engine, 4).contains(u"5"_s))
        << PageTexts(engine, 4).join(u'|').toStdString();
    // The search runs forward from the current page, so B on page 4 must not point back to the
    // first S on page 3. contains() compares whole texts, so a 3 inside a longer text would not
    // count.
    EXPECT_FALSE(PageTexts(engine, 4).contains(u"3"_s));
    // the chapter of the page's assembly
    EXPECT_TRUE(PageTexts(engine, 5).contains(u"2.1"_s))
        << PageTexts(engine, 5).join(u'|').toStdString();
}

TEST_F(CatalogRunH2, KeywordControlSectionOnlyCompletesTheKeywordRows)
{
    SharedStructure();
    KindPage(type, 2, u"List"_s);
    // Created after the parts-list section, and given its own sort, K_POS, which differs from the
    // layout's K_MATNR so that RunSort shows which of the two is in force.
    auto *control = new TPrintDataControlSection(layout);
    control->StichWortReReadAllItems->Value = true;
    control->StichWortSort->AddField(Field(tdkDatabase, u"KATALOG.K_POS"_s));
    layout->StichWortSort->AddField(Field(tdkDatabase, u"KATALOG.K_MATNR"_s));
    // The layout is printed directly rather than through Run(), since the test inspects the
    // keyword rows and cursor of the fixture's own provider.
    engine.BeginDocument();
    layout->SetEngine(&engine);
    layout->SetDataObject(&provider);
    layout->Print();
    // no table printed a row: all rows of all assemblies come from the re-read
    EXPECT_EQ(provider.KeywordRows.RowCount(), 6);
    ASSERT_NE(layout->RunSort, nullptr);
    ASSERT_EQ(layout->RunSort->GetFieldCount(), 1);
    // The control section has completed the rows but not replaced the layout's sort, because
    // rewinding was not yet switched on.
    EXPECT_EQ(layout->RunSort->GetField(0)->Value, u"KATALOG.K_MATNR"_s);

    control->StichWortRewind->Value = true;
    // Any position other than 0 would do; it makes the rewind visible. With the rewind on, the
    // section also puts its own sort into force.
    provider.CursorData.KeywordCursor = 3;
    control->Print();
    EXPECT_EQ(provider.CursorData.KeywordCursor, 0);
    EXPECT_EQ(layout->RunSort->GetField(0)->Value, u"KATALOG.K_POS"_s);
}

// DR has no sheets at all, while D1 has sheets that the filter rejects. The failed filter on D1
// must not stick to the drawing object, or D2's two sheets would be missing.
TEST_F(CatalogRunH2, DrawingWhoseFilterFailedForOneAssemblyPrintsTheNextAssemblysDrawings)
{
    Head(u"DR"_s);
    Row(u"DR"_s, 1, u"D1"_s);
    Row(u"DR"_s, 2, u"D2"_s);
    for (const QString &module : { u"D1"_s, u"D2"_s }) {
        Head(module);
        CopySheets(module);
    }
    TPrintPage *page = KindPage(type, 1, u"Drawing"_s);
    auto *object = new TPrintStkDrawingObject(page);
    object->Pos->Position.Y = 200;
    object->Pos->Position.Width = 1800;
    object->Pos->Position.Height = 2000;
    // only D2's drawings print
    TPrintPropertyRowFilter &filter = *object->Filter;
    // The three items form one condition in the order field, operator, value: K_VARI = D2.
    filter.InsertItem(0, TPrintRowFilterItem::MakeField(Field(tdkDatabase, u"KATALOG.K_VARI"_s)));
    filter.InsertItem(1, TPrintRowFilterItem::MakeOperator(u"="_s));
    filter.InsertItem(2, TPrintRowFilterItem::MakeField(Field(tdkFixedText, u"D2"_s)));

    ASSERT_TRUE(Run(u"DR"_s));
    // DR and D1 one page each without a drawing, D2 a page per sheet
    EXPECT_EQ(Labels(engine).size(), 4);
    EXPECT_EQ(printtest::PagePictures(engine, 1) + printtest::PagePictures(engine, 2), 0);
    EXPECT_EQ(printtest::PagePictures(engine, 3), 1);
    EXPECT_EQ(printtest::PagePictures(engine, 4), 1);
}

// --- the PDF outline
// ------------------------------------------------------------------------------

class CatalogOutlineH2 : public CatalogRunH2
{
protected:
    void SetUp() override
    {
        CatalogRunH2::SetUp();
        SharedStructure();
        // a section before the parts lists and one after, both in the contents
        auto *front = new TPrintSection(layout);
        // A new section joins at the end, so the front section is swapped with the first child to
        // print before the parts lists. The back section is created afterwards and stays last.
        layout->ExchangeChildren(0, layout->IndexOfComponent(front));
        Label(new TPrintPage(front), Field(tdkFixedText, u"Front"_s));
        front->MainIndexData->SectionIsInIndex = true;
        front->MainIndexData->AddField(Field(tdkFixedText, u"Vorwort"_s));
        auto *back = new TPrintSection(layout);
        Label(new TPrintPage(back), Field(tdkFixedText, u"Back"_s));
        back->MainIndexData->SectionIsInIndex = true;
        back->MainIndexData->AddField(Field(tdkFixedText, u"Nachwort"_s));
        KindPage(type, 2, u"List"_s);

        TPrintPropertyPDFBookMarks &marks = *layout->PDFBookMarks;
        marks.Languages = { 1, 2 };
        marks.RootNodeActive = true;
        marks.RootNodeText.SetText(u"DE"_s, u"Katalog"_s);
        marks.RootNodeText.SetText(u"EN"_s, u"Catalogue"_s);
        marks.SectionsActive = true;
        // Takes the section's text from the table of contents, which is how "Vorwort" and
        // "Nachwort" set above become bookmark titles.
        marks.SectionText->AddField(Field(tdkDatabase, u"Sections.Column1"_s));
        marks.UserModuleTextsActive = true;
        TNamedTextData *named = marks.UserModuleTexts.AddNew();
        // The name selects the assembly type these texts apply to.
        named->Name = u"TST"_s;
        named->AddField(Field(tdkDatabase, u"KATALOG.K_VARI"_s));
        named->AddField(Field(tdkFunction, u"Chapters"_s));
        // The placeholders follow the order in which the fields were added: for S below A, K_VARI
        // and the chapter give "S 1.1".
        named->FormatString = u"%1 %2"_s;
        // S is therefore listed once, below A, and B has no child in the outline.
        layout->RepeatBaugruppenInInhalt->Value = false;
    }

    // The outline as "title@page" lines, indented by level.
    QStringList Outline()
    {
        const QString file = zubtest::NewFolder() + u"/catalogue.pdf"_s;
        // The ASSERT macros need a function returning void, so a failed save or load is only
        // recorded here and the test goes on to compare the list.
        EXPECT_TRUE(SaveAsPdf(engine, file, u"test"_s));
        QPdfDocument document;
        EXPECT_EQ(document.load(file), QPdfDocument::Error::None);
        QPdfBookmarkModel model;
        model.setDocument(&document);
        QStringList lines;
        // A std::function captured by reference lets the lambda call itself for the children.
        std::function<void(const QModelIndex &, int)> walk = [&](const QModelIndex &parent,
                                                                 int depth) {
            for (int r = 0; r < model.rowCount(parent); ++r) {
                const QModelIndex index = model.index(r, 0, parent);
                // An assembly without a chapter, such as the root CR, would leave a blank at the
                // end of "%1 %2"; trimming removes it before the page is appended.
                lines.append(QString(depth * 2, u' ')
                    + index.data(int(QPdfBookmarkModel::Role::Title)).toString().trimmed() + u'@'
                    + QString::number(index.data(int(QPdfBookmarkModel::Role::Page)).toInt()));
                // Qt counts the pages from 0 and the engine from 1, so CR on the engine's page 2
                // reads "CR@1".
                walk(index, depth + 1);
            }
        };
        walk(QModelIndex(), 0);
        return lines;
    }
};

TEST_F(CatalogOutlineH2, OneTreePerLanguageNestedAlongThePaths_SectionsWithTheirTexts)
{
    ASSERT_TRUE(Run(u"CR"_s));
    // Front, CR, A, S, B, Back
    ASSERT_EQ(engine.PageCount(), 6);
    // Two blanks stand for one level. The tree starts at level one because each language's root
    // node sits above it, and both languages share the same pages.
    const QStringList tree = { u"  Vorwort@0"_s, u"  CR@1"_s, u"    A 1@2"_s, u"      S 1.1@3"_s,
        u"    B 2@4"_s, u"  Nachwort@5"_s };
    EXPECT_EQ(Outline(),
        QStringList({ u"Katalog@0"_s }) + tree + QStringList({ u"Catalogue@0"_s }) + tree);
}

TEST_F(CatalogOutlineH2, FlatUnderTheFlatSort_HiddenAssemblyWithoutBookmark)
{
    // Without the structure sort the bookmarks lose their nesting, yet the chapter numbers still
    // follow the structure, as in "S 1.1".
    layout->BaugruppenSortStruct->Value = false;
    layout->PDFBookMarks->Languages = { 1 };
    layout->PDFBookMarks->RootNodeActive = false;
    TPrintPropertyModuleFilterListElement *rule = layout->NichtAufzuloesendeTypen->AddRule();
    rule->Value = u"TST"_s;
    rule->HideModule = true;
    // Hiding B must not hide what lies below it.
    rule->HideChilds = false;
    // only B is hidden: its type alone is TST
    for (const QString &module : { u"CR"_s, u"A"_s, u"S"_s }) {
        TZubRecord head;
        // The stored head is read first so that K_EBENE is the only value changed when it is
        // written back.
        ASSERT_TRUE(dbs.ReadModuleHeadRecord(head, module, Ver));
        head.SetValue(u"K_EBENE"_s, u"OTHER"_s);
        dbs.UpdateRecord(u"KATALOG"_s, { u"K_VARI"_s, u"K_VER"_s, u"K_LFDNR"_s }, nullptr, head,
            { module, Ver, u"00000"_s });
    }
    // The texts have to follow the new type; under TST they would fit only the hidden B.
    layout->PDFBookMarks->UserModuleTexts.GetItem(0)->Name = u"OTHER"_s;
    ASSERT_TRUE(Run(u"CR"_s));
    const QStringList outline = Outline();
    EXPECT_EQ(outline,
        QStringList({ u"Vorwort@0"_s, u"CR@1"_s, u"A 1@2"_s, u"S 1.1@3"_s, u"Nachwort@4"_s }))
        << outline.join(u'\n').toStdString();
}

} // namespace
