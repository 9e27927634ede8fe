/*
 * Brings up the main window's program state and takes it down again. Start builds the shared
 * objects, publishes them through global setters, and then runs a loop in which OpenProject, the
 * window's initialisation and CheckProject must succeed in that order. Failures that end the whole
 * start go through Terminate, whose flag Start reads after each stage. Once the event loop runs, a
 * posted start message triggers the after-open work, and a timer drives idle work, which also
 * feeds the navigation history. The destructor withdraws each published pointer before it frees
 * the object behind it.
 */
#include "app/widgets/zub_viewer_main_form.h"

#include "app/app_logging.h"
#include "app/widgets/zub_main_window_services.h"
#include "app/zub_handover_policy.h"
#include "app/zub_local_folder_step.h"
#include "app/zub_program_names.h"
#include "app/zub_startup_trace.h"

#include "catalogue/zub_dbs_driver_registry.h"
#include "catalogue/zub_dbs_exe.h"
#include "catalogue/zub_vis_object.h"
#include "config/zub_config.h"
#include "config/zub_config_nat.h"
#include "config/zub_config_routines.h"
#include "config/zub_user_data_place.h"
#include "config/zub_user_settings.h"
#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_files.h"
#include "foundation/io/zub_paths.h"
#include "foundation/system/zub_general.h"
#include "foundation/system/zub_service_mode.h"
#include "foundation/system/zub_single_instance.h"
#include "foundation/text/zub_format.h"
#include "plugins/zub_api_host.h"
#include "plugins/zub_plugin_manager.h"
#include "model/zub_multi_sprache.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/widgets/zub_message_boxes.h"
#include "ui/zub_interaction.h"
#include "ui/zub_language_packs.h"
#include "ui/zub_translate.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace
{

// The hourglass while a project opens.
class TBusyCursor
{
public:
    // Qt keeps override cursors on a stack, so each set needs exactly one restore. Tying the pair
    // to a scope keeps it balanced on early returns and exceptions too.
    TBusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor twice for one override.
    TBusyCursor(const TBusyCursor &) = delete;
    TBusyCursor &operator=(const TBusyCursor &) = delete;
};

} // namespace

// Needs the application object to exist, because QCoreApplication::arguments() has nothing to
// answer without one.
TZubStartContext TZubStartContext::FromProcess()
{
    TZubStartContext context;
    context.arguments = QCoreApplication::arguments();
    context.programFolder = GetProgramDir();
    context.serviceMode = IsServiceMode();
    return context;
}

QEvent::Type TZubViewerMainForm::StartMessageType()
{
    // QEvent::User is 1000 and StartMessageNumber is 0x715 = 1813, so the type is 2813, inside the
    // range Qt leaves to applications (up to 65535).
    return QEvent::Type(QEvent::User + StartMessageNumber);
}

TZubViewerMainForm::TZubViewerMainForm(const TZubStartContext &context, QWidget *owner)
    : TZubForm(owner, Qt::Window)
    , m_context(context)
{
    setAttribute(Qt::WA_QuitOnClose, true);
}

