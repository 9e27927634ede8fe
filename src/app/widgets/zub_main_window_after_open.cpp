// The main window's work once the start message arrives (and again after a
// project switch or an update): placing the window, connecting the
// catalogue, checking and converting its tables, building its pages,
// applying the display filter, showing the first page and carrying out the
// command line.

#include "app/widgets/zub_main_window.h"

#include "app/app_logging.h"
#include "app/widgets/zub_project_commands.h"
#include "app/widgets/zub_plugin_forms.h"
#include "app/widgets/zub_start_bild.h"
#include "app/zub_after_open_rules.h"
#include "app/zub_catalog_structure.h"
#include "app/zub_link_command_server.h"
#include "app/zub_main_window_rules.h"
#include "app/zub_program_names.h"
#include "app/zub_startup_trace.h"

#include "model/zub_catalogue_schema.h"
#include "model/zub_data_dictionary.h"
#include "catalogue/zub_dbs_base.h"
#include "catalogue/zub_filter.h"
#include "model/zub_multi_sprache.h"
#include "config/zub_config.h"
#include "exchange/widgets/zub_price_import_dialog.h"
#include "config/zub_config_routines.h"
#include "database/zub_dbs_table_tools.h"
#include "catalogue/zub_vis_object.h"
#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_html_snippets.h"
#include "foundation/system/zub_service_mode.h"
#include "foundation/system/zub_single_instance.h"
#include "plugins/zub_plugin_manager.h"
#include "controls/zub_tool_bar.h"
#include "ui/widgets/zub_message_boxes.h"
#include "ui/widgets/zub_page_forms.h"
#include "ui/widgets/zub_task_dialog.h"
#include "ui/widgets/zub_window_places.h"
#include "ui/zub_app_events.h"
#include "ui/zub_interaction.h"
#include "ui/zub_pictures.h"
#include "ui/zub_translate.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QStackedWidget>
#include <QThread>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;

namespace
{

// The longest the screenshot run waits for pages that keep finding idle work.
constexpr qint64 kScreenshotIdleWaitMs = 20000;
// The screenshot's PNG "quality" (Qt's scale for zlib's levels): the fastest
// level that still compresses. The picture is the same, the file a little
// larger.
constexpr int kScreenshotPngQuality = 80;

// A configured picture file as a picture of 256 colours; false when it is
// missing or unreadable.
bool LoadButtonPicture(const QString &fileName, QImage &png)
{
    // An empty name, a missing file or a folder ends here with png untouched, so CreateRootPages
    // can put the named picture in its place.
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return false;
    const QImage picture(fileName);
    if (picture.isNull())
        return false;
    // The first step cuts the picture down to a palette of at most 256 colours without smooth
    // dithering, the second turns it back into 32-bit pixels with alpha. The result therefore has
    // few colours but is not an indexed image.
    png = picture.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither)
              .convertToFormat(QImage::Format_ARGB32);
    return true;
}

// The dictionary's user-data tables the open database lacks.
QStringList MissingUserDataTables(TZubDbsBase &database)
{
    TZubConfig &config = database.GetConfig();
    // The reference is kept in a local for the whole loop because dictionary is only a plain
    // pointer obtained through it.
    const IRefZubDataBaseDescription ref = config.GetDataBaseDescriptionRef();
    const TZubDataBaseDescription *dictionary = ref->GetDescription();
    QStringList missing;
    for (int i = 0; i < dictionary->TableCount(); ++i) {
        const TZubDataBaseTable *table = dictionary->GetTable(i);
        // A table counts only when it carries the BuiltIn flag and the configuration names it as
        // user data. Missing catalogue tables are never listed here; CheckTables handles them in
        // its second part.
        if ((table->Flags & TableFlag::BuiltIn) == 0 || !config.IsUserDataTable(table->Name))
            continue;
        if (!database.TableExists(table->Name))
            missing += table->Name;
    }
    return missing;
}

} // namespace

