/*
 * Runs the update window: a check fetches the update list and fills the grid, and a start takes
 * the checked rows through selection check, download, verification, unpacking and import. The
 * window drives an import engine that it creates on first need and feeds with its own log and
 * progress handlers. Aborted is the flag the phases share: a cancel or a failed step sets it, and
 * later phases test it before they begin. The start button depends on the list file, ListLoaded
 * and the checked rows, so code that changes one of them calls UpdateStartButton afterwards.
 */
#include "update/widgets/zub_update_manager.h"

#include "update/widgets/zub_update_report_forms.h"
#include "update/update_logging.h"
#include "update/zub_update_importer.h"
#include "update/zub_update_list.h"
#include "update/zub_installed_updates.h"
#include "update/zub_update_signing.h"

#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"
#include "plugins/zub_plugin_manager.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_message_boxes.h"
#include "ui/widgets/zub_progress_bar.h"
#include "ui/zub_translate.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSaveFile>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

// Lies in the range Qt leaves to programs, from QEvent::User (1000) to QEvent::MaxUser (65535):
// 1000 + 1829 = 2829.
constexpr QEvent::Type ManagerAutoStartEvent = QEvent::Type(QEvent::User + 0x725);

// Translates first, while the text still has its placeholder, and then puts the same value in
// place of every %s. A text with two different values needs its own replacement, as in Download.
QString Format(const QString &marked, const QString &value)
{
    return TranslateW(marked).replace(u"%s"_s, value);
}

// The message list of the last run in the import folder.
constexpr QStringView RunLogName = u"update.log";

// "/srv/updates/import/…" shortened for the log line of a download.
QString Shortened(const QString &path)
{
    // Keeps 20 characters: "/srv/updates/import/2024" becomes "/srv/updates/import/...". A path of
    // exactly 20 characters stays whole.
    return path.size() > 20 ? path.left(20) + u"..."_s : path;
}

} // namespace

// The steps of the update import engine this window runs itself: one data
// package (all tables in one transaction, then its full-text index) and one
// price package.
class TFormupdateManager::TSteps : public TZubStandardUpdateImporter
{
public:
    using TZubStandardUpdateImporter::ImportDataUpdate;
    using TZubStandardUpdateImporter::ImportPriceUpdate;
    using TZubStandardUpdateImporter::RebuildSearchIndex;
    using TZubStandardUpdateImporter::Unpack;
};

TFormupdateManager::TFormupdateManager(QWidget *owner)
    : TZubUpdateManagerBase(owner)
{
    setObjectName(u"FormupdateManager"_s);
    // The base class must have given the group box a QVBoxLayout. With another layout the cast
    // yields null, and insertWidget below would dereference it.
    auto *group = qobject_cast<QVBoxLayout *>(GB_update->layout());
    lb_Update = new QLabel(u"!!Installierte bzw. verfügbare Updates"_s, GB_update);
    lb_Update->setObjectName(u"lb_Update"_s);
    GB_update->setTitle(QString());
    group->insertWidget(0, lb_Update);
    group->addWidget(lbxMeldung);
    auto *row = new QHBoxLayout;
    btn_Checkupdates = new QPushButton(u"!!Auf Updates prüfen"_s, GB_update);
    btn_Checkupdates->setObjectName(u"btn_Checkupdates"_s);
    BtnDownloadConfig = new QPushButton(u"!!Konfiguration Download"_s, GB_update);
    BtnDownloadConfig->setObjectName(u"BtnDownloadConfig"_s);
    row->addWidget(btn_Checkupdates);
    row->addWidget(BtnDownloadConfig);
    row->addStretch();
    group->addLayout(row);
    WebStatus = new QStatusBar(MainPanel());
    WebStatus->setObjectName(u"WebStatus"_s);
    WebStatus->setSizeGripEnabled(false);
    Progress = new TQKProgressBar(WebStatus);
    Progress->setObjectName(u"Progress"_s);
    Progress->hide();
    WebStatus->addPermanentWidget(Progress, 1);
    MainLayout()->addWidget(WebStatus);
    connect(btn_Checkupdates, &QPushButton::clicked, this, [this] { btn_CheckupdatesClick(); });
    connect(BtnDownloadConfig, &QPushButton::clicked, this, [this] { BtnDownloadConfigClick(); });
    ButtonPanel->SetOnClickSchliessen([this](QObject *) { btnCloseClick(); });
    ButtonPanel->SetOnClickStarten([this](QObject *) { btnStartUpdClick(); });
    ButtonPanel->SetOnClickEnde([this](QObject *) { BtnBreakClick(); });
    InitForm();
    // There is no engine yet, so this leaves the start button disabled.
    UpdateStartButton();
}

