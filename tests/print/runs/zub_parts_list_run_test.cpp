// The print run of the current parts list on the demo catalogue in a real H2
// database: the provider's function values and drawing choices, the default
// layout and stored layouts printed into PDF files that Qt Pdf reads back,
// the sheet matching of drawings and entries, part properties and the
// preview's title.

#include "print_test_output_ui.h"
#include "zub_demo_h2.h"
#include "zub_drawing_sheets.h"

#include "print/runs/widgets/zub_parts_list_print_run.h"
#include "print/runs/zub_print_stk_liste.h"
#include "print/runs/zub_print_stk_liste_data.h"
#include "print/zub_print_layout_data_text.h"
#include "print/zub_print_layout_registry.h"
#include "print/zub_print_layout_text_data.h"
#include "print/zub_print_partslist_objects.h"

#include "catalogue/zub_module_header.h"
#include "model/zub_parts_list_layout.h"
#include "config/zub_user_settings.h"
#include "partslist/widgets/zub_parts_list_print.h"
#include "partslist/widgets/zub_std_menus.h"
#include "partslist/widgets/zub_std_stueckliste.h"
#include "partslist/widgets/zub_zeichnung_stueckliste.h"
#include "plugins/zub_plugin_manager.h"
#include "ui/widgets/zub_form.h"
#include "ui/zub_translate.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QLocale>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

QStringList PageTexts(const QString &file)
{
    // The load is checked with EXPECT because the function returns a value, which ASSERT does not
    // allow. A file that fails to load has no pages and gives an empty list, so callers check the
    // size before they index. Entry 0 is the page whose footer counts as 1.
    QPdfDocument pdf;
    EXPECT_EQ(pdf.load(file), QPdfDocument::Error::None) << file.toStdString();
    QStringList pages;
    for (int p = 0; p < pdf.pageCount(); ++p)
        pages.append(pdf.getAllText(p).text());
    return pages;
}

// --- function values without a catalogue -------------------------------------------------------

struct FunctionCase {
    // Becomes the suffix of the test's name through the generator at the instantiation, so it must
    // be unique among the rows and made of letters and digits.
    const char *name;
    const char16_t *function;
    bool measuring;
    const char16_t *expected;
};

class FunctionValues : public testing::TestWithParam<FunctionCase>
{
};

TEST_P(FunctionValues, OfTheFifthOfMarch2026)
{
    TPrintDataObjectStkListe provider;
    // The provider takes the time from this replaceable function. Day and month have one digit
    // each, so that the short and the padded forms differ: 5 against 05 and 3 against 03.
    provider.Now = [] { return QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9)); };
    // Pages count from zero here, so 2 is the third page and "Page" gives 3. With measuring set it
    // gives 1000 whatever the page is.
    provider.SetCurrentPage(2);
    const FunctionCase &row = GetParam();
    EXPECT_EQ(provider.GetPlaceholderValue(QString::fromUtf16(row.function), row.measuring),
        QString::fromUtf16(row.expected));
}

// Date and time in the interface language's forms (the default locale the
// language sets), with a four-digit year.
TEST(FunctionValuesOfTheLanguage, DateAndTimeInTheInterfaceLanguagesForms)
{
    // A default-constructed QLocale is a copy of the current default. The default is global to the
    // process, so it is put back after the loop; otherwise later tests would run with English
    // forms.
    const QLocale saved;
    TPrintDataObjectStkListe provider;
    // Day 24 cannot be taken for a month, which shows a swapped order, and the hour 9 shows
    // whether the form pads: 09:05:07 in German, 9:05:07 AM in English.
    const QDateTime now(QDate(2026, 12, 24), QTime(9, 5, 7));
    provider.Now = [now] { return now; };
    const struct {
        const char16_t *locale;
        const char16_t *date;
        const char16_t *time;
    } rows[] = { { u"de", u"24.12.2026", u"09:05:07" }, { u"en", u"12/24/2026", u"9:05:07 AM" } };
    for (const auto &row : rows) {
        QLocale::setDefault(QLocale(QString::fromUtf16(row.locale)));
        EXPECT_EQ(provider.GetPlaceholderValue(u"Date"_s, false), QString::fromUtf16(row.date));
        EXPECT_EQ(provider.GetPlaceholderValue(u"Time"_s, false), QString::fromUtf16(row.time));
    }
    QLocale::setDefault(saved);
    EXPECT_EQ(provider.GetPlaceholderValue(u"DateDay2Digits"_s, false), u"24"_s);
    // A function name the provider does not know gives an empty text, not the name itself.
    EXPECT_EQ(provider.GetPlaceholderValue(u"DateX"_s, false), QString());
}

INSTANTIATE_TEST_SUITE_P(Provider, FunctionValues,
    testing::Values(FunctionCase { "PageMeasured", u"Page", true, u"1000" },
        FunctionCase { "PageOnTheThirdPage", u"Page", false, u"3" },
        FunctionCase { "AllPagesMeasured", u"AllPages", true, u"1000" },
        FunctionCase { "Day", u"DateDay", false, u"5" },
        FunctionCase { "DayTwoDigits", u"DateDay2Digits", false, u"05" },
        FunctionCase { "Month", u"DateMonth", false, u"3" },
        FunctionCase { "MonthTwoDigits", u"DateMonth2Digits", false, u"03" },
        FunctionCase { "Year", u"DateYear", false, u"2026" },
        FunctionCase { "YearShort", u"DateYearShort", false, u"26" },
        FunctionCase { "Hierarchy", u"Hirarchy", false, u"" },
        FunctionCase { "Chapters", u"Chapters", false, u"" }),
    [](const testing::TestParamInfo<FunctionCase> &info) { return info.param.name; });

