/*
 * Runs the update window around an importer engine, from looking for updates to installing the
 * ticked ones. The first show creates the engine and posts an event that starts the automatic
 * modes; CheckUpdates fills the grid, each tick tells the engine which kinds are chosen, and the
 * start button leads through RunSelected into the engine's run. During that run the engine calls
 * back into the window for progress, log lines and the start and end of each update, and these
 * callbacks share the current tree node, the error and warning counts and the Cancelled flag.
 * ExecuteUpdateManager shows the window modally and hands its results to the caller.
 */
#include "update/widgets/zub_update_manager_new.h"

#include "update/widgets/zub_tree_xml_export.h"
#include "update/update_logging.h"
#include "update/zub_connection_config.h"
#include "update/zub_program_update.h"
#include "update/zub_update_importer.h"
#include "update/zub_update_list.h"

#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_command_line.h"
#include "foundation/text/zub_date_texts.h"
#include "plugins/zub_plugin_manager.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_file_dialogs.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/widgets/zub_message_boxes.h"
#include "ui/widgets/zub_progress_bar.h"
#include "ui/zub_interaction.h"
#include "ui/zub_pictures.h"
#include "ui/zub_translate.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace
{

// The private message that runs the automatic start once the window shows.
constexpr QEvent::Type NewManagerAutoStartEvent = QEvent::Type(QEvent::User + 0x725);

const QString UpdateSwitch = u"UPDATE:"_s;

// A static inside the function is built on first use, so the setter may be called during static
// initialization of other units. Empty by default, which RestartProgram takes as the sign to start
// a real process.
TProgramRestart &Restart()
{
    static TProgramRestart restart;
    return restart;
}

std::function<bool()> &ElevatedQuery()
{
    static std::function<bool()> query;
    return query;
}

} // namespace

void SetProgramRestart(TProgramRestart restart)
{
    Restart() = std::move(restart);
}

void SetProcessElevatedQuery(std::function<bool()> query)
{
    ElevatedQuery() = std::move(query);
}

// An installed query takes precedence; without one, an effective user id of 0 counts as elevated.
bool IsProcessElevated()
{
    if (ElevatedQuery())
        return ElevatedQuery()();
    return geteuid() == 0;
}

bool CanElevate()
{
    // a test that stands in for the restart stands in for pkexec too
    return Restart() || !QStandardPaths::findExecutable(u"pkexec"_s).isEmpty();
}

// True tells that a process was started. For the elevated case that process is pkexec itself,
// which asks for authorization only afterwards.
bool RestartProgram(bool elevated, const QStringList &arguments)
{
    if (Restart())
        return Restart()(elevated, arguments);
    const QString program = QCoreApplication::applicationFilePath();
    if (!elevated)
        return QProcess::startDetached(program, arguments);
    // every argument stays one argument of the elevated program
    return QProcess::startDetached(u"pkexec"_s, QStringList { program } + arguments);
}