// Defined here because the unique_ptr needs the complete TSteps to delete it, and the header just
// declares that class.
TFormupdateManager::~TFormupdateManager() = default;

// Null until PrepareEngine has run, which happens at the first show or the first check.
TZubStandardUpdateImporter *TFormupdateManager::Engine() const
{
    return m_engine.get();
}

QString TFormupdateManager::ImportFolder() const
{
    return m_engine ? m_engine->ImportFolder : QString();
}

void TFormupdateManager::showEvent(QShowEvent *event)
{
    TZubUpdateManagerBase::showEvent(event);
    if (!m_engine)
        PrepareEngine();
    UpdateStartButton();
    // Posted rather than called, so the show event ends before a check with its transfer begins.
    // Showing the window twice may post two events; customEvent acts on the first.
    if (!Started)
        QCoreApplication::postEvent(this, new QEvent(ManagerAutoStartEvent));
}

void TFormupdateManager::customEvent(QEvent *event)
{
    if (event->type() != ManagerAutoStartEvent) {
        TZubUpdateManagerBase::customEvent(event);
        return;
    }
    if (Started)
        return;
    // Set before the work, because the progress handler runs the event loop and a second start
    // event could arrive in the middle of the check.
    Started = true;
    if (Mode == ManagerModeCheck) {
        btn_CheckupdatesClick();
    } else if (Mode == ManagerModeAuto) {
        // No result is needed between the two calls: btnStartUpdClick returns by itself when no
        // list has been loaded.
        btn_CheckupdatesClick();
        btnStartUpdClick();
    }
}

// Replaces the engine, so the callers test for null first. Mode is read here once for AutoMode and
// must be set before the window is shown.
void TFormupdateManager::PrepareEngine()
{
    m_engine = std::make_unique<TSteps>();
    TZubConfig &config = *GetConfig();
    m_engine->Config = &config;
    m_engine->Database = GetDbs();
    m_engine->PluginManager = GetApiPluginManagerOrNil();
    m_engine->ProgressBar = Progress;
    m_engine->AutoMode = Mode == ManagerModeAuto;
    m_engine->OnLog = [this](const QString &text, int kind, bool) { Log(text, kind); };
    m_engine->OnProgress
        = [this](bool &abort, int position, int kind, const QString &message, int maximum) {
              if (position != 0)
                  Progress->show();
              // the table import reports every row: every seventh is enough
              if (position % 7 == 0 || position == maximum) {
                  if (!message.isEmpty())
                      Log(TranslateW(message), kind);
                  Progress->SetMax(maximum);
                  Progress->SetPosition(position);
                  // Lets a click on the abort button through during a long import. It sets
                  // Aborted, which the test below hands to the engine in the same call.
                  QCoreApplication::processEvents();
              }
              // Stands outside the filter, so an abort reaches the engine at the next report and
              // not up to seven rows later.
              if (Aborted)
                  abort = true;
          };
    m_engine->PrepareFolders();
    PrepareMarks();
    ShowZipSize = config.ReadBool(u"BROVAN\\Update\\UpdateShowZipSize"_s, false);
}

void TFormupdateManager::SetStatus(const QString &text)
{
    WebStatus->showMessage(text);
}

void TFormupdateManager::Log(const QString &text, int kind)
{
    AddMessage(text, kind);
}

