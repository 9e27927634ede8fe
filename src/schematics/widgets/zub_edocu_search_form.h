#pragma once

// The schematic search page: one search text, the place of the schematics
// structure searched from (chosen through the structure picker), and the
// hits (equipment items and parts at items) in the result grid.

#include "schematics/zub_edocu_schematic.h"
#include "search/widgets/zub_such_form.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class TQKButtonEdit;
class TZubEDocuSearch;

class TFormStdSearchEDocu : public TZubSuchFormWithResultGrid
{
    Q_OBJECT

public:
    // The field name under which the search text travels.
    static const QString SearchTextField;

    explicit TFormStdSearchEDocu(QWidget *owner = nullptr);
    ~TFormStdSearchEDocu() override;

    void SetScope(const TEDocuPosition &position, bool enabled);
    void SetScopePosition(const TEDocuPosition &position);
    const TEDocuPosition &ScopePosition() const { return m_scopePosition; }
    bool SetSearchValue(const QString &value, const QString &fieldName);
    bool SetSearchValueAndRun(bool jump, const QString &value, const QString &fieldName);
    // Chooses the scope through the structure picker.
    void ChooseScope();
    void ClearSearchFields();

    void GetSearchText(QString &text, QString &fieldName) override;
    bool KnowsField(const QString &name) override;
    void DatabaseStateChanged() override;
    bool IsCancelled() override;
    void DoSearch() override;
    void StopSearch() override;
    void UpdateButtons() override;

    TZubEDocuSearch &Engine() const { return *m_engine; }
    bool WordsInContext() const { return m_wordsInContext; }

    QLabel *lblHint = nullptr;
    QLabel *LabelBenenn = nullptr;
    QLineEdit *EditBenenn = nullptr;
    QLabel *LabelSucheIn = nullptr;
    TQKButtonEdit *ComboSucheIn = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *Btn_Clear = nullptr;
    QTimer *TimerMouseEvent = nullptr;

private:
    void SetupGrid();
    void ShowScopeText();

    std::unique_ptr<TZubEDocuSearch> m_engine;
    TEDocuPosition m_scopeRoot;
    TEDocuPosition m_scopePosition;
    bool m_wordsInContext = false;
    bool m_gridReady = false;
};
