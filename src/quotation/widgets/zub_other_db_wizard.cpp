/*
 * Leads the user through choosing a project file for the separate database and, where wanted, its
 * settings, and then creates or connects that database. The chosen mode decides the path through
 * the tabs: extended configuration walks all four, the other two use only the type and file tabs.
 * Moving forward checks the current tab and saves the settings pages, while the start button opens
 * the project file, aligns and fills it, creates the database and closes the dialog. A step that
 * fails leaves the wizard open. Configuration and database come from the helper passed in, so that
 * helper must outlive the dialog.
 */
#include "quotation/widgets/zub_other_db_wizard.h"

#include "quotation/widgets/zub_opt_db_pages.h"
#include "quotation/zub_quotation_config_batch.h"

#include "catalogue/zub_dbs_base.h"
#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_file_dialogs.h"
#include "ui/widgets/zub_message_boxes.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"
#include "ui/zub_wait_cursor.h"
#include "ui/widgets/zub_translated.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

// Only files directly in the temporary folder count: with /tmp as that folder, /tmp/a.qkk gives
// true and /tmp/x/a.qkk gives false.
bool InTemporaryFolder(const QString &file)
{
    return !file.isEmpty()
        && QFileInfo(file).absolutePath() == QFileInfo(QDir::tempPath()).absoluteFilePath();
}

} // namespace

// The dictionary is copied, whereas the catalogue configuration and the helper are kept as plain
// pointers and are not owned. Both are set before the body runs, because GetConfigObject and
// GetDbs go through the helper.
TFormOtherDBOptionenWizard::TFormOtherDBOptionenWizard(
    const TZubDataBaseDescription &catalogueDictionary, TZubConfig *catalogueConfig,
    TOtherDBHelper *kind, QWidget *owner)
    : TBrovanWizardOptForm(owner)
    , m_catalogueConfig(catalogueConfig)
    , m_kind(kind)
{
    setObjectName(u"FormOtherDBOptionenWizard"_s);
    m_catalogueDictionary.Assign(catalogueDictionary);
    auto *layout = new QVBoxLayout(this);
    PanelTitle = new QLabel(this);
    PanelTitle->setObjectName(u"PanelTitle"_s);
    QFont title = PanelTitle->font();
    title.setBold(true);
    PanelTitle->setFont(title);
    layout->addWidget(PanelTitle);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(u"PageControl"_s);
    // With the tab bar hidden the user can change tabs only by the buttons, so moving forward
    // cannot get round the checks in NextClick. The tabs must be added in the order of TTab, whose
    // values are used as indexes.
    PageControl->tabBar()->hide();
    layout->addWidget(PageControl, 1);

    auto *typeTab = new QWidget(PageControl);
    typeTab->setObjectName(u"tshSelectType"_s);
    auto *typeLayout = new QVBoxLayout(typeTab);
    // The order of the captions is the order of the mode constants, since Mode returns the
    // position of the checked button: 0 new, 1 extended, 2 connect.
    for (const char16_t *caption : { u"!!Neue Datenbank anlegen", u"!!Erweiterte Konfiguration",
             u"!!Mit bestehender Datenbank verbinden" }) {
        auto *radio = new QRadioButton(TranslateW(QString::fromUtf16(caption)), typeTab);
        // The number is the list's size before the button is appended, so the names end in 0, 1
        // and 2 like the modes.
        radio->setObjectName(u"rgrConfigType"_s + QString::number(rgrConfigType.size()));
        typeLayout->addWidget(radio);
        rgrConfigType.append(radio);
        connect(radio, &QRadioButton::toggled, this, [this] { UpdateButtons(); });
    }
    typeLayout->addStretch(1);
    PageControl->addTab(typeTab, TranslateW(kind->GetSetupCaption()));

    auto *fileTab = new QWidget(PageControl);
    fileTab->setObjectName(u"tshSelectConfigFile"_s);
    auto *fileLayout = new QVBoxLayout(fileTab);
    auto *group = Translated(new QGroupBox(fileTab), u"!!Konfigurationsdatei"_s);
    auto *groupLayout = new QHBoxLayout(group);
    edtConfigFile = new QLineEdit(group);
    edtConfigFile->setObjectName(u"edtConfigFile"_s);
    btnBrowse = new QToolButton(group);
    btnBrowse->setText(u"…"_s);
    groupLayout->addWidget(edtConfigFile, 1);
    groupLayout->addWidget(btnBrowse);
    fileLayout->addWidget(group);
    fileLayout->addStretch(1);
    PageControl->addTab(fileTab, TranslateW(u"!!Konfigurationsdatei auswählen..."_s));
    connect(btnBrowse, &QToolButton::clicked, this, [this] {
        QString file = edtConfigFile->text();
        const QString filter = TranslateW(m_kind->GetFileFilter());
        // Connecting needs a project that exists; the other modes name a file to be written, so
        // they ask before one is overwritten. A cancelled dialog leaves the edit as it was.
        const bool chosen = Mode() == ModeConnect
            ? OpenFileDialog(this, m_kind->GetFileExtension(), filter, QString(), QString(), file,
                ofFileMustExist)
            : SaveFileDialog(this, m_kind->GetFileExtension(), filter, 0, QString(), QString(),
                file, ofOverwritePrompt);
        if (chosen)
            edtConfigFile->setText(file);
    });

    auto *allTab = new QWidget(PageControl);
    allTab->setObjectName(u"tshDBAll"_s);
    // The layout attaches itself to the tab, from where allTab->layout() fetches it once the
    // embedded page is there.
    new QVBoxLayout(allTab);
    PageControl->addTab(allTab, TranslateW(u"!!Datenbank allgemein:"_s));
    auto *specialTab = new QWidget(PageControl);
    specialTab->setObjectName(u"tshDBSpecial"_s);
    new QVBoxLayout(specialTab);
    PageControl->addTab(specialTab, TranslateW(u"!!Datenbank Eigenschaften:"_s));
    DBAll = new TFormOptDBAll(this);
    DBAll->SetEmbedded(true);
    // The page is created as a form owned by the wizard; the change of parent with the plain
    // widget flag turns it into part of the tab instead of a window of its own.
    DBAll->setParent(allTab, Qt::Widget);
    allTab->layout()->addWidget(DBAll);
    DBSpecial = new TFormOptDBSpezial(this);
    DBSpecial->SetEmbedded(true);
    DBSpecial->setParent(specialTab, Qt::Widget);
    specialTab->layout()->addWidget(DBSpecial);

    Buttons = new TQKButtonPanel(this);
    Buttons->setObjectName(u"ButtonPanel"_s);
    Buttons->SetDialogStyle(dsWizard);
    Buttons->SetButtonsVisible({ btZurueck, btWeiter, btStarten, btEnde });
    // (a translated caption of its own, which the form's translation keeps)
    SetCaptionTranslated(Buttons->GetButton(btStarten), u"!!Speichern"_s);
    Buttons->SetOnClickZurueck([this](QObject *) { BackClick(); });
    Buttons->SetOnClickWeiter([this](QObject *) { NextClick(); });
    Buttons->SetOnClickStarten([this](QObject *) { StartClick(); });
    Buttons->SetOnClickEnde([this](QObject *) { reject(); });
    layout->addWidget(Buttons);
    // Connected only now, because adding the first tab already changes the current index, and the
    // handler needs the title and the button panel to exist.
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int index) {
        PanelTitle->setText(PageControl->tabText(index));
        UpdateButtons();
    });
    resize(560, 420);
    InitForm();
}