TEST(PartsListLayout, FindSectionTakesTheLastOfTheTypeElseTheFirst)
{
    registerPrintClasses();
    RegisterPartsListRunClasses();
    TPrintConfigStkListe layout(nullptr);
    // Without any section the result is null, the one case in which the fallback to the first has
    // nothing to return.
    EXPECT_EQ(layout.FindSection(u"K"_s), nullptr);
    // A plain section comes first among the children. The fallbacks below expect a and not this
    // one, so the search has to pass over children that are not parts-list sections.
    new TPrintSection(&layout);
    auto *a = new TPrintDataObjectStkListeViewerSection(&layout);
    auto *b = new TPrintDataObjectStkListeViewerSection(&layout);
    auto *c = new TPrintDataObjectStkListeViewerSection(&layout);
    a->EbenenTyp->Value = u"STD"_s;
    b->EbenenTyp->Value = u"X"_s;
    c->EbenenTyp->Value = u"STD"_s;
    // Both a and c carry STD and the later one wins. A section added at the end of a layout
    // therefore replaces an earlier one of the same type.
    EXPECT_EQ(layout.FindSection(u"STD"_s), c);
    EXPECT_EQ(layout.FindSection(u"X"_s), b);
    EXPECT_EQ(layout.FindSection(u"std"_s), a) << "an exact comparison";
    // An empty type matches none of the three and falls back in the same way.
    EXPECT_EQ(layout.FindSection(QString()), a);

    EXPECT_TRUE(layout.AcceptsChildClass(u"TPrintDataObjectStkListeViewerSection"_s));
    EXPECT_TRUE(layout.AcceptsChildClass(u"TPrintSection"_s));
    EXPECT_FALSE(layout.AcceptsChildClass(u"TPrintPage"_s));
    EXPECT_FALSE(layout.AcceptsChildClass(u"TPrintDeviceList"_s));
    EXPECT_TRUE(a->CanBeChildOf(&layout));
    TPrintConfigBase other(nullptr);
    // The section asks for a parts-list layout as its parent; the general layout class is refused.
    EXPECT_FALSE(a->CanBeChildOf(&other));
    EXPECT_EQ(a->GetDataContext(), 5);
    EXPECT_FALSE(a->UseImageIndex->Stored);
    EXPECT_FALSE(a->StuecklistenSortIntern->Stored);
    EXPECT_EQ(layout.GetLayoutKind(), 1);

    // The list starts with an entry of its own to show that the call replaces the content and does
    // not append to it.
    QStringList keys { u"old"_s };
    layout.GetPageDataFlowKeys(keys);
    EXPECT_EQ(keys,
        QStringList({ u"BeginOfModuleEntry"_s, u"EndOfModuleEntry"_s, u"BeginOfModuleImages"_s,
            u"EndOfModuleImages"_s }));
    QString text = u"old"_s;
    layout.GetPageDataFlowText(u"EndOfModuleImages"_s, text);
    EXPECT_EQ(text, TranslateW(u"!!Ende der Zeichnungen"_s));
    // An unknown key clears the text. Were it left alone, the text of the previous key would still
    // stand here.
    layout.GetPageDataFlowText(u"Other"_s, text);
    EXPECT_TRUE(text.isEmpty());

    // The layout still has four children at this point, so the check for emptiness shows that the
    // reset removes them as well as setting landscape and paper.
    layout.ResetLayout();
    EXPECT_TRUE(layout.IsEmpty());
    EXPECT_TRUE(layout.QuerDruck->Value);
    EXPECT_EQ(layout.PageSize->PageSize.GetPaperType(), 5);
    EXPECT_FALSE(layout.Font->Stored);
}

// The drawing object crops as the run says, and not at all outside a run.
TEST(PartsListRun, DrawingsCropToTheRunsSection)
{
    TPrintConfigStkListe layout(nullptr);
    auto *section = new TPrintDataObjectStkListeViewerSection(&layout);
    // The drawing sits three levels below the layout: section, page, object. The provider is set
    // on the layout further down, so the drawing has to find it by way of its parents.
    auto *drawing = new TPrintViewerDrawingObject(new TPrintPage(section));
    // Filled with an active crop on purpose. Without a run the call must overwrite it, switching
    // it off and setting the right edge to 100, instead of leaving the caller's values.
    TPrintCropSettings crop { true, 1, 2, 3, 4 };
    drawing->GetCropSettings(crop);
    EXPECT_FALSE(crop.Active) << "without a run";
    EXPECT_EQ(crop.Right, 100);

    TPrintDataObjectStkListe provider;
    provider.CropSettings = { true, 10, 20, 60, 70 };
    layout.SetDataObject(&provider);
    drawing->GetCropSettings(crop);
    EXPECT_TRUE(crop.Active);
    EXPECT_EQ(crop.Left, 10);
    EXPECT_EQ(crop.Bottom, 70);
}

// The choices of the window's five commands.
TEST(PartsListRun, ChoicesOfTheWindowsCommands)
{
    struct Command {
        const char *name;
        bool all, drawing, section, list, itemsOnImage;
        // Given by position: the fourth value limits the run to one drawing, the fifth is that
        // drawing's index, the sixth asks for the list and the seventh for only the entries on the
        // drawing.
        TPartsListPrintChoices expected;
    };
    // Drawing and Section expect the same choices; only the crop checked at the end of the loop
    // tells them apart.
    const Command commands[] = {
        { "List", false, false, false, true, false,
            { false, false, false, false, 0, true, false } },
        { "ListOfTheDrawing", false, false, false, true, true,
            { false, false, false, true, 2, true, true } },
        { "Drawing", false, true, false, false, false,
            { false, true, false, true, 2, false, false } },
        { "Section", false, true, true, false, false,
            { false, true, false, true, 2, false, false } },
        { "DrawingAndList", false, true, false, true, false,
            { false, true, false, true, 2, true, false } },
        { "AllDrawingsAndList", true, false, false, true, false,
            { true, true, true, false, 0, true, false } },
    };
    for (const Command &command : commands) {
        TPartsListPrintOptions options;
        options.PrintAllDrawings = command.all;
        options.PrintCurrentDrawing = command.drawing;
        // Set for one drawing as well as for all, so the two flags above must be known first.
        options.PrintDrawings = command.drawing || command.all;
        options.Section = command.section;
        options.PrintList = command.list;
        options.ItemsOnImage = command.itemsOnImage;
        // The sheet is 2 for every row, but it reaches the choices only where the run is limited
        // to one drawing. The plain list and the run with all drawings expect index 0.
        options.Sheet = 2;
        // An active crop is offered to every row, so the check below shows that the section flag
        // alone decides whether it is used.
        options.Crop = { true, 10, 20, 60, 70 };
        EXPECT_EQ(PartsListPrintChoices(options), command.expected) << command.name;
        const TPrintCropSettings crop = PartsListPrintCrop(options);
        EXPECT_EQ(crop.Active, command.section) << command.name;
        if (command.section) {
            EXPECT_EQ(crop.Right, 60);
        }
    }
}

// --- on the demo catalogue ----------------------------------------------------------------------

// The window the print runs from, with the plug-ins it may have.
class TPrintingWindow : public TZubForm
{
public:
    // Null until a test sets the pointer, which is the case of a window without plug-ins. The
    // window does not own the manager, so a test has to clear the pointer before its manager is
    // destroyed.
    TAPIPluginManager *GetApiPluginManagerOrNil() override { return Plugins; }
    TAPIPluginManager *Plugins = nullptr;
};

class PartsListRunH2 : public zubtest::TDemoH2Test
{
protected:
    void SetUp() override
    {
        TDemoH2Test::SetUp();
        // A failed ASSERT in the base class leaves only that function, not this one. Without the
        // return, the lines below would go on with a set-up that did not finish.
        if (HasFatalFailure())
            return;
        registerPrintClasses();
        RegisterPartsListRunClasses();
        demo.Attach(window);
        ASSERT_TRUE(files.isValid());
    }

