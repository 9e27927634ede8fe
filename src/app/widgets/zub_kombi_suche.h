#pragma once

// The combined search page: one search text looked for in the parts
// catalogue, the documentation, the schematics and the substitution sets,
// one kind after the other, with all hits in one result grid. Which kinds
// take part and in which order comes from the search page list and the keys
// below DATABASE\Suche\CombinedSearch; each kind has its own search root.

#include "relatedinfo/widgets/zub_such_with_subst.h"

#include "model/zub_navigation_path.h"
#include "documents/zub_doku_position.h"
#include "schematics/zub_edocu_schematic.h"

#include <QMap>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QSplitter;
class QTimer;
class TQKButtonEdit;
class TQKStringEditAutoComplete;
class TZubBaseSearch;
class TZubDocuSearch;
class TZubEDocuSearch;
class TZubPartsSearch;
class TZubSubstSearch;
struct TDocuHit;

class TFormKombiSuche : public TZubSuchWithSubst
{
    Q_OBJECT

public:
    // The kinds in the order of the result-kind table.
    enum TKind { kCatalog = 0, kDocumentation = 1, kEDocu = 2, kSubstitution = 3 };
    // The field name of the search text.
    static const QString SearchFieldName;

    explicit TFormKombiSuche(QWidget *owner = nullptr);
    ~TFormKombiSuche() override;

    // The configured page order (kind names); rebuilds the kinds, the panels
    // and the result columns.
    void SetPageOrder(const QStringList &kinds);
    // Whether at least one kind takes part (building the kinds first when
    // none are known yet).
    bool HasKinds();
    const QStringList &Kinds() const { return m_kinds; }

    void SetCatalogRoot(const QString &module, const QString &version, bool enabled);
    void SetDocuRoot(const TDokuKapitelPosition &position, bool enabled);
    void SetEDocuRoot(const TEDocuPosition &position, bool enabled);
    void SetEDocuScope(const TEDocuPosition &position);
    const TNavigationPath &CatalogPath() const { return m_catalogPath; }
    const TDokuKapitelPosition &DocuScope() const { return m_docuScope; }
    const TEDocuPosition &EDocuScope() const { return m_edocuScope; }

    // Only the combined field name is accepted; the edit is emptied first.
    bool SetSearchValue(const QString &value, const QString &fieldName);
    bool SetSearchValueAndRun(bool jump, const QString &value, const QString &fieldName);
    void SetOrderButtonVisible(bool visible);
    // The start button's work.
    void ClickStart();

    void DatabaseStateChanged() override;
    void FilterChanged(QObject *sender) override;
    void SettingsChanged() override;
    void SetActive(bool active) override;
    void DatabaseNotification(int kind, const QString &table, TZubDbsBase *database,
        const QStringList &keyValues, const TZubRecord *record) override;

    void DoSearch() override;
    void StopSearch() override;
    bool IsCancelled() override;
    void UpdateButtons() override;
    void ClearResults() override;
    void GetSearchText(QString &text, QString &fieldName) override;
    bool KnowsField(const QString &name) override;
    bool GetRoot(QStringList &root) override;

    // Raised before a kind runs, with its name (progress, tests).
    std::function<void(const QString &kind)> OnKindStarted;

    // The hit counts by icon name of the last search.
    const QMap<QString, int> &HitCounts() const { return m_counts; }
    const QStringList &SearchWords() const { return m_words; }
    const TStuecklistenFelder &ResultFields(TKind kind) const { return *m_resultFields[kind]; }

    TZubPartsSearch &PartsEngine() const { return *m_partsEngine; }
    TZubDocuSearch &DocuEngine() const { return *m_docuEngine; }
    TZubEDocuSearch &EDocuEngine() const { return *m_edocuEngine; }
    TZubSubstSearch &SubstEngine() const { return *m_substEngine; }

    QWidget *PanelOben = nullptr;
    QWidget *PanelTopLeft = nullptr;
    QWidget *pnlSearch = nullptr;
    QLabel *labSearchField = nullptr;
    TQKStringEditAutoComplete *EditSearch = nullptr;
    QWidget *pnlCatalog = nullptr;
    QLabel *lblPartRoot = nullptr;
    TQKButtonEdit *cbxCatalogRoot = nullptr;
    QWidget *pnlDocu = nullptr;
    QLabel *lblDocuRoot = nullptr;
    TQKButtonEdit *cbxDokuRoot = nullptr;
    QWidget *pnlEDocu = nullptr;
    QLabel *lblEDocuRoot = nullptr;
    TQKButtonEdit *cbxEDocuRoot = nullptr;
    QWidget *PanelTopClient = nullptr;
    QLabel *lblHint = nullptr;
    QWidget *PanelButtons = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *btn_order = nullptr;
    QWidget *PanelUnten = nullptr;
    QWidget *PanelResult = nullptr;
    QSplitter *Splitter2 = nullptr;
    QWidget *SearchResult = nullptr;
    QTimer *TimerMouseEvent = nullptr;

protected:
    void IdleWork() override;

private:
    void BuildKinds();
    void ShowPanels();
    void SetupColumns();
    void ReadResultFields();
    void SetupDocuRoot();
    void ReadKindSearchFields(TKind kind);
    void RunKind(TKind kind);
    void CountHit(const QString &icon, int rows);
    void UpdateInfoText();
    void ShowCatalogRootText();
    void ShowDocuScopeText();
    void ShowEDocuScopeText();
    void ChooseCatalogRoot();
    void ChooseDocuScope();
    void ChooseEDocuScope();
    void SearchEditChanged();
    void StartClicked();
    void DocuHitFound(const TDocuHit &hit);
    bool DatabaseAtLeast(double version);
    TZubBaseSearch *Engine(TKind kind) const;

    std::unique_ptr<TZubPartsSearch> m_partsEngine;
    std::unique_ptr<TZubDocuSearch> m_docuEngine;
    std::unique_ptr<TZubEDocuSearch> m_edocuEngine;
    std::unique_ptr<TZubSubstSearch> m_substEngine;

    QString m_catalogModule = QStringLiteral("0");
    QString m_catalogVersion;
    bool m_catalogEnabled = true;
    bool m_catalogRootKnown = false;
    TNavigationPath m_catalogPath;
    TDokuKapitelPosition m_docuRoot;
    TDokuKapitelPosition m_docuScope;
    bool m_docuEnabled = true;
    TEDocuPosition m_edocuRoot;
    TEDocuPosition m_edocuScope;
    bool m_edocuEnabled = true;

    std::array<std::unique_ptr<TStuecklistenFelder>, 4> m_resultFields;
    TStuecklistenFelder m_kindSearchFields;
    QStringList m_words;
    QMap<QString, int> m_counts;
    QStringList m_kinds;
    QStringList m_pageOrder;
    bool m_wordsInContext = false;
};
