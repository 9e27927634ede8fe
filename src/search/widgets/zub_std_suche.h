#pragma once

// The parts search page: search fields from DATABASE\Suchnachfelder, result
// columns from DATABASE\Suchfelder, a search below a chosen assembly with
// the parts search engine, hits buffered and added to the grid in batches,
// and the part history offered when a material number finds nothing.

#include "search/widgets/zub_such_form.h"
#include "search/zub_hit_buffer.h"

#include "model/zub_navigation_path.h"

#include <map>
#include <memory>

class QLabel;
class QPushButton;
class QScrollArea;
class QSplitter;
class QTimer;
class TQKButtonEdit;
class TQKSprachSelect;
class TZubPartsSearch;

class TFormStdSuche : public TZubSuchFormWithResultGrid
{
    Q_OBJECT

public:
    explicit TFormStdSuche(QWidget *owner = nullptr);
    ~TFormStdSuche() override;

    void SetRoot(const QString &number, const QString &version, bool scopeEnabled);
    void SetHistoryFallback(bool on) { m_historyFallback = on; }
    void GetRootPath(TNavigationPath &path) const;
    // Writes the value into the editor of the first search field "TABLE.FIELD"
    // after emptying all editors; false when there is no such field.
    bool SetSearchValue(const QString &value, const QString &name);
    bool SetSearchValueAndRun(bool jump, const QString &value, const QString &name);
    void SetOrderButtonVisible(bool on);

    // Runs the search at once (the start button's work).
    void ClickStart() { StartSearch(); }
    // Reads the configuration again and rebuilds editors and result columns.
    void SettingsChanged() override;
    void DatabaseStateChanged() override;
    void FilterChanged(QObject *sender) override;
    void SetActive(bool active) override;
    void DatabaseNotification(int kind, const QString &table, TZubDbsBase *database,
        const QStringList &keyValues, const TZubRecord *record) override;

    bool IsCancelled() override;
    void ForgetCatalogueRecords() override;
    void DoSearch() override;
    void AfterSearch() override;
    void UpdateButtons() override;
    void StopSearch() override;

    // A buffered hit; a throttled flush follows.
    void HitFound(const QString &kVari, const QString &kVer, const QString &kLfdnr);
    // The buffered hits go to the grid: with the time test only when due.
    void FlushHits(bool throttled);
    // Chooses the search scope through the assembly picker.
    void ChooseScope();

    TZubPartsSearch &Engine() const { return *m_engine; }
    const TStuecklistenFelder &ResultLayout() const { return *m_resultLayout; }
    int RowsAdded() const { return m_rowsAdded; }
    // The hits buffered and not yet in the grid.
    int BufferedHits() const { return m_hits.Count(); }

    QPushButton *OKBtn = nullptr;
    QPushButton *Btn_Clear = nullptr;
    QPushButton *Btn_Order = nullptr;
    QScrollArea *PanelScroll = nullptr;
    QWidget *PanelOben = nullptr;
    QWidget *PanelButtons = nullptr;
    QWidget *PanelResult = nullptr;
    QSplitter *Splitter1 = nullptr;
    QLabel *lblHint = nullptr;
    QLabel *LabHelper1 = nullptr;
    QWidget *Edit1 = nullptr;
    QLabel *LabelSucheIn = nullptr;
    TQKButtonEdit *ComboSucheIn = nullptr;
    QLabel *LabelSucheInSprache = nullptr;
    TQKSprachSelect *ComboSucheInSprache = nullptr;
    QTimer *TimerMouseEvent = nullptr;

protected:
    void IdleWork() override;

private:
    void ReadFields();
    void RunOnce(TStuecklistenFelder &fields, QStringList &values);
    // The result columns' texts the search carries beside its hits.
    void SetCarriedTexts();
    void TryHistory(TStuecklistenFelder &fields, QStringList &values, bool newer);

    std::unique_ptr<TZubPartsSearch> m_engine;
    std::unique_ptr<TStuecklistenFelder> m_resultLayout;
    // the buffered hits, and when they go to the grid
    TSearchHitBuffer m_hits;
    // the rows the search read with the buffered hits, one per hit
    TKnownPartRows m_hitRows;
    // the row the engine handed over with the hit it reports next
    std::optional<TKnownPartRow> m_handedRow;
    // the texts the search carried with its hits and those the grid read
    // apart (those of the hits' assemblies, which many batches and searches
    // share), given with every batch; kept with the assemblies' head rows
    // until the catalogue's data or the settings change
    TKnownTexts m_gridTexts;
    // the writes to the tables they come from when they were kept
    quint64 m_keptAtWrites = 0;
    // the last search found every text of its hits kept: the next one does
    // not have the statement read them again
    bool m_textsKept = false;
    // the materials the search carried with its hits, by number and version,
    // with the fields the result layout has carried (forgotten with the
    // settings); kept as the texts are, and the statement joins none while
    // the last search had every hit's one (carried or kept)
    std::map<std::pair<QString, QString>, TZubRecord> m_keptMaterials;
    bool m_materialsKept = false;
    int m_materialsMissed = 0; // the hits of a search that had none
    int m_rowsAdded = 0;
    QString m_foundText; // "!!Bauteile gefunden" in the interface language
    bool m_historyFallback = false;
    bool m_creating = true;
};