    void TearDown() override
    {
        SetEngineOutputUi(nullptr);
        SetPartsListPrintService({});
        TDemoH2Test::TearDown();
    }

    // A demo assembly with at least two sheets.
    void FindAssembly()
    {
        TZubRecords sheets;
        dbs.ReadRecords(sheets, u"IMAGES"_s, {}, {});
        QMap<QString, int> counts;
        // Stops at the first module and version seen twice, so which assembly is used depends on
        // the order in which the table is read.
        for (int i = 0; i < sheets.Count() && module.isEmpty(); ++i) {
            const TZubRecord &sheet = *sheets.GetRecord(i);
            // The tab keeps the two parts of the key apart: without it, "A1" with "2" and "A" with
            // "12" would count as one assembly.
            const QString key
                = sheet.ValueOrEmpty(u"I_TIFFNAME"_s) + u'\t' + sheet.ValueOrEmpty(u"I_VER"_s);
            if (++counts[key] == 2) {
                module = sheet.ValueOrEmpty(u"I_TIFFNAME"_s);
                version = sheet.ValueOrEmpty(u"I_VER"_s);
            }
        }
        ASSERT_FALSE(module.isEmpty()) << "no assembly of the demo has two sheets";
        // Reads the sheets again for this assembly alone. The loop above stopped at the second
        // one, so an assembly with four sheets had been counted only up to two.
        dbs.ReadRecords(sheets, u"IMAGES"_s, { module, version }, { u"I_TIFFNAME"_s, u"I_VER"_s });
        sheetCount = sheets.Count();
        TZubRecords rows;
        QString level;
        dbs.ReadModuleRows(level, &rows, false, false, module, version);
        entries = rows;
        // Three is the least the tests can work with: the sheet test puts entry 0 on no sheet,
        // entry 1 on sheet 2 and entry 2 on sheet 1, and the sort test compares three positions.
        ASSERT_GE(entries.Count(), 3);
    }

    // Prints the module with the choices; the preview writes the PDF file
    // and tells the title.
    QStringList Print(const TPartsListPrintChoices &choices, const QString &printedModule,
        const QString &printedVersion, QString *title = nullptr)
    {
        // Each run gets a file of its own, so a run that opens no preview cannot be read as the
        // result of the one before.
        const QString file = files.filePath(u"run%1.pdf"_s.arg(++runs));
        // The lambda refers to the local file name and is therefore good only during this call;
        // every call to Print installs a new one before it prints.
        SetEngineOutputUi(std::make_unique<zubtest::TPreviewStandIn>([&](TQKVPEngine &engine) {
            previewTitle = engine.Title;
            SaveEngineAsPdf(engine, file, nullptr);
        }));
        TNavigationPath path;
        path.AddModule(printedModule, printedVersion);
        PrintPartsList(window, printedModule, printedVersion, path, u"DE"_s, u"DE"_s, choices,
            TPrintCropSettings());
        if (title)
            *title = previewTitle;
        // The file exists only if the preview was opened and wrote it. An empty list thus means
        // that nothing was printed.
        return QFile::exists(file) ? PageTexts(file) : QStringList();
    }

    static TPartsListPrintChoices AllDrawingsAndList()
    {
        return { true, true, true, false, 0, true, false };
    }

    // The page's text without its footer "Seite n von m".
    static QString Body(const QString &page)
    {
        // Built once and shared by all calls. The text is copied before the footer is removed,
        // because remove changes the string it is called on.
        static const QRegularExpression footer(u"Seite \\d+ von \\d+"_s);
        return QString(page).remove(footer);
    }

    // "D" for a page that shows only heading and footer, "L" for one with
    // entries.
    QString Kinds(const QStringList &pages, const QString &heading)
    {
        // Works by subtraction: footer, heading lines and identifier are taken out, and whatever
        // is left makes the page an L. Two sheets followed by a list of three pages give "DDLLL".
        QString kinds;
        for (const QString &page : pages) {
            QString body = Body(page);
            // The heading is removed line by line, since its line breaks need not be the same in
            // the text read back from the PDF.
            for (const QString &line : heading.split(QRegularExpression(u"[\r\n]+"_s)))
                body.remove(line.trimmed());
            // the catalogue's identifier, which the demo prints on every page
            body.remove(QRegularExpression(u"Katalogkennung:\\s*XLV"_s));
            kinds += body.trimmed().isEmpty() ? u'D' : u'L';
        }
        return kinds;
    }

    QString Heading()
    {
        TNavigationPath path;
        path.AddModule(module, version);
        // Computed from the demo data for a path that holds this module alone, so no heading text
        // has to be written into the tests.
        return GetModuleHeader(
            dbs, vis, nullptr, path, module, version, config.GetDataBaseSprache(), u"DE"_s, true);
    }

    TPrintingWindow window;
    // The folder and the PDFs in it are deleted together with the fixture.
    QTemporaryDir files;
    QString module;
    QString version;
    int sheetCount = 0;
    // Copies of the rows as they were read. Tests that update the table do not change them, so old
    // values and order stay at hand for comparison.
    TZubRecords entries;
    int runs = 0;
    QString previewTitle;
};

TEST_F(PartsListRunH2, AllDrawingsAndList_DrawingPagesFirstThenTheListWithHeadingsAndFooters)
{
    FindAssembly();
    QString title;
    const QStringList pages = Print(AllDrawingsAndList(), module, version, &title);
    TNavigationPath path;
    path.AddModule(module, version);
    EXPECT_EQ(title,
        GetModuleHeaderOneLine(dbs, vis, nullptr, path, module, version, u"DE"_s, u"DE"_s, true));
    // Strictly more pages than sheets, so at least one list page exists before the list is
    // searched.
    ASSERT_GT(pages.size(), sheetCount);
    const QString heading = Heading();
    ASSERT_FALSE(heading.isEmpty());
    const QString kinds = Kinds(pages, heading);
    // This and the count below belong together: the first pages are all drawings, and there are no
    // others further back. With two sheets "DDL" passes, while "DLD" fails on the start and "DDLD"
    // on the count.
    EXPECT_TRUE(kinds.startsWith(QString(sheetCount, u'D'))) << kinds.toStdString();
    EXPECT_EQ(kinds.count(u'D'), sheetCount) << kinds.toStdString();
    const QString firstLine = heading.split(QRegularExpression(u"[\r\n]+"_s)).first().trimmed();
    for (int p = 0; p < pages.size(); ++p) {
        EXPECT_TRUE(pages[p].contains(firstLine)) << p;
        // The loop counts from zero and the footer from one; the total has to be the real number
        // of pages on every page, the first included.
        EXPECT_TRUE(pages[p].contains(u"Seite %1 von %2"_s.arg(p + 1).arg(pages.size()))) << p;
    }
    // every entry's material number is on the list pages
    const QString list = pages.mid(sheetCount).join(u'\n');
    for (int e = 0; e < entries.Count(); ++e) {
        const QString material = entries.GetRecord(e)->ValueOrEmpty(u"K_MATNR"_s);
        EXPECT_TRUE(list.contains(material)) << material.toStdString();
    }
}

