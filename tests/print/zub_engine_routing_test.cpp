// The engine's output routing and the print dialog's controller, on a
// recording printer backend; the simple list printer written as PDF and read
// back with Qt Pdf.

#include "print/zub_engine_routing.h"
#include "print/zub_print_progress.h"
#include "print/zub_printer_backend.h"
#include "print/zub_printer_setup_file.h"
#include "print/zub_simple_printer.h"
#include "print/zub_vp_engine.h"

#include "foundation/containers/zub_2d_string_array.h"
#include "foundation/core/zub_exception.h"
#include "print_test_backend.h"
#include "print_test_fonts.h"
#include "support/zub_test_support.h"

#include <QPdfDocument>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using zubtest::TRecordingBackend;

namespace
{

// Stands in for the user at the print dialog and the other questions of the
// output: each dialog takes the next scripted answer; Properties sets A3
// landscape.
class TScriptedUi : public IEngineOutputUi, public IPrintDialogView
{
public:
    // The scripts are brace-initialised, so the order of these fields matters: { "Office", false,
    // true } cancels the dialog, and { "Office", false, false, true } prints into a file.
    struct TScript {
        QString Printer;
        bool PressProperties = false;
        bool Cancel = false;
        bool ToFile = false;
    };
    // Answers are taken from the front. A test must queue one for every dialog it opens, since
    // takeFirst() must not be called on an empty list.
    QList<TScript> scripts;
    // The printer name each dialog was opened with, in order. Cancelled dialogs are recorded too.
    QStringList startedOn;
    QList<TPrintDialogRequest> requests;
    // What the file question returns. Left unset, it plays a user who cancels that question, and
    // PrintWithDialog then returns false.
    QString saveAnswer;
    QString mainTitle;
    int previews = 0;

    void ShowPreview(TQKVPEngine &, bool) override { ++previews; }
    IPrintDialogView &PrintDialog() override { return *this; }
    QString AskSaveFile(QWidget *, const QString &, const QString &, const QString &) override
    {
        return saveAnswer;
    }
    bool AskYesNo(QWidget *, const QString &) override { return true; }
    bool EditPrinterSetupFile(const QString &) override { return false; }
    QString MainWindowTitle() const override { return mainTitle; }
    // Records the request first, so a test can check what the user saw even when the script
    // cancels. Properties is pressed before the answer is given, as in a real dialog.
    std::optional<TPrintDialogAnswer> Run(QWidget *, const TPrintDialogRequest &request,
        const std::function<void(const QString &)> &properties) override
    {
        startedOn << request.PrinterName;
        requests << request;
        const TScript script = scripts.takeFirst();
        if (script.Cancel)
            return std::nullopt;
        // Properties is pressed for the plotter whatever printer the script chooses in the end. A
        // script choosing "Office" thus covers settings edited for one printer while another one
        // is picked.
        if (script.PressProperties)
            properties(u"Plotter"_s);
        TPrintDialogAnswer answer;
        answer.PrinterName = script.Printer;
        answer.PrintToFile = script.ToFile;
        return answer;
    }
    // Changes the caller's settings in place. The 8 is the paper kind that the tests look for in
    // the log as "page 8/".
    bool EditSettings(QWidget *, const QString &, TPrinterSettings &settings) override
    {
        settings.PaperKind = 8;
        settings.Orientation = 2;
        return true;
    }
};

class TNoProgress : public IPrintProgress
{
public:
    void Start(const QString &, const QString &, int) override {}
    void SetPosition(int, const QString &) override {}
    bool CheckCancel() override { return false; }
};

// Puts the recording backend, the scripted user and the silent progress into the program-wide
// hooks before each test and takes them out afterwards. Tests script the user through ui, run the
// engine or the list printer, and then read what was printed from state.
class EngineOutput : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The backend is handed over to the print code, so the test shares its state to be able to
        // read the log afterwards.
        state = std::make_shared<TRecordingBackend::TState>();
        SetPrinterBackend(std::make_unique<TRecordingBackend>(state));
        auto owned = std::make_unique<TScriptedUi>();
        // Ownership goes to the print code in the next line. This plain pointer stays usable until
        // TearDown replaces the interface.
        ui = owned.get();
        SetEngineOutputUi(std::move(owned));
        // The last printer outlives a test. Without this, a choice made in an earlier test would
        // preselect a printer where an empty name is expected.
        ClearLastPrinter();
        // no progress dialog: the run is never cancelled
        SetPrintProgressFactory([] { return std::make_unique<TNoProgress>(); });
        // A failed assertion here skips the test's body, but TearDown still runs and clears the
        // hooks.
        ASSERT_TRUE(folder.isValid());
    }
    void TearDown() override
    {
        SetPrinterBackend(nullptr);
        SetEngineOutputUi(nullptr);
        SetPrintProgressFactory({});
        ClearLastPrinter();
    }

    // Writes a setup file that names a printer but holds no settings, and returns its full path.
    // The file goes away with the fixture's folder.
    QString SetupFile(const QString &name, const QString &printer)
    {
        const QString file = folder.filePath(name);
        WriteSetupFile(printer, std::nullopt, file);
        return file;
    }

    // Filters the log anew on each call, so the result follows later jobs and a cleared log. The
    // other entries start with "page " or are "end".
    QStringList Jobs() const { return state->log.filter(u"job "_s); }

    std::shared_ptr<TRecordingBackend::TState> state;
    TScriptedUi *ui = nullptr;
    QTemporaryDir folder;
};

} // namespace

