/*
 * Takes one price file or zip archive from the user or the command line and runs an unattended
 * import for each file. Prepare derives the proposed name and the filter from the configuration
 * and resets the flags, Load checks the name and unpacks an archive into a temporary folder, and
 * ImportPriceFile runs one file and shows its log when it fails. Load passes over the results of
 * the single files, so a failed one does not stop the next. Callers learn from PricesImported and
 * Cancelled what happened.
 */
#include "exchange/widgets/zub_price_import_dialog.h"

#include "exchange/widgets/zub_price_import_choice.h"
#include "exchange/widgets/zub_price_import_wizard.h"

#include "catalogue/zub_prices.h"
#include "config/zub_config.h"
#include "foundation/archive/zub_zip.h"
#include "foundation/core/zub_exception.h"
#include "foundation/core/zub_codepage.h"
#include "plugins/zub_plugin_manager.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_multi_file_edit.h"
#include "ui/widgets/zub_progress_bar.h"
#include "ui/zub_error_cascade.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

// Load stores the full name of the file here, so despite the name of the key Prepare has to
// understand both a file and a folder.
const QString ImportDirKey = u"USER\\Preis\\ImportDir"_s;

// First character 1, J, T, W, X or Y in either case.
bool ReadsTrue(const QString &text)
{
    return !text.isEmpty() && QStringLiteral("1JTWXY").contains(text[0].toUpper());
}

// Each item is already a pair of description and pattern separated by a bar, so joining with bars
// gives one alternating list in the given order.
QString FilterOf(const QStringList &markedItems)
{
    QStringList items;
    for (const QString &item : markedItems)
        items.append(TranslateW(item));
    return items.join(u'|');
}

} // namespace

TFormPreisDlg::TFormPreisDlg(QWidget *owner)
    : TZubForm(owner)
{
    setObjectName(u"FormPreisDlg"_s);
    SetCaptionTranslated(this, u"!!Preisinformation einlesen..."_s);
    auto *layout = new QVBoxLayout(this);
    LbPreisFile = Translated(new QLabel(this), u"!!Bitte wählen Sie eine Preisdatei:"_s);
    layout->addWidget(LbPreisFile);
    Fne1 = new TQKFileNameEdit(this);
    Fne1->setObjectName(u"Fne1"_s);
    layout->addWidget(Fne1);
    lb_info = Translated(new QLabel(this), u"!!Preisinformation wird eingelesen!"_s);
    lb_info->hide();
    layout->addWidget(lb_info);
    Bar1 = new TQKProgressBar(this);
    Bar1->hide();
    layout->addWidget(Bar1);
    layout->addStretch();
    ButtonPanel = new TQKButtonPanel(this);
    ButtonPanel->SetButtonsVisible({ btAbbrechen });
    BtnLoad
        = ButtonPanel->AddCustomButton(u"BtnLoad"_s, TranslateW(u"!!Preise jetzt laden"_s), 196);
    BtnLoad->setDefault(true);
    BtnLoad->OnClick = [this](QObject *) { Load(); };
    // the wizard, where the user makes, names, keeps and chooses the
    // settings (the column mapping) the loading uses
    BtnSetup = ButtonPanel->AddCustomButton(
        u"BtnSetup"_s, TranslateW(u"!!Importeinstellungen..."_s), 160);
    BtnSetup->OnClick = [this](QObject *) {
        if (ShowPriceImportWizard(this, Fne1->Text()))
            PricesImported = true;
    };
    ButtonPanel->SetClickEvent(btAbbrechen, [this](QObject *) {
        Cancelled = true;
        reject();
    });
    layout->addWidget(ButtonPanel);
    resize(520, 160);
}

TFormPreisDlg::~TFormPreisDlg() = default;

// Each showing starts from fresh flags and a fresh proposal, so PricesImported and Cancelled have
// to be read before the dialog is shown again.
void TFormPreisDlg::showEvent(QShowEvent *event)
{
    TZubForm::showEvent(event);
    Prepare();
}