// The steps share the flag ok: once one fails, the later steps that need the catalogue are
// skipped, but the closing steps still run, so the window is usable and StartFinished is sent in
// either case. The function runs again for each opening, so whatever it connects, shows or hides
// must be set anew and not assumed from a fresh window.
bool TMainWindow::DoAfterOpen(bool withDisplayMode)
{
    bool ok = true;
    const bool service = Context().serviceMode;
    TZubConfigExe &config = *Config();
    TAPIPluginManager *plugins = Plugins();
    // Several steps below process events while the catalogue is only half set up. Until ok is
    // copied into this member near the end, it says that no catalogue is open.
    m_catalogueOpen = false;

    // 1.
    Trace(u"After open"_s);
    ShowLanguageIndicator();
    HandleOwnCommandLineLink(u"USERCFG:"_s);

    // 2.
    if (withDisplayMode)
        ApplyDisplayMode();

    // 3.
    if (plugins != nullptr) {
        Trace(u"-translate Plug-in menu"_s);
        TranslatePluginTexts();
    }

    // 4. the start picture until it may go
    Trace(u"-Intro"_s);
    if (m_startPicture) {
        Trace(u"-With intro: yes"_s);
        // The wait processes events, and one of them may destroy the picture. The QPointer then
        // turns null and ends the loop instead of leaving a dangling pointer. In service mode and
        // in non-interactive runs the picture is closed without waiting, since nobody could
        // dismiss it.
        QPointer<TZubStartBild> picture = qobject_cast<TZubStartBild *>(m_startPicture.get());
        while (picture && !picture->ContinueRequested() && !service && !IsNonInteractive())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        CloseStartScreen();
    }

    // 5.
    TZubDbsBase *dbs = Dbs();
    // A missing database object and a missing driver are treated alike. Without an object there is
    // nobody to ask for the reason, so the message then ends after the blank line.
    if (dbs == nullptr || !dbs->IsDriverAvailable()) {
        QString driverError;
        if (dbs != nullptr)
            dbs->GetDriverError(driverError);
        ShowErrorOrTrace(
            TranslateW(
                u"!!Die Datenbank kann nicht geöffnet werden, da ein Treiberproblem vorliegt:"_s)
            + u"\n\n"_s + driverError);
        ok = false;
    }

    // 6., 7.
    if (ok) {
        Trace(u"-Connect DB"_s);
        // The first function makes one attempt, the second is the pause between attempts: it
        // sleeps 10 ms, lets events through and returns false when the attempts are to stop.
        const bool connected = ConnectWithRetry(
            service, [this] { return ConnectDatabase(); },
            [] {
                QThread::msleep(10);
                QCoreApplication::processEvents();
                // a stop request of the service ends the attempts
                const TQKService *running = GetQKService();
                // Without a service object the answer is true, so outside the service this
                // function never ends the attempts.
                return running == nullptr || running->Running();
            });
        if (!connected && service)
            Trace(u"DB connection failed"_s, TZubStartupTrace::Error);
        if (connected) {
            // the display object reads the catalogue's pictures and enumerations
            if (VisObject() != nullptr)
                VisObject()->Init(Config(), dbs);
            // The result comes back through ok, which CheckTables only ever clears; its return
            // value is the same flag and is not needed here.
            CheckTables(ok);
        } else {
            Trace(u"-Connect DB failed"_s, TZubStartupTrace::Error);
            ok = false;
        }
    }

    // 8.
    if (ok) {
        Trace(u"-Start dialogue"_s);
        // A plug-in's refusal is more than a failed opening: the start is marked as stopped and
        // the program is asked to end with its own exit code. The function itself still runs to
        // its end with ok cleared.
        if (plugins != nullptr && !plugins->ConfirmStartDialogue()) {
            Trace(u"Stop (Start dialogue)"_s, TZubStartupTrace::Error);
            SetStartupStopped(true);
            RequestTerminate(ecStoppedByPlugin);
            ok = false;
        }
    }

    // 9.
    if (ok) {
        // One try block covers a. to p., so an exception in any of them skips the rest, shows its
        // message and clears ok. Pages made before it stay, and the menus enabled just below are
        // disabled again in step 10.
        try {
            // a.
            Trace(u"-Main menu"_s);
            // An earlier failed opening may have left the menus disabled by step 10, so they are
            // switched on again here.
            for (QAction *action : m_menuMain->actions())
                action->setEnabled(true);

            // b.
            Trace(u"-Convert local tables"_s);
            // The last argument is true only when a user sits at the window; service and
            // non-interactive runs pass false, here and for the price table. Both conversions come
            // before the plug-ins are told and before pages read the tables.
            ConvertUserDataTables(*dbs, !service && !IsNonInteractive());
            Trace(u"-Convert price table"_s);
            if (dbs->TableExists(u"PREISE"_s))
                ConvertTable(*dbs, u"PREISE"_s, !service && !IsNonInteractive());

            // c.
            Trace(u"-Plug-in after open"_s);
            if (plugins != nullptr)
                plugins->NotifyAfterOpen();

            // d.
            Trace(u"-Root"_s);
            bool fromPlugin = false;
            // The plug-ins are asked in index order and the first that names a root assembly wins.
            // With three plug-ins where number 1 answers, number 2 is no longer asked. The
            // configured root is used only if none answers or there is no plug-in manager.
            for (int i = 0; plugins != nullptr && i < plugins->PluginCount() && !fromPlugin; ++i)
                fromPlugin = plugins->GetRootNode(i, m_rootAssembly, m_rootAssemblyVersion);
            if (!fromPlugin)
                ConfiguredRootAssembly(config, m_rootAssembly, m_rootAssemblyVersion);

            // e.
            const bool ordering = IsOrderingEnabled();
            if (ordering)
                Trace(u"-With order: yes"_s);
            // Visibility is set in both directions, not just switched on, because the previous
            // project may have had the other setting.
            m_btnBestellung->setVisible(ordering);
            MenuItem(u"menuBestellung"_s)->setVisible(ordering);
            MenuItem(u"EmailOptionen1"_s)->setVisible(ordering);
            // the project just opened may switch ordering otherwise than the last one
            if (m_searchPage != nullptr)
                m_searchPage->SetOrderingEnabled(ordering);

            // f.
            const bool prices = IsPriceDisplayActive(config);
            MenuItem(u"mnu_ImportPreise"_s)->setVisible(prices);
            MenuItem(u"mnu_SelectPreise"_s)->setVisible(prices);

            // g.
            m_speedBar->SetGlyphLayout(
                config.ReadBool(u"VIEWER\\Optic\\IconsOnTop"_s, true) ? blGlyphTop : blGlyphLeft);
            const int buttonWidth = config.ReadInteger(u"VIEWER\\Optic\\MinIconWidth"_s, 48);
            for (TQKToolButton *button : m_speedBar->Buttons()) {
                // Only plain buttons get the configured minimum width (48 if nothing is
                // configured); other button types on the bar keep their size.
                if (button->ButtonType() == ebtButton)
                    button->setMinimumWidth(buttonWidth);
            }

            // h.
            Trace(u"-Hide splash"_s);
            CloseStartScreen();

            // i.
            Trace(u"-Filter"_s);
            // The filter object outlives a project switch when the database object does, so it is
            // emptied before the new project's settings are loaded. This happens before the pages
            // are built, which then start with the right filter.
            if (TZubFilter *filter = dbs->GetFilter()) {
                filter->Clear();
                filter->LoadFromConfig(&config, plugins);
            }

            // j., k.
            if (UsesMainSelection()) {
                Trace(u"-Main selection"_s);
                if (plugins != nullptr && plugins->HasPluginMainSelection()) {
                    // the plug-in's window on the main-selection tab
                    ShowPage(TabStartDialog, 0);
                } else if (!ShowMainSelection()) {
                    // The failure does not leave the try block: plug-in pages, start page and
                    // command line still follow, and the menus are disabled at the end because ok
                    // is false.
                    ok = false;
                }
            } else {
                Trace(u"-Parts lists"_s);
                // Pages of the previous opening are removed first; otherwise a project switch
                // would leave them beside the new ones.
                ClearPages();
                CreateRootPages();
            }

            // l.
            Trace(u"-Plug-ins"_s);
            CreatePluginPages();

            // m.
            Trace(u"-Change page"_s);
            // The start page is searched for in m_pages, so this has to come after both the root
            // pages and the plug-in pages have been added.
            ShowStartPageAfterOpen();

            // n.
            SetUpUpdateMenu();

            // o. the display filter's changes reach the pages
            disconnect(dbs, &TZubDbsBase::FilterChanged, this, nullptr);
            connect(dbs, &TZubDbsBase::FilterChanged, this,
                [this](TZubDbsBase *) { TZubForm::NotifyFilterChanged(this); });

            // p. the command line
            if (prices)
                HandleOwnCommandLineLink(u"PRICEFILE:"_s);
            // The links look for their target among the pages, which is why the command line waits
            // until the pages stand and the start page is shown; a link found may then replace the
            // start page.
            HandleOwnCommandLineLink(u"LINK:"_s);
            if (DocumentationEnabled(config))
                HandleOwnCommandLineLink(u"KAPLINK:"_s);
            Trace(u"-Plug-in check update"_s);
            // Without plug-ins the decision is -1, which like every value but 1 lets the UPDATE:
            // switch through. Only a 1 keeps it from being carried out.
            const int decision = plugins != nullptr ? plugins->GetUpdateDecision() : -1;
            if (decision != 1)
                HandleOwnCommandLineLink(u"UPDATE:"_s);
            Trace(u"-Command"_s);
            PassCommandLineToPlugins();
        } catch (const std::exception &e) {
            ShowErrorOrTrace(GetExceptionMessage(e));
            ok = false;
        }
    }

    // 11. (the bar comes back enabled, which enables its menus: the choice of
    // 10. follows it)
    ShowBackground(false);

    // 10.
    if (!ok) {
        for (QAction *action : m_menuMain->actions())
            action->setEnabled(false);
        // These two follow the loop, which disables whatever the menu bar holds. The user can then
        // still reach the file and help menus after a failed opening.
        MenuItem(u"Menu_Datei"_s)->setEnabled(true);
        MenuItem(u"Menu_Hilfe"_s)->setEnabled(true);
    }

    if (plugins != nullptr) {
        // winId() makes Qt create a native window for the tab if it has none yet, so the plug-ins
        // receive a handle that exists.
        plugins->SetPluginWindowHandle(
            u"TREEIMAGEVIEWWINDOW"_s, ZubWindowHandle(m_tshUserDefined->winId()));
    }
    // m_ready is set after a failed opening too; whether there is a catalogue to work with is told
    // by m_catalogueOpen alone.
    m_ready = true;
    m_catalogueOpen = ok;
    // other processes of this user send their link commands (not to the service)
    if (ok && !service)
        StartLinkServer(LinkCommandSocketPath(SingleInstanceNames().messageName));

    // 12.
    if (ok || AsksForProject()) {
        Trace(u"-Finishing"_s);
    } else {
        Trace(u"Close"_s, TZubStartupTrace::Error);
    }

    // 13.
    Trace(u"-Check update needed"_s);
    if (ok)
        CheckForUpdates(*this);

    // 14.
    m_speedBar->OnResize = [this](TQKToolBar *) { CoolbarResized(); };
    // The handler reacts to later size changes only, so the panel's height for the bar as it
    // stands now is set by this direct call.
    CoolbarResized();

    // 15.
    if (!ok)
        Trace(u"DoAfterOpen failed"_s, TZubStartupTrace::Error);
    // The flag is set before the signal, so that slots connected directly already see it.
    m_afterOpenDone = true;
    Q_EMIT StartFinished();

    // "-SCREENSHOT:file": a picture of the window once it is ready, then the
    // program ends (a run without a display shows what it would show)
    const QString screenshot = CommandLineKeywordValue(Context().arguments, u"SCREENSHOT:"_s);
    if (!screenshot.isEmpty()) {
        // The zero timer fires once control is back in the event loop, after the caller of this
        // function has finished. It shows the window only if nobody else has; in service mode the
        // window stays hidden.
        QTimer::singleShot(0, this, [this] {
            if (!isVisible() && !Context().serviceMode)
                show();
        });
        // the pages fill in what they load while idle (tree captions,
        // sheets): the picture is taken once the loop has drawn the window
        // and a round of idle work finds nothing left to do
        auto *waiter = new QTimer(this);
        waiter->setInterval(10);
        // The lambda below runs long after this function has returned, so the clock is shared with
        // it and not kept on the stack.
        auto since = std::make_shared<QElapsedTimer>();
        since->start();
        connect(waiter, &QTimer::timeout, this, [this, waiter, since, screenshot, ok] {
            if (!isVisible() && !Context().serviceMode)
                return;
            // a page that never says it is done still gets its picture
            if (!RunIdle() && since->elapsed() < kScreenshotIdleWaitMs)
                return;
            waiter->stop();
            const bool saved = grab().toImage().save(screenshot, "PNG", kScreenshotPngQuality);
            qCInfo(lcApp).noquote()
                << (saved ? "screenshot written:" : "screenshot failed:") << screenshot;
            // The exit code is 0 only if the picture was written and the opening succeeded. A
            // failed opening still produces its picture but ends with 1, so a script can tell the
            // two apart.
            QCoreApplication::exit(saved && ok ? 0 : 1);
        });
        waiter->start();
    }
    return ok;
}