// The file is tested as well as ListLoaded because a finished run may delete the list:
// CleanImportFolder removes it unless USER\Update\KeepFiles is set. The start then stays disabled
// until the next check.
void TFormupdateManager::UpdateStartButton()
{
    const bool listThere = m_engine
        && QFileInfo::exists(QDir(m_engine->ImportFolder).filePath(UpdateListFileName.toString()));
    if (TQKControlButton *start = ButtonPanel->GetButton(btStarten))
        start->setEnabled(listThere && ListLoaded && AnyChecked());
}

void TFormupdateManager::CheckChanged()
{
    // the kinds stay those of the whole list
    UpdateStartButton();
}

void TFormupdateManager::btn_CheckupdatesClick()
{
    if (!m_engine)
        PrepareEngine();
    // the abort of an earlier run is over: it must not stop this check's
    // transfer
    Aborted = false;
    lbxMeldung->clear();
    ClearGrid();
    btn_Checkupdates->setEnabled(false);
    // Enables the button again on every way out, an exception included.
    const auto enable = qScopeGuard([this] { btn_Checkupdates->setEnabled(true); });
    bool listValid = false;
    const bool fetched = m_engine->CheckForUpdates(listValid);
    const QString list = QDir(m_engine->ImportFolder).filePath(UpdateListFileName.toString());
    // A finished transfer alone is not enough: the engine must also find the list valid, and the
    // file must be there.
    if (fetched && listValid && QFileInfo::exists(list)) {
        ListLoaded = true;
        FillGrid();
    }
    UpdateStartButton();
    // The answer is ignored here; btnStartUpdClick is the place that stops on it.
    RefusedOnReadOnlyCatalogue();
}

// Shows the applicable updates of the loaded list. False means the grid stayed empty and the user
// was told so.
bool TFormupdateManager::FillGrid()
{
    ClearGrid();
    TZubUpdates &updates = m_engine->Updates();
    const QStringList kinds { u"D"_s, u"P"_s, u"K"_s };
    for (int i = 0; i < updates.Count(); ++i) {
        TZubUpdateItem &item = updates.Items(i);
        if (m_engine->IsApplicable(item))
            AddRow(item, ShowZipSize, kinds);
    }
    MarkInstalledRows(m_engine->InstalledUpdates, false, true);
    if (RowCount() > 0)
        return true;
    MessageBoxEx(BuildNoUpdateMessage(m_engine->HasDataUpdate(), m_engine->HasPriceUpdate()),
        mtInformation, { mbOK }, this, mbOK);
    CatalogChanged = true;
    return false;
}

void TFormupdateManager::SetBusy(bool busy)
{
    btn_Checkupdates->setEnabled(!busy);
    BtnDownloadConfig->setEnabled(!busy);
    // On the way back this enables the start button whatever is checked, so UpdateStartButton has
    // to follow SetBusy(false).
    if (TQKControlButton *start = ButtonPanel->GetButton(btStarten))
        start->setEnabled(!busy);
    ButtonPanel->SetButtonVisible(btEnde, busy);
}

void TFormupdateManager::btnStartUpdClick()
{
    if (RefusedOnReadOnlyCatalogue())
        return;
    if (!m_engine || !ListLoaded)
        return;
    SetBusy(true);
    // Runs on every exit, also after a refusal inside RunSelected. The order matters: SetBusy
    // enables the start button, then UpdateStartButton sets its real state.
    const auto idle = qScopeGuard([this] {
        SetBusy(false);
        UpdateStartButton();
    });
    // An abort from an earlier run would otherwise make RunSelected skip every phase.
    Aborted = false;
    lbxMeldung->clear();
    StoreMarksSetting();
    if (m_engine->HasDataUpdate() || m_engine->HasPriceUpdate())
        RunSelected();
    if (m_engine->HasSyncUpdate())
        m_engine->SynchronizePlugins();
}

// Just reports the refusal; the caller has to return by itself. The box has its own text because
// an empty selection is logged as a fact but shown as a request.
void TFormupdateManager::Refuse(const QString &text, const QString &status, const QString &box)
{
    SetStatus(status);
    Log(text, 2);
    Log(TranslateW(u"!!Abbruch!"_s), 2);
    MessageBoxEx(box, mtInformation, { mbOK }, this, mbOK);
}

