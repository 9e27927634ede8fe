// Layout runs: the layout manager and the placement of page objects, the
// section's page repeat, bands, booklet fillers, page numbering, the
// finishing of the printed pages, and a stored layout printed into a PDF
// file that is read back.

#include "print_layout_run_nodes.h"
#include "print_test_fonts.h"

#include "print/zub_pdf_output.h"
#include "print/zub_print_progress.h"

#include "support/zub_test_support.h"

#include <QDir>
#include <QFile>
#include <QPdfDocument>
#include <QTemporaryDir>

#include <set>
#include <vector>

using namespace Qt::StringLiterals;
using namespace printtest;

namespace
{

// X and Y are not set here. A docked object gets them from the layout manager, while callers that
// use ppFree fill them in themselves.
TPrintPosition Docked(quint8 placement, double width, double height)
{
    TPrintPosition position;
    position.Placement = placement;
    position.Width = width;
    position.Height = height;
    return position;
}

// --- layout manager ----------------------------------------------------------------------

TEST(LayoutManager, DockingTakesTheEdgesOfTheFreeArea)
{
    // Objects docked to the top are stacked: the first takes 0 to 100, so the second starts at 100
    // and the used area ends at 300. The width of 500 they ask for is replaced by the full 2100.
    TPrintLayoutManager manager;
    manager.Init(2100, 2970, 2970);
    TPrintPosition first;
    TPrintPosition second;
    manager.PlaceAndConsume(Docked(ppTop, 500, 100), first, false);
    manager.PlaceAndConsume(Docked(ppTop, 500, 200), second, false);
    EXPECT_EQ(first.Y, 0);
    EXPECT_EQ(second.Y, 100);
    EXPECT_EQ(second.Width, 2100);
    EXPECT_EQ(manager.GetUsedBottom(), 300);

    TPrintPosition right;
    // A width of 3000 is cut to the 2100 that are free, which puts the left edge at 0.
    manager.PlaceAndConsume(Docked(ppRight, 3000, 100), right, false);
    EXPECT_EQ(right.Width, 2100);
    EXPECT_EQ(right.X, 0);

    TPrintPosition free = Docked(ppFree, 300, 40);
    free.X = 50;
    free.Y = 60;
    TPrintPosition placed;
    // A free position is taken over as it stands, although the top of the area is already used up.
    manager.PlaceOnly(free, placed);
    EXPECT_TRUE(placed.IsEqual(free));

    TPrintLayoutManager bottom;
    bottom.Init(2100, 2970, 2970);
    TPrintPosition footer;
    // Docking at the bottom works from the lower edge: 2970 - 150 = 2820 is both the footer's top
    // and the new end of the free area.
    bottom.PlaceAndConsume(Docked(ppBottom, 10, 150), footer, false);
    EXPECT_EQ(footer.Y, 2820);
    EXPECT_EQ(bottom.FreeArea.Bottom, 2820);
}

TEST(LayoutManager, AutomaticHeightEndsAtTheLimit)
{
    TPrintLayoutManager manager;
    manager.Init(2100, 2970, 2970);
    TPrintPosition band = Docked(ppFree, 2100, 500);
    band.Y = 2800;
    // The distance from the band's top to the limit, 2970 - 2800. Asking for it takes nothing from
    // the free area, so the docking below still starts at 0.
    EXPECT_EQ(manager.AvailableHeight(band), 170);
    TPrintPosition top;
    manager.PlaceAndConsume(Docked(ppTop, 0, 2900), top, false);
    TPrintPosition grown;
    // With automatic height the object asks for 500 but gets what is left below the 2900 already
    // taken.
    manager.Place(Docked(ppTop, 0, 500), grown, true, false);
    EXPECT_EQ(grown.Height, 70); // the limit minus the free area's top
}

// The rectangle before and after clamping, both as left, top, right and bottom.
struct ClampCase {
    const char *name;
    TPrintRect rect;
    TPrintRect expected;
};

void PrintTo(const ClampCase &row, std::ostream *os)
{
    *os << row.name;
}

class ClampRects : public testing::TestWithParam<ClampCase>
{
};

// The size is kept where it fits. -20 to 30 is 50 wide and becomes 0 to 50; 90 to 130 is 40 high
// and moves up to 60 to 100. Only a rectangle larger than the bounds is cut: -50 to 150 becomes 0
// to 100.
TEST_P(ClampRects, MovesIntoTheBoundsAndCutsWhatIsTooLarge)
{
    const TPrintRect bounds = MakePrintRect(0, 0, 100, 100);
    EXPECT_EQ(ClampRect(GetParam().rect, bounds), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rects, ClampRects,
    testing::Values(ClampCase { "WiderThanBounds", MakePrintRect(-50, 0, 150, 10),
                        MakePrintRect(0, 0, 100, 10) },
        ClampCase { "LeftOutside", MakePrintRect(-20, 0, 30, 10), MakePrintRect(0, 0, 50, 10) },
        ClampCase {
            "BelowTheBottom", MakePrintRect(10, 90, 20, 130), MakePrintRect(10, 60, 20, 100) },
        ClampCase { "Inside", MakePrintRect(10, 10, 20, 20), MakePrintRect(10, 10, 20, 20) }),
    [](const auto &info) { return std::string(info.param.name); });

// --- runs ------------------------------------------------------------------------------------

class LayoutRun : public testing::Test
{
protected:
    // The layout needs an engine with an open document and a data object before Print. Tests that
    // print a second time hand it a new engine and provider through the same two setters.
    void SetUp() override
    {
        RegisterRunTestClasses();
        engine.BeginDocument();
        layout.SetEngine(&engine);
        layout.SetDataObject(&provider);
        section = new TPrintSection(&layout);
    }

    // With rowsPerPage above 0 the template gets an object that prints that many of the provider's
    // rows on a page. With 0 it stays empty for the test to fill.
    TPrintPage *AddPage(const QString &name, int rowsPerPage = 0)
    {
        auto *page = new TPrintPage(section);
        page->NameProperty()->Value = name;
        if (rowsPerPage > 0)
            (new TTestRowsObject(page))->PerPage->Value = rowsPerPage;
        return page;
    }

    // Members are destroyed in reverse order, so the layout goes before the provider and the
    // engine it holds pointers to.
    TQKVPEngine engine;
    TTestProvider provider;
    TTestLayout layout { nullptr };
    TPrintSection *section = nullptr;
};

TEST_F(LayoutRun, PageTemplate_DocksItsObjectsBeforePrinting)
{
    TPrintPage *page = AddPage(u"Body"_s);
    auto *head = new TTestTextObject(page);
    head->Pos->SetPosition(Docked(ppTop, 500, 100));
    auto *second = new TTestTextObject(page);
    second->Pos->SetPosition(Docked(ppTop, 500, 200));
    auto *free = new TTestTextObject(page);
    TPrintPosition freePosition = Docked(ppFree, 300, 50);
    freePosition.X = 40;
    freePosition.Y = 700;
    free->Pos->SetPosition(freePosition);
    // Arrange writes the result back into each object's position. Objects are docked in the order
    // they were created, so the second one starts below the 100 of the first, and the free one is
    // left alone.
    page->Arrange();
    EXPECT_EQ(head->Pos->Position.Y, 0);
    EXPECT_EQ(second->Pos->Position.Y, 100);
    EXPECT_EQ(second->Pos->Position.Width, 2100);
    EXPECT_TRUE(free->Pos->Position.IsEqual(freePosition));
}

TEST_F(LayoutRun, Section_RepeatsItsTemplatesWhileRowsRemain)
{
    // Five rows at two a page need three pages, the last with row 5 alone.
    provider.Total = 5;
    AddPage(u"Body"_s, 2);
    EXPECT_TRUE(layout.Print());
    EXPECT_EQ(engine.PageCount(), 3);
    EXPECT_EQ(PageTexts(engine, 3), QStringList { u"Row 5"_s });
    // The section counts pages from 0, while PageTexts takes page numbers from 1.
    EXPECT_EQ(section->FirstPage, 0);
    EXPECT_EQ(section->LastPage, 2);
    EXPECT_TRUE(provider.Errors.IsEmpty());
}

TEST_F(LayoutRun, FrontPagesOnly_PrintsOnTheFirstPageButNotTheSecond)
{
    provider.Total = 1;
    AddPage(u"Body"_s, 1);
    TPrintPage *front = AddPage(u"Front"_s);
    // The value 2 restricts a template to front pages, which are the odd page numbers.
    front->PrintOnPages->Value = 2;
    (new TTestTextObject(front))->SetFixed(u"front"_s);
    EXPECT_TRUE(layout.Print());
    // After the body on page 1 the front page would be page 2, a back page.
    EXPECT_EQ(engine.PageCount(), 1);
    // Being passed over because of the page side does not mark the template as suppressed, as a
    // filter that fails does.
    EXPECT_TRUE(front->Suppressed == false);

    // Here the front template is the only one, so it falls on page 1 and is printed. The layout
    // has its own engine and provider to keep the pages of the first run out of the count.
    TTestLayout alone(nullptr);
    TQKVPEngine otherEngine;
    otherEngine.BeginDocument();
    TTestProvider otherProvider;
    alone.SetEngine(&otherEngine);
    alone.SetDataObject(&otherProvider);
    auto *page = new TPrintPage(new TPrintSection(&alone));
    page->PrintOnPages->Value = 2;
    (new TTestTextObject(page))->SetFixed(u"first"_s);
    alone.Print();
    EXPECT_EQ(PageTexts(otherEngine, 1), QStringList { u"first"_s });
}

TEST_F(LayoutRun, BandThatNeverFits_EndsTheRunWithAMessage)
{
    TPrintPage *page = AddPage(u"Body"_s);
    (new TTestTextObject(page))->SetFixed(u"footer"_s);
    auto *band = new TPrintBand(page);
    TPrintPosition position = Docked(ppFree, 2100, 300);
    // From 2800 to the page's end at 2970 there are 170 left, less than the smallest height of 200
    // set below. The band's place is fixed, so a further page would offer no more room.
    position.Y = 2800;
    position.AutoHeightAllowed = true;
    position.AutoHeight = true;
    position.HeightMax = 500;
    position.HeightMin = 200;
    band->Pos->SetPosition(position);
    (new TTestTextObject(band))->SetFixed(u"in the band"_s);

    // Without data control the band is left out and the page prints once.
    EXPECT_TRUE(layout.Print());
    EXPECT_EQ(engine.PageCount(), 1);
    EXPECT_EQ(PageTexts(engine, 1), QStringList { u"footer"_s });
    // A band left out for lack of space must not stay pending, or it would ask for the page again.
    EXPECT_FALSE(band->Pending);

    // "Print when the list has ended": the band asks for the page again,
    // which would never end.
    band->BandDataControl->Value = 3;
    TQKVPEngine again;
    again.BeginDocument();
    TTestProvider runProvider;
    layout.SetEngine(&again);
    layout.SetDataObject(&runProvider);
    layout.Print();
    // The run gives up after one page. The message names the template, so that the user can find
    // the band that is too large.
    EXPECT_EQ(again.PageCount(), 1);
    EXPECT_TRUE(runProvider.RunStopped());
    // This one is an ASSERT because the next line reads the first entry.
    ASSERT_EQ(runProvider.Errors.Count(), 1);
    EXPECT_TRUE(runProvider.Errors.Items(0).Message.contains(u"Body"_s));
}

TEST_F(LayoutRun, ListWithItsOwnPlace_RepeatsWithoutTheProvidersCursor)
{
    TPrintPage *page = AddPage(u"List"_s);
    (new TTestOwnListObject(page))->Count = 4;
    layout.Print();
    EXPECT_EQ(engine.PageCount(), 4);
    EXPECT_EQ(PageTexts(engine, 4), QStringList { u"Item 4"_s });
    EXPECT_FALSE(provider.RunStopped());
}

TEST_F(LayoutRun, BookletFillers_RoundTheDocumentUpToWholeSheets)
{
    // Ten rows give ten pages, and the next multiple of four is 12, so the filler is printed
    // twice, as pages 11 and 12. The provider counts from 0 and therefore reports 11 as the
    // highest page.
    provider.Total = 10;
    AddPage(u"Body"_s, 1);
    TPrintPage *filler = AddPage(u"Filler"_s);
    filler->BroschuerenFuellseite->Active = true;
    (new TTestTextObject(filler))->SetFixed(u"empty"_s);
    layout.Print();
    EXPECT_EQ(engine.PageCount(), 12);
    EXPECT_EQ(PageTexts(engine, 11), QStringList { u"empty"_s });
    EXPECT_EQ(provider.GetHighestPage(), 11);

    TTestLayout nine(nullptr);
    TQKVPEngine nineEngine;
    nineEngine.BeginDocument();
    TTestProvider nineProvider;
    nineProvider.Total = 9;
    nine.SetEngine(&nineEngine);
    nine.SetDataObject(&nineProvider);
    auto *nineSection = new TPrintSection(&nine);
    new TTestRowsObject(new TPrintPage(nineSection));
    auto *nineFiller = new TPrintPage(nineSection);
    nineFiller->BroschuerenFuellseite->Active = true;
    // The nine pages and the three declared to follow make 12, already whole sheets of four, so no
    // filler is added. Without this setting, nine pages would need three.
    nineFiller->BroschuerenFuellseite->PagesFollows = 3;
    (new TTestTextObject(nineFiller))->SetFixed(u"empty"_s);
    nine.Print();
    EXPECT_EQ(nineEngine.PageCount(), 9);
    EXPECT_TRUE(nineFiller->FillerPages.empty());
}

// The progress dialog as a run sees it; Cancel is "clicked" at a given check.
class TRecordingProgress : public IPrintProgress
{
public:
    explicit TRecordingProgress(int cancelAtCheck)
        : m_cancelAt(cancelAtCheck)
    {
    }
    void Start(const QString &caption, const QString &, int) override { Captions << caption; }
    void SetPosition(int, const QString &status) override { Statuses << status; }
    // The comparison is "at least", so once cancelled the dialog stays cancelled for every later
    // check.
    bool CheckCancel() override { return ++Checks >= m_cancelAt; }

    QStringList Captions;
    QStringList Statuses;
    int Checks = 0;

private:
    int m_cancelAt;
};

TEST_F(LayoutRun, CancelledBeforeTheFirstSection_StillFinishes)
{
    provider.Total = 3;
    AddPage(u"Body"_s, 1);
    // Cancel is "clicked" at the very first check
    auto progress = std::make_unique<TRecordingProgress>(1);
    // The provider takes over the dialog below, so a plain pointer is kept to read what was
    // recorded. It is valid only as long as the provider keeps the dialog.
    TRecordingProgress *dialog = progress.get();
    provider.UseProgress(std::move(progress), u"Drucken"_s);
    // Cancelling is not a failure: Print still returns true and reports the final status, though
    // no row was taken and the cursor is still 0.
    EXPECT_TRUE(layout.Print());
    EXPECT_EQ(provider.Cursor, 0);
    EXPECT_EQ(dialog->Statuses.last(), u"Druck fertig erstellt"_s);
}

TEST_F(LayoutRun, ProgressDialogCancel_StopsTheRunAtTheNextCheck)
{
    provider.Total = 10;
    AddPage(u"Body"_s, 1);
    // The sixth check falls after the run has begun and before all ten pages are done. The test
    // asks only for a count between those ends, so it does not depend on how many checks a page
    // makes.
    auto progress = std::make_unique<TRecordingProgress>(6);
    TRecordingProgress *dialog = progress.get();
    provider.UseProgress(std::move(progress), u"Drucken"_s);
    layout.Print();
    EXPECT_GT(engine.PageCount(), 0);
    EXPECT_LT(engine.PageCount(), 10);
    EXPECT_EQ(dialog->Captions.value(0), u"Drucken"_s);
    EXPECT_EQ(dialog->Statuses.last(), u"Druck fertig erstellt"_s);
}

// A filter "left = right" of two fixed texts, filled by the provider.
void SetCondition(TPrintPropertyRowFilter &filter, const QString &left, const QString &right)
{
    for (const QString &text : { left, right }) {
        auto field = std::make_unique<TPrintPropertyTextDataField>();
        field->ValueTyp = tdkFixedText;
        field->Value = text;
        // Inserting at the current count appends, and the filter takes over the item.
        filter.InsertItem(filter.GetItemCount(), TPrintRowFilterItem::MakeField(std::move(field)));
        if (text == left)
            filter.InsertItem(filter.GetItemCount(), TPrintRowFilterItem::MakeOperator(u"="_s));
    }
}

TEST_F(LayoutRun, Filters_OfSectionsPagesAndObjectsAreFilledAndAsked)
{
    TPrintPage *page = AddPage(u"Body"_s);
    auto *shown = new TTestTextObject(page);
    shown->SetFixed(u"shown"_s);
    // A condition that holds lets its object print, and one that does not, like "a = b" below,
    // removes only that object from the page.
    SetCondition(*shown->Filter, u"a"_s, u"a"_s);
    auto *hidden = new TTestTextObject(page);
    hidden->SetFixed(u"hidden"_s);
    SetCondition(*hidden->Filter, u"a"_s, u"b"_s);
    layout.Print();
    EXPECT_EQ(PageTexts(engine, 1), QStringList { u"shown"_s });

    // Now the whole template is refused: it is marked as suppressed and no page is made, which the
    // provider reports as -1.
    SetCondition(*page->Filter, u"x"_s, u"y"_s);
    // A new engine and provider are needed because the first run's page would still be counted in
    // the old ones.
    TQKVPEngine second;
    second.BeginDocument();
    TTestProvider secondProvider;
    layout.SetEngine(&second);
    layout.SetDataObject(&secondProvider);
    layout.Print();
    EXPECT_TRUE(page->Suppressed);
    EXPECT_EQ(secondProvider.GetHighestPage(), -1);

    // The condition has three items, and the others move up after each deletion, so index 0 is
    // deleted three times. With the page's filter empty, the refusal below can come only from the
    // section's.
    page->Filter->DeleteItem(0);
    page->Filter->DeleteItem(0);
    page->Filter->DeleteItem(0);
    SetCondition(*section->Filter, u"x"_s, u"y"_s);
    EXPECT_FALSE(section->Print());
}

TEST_F(LayoutRun, EndPageRule_DropsALeftPageThatEndsTheData)
{
    provider.Total = 2;
    TPrintPage *body = AddPage(u"Body"_s, 1);
    body->NotPrintAsEndPage->Value = 1; // not as a left-hand last page
    // The body's last row would be on page 2, a left-hand page: that page
    // is dropped and its row restored, so the run cannot end there. With
    // a third template that takes it, the last page is a right-hand one.
    layout.Print();
    // Page 1 with the first row is what remains. The cursor had reached 2 and is back at 1, so the
    // second row counts as not printed, and the highest page is index 0.
    EXPECT_EQ(engine.PageCount(), 1);
    EXPECT_EQ(provider.Cursor, 1);
    EXPECT_EQ(provider.GetHighestPage(), 0);
}

TEST_F(LayoutRun, AutoPageSize_PrintsOnlyForDrawingsOfItsSizes)
{
    TPrintPage *large = AddPage(u"A3 drawings"_s);
    large->AutoPageSize->From = 1; // above A4
    auto *drawing = new TTestDrawingObject(large);
    // An A4 page is 2970 long. The full 3000 would already be above A4, so the missing page shows
    // that the reduced extent is the one compared.
    drawing->Extent = 3000; // 2700 after the tenth taken off: an A4 drawing
    layout.Print();
    EXPECT_EQ(provider.GetHighestPage(), -1);

    drawing->Extent = 4200; // 3780: larger than A4
    layout.Print();
    // The same template and provider now print, which changes the highest page from -1 to 0.
    EXPECT_EQ(provider.GetHighestPage(), 0);
}

TEST_F(LayoutRun, PaperAndMargins_OfTheTemplateAndItsSection)
{
    TPrintPage *page = AddPage(u"Landscape"_s);
    // Type 3 is A3 here, and printing across swaps its sides to 4200 by 2970. The engine reports
    // the same paper under the number 8, with orientation 2 for landscape.
    page->PageSize->PageSize.SetPaperType(3);
    page->QuerDruck->Value = true;
    EXPECT_EQ(page->GetPrintWidth(), 4200);
    EXPECT_EQ(page->GetPrintHeight(), 2970);
    // The page has no offset of its own and falls back on its section's. The first pair applies to
    // back pages, asked for with true, and the second to front pages.
    section->POffset->SetOffset(TPrintOffset { 11.5, 21, 31, 41 });
    EXPECT_EQ(page->GetPageMargin(true), MakePrintPoint(12, 21)); // the section's, rounded
    EXPECT_EQ(page->GetPageMargin(false), MakePrintPoint(31, 41));

    auto *text = new TTestTextObject(page);
    TPrintPosition position = Docked(ppFree, 500, 100);
    position.X = 100;
    position.Y = 200;
    text->Pos->SetPosition(position);
    text->SetFixed(u"margins"_s);
    layout.Print();
    // GetPageFormat returns its results through these four variables.
    int paper = 0, orientation = 0, width = 0, height = 0;
    engine.GetPageFormat(1, paper, orientation, width, height);
    EXPECT_EQ(paper, 8);
    EXPECT_EQ(orientation, 2);
    EXPECT_EQ(width, 4200);
    EXPECT_EQ(height, 2970);
    // Page 1 is a front page: the front margins move the text.
    const auto *written
        = dynamic_cast<const TVPEWideStringTextObject *>(engine.Pages().Item(0)->Item(0));
    ASSERT_NE(written, nullptr);
    // The object's own position plus the front margin: 100 + 31 across and 200 + 41 down.
    EXPECT_EQ(written->Left, 131);
    EXPECT_EQ(written->Top, 241);
}

TEST_F(LayoutRun, SpecialPrinter_GetsItsSetupFileInTheRunsFolder)
{
    auto *devices = new TPrintDeviceList(&layout);
    // The setup belongs to a device in the layout's list. Its name is what a page can choose, and
    // its Base64 data becomes the setup file.
    auto *setup = new TTestDevSetup(new TPrintPaperDevice(devices));
    setup->Setup->Name = u"Plotter"_s;
    setup->Setup->DataB64 = QString::fromLatin1(QByteArray("setup bytes").toBase64());
    TPrintPage *page = AddPage(u"Big"_s);
    QStringList options;
    page->SpecialPrinter->GetOptions(options);
    // The list starts with a blank entry for no special printer, so the first setup has index 1.
    EXPECT_EQ(options, (QStringList { u"   "_s, u"Plotter"_s }));
    page->SpecialPrinter->SetOption(1);
    EXPECT_EQ(page->SpecialPrinter->PrinterName, u"Plotter"_s);
    (new TTestTextObject(page))->SetFixed(u"plot"_s);

    // Declared outside the block so that the path can still be checked after the provider, and
    // with it the run's folder, is gone.
    QString file;
    {
        TTestProvider runProvider;
        layout.SetDataObject(&runProvider);
        layout.Print();
        // The printer and file are read for page 1 below, so the test ends here if no page was
        // given this printer.
        ASSERT_TRUE(engine.HasPagePrinter(u"Plotter"_s));
        QString printer;
        engine.GetPagePrinter(1, printer, file);
        EXPECT_EQ(printer, u"Plotter"_s);
        EXPECT_TRUE(file.startsWith(runProvider.TempFolder()));
        EXPECT_TRUE(file.endsWith(u".prs"_s));
        EXPECT_EQ(zubtest::ReadBytes(file), QByteArray("setup bytes"));
    }
    EXPECT_FALSE(QFile::exists(file)); // gone with the run's provider

    // The page stores the printer by name. Told that the setup has been deleted, it clears the
    // name instead of keeping one that leads nowhere.
    page->NotifyDeleted(setup);
    EXPECT_TRUE(page->SpecialPrinter->PrinterName.isEmpty());
}

// The run's own files go with its folder and are not listed one by one (a
// whole catalogue makes tens of thousands); another file is listed once and
// deleted with them.
TEST(LayoutStructure, TemporaryFiles_TheRunsFolderGoesWithItsFiles_OthersAreListed)
{
    // A folder that does not belong to the run, for the file that has to be listed by name.
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString outside = elsewhere.filePath(u"setup.prs"_s);
    QString inside;
    QString nested;
    {
        TTestProvider provider;
        inside = provider.MakeTempFile(u"png"_s);
        nested = provider.TempFolder() + u"/sub/deep.png"_s;
        ASSERT_TRUE(QDir().mkpath(provider.TempFolder() + u"/sub"_s));
        // The files are really created, so that their absence after DeleteTempFiles means
        // something.
        for (const QString &name : { inside, nested, outside }) {
            QFile file(name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
        }
        provider.AddTempFile(inside);
        provider.AddTempFile(outside);
        provider.AddTempFile(outside);
        provider.AddTempFile(nested);
        provider.AddTempFile(QString());
        // Neither the file directly in the run's folder nor the empty name is listed, and the
        // outside file appears once although it was added twice. A file in a subfolder of the
        // run's folder is listed like an outside one.
        EXPECT_EQ(provider.TempFiles(), (QStringList { outside, nested }));
        provider.DeleteTempFiles();
        EXPECT_TRUE(provider.TempFiles().isEmpty());
        EXPECT_FALSE(QFile::exists(inside));
        EXPECT_FALSE(QFile::exists(nested));
        EXPECT_FALSE(QFile::exists(outside));
        // a new folder for what comes next
        EXPECT_NE(
            provider.MakeTempFile(u"png"_s).section(u'/', 0, -2), inside.section(u'/', 0, -2));
    }
    // section with 0 and -2 drops the file name and leaves the folder. It must be gone by now,
    // with the provider destroyed.
    EXPECT_FALSE(QDir(inside.section(u'/', 0, -2)).exists());
}

TEST(LayoutStructure, OldMixedA4A3Setting_BecomesPageSizeBounds)
{
    RegisterRunTestClasses();
    const std::unique_ptr<TZubConfigExe> config = OpenProject(NewProjectFile());
    const QString path = u"PRINT\\Objects\\o1"_s;
    // Only the old key is written. The bounds have no keys of their own, which makes the page
    // convert the old setting while loading.
    config->WriteInteger(path + u"\\AutoA3"_s, 2);
    TPrintPage page(nullptr);
    page.LoadFromConfig(*config, path);
    // The old value 2 becomes "larger than A4" with no upper bound.
    EXPECT_EQ(page.AutoPageSize->From, 1);
    EXPECT_EQ(page.AutoPageSize->To, 0);
    // The conversion is finished within the load, so the request for it is cleared.
    EXPECT_FALSE(page.AutoPageSize->NeedsConversion);
    EXPECT_FALSE(page.AutoA3->Visible);
    EXPECT_FALSE(page.StkPageType->Visible); // not in a parts-list section
}

// --- page numbering ---------------------------------------------------------------------------

TEST(PageNumbering, RomanWithAnExcludedPage)
{
    TTestProvider provider;
    provider.StartPageCounter(pnsUpperRoman, false, 1);
    for (int page = 0; page < 4; ++page)
        provider.SetCurrentPage(page);
    // The excluded page with index 2 repeats the number of the page before it, and the next one
    // goes on with III. The total leaves it out as well: three for four pages.
    provider.ExcludePageFromNumbering(2);
    QStringList numbers;
    for (int page = 0; page < 4; ++page)
        numbers << provider.GetPageNumberText(page);
    EXPECT_EQ(numbers, (QStringList { u"I"_s, u"II"_s, u"II"_s, u"III"_s }));
    EXPECT_EQ(provider.GetAllPagesText(0), u"III"_s);
    // The counter was started with false. There is nothing before it to continue, so it is turned
    // into a restarting one.
    EXPECT_TRUE(provider.PageCounters().front().Restart); // the first counter always counts
}

TEST(PageNumbering, CounterWithoutRestartContinuesTheCount)
{
    TTestProvider provider;
    provider.StartPageCounter(pnsDecimal, true, 1);
    for (int page = 0; page < 5; ++page)
        provider.SetCurrentPage(page);
    // Five pages are done, so these three calls all concern the page with index 5. They are merged
    // into one counter, and the true of the middle call is not undone by the false after it.
    provider.StartPageCounter(pnsUpperLetters, false, 1);
    provider.StartPageCounter(pnsUpperLetters, true, 1); // the same page: one counter
    provider.StartPageCounter(pnsUpperLetters, false, 1);
    ASSERT_EQ(provider.PageCounters().size(), 2u);
    EXPECT_TRUE(provider.PageCounters().back().Restart);
    provider.SetCurrentPage(5);
    EXPECT_EQ(provider.GetPageNumberText(5), u"A"_s);

    // The same pages without a restart: the sixth page continues as the sixth letter, F, while
    // page 5 keeps its decimal number from the first counter.
    TTestProvider continued;
    continued.StartPageCounter(pnsDecimal, true, 1);
    for (int page = 0; page < 5; ++page)
        continued.SetCurrentPage(page);
    continued.StartPageCounter(pnsUpperLetters, false, 1);
    continued.SetCurrentPage(5);
    EXPECT_EQ(continued.GetPageNumberText(4), u"5"_s);
    EXPECT_EQ(continued.GetPageNumberText(5), u"F"_s);
}

TEST(PageNumbering, MovedAndDeletedPagesKeepTheBookkeepingRight)
{
    TTestProvider provider;
    for (int page = 0; page < 4; ++page) {
        provider.SetCurrentPage(page);
        auto info = std::make_unique<TPrintPageInfo>();
        info->Page = page;
        provider.AddPageInfo(std::move(info));
    }
    provider.ExcludePageFromNumbering(1);
    // Moving page 2 to the front pushes 0 to 1 and 1 to 2. The infos keep their places in the list
    // and only their page numbers change. The exclusion belongs to the page, so it goes from 1 to
    // 2 with it.
    provider.MovePage(2, 0, nullptr);
    EXPECT_EQ(provider.GetPageInfo(0).Page, 1);
    EXPECT_EQ(provider.GetPageInfo(1).Page, 2);
    EXPECT_EQ(provider.GetPageInfo(2).Page, 0);
    EXPECT_TRUE(provider.IsPageExcluded(2));
    EXPECT_FALSE(provider.IsPageExcluded(1));

    TQKVPEngine engine;
    // BeginDocument already opens the first page, so three more make the four that the provider
    // knows of.
    engine.BeginDocument();
    for (int i = 0; i < 3; ++i)
        engine.NewPage();
    // The range is given in indexes from 0, so this removes the last page. Its info goes too, and
    // neither the highest nor the current page may point past index 2.
    provider.DeletePages(3, 3, false, &engine);
    EXPECT_EQ(provider.GetHighestPage(), 2);
    EXPECT_LE(provider.GetCurrentPage(), 2);
    EXPECT_EQ(provider.PageInfoCount(), 3);
}

// The page infos of a whole catalogue go to the run's spool: read back they
// are what was added, the page numbers filled in the same, across the
// spool's blocks; a record read by its place keeps the values of its time.
TEST(PageNumbering, SpooledPageInfos_ReadBackAsAddedAndFilledIn)
{
    TTestProvider provider;
    constexpr int Pages = 3000; // some 100 bytes a record: several blocks
    // Three kinds of field for each page: its number, a fixed text with a character outside ASCII,
    // and the total of pages. The question mark shows whether a number has been filled in yet.
    const auto fieldsOf = [](int page) {
        TPrintPageInfoField number;
        number.IsPageNumber = true;
        number.Text = u"?"_s;
        number.SourceField = u"Page"_s;
        TPrintPageInfoField text;
        text.Text = u"Baugruppe \u00e4 %1"_s.arg(page);
        text.SourceField = u"KATALOG.K_TEXT"_s;
        TPrintPageInfoField all;
        all.IsAllPages = true;
        return QList<TPrintPageInfoField> { number, text, all };
    };
    for (int page = 0; page < Pages; ++page) {
        provider.SetCurrentPage(page);
        auto info = std::make_unique<TPrintPageInfo>();
        info->Page = page;
        info->Fields = fieldsOf(page);
        provider.AddPageInfo(std::move(info));
    }
    // the same page again: its info replaced
    auto again = std::make_unique<TPrintPageInfo>();
    // Adding an info for a page that already has one replaces it, so the count stays at 3000 and
    // page 7 is left with one field. The loop below skips it for that reason.
    again->Page = 7;
    again->Fields = { fieldsOf(7).at(1) };
    provider.AddPageInfo(std::move(again));
    ASSERT_EQ(provider.PageInfoCount(), Pages);
    EXPECT_EQ(provider.GetPageInfo(7).GetFieldCount(), 1);

    // The place is noted before the refresh. Filling in gives the info a new record, and the old
    // one must stay readable with its old text.
    const quint32 before = provider.GetPageInfoPlace(2500).Record;
    for (int page : { 0, 1500, 2500, 2999 })
        provider.RefreshPageInfoPageNumbers(page);
    for (int i = 0; i < Pages; ++i) {
        const TPrintPageInfo info = provider.GetPageInfo(i);
        ASSERT_EQ(info.Page, i);
        if (i == 7)
            continue;
        ASSERT_EQ(info.GetFieldCount(), 3) << i;
        // Only the four refreshed pages may differ from what was added. For them the number is the
        // index plus one and its source field is emptied, since it is no longer waiting; the total
        // becomes 3000. The others still have the question mark and an empty total.
        const bool filled = i == 0 || i == 1500 || i == 2500 || i == 2999;
        EXPECT_EQ(info.GetField(0).Text, filled ? QString::number(i + 1) : u"?"_s) << i;
        EXPECT_EQ(info.GetField(0).SourceField, filled ? QString() : u"Page"_s) << i;
        EXPECT_EQ(info.GetField(1).Text, fieldsOf(i).at(1).Text) << i;
        EXPECT_EQ(info.GetField(1).SourceField, u"KATALOG.K_TEXT"_s) << i;
        EXPECT_EQ(info.GetField(2).Text, filled ? QString::number(Pages) : QString()) << i;
        EXPECT_TRUE(info.GetField(2).IsAllPages) << i;
    }
    // the record the info had before it was filled in
    EXPECT_EQ(provider.PageInfoFields(before).at(0).Text, u"?"_s);
    EXPECT_EQ(provider.PageInfoFields(provider.GetPageInfoPlace(2500).Record).at(0).Text,
        u"2501"_s);

    // The info at the last place now belongs to page 0. Its text stays "3000", because moving
    // changes the page number but not what was already filled in.
    provider.MovePage(2999, 0, nullptr);
    EXPECT_EQ(provider.GetPageInfo(Pages - 1).Page, 0);
    EXPECT_EQ(provider.GetPageInfo(Pages - 1).GetField(0).Text, u"3000"_s);
    EXPECT_EQ(provider.GetPageInfo(0).Page, 1);
    provider.ClearPageInfos();
    EXPECT_EQ(provider.PageInfoCount(), 0);
}

// A fill-in that notes which fill-ins are alive when it is filled; the first
// moves a page while it fills in, the second deletes one, the third stops
// the run.
class TNotingFillIn : public TAfterPrintObject
{
public:
    TNotingFillIn(int page, std::set<int> &alive, std::vector<std::set<int>> &seen,
        TTestProvider &provider)
        : TAfterPrintObject(page)
        , m_alive(alive)
        , m_seen(seen)
        , m_provider(provider)
        , m_page(page)
    {
        // Entered here and removed by the destructor, so the set holds exactly the fill-ins that
        // have not yet been freed.
        m_alive.insert(page);
    }
    ~TNotingFillIn() override { m_alive.erase(m_page); }
    // the page each fill-in had when filled (shared by all)
    static inline std::vector<int> Filled;
    void Fill(TPrintConfigBaseObject *, TQKVPEngine *) override
    {
        // Both notes are taken before anything is moved, deleted or stopped, so they show the
        // state in which the fill-in was called. Page is the current page and follows moves, while
        // m_page stays the number given at creation.
        m_seen.push_back(m_alive);
        Filled.push_back(Page);
        if (m_page == 0)
            m_provider.MovePage(3, 2, nullptr);
        if (m_page == 1)
            m_provider.DeletePages(2, 2, false, nullptr);
        if (m_page == 2)
            m_provider.StopRun(u"angehalten"_s);
    }

private:
    std::set<int> &m_alive;
    std::vector<std::set<int>> &m_seen;
    TTestProvider &m_provider;
    int m_page;
};

// A long print has a fill-in or more for every page: each goes once it is
// filled; pages moved or deleted meanwhile move or drop those still to come,
// and after a stop the rest go unfilled.
TEST(PageNumbering, FillInsAreFreedAsTheyAreFilled)
{
    TTestProvider provider;
    std::set<int> alive;
    std::vector<std::set<int>> seen;
    // The list is static and outlives the test, so it has to be emptied before a further run in
    // the same process.
    TNotingFillIn::Filled.clear();
    for (int page = 0; page < 5; ++page) {
        provider.SetCurrentPage(page);
        provider.AddAfterPrintObject(std::make_unique<TNotingFillIn>(page, alive, seen, provider));
    }
    // Fill-in 0 exchanges pages 2 and 3. Fill-in 1 then deletes page 2, where fill-in 3 now
    // stands, so that one is freed without being filled. Fill-in 2, on page 3 since the move, is
    // called third and stops the run, which leaves fill-in 4 unfilled.
    provider.AfterPass(nullptr, nullptr);
    // the fill-in made for page 3 stood on page 2 when that was deleted
    const std::vector<std::set<int>> expected { { 0, 1, 2, 3, 4 }, { 1, 2, 3, 4 }, { 2, 4 } };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(TNotingFillIn::Filled, std::vector<int>({ 0, 1, 3 }));
    // Nothing may remain after the pass, whether it was filled, dropped or skipped after the stop.
    EXPECT_TRUE(alive.empty());
    EXPECT_EQ(provider.AfterPrintObjectCount(), 0);
}

TEST(PageNumbering, PluginFieldNames)
{
    QString plugin;
    QString field;
    // Both parts must be in brackets and the plugin's name must not be empty; otherwise the text
    // is not a plugin field.
    EXPECT_TRUE(TPrintDataObjectBase::SplitPluginFieldName(u"[Notes].[Text]"_s, plugin, field));
    EXPECT_EQ(plugin, u"Notes"_s);
    EXPECT_EQ(field, u"Text"_s);
    EXPECT_FALSE(TPrintDataObjectBase::SplitPluginFieldName(u"[Notes].Text"_s, plugin, field));
    EXPECT_FALSE(TPrintDataObjectBase::SplitPluginFieldName(u"[].[Text]"_s, plugin, field));
    // The arguments are a page, the place moved from and the place moved to. Moving 2 to 0 pushes
    // page 1 up to 2, and moving 1 to 3 pulls page 3 back to 2.
    EXPECT_EQ(TPrintDataObjectBase::RenumberPage(1, 2, 0), 2);
    EXPECT_EQ(TPrintDataObjectBase::RenumberPage(3, 1, 3), 2);
}

// --- finishing the pages ----------------------------------------------------------------------

class FinishingPages : public LayoutRun
{
protected:
    // Pages named by a text, each with a page-end mode.
    void MakePages(const QList<quint8> &modes)
    {
        for (int i = 0; i < modes.size(); ++i) {
            // The document starts with one page, so only the later ones are added.
            if (i > 0)
                engine.NewPage();
            engine.WriteText(100, 100, 1000, 200, u"P"_s + QString::number(i + 1), 0, 0, false, 1);
            auto atEnd = std::make_unique<TPrintTypePageAtEndObject>();
            atEnd->Mode = modes.at(i);
            atEnd->Name = u"T"_s + QString::number(i + 1);
            atEnd->PageIndex = i;
            // The engine numbers pages from 1, while PageIndex counts from 0.
            engine.SetPageAtEndObject(i + 1, std::move(atEnd));
        }
    }
    QStringList Order()
    {
        QStringList order;
        // The order is read from the first text of each page. A page without text gives an empty
        // entry, so the positions still match.
        for (int pageNo = 1; pageNo <= engine.PageCount(); ++pageNo)
            order << PageTexts(engine, pageNo).value(0);
        return order;
    }
};

TEST_F(FinishingPages, DuplexGivesBothSidesTheLargerFormat)
{
    // Pages 1 and 2 are the two sides of one sheet, the first in A3 and the second in A4.
    // Finishing raises the A4 side to A3 and shifts what is on it, and page 1 keeps its size.
    engine.SetPaper(8); // A3
    engine.WriteBox(10, 10, 20, 20);
    engine.NewPage();
    engine.SetPaper(9); // A4
    engine.WriteBox(100, 10, 200, 20);
    layout.Duplex->Value = true;
    layout.FinishPages();
    int paper = 0, orientation = 0, width = 0, height = 0;
    engine.GetPageFormat(2, paper, orientation, width, height);
    EXPECT_EQ(width, 2970);
    EXPECT_EQ(height, 4200);
    const auto *box = dynamic_cast<const TVPEBoxObject *>(engine.Pages().Item(1)->Item(0));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Left, 970); // 2970 - 2100 further right
    engine.GetPageFormat(1, paper, orientation, width, height);
    EXPECT_EQ(width, 2970);
}

TEST_F(FinishingPages, DuplexSheetsMoveToTheEndTogether)
{
    // Mode 1 sends a page to the end. In duplex P1 and P2 share a sheet, so P2 goes along although
    // its own mode is 0, and P3 comes first.
    MakePages({ 1, 0, 0 });
    layout.Duplex->Value = true;
    layout.FinishPages();
    EXPECT_EQ(Order(), (QStringList { u"P3"_s, u"P1"_s, u"P2"_s }));
}

TEST_F(FinishingPages, WithoutDuplexOnlyTheMarkedPageMoves)
{
    // The same modes as in the duplex test above, but each page stands on a sheet of its own, so
    // P2 stays where it was.
    MakePages({ 1, 0, 0 });
    layout.FinishPages();
    EXPECT_EQ(Order(), (QStringList { u"P2"_s, u"P3"_s, u"P1"_s }));
}

TEST_F(FinishingPages, PlaceholderTakesThePlaceOfAPageMovedToTheEnd)
{
    // Mode 2 also moves the page to the end but leaves a placeholder with the page's name and its
    // former number. Five pages therefore become six, and the pages after it keep their places.
    MakePages({ 0, 2, 0, 0, 0 });
    layout.FinishPages();
    ASSERT_EQ(engine.PageCount(), 6);
    EXPECT_EQ(Order(),
        (QStringList {
            u"P1"_s, u"Platzhalter für T2\r\nSeite 2"_s, u"P3"_s, u"P4"_s, u"P5"_s, u"P2"_s }));
    const TVPEPage *placeholder = engine.Pages().Item(1);
    const auto *bar = dynamic_cast<const TVPEBoxObject *>(placeholder->Item(1));
    ASSERT_NE(bar, nullptr);
    // The bar is 100 wide and ends at the page's right edge.
    EXPECT_EQ(bar->Right, engine.PageWidth); // at the right edge without duplex
    EXPECT_EQ(bar->Left, engine.PageWidth - 100);

    // With duplex a page of odd index has the bar on the left.
    TQKVPEngine duplexEngine;
    duplexEngine.BeginDocument();
    duplexEngine.NewPage();
    auto atEnd = std::make_unique<TPrintTypePageAtEndObject>();
    atEnd->Mode = 2;
    atEnd->PageIndex = 1;
    duplexEngine.SetPageAtEndObject(2, std::move(atEnd));
    // Finishing works on the engine set last, so the pages of the first part are not touched
    // again.
    layout.SetEngine(&duplexEngine);
    layout.Duplex->Value = true;
    layout.FinishPages();
    const auto *leftBar
        = dynamic_cast<const TVPEBoxObject *>(duplexEngine.Pages().Item(1)->Item(1));
    ASSERT_NE(leftBar, nullptr);
    EXPECT_EQ(leftBar->Left, 0);
    EXPECT_EQ(leftBar->Right, 100);
}

// --- devices ------------------------------------------------------------------------------------

TEST_F(LayoutRun, Devices_OneListOneOfEachKindAndTheirSetupFiles)
{
    auto *devices = new TPrintDeviceList(&layout);
    // The devices with a null parent are temporaries, made only to ask whether they would be
    // accepted. The layout already has its list and the list its paper device, so a second of
    // either is refused, while a PDF device is still allowed.
    EXPECT_FALSE(TPrintDeviceList(nullptr).CanBeChildOf(&layout));
    auto *paper = new TPrintPaperDevice(devices);
    EXPECT_FALSE(TPrintPaperDevice(nullptr).CanBeChildOf(devices));
    EXPECT_TRUE(TPrintPDFDevice(nullptr).CanBeChildOf(devices));
    EXPECT_EQ(paper->GetChildCount(), 0);

    QString file = u"unchanged"_s;
    // An unknown name empties the file variable instead of leaving its old value, and no file is
    // put into the run's folder.
    layout.GetDeviceSetupFile(u"Nothing"_s, provider.TempFolder(), file);
    EXPECT_TRUE(file.isEmpty());
    EXPECT_TRUE(QDir(provider.TempFolder()).isEmpty());
    QStringList names { u"old"_s };
    // The names are replaced, not added to. The paper device has no setup yet, so the list ends up
    // empty.
    layout.GetDeviceSetupNames(names);
    EXPECT_TRUE(names.isEmpty());
}

// --- a stored layout into a PDF file ----------------------------------------------------------

TEST(LayoutPdf, StoredLayoutPrintsItsFootersIntoThePdf)
{
    RegisterRunTestClasses();
    // Set before anything is printed, because the text objects share this family and the texts are
    // to be read back from the PDF.
    TTestTextObject::FontFamily = ShippedFontFamily();
    const std::unique_ptr<TZubConfigExe> config = OpenProject(NewProjectFile());
    {
        // The first list is gone at the end of this block. What is printed below can only come
        // from the stored layout, read by a second list.
        TPrintConfigList list(nullptr, config.get());
        auto *layout = new TTestLayout(&list);
        layout->NameProperty()->Value = u"Liste"_s;
        auto *page = new TPrintPage(new TPrintSection(layout));
        (new TTestRowsObject(page))->Pos->SetPosition(Docked(ppTop, 0, 300));
        auto *footer = new TTestTextObject(page);
        footer->Pos->SetPosition(Docked(ppBottom, 0, 100));
        // The function's value takes the place of %1, so each page shows its own number in the
        // footer.
        footer->SetFunction(u"Page"_s, u"Seite %1"_s);
        list.SaveLayouts(*config);
    }
    TPrintConfigList list(nullptr, config.get());
    list.LoadLayouts(*config);
    ASSERT_EQ(list.GetLayoutCount(), 1);
    // The cast succeeds only if loading created the registered test class again and not a plain
    // layout.
    auto *layout = dynamic_cast<TTestLayout *>(list.GetLayout(0));
    ASSERT_NE(layout, nullptr);

    TQKVPEngine engine;
    engine.BeginDocument();
    TTestProvider provider;
    // Three rows at one a page, the row object's count when none is set, give three pages.
    provider.Total = 3;
    layout->SetEngine(&engine);
    layout->SetDataObject(&provider);
    layout->Print();
    ASSERT_EQ(engine.PageCount(), 3);

    const QString file = zubtest::NewFolder() + u"/layout.pdf"_s;
    ASSERT_TRUE(SaveAsPdf(engine, file, u"test"_s));
    QPdfDocument document;
    ASSERT_EQ(document.load(file), QPdfDocument::Error::None);
    ASSERT_EQ(document.pageCount(), 3);
    // QPdfDocument counts pages from 0, while the printed page and row numbers start at 1. Finding
    // both on each page shows that the rows and the footer advanced together.
    for (int page = 0; page < 3; ++page) {
        const QString text = document.getAllText(page).text();
        EXPECT_TRUE(text.contains(u"Seite "_s + QString::number(page + 1))) << text.toStdString();
        EXPECT_TRUE(text.contains(u"Row "_s + QString::number(page + 1))) << text.toStdString();
    }
}

// In the layout editor an object inside a band is drawn from the band's
// corner on, and its stored position stays relative to the band.
TEST_F(LayoutRun, ObjectInABandIsDesignedFromTheBandsCorner)
{
    TPrintPage *page = AddPage(u"Body"_s);
    auto *band = new TPrintBand(page);
    TPrintPosition place;
    place.X = 100;
    place.Y = 200;
    place.Width = 1000;
    place.Height = 500;
    band->Pos->SetPosition(place);
    // The same variable is filled again for the text, now with a position measured from the band's
    // corner.
    auto *text = new TTestTextObject(band);
    place.X = 50;
    place.Y = 30;
    place.Width = 200;
    place.Height = 100;
    text->Pos->SetPosition(place);
    const TPrintRect design = text->GetDesignRect();
    // The band's corner is added to the text's position: 100 + 50 and 200 + 30. The size of 200 by
    // 100 is unchanged, which gives 350 and 330 for the other corner.
    EXPECT_EQ(design.Left, 150);
    EXPECT_EQ(design.Top, 230);
    EXPECT_EQ(design.Right, 350);
    EXPECT_EQ(design.Bottom, 330);
    const TPrintRect relative = text->GetDesignRectRelative();
    EXPECT_EQ(relative.Left, 50);
    EXPECT_EQ(relative.Top, 30);
}

} // namespace
