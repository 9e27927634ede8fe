/*
 * Runs a substitution search and feeds its hits into a result grid, with the substitution display
 * for the selected hit below it. The settings come first: DatabaseStateChanged hands the engine
 * its database and calls SettingsChanged, which prepares the grid, reads the fields and takes the
 * root again. DoSearch then collects the typed values and starts the engine, whose OnFound leads
 * through HitFound into the buffer and on to FlushHits. AfterSearch empties what still waits. The
 * engine, the buffer, the row count and m_resultLayout are shared by these steps, so the layout
 * must be set up before hits arrive.
 */
#include "relatedinfo/widgets/zub_subst_suche.h"

#include "search/zub_base_search.h"

#include "catalogue/zub_dbs.h"
#include "config/zub_config.h"
#include "controls/zub_edit_control.h"
#include "controls/zub_edit_controls.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/widgets/zub_string_grid.h"
#include "ui/zub_translate.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

// Lowest database version for which the page sets itself up. With 5.0, SettingsChanged stops after
// emptying the results, so neither the fields nor the grid are configured.
constexpr double SubstitutionVersion = 5.1;
constexpr int HelpSearch = 5007;
constexpr int HelpSubstitution = 5025;
constexpr int HelpSubstitutionAuthoring = 8235;

} // namespace

// m_creating stays true until the last line, so the SetRoot call in here passes it on to
// TakeCatalogRoot; calls made after construction pass false.
TFormSubstSuche::TFormSubstSuche(QWidget *owner)
    : TZubSuchWithSubst(owner)
    , m_engine(std::make_unique<TZubSubstSearch>())
    , m_resultLayout(std::make_unique<TStuecklistenFelder>())
{
    setObjectName(u"FormSubstSuche"_s);
    // The second callback also stores the lower widgets in the members, because the returned parts
    // cover the upper half alone. It creates the result grid as well, which is why m_grid can be
    // used right after this call.
    const TSearchPageParts parts = BuildSearchPage(
        nullptr, nullptr, false, [this] { FlushHits(true); },
        [this](QSplitter *splitter, QPushButton *start) {
            // the chain of the selected hit below the grid, at most half the height
            const TSubstResultParts lower = BuildSubstResults(
                splitter, start, QMargins(Scaled(4), Scaled(4), Scaled(4), 0), true);
            PanelUnten = lower.Lower;
            Splitter2 = lower.Splitter;
            PanelResult = lower.Results;
            SearchResult = lower.Display;
            return PanelUnten;
        });
    MainPanel()->setObjectName(u"PanelMain"_s);
    Splitter1 = parts.Splitter;
    PanelOben = parts.Upper;
    PanelButtons = parts.Buttons;
    OKBtn = parts.Start;
    Btn_Clear = parts.Clear;
    PanelScroll = parts.Scroll;
    LabHelper1 = parts.LabelTemplate;
    Edit1 = parts.EditTemplate;
    LabelSucheIn = parts.ScopeLabel;
    ComboSucheIn = parts.Scope;
    lblHint = parts.Hint;
    TimerMouseEvent = parts.MouseTimer;
    TimerMouseEvent->setObjectName(u"TimerMouseEvent"_s);
    // The same 300 ms as the throttle's waiting time; both come from FlushIntervalMs and should be
    // changed there together.
    TimerMouseEvent->setInterval(int(FlushIntervalMs));
    if (QAction *order = m_grid->Action(u"menuOrder"_s))
        order->setVisible(false);
    connect(ComboSucheIn, &TQKButtonEdit::ButtonClicked, this, &TFormSubstSuche::ChooseRoot);

    // The database may still be missing at this point; DatabaseStateChanged hands it over once
    // there is a connection.
    if (TZubDbsBase *database = SafeDbs())
        m_engine->SetDatabase(database);
    SetRoot(u"0"_s, QString(), true);
    SetHelpContext(HelpSearch);
    m_creating = false;
}

TFormSubstSuche::~TFormSubstSuche() = default;

// --- the search root -----------------------------------------------------------------------

void TFormSubstSuche::SetRoot(const QString &number, const QString &version, bool enabled)
{
    TakeCatalogRoot(number, version, enabled, enabled, m_creating);
    if (TZubDbsBase *dbs = SafeDbs())
        m_engine->SetDatabase(dbs);
    // The path is read after TakeCatalogRoot, so that the engine searches below the root just
    // taken and not below the previous one.
    m_engine->SetNavigationPath(m_root.Path);
}

void TFormSubstSuche::ChooseRoot()
{
    // When the choice returns false the engine keeps the path it has.
    if (ChooseCatalogScope(QString()))
        m_engine->SetNavigationPath(m_root.Path);
}