// Runs the checked rows phase by phase, so the import starts after every package has been
// transferred, verified and unpacked. A refusal before the download returns at once, with no file
// touched and no log written. Later errors set Aborted, and the run still reaches the closing
// lines and WriteLog.
void TFormupdateManager::RunSelected()
{
    QString refusal;
    if (!CheckSelection(m_engine->Updates(), m_engine->InstalledUpdates, m_engine->HasDataUpdate(),
            m_engine->HasPriceUpdate(), refusal)) {
        Refuse(refusal, refusal, refusal);
        return;
    }
    Log(TranslateW(u"!!Aktualisierung gestartet!"_s), 0);
    // one job per package: rows that share a package share its job
    QStringList zips;
    QMap<QString, QStringList> numbersOfZip;
    TZubUpdates &updates = m_engine->Updates();
    for (const QString &number : CheckedNumbers()) {
        const int index = updates.IndexOf(number);
        if (index < 0)
            continue;
        // an older update, or one installed already, only where its signed
        // row allows it
        const QString replay = ReplayRefusal(*GetConfig(), updates.Items(index));
        // One refused row ends the whole run, even when other checked rows would be accepted.
        if (!replay.isEmpty()) {
            Refuse(replay, replay, replay);
            return;
        }
        const QString zip = updates.Items(index).GetZipFileName();
        if (zip.isEmpty())
            continue;
        // Lower case makes the key independent of spelling. If rows 101 and 102 name "A.zip" and
        // "a.zip", zips holds "A.zip" once and the key "a.zip" holds both numbers.
        const QString key = zip.toLower();
        if (!numbersOfZip.contains(key))
            zips += zip;
        numbersOfZip[key] += number;
    }
    if (zips.isEmpty()) {
        const QString none = TranslateW(u"!!Keine Aktualisierung gewählt!"_s);
        Refuse(none, none, TranslateW(u"!!Bitte wählen Sie eine Aktualisierung aus"_s));
        return;
    }
    // Cleared after the refusals above, so a refused start leaves UpdateFolders with the result of
    // the run before.
    m_folders.clear();
    QMap<QString, QStringList> unpack;
    // a failed transfer shows in the missing packages below
    Download(zips);
    // The flag can already be set here: the transfer's cancel handler calls BtnBreakClick.
    if (!Aborted) {
        const QString import = m_engine->ImportFolder;
        for (const QString &zip : std::as_const(zips)) {
            QString refusal;
            const QString path = TryResolveUpdateName(zip, import, &refusal);
            if (path.isEmpty()) {
                Log(refusal, 2);
                // The loop goes on after an error, so one run logs the problems of all its
                // packages. Aborted keeps the unpacking from starting afterwards.
                Aborted = true;
                continue;
            }
            if (!QFileInfo(path).isFile()) {
                Log(Format(u"!!Datei %s nicht auf dem Server gefunden"_s, zip), 2);
                Aborted = true;
                continue;
            }
            for (const QString &number : numbersOfZip.value(zip.toLower())) {
                // the package is the one the vendor signed for this row
                const int index = updates.IndexOf(number);
                // Done for each row, since rows that share a package each bring their own signed
                // data. It comes before the folder is prepared, so a package that fails does not
                // cost the row its existing folder content.
                if (index < 0 || !VerifyPackageOfRow(updates.Items(index), path, &refusal)) {
                    Log(index < 0 ? UpdateNameRefusal(number) : refusal, 2);
                    Aborted = true;
                    continue;
                }
                const QString folder = TryResolveUpdateName(number, import, &refusal);
                if (folder.isEmpty()) {
                    Log(refusal, 2);
                    Aborted = true;
                    continue;
                }
                // Files left by an earlier run must not mix with the new package.
                // CleanImportFolder acts when the folder holds an .xml or .txt file.
                if (QFileInfo(folder).isDir()) {
                    Log(Format(u"!!Inhalt von Verzeichnis %s wurde gelöscht"_s, folder), 0);
                    CleanImportFolder(folder);
                } else if (QDir().mkpath(folder)) {
                    Log(Format(u"!!Verzeichnis %s angelegt"_s, folder), 0);
                } else {
                    Log(Format(u"!!Verzeichnis %s konnte nicht angelegt werden"_s, folder), 2);
                    Aborted = true;
                }
                // Also reached when the folder could not be made; Aborted then keeps UnpackAll and
                // the import from using the entry.
                m_folders.insert(number, folder);
                // Grouped by package: two rows that share a zip give one key with two folders, and
                // UnpackAll unpacks the zip into each.
                unpack[path] += folder;
            }
        }
    }
    if (!Aborted)
        UnpackAll(unpack);
    TAPIPluginManager *plugins = m_engine->PluginManager;
    // The engine may have no plug-in manager, hence the null test. The plug-ins see the unpacked
    // folders before the import reads them.
    if (!Aborted && plugins != nullptr) {
        for (const QString &folder : std::as_const(m_folders)) {
            QStringList lines;
            plugins->AfterUnpackUpdate(folder, &lines);
            for (const QString &line : std::as_const(lines))
                Log(line, 1);
        }
    }
    // Provisional: the abort branch below replaces it.
    SetStatus(TranslateW(u"!!OK"_s));
    bool allIn = true;
    if (!Aborted) {
        allIn = ImportAll();
        // The plug-ins are called for every folder, also when ImportAll reports a failed package.
        if (plugins != nullptr) {
            for (const QString &folder : std::as_const(m_folders)) {
                QStringList lines;
                plugins->AfterUpdateImport(folder, &lines);
                for (const QString &line : std::as_const(lines))
                    Log(line, 1);
            }
        }
    }
    // a package that failed ends the run as aborted, not as finished
    if (Aborted || !allIn) {
        Log(u" "_s, 0);
        Log(UpdateLogStars, 0);
        Log(TranslateW(u"!!Abbruch!"_s), 2);
        Log(UpdateLogStars, 0);
        Log(u" "_s, 0);
        SetStatus(TranslateW(u"!!Abbruch"_s));
    } else {
        Log(UpdateLogStars, 0);
        Log(TranslateW(u"!!Import beendet!"_s), 0);
        Log(UpdateLogStars, 0);
        Log(u" "_s, 0);
        // the reports go into the user's store before the unpacked folders go
        if (GetConfig()->ReadBool(u"BROVAN\\Update\\UpdateReport\\Enabled"_s, false))
            ShowUpdateReports(this, &m_folders);
        // After an abort the files stay for now; they go when the window closes, through done().
        CleanImportFolder(m_engine->ImportFolder);
    }
    // Comes last, so the closing lines of either outcome are in the file, and after the clean-up,
    // which may have run just before.
    WriteLog();
}

