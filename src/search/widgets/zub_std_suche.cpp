/*
 * Runs the parts search page: builds its widgets, turns the typed criteria into an engine search
 * and brings the hits into the result grid in batches. DoSearch collects the criteria and calls
 * RunOnce; the engine hands over a hit's row through OnFoundRow and then its key through OnFound,
 * HitFound pairs the two, and FlushHits adds what is waiting to the grid. When nothing is found,
 * TryHistory may repeat the search with another part number. Texts and materials are kept between
 * searches so that later ones carry less, until ForgetCatalogueRecords drops them.
 */
#include "search/widgets/zub_std_suche.h"

#include "search/widgets/zub_search_form_services.h"
#include "search/zub_base_search.h"
#include "search/zub_module_hierarchie_net.h"
#include "search/zub_parts_search.h"

#include "catalogue/zub_dbs.h"
#include "catalogue/zub_module_header.h"
#include "catalogue/zub_vis_object.h"
#include "config/zub_config.h"
#include "config/zub_config_routines.h"
#include "foundation/core/zub_exception.h"
#include "controls/zub_auto_complete.h"
#include "controls/zub_base_select.h"
#include "controls/zub_edit_control.h"
#include "controls/zub_edit_controls.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

// Takes out stars anywhere in the value, not only at its ends: "*47*11*" becomes "4711". The
// parameter is a copy, so the caller's criteria keep their wildcards.
QString WithoutStars(QString value)
{
    return value.remove(u'*');
}

} // namespace

// BuildSearchPage has to come before the order button, whose parent and row it delivers.
// m_creating is cleared last because the first SetRoot passes it on to TakeCatalogRoot.
TFormStdSuche::TFormStdSuche(QWidget *owner)
    : TZubSuchFormWithResultGrid(owner)
    , m_engine(std::make_unique<TZubPartsSearch>())
    , m_resultLayout(std::make_unique<TStuecklistenFelder>())
{
    setObjectName(u"FormStdSuche"_s);
    HistoryKind = 1;
    LabelSucheInSprache = Translated(new QLabel, u"!!Suche in Sprache"_s);
    LabelSucheInSprache->setObjectName(u"LabelSucheInSprache"_s);
    ComboSucheInSprache = new TQKSprachSelect;
    ComboSucheInSprache->setObjectName(u"ComboSucheInSprache"_s);
    const TSearchPageParts parts = BuildSearchPage(
        LabelSucheInSprache, ComboSucheInSprache, true, [this] { FlushHits(true); });
    Splitter1 = parts.Splitter;
    PanelOben = parts.Upper;
    PanelButtons = parts.Buttons;
    OKBtn = parts.Start;
    Btn_Clear = parts.Clear;
    Btn_Order = Translated(new QPushButton(PanelButtons), u"!!Bestellen"_s);
    Btn_Order->setObjectName(u"Btn_Order"_s);
    parts.ButtonRow->insertWidget(2, Btn_Order);
    PanelScroll = parts.Scroll;
    LabHelper1 = parts.LabelTemplate;
    Edit1 = parts.EditTemplate;
    LabelSucheIn = parts.ScopeLabel;
    ComboSucheIn = parts.Scope;
    lblHint = parts.Hint;
    PanelResult = parts.Results;
    TimerMouseEvent = parts.MouseTimer;
    LabelSucheInSprache->hide();
    ComboSucheInSprache->hide();
    connect(Btn_Order, &QPushButton::clicked, this, [this] { Order(true); });
    connect(ComboSucheIn, &TQKButtonEdit::ButtonClicked, this, &TFormStdSuche::ChooseScope);

    m_engine->OnFound = [this](TZubPartsSearch &, const QString &kVari, const QString &kVer,
                            const QString &kLfdnr) { HitFound(kVari, kVer, kLfdnr); };
    m_engine->OnFoundRow = [this](TZubPartsSearch &engine, TZubRecord &row,
                               TZubRecord *material, const QStringList &texts) {
        // Text i belongs to carried column i, and the shorter list ends the loop. A MAT text
        // without a material has no owner to take the key value from and is dropped; a text
        // already kept under the same column, language and value stays as it is.
        for (qsizetype i = 0; i < texts.size() && i < engine.CarriedTexts.size(); ++i) {
            if (texts.at(i).isEmpty())
                continue;
            const TZubPartsSearch::TCarriedText &carried = engine.CarriedTexts.at(i);
            const TZubRecord *owner = carried.Table == u"MAT"_s ? material : &row;
            if (owner) {
                // given with the hits' batch and kept for the next searches
                m_gridTexts.emplace(
                    TKnownTexts::key_type { carried.Table + u'.' + carried.Field,
                        carried.Language, owner->ValueOrEmpty(carried.Field) },
                    texts.at(i));
            }
        }
        // the records are ours to keep; they go with the hit the engine
        // reports next, the one of this row
        TKnownPartRow &kept = m_handedRow.emplace();
        // The move takes the content out of the engine's row, so it must follow the loop above,
        // which still reads key values from that row. From here on only kept.Row may be read.
        kept.Row = std::move(row);
        const std::pair<QString, QString> materialKey { kept.Row.ValueOrEmpty(u"K_MATNR"_s),
            kept.Row.ValueOrEmpty(u"K_MVER"_s) };
        // the material carried is kept; one not carried is taken from those
        // kept, else the grid reads it
        if (material) {
            // Copied before the next line moves the content away. A material already kept under
            // this number and version is not replaced.
            m_keptMaterials.try_emplace(materialKey, *material);
            kept.Material = std::move(*material);
            return;
        }
        // When the search joined the materials itself, a hit without one is counted as missed
        // without looking at those kept. A single miss is enough for DoSearch to have the next
        // search join them again.
        const auto known = engine.JoinCarriedMaterials ? m_keptMaterials.end()
                                                       : m_keptMaterials.find(materialKey);
        if (known != m_keptMaterials.end())
            kept.Material = known->second;
        else
            ++m_materialsMissed;
    };
    // A search in the same part of the catalogue as the one before finds
    // hits of the same assemblies: their head rows and texts are read once.
    KeepCatalogueRecords(true);
    SetRoot(u"0"_s, QString(), true);
    m_creating = false;
}

