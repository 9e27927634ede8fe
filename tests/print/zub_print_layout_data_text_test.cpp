// Data texts in layout runs: page numbers filled in after the pass and
// read back from a PDF file, fields known only when the page is finished,
// and the boxes of form fields.

#include "print_layout_run_nodes.h"
#include "print_test_fonts.h"

#include "print/zub_pdf_output.h"
#include "print/zub_print_layout_data_text.h"

#include "support/zub_test_support.h"

#include <QPdfDocument>

#include <numeric>

using namespace Qt::StringLiterals;
using namespace printtest;

namespace
{

TPrintPosition At(double x, double y, double width, double height)
{
    TPrintPosition position;
    position.X = x;
    position.Y = y;
    position.Width = width;
    position.Height = height;
    return position;
}

std::unique_ptr<TPrintPropertyTextDataField> Field(quint8 kind, const QString &value)
{
    auto field = std::make_unique<TPrintPropertyTextDataField>();
    field->ValueTyp = kind;
    field->Value = value;
    return field;
}

// Fills pictures and the plug-in field with fixed texts, and counts what
// was asked for when.
class TDataTextProvider : public TTestProvider
{
public:
    void FillTextFields(const std::vector<TPrintPropertyTextDataField *> &fields) override
    {
        TTestProvider::FillTextFields(fields);
        for (TPrintPropertyTextDataField *field : fields) {
            if (field->ValueTyp == tdkDatabase)
                field->DbValue.SetText(u"Bild"_s);
            Filled.append(field->Value);
        }
    }
    QStringList Filled;
};

template <class T> std::vector<const T *> Items(const TQKVPEngine &engine, int pageNo)
{
    std::vector<const T *> items;
    const TVPEPage *page = engine.Pages().Item(pageNo - 1);
    for (int i = 0; i < page->Count(); ++i) {
        if (const auto *item = dynamic_cast<const T *>(page->Item(i)))
            items.push_back(item);
    }
    return items;
}

class DataTexts : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterRunTestClasses();
        TTestTextObject::FontFamily = ShippedFontFamily();
        engine.BeginDocument();
        layout.SetEngine(&engine);
        layout.SetDataObject(&provider);
        page = new TPrintPage(new TPrintSection(&layout));
    }

    TPrintDataTextObject *NewText(TPrintDataTextObject *text, const TPrintPosition &position)
    {
        text->Pos->SetPosition(position);
        text->Font->Font.SetName(ShippedFontFamily());
        return text;
    }

    // A footer "Blatt <page>" at the place, on a run over that many pages.
    TPrintDataTextObject *PageFooterOnPages(const TPrintPosition &position, int pages)
    {
        auto *footer = NewText(new TPrintDataTextObject(page), position);
        footer->Text->AddField(Field(tdkFunction, u"Page"_s));
        footer->Text->FormatString = u"Blatt %1"_s;
        for (int pageIndex = 1; pageIndex < pages; ++pageIndex)
            engine.NewPage();
        provider.Total = 0;
        layout.BeginRun();
        return footer;
    }

    // The footer placed on the page, its fill-in registered.
    void PlaceOnPage(TPrintDataTextObject &footer, int pageIndex)
    {
        provider.SetCurrentPage(pageIndex);
        footer.PreparePage();
        footer.BeginPlacement();
        footer.RegisterFillIn();
    }

    // The pages of the fill-in at the index; none for another kind.
    std::vector<qint32> FillInPages(int index) const
    {
        const auto *fillIn = dynamic_cast<const TAfterPrintDataTextObjectObject *>(
            provider.AfterPrintObjectAt(index));
        return fillIn ? fillIn->Pages() : std::vector<qint32>();
    }

    // After the pass every page shows "Blatt <page>" once.
    void ExpectPageFooters()
    {
        provider.AfterPass(&layout, &engine);
        for (int pageNo = 1; pageNo <= engine.PageCount(); ++pageNo) {
            const auto texts = Items<TVPEWideStringTextObject>(engine, pageNo);
            ASSERT_EQ(texts.size(), 1u) << pageNo;
            EXPECT_EQ(texts[0]->Text, u"Blatt %1"_s.arg(pageNo));
        }
    }

    TQKVPEngine engine;
    TDataTextProvider provider;
    TTestLayout layout { nullptr };
    TPrintPage *page = nullptr;
};

