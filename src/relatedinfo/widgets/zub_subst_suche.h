#pragma once

// The substitution search page: search fields over S_ITEMS and S_SET, a
// search root in the catalogue, the result grid and, below it, the chain of
// the selected hit. The hits of the running search wait in a buffer and
// reach the grid in growing batches (1, 1, 2, 4, 8, 16, then 27) or when
// they waited 300 ms, measured on the program's clock.

#include "relatedinfo/widgets/zub_such_with_subst.h"
#include "search/zub_hit_buffer.h"
#include "search/zub_subst_search.h"

#include "model/zub_navigation_path.h"

#include <memory>

class QLabel;
class QPushButton;
class QScrollArea;
class QSplitter;
class QTimer;
class TQKButtonEdit;

class TFormSubstSuche : public TZubSuchWithSubst
{
    Q_OBJECT

public:
    static constexpr qint64 FlushIntervalMs = 300;

    explicit TFormSubstSuche(QWidget *owner = nullptr);
    ~TFormSubstSuche() override;

    void SetRoot(const QString &number, const QString &version, bool enabled);
    // Empties the fields and writes the value into the search field
    // "TABLE.FIELD"; false when there is no such field.
    bool SetSearchValue(const QString &value, const QString &name);
    bool SetSearchValueAndRun(bool jump, const QString &value, const QString &name);
    // Chooses the search root below the kept one with the assembly picker.
    void ChooseRoot();

    void SettingsChanged() override;
    void DatabaseStateChanged() override;
    void DatabaseNotification(int kind, const QString &table, TZubDbsBase *database,
        const QStringList &keyValues, const TZubRecord *record) override;
    void FilterChanged(QObject *sender) override;
    void SetActive(bool active) override;

    int GetRowCount() override { return 0; }
    int GetSelectedRowIndex() override { return 0; }
    bool IsCancelled() override;
    void DoSearch() override;
    void AfterSearch() override;
    void StopSearch() override;
    void UpdateButtons() override;

    // A hit of the engine: buffered, then a throttled flush.
    void HitFound(const TSubstSearch &hit);
    // The buffered hits go to the grid; with throttling only when due.
    void FlushHits(bool throttled);

    TZubSubstSearch &Engine() const { return *m_engine; }
    const TStuecklistenFelder &ResultLayout() const { return *m_resultLayout; }
    const TNavigationPath &RootPath() const { return m_root.Path; }
    int RowsShown() const { return m_rowsShown; }
    int BufferedHits() const { return m_buffer.Count(); }

    QScrollArea *PanelScroll = nullptr;
    QWidget *PanelOben = nullptr;
    QWidget *PanelButtons = nullptr;
    QWidget *PanelUnten = nullptr;
    QWidget *PanelResult = nullptr;
    QWidget *SearchResult = nullptr;
    QSplitter *Splitter1 = nullptr;
    QSplitter *Splitter2 = nullptr;
    QLabel *LabHelper1 = nullptr;
    QLabel *LabelSucheIn = nullptr;
    QLabel *lblHint = nullptr;
    QWidget *Edit1 = nullptr;
    TQKButtonEdit *ComboSucheIn = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *Btn_Clear = nullptr;
    QTimer *TimerMouseEvent = nullptr;

protected:
    void IdleWork() override;

private:
    void ReadFields();

    std::unique_ptr<TZubSubstSearch> m_engine;
    std::unique_ptr<TStuecklistenFelder> m_resultLayout;
    TSubstSearchList m_buffer;
    TSearchFlushThrottle m_throttle { FlushIntervalMs };
    int m_rowsShown = 0;
    bool m_creating = true;
};