TFormStdSuche::~TFormStdSuche() = default;

// --- the scope ---------------------------------------------------------------------------

void TFormStdSuche::SetRoot(const QString &number, const QString &version, bool scopeEnabled)
{
    // without the assembly picker the scope cannot be changed
    TakeCatalogRoot(
        number, version, scopeEnabled, scopeEnabled && bool(AssemblyPickerService()), m_creating);
    // The engine gets the database here too, ahead of the path; without one it still gets the new
    // path.
    if (SafeDbs())
        m_engine->SetDatabase(SafeDbs());
    m_engine->SetRoot(m_root.Path);
}

void TFormStdSuche::GetRootPath(TNavigationPath &path) const
{
    path.Assign(&m_root.Path);
}

void TFormStdSuche::ChooseScope()
{
    TZubConfig *config = SafeConfig();
    const QString language = config ? config->GetViewerLanguage() : QString();
    if (ChooseCatalogScope(language))
        m_engine->SetRoot(m_root.Path);
}

// --- search values --------------------------------------------------------------------------

bool TFormStdSuche::SetSearchValue(const QString &value, const QString &name)
{
    return WriteSearchValue(value, name);
}

// False means the value could not be written and no search was started; true says only that the
// search was run, not that it found anything.
bool TFormStdSuche::SetSearchValueAndRun(bool jump, const QString &value, const QString &name)
{
    if (!SetSearchValue(value, name))
        return false;
    RunSearchJumping(jump);
    return true;
}

void TFormStdSuche::SetOrderButtonVisible(bool on)
{
    Btn_Order->setVisible(on);
    SetOrderingEnabled(on);
}

// --- settings -------------------------------------------------------------------------------

void TFormStdSuche::SettingsChanged()
{
    // Kept records and shown hits go first, even when there is no configuration. Without a
    // database only the wildcard settings and plug-in icons are read; the rest follows when
    // DatabaseStateChanged calls this again on connecting.
    ForgetCatalogueRecords();
    ClearResults();
    TZubConfig *config = SafeConfig();
    if (!config)
        return;
    WildcardFlags = GetWildcardSettings(*config);
    ReadPluginIcons();
    AllowWildCardSearch = config->ReadBool(u"DATABASE\\Suche\\AllowWildCardSearch"_s, true);
    if (!DatabaseConnected())
        return;
    // The grid needs its configuration, formatting object, database and language before
    // ReadFields, which sets up its columns and has it rebuild its header.
    m_grid->SetConfig(config);
    m_grid->SetVisObject(SafeVis());
    m_grid->SetDatabase(SafeDbs());
    m_grid->Language = DatabaseLanguage();
    ReadFields();
    SetRoot(m_root.Number, m_root.Version, m_root.Enabled);
    m_grid->Resort();
    FireCountChanged();
}