// Works in two parts that treat a gap differently: missing user-data tables are created, missing
// catalogue tables are reported. The caller passes ok as true and the database connected; both may
// have changed on return.
bool TMainWindow::CheckTables(bool &ok)
{
    TZubDbsBase &dbs = *Dbs();
    TZubConfig &config = *Config();
    try {
        // a. the user-data tables are the program's: missing ones are made
        Trace(u"-Check local tables"_s);
        QString message;
        if (!dbs.CheckMissingTables(message, true)) {
            Trace(u"-Create missing local tables"_s);
            // The list is worked out again from the dictionary, because the check above only
            // delivers a message text, while the structure update needs table names.
            const QStringList missing = MissingUserDataTables(dbs);
            QStringList errors;
            dbs.UpdateStructureFromDictionary(false, &errors, QString(), &missing, 0);
            for (const QString &error : std::as_const(errors))
                Trace(error, TZubStartupTrace::Error);
            // The errors of the update are only traced; what counts is whether the database opens
            // again with the new tables. ConnectDatabase reports an exception itself, so no second
            // message is needed here.
            dbs.SetConnected(false);
            if (!ConnectDatabase()) {
                ok = false;
                return false;
            }
        }

        // b. the catalogue's own tables
        Trace(u"-Check system tables"_s);
        if (!dbs.CheckMissingTables(message, false)) {
            // Missing tables are tolerated only if the configuration lists tables to update and
            // the mode is 1. Then ok and the connection stay as they are so that the update can
            // run, although the message below still appears.
            const bool updatePending = !config.ReadStrings(u"DATABASE\\UpdateTables"_s).isEmpty()
                && config.ReadInteger(u"BROVAN\\Update\\CryptionMode"_s, 0) == 1;
            if (!updatePending) {
                ok = false;
                dbs.SetConnected(false);
            }
            // An empty message leaves nothing to show, so only the trace gets a line. A missing
            // KATALOG table means more than a gap and gets its own message; other gaps are shown
            // as the plain list.
            if (message.isEmpty())
                Trace(u"Check DB files failed"_s, TZubStartupTrace::Error);
            else if (!dbs.TableExists(ZubTable::KATALOG.toString()))
                ShowDamagedDatabase(message);
            else
                ShowErrorOrTrace(message);
        }
    } catch (const std::exception &e) {
        ShowErrorOrTrace(GetExceptionMessage(e));
        ok = false;
    }
    return ok;
}

