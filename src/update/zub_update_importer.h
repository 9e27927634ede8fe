#pragma once

// The update import engine: it fetches the update list of the configured
// update source, tells which updates apply to this catalogue and which are
// installed already, and for the numbers chosen downloads each update
// package, checks its signed manifest, unpacks it into a private folder and
// runs the step of its kind: data import into the catalogue database, price
// import, configuration update, program update hand-over, or a step that a
// derived engine adds. Around every package it asks the plug-ins for consent
// and tells them what was done; it records installed updates, keeps the
// update report of each package, rebuilds the search index when the data
// changed, and hands over to the external updater when a program update was
// prepared.
//
// It has no window: the update managers create it, set Config, Database,
// PluginManager, ProgressBar and the events, call PrepareFolders, then
// CheckForUpdates, CollectApplicableUpdates, ComputeKindsOf and Run. All of
// it runs on the user-interface thread; long steps pump messages and report
// through the events, so a cancel button stays usable (Cancel).
//
// One update is all or nothing: the tables of a data update are imported in
// one transaction that is rolled back when any table fails, and only then is
// the update left unrecorded.

#include "foundation/core/zub_progress.h"
#include "update/zub_update_list.h"
#include "update/zub_web_client.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// The line of stars that sets a notice apart in the update log.
inline const QString UpdateLogStars = QString(54, u'*');

class TAPIPluginManager;
class TImportXMLToTable;
class TZubConfig;
class TZubDbsBase;

// The kinds of update, one bit per kind letter.
enum TZubUpdateKind : quint8 {
    ukData = 1, // "D"
    ukPrice = 2, // "P"
    ukSync = 4, // "K": plug-in synchronisation
    ukProgram = 8, // "A"
    ukConfig = 16, // "C"
    ukCustom = 32, // "U": a step of a derived engine
};
// The bit of a kind letter; 0 for another letter.
quint8 UpdateKindBit(const QString &letter);

// The price import of a price update package: the price file, the log file,
// keep prices without country (VIEWER\Preis\AltePreisDatei), fill empty
// prices; true on success. The price import lives with the windows of the
// data exchange, which register it at start-up; without it a price update
// fails with an error line.
using TPriceUpdateImport = std::function<bool(
    const QString &priceFile, const QString &logFile, bool keepOldPrices, bool fillPrices)>;
void SetPriceUpdateImport(TPriceUpdateImport import);

// Shows the update reports of the numbers: the report window of the update
// managers registers it. A run that was not aborted and holds a data update
// calls it when BROVAN\Update\UpdateReport\Enabled is set (default off).
using TUpdateReportsDisplay = std::function<void(TZubConfig &config, const QStringList &numbers)>;
void SetUpdateReportsDisplay(TUpdateReportsDisplay display);

// The plain-HTTP and anonymous-FTP update sources the user agreed to use.
inline constexpr QStringView PlainSourceConsentKey = u"USER\\Update\\PlainSourceConsent";

class TZubStandardUpdateImporter : public QObject
{
    Q_OBJECT

public:
    // The attempts of a download and unpack before the update fails.
    static constexpr int MaxDownloadAttempts = 6;
    // The extra parameter the engine hands to the program updater.
    static constexpr QStringView ExtraParameter = u"EXTPARAM";

    explicit TZubStandardUpdateImporter(QObject *owner = nullptr);
    ~TZubStandardUpdateImporter() override;

    // --- set by the owner before use (none owned) -------------------------------
    TZubConfig *Config = nullptr;
    TZubDbsBase *Database = nullptr;
    TAPIPluginManager *PluginManager = nullptr;
    IQKProgressBar *ProgressBar = nullptr;
    // When not empty, every file comes from this folder (file protocol).
    QString OfflineFolder;
    // Automatic update (told to the plug-ins as "UpdateCmdAuto").
    bool AutoMode = false;
    // Use the update.txt already in ImportFolder.
    bool SkipListDownload = false;
    // Every message that would be a message box goes to OnLog instead.
    bool Silent = false;
    // Cookies of the transfer: "name=value" pairs separated by ";".
    QString Cookies;
    // When set at the end of a run, the program restarts itself.
    bool RestartRequired = false;

