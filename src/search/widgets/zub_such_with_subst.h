#pragma once

// The base of the search forms whose result grid can hold substitution
// hits. A substitution hit names the places of installation its anchor link
// reaches; opening it shows the one place in the parts-list pages at once,
// or lets the user choose among several in the usage dialog.

#include "search/widgets/zub_such_form.h"

#include <functional>

class TSubstVerwendungDlg;
class TSubstSearch;

class TZubSuchWithSubst : public TZubSuchFormWithResultGrid
{
    Q_OBJECT

public:
    explicit TZubSuchWithSubst(QWidget *owner = nullptr);
    ~TZubSuchWithSubst() override;

    // Opens the place of installation of the selected substitution hit;
    // nothing without a parts-list event of the application or when the
    // selected row is no substitution hit.
    void OpenSubstHit();

    // How the filled usage dialog is shown: modally by default (nothing is
    // shown while the program runs without a user). Tests put in their own.
    std::function<void(TSubstVerwendungDlg &dialog)> OnRunUsageDialog;

    // The usage dialog once it was needed, else null.
    TSubstVerwendungDlg *UsageDialog() const { return m_usageDlg; }

protected:
    // CreateResultGrid, and opening a substitution row of the grid (double
    // click, Return) opens its place.
    void CreateSubstResultGrid(QWidget *panel, QAbstractButton *startButton, bool multiSelect);
    // The substitution hit of the selected row, else null.
    const TSubstSearch *SelectedSubstHit();

private:
    void OpenFromUsageDialog();

    TSubstVerwendungDlg *m_usageDlg = nullptr; // a child of the form
};
