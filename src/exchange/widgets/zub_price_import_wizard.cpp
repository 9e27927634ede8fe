/*
 * Leads through a price import in five pages: files and options, text format, column mapping,
 * check and run. Settings are read and written through a configuration variant, which UseVariant
 * puts in force and the destructor takes back. Prepare builds the pages once and must run before
 * the widgets are used; ShowPage drives the pages, ConfigureImporter copies their state into the
 * importer, and RunImport runs it. The same form also serves RunPriceImport, which fills it by
 * code, goes straight to the last page and does not save the settings.
 */
#include "exchange/widgets/zub_price_import_wizard.h"

#include "exchange/widgets/zub_import_format_page.h"
#include "exchange/widgets/zub_import_preview.h"
#include "exchange/widgets/zub_import_prices.h"
#include "exchange/widgets/zub_import_variants.h"
#include "exchange/widgets/zub_import_wizard_buttons.h"
#include "exchange/widgets/zub_price_import_choice.h"

#include "config/zub_config.h"
#include "config/zub_user_data_place.h"
#include "foundation/io/zub_text_files.h"
#include "model/zub_record.h"
#include "plugins/zub_plugin_global_params.h"
#include "plugins/zub_plugin_manager.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/widgets/zub_multi_file_edit.h"
#include "ui/widgets/zub_progress_bar.h"
#include "ui/zub_translate.h"
#include "ui/zub_wait_cursor.h"
#include "ui/widgets/zub_translated.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

const QString PricesKey = u"BROVAN\\IMPORT\\Preise"_s;
// LoadSettings and ConfigureImporter both test this right, so a tick set by code in between cannot
// bring the deletion back.
const QString DeleteNotAllowedKey = u"BROVAN\\Rights\\Import\\Price\\DeleteNotAllowed"_s;
const QString DefaultLog = u"Log/ImportPrice.log"_s;

// The captions stand in the order in which BuildPages adds the pages, and ShowPage indexes them by
// page number, so a new page needs its caption at the same position.
const char16_t *const PageCaptions[] = { u"!!Dateien auswählen...", u"!!Format der ASCII-Datei...",
    u"!!Preise importieren...", u"!!Einstellungen werden geprüft...", u"!!Import läuft..." };

// CSV and other text files do not count here, since they need the text format page.
bool IsSpreadsheet(const QString &file)
{
    const QString suffix = QFileInfo(file).suffix().toUpper();
    return suffix == u"XLS"_s || suffix == u"XLSX"_s || suffix == u"XLSM"_s || suffix == u"XLSB"_s;
}

// The files an entry stands for: the matches of a name with wildcards, the
// name itself otherwise.
QStringList ExpandEntry(const QString &entry)
{
    const QFileInfo info(entry);
    if (!info.fileName().contains(u'*') && !info.fileName().contains(u'?'))
        return { entry };
    // Wildcards count in the file name alone, not in the folder part. A pattern without a match
    // yields no file at all, while a plain name is passed on even when no such file exists.
    QStringList files;
    const QDir folder = info.dir();
    for (const QString &name : folder.entryList({ info.fileName() }, QDir::Files, QDir::Name))
        files.append(folder.filePath(name));
    return files;
}

} // namespace

// Objects like these are initialised in the order of their definitions within one source file, so
// PricesKey has to stay above the two keys built from it.
const QString TFormPreisExcelImport::FormatKey = PricesKey + u"\\PreisFelderFormat"_s;
const QString TFormPreisExcelImport::MappingKey = PricesKey + u"\\PreisFelder"_s;
const QString TFormPreisExcelImport::VariantKey = u"USER\\Preis\\ImportVariant"_s;

TFormPreisExcelImport::TFormPreisExcelImport(QWidget *owner)
    : TZubImportWizardForm(owner)
{
    setObjectName(u"FormPreisExcelImport"_s);
    SetCaptionTranslated(this, u"!!Preise importieren..."_s);
    SetHelpContext(8067);
}

TFormPreisExcelImport::~TFormPreisExcelImport()
{
    RestoreVariants();
}

