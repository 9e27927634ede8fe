#pragma once

// TFormPreisExcelImport: the wizard that imports price files. Its pages:
// 0 the files and options with the configuration variant the settings are
// kept in, 1 the text format (only for text files), 2 the column mapping
// (import kind 17), 3 the check of the settings, 4 the run with its log.
// The price file dialog opens it for the user to make, name and keep a
// mapping (ShowPriceImportWizard); the program starts it unattended through
// RunPriceImport, which loads the stored settings (of the variant the user
// chose last for the user's own price files, of the standard configuration
// for a catalogue's price update) and runs at once on the import page.

#include "exchange/widgets/zub_import_wizard_form.h"

#include <optional>
#include <utility>

class QCheckBox;
class QGroupBox;
class QLabel;
class QStackedWidget;
class TFormFormatExcel;
class TFormFormatExcelAscii;
class TFormImportPreise;
class TQKButtonPanel;
class TQKFileNameEdit;
class TQKMultiFileEdit;
class TQKProgressBar;

class TFormPreisExcelImport : public TZubImportWizardForm
{
    Q_OBJECT

public:
    // The settings' keys.
    static const QString FormatKey; // BROVAN\IMPORT\Preise\PreisFelderFormat
    static const QString MappingKey; // BROVAN\IMPORT\Preise\PreisFelder
    // The variant chosen last (empty: the standard configuration), a user
    // setting: USER\Preis\ImportVariant.
    static const QString VariantKey;

    explicit TFormPreisExcelImport(QWidget *owner = nullptr);
    // Gives the configuration its own variants back.
    ~TFormPreisExcelImport() override;

    // Builds the pages once the configuration is reachable (by the owner or
    // SetConfig), loads the settings (of the variant the user chose last, or
    // of the standard configuration) and shows page 0.
    void Prepare(bool usersVariant = true);

    void ShowPage(int index) override;
    void UpdateButtons() override;
    void SetStepInfoText(const QString &text) override;
    int GetErrorCount() const override;
    int GetWarningCount() const override;

    void LoadSettings();
    void SaveSettings();
    void Next();
    void Back();
    void StartImport();
    void EndClick();
    // The importer's sources, flags and callbacks from the pages.
    void ConfigureImporter();
    bool CheckSettingsShown();
    void RunImport();
    int CurrentPage() const;
    // Every chosen file is a spreadsheet (by extension).
    bool OnlySpreadsheets() const;
    // Reads and writes the price settings in the variant (empty: the
    // standard configuration) and shows them; the chosen files stay.
    void UseVariant(const QString &name);
    const QString &CurrentVariant() const { return m_variant; }
    QString DefaultLogFileName();

    bool SettingsOK = false;
    bool RunDone = false;

    QGroupBox *GroupBoxVariant = nullptr;
    QLabel *Titel = nullptr;
    QStackedWidget *Notebook = nullptr;
    TQKMultiFileEdit *FilenameEditPreis = nullptr;
    QCheckBox *CheckBoxDelete = nullptr;
    QCheckBox *cb_FillPreisWithText = nullptr;
    QCheckBox *cb_AltesFormat = nullptr;
    QCheckBox *cb_UseBestNr = nullptr;
    QGroupBox *CheckBoxLogdatei = nullptr;
    TQKFileNameEdit *FilenameEditLogdatei = nullptr;
    TFormFormatExcelAscii *AsciiPage = nullptr;
    TFormFormatExcel *MappingPage = nullptr;
    TFormImportPreise *Importer = nullptr;
    QCheckBox *cb_prio = nullptr;
    QLabel *LabelInfo = nullptr;
    TQKProgressBar *ProgressBar = nullptr;
    TQKButtonPanel *ButtonPanel = nullptr;

private:
    void BuildPages();
    QStringList ChosenFiles() const;
    void RestoreVariants();
    bool m_built = false;
    bool m_choosing = false;
    QString m_variant;
    // The configuration's own variants while the wizard's is in use.
    std::optional<std::pair<QString, QString>> m_ownVariants;
};

// The wizard for the user (modal): the stored settings of the variant chosen
// last, the file given (when it exists) on its first page. True when the
// user ran an import in it (the prices shown may have changed).
bool ShowPriceImportWizard(QWidget *owner, const QString &file);

// Whose column layout an unattended price import reads its files with: the
// one the user chose last for the user's own (supplier) files, or the
// catalogue's own, which a catalogue's price update is made for.
enum class TPriceImportLayout { UsersChoice, Catalogue };

// The unattended run: the stored settings of the layout, the files of the (multi-value)
// text, the log written to logFile when one is given (UTF-16 or 8-bit);
// without keepDelete the price table is never emptied first. The wizard's
// result; the importer's error and warning counts.
bool RunPriceImport(QWidget *owner, TPriceImportLayout layout, const QString &fileText,
    const QString &logFile, bool keepDelete, bool logUtf16, bool oldFormat, bool fillZeroPrices,
    int &errorCount, int &warningCount);