// Left to Qt, the embedded pages would go with the tabs in the base destructor, when the wizard's
// own part no longer exists. Deleting them here takes them out of their parents, so they are not
// deleted twice.
TFormOtherDBOptionenWizard::~TFormOtherDBOptionenWizard()
{
    // before the tabs that hold them
    delete DBAll;
    delete DBSpecial;
}

IZubFormConfig *TFormOtherDBOptionenWizard::GetConfigObject()
{
    return m_kind->Config();
}

TZubDbsBase *TFormOtherDBOptionenWizard::GetDbs()
{
    return m_kind->Database();
}

// With no button checked the result is ModeNew.
int TFormOtherDBOptionenWizard::Mode() const
{
    for (int i = 0; i < rgrConfigType.size(); ++i) {
        if (rgrConfigType[i]->isChecked())
            return i;
    }
    return ModeNew;
}

void TFormOtherDBOptionenWizard::SetMode(int mode)
{
    // A mode outside the list falls back to the first button: SetMode(7) selects ModeNew.
    rgrConfigType.value(mode, rgrConfigType.first())->setChecked(true);
    // Called directly as well, because a button that is already checked sends no toggled signal.
    UpdateButtons();
}

int TFormOtherDBOptionenWizard::CurrentTab() const
{
    return PageControl->currentIndex();
}