TEST_F(PartsListRunH2, SheetIndexField_EachDrawingIsFollowedByItsOwnEntries)
{
    FindAssembly();
    // the level matches by the unit column, which now holds the sheet number
    TStuecklistenDescription levels;
    config.GetStuecklistenDescription(levels);
    const QString type = entries.GetRecord(0)->ValueOrEmpty(u"K_EBENE"_s);
    // Points into the description object, so the change below alters levels itself. It counts for
    // the print only once levels has been written back to the configuration.
    TEbenenDaten *level = levels.GetEbeneOrStandard(type);
    ASSERT_NE(level, nullptr);
    level->BlattIndexFeld = u"KATALOG.K_MENGEART"_s;
    config.WriteStuecklistenDescription(levels);
    QStringList sheetOf;
    InOneTransaction([&] {
        for (int e = 0; e < entries.Count(); ++e) {
            // A changed copy goes to the database. Which sheet an entry was given is kept in
            // sheetOf, because the rows in entries still hold the old unit.
            TZubRecord row = *entries.GetRecord(e);
            // the first entry on no sheet, the others alternating on sheets 1 and 2
            const QString sheet = e == 0 ? u"99"_s : QString::number(e % 2 + 1);
            sheetOf.append(sheet);
            row.SetValue(u"K_MENGEART"_s, sheet);
            // The three key columns pick out the row: assembly, version and running number. The
            // values follow in the same order at the end of the call.
            dbs.UpdateRecord(u"KATALOG"_s, { u"K_VARI"_s, u"K_VER"_s, u"K_LFDNR"_s }, nullptr,
                row, { module, version, row.ValueOrEmpty(u"K_LFDNR"_s) });
        }
    });
    const QStringList pages = Print(AllDrawingsAndList(), module, version);
    const QString kinds = Kinds(pages, Heading());
    // sheet 1, its entries, sheet 2, its entries, the other sheets, the
    // entries on no sheet last
    EXPECT_TRUE(kinds.startsWith(u"DLDL"_s)) << kinds.toStdString();
    EXPECT_TRUE(kinds.endsWith(u'L')) << kinds.toStdString();
    ASSERT_GE(pages.size(), 4);
    for (int e = 0; e < entries.Count(); ++e) {
        const QString material = entries.GetRecord(e)->ValueOrEmpty(u"K_MATNR"_s);
        // Page 0 is the first drawing and page 1 its entries, page 2 the second drawing and page 3
        // its entries. Sheet 99 matches no drawing, so that entry is looked for on the last page.
        const int onPage = sheetOf[e] == u"1"_s ? 1 : sheetOf[e] == u"2"_s ? 3 : pages.size() - 1;
        EXPECT_TRUE(pages[onPage].contains(material)) << e << " " << material.toStdString();
        if (sheetOf[e] == u"1"_s) {
            EXPECT_FALSE(pages[3].contains(material)) << e;
        }
    }
}

// The print's heading asks the window's plug-ins for the functions it names.
TEST_F(PartsListRunH2, HeadingFunctions_AreAnsweredByTheWindowsPlugins)
{
    FindAssembly();
    TStuecklistenDescription levels;
    config.GetStuecklistenDescription(levels);
    // Every level gets the heading, so the test does not depend on the level the assembly belongs
    // to.
    for (int i = 0; i < levels.Count(); ++i) {
        TEbenenDaten *level = levels.GetEbene(i);
        level->HeadingText.SetText(u"DE"_s, u"Baugruppe: %1"_s);
        level->HeadingFields = QStringList { u"PLUG.Kopf"_s };
    }
    config.WriteStuecklistenDescription(levels);

    const QString folder = files.filePath(u"plugins"_s);
    ASSERT_TRUE(QDir().mkpath(folder));
    // Copied into an empty folder so that the manager finds exactly one plug-in, whatever else the
    // build directory holds.
    ASSERT_TRUE(QFile::copy(QString::fromUtf8(ZUB_TEST_PLUGIN_DIR) + u"/ZubPlugPrint.so"_s,
        folder + u"/ZubPlugPrint.so"_s));
    TAPIPluginManager plugins(&window);
    plugins.SetPluginFolder(folder);
    ASSERT_TRUE(plugins.Init(0x1234, 0x5678, 1));
    ASSERT_EQ(plugins.PluginCount(), 1);
    // The manager is a local of the test while the window belongs to the fixture, so the pointer
    // is taken back right after the print.
    window.Plugins = &plugins;

    QString title;
    Print({ false, false, false, false, 0, true, false }, module, version, &title);
    window.Plugins = nullptr;
    // The text shows the whole way: the format comes from the level, and %1 is filled with the
    // plug-in's answer to the field PLUG.Kopf.
    EXPECT_EQ(title, u"Baugruppe: Plug-in Kopf"_s);
}

TEST_F(PartsListRunH2, CatalogueRootIsTitledTheWholeCatalogue)
{
    QString title;
    // The catalogue root is module "0" with an empty version, so no assembly of the demo has to be
    // found first.
    const QStringList pages
        = Print({ false, false, false, false, 0, true, false }, u"0"_s, QString(), &title);
    EXPECT_EQ(title, TranslateW(u"!!Gesamter Katalog"_s));
    EXPECT_FALSE(pages.isEmpty());
}

