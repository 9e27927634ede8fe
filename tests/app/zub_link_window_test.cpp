// The main window's link commands with stub pages: the queue (in order, one
// command per event, a failing command removed alone), the checks that change
// nothing, the page chosen for an assembly, sheet numbers, orders, and
// commands from another process over the private socket.

#include "app/widgets/zub_link_pages.h"
#include "app/widgets/zub_main_window.h"
#include "app/widgets/zub_main_window_services.h"
#include "app/zub_link_command_server.h"

#include "model/zub_multi_sprache.h"
#include "model/zub_navigation_path.h"
#include "plugins/zub_plugin_manager.h"
#include "foundation/core/zub_exception.h"
#include "ui/widgets/zub_page_forms.h"

#include "app_test_util.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSignalSpy>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace
{

// A catalogue page that holds the assemblies given and records what it is
// asked to show; showing the assembly "BAD" raises.
class TStubCatalogPage : public TZubViewerForm, public IZubCatalogLinkPage
{
public:
    // The log belongs to the fixture and is shared by its pages, so one list shows the order of
    // calls across them. It must outlive the page.
    TStubCatalogPage(QStringList holds, QStringList *log, QWidget *owner)
        : TZubViewerForm(owner)
        , m_holds(std::move(holds))
        , m_log(log)
    {
    }
    // Only the assembly is compared; any version of a listed one counts as held.
    bool ContainsModule(const QString &assembly, const QString &) override
    {
        return m_holds.contains(assembly);
    }
    void ShowModule(const QString &assembly, const QString &, int sheet, bool preview) override
    {
        // Thrown before anything is logged, so a failing command leaves no line behind.
        if (assembly == u"BAD"_s)
            throw QKException(u"the page cannot show it"_s);
        *m_log += u"%1:show %2 sheet %3%4"_s.arg(objectName(), assembly)
                      .arg(sheet)
                      .arg(preview ? u" preview"_s : QString());
    }
    // An empty material is accepted without a line, so in the log an entry command without a
    // material shows only the assembly.
    bool SelectMaterial(const QString &material, const QString &) override
    {
        if (!material.isEmpty())
            *m_log += objectName() + u":material "_s + material;
        return true;
    }
    // Sheets are addressed by index, so "5" lies past the end in the sheet test and "2" is still
    // valid.
    int SheetCount() override { return 3; }
    void ShowSheet(int index) override
    {
        *m_log += objectName() + u":sheet "_s + QString::number(index);
    }
    // Only row "10" exists. A test-only call gives the same answer as a real one but writes
    // nothing, which lets the tests see whether a check acted.
    bool SelectRow(const QString &row, bool testOnly) override
    {
        if (!testOnly)
            *m_log += objectName() + u":row "_s + row;
        return row == u"10"_s;
    }
    void ShowModuleWithPath(const TNavigationPath &path) override
    {
        *m_log += objectName() + u":path "_s + QString::number(path.Count());
    }
    void ShowPathTo(const TNavigationPath &, const QString &, const QString &) override { }
    void MarkForReload() override { *m_log += objectName() + u":reload"_s; }
    // Differs on purpose from the assemblies and the version "1" that the tests add pages with, so
    // an answer shows whether it came from the current assembly or from the root.
    bool GetCurrentModule(QString &assembly, QString &version) override
    {
        assembly = u"CUR"_s;
        version = u"2"_s;
        return true;
    }
    void RefreshPage() override { *m_log += objectName() + u":refresh"_s; }
    int DrawingCount() override { return drawings; }
    bool IsSheetOverviewShown() override { return overview; }
    // The four flags are written as digits in the order of the parameters: "1110" is all sheets
    // with drawing and parts list but no section.
    void Print(bool allSheets, bool drawing, bool partsList, bool section) override
    {
        *m_log += u"%1:print %2%3%4%5"_s.arg(objectName())
                      .arg(int(allSheets))
                      .arg(int(drawing))
                      .arg(int(partsList))
                      .arg(int(section));
    }

    // The tests change these two directly to move the print entries through their states.
    int drawings = 1;
    bool overview = false;

private:
    QStringList m_holds;
    QStringList *m_log;
};

class TStubOrderPage : public TFormBestell, public IZubOrderLinkPage
{
public:
    TStubOrderPage(QStringList *log, QWidget *owner)
        : TFormBestell(owner)
        , m_log(log)
    {
    }
    // Order 12 is the only one that exists; a test-only call finds it without writing to the log.
    bool ShowOrder(int order, bool testOnly) override
    {
        if (order != 12)
            return false;
        if (!testOnly)
            *m_log += u"order 12"_s;
        return true;
    }

private:
    QStringList *m_log;
};

class LinkWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const QString folder = zubtest::NewFolder();
        programFolder = folder + u"/prog"_s;
        QDir().mkpath(programFolder);
        projectPath = folder + u"/katalog.qkk"_s;
        apptest::WriteProject(projectPath);
        // Set before the window is created, so the window gets the stub in place of its standard
        // order page.
        MainWindowFactories().standardOrderPage
            = [this](QWidget *owner) { return new TStubOrderPage(&log, owner); };
        TZubStartContext context;
        // The program's own path comes first, as in a process's argument list, and the option
        // follows it.
        context.arguments = { programFolder + u"/zubviewer"_s, u"-STARTCONFIG:"_s + projectPath };
        context.programFolder = programFolder;
        window = std::make_unique<TMainWindow>(context);
        ASSERT_TRUE(window->Start());
        // the after-open work runs (the project has no catalogue) before the
        // test adds its pages
        while (!window->IsAfterOpenDone())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        // Drops whatever the start may have logged, so each test begins with an empty log.
        log.clear();
    }
    void TearDown() override
    {
        // The window goes first, while the log its pages write to still exists. The factories are
        // global and capture the fixture, so they are put back to their defaults before the next
        // test.
        window.reset();
        MainWindowFactories() = TMainWindowFactories();
    }

    // A catalogue page with the root assembly that holds the assemblies.
    int AddCatalogPage(const QString &name, const QString &root, const QStringList &holds)
    {
        // Set just before AddPage, so that the page created there gets this name and these
        // assemblies. The name is also the prefix of its log lines.
        MainWindowFactories().structurePage = [&](const TCatalogPageRequest &, QWidget *owner) {
            auto *page = new TStubCatalogPage(holds, &log, owner);
            page->setObjectName(name);
            return page;
        };
        TZubMultiSprache caption;
        caption.SetText(u"DE"_s, name);
        // The root is given version "1". The returned index is the one ShowPage and Pages() take.
        return window->AddPage(u"K"_s, caption, true, QImage(), root, u"1"_s, QString(), QString());
    }
    // Turns the event loop until the last command has left the queue. It has no time limit, so it
    // relies on each command being removed, including one that fails.
    void RunQueue()
    {
        while (!window->LinkQueue().isEmpty())
            QCoreApplication::processEvents();
    }

    QString programFolder;
    QString projectPath;
    QStringList log;
    std::unique_ptr<TMainWindow> window;
};