TFormUpdateManagerNew::TFormUpdateManagerNew(QWidget *owner)
    : TZubUpdateManagerBase(owner)
{
    setObjectName(u"FormUpdateManagerNew"_s);
    auto *status = new QGroupBox(u"!!Status"_s, MainPanel());
    status->setObjectName(u"gbxStatus"_s);
    gbxStatus = status;
    auto *statusLayout = new QVBoxLayout(status);
    // The base class created the list under the main panel; adding it to this layout moves it into
    // the status box, where it shares the space with the tree. ShowTree shows one of the two at a
    // time.
    statusLayout->addWidget(lbxMeldung);
    PanelProgress = new QWidget(status);
    PanelProgress->setObjectName(u"PanelProgress"_s);
    auto *progress = new QGridLayout(PanelProgress);
    LbProgressAktuell = new QLabel(u"!!Fortschritt aktuell"_s, PanelProgress);
    LbProgressGesamt = new QLabel(u"!!Fortschritt gesamt"_s, PanelProgress);
    ProgressAktuell = new TQKProgressBar(PanelProgress);
    ProgressAktuell->setObjectName(u"ProgressAktuell"_s);
    ProgressGesamt = new TQKProgressBar(PanelProgress);
    ProgressGesamt->setObjectName(u"ProgressGesamt"_s);
    progress->addWidget(LbProgressAktuell, 0, 0);
    progress->addWidget(ProgressAktuell, 0, 1);
    progress->addWidget(LbProgressGesamt, 1, 0);
    progress->addWidget(ProgressGesamt, 1, 1);
    progress->setColumnStretch(1, 1);
    // SetBusy shows the progress panel for the length of a run.
    PanelProgress->hide();
    statusLayout->addWidget(PanelProgress);
    tree = new QTreeWidget(status);
    tree->setObjectName(u"tree"_s);
    tree->setColumnCount(3);
    tree->setHeaderLabels(
        { TranslateW(u"!!Update"_s), TranslateW(u"!!Fehler"_s), TranslateW(u"!!Warnungen"_s) });
    tree->header()->setSectionsClickable(false);
    tree->header()->resizeSection(0, ScaleToDpi(this, 520));
    tree->header()->resizeSection(1, ScaleToDpi(this, 80));
    tree->header()->resizeSection(2, ScaleToDpi(this, 80));
    tree->headerItem()->setTextAlignment(1, Qt::AlignCenter);
    tree->headerItem()->setTextAlignment(2, Qt::AlignCenter);
    tree->hide();
    statusLayout->addWidget(tree, 1);
    MainLayout()->addWidget(status, 1);

    ButtonPanel->AddCustomButton(u"btnCheckUpdate"_s, u"!!Auf Updates prüfen"_s, 150)->OnClick
        = [this](QObject *) { CheckUpdates(); };
    ButtonPanel->AddCustomButton(u"btnConfigDownload"_s, u"!!Konfiguration Download"_s, 150)
        ->OnClick
        = [this](QObject *) { ConfigureConnection(); };
    ButtonPanel->SetOnClickSchliessen([this](QObject *) { btnCloseClick(); });
    ButtonPanel->SetOnClickStarten([this](QObject *) { btnStartUpdClick(); });
    ButtonPanel->SetOnClickEnde([this](QObject *) { BtnBreakClick(); });
    InitForm();
}

TFormUpdateManagerNew::~TFormUpdateManagerNew() = default;

// The engine is made on the first show and kept for later ones. The automatic start goes through
// the event queue because CheckUpdates can open message boxes, which should come up over a window
// that has finished showing.
void TFormUpdateManagerNew::showEvent(QShowEvent *event)
{
    TZubUpdateManagerBase::showEvent(event);
    if (!m_engine)
        PrepareEngine();
    UpdateStartButton();
    if (!Started)
        QCoreApplication::postEvent(this, new QEvent(NewManagerAutoStartEvent));
}

void TFormUpdateManagerNew::customEvent(QEvent *event)
{
    if (event->type() == NewManagerAutoStartEvent) {
        // Two shows before the first event is handled would post two events; the second finds
        // Started set and does nothing.
        if (!Started)
            AutoStart();
        return;
    }
    TZubUpdateManagerBase::customEvent(event);
}

// The callbacks are connected before the engine does any work, so that messages from
// PrepareFolders already have somewhere to go. The configuration and the database are also set
// before that call.
void TFormUpdateManagerNew::PrepareEngine()
{
    m_engine = std::make_unique<TZubStandardUpdateImporter>();
    WireEngine();
    SetGridColumns();
    TZubConfig &config = *GetConfig();
    m_engine->Config = &config;
    m_engine->Database = GetDbs();
    // A plugin manager the engine already has is kept.
    if (m_engine->PluginManager == nullptr)
        m_engine->PluginManager = GetApiPluginManagerOrNil();
    m_engine->PrepareFolders();
    PrepareMarks();
}

