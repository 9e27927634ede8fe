/*
 * Runs the search index builders from a two-page dialog inside one synchronous call, with the
 * window kept alive from the progress callback. Init fills the settings page from the
 * configuration; StartenClick checks the parts fields, writes the choices back and calls
 * RunIndexBuild, which hands the builders a progress and a log callback. WizardProgress processes
 * pending events, so a click on Ende can set Stopped in the middle of a build, and the report then
 * passes the cancel on. Running and m_closing decide whether closing the window asks first. Init
 * has to run before the dialog is shown.
 */
#include "search/widgets/zub_create_search_index.h"

#include "search/zub_search_index.h"

#include "model/zub_data_dictionary.h"
#include "catalogue/zub_dbs_base.h"
#include "config/zub_config.h"
#include "config/zub_config_batch.h"
#include "foundation/core/zub_exception.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_file_selection.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/widgets/zub_multi_file_edit.h"
#include "ui/widgets/zub_progress_bar.h"
#include "ui/widgets/zub_title.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

namespace
{

const QString KeyBackground = u"BROVAN\\BackgroundProcess"_s;
const QString KeyDeleteOld = u"DATABASE\\Creator\\SearchIndex\\DeleteOld"_s;
const QString KeyWriteLog = u"DATABASE\\Creator\\SearchIndex\\WriteLog"_s;
const QString KeyLogFileName = u"DATABASE\\Creator\\SearchIndex\\LogDateiName"_s;
const QString KeyMatActive = u"DATABASE\\Creator\\SearchIndexMatIndexActive"_s;
const QString KeyMatFields = u"DATABASE\\Creator\\SearchIndexMatIndexFields"_s;
const QString DefaultLogFile = u"Log\\SearchIndex.log"_s;
const QString MatTable = u"MAT"_s;

// The MAT table of the configuration's data dictionary, or null.
const TZubDataBaseTable *MatTableOf(TZubConfig &config, IRefZubDataBaseDescription &ref)
{
    // The reference goes out through the parameter, so callers still hold the description while
    // they use the table pointer; a local one would let go of it on return.
    ref = config.GetDataBaseDescriptionRef();
    const TZubDataBaseDescription *dictionary = ref ? ref->GetDescription() : nullptr;
    return dictionary ? dictionary->FindTable(MatTable) : nullptr;
}

} // namespace