// Makes exactly one attempt and leaves repeating to ConnectWithRetry. CheckTables calls it too, to
// reopen the database after creating tables.
bool TMainWindow::ConnectDatabase()
{
    // This optional function can refuse the attempt before the database is touched; a refusal
    // counts as a failed connection and shows nothing.
    if (m_connectAttempt && !m_connectAttempt())
        return false;
    TZubDbsBase *dbs = Dbs();
    if (dbs == nullptr)
        return false;
    // Set before connecting, so that the window already hears of the connection made below.
    dbs->SetOnConnect([this](IZubDbs &) { MainWindowDatabaseChanged(*this); });
    try {
        // Closing first makes a database that is already open really open again; setting it to
        // connected alone might change nothing.
        dbs->SetConnected(false);
        dbs->SetConnected(true);
    } catch (const std::exception &e) {
        ShowErrorOrTrace(GetExceptionMessage(e));
        return false;
    }
    return dbs->IsConnected();
}

void TMainWindow::ShowDamagedDatabase(const QString &missingTables)
{
    // Without its parts lists the catalogue's database is cut short or was
    // never filled: the message says so first; the long list of missing
    // tables goes to the log and into a scrolling box below the message.
    const QString text = TranslateW(u"!!Die Datenbank des Katalogs ist beschädigt oder leer."_s);
    // The log gets text and list in every mode, before the modes part ways.
    qCWarning(lcApp).noquote() << text << missingTables;
    if (Context().serviceMode) {
        // the trace keeps the list as its own line
        Trace(text, TZubStartupTrace::Error);
        ShowErrorOrTrace(missingTables);
        return;
    }
    if (IsNonInteractive()) {
        ShowErrorOrTrace(text + u"\r\n"_s + missingTables);
        return;
    }
    TQKTaskDialog dialog(this);
    dialog.SetTitle(GetMessageTitle());
    dialog.SetMainInstruction(TextToHtml(text, true, true));
    dialog.SetMainIcon(tdiError);
    dialog.SetExpandedInformation(missingTables);
    // The box opens with its details unfolded, so the list of tables is visible without a click.
    dialog.SetFlags(dialog.Flags().Include(tdfExpandedByDefault));
    dialog.ExecuteWith(this);
}