void TFormPreisDlg::Prepare()
{
    TZubConfig &config = *GetConfig();
    BtnLoad->setEnabled(true);
    Cancelled = false;
    PricesImported = false;
    lb_info->hide();
    Bar1->hide();
    // a relative name is the catalogue folder's, as every path of the catalogue
    PriceFileName = config.ReadFileName(u"VIEWER\\Preis\\PreisDatei"_s, QString());
    const QString priceFolder = QFileInfo(PriceFileName).path();
    const auto inPriceFolder = [&](const QString &name) {
        return PriceFileName.isEmpty() ? name : QDir(priceFolder).filePath(name);
    };
    Packed = config.ReadBool(u"VIEWER\\Preis\\Packer"_s, false);
    LanguagePrefix = config.ReadBool(u"VIEWER\\Preis\\SpezLang"_s, false);
    OldFormat = config.ReadBool(u"VIEWER\\Preis\\AltePreisDatei"_s, false);
    const QString zip = u"!!gepackte Preisdateien (*.zip)|*.zip"_s;
    const QString txt = u"!!Preisdateien (*.txt)|*.txt"_s;
    const QString xls = u"!!Preisdateien (*.xls)|*.xls"_s;
    if (Packed) {
        // With D:/kat/preise.txt configured this proposes D:/kat/preise.zip, and with the language
        // prefix added below D:/kat/DE_preise.zip for the language DE.
        DefaultFileName = inPriceFolder(QFileInfo(PriceFileName).completeBaseName() + u".zip"_s);
        Filter = FilterOf({ zip, txt, xls });
    } else {
        DefaultFileName = PriceFileName;
        const QString lower = PriceFileName.toLower();
        if (lower.contains(u"*.txt"_s))
            Filter = FilterOf({ txt, xls, zip });
        else if (lower.contains(u"*.xls"_s))
            Filter = FilterOf({ xls, txt, zip });
        else
            Filter = FilterOf({ u"!!Alle Dateien(*.*)|*.*"_s, xls, txt, zip });
    }
    if (LanguagePrefix)
        DefaultFileName = inPriceFolder(
            config.GetViewerLanguage() + u'_' + QFileInfo(DefaultFileName).fileName());
    const QString last = config.ReadFileName(ImportDirKey, QString());
    // The suffix decides whether the stored text is a file or a folder: C:/in/neu.zip is proposed
    // as it is, while C:/in gets the name of the default file appended.
    const QFileInfo lastInfo(last);
    if (!last.isEmpty() && !lastInfo.suffix().isEmpty())
        Fne1->SetText(QDir(lastInfo.path()).filePath(lastInfo.fileName()));
    else if (!last.isEmpty())
        Fne1->SetText(QDir(last).filePath(QFileInfo(DefaultFileName).fileName()));
    else
        Fne1->SetText(DefaultFileName);
}

void TFormPreisDlg::NoNewPriceFile()
{
    NotifyUser(TranslateW(u"!!Es wurde keine neue Preisdatei gefunden "_s) + u"\n"_s
            + TranslateW(u"!!Die alten Preisinformationen bleiben erhalten!"_s),
        mtInformation);
}

void TFormPreisDlg::Load()
{
    BtnLoad->setEnabled(false);
    const QString fileName = Fne1->Text().trimmed();
    if (!QFileInfo::exists(fileName) || QFileInfo(fileName).isDir()) {
        NoNewPriceFile();
        BtnLoad->setEnabled(true);
        return;
    }
    // Stored before the import, so the next proposal is this file even when its import fails.
    GetConfig()->WriteFileName(ImportDirKey, fileName);
    if (QFileInfo(fileName).suffix().toLower() != u"zip"_s) {
        hide();
        ImportPriceFile(fileName);
        accept();
        return;
    }
    // A private folder that nobody else can predict or reach; removed with
    // everything in it when the import is done.
    QTemporaryDir folder;
    if (!folder.isValid())
        throw QKException(folder.errorString());
    TempFolder = folder.path();
    ArchiveFiles.clear();
    RefusedEntries.clear();
    QStringList messages;
    Bar1->show();
    // The callback collects warnings only; they are shown together after unpacking and do not
    // prevent the import of the files that did come out.
    UnzipArchive(
        QString(fileName).replace(u'"', u' ').trimmed(), folder.path(), Bar1, {}, {},
        [&messages](bool &, int, int flag, const QString &text, int) {
            if (flag == zmfWarning)
                messages.append(text);
        },
        &RefusedEntries);
    Bar1->hide();
    const QDir unpacked(folder.path());
    // Files directly in the folder are taken, not those in subfolders. Sorting by name without
    // regard to case fixes the order of the imports.
    for (const QFileInfo &info : unpacked.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase))
        ArchiveFiles.append(info.absoluteFilePath());
    if (!messages.isEmpty())
        ShowErrorLines(
            TranslateW(u"!!Fehler beim Import der Preistabelle."_s), messages, ekWarning);
    if (ArchiveFiles.isEmpty()) {
        NoNewPriceFile();
        return;
    }
    hide();
    for (const QString &file : ArchiveFiles) {
        ImportPriceFile(file);
        QFile::remove(file);
    }
    accept();
}

