#pragma once

// The base of the search forms whose result grid can hold substitution
// hits. A substitution hit names the places of installation its anchor link
// reaches; opening it shows the one place in the parts-list pages at once,
// or lets the user choose among several in the usage dialog.

#include "search/widgets/zub_such_form.h"

#include <functional>

class QSplitter;
class TRelatedInfoSubstForm;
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
    // The chain display below the result grid, once the page made it.
    TRelatedInfoSubstForm *SubstDisplay() const { return m_display; }

    // Also empties and hides the chain display.
    void ClearResults() override;
    // A substitution hit with a set shows its chain below the grid, as tall
    // as the chain needs while the grid keeps its header, a row and its
    // scroll bar; other rows hide the display.
    void EntrySelected(QObject *sender, TResultEntryInfo &entry) override;

protected:
    // The lower part of a page with substitution hits: the result grid
    // above the chain display, split by a splitter.
    struct TSubstResultParts {
        QWidget *Lower = nullptr; // holds the splitter
        QSplitter *Splitter = nullptr;
        QWidget *Results = nullptr; // the result grid
        QWidget *Display = nullptr; // the chain display, hidden at first
    };
    // Makes the lower part in parent with the given margins, the result
    // grid (CreateSubstResultGrid) and the chain display. With atMostHalf
    // the display takes at most half the lower part's height.
    TSubstResultParts BuildSubstResults(
        QWidget *parent, QAbstractButton *startButton, const QMargins &margins, bool atMostHalf);
    void HideSubstDisplay();
    // CreateResultGrid, and opening a substitution row of the grid (double
    // click, Return) opens its place.
    void CreateSubstResultGrid(QWidget *panel, QAbstractButton *startButton, bool multiSelect);
    // The substitution hit of the selected row, else null.
    const TSubstSearch *SelectedSubstHit();

private:
    void OpenFromUsageDialog();

    TSubstVerwendungDlg *m_usageDlg = nullptr; // a child of the form
    TRelatedInfoSubstForm *m_display = nullptr; // a child of the form
    TSubstResultParts m_lower;
    bool m_displayAtMostHalf = false;
};