void TFormStdSuche::ReadFields()
{
    // The configuration is used unchecked here: SettingsChanged returns before this call when
    // there is none.
    TZubConfig *config = SafeConfig();
    // the result columns
    config->ReadStuecklistenFelder(u"DATABASE\\Suchfelder"_s, *m_resultLayout);
    RemoveSpecialColumns(m_resultLayout.get());
    // Counted after the removal, so a configuration holding nothing but special columns gets the
    // default columns as well.
    if (m_resultLayout->Count() == 0)
        AddDefaultSearchFields(*config, *m_resultLayout, u"Catalog"_s, true);
    const bool iconButton = config->ReadAttributeBool(
        u"VIEWER\\IconOrder\\IconBestell"_s, u"IconAsButton"_s, false);
    // isHidden tells whether the button itself was switched off. isVisible would also be false
    // while the page is not yet on screen, and the link column would then be missing.
    const bool links = !iconButton && !Btn_Order->isHidden();
    m_grid->Setup(m_resultLayout.get(), true, links, false);
    m_grid->SettingsChanged();

    // the search fields: only those the dictionary describes with a type
    // one can type a value for
    config->ReadStuecklistenFelder(u"DATABASE\\Suchnachfelder"_s, m_searchFields);
    RemoveSpecialColumns(&m_searchFields);
    CheckExactFields(m_searchFields);
    RemoveUntypableFields(m_searchFields);
    // The defaults step in when the three steps above leave no field, not only when none is
    // configured; otherwise the page would have no search field.
    if (m_searchFields.Count() == 0)
        AddDefaultSearchFields(*config, m_searchFields, u"Catalog"_s, false);

    lblHint->setText(GetWildcardHelpText());
    const QStringList languages = config->GetDataBaseLanguages();
    const bool languageRow
        = !languages.isEmpty() && config->ReadBool(u"VIEWER\\MitSprachSuche"_s, false);
    LabelSucheInSprache->setVisible(languageRow);
    ComboSucheInSprache->setVisible(languageRow);
    if (languageRow) {
        QStringList names;
        for (const QString &code : languages)
            names.append(TZubConfig::GetLanguageText(code, false));
        ComboSucheInSprache->SetLanguages(languages, names);
        ComboSucheInSprache->SetActSprache(DatabaseLanguage());
    }
    BuildEditors(Edit1->y(), LabHelper1->width(), Edit1->width(), Edit1->x());
    // The upper panel must hold the last fixed row, a gap and the buttons. With that row at y 60
    // and 24 high, a scaled gap of 12 and buttons of 30, the minimum height is 126.
    const QWidget *last = languageRow ? static_cast<QWidget *>(ComboSucheInSprache) : ComboSucheIn;
    PanelOben->setMinimumHeight(
        last->y() + last->height() + Scaled(12) + PanelButtons->sizeHint().height());
    PlaceHintLabel(lblHint);
}

void TFormStdSuche::DatabaseStateChanged()
{
    ForgetCatalogueRecords();
    ClearResults();
    const bool connected = DatabaseConnected();
    if (connected) {
        // The engine gets database and formatting object before SettingsChanged, which sets the
        // root on it. Its Reset below runs on connecting and disconnecting alike.
        m_engine->SetDatabase(SafeDbs());
        m_engine->SetVisObject(SafeVis());
        SettingsChanged();
    }
    OKBtn->setEnabled(connected);
    Btn_Clear->setEnabled(connected);
    ComboSucheIn->Button()->setEnabled(connected);
    m_engine->Reset();
}

void TFormStdSuche::DatabaseNotification(int kind, const QString &table, TZubDbsBase *database,
    const QStringList &keyValues, const TZubRecord *record)
{
    // A notification for any table drops the kept records, as head rows, texts and materials come
    // from several tables; the engine is reset only for KATALOG.
    TZubSuchFormWithResultGrid::DatabaseNotification(kind, table, database, keyValues, record);
    ForgetCatalogueRecords();
    if (table == u"KATALOG"_s && DatabaseConnected())
        m_engine->Reset();
}