TEST_F(DataTexts, PageOfAllPagesFooter_IsFilledAfterThePassOnEveryPage)
{
    (new TTestRowsObject(page))->Pos->SetPosition(At(0, 0, 1000, 300));
    auto *footer = NewText(new TPrintDataTextObject(page), At(100, 2500, 1500, 100));
    footer->Text->AddField(Field(tdkFunction, u"Page"_s));
    footer->Text->AddField(Field(tdkFunction, u"AllPages"_s));
    footer->Text->FormatString = u"Seite %1 von %2"_s;
    EXPECT_TRUE(footer->HasPageFields());
    EXPECT_FALSE(footer->HasLateFields());
    provider.Total = 3;

    layout.Print();
    ASSERT_EQ(engine.PageCount(), 3);
    EXPECT_EQ(provider.AfterPrintObjectCount(), 0); // freed after the pass
    for (int pageNo = 1; pageNo <= 3; ++pageNo) {
        QStringList footers;
        for (const auto *text : Items<TVPEWideStringTextObject>(engine, pageNo)) {
            if (text->Text.startsWith(u"Seite"_s))
                footers.append(text->Text);
        }
        // nothing printed during the pass: only the fill-in's text
        EXPECT_EQ(footers, QStringList { u"Seite %1 von 3"_s.arg(pageNo) });
    }

    const QString file = zubtest::NewFolder() + u"/footer.pdf"_s;
    ASSERT_TRUE(SaveAsPdf(engine, file, u"test"_s));
    QPdfDocument document;
    ASSERT_EQ(document.load(file), QPdfDocument::Error::None);
    ASSERT_EQ(document.pageCount(), 3);
    for (int pageNo = 0; pageNo < 3; ++pageNo) {
        const QString text = document.getAllText(pageNo).text();
        EXPECT_TRUE(text.contains(u"Seite %1 von 3"_s.arg(pageNo + 1))) << text.toStdString();
    }
}

TEST_F(DataTexts, FillInKeepsACopy_LaterChangesToTheLayoutDoNotReachIt)
{
    auto *footer = NewText(new TPrintDataTextObject(page), At(100, 2500, 1500, 100));
    footer->Text->AddField(Field(tdkFunction, u"Page"_s));
    footer->Text->FormatString = u"Blatt %1"_s;
    provider.Total = 0;
    layout.BeginRun();
    provider.SetCurrentPage(0);
    footer->BeginPlacement();
    footer->RegisterFillIn();
    ASSERT_EQ(provider.AfterPrintObjectCount(), 1);
    footer->Text->FormatString = u"Geändert %1"_s;
    provider.AfterPass(&layout, &engine);
    const auto texts = Items<TVPEWideStringTextObject>(engine, 1);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->Text, u"Blatt 1"_s);
}