    // --- events --------------------------------------------------------------------
    // Progress of the current transfer, unpacking, table import and structure
    // update; setting abort stops that step.
    TAbbruchCallBackFunc2 OnProgress;
    // A second listener of table-import and full-text progress.
    TAbbruchCallBackFunc2 OnProgress2;
    // Every line of the update log: text, kind (0 information, 1 warning,
    // 2 error), raw flag.
    std::function<void(const QString &text, int kind, bool raw)> OnLog;
    // The user cancelled a transfer in the transfer dialog.
    std::function<void(TZubStandardUpdateImporter *sender)> OnCancel;
    // Around every update (and "SEARCHINDEX" around the index rebuild); the
    // two pairs are raised one after the other.
    std::function<void(TZubStandardUpdateImporter *sender, const QString &number)> OnUpdateStart;
    std::function<void(TZubStandardUpdateImporter *sender, const QString &number)> OnUpdateEnd;
    std::function<void(TZubStandardUpdateImporter *sender, const QString &number)> OnUpdateStart2;
    std::function<void(TZubStandardUpdateImporter *sender, const QString &number)> OnUpdateEnd2;
    // Progress over the tables of a data or structure update (kind 1).
    std::function<void(int kind, int position, int count)> OnOverallProgress;
    // Progress of the search index rebuild.
    std::function<void(bool &abort, int position, const QString &message, int maximum)>
        OnIndexProgress;
    // The program is to close (after a restart was started); when unset the
    // application is asked to quit.
    std::function<void()> OnCloseProgram;

    // --- state ---------------------------------------------------------------------
    bool TransferFailed = false;
    // A data or price update changed the catalogue: the main window reopens
    // the database and its pages.
    bool CatalogChanged = false;
    bool SearchIndexUsed = false;
    // A program update waits in the updater folder: the run ended after it.
    bool ProgramUpdatePending = false;
    // The abort flag of the run: no further update starts once it is set.
    bool Aborted = false;
    quint8 Kinds = 0;
    // Error lines since the last check.
    int ErrorCount = 0;
    // VIEWER\Kennung; "XLV" accepts every catalogue.
    QString CatalogIdentifier;
    // <catalogue user folder>/Import: where packages are downloaded and
    // unpacked (a folder only the user may enter).
    QString ImportFolder;
    QString DocumentFolder;
    QStringList InstalledUpdates;
    // Why the last update list read was refused (empty when it was not).
    QString ListRefusal;

    TZubUpdates &Updates() { return m_updates; }
    TQKWebClient &WebClient() { return m_webClient; }

    bool HasDataUpdate() const { return Kinds & ukData; }
    bool HasPriceUpdate() const { return Kinds & ukPrice; }
    bool HasSyncUpdate() const { return Kinds & ukSync; }
    bool HasProgramUpdate() const { return Kinds & ukProgram; }
    bool HasConfigUpdate() const { return Kinds & ukConfig; }
    bool HasCustomUpdate() const { return Kinds & ukCustom; }

    // --- the operations --------------------------------------------------------------
    // ImportFolder and DocumentFolder (created when missing) and the
    // catalogue identifier from the configuration.
    virtual void PrepareFolders();
    // Fetches and loads the update list; listValid tells whether it could be
    // read. The result is whether it was fetched.
    virtual bool CheckForUpdates(bool &listValid);
    // Adds the number of every applicable entry, in list order.
    virtual void CollectApplicableUpdates(QStringList &list);
    void ComputeKinds();
    void ComputeKindsOf(const QStringList &numbers);
    // Imports the listed updates in list order; false (the flags and events
    // tell the outcome).
    bool Run(const QStringList &numbers);
    // Sets Aborted and stops the running transfer.
    void Cancel();

    bool IsApplicable(TZubUpdateItem &item);
    bool MatchesCatalog(const TZubUpdateItem &item) const;
    // The plug-ins' "LastUpdateNumber": the entry must be newer, compared
    // in natural order ("10" after "9").
    bool IsNewerThanLastNumber(const TZubUpdateItem &item);
    // Adds the number to the installed updates and stores them.
    void RecordInstalled(const QString &number);
    // Silent: a log line; else a message box (kind 2 an error box).
    void ShowMessage(const QString &text, int kind);
    void SynchronizePlugins();
    // Starts the program again with its parameters and closes this one.
    void Restart();
    int GetRunState() const { return m_runState; }