void TFormStdSuche::FilterChanged(QObject *sender)
{
    TZubSuchFormWithResultGrid::FilterChanged(sender);
    // A running search is stopped before the results are cleared, since hits it still delivered
    // would have been selected under the old filter.
    if (m_busy)
        StopSearch();
    // a scope the filter now hides falls back to the kept root
    if (CatalogScopeHiddenByFilter())
        SetRoot(m_root.Number, m_root.Version, m_root.Enabled);
    UpdateButtons();
    ForgetCatalogueRecords();
    ClearResults();
    m_engine->Reset();
}

// --- the search -----------------------------------------------------------------------------

void TFormStdSuche::SetCarriedTexts()
{
    // Of the hits' rows and materials only what the grid's texts (the
    // layout's own fields; a plug-in column is handed the whole record),
    // the row's assembly icon and the order rules (the order flags) read.
    QStringList fields { u"KATALOG.K_SACH"_s, u"KATALOG.K_SVER"_s, u"KATALOG.K_BESTFLAG"_s,
        u"MAT.M_BESTFLAG"_s };
    for (int i = 0; i < m_resultLayout->Count() && !fields.isEmpty(); ++i) {
        const TStuecklistenFeld &field = *m_resultLayout->GetFeld(i);
        const QString table = field.GetTableName();
        if (table != u"KATALOG"_s && table != u"MAT"_s)
            continue;
        // Clearing the list also ends the loop through its condition, so no later field is
        // appended and the list reaches the engine empty: the whole record is wanted.
        if (FieldLayout::IsBracketed(field.GetFieldName()))
            fields.clear();
        else
            fields.append(table + u'.' + field.GetFieldName());
    }
    m_engine->CarriedFields = fields;
    // The join is left out only after a search that missed no material; OnFoundRow then fills in
    // the kept ones.
    m_engine->JoinCarriedMaterials = !m_materialsKept;
    // the multilingual columns of the hit's own row and material, as the
    // grid shows them (head-row columns and plug-in columns are read apart);
    // none when the search before found all its texts kept, as a search in
    // the same part of the catalogue does: the grid reads those it misses
    m_engine->CarriedTexts.clear();
    if (m_textsKept)
        return;
    const QString language = DatabaseLanguage();
    for (int i = 0; i < m_resultLayout->Count(); ++i) {
        const TStuecklistenFeld &field = *m_resultLayout->GetFeld(i);
        const QString table = field.GetTableName();
        if (!field.MultiLanguage || field.UsageKind != 0 || field.ArrayField
            || (table != u"KATALOG"_s && table != u"MAT"_s)
            || field.GetFieldName().startsWith(u'['))
            continue;
        // A language set on the field itself wins over that of the database.
        m_engine->CarriedTexts.append({ table, field.GetFieldName(),
            field.Language.isEmpty() ? language : field.Language });
    }
}

// One engine run, used for the first search and again by TryHistory. The hits arrive through the
// callbacks before Search returns, which is why DoSearch can test for them right afterwards. The
// language box counts only while it is visible and has a language chosen.
void TFormStdSuche::RunOnce(TStuecklistenFelder &fields, QStringList &values)
{
    SetCarriedTexts();
    m_engine->SearchLanguage = ComboSucheInSprache->isVisible() && !ComboSucheInSprache->ActSprache().isEmpty()
        ? ComboSucheInSprache->ActSprache()
        : DatabaseLanguage();
    m_engine->Search(fields, values);
}

// The two flags must fall together with the maps. Left on over empty maps, they would make the
// next search carry neither texts nor materials, and the grid would have to read them itself.
void TFormStdSuche::ForgetCatalogueRecords()
{
    TZubSuchFormWithResultGrid::ForgetCatalogueRecords();
    m_gridTexts.clear();
    m_textsKept = false;
    m_keptMaterials.clear();
    m_materialsKept = false;
}