// A footer on every page of a long print keeps one copy for its fill-ins
// while nothing but its page number changes; a change of its other values
// or of the layout gives the next fill-in a copy of its own.
TEST_F(DataTexts, FillInsOfAFooter_ShareACopyWhileOnlyThePageDiffers)
{
    auto *footer = NewText(new TPrintDataTextObject(page), At(100, 2500, 1500, 100));
    footer->Text->AddField(Field(tdkFunction, u"Page"_s));
    footer->Text->AddField(Field(tdkFixedText, u"Baugruppe A"_s));
    footer->Text->FormatString = u"Blatt %1 %2"_s;
    provider.Total = 0;
    engine.NewPage();
    engine.NewPage();
    engine.NewPage();
    layout.BeginRun();
    for (int pageIndex = 0; pageIndex < 4; ++pageIndex) {
        provider.SetCurrentPage(pageIndex);
        if (pageIndex == 2)
            footer->Text->GetField(1)->Value = u"Baugruppe B"_s;
        if (pageIndex == 3)
            footer->Text->FormatString = u"Seite %1 %2"_s;
        footer->PreparePage();
        footer->BeginPlacement();
        footer->RegisterFillIn();
    }
    // the fill-in of the first page takes on the second, which prints the
    // same copy at the same place
    ASSERT_EQ(provider.AfterPrintObjectCount(), 3);
    const auto fillIn = [this](int index) {
        return static_cast<const TAfterPrintDataTextObjectObject *>(
            provider.AfterPrintObjectAt(index));
    };
    EXPECT_EQ(fillIn(0)->Pages(), (std::vector<qint32> { 0, 1 }));
    EXPECT_EQ(fillIn(1)->Pages(), (std::vector<qint32> { 2 }));
    EXPECT_EQ(fillIn(2)->Pages(), (std::vector<qint32> { 3 }));
    EXPECT_NE(&fillIn(0)->Copy(), &fillIn(1)->Copy());
    EXPECT_NE(&fillIn(1)->Copy(), &fillIn(2)->Copy());
    provider.AfterPass(&layout, &engine);
    const QStringList expected { u"Blatt 1 Baugruppe A"_s, u"Blatt 2 Baugruppe A"_s,
        u"Blatt 3 Baugruppe B"_s, u"Seite 4 Baugruppe B"_s };
    for (int pageNo = 1; pageNo <= 4; ++pageNo) {
        const auto texts = Items<TVPEWideStringTextObject>(engine, pageNo);
        ASSERT_EQ(texts.size(), 1u) << pageNo;
        EXPECT_EQ(texts[0]->Text, expected.at(pageNo - 1));
    }
}

// A footer's fill-in takes on the pages that follow while it prints the
// same there, up to its most; one at another place stays a fill-in of its
// own.
TEST_F(DataTexts, FillInsOfAFooter_OneTakesOnTheFollowingPagesUpToItsMost)
{
    const int pages = TAfterPrintDataTextObjectObject::MaxPages + 3;
    auto *footer = PageFooterOnPages(At(100, 2500, 1500, 100), pages);
    for (int pageIndex = 0; pageIndex < pages; ++pageIndex) {
        // the last page's footer stands higher
        if (pageIndex == pages - 1)
            footer->Pos->SetPosition(At(100, 2400, 1500, 100));
        PlaceOnPage(*footer, pageIndex);
    }
    ASSERT_EQ(provider.AfterPrintObjectCount(), 3);
    std::vector<qint32> first(size_t(TAfterPrintDataTextObjectObject::MaxPages));
    std::iota(first.begin(), first.end(), 0);
    EXPECT_EQ(FillInPages(0), first);
    EXPECT_EQ(FillInPages(1), (std::vector<qint32> { pages - 3, pages - 2 }));
    EXPECT_EQ(FillInPages(2), (std::vector<qint32> { pages - 1 }));
    ExpectPageFooters();
}

// The footers of left and right pages take turns: each takes on the pages
// of its own kind, but none is taken past another fill-in of the same page.
TEST_F(DataTexts, FillInsOfTwoFootersTakingTurns_EachTakesOnItsOwnPages)
{
    auto *right = NewText(new TPrintDataTextObject(page), At(1100, 2500, 800, 100));
    right->Text->AddField(Field(tdkFunction, u"Page"_s));
    right->Text->FormatString = u"Blatt %1"_s;
    auto *left = PageFooterOnPages(At(100, 2500, 800, 100), 8);
    for (int pageIndex = 0; pageIndex < 8; ++pageIndex) {
        // another fill-in of page 6 comes before its footer
        if (pageIndex == 6)
            provider.AddAfterPrintObject(std::make_unique<TAfterPrintObject>(pageIndex));
        PlaceOnPage(pageIndex % 2 == 0 ? *left : *right, pageIndex);
    }
    ASSERT_EQ(provider.AfterPrintObjectCount(), 4);
    EXPECT_EQ(FillInPages(0), (std::vector<qint32> { 0, 2, 4 }));
    EXPECT_EQ(FillInPages(1), (std::vector<qint32> { 1, 3, 5, 7 }));
    EXPECT_EQ(provider.AfterPrintObjectAt(2)->Page, 6);
    EXPECT_EQ(FillInPages(3), (std::vector<qint32> { 6 }));
    ExpectPageFooters();
    for (int pageNo = 1; pageNo <= 8; ++pageNo)
        EXPECT_EQ(Items<TVPEWideStringTextObject>(engine, pageNo).at(0)->Left,
            pageNo % 2 == 1 ? 100 : 1100);
}