// Gives the configuration back the variants it had before the wizard. The configuration is shared
// with the rest of the program, so without this later reads and writes would go on using the
// wizard's variant. Clearing the pair turns a repeated call into a no-op.
void TFormPreisExcelImport::RestoreVariants()
{
    if (!m_ownVariants)
        return;
    if (TZubConfig *config = GetConfig()) {
        config->Variant = m_ownVariants->first;
        config->WriteVariant = m_ownVariants->second;
    }
    m_ownVariants.reset();
}

// Puts a variant in force and reloads the pages from it; an empty name means the variants found at
// the start. With A for reading and B for writing at the start, the name X sets both to X, and a
// later empty name brings A and B back.
void TFormPreisExcelImport::UseVariant(const QString &name)
{
    TZubConfig &config = *GetConfig();
    // Noted on the first call only: later the configuration may already carry a variant set here.
    if (!m_ownVariants)
        m_ownVariants = std::pair { config.Variant, config.WriteVariant };
    m_variant = name;
    // the standard configuration is the configuration's own
    config.Variant = name.isEmpty() ? m_ownVariants->first : name;
    config.WriteVariant = name.isEmpty() ? m_ownVariants->second : name;
    if (!m_built)
        return;
    // LoadSettings replaces the file list with the stored one of the variant, so files already
    // entered are put back; an empty list gives way to the stored one.
    const QStringList files = FilenameEditPreis->Files();
    LoadSettings();
    if (!files.isEmpty())
        FilenameEditPreis->SetFiles(files);
    // Selecting the entry can change the current row, whose handler calls UseVariant again; the
    // flag stops that loop.
    m_choosing = true;
    VariantChooser->SelectVariant(name);
    m_choosing = false;
}