TFormCreateSearchIndex::TFormCreateSearchIndex(QWidget *owner)
    : TZubImportWizardForm(owner)
{
    setObjectName(u"FormCreateSearchIndex"_s);
    setWindowTitle(u"!!Suchindex erstellen..."_s);
    auto *layout = new QVBoxLayout(this);

    Panel6 = new TQKTitle(this);
    Panel6->setObjectName(u"Panel6"_s);
    Panel6->SetCaption(u"!!Suchindex erzeugen..."_s);
    layout->addWidget(Panel6);

    auto *panel2 = new QWidget(this);
    panel2->setObjectName(u"Panel2"_s);
    auto *panel2Layout = new QVBoxLayout(panel2);
    Notebook = new QStackedWidget(panel2);
    Notebook->setObjectName(u"Notebook"_s);
    panel2Layout->addWidget(Notebook);
    layout->addWidget(panel2, 1);

    // --- the settings page
    Sheet1 = new QWidget(Notebook);
    Sheet1->setObjectName(u"Vorgabe"_s);
    auto *sheet1Layout = new QVBoxLayout(Sheet1);
    gbxLogFile = new QGroupBox(u"!!Logdatei"_s, Sheet1);
    gbxLogFile->setObjectName(u"gbxLogFile"_s);
    gbxLogFile->setCheckable(true);
    auto *logLayout = new QHBoxLayout(gbxLogFile);
    FilenameEditLogdatei = new TQKFileNameEdit(gbxLogFile);
    FilenameEditLogdatei->setObjectName(u"FilenameEditLogdatei"_s);
    FilenameEditLogdatei->Filter = TranslateW(u"!!Alle Dateien(*.*)|*.*"_s);
    logLayout->addWidget(FilenameEditLogdatei);
    sheet1Layout->addWidget(gbxLogFile);

    auto *options = new QGroupBox(Sheet1);
    options->setObjectName(u"ElGroupBox2"_s);
    auto *optionsLayout = new QVBoxLayout(options);
    cb_prio = new QCheckBox(u"!!Anwendung als Icon während des Imports"_s, options);
    cb_prio->setObjectName(u"cb_prio"_s);
    cb_Delete = new QCheckBox(u"!!Alten Index löschen"_s, options);
    cb_Delete->setObjectName(u"cb_Delete"_s);
    optionsLayout->addWidget(cb_prio);
    optionsLayout->addWidget(cb_Delete);
    sheet1Layout->addWidget(options);

    gbxMatIndex = new QGroupBox(u"!!Index für Teiledaten erstellen..."_s, Sheet1);
    gbxMatIndex->setObjectName(u"gbxMatIndex"_s);
    gbxMatIndex->setCheckable(true);
    auto *matLayout = new QVBoxLayout(gbxMatIndex);
    auto *fieldsLabel = new QLabel(u"!!Felder im Index:"_s, gbxMatIndex);
    fieldsLabel->setObjectName(u"LabelMatFields"_s);
    ListBoxMatFields = new QListWidget(gbxMatIndex);
    ListBoxMatFields->setObjectName(u"ListBoxMatFields"_s);
    matLayout->addWidget(fieldsLabel);
    matLayout->addWidget(ListBoxMatFields, 1);
    sheet1Layout->addWidget(gbxMatIndex, 1);
    Notebook->addWidget(Sheet1);

    // --- the running page
    Sheet2 = new QWidget(Notebook);
    Sheet2->setObjectName(u"Action"_s);
    auto *sheet2Layout = new QVBoxLayout(Sheet2);
    LabelInfo = new QLabel(Sheet2);
    LabelInfo->setObjectName(u"LabelInfo"_s);
    auto *messagesLabel = new QLabel(u"!!Meldungen"_s, Sheet2);
    messagesLabel->setObjectName(u"LabelMeldungen"_s);
    ListBoxLog = new QListWidget(Sheet2);
    ListBoxLog->setObjectName(u"ListBoxLog"_s);
    ProgressBar = new TQKProgressBar(Sheet2);
    ProgressBar->setObjectName(u"ProgressBar"_s);
    ProgressBar->SetVisible(false);
    sheet2Layout->addWidget(LabelInfo);
    sheet2Layout->addWidget(messagesLabel);
    sheet2Layout->addWidget(ListBoxLog, 1);
    sheet2Layout->addWidget(ProgressBar);
    Notebook->addWidget(Sheet2);

    ButtonPanel = new TQKButtonPanel(this);
    ButtonPanel->setObjectName(u"ButtonPanel"_s);
    ButtonPanel->SetDialogStyle(dsWizard);
    ButtonPanel->SetOnClickStarten([this](QObject *sender) { StartenClick(sender); });
    ButtonPanel->SetOnClickSchliessen([this](QObject *sender) { SchliessenClick(sender); });
    ButtonPanel->SetOnClickEnde([this](QObject *sender) { EndeClick(sender); });
    ButtonPanel->SetButtonsVisible({ btSchliessen, btStarten });
    layout->addWidget(ButtonPanel);

    // QGroupBox emits clicked for the user's click but not for setChecked, so Init has to call
    // UpdateLogFileEdit itself after loading the settings.
    connect(gbxLogFile, &QGroupBox::clicked, this, [this] { UpdateLogFileEdit(); });
    connect(gbxMatIndex, &QGroupBox::clicked, this, [this] { UpdateLogFileEdit(); });
    // The name the user enters or picks; the disabled edit shows nothing.
    connect(FilenameEditLogdatei, &TQKFileNameEdit::Changed, this, [this] {
        // Both tests guard the remembered name: switching the log off or emptying the edit leaves
        // m_logFileName as it was, so ticking the box again brings the name back.
        const QString text = FilenameEditLogdatei->Text().trimmed();
        if (gbxLogFile->isChecked() && !text.isEmpty())
            m_logFileName = text;
    });
    connect(FilenameEditLogdatei, &TQKFileNameEdit::BeforeDialogExecute, this,
        &TFormCreateSearchIndex::PrepareLogFileDialog);

    LogList = ListBoxLog;
    Notebook->setCurrentWidget(Sheet1);
    resize(520, 480);
    InitForm();
}

