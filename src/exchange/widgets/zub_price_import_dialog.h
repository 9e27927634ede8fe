#pragma once

// TFormPreisDlg: the small dialog through which the user loads a price file
// (a text file, a spreadsheet or a zip archive of price files). It proposes
// the configured price file in the last import folder and hands each file to
// the unattended price import. An archive is unpacked into a private
// temporary folder; entries that would leave it are refused and reported.
// A "PRICEFILE:" on the command line loads a file through it without the user.

#include "ui/widgets/zub_form.h"

class QLabel;
class TQKButtonPanel;
class TQKControlButton;
class TQKFileNameEdit;
class TQKProgressBar;

class TFormPreisDlg : public TZubForm
{
    Q_OBJECT

public:
    explicit TFormPreisDlg(QWidget *owner = nullptr);
    ~TFormPreisDlg() override;

    // Reads the settings and proposes a file.
    void Prepare();
    // Loads the file of Fne1 (the button "Preise jetzt laden").
    void Load();
    // A file named on the command line; true (cancelled) when the plug-ins
    // answer "AllowPriceImport" with one true answer.
    bool ImportFromCommandLine(const QString &fileName);
    // One unattended run of the file; its result.
    bool ImportPriceFile(const QString &fileName);

    QString DefaultFileName;
    QString PriceFileName;
    bool Packed = false;
    bool LanguagePrefix = false;
    bool OldFormat = false;
    bool Cancelled = false;
    // A price import ran since the dialog was shown (by "Preise jetzt laden"
    // or in the wizard), however the dialog closes: the pages that show
    // prices read them again.
    bool PricesImported = false;
    // The file filter of the file dialog.
    QString Filter;
    // The private folder the last archive was unpacked into (gone after the
    // import), its files and what its unpacking refused.
    QString TempFolder;
    QStringList ArchiveFiles;
    QStringList RefusedEntries;

    QLabel *LbPreisFile = nullptr;
    TQKFileNameEdit *Fne1 = nullptr;
    QLabel *lb_info = nullptr;
    TQKProgressBar *Bar1 = nullptr;
    TQKButtonPanel *ButtonPanel = nullptr;
    TQKControlButton *BtnLoad = nullptr;
    // "Importeinstellungen...": the price import's wizard.
    TQKControlButton *BtnSetup = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void NoNewPriceFile();
};
