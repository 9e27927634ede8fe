// The main window's after-open work on the demo catalogue in a real H2
// database: the main selection and the pages of the chosen node, pages from a
// structure node with icons (stored pictures, combined names), the service's
// connection attempts on the program's clock, missing tables and the
// related-information requests.

#include "app/widgets/zub_main_window.h"
#include "app/widgets/zub_main_window_services.h"
#include "app/widgets/zub_parts_list_page.h"
#include "search/widgets/zub_std_suche.h"
#include "app/widgets/zub_std_suche_und_pdf.h"
#include "app/zub_catalog_structure.h"
#include "app/zub_system_report.h"

#include "catalogue/zub_dbs_base.h"
#include "catalogue/zub_dbs_database.h"
#include "model/zub_navigation_path.h"
#include "model/zub_record.h"
#include "config/zub_config.h"
#include "database/zub_dbs_drivers.h"
#include "controls/zub_tool_bar.h"
#include "ui/widgets/zub_page_forms.h"

#include "java_test_util.h"
#include "support/zub_test_clock.h"
#include "support/zub_test_files.h"
#include "zub_demo_fixture.h"

#include <QAction>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMutex>

using namespace Qt::StringLiterals;

namespace
{

// The start-up's error lines while it lives.
class TraceCapture
{
public:
    // The lines are static and outlive the object, so they are cleared before the handler is
    // installed. Because of this shared state just one capture may be alive at a time.
    TraceCapture()
    {
        s_lines.clear();
        m_previous = qInstallMessageHandler(&TraceCapture::Handle);
        s_previous = m_previous;
    }
    // Puts the former handler back, so messages after the capture take their usual way. The
    // captured lines stay readable.
    ~TraceCapture() { qInstallMessageHandler(m_previous); }
    static QString Text() { return s_lines.join(u'\n'); }

private:
    // Static because Qt takes a plain function as message handler, without an object. For that
    // reason the lines and the handler to forward to are static as well.
    static void Handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (text.contains(u"start-up:"_s))
            s_lines += text;
        // Messages are passed on whether they were kept or not, so the capture hides nothing from
        // the test's output.
        if (s_previous)
            s_previous(type, context, text);
    }
    static inline QStringList s_lines;
    static inline QtMessageHandler s_previous = nullptr;
    QtMessageHandler m_previous;
};