// The callbacks capture this window, which also owns the engine. They run in the middle of the
// engine's work, so whatever they change, such as the current node or the counts, must be
// consistent after each call.
void TFormUpdateManagerNew::WireEngine()
{
    TZubStandardUpdateImporter &engine = *m_engine;
    engine.ProgressBar = ProgressAktuell;
    engine.OnLog = [this](const QString &text, int kind, bool) { EngineLog(text, kind); };
    engine.OnProgress
        = [this](bool &abort, int position, int kind, const QString &message, int maximum) {
              if (position != 0)
                  ProgressAktuell->setVisible(true);
              if (!message.isEmpty())
                  TreeLine(TranslateW(message), kind);
              ProgressAktuell->SetMax(maximum);
              ProgressAktuell->SetPosition(position);
              // The engine works in the window's own thread, so this call is what lets a click on
              // the end button reach BtnBreakClick during a run. Cancelled therefore has to be
              // read after it, not before.
              QCoreApplication::processEvents();
              if (Cancelled)
                  abort = true;
          };
    engine.OnIndexProgress = [this](
                                 bool &abort, int position, const QString &message, int maximum) {
        if (!message.isEmpty())
            TreeLine(TranslateW(message), 0);
        ProgressAktuell->SetMax(maximum);
        ProgressAktuell->SetPosition(position);
        QCoreApplication::processEvents();
        // Breaking off the search index needs a confirmation of its own. If the user answers no,
        // Cancelled goes back to false, abort becomes false with it and the index goes on; the
        // next progress call then does not ask again.
        if (Cancelled && !abort) {
            const int answer = MessageBoxEx(
                TranslateW(u"!!Möchten Sie die Erstellung des Suchindexes wirklich abbrechen?"_s)
                    + u"\r\n"_s
                    + TranslateW(
                        u"!!Dies hat Auswirkungen auf die Suchgeschwindigkeit im Katalog."_s),
                mtConfirmation, mbYesNo, this, mbNo);
            if (answer != mrYes)
                Cancelled = false;
        }
        abort = Cancelled;
    };
    // The second bar counts along the whole run, while the two callbacks above drive the bar of
    // the current step.
    engine.OnOverallProgress = [this](int, int position, int count) {
        ProgressGesamt->SetMax(count);
        ProgressGesamt->SetPosition(position);
    };
    engine.OnUpdateStart
        = [this](TZubStandardUpdateImporter *, const QString &number) { UpdateStarted(number); };
    engine.OnUpdateEnd
        = [this](TZubStandardUpdateImporter *, const QString &number) { UpdateEnded(number); };
}

void TFormUpdateManagerNew::AutoStart()
{
    // Set before anything else, because the message boxes below run their own event loops and a
    // start event still waiting would otherwise begin a second pass.
    Started = true;
    if (Mode == ManagerModeCheck) {
        CheckUpdates();
    } else if (Mode == ManagerModeAuto) {
        CheckUpdates();
        // Ticks are made to match the preselection exactly: with rows 10, 11 and 12 and 11
        // preselected, 10 and 12 lose a tick that the fixed rule may have given them.
        for (int row = 0; row < RowCount(); ++row)
            SetRowChecked(row, Preselected.contains(RowNumber(row)));
        // The ticks above have set the kinds from the rows of the grid; this call sets them from
        // the whole preselection, including numbers that have no row.
        m_engine->ComputeKindsOf(Preselected);
        btnStartUpdClick();
    }
}

void TFormUpdateManagerNew::CheckUpdates()
{
    if (!m_engine)
        PrepareEngine();
    TZubConfig &config = *GetConfig();
    m_engine->OfflineFolder = OfflineFolder;
    bool listValid = false;
    const bool fetched = m_engine->CheckForUpdates(listValid);
    if (fetched && listValid) {
        if (FillGrid())
            CheckWriteAccess();
    } else if (!fetched && OfflineFolder.isEmpty()) {
        if (MessageBoxEx(TranslateW(u"!!Wollen Sie die Updates offline suchen?"_s), mtConfirmation,
                mbYesNo, this, mbYes)
            == mrYes) {
            QString file;
            if (OpenFileDialog(
                    this, u".txt"_s, u"update.txt|update.txt"_s, QString(), QString(), file)) {
                // Choosing /media/stick/update.txt gives the folder /media/stick/, with the slash
                // at the end. If the check below fails, the folder stays set, and the next check
                // uses it without asking.
                OfflineFolder = QFileInfo(file).absolutePath() + u'/';
                m_engine->OfflineFolder = OfflineFolder;
                listValid = false;
                if (m_engine->CheckForUpdates(listValid) && listValid && FillGrid()) {
                    // the folder becomes the download connection of updates
                    TConnectionConfig connection;
                    connection.Load(config, UpdateConnectionKey.toString(), umDownload);
                    connection.Protocol = wpFile;
                    connection.FileFolder
                        = QDir::toNativeSeparators(QFileInfo(file).absolutePath());
                    connection.Save(config, UpdateConnectionKey.toString(), umDownload);
                    // The saved connection now points to the folder, so the separate offline
                    // setting is no longer needed and later checks go through the connection.
                    OfflineFolder.clear();
                    m_engine->OfflineFolder.clear();
                    CheckWriteAccess();
                }
            }
        }
    }
    UpdateStartButton();
    // The answer is not needed here, since nothing is written after it; the call is made for its
    // message, so that the user learns of the restriction before choosing updates.
    RefusedOnReadOnlyCatalogue();
}