// The order matters: idle work stops first because it uses the objects freed below, the database
// closes before its local folder goes, and the configuration outlives the database that was given
// it. It also has to cope with a Start that stopped half way, so pointers may still be null.
TZubViewerMainForm::~TZubViewerMainForm()
{
    // A timer exists only if InstallIdleHandler ran, so without one there is no handler of this
    // window to take back.
    if (m_idleTimer != nullptr) {
        m_idleTimer->stop();
        // the application's idle handler is this window's
        SetIdleHandler({});
    }
    m_cdWatch.reset();
    if (m_dbs != nullptr) {
        // An exception leaving a destructor would end the process, so a failed close is only
        // logged and the rest of the clean-up still runs.
        try {
            if (m_dbs->IsConnected())
                m_dbs->SetConnected(false);
        } catch (const std::exception &e) {
            qCWarning(lcApp).noquote()
                << "the database did not close cleanly:" << GetExceptionMessage(e);
        }
    }
    // Runs after the database is closed, since open files could keep the folder from being
    // deleted. The folder goes only after a CD start, with deletion switched on and a folder name
    // known.
    if (m_cdStart && m_deleteLocalFolder && !m_localFolder.isEmpty())
        DeleteLocalDir(m_localFolder);
    if (m_pluginApiStarted)
        ShutdownPluginApi();
    // The heading helper holds the manager's pointer and must let go of it before the delete.
    m_headerPlugins.SetManager(nullptr);
    delete m_plugins;
    m_plugins = nullptr;
    ClearHistory();
    SetVisObject(nullptr);
    m_vis.reset();
    // Deleted by hand while m_config is still alive; the database object was given that pointer in
    // OpenProject.
    delete m_dbs;
    m_dbs = nullptr;
    SetConfig(nullptr);
    m_config.reset();
    // Only this window's own manager is withdrawn; one that somebody else has installed since
    // stays. The leading :: is needed because the member function of the same name hides the
    // global one.
    if (::GetLanguagePluginManager() == m_languagePlugins)
        SetLanguagePluginManager(nullptr);
    delete m_languagePlugins;
    m_languagePlugins = nullptr;
    SetUserSettings(nullptr);
    m_userSettings.reset();
    m_trace.reset();
}

