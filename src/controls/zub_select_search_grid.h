#pragma once

// A dialog in which the user finds and picks one row of a catalogue table by
// typing the beginning of a value. The search starts 600 ms after the last
// keystroke, reads its rows in time slices so the window stays responsive,
// and gives back the key (the raw value of the first column) of the chosen
// row. The chooser of reusable texts derives from it.

#include "catalogue/zub_dbs_intf.h"
#include "model/zub_parts_list_layout.h"
#include "ui/widgets/zub_form.h"

#include <QElapsedTimer>
#include <QStringList>

#include <climits>
#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;
class TQKButtonPanel;
class TQKStringGrid;
class TQKTitle;
class TSqlCondition;
class TZubRecord;

class TFormSimpleSelectSearchGrid : public TZubForm
{
    Q_OBJECT

public:
    // The delay after the last keystroke and the time slice of one idle step.
    static constexpr int SearchDelayMs = 600;
    static constexpr int FillBudgetMs = 300;

    using TNewRecordHandler
        = std::function<bool(TFormSimpleSelectSearchGrid *sender, const QString &text, QString &key)>;

    explicit TFormSimpleSelectSearchGrid(QWidget *owner = nullptr);
    ~TFormSimpleSelectSearchGrid() override;

    void SetTitle(const QString &text);
    void SetTable(const QString &table) { m_table = table; }
    void SetSearchField(const QString &field) { m_searchField = field; }
    // Copies the layout and rebuilds the columns.
    void SetFieldLayout(const TStuecklistenFelder &layout);
    const TStuecklistenFelder &FieldLayout() const { return m_layout; }
    void SetFixedFilter(const QString &field, const QString &value);
    void SetMinSearchLength(int length) { m_minSearchLength = length; }
    void SetMaxRows(int rows) { m_maxRows = rows; }
    void SetNewRecordHandler(TNewRecordHandler handler);

    QString GetSelectedKey() const;
    bool HasSelectedKey() const { return !GetSelectedKey().isEmpty(); }
    void UpdateSelectedRow(const TZubRecord &record);

    virtual void StartSearch();
    virtual void StopSearch();
    virtual void AddResultRow(const TZubRecord &record);
    virtual void AcceptRecord(const TZubRecord &record, bool &accept);
    virtual void AddConditions(TSqlCondition &group);
    virtual void UpdateButtons();
    virtual void FormatCellText(const QString &field, const QString &value, QString &shown);

    void DoIdle(bool &done) override;
    void EmbedInto(QWidget *parent) override;
    // Reads rows of the open query; budget 0 reads to the end or the limit.
    void FillFromQuery(int budgetMs);
    // What the search timer does when it runs out.
    void SearchTimerElapsed();
    bool IsSearching() const { return m_query != 0; }
    bool IsSearchPending() const;
    int ResultCount() const;

    QLineEdit *SearchEdit() const { return m_editSearch; }
    QLabel *SearchLabel() const { return m_labelSearch; }
    TQKStringGrid *Grid() const { return m_grid; }
    QLabel *NoResultPanel() const { return m_noResult; }
    QLabel *MinLengthPanel() const { return m_minLength; }
    QPushButton *CancelButton() const { return m_btnCancel; }
    TQKButtonPanel *ButtonPanel() const { return m_buttons; }
    QMenu *GridMenu() const { return m_menu; }
    QWidget *SearchPanel() const { return m_searchPanel; }

    // Rewrites the search text before it is used.
    std::function<void(TFormSimpleSelectSearchGrid *sender, QString &text)> OnSearchText;
    std::function<void(TFormSimpleSelectSearchGrid *sender, const TZubRecord &record, bool &accept)>
        OnFilterRecord;
    std::function<void(TFormSimpleSelectSearchGrid *sender)> OnRecordChosen;

protected:
    void RestartSearch();
    void ClearResults();
    QString CurrentSearchText() const;
    void FillRow(int row, const TZubRecord &record);
    void SelectLastRow();
    void Confirm();
    // The languages of the database's configuration; empty without one.
    QString DataBaseLanguage();
    QString ViewerLanguage();

    QString m_table;
    QString m_searchField;

private:
    void NewButtonClick();
    void NewButtonClickSlot(QObject *sender);
    void GridDoubleClicked();

    TStuecklistenFelder m_layout;
    QString m_filterField;
    QString m_filterValue;
    int m_minSearchLength = 1;
    int m_maxRows = INT_MAX;
    TZubQueryHandle m_query = 0;
    TNewRecordHandler m_newRecordHandler;
    // The raw value of each cell, row by row.
    std::vector<QStringList> m_raw;
    bool m_embedded = false;

    TQKTitle *m_title = nullptr;
    QWidget *m_mainPanel = nullptr;
    QWidget *m_searchPanel = nullptr;
    QLabel *m_labelSearch = nullptr;
    QLineEdit *m_editSearch = nullptr;
    QPushButton *m_btnCancel = nullptr;
    QLabel *m_busy = nullptr;
    TQKStringGrid *m_grid = nullptr;
    QLabel *m_noResult = nullptr;
    QLabel *m_minLength = nullptr;
    TQKButtonPanel *m_buttons = nullptr;
    QMenu *m_menu = nullptr;
    QTimer *m_searchTimer = nullptr;
    QTimer *m_idleTimer = nullptr;
};