// Rebuilds the grid from the engine's list. The message list comes back in place of the tree,
// which also sends later log lines there.
bool TFormUpdateManagerNew::FillGrid()
{
    lbxMeldung->clear();
    ClearGrid();
    ShowTree(false);
    SetGridColumns();
    const bool withSize = GetConfig()->ReadBool(u"BROVAN\\Update\\UpdateShowZipSize"_s, false);
    QStringList numbers;
    m_engine->CollectApplicableUpdates(numbers);
    TZubUpdates &updates = m_engine->Updates();
    // Only entries of these types get a check box in AddRow; others are listed with the picture
    // for rows that cannot be installed.
    const QStringList kinds { u"D"_s, u"P"_s, u"K"_s, u"A"_s, u"C"_s, u"U"_s };
    for (const QString &number : std::as_const(numbers)) {
        const int index = updates.IndexOf(number);
        // A number that is not in the update list has no entry to show and is passed over.
        if (index >= 0)
            AddRow(updates.Items(index), withSize, kinds);
    }
    MarkInstalledRows(m_engine->InstalledUpdates, true, true);
    // Hidden rows count as well: three installed rows that are all hidden still give true, and the
    // message appears only when the list itself yields no row.
    if (RowCount() == 0) {
        MessageBoxEx(BuildNoUpdateMessage(m_engine->HasDataUpdate(), m_engine->HasPriceUpdate()),
            mtInformation, { mbOK }, this, mbOK);
        return false;
    }
    return true;
}

// Goes by the ticks, so the answer can change with each click. The early exit relies on the kinds
// that CheckChanged keeps up to date in the engine. A process that is already elevated needs
// nothing more and gets false.
bool TFormUpdateManagerNew::CheckedProgramNeedsAdmin() const
{
    if (!m_engine || !m_engine->HasProgramUpdate() || IsProcessElevated())
        return false;
    TZubUpdates &updates = m_engine->Updates();
    for (const QString &number : CheckedNumbers()) {
        const int index = updates.IndexOf(number);
        if (index < 0)
            continue;
        const TZubUpdateItem &item = updates.Items(index);
        // only the vendor's signed row asks for administrator rights
        if (item.UpdateType == UpdateTypeProgram && item.SignedNeedAdmin)
            return true;
    }
    return false;
}

