/*
 * Runs a search dialog that reads its rows from a database query in short steps. A change of the
 * search text stops the open query, empties the grid and restarts a delay timer; when that runs
 * out, StartSearch opens a query and starts the idle timer, whose ticks call FillFromQuery until
 * the end of the data, the row limit or a cancel. A non-zero m_query means that a query is open,
 * and StopSearch closes it. m_raw runs parallel to the grid rows and supplies the key. Table,
 * search field and field layout have to be set before the first search.
 */
#include "controls/zub_select_search_grid.h"

#include "catalogue/zub_dbs_base.h"
#include "model/zub_record.h"
#include "catalogue/zub_sql_model.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_string_grid.h"
#include "ui/widgets/zub_title.h"
#include "config/zub_config.h"
#include "ui/zub_grid_model.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The visible widgets sit on m_mainPanel instead of the dialog itself, so that EmbedInto can move
// them in one step. UpdateButtons reads m_buttons, m_grid and m_menu, so it may first run when all
// three exist.
TFormSimpleSelectSearchGrid::TFormSimpleSelectSearchGrid(QWidget *owner)
    : TZubForm(owner, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowCloseButtonHint)
{
    resize(452, 501);
    setMinimumSize(400, 300);
    auto *formLayout = new QVBoxLayout(this);
    formLayout->setContentsMargins(0, 0, 0, 0);
    m_mainPanel = new QWidget(this);
    formLayout->addWidget(m_mainPanel);
    auto *layout = new QVBoxLayout(m_mainPanel);
    layout->setContentsMargins(0, 0, 0, 0);

    m_title = new TQKTitle(m_mainPanel);
    m_title->setFixedHeight(50);
    layout->addWidget(m_title);

    m_searchPanel = new QWidget(m_mainPanel);
    auto *searchLayout = new QHBoxLayout(m_searchPanel);
    m_labelSearch = Translated(new QLabel(m_searchPanel), u"!!Nummer"_s);
    m_editSearch = new QLineEdit(m_searchPanel);
    m_editSearch->setFixedWidth(200);
    m_labelSearch->setBuddy(m_editSearch);
    m_btnCancel = Translated(new QPushButton(m_searchPanel), u"!!Suche abbrechen"_s);
    m_btnCancel->setVisible(false);
    searchLayout->addWidget(m_labelSearch);
    searchLayout->addWidget(m_editSearch);
    searchLayout->addWidget(m_btnCancel);
    searchLayout->addStretch(1);
    layout->addWidget(m_searchPanel);

    auto *resultArea = new QWidget(m_mainPanel);
    auto *resultLayout = new QVBoxLayout(resultArea);
    resultLayout->setContentsMargins(8, 8, 8, 8);
    auto *header = new QHBoxLayout;
    header->addWidget(Translated(new QLabel(resultArea), u"!!Suchergebnis"_s), 1);
    m_busy = new QLabel(u"..."_s, resultArea);
    m_busy->setVisible(false);
    header->addWidget(m_busy);
    resultLayout->addLayout(header);
    m_grid = new TQKStringGrid(resultArea);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setAcceptDrops(false);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    resultLayout->addWidget(m_grid, 1);
    m_noResult = new QLabel(
        TranslateW(u"!!Die Suche ist abgeschlossen. Es liegen keine Ergebnisse vor."_s),
        resultArea);
    m_noResult->setVisible(false);
    m_minLength = new QLabel(
        TranslateW(u"!!Minimale Anzahl von Zeichen für Suche nicht erreicht"_s), resultArea);
    m_minLength->setVisible(false);
    resultLayout->addWidget(m_noResult);
    resultLayout->addWidget(m_minLength);
    layout->addWidget(resultArea, 1);

    m_buttons = new TQKButtonPanel(m_mainPanel);
    m_buttons->SetButtonsVisible({ btOK, btAbbrechen, btCustom });
    // SetNewRecordHandler finds this button by the name given here, so both places must use the
    // same string.
    m_buttons->AddCustomButtonClick(u"btnNew"_s, TranslateW(u"!!Neu"_s),
        &TFormSimpleSelectSearchGrid::NewButtonClickSlot, this, 75);
    m_buttons->SetOnClickOk([this](QObject *) { Confirm(); });
    m_buttons->SetOnClickAbbrechen([this](QObject *) { reject(); });
    layout->addWidget(m_buttons);
    SetNewRecordHandler(nullptr);

    m_menu = new QMenu(this);
    QMenu *copy = m_menu->addMenu(TranslateW(u"!!Kopieren"_s));
    QAction *selected = Translated(copy->addAction(u"!!Ausgewählte Datensätze"_s), u"!!Ausgewählte Datensätze"_s);
    selected->setVisible(false);
    copy->addAction(TranslateW(u"!!Zelle"_s), this, [this] {
        const QModelIndex index = m_grid->currentIndex();
        if (index.isValid())
            m_grid->CopyFocusedCell(index.column(), true);
    });
    copy->addAction(
        TranslateW(u"!!Zeile"_s), this, [this] { m_grid->CopySelectedRows(false, true); });
    copy->addAction(TranslateW(u"!!Spalte"_s), this, [this] {
        const QModelIndex index = m_grid->currentIndex();
        m_grid->CopyColumn(index.isValid() ? index.column() : 0, false, true);
    });
    copy->addAction(TranslateW(u"!!Alles"_s), this, [this] { m_grid->CopyAllRows(false, true); });
    connect(m_grid, &QWidget::customContextMenuRequested, this, [this](const QPoint &point) {
        UpdateButtons();
        m_menu->popup(m_grid->viewport()->mapToGlobal(point));
    });

    m_searchTimer = new QTimer(this);
    // Starting a running timer begins the delay again: keystrokes at 0, 200 and 500 ms give one
    // search at 1100 ms.
    m_searchTimer->setSingleShot(true);
    m_searchTimer->setInterval(SearchDelayMs);
    connect(m_searchTimer, &QTimer::timeout, this, &TFormSimpleSelectSearchGrid::SearchTimerElapsed);
    // Rows arrive in slices while the event loop is otherwise idle.
    m_idleTimer = new QTimer(this);
    m_idleTimer->setInterval(0);
    connect(m_idleTimer, &QTimer::timeout, this, [this] {
        // DoIdle wants a reference, but its value is not used here; StopSearch is what ends the
        // ticking.
        bool done = true;
        DoIdle(done);
    });

    connect(m_editSearch, &QLineEdit::textChanged, this, &TFormSimpleSelectSearchGrid::RestartSearch);
    connect(m_btnCancel, &QPushButton::clicked, this, &TFormSimpleSelectSearchGrid::StopSearch);
    connect(m_grid, &QAbstractItemView::doubleClicked, this,
        &TFormSimpleSelectSearchGrid::GridDoubleClicked);
    // The connection hangs on the grid's present selection model. A view gets a new one when its
    // model is replaced, and this would then have to be connected again.
    connect(m_grid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        [this] { UpdateButtons(); });
    m_editSearch->setFocus();
    UpdateButtons();
}