void TFormPreisExcelImport::BuildPages()
{
    auto *layout = new QVBoxLayout(this);
    Titel = new QLabel(this);
    Titel->setObjectName(u"Titel"_s);
    QFont big = Titel->font();
    big.setBold(true);
    Titel->setFont(big);
    layout->addWidget(Titel);
    Notebook = new QStackedWidget(this);
    Notebook->setObjectName(u"Notebook"_s);
    layout->addWidget(Notebook, 1);

    // 0 the files and options
    auto *files = new QWidget(Notebook);
    files->setObjectName(u"tshDateiwahl"_s);
    auto *filesLayout = new QVBoxLayout(files);
    filesLayout->addWidget(Translated(new QLabel(files), u"!!Importdatei:"_s));
    FilenameEditPreis = new TQKMultiFileEdit(files);
    FilenameEditPreis->setObjectName(u"FilenameEditPreis"_s);
    FilenameEditPreis->SetDialogTitle(TranslateW(u"!!Wählen Sie die Dokumentendatei"_s));
    FilenameEditPreis->SetFilter(TranslateW(
        u"!!Excel und ASCII Dateien (*.xls*,*.txt,*.seq,*.asc,*.csv)|*.xls*;*.txt;*.seq;*.asc;*.csv"_s));
    filesLayout->addWidget(FilenameEditPreis, 1);
    CheckBoxDelete = Translated(new QCheckBox(files), u"!!Alle vorhandenen Einträge löschen"_s);
    CheckBoxDelete->setObjectName(u"CheckBoxDelete"_s);
    cb_FillPreisWithText
        = Translated(new QCheckBox(files), u"!!Ersetze Preis = 0.00 durch Ersatztext "_s);
    cb_FillPreisWithText->hide();
    cb_AltesFormat
        = Translated(new QCheckBox(files), u"!!Datei im alten Preisformat importieren"_s);
    cb_AltesFormat->setObjectName(u"cb_AltesFormat"_s);
    cb_UseBestNr = Translated(new QCheckBox(files), u"!!Preise über Bestellnummer zugeordnet"_s);
    cb_UseBestNr->setObjectName(u"cb_UseBestNr"_s);
    for (QCheckBox *box : { CheckBoxDelete, cb_AltesFormat, cb_UseBestNr })
        filesLayout->addWidget(box);
    // the variant the settings are read from and kept in
    GroupBoxVariant = Translated(new QGroupBox(files), u"!!Variante"_s);
    GroupBoxVariant->setObjectName(u"GroupBoxVariant"_s);
    VariantChooser->QKKKey = MappingKey;
    VariantChooser->EmbedInto(GroupBoxVariant);
    filesLayout->addWidget(GroupBoxVariant);
    connect(VariantChooser->ListBox, &QListWidget::currentRowChanged, this, [this] {
        if (!m_choosing)
            UseVariant(VariantChooser->GetSelectedVariant());
    });
    CheckBoxLogdatei = Translated(new QGroupBox(files), u"!!Logdatei"_s);
    CheckBoxLogdatei->setObjectName(u"CheckBoxLogdatei"_s);
    CheckBoxLogdatei->setCheckable(true);
    auto *logLayout = new QVBoxLayout(CheckBoxLogdatei);
    FilenameEditLogdatei = new TQKFileNameEdit(CheckBoxLogdatei);
    FilenameEditLogdatei->setObjectName(u"FilenameEditLogdatei"_s);
    logLayout->addWidget(FilenameEditLogdatei);
    filesLayout->addWidget(CheckBoxLogdatei);
    Notebook->addWidget(files);

    // 1 the text format, 2 the mapping
    auto *asciiHost = new QWidget(Notebook);
    asciiHost->setObjectName(u"tshPriceAscii"_s);
    AsciiPage = new TFormFormatExcelAscii(this);
    AsciiPage->EmbedInto(asciiHost);
    Notebook->addWidget(asciiHost);
    auto *mappingHost = new QWidget(Notebook);
    mappingHost->setObjectName(u"tshPriceExcel"_s);
    MappingPage = new TFormFormatExcel(this);
    MappingPage->EmbedInto(mappingHost);
    Notebook->addWidget(mappingHost);

    // 3 the check
    auto *check = new QWidget(Notebook);
    check->setObjectName(u"tshPruefung"_s);
    auto *checkLayout = new QVBoxLayout(check);
    auto *importerHost = new QWidget(check);
    Importer = new TFormImportPreise(this);
    Importer->EmbedInto(importerHost);
    checkLayout->addWidget(importerHost, 1);
    cb_prio = Translated(new QCheckBox(check), u"!!Anwendung als Icon während des Imports"_s);
    cb_prio->setObjectName(u"cb_prio"_s);
    checkLayout->addWidget(cb_prio);
    Notebook->addWidget(check);

    // 4 the run
    auto *run = new QWidget(Notebook);
    run->setObjectName(u"tshIMPORT"_s);
    auto *runLayout = new QVBoxLayout(run);
    runLayout->addWidget(Translated(new QLabel(run), u"!!Meldungen"_s));
    LogList = new QListWidget(run);
    LogList->setObjectName(u"ListBoxLog"_s);
    runLayout->addWidget(LogList, 1);
    LabelInfo = new QLabel(run);
    LabelInfo->setObjectName(u"LabelInfo"_s);
    LabelInfo->hide();
    runLayout->addWidget(LabelInfo);
    auto *animate = new TQKBiAutoProgress(run);
    animate->setObjectName(u"Animate"_s);
    animate->hide();
    runLayout->addWidget(animate);
    ProgressBar = new TQKProgressBar(run);
    runLayout->addWidget(ProgressBar);
    Notebook->addWidget(run);

    ButtonPanel = new TQKButtonPanel(this);
    ButtonPanel->SetDialogStyle(dsWizard);
    ButtonPanel->SetButtonsVisible(
        { btUebernehmen, btSchliessen, btZurueck, btWeiter, btStarten, btEnde });
    layout->addWidget(ButtonPanel);
    InitWizardButtons(*ButtonPanel);
    if (TQKControlButton *ende = ButtonPanel->GetButton(btEnde))
        SetCaptionTranslated(ende, u"!!Abbrechen"_s);
    ButtonPanel->SetClickEvent(btSchliessen, [this](QObject *) { close(); });
    ButtonPanel->SetOnClickWeiter([this](QObject *) { Next(); });
    ButtonPanel->SetOnClickZurueck([this](QObject *) { Back(); });
    ButtonPanel->SetOnClickStarten([this](QObject *) { StartImport(); });
    ButtonPanel->SetClickEvent(btUebernehmen, [this](QObject *) { SaveSettings(); });
    ButtonPanel->SetOnClickEnde([this](QObject *) { EndClick(); });

    connect(
        cb_AltesFormat, &QCheckBox::toggled, this, [this](bool on) { Importer->OldFormat = on; });
    connect(CheckBoxLogdatei, &QGroupBox::toggled, this, [this] { UpdateButtons(); });
    connect(FilenameEditLogdatei, &TQKFileNameEdit::BeforeDialogExecute, this, [this] {
        const QString folder = QFileInfo(FilenameEditLogdatei->Text()).absolutePath();
        QDir().mkpath(folder);
    });
}