// Each step relies on the ones before it: OpenProject uses the configuration and the display
// object without checking them for null. A std::exception from any step ends in the handler at the
// bottom, which turns it into an exit code.
bool TZubViewerMainForm::Start()
{
    try {
        // 1. the start-up trace
        m_trace = std::make_unique<TZubStartupTrace>(m_context.serviceMode);
        Trace(QString());
        Trace(u"Create..."_s);

        // 3. the state (2, the answer to second starts, comes with the
        // instance channel the main routine attaches)
        m_startupStopped = false;
        m_navigating = false;
        m_orderingOff = false;
        m_askForProject = false;
        m_projectChoiceAllowed = false;
        m_recordHistory = true;
        ClearHistory();

        // 4. the installation's system id
        try {
            // A missing system id does not stop the start.
            GetSystemId(true);
        } catch (const std::exception &e) {
            qCWarning(lcApp).noquote() << "no system id:" << GetExceptionMessage(e);
        }

        // 5. configuration, language packs, user settings
        Trace(u"Create config"_s);
        m_config = std::make_unique<TZubConfigExe>();
        // The setter publishes a bare pointer; ownership stays with m_config, and the destructor
        // sets the global back to null.
        SetConfig(m_config.get());
        Trace(u"Create PM"_s);
        m_languagePlugins = new TQKLPluginManager();
        // The folder has to be known before the manager is handed over, because the packs are
        // loaded during the hand-over.
        m_languagePlugins->SetProgramDir(m_context.programFolder);
        // the translation takes the manager and loads its packs
        SetLanguagePluginManager(m_languagePlugins);
        m_vis = std::make_unique<TVisObject>();
        SetVisObject(m_vis.get());
        m_userSettings = std::make_unique<TZubUserSettings>();
        SetUserSettings(m_userSettings.get());

        // 6., 7. the project from the command line
        const TZubStartCommand command
            = ReadStartCommandLine(m_context.arguments, m_context.programFolder);
        m_projectFile = command.projectFile;
        m_skipUserConfig = command.skipUserConfig;
        m_askForProject = command.askForProject;
        m_projectChoiceAllowed = command.projectChoiceAllowed;
        m_orderingOff = command.orderingOff;

        // 8. the plug-in manager
        Trace(u"Create API PM"_s);
        m_plugins = new TAPIPluginManager(this);
        m_plugins->SetPluginFolder(m_context.programFolder);
        // Only connects the helper with the manager; the plug-ins themselves are loaded later, in
        // InitPlugins.
        m_headerPlugins.SetManager(m_plugins);

        // 9. the project loop
        for (bool firstPass = true;; firstPass = false) {
            // Each pass tries one project. When the user chooses, a failed pass comes round again
            // with a new question until a project opens or the choice is cancelled; otherwise the
            // first failure ends the start.
            if (m_askForProject) {
                m_projectFile.clear();
                if (!SelectProjectFile(m_projectFile)) {
                    Trace(u"Open Config File failed. Terminate"_s, TZubStartupTrace::Error);
                    Terminate(ecProjectChoiceCancelled);
                    return false;
                }
            }
            bool ok;
            {
                // The inner block ends the hourglass as soon as OpenProject returns, so the
                // window's initialisation runs with the normal cursor.
                TBusyCursor busy;
                ok = OpenProject(m_projectFile, m_skipUserConfig);
            }
            // Tested before ok, because OpenProject also answers false when the whole start must
            // end. Without this test an unwritable personal folder would lead to the question for
            // another project.
            if (m_terminating)
                return false;
            if (ok) {
                if (firstPass) {
                    // Can be read only now that the project is open. The result replaces the
                    // command line's value, and either key being true is enough.
                    m_projectChoiceAllowed
                        = m_config->ReadBool(u"VIEWER\\Optic\\AllwaysShowMenu"_s, false)
                        || m_config->ReadBool(u"INSTALL\\SELECTPROJECT"_s, false);
                    ok = FormCreate();
                    // Installed after FormCreate, so the timer starts no idle round while the
                    // window is still being built.
                    InstallIdleHandler();
                } else {
                    ok = InitMainWindow(true);
                }
                if (!ok)
                    Trace(u"Cannot open config file (2)"_s, TZubStartupTrace::Error);
            }
            if (m_terminating)
                return false;
            if (ok) {
                // Posting the start message is the last thing CheckProject does, so a pass that
                // fails earlier leaves no message in the queue.
                ok = CheckProject(true);
                if (!ok)
                    Trace(u"Cannot open config file (3)"_s, TZubStartupTrace::Error);
            }
            if (!ok) {
                // Taken away before the next pass asks for a file or the start ends.
                Trace(u"Cannot open config file (1). Close splash."_s, TZubStartupTrace::Error);
                CloseStartScreen();
            }
            if (ok)
                return true;
            if (!m_askForProject) {
                Trace(u"Cannot open config file. Terminate."_s, TZubStartupTrace::Error);
                Terminate(ecProjectNotOpened);
                return false;
            }
        }
    } catch (const std::exception &e) {
        // Objects made before the exception stay where they are; the destructor frees them.
        const QString message = GetExceptionMessage(e);
        Trace(message, TZubStartupTrace::Error);
        ShowStartError(message);
        Terminate(ecStartupError);
        return false;
    }
}