// Locks the whole grid when the updates cannot be written with the present rights, then offers a
// restart with administrator rights. In authoring mode an unprotected catalogue is enough and the
// import folder is not tested. A ticked program update that asks for administrator rights locks
// the grid even if everything is writable.
void TFormUpdateManagerNew::CheckWriteAccess()
{
    TZubConfig &config = *GetConfig();
    const bool writable = !config.IsWriteProtected(false)
        && (config.IsAuthoringMode() || QFileInfo(m_engine->ImportFolder).isWritable());
    if (writable && !CheckedProgramNeedsAdmin())
        return;
    for (int row = 0; row < RowCount(); ++row) {
        // The tick goes first and the box second; clearing the tick also lets CheckChanged drop
        // the row from the engine's kinds.
        SetRowChecked(row, false);
        QTableWidgetItem *status = GridUpdate->item(row, 0);
        status->setData(Qt::CheckStateRole, QVariant());
        status->setFlags(Qt::ItemIsSelectable);
        for (int column = 1; column < GridUpdate->columnCount(); ++column) {
            if (QTableWidgetItem *cell = GridUpdate->item(row, column)) {
                cell->setFlags(Qt::ItemIsSelectable);
                cell->setForeground(Qt::gray);
            }
        }
    }
    // RowCheckEnabled answers false from here on, so the space key cannot tick a row either.
    GridUpdate->setEnabled(false);
    const QString noRights
        = TranslateW(u"!!Updates können wegen fehlender Schreibrechte nicht eingespielt werden!"_s)
        + u"\r\n"_s + TranslateW(u"!!Bitte informieren Sie ihren Administrator."_s);
    // A restart is not offered when it would gain nothing, because the process is already
    // elevated, or when pkexec is not there to carry it out.
    if (IsProcessElevated() || !CanElevate()) {
        MessageBoxEx(noRights, mtError, { mbOK }, this, mbOK);
        return;
    }
    const QString question
        = TranslateW(
              u"!!Zum Einspielen von Updates ist es nötig die Anwendung mit Adminrechten neu zustarten."_s)
        + u"\r\n"_s + TranslateW(u"!!Wollen Sie fortfahren?"_s);
    if (AskUser(question, mtConfirmation, mbYesNo, mbNo) == mrYes)
        RestartElevated();
}

// Hands the present command line to an elevated copy of the program and closes this one. The
// window and the program stay open if the copy could not be started, so the user loses nothing by
// a failed attempt.
void TFormUpdateManagerNew::RestartElevated()
{
    TZubConfig &config = *GetConfig();
    const QStringList parameters = GetCommandLineParameters();
    QStringList arguments = RestartArguments(parameters, config.GetConfigFileName());
    // the restart marker stays last
    const QString marker = u'-' + RestartAfterUpdateSwitch.toString();
    // Removed here and added again at the end, so the marker appears once and in last place even
    // if this process was itself started with it.
    arguments.removeAll(marker);
    // the elevated program reads the user's own settings where they are;
    // they are not copied anywhere
    const QString userFile = config.GetUserFileName();
    // A path that is empty or does not name an existing file is not passed on.
    if (!userFile.isEmpty() && QFileInfo(userFile).isFile())
        arguments += u"-USERCFG:"_s + userFile;
    // An update switch the user gave is kept as it is; only without one does the new process get
    // the switch that opens the update window.
    if (!HasCmdLineSwitch(UpdateSwitch, QStringList { QString() } + parameters))
        arguments += u"-UPDATE:MAN"_s;
    arguments += marker;
    if (!RestartProgram(true, arguments)) {
        MessageBoxEx(TranslateW(u"!!Fehler bei Start der Anwendung mit Adminrechten!"_s), mtError,
            { mbOK }, this, mbOK);
        return;
    }
    // This process is about to end, so the caller must not reload the catalogue.
    CatalogReload = false;
    reject();
    if (QWidget *main = GetMainForm())
        main->close();
}

void TFormUpdateManagerNew::UpdateStartButton()
{
    if (TQKControlButton *start = ButtonPanel->GetButton(btStarten))
        start->setEnabled(AnyChecked());
}

void TFormUpdateManagerNew::CheckChanged()
{
    // The kinds come before the button: the start handler asks the engine for them, so they have
    // to match the ticks by the time it can be pressed.
    if (m_engine)
        m_engine->ComputeKindsOf(CheckedNumbers());
    UpdateStartButton();
}

// Swaps the buttons between choosing and running. The end button is visible only while busy, and
// closing is blocked then because the engine is still working inside this window.
void TFormUpdateManagerNew::SetBusy(bool busy)
{
    PanelProgress->setVisible(busy);
    for (TQKControlButton *button : ButtonPanel->Buttons()) {
        if (button->ButtonType() == btCustom)
            button->setEnabled(!busy);
    }
    ButtonPanel->SetButtonVisible(btEnde, busy);
    if (TQKControlButton *close = ButtonPanel->GetButton(btSchliessen))
        close->setEnabled(!busy);
}

