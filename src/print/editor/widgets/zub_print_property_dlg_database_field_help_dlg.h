#pragma once

// The text-source picker: where one piece of printed text comes from (a
// database column, a function of the print run, a control-file value, a
// fixed multilingual text or a part property). A host dialog embeds its
// main panel and binds it to a field; every change the user makes is written
// into the field at once and announced through OnChange. Loading never
// writes, so a host that must support cancel binds it to a copy.
//
// Its settings dialog picks the other record a higher-level lookup reads.

#include "print/zub_print_layout_text_data.h"

#include "ui/widgets/zub_form.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QToolButton;
class TPrintConfigBase;
class TQKButtonPanel;
class TQKSprachEdit;

class TFormPrintPropertyDlgDataBaseFieldHelpDlg : public TZubForm
{
    Q_OBJECT

public:
    explicit TFormPrintPropertyDlgDataBaseFieldHelpDlg(QWidget *owner = nullptr);
    ~TFormPrintPropertyDlgDataBaseFieldHelpDlg() override;

    // PanelMain into the host's panel (into the own form when null).
    void EmbedInto(QWidget *parent) override;
    // Shows or hides the kind chooser (a host that chooses the kind hides it).
    void SetKindChooserVisible(bool visible);
    // The tables the database-field chooser offers.
    void SetTables(const QStringList &tables) { m_tables = tables; }
    // Binds the field and fills every page; writes nothing into the field.
    // The function group is 0 for texts, 1 for filter fields.
    void LoadField(TPrintPropertyTextDataField *field, TPrintConfigBase *root, bool showHigherLevel,
        int dataContext, quint16 chooserFlags, quint8 allowedKinds, quint8 functionGroup);
    // The controls of the shown kind into the field; fires OnChange.
    void ApplyToField();
    // The database-field chooser of the layout for EditDataBase.
    void ChooseDataBaseField();
    void OpenSettings(bool partProperty);

    // The kind of the selected ComboArt entry; 0 when none or outside 0-5.
    int SelectedKind() const;
    // -1 while the fixed-text language box is hidden, else its selection.
    int LanguageBoxValue() const;
    const QStringList &Functions() const { return m_functions; }

    // The text kinds offered (bits of TPrintTextDataKindBits).
    quint8 AllowedKinds = 39;
    std::function<void(QObject *sender)> OnChange;

    QWidget *PanelMain = nullptr;
    QWidget *PanelTop = nullptr;
    QComboBox *ComboArt = nullptr;
    QStackedWidget *Notebook = nullptr;
    QLineEdit *EditDataBase = nullptr;
    QToolButton *ButtonDataBase = nullptr;
    QLabel *LabelSprache = nullptr;
    QComboBox *ComboSprache = nullptr;
    QCheckBox *CheckBoxAusRoot = nullptr;
    QPushButton *ButtonEinstellungen = nullptr;
    QComboBox *ComboFunction = nullptr;
    QLineEdit *EditSteuerFeld = nullptr;
    QPlainTextEdit *EditStatic = nullptr;
    TQKSprachEdit *SprachEditStatic = nullptr;
    QGroupBox *pnlSprache = nullptr;
    QComboBox *boxSprache = nullptr;
    QComboBox *ComboPropertyTypes = nullptr;
    QLabel *LabelSpracheProp = nullptr;
    QComboBox *ComboSpracheProp = nullptr;
    QCheckBox *CheckBoxAusRootProp = nullptr;
    QPushButton *ButtonEinstellungenProp = nullptr;

private:
    bool IsMultiLanguageRoot() const;
    int LanguageCount() const;
    // The print-language entries (when multilingual) and the database languages.
    void FillLanguageCombo(QComboBox *combo, QLabel *label);
    void SelectLanguage(QComboBox *combo, const QString &sprache);
    QString LanguageOf(const QComboBox *combo) const;
    void UpdateDataBasePage();
    void FillLanguageBox();
    void SwitchFixedTextEditors();
    void Changed();
    TZubConfig *Config() const;

    TPrintPropertyTextDataField *m_field = nullptr;
    TPrintConfigBase *m_root = nullptr;
    int m_dataContext = 0;
    quint16 m_chooserFlags = 0;
    QStringList m_tables;
    QStringList m_functions;
    bool m_busy = false;
};

class TFormPrintPropertyDlgDataBaseFieldHelpDlgEinstellungen : public TZubForm
{
    Q_OBJECT

public:
    explicit TFormPrintPropertyDlgDataBaseFieldHelpDlgEinstellungen(
        QWidget *owner = nullptr, TZubConfig *config = nullptr);
    ~TFormPrintPropertyDlgDataBaseFieldHelpDlgEinstellungen() override;

    void LoadSettings(const TPrintConfigDataFromHigherLevel &settings);
    // The controls into the own settings, then all of them into the object.
    void StoreSettings(TPrintConfigDataFromHigherLevel &settings);
    void UpdateEnabled();

    QRadioButton *RadioButtonRoot = nullptr;
    QRadioButton *RadioButtonHighInstallationPoint = nullptr;
    QRadioButton *RadioButtonEbene = nullptr;
    QRadioButton *RadioButtonTyp = nullptr;
    QLabel *LabelEbene = nullptr;
    QSpinBox *SpinEditEbene = nullptr;
    QLabel *LabelTyp = nullptr;
    QComboBox *ComboBoxTyp = nullptr;
    QLabel *LabelCorrection = nullptr;
    QLabel *LabelCorrectionNote = nullptr;
    QSpinBox *SpinEditHigherLevelTypCorrection = nullptr;
    TQKButtonPanel *ButtonPanel = nullptr;

private:
    void ReadControls();

    TPrintConfigDataFromHigherLevel m_settings;
};