// Can be called again: the pages are built once, the rest is reset. m_built has to be set before
// UseVariant, which skips loading the settings while it is false.
void TFormPreisExcelImport::Prepare(bool usersVariant)
{
    if (!m_built) {
        BuildPages();
        MappingPage->SetImportKinds(ImportKindBit(ImportKindPrices));
        m_built = true;
    }
    RunDone = false;
    m_choosing = true;
    VariantChooser->FillList();
    m_choosing = false;
    // the variant the user chose last, when it still holds its settings
    QString variant = usersVariant ? GetConfig()->ReadString(VariantKey, QString()) : QString();
    // A stored name that is not among the existing variants falls back to the configuration's own
    // settings.
    if (!variant.isEmpty() && !GetConfig()->GetVariants().contains(variant))
        variant.clear();
    UseVariant(variant);
    ShowPage(0);
    UpdateButtons();
}

QString TFormPreisExcelImport::DefaultLogFileName()
{
    // beside the catalogue, wherever the program was started from
    return GetConfig()->ExpandRelativePath(DefaultLog);
}

void TFormPreisExcelImport::LoadSettings()
{
    TZubConfig &config = *GetConfig();
    cb_prio->setChecked(config.ReadBool(u"BROVAN\\BackgroundProcess"_s, false));
    cb_AltesFormat->setChecked(config.ReadBool(u"VIEWER\\Preis\\AltePreisDatei"_s, false));
    cb_UseBestNr->setChecked(config.ReadBool(u"VIEWER\\Preis\\PreisAnBestNr"_s, false));
    const bool deleteNotAllowed = config.ReadBool(DeleteNotAllowedKey, false);
    // Without the right to delete, the box is both cleared and hidden, so a stored tick cannot act
    // unseen.
    CheckBoxDelete->setChecked(
        !deleteNotAllowed && config.ReadBool(PricesKey + u"\\DeleteOld"_s, false));
    CheckBoxDelete->setVisible(!deleteNotAllowed);
    FilenameEditPreis->SetFiles(config.ReadFileNames(PricesKey + u"\\PreisDatei"_s));
    CheckBoxLogdatei->setChecked(config.ReadBool(PricesKey + u"\\WriteLog"_s, false));
    // (the log of a catalogue the user cannot write goes to the user's folder)
    FilenameEditLogdatei->SetText(UserDataPlace(
        config, config.ReadFileName(PricesKey + u"\\LogDateiName"_s, DefaultLogFileName())));
    cb_FillPreisWithText->setChecked(false);
    cb_FillPreisWithText->hide();
    AsciiPage->LoadSettings(config, FormatKey);
    MappingPage->LoadSettings(config, MappingKey);
    // Set directly as well, because toggled is not emitted when the box already had the loaded
    // value.
    Importer->OldFormat = cb_AltesFormat->isChecked();
    Importer->UseOrderNumber = cb_UseBestNr->isChecked();
}