// Error messages of the opening go through here so that a run without a user never stops at a
// message box. The service is asked first and writes to the trace; a non-interactive run writes to
// the log; only otherwise does a box appear.
void TMainWindow::ShowErrorOrTrace(const QString &text)
{
    if (Context().serviceMode) {
        Trace(text, TZubStartupTrace::Error);
        return;
    }
    if (IsNonInteractive()) {
        qCWarning(lcApp).noquote() << "[not shown]" << text;
        return;
    }
    ShowErrorMessage(text);
}

// The return value says only that the keyword was not empty, not that the command line contained
// it or that its target was found.
bool TMainWindow::HandleOwnCommandLineLink(const QString &keyword)
{
    if (keyword.isEmpty())
        return false;
    HandleCommandLineLink(Context().arguments, keyword);
    return true;
}

// The arguments are a parameter because they come either from this program's own start or, through
// HandOverCommandLine, from another one. A keyword that is absent or has no value does nothing.
void TMainWindow::HandleCommandLineLink(const QStringList &arguments, const QString &keyword)
{
    const QString value = CommandLineKeywordValue(arguments, keyword);
    if (value.isEmpty())
        return;
    // Noted before anything is carried out, and for unhandled keywords too, so the list shows what
    // arrived and not what succeeded.
    m_handledLinks += keyword + value;
    if (keyword.compare(u"LINK:"_s, Qt::CaseInsensitive) == 0) {
        // assembly, version, material, material version
        const QStringList parts = value.split(u',');
        // Parts left out become empty texts, as value() returns a default beyond the end: "A1,2"
        // gives assembly A1 and version 2 with no material. The leading false means show, not just
        // check.
        ShowPartsListEntry(
            false, parts.value(0), parts.value(1), parts.value(2), parts.value(3), QString());
    } else if (keyword.compare(u"KAPLINK:"_s, Qt::CaseInsensitive) == 0) {
        // language, chapter node, node version
        const QStringList parts = value.split(u',');
        ShowChapter(false, parts.value(0), parts.value(1), parts.value(2));
    } else if (keyword.compare(u"UPDATE:"_s, Qt::CaseInsensitive) == 0) {
        HandleUpdateSwitch(*this, arguments, keyword);
    } else if (keyword.compare(u"PRICEFILE:"_s, Qt::CaseInsensitive) == 0) {
        // the price file loads without the user where prices are shown,
        // unless the plug-ins stop it
        auto *prices = qobject_cast<TFormPreisDlg *>(m_priceDialog.data());
        // The cast gives null if the dialogue is missing or of another type, and then nothing is
        // imported. After an import the pages are refreshed so that they pick up the new prices.
        if (prices != nullptr && Config() != nullptr && IsPriceDisplayActive(*Config())) {
            prices->ImportFromCommandLine(value);
            RefreshPages();
        }
    } else {
        // USERCFG: from the start of DoAfterOpen ends up here: it is noted and logged, and no page
        // is touched.
        qCDebug(lcApp).noquote() << "command-line keyword" << keyword << value;
    }
}