// Counts the link events and the queue's length as each arrives.
class TLinkEventSpy : public QObject
{
public:
    explicit TLinkEventSpy(TMainWindow *window)
        : m_window(window)
    {
        // A filter sees an event before the window does, so the length noted still includes the
        // command about to run.
        window->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == TMainWindow::LinkMessageType())
            lengths += int(m_window->LinkQueue().size());
        // Passing the event on is essential: with true the window would never get it and the queue
        // would stay full.
        return false;
    }
    QList<int> lengths;

private:
    TMainWindow *m_window;
};

TEST_F(LinkWindowTest, Queue_RunsInOrderOneCommandPerEvent)
{
    AddCatalogPage(u"P0"_s, u"A"_s, { u"A"_s, u"B"_s, u"C"_s });
    TLinkEventSpy spy(window.get());
    // Receiving without the check flag still tests first whether a page can show the command, then
    // queues it; nothing runs until the event loop does.
    EXPECT_TRUE(window->ReceiveLinkCommand(u"E\tA\t1"_s, false));
    EXPECT_TRUE(window->ReceiveLinkCommand(u"E\tB\t1\tMAT"_s, false));
    EXPECT_TRUE(window->ReceiveLinkCommand(u"E\tC\t1"_s, false));
    EXPECT_TRUE(log.isEmpty()) << "the check opens nothing";
    EXPECT_EQ(window->LinkQueue().size(), 3);
    RunQueue();
    // The fourth field of the second command selects a material, which must come after its
    // assembly and before the next command.
    EXPECT_EQ(log,
        (QStringList { u"P0:show A sheet 0 preview"_s, u"P0:show B sheet 0 preview"_s,
            u"P0:material MAT"_s, u"P0:show C sheet 0 preview"_s }));
    // Only the first three lengths are compared. 3, 2, 1 means one command left the queue between
    // events; a handler that emptied the queue at once would give 3 and then 0.
    ASSERT_GE(spy.lengths.size(), 3);
    EXPECT_EQ(spy.lengths.mid(0, 3), (QList<int> { 3, 2, 1 })) << "one command per event";
}

