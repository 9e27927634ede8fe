/*
 * Provides a search bar with a term edit, a column chooser and hit navigation, which can sit in
 * its own form or be moved into a panel of the page. TFormFastSearch holds the widgets and
 * forwards keys and counter messages; TFastSearch keeps the state and talks to the page through
 * callbacks for criteria, search, cancel and navigation. Choosing a column makes a new term edit
 * for that field. A search runs from SearchClicked until the page calls SearchFinished, and
 * SetHitPosition feeds the counter. m_suppressChange and m_rebuilding keep changes made by the
 * program from coming back as user input.
 */
#include "search/widgets/zub_fast_search.h"

#include "catalogue/zub_dbs_base.h"
#include "config/zub_config.h"
#include "foundation/core/zub_clock.h"
#include "foundation/core/zub_exception.h"
#include "controls/zub_edit_control.h"
#include "controls/zub_edit_controls.h"
#include "ui/zub_pictures.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScopedValueRollback>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <typeinfo>

using namespace Qt::StringLiterals;

namespace
{

// The answer of one of the form's owner-chain getters, or null where the
// chain holds none.
template <typename F> auto OrNull(F getter) -> decltype(getter())
{
    try {
        return getter();
    } catch (const QKException &) {
        return nullptr;
    }
}

QToolButton *NewButton(QWidget *bar, const QString &name, const QString &picture)
{
    auto *button = new QToolButton(bar);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setIcon(GetNamedIcon(picture));
    return button;
}

// The tables a kind of page searches.
QStringList TablesOfPageType(const QString &pageType)
{
    if (pageType == u"Catalog")
        return { u"MAT"_s, u"KATALOG"_s };
    if (pageType == u"Documentation")
        return { u"KAPITEL"_s, u"DOKU"_s };
    if (pageType == u"EDocu")
        return { u"ESTRUCT"_s };
    // An unknown page type allows no table, so SelectColumnForPageType leaves the column as it is.
    return {};
}

} // namespace

// --- the form --------------------------------------------------------------------------------

TFormFastSearch::TFormFastSearch(QWidget *owner)
    : TZubForm(owner)
{
    setObjectName(u"FormFastSearch"_s);
    auto *formLayout = new QVBoxLayout(this);
    formLayout->setContentsMargins(0, 0, 0, 0);

    auto *bar = new QWidget(this);
    bar->setObjectName(u"ToolBar"_s);
    ToolBar = bar;
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    pnlEdit = new QWidget(bar);
    pnlEdit->setObjectName(u"pnlEdit"_s);
    auto *editLayout = new QHBoxLayout(pnlEdit);
    editLayout->setContentsMargins(0, 0, 0, 0);
    editLayout->setSpacing(ScaleValue(4));
    cbxSearchColumn = new QComboBox(pnlEdit);
    cbxSearchColumn->setObjectName(u"cbxSearchColumn"_s);
    cbxSearchColumn->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    editLayout->addWidget(cbxSearchColumn);

    btnSearch = NewButton(bar, u"btnSearch"_s, u"ImgSearchQuick"_s);
    btnSeparator1 = new QFrame(bar);
    btnSeparator1->setObjectName(u"btnSeparator1"_s);
    btnSeparator1->setFrameShape(QFrame::VLine);
    btnSeparator1->setFrameShadow(QFrame::Sunken);
    btnPrevious = NewButton(bar, u"btnPrevious"_s, u"ImgSearchPrevious"_s);
    pnlResultCount = new QLabel(bar);
    pnlResultCount->setObjectName(u"pnlResultCount"_s);
    pnlResultCount->setAlignment(Qt::AlignCenter);
    pnlResultCount->setFixedWidth(4);
    btnNext = NewButton(bar, u"btnNext"_s, u"ImgSearchNext"_s);

    for (QWidget *widget : { pnlEdit, static_cast<QWidget *>(btnSearch),
             static_cast<QWidget *>(btnSeparator1), static_cast<QWidget *>(btnPrevious),
             static_cast<QWidget *>(pnlResultCount), static_cast<QWidget *>(btnNext) })
        layout->addWidget(widget);
    formLayout->addWidget(bar);
    WatchKeys(cbxSearchColumn);
}

