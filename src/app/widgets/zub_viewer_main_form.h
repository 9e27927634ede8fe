#pragma once

// TZubViewerMainForm: the base of the main window. Its start-up runs before
// the main window's own controls exist: the start-up trace, the configuration
// object, the language packs, the user settings, the plug-in manager, the
// project file from the command line, and the project loop that opens the
// project (asking for another one as long as the user may choose).
//
// Opening a project is two steps around the main window's own initialisation:
// OpenProject (project file, database version, start screen, personal
// folder, user configuration, local folder, database object) and
// CheckProject (program icon, configuration version, start message). The
// start message makes the main window run its after-open work once the event
// loop runs.
//
// A start that fails does not end the process from inside the form: the form
// sets its exit code, Start answers false, and the main routine ends without
// running the event loop (see app/zub_program_names.h for the codes).

#include "plugins/zub_header_plugins.h"
#include "app/zub_start_command_line.h"

#include "plugins/sdk/zub_plugin_sdk.h"
#include "ui/widgets/zub_form.h"
#include "ui/zub_history_object.h"

#include <QEvent>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class IZubCdWatch;
class QTimer;
class TSingleInstanceServer;
class TVisObject;
class TZubConfigExe;
class TZubStartupTrace;

// What the start-up reads from outside: the command line, the program folder
// (where the default project file, the plug-ins and the language packs lie)
// and whether the process runs as the service.
struct TZubStartContext {
    QStringList arguments; // the program path first
    QString programFolder;
    bool serviceMode = false;

    // The running process's.
    static TZubStartContext FromProcess();
};

class TZubViewerMainForm : public TZubForm
{
    Q_OBJECT

public:
    // The start message the check-project step posts to the form.
    static constexpr int StartMessageNumber = 0x715;
    static QEvent::Type StartMessageType();

    explicit TZubViewerMainForm(const TZubStartContext &context, QWidget *owner = nullptr);
    ~TZubViewerMainForm() override;

    // The whole start-up. True when a project is open, the main window is
    // initialised and the start message is posted; false when the start
    // ended (ExitCode says why).
    bool Start();
    bool IsTerminating() const { return m_terminating; }
    int ExitCode() const { return m_exitCode; }

    // The open-project step; false when this project cannot be opened (and,
    // with IsTerminating, when the whole start must end).
    bool OpenProject(const QString &projectFile, bool skipUserConfig);
    // The check-project step; posts the start message when asked to.
    bool CheckProject(bool postStartMessage);
    // Starts the plug-in interface, loads the plug-ins and lets them check
    // the program's version (called by the main window's initialisation).
    void InitPlugins();
    // One line of the start-up trace (level 0 plain, 2 error).
    void Trace(const QString &text, int level = 0);
    // Ordering is offered unless the command line switched it off ("NOORDER")
    // or the project does (DATABASE\Bestellung\OrderActiv, default on).
    bool IsOrderingEnabled() const;

    // The running instance's channel: the form answers requests to come to
    // the front and takes the command lines handed over.
    void AttachInstanceServer(TSingleInstanceServer *server);

    // --- state ------------------------------------------------------------------
    const TZubStartContext &Context() const { return m_context; }
    TZubConfigExe *Config() const { return m_config.get(); }
    TZubDbsBase *Dbs() const { return m_dbs; }
    TAPIPluginManager *Plugins() const { return m_plugins; }
    TQKLPluginManager *LanguagePlugins() const { return m_languagePlugins; }
    const QString &ProjectFile() const { return m_projectFile; }
    bool SkipsUserConfig() const { return m_skipUserConfig; }
    bool AsksForProject() const { return m_askForProject; }
    bool IsProjectChoiceAllowed() const { return m_projectChoiceAllowed; }
    bool IsCdStart() const { return m_cdStart; }
    bool DeletesLocalFolder() const { return m_deleteLocalFolder; }
    const QString &LocalFolder() const { return m_localFolder; }
    bool IsPluginApiStarted() const { return m_pluginApiStarted; }
    bool IsStartupStopped() const { return m_startupStopped; }
    void SetStartupStopped(bool stopped) { m_startupStopped = stopped; }
    TVisObject *VisObject() const { return m_vis.get(); }
    // What headings and catalogue reads ask of the plug-ins.
    IZubHeaderPlugins *HeaderPlugins() { return &m_headerPlugins; }
    IZubCdWatch *CdWatch() const { return m_cdWatch.get(); }
    const QString &CdVolume() const { return m_cdVolume; }