TFormCreateSearchIndex::~TFormCreateSearchIndex() = default;

void TFormCreateSearchIndex::Init()
{
    TZubConfig &config = *GetConfig();
    cb_prio->setChecked(config.ReadBool(KeyBackground, false));
    cb_Delete->setChecked(config.ReadBool(KeyDeleteOld, false));
    gbxLogFile->setChecked(config.ReadBool(KeyWriteLog, false));
    LoadMatIndexSettings();
    // A stored value of nothing but blanks counts as unset and falls back to the default. The name
    // must be in m_logFileName before UpdateLogFileEdit passes it to the edit.
    const QString stored = config.ReadString(KeyLogFileName, DefaultLogFile).trimmed();
    m_logFileName = config.ExpandRelativePath(stored.isEmpty() ? DefaultLogFile : stored);
    UpdateLogFileEdit();
    ButtonPanel->SetButtonVisible(btEnde, false);
    ErrorCount = 0;
    WarningCount = 0;
}

QString TFormCreateSearchIndex::DefaultLogFileName()
{
    return GetConfig()->ExpandRelativePath(DefaultLogFile);
}

void TFormCreateSearchIndex::LoadMatIndexSettings()
{
    TZubConfig &config = *GetConfig();
    gbxMatIndex->setChecked(config.ReadBool(KeyMatActive, false));
    ListBoxMatFields->clear();
    IRefZubDataBaseDescription ref;
    const TZubDataBaseTable *table = MatTableOf(config, ref);
    if (table == nullptr)
        return;
    QStringList configured;
    // Configured names are trimmed and both sides are compared in upper case, so a stored " abc "
    // still ticks the field ABC.
    for (const QString &name : config.ReadStrings(KeyMatFields))
        configured.append(name.trimmed().toUpper());
    const QString language = config.GetViewerLanguage();
    for (int i = 0; i < table->FieldCount(); ++i) {
        const TZubDataBaseField *field = table->GetField(i);
        auto *item = new QListWidgetItem(field->GetCaptionWithName(language), ListBoxMatFields);
        // The caption shown depends on the language, so the plain field name is kept with the
        // item; SaveMatIndexSettings writes that one.
        item->setData(Qt::UserRole, field->Name());
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(configured.contains(field->Name().toUpper()) ? Qt::Checked : Qt::Unchecked);
    }
}

void TFormCreateSearchIndex::SaveMatIndexSettings()
{
    TZubConfig &config = *GetConfig();
    config.WriteBool(KeyMatActive, gbxMatIndex->isChecked());
    IRefZubDataBaseDescription ref;
    // Without the table the list is empty; writing it would wipe the configured fields, so only
    // the check box is stored.
    if (MatTableOf(config, ref) == nullptr)
        return;
    QStringList names;
    for (int i = 0; i < ListBoxMatFields->count(); ++i) {
        const QListWidgetItem *item = ListBoxMatFields->item(i);
        if (item->checkState() == Qt::Checked)
            names.append(item->data(Qt::UserRole).toString());
    }
    config.WriteStrings(KeyMatFields, names);
}

bool TFormCreateSearchIndex::ValidateMatIndexFields()
{
    if (!gbxMatIndex->isChecked())
        return true;
    for (int i = 0; i < ListBoxMatFields->count(); ++i)
        if (ListBoxMatFields->item(i)->checkState() == Qt::Checked)
            return true;
    NotifyUser(TranslateW(u"!!Für den Index muss mindestens ein Feld markiert werden"_s),
        mtInformation);
    return false;
}

void TFormCreateSearchIndex::UpdateLogFileEdit()
{
    SetFileNameEditStateDef(
        FilenameEditLogdatei, gbxLogFile->isChecked(), m_logFileName, DefaultLogFileName());
}