// EngineLog looks at the visibility of the list, so this switch also decides where log lines go.
void TFormUpdateManagerNew::ShowTree(bool shown)
{
    lbxMeldung->setVisible(!shown);
    tree->setVisible(shown);
}

// The two refusals come before any change of state, so a refused start leaves counts, messages and
// buttons as they were. After that the selected updates run first, then the plugin
// synchronization, and last the program closes if a program update is waiting.
void TFormUpdateManagerNew::btnStartUpdClick()
{
    TZubConfig &config = *GetConfig();
    if (HasCmdLineSwitch(u"TESTVIEWER:"_s, QCoreApplication::arguments())) {
        MessageBoxEx(
            TranslateW(
                u"!!Bei Vorschau des Katalogs aus der Keldmar ist ein Import der Updates nicht möglich!"_s),
            mtWarning, { mbOK }, this, mbOK);
        return;
    }
    if (RefusedOnReadOnlyCatalogue())
        return;
    // A flag left from an earlier run would abort this one at its first progress call.
    Cancelled = false;
    ErrorCount = 0;
    WarningCount = 0;
    lbxMeldung->clear();
    if (TQKControlButton *start = ButtonPanel->GetButton(btStarten))
        start->setEnabled(false);
    SetBusy(true);
    // Restores the buttons on every way out, also when the engine throws; RunSelected has several
    // early returns that rely on it.
    const auto idle = qScopeGuard([this] {
        SetBusy(false);
        UpdateStartButton();
    });
    StoreMarksSetting();
    // Must come before RunSelected, whose log lines, refusals included, belong in the tree.
    ShowTree(true);
    if (m_engine->HasDataUpdate() || m_engine->HasPriceUpdate() || m_engine->HasProgramUpdate()
        || m_engine->HasConfigUpdate() || m_engine->HasCustomUpdate())
        RunSelected();
    if (m_engine->HasSyncUpdate())
        m_engine->SynchronizePlugins();
    if (!config.IsAuthoringMode() && m_engine->ProgramUpdatePending) {
        // the updater replaces the program's files once it has ended
        CatalogReload = false;
        reject();
        if (QWidget *main = GetMainForm())
            main->close();
    }
}

// Everything that can stop a run is settled first: the order rules, then the consent to closing
// the program, then an empty choice. The engine is started only when all three have passed.
void TFormUpdateManagerNew::RunSelected()
{
    TZubConfig &config = *GetConfig();
    QString refusal;
    if (!CheckSelection(m_engine->Updates(), m_engine->InstalledUpdates, m_engine->HasDataUpdate(),
            m_engine->HasPriceUpdate(), refusal)) {
        AbortWith(refusal, true);
        return;
    }
    // With a preselection the choice was made before the window opened, so the question is left
    // out.
    if (!config.IsAuthoringMode() && m_engine->HasProgramUpdate() && Preselected.isEmpty()) {
        const QString first = TranslateW(
            u"!!Um ein Programmupdate durchzuführen ist es nötig, dass die Anwendung sich beendet."_s);
        if (MessageBoxEx(first + u"\r\n"_s + TranslateW(u"!!Wollen Sie fortfahren?"_s),
                mtConfirmation, mbYesNo, this, mbNo)
            != mrYes) {
            // No second box, because the user has just answered one with the same text.
            AbortWith(first, false);
            return;
        }
    }
    EngineLog(TranslateW(u"!!Aktualisierung gestartet!"_s), 0);
    // Taken as a list before the run, because UpdateEnded changes the ticks while the engine is
    // still working through these numbers.
    const QStringList numbers = CheckedNumbers();
    if (numbers.isEmpty()) {
        AbortWith(TranslateW(u"!!Keine Aktualisierung gewählt!"_s), true);
        return;
    }
    m_engine->OfflineFolder = OfflineFolder;
    m_engine->Run(numbers);
    if (!config.IsAuthoringMode())
        WriteRunLog();
    if (TQKControlButton *start = ButtonPanel->GetButton(btStarten))
        start->setEnabled(true);
}