// False has two meanings. With m_terminating still unset (file missing, database version refused)
// another project may be tried; with it set (personal folder, user configuration) the start is
// over. The project loop may call this several times on the same objects.
bool TZubViewerMainForm::OpenProject(const QString &projectFile, bool skipUserConfig)
{
    // 1. the project file
    Trace(u"Open config file (1)"_s);
    // A project file that does not exist is not opened (the configuration
    // would start a new, empty one).
    const bool exists = !projectFile.isEmpty() && QFileInfo(projectFile).isFile();
    // The existence test comes first and short-circuits, so OpenConfigFile never sees an empty
    // name, a folder or a missing file.
    if (!exists || !m_config->OpenConfigFile(projectFile, false)) {
        Trace(WideFormat(u"Could not open file %s"_s, { projectFile }), TZubStartupTrace::Error);
        ShowStartError(WideFormat(u"Could not open File %s"_s, { projectFile }));
        return false;
    }
    m_projectFile = projectFile;

    // 2. the database version
    QCoreApplication::processEvents();
    // Checked before the start screen and the user's files, so a refused project has not touched
    // either.
    if (!CheckDatabaseVersion(*m_config)) {
        Trace(u"DB version check failed"_s, TZubStartupTrace::Error);
        return false;
    }

    // 3. the configuration variant
    if (!m_askForProject) {
        // The command line's variant is applied only when the user is not asked for the project.
        // Reading and writing are switched together; without the switch the configuration keeps
        // its own variant.
        const QString variant = ConfigVariantSwitchValue(m_context.arguments);
        if (!variant.isEmpty()) {
            m_config->Variant = variant;
            m_config->WriteVariant = variant;
        }
    }

    // 4. the interface language (also the translation's)
    m_config->GetViewerLanguage();

    // 5. the start screen
    Trace(u"Splash"_s);
    // Comes after the language is set, and the event processing that follows lets the screen paint
    // before the slower steps block the loop.
    ShowStartScreen();
    QCoreApplication::processEvents();

    // 6. the personal folder
    Trace(u"Check Personal Dir"_s);
    const QString personal = m_config->GetPersonalFolder();
    if (!IsDirectoryWritable(personal)) {
        const QString message = PathNotWritableMessage(personal);
        Trace(message, TZubStartupTrace::Error);
        ShowStartError(message);
        Terminate(ecPersonalFolderNotWritable);
        return false;
    }

    // 7. the user configuration file
    if (!skipUserConfig) {
        // With skipUserConfig the file is not opened at all, so an unreadable one cannot stop such
        // a start.
        if (m_config->OpenUserFile()) {
            Trace(u"Init user config: OK"_s);
        } else {
            const QString userFile = m_config->GetUserConfigFolder() + u'/'
                + TZubConfigNat::UserConfigFileName.toString();
            const QString message
                = TranslateW(u"!!Anwendungseinstellungen können nicht gelesen werden!"_s) + u'\n'
                + WideFormat(TranslateW(u"!!Bitte kontrollieren Sie die Datei %s"_s), { userFile })
                + u"\n\n"_s + TranslateW(u"!!Programm kann nicht gestartet werden"_s);
            Trace(message, TZubStartupTrace::Error);
            ShowStartError(message);
            Terminate(ecUserConfigUnreadable);
            return false;
        }
    }
    // a catalogue the user cannot write keeps the user's settings, layouts
    // and import settings in files of the user's own
    MountUsersConfigBranches(*m_config);

    // 8. the local folder
    m_deleteLocalFolder = m_config->ReadBool(u"USER\\DeleteLocal"_s, true);
    Trace(u"Test CD"_s);
    // The step reports through the callback into the same trace. Its two results are kept because
    // StartCdWatch and the destructor act on them much later.
    const TZubLocalFolderResult local = RunLocalFolderStep(
        *m_config, m_deleteLocalFolder,
        [this](const QString &text, int level) { Trace(text, level); }, LocalDatabaseFiles());
    m_cdStart = local.cdStart;
    m_localFolder = local.localFolder;

    // 9. the database object
    if (m_dbs == nullptr) {
        // Made once and reused by later passes. The configuration object is the same in every
        // pass, so it need not be handed over again.
        Trace(u"Create DB"_s);
        m_dbs = new TZubDbsExe(this);
        m_dbs->SetConfig(m_config.get());
    }

    // 10. the display object
    m_vis->Init(m_config.get(), m_dbs);
    return true;
}