// Encodes a picture of one colour in memory. A single pixel then tells which picture a glyph came
// from.
QByteArray Png(int width, int height, const QColor &colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    // A new image has undefined pixels until it is filled.
    image.fill(colour);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

// A related-information window that records the requests.
class TRecordingRelInfo : public QWidget, public IZubRelatedInfoWindow
{
public:
    using QWidget::QWidget;
    // A request arrives here when the window is already shown, otherwise in the other method.
    // Separate lists let a test tell the two apart.
    void RefreshRelatedInfo(const TRelInfoData &request) override
    {
        refreshed += request.Key(TMainWindow::RelInfoRootKey);
    }
    void ShowRelatedInfoFor(const TRelInfoData &request) override
    {
        // Root and version are joined with a slash, so one comparison covers both.
        shown += request.Key(TMainWindow::RelInfoRootKey) + u'/'
            + request.Key(TMainWindow::RelInfoRootVersionKey);
    }
    QStringList refreshed;
    QStringList shown;
};

class AfterOpenTest : public testing::Test
{
protected:
    // A process can hold just one Java VM, so it is ensured once for the suite and not for each
    // test.
    static void SetUpTestSuite() { javatest::EnsureTestJavaVM(); }

    void SetUp() override
    {
        RegisterDatabaseDrivers();
        folder = zubtest::NewFolder();
        programFolder = folder + u"/prog"_s;
        QDir().mkpath(programFolder);
        // The tests drop tables and insert rows, so each works on its own copy of the demo
        // catalogue.
        project = zubtest::CopyDemoCatalogue(
            QString::fromUtf8(ZUB_DEMO_CATALOGUE), folder + u"/demo"_s);
        ASSERT_FALSE(project.isEmpty());
    }
    void TearDown() override
    {
        // The window goes first, then the factories are put back to their defaults. They are
        // global, and a page or window factory set by one test would otherwise be used by the
        // next.
        window.reset();
        MainWindowFactories() = TMainWindowFactories();
    }

    // Starts the window; the after-open work runs with the next events.
    void Start(bool serviceMode, const QStringList &extra = {})
    {
        TZubStartContext context;
        // The first argument is the program path, as on a real command line; the project to open
        // follows as a switch.
        context.arguments
            = QStringList { programFolder + u"/zubviewer"_s, u"-STARTCONFIG:"_s + project } + extra;
        context.programFolder = programFolder;
        context.serviceMode = serviceMode;
        window = std::make_unique<TMainWindow>(context);
        ASSERT_TRUE(window->Start());
    }
    void FinishStart()
    {
        // The loop has no time limit of its own: it ends when the window reports that the
        // after-open work is done. The window must report this after a failed start too, as the
        // tests without a connection rely on it.
        while (!window->IsAfterOpenDone())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }

    // Opens the demo database beside the window to change it before a start.
    template <class Fn> void ChangeDatabase(Fn change)
    {
        Start(false);
        // The failing attempt must be set between Start and FinishStart, because the after-open
        // work begins with the next events. In desktop mode a single failure finishes it, leaving
        // the database closed.
        window->SetConnectAttempt([] { return false; });
        FinishStart();
        TZubDbsBase &dbs = *window->Dbs();
        // The connection is made by hand for the change alone. It is closed and the window
        // destroyed afterwards, so the test's own start meets the changed database afresh.
        dbs.SetConnected(true);
        change(dbs);
        dbs.SetConnected(false);
        window.reset();
    }

    // The kinds in the window's page order, for comparison as one list.
    QStringList PageKinds() const
    {
        QStringList kinds;
        for (const auto &page : window->Pages())
            kinds += page->Kind;
        return kinds;
    }

    QString folder;
    QString programFolder;
    QString project;
    std::unique_ptr<TMainWindow> window;
};

TEST_F(AfterOpenTest, Desktop_ChoosesTheFirstMachineAndShowsItsPages)
{
    Start(false);
    FinishStart();
    // Assertions are used here because the page checks that follow would otherwise reach into an
    // empty list.
    ASSERT_TRUE(window->IsCatalogueOpen());
    ASSERT_TRUE(window->Dbs()->IsConnected());
    EXPECT_TRUE(window->IsReady());

    // the structure of the demo: product lines, machines ("B"), and per
    // machine a parts catalogue and, when documented, its documentation
    ASSERT_FALSE(window->Pages().empty());
    EXPECT_EQ(PageKinds().front(), u"K"_s);
    for (const auto &page : window->Pages()) {
        EXPECT_TRUE(page->FromStructure);
        EXPECT_FALSE(page->ToolButton->text().isEmpty());
        // A page can be reached by its button and by its menu entry, so both must carry the same
        // caption.
        EXPECT_EQ(page->MenuItem->text(), page->ToolButton->text());
    }
    EXPECT_EQ(window->Pages().front()->ToolButton->text(), u"Ersatzteilkatalog"_s)
        << "the caption in the catalogue language";
    EXPECT_FALSE(window->Pages().front()->Key1.isEmpty()) << "the machine's main assembly";
    EXPECT_EQ(window->CurrentTab(), int(TMainWindow::TabUserDefined));
    EXPECT_EQ(window->CurrentPage(), 0);
    EXPECT_TRUE(window->Pages().front()->ToolButton->isChecked());

    // the menus work, and the window shows its page buttons
    for (QAction *action : window->MenuMain()->actions())
        EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
    window->resize(900, 600);
    // Grabbing renders the window without showing it, so the test needs no visible window on the
    // screen.
    const QImage shot = window->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_FALSE(window->Pages().front()->ToolButton->isHidden());
    // The window itself is not shown, so the bar is asked whether it would be visible within it.
    EXPECT_TRUE(window->SpeedBar()->isVisibleTo(window.get()));
    const QString shotFile = folder + u"/main.png"_s;
    EXPECT_TRUE(shot.save(shotFile));
}

TEST_F(AfterOpenTest, StructureLevel_MakesPagesWithTheirIcons)
{
    ChangeDatabase([](TZubDbsBase &dbs) {
        // Adds one row below TESTNODE, version 1. The row number goes into the assembly name as
        // well, so ASM10 in a result points back to row 10 whatever the order of the pages.
        const auto entry = [&](int lfdnr, int seqnr, const QString &kind, const QString &icon) {
            TZubRecord record;
            record.SetValue(u"S_KNOTEN"_s, u"TESTNODE"_s);
            record.SetValue(u"S_VER"_s, u"1"_s);
            record.SetValue(u"S_LFDNR"_s, QString::number(lfdnr));
            record.SetValue(u"S_SEQNR"_s, QString::number(seqnr));
            record.SetValue(u"S_TYP"_s, kind);
            // Only a "B" row leads on to another node; the other kinds leave these fields empty.
            record.SetValue(u"S_VKNOTEN"_s, kind == u"B"_s ? u"SUB"_s : QString());
            record.SetValue(u"S_VVER"_s, kind == u"B"_s ? u"1"_s : QString());
            record.SetValue(u"S_ICON"_s, icon);
            record.SetValue(u"S_KVARI"_s, u"ASM"_s + QString::number(lfdnr));
            record.SetValue(u"S_KVER"_s, u"1"_s);
            // The entry number is filled in for schematics (3) and documentation (7). The
            // different values show later which row a search scope was taken from.
            record.SetValue(u"S_KLFDNR"_s,
                kind == u"E"_s ? u"3"_s : (kind == u"D"_s ? u"7"_s : QString()));
            dbs.InsertRecord(u"STRUKT"_s, record);
        };
        // The rows are inserted out of sequence on purpose, with sequence numbers 20, 3, 20, 100
        // and 200, so the page order cannot come from the order of insertion. As text, 100 would
        // sort before 20 and 3.
        entry(9, 20, u"K"_s, u"STORED"_s); // a picture stored in ICONS only
        entry(10, 3, u"K"_s, u"STORED,WIDE"_s); // two pictures side by side
        entry(2, 20, u"B"_s, QString()); // a node to choose, no page
        entry(11, 100, u"E"_s, u"MISSING"_s); // no picture: no glyph
        entry(12, 200, u"D"_s, QString()); // a documentation page at its chapter entry
        for (const auto &[name, png] : { std::pair { u"STORED"_s, Png(20, 20, Qt::red) },
                 std::pair { u"WIDE"_s, Png(30, 20, Qt::blue) } }) {
            TZubRecord icon;
            icon.SetValue(u"I_ICON"_s, name);
            // The row must exist before its picture is written, since the blob is stored into the
            // row found by the icon name.
            dbs.InsertRecord(u"ICONS"_s, icon);
            QBuffer data;
            // The data is set before opening, because an open QBuffer does not accept new
            // contents.
            data.setData(png);
            data.open(QIODevice::ReadOnly);
            dbs.WriteBlobFromStream(
                u"ICONS"_s, { u"I_ICON"_s }, QString(), nullptr, data, u"I_DATA"_s, { name });
        }
    });
    Start(false);
    FinishStart();
    ASSERT_TRUE(window->IsCatalogueOpen());

    window->ShowStructureLevel(u"TESTNODE"_s, u"1"_s);
    // natural order by sequence number: 3, 20 (row 9), 100; the "B" entry gives no page
    ASSERT_EQ(PageKinds(), (QStringList { u"K"_s, u"K"_s, u"E"_s, u"D"_s }));
    const auto &pages = window->Pages();
    // Row 10 comes first with sequence number 3, then row 9 with 20.
    EXPECT_EQ(pages[0]->Key1, u"ASM10"_s);
    EXPECT_EQ(pages[1]->Key1, u"ASM9"_s);
    EXPECT_EQ(pages[2]->Key3, u"3"_s) << "the schematic entry";

    const QImage combined = pages[0]->ToolButton->Glyph();
    const QImage stored = pages[1]->ToolButton->Glyph();
    ASSERT_FALSE(stored.isNull()) << "the picture stored under the name";
    // The middle of the glyph is probed, well away from any border or scaled edge.
    EXPECT_EQ(stored.pixelColor(stored.width() / 2, stored.height() / 2), QColor(Qt::red));
    ASSERT_FALSE(combined.isNull()) << "both pictures side by side";
    EXPECT_GT(combined.width(), stored.width());
    // Red on the left and blue on the right follow the order of the names in STORED,WIDE. The
    // probes stay one pixel inside the edges.
    EXPECT_EQ(combined.pixelColor(1, combined.height() / 2), QColor(Qt::red));
    EXPECT_EQ(combined.pixelColor(combined.width() - 2, combined.height() / 2), QColor(Qt::blue));
    EXPECT_TRUE(pages[2]->ToolButton->Glyph().isNull()) << "an icon that is nowhere";

    // the tool bar: page buttons behind the main selection, before the order button
    const QList<TQKToolButton *> order = window->ToolButtonsInOrder();
    EXPECT_LT(order.indexOf(window->ButtonHauptauswahl()), order.indexOf(pages[0]->ToolButton));
    EXPECT_LT(order.indexOf(pages[2]->ToolButton), order.indexOf(window->ButtonOrder()));

    // the menu entries stand before the fixed entries of the view menu
    QMenu *view = window->MenuMain()->findChild<QMenu *>(u"MenueAnsicht"_s);
    // The pages keep their order in the menu, so index 0 is the first catalogue page and index 2
    // the schematic.
    EXPECT_EQ(view->actions().at(0), pages[0]->MenuItem.data());
    EXPECT_EQ(view->actions().at(2), pages[2]->MenuItem.data());

    // the search scopes: two catalogue pages search the whole catalogue
    EXPECT_EQ(window->SearchScopes().CatalogRoot, u"0"_s);
    EXPECT_FALSE(window->SearchScopes().WholeCatalog);
    // There is one schematic page, so the scope narrows to its node and entry, taken from row 11.
    EXPECT_EQ(window->SearchScopes().SchematicNode, u"ASM11"_s);
    EXPECT_EQ(window->SearchScopes().SchematicEntry, u"3"_s);
    EXPECT_TRUE(window->SearchScopes().SingleSchematic);
    // the one documentation page: the documentation search looks below its entry
    EXPECT_EQ(window->SearchScopes().DocuNode, u"ASM12"_s);
    // The 7 is the entry number written into row 12.
    EXPECT_EQ(window->SearchScopes().DocuEntry, u"7"_s);
    EXPECT_TRUE(window->SearchScopes().SingleDocu);

    // another node replaces the pages; a node without entries leaves none
    window->ShowStructureLevel(u"NOWHERE"_s, QString());
    EXPECT_TRUE(window->Pages().empty());
    // The saved list was copied while the four page buttons existed, so the bar must now be
    // shorter by four. Only its size is used, as those buttons have been taken away.
    EXPECT_EQ(window->ToolButtonsInOrder().size(), order.size() - 4);
}

TEST_F(AfterOpenTest, Service_ConnectsToADatabaseThatAppearsAfterThirtySeconds)
{
    zubtest::TManualClock clock;
    Start(true);
    // every look at the clock moves it on: the wait ends after a number of
    // attempts, not after real time
    clock.SetAutoStep(500);
    const qint64 start = clock.Now();
    int attempts = 0;
    // Stays negative if no attempt ever succeeds, which makes the range check below fail.
    qint64 connectedAfter = -1;
    window->SetConnectAttempt([&] {
        ++attempts;
        // Each reading adds 500 ms, so this comparison itself moves the time on. The readings per
        // attempt are not fixed here, which is why the test expects more than one attempt and no
        // exact number.
        if (clock.Now() - start < 30000)
            return false;
        connectedAfter = clock.Now() - start;
        // The clock is stopped once the attempt succeeds, so the rest of the start cannot run into
        // a time limit.
        clock.SetAutoStep(0);
        // The callback opens nothing itself; it only reports success. That the database is really
        // connected is checked afterwards on the window.
        return true;
    });
    FinishStart();
    EXPECT_TRUE(window->IsCatalogueOpen());
    EXPECT_TRUE(window->Dbs()->IsConnected());
    EXPECT_GT(attempts, 1);
    EXPECT_GE(connectedAfter, 30000);
    EXPECT_LT(connectedAfter, 120000);
}

TEST_F(AfterOpenTest, Service_WithoutTheDatabase_GivesUpAfterTwoMinutes)
{
    zubtest::TManualClock clock;
    Start(true);
    clock.SetAutoStep(1000);
    const qint64 start = clock.Now();
    window->SetConnectAttempt([] { return false; });
    // The capture starts after Start and so collects the lines of the after-open work.
    TraceCapture trace;
    FinishStart();
    EXPECT_FALSE(window->IsCatalogueOpen());
    // The attempts use up the whole window of 120 seconds before the service gives up, on the
    // test's clock and not in real time.
    EXPECT_GE(clock.Now() - start, 120000);
    EXPECT_TRUE(TraceCapture::Text().contains(u"DB connection failed"_s))
        << TraceCapture::Text().toStdString();
    EXPECT_TRUE(TraceCapture::Text().contains(u"DoAfterOpen failed"_s));
    // only the file and help menus work
    EXPECT_TRUE(window->MenuItem(u"Menu_Datei"_s)->isEnabled());
    EXPECT_TRUE(window->MenuItem(u"Menu_Hilfe"_s)->isEnabled());
    // One menu that depends on an open catalogue is checked against the two that do not.
    EXPECT_FALSE(window->MenuItem(u"MenueAnsicht"_s)->isEnabled());
}

TEST_F(AfterOpenTest, MissingSystemTable_IsReportedAndTheDatabaseStaysClosed)
{
    // STRUKT is a table the program cannot create for itself, unlike the user table in the next
    // test.
    ChangeDatabase([](TZubDbsBase &dbs) { dbs.GetDriver().DropTable(u"STRUKT"_s, QString()); });
    TraceCapture trace;
    Start(true);
    FinishStart();
    EXPECT_FALSE(window->IsCatalogueOpen());
    // The tables can be examined only over a connection, so this checks that it is closed again
    // after the failure.
    EXPECT_FALSE(window->Dbs()->IsConnected());
    const QString text = TraceCapture::Text();
    EXPECT_TRUE(text.contains(u"Folgende Tabellen fehlen: "_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"(STRUKT)"_s)) << text.toStdString();
}

TEST_F(AfterOpenTest, MissingUserTable_IsCreated)
{
    ChangeDatabase([](TZubDbsBase &dbs) {
        dbs.GetDriver().DropTable(u"NOTIZ"_s, QString());
        // Makes sure the table is really gone, otherwise its presence after the start would prove
        // nothing.
        EXPECT_FALSE(dbs.TableExists(u"NOTIZ"_s));
    });
    Start(true);
    FinishStart();
    ASSERT_TRUE(window->IsCatalogueOpen());
    // A missing user table does not stop the start: the catalogue opens and the table is there
    // again.
    EXPECT_TRUE(window->Dbs()->TableExists(u"NOTIZ"_s));
}

TEST_F(AfterOpenTest, RelatedInfo_GetsTheCatalogueRootFilledIn)
{
    // a window of its own, so that it can be shown while the main window is not
    auto recorder = std::make_unique<TRecordingRelInfo>();
    // The factory hands out a plain pointer while the test keeps the ownership, so it can read the
    // recorded requests later. It has to be set before the window starts its work.
    MainWindowFactories().relatedInfoWindow = [&recorder](QWidget *) { return recorder.get(); };
    Start(false);
    FinishStart();
    ASSERT_TRUE(window->IsCatalogueOpen());
    // The root can be filled in from the page only if there is exactly one catalogue page.
    ASSERT_EQ(window->PageCount(u"K"_s), 1);

    // with structure roots: the root assembly of the one catalogue page
    TRelInfoData request;
    // The request is empty, so whatever root the recorder receives was added by the window.
    window->Pages().front()->Form->ShowRelatedInfo(&request);
    ASSERT_EQ(recorder->shown.size(), 1);
    EXPECT_EQ(recorder->shown.front(),
        window->Pages().front()->Key1 + u'/' + window->Pages().front()->Key2);

    // a root given stays; a shown window refreshes
    TRelInfoData given;
    given.SetKey(TMainWindow::RelInfoRootKey, u"OWN"_s);
    // Showing the recorder changes the path: the next request must arrive as a refresh.
    recorder->show();
    window->ShowRelatedInfo(&given);
    // The given root OWN passes through and is not replaced by the page's assembly.
    EXPECT_EQ(recorder->refreshed, QStringList { u"OWN"_s });
}

} // namespace