void TFormOtherDBOptionenWizard::showEvent(QShowEvent *event)
{
    TBrovanWizardOptForm::showEvent(event);
    // A dialog can receive this event more than once, for instance when it is hidden and shown
    // again; loading a second time would throw away what the user has entered.
    if (m_shown)
        return;
    m_shown = true;
    setWindowTitle(TranslateW(m_kind->GetConfigureCaption()));
    DBAll->LoadData();
    DBSpecial->LoadData();
    const QString current = m_kind->Config()->GetConfigFileName();
    // A project in the temporary folder is the page's placeholder, so its name is not offered to
    // the user.
    QString shown = InTemporaryFolder(current) ? QString() : current;
    // a page that was just disconnected offers its database again
    if (shown.isEmpty() && QFileInfo(m_proposedFile).isFile())
        shown = m_proposedFile;
    edtConfigFile->setText(shown);
    // An existing file suggests connecting to it; an empty or unknown name suggests a new
    // database.
    SetMode(QFileInfo(edtConfigFile->text()).isFile() ? ModeConnect : ModeNew);
    PageControl->setCurrentIndex(TabSelectType);
    // The title is set by hand, since selecting the tab that is already current sends no
    // currentChanged.
    PanelTitle->setText(PageControl->tabText(TabSelectType));
    UpdateButtons();
}

void TFormOtherDBOptionenWizard::UpdateButtons()
{
    const int tab = CurrentTab();
    // With four tabs, extended mode can go on from tabs 0, 1 and 2; the other modes only from the
    // type tab, as their way ends at the file tab.
    const bool next
        = Mode() == ModeExtended ? tab < PageControl->count() - 1 : tab == TabSelectType;
    Buttons->GetButton(btWeiter)->setEnabled(next);
    // the user may leave the wizard on every tab
    Buttons->GetButton(btEnde)->setEnabled(true);
    Buttons->GetButton(btZurueck)->setEnabled(tab > TabSelectType);
    Buttons->GetButton(btStarten)->setEnabled(true);
}

// Checks the current tab alone and adds to the messages without showing them. The type tab has
// nothing to check and passes.
bool TFormOtherDBOptionenWizard::CheckTab(QStringList &messages)
{
    bool ok = true;
    switch (CurrentTab()) {
    case TabSelectConfigFile: {
        const QString file = edtConfigFile->text().trimmed();
        const QString own = m_catalogueConfig->GetConfigFileName();
        // The catalogue's own project file is refused, because the separate settings would
        // otherwise be written into it. Both names are made absolute first, so a relative spelling
        // of the same file is caught too.
        if (!file.isEmpty() && !own.isEmpty()
            && QFileInfo(file).absoluteFilePath() == QFileInfo(own).absoluteFilePath()) {
            messages.append(TranslateW(u"!!Konfigurationsdatei darf nicht ausgewählt werden!"_s));
            // The file itself need not exist, but its folder must.
            ok = false;
        } else if (file.isEmpty() || QFileInfo(file).fileName().isEmpty()
            || !QFileInfo(QFileInfo(file).absolutePath()).isDir()) {
            messages.append(TranslateW(u"!!Bitte wählen Sie einen gültigen Dateinamen"_s));
            ok = false;
        }
        break;
    }
    case TabDBAll:
        DBAll->CheckData(ok, messages);
        break;
    case TabDBSpecial:
        DBSpecial->CheckData(ok, messages);
        break;
    default:
        break;
    }
    return ok;
}

bool TFormOtherDBOptionenWizard::CheckTabShowing()
{
    QStringList messages;
    if (CheckTab(messages))
        return true;
    NotifyUser(messages.join(u'\n'), mtError);
    return false;
}

void TFormOtherDBOptionenWizard::NextClick()
{
    if (!CheckTabShowing())
        return;
    TZubConfig *separate = m_kind->Config();
    // The inner block ends the batch before the tab changes. If a page could not be saved, the
    // wizard stays on that tab.
    bool saved = true;
    {
        TQuotationConfigBatch batch(*separate);
        if (CurrentTab() == TabDBAll) {
            saved = DBAll->Save();
            separate->OpenConfigFile(edtConfigFile->text().trimmed(), true);
            DBSpecial->LoadData();
            DBSpecial->ResetDriverDefaults(QString(), QString(), false, false, QString());
        } else if (CurrentTab() == TabDBSpecial) {
            saved = DBSpecial->Save();
        }
    }
    if (!saved)
        return;
    // In extended mode tab 2 leads to tab 3, and the limit to the last index keeps a further step
    // at 3. In the other modes the next tab is the file tab.
    const int next = Mode() == ModeExtended ? CurrentTab() + 1 : TabSelectConfigFile;
    PageControl->setCurrentIndex(qMin(next, PageControl->count() - 1));
}