TEST_F(EngineOutput, PagePrinters_OneJobPerRunOfEqualPrinters)
{
    // BeginDocument already makes page 1, so four NewPage calls give five pages. SetPagePrinter
    // applies to the current page and those begun after it: page 3 starts out under "A" and is
    // switched back to the document's printer before page 4 exists.
    TQKVPEngine engine;
    engine.BeginDocument();
    engine.SetTitle(u"Plan: A/B"_s);
    engine.PrinterSetupFile = SetupFile(u"normal.xml"_s, u"Office"_s);
    engine.AddPagePrinter(u"A"_s, SetupFile(u"a.xml"_s, u"Plotter"_s));
    engine.AddPagePrinter(u"B"_s, SetupFile(u"b.xml"_s, u"Office"_s));
    // a second definition of a name keeps the first
    engine.AddPagePrinter(u"A"_s, SetupFile(u"other.xml"_s, u"Office"_s));
    ASSERT_EQ(engine.PagePrinters.size(), 2u);
    engine.SetPagePrinter(u"A"_s);
    engine.NewPage();
    engine.NewPage();
    engine.SetPagePrinter(QString());
    engine.NewPage();
    engine.SetPagePrinter(u"B"_s);
    engine.NewPage();
    ASSERT_EQ(engine.PageCount(), 5);

    ASSERT_TRUE(PrintEngine(engine));
    const QStringList jobs = Jobs();
    // Page 3 and pages 4-5 both go to the office printer and still make two jobs: a run ends where
    // the page printer changes, even if both definitions lead to the same device.
    ASSERT_EQ(jobs.size(), 3) << state->log.join(u'\n').toStdString();
    // Characters not allowed in file names become underscores, so "Plan: A/B" turns into "Plan_
    // A_B". The number counts the jobs, not the pages.
    EXPECT_TRUE(jobs[0].endsWith(u"Plan_ A_B - 1 on Plotter"_s)) << jobs[0].toStdString();
    EXPECT_TRUE(jobs[1].endsWith(u"Plan_ A_B - 2 on Office"_s)) << jobs[1].toStdString();
    EXPECT_TRUE(jobs[2].endsWith(u"Plan_ A_B - 3 on Office"_s)) << jobs[2].toStdString();
    // pages 1-2 on the plotter's A3, page 3 and pages 4-5 on the office's A4
    EXPECT_EQ(state->log.filter(u"page "_s).size(), 5);
    // The log begins with job, page, page, end. The first "end" at index 3 proves that the first
    // job holds exactly two pages.
    EXPECT_EQ(state->log.indexOf(u"end"_s), 3);
    EXPECT_TRUE(state->log[1].startsWith(u"page 8/"_s)) << state->log[1].toStdString();
}