// A host panel keeps the tool bar as its child: it goes with the form.
TFormFastSearch::~TFormFastSearch()
{
    delete ToolBar.data();
}

void TFormFastSearch::WatchKeys(QWidget *widget)
{
    // An event filter sees only the object it is installed on, and key presses go to the inner
    // widget with the focus, so the children need it too. Children made later are not covered,
    // which is why CreateTermEditor calls this for each new edit.
    widget->installEventFilter(this);
    const QList<QWidget *> inner = widget->findChildren<QWidget *>();
    for (QWidget *child : inner)
        child->installEventFilter(this);
}

bool TFormFastSearch::event(QEvent *event)
{
    if (event->type() == CounterMessage) {
        // Messages of this type still queued are dropped with this one, since a single refresh
        // already shows the latest position.
        RemovePendingMessages(CounterMessage);
        if (OnCounterMessage)
            OnCounterMessage();
        return true;
    }
    return TZubForm::event(event);
}

bool TFormFastSearch::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && OnReturnKey) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // The key is swallowed only when OnReturnKey says it was used; otherwise it goes on to the
        // watched widget.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && OnReturnKey())
            return true;
    }
    return TZubForm::eventFilter(watched, event);
}

// --- the bar ---------------------------------------------------------------------------------

TFastSearch::TFastSearch(QWidget *owner)
    : QObject(owner)
    , m_form(new TFormFastSearch(owner))
{
    TFormFastSearch *form = m_form;
    ShowNavigation(false);
    connect(form->cbxSearchColumn, &QComboBox::currentIndexChanged, this, [this] {
        // Clearing and filling the chooser can change its index several times; SetColumns then
        // makes one ColumnChanged call of its own at the end.
        if (!m_rebuilding)
            ColumnChanged();
    });
    connect(form->btnSearch, &QToolButton::clicked, this, &TFastSearch::SearchClicked);
    connect(form->btnPrevious, &QToolButton::clicked, this, [this] {
        if (m_onNavigate)
            m_onNavigate(this, -1);
    });
    connect(form->btnNext, &QToolButton::clicked, this, [this] {
        if (m_onNavigate)
            m_onNavigate(this, +1);
    });
    form->OnCounterMessage = [this] { RefreshCounter(); };
    form->OnReturnKey = [this] { return ReturnPressed(); };
    // The edit comes first: ApplyTexts puts the cue text on it and UpdateButtons reads its term.
    CreateTermEditor();
    ApplyTexts();
    UpdateButtons();
}

TFastSearch::~TFastSearch()
{
    int height = 0;
    // The bar goes back to the form first, which also gives the panel its sizes back. Then the
    // edit is freed while the form it was made for still exists, and the form goes last.
    if (m_host)
        SetHost(nullptr, height);
    FreeTermEditor();
    delete m_form.data();
}

const TStuecklistenFeld *TFastSearch::SelectedColumn() const
{
    if (!Alive())
        return nullptr;
    // Chooser entries and m_columns run in parallel, so one index serves both. Without a
    // selection, as after Reset, it is -1 and the result is null.
    const int index = m_form->cbxSearchColumn->currentIndex();
    return index >= 0 && index < m_columns.Count() ? m_columns.GetFeld(index) : nullptr;
}

QString TFastSearch::Term() const
{
    QString text;
    EditControlGetValue(m_editor, text);
    return text;
}

// --- columns ---------------------------------------------------------------------------------

bool TFastSearch::ColumnsUnchanged(const TStuecklistenFelder &fields, const QString &language) const
{
    // Compares the offered list with the kept one the way SetColumns would build it, skipping
    // repeated names. Offered A, B, A against kept A, B ends with n at 2 and counts as unchanged;
    // offered A alone ends at 1 and does not. A match lets SetColumns return early, so the term
    // the user typed survives.
    if (language != m_language)
        return false;
    QSet<QString> seen;
    int n = 0;
    for (int i = 0; i < fields.Count(); ++i) {
        const TStuecklistenFeld &given = *fields.GetFeld(i);
        if (seen.contains(given.Name()))
            continue;
        seen.insert(given.Name());
        if (n >= m_columns.Count())
            return false;
        const TStuecklistenFeld &column = *m_columns.GetFeld(n++);
        if (column.Name() != given.Name() || column.UsageKind != given.UsageKind
            || typeid(column) != typeid(given) || !column.Caption.IsEqual(given.Caption))
            return false;
    }
    // a field the page no longer offers must leave the chooser
    return n == m_columns.Count();
}