void TFormStdSuche::DoSearch()
{
    // what is kept over the searches stays within bounds: a search over the
    // whole of a large catalogue starts afresh
    constexpr size_t KeptAssemblies = 4096;
    constexpr size_t KeptTexts = 65536;
    constexpr size_t KeptMaterials = 65536;
    // and the program's own writes (the authoring's, a plug-in's) to the
    // rows they come from are seen
    quint64 writes = 0;
    // The write counts of the four tables are added up and compared with the sum at the previous
    // search. Counts of 3, 1, 0 and 2 give 6; one more write to PREISE gives 7, and everything
    // kept is dropped.
    if (TZubDbsBase *database = SafeDbs()) {
        for (const QString &table : { u"KATALOG"_s, u"MAT"_s, u"PREISE"_s, u"SPRACHE"_s })
            writes += database->TableWrites(table);
    }
    // The limits are tested only here, before a search, so a single search may go past them.
    // Exactly 4096 assemblies are still kept, 4097 are not.
    if (KeptAssemblyCount() > KeptAssemblies || m_gridTexts.size() > KeptTexts
        || m_keptMaterials.size() > KeptMaterials
        || writes != m_keptAtWrites)
        ForgetCatalogueRecords();
    m_keptAtWrites = writes;
    const TPageSearchRun run(*this);
    m_rowsAdded = 0;
    m_foundText.clear(); // translated once per run
    // Hits and their rows are emptied together because they are matched by position. A row left
    // over from a run that ended between the two callbacks must not wait for the first hit of this
    // one.
    m_hits.Clear();
    m_hitRows.clear();
    m_handedRow.reset();
    ClearResults();
    const size_t keptTexts = m_gridTexts.size();
    m_materialsMissed = 0;
    // the page drawn once in its searching state
    Btn_Clear->setEnabled(false);
    QCoreApplication::processEvents();

    TStuecklistenFelder fields;
    QStringList values;
    CollectCriteria(fields, values, false, WildcardFlags);
    QCoreApplication::processEvents();
    RunOnce(fields, values);

    // Both tests are needed: hits held back by the throttle are not yet in m_rowsAdded, so a count
    // of 0 alone does not mean that nothing was found. The other direction is tried only if the
    // first brought nothing.
    if (m_rowsAdded == 0 && m_hits.IsEmpty() && m_historyFallback && !m_engine->Cancelled) {
        TryHistory(fields, values, true);
        if (m_rowsAdded == 0 && m_hits.IsEmpty())
            TryHistory(fields, values, false);
    }
    // Brings in the hits the throttle still holds back; the row count read below is final only
    // after this.
    FlushHits(false);
    // after a whole search: every text found kept (none carried anew or
    // read by the grid), every hit's material carried or found kept
    const bool whole = !m_engine->Cancelled && m_rowsAdded > 0;
    // An unchanged size means no new text turned up. A first search that grows the map from 0 to
    // 40 leaves the flag off; the same search again stays at 40 and sets it, so the third carries
    // no texts. A later search that adds one turns it off again.
    m_textsKept = whole && m_gridTexts.size() == keptTexts;
    m_materialsKept = whole && m_materialsMissed == 0;
}

// Asks the history service for other numbers of the part searched for and repeats the search with
// those confirmed. Without a service, a number to ask about or a confirmed answer it returns and
// leaves criteria and editors as they were.
void TFormStdSuche::TryHistory(TStuecklistenFelder &fields, QStringList &values, bool newer)
{
    const TPartHistoryService &history = PartHistoryService();
    if (!history)
        return;
    QString matNr;
    QString bestNr;
    QString mVer;
    for (int i = 0; i < fields.Count(); ++i) {
        const QString field = fields.GetFeld(i)->GetFieldName();
        if (field == u"K_MATNR"_s || field == u"M_MATNR"_s)
            matNr = WithoutStars(values.value(i));
        else if (field == u"M_BESTNR"_s)
            bestNr = WithoutStars(values.value(i));
        else if (field == u"K_MVER"_s || field == u"M_VER"_s)
            mVer = WithoutStars(values.value(i));
    }
    // M_BESTNR stands in only when the criteria hold no material number, whatever the order of the
    // fields.
    if (matNr.isEmpty())
        matNr = bestNr;
    if (matNr.isEmpty())
        return;
    QList<std::pair<QString, QString>> confirmed;
    if (!history(this, matNr, mVer, newer, confirmed) || confirmed.isEmpty())
        return;
    SetPageBusy(false);
    // Each pair is written into the same editors, over the one before, so the criteria are
    // collected inside the loop while the editors still show that pair.
    for (const auto &[number, version] : confirmed) {
        for (const TSearchEditor &entry : m_editors) {
            if (!entry.Editor)
                continue;
            const QString field = m_searchFields.GetFeld(entry.Index)->GetFieldName();
            if (field == u"K_MATNR"_s || field == u"M_MATNR"_s || field == u"M_BESTNR"_s)
                entry.Editor->SetValue(number);
            else if (field == u"K_MVER"_s || field == u"M_VER"_s)
                entry.Editor->SetValue(version);
        }
        CollectCriteria(fields, values, false, WildcardFlags);
    }
    SetPageBusy(true);
    RunOnce(fields, values);
}