void TFormCreateSearchIndex::PrepareLogFileDialog()
{
    const QString name = FilenameEditLogdatei->Text().trimmed();
    if (name.isEmpty())
        return;
    // The folder is created before the dialog opens there, and it stays even if the user then
    // cancels the dialog.
    const QString folder = QFileInfo(name).absolutePath();
    QDir().mkpath(folder);
    FilenameEditLogdatei->InitialDir = folder;
}

void TFormCreateSearchIndex::StartenClick(QObject *sender)
{
    Q_UNUSED(sender);
    // Events are processed during a build, so a second start can arrive while the first still
    // runs; it is dropped here.
    if (Running)
        return;
    if (!ValidateMatIndexFields()) {
        // Back to the settings (an automatic start showed the running page).
        ShowPage(0);
        return;
    }
    TZubConfig &config = *GetConfig();
    // The settings have to be written before RunIndexBuild, which reads the background choice back
    // from the configuration and not from the check box.
    zubconfig::InUpdate(config, [&] {
        config.WriteBool(KeyDeleteOld, cb_Delete->isChecked());
        config.WriteBool(KeyBackground, cb_prio->isChecked());
        config.WriteBool(KeyWriteLog, gbxLogFile->isChecked());
        SaveMatIndexSettings();
    });
    RunIndexBuild(simAsk);
}

void TFormCreateSearchIndex::RunIndexBuild(int mode)
{
    TZubDbsBase &database = *GetDbs();
    Running = true;
    ButtonPanel->SetButtonsVisible({ btEnde });
    // Empty (no log file) while the edit is disabled.
    LogFileName = FilenameEditLogdatei->Text().trimmed();
    ListBoxLog->clear();
    // Read once and kept, so that EndBackgroundMode is called exactly when StartBackgroundMode
    // was.
    const bool background = GetConfig()->ReadBool(KeyBackground, false);
    if (background)
        StartBackgroundMode();
    ShowPage(1);
    // Both are set before the build because EndeClick changes them from inside it; a later reset
    // would lose a cancel.
    Stopped = false;
    Result = true;
    ResetLogFile();

    const auto progress = [this](bool &cancel, int position, const QString &text, int maximum) {
        WizardProgress(cancel, position, text, maximum);
    };
    const auto log = [this](const QString &text, int level, int) { WizardLog(text, level); };

    LogInfo(TranslateW(u"!!Suchindex erzeugen..."_s));
    // The parts index first when it was chosen (saved by Starten); its
    // failure ends the run before the assembly index. Both report their
    // errors through the log, followed by the run's own error.
    bool result = false;
    // A std::exception ends up in the log and leaves result false, so the steps after it still
    // run: background mode ends, Running drops and the database is reconnected.
    try {
        result = CreateSearchIndexes(database, cb_Delete->isChecked(), mode, progress, log);
    } catch (const std::exception &e) {
        LogError(GetExceptionMessage(e));
        LogError(TranslateW(u"!!Suchindex wurde nicht erzeugt"_s));
    }
    if (result)
        LogInfo(TranslateW(u"!!Suchindex wurde erzeugt"_s));
    // EndeClick sets Result to false during a cancel; the conjunction keeps that even if the
    // builders still return true.
    Result = Result && result;

    if (background)
        EndBackgroundMode();
    // Cleared before the close further down, which would otherwise reach reject as a cancel and
    // ask the user.
    Running = false;
    UpdateButtons();
    if (QWidget *main = GetMainForm())
        main->update();
    if (CloseWhenDone)
        close();
    // Everything that holds the indexes or the hierarchy reads them afresh.
    try {
        database.SetConnected(false);
        database.SetConnected(true);
    } catch (const std::exception &e) {
        LogError(GetExceptionMessage(e));
    }
}