// Answers false only when the configuration version is refused; a failing icon or an unrecorded
// program version is logged and passed over.
bool TZubViewerMainForm::CheckProject(bool postStartMessage)
{
    // 1. the program icon
    Trace(u"Open config file (3)"_s);
    try {
        const QString icon = m_config->ReadFileName(
            u"VIEWER\\Icon"_s, m_context.programFolder + u"/Vandrel.ico"_s);
        if (!icon.isEmpty() && QFileInfo::exists(icon)) {
            const QIcon programIcon(icon);
            if (!programIcon.isNull())
                QApplication::setWindowIcon(programIcon);
        }
    } catch (const std::exception &e) {
        qCDebug(lcApp).noquote() << "no program icon:" << GetExceptionMessage(e);
    }

    // 2. caption and translations, the program version
    SettingsChanged();
    try {
        m_config->UpdateProgVersion();
    } catch (const std::exception &e) {
        qCWarning(lcApp).noquote()
            << "the program version was not recorded:" << GetExceptionMessage(e);
    }

    // 3. the project file's format
    if (!m_config->CheckConfigVersion(false)) {
        Trace(u"Config version check failed"_s, TZubStartupTrace::Error);
        return false;
    }

    // 4. the watch of the program CD
    StartCdWatch();

    // 5. the start message
    if (postStartMessage)
        QCoreApplication::postEvent(this, new QEvent(StartMessageType()));
    return true;
}

// The interface is started before the manager loads anything, and the menu callback is set before
// Init so that items announced during loading are not lost.
void TZubViewerMainForm::InitPlugins()
{
    // A later pass of the project loop finds the plug-ins loaded.
    if (m_pluginApiStarted)
        return;
    const quintptr instance = quintptr(QCoreApplication::applicationPid());
    // winId() creates the native window if there is none yet, so the plug-ins get a real handle
    // even before the window is shown.
    const ZubWindowHandle window = ZubWindowHandle(winId());
    StartPluginApi(QString(), instance, window, 1);
    m_plugins->OnNewMenuItem = [this](TAPIPluginManager *, const QString &mainMenu,
                                   const QString &subMenu, const QString &hint,
                                   TZubMenuProc command, int pluginIndex) {
        AddPluginMenuItem(mainMenu, subMenu, hint, command, pluginIndex);
    };
    m_plugins->Init(instance, window, 1);
    // Refused plug-ins are counted and logged; the program carries on.
    const int refused = m_plugins->CheckPluginVersions(GetFileVersionText());
    if (refused > 0)
        qCWarning(lcApp) << refused << "plug-in(s) need a newer program version";
    // Set last; both the guard above and the shutdown in the destructor go by it.
    m_pluginApiStarted = true;
}

void TZubViewerMainForm::UpdateCaption()
{
    QString caption;
    // Also works with no project open: the name stays empty and the general title below is used.
    if (m_config != nullptr && m_config->HasConfigFile()) {
        TZubMultiSprache name;
        m_config->ReadMultiSprache(u"VIEWER\\ProgName"_s, name);
        caption = name.GetText(GetLanguage());
    }
    if (caption.isEmpty())
        caption = TranslateW(u"!!Elektronischer Teilekatalog"_s);
    setWindowTitle(caption);
    SetApplicationTitle(caption);
}

void TZubViewerMainForm::SettingsChanged()
{
    TranslateComponent(QCoreApplication::instance());
    // the caption and the program's name after the application's texts
    // followed the language: the window's title shows the new language's at once
    UpdateCaption();
    TranslatePlatformTexts();
    // findChildren searches all depths but does not include this window, so the loop cannot call
    // this method on itself.
    const QList<TZubForm *> forms = findChildren<TZubForm *>();
    for (TZubForm *form : forms)
        form->SettingsChanged();
    update();
}

bool TZubViewerMainForm::FormCreate()
{
    return InitMainWindow(true);
}