void TFormupdateManager::Download(const QStringList &zips)
{
    TQKWebClient &client = m_engine->WebClient();
    client.LocalFolder = m_engine->ImportFolder;
    client.Items.Clear();
    for (const QString &zip : zips) {
        QString refusal;
        const QString local = TryResolveUpdateName(zip, m_engine->ImportFolder, &refusal);
        if (local.isEmpty()) {
            Log(refusal, 2);
            continue;
        }
        // An old copy must go first: RunSelected recognises a failed transfer by the missing file
        // and would otherwise go on with the package of an earlier run.
        QFile::remove(local);
        // bounded by the size its signed row gives
        qint64 maxBytes = -1;
        TZubUpdates &updates = m_engine->Updates();
        // Takes the first size that is not negative among the rows naming this zip: with -1 and
        // then 5000 the bound is 5000. It stays -1 when no row gives one.
        for (int i = 0; i < updates.Count() && maxBytes < 0; ++i) {
            if (updates.Items(i).GetZipFileName().compare(zip, Qt::CaseInsensitive) == 0)
                maxBytes = updates.Items(i).SignedSize;
        }
        client.AddJob(zip, QString(), maxBytes);
    }
    // this window's lines and status for the transfer, the engine's after it
    const auto fileDone = client.OnFileDone;
    const auto cancel = client.OnCancelClick;
    // The client belongs to the engine and outlives this call, while the handler set below refers
    // to the local client reference. The guard puts the old handlers back on an exception too.
    const auto restore = qScopeGuard([&] {
        client.OnFileDone = fileDone;
        client.OnCancelClick = cancel;
    });
    client.OnFileDone = [this, &client](int index) {
        const QString path = QDir(client.LocalFolder)
                                 .filePath(QFileInfo(client.Items.Items(index).URL).fileName());
        QString line = TranslateW(u"!!Download %s %s"_s);
        // Each pass fills the first %s still left, so the folder goes in first and the file name
        // second. A translation with fewer placeholders just drops the rest.
        for (const QString &value :
            { Shortened(QFileInfo(path).absolutePath()), QFileInfo(path).fileName() }) {
            const qsizetype at = line.indexOf(u"%s"_s);
            if (at >= 0)
                line.replace(at, 2, value);
        }
        Log(line, 0);
        SetStatus(TranslateW(u"!!Download erfolgreich"_s));
    };
    client.OnCancelClick = [this] { BtnBreakClick(); };
    // Without a visible window the transfer runs with no progress dialog.
    client.WithProgressDlg = isVisible();
    m_engine->TransferFailed = false;
    client.Execute();
}