TFormSimpleSelectSearchGrid::~TFormSimpleSelectSearchGrid()
{
    // The query belongs to the database object: close it while both live.
    if (m_query != 0) {
        // An exception leaving a destructor would end the program, so a failing close is
        // swallowed.
        try {
            GetDbs()->AbfrageClose(m_query);
        } catch (...) {
        }
        m_query = 0;
    }
}

void TFormSimpleSelectSearchGrid::NewButtonClickSlot(QObject *)
{
    NewButtonClick();
}

// Used for the contents of multi-language cells, while ViewerLanguage serves the column captions.
QString TFormSimpleSelectSearchGrid::DataBaseLanguage()
{
    try {
        return GetDbs()->GetConfig().GetDataBaseSprache();
    } catch (const std::exception &) {
        return QString();
    }
}

QString TFormSimpleSelectSearchGrid::ViewerLanguage()
{
    try {
        return GetDbs()->GetConfig().GetViewerLanguage();
    } catch (const std::exception &) {
        return QString();
    }
}

void TFormSimpleSelectSearchGrid::SetTitle(const QString &text)
{
    m_title->SetCaption(text);
    setWindowTitle(text);
}

// Drops all rows as well, because their cells and raw values belong to the old columns. Hidden
// fields still get a column, so column numbers equal layout positions and the key may come from a
// hidden first column.
void TFormSimpleSelectSearchGrid::SetFieldLayout(const TStuecklistenFelder &layout)
{
    m_layout.Assign(&layout);
    TQKGridModel *model = m_grid->GridModel();
    model->Clear();
    m_raw.clear();
    model->SetColumnCount(0);
    const QString language = ViewerLanguage();
    const int unit = QFontMetrics(font()).horizontalAdvance(u"Wg"_s);
    for (int i = 0; i < m_layout.Count(); ++i) {
        const TStuecklistenFeld *field = m_layout.GetFeld(i);
        const int column = model->AddSection(field->Caption.GetTextWithFallback(language));
        // Half the width of "Wg" stands for one character. Multiplying first keeps the odd pixel:
        // with 15 pixels and a width of 20 the column gets 150, not 140.
        m_grid->setColumnWidth(column, unit * field->Width / 2);
        m_grid->setColumnHidden(column, !field->Visible);
    }
}