void TFastSearch::SetColumns(const TStuecklistenFelder &fields, const QString &language)
{
    if (!Alive() || ColumnsUnchanged(fields, language))
        return;
    QComboBox *chooser = m_form->cbxSearchColumn;
    // the column the user chose stays chosen when only the captions change
    // (another language)
    const int chosen = chooser->currentIndex();
    // Taken before the lists are cleared, because afterwards the index no longer leads to a name.
    const QString chosenName = chosen >= 0 && chosen < m_columns.Count()
        ? m_columns.GetFeld(chosen)->Name()
        : QString();
    {
        const QScopedValueRollback<bool> rebuilding(m_rebuilding, true);
        m_language = language;
        chooser->clear();
        m_columns.Clear();
        for (int i = 0; i < fields.Count(); ++i) {
            const TStuecklistenFeld *field = fields.GetFeld(i);
            if (m_columns.FindFeld(field->Name()))
                continue;
            // The bar keeps clones, so its columns do not depend on the list the page passed in. A
            // repeated name is skipped for chooser and m_columns alike, which keeps their indexes
            // equal.
            m_columns.Add(field->Clone());
            QString caption = field->Caption.GetText(language);
            if (caption.isEmpty())
                caption = u"<"_s + field->Name() + u">"_s;
            chooser->addItem(caption);
        }
        chooser->setMaxVisibleItems(std::clamp(chooser->count(), 1, MaxDropDownRows));
        if (chooser->count() > 0) {
            // A column that is gone gives -1, and the maximum with 0 then selects the first one.
            const int kept = chosenName.isEmpty() ? -1 : ColumnIndex(chosenName);
            chooser->setCurrentIndex(std::max(0, kept));
        }
    }
    if (chooser->count() > 0)
        ColumnChanged();
}

void TFastSearch::ColumnChanged()
{
    if (!Alive())
        return;
    // The old edit goes, and its term with it. The new one is a different widget, so the tab chain
    // of edit, chooser, search, previous and next has to be laid again.
    CreateTermEditor();
    UpdateButtons();
    TFormFastSearch *form = m_form;
    if (QWidget *control = EditControlGetControl(m_editor))
        QWidget::setTabOrder(control, form->cbxSearchColumn);
    QWidget::setTabOrder(form->cbxSearchColumn, form->btnSearch);
    QWidget::setTabOrder(form->btnSearch, form->btnPrevious);
    QWidget::setTabOrder(form->btnPrevious, form->btnNext);
    RaiseCriteriaChanged();
}

void TFastSearch::FreeTermEditor()
{
    EditControlFreeControl(m_editor);
    EditControlFree(m_editor);
}

// Joins the inputs CreateTermEditor builds the edit from into one string, so that ShowSearch can
// tell whether the present edit would come out the same. An input added there belongs here too.
// Empty means no column or no open database, and ShowSearch then makes a new edit.
QString TFastSearch::TermEditorKind() const
{
    const TStuecklistenFeld *column = SelectedColumn();
    if (!column)
        return QString();
    TFormFastSearch *form = m_form;
    TZubDbsBase *database = OrNull([form] { return form->GetDbs(); });
    if (!database || !database->IsConnected())
        return QString();
    QString databaseLanguage;
    try {
        form->GetDataBaseLanguage(databaseLanguage);
    } catch (const QKException &) {
        databaseLanguage.clear();
    }
    const TVisObject *vis = OrNull([form] { return form->GetVisObject(); });
    return QStringList { column->Name(), column->GetTableName(), column->GetFieldName(),
        column->SearchDisjunctive ? u"1"_s : u"0"_s, QString::number(quintptr(database)),
        QString::number(quintptr(vis)), databaseLanguage, m_language }
        .join(u'\t');
}