TEST_F(AfterOpenTest, StructurePages_StartAtTheirEntries)
{
    // The page types are registered before the start, because the pages are created during the
    // after-open work.
    RegisterCatalogPages();
    Start(false);
    FinishStart();
    ASSERT_TRUE(window->IsCatalogueOpen());
    // The loop treats each page by its type and would pass without checking anything if neither
    // type occurred. The two flags rule that out.
    bool sawCatalogue = false;
    bool sawDocumentation = false;
    for (const auto &page : window->Pages()) {
        if (auto *parts = qobject_cast<TMainPartsListPage *>(page->Form.data())) {
            QString assembly;
            QString version;
            // The assertion guards the comparison below, which would otherwise look at an empty
            // name.
            ASSERT_TRUE(parts->GetCurrentModule(assembly, version));
            EXPECT_EQ(assembly, page->Key1) << "the page shows its root assembly";
            EXPECT_GT(parts->DrawingCount(), 0);
            sawCatalogue = true;
        } else if (auto *docu = qobject_cast<TMainDokuPage *>(page->Form.data())) {
            TDokuKapitelPosition start;
            // The chapter is asked for as the start position, which is where the page's root key
            // must have arrived.
            docu->GetStartPosition(start);
            EXPECT_EQ(start.GetKnoten(), page->Key1) << "the page starts at its chapter";
            sawDocumentation = true;
        }
    }
    EXPECT_TRUE(sawCatalogue);
    EXPECT_TRUE(sawDocumentation);
}