// Takes effect with the next StartSearch; an empty field name means no filter.
void TFormSimpleSelectSearchGrid::SetFixedFilter(const QString &field, const QString &value)
{
    m_filterField = field;
    m_filterValue = value;
}

void TFormSimpleSelectSearchGrid::SetNewRecordHandler(TNewRecordHandler handler)
{
    m_newRecordHandler = std::move(handler);
    if (TQKControlButton *button = m_buttons->GetButtonByName(u"btnNew"_s))
        button->setVisible(bool(m_newRecordHandler));
}

int TFormSimpleSelectSearchGrid::ResultCount() const
{
    return m_grid->GridModel()->rowCount();
}

// True only during the delay before a search; once the query is open, IsSearching answers instead.
bool TFormSimpleSelectSearchGrid::IsSearchPending() const
{
    return m_searchTimer->isActive();
}

QString TFormSimpleSelectSearchGrid::GetSelectedKey() const
{
    const int row = m_grid->GetSelectedRow();
    if (row < 0 || row >= ResultCount())
        return QString();
    // The raw value comes first because the cell may show a translated or formatted text. The cell
    // text is used only if the row has no raw values.
    if (std::size_t(row) < m_raw.size() && !m_raw[std::size_t(row)].isEmpty())
        return m_raw[std::size_t(row)].first();
    return m_grid->GetCellText(row, 0, true);
}

void TFormSimpleSelectSearchGrid::ClearResults()
{
    m_grid->GridModel()->Clear();
    m_raw.clear();
    m_noResult->setVisible(false);
    UpdateButtons();
}

// The hook runs on every call and starts from the edit's text each time, not from its own earlier
// result. A timed search calls this twice, so the hook should give the same answer both times.
QString TFormSimpleSelectSearchGrid::CurrentSearchText() const
{
    QString text = m_editSearch->text().trimmed();
    if (OnSearchText)
        OnSearchText(const_cast<TFormSimpleSelectSearchGrid *>(this), text);
    return text;
}

void TFormSimpleSelectSearchGrid::RestartSearch()
{
    StopSearch();
    // Has to follow StopSearch, which shows the "no results" label when it closes a query with an
    // empty grid. Clearing first would bring up that label at each keystroke during a search.
    ClearResults();
    m_searchTimer->start();
}

void TFormSimpleSelectSearchGrid::SearchTimerElapsed()
{
    m_searchTimer->stop();
    StopSearch();
    ClearResults();
    const QString text = CurrentSearchText();
    // The length is that of the trimmed and rewritten text. With a minimum of 3, "ab" shows the
    // hint, "abc" searches, and an empty text does neither.
    if (!text.isEmpty() && text.size() >= m_minSearchLength) {
        m_minLength->setVisible(false);
        StartSearch();
    } else if (!text.isEmpty()) {
        m_minLength->setVisible(true);
    } else {
        m_minLength->setVisible(false);
    }
}