void TFormCreateSearchIndex::WizardProgress(
    bool &cancel, int position, const QString &text, int maximum)
{
    // Events come first, so a click on Ende handled in this very call already cancels with this
    // report.
    ProcessMessages();
    if (Stopped)
        cancel = true;
    LabelInfo->setText(text);
    // A negative maximum means there is no progress to measure: the bar goes and the minimized
    // title keeps its last text.
    if (maximum < 0) {
        ProgressBar->SetVisible(false);
        return;
    }
    // The maximum is at least 1 and the position is held within it, so 0 of 0 gives an empty bar.
    ProgressBar->SetMax(qMax(1, maximum));
    ProgressBar->SetPosition(qBound(0, position, qMax(1, maximum)));
    ProgressBar->SetVisible(true);
    // Position 37 of 200 gives 18.5, and the title starts with "18.5 % "; the second percent sign
    // stays because no digit follows it, so arg does not take it for a place marker.
    const double percent = maximum > 0 ? 100.0 * double(qMax(0, position)) / double(maximum) : 0.0;
    SetMinimizedTitle(u"%1 % "_s.arg(percent, 0, 'f', 1) + TranslateW(u"!!Suchindex"_s));
}

void TFormCreateSearchIndex::WizardLog(const QString &text, int level)
{
    // Level 1 is a warning and 2 an error; any other value is logged as information.
    if (level == 1)
        LogWarning(text);
    else if (level == 2)
        LogError(text);
    else
        LogInfo(text);
}

void TFormCreateSearchIndex::ProcessMessages()
{
    QCoreApplication::processEvents();
}

void TFormCreateSearchIndex::EndeClick(QObject *sender)
{
    Q_UNUSED(sender);
    // A button that already reads Schließen, or one that is missing, closes without the question.
    const TQKControlButton *ende = ButtonPanel->GetButton(btEnde);
    if (ende != nullptr && ende->text() != TranslateW(u"!!Schließen"_s)
        && !AskUserYesNo(TranslateW(u"!!Wollen Sie wirklich abbrechen?"_s)))
        return;
    Result = false;
    // Only a request: the build ends once WizardProgress hands the cancel on. m_closing has to be
    // set before reject, which would otherwise call back into this method.
    Stopped = true;
    m_closing = true;
    reject();
}

void TFormCreateSearchIndex::SchliessenClick(QObject *sender)
{
    Q_UNUSED(sender);
    m_closing = true;
    reject();
}

void TFormCreateSearchIndex::reject()
{
    // Closing the window while a build runs is a cancel that asks first.
    if (Running && !m_closing) {
        EndeClick(nullptr);
        return;
    }
    // Used up by one close, so a window shown again asks anew.
    m_closing = false;
    TZubImportWizardForm::reject();
}

void TFormCreateSearchIndex::ShowPage(int index)
{
    Notebook->setCurrentWidget(index == 0 ? Sheet1 : Sheet2);
}

void TFormCreateSearchIndex::UpdateButtons()
{
    // After a run Starten is not offered again; another build needs a newly created dialog.
    ButtonPanel->SetButtonsVisible(Running ? TQKButtonTypes { btEnde } : TQKButtonTypes { btSchliessen });
}

void TFormCreateSearchIndex::SetStepInfoText(const QString &text)
{
    LabelInfo->setText(text);
}

void TFormCreateSearchIndex::showEvent(QShowEvent *event)
{
    TZubImportWizardForm::showEvent(event);
    // The second flag limits the automatic start to the first show, as a window can be shown more
    // than once. The start is posted, so showEvent returns before the build begins.
    if (m_autoStart && !m_autoStartPosted) {
        m_autoStartPosted = true;
        ShowPage(1);
        QCoreApplication::postEvent(this, new QEvent(QEvent::Type(QEvent::User + WM_AUTOSTART)));
    }
}

void TFormCreateSearchIndex::customEvent(QEvent *event)
{
    // QEvent::User is 1000, so the type is 2169, and it must match the one posted in showEvent.
    // The build starts through a click, which does nothing when the button is disabled.
    if (event->type() == QEvent::Type(QEvent::User + WM_AUTOSTART)) {
        if (TQKControlButton *starten = ButtonPanel->GetButton(btStarten))
            starten->click();
        return;
    }
    TZubImportWizardForm::customEvent(event);
}

void ShowCreateSearchIndexDialog(QWidget *owner, bool autoStart)
{
    // The dialog is freed here although it has an owner: a child deleted early leaves its parent's
    // list, so it is not freed twice.
    auto dialog = std::make_unique<TFormCreateSearchIndex>(owner);
    dialog->Init();
    dialog->SetAutoStart(autoStart);
    dialog->ShowModal();
}