// Writes into the variant in force, except for the name of the variant itself. The update batch is
// closed on the throwing path too.
void TFormPreisExcelImport::SaveSettings()
{
    TZubConfig &config = *GetConfig();
    config.BeginUpdate();
    try {
        config.WriteBool(u"BROVAN\\BackgroundProcess"_s, cb_prio->isChecked());
        config.WriteBool(PricesKey + u"\\DeleteOld"_s, CheckBoxDelete->isChecked());
        config.WriteFileNames(PricesKey + u"\\PreisDatei"_s, FilenameEditPreis->Files());
        // the old format is a choice of one run, never stored
        config.WriteBool(u"VIEWER\\Preis\\AltePreisDatei"_s, false);
        config.WriteBool(u"VIEWER\\Preis\\PreisAnBestNr"_s, cb_UseBestNr->isChecked());
        MappingPage->SaveSettings(config, MappingKey);
        AsciiPage->SaveSettings(config, FormatKey);
        config.WriteBool(PricesKey + u"\\WriteLog"_s, CheckBoxLogdatei->isChecked());
        config.WriteFileName(PricesKey + u"\\LogDateiName"_s, FilenameEditLogdatei->Text());
        // the variant chosen is the user's own setting, kept outside it
        const QString writeVariant = config.WriteVariant;
        // A new wizard reads this key before it puts a variant in force, so the name has to lie
        // outside the variant it names. The write variant is switched for this one value and then
        // put back.
        config.WriteVariant = m_ownVariants ? m_ownVariants->second : writeVariant;
        config.WriteString(VariantKey, m_variant);
        config.WriteVariant = writeVariant;
    } catch (...) {
        config.EndUpdate();
        throw;
    }
    config.EndUpdate();
}

int TFormPreisExcelImport::CurrentPage() const
{
    return Notebook ? Notebook->currentIndex() : -1;
}

// Blank entries drop out, and patterns are expanded anew on every call, so the result can change
// when files appear in the folder between two pages.
QStringList TFormPreisExcelImport::ChosenFiles() const
{
    QStringList files;
    for (const QString &entry : FilenameEditPreis->Files())
        if (!entry.trimmed().isEmpty())
            files += ExpandEntry(entry.trimmed());
    return files;
}

bool TFormPreisExcelImport::OnlySpreadsheets() const
{
    const QStringList files = ChosenFiles();
    // An empty list gives true, as all_of does for no elements.
    return std::all_of(files.begin(), files.end(), IsSpreadsheet);
}

// Switches the page and prepares it, with the form disabled and a wait cursor shown meanwhile.
// Page 1 receives the chosen files; page 2 gets the text options first and then the first file.
// Preparing can throw, in which case the form is enabled again and the caller decides which page
// to show.
void TFormPreisExcelImport::ShowPage(int index)
{
    {
        TWaitCursor wait;
        setEnabled(false);
        Notebook->setCurrentIndex(index);
        Titel->setText(TranslateW(QString::fromUtf16(PageCaptions[index])));
        try {
            if (index == 1) {
                AsciiPage->ShowFirstTextFile(ChosenFiles());
            } else if (index == 2) {
                MappingPage->SetAsciiOptions(AsciiPage->Options());
                const QStringList files = ChosenFiles();
                if (!files.isEmpty())
                    MappingPage->SetFileName(files.first());
            }
        } catch (...) {
            setEnabled(true);
            throw;
        }
        setEnabled(true);
    }
    // The check runs after the block above, when the form is enabled again and the button left
    // visible during the check is not blocked. SettingsOK stays false until the check returns,
    // which keeps the start button disabled, and repaint shows the page before the work begins.
    if (index >= 3) {
        SettingsOK = false;
        UpdateButtons();
        repaint();
        SettingsOK = CheckSettingsShown();
    }
    UpdateButtons();
}

void TFormPreisExcelImport::Next()
{
    const int page = CurrentPage();
    if (page == 0 && !ValidateFiles(FilenameEditPreis, true))
        return;
    // With a.xlsx alone the wizard goes from page 0 straight to 2, because a spreadsheet has no
    // text format to set; a.xlsx together with b.csv leads to page 1.
    const int next = page == 0 && OnlySpreadsheets() ? 2 : page + 1;
    try {
        ShowPage(next);
    } catch (...) {
        ShowPage(page);
        throw;
    }
}

void TFormPreisExcelImport::Back()
{
    const int page = CurrentPage();
    // Mirrors the jump in Next, so a page that was skipped forwards is skipped backwards too.
    ShowPage(page == 2 && OnlySpreadsheets() ? 0 : std::max(0, page - 1));
}