TEST_F(LinkWindowTest, Queue_AFailingCommandIsRemovedAlone)
{
    // "BAD" is listed as held, so it passes the test on arrival and fails only when it runs.
    AddCatalogPage(u"P0"_s, u"A"_s, { u"A"_s, u"BAD"_s, u"C"_s });
    window->ReceiveLinkCommand(u"E\tA\t1"_s, false);
    window->ReceiveLinkCommand(u"E\tBAD\t1"_s, false);
    window->ReceiveLinkCommand(u"E\tC\t1"_s, false);
    RunQueue();
    // C still runs after the failure, and A is not repeated.
    EXPECT_EQ(
        log, (QStringList { u"P0:show A sheet 0 preview"_s, u"P0:show C sheet 0 preview"_s }));
    EXPECT_TRUE(window->LinkQueue().isEmpty());
}

TEST_F(LinkWindowTest, Entry_RootOfAPageWinsOverAPageThatHoldsIt)
{
    // P0 also holds B and was added first, so a plain search for the first page holding B would
    // end there. P1 wins because B is its root.
    AddCatalogPage(u"P0"_s, u"TOP"_s, { u"TOP"_s, u"B"_s });
    AddCatalogPage(u"P1"_s, u"B"_s, { u"B"_s });
    EXPECT_TRUE(window->ShowPartsListEntry(false, u"B"_s, u"1"_s, QString(), QString(), QString()));
    EXPECT_EQ(log, QStringList { u"P1:show B sheet 0 preview"_s });
    EXPECT_EQ(window->CurrentPage(), 1);
    // an assembly no page holds, and empty assembly fields, find nothing
    EXPECT_FALSE(window->ReceiveLinkCommand(u"E\tZ\t1"_s, true));
    EXPECT_FALSE(window->ReceiveLinkCommand(u"E\t\t"_s, true));
}

TEST_F(LinkWindowTest, Entry_SheetNumbersPastTheEndAreIgnored)
{
    AddCatalogPage(u"P0"_s, u"A"_s, { u"A"_s });
    // Of the four, only "2" is a number within the page's three sheets. The others still show the
    // assembly but move to no sheet.
    for (const QString &sheet : { u"5"_s, u"-1"_s, u"x"_s, u"2"_s })
        window->ShowPartsListEntry(false, u"A"_s, u"1"_s, QString(), QString(), sheet);
    // The show lines contain "sheet " as well; the second filter keeps only those written by
    // ShowSheet.
    EXPECT_EQ(log.filter(u"sheet "_s).filter(u":sheet"_s), QStringList { u"P0:sheet 2"_s });
    // Holds for the ignored numbers too: a sheet field that is filled in at all turns the preview
    // off.
    EXPECT_FALSE(log.contains(u"P0:show A sheet 0 preview"_s)) << "a sheet given: no preview";
}