void TFormupdateManager::UnpackAll(const QMap<QString, QStringList> &zips)
{
    if (zips.isEmpty())
        return;
    SetStatus(TranslateW(u"!!Dateien werden entpackt"_s));
    Progress->show();
    // The break below leaves just the inner loop; the Aborted test here ends the outer one. So the
    // first package that fails stops the unpacking.
    for (auto it = zips.cbegin(); it != zips.cend() && !Aborted; ++it) {
        // each package into the folder of every update that names it
        for (const QString &folder : it.value()) {
            Progress->SetPosition(0);
            // The engine's flag is separate from the window's and is cleared for each package, so
            // the test after Unpack sees what happened during this one.
            m_engine->Aborted = false;
            if (!m_engine->Unpack(it.key(), folder) || m_engine->Aborted) {
                Aborted = true;
                break;
            }
        }
    }
    SetStatus(TranslateW(Aborted ? u"!!Fehler beim Entpacken"_s : u"!!Dateien wurden entpackt"_s));
    Progress->hide();
}

bool TFormupdateManager::ImportAll()
{
    bool allIn = true;
    TZubUpdates &updates = m_engine->Updates();
    QStringList numbers = m_folders.keys();
    // The map gives its keys in string order, where "10" stands before "9". The import takes the
    // packages in the order SortNatural makes.
    zubupdate::SortNatural(numbers);
    m_engine->Aborted = false;
    // the data first, then the prices
    for (const QString &kind : { u"D"_s, u"P"_s }) {
        for (const QString &number : std::as_const(numbers)) {
            const int index = updates.IndexOf(number);
            // Each pass takes the numbers of its own kind and leaves the others, so a mixed
            // selection is walked twice and a number is imported in one of the passes.
            if (index < 0 || updates.Items(index).UpdateType != kind)
                continue;
            TZubUpdateItem &item = updates.Items(index);
            if (kind == u"D"_s) {
                if (Aborted)
                    break;
                // A package that failed or was stopped may have left the flag set, and the next
                // one has to start without it.
                m_engine->Aborted = false;
                // one package is all or nothing; a failed one leaves the next to run
                if (m_engine->ImportDataUpdate(item, m_folders.value(number)))
                    CatalogChanged = true;
                else
                    allIn = false;
            } else {
                if (!m_engine->ImportPriceUpdate(item, m_folders.value(number)))
                    allIn = false;
                CatalogChanged = true;
            }
            // Done after every package, so the grid shows the state while the rest is still
            // running.
            MarkInstalledRows(m_engine->InstalledUpdates, false, false);
        }
    }
    // Once after all packages instead of once per package.
    if (m_engine->SearchIndexUsed && !Aborted)
        m_engine->RebuildSearchIndex();
    Aborted = false;
    Progress->hide();
    return allIn;
}