void TFormPreisExcelImport::UpdateButtons()
{
    if (!m_built)
        return;
    const int page = CurrentPage();
    const auto enable = [this](TQKButtonType type, bool on) {
        if (TQKControlButton *button = ButtonPanel->GetButton(type))
            button->setEnabled(on);
    };
    enable(btStarten, page == 3 && SettingsOK);
    enable(btZurueck, page != 0);
    enable(btWeiter, page != 3 && page != 4);
    enable(btUebernehmen, !GetConfig()->IsWriteProtected(false));
    const bool logging = CheckBoxLogdatei->isChecked();
    FilenameEditLogdatei->setEnabled(logging);
    if (logging && FilenameEditLogdatei->Text().isEmpty())
        FilenameEditLogdatei->SetText(DefaultLogFileName());
    SetWizardRunning(*ButtonPanel, page == 4);
}

void TFormPreisExcelImport::SetStepInfoText(const QString &text)
{
    if (!LabelInfo)
        return;
    LabelInfo->setText(text);
    LabelInfo->setVisible(!text.isEmpty());
}

int TFormPreisExcelImport::GetErrorCount() const
{
    return Importer ? Importer->ErrorCount : ErrorCount;
}

int TFormPreisExcelImport::GetWarningCount() const
{
    return Importer ? Importer->WarningCount : WarningCount;
}

// Copies the state of the pages into the importer. Both the check and the run call it, so an
// option changed after the check still reaches the run.
void TFormPreisExcelImport::ConfigureImporter()
{
    TZubConfig &config = *GetConfig();
    Importer->SetConfig(GetConfigObject());
    Importer->SetDbs(GetDbs());
    Importer->LogFileName
        = CheckBoxLogdatei->isChecked() ? FilenameEditLogdatei->Text() : QString();
    Importer->SetHasHeaderRow(0, MappingPage->FirstRowIsHeader());
    Importer->SetAsciiOptions(0, AsciiPage->Options());
    Importer->SetTrimLeadingSpaces(0, MappingPage->GetTrimLeadingSpaces());
    // Passed by address: the mapping belongs to MappingPage, which therefore has to live as long
    // as the importer uses it.
    Importer->SetMapping(0, &MappingPage->Mapping());
    Importer->SetSourceFiles({ ChosenFiles() });
    Importer->OnStatus = [this](const QString &text) { SetStepInfoText(text); };
    Importer->OnLog = [this](const QString &text, int kind, bool important) {
        LogTyped(text, kind, important);
    };
    Importer->Succeeded = Result;
    Importer->DeleteOld
        = !config.ReadBool(DeleteNotAllowedKey, false) && CheckBoxDelete->isChecked();
    Importer->OldFormat = cb_AltesFormat->isChecked();
    Importer->UseOrderNumber = cb_UseBestNr->isChecked();
}

bool TFormPreisExcelImport::CheckSettingsShown()
{
    // A plug-in that validates price records itself takes over the check.
    if (TAPIPluginManager *plugins = GetApiPluginManagerOrNil();
        plugins && plugins->PluginCount() > 0) {
        // The made-up record finds out whether a plug-in validates price records. If one does, the
        // method returns before ConfigureImporter, so RunImport cannot rely on the check having
        // configured the importer.
        TZubRecord probe;
        probe.SetValue(u"P_MATNR"_s, u"XX"_s);
        probe.SetValue(u"P_PREIS"_s, u"10000"_s);
        if (ApiValidateRecForPriceImport(plugins, &probe))
            return true;
    }
    // Just the cancel button stays during the check, and the former set of buttons comes back on
    // both ways out.
    const TQKButtonTypes shown = ButtonPanel->ButtonsVisible();
    ButtonPanel->SetButtonsVisible({ btEnde });
    bool ok = false;
    try {
        TWaitCursor wait;
        ConfigureImporter();
        ok = Importer->CheckSettings();
    } catch (...) {
        ButtonPanel->SetButtonsVisible(shown);
        throw;
    }
    ButtonPanel->SetButtonsVisible(shown);
    return ok;
}