TEST_F(LinkWindowTest, Checks_ChangeNothing)
{
    AddCatalogPage(u"P0"_s, u"A"_s, { u"A"_s });
    AddCatalogPage(u"P1"_s, u"B"_s, { u"B"_s });
    // Puts the first page in front, so a check of B that switched to P1 would change the current
    // page below.
    window->ShowPage(TMainWindow::TabUserDefined, 0);
    log.clear();
    EXPECT_TRUE(window->ReceiveLinkCommand(u"E\tB\t1"_s, true));
    EXPECT_TRUE(window->ReceiveLinkCommand(u"UPLI"_s, true)) << "there are parts lists to refresh";
    EXPECT_TRUE(window->ReceiveLinkCommand(u"O\t12"_s, true)) << "the order exists";
    // The whole field must be a number; "12a" is not read as 12.
    EXPECT_FALSE(window->ReceiveLinkCommand(u"O\t12a"_s, true));
    EXPECT_FALSE(window->ReceiveLinkCommand(u"ES\tN\t1"_s, true)) << "no schematics page";
    EXPECT_TRUE(log.isEmpty()) << log.join(u", "_s).toStdString();
    EXPECT_EQ(window->CurrentPage(), 0);
    EXPECT_TRUE(window->LinkQueue().isEmpty());

    // queued, they act once
    window->ReceiveLinkCommand(u"UPLI"_s, false);
    window->ReceiveLinkCommand(u"O\t12"_s, false);
    window->ReceiveLinkCommand(u"O\t12a"_s, false);
    RunQueue();
    // The refresh reaches both parts lists in page order, and "12a" leaves no line.
    EXPECT_EQ(log, (QStringList { u"P0:reload"_s, u"P1:reload"_s, u"order 12"_s }));
}

TEST_F(LinkWindowTest, PathAndRows)
{
    AddCatalogPage(u"P0"_s, u"A"_s, { u"A"_s, u"X"_s });
    // Only queued here. The checks that follow answer at once, while the path itself is shown in
    // RunQueue.
    EXPECT_TRUE(window->ReceiveLinkCommand(u"BP\tA\t1\tX\t1"_s, false));
    EXPECT_FALSE(window->ReceiveLinkCommand(u"BP\tQ\t1"_s, true));
    // The drawing fields are empty, so the answer rests on the row: the stub knows row 10 but not
    // row 11.
    EXPECT_TRUE(window->ReceiveLinkCommand(u"EL\tX\t1\t10\t\t"_s, true)) << "row 10 exists";
    EXPECT_FALSE(window->ReceiveLinkCommand(u"EL\tX\t1\t11\t\t"_s, true));
    RunQueue();
    // One line for the two steps of the path; the checks in between wrote nothing.
    EXPECT_EQ(log, QStringList { u"P0:path 2"_s });
    // a path no page holds still shows the assembly and row a page holds
    log.clear();
    EXPECT_TRUE(window->ShowPathAndRow(false, u"X"_s, u"1"_s, u"10"_s, TNavigationPath()));
    EXPECT_EQ(log, (QStringList { u"P0:show X sheet 0 preview"_s, u"P0:row 10"_s }));
}

TEST_F(LinkWindowTest, OtherProcess_SendsOverThePrivateSocket)
{
    AddCatalogPage(u"P0"_s, u"A"_s, { u"A"_s });
    // The process id in the name keeps test runs at the same time from meeting on one socket.
    const QString socket
        = LinkCommandSocketPath(u"test-%1"_s.arg(QCoreApplication::applicationPid()));
    window->StartLinkServer(socket);
    ASSERT_NE(window->LinkServer(), nullptr);
    ASSERT_TRUE(window->LinkServer()->IsListening());

    // Returns the sender's exit code: 0 when the viewer accepted the command, 3 when it did not.
    // No "check" is passed, so an accepted command is also queued.
    const auto send = [&](const QString &text) {
        QProcess sender;
        sender.start(QString::fromUtf8(ZUB_LINK_SEND), { socket, text });
        EXPECT_TRUE(sender.waitForStarted());
        // the window answers from its event loop while the sender waits
        while (sender.state() != QProcess::NotRunning)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return sender.exitCode();
    };
    EXPECT_EQ(send(u"E\tA\t1"_s), 0) << "a page can show it";
    // queued, and run from the window's event loop
    RunQueue();
    EXPECT_EQ(log, QStringList { u"P0:show A sheet 0 preview"_s });

    // a peer of another user is dropped before it is heard
    window->LinkServer()->SetAllowedUserId(::geteuid() + 1);
    // Created before sending, since it records only signals raised after that. Shifting the
    // allowed user id by one makes this test's own user the foreign one, so no second account is
    // needed.
    QSignalSpy refused(window->LinkServer(), &TLinkCommandServer::PeerRefused);
    log.clear();
    EXPECT_NE(send(u"E\tA\t1"_s), 0);
    EXPECT_EQ(refused.count(), 1);
    // Gives a command that was queued after all the chance to run and show up in the log.
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->LinkQueue().isEmpty());
    EXPECT_TRUE(log.isEmpty()) << "nothing was shown";
}

} // namespace