TEST_F(EngineOutput, Print_CopiesZeroPrintsOneCopyAndUnknownPrinterFallsBack)
{
    TQKVPEngine engine;
    engine.BeginDocument();
    engine.NewPage();
    // The document has two pages, so one copy logs two page entries. Taking the zero literally
    // would log none.
    engine.Copies = 0;
    engine.PrinterName = u"Gone"_s;
    // "Gone" is no known printer, so the one named in the setup file takes over.
    engine.PrinterSetupFile = SetupFile(u"setup.xml"_s, u"Plotter"_s);
    ASSERT_TRUE(PrintEngine(engine));
    ASSERT_EQ(Jobs().size(), 1);
    EXPECT_TRUE(Jobs()[0].endsWith(u" on Plotter"_s)) << Jobs()[0].toStdString();
    EXPECT_EQ(state->log.filter(u"page "_s).size(), 2);

    // without a setup file the default printer prints
    state->log.clear();
    // PrinterName is still "Gone", so with the setup file missing as well, neither source gives a
    // printer.
    engine.PrinterSetupFile = folder.filePath(u"missing.xml"_s);
    ASSERT_TRUE(PrintEngine(engine));
    EXPECT_TRUE(Jobs().value(0).endsWith(u" on Office"_s)) << Jobs().value(0).toStdString();
}

TEST_F(EngineOutput, JobName_ProgramTitleWithoutOpenFileAndValidFileName)
{
    TQKVPEngine engine;
    engine.SetTitle(u"Liste <1>"_s);
    // Only a real file on disk is needed here; its content plays no part.
    const QString existing = SetupFile(u"open.xml"_s, u"Office"_s);
    // The part after "Viewer - " is the path of an existing file and is dropped from the job name.
    // The last case below has a text there that is no file, and it stays.
    ui->mainTitle = u"Viewer - "_s + existing;
    EXPECT_EQ(GetJobName(engine, 2, true), u"Viewer - Liste _1_ - 2"_s);
    // Only a positive number is appended: 2 gives " - 2", while -1 here and 0 below add nothing.
    // With false, the program title is left out too.
    EXPECT_EQ(GetJobName(engine, -1, false), u"Liste _1_"_s);
    ui->mainTitle = u"Viewer - no such file"_s;
    EXPECT_EQ(GetJobName(engine, 0, true), u"Viewer - no such file - Liste _1_"_s);
}

TEST_F(EngineOutput, PrintDialog_SecondDialogStartsOnFirstChoiceWithEditedSettings)
{
    TQKVPEngine engine;
    engine.BeginDocument();
    // The first two answers serve the two PrintWithDialog calls. The third is for the direct
    // ShowPrintDialog call further down, which edits the plotter's settings but chooses the office
    // printer.
    ui->scripts = { { u"Plotter"_s, true }, { u"Plotter"_s }, { u"Office"_s, true } };
    ASSERT_TRUE(PrintWithDialog(engine, nullptr));
    ASSERT_TRUE(PrintWithDialog(engine, nullptr));
    // The first dialog starts without a printer because SetUp cleared the last one.
    EXPECT_EQ(ui->startedOn, QStringList({ QString(), u"Plotter"_s }));
    // both jobs on the plotter with the A3 paper chosen through Properties
    EXPECT_EQ(state->log.filter(u"page 8/"_s).size(), 2) << state->log.join(u'\n').toStdString();

    // Properties edited for one printer, another chosen: its own defaults
    QString printer;
    std::optional<TPrinterSettings> settings;
    bool all = true;
    int from = 1;
    int to = 1;
    int copies = 1;
    bool collate = true;
    bool toFile = false;
    ASSERT_TRUE(ShowPrintDialog(
        *ui, nullptr, printer, settings, 1, all, from, to, copies, collate, toFile));
    EXPECT_EQ(printer, u"Office"_s);
    ASSERT_TRUE(settings);
    // The edit set the plotter's paper to 8. Finding 9 shows that this change was not carried over
    // to the office printer.
    EXPECT_EQ(settings->PaperKind, 9);
    EXPECT_EQ(LastPrinterName(), u"Office"_s);
}