int TFastSearch::ColumnIndex(const QString &fieldName) const
{
    for (int i = 0; i < m_columns.Count(); ++i) {
        if (m_columns.GetFeld(i)->Name().compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void TFastSearch::CreateTermEditor()
{
    FreeTermEditor();
    m_editorKind = TermEditorKind();
    TFormFastSearch *form = m_form;
    const TStuecklistenFeld *column = SelectedColumn();
    TZubDbsBase *database = nullptr;
    TVisObject *vis = nullptr;
    QString databaseLanguage;
    if (column) {
        database = OrNull([form] { return form->GetDbs(); });
        // A closed database is treated like none, which leads to the plain edit below.
        if (database && !database->IsConnected())
            database = nullptr;
        vis = OrNull([form] { return form->GetVisObject(); });
        try {
            form->GetDataBaseLanguage(databaseLanguage);
        } catch (const QKException &) {
            databaseLanguage.clear();
        }
    }
    if (column && database) {
        try {
            m_editor = new TQKEditControl(form, database, vis, column->GetTableName(),
                column->GetFieldName(), databaseLanguage, m_language, QString(), form->pnlEdit,
                ekFastSearch, column->SearchDisjunctive, databaseLanguage);
        } catch (const QKException &) {
            // a field no editor can be made for is typed as plain text
            m_editor = nullptr;
        }
    }
    if (!m_editor)
        m_editor = new TQKEditControl(form, nullptr, nullptr, QString(), QString(),
            databaseLanguage, m_language, QString(), form->pnlEdit, ekFastSearch, false, QString());
    EditControlSetCueText(m_editor, TranslateW(u"!!hier Suchbegriff eingeben"_s));
    EditControlSetOnChange(m_editor, [this](QObject *) { TermChanged(); });
    if (QWidget *control = EditControlGetControl(m_editor)) {
        // Position 0 puts the edit before the chooser and the stretch of 1 gives it the spare
        // width. The cast holds because the form gives pnlEdit a QHBoxLayout.
        static_cast<QBoxLayout *>(form->pnlEdit->layout())->insertWidget(0, control, 1);
        form->WatchKeys(control);
    }
}

void TFastSearch::SelectColumnForPageType(const QString &pageType)
{
    if (!Alive() || m_columns.Count() == 0)
        return;
    QStringList allowed = TablesOfPageType(pageType);
    if (!allowed.isEmpty()) {
        TFormFastSearch *form = m_form;
        TZubConfig *config = OrNull([form] { return form->GetConfig(); });
        if (config
            && config->ReadAttributeBool(
                u"DATABASE\\Suche\\CombinedSearch\\"_s + pageType, u"Active"_s, false))
            allowed.append(QString::fromUtf16(CombiSearchTableName));
    }
    const TStuecklistenFeld *selected = SelectedColumn();
    // A column that already fits is kept, and the term with it. For EDocu without the combined
    // search only ESTRUCT counts: a selected MAT column gives way to the first ESTRUCT one, and
    // with none in the list nothing changes.
    if (selected && allowed.contains(selected->GetTableName(), Qt::CaseInsensitive))
        return;
    for (int i = 0; i < m_columns.Count(); ++i) {
        if (allowed.contains(m_columns.GetFeld(i)->GetTableName(), Qt::CaseInsensitive)) {
            m_form->cbxSearchColumn->setCurrentIndex(i); // a column change
            return;
        }
    }
}

// --- term and search -------------------------------------------------------------------------

void TFastSearch::TermChanged()
{
    if (m_suppressChange)
        return;
    // a new term: what the last search found no longer stands
    if (Alive() && m_hitCount <= 0)
        m_form->pnlResultCount->hide();
    UpdateButtons();
    RaiseCriteriaChanged();
}

void TFastSearch::RaiseCriteriaChanged()
{
    // while the program sets term or column itself the page hears nothing:
    // it would write the bar's term back into the form that searched
    const TStuecklistenFeld *column = SelectedColumn();
    if (m_suppressChange || !column || !m_onCriteria)
        return;
    // Copied before the call, so the name stays valid if the handler replaces the columns. During
    // the handler m_suppressChange is set, so a term it writes into the bar does not come back
    // here as a new change.
    const QString name = column->Name();
    const QScopedValueRollback<bool> suppress(m_suppressChange, true);
    m_onCriteria(this, Term(), name);
}

void TFastSearch::SearchClicked()
{
    const QScopedValueRollback<bool> suppress(m_suppressChange, true);
    // One button starts and stops. This branch calls SetRunning and not SearchFinished, so it adds
    // no message that nothing was found.
    if (m_running) {
        if (m_onCancel)
            m_onCancel(this, false);
        SetRunning(false);
        return;
    }
    const TStuecklistenFeld *column = SelectedColumn();
    if (!column || !m_onSearch)
        return;
    const QString name = column->Name();
    // Set before the callback: a page that searches inside the handler calls SearchFinished before
    // it returns, and that does nothing unless m_running is on.
    SetRunning(true);
    m_onSearch(this, Term(), name);
}

bool TFastSearch::ReturnPressed()
{
    // False lets the key go on to the edit. During a search the button stays enabled, so Return
    // cancels it just as a click does.
    if (!Alive() || !m_form->btnSearch->isEnabled())
        return false;
    m_form->btnSearch->click();
    return true;
}

void TFastSearch::SetRunning(bool running)
{
    m_running = running;
    if (!Alive())
        return;
    m_form->btnSearch->setIcon(GetNamedIcon(running ? u"ImgCancel"_s : u"ImgSearchQuick"_s));
    ApplyTexts();
    UpdateButtons();
}

void TFastSearch::SearchFinished()
{
    // A search already cancelled on the bar has cleared m_running, so its late end is ignored.
    if (!m_running)
        return;
    // SetHitPosition only stores numbers while a search runs; they are shown here. The message
    // below has to come after this call, which hides and clears the label when there are no hits.
    RefreshCounter();
    SetRunning(false);
    // a search that found nothing says so where the user typed
    if (Alive() && m_hitCount <= 0 && !Term().trimmed().isEmpty()) {
        QLabel *counter = m_form->pnlResultCount;
        const QString text = TranslateW(u"!!Nichts gefunden"_s);
        counter->setText(text);
        counter->setFixedWidth(counter->fontMetrics().horizontalAdvance(text) + 8);
        counter->show();
        FitHostWidth();
    }
}

void TFastSearch::SetTermSilently(const QString &term)
{
    // The flag also stops TermChanged from updating the buttons, so callers do that themselves.
    const QScopedValueRollback<bool> suppress(m_suppressChange, true);
    EditControlSetValue(m_editor, term);
}

void TFastSearch::Reset()
{
    if (!Alive())
        return;
    const QScopedValueRollback<bool> suppress(m_suppressChange, true);
    EditControlSetValue(m_editor, QString());
    // If a column was selected, this runs through ColumnChanged, which leaves a plain edit;
    // without a column the search button is off.
    m_form->cbxSearchColumn->setCurrentIndex(-1);
    UpdateButtons();
}

void TFastSearch::ClearTerm()
{
    // Does nothing while a search or criteria callback is under way, so a page that clears the bar
    // from inside it does not wipe the term just sent.
    if (m_suppressChange || !Alive())
        return;
    SetTermSilently(QString());
    UpdateButtons();
}

void TFastSearch::SetSearch(const QString &term, const QString &fieldName)
{
    if (!Alive())
        return;
    const int index = ColumnIndex(fieldName);
    // An unknown field leaves the bar untouched, unlike ShowSearch, which resets it.
    if (index < 0)
        return;
    const QScopedValueRollback<bool> suppress(m_suppressChange, true);
    // The column has to be settled before the term is written, since both branches replace the
    // edit and its content.
    if (m_form->cbxSearchColumn->currentIndex() != index)
        m_form->cbxSearchColumn->setCurrentIndex(index); // rebuilds the term edit
    else
        ColumnChanged();
    EditControlSetValue(m_editor, term);
    UpdateButtons();
}

void TFastSearch::ShowSearch(const QString &term, const QString &fieldName)
{
    if (!Alive())
        return;
    const int index = ColumnIndex(fieldName);
    if (index < 0) {
        Reset();
        return;
    }
    // The column stays selected: an edit made anew for it would be the one
    // it has, empty until the term goes in.
    if (m_form->cbxSearchColumn->currentIndex() != index || m_editorKind.isEmpty()
        || m_editorKind != TermEditorKind()) {
        SetSearch(term, fieldName);
        return;
    }
    const QScopedValueRollback<bool> suppress(m_suppressChange, true);
    EditControlSetValue(m_editor, term);
    UpdateButtons();
}

bool TFastSearch::GetSearch(QString &term, QString &fieldName) const
{
    const TStuecklistenFeld *column = SelectedColumn();
    if (!column)
        return false;
    term = Term();
    fieldName = column->Name();
    return true;
}

// --- hits ------------------------------------------------------------------------------------

void TFastSearch::UpdateButtons()
{
    if (!Alive())
        return;
    // The index counts from 0. For 5 hits, index 0 allows only next and index 4 only previous;
    // with index 0 and no hits both are off.
    m_form->btnPrevious->setEnabled(m_hitIndex > 0 && m_hitCount > 0);
    m_form->btnNext->setEnabled(m_hitIndex < m_hitCount - 1);
    // while a search runs the button cancels it, whatever the term holds
    m_form->btnSearch->setEnabled(m_running || (!Term().isEmpty() && SelectedColumn()));
}

void TFastSearch::SetHitPosition(int index, int count)
{
    m_hitIndex = index;
    m_hitCount = count;
    UpdateButtons();
    if (m_running || !m_form)
        return;
    // Limits redraws: the first call, and one at least CounterRefreshMs after the last refresh,
    // draws at once. In between one message is posted, and later calls just update the numbers it
    // will show.
    if (!m_everRefreshed || ClockMs() - m_lastRefreshMs >= CounterRefreshMs) {
        RefreshCounter();
    } else if (!m_counterPosted) {
        // the message shows the position as it is when it arrives
        m_counterPosted = true;
        QCoreApplication::postEvent(m_form, new QEvent(TFormFastSearch::CounterMessage));
    }
}

void TFastSearch::RefreshCounter()
{
    m_lastRefreshMs = ClockMs();
    m_everRefreshed = true;
    m_counterPosted = false;
    ++m_counterRefreshes;
    if (!Alive())
        return;
    QLabel *counter = m_form->pnlResultCount;
    if (m_hitCount <= 0) {
        counter->hide();
        counter->clear();
        counter->setFixedWidth(4);
    } else {
        // The stored index is zero-based, so index 2 of 17 hits reads 3/17.
        const QString text = u"%1/%2"_s.arg(m_hitIndex + 1).arg(m_hitCount);
        counter->setText(text);
        counter->setFixedWidth(counter->fontMetrics().horizontalAdvance(text) + 4);
        counter->show();
        // The buttons shown here stay when a later search finds nothing; only the counter goes
        // then.
        ShowNavigation(true);
    }
    FitHostWidth();
}

void TFastSearch::ShowNavigation(bool visible)
{
    if (!Alive())
        return;
    m_form->btnSeparator1->setVisible(visible);
    m_form->btnPrevious->setVisible(visible);
    m_form->btnNext->setVisible(visible);
    m_form->pnlResultCount->setVisible(visible && m_hitCount > 0);
}

// --- host panel ------------------------------------------------------------------------------

bool TFastSearch::SetHost(QWidget *panel, int &height)
{
    // Moves the bar into the panel, or back to its form when panel is null. The result is false,
    // with height 0, when the panel is already the host. On true, height is the search button's
    // preferred height plus 2, so a hint of 24 gives 26.
    height = 0;
    if (!Alive() || panel == m_host)
        return false;
    TFormFastSearch *form = m_form;
    QWidget *bar = form->ToolBar;
    height = form->btnSearch->sizeHint().height() + 2;
    if (m_host) {
        // back to the form: the host gets its own sizes again
        if (m_host->layout())
            m_host->layout()->removeWidget(bar);
        // The panel gets back the limits it had, because setFixedHeight and setFixedWidth
        // overwrite both minimum and maximum.
        m_host->setMinimumSize(m_hostMinimum);
        m_host->setMaximumSize(m_hostMaximum);
        m_host = nullptr;
        bar->setParent(form);
        form->layout()->addWidget(bar);
    }
    if (!panel)
        return true;

    m_host = panel;
    m_hostMinimum = panel->minimumSize();
    m_hostMaximum = panel->maximumSize();
    const QVariant autoSize = panel->property("AutoSize");
    const bool autoSizeOn = autoSize.isValid() && autoSize.toBool();
    // AutoSize is off while the bar moves in and the height is fixed, and comes back on only if it
    // was on before.
    if (autoSizeOn)
        panel->setProperty("AutoSize", false);
    form->layout()->removeWidget(bar);
    bar->setParent(panel);
    if (auto *box = qobject_cast<QBoxLayout *>(panel->layout()))
        box->insertWidget(0, bar, 0, Qt::AlignTop);
    else
        bar->move(0, 0);
    // QWidget::setParent hides the widget, so it has to be shown again.
    bar->show();
    bar->adjustSize();
    panel->setFixedHeight(bar->height());
    if (autoSizeOn)
        panel->setProperty("AutoSize", true);
    if (!m_running)
        form->btnSearch->setIcon(GetNamedIcon(u"ImgSearchQuick"_s));
    FitHostWidth();
    return true;
}

void TFastSearch::FitHostWidth()
{
    if (!Alive() || !m_host || m_form->ToolBar->parentWidget() == m_form)
        return;
    QWidget *bar = m_form->ToolBar;
    // the bar's parts as wide as they are now (a column chooser that grew,
    // a message beside the buttons)
    if (QLayout *edit = m_form->pnlEdit->layout())
        edit->activate();
    // The inner layout went first, because the bar's layout takes its size from it. Activating
    // both now, without waiting for the event loop, makes the geometries read below current.
    bar->layout()->activate();
    bar->adjustSize();
    bar->layout()->setGeometry(QRect(QPoint(0, 0), bar->size()));
    // up to the right edge of the last part shown
    int right = 0;
    for (QWidget *part : bar->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // isHidden looks at the part itself, while isVisible would be false for every part as long
        // as the panel is not on screen.
        if (!part->isHidden())
            right = std::max(right, part->geometry().right());
    }
    // right() is the last pixel inside a widget, hence the 1: a last part at 180 with width 22
    // ends at 201, and with the bar at 0 the panel becomes 202 wide.
    m_host->setFixedWidth(bar->x() + right + 1);
}

// --- texts and state changes -------------------------------------------------------------------

void TFastSearch::ApplyTexts()
{
    if (!Alive())
        return;
    TFormFastSearch *form = m_form;
    // This text depends on m_running, which is why SetRunning calls the method too.
    form->btnSearch->setToolTip(
        TranslateW(m_running ? u"!!Suche abbrechen"_s : u"!!Schnellsuche starten"_s));
    SetPropertiesTranslated(form->btnPrevious, { u"toolTip"_s }, { u"!!Vorheriger Suchtreffer"_s });
    SetPropertiesTranslated(form->btnNext, { u"toolTip"_s }, { u"!!Nächster Suchtreffer"_s });
    SetPropertiesTranslated(form->cbxSearchColumn, { u"toolTip"_s }, { u"!!Schnellsuche Feldauswahl"_s });
    EditControlSetCueText(m_editor, TranslateW(u"!!hier Suchbegriff eingeben"_s));
}

void TFastSearch::SettingsChanged()
{
    ApplyTexts();
    // The page is not told that the term is gone; the column and the hit numbers stay.
    SetTermSilently(QString());
    UpdateButtons();
}

void TFastSearch::DatabaseStateChanged()
{
    ShowNavigation(false);
    SetTermSilently(QString());
    UpdateButtons();
    // The panel is fitted last, once the navigation is hidden, so its width covers just the parts
    // still shown.
    FitHostWidth();
}

#include "moc_zub_fast_search.cpp"