// --- a document no page knows, application parameters and requests -------------------------

TEST_F(LinkWindowTest, DocumentNoPageKnows_OpensOnItsOwnInTheDocumentationLanguage)
{
    // One line for each request to open a document, as language, number, version and position,
    // including requests that fail.
    QStringList opened;
    MainWindowFactories().singleDocument = [&](QWidget *owner, const QString &language,
                                               const QString &number, const QString &version,
                                               const QString &position) {
        EXPECT_EQ(owner, window.get());
        opened += language + u'|' + number + u'|' + version + u'|' + position;
        // Only "DOC" can be opened; any other number stands for a document without a file.
        return number == u"DOC"_s;
    };
    // False although "DOC" could be opened: a check asks only the pages and never tries the
    // fallback.
    EXPECT_FALSE(window->ReceiveLinkCommand(u"D2\tDOC\t1\tp5"_s, true));
    EXPECT_TRUE(opened.isEmpty()) << "a check opens no window";
    // Run directly with the window as handler, past the queue, so the result is that of the
    // command itself and not of its acceptance.
    EXPECT_TRUE(RunLinkCommand(*window, u"D2\tDOC\t1\tp5"_s, false));
    EXPECT_TRUE(RunLinkCommand(*window, u"D2\tDOC\t1\t\tEN"_s, false));
    EXPECT_FALSE(RunLinkCommand(*window, u"D2\tGONE\t1"_s, false)) << "no file, no window";
    // Without a language in the command "DE" is filled in, while a given "EN" is kept. "GONE" is
    // listed because the factory was asked before it said no.
    EXPECT_EQ(opened, (QStringList { u"DE|DOC|1|p5"_s, u"EN|DOC|1|"_s, u"DE|GONE|1|"_s }));
}

TEST_F(LinkWindowTest, AppParams_FollowTheFormShown)
{
    const int page = AddCatalogPage(u"P0"_s, u"A"_s, { u"A"_s });
    ASSERT_NE(window->Plugins(), nullptr);
    // The value starts as "stale", so the tests also notice a name that is refused without its
    // value being reset.
    const auto ask = [this](const QString &name, QString &value) {
        value = u"stale"_s;
        return window->Plugins()->OnGetAppParam(name, value);
    };
    QString value;

    window->ShowPage(TMainWindow::TabUserDefined, page);
    EXPECT_TRUE(ask(u"ActiveWindow"_s, value));
    EXPECT_EQ(value, u"ZubActive"_s);
    EXPECT_TRUE(ask(u"ActiveKatalogKVari"_s, value));
    // The active assembly comes from the page's GetCurrentModule, the root below from the
    // arguments of AddPage; the two can differ.
    EXPECT_EQ(value, u"CUR"_s);
    EXPECT_TRUE(ask(u"RootKatalogKVer"_s, value));
    EXPECT_EQ(value, u"1"_s) << "the root the page was made for";
    EXPECT_FALSE(ask(u"ActiveKapNr"_s, value)) << "no documentation page shown";
    EXPECT_EQ(value, QString());
    // Answered with false, yet the value is set to "0" and not left empty.
    EXPECT_FALSE(ask(u"IsZubService"_s, value));
    EXPECT_EQ(value, u"0"_s);
    EXPECT_FALSE(ask(u"ActiveStructText"_s, value)) << "no main-selection dialog";
    EXPECT_FALSE(ask(u"activewindow"_s, value)) << "names are compared exactly";

    window->ShowPage(TMainWindow::TabSearch, page);
    EXPECT_TRUE(ask(u"ActiveWindow"_s, value));
    EXPECT_EQ(value, u"SearchActive"_s);
    // The catalogue page still exists but is no longer in front, so its parameters are not
    // answered.
    EXPECT_FALSE(ask(u"ActiveKatalogKVari"_s, value));
    window->ShowPage(TMainWindow::TabOrder, page);
    EXPECT_TRUE(ask(u"ActiveWindow"_s, value));
    EXPECT_EQ(value, u"BasketActive"_s);
    window->ShowPage(TMainWindow::TabStartDialog, -1);
    EXPECT_TRUE(ask(u"ActiveWindow"_s, value));
    EXPECT_EQ(value, QString()) << "the main selection is not offered without structure roots";
}