void TZubViewerMainForm::StartCdWatch()
{
    // CheckProject runs this for each project, so an earlier watch and its volume are dropped
    // first. Without a factory, or when it delivers nothing, there is simply no watch.
    m_cdWatch.reset();
    m_cdVolume.clear();
    const auto &factory = MainWindowFactories().cdWatch;
    if (!factory)
        return;
    m_cdWatch = factory();
    if (!m_cdWatch)
        return;
    // Stays off until a drive has been found and its volume read.
    m_cdWatch->SetEnabled(false);
    m_cdWatch->OnAfterRemove = [this](const QString &drive) { CDRemoved(drive); };
    // The program folder's drive; a program installed on this system runs
    // from its disk, so the drive of the project's folder (the catalogue's
    // medium) counts as well.
    QString drive;
    const QString projectFolder = QFileInfo(m_config->GetConfigFileName()).absolutePath();
    // The second test runs only if the first finds no optical drive. With the program on a hard
    // disk and the project on an optical drive D:, the first call fails and the second fills in
    // D:.
    if (m_config->CdStart
        && (m_cdWatch->OpticalDriveOf(m_context.programFolder, drive)
            || m_cdWatch->OpticalDriveOf(projectFolder, drive))) {
        m_cdWatch->SetEnabled(true);
        m_cdVolume = m_cdWatch->VolumeIdentification(drive);
        // A volume of -1 switches the watch off again; any other value is what CDRemoved later
        // waits for.
        if (m_cdVolume == u"-1"_s)
            m_cdWatch->SetEnabled(false);
    }
}

void TZubViewerMainForm::CDRemoved(const QString &drive)
{
    const QString question = TranslateW(u"!!Die Programm CD wurde entfernt!"_s) + u'\n'
        + TranslateW(u"!!Bitte legen Sie die CD wieder in Ihr Laufwerk!"_s);
    // Where nobody can answer, asking again would never end.
    if (m_context.serviceMode || IsNonInteractive()) {
        qCWarning(lcApp).noquote() << "the program CD was removed from" << drive;
        return;
    }
    const auto ask = [&] {
        // Any answer but OK ends the program with the normal exit code; the false result makes
        // each caller below leave at once.
        if (MessageBox(question, mtInformation, TMsgDlgButtons { mbOK, mbCancel }) != mrOk) {
            Terminate(ecOk);
            return false;
        }
        return true;
    };
    if (!ask())
        return;
    // Without a watch the question is put once and nothing more can be checked.
    if (m_cdWatch == nullptr)
        return;
    // Two waits in turn: first until the drive is ready, then until it holds the recorded volume.
    // A different disc passes the first loop but keeps the question coming in the second.
    while (!m_cdWatch->IsDriveReady(drive)) {
        if (!ask())
            return;
    }
    while (m_cdWatch->VolumeIdentification(drive) != m_cdVolume) {
        if (!ask())
            return;
    }
}

// --- idle work and history ----------------------------------------------------------------

void TZubViewerMainForm::InstallIdleHandler()
{
    // A second call must not create another timer, or idle work would run twice as often.
    if (m_idleTimer != nullptr)
        return;
    // Qt has no idle event: a short timer runs the idle work while the loop
    // is free.
    m_idleTimer = new QTimer(this);
    m_idleTimer->setObjectName(u"IdleHandler"_s);
    m_idleTimer->setInterval(100);
    connect(m_idleTimer, &QTimer::timeout, this, &TZubViewerMainForm::RunIdle);
    m_idleTimer->start();
    // long work that lets the loop run now and then runs the idle work too
    SetIdleHandler([this] { RunIdle(); });
}

// All forms share one flag that starts as true; a form with work left clears it. An exception
// skips the remaining forms and the history entry for this round, and the flag is returned as it
// stood then.
bool TZubViewerMainForm::RunIdle()
{
    bool done = true;
    try {
        DoIdle(done);
        const QList<TZubForm *> forms = findChildren<TZubForm *>();
        for (TZubForm *form : forms)
            form->DoIdle(done);
        if (m_recordHistory)
            AddHistoryEntry();
    } catch (const std::exception &e) {
        qCWarning(lcApp).noquote() << "idle work failed:" << GetExceptionMessage(e);
    }
    return done;
}

