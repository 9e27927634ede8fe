#pragma once

// The modal picker of parts-list entries of one module: the module's rows
// (or those of a restricting list), some preselected, and the rows the user
// confirms come back as KATALOG key records.

#include "partslist/widgets/zub_stueck_list_form.h"

class QDialogButtonBox;
class QEventLoop;
class QLabel;
class TZubRecords;

class TFormSelectPartsListEntries : public TZubStueckListForm
{
    Q_OBJECT

public:
    explicit TFormSelectPartsListEntries(QWidget *owner = nullptr);
    ~TFormSelectPartsListEntries() override;

    QWidget *PanelMain() const { return m_panelMain; }
    QDialogButtonBox *ButtonPanel() const { return m_buttonPanel; }
    QLabel *Title() const { return m_title; }

    // Shows the picker modally until OK or cancel; true for OK.
    bool Execute();
    void Accept();
    void Reject();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void ConfirmWhenSelected();
    void Finish(bool ok);

    QWidget *m_panelMain = nullptr;
    QDialogButtonBox *m_buttonPanel = nullptr;
    QLabel *m_title = nullptr;
    QEventLoop *m_loop = nullptr;
    bool m_result = false;
    bool m_finished = false;
};

// The picker; records gets one record per selected row (K_VARI, K_VER,
// K_LFDNR, K_MATNR, K_MVER) on OK and stays as it was on cancel. An empty
// restricting list shows every row of the module. The service objects come
// from the owner form.
bool SelectPartsListEntries(TZubForm *owner, const QString &caption, const QString &title,
    TZubRecords &records, bool multiSelect, const TZubRecords &preselected,
    const TZubRecords &restricting, const QString &version, const QString &module);

// Called with each picker before it is shown (tests answer it there).
void SetEntryPickerShowHook(std::function<void(TFormSelectPartsListEntries *)> hook);