// The pages a fill-in has taken on follow moved pages, and a deleted page
// goes from it, its first page too.
TEST_F(DataTexts, FooterFillInOfSeveralPages_FollowsMovedAndDeletedPages)
{
    auto *footer = PageFooterOnPages(At(100, 2500, 1500, 100), 4);
    for (int pageIndex = 0; pageIndex < 4; ++pageIndex)
        PlaceOnPage(*footer, pageIndex);
    ASSERT_EQ(provider.AfterPrintObjectCount(), 1);
    provider.MovePage(0, 3, &engine);
    EXPECT_EQ(FillInPages(0), (std::vector<qint32> { 3, 0, 1, 2 }));
    provider.DeletePages(3, 3, false, &engine);
    ASSERT_EQ(provider.AfterPrintObjectCount(), 1);
    EXPECT_EQ(FillInPages(0), (std::vector<qint32> { 0, 1, 2 }));
    provider.DeletePages(1, 1, false, &engine);
    EXPECT_EQ(FillInPages(0), (std::vector<qint32> { 0, 2 }));
    provider.DeletePages(0, 2, false, &engine);
    EXPECT_EQ(provider.AfterPrintObjectCount(), 0);
}

TEST_F(DataTexts, ImagesField_PrintsWhenThePageIsFinishedAfterAllOtherObjects)
{
    auto *picture = NewText(new TPrintDataTextObject(page), At(100, 100, 1000, 100));
    picture->Text->AddField(Field(tdkDatabase, u"IMAGES.BILD"_s));
    auto *plain = NewText(new TPrintDataTextObject(page), At(100, 300, 1000, 100));
    plain->Text->AddField(Field(tdkDatabase, u"KATALOG.K_BENENNUNG"_s));
    EXPECT_TRUE(picture->HasLateFields());
    EXPECT_FALSE(plain->HasLateFields());
    // "[PLUG].[LATE]" is late only when a loaded plug-in says so
    EXPECT_FALSE(picture->IsLateField(*Field(tdkDatabase, u"[PLUG].[LATE]"_s)));

    layout.Print();
    ASSERT_EQ(engine.PageCount(), 1);
    const TVPEPage *first = engine.Pages().Item(0);
    ASSERT_GE(first->Count(), 2);
    const auto *last
        = dynamic_cast<const TVPEWideStringTextObject *>(first->Item(first->Count() - 1));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->Text, u"Bild"_s);
    EXPECT_EQ(last->Top, 100);
    // the plain text printed during the pass, before it
    const auto texts = Items<TVPEWideStringTextObject>(engine, 1);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->Top, 300);
    // the late field was filled only when the page was finished
    EXPECT_EQ(provider.Filled.indexOf(u"IMAGES.BILD"_s),
        provider.Filled.lastIndexOf(u"KATALOG.K_BENENNUNG"_s) + 1);
}

// --- form fields ------------------------------------------------------------------------------

struct FormCase {
    const char *name;
    const char *text;
    int areaWidth;
    int align; // alignment position, 0 top-left, 2 top-right
    const char *printed;
};

void PrintTo(const FormCase &row, std::ostream *os)
{
    *os << row.name;
}