TEST_F(AfterOpenTest, SearchPage_SearchesBelowTheOnlyCatalogue)
{
    RegisterCatalogPages();
    // The search page is supplied by a factory too, which must be in place before the start like
    // the page types.
    MainWindowFactories().searchPage = [](QWidget *owner) { return CreateStdSearchPage(owner); };
    Start(false);
    FinishStart();
    auto *page = qobject_cast<TFormStdSucheUndPdf *>(window->SearchPage());
    ASSERT_NE(page, nullptr);
    const auto &catalogue = *window->Pages().front();
    // The comparison below takes its keys from this page, so it must be the parts catalogue and
    // not another kind.
    ASSERT_EQ(catalogue.Kind, u"K"_s);
    QStringList root;
    ASSERT_TRUE(page->PartsForm()->GetRoot(root));
    // The root is a list of two parts, the assembly and then its version.
    EXPECT_EQ(root, (QStringList { catalogue.Key1, catalogue.Key2 }))
        << "one catalogue page: the parts search starts at its root assembly";
}

// The support report of a program whose Java VM runs names the runtime's files.
TEST(SystemReportJava, RunningVM_NamesTheJavaProgramAndTheVMLibrary)
{
    // The VM must be running before the sections are collected, since the report describes the one
    // loaded in this process.
    javatest::EnsureTestJavaVM();
    TSystemReport report;
    report.AddRuntimeSections();
    const QStringList lines = report.Lines();
    const qsizetype java = lines.indexOf(u"Java via JNI"_s);
    ASSERT_GE(java, 0);
    // Searches only below the Java heading, so a similar line in an earlier section cannot match.
    // If none is found the result is empty and the checks on it fail.
    const auto lineOf = [&](const QString &start) {
        for (qsizetype i = java + 1; i < lines.size(); ++i) {
            if (lines.at(i).startsWith(start))
                return lines.at(i);
        }
        return QString();
    };
    EXPECT_TRUE(lineOf(u"   Java-Exe: java, Version: "_s).contains(u"FileData: "_s));
    // On failure the whole report is printed, because the empty result alone would not show which
    // line was there instead.
    EXPECT_TRUE(lineOf(u"   JVM-Dll: libjvm.so, Version: "_s).contains(u"FileData: "_s))
        << lines.join(u'\n').toStdString();
}