// Going back neither checks nor saves, so a user can leave a tab with entries that are not valid
// yet. Outside extended mode it leads straight to the type tab.
void TFormOtherDBOptionenWizard::BackClick()
{
    if (CurrentTab() > TabSelectType)
        PageControl->setCurrentIndex(Mode() == ModeExtended ? CurrentTab() - 1 : TabSelectType);
}

// StartClick calls this for a new or an extended setup, after the project file has been opened.
// False keeps the wizard open, whether the cause is an error or the user's no.
bool TFormOtherDBOptionenWizard::CreateDatabase()
{
    if (Mode() != ModeNew) {
        // the driver's values are checked whichever tab the user starts from
        QStringList messages;
        // Both pages are checked before either is saved, and their messages are shown together in
        // one box.
        bool valid = true;
        DBAll->CheckData(valid, messages);
        DBSpecial->CheckData(valid, messages);
        if (!valid) {
            NotifyUser(messages.join(u'\n'), mtError);
            return false;
        }
        TZubConfig *separate = m_kind->Config();
        TQuotationConfigBatch batch(*separate);
        // AfterSave runs only when both pages were saved; if the first save fails, the second is
        // not tried.
        if (!DBAll->Save() || !DBSpecial->Save())
            return false;
        DBAll->AfterSave();
        DBSpecial->AfterSave();
    }
    if (!m_createOnFinish)
        return true;
    if (!AskUserYesNo(TranslateW(u"!!Soll die Datenbank jetzt erzeugt werden?"_s)))
        return false;
    QStringList warnings;
    TZubDbsBase *database = m_kind->Database();
    // a database that cannot be made is reported; the wizard stays open
    try {
        // The wait cursor lives inside the try block, so it is gone again before the exception or
        // the result is shown.
        TWaitCursor wait;
        if (!database->UpdateStructureFromDictionary(
                true, &warnings, QString(), nullptr, m_kind->GetDataBaseVersion()))
            return false;
    } catch (const std::exception &e) {
        ShowException(e);
        return false;
    }
    if (!warnings.isEmpty())
        NotifyUser(TranslateW(u"!!Bei der Erstellung der Datenbank sind Warnungen aufgetreten"_s)
                + u'\n' + warnings.join(u'\n'),
            mtWarning);
    else
        NotifyUser(TranslateW(u"!!Datenbank wurde erfolgreich erzeugt"_s), mtInformation);
    // The page expects an open database after the wizard, whether or not the creation left it
    // connected.
    if (!database->IsConnected())
        database->SetConnected(true);
    return true;
}

void TFormOtherDBOptionenWizard::StartClick()
{
    if (!CheckTabShowing())
        return;
    TZubConfig *separate = m_kind->Config();
    // The project file is opened before anything is written, since the alignment, the copied
    // settings and the driver values all go into the file that is open in this configuration.
    separate->OpenConfigFile(edtConfigFile->text().trimmed(), true);
    if (Mode() != ModeConnect) {
        // The dictionary is aligned before CreateDatabase, which builds the tables from it. A
        // connection to an existing project skips this whole part and leaves that project's
        // settings alone; its version is checked by the page afterwards.
        AlignSeparateDictionary(*m_catalogueConfig, *separate, m_kind->GetSyncEntries());
        {
            TQuotationConfigBatch batch(*separate);
            m_kind->CopySettings(*m_catalogueConfig);
        }
        if (!CreateDatabase())
            return;
    }
    {
        // the separate project file is written now
        TQuotationConfigBatch batch(*separate);
    }
    // Closing with Accepted is what RunOtherDBWizard reports as true, and the page then remembers
    // the project file.
    accept();
}

bool RunOtherDBWizard(QWidget *page, const TZubDataBaseDescription &catalogueDictionary,
    TZubConfig *catalogueConfig, TOtherDBHelper *kind, const QString &proposedFile)
{
    // Asked before the dialog is built, so the user does not fill in settings that could not be
    // stored.
    if (kind->Config()->IsWriteProtected(true))
        return false;
    TFormOtherDBOptionenWizard wizard(catalogueDictionary, catalogueConfig, kind, page);
    wizard.SetProposedFile(proposedFile);
    return wizard.ShowModal() == QDialog::Accepted;
}