// Runs the importer on page 4 and pairs Start with Finish whether it throws or not. RunDone is set
// for a run that came to its end, even an unsuccessful one, but not after an exception.
void TFormPreisExcelImport::RunImport()
{
    LogFileName = CheckBoxLogdatei->isChecked() ? FilenameEditLogdatei->Text() : QString();
    UpdateButtons();
    Importer->SetFillZeroPrices(false);
    // ShowPage would start the settings check for this page, so the page is switched directly.
    Notebook->setCurrentIndex(4);
    Titel->setText(TranslateW(QString::fromUtf16(PageCaptions[4])));
    UpdateButtons();
    Start();
    try {
        ConfigureImporter();
        // The wizard enables its start button after a passed check, whereas the unattended run has
        // not shown the check page. If the check fails here, the importer's messages go to the log
        // and its Run is not called.
        if (!SettingsOK)
            SettingsOK = CheckSettingsShown();
        if (SettingsOK) {
            Importer->Run();
        } else {
            for (const QString &line : Importer->Messages())
                WriteLog(line);
        }
        Result = Importer->Succeeded;
    } catch (...) {
        Result = false;
        Finish();
        throw;
    }
    Finish();
    RunDone = true;
    if (TQKControlButton *ende = ButtonPanel->GetButton(btEnde))
        SetCaptionTranslated(ende, u"!!Schließen"_s);
}

void TFormPreisExcelImport::StartImport()
{
    // Saved first, so the settings are kept even when the import fails.
    SaveSettings();
    RunImport();
    if (!Stopped)
        ShowPriceSelectionAfterImport(this);
    if (TQKControlButton *ende = ButtonPanel->GetButton(btEnde))
        SetCaptionTranslated(ende, u"!!Schließen"_s);
}

// During a run the click just raises the flags, and the window stays until the importer has
// returned; after the run the same button closes it.
void TFormPreisExcelImport::EndClick()
{
    Stopped = true;
    if (Importer)
        Importer->Cancelled = true;
    if (RunDone)
        close();
}

bool ShowPriceImportWizard(QWidget *owner, const QString &file)
{
    TFormPreisExcelImport wizard(owner);
    // Prepare loads the stored file list, so the given file has to replace it afterwards; a folder
    // or a missing file leaves the stored list in place.
    wizard.Prepare();
    if (!file.trimmed().isEmpty() && QFileInfo(file).isFile())
        wizard.FilenameEditPreis->SetFiles({ file });
    wizard.ShowModal();
    // True means that a run came to its end, not that it succeeded.
    return wizard.RunDone;
}

// Applies the caller's options on top of the loaded settings and runs without the page sequence.
// SaveSettings is not called, so the options hold for this run alone. The counts are assigned
// after RunImport returns; if it throws, the caller's variables keep their values. The wizard's
// destruction restores the variants in both cases.
bool RunPriceImport(QWidget *owner, TPriceImportLayout layout, const QString &fileText,
    const QString &logFile, bool keepDelete, bool logUtf16, bool oldFormat, bool fillZeroPrices,
    int &errorCount, int &warningCount)
{
    auto wizard = std::make_unique<TFormPreisExcelImport>(owner);
    wizard->MarkLogLines = true;
    if (QWidget *main = GetMainForm(); main && main->isVisible())
        wizard->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    wizard->Prepare(layout == TPriceImportLayout::UsersChoice);
    // True does not switch the deletion on; it leaves the loaded setting in force.
    if (!keepDelete)
        wizard->CheckBoxDelete->setChecked(false);
    wizard->cb_FillPreisWithText->setChecked(fillZeroPrices);
    wizard->cb_AltesFormat->setChecked(oldFormat);
    SetFilesFromText(fileText, *wizard->FilenameEditPreis);
    wizard->FilenameEditLogdatei->SetText(logFile);
    wizard->Notebook->setCurrentIndex(4);
    wizard->UpdateButtons();
    if (QWidget *main = GetMainForm())
        main->repaint();
    wizard->RunImport();
    errorCount = wizard->Importer->ErrorCount;
    warningCount = wizard->Importer->WarningCount;
    if (!logFile.isEmpty()) {
        try {
            TUnicodeFileWriter writer(logFile, logUtf16 ? TextModeUtf16LE : TextModeAnsi);
            for (int i = 0; i < wizard->LogList->count(); ++i)
                writer.WriteLine(wizard->LogList->item(i)->text());
        } catch (const std::exception &) {
            // The run's result stands; the log is a copy of the list.
        }
    }
    return wizard->Result;
}