// --- search values -------------------------------------------------------------------------

bool TFormSubstSuche::SetSearchValue(const QString &value, const QString &name)
{
    ClearFields();
    ClearResults();
    return PutSearchValue(value, name);
}

bool TFormSubstSuche::SetSearchValueAndRun(bool jump, const QString &value, const QString &name)
{
    // When the field does not exist no search starts, but the earlier entries and results are
    // already gone by then.
    if (!SetSearchValue(value, name))
        return false;
    RunSearchJumping(jump);
    return true;
}

// --- settings ------------------------------------------------------------------------------

void TFormSubstSuche::DatabaseStateChanged()
{
    ClearResults();
    const bool connected = DatabaseConnected();
    TZubConfig *config = SafeConfig();
    if (connected && config && config->GetDatabaseVersion() >= SubstitutionVersion) {
        // The engine needs its database before SettingsChanged, which ends up setting the
        // navigation path through SetRoot.
        m_engine->SetDatabase(SafeDbs());
        m_engine->SetVisObject(SafeVis());
        SettingsChanged();
        SetHelpContext(config->IsAuthoringMode() ? HelpSubstitutionAuthoring : HelpSubstitution);
    }
    // A first setting by connection alone. The next idle step calls UpdateButtons, which also asks
    // for a search value and for permission to start.
    OKBtn->setEnabled(connected);
    Btn_Clear->setEnabled(OKBtn->isEnabled());
    ComboSucheIn->Button()->setEnabled(connected);
}

void TFormSubstSuche::SettingsChanged()
{
    ClearResults();
    TZubConfig *config = SafeConfig();
    if (!config || !DatabaseConnected() || config->GetDatabaseVersion() < SubstitutionVersion)
        return;
    WildcardFlags = GetWildcardSettings(*config);
    AllowWildCardSearch = config->ReadBool(u"DATABASE\\Suche\\AllowWildCardSearch"_s, true);
    // The grid gets configuration, display model, database and language before ReadFields calls
    // its Setup; its own SettingsChanged comes last, when the columns are known.
    m_grid->SetConfig(config);
    m_grid->SetVisObject(SafeVis());
    m_grid->SetDatabase(SafeDbs());
    m_grid->Language = DatabaseLanguage();
    ReadFields();
    // Takes the kept root once more with its own values, so that its path is worked out against
    // the current database and settings.
    SetRoot(m_root.Number, m_root.Version, m_root.Enabled);
    m_grid->SettingsChanged();
}

// Uses the configuration without a check, so the caller must have made sure that there is one, as
// SettingsChanged does.
void TFormSubstSuche::ReadFields()
{
    TZubConfig *config = SafeConfig();
    lblHint->setText(GetWildcardHelpText());
    config->ReadStuecklistenFelder(u"DATABASE\\SuchfelderSubst"_s, *m_resultLayout);
    if (m_resultLayout->Count() == 0)
        AddDefaultSearchFields(*config, *m_resultLayout, u"Substitution"_s, true);
    // The layout object is refilled in place and not replaced, so its address stays the same for
    // the grid. FlushHits builds its rows from the same layout, which keeps cells and columns in
    // step.
    m_grid->Setup(m_resultLayout.get(), true, false, false);

    config->ReadStuecklistenFelder(u"DATABASE\\SuchnachfelderSubst"_s, m_searchFields);
    // Runs before the count is taken, so a list left empty by this check gets the default fields
    // too.
    CheckExactFields(m_searchFields);
    if (m_searchFields.Count() == 0)
        AddDefaultSearchFields(*config, m_searchFields, u"Substitution"_s, false);
    // Comes after the defaults, so that they pass through the same filter as configured fields.
    RemoveUntypableFields(m_searchFields);

    BuildEditors(Edit1->y(), LabHelper1->width(), Edit1->width(), Edit1->x());
    // Keeps the scope box and the buttons in view when the splitter is moved. With a scaled margin
    // of 12, a box at y 40 that is 24 high and buttons of 30, the minimum is 12 + 40 + 24 + 30 =
    // 106.
    PanelOben->setMinimumHeight(Scaled(12) + ComboSucheIn->y() + ComboSucheIn->height()
        + PanelButtons->sizeHint().height());
    PlaceHintLabel(lblHint);
}

void TFormSubstSuche::DatabaseNotification(int kind, const QString &table, TZubDbsBase *database,
    const QStringList &keyValues, const TZubRecord *record)
{
    TZubSuchWithSubst::DatabaseNotification(kind, table, database, keyValues, record);
    // a changed parts list may add or drop assemblies below the root
    if (table.compare(u"KATALOG"_s, Qt::CaseInsensitive) == 0 && DatabaseConnected())
        m_engine->InvalidateHierarchyCache();
}