void TFormupdateManager::WriteLog()
{
    const QString folder = m_engine->ImportFolder;
    // The folder may be missing, and QSaveFile does not create it.
    QDir().mkpath(folder);
    // QSaveFile writes to a temporary file and replaces the target at commit, so a failed write
    // leaves the log of the run before intact.
    QSaveFile file(QDir(folder).filePath(RunLogName.toString()));
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcUpdate).noquote() << "update.log cannot be written:" << file.fileName();
        return;
    }
    // Every line ends with CR LF, the last one too: messages "a" and "b" give "a\r\nb\r\n".
    const QString text = Messages().join(u"\r\n"_s) + u"\r\n"_s;
    file.write(text.toUtf8());
    // Also catches an error of the write above, whose result is not tested: commit returns false
    // after one.
    if (!file.commit())
        qCWarning(lcUpdate).noquote() << "update.log cannot be written:" << file.fileName();
}

void TFormupdateManager::CleanImportFolder(const QString &folder)
{
    // An empty path must stop here, because QDir takes it as the current directory.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    QStringList files;
    bool holdsData = false;
    // The list is complete before the first deletion, so the iterator does not walk a tree that is
    // changing. Hidden files are included, as one left behind would keep its folder from being
    // removed.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        files += file;
        const QString suffix = QFileInfo(file).suffix().toLower();
        holdsData = holdsData || suffix == u"xml"_s || suffix == u"txt"_s;
    }
    // Protects a folder that holds no update data: one with just a zip and update.log is left as
    // it is.
    if (!holdsData)
        return;
    const bool keep = GetConfig()->ReadBool(u"USER\\Update\\KeepFiles"_s, false);
    // the log of the last run stays for the user to read
    const QString runLog = QFileInfo(QDir(folder).filePath(RunLogName.toString())).absoluteFilePath();
    for (const QString &file : std::as_const(files)) {
        const QFileInfo info(file);
        // Compares the full path, so just the log directly in this folder is spared. An update.log
        // inside an update's sub-folder is deleted with the rest.
        if (info.absoluteFilePath() == runLog)
            continue;
        if (keep
            && (info.fileName().compare(UpdateListFileName, Qt::CaseInsensitive) == 0
                || info.suffix().compare(u"zip"_s, Qt::CaseInsensitive) == 0))
            continue;
        QFile::remove(file);
    }
    // the empty folders, deepest first; the folder itself stays
    QStringList folders;
    QDirIterator dirs(folder, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (dirs.hasNext())
        folders += dirs.next();
    // A sub-folder's path is longer than its parent's, so sorting by length is enough:
    // "/i/101/img" (10 characters) goes before "/i/101" (6).
    std::sort(folders.begin(), folders.end(),
        [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &sub : std::as_const(folders))
        QDir().rmdir(sub);
}

// Called by the abort button and by the cancel of a transfer. Aborted stops the loops of this
// window, and Cancel tells the engine, which may be in the middle of a step. Before the first show
// or check there is no engine.
void TFormupdateManager::BtnBreakClick()
{
    CatalogChanged = false;
    Aborted = true;
    if (m_engine)
        m_engine->Cancel();
    UpdateStartButton();
}

void TFormupdateManager::btnCloseClick()
{
    StoreMarksSetting();
    // Leads to done(), which cleans the import folder.
    accept();
}

void TFormupdateManager::BtnDownloadConfigClick()
{
    ShowDownloadConnection();
    lbxMeldung->clear();
    ClearGrid();
    // The loaded list may belong to the connection used before, so it is dropped whatever the
    // dialog's outcome, and a new check is needed before a start.
    ListLoaded = false;
    UpdateStartButton();
}

// QDialog sends accept, reject and the Escape key through here, so the import folder is cleaned
// whichever way the window closes. The engine is null if the window was never shown and no check
// ran.
void TFormupdateManager::done(int result)
{
    if (m_engine)
        CleanImportFolder(m_engine->ImportFolder);
    TZubUpdateManagerBase::done(result);
}

void ExecuteUpdateManagerMode0(
    QWidget *mainWindow, int mode, bool &catalogChanged, bool &marksChanged)
{
    TFormupdateManager form(mainWindow);
    // Must come before exec: the show event creates the engine from Mode and posts the automatic
    // start.
    form.Mode = mode;
    form.exec();
    // Read after exec has returned, while the form still exists. Both values are set however the
    // window was closed.
    catalogChanged = form.CatalogChanged;
    marksChanged = form.MarksChanged;
}