// Called directly with an empty text it sets no search condition, so only the fixed filter and
// AddConditions narrow the rows.
void TFormSimpleSelectSearchGrid::StartSearch()
{
    StopSearch();
    ClearResults();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor restores the cursor on every way out, also when opening the query throws.
    struct RestoreCursor {
        ~RestoreCursor() { QApplication::restoreOverrideCursor(); }
    } restore;
    m_busy->setVisible(true);
    m_btnCancel->setVisible(true);

    const QString text = CurrentSearchText();
    TSqlSelect select;
    select.SetFromTable(m_table);
    auto group = std::make_unique<TSqlCondition>();
    if (!text.isEmpty()) {
        // Upper and lower case differ only if the text holds a letter with two cases. "ab1" is
        // compared through upper with "AB1*", while "4711" is compared without a function as
        // "4711*".
        const bool hasLetter = text.toUpper() != text.toLower();
        const QString function = hasLetter ? u"upper"_s : QString();
        group->AddFunctionComparison(QString(), function, m_table, m_searchField, u"like"_s,
            function, (hasLetter ? text.toUpper() : text) + u'*');
    }
    if (!m_filterField.isEmpty())
        group->AddValueComparison(u"and"_s, m_table, m_filterField, u"="_s, m_filterValue);
    // Derived classes add their conditions here, before the group is moved into the statement.
    AddConditions(*group);
    select.Where.AddCondition(QString(), std::move(group));
    select.OrderBy.AddField(m_table, m_searchField, 1);
    m_query = GetDbs()->CreateAbfrageSql(select);
    m_idleTimer->start();
}

void TFormSimpleSelectSearchGrid::DoIdle(bool &done)
{
    Q_UNUSED(done);
    if (m_query != 0)
        FillFromQuery(FillBudgetMs);
    UpdateButtons();
}

void TFormSimpleSelectSearchGrid::FillFromQuery(int budgetMs)
{
    QElapsedTimer clock;
    clock.start();
    TZubDbsBase *dbs = GetDbs();
    // StopSearch sets m_query to zero, so the handle is tested again before each record.
    while (m_query != 0) {
        if (dbs->AbfrageEof(m_query)) {
            StopSearch();
            return;
        }
        TZubRecord record;
        dbs->AbfrageGetRecord(m_query, record);
        bool accept = true;
        AcceptRecord(record, accept);
        if (accept) {
            AddResultRow(record);
            // Only accepted records count towards the limit; rejected ones merely use up time.
            if (ResultCount() >= m_maxRows) {
                StopSearch();
                return;
            }
        }
        // Advancing comes before the time check; otherwise the next slice would read the same
        // record again. At least one record is handled per call, however small the budget.
        dbs->AbfrageNext(m_query);
        if (budgetMs > 0 && clock.elapsed() > budgetMs)
            return;
    }
}

void TFormSimpleSelectSearchGrid::StopSearch()
{
    m_btnCancel->setVisible(false);
    m_idleTimer->stop();
    if (m_query != 0) {
        const TZubQueryHandle query = m_query;
        // Cleared before the close, so that a close that throws or leads back here cannot close
        // the same handle twice.
        m_query = 0;
        m_busy->setVisible(false);
        GetDbs()->AbfrageClose(query);
        if (ResultCount() == 0)
            m_noResult->setVisible(true);
    }
}

// Without a hook the caller's preset of true stands. An override that does not call this version
// switches OnFilterRecord off.
void TFormSimpleSelectSearchGrid::AcceptRecord(const TZubRecord &record, bool &accept)
{
    if (OnFilterRecord)
        OnFilterRecord(this, record, accept);
}

void TFormSimpleSelectSearchGrid::AddConditions(TSqlCondition &group)
{
    Q_UNUSED(group);
}

// Called only for fields that are not multi-language; the result changes the display, never the
// raw value.
void TFormSimpleSelectSearchGrid::FormatCellText(
    const QString &field, const QString &value, QString &shown)
{
    Q_UNUSED(field);
    shown = value;
}