void TMainWindow::HandOverCommandLine(const QStringList &parameters)
{
    TZubViewerMainForm::HandOverCommandLine(parameters);
    // its own values count; an update is not started from here
    for (const QString &keyword : { u"LINK:"_s, u"KAPLINK:"_s, u"PRICEFILE:"_s })
        HandleCommandLineLink(parameters, keyword);
    // Passing the list makes the plug-ins receive the handed-over parameters; a null pointer would
    // send them this program's own arguments.
    PassCommandLineToPlugins(&parameters);
}

void TMainWindow::PassCommandLineToPlugins(const QStringList *arguments)
{
    if (Plugins() == nullptr)
        return;
    Plugins()->SendCommandLine(
        CommandLineForPlugins(arguments != nullptr ? *arguments : Context().arguments));
}

void TMainWindow::ApplyDisplayMode()
{
    const int mode = GetDisplayMode(*Config());
    QScreen *monitor = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    // Without any screen there is no work area to calculate with, so window flags and place stay
    // as they are.
    if (monitor == nullptr)
        return;
    const QRect workArea = monitor->availableGeometry();
    if (mode == dmKiosk) {
        const bool shown = isVisible();
        // Changing the flags makes Qt hide a visible window, hence the remembered state and the
        // show() after it. A window not yet shown stays hidden until its time comes.
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint);
        if (shown)
            show();
    }
    // the place the user left the window at stays, but for the kiosk
    if (mode == dmKiosk || !OpenedAtKeptPlace(*this)) {
        setGeometry(DisplayModeBounds(mode, geometry(), workArea));
        WindowPlacedByProgram(*this);
    }
    update();
}