// Keeps the list like a browser's. With entries A, B, C and the index on B, a new place D removes
// C and gives A, B, D with index 2. If the place is still B, only B's entry is refreshed and C
// stays reachable.
void TZubViewerMainForm::AddHistoryEntry()
{
    // Idle work that runs while a history entry is being restored (a page
    // lets its layout settle) must not replace the entry being read.
    if (m_navigating)
        return;
    auto entry = std::make_unique<THistoryObject>();
    GetHistoryState(*entry);
    if (!entry->Recorded)
        return;
    // The index test guards the access: an empty history has index -1. Replacing the entry keeps
    // details that changed within the same place.
    if (m_historyIndex >= 0 && IsSameHistoryState(*entry, *m_history[size_t(m_historyIndex)])) {
        m_history[size_t(m_historyIndex)] = std::move(entry);
        return;
    }
    // With index -1 this erases nothing from an empty list, and the new entry gets index 0.
    m_history.erase(m_history.begin() + (m_historyIndex + 1), m_history.end());
    m_history.push_back(std::move(entry));
    m_historyIndex = int(m_history.size()) - 1;
}

void TZubViewerMainForm::HistoryBack()
{
    if (!CanGoBack())
        return;
    // Moved before the restore, so code running meanwhile already sees the target as current. From
    // index 2 of three entries this goes to 1, and forward becomes possible.
    --m_historyIndex;
    m_navigating = true;
    RestoreHistoryState(*m_history[size_t(m_historyIndex)]);
    m_navigating = false;
}

void TZubViewerMainForm::HistoryForward()
{
    if (!CanGoForward())
        return;
    // CanGoForward has made sure of a next entry: with three entries, index 1 may move to 2, but 2
    // may not move on.
    ++m_historyIndex;
    m_navigating = true;
    RestoreHistoryState(*m_history[size_t(m_historyIndex)]);
    m_navigating = false;
}

void TZubViewerMainForm::ClearHistory()
{
    // -1 means no current entry, which makes both CanGoBack and CanGoForward false.
    m_historyIndex = -1;
    m_history.clear();
}

const THistoryObject *TZubViewerMainForm::HistoryEntry(int index) const
{
    // Null outside the range. The entry still belongs to the history, and the pointer ends with
    // it: recording the same place again already replaces the object.
    return index >= 0 && index < int(m_history.size()) ? m_history[size_t(index)].get() : nullptr;
}

void TZubViewerMainForm::GetHistoryState(THistoryObject &entry)
{
    Q_UNUSED(entry);
}

void TZubViewerMainForm::RestoreHistoryState(const THistoryObject &entry)
{
    Q_UNUSED(entry);
}

bool TZubViewerMainForm::IsSameHistoryState(
    const THistoryObject &first, const THistoryObject &second)
{
    Q_UNUSED(first);
    Q_UNUSED(second);
    // In the base all places count as the same, so its history never grows beyond one entry.
    return true;
}

bool TZubViewerMainForm::IsOrderingEnabled() const
{
    // The command line's switch wins without a look at the project. The key is read on each call,
    // so a change in the configuration takes effect at once.
    return !m_orderingOff
        && (m_config == nullptr
            || m_config->ReadBool(u"DATABASE\\Bestellung\\OrderActiv"_s, true));
}

void TZubViewerMainForm::Trace(const QString &text, int level)
{
    // Quietly does nothing before Start has made the trace.
    if (m_trace)
        m_trace->Trace(text, level);
}

void TZubViewerMainForm::AttachInstanceServer(TSingleInstanceServer *server)
{
    // Dropping the old connections first means that attaching the same server twice does not
    // answer its requests twice. The server is not owned; m_instanceServer is a QPointer and turns
    // null if the server is destroyed first.
    if (m_instanceServer)
        disconnect(m_instanceServer, nullptr, this, nullptr);
    m_instanceServer = server;
    if (server == nullptr)
        return;
    connect(server, &TSingleInstanceServer::BringToFrontRequested, this,
        &TZubViewerMainForm::BringToFront);
    connect(server, &TSingleInstanceServer::CommandLineReceived, this,
        &TZubViewerMainForm::TakeHandedOverCommandLine);
}

