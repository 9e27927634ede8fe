#pragma once

// The progress window of a separate database's conversion: messages, the
// current step with a progress bar, and Abbrechen, which asks before it
// stops the run at the next step. A run without warnings closes the window
// by itself; with warnings they stay on screen until the user presses OK.

#include "database/zub_dbs_table_tools.h"
#include "ui/widgets/zub_form.h"

#include <QElapsedTimer>
#include <QStringList>

#include <functional>

class QLabel;
class QListWidget;
class QProgressBar;
class QTimer;
class TQKButtonPanel;
class TZubDbsBase;

class TKonvertDataBase : public TZubForm
{
    Q_OBJECT

public:
    // Converting the contents is the one mode the separate databases use.
    static constexpr int ModeConvertContents = 2;

    // With chooseTables the user picks the tables to convert first; the
    // record hook sees every row before it goes into its new table.
    TKonvertDataBase(TZubDbsBase *database, double targetVersion, QWidget *owner = nullptr,
        bool chooseTables = false, TTableRecordHook onRecord = {});
    ~TKonvertDataBase() override;

    // The table choice (the list of tables in and out); false when the user
    // cancelled. The choice window unless a test answers for the user.
    std::function<bool(QStringList &tables)> ChooseTablesStep;

    QListWidget *ListMessages = nullptr;
    QLabel *lblMessage = nullptr;
    QProgressBar *ProgressBar = nullptr;
    TQKButtonPanel *Buttons = nullptr;
    QTimer *StartTimer = nullptr;

    // The text into the list (selected); warnings and errors also into the
    // warnings. With display it shows in the label as well.
    void Log(const QString &text, int kind, bool display = false);
    // At most one update every 150 ms, the last position always; the cancel
    // flag.
    bool Progress(int position, const QString &text, int maximum);
    // The run (the timer's step).
    void Run();
    void CancelClick();

    bool Cancelled() const { return m_cancel; }
    // Every table was converted.
    bool Converted() const { return m_converted; }
    const QStringList &Warnings() const { return m_warnings; }

private:
    TZubDbsBase *m_database;
    double m_targetVersion;
    bool m_chooseTables;
    TTableRecordHook m_onRecord;
    QStringList m_chosenTables;
    bool m_cancel = false;
    bool m_converted = false;
    bool m_running = false;
    QElapsedTimer m_lastProgress;
    QStringList m_warnings;
};

// Shows the conversion window modally and runs it; true when every table
// was converted and the window closed with OK.
bool RunDatabaseConversion(QWidget *owner, TZubDbsBase *database, double targetVersion,
    bool chooseTables = false, const TTableRecordHook &onRecord = {});