// Turns the configured page list into pages. It adds without removing, so the caller clears the
// old pages first, and the root assembly must already be known.
void TMainWindow::CreateRootPages()
{
    TZubConfig &config = *Config();
    const bool schematics = SchematicsAvailable(config.GetDatabaseVersion());
    const std::vector<TRootPageSpec> specs
        = RootPageSpecs(config, m_rootAssembly, m_rootAssemblyVersion, schematics);
    for (const TRootPageSpec &spec : specs) {
        TZubMultiSprache caption;
        Config()->ReadMultiSprache(spec.CaptionKey, caption, spec.DefaultCaption);
        // A caption may be configured for other languages only. The translated default then fills
        // just the current language and leaves the configured ones alone.
        if (caption.GetText(GetLanguage()).isEmpty())
            caption.SetText(GetLanguage(), TranslateW(spec.DefaultCaption));
        QImage icon;
        if (!LoadButtonPicture(config.ReadFileName(spec.PictureFileKey, QString()), icon))
            GetNamedPng(spec.PictureName, icon);
        AddPage(spec.Kind, caption, false, icon, spec.Key1, spec.Key2, spec.Key3, QString());
        // Plug-ins are told the root assembly once for each parts-list page, directly after that
        // page has been added.
        if (spec.Kind == u"K"_s && Plugins() != nullptr) {
            for (int i = 0; i < Plugins()->PluginCount(); ++i)
                Plugins()->NotifyPluginsText(i, m_rootAssembly, m_rootAssemblyVersion);
        }
    }
    ArrangeToolButtons();
    TellSearchPageScopes();
    ArrangeToolButtons();
    if (QAction *item = MenuItem(u"Menu_BestAdrUpdate"_s))
        item->setVisible(true);
}