// Writes the shown text and the raw value of each layout column, so display and key stay in step.
// The row must already exist in the model.
void TFormSimpleSelectSearchGrid::FillRow(int row, const TZubRecord &record)
{
    TQKGridModel *model = m_grid->GridModel();
    QStringList raw;
    const QString language = DataBaseLanguage();
    for (int column = 0; column < m_layout.Count(); ++column) {
        const TStuecklistenFeld *layoutField = m_layout.GetFeld(column);
        const QString field = layoutField->GetFieldName();
        const QString value = record.ValueOrEmpty(field);
        raw.append(value);
        QString shown;
        if (layoutField->MultiLanguage)
            GetDbs()->GetFieldText(
                layoutField->GetTableName(), field, shown, true, value, language);
        else
            FormatCellText(field, value, shown);
        model->SetText(model->index(row, column), shown);
    }
    // Grows the list up to this row; rows skipped on the way hold an empty list, which
    // GetSelectedKey handles.
    if (std::size_t(row) >= m_raw.size())
        m_raw.resize(std::size_t(row) + 1);
    m_raw[std::size_t(row)] = raw;
}

void TFormSimpleSelectSearchGrid::AddResultRow(const TZubRecord &record)
{
    m_noResult->setVisible(false);
    m_minLength->setVisible(false);
    TQKGridModel *model = m_grid->GridModel();
    QStringList empty;
    for (int i = 0; i < model->ColumnCount(); ++i)
        empty.append(QString());
    // FillRow writes into existing cells, so a blank row is added first.
    const QModelIndex index = model->AddRow(empty);
    FillRow(index.row(), record);
}

// Replaces the raw values too, so GetSelectedKey afterwards gives the key of the new record.
void TFormSimpleSelectSearchGrid::UpdateSelectedRow(const TZubRecord &record)
{
    if (!HasSelectedKey())
        return;
    FillRow(m_grid->GetSelectedRow(), record);
}

void TFormSimpleSelectSearchGrid::SelectLastRow()
{
    if (ResultCount() > 0)
        m_grid->SelectRow(ResultCount() - 1);
    UpdateButtons();
}

void TFormSimpleSelectSearchGrid::UpdateButtons()
{
    if (TQKControlButton *ok = m_buttons->GetButton(btOK))
        ok->setEnabled(HasSelectedKey());
    // The first entry is the copy submenu, which needs a selected row but, unlike OK, no key.
    if (!m_menu->actions().isEmpty())
        m_menu->actions().first()->setEnabled(m_grid->GetSelectedRow() >= 0);
}

void TFormSimpleSelectSearchGrid::Confirm()
{
    if (HasSelectedKey())
        accept();
}

// An embedded panel has no dialog to close, so the host is told through OnRecordChosen. That call
// is made without a key check.
void TFormSimpleSelectSearchGrid::GridDoubleClicked()
{
    if (m_embedded) {
        if (OnRecordChosen)
            OnRecordChosen(this);
    } else {
        Confirm();
    }
}

void TFormSimpleSelectSearchGrid::NewButtonClick()
{
    if (!m_newRecordHandler)
        return;
    QString key;
    if (m_newRecordHandler(this, CurrentSearchText(), key)) {
        m_editSearch->setText(key);
        // Setting the text restarts the search by itself only if the text changes; this call
        // covers a key equal to the text already there.
        RestartSearch();
    }
}

// A null parent brings the panel back into the dialog. The flag set here decides what a double
// click does.
void TFormSimpleSelectSearchGrid::EmbedInto(QWidget *parent)
{
    if (parent != nullptr) {
        m_mainPanel->setParent(parent);
        if (parent->layout() != nullptr)
            parent->layout()->addWidget(m_mainPanel);
        // Changing the parent hides a widget, so it has to be shown again.
        m_mainPanel->show();
        m_embedded = true;
    } else {
        m_mainPanel->setParent(this);
        layout()->addWidget(m_mainPanel);
        m_mainPanel->show();
        m_embedded = false;
    }
}

#include "moc_zub_select_search_grid.cpp"