class FormFields : public DataTexts, public testing::WithParamInterface<FormCase>
{
};

TEST_P(FormFields, OneCharacterPerBox_LinesClippedToTheArea)
{
    const FormCase &row = GetParam();
    auto *form = static_cast<TPrintDataTextFormularObject *>(
        NewText(new TPrintDataTextFormularObject(page), At(300, 300, row.areaWidth, 80)));
    form->FormularFieldOptions->SetCellCount(6);
    form->Align->SetAlign(row.align);
    form->Text->AddField(Field(tdkFixedText, QString::fromUtf8(row.text)));

    layout.Print();
    const TPrintRect area = form->GetPaperRect();
    QString printed;
    int firstLeft = INT_MAX;
    for (const auto *text : Items<TVPEWideStringTextObject>(engine, 1)) {
        printed += text->Text;
        firstLeft = std::min(firstLeft, text->Left);
    }
    EXPECT_EQ(printed, QString::fromUtf8(row.printed));

    // Six boxes, each with left, right and bottom lines (no top line by
    // default), every line inside the area.
    const auto boxes = Items<TVPEBoxObject>(engine, 1);
    int lines = 0;
    for (const auto *box : boxes) {
        if (box->BrushColor != 0)
            continue; // not a black line
        ++lines;
        EXPECT_GE(box->Left, int(area.Left));
        EXPECT_LE(box->Right, int(area.Right));
    }
    if (row.areaWidth >= 300) {
        EXPECT_EQ(lines, 18);
        EXPECT_EQ(firstLeft, int(area.Left) + (row.align == 2 ? row.areaWidth - 300 : 0));
    } else {
        // right-aligned into a narrower area: the row starts left of it
        EXPECT_EQ(firstLeft, int(area.Left) + row.areaWidth - 300);
        EXPECT_LT(lines, 18);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, FormFields,
    testing::Values(FormCase { "ShortText", "AB", 400, 0, "AB" },
        FormCase { "LongTextCut", "ABCDEFGH", 400, 0, "ABCDEF" },
        FormCase { "RightAligned", "AB", 400, 2, "AB" },
        FormCase { "RightInNarrowArea", "ABCDEF", 200, 2, "ABCDEF" }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(DataTexts, FormFieldWithThePageNumber_IsFilledInAsAFormField)
{
    auto *form = static_cast<TPrintDataTextFormularObject *>(
        NewText(new TPrintDataTextFormularObject(page), At(300, 300, 400, 80)));
    form->FormularFieldOptions->SetCellCount(3);
    auto field = std::make_unique<TPrintPropertyTextDataField>();
    field->ValueTyp = tdkFunction;
    field->Value = u"AllPages"_s;
    form->Text->AddField(std::move(field));
    form->Text->FormatString = u"%1/"_s;

    layout.Print();
    QStringList texts;
    for (const auto *text : Items<TVPEWideStringTextObject>(engine, 1))
        texts.append(text->Text);
    EXPECT_EQ(texts, QStringList({ u"1"_s, u"/"_s })); // one character per box
    int lines = 0;
    for (const auto *box : Items<TVPEBoxObject>(engine, 1))
        lines += box->BrushColor == 0 ? 1 : 0;
    EXPECT_EQ(lines, 9);
}

TEST(DataTextClasses, DataTextAndFormFieldAreRegistered)
{
    registerPrintClasses();
    for (const QString &name : { u"TPrintDataTextObject"_s, u"TPrintDataTextFormularObject"_s }) {
        const TPrintRegisteredClass *entry = FindPrintClass(name);
        ASSERT_NE(entry, nullptr) << name.toStdString();
        EXPECT_EQ(entry->Flag, 1);
    }
    TPrintDataTextFormularObject form(nullptr);
    EXPECT_FALSE(form.WordWrap->Visible);
    EXPECT_FALSE(form.Option->Visible);
    EXPECT_TRUE(form.Text->Tables.contains(u"PREISE"_s));
}

} // namespace