    // --- configuration update (kind "C") --------------------------------------------------
    // Merges <packageFolder>/Zub.qkk into the project file Zub.qkk beside
    // the open one and copies the package's other files there; tables whose
    // description changed are rebuilt. True when the project file was
    // updated and the structure update, where one was needed, succeeded.
    bool UpdateConfiguration(TZubConfig &config, const QString &packageFolder,
        QStringList &messages, const QString &updateNumber);

    // --- program update (kind "A") ---------------------------------------------------------
    // Fills the updater folder and writes zq_update.ini; true when the
    // updater is in the folder afterwards.
    bool PrepareProgramUpdate(TZubConfig &config, const QString &packageFolder,
        const QString &extraParameter, const QString &updateNumber, QStringList &messages);
    // Starts the updater of the updater folder with the ini file as its only
    // argument, after its signature was verified; failure texts go to
    // messages.
    bool StartUpdater(TZubConfig &config, const QString &packageFolder,
        const QString &extraParameter, QStringList &messages, const QString &updateNumber);

protected:
    // The derived engines' slots.
    virtual bool ClearFolder(int kind, const QString &folder);
    virtual void Log(const QString &text, int kind);
    virtual void TransferError(int code, const QString &text);
    virtual void TransferProgress(
        bool &abort, int position, int kind, const QString &message, int maximum);
    virtual bool ImportProgramUpdate(TZubUpdateItem &item, const QString &folder);
    virtual bool ImportCustomUpdate(TZubUpdateItem &item, const QString &folder);
    virtual bool StartProgramUpdate(TZubUpdateItem &item, const QString &folder);
    virtual void BeforeRun(const QStringList &numbers);
    virtual void AfterRun(const QStringList &numbers);
    virtual bool CheckPackage(TZubUpdateItem &item, const QString &folder, QStringList &messages);
    virtual std::unique_ptr<TImportXMLToTable> CreateTableImporter();
    virtual void OverallProgress(int position, int count);
    virtual void AfterUnzip();
    virtual void AfterLoadUpdateList();
    // Downloads the file of the source into the import folder; maxBytes
    // (when not -1) bounds it.
    virtual bool DownloadFile(const QString &name, qint64 maxBytes = -1);
    virtual bool LoadUpdateList(const QString &fileName);

    virtual bool ImportDataUpdate(TZubUpdateItem &item, const QString &folder);
    virtual bool ImportPriceUpdate(TZubUpdateItem &item, const QString &folder);
    virtual bool ImportConfigUpdate(TZubUpdateItem &item, const QString &folder);
    // The plug-ins' answer to a parameter (empty without plug-ins), and a
    // parameter handed to them.
    virtual QString GetPluginParam(const QString &name);
    virtual void SetPluginParam(const QString &name, const QString &value);
    // Starts the program's own file with the arguments and closes this
    // instance; else shows the error text.
    virtual bool StartProgram(
        const QString &verb, const QStringList &arguments, const QString &errorText);

    // One package unpacked after its signed manifest was checked; the
    // search index rebuilt after data updates. The update manager of update
    // mode 0 runs them itself.
    bool Unpack(const QString &zipFile, const QString &folder);
    void RebuildSearchIndex();

    int m_runState = 0;

private:
    void ApplyConnection();
    // A source without encryption is used only once the user agreed, the
    // first time it is used; the answer is kept per source.
    bool ConsentToSource();
    void ApplyPluginProxy();
    bool DownloadUpdateList();
    bool DownloadAndUnpack(TZubUpdateItem &item, QString &folder, QString &zipFile);
    bool ImportUpdate(TZubUpdateItem &item, const QString &folder);
    void CopyUpdateReport(const QString &number, const QString &folder);
    // The run's log lines as <ImportFolder>/update.log.
    void WriteRunLog();
    void LogLines(const QStringList &lines, int kind);
    void Progress(bool &abort, int position, int kind, const QString &message, int maximum);
    void TransferFileDone();
    void TransferUrlNotFound(const QString &url);
    void TransferCancelled();
    void CheckCertificate(
        const QStringList &subject, const QStringList &issuer, const QString &status, bool &accept);

    TZubUpdates m_updates;
    TQKWebClient m_webClient;
    QStringList m_runLog;
};