void TFormStdSuche::HitFound(const QString &kVari, const QString &kVer, const QString &kLfdnr)
{
    // the row handed over before, when it is this hit's
    std::optional<TKnownPartRow> handed;
    // All three key fields must agree. A row that belongs to another hit is not used, and the hit
    // goes on without one.
    if (m_handedRow && m_handedRow->Row.ValueOrEmpty(u"K_VARI"_s) == kVari
        && m_handedRow->Row.ValueOrEmpty(u"K_VER"_s) == kVer
        && m_handedRow->Row.ValueOrEmpty(u"K_LFDNR"_s) == kLfdnr)
        handed = std::move(m_handedRow);
    // Moving from an optional leaves it engaged, so the reset is needed to mark the row as used
    // up. The push below happens for a hit without a row too, which keeps m_hitRows as long as the
    // list of hits.
    m_handedRow.reset();
    m_hits.Add(kVari, kVer, kLfdnr);
    m_hitRows.push_back(std::move(handed));
    FlushHits(true);
}

void TFormStdSuche::FlushHits(bool throttled)
{
    // The throttled calls come while hits arrive and may do nothing; a call with false always goes
    // through, even with no hits waiting, and so also updates the count.
    if (throttled && !m_hits.FlushDue(GetRowCount()))
        return;
    bool passed = false;
    {
        // Its destructor runs at the end of the inner block, after the callback has raised
        // m_rowsAdded, and also when AddPartResults throws. Sorting, count and info text therefore
        // match the rows that made it into the grid.
        struct TEnd {
            TFormStdSuche *form;
            ~TEnd()
            {
                form->m_grid->Resort();
                form->FireCountChanged();
                if (form->m_foundText.isEmpty())
                    form->m_foundText = TranslateW(u"!!Bauteile gefunden"_s);
                form->SetInfoText(QString::number(form->m_rowsAdded) + u' ' + form->m_foundText);
            }
        } end { this };
        const QList<QStringList> keys = m_hits.Hits();
        // the count is told once the batch is in (at the end of the flush)
        AddPartResults(
            *m_resultLayout, keys,
            [this](int added) {
                m_rowsAdded += added;
                JumpToFirstHit();
            },
            &m_hitRows, nullptr, &m_gridTexts);
        passed = true;
    }
    // Reached only when the batch went in without an exception; otherwise hits and rows both stay,
    // still matched by position.
    if (passed) {
        m_hits.Flushed();
        m_hitRows.clear();
    }
}

// After a cancelled search the hits still waiting are not added from here.
void TFormStdSuche::AfterSearch()
{
    if (!m_engine->Cancelled)
        FlushHits(false);
}

bool TFormStdSuche::IsCancelled()
{
    return m_engine->Cancelled;
}

void TFormStdSuche::StopSearch()
{
    // The flag is set before messages are processed, so whatever runs there already sees the
    // search as cancelled. This does not wait for Search to return.
    ShowBusy(false);
    JumpToFirst = false;
    m_engine->Cancelled = true;
    ProcessMessagesAndIdle();
}

void TFormStdSuche::UpdateButtons()
{
    const bool connected = DatabaseConnected();
    Btn_Order->setEnabled(connected && HasOrderableSelection());
    OKBtn->setEnabled(connected && HasSearchValue() && CanStartSearch());
    // The menu entry may be absent. It takes over the button's effective state, which is also
    // disabled while a parent panel is.
    if (QAction *order = m_grid->Action(u"menuOrder"_s))
        order->setEnabled(Btn_Order->isEnabled());
}

// Called in idle time: the buttons are left alone while the criteria panel is disabled or hidden,
// but the engine gets its idle call in either case.
void TFormStdSuche::IdleWork()
{
    if (PanelScroll->isEnabled() && PanelScroll->isVisible())
        UpdateButtons();
    m_engine->OnIdle(m_busy);
}

void TFormStdSuche::SetActive(bool active)
{
    TZubSuchFormWithResultGrid::SetActive(active);
    if (active)
        ActivateEditors();
}

#include "moc_zub_std_suche.cpp"