TEST_F(PartsListRunH2, StoredLayoutLoads_TheLaterSectionOfTheTypePrints_AnEmptyOneFallsBack)
{
    FindAssembly();
    TZubRecord head;
    dbs.ReadModuleHeadRecord(head, module, version);
    // The sections have to carry the level type of the assembly's own head row, not that of one of
    // its entries.
    const QString type = head.ValueOrEmpty(u"K_EBENE"_s);
    {
        // The block ends the life of the layout that was built before the file is read again, so
        // what is checked below can come only from what was saved.
        TPrintConfigList layouts(nullptr, &config);
        auto *layout = new TPrintConfigStkListe(&layouts);
        // Two sections with the same type, each with one page and a fixed text. The text printed
        // shows which of the two the run picked.
        for (const QString &name : { u"Erster Abschnitt"_s, u"Zweiter Abschnitt"_s }) {
            auto *section = new TPrintDataObjectStkListeViewerSection(layout);
            section->EbenenTyp->Value = type;
            auto *page = new TPrintPage(section);
            auto *text = new TPrintDataTextObject(page);
            text->Text->AddField(TPrintViewerStkLstObject::MakeFixedTextField(name));
            text->Text->FormatString = u"%1"_s;
        }
        layout->SaveToConfig(config, TPrintConfigStkListe::LayoutKey.toString());
    }
    // the project file itself holds the layout
    TZubConfigExe reopened;
    // A second configuration opened from the project path; it shares no memory with the one the
    // layout was saved through.
    ASSERT_TRUE(reopened.OpenConfigFile(project, true));
    TPrintConfigList layouts(nullptr, &reopened);
    TPrintConfigStkListe loaded(&layouts);
    loaded.LoadLayout(reopened);
    ASSERT_EQ(loaded.GetChildCount(), 2);
    EXPECT_FALSE(loaded.QuerDruck->Value == false);

    QStringList pages = Print({ false, false, false, false, 0, true, false }, module, version);
    // One page is expected because only the later section prints and it has a single page.
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(u"Zweiter Abschnitt"_s)) << pages[0].toStdString();
    EXPECT_FALSE(pages[0].contains(u"Erster Abschnitt"_s));

    // a stored layout without children: the default layout prints
    config.DeleteKey(TPrintConfigStkListe::LayoutKey.toString());
    TPrintConfigStkListe(nullptr).SaveToConfig(config, TPrintConfigStkListe::LayoutKey.toString());
    pages = Print({ false, false, false, false, 0, true, false }, module, version);
    ASSERT_FALSE(pages.isEmpty());
    // The footer tells the layouts apart: the stored sections held only their fixed texts, so a
    // page number can come only from the default layout.
    EXPECT_TRUE(pages[0].contains(u"Seite 1 von"_s)) << pages[0].toStdString();
}

TEST_F(PartsListRunH2, CurrentDrawingOnlyKeepsTheDrawingOfTheIndex)
{
    const QString own = u"PRINTRUN"_s;
    // an assembly of our own with five drawings
    TZubRecord head = *[&] {
        FindAssembly();
        return entries.GetRecord(0);
    }();
    head.SetValue(u"K_VARI"_s, own);
    head.SetValue(u"K_SACH"_s, own);
    head.SetValue(u"K_SVER"_s, version);
    dbs.InsertRecord(u"KATALOG"_s, head);
    // Adds five sheets, PRT-0 to PRT-4, so the valid indexes are 0 to 4.
    zubtest::AddDrawingSheets(dbs, files.path(), own, version, 5, u"PRT-"_s);

    struct Case {
        bool currentOnly;
        int index;
        bool all;
        QStringList kept;
    };
    const QStringList five { u"PRT-0"_s, u"PRT-1"_s, u"PRT-2"_s, u"PRT-3"_s, u"PRT-4"_s };
    // Index 2 keeps the third sheet. 7 and -1 lie outside the five, and then all are kept instead
    // of none. Without the limit the index is ignored: all sheets with the flag for all, none
    // without it.
    for (const Case &row : { Case { true, 2, false, { u"PRT-2"_s } }, Case { true, 7, false, five },
             Case { true, -1, false, five }, Case { false, 0, true, five },
             Case { false, 3, false, {} } }) {
        // A new provider for each row, so no drawings of the previous case are left over. Its
        // settings have to be complete before StartRun, which collects the drawings by them.
        TPrintDataObjectStkListe provider;
        provider.SetDbs(&dbs);
        provider.Module = own;
        provider.Version = version;
        provider.DataLanguage = u"DE"_s;
        provider.CurrentDrawingOnly = row.currentOnly;
        provider.CurrentDrawingIndex = row.index;
        provider.PrintAllDrawings = row.all;
        provider.PrintEntries = false;
        provider.StartRun();
        QStringList kept;
        for (int d = 0; d < provider.Drawings.Count(); ++d)
            kept.append(provider.Drawings.GetRecord(d)->ValueOrEmpty(u"I_IMAGES"_s));
        EXPECT_EQ(kept, row.kept) << row.index;
        // The files run parallel to the drawings, so dropping a drawing must drop its file too.
        EXPECT_EQ(provider.DrawingFiles.size(), kept.size());
        EXPECT_TRUE(provider.Entries.empty());
        EXPECT_EQ(provider.GetCurrentRecord()->ValueOrEmpty(u"K_VARI"_s), own);
    }
}

TEST_F(PartsListRunH2, FieldsInTheDataLanguage_PartPropertiesOnLines_RootRecordReadOnce)
{
    FindAssembly();
    TPrintDataObjectStkListe provider;
    provider.SetDbs(&dbs);
    provider.Module = module;
    provider.Version = version;
    provider.DataLanguage = u"DE"_s;
    provider.PrintEntries = true;
    provider.Path.AddModule(module, version);
    provider.StartRun();
    ASSERT_FALSE(provider.Entries.empty());
    // A reference into the provider's own entries, good only as long as the provider lives and its
    // entries are not collected anew.
    const TZubRecord &entry = provider.Entries.front()->Record;

    // the material's weight once more for the entry within its assembly
    TZubRecord property;
    property.SetValue(u"C_KVARI"_s, module);
    property.SetValue(u"C_KVER"_s, version);
    property.SetValue(u"C_KLFDNR"_s, QString());
    property.SetValue(u"C_MATNR"_s, entry.ValueOrEmpty(u"K_MATNR"_s));
    property.SetValue(u"C_MVER"_s, entry.ValueOrEmpty(u"K_MVER"_s));
    property.SetValue(u"C_KEY"_s, u"GEW"_s);
    property.SetValue(u"C_SPRACH"_s, QString());
    property.SetValue(u"C_TEXT"_s, u"7 kg"_s);
    // Inserted after StartRun and still expected in the result, so part properties are read when
    // the fields are filled and not when the run starts.
    dbs.InsertRecord(u"CUSTPROP"_s, property);

    TPrintPropertyTextDataField weight;
    // With this type the value is the key of a property, here GEW; the other fields name a table
    // and a column.
    weight.ValueTyp = tdkPartProperty;
    weight.Value = u"GEW"_s;
    TPrintPropertyTextDataField text;
    text.Value = u"MAT.M_TEXTNR"_s;
    text.Sprache = u"EN"_s; // the field's own choice does not count
    TPrintPropertyTextDataField position;
    position.Value = u"KATALOG.K_POS"_s;
    // The first argument is false for the pass that fills fields from the given row; the higher
    // levels have a pass of their own.
    provider.FillRecordFields(false, &entry, { &weight, &text, &position });
    const QStringList weights = weight.DbValue.Text.split(u"\r\n"_s);
    // Two values for one key, the material's own and the one inserted for this assembly, are
    // joined by a line break. Their order is left open.
    ASSERT_EQ(weights.size(), 2) << weight.DbValue.Text.toStdString();
    EXPECT_TRUE(weights.contains(u"7 kg"_s));
    EXPECT_EQ(position.DbValue.Text, entry.ValueOrEmpty(u"K_POS"_s));
    EXPECT_EQ(position.DbValue.SourceField, u"KATALOG.K_POS"_s);
    QString german;
    // The expected text is read in the data language DE, while the field itself asks for EN.
    dbs.GetMaterialText(
        u"DE"_s, entry.ValueOrEmpty(u"K_MATNR"_s), german, true, entry.ValueOrEmpty(u"K_MVER"_s));
    EXPECT_EQ(text.DbValue.Text, german);

    // an incomplete row fills nothing
    TPrintPropertyTextDataField untouched;
    untouched.Value = u"KATALOG.K_POS"_s;
    TZubRecord partial;
    partial.SetValue(u"K_VARI"_s, module);
    provider.FillRecordFields(false, &partial, { &untouched });
    EXPECT_TRUE(untouched.DbValue.Text.isEmpty());

    const TZubRecord *root = provider.GetRootRecord();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->ValueOrEmpty(u"K_VARI"_s), module);
    // The path now leads to the catalogue root, yet the same record comes back. The first call
    // decides, so the path has to be complete before the root record is asked for.
    provider.Path.Clear();
    provider.Path.AddModule(u"0"_s, QString());
    EXPECT_EQ(provider.GetRootRecord(), root) << "read once";
    EXPECT_EQ(
        provider.GetPlaceholderValue(u"CD_Kennung"_s, false), config.GetCatalogIdentifier(false));
    // Written before the long form is asked for. The last check makes sure that the addition
    // really sets the two forms apart; if they were equal, swapped placeholders would go
    // unnoticed.
    config.WriteStrings(u"VIEWER\\AuxCdIdentifier"_s, { u"Zusatz"_s });
    EXPECT_EQ(provider.GetPlaceholderValue(u"CD_KennungLang"_s, false),
        config.GetCatalogIdentifier(true));
    EXPECT_NE(config.GetCatalogIdentifier(true), config.GetCatalogIdentifier(false));
}