void TZubViewerMainForm::TakeHandedOverCommandLine(const QStringList &parameters)
{
    // In service mode or without a user no question may be put, and the filter is told so.
    const bool canAsk = !m_context.serviceMode && !IsNonInteractive();
    const QStringList accepted = FilterHandedOverCommandLine(
        parameters, canAsk, [](const QString &file) {
            // Only Yes accepts the file; any other answer refuses it.
            return AskYesNo(HandedOverPriceFileQuestion(file)) == mrYes;
        });
    HandOverCommandLine(accepted);
    BringToFront();
}

void TZubViewerMainForm::HandOverCommandLine(const QStringList &parameters)
{
    // Written as a JSON array so that the borders between parameters stay visible: "a b" and "c"
    // appear as ["a b","c"].
    qCInfo(lcApp).noquote() << "command line handed over:"
                            << QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(
                                   parameters)).toJson(QJsonDocument::Compact));
    Q_EMIT CommandLineHandedOver(parameters);
}

void TZubViewerMainForm::BringToFront()
{
    if (m_context.serviceMode)
        return;
    // raise() and activateWindow() do not bring back a minimised window, so it is restored first.
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

void TZubViewerMainForm::ShowStartError(const QString &text)
{
    // A box here would wait for an answer that nobody gives and block the start.
    if (m_context.serviceMode || IsNonInteractive()) {
        qCWarning(lcApp).noquote() << "[not shown]" << text;
        return;
    }
    ShowErrorMessage(text);
}

void TZubViewerMainForm::AddPluginMenuItem(
    const QString &topCaption, const QString &subCaption, const QString &hint, TZubMenuProc, int)
{
    // The base only logs the item and ignores its command; a derived window has to override this
    // to offer it.
    qCDebug(lcApp).noquote() << "plug-in menu item" << topCaption << subCaption << hint;
}

IZubFormConfig *TZubViewerMainForm::GetConfigObject()
{
    // Until Start has made the object, the answer is TZubForm's own; the four getters that follow
    // work the same way.
    return m_config ? static_cast<IZubFormConfig *>(m_config.get())
                    : TZubForm::GetConfigObject();
}

TVisObject *TZubViewerMainForm::GetVisObject()
{
    return m_vis ? m_vis.get() : TZubForm::GetVisObject();
}

TZubDbsBase *TZubViewerMainForm::GetDbs()
{
    return m_dbs != nullptr ? m_dbs : TZubForm::GetDbs();
}

TZubUserSettings *TZubViewerMainForm::GetUserSettings()
{
    return m_userSettings ? m_userSettings.get() : TZubForm::GetUserSettings();
}

TQKLPluginManager *TZubViewerMainForm::GetLanguagePluginManager()
{
    return m_languagePlugins != nullptr ? m_languagePlugins : TZubForm::GetLanguagePluginManager();
}

TAPIPluginManager *TZubViewerMainForm::GetApiPluginManagerOrNil()
{
    // Has no fallback, so callers get null before Start has made the manager.
    return m_plugins;
}

bool TZubViewerMainForm::HasApiPluginManager()
{
    return m_plugins != nullptr;
}

bool TZubViewerMainForm::event(QEvent *event)
{
    if (event->type() == StartMessageType()) {
        // Runs from the event loop, after Start has returned. If the after-open work answers
        // false, the window closes itself.
        if (!DoAfterOpen(true))
            close();
        return true;
    }
    return TZubForm::event(event);
}

void TZubViewerMainForm::Terminate(int exitCode)
{
    // QCoreApplication::exit has no effect while no event loop runs, so during Start only the flag
    // and the code count. Later, as after Cancel in CDRemoved, the exit call ends the loop.
    m_terminating = true;
    m_exitCode = exitCode;
    QCoreApplication::exit(exitCode);
}

#include "moc_zub_viewer_main_form.cpp"