TEST_F(LinkWindowTest, AppRequests_KnownNumbersAnswerTrue)
{
    // A title the refresh has to overwrite; that change is the visible sign that it ran.
    window->setWindowTitle(u"stale"_s);
    EXPECT_TRUE(SendAppRequest(TMainWindow::RequestSettingsChanged));
    EXPECT_NE(window->windowTitle(), u"stale"_s) << "the settings-changed refresh ran";
    EXPECT_TRUE(SendAppRequest(TMainWindow::RequestFilterMessage));
    EXPECT_TRUE(SendAppRequest(TMainWindow::RequestPriceFile));
    EXPECT_FALSE(SendAppRequest(0x4A15));
    EXPECT_FALSE(SendAppRequest(19005));
    // Destroying the window also ends its handling of requests, so a number that was just answered
    // now gives false.
    window.reset();
    EXPECT_FALSE(SendAppRequest(TMainWindow::RequestSettingsChanged)) << "nobody takes them";
}

TEST_F(LinkWindowTest, RefreshMessage_RefreshesTheCatalogueAndDocumentationPages)
{
    AddCatalogPage(u"P0"_s, u"A"_s, { u"A"_s });
    AddCatalogPage(u"P1"_s, u"B"_s, { u"B"_s });
    // Posted, not sent: the event queue takes ownership of the event, and nothing happens until
    // events are processed.
    QCoreApplication::postEvent(window.get(), new QEvent(TMainWindow::RefreshPagesMessageType()));
    QCoreApplication::processEvents();
    // Both pages are refreshed in page order, not only the one in front.
    EXPECT_EQ(log, (QStringList { u"P0:refresh"_s, u"P1:refresh"_s }));
}

TEST_F(LinkWindowTest, PrintEntries_FollowTheCataloguePageShown)
{
    const int index = AddCatalogPage(u"P0"_s, u"A"_s, { u"A"_s });
    // The stub is reached through the window's page list, so the test can change what the page
    // reports after it was added.
    auto *page = dynamic_cast<TStubCatalogPage *>(window->Pages().at(size_t(index))->Form.data());
    ASSERT_NE(page, nullptr);
    window->ShowPage(TMainWindow::TabUserDefined, index);
    const auto enabled = [this](const QString &name) { return window->MenuItem(name)->isEnabled(); };
    const auto visible = [this](const QString &name) { return window->MenuItem(name)->isVisible(); };

    // The states are worked out in this call, so it is repeated after each change to the page.
    window->UpdatePrintStates();
    EXPECT_TRUE(enabled(u"Menu_AktuelleZeichnung"_s));
    EXPECT_FALSE(enabled(u"MenuPrintAktuellenAusschnitt"_s)) << "no section to print";
    EXPECT_FALSE(visible(u"MenuItemPrintComplete"_s)) << "one drawing only";
    // With more than one drawing, printing the complete set becomes a choice of its own and its
    // entry appears.
    page->drawings = 3;
    window->UpdatePrintStates();
    EXPECT_TRUE(visible(u"MenuItemPrintComplete"_s));
    page->overview = true;
    window->UpdatePrintStates();
    EXPECT_FALSE(enabled(u"Menu_AktuelleZeichnung"_s)) << "the overview of all sheets is shown";
    EXPECT_FALSE(enabled(u"AktuelleZeichnungundStckliste1"_s));

    window->MenuItem(u"MenuItemPrintComplete"_s)->trigger();
    window->MenuItem(u"Menu_AktuelleStckliste"_s)->trigger();
    // The complete print asks for all sheets with drawing and parts list, the other entry for the
    // current parts list alone.
    EXPECT_EQ(log, (QStringList { u"P0:print 1110"_s, u"P0:print 0010"_s }));
}