TEST_F(PartsListRunH2, HigherLevelFieldsReadTheHeadRowOfTheTopOfThePath)
{
    FindAssembly();
    TZubRecord head;
    ASSERT_TRUE(dbs.ReadModuleHeadRecord(head, module, version));
    const QString material = head.ValueOrEmpty(u"K_MATNR"_s);
    ASSERT_FALSE(material.isEmpty());
    TZubRecord property;
    // The assembly columns stay empty, so the weight belongs to the material as such and not to
    // its use in one assembly.
    for (const auto &[name, value] :
        { std::pair { u"C_KVARI"_s, QString() }, std::pair { u"C_KVER"_s, QString() },
            std::pair { u"C_KLFDNR"_s, QString() }, std::pair { u"C_MATNR"_s, material },
            std::pair { u"C_MVER"_s, head.ValueOrEmpty(u"K_MVER"_s) },
            std::pair { u"C_KEY"_s, u"GEW"_s }, std::pair { u"C_SPRACH"_s, QString() },
            std::pair { u"C_TEXT"_s, u"12 kg"_s } })
        property.SetValue(name, value);
    dbs.InsertRecord(u"CUSTPROP"_s, property);

    TPrintDataObjectStkListe provider;
    provider.SetDbs(&dbs);
    provider.Module = module;
    provider.Version = version;
    provider.DataLanguage = u"DE"_s;
    provider.PrintEntries = true;
    provider.Path.AddModule(u"0"_s, QString());
    // The module is added last, and its head row is the one the higher-level fields read; the
    // catalogue root before it supplies nothing.
    provider.Path.AddModule(module, version);
    provider.StartRun();
    ASSERT_FALSE(provider.Entries.empty());
    const TZubRecord &entry = provider.Entries.front()->Record;
    // Without this difference the test could not tell whether a field was filled from the entry or
    // from the head row.
    ASSERT_NE(entry.ValueOrEmpty(u"K_MATNR"_s), material);

    TPrintPropertyTextDataField upper;
    upper.Value = u"KATALOG.K_MATNR"_s;
    upper.HigherLevel.AusRootKnoten = true;
    TPrintPropertyTextDataField weight;
    weight.ValueTyp = tdkPartProperty;
    weight.Value = u"GEW"_s;
    weight.HigherLevel.AusRootKnoten = true;
    TPrintPropertyTextDataField own;
    own.Value = u"KATALOG.K_MATNR"_s;
    const std::vector<TPrintPropertyTextDataField *> fields { &upper, &weight, &own };
    // The first pass works on the entry and must leave the two higher-level fields empty, although
    // a row is at hand.
    provider.FillRecordFields(false, &entry, fields);
    EXPECT_TRUE(upper.DbValue.Text.isEmpty()) << "only the higher-level pass fills it";
    EXPECT_EQ(own.DbValue.Text, entry.ValueOrEmpty(u"K_MATNR"_s));
    // Emptied so that the second pass would be caught if it filled this field as well.
    own.DbValue.Clear();
    // The higher-level pass needs no row and is given null; it gets its record through the path.
    provider.FillRecordFields(true, nullptr, fields);
    EXPECT_EQ(upper.DbValue.Text, material);
    EXPECT_EQ(upper.DbValue.SourceField, u"KATALOG.K_MATNR"_s);
    EXPECT_EQ(weight.DbValue.Text, u"12 kg"_s);
    EXPECT_TRUE(own.DbValue.Text.isEmpty()) << "the row's own fields wait for the row";
}

