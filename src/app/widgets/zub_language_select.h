#pragma once

// The language switch: the user chooses the language of the user interface,
// of the catalogue texts and of the documentation independently. Each choice
// is a picker (TFormSelectLanguage: a language combo box and the flag of the
// chosen language); the switch dialog (TFormStdSpracheSelect) stacks three of
// them, stores the choices in the user's configuration on OK and answers OK
// only when a language changed, so that the main window translates and
// reloads. The flags come from one shared list (TFormFlagList).

#include "ui/widgets/zub_form.h"

#include <QComboBox>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QGroupBox;
class QLabel;
class TQKButtonPanel;
class TQKTitle;
class TZubConfig;

// The flag pictures (64 × 40): one per language of the language table, in
// table order, and one more for a code the table lacks.
class TFormFlagList
{
public:
    static constexpr int FlagWidth = 64;
    static constexpr int FlagHeight = 40;

    // Created on first use, freed at program end.
    static TFormFlagList &Instance();
    int Count() const { return int(m_flags.size()); }
    const QImage &Flag(int index) const { return m_flags.at(index); }

private:
    TFormFlagList();
    QList<QImage> m_flags;
};

// The flag picture's index of a code (without regard to case); the last
// index for a code the language table lacks.
int GetLanguageFlagIndex(const QString &code);
// The flag picture of a code.
void GetLanguageFlag(const QString &code, QImage &png);

// A language combo box: the codes are the items' data, the language names
// their texts, the flags their icons.
class TLanguageCombo : public QComboBox
{
    Q_OBJECT

public:
    explicit TLanguageCombo(QWidget *parent = nullptr);
    // The selected code stays selected when the new list holds it.
    void SetLanguages(const QStringList &codes, const QStringList &texts);
    QStringList Codes() const;
    // The code of the selected item; empty when none is selected.
    QString ActSprache() const;
    // Selects the item with that code (exact comparison); false when the list
    // lacks it (the selection then stays).
    bool SetActSprache(const QString &code);
};

class TFormSelectLanguage : public TZubForm
{
    Q_OBJECT

public:
    using TChangeHandler = std::function<void(TFormSelectLanguage *sender)>;

    explicit TFormSelectLanguage(QWidget *owner = nullptr, TZubConfig *config = nullptr);

    void SetupLanguagePicker(
        const QString &title, const QStringList &codes, const QString &currentCode);
    QString GetSelectedLanguage() const;
    // Selects the code when the list holds it and shows its flag; otherwise
    // the previous selection stays.
    void SelectLanguage(const QString &code);
    void SetChangeHandler(TChangeHandler handler) { m_changeHandler = std::move(handler); }
    // Puts the flag and the combo box alone into the host (itself when null).
    void EmbedInto(QWidget *parent) override;

    TQKTitle *PanelTitel = nullptr;
    QWidget *pnlMain = nullptr;
    QWidget *PanelFlagge = nullptr;
    QFrame *pnlFlagge = nullptr;
    QLabel *Flagge = nullptr;
    QWidget *PanelComboBox = nullptr;
    QLabel *lbxSprache = nullptr;
    TLanguageCombo *cbxSprache = nullptr;
    TQKButtonPanel *ButtonPanel = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void cbxSpracheChange();
    void ShowFlag();
    void PanelFlaggeResize();
    void PanelComboBoxResize();

    TChangeHandler m_changeHandler;
};

// What the OK of the switch dialog does beside storing the languages: the
// stored price selection is applied again for the new languages. The price
// dialogs install it; until then nothing happens.
void SetReapplyPriceSelectionHandler(std::function<void(QWidget *owner)> handler);

class TFormStdSpracheSelect : public TZubForm
{
    Q_OBJECT

public:
    explicit TFormStdSpracheSelect(QWidget *owner, TZubConfig *config = nullptr);

    void SetShowDatabaseLanguage(bool show);
    // Stays hidden unless VIEWER\MitDoku or VIEWER\WithDocuLang is on.
    void SetShowDocuLanguage(bool show);
    bool ShowsDatabaseLanguage() const { return m_showDatabase; }
    bool ShowsDocuLanguage() const { return m_showDocu; }

    // Stores the chosen languages; OK when one changed, else Cancel.
    void OKBtnClick();

    TFormSelectLanguage *InterfacePicker = nullptr;
    TFormSelectLanguage *DatabasePicker = nullptr;
    TFormSelectLanguage *DocuPicker = nullptr;
    TQKTitle *QKTitle = nullptr;
    QWidget *PanelMain = nullptr;
    QWidget *pnlOberflaecheParent = nullptr;
    QGroupBox *pnlOberflaeche = nullptr;
    QWidget *pnlSplitDatenbank = nullptr;
    QWidget *pnlDatenbankParent = nullptr;
    QGroupBox *pnlDatenbank = nullptr;
    QWidget *pnlSplitDoku = nullptr;
    QWidget *pnlDokuParent = nullptr;
    QGroupBox *pnlDoku = nullptr;
    TQKButtonPanel *ButtonPanel = nullptr;

private:
    void FillLanguagePickers();
    void FollowInterfaceLanguage();
    void UpdateLanguageDialogHeight();

    bool m_showDatabase = true;
    bool m_showDocu = false;
};

// The language menu entry of the main window: the switch dialog with the
// database section unless VIEWER\HideLanguageSelection\CatalogLanguage is on,
// and the documentation section as the caller decides. True when a language
// changed (the caller then passes SettingsChanged to its windows).
bool ShowLanguageSwitch(QWidget *owner, bool showDocu, TZubConfig *config = nullptr);