    // --- idle work and the navigation history -----------------------------------
    // The idle work: the window's and every owned program form's DoIdle, then
    // a history entry when history is recorded. Errors are logged and dropped.
    // One round of idle work of this window and its forms; true when none of
    // them has work left.
    bool RunIdle();
    bool IsIdleInstalled() const { return m_idleTimer != nullptr; }
    void AddHistoryEntry();
    void HistoryBack();
    void HistoryForward();
    bool CanGoBack() const { return m_historyIndex > 0; }
    bool CanGoForward() const
    {
        return m_historyIndex >= 0 && m_historyIndex < int(m_history.size()) - 1;
    }
    void ClearHistory();
    int HistoryIndex() const { return m_historyIndex; }
    int HistoryCount() const { return int(m_history.size()); }
    const THistoryObject *HistoryEntry(int index) const;
    bool IsNavigating() const { return m_navigating; }
    void SetRecordHistory(bool on) { m_recordHistory = on; }

    // --- the service objects of every window -------------------------------------
    IZubFormConfig *GetConfigObject() override;
    TZubDbsBase *GetDbs() override;
    TVisObject *GetVisObject() override;
    TZubUserSettings *GetUserSettings() override;
    TQKLPluginManager *GetLanguagePluginManager() override;
    TAPIPluginManager *GetApiPluginManagerOrNil() override;
    bool HasApiPluginManager() override;

    // --- what the main window adds ------------------------------------------------
    virtual void AddPluginMenuItem(const QString &topCaption, const QString &subCaption,
        const QString &hint, TZubMenuProc command, int pluginIndex);
    virtual bool DoAfterOpen(bool withDisplayMode) = 0;
    virtual void ShowStartScreen() = 0;
    virtual void CloseStartScreen() = 0;
    virtual bool InitMainWindow(bool withStartDialog) = 0;
    // False when the user cancels.
    virtual bool SelectProjectFile(QString &fileName) = 0;
    // The history slots: fill an entry with the place shown (an entry left
    // not Recorded is dropped), restore one, compare two.
    virtual void GetHistoryState(THistoryObject &entry);
    virtual void RestoreHistoryState(const THistoryObject &entry);
    virtual bool IsSameHistoryState(const THistoryObject &first, const THistoryObject &second);
    // The window caption and the application title: VIEWER\ProgName in the
    // interface language, else "!!Elektronischer Teilekatalog".
    virtual void UpdateCaption();
    // The caption, the application's translation, every owned program
    // form's settings, a repaint.
    void SettingsChanged() override;
    // The program CD was taken out of the drive: asks for it until it is
    // back; Cancel ends the program.
    virtual void CDRemoved(const QString &drive);
    // The accepted part of a command line a second start handed over (the
    // program path first); the base logs it and signals it. The window comes
    // to the front afterwards.
    virtual void HandOverCommandLine(const QStringList &parameters);

Q_SIGNALS:
    void CommandLineHandedOver(const QStringList &parameters);

protected:
    bool event(QEvent *event) override;
    // The window's own construction in the first pass of the project loop;
    // the base runs the initialisation steps.
    virtual bool FormCreate();
    // Ends the start: the application is asked to quit with the code.
    void RequestTerminate(int exitCode) { Terminate(exitCode); }
    // Brings the window to the front (a second start asked for it).
    virtual void BringToFront();
    // An error the user must see: a box, or only the log where nobody can
    // answer (the service, tests).
    virtual void ShowStartError(const QString &text);

private:
    void Terminate(int exitCode);
    void TakeHandedOverCommandLine(const QStringList &parameters);
    void StartCdWatch();
    void InstallIdleHandler();

    TZubStartContext m_context;
    std::unique_ptr<TZubStartupTrace> m_trace;
    std::unique_ptr<TZubConfigExe> m_config;
    TZubDbsBase *m_dbs = nullptr;
    std::unique_ptr<TZubUserSettings> m_userSettings;
    TQKLPluginManager *m_languagePlugins = nullptr;
    TAPIPluginManager *m_plugins = nullptr;
    std::unique_ptr<TVisObject> m_vis;
    TZubHeaderPlugins m_headerPlugins;
    std::vector<std::unique_ptr<THistoryObject>> m_history;
    int m_historyIndex = -1;
    std::unique_ptr<IZubCdWatch> m_cdWatch;
    QString m_cdVolume;
    QTimer *m_idleTimer = nullptr;
    QPointer<TSingleInstanceServer> m_instanceServer;
    QString m_projectFile;
    QString m_localFolder;
    int m_exitCode = 0;
    bool m_skipUserConfig = false;
    bool m_askForProject = false;
    bool m_projectChoiceAllowed = false;
    bool m_orderingOff = false;
    bool m_navigating = false;
    bool m_startupStopped = false;
    bool m_recordHistory = true;
    bool m_deleteLocalFolder = true;
    bool m_cdStart = false;
    bool m_terminating = false;
    bool m_pluginApiStarted = false;
};