QString TFormUpdateManagerNew::LogFileName(const QDateTime &end) const
{
    return QDir(m_engine->ImportFolder)
        .filePath(u"updateLog/"_s + DateTimeToIsoBasic(end) + u"update.xml"_s);
}

// The run is over when this is called, so a log that cannot be written leads to a warning and not
// to a failed update. The file name is remembered only after the export succeeded.
void TFormUpdateManagerNew::WriteRunLog()
{
    const QString file = LogFileName(QDateTime::currentDateTime());
    try {
        QDir().mkpath(QFileInfo(file).absolutePath());
        ExportTreeToXml(*tree, file, 0);
        m_lastLogFile = file;
    } catch (const std::exception &e) {
        qCWarning(lcUpdate).noquote()
            << "the update log was not written:" << GetExceptionMessage(e);
    }
}

// Both lines are of kind 2, so in the tree they show as errors and raise ErrorCount by two; the
// next start sets it back to zero.
void TFormUpdateManagerNew::AbortWith(const QString &text, bool showBox)
{
    EngineLog(text, 2);
    EngineLog(TranslateW(u"!!Abbruch!"_s), 2);
    if (showBox)
        MessageBoxEx(text, mtError, { mbOK }, this, mbOK);
    UpdateStartButton();
}

void TFormUpdateManagerNew::EngineLog(const QString &text, int kind)
{
    // isHidden tells whether the list itself was hidden by ShowTree. isVisible would also be false
    // while the window is not on screen and would send the line to the tree.
    if (!lbxMeldung->isHidden())
        AddMessage(text, kind);
    else
        TreeLine(text, kind);
}

// Adds a line under the update in progress, or at the top level between updates, and counts it.
// Kind 1 raises the warnings, kind 2 the errors, any other kind neither. Blank lines and the star
// separator are dropped before they can make a node.
void TFormUpdateManagerNew::TreeLine(const QString &text, int kind)
{
    if (text.trimmed().isEmpty() || text == UpdateLogStars)
        return;
    auto *node
        = m_currentNode != nullptr ? new QTreeWidgetItem(m_currentNode) : new QTreeWidgetItem(tree);
    node->setText(0, text);
    int image = 1;
    QString picture = u"ImgLink"_s;
    if (kind == 1) {
        image = 2;
        picture = u"ImgError"_s;
        ++WarningCount;
    } else if (kind == 2) {
        image = 3;
        picture = u"ImgCloseBtn"_s;
        ++ErrorCount;
    }
    node->setData(0, TreeImageIndexRole, image);
    node->setIcon(0, GetNamedIcon(picture));
    // Opened with its first child only, so a node the user closes by hand stays closed as more
    // lines arrive.
    if (m_currentNode != nullptr && m_currentNode->childCount() == 1)
        m_currentNode->setExpanded(true);
    tree->scrollToItem(node);
}

void TFormUpdateManagerNew::UpdateStarted(const QString &number)
{
    // The counts are not reset here but in UpdateEnded, so an error logged between two updates is
    // counted with the next one.
    auto *node = new QTreeWidgetItem(tree, QStringList { number, QString(), QString() });
    node->setData(0, TreeImageIndexRole, 1);
    node->setIcon(0, GetNamedIcon(u"ImgLink"_s));
    m_currentNode = node;
}

void TFormUpdateManagerNew::UpdateEnded(const QString &)
{
    // Updates that have just been installed lose their box or tick. They are not hidden, and open
    // rows are not ticked again, since the run is still going on.
    MarkInstalledRows(m_engine->InstalledUpdates, false, false);
    if (m_currentNode != nullptr) {
        m_currentNode->setText(1, QString::number(ErrorCount));
        m_currentNode->setText(2, QString::number(WarningCount));
        m_currentNode->setTextAlignment(1, Qt::AlignCenter);
        m_currentNode->setTextAlignment(2, Qt::AlignCenter);
        // Starts from the picture for warnings. With 0 errors and 2 warnings it stays at 2, with 1
        // error it becomes 3 whatever the warnings, and with neither it becomes 0 and the node is
        // folded up.
        int image = 2;
        QString picture = u"ImgError"_s;
        if (ErrorCount > 0) {
            image = 3;
            picture = u"ImgCloseBtn"_s;
        } else if (WarningCount == 0) {
            image = 0;
            picture = u"ImgBoolTrue"_s;
        }
        m_currentNode->setData(0, TreeImageIndexRole, image);
        m_currentNode->setIcon(0, GetNamedIcon(picture));
        if (image == 0)
            m_currentNode->setExpanded(false);
    }
    if (!m_engine->HasProgramUpdate())
        CatalogReload = true;
    // Kept in the window because btnCloseClick asks for it later.
    RunState = m_engine->GetRunState();
    // Lines that follow belong to no update and go to the top level, and the next update starts
    // counting from zero.
    m_currentNode = nullptr;
    ErrorCount = 0;
    WarningCount = 0;
}

