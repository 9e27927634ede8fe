#pragma once

// The quick search bar: a small tool bar that the search page puts into a
// panel of the main window. It offers a column chooser, an edit for the term
// that fits the chosen column, a search button that cancels while a search
// runs, and previous / next buttons around a counter "3/17". The bar searches
// nothing itself: it raises events with the term and the column's
// "TABLE.FIELD" name, and the page reports back where the current hit stands.
// TFastSearch is the object the page drives the bar through; it owns the form
// TFormFastSearch that holds the controls.

#include "model/zub_parts_list_layout.h"
#include "ui/widgets/zub_form.h"

#include <QEvent>
#include <QPointer>
#include <QString>

#include <functional>

class QComboBox;
class QFrame;
class QLabel;
class QToolButton;
class TQKEditControl;

// The table name of the combined search's pseudo field.
inline constexpr char16_t CombiSearchTableName[] = u"$$CombiSearchTab$$";

// (sender, term, "TABLE.FIELD")
using TFastSearchEvent
    = std::function<void(QObject *sender, const QString &term, const QString &fieldName)>;
// (sender, step -1 or +1)
using TFastSearchNavigateEvent = std::function<void(QObject *sender, int step)>;
// (sender, flag); the bar always passes false.
using TFastSearchCancelEvent = std::function<void(QObject *sender, bool flag)>;

// The form that holds the bar's controls. The tool bar moves into the host
// panel; the form itself is never shown.
class TFormFastSearch : public TZubForm
{
    Q_OBJECT

public:
    // The form's private message that redraws the counter once per burst of
    // hit reports.
    static constexpr QEvent::Type CounterMessage = QEvent::Type(QEvent::User + 1125);

    explicit TFormFastSearch(QWidget *owner = nullptr);
    ~TFormFastSearch() override;

    // The controls; all of them live as long as the tool bar (which a host
    // panel that is freed takes with it).
    QPointer<QWidget> ToolBar;
    QFrame *btnSeparator1 = nullptr;
    QToolButton *btnSearch = nullptr;
    QToolButton *btnPrevious = nullptr;
    QToolButton *btnNext = nullptr;
    QLabel *pnlResultCount = nullptr;
    QWidget *pnlEdit = nullptr;
    QComboBox *cbxSearchColumn = nullptr;

    // The first of the pending counter messages arrived.
    std::function<void()> OnCounterMessage;
    // Return in a watched control; true when it was used.
    std::function<bool()> OnReturnKey;
    // Return in the widget (and the widgets inside it) goes to OnReturnKey.
    void WatchKeys(QWidget *widget);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The page's handle on the bar: it owns the form, keeps the bar's columns
// and state and raises the bar's events.
class TFastSearch : public QObject
{
    Q_OBJECT

public:
    // Hit reports closer together than this are drawn once.
    static constexpr qint64 CounterRefreshMs = 500;
    // The chooser's drop-down shows at most this many rows.
    static constexpr int MaxDropDownRows = 8;

    // The form is made with the owner as its owner, so that it reaches the
    // page's database and configuration.
    explicit TFastSearch(QWidget *owner = nullptr);
    ~TFastSearch() override;

    // Copies of the fields become the columns; captions in the language.
    void SetColumns(const TStuecklistenFelder &fields, const QString &language);
    // Puts the tool bar into the panel, or takes it back with null; height:
    // the bar's button height + 2. False when there is no tool bar or the
    // panel already is the host.
    bool SetHost(QWidget *panel, int &height);
    // The panel that holds the bar's tool bar, or null.
    QWidget *Host() const { return m_host; }
    // Where the current hit stands (index from 0).
    void SetHitPosition(int index, int count);
    // The page's search has ended.
    void SearchFinished();
    // Empty term, no column, button off (without change events).
    void Reset();
    // Empties the term unless change events are being suppressed.
    void ClearTerm();
    // Selects the column of "TABLE.FIELD" and puts the term in; nothing when
    // the field is no column.
    void SetSearch(const QString &term, const QString &fieldName);
    // Reset and then SetSearch, as one step: where the bar shows that column
    // already, its term edit stays and only takes the term.
    void ShowSearch(const QString &term, const QString &fieldName);
    // False while no column is selected.
    bool GetSearch(QString &term, QString &fieldName) const;
    // "Catalog", "Documentation" or "EDocu": a column of a table that kind of
    // page searches, when the selected one is not.
    void SelectColumnForPageType(const QString &pageType);
    // Translates the bar and empties the term.
    void SettingsChanged();
    // Hides the hit navigation and empties the term.
    void DatabaseStateChanged();

    void SetOnSearch(TFastSearchEvent handler) { m_onSearch = std::move(handler); }
    void SetOnCriteriaChanged(TFastSearchEvent handler) { m_onCriteria = std::move(handler); }
    void SetOnNavigate(TFastSearchNavigateEvent handler) { m_onNavigate = std::move(handler); }
    void SetOnCancel(TFastSearchCancelEvent handler) { m_onCancel = std::move(handler); }

    TFormFastSearch *Form() const { return m_form; }
    const TStuecklistenFelder &Columns() const { return m_columns; }
    // The selected column; null while none is.
    const TStuecklistenFeld *SelectedColumn() const;
    TQKEditControl *TermEditor() const { return m_editor; }
    QString Term() const;
    bool IsRunning() const { return m_running; }
    int HitIndex() const { return m_hitIndex; }
    int HitCount() const { return m_hitCount; }
    // How often the counter was drawn so far.
    int CounterRefreshes() const { return m_counterRefreshes; }

private:
    bool Alive() const { return m_form && !m_form->ToolBar.isNull(); }
    bool ColumnsUnchanged(const TStuecklistenFelder &fields, const QString &language) const;
    void ColumnChanged();
    void CreateTermEditor();
    // What the term edit is made for: the column's name and field, the
    // database, formatting object and languages ("" for a plain edit).
    QString TermEditorKind() const;
    int ColumnIndex(const QString &fieldName) const;
    void FreeTermEditor();
    void TermChanged();
    void RaiseCriteriaChanged();
    void SearchClicked();
    bool ReturnPressed();
    void SetRunning(bool running);
    void UpdateButtons();
    void RefreshCounter();
    void ShowNavigation(bool visible);
    void FitHostWidth();
    void ApplyTexts();
    void SetTermSilently(const QString &term);

    QPointer<TFormFastSearch> m_form;
    TStuecklistenFelder m_columns;
    QString m_language;
    TQKEditControl *m_editor = nullptr;
    QString m_editorKind;
    QPointer<QWidget> m_host;
    QSize m_hostMinimum;
    QSize m_hostMaximum;
    bool m_suppressChange = false;
    bool m_rebuilding = false;
    bool m_running = false;
    int m_hitIndex = 0;
    int m_hitCount = 0;
    qint64 m_lastRefreshMs = 0;
    bool m_everRefreshed = false;
    // a counter message is on its way; further changes wait for it
    bool m_counterPosted = false;
    int m_counterRefreshes = 0;
    TFastSearchEvent m_onSearch;
    TFastSearchEvent m_onCriteria;
    TFastSearchNavigateEvent m_onNavigate;
    TFastSearchCancelEvent m_onCancel;
};
