#pragma once

// "Verwendung im Katalog": the parts-list rows of all places of one
// substitution hit; the chosen one is opened in the parts-list pages.

#include "search/widgets/zub_such_form.h"
#include "search/zub_subst_search.h"

#include <QStringList>

#include <memory>

class QPushButton;

class TSubstVerwendungDlg : public TZubSuchFormWithResultGrid
{
    Q_OBJECT

public:
    explicit TSubstVerwendungDlg(QWidget *owner = nullptr);
    ~TSubstVerwendungDlg() override;

    // The values the grid highlights.
    void SetSearchValues(const QStringList &values) { m_searchValues = values; }
    const QStringList &SearchValues() const { return m_searchValues; }
    // The places whose rows the dialog lists (a copy is kept).
    void SetPlaces(const TSubstEinbauortListe &places) { m_places.Assign(places); }
    const TSubstEinbauortListe &Places() const { return m_places; }

    // Reads the result columns again and empties the grid.
    void SettingsChanged() override;
    // Lists the rows of the places, in order; the number listed.
    int ShowPlaces();
    // The K_VARI, K_VER and K_LFDNR of the selected parts-list row; false
    // (and empty keys) for anything else.
    bool SelectedPlace(QString &kVari, QString &kVer, QString &kLfdnr);

    bool IsCancelled() override { return false; }
    void StopSearch() override { }

    QWidget *panelResult = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

private:
    TSubstEinbauortListe m_places;
    std::unique_ptr<TStuecklistenFelder> m_resultLayout;
    QStringList m_searchValues;
};