// What the user sees first: one copy of all the document's pages.
TEST_F(EngineOutput, PrintDialog_StartsOnOneCopyOfAllPages)
{
    // BeginDocument and two NewPage calls make three pages, hence the 3 expected for both ToPage
    // and MaxPage.
    TQKVPEngine engine;
    engine.BeginDocument();
    engine.NewPage();
    engine.NewPage();
    ui->scripts = { { u"Office"_s } };
    EXPECT_TRUE(PrintWithDialog(engine, nullptr));
    ASSERT_EQ(ui->requests.size(), 1);
    const TPrintDialogRequest &shown = ui->requests.front();
    EXPECT_EQ(shown.Copies, 1);
    EXPECT_TRUE(shown.AllPages);
    EXPECT_EQ(shown.FromPage, 1);
    EXPECT_EQ(shown.ToPage, 3);
    EXPECT_EQ(shown.MaxPage, 3);
}

TEST_F(EngineOutput, PrintDialog_CancelledOrFileCancelledPrintsNothing)
{
    TQKVPEngine engine;
    engine.BeginDocument();
    // The first answer cancels the dialog itself. The second accepts it and asks for a file, but
    // saveAnswer is unset, so the file question counts as cancelled.
    ui->scripts = { { u"Office"_s, false, true }, { u"Office"_s, false, false, true } };
    EXPECT_FALSE(PrintWithDialog(engine, nullptr));
    EXPECT_FALSE(PrintWithDialog(engine, nullptr));
    EXPECT_TRUE(Jobs().isEmpty());
    // the printer chosen in the dialog is remembered, the file question
    // cancelled or not
    EXPECT_EQ(LastPrinterName(), u"Office"_s);
}

