#pragma once

// The search page of the main window: the parts, documentation, schematic,
// substitution and combined search forms on the tabs of one page control,
// arranged by the configured page list. Only one form searches at a time;
// the active tab's form gets the focus, its info text and help context; the
// hits the user opens reach the main window through its hit events. The page
// also drives the quick search bar in the main window and keeps the history
// of the values searched for.

#include "search/zub_auto_completion.h"
#include "search/zub_page_configuration.h"

#include "ui/widgets/zub_page_forms.h"

#include <QPointer>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

class QTabWidget;
class TDokuKapitelPosition;
class TEDocuPosition;
class TEDocuSearchResultRecord;
class TFastSearch;
class TFormKombiSuche;
class TFormStdSearchEDocu;
class TFormStdSuche;
class TFormStdSucheDoku;
class TFormSubstSuche;
class TNavigationPath;
class TZubSuchFormWithResultGrid;

class TFormStdSucheUndPdf : public TZubSearchPageBase
{
    Q_OBJECT

public:
    // The tabs in the page control's own order.
    enum TTab { TabParts = 0, TabDocu, TabEDocu, TabSubst, TabKombi, TabCount };

    explicit TFormStdSucheUndPdf(QWidget *owner = nullptr);
    ~TFormStdSucheUndPdf() override;

    // --- what the main window sets --------------------------------------------------------
    void SetCatalogRoot(const QString &number, const QString &version, bool enabled) override;
    void SetDocuRoot(
        const QString &node, const QString &version, const QString &entry, bool enabled) override;
    void SetEDocuRoot(
        const QString &node, const QString &version, const QString &entry, bool enabled) override;
    void SetEDocuScope(const QString &node, const QString &version, const QString &entry) override;
    void SetDocuRootPosition(const TDokuKapitelPosition &position, bool enabled);
    void SetEDocuRootPosition(const TEDocuPosition &position, bool enabled);
    void SetEDocuScopePosition(const TEDocuPosition &position);
    void SetSearchHistory(bool on) override;
    void SetOrderingEnabled(bool enabled) override;
    void SetOrderButtonVisible(bool visible);
    // The configured list under the key without the page ids given; the
    // combined search runs its kinds in the list's order.
    void SetAvailableSearches(const QString &listKey, const QStringList &withoutPageIds,
        const QStringList &pageKinds) override;
    bool OffersSearch(const QString &pageId) const override;
    void SetQuickSearchScope(const QString &scope) override;

    // A copy of the list becomes the tabs; tab 0 becomes active.
    void SetPageConfiguration(const TPageConfigurationList &list);
    const TPageConfigurationList &PageConfiguration() const { return m_pages; }
    void SetCombinedOrder(const QStringList &kinds);

    // --- searching ---------------------------------------------------------------------------
    void StopAllSearches() override;
    bool IsSearching() const override;
    // The selected hit of the last form that opened a catalogue hit (parts,
    // combined or substitution); false and empty values without one.
    bool GetCatalogHit(QString &number, QString &version, QString &sequence);
    // The path the parts search searched below, when it opened the last
    // catalogue hit; else empty.
    void GetCatalogHitPath(TNavigationPath &path);
    // Word, language, version and number of the last documentation hit.
    bool GetDocuHit(QString &word, QString &language, QString &version, QString &number);
    // The last schematic hit; null without one.
    const TEDocuSearchResultRecord *GetEDocuHit();

    // --- the quick search bar ------------------------------------------------------------------
    int HostQuickSearchBar(QWidget *panel) override;
    // Without a bar or while a form searches: true; else the bar selects a
    // column that fits the kind of page.
    bool SelectQuickColumnForPage(const QString &pageKind);
    void RefreshQuickSearchColumns();
    // The bar's events.
    void QuickCriteriaChanged(const QString &text, const QString &fieldName);
    void QuickSearch(const QString &text, const QString &fieldName);
    void QuickNavigate(int step);
    TFastSearch *QuickBar() const { return m_quickBar.get(); }