void TFormSubstSuche::FilterChanged(QObject *sender)
{
    TZubSuchWithSubst::FilterChanged(sender);
    if (m_busy)
        StopSearch();
    // a root the filter now hides falls back to the kept root
    if (CatalogScopeHiddenByFilter())
        SetRoot(m_root.Number, m_root.Version, m_root.Enabled);
    UpdateButtons();
    // Dropped on each filter change, also when the root itself stays visible.
    m_engine->InvalidateHierarchyCache();
}

void TFormSubstSuche::IdleWork()
{
    UpdateButtons();
    m_engine->IdleStep();
}

void TFormSubstSuche::SetActive(bool active)
{
    TZubSuchWithSubst::SetActive(active);
    if (active)
        ActivateEditors();
}

void TFormSubstSuche::UpdateButtons()
{
    OKBtn->setEnabled(HasSearchValue() && DatabaseConnected() && CanStartSearch());
}

// --- the search ----------------------------------------------------------------------------

void TFormSubstSuche::DoSearch()
{
    // Lives until the function returns, so it spans the whole engine run, early event processing
    // included.
    const TPageSearchRun run(*this);
    OKBtn->setEnabled(true);
    m_rowsShown = 0;
    m_buffer.Clear();
    ClearResults();
    // Lets the emptied grid appear before the engine starts. Handlers can run here, so the
    // counters and the buffer are reset beforehand.
    QCoreApplication::processEvents();
    OKBtn->setCursor(Qt::ArrowCursor);
    m_engine->OnFound = [this](TSubstSearch &hit) { HitFound(hit); };
    Btn_Clear->setEnabled(false);

    TStuecklistenFelder fields;
    QStringList values;
    // Fills both lists together; the engine receives them as a pair. WildcardFlags dates from the
    // last SettingsChanged.
    CollectCriteria(fields, values, false, WildcardFlags);
    QCoreApplication::processEvents();
    m_engine->SearchLanguage = DatabaseLanguage();
    m_engine->Search(fields, values);
}

void TFormSubstSuche::HitFound(const TSubstSearch &hit)
{
    m_buffer.Add()->Assign(hit);
    FlushHits(true);
}

void TFormSubstSuche::FlushHits(bool throttled)
{
    // The flush callback is handed out before the grid is created, hence the check for m_grid. An
    // empty buffer leaves throttle and info text untouched.
    if (m_buffer.Count() == 0 || !m_grid)
        return;
    const int gridRows = m_grid->Grid()->RowCount();
    if (throttled && !m_throttle.Due(m_buffer.Count(), gridRows))
        return;
    TQKStringGrid *grid = m_grid->Grid();
    grid->BeginUpdate();
    {
        // The destructor closes the batch however the block is left, so EndUpdate matches
        // BeginUpdate even if adding a row throws. Sorting happens before EndUpdate, while the
        // grid is still in its update block, and the buffer is cleared last, after the loop has
        // finished reading it.
        struct TEnd {
            TFormSubstSuche *form;
            TQKStringGrid *grid;
            ~TEnd()
            {
                form->m_grid->Resort();
                form->FireCountChanged();
                grid->EndUpdate();
                form->SetInfoText(QString::number(form->m_rowsShown) + u' '
                    + TranslateW(u"!!Bauteile gefunden"_s));
                form->m_throttle.Flushed();
                form->m_buffer.Clear();
            }
        } end { this, grid };
        for (int i = 0; i < m_buffer.Count(); ++i) {
            // Adds up the returned numbers, so the info text follows what the grid took and not
            // the count of hits.
            m_rowsShown += AddSubstitutionResult(*m_resultLayout, *m_buffer.GetItem(i));
            FireCountChanged();
        }
    }
}

void TFormSubstSuche::AfterSearch()
{
    // Without throttling, because a last partial batch may not be due: if four hits are needed and
    // three wait, those three would otherwise stay in the buffer.
    if (!m_engine->Cancelled)
        FlushHits(false);
    else
        m_buffer.Clear(); // a cancelled search shows nothing more
}

bool TFormSubstSuche::IsCancelled()
{
    return m_engine->Cancelled;
}

void TFormSubstSuche::StopSearch()
{
    ShowBusy(false);
    JumpToFirst = false;
    // Set before the pending messages are processed, so that code running from them already sees
    // the search as cancelled.
    m_engine->Cancelled = true;
    // Folds the chain display away. TZubSuchWithSubst::EntrySelected lifts this limit when the
    // next hit is shown.
    SearchResult->setMaximumHeight(0);
    ProcessMessagesAndIdle();
}

#include "moc_zub_subst_suche.cpp"