// Printing into a file writes PDF, with or without a printer: a file named
// otherwise is refused before any job starts.
TEST_F(EngineOutput, PrintDialog_IntoAFileWritesPdfOnly)
{
    TQKVPEngine engine;
    engine.BeginDocument();
    const struct {
        const char *Name;
        QString File;
        bool Written;
    } cases[] = {
        { "pdf", u"out.pdf"_s, true },
        { "pdf in capitals", u"OUT.PDF"_s, true },
        { "postscript", u"out.ps"_s, false },
        { "no extension", u"out"_s, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case counts its own jobs, so entries of the case before must go.
        state->log.clear();
        // no printer chosen: there is none
        ui->scripts = { { QString(), false, false, true } };
        ui->saveAnswer = folder.filePath(c.File);
        if (c.Written) {
            EXPECT_TRUE(PrintWithDialog(engine, nullptr));
            EXPECT_EQ(Jobs().size(), 1);
            EXPECT_TRUE(Jobs().value(0).contains(ui->saveAnswer)) << Jobs().join(u'|').toStdString();
        } else {
            try {
                PrintWithDialog(engine, nullptr);
                // Reached only if nothing was thrown. It records the failure without leaving the
                // test, so the remaining cases still run.
                ADD_FAILURE() << "printed into " << c.File.toStdString();
            } catch (const QKException &e) {
                EXPECT_TRUE(e.WideMessage().contains(u".pdf"_s)) << e.WideMessage().toStdString();
            }
            EXPECT_TRUE(Jobs().isEmpty());
        }
    }
}

// --- the simple list printer ------------------------------------------------------------

namespace
{

// Callers dereference the result right in the argument list. The temporary lives until the end of
// that full expression, so the table outlasts the Execute call.
std::unique_ptr<T2DStringArray> Table(const QList<QStringList> &rows)
{
    auto data = std::make_unique<T2DStringArray>();
    for (const QStringList &row : rows)
        data->AddRow(row);
    return data;
}

// Needs at least as many widths as titles, since both lists are read with the same index. The
// shipped font keeps text measurements and line breaks independent of the fonts installed on the
// machine.
void Columns(TQKSimplePrinter &printer, const QStringList &titles, const QList<int> &widths)
{
    const QString family = printtest::ShippedFontFamily();
    printer.CellFont.setFamily(family);
    printer.TitleFont.setFamily(family);
    printer.FooterFont.setFamily(family);
    printer.SetColumnCount(int(titles.size()));
    for (int i = 0; i < titles.size(); ++i) {
        printer.SetColumnTitle(i, titles[i]);
        printer.SetColumnWidth(i, widths[i]);
    }
}

// The page's text without white space (the PDF reader breaks the runs
// of the page into lines of its own).
QString PageText(QPdfDocument &pdf, int page)
{
    // Texts to look for must be written without blanks as well: "wort0 wort1" is found as
    // "wort0wort1".
    QString text = pdf.getAllText(page).text();
    text.remove(QRegularExpression(u"\\s"_s));
    return text;
}

} // namespace

TEST_F(EngineOutput, ListPrinter_ScalesWidthsAndNumbersPagesInThePdf)
{
    TQKSimplePrinter printer;
    printer.Title = u"Suchergebnis"_s;
    printer.FooterText = u"Fußzeile"_s;
    // Widths are shares of the printable width, not lengths. From 200 to 1900 there are 1700
    // units, and 1 + 1 + 2 makes four shares of 425, so the columns begin at 200, 625 and 1050.
    Columns(printer, { u"Nummer"_s, u"Menge"_s, u"Benennung"_s }, { 1, 1, 2 });
    QList<QStringList> rows;
    for (int i = 1; i <= 120; ++i)
        rows.append({ u"N%1"_s.arg(i), QString::number(i), u"Teil %1"_s.arg(i) });
    // The PDF mode takes its file name from the file question. No dialog answer is queued, so the
    // print dialog must not open here.
    ui->saveAnswer = folder.filePath(u"list.pdf"_s);
    ASSERT_TRUE(printer.Execute(*Table(rows), TQKSimplePrinter::ModePdf));

    // the header boxes of the first page: 425, 425 and 850 wide from the margin
    const TVPEPage *first = printer.Engine().Pages().Item(0);
    QList<int> lefts;
    QList<int> rights;
    // Takes the first three boxes and skips other objects. This relies on the header row being
    // drawn before any other box of the page.
    for (int i = 0; i < first->Count() && lefts.size() < 3; ++i)
        if (auto *box = dynamic_cast<TVPEBoxObject *>(first->Item(i))) {
            lefts << box->Left;
            rights << box->Right;
        }
    EXPECT_EQ(lefts, QList<int>({ 200, 625, 1050 }));
    EXPECT_EQ(rights, QList<int>({ 625, 1050, 1900 }));

    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(ui->saveAnswer), QPdfDocument::Error::None);
    ASSERT_GE(pdf.pageCount(), 2);
    EXPECT_EQ(pdf.pageCount(), printer.Engine().PageCount());
    const int last = pdf.pageCount() - 1;
    // Pages are indexed from 0 in the PDF but numbered from 1 in print, so the last page carries
    // the page count as its number.
    EXPECT_TRUE(PageText(pdf, last).contains(u"Seite%1"_s.arg(pdf.pageCount())));
    EXPECT_TRUE(PageText(pdf, last).contains(u"N120"_s));
    EXPECT_TRUE(PageText(pdf, last).contains(u"Suchergebnis"_s));
    EXPECT_TRUE(PageText(pdf, 0).contains(u"Fußzeile"_s));
    EXPECT_TRUE(PageText(pdf, 0).contains(u"Seite1"_s));
}