TEST_F(PartsListRunH2, DefaultLayoutWithAndWithoutTheCatalogueIdentifier)
{
    for (const bool identifier : { false, true }) {
        // Written before the layout is built, because the setting decides how many objects each
        // page receives.
        config.WriteBool(u"VIEWER\\MitKennung"_s, identifier);
        TPrintConfigList layouts(nullptr, &config);
        auto *layout = new TPrintConfigStkListe(&layouts);
        layout->BuildDefaultLayout();
        ASSERT_EQ(layout->GetChildCount(), 1);
        auto *section = dynamic_cast<TPrintDataObjectStkListeViewerSection *>(layout->GetChild(0));
        ASSERT_NE(section, nullptr);
        // Page 0 is for the drawing and page 1 for the list. Apart from the content object both
        // are built alike, so they share the checks in the loop.
        ASSERT_EQ(section->GetPageCount(), 2);
        for (int p = 0; p < 2; ++p) {
            TPrintPage &page = *section->GetPage(p);
            EXPECT_TRUE(page.UseDataState->Value);
            EXPECT_EQ(page.Name(), TranslateW(p == 0 ? u"!!Zeichnung"_s : u"!!Stückliste"_s));
            // The order is heading, identifier if wanted, page number, content. That is why the
            // page number is child 2 with the identifier and child 1 without it, and the content
            // is taken from the end.
            ASSERT_EQ(page.GetChildCount(), identifier ? 4 : 3) << identifier;
            auto *heading = dynamic_cast<TPrintViewerStkLstHeading *>(page.GetChild(0));
            ASSERT_NE(heading, nullptr);
            EXPECT_EQ(heading->Pos->Position.Width, 1550);
            EXPECT_EQ(heading->Font->Font.Size(), 10);
            // Tests a single bit of the style, so further bits may be set without failing the
            // check.
            EXPECT_EQ(heading->Font->Font.Style() & 1, 1);
            auto *number = dynamic_cast<TPrintDataTextObject *>(page.GetChild(identifier ? 2 : 1));
            ASSERT_NE(number, nullptr);
            const TPrintPosition &at = number->Pos->Position;
            EXPECT_EQ(at.X, 150);
            EXPECT_EQ(at.Y, 1950);
            // With the identifier the page number ends at 1100, a width of 950, and leaves room
            // for the identifier starting at 1750. Without it the field runs on to 2850, a width
            // of 2700.
            EXPECT_EQ(at.X + at.Width, identifier ? 1100 : 2850);
            EXPECT_EQ(number->Text->GetFieldCount(), 2);
            EXPECT_EQ(number->Text->UserLanguage, -1);
            EXPECT_EQ(number->Text->FormatStringMulti.GetText(u"DE"_s), u"Seite %1 von %2"_s);
            if (identifier) {
                auto *id = dynamic_cast<TPrintDataTextObject *>(page.GetChild(1));
                ASSERT_NE(id, nullptr);
                EXPECT_EQ(id->Pos->Position.X, 1750);
                EXPECT_EQ(id->Align->Align, 2);
                EXPECT_EQ(id->Text->GetField(0)->Value, u"CD_Kennung"_s);
                EXPECT_EQ(id->Text->FormatStringMulti.GetText(u"DE"_s), u"Katalogkennung: %1"_s);
            }
            auto *content
                = dynamic_cast<TPrintPageObject *>(page.GetChild(page.GetChildCount() - 1));
            ASSERT_NE(content, nullptr);
            EXPECT_EQ(content->Pos->Position.Width, 2550);
            EXPECT_EQ(content->Pos->Position.Height, 1700);
            if (p == 0) {
                auto *drawing = dynamic_cast<TPrintViewerDrawingObject *>(content);
                ASSERT_NE(drawing, nullptr);
                EXPECT_TRUE(drawing->Scale->Value && drawing->Turn->Value);
                EXPECT_EQ(drawing->Align->Align, 4);
            } else {
                EXPECT_NE(dynamic_cast<TPrintViewerStkLstAutoObject *>(content), nullptr);
            }
        }
    }
}

TEST_F(PartsListRunH2, EntriesFollowTheLevelsSortFieldUnlessTheSectionHasItsOwnSort)
{
    FindAssembly();
    // the unit column holds letters against the parts-list order
    QStringList materials;
    InOneTransaction([&] {
        for (int e = 0; e < entries.Count(); ++e) {
            TZubRecord row = *entries.GetRecord(e);
            // Prepending collects the materials from last to first, which is the order the letters
            // set below lead to.
            materials.prepend(row.ValueOrEmpty(u"K_MATNR"_s));
            // Entry 0 gets Z, entry 1 Y, entry 2 X, so an ascending sort by this column turns the
            // list round.
            row.SetValue(u"K_MENGEART"_s, QString(QChar(u'Z' - e)));
            dbs.UpdateRecord(u"KATALOG"_s, { u"K_VARI"_s, u"K_VER"_s, u"K_LFDNR"_s }, nullptr,
                row, { module, version, row.ValueOrEmpty(u"K_LFDNR"_s) });
        }
    });
    TStuecklistenDescription levels;
    config.GetStuecklistenDescription(levels);
    TZubRecord head;
    dbs.ReadModuleHeadRecord(head, module, version);
    // The sort field belongs to the level of the assembly's head row, so that row is read first.
    levels.GetEbeneOrStandard(head.ValueOrEmpty(u"K_EBENE"_s))->SortFeld = u"KATALOG.K_MENGEART"_s;
    config.WriteStuecklistenDescription(levels);

    // Prints the list and returns where each material stands in the text, in the reversed order of
    // materials. Rising positions thus mean a reversed print, falling ones the original order.
    const auto printedOrder = [&] {
        const QString text
            = Print({ false, false, false, false, 0, true, false }, module, version).join(u'\n');
        QList<qsizetype> at;
        for (const QString &material : std::as_const(materials)) {
            // a material on two rows tells no order
            if (materials.count(material) == 1)
                at.append(text.indexOf(material));
        }
        return at;
    };
    const QList<qsizetype> reversed = printedOrder();
    // A material that was not found has position -1 and would distort the comparison of the order.
    ASSERT_FALSE(reversed.contains(-1));
    ASSERT_GE(reversed.size(), 3);
    EXPECT_TRUE(std::is_sorted(reversed.begin(), reversed.end()));

    // a section with a sort of its own: the parts-list order again
    TPrintConfigList layouts(nullptr, &config);
    auto *layout = new TPrintConfigStkListe(&layouts);
    layout->BuildDefaultLayout();
    auto *section = dynamic_cast<TPrintDataObjectStkListeViewerSection *>(layout->GetChild(0));
    ASSERT_NE(section, nullptr);
    auto field = std::make_unique<TPrintPropertyTextDataField>();
    field->Value = u"KATALOG.K_LFDNR"_s;
    // The section now sorts by the running number. The level's sort field is still in the
    // configuration, so the result also shows which of the two wins.
    section->StuecklistenSort->AddField(std::move(field));
    layout->SaveToConfig(config, TPrintConfigStkListe::LayoutKey.toString());
    const QList<qsizetype> own = printedOrder();
    // The same positions read from the back: rising from that end means that the first entry is
    // printed first again.
    EXPECT_TRUE(std::is_sorted(own.rbegin(), own.rend()));
}

