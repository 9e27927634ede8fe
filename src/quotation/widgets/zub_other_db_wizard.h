#pragma once

// The wizard that sets up the separate database of a page: a new project
// file with a new database, the database settings of a project file, or a
// connection to an existing project file. While it is open its
// configuration and database are the separate ones, so the embedded
// database pages read and write the separate project file.

#include "quotation/zub_quotation_database.h"

#include "model/zub_data_dictionary.h"
#include "ui/widgets/zub_data_forms.h"

class QLineEdit;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QLabel;
class TFormOptDBAll;
class TFormOptDBSpezial;
class TQKButtonPanel;

class TFormOtherDBOptionenWizard : public TBrovanWizardOptForm
{
    Q_OBJECT

public:
    static constexpr int ModeNew = 0;
    static constexpr int ModeExtended = 1;
    static constexpr int ModeConnect = 2;
    enum TTab { TabSelectType, TabSelectConfigFile, TabDBAll, TabDBSpecial };

    TFormOtherDBOptionenWizard(const TZubDataBaseDescription &catalogueDictionary,
        TZubConfig *catalogueConfig, TOtherDBHelper *kind, QWidget *owner = nullptr);
    ~TFormOtherDBOptionenWizard() override;

    QLabel *PanelTitle = nullptr;
    QTabWidget *PageControl = nullptr;
    QList<QRadioButton *> rgrConfigType;
    QLineEdit *edtConfigFile = nullptr;
    QToolButton *btnBrowse = nullptr;
    TFormOptDBAll *DBAll = nullptr;
    TFormOptDBSpezial *DBSpecial = nullptr;
    TQKButtonPanel *Buttons = nullptr;

    IZubFormConfig *GetConfigObject() override;
    TZubDbsBase *GetDbs() override;

    int Mode() const;
    void SetMode(int mode);
    int CurrentTab() const;
    void UpdateButtons();
    // The current tab's checks; the messages in one error box. False stops.
    bool CheckTab(QStringList &messages);
    void NextClick();
    void BackClick();
    void StartClick();
    void WizardStep() override { UpdateButtons(); }
    // The project file offered when the separate configuration has none of
    // its own (the page was disconnected from it); used only when it exists.
    void SetProposedFile(const QString &file) { m_proposedFile = file; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool CheckTabShowing();
    bool CreateDatabase();

    TZubDataBaseDescription m_catalogueDictionary;
    TZubConfig *m_catalogueConfig;
    TOtherDBHelper *m_kind;
    bool m_createOnFinish = true;
    bool m_shown = false;
    QString m_proposedFile;
};

// False at once for a write-protected separate project file; otherwise the
// wizard, modal, offering the proposed file when the separate configuration
// names none; true when it closed with OK.
bool RunOtherDBWizard(QWidget *page, const TZubDataBaseDescription &catalogueDictionary,
    TZubConfig *catalogueConfig, TOtherDBHelper *kind, const QString &proposedFile = QString());