bool TFormPreisDlg::ImportPriceFile(const QString &fileName)
{
    QString logFile;
    {
        QTemporaryFile log(QDir::tempPath() + u"/ZubPriceImport_XXXXXX.log"_s);
        // The temporary file just reserves a unique name. It must survive its object, because
        // RunPriceImport writes the log under that name after this block has closed it; the end of
        // the method removes it. If it cannot be created, the name stays empty and a failure is
        // shown without log lines.
        log.setAutoRemove(false);
        if (log.open())
            logFile = log.fileName();
    }
    TZubConfig &config = *GetConfig();
    int errors = 0;
    int warnings = 0;
    // Set before the run, so an import that fails or throws counts as well.
    PricesImported = true;
    // the user's own price file: with the layout the user chose for such files
    const bool ok = RunPriceImport(this, TPriceImportLayout::UsersChoice, fileName, logFile, true,
        false,
        config.ReadBool(u"VIEWER\\Preis\\AltePreisDatei"_s, false), config.IsFillPrice(), errors,
        warnings);
    if (ok) {
        if (IQuotationPriceSettings *quotation = QuotationPriceSettings(config)) {
            TLandCodeRecs countries;
            countries.LoadFromConfig(config, u"USER\\Preis\\LandCodes"_s);
            quotation->SyncCurrencies(countries);
        }
    } else {
        QStringList lines;
        if (!logFile.isEmpty()) {
            QFile file(logFile);
            if (file.open(QIODevice::ReadOnly)) {
                // The log was requested without UTF-16 in the call above, so it is read as code
                // page 1252; both places have to change together.
                const QString text = Cp1252ToWide(file.readAll());
                lines = text.split(u"\r\n"_s, Qt::SkipEmptyParts);
            }
        }
        // Errors outrank warnings: 0 errors and 3 warnings give a warning, and a failed run that
        // counted neither is shown as information.
        const quint8 kind = errors > 0 ? ekError : warnings > 0 ? ekWarning : ekInfo;
        ShowErrorLines(TranslateW(u"!!Fehler beim Import der Preistabelle."_s), lines, kind);
    }
    if (!logFile.isEmpty())
        QFile::remove(logFile);
    return ok;
}

bool TFormPreisDlg::ImportFromCommandLine(const QString &fileName)
{
    QStringList answers;
    if (TAPIPluginManager *plugins = GetApiPluginManagerOrNil())
        for (int i = 0; i < plugins->PluginCount(); ++i) {
            const QString answer = plugins->GetPluginParamOf(i, u"AllowPriceImport"_s);
            if (!answer.isEmpty() && !answers.contains(answer))
                answers.append(answer);
        }
    // Equal answers were collected once, so two plug-ins answering 1 count as one answer and end
    // the method here, while 1 and 0 make two entries and the file is loaded.
    if (answers.size() == 1 && ReadsTrue(answers.first())) {
        Cancelled = true;
        return Cancelled;
    }
    Prepare();
    // Prepare puts its own proposal into the edit, so the given name has to follow it.
    Fne1->SetText(fileName);
    Load();
    return Cancelled;
}