TEST_F(PartsListRunH2, ListWithTheCurrentDrawingsItemsPrintsOnlyTheEntriesOnThatDrawing)
{
    FindAssembly();
    TZubRecords drawings;
    dbs.ReadRecords(drawings, u"IMAGES"_s, { module, version }, { u"I_TIFFNAME"_s, u"I_VER"_s });
    // Natural order puts sheet 2 before sheet 10. Record 0 is then the first sheet, the one index
    // 0 in the print call stands for.
    drawings.SortTyped({ u"I_BLATT"_s }, { SortNatural });
    const TZubRecord &first = *drawings.GetRecord(0);
    TZubRecords links;
    dbs.ReadRecords(links, u"LINKS"_s,
        { first.ValueOrEmpty(u"I_IMAGES"_s), first.ValueOrEmpty(u"I_PVER"_s) },
        { u"L_IMAGES"_s, u"L_VER"_s });
    QStringList items;
    for (int l = 0; l < links.Count(); ++l) {
        // Only links of the kind N are taken as item numbers; their text is compared with the
        // position of the entries, both trimmed.
        if (links.GetRecord(l)->ValueOrEmpty(u"L_ART"_s) == u"N"_s)
            items.append(links.GetRecord(l)->ValueOrEmpty(u"L_TEXT"_s).trimmed());
    }
    ASSERT_FALSE(items.isEmpty());
    const QStringList pages = Print({ false, false, false, true, 0, true, true }, module, version);
    ASSERT_FALSE(pages.isEmpty());
    EXPECT_EQ(Kinds(pages, Heading()), QString(pages.size(), u'L')) << "no drawing";
    const QString text = pages.join(u'\n');
    QStringList materials;
    for (int e = 0; e < entries.Count(); ++e)
        materials.append(entries.GetRecord(e)->ValueOrEmpty(u"K_MATNR"_s));
    int on = 0;
    for (int e = 0; e < entries.Count(); ++e) {
        const TZubRecord &row = *entries.GetRecord(e);
        // A material that occurs in several rows is skipped: found in the text, it could come from
        // a row other than the one being checked.
        if (materials.count(row.ValueOrEmpty(u"K_MATNR"_s)) > 1)
            continue;
        const bool onDrawing = items.contains(row.ValueOrEmpty(u"K_POS"_s).trimmed());
        on += onDrawing ? 1 : 0;
        EXPECT_EQ(text.contains(row.ValueOrEmpty(u"K_MATNR"_s)), onDrawing)
            << e << " " << row.ValueOrEmpty(u"K_POS"_s).toStdString() << " of "
            << items.join(u',').toStdString() << "\n"
            << text.toStdString();
    }
    // Makes sure that at least one entry on the drawing was really compared and the loop did not
    // pass on absences alone.
    EXPECT_GT(on, 0);
}

// The parts-list window's five print commands, offscreen on a demo assembly
// with two sheets: each reaches the registered run with the choices of its
// row and opens the preview on the window's module.
TEST_F(PartsListRunH2, WindowsPrintCommandsReachTheRunAndOpenThePreviewOnTheModule)
{
    FindAssembly();
    RegisterPrintRunServices();
    // The registered service is fetched before it is replaced. The wrapper notes what arrives and
    // then hands the options on to the real run, so the preview still opens.
    const TPartsListPrintService run = PartsListPrintService();
    ASSERT_TRUE(run);
    QList<TPartsListPrintChoices> choices;
    QList<bool> crops;
    SetPartsListPrintService([&](TPartsListPrintOptions &options) {
        choices.append(PartsListPrintChoices(options));
        crops.append(PartsListPrintCrop(options).Active);
        run(options);
    });
    QStringList titles;
    QList<int> pageCounts;
    // the user in front of the preview looks and closes it
    SetEngineOutputUi(std::make_unique<zubtest::TPreviewStandIn>([&](TQKVPEngine &engine) {
        titles.append(engine.Title);
        pageCounts.append(engine.PageCount());
    }));

    // Declared before the form, which is given a pointer to it, so the settings outlive the form.
    TZubUserSettings settings;
    TFormStdStueckListe form;
    demo.Attach(form);
    form.SetUserSettings(&settings);
    form.resize(1000, 700);
    form.show();
    form.SetPageShown(true);
    form.ShowModule(module, version, 0, false, true, true);
    // Delivers the events queued by showing the form at once, as no event loop is running here.
    QCoreApplication::sendPostedEvents();
    ASSERT_GE(form.SheetCount(), 2);
    // Shows the second sheet. Its index 1 has to appear in the choices of each command that prints
    // the current drawing.
    form.ShowDrawing(1, false);
    QCoreApplication::sendPostedEvents();

    form.PrepareGridMenu({ 5, 5 });
    MenuItem(*form.GridMenu(), u"PrintCurrentList"_s)->trigger();
    form.PrepareViewerMenu();
    MenuItem(*form.ViewerMenu(), u"PrintActiveDrawing"_s)->trigger();
    // Enlarged so far that only a part of the sheet fits the window, which is what makes the
    // command for the visible section available.
    form.Frame()->SetZoom(300);
    QCoreApplication::sendPostedEvents();
    ASSERT_TRUE(form.SectionVisible());
    // Prepared again after the zoom, because the state of the entries is worked out when the menu
    // is prepared.
    form.PrepareViewerMenu();
    QAction *section = MenuItem(*form.ViewerMenu(), u"MenuPrintAktuellenAusschnitt"_s);
    ASSERT_TRUE(section->isEnabled());
    section->trigger();
    // The last two commands are called directly, with the kinds that belong to the numbers 3 and
    // 4: the drawing with the list, and all drawings with the list.
    for (const int builtin : { 3, 4 }) {
        const TPrintKinds kinds = PrintKindsOfChoice(builtin);
        form.PrintPartsList(kinds.All, kinds.Drawing, kinds.Section, kinds.List);
    }

    const QList<TPartsListPrintChoices> expected {
        { false, false, false, false, 0, true, false },
        { false, true, false, true, 1, false, false },
        { false, true, false, true, 1, false, false },
        { false, true, false, true, 1, true, false },
        { true, true, true, false, 0, true, false },
    };
    EXPECT_EQ(choices, expected);
    // The second and third command have equal choices; only the active crop shows that the third
    // printed the section.
    EXPECT_EQ(crops, QList<bool>({ false, false, true, false, false }));
    ASSERT_EQ(titles.size(), 5) << "every command opens the preview";
    for (const QString &title : std::as_const(titles))
        EXPECT_EQ(title, titles.first());
    EXPECT_FALSE(titles.first().isEmpty());
    // the list alone, one drawing alone, one with the list, all with the list
    EXPECT_EQ(pageCounts[1], 1);
    EXPECT_EQ(pageCounts[2], 1);
    // Measured against the list alone: one drawing adds a single page, and all drawings add as
    // many as there are sheets. A list of 2 pages with 3 sheets gives 2, 3 and 5.
    EXPECT_EQ(pageCounts[3], pageCounts[0] + 1);
    EXPECT_EQ(pageCounts[4], pageCounts[0] + sheetCount);
}

} // namespace