    // --- tabs --------------------------------------------------------------------------------
    // Makes the tab of the page control at the index active, and only its
    // form.
    void ActivateSearchTab(int index);
    void ApplyPageConfiguration();
    QTabWidget *PageControl() const { return pctMain; }
    QWidget *TabSheet(TTab tab) const { return m_sheets[tab]; }
    TZubSuchFormWithResultGrid *TabForm(TTab tab) const { return m_forms[tab]; }
    // The form of the tab at the page control's index; null for none.
    TZubSuchFormWithResultGrid *FormAt(int index) const;
    TZubSuchFormWithResultGrid *ActiveForm() const;
    TZubSuchFormWithResultGrid *LastSearchingForm() const;

    TFormStdSuche *PartsForm() const { return m_parts; }
    TFormStdSucheDoku *DocuForm() const { return m_docu; }
    TFormStdSearchEDocu *EDocuForm() const { return m_edocu; }
    TFormKombiSuche *KombiForm() const { return m_kombi; }
    TFormSubstSuche *SubstForm() const { return m_subst; }
    SearchHistory::TQKAutoCompletion &History() { return m_history; }

    // --- the page base -------------------------------------------------------------------------
    void SetActive(bool active) override;
    void DatabaseStateChanged() override;
    void SettingsChanged() override;
    void GetPageIcon(QImage &png) override;

    QTabWidget *pctMain = nullptr;

private:
    struct TSearchTab {
        QString Key; // in the page list
        TZubSuchFormWithResultGrid *Form = nullptr;
        std::function<bool(const QString &value, const QString &fieldName)> SetValue;
        std::function<void(bool openFirst, const QString &value, const QString &fieldName)>
            SetValueAndRun;
    };

    void CreateForms();
    void HookForm(TZubSuchFormWithResultGrid *form, quint8 kind);
    void SearchStarted(TZubSuchFormWithResultGrid *form);
    void HitPositionChanged(TZubSuchFormWithResultGrid *form, int index, int count);
    void CatalogHitSelected(TZubSuchFormWithResultGrid *form);
    void DocuHitSelected(TZubSuchFormWithResultGrid *form);
    void EDocuHitSelected(TZubSuchFormWithResultGrid *form);
    void ReportHitToBar(TZubSuchFormWithResultGrid *form);
    // The tab of the first form, in quick search order, that knows the
    // field; -1 for none.
    int QuickTabForField(const QString &fieldName) const;
    TZubConfig *ConfigOrNull();
    bool DatabaseConnected();
    QString ViewerLanguage();
    QString DokuLanguage();

    std::array<QWidget *, TabCount> m_sheets {};
    std::array<TZubSuchFormWithResultGrid *, TabCount> m_forms {};
    std::array<TSearchTab, TabCount> m_tabs;
    TFormStdSuche *m_parts = nullptr;
    TFormStdSucheDoku *m_docu = nullptr;
    TFormStdSearchEDocu *m_edocu = nullptr;
    TFormKombiSuche *m_kombi = nullptr;
    TFormSubstSuche *m_subst = nullptr;

    TPageConfigurationList m_pages;
    SearchHistory::TQKAutoCompletion m_history;
    std::unique_ptr<TFastSearch> m_quickBar;
    QString m_catalogRoot = QStringLiteral("0");
    QString m_catalogRootVersion;
    QPointer<TZubSuchFormWithResultGrid> m_lastSearching;
    QPointer<TZubSuchFormWithResultGrid> m_lastCatalog;
    QPointer<TZubSuchFormWithResultGrid> m_lastDocu;
    QPointer<TZubSuchFormWithResultGrid> m_lastEDocu;
    bool m_orderButtonVisible = false;
    bool m_quickSearchRunning = false;
    bool m_noHitOpened = false;
    bool m_arranging = false;
};

// The search page for the main window.
TZubSearchPageBase *CreateStdSearchPage(QWidget *owner);