// Runs inside processEvents of a progress callback, with the engine still on the call stack. It
// therefore only leaves the request to stop; the callbacks pass it on as abort the next time the
// engine reports.
void TFormUpdateManagerNew::BtnBreakClick()
{
    if (MessageBoxEx(TranslateW(u"!!Wollen Sie die Katalogaktualisierung wirklich abbrechen?"_s),
            mtConfirmation, mbYesNo, this, mbNo)
        != mrYes)
        return;
    m_engine->Cancel();
    CatalogReload = false;
    Cancelled = true;
}

void TFormUpdateManagerNew::btnCloseClick()
{
    StoreMarksSetting();
    const QStringList parameters = GetCommandLineParameters();
    const QString marker = u'-' + RestartAfterUpdateSwitch.toString();
    if (parameters.contains(marker, Qt::CaseInsensitive) && CheckedProgramNeedsAdmin()
        && RunState == 0) {
        // back to the program without administrator rights
        QStringList arguments;
        // Drops the two switches that brought up this window and keeps the rest in order: X,
        // -UPDATE:MAN and the marker become X alone. Upper and lower case are treated alike, as in
        // the test for the marker above.
        for (const QString &parameter : parameters) {
            if (parameter.compare(marker, Qt::CaseInsensitive) != 0
                && parameter.compare(u"-UPDATE:MAN"_s, Qt::CaseInsensitive) != 0)
                arguments += parameter;
        }
        CatalogReload = false;
        if (!RestartProgram(false, arguments)) {
            MessageBoxEx(
                TranslateW(u"!!Fehler bei Neustart des Viewers"_s), mtError, { mbOK }, this, mbOK);
            // The window stays open when the restart fails, so the program is not left without a
            // running copy.
            return;
        }
    }
    accept();
}

void TFormUpdateManagerNew::ConfigureConnection()
{
    // Read before the dialog, because the ticks go with the rows when the grid is cleared.
    const QStringList checked = CheckedNumbers();
    if (ShowDownloadConnection()) {
        GridUpdate->setUpdatesEnabled(false);
        ClearGrid();
        GridUpdate->setUpdatesEnabled(true);
        // The other mode leaves the grid empty until the user asks for a check. The loop below
        // only adds ticks: numbers that are not in the new list are lost, and ticks set by the
        // fixed rule stay.
        if (Mode == ManagerModeCheck || Mode == ManagerModeAuto) {
            CheckUpdates();
            for (int row = 0; row < RowCount(); ++row) {
                if (checked.contains(RowNumber(row)))
                    SetRowChecked(row, true);
            }
        }
    }
    UpdateStartButton();
}

// The result of exec is not used; the outcome is read from the window's fields, so it also holds
// after a rejection. Both output flags are overwritten on every call, and a null preselection
// leaves the list empty.
void ExecuteUpdateManager(QWidget *mainWindow, int mode, bool &catalogChanged,
    const QStringList *preselected, bool &marksChanged)
{
    TFormUpdateManagerNew form(mainWindow);
    form.Mode = mode;
    if (preselected != nullptr)
        form.Preselected = *preselected;
    form.exec();
    // The engine exists only once the window has been shown, hence the null test. A change the
    // engine itself recorded counts even when the window has cleared its own reload flag.
    catalogChanged
        = form.CatalogReload || (form.Engine() != nullptr && form.Engine()->CatalogChanged);
    marksChanged = form.MarksChanged;
}
