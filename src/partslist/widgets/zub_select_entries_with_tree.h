#pragma once

// The modal picker of parts-list entries anywhere in the catalogue: a whole
// tree-plus-drawing page, so that the user can move through the structure
// before choosing rows. Its size is kept for the next call while the program
// runs.

#include "ui/widgets/zub_form.h"

#include <functional>

class QDialogButtonBox;
class QEventLoop;
class QLabel;
class TFormTreeImageView;
class TZubRecords;

class TFormSelectPartsListEntriesWithTree : public TZubForm
{
    Q_OBJECT

public:
    explicit TFormSelectPartsListEntriesWithTree(QWidget *owner = nullptr);
    ~TFormSelectPartsListEntriesWithTree() override;

    QWidget *PanelMain() const { return m_panelMain; }
    QDialogButtonBox *ButtonPanel() const { return m_buttonPanel; }
    QLabel *Title() const { return m_title; }
    QWidget *PnlToolbar() const { return m_pnlToolbar; }
    TFormTreeImageView *Page() const { return m_page; }

    // Shows the picker modally until OK or cancel; true for OK.
    bool Execute();
    void Accept();
    void Reject();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Finish(bool ok);

    QWidget *m_panelMain = nullptr;
    QWidget *m_pnlToolbar = nullptr;
    QDialogButtonBox *m_buttonPanel = nullptr;
    QLabel *m_title = nullptr;
    TFormTreeImageView *m_page = nullptr;
    QEventLoop *m_loop = nullptr;
    bool m_result = false;
    bool m_finished = false;
};

// On OK: true, module and version become the assembly the page shows and
// records one record per selected row (K_VARI, K_VER, K_LFDNR, K_MATNR,
// K_MVER). Cancel leaves records, module and version as they were. The
// service objects come from the owner form.
bool SelectPartsListEntriesWithTree(TZubForm *owner, const QString &caption,
    const QString &title, TZubRecords &records, const TZubRecords &preselected, QString &module,
    QString &version, bool multiSelect, const QString &rootVersion, const QString &rootModule);

// Called with each picker once it is shown (tests answer it there).
void SetEntryPickerWithTreeShowHook(
    std::function<void(TFormSelectPartsListEntriesWithTree *)> hook);