void TMainWindow::CreatePluginPages()
{
    TAPIPluginManager *plugins = Plugins();
    if (plugins == nullptr)
        return;
    const QString kind = TFormViewerFormFromDLL::FormKind(false);
    for (int i = 0; i < plugins->PluginCount(); ++i) {
        const int forms = plugins->PluginFormCount(kind, i);
        for (int form = 0; form < forms; ++form) {
            TZubMultiSprache caption;
            plugins->GetPluginFormCaption(kind, i, caption, form);
            // The page's keys are the plug-in's index and the form's index as text. Plug-in 0 with
            // two forms and plug-in 1 with one give the key pairs 0/0, 0/1 and 1/0.
            AddPage(u"P"_s, caption, false, QImage(), QString::number(i), QString::number(form),
                QString(), QString());
        }
    }
}

void TMainWindow::ShowStartPageAfterOpen()
{
    // With a main selection the configured start page is not consulted at all.
    if (UsesMainSelection()) {
        if (Plugins() != nullptr && Plugins()->HasPluginMainSelection())
            ShowPage(TabStartDialog, 0);
        else
            ShowPage(TabUserDefined, 0);
        return;
    }
    const int start = EffectiveStartPage(GetStartPage(*Config()), IsOrderingEnabled(),
        Config()->ReadBool(u"VIEWER\\UseSearchInViewer"_s, true));
    switch (start) {
    case spOrder:
        // The button is made visible along with its page, so the page shown first always has its
        // button on the bar; the search page does the same.
        m_btnBestellung->setVisible(true);
        ShowPage(TabOrder, 0);
        return;
    case spSearch:
        m_btnSuche->setVisible(true);
        ShowPage(TabSearch, 0);
        return;
    default:
        break;
    }
    const QString kind = start == spSchematics ? u"E"_s
        : start == spDocumentation             ? u"D"_s
                                               : u"K"_s;
    // Index 0 is the fallback when no page of the wanted kind exists: with the kinds K and D and a
    // start page of schematics, no E is found and the first page is shown.
    int index = 0;
    for (int i = 0; i < int(m_pages.size()); ++i) {
        if (m_pages[size_t(i)]->Kind == kind) {
            index = i;
            break;
        }
    }
    ShowPage(TabUserDefined, index);
}

void TMainWindow::SetUpUpdateMenu()
{
    TZubConfig &config = *Config();
    QAction *update = MenuItem(u"Aktualisierung1"_s);
    bool visible = config.ReadBool(u"VIEWER\\MitUpdate"_s, false);
    bool enabled = update->isEnabled();
    bool checked = update->isChecked();
    // The configuration gives the starting values and the plug-ins may overwrite them through the
    // references, so they have the last word.
    if (Plugins() != nullptr)
        Plugins()->GetMenuItemState(u"Aktualisierung1"_s, visible, enabled, checked);
    update->setVisible(visible);
    update->setEnabled(enabled);
    // Uses the value after the plug-ins were asked: if they hide the update, its report disappears
    // too, whatever the configuration says.
    MenuItem(u"mnu_Updatereport"_s)
        ->setVisible(visible && config.ReadBool(u"BROVAN\\Update\\UpdateReport\\Enabled"_s, false));
    Trace(u"-Update trigger"_s);
}

void TMainWindow::CoolbarResized()
{
    // Setting the panel's height can resize the bar, which calls this function again. The flag
    // breaks that circle.
    if (m_coolbarResizing || m_coolbarPanel == nullptr)
        return;
    m_coolbarResizing = true;
    // The menu counts only while visible: a bar of 40 and a menu of 22 need 62, with the menu
    // hidden 40.
    const int height = m_speedBar->sizeHint().height()
        + (m_menuMain->isVisible() ? m_menuMain->sizeHint().height() : 0);
    m_coolbarPanel->setMinimumHeight(height);
    m_coolbarResizing = false;
}