TEST_F(EngineOutput, ListPrinter_OverlongCellContinuesUnderANewHeader)
{
    TQKSimplePrinter printer;
    printer.Title = u"Lang"_s;
    Columns(printer, { u"Kopf"_s, u"Text"_s }, { 1, 3 });
    // A single cell gets the words wort0 to wort1399, too many for one page, so the row itself has
    // to be split.
    QStringList words;
    for (int i = 0; i < 1400; ++i)
        words << u"wort%1"_s.arg(i);
    // one word without breaks is cut character by character
    const QString longWord = QString(400, u'x') + u"END"_s;
    ui->saveAnswer = folder.filePath(u"long.pdf"_s);
    ASSERT_TRUE(printer.Execute(
        *Table({ { u"a"_s, words.join(u' ') }, { u"b"_s, longWord } }), TQKSimplePrinter::ModePdf));

    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(ui->saveAnswer), QPdfDocument::Error::None);
    ASSERT_GE(pdf.pageCount(), 2);
    const QString one = PageText(pdf, 0);
    const QString two = PageText(pdf, 1);
    EXPECT_TRUE(one.contains(u"wort0wort1"_s));
    // The last word missing from page 1 proves that the cell was split and not squeezed onto the
    // page.
    EXPECT_FALSE(one.contains(u"wort1399"_s));
    // the second page has its title and header row again, then the rest
    EXPECT_TRUE(two.contains(u"Lang"_s));
    EXPECT_TRUE(two.contains(u"Kopf"_s));
    // The page on which the texts end depends on the layout, so the ends of both cells are
    // searched for across all pages. The "END" mark shows that cutting the long word lost nothing
    // at its tail.
    QString all;
    for (int p = 0; p < pdf.pageCount(); ++p)
        all += PageText(pdf, p);
    EXPECT_TRUE(all.contains(u"wort1399"_s));
    EXPECT_TRUE(all.contains(u"END"_s));
}

TEST_F(EngineOutput, ListPrinter_CancelledPrintDialogBuildsNothing)
{
    TQKSimplePrinter printer;
    Columns(printer, { u"A"_s }, { 1 });
    ui->scripts = { { u"Office"_s, false, true } };
    // The dialog's cancel makes Execute return false. The same printer object is then used again
    // below, so a cancelled run must leave it usable.
    EXPECT_FALSE(printer.Execute(*Table({ { u"x"_s } }), TQKSimplePrinter::ModePrint));
    EXPECT_TRUE(Jobs().isEmpty());
    // printing through the dialog sends the pages to the chosen printer
    ui->scripts = { { u"Plotter"_s } };
    EXPECT_TRUE(printer.Execute(*Table({ { u"x"_s } }), TQKSimplePrinter::ModePrint));
    EXPECT_TRUE(Jobs().value(0).endsWith(u" on Plotter"_s)) << Jobs().value(0).toStdString();
}

// ReportWidths is static and works on the table alone, so this test needs neither the fixture nor
// a printer.
TEST(ListPrinterReport, FewerWidthsThanTitlesMeasureTheColumns)
{
    T2DStringArray data;
    data.AddRow({ u"a"_s, u"a much longer cell text"_s, u"mid text"_s });
    const QStringList titles { u"T1"_s, u"T2"_s, u"T3"_s };
    // Two widths for three columns are not filled up but ignored. The given 20 would be the
    // largest, yet the order of the results follows the texts: the second column is widest, then
    // the third, then the first.
    const QList<int> measured = TQKSimplePrinter::ReportWidths(data, titles, { 10, 20 });
    ASSERT_EQ(measured.size(), 3);
    EXPECT_GT(measured[1], measured[2]);
    EXPECT_GT(measured[2], measured[0]);
    // With enough widths they are taken as given, and the surplus fourth one is dropped.
    EXPECT_EQ(TQKSimplePrinter::ReportWidths(data, titles, { 3, 2, 1, 9 }),
        QList<int>({ 3, 2, 1 }));
    // An empty list counts as too few widths, and there is still one result for each title.
    EXPECT_EQ(TQKSimplePrinter::ReportWidths(data, titles, {}).size(), 3);
}
