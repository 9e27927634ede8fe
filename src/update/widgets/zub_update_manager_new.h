#pragma once

// TFormUpdateManagerNew: the update window of update mode 1. It lists the
// updates the update source offers for this catalogue, lets the user check
// the ones to install (or checks them itself under the fixed-order rules),
// runs them through the update import engine and shows the progress as a tree
// of updates with their log lines and error and warning counts. It offers an
// offline search (the update list taken from a folder), the download
// connection, and a restart with administrator rights when the updates
// cannot be written otherwise; each run's status tree is kept as XML in the
// import folder's updateLog folder.

#include "update/widgets/zub_update_manager_base.h"

#include <QStringList>

#include <functional>
#include <memory>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class TQKProgressBar;
class TZubStandardUpdateImporter;

class TFormUpdateManagerNew : public TZubUpdateManagerBase
{
    Q_OBJECT

public:
    explicit TFormUpdateManagerNew(QWidget *owner = nullptr);
    ~TFormUpdateManagerNew() override;

    QStringList Preselected;
    bool Cancelled = false;
    bool CatalogReload = false;
    int RunState = 0;
    QString OfflineFolder;
    int ErrorCount = 0;
    int WarningCount = 0;

    TZubStandardUpdateImporter *Engine() const { return m_engine.get(); }

    // Creates and wires the engine, sets the columns, prepares the engine;
    // the first showing posts the automatic start.
    void PrepareEngine();
    void AutoStart();
    void CheckUpdates();
    bool FillGrid();
    void CheckWriteAccess();
    void btnStartUpdClick();
    void RunSelected();
    void BtnBreakClick();
    void btnCloseClick();
    void ConfigureConnection();
    void AbortWith(const QString &text, bool showBox);

    // The file the status tree of a run that ended at the moment is kept in.
    QString LogFileName(const QDateTime &end) const;
    QString LastLogFile() const { return m_lastLogFile; }

    // The log of the engine: into the message list while it shows, else
    // into the tree.
    void EngineLog(const QString &text, int kind);
    void TreeLine(const QString &text, int kind);
    void UpdateStarted(const QString &number);
    void UpdateEnded(const QString &number);

    QWidget *gbxStatus = nullptr;
    QWidget *PanelProgress = nullptr;
    QLabel *LbProgressAktuell = nullptr;
    QLabel *LbProgressGesamt = nullptr;
    TQKProgressBar *ProgressAktuell = nullptr;
    TQKProgressBar *ProgressGesamt = nullptr;
    QTreeWidget *tree = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void customEvent(QEvent *event) override;
    void UpdateStartButton() override;
    void CheckChanged() override;

private:
    void WireEngine();
    void SetBusy(bool busy);
    void ShowTree(bool shown);
    bool CheckedProgramNeedsAdmin() const;
    void RestartElevated();
    void WriteRunLog();

    std::unique_ptr<TZubStandardUpdateImporter> m_engine;
    QTreeWidgetItem *m_currentNode = nullptr;
    QString m_lastLogFile;
};

// Shows the manager modally over the main window in the mode (the numbers to
// check in automatic mode, may be null); afterwards whether the catalogue
// and whether the update-marks setting changed.
void ExecuteUpdateManager(QWidget *mainWindow, int mode, bool &catalogChanged,
    const QStringList *preselected, bool &marksChanged);

// How the program starts itself again with administrator rights (through
// pkexec) or normally; true when it started. Tests put the start in place.
using TProgramRestart = std::function<bool(bool elevated, const QStringList &arguments)>;
void SetProgramRestart(TProgramRestart restart);
bool RestartProgram(bool elevated, const QStringList &arguments);
// The program's elevation here: the process runs as root (a test may answer
// instead; an empty function puts the process's answer back); pkexec is there.
bool IsProcessElevated();
void SetProcessElevatedQuery(std::function<bool()> query);
bool CanElevate();
