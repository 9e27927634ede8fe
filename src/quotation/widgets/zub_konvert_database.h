#pragma once

// The progress window of a separate database's conversion: messages, the
// current step with a progress bar, and Abbrechen, which asks before it
// stops the run at the next step. A run without warnings closes the window
// by itself; with warnings they stay on screen until the user presses OK.

#include "ui/widgets/zub_form.h"

#include <QElapsedTimer>
#include <QStringList>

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

    TKonvertDataBase(TZubDbsBase *database, double targetVersion, QWidget *owner = nullptr);
    ~TKonvertDataBase() override;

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
    bool m_cancel = false;
    bool m_converted = false;
    bool m_running = false;
    QElapsedTimer m_lastProgress;
    QStringList m_warnings;
};

// Shows the conversion window modally and runs it; true when every table
// was converted and the window closed with OK.
bool RunDatabaseConversion(QWidget *owner, TZubDbsBase *database, double targetVersion);
