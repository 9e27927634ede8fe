#pragma once

// The search index wizard: builds the prebuilt search indexes by hand. The
// first page chooses whether the old assembly index is deleted first, whether
// the parts index (MatIndex) is built and over which MAT fields, whether the
// run goes into the background and whether it writes the log
// "Log/SearchIndex.log" below the data folder; the second page shows the
// run's messages and progress. The catalogue database is closed and opened
// again after every run, also after a failed or cancelled one.

#include "exchange/widgets/zub_import_wizard_form.h"

#include <QString>
#include <QStringList>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QStackedWidget;
class TQKButtonPanel;
class TQKFileNameEdit;
class TQKProgressBar;
class TQKTitle;

class TFormCreateSearchIndex : public TZubImportWizardForm
{
    Q_OBJECT

public:
    // The private message the dialog posts to itself to start once shown.
    static constexpr int WM_AUTOSTART = 1169;

    // The configuration and database come from the owner chain unless set on
    // the form before Init.
    explicit TFormCreateSearchIndex(QWidget *owner = nullptr);
    ~TFormCreateSearchIndex() override;

    // Reads the settings into the controls (once the services are reachable).
    void Init();

    void SetAutoStart(bool autoStart) { m_autoStart = autoStart; }
    bool AutoStart() const { return m_autoStart; }

    // The check box of the parts index from its key, and one item per MAT
    // field of the data dictionary, checked when the field is configured.
    void LoadMatIndexSettings();
    // The check box of the parts index and the names of the checked fields
    // in list order (only when the dictionary has table MAT).
    void SaveMatIndexSettings();
    // False, with the information box, when the parts index is chosen
    // without a field.
    bool ValidateMatIndexFields();
    // The log file edit follows its group box's check box.
    void UpdateLogFileEdit();
    // One run of the builders in the mode (TSearchIndexBuildMode).
    void RunIndexBuild(int mode);

    // The button handlers.
    void StartenClick(QObject *sender);
    void SchliessenClick(QObject *sender);
    void EndeClick(QObject *sender);

    // --- TZubImportWizardForm --------------------------------------------------
    void ShowPage(int index) override;
    void UpdateButtons() override;
    void SetStepInfoText(const QString &text) override;
    // Closing the window while a build runs cancels it, after asking.
    void reject() override;

    // The controls.
    QStackedWidget *Notebook = nullptr;
    QWidget *Sheet1 = nullptr;
    QWidget *Sheet2 = nullptr;
    QGroupBox *gbxLogFile = nullptr;
    TQKFileNameEdit *FilenameEditLogdatei = nullptr;
    QCheckBox *cb_prio = nullptr;
    QCheckBox *cb_Delete = nullptr;
    QGroupBox *gbxMatIndex = nullptr;
    QListWidget *ListBoxMatFields = nullptr;
    QLabel *LabelInfo = nullptr;
    QListWidget *ListBoxLog = nullptr;
    TQKProgressBar *ProgressBar = nullptr;
    TQKTitle *Panel6 = nullptr;
    TQKButtonPanel *ButtonPanel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void customEvent(QEvent *event) override;
    // Lets the window handle its pending events while a build runs (the Ende
    // button is clicked in there).
    virtual void ProcessMessages();

private:
    void WizardProgress(bool &cancel, int position, const QString &text, int maximum);
    void WizardLog(const QString &text, int level);
    QString DefaultLogFileName();
    void PrepareLogFileDialog();

    bool m_autoStart = false;
    bool m_autoStartPosted = false;
    bool m_closing = false;
    // The log file name while the edit is disabled and shows nothing.
    QString m_logFileName;
};

// Creates the dialog, shows it modally (with autoStart it starts the build
// once it is shown) and frees it.
void ShowCreateSearchIndexDialog(QWidget *owner, bool autoStart);
